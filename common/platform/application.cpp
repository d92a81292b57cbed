/*
 * Prepares the application object by loading Qt's Italian texts and installing an event filter
 * that turns Enter on a focused push button into a click. The filter leaves the decision to
 * pressFocusedButton(), whose true result stops the event there.
 */
#include "platform/application.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLibraryInfo>
#include <QPushButton>
#include <QTranslator>

namespace platform {

namespace {

class EnterPressesButton : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        return pressFocusedButton(watched, event) || QObject::eventFilter(watched, event);
    }
};

} // namespace

bool pressFocusedButton(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return false;
    // Enter on the keypad carries KeypadModifier, so that one is allowed; with Shift, Ctrl or Alt
    // the key goes on to the button.
    if (key->modifiers() & ~Qt::KeypadModifier)
        return false;
    auto *button = qobject_cast<QPushButton *>(watched);
    if (!button || !button->hasFocus() || !button->isEnabled() || !button->isVisible())
        return false;
    // Dialogs, message boxes among them, already give Enter to their default button.
    for (QObject *o = button->parent(); o; o = o->parent())
        if (qobject_cast<QDialog *>(o))
            return false;
    button->click();
    return true;
}

void applyApplicationDefaults()
{
    auto *app = QCoreApplication::instance();
    static QCoreApplication *done = nullptr;
    if (!app || done == app)
        return;
    // Remembering the object rather than a flag lets a later application object be set up too.
    done = app;
    auto *translator = new QTranslator(app);
    if (translator->load(QStringLiteral("qtbase_it"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
    // Installed on the application, the filter sees the events of its widgets.
    app->installEventFilter(new EnterPressesButton(app));
}

} // namespace platform
