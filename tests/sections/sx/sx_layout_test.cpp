// The window as the user sees it in each of its states: the declaration list, the page, a
// regional line shown and a regional line open for editing. Nothing overlaps, no caption is cut.
#include "loaded_copies.h"
#include "sx_window_fixture.h"
#include "tests/support/copy_mark.h"
#include "tests/support/layout_check.h"

#include <QLabel>

namespace sxtest {
namespace {

using SxLayoutTest = SxWindowTest;

TEST_F(SxLayoutTest, EveryStateShowsWhole)
{
    const auto expectWhole = [&](const char *state) {
        const QStringList faults = txtest::layoutFaults(window.get());
        EXPECT_TRUE(faults.isEmpty()) << state << ":\n" << faults.join(u'\n').toStdString();
        txtest::screenshot(window.get(), QStringLiteral("sx_") + QString::fromLatin1(state));
    };
    expectWhole("list");
    openDeclaration(QStringLiteral("001"));
    expectWhole("page");
    clickLine(w().List2(), 0);
    expectWhole("line_shown");
    doubleClickLine(w().List2(), 3);
    ASSERT_TRUE(w().Text2(12)->isEnabled());
    expectWhole("line_edited");
}

// Lines SX39 and SX41 name each of their boxes: every caption stands right over its own box, under
// the line's own words.
TEST_F(SxLayoutTest, EveryBoxOfSX39AndSX41StandsUnderItsOwnCaption)
{
    openDeclaration(QStringLiteral("001"));
    const struct
    {
        int field;
        const char *caption;
        const char *line;
    } boxes[] = {
        {17, "Credito maturato nel 2006", "SX39 Cred.di cui all'art.4 del dlgs 143/2000"},
        {18, "Credito utilizzato in F24", nullptr},
        {19, "Ammontare cred.residuo", nullptr},
        {20, "Credito spettante nel 2006",
         "SX41 Credito per anticipo sul TFR versato negli anni 1997 e 1998"},
        {25, "Credito acquisito", nullptr},
        {26, "Credito ceduto", nullptr},
        {21, "Credito utilizzato in F24", nullptr},
        {22, "Cred.utilizzato a scomputo", nullptr},
        {23, "Ammontare cred.residuo", nullptr},
    };
    const QList<QLabel *> labels =
        control(QStringLiteral("Frmmoduli_0"))->findChildren<QLabel *>(Qt::FindDirectChildrenOnly);
    const auto labelled = [&labels](const char *text) {
        QList<QLabel *> found;
        for (QLabel *l : labels)
            if (l->isVisible() && l->text() == QString::fromUtf8(text))
                found << l;
        return found;
    };
    for (const auto &b : boxes) {
        const QRect box = w().Text1(b.field)->geometry();
        // The caption nearest above the box, reaching over its left edge.
        QLabel *over = nullptr;
        for (QLabel *l : labels) {
            const QRect r = l->geometry();
            if (l->isVisible() && r.bottom() < box.top() && r.left() <= box.left() &&
                r.right() >= box.left() && (!over || r.bottom() > over->geometry().bottom()))
                over = l;
        }
        ASSERT_NE(over, nullptr) << b.field;
        EXPECT_EQ(over->text(), QString::fromUtf8(b.caption)) << b.field;
        EXPECT_LE(box.top() - over->geometry().bottom(), 4) << b.field;
        EXPECT_LE(over->fontMetrics().horizontalAdvance(over->text()), over->width()) << b.field;
        if (b.line) {
            const QList<QLabel *> line = labelled(b.line);
            ASSERT_EQ(line.size(), 1) << b.line;
            EXPECT_LE(line[0]->geometry().top(), box.bottom()) << b.line;
        }
    }
}

// 009 is 002's declaration loaded again by the reload, recorded as its copy: its line carries the
// mark within the list's width, and so does the heading of its section. 002 is marked nowhere.
class SxCopyTest : public SxWindowTest
{
public:
    void prepare() override
    {
        insertCover(QStringLiteral("009"), CF_COMPANY, QStringLiteral("ALFA SRL"));
        loadedcopy::mark(DATABASE, QStringLiteral("009"), CF_COMPANY, QStringLiteral("002"));
    }
};

TEST_F(SxCopyTest, ACopyIsMarkedInTheListAndInTheHeading)
{
    txtest::expectCopyLine(w().List1(), QStringLiteral("009"), CF_COMPANY,
                           QStringLiteral(" (copia della 002)"));
    EXPECT_EQ(txtest::markedLines(w().List1()), 1);
    openDeclaration(QStringLiteral("009"));
    EXPECT_EQ(control<QLabel>(QStringLiteral("LabCOGNODEN"))->text(),
              QStringLiteral(" ALFA SRL (copia della 002)"));
    const QStringList faults = txtest::layoutFaults(window.get());
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
    txtest::screenshot(window.get(), QStringLiteral("sx_copy_heading"));
    click(QStringLiteral("cmdselprec_1"));
    openDeclaration(QStringLiteral("002"));
    EXPECT_EQ(control<QLabel>(QStringLiteral("LabCOGNODEN"))->text(), QStringLiteral(" ALFA SRL"));
}

} // namespace
} // namespace sxtest
