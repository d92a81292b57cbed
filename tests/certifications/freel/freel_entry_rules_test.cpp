// The key rules of the entry page and the payment-reason look-up.

#include "freel_fixture.h"

#include <QKeyEvent>

using namespace platform;

namespace txtest {
namespace {

class FreelEntryTest : public FreelTest
{
protected:
    void SetUp() override
    {
        FreelTest::SetUp();
        seedOffice();
        open();
        chooseCompany(QStringLiteral("001"));
        choosePayee(QStringLiteral("001"), ROSSI);
        openCertification(1);
    }

    QListWidget *lookUp() const { return list(QStringLiteral("ListTabmin")); }
    void openLookUp() { click(QStringLiteral("CMDAPRILIST_0")); }
};

TEST_F(FreelEntryTest, ReasonBoxHoldsOneAllowedCapitalLetter)
{
    struct Case
    {
        const char *typed;
        const char *shown;
    };
    const Case cases[] = {
        {"b", "B"}, {"j", ""}, {"k", ""}, {"o", ""}, {"7", ""}, {" ", " "}, {"AC", "C"}, {"z", "Z"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        SWVARIAZ = 0;
        type(1, QString::fromLatin1(c.typed));
        EXPECT_EQ(box(1)->text(), QString::fromLatin1(c.shown));
        // A refused key still marks the certification as changed.
        EXPECT_EQ(SWVARIAZ, 1);
    }
}

TEST_F(FreelEntryTest, AmountAndYearBoxesOnEnteringAndLeaving)
{
    // Entering the year puts the caret at the start, an amount at the end.
    box(2)->setFocus();
    EXPECT_EQ(box(2)->selStart(), 0);
    box(7)->setFocus();
    EXPECT_EQ(box(7)->selStart(), box(7)->text().length());
    // An emptied amount shows zero with two decimals on leaving; the year is left as typed.
    QTest::keyClick(box(7), Qt::Key_Backspace);
    box(7)->setText(QStringLiteral("   "));
    box(2)->setFocus();
    EXPECT_EQ(box(7)->text().trimmed(), QStringLiteral("0,00"));
    type(2, QStringLiteral("\b7"));
    box(4)->setFocus();
    EXPECT_EQ(box(2)->text().trimmed(), QStringLiteral("7"));
    // Letters never reach an amount box.
    type(8, QStringLiteral("\bx1y"));
    EXPECT_EQ(box(8)->text().trimmed(), QStringLiteral("1"));
}

// Leaving an amount box formats its text as itself: a number shows with two decimals, and a text
// that reads as no number yet (a minus sign typed alone) stays as the clerk typed it.
TEST_F(FreelEntryTest, LeavingAnAmountBoxFormatsANumberAndKeepsAnythingElse)
{
    struct Case
    {
        const char *typed;
        const char *shown;
    };
    const Case cases[] = {
        {"-", "-"}, {"12,5", "12,50"}, {"-3", "-3,00"}, {"1234567", "1234567,00"}, {"0", "0,00"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        box(7)->setText(QString());
        type(7, QString::fromLatin1(c.typed));
        box(2)->setFocus();
        EXPECT_EQ(box(7)->text().trimmed(), QString::fromLatin1(c.shown));
    }
}

TEST_F(FreelEntryTest, LookUpTakesTheCodeOfTheLineOrOfTheCodeLineAbove)
{
    struct Case
    {
        const char *line;
        int occurrence; // the shared continuation line stands under B and under L
        const char *code;
    };
    const Case cases[] = {
        {"  professione abituale", 0, "A"},
        {"  relativi ad esperienze acquisite in campo industriale, commerciale o scientifico", 0,
         "B"},
        {"  relativi ad esperienze acquisite in campo industriale, commerciale o scientifico", 1,
         "L"},
        {"Z Titolo diverso dai precedenti", 0, "Z"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        openLookUp();
        ASSERT_TRUE(popUp()->isVisible());
        ASSERT_EQ(lookUp()->count(), 52);
        EXPECT_EQ(label(QStringLiteral("LabTabmin")),
                  QStringLiteral(" Codifica Causale del pagamento"));
        int row = -1;
        for (int i = 0, seen = 0; i < lookUp()->count(); ++i)
            if (lookUp()->item(i)->text() == QString::fromLatin1(c.line) && seen++ == c.occurrence)
                row = i;
        ASSERT_GE(row, 0);
        SWVARIAZ = 0;
        doubleClickLine(lookUp(), row);
        EXPECT_EQ(box(1)->text(), QString::fromLatin1(c.code));
        EXPECT_EQ(SWVARIAZ, 1);
        EXPECT_FALSE(popUp()->isVisible());
    }
    // Enter on a selected line takes its code too.
    openLookUp();
    lookUp()->setCurrentRow(lookUp()->count() - 3); // a continuation line of Y
    QTest::keyClick(lookUp(), Qt::Key_Return);
    EXPECT_EQ(box(1)->text(), QStringLiteral("Y"));
}

TEST_F(FreelEntryTest, LookUpClosesWithoutTakingACode)
{
    type(1, QStringLiteral("a"));
    openLookUp();
    QTest::keyClick(lookUp(), Qt::Key_Escape);
    EXPECT_FALSE(popUp()->isVisible());
    openLookUp();
    openLookUp(); // the second click on the same button closes it
    EXPECT_FALSE(popUp()->isVisible());
    openLookUp();
    box(4)->setFocus(); // entering a box closes it
    EXPECT_FALSE(popUp()->isVisible());
    EXPECT_EQ(box(1)->text(), QStringLiteral("A"));
}

TEST_F(FreelEntryTest, LookUpOpensWithNoLineChosen)
{
    type(1, QStringLiteral("y"));
    SWVARIAZ = 0;
    openLookUp();
    ASSERT_TRUE(lookUp()->hasFocus());
    EXPECT_EQ(lookUp()->currentRow(), -1);
    QTest::keyClick(lookUp(), Qt::Key_Return); // before any line is picked
    EXPECT_FALSE(popUp()->isVisible());
    EXPECT_EQ(box(1)->text(), QStringLiteral("Y")) << "the typed code stays";
    EXPECT_EQ(SWVARIAZ, 0);
}

TEST_F(FreelEntryTest, TabFollowsTheRowsOfThePage)
{
    const std::pair<const char *, const char *> steps[] = {
        {"Text1_7", "Text1_15"},
        {"Text1_16", "Text1_10"},
        {"Text1_22", "cmdcertifprec"},
        {"Text1_1", "CMDAPRILIST_0"},
    };
    for (const auto &[from, to] : steps) {
        SCOPED_TRACE(from);
        find(QString::fromLatin1(from))->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), QString::fromLatin1(to));
    }
}

} // namespace
} // namespace txtest
