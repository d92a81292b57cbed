#pragma once

#include <QString>

// What the key masks need of an entry box. The entry box of the windows implements it; code
// without a window may use any other implementation.
class TextBox
{
public:
    virtual ~TextBox() = default;

    virtual QString text() const = 0;
    // Text set by the program is never cut to maxLength(), and the caret goes back to the start
    // (as in the system the programs come from: the masks rely on it).
    virtual void setText(const QString &text) = 0;
    // The most characters typing may fill the box with; 0 for no limit.
    virtual int maxLength() const = 0;
    // The caret, counted from 0 before the first character (the start of a selection).
    virtual int selStart() const = 0;
    // A position past the end puts the caret at the end.
    virtual void setSelStart(int position) = 0;
    virtual void beep() = 0;
};
