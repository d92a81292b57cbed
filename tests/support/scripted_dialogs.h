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
    // The window where the clerk ticks which rows stay, as a child process reports it: `text`
    // holds its rows.
    bool isRows = false;
};

// A row choice the program showed: its title and the rows with their ticks as the window opened.
struct RowsShown
{
    QString title;
    rowchoice::Choice choice;
};

// Stands in for the message and input boxes and the row choice: records every box and choice shown
// and gives the answers the test queued, in order, each kind from its own queue. A box with no
// answer queued fails the test (and is answered with its first button, so the program under test
// can go on to its end); so does a row choice, answered with Annulla.
class ScriptedDialogs : public platform::Dialogs
{
public:
    ScriptedDialogs();
    ~ScriptedDialogs() override;

    void answer(int code) { answers.append(code); }
    void answerInput(const QString &text) { inputs.append(text); }
    // The next row choice: `tick` sets the ticks on the rows as shown, then the clerk confirms;
    // with no `tick`, he confirms them as the window opened.
    void answerRows(std::function<void(rowchoice::Choice &)> tick = {});
    // The next row choice is stopped with Annulla.
    void answerRowsCancel();

    int message(const QString &title, const QString &text, int icon, int buttons) override;
    QString input(const QString &prompt, const QString &title, const QString &defaultText) override;
    bool chooseRows(const QString &title, rowchoice::Choice &choice) override;

    const QList<Box> &shown() const { return boxes; }
    const Box &last() const { return boxes.last(); }
    const QList<RowsShown> &rowsShown() const { return choices; }
    int pending() const { return int(answers.size() + inputs.size() + rowAnswers.size()); }
    void clear()
    {
        boxes.clear();
        choices.clear();
    }

    // Where a child process reports each box to its parent.
    void mirrorTo(int fd) { mirrorFd = fd; }

private:
    QList<int> answers;
    QList<QString> inputs;
    struct RowAnswer
    {
        bool confirm = false;
        std::function<void(rowchoice::Choice &)> tick;
    };
    QList<RowAnswer> rowAnswers;
    QList<Box> boxes;
    QList<RowsShown> choices;
    int mirrorFd = -1;
    platform::Dialogs *previous = nullptr;
};

} // namespace txtest
