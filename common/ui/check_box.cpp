/*
 * Relays Qt's toggled signal as Click and exposes the tick as an integer.
 */
#include "check_box.h"

CheckBox::CheckBox(QWidget *parent) : CheckBox(QString(), parent) {}

CheckBox::CheckBox(const QString &caption, QWidget *parent) : QCheckBox(caption, parent)
{
    connect(this, &QCheckBox::toggled, this, &CheckBox::Click);
}

int CheckBox::value() const
{
    return isChecked() ? 1 : 0;
}

void CheckBox::setValue(int value)
{
    // Any nonzero value ticks, so 2 reads back as 1; an unchanged state signals no Click.
    setChecked(value != 0);
}
