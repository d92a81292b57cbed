#pragma once

#include "common/ui/text_box.h"

#include <algorithm>

// A box without a window, for driving the masks directly. apply() does what an entry box does
// with the key code its handler hands back.
class MemoryTextBox : public TextBox
{
public:
    explicit MemoryTextBox(int maxLength, const QString &text = {}) : limit(maxLength), shown(text)
    {}

    QString text() const override { return shown; }
    void setText(const QString &text) override
    {
        shown = text;
        caret = 0;
    }
    int maxLength() const override { return limit; }
    int selStart() const override { return caret; }
    void setSelStart(int position) override { caret = std::clamp(position, 0, int(shown.size())); }
    void beep() override { ++beeps; }

    void apply(int key)
    {
        if (key == 0)
            return;
        if (key == 8) {
            if (caret > 0)
                shown.remove(--caret, 1);
            return;
        }
        if (limit > 0 && shown.size() >= limit)
            return;
        shown.insert(caret++, QChar(key));
    }

    int beeps = 0;

private:
    int limit;
    QString shown;
    int caret = 0;
};
