#include "run_lock.h"

#include <QCoreApplication>

PrintRunLock::PrintRunLock(std::initializer_list<QWidget *> controls)
{
    for (QWidget *w : controls) {
        if (w && w->isEnabled()) {
            w->setEnabled(false);
            locked << w;
        }
    }
}

PrintRunLock::~PrintRunLock()
{
    // What the user did during the run reaches the controls while they are still disabled.
    QCoreApplication::processEvents();
    for (const QPointer<QWidget> &w : std::as_const(locked)) {
        if (w)
            w->setEnabled(true);
    }
}
