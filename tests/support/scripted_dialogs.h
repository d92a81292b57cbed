#pragma once

#include "platform/dialogs.h"

#include <QList>
#include <QString>

#include <functional>

namespace txtest {

struct Box
{
    QString title;
    QString text;
    int icon = 0;
    int buttons = 0;
    bool isInput = false;
};

// Stands in for the message and input boxes: records every box shown and gives the answers the
// test queued, in order. A box with no answer queued fails the test (and is answered with its
// first button, so the program under test can go on to its end).
class ScriptedDialogs : public platform::Dialogs
{
public:
    ScriptedDialogs();
    ~ScriptedDialogs() override;

    void answer(int code) { answers.append(code); }
    void answerInput(const QString &text) { inputs.append(text); }
    // The window of rows of one key under two company codes: `tick` sets the ticks and confirms;
    // answerRowsCancel stops.
    void answerRows(std::function<void(rowchoice::Choice &)> tick) { rowAnswers.append(tick); }
    void answerRowsCancel() { rowAnswers.append(nullptr); }

    int message(const QString &title, const QString &text, int icon, int buttons) override;
    QString input(const QString &prompt, const QString &title, const QString &defaultText) override;
    bool chooseRows(const QString &title, rowchoice::Choice &choice) override;

    const QList<Box> &shown() const { return boxes; }
    // Each row window shown, as it opened.
    const QList<rowchoice::Choice> &choicesShown() const { return choices; }
    const Box &last() const { return boxes.last(); }
    int pending() const { return int(answers.size() + inputs.size() + rowAnswers.size()); }
    void clear() { boxes.clear(); }

    // Where a child process reports each box to its parent.
    void mirrorTo(int fd) { mirrorFd = fd; }

private:
    QList<int> answers;
    QList<QString> inputs;
    QList<Box> boxes;
    QList<std::function<void(rowchoice::Choice &)>> rowAnswers;
    QList<rowchoice::Choice> choices;
    int mirrorFd = -1;
    platform::Dialogs *previous = nullptr;
};

} // namespace txtest
