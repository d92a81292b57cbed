/*
 * Checks that CheckBox emits Click when its state changes, whether by the mouse, setValue or
 * setChecked, and stays silent when it is given the value it already has. The second test builds
 * on this: two boxes untick each other from their Click handlers.
 */
#include "common/ui/check_box.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(CheckBox, ClickIsSignalledForTheUserAndForTheProgram)
{
    CheckBox box(QStringLiteral("Persona fisica"));
    box.show();
    QSignalSpy click(&box, &CheckBox::Click);

    QTest::mouseClick(&box, Qt::LeftButton);
    EXPECT_EQ(box.value(), 1);
    EXPECT_EQ(click.count(), 1);

    box.setValue(0);
    EXPECT_EQ(click.count(), 2);
    box.setValue(0);
    EXPECT_EQ(click.count(), 2) << "no change, no click";
    box.setChecked(true);
    EXPECT_EQ(click.count(), 3);
    EXPECT_EQ(box.value(), 1);
}

TEST(CheckBox, HandlerTickingAnotherBoxRaisesItsClick)
{
    // Two boxes that exclude each other: ticking one unticks the other through its handler.
    CheckBox first, second;
    auto exclude = [](CheckBox &self, CheckBox &other) {
        QObject::connect(&self, &CheckBox::Click, [&] {
            if (self.value() == 1)
                other.setValue(0);
        });
    };
    exclude(first, second);
    exclude(second, first);
    QSignalSpy secondClick(&second, &CheckBox::Click);

    first.setValue(1);
    // Ticking second emits its one Click; its handler sets first to 0, and the Click of first then
    // finds value 0 and stops. The earlier tick of first set second to 0, which it already was, so
    // nothing was counted.
    second.setValue(1);
    EXPECT_EQ(first.value(), 0);
    EXPECT_EQ(second.value(), 1);
    EXPECT_EQ(secondClick.count(), 1);

    second.setValue(0);
    EXPECT_EQ(first.value(), 0) << "unticking changes nothing else";
}

} // namespace
