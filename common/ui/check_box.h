#pragma once

#include <QCheckBox>

// The check box of every window: Click is signalled whenever the tick changes, also when the
// program ticks or unticks the box, as the handlers of the windows expect.
class CheckBox : public QCheckBox
{
    Q_OBJECT

public:
    explicit CheckBox(QWidget *parent = nullptr);
    explicit CheckBox(const QString &caption, QWidget *parent = nullptr);

    int value() const; // 1 ticked, 0 not
    void setValue(int value);

signals:
    void Click();
};
