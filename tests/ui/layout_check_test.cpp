#include "common/ui/kit.h"
#include "tests/support/layout_check.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// The layout check must find what a user would see as broken, and nothing else.
class LayoutCheck : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window.resize(kit::pixelsX(9000), kit::pixelsY(6000));
        kit::label(&window, QStringLiteral("Label1"), QStringLiteral("Codice fiscale"),
                   {120, 120, 2000, 285});
        kit::button(&window, QStringLiteral("Command1"), QStringLiteral("&Memorizza"),
                    {120, 600, 1500, 400});
        auto *frame = kit::frame(&window, QStringLiteral("Frame1"), QStringLiteral("Ricerca"),
                                 {3000, 120, 4000, 2000});
        kit::label(frame, QStringLiteral("Label2"), QStringLiteral("Nominativo"),
                   {120, 300, 1500, 285});
        auto *box = new QLineEdit(frame);
        box->setObjectName(QStringLiteral("Text1"));
        kit::place(box, 1700, 300, 2000, 285);
        window.show();
    }

    QWidget window;
};

TEST_F(LayoutCheck, ASoundWindowHasNoFaults)
{
    EXPECT_EQ(txtest::layoutFaults(&window), QStringList());
}

TEST_F(LayoutCheck, FindsTwoControlsOnEachOther)
{
    kit::button(&window, QStringLiteral("Command2"), QStringLiteral("Uscita"),
                {800, 700, 1500, 400})
        ->show();
    const QStringList faults = txtest::layoutFaults(&window);
    ASSERT_EQ(faults.size(), 1) << faults.join(u'\n').toStdString();
    EXPECT_TRUE(faults[0].contains(QStringLiteral("Command1")));
    EXPECT_TRUE(faults[0].contains(QStringLiteral("Command2")));
}

TEST_F(LayoutCheck, FindsACaptionTooLongForItsControl)
{
    kit::button(&window, QStringLiteral("Command3"), QStringLiteral("Percettore precedente"),
                {120, 1200, 700, 400})
        ->show();
    kit::label(&window, QStringLiteral("Label3"),
               QStringLiteral("Tipo ordinamento per denominazione/nominativo"),
               {120, 1800, 1200, 285})
        ->show();
    const QStringList faults = txtest::layoutFaults(&window);
    ASSERT_EQ(faults.size(), 2) << faults.join(u'\n').toStdString();
    EXPECT_TRUE(faults.filter(QStringLiteral("Command3")).size() == 1);
    EXPECT_TRUE(faults.filter(QStringLiteral("Label3")).size() == 1);
}

TEST_F(LayoutCheck, AFrameLaidOverControlsMustHideThem)
{
    // Laid over the label and the button, on top: opaque hides them, see-through does not.
    auto *over = kit::frame(&window, QStringLiteral("FrameInserimento"), QStringLiteral("Nuovo"),
                            {60, 60, 2500, 1200});
    over->show();
    EXPECT_EQ(txtest::layoutFaults(&window), QStringList());

    over->setAutoFillBackground(false);
    EXPECT_EQ(txtest::layoutFaults(&window).size(), 2);

    // Under the controls it is their backdrop, until a field of its own lies beneath one of
    // them: then the label runs through the field.
    over->setAutoFillBackground(true);
    over->lower();
    EXPECT_EQ(txtest::layoutFaults(&window), QStringList());
    auto *field = new QLineEdit(over);
    field->setObjectName(QStringLiteral("Text9"));
    kit::place(field, 60, 60, 2000, 285);
    field->show();
    const QStringList faults = txtest::layoutFaults(&window);
    ASSERT_EQ(faults.size(), 1);
    EXPECT_TRUE(faults[0].contains(QStringLiteral("Label1")) &&
                faults[0].contains(QStringLiteral("Text9")));
}

TEST_F(LayoutCheck, ControlsOfAnOpaqueFrameOnTopHideWhatLiesUnder)
{
    // A pop-up list over the label and the button: its own controls cover them, as it does.
    auto *popup =
        kit::frame(&window, QStringLiteral("Framecodif"), QString(), {60, 60, 2500, 1200});
    auto *list = kit::list(popup, QStringLiteral("ListTabmin"), {30, 30, 2400, 1100});
    list->show();
    popup->show();
    EXPECT_EQ(txtest::layoutFaults(&window), QStringList());

    // See-through, or stacked beneath, it hides nothing: the list runs into the controls.
    popup->setAutoFillBackground(false);
    EXPECT_EQ(txtest::layoutFaults(&window).filter(QStringLiteral("ListTabmin")).size(), 2);
    popup->setAutoFillBackground(true);
    popup->lower();
    EXPECT_EQ(txtest::layoutFaults(&window).filter(QStringLiteral("ListTabmin")).size(), 2);
}

} // namespace

namespace {

TEST_F(LayoutCheck, NamesWhatAPopUpCoversOnlyInPart)
{
    auto *popUp = kit::frame(&window, QStringLiteral("Framecodif"), QString(),
                             {60, 60, 2500, 900});
    popUp->setAutoFillBackground(true);
    popUp->raise();
    popUp->show();
    // Label1 lies wholly under the pop-up; Command1 (120, 600, 1500x400) reaches out below it.
    const QStringList covered = txtest::halfCovered(popUp);
    ASSERT_EQ(covered.size(), 1) << covered.join(u'\n').toStdString();
    EXPECT_TRUE(covered[0].startsWith(QStringLiteral("Command1")));
    kit::place(popUp, 60, 60, 2500, 1200);
    EXPECT_EQ(txtest::halfCovered(popUp), QStringList());
}

} // namespace
