/*
 * Each call is written to the record before its answer is looked up, so a test can inspect even a
 * box it did not expect. While an object lives it is the program's installed dialogs; message,
 * input and chooseRows also report to the mirror descriptor, if one is set, before they take the
 * oldest entry of their queue.
 */
#include "scripted_dialogs.h"

#include "child_process.h"

#include <gtest/gtest.h>

namespace txtest {

ScriptedDialogs::ScriptedDialogs()
{
    platform::setDialogs(this);
}

ScriptedDialogs::~ScriptedDialogs()
{
    platform::setDialogs(nullptr);
}

int ScriptedDialogs::message(const QString &title, const QString &text, int icon, int buttons)
{
    boxes.append({title, text, icon, buttons, false, false});
    if (mirrorFd >= 0)
        writeBox(mirrorFd, boxes.last());
    if (answers.isEmpty()) {
        // ADD_FAILURE does not leave the function, so the switch below still picks a return value.
        ADD_FAILURE() << "unexpected message box: " << title.toStdString() << " / "
                      << text.toStdString();
        switch (buttons) {
        case platform::vbAbortRetryIgnore:
            return platform::vbAbort;
        case platform::vbYesNoCancel:
        case platform::vbYesNo:
            return platform::vbYes;
        case platform::vbRetryCancel:
            return platform::vbRetry;
        default:
            return platform::vbOK;
        }
    }
    return answers.takeFirst();
}

// The default text is ignored: the prompt is recorded as the box's text, and an empty queue
// returns a null string.
QString ScriptedDialogs::input(const QString &prompt, const QString &title, const QString &)
{
    boxes.append({title, prompt, 0, 0, true, false});
    if (mirrorFd >= 0)
        writeBox(mirrorFd, boxes.last());
    if (inputs.isEmpty()) {
        ADD_FAILURE() << "unexpected input box: " << title.toStdString() << " / "
                      << prompt.toStdString();
        return QString();
    }
    return inputs.takeFirst();
}

void ScriptedDialogs::answerRows(std::function<void(rowchoice::Choice &)> tick)
{
    rowAnswers.append(RowAnswer{true, std::move(tick)});
}

void ScriptedDialogs::answerRowsCancel()
{
    rowAnswers.append(RowAnswer{false, {}});
}

bool ScriptedDialogs::chooseRows(const QString &title, rowchoice::Choice &choice)
{
    // The record holds a copy, so the ticks changed below through the reference leave it as the
    // window opened.
    choices.append({title, choice});
    const QString rows = rowchoice::outcomeLines(choice).join(QLatin1Char('\n'));
    if (mirrorFd >= 0)
        writeBox(mirrorFd, {title, rows, 0, 0, false, true});
    if (rowAnswers.isEmpty()) {
        ADD_FAILURE() << "unexpected row choice: " << title.toStdString() << "\n"
                      << rows.toStdString();
        return false;
    }
    // Taken off the queue before `tick` runs, so a cancelled choice uses up its entry too.
    const RowAnswer next = rowAnswers.takeFirst();
    if (!next.confirm)
        return false;
    if (next.tick)
        next.tick(choice);
    return true;
}

} // namespace txtest
