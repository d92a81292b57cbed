#pragma once

#include "ui/kit.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <initializer_list>

// While a print run lasts its window takes no input: the controls given are disabled, and the
// clicks and keys made meanwhile are dropped as the run ends, not handled once it is over. The
// run repaints with processEvents(QEventLoop::ExcludeUserInputEvents). The control that held the
// focus as the run began (the button that started it) has it back at the end: disabled, it lost
// it to no control at all.
class PrintRunLock
{
public:
    explicit PrintRunLock(std::initializer_list<QWidget *> controls);
    ~PrintRunLock();
    PrintRunLock(const PrintRunLock &) = delete;
    PrintRunLock &operator=(const PrintRunLock &) = delete;

private:
    // Taken before the controls are disabled, given back once they are enabled again.
    kit::FocusKept focus;
    QList<QPointer<QWidget>> locked;
};
