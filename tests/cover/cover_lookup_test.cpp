// The look-up lists: filled from the reference tables or the fixed lists, the chosen line's code
// written into its box, and the help buttons.

#include "cover_lookups.h"
#include "cover_window_fixture.h"

#include <QKeyEvent>
#include <QRegularExpression>

namespace covertest {
namespace {

// Opens look-up lists from their pickers, compares the lines shown with the tables or fixed lists
// behind them, and checks that a choice puts the right code in the right box. All lists share one
// pop-up, Framecodif, and one list widget, ListTabmin, so opening another list replaces the
// content of the first. A choice raises SWVARIAZ and closes the pop-up, while opening or Escape
// leaves the flag alone. The functions that build the lines and take the code back out of them are
// also tested without a window. SetUp seeds one company, 001, which a test opens before it opens a
// list.
class CoverLookupTest : public CoverWindowTest
{
protected:
    void SetUp() override
    {
        CoverWindowTest::SetUp();
        insertRow(QStringLiteral("001"), QStringLiteral("01234567897     "),
                  {{QStringLiteral("FR_3"), QStringLiteral("ACME SPA")}});
        refreshList();
    }

    QWidget *popup() { return control<QWidget>(QStringLiteral("Framecodif")); }

    // Turns forward to the page of the list and presses its picker. The picker toggles, so a call
    // for a list that is already open would close it.
    void openList(int index)
    {
        const int page = cover::lookup(index)->page;
        while (w().currentPage() != page)
            click(QStringLiteral("cmdavanti"));
        click(QStringLiteral("CMDAPRILIST_%1").arg(index));
    }

    // Matches the whole line and gives -1 when it is absent, so callers assert the row before they
    // use it.
    int rowOf(const QString &line) { return int(lines(w().ListTabmin()).indexOf(line)); }
};

// At 95 characters it is cut into pieces of 40, 40 and 15, so its entry takes three lines.
const QString LONG_SA = QStringLiteral("Societa' o ente in normale attivita' economica senza "
                                       "procedure concorsuali in corso al termine.");

TEST_F(CoverLookupTest, CodedTablesSpreadLongDescriptionsAndChooseTheEntryLine)
{
    ASSERT_EQ(LONG_SA.size(), 95);
    // The shipped rows give way to two that show the layout of long and short descriptions.
    DATABASE.execute(QStringLiteral("DELETE FROM TABMIN_SA"));
    DATABASE.execute(QStringLiteral("INSERT INTO TABMIN_SA (cod_tmsA, descr_tmsa) VALUES (?, ?)"),
                     {QStringLiteral("1"), LONG_SA});
    DATABASE.execute(QStringLiteral("INSERT INTO TABMIN_SA (cod_tmsA, descr_tmsa) VALUES (?, ?)"),
                     {QStringLiteral("2"), QStringLiteral("  In liquidazione  ")});
    openDeclaration(QStringLiteral("001"));
    openList(0);
    ASSERT_TRUE(popup()->isVisible());
    EXPECT_TRUE(w().ListTabmin()->hasFocus());
    EXPECT_EQ(control<QLabel>(QStringLiteral("LabTabmin"))->text(),
              QStringLiteral(" Tabella SA - Stato della societa' o ente......"));
    // Pieces are trimmed after the cut, and continuations are indented by two blanks, the width of
    // "1 ". The padded second description loses its outer blanks.
    EXPECT_EQ(lines(w().ListTabmin()),
              (QStringList{QStringLiteral("1 ") + LONG_SA.left(40).trimmed(),
                           QStringLiteral("  ") + LONG_SA.mid(40, 40).trimmed(),
                           QStringLiteral("  ") + LONG_SA.mid(80).trimmed(),
                           QStringLiteral("2 In liquidazione")}));
    // The position and size are given in twips and converted, so the check holds at whatever scale
    // the window uses.
    EXPECT_EQ(popup()->geometry(),
              QRect(TaskWindow::twipsToPixelsX(2600), TaskWindow::twipsToPixelsY(4460),
                    TaskWindow::twipsToPixelsX(5085), TaskWindow::twipsToPixelsY(1840)));
    // Opening the list has not raised the flag, so the 1 expected below comes from the choice.
    ASSERT_EQ(SWVARIAZ, 0);
    doubleClickLine(w().ListTabmin(), 2);
    EXPECT_EQ(w().Text1(26)->text(), QStringLiteral("1"));
    EXPECT_EQ(SWVARIAZ, 1);
    EXPECT_FALSE(popup()->isVisible());
    EXPECT_TRUE(w().Text1(26)->hasFocus());
}

TEST(CoverLookupLines, ContinuationLinesOfTheCodedTables)
{
    const QString d = QStringLiteral("Ente pubblico non economico con sede legale nel territorio "
                                     "dello Stato");
    ASSERT_GT(d.size(), 40);
    // The continuation is indented by three blanks, the width of "12 ".
    EXPECT_EQ(cover::codedLines(cover::Source::SB, QStringLiteral("12"), d),
              (QStringList{QStringLiteral("12 ") + d.left(40).trimmed(),
                           QStringLiteral("   ") + d.mid(40).trimmed()}));
    // SB keeps the inner pieces as cut; a description of exactly 80 characters has no rest line.
    const QString e = QString(40, u'a') + QStringLiteral("  ") + QString(38, u'b');
    // 40 + 2 + 38 makes exactly 80 characters, hence two lines and no empty third. The five blanks
    // before the b's are the three of the indent, the same as under the two-digit code 12, plus
    // the two that belong to the piece and are not trimmed.
    EXPECT_EQ(cover::codedLines(cover::Source::SB, QStringLiteral("3"), e),
              (QStringList{QStringLiteral("3 ") + QString(40, u'a'),
                           QStringLiteral("     ") + QString(38, u'b')}));
    // Exactly 40 characters fill one line and must not produce an empty continuation.
    EXPECT_EQ(cover::codedLines(cover::Source::SC, QStringLiteral("1"), QString(40, u'x')),
              (QStringList{QStringLiteral("1 ") + QString(40, u'x')}));
    const QString state = QStringLiteral("REPUBBLICA DEMOCRATICA POPOLARE DI QUALCOSA DI LUNGO");
    const QString line = cover::stateLine(QStringLiteral("123"), state);
    // The name is cut at 40 characters, then come a blank and the three-digit code, 44 in all. The
    // code stands at the end of the line, unlike in the coded tables, and chosenCode must take it
    // from there.
    EXPECT_EQ(line, state.left(40) + QStringLiteral(" 123"));
    const cover::LookupDef *states = cover::lookup(13);
    EXPECT_EQ(cover::chosenCode(*states, {line}, 0), QStringLiteral("123"));
    const cover::LookupDef *comuni = cover::lookup(10);
    // A line for a comune also ends with its code, but one of four characters, after the name and
    // the province.
    EXPECT_EQ(cover::chosenCode(*comuni,
                                {cover::comuneLine(QStringLiteral("SAN GIOVANNI IN "
                                                                  "PERSICETO"),
                                                   QStringLiteral("BO"), QStringLiteral("G467"))},
                                0),
              QStringLiteral("G467"));
}

TEST_F(CoverLookupTest, FixedListsGiveTheCodeOfTheEntryAboveAContinuation)
{
    openDeclaration(QStringLiteral("001"));
    // Row 19 of list 3 is a continuation and gives the 6 of the entry above it, while row 32 shows
    // that both digits of 10 are taken. Rows 8 and 9 of list 82 are neighbours on either side of
    // the border between entries 2 and 3.
    const struct
    {
        int index;
        int row;
        int box;
        const char *code;
    } choices[] = {
        {3, 19, 31, "6"},  // "   residente"
        {3, 32, 31, "10"}, // "10 Rappresentante  fiscale ..."
        {3, 0, 31, "1"},   {49, 4, 49, "2"}, {82, 8, 82, "2"}, {82, 9, 82, "3"},
    };
    for (const auto &c : choices) {
        SCOPED_TRACE(testing::Message() << "list " << c.index << " line " << c.row);
        // The choice in the round before closed the pop-up, so this press opens the list even when
        // the same one is used twice running.
        openList(c.index);
        // Asserted before the click, because the row numbers mean something only if the list holds
        // exactly the fixed lines.
        ASSERT_EQ(lines(w().ListTabmin()), cover::fixedLines(cover::lookup(c.index)->source));
        doubleClickLine(w().ListTabmin(), c.row);
        EXPECT_EQ(w().Text1(c.box)->text(), QString::fromLatin1(c.code));
    }
    EXPECT_EQ(cover::fixedLines(cover::Source::Roles).size(), 46);
    EXPECT_EQ(cover::fixedLines(cover::Source::Roles).value(19), QStringLiteral("   residente"));
}

TEST_F(CoverLookupTest, ShippedTablesFillTheirListsAndPickersMoveThePopup)
{
    openDeclaration(QStringLiteral("001"));
    openList(5); // provinces of the fiscal domicile
    // The expected count is read from the table itself, so adding or removing a province does not
    // break the test, provided more than 100 remain.
    const int provinces =
        DATABASE.scalar(QStringLiteral("SELECT COUNT(*) FROM TABMIN_PROV")).toInt();
    ASSERT_GT(provinces, 100);
    EXPECT_EQ(w().ListTabmin()->count(), provinces);
    EXPECT_EQ(w().ListTabmin()->item(0)->text(), QStringLiteral("AG AGRIGENTO"));

    // Another picker while a list is open refills and moves the one pop-up; the choice then
    // goes to the other box.
    click(QStringLiteral("CMDAPRILIST_6"));
    EXPECT_EQ(popup()->pos(),
              QPoint(TaskWindow::twipsToPixelsX(4270), TaskWindow::twipsToPixelsY(4400)));
    const int milano = rowOf(QStringLiteral("MI MILANO"));
    ASSERT_GE(milano, 0);
    doubleClickLine(w().ListTabmin(), milano);
    EXPECT_EQ(w().Text1(22)->text(), QStringLiteral("MI"));
    // Box 16 belongs to list 5, which was opened first. It stays empty because the choice follows
    // the picker pressed last.
    EXPECT_EQ(w().Text1(16)->text(), QString());

    // The same button twice closes, a third time opens again.
    click(QStringLiteral("CMDAPRILIST_12"));
    EXPECT_TRUE(popup()->isVisible());
    click(QStringLiteral("CMDAPRILIST_12"));
    EXPECT_FALSE(popup()->isVisible());
    click(QStringLiteral("CMDAPRILIST_12"));
    ASSERT_TRUE(popup()->isVisible());
    const int roma = rowOf(QStringLiteral("ROMA RM H501"));
    ASSERT_GE(roma, 0);
    // Enter on a selected line chooses it, as a double-click does.
    w().ListTabmin()->setCurrentRow(roma);
    QTest::keyClick(w().ListTabmin(), Qt::Key_Return);
    EXPECT_EQ(w().Text1(84)->text(), QStringLiteral("H501"));
    EXPECT_FALSE(popup()->isVisible());

    openList(13); // foreign states, page 2
    const int states = DATABASE.scalar(QStringLiteral("SELECT COUNT(*) FROM TABMIN_SG")).toInt();
    EXPECT_EQ(w().ListTabmin()->count(), states);
    const QString first = w().ListTabmin()->item(0)->text();
    // 40 places for the name, a blank and three for the code: the first line has this full width
    // whatever the length of its name, and its last three characters are what box 98 must receive.
    EXPECT_EQ(first.size(), 44);
    doubleClickLine(w().ListTabmin(), 0);
    EXPECT_EQ(w().Text1(98)->text(), first.right(3));
}

// The shipped legal-nature codes: a one-digit and a two-digit code, and a continuation line of a
// long description, each give the code of their entry.
TEST_F(CoverLookupTest, LegalNatureListOffersTheShippedCodes)
{
    openDeclaration(QStringLiteral("001"));
    openList(1);
    const QStringList shown = lines(w().ListTabmin());
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(shown.first(), QStringLiteral("1 Società in accomandita per azioni"));
    // QStringList::indexOf matches a regular expression against the whole string, so "4 .*" cannot
    // stop at a line that begins with 14.
    const int fifty = int(shown.indexOf(QRegularExpression(QStringLiteral("50 .*"))));
    const int four = int(shown.indexOf(QRegularExpression(QStringLiteral("4 .*"))));
    ASSERT_GE(fifty, 0);
    ASSERT_GE(four, 0);
    // The second choice below clicks the row after code 4, so that row must really be a
    // continuation.
    ASSERT_TRUE(shown.value(four + 1).startsWith(QStringLiteral("   ")));
    const struct
    {
        int row;
        const char *code;
    } choices[] = {{fifty, "50"}, {four + 1, "4"}, {0, "1"}};
    for (const auto &c : choices) {
        SCOPED_TRACE(c.row);
        // In the first round the list is still open from the checks above, and pressing the picker
        // would close it. Later rounds find it closed by the choice before.
        if (!popup()->isVisible())
            openList(1);
        doubleClickLine(w().ListTabmin(), c.row);
        EXPECT_EQ(w().Text1(27)->text(), QString::fromLatin1(c.code));
    }
}

TEST_F(CoverLookupTest, EscapeClosesWithoutChange)
{
    openDeclaration(QStringLiteral("001"));
    openList(9);
    // A line is selected first, so that Escape is shown to drop a selection and not just to close
    // an untouched list.
    w().ListTabmin()->setCurrentRow(3);
    QTest::keyClick(w().ListTabmin(), Qt::Key_Escape);
    EXPECT_FALSE(popup()->isVisible());
    EXPECT_EQ(w().Text1(90)->text(), QString());
    EXPECT_EQ(SWVARIAZ, 0);

    // An empty reference table (SC) opens an empty list all the same.
    openList(2);
    EXPECT_TRUE(popup()->isVisible());
    EXPECT_EQ(w().ListTabmin()->count(), 0);
    // A box getting the focus hides the pop-up.
    w().Text1(7)->setFocus();
    EXPECT_FALSE(popup()->isVisible());
}

// The pop-ups stand where they always stood, and the pages are laid out around them: with any
// list open, the box being filled and its picker stay in sight, a second click on the picker
// closes the list and a click on any other picker of the page refills and moves the pop-up.
// Clicks go to the window at the picker's centre, so a picker under a pop-up is missed as the
// clerk would miss it. A company and a natural person enable different pickers.
TEST_F(CoverLookupTest, PopUpsLeaveTheirBoxesAndThePickersInSight)
{
    insertRow(QStringLiteral("002"), QStringLiteral("RSSMRA80A01H501U"),
              {{QStringLiteral("FR_3"), QStringLiteral("ROSSI")},
               {QStringLiteral("FR_2"), QStringLiteral("MARIO")},
               {QStringLiteral("FR_14"), QStringLiteral("M")}});
    const auto inWindow = [this](const QWidget *c) {
        // The boxes, the pickers and the pop-up may have different parents; rectangles are brought
        // into window coordinates before they are compared.
        return QRect(c->mapTo(window.get(), QPoint(0, 0)), c->size());
    };
    const auto clickAt = [&](const QWidget *c) {
        // Sent to the native window and not to the picker, so Qt delivers the click to whatever
        // widget lies on top at that point.
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, inWindow(c).center());
    };
    const auto placeOf = [](const cover::LookupDef &l) {
        // The expected place comes from the definition of the list, converted from twips like the
        // one on screen.
        return QRect(TaskWindow::twipsToPixelsX(l.left), TaskWindow::twipsToPixelsY(l.top),
                     TaskWindow::twipsToPixelsX(l.width), TaskWindow::twipsToPixelsY(l.height));
    };
    const auto picker = [this](const cover::LookupDef &l) {
        return control<QPushButton>(QStringLiteral("CMDAPRILIST_%1").arg(l.index));
    };
    for (const char *codazi : {"001", "002"}) {
        refreshList();
        openDeclaration(QString::fromLatin1(codazi));
        for (int page = 1; page <= 4; ++page) {
            while (w().currentPage() != page)
                click(QStringLiteral("cmdavanti"));
            std::vector<const cover::LookupDef *> onPage;
            for (const cover::LookupDef &l : cover::lookups()) {
                // Collected afresh for each declaration and page, since the company and the person
                // enable different pickers.
                if (l.page == page && picker(l)->isVisible() && picker(l)->isEnabled())
                    onPage.push_back(&l);
            }
            ASSERT_FALSE(onPage.empty());
            for (const cover::LookupDef *l : onPage) {
                SCOPED_TRACE(testing::Message() << codazi << " list " << l->index);
                clickAt(picker(*l));
                ASSERT_TRUE(popup()->isVisible());
                // A pop-up in the wrong place stops the test here, as the overlap checks below
                // would then say nothing about this list.
                ASSERT_EQ(popup()->geometry(), placeOf(*l));
                const QRect shown = inWindow(popup());
                EXPECT_FALSE(shown.intersects(inWindow(w().Text1(l->box))))
                    << "covers its box Text1_" << l->box;
                EXPECT_FALSE(shown.intersects(inWindow(picker(*l)))) << "covers its picker";
                // With lists A, B and C on a page, the round for A goes A, B, A, C, A and then
                // closes A. As each list takes its turn as l, every pair is tried in both
                // directions.
                for (const cover::LookupDef *other : onPage) {
                    if (other == l)
                        continue;
                    EXPECT_FALSE(shown.intersects(inWindow(picker(*other))))
                        << "covers the picker of list " << other->index;
                    clickAt(picker(*other));
                    EXPECT_EQ(popup()->geometry(), placeOf(*other))
                        << "the picker of list " << other->index << " did not move it";
                    clickAt(picker(*l));
                    // Each pass has to end with list l open, because the next pass and the closing
                    // click after the loop start from there; a hidden pop-up therefore gets one
                    // more click.
                    if (!popup()->isVisible())
                        clickAt(picker(*l));
                    EXPECT_EQ(popup()->geometry(), placeOf(*l)) << "back from " << other->index;
                }
                clickAt(picker(*l));
                EXPECT_FALSE(popup()->isVisible()) << "a second click left it open";
                // After a failed check the pop-up is put away with Escape, so the next list starts
                // from a closed one and its first click opens rather than moves.
                if (popup()->isVisible())
                    QTest::keyClick(w().ListTabmin(), Qt::Key_Escape);
            }
        }
    }
}

TEST_F(CoverLookupTest, HelpButtonsExplainTheDeclarationType)
{
    openDeclaration(QStringLiteral("001"));
    for (int i = 0; i < 3; ++i) {
        // One answer is queued before each button is pressed, because the message opens during the
        // click.
        office.dialogs.answer(vbOK);
        click(QStringLiteral("CMDHELP_%1").arg(i));
    }
    // Asserted, not just expected, because the entries 0 to 2 are indexed below.
    ASSERT_EQ(office.dialogs.shown().size(), 3);
    const auto &b = office.dialogs.shown();
    EXPECT_EQ(b[0].title, QStringLiteral("Correttiva nei termini"));
    EXPECT_EQ(b[1].title, QStringLiteral("Dichiarazione integrativa"));
    // Lines are separated by carriage returns, so value(1) is the second line; value() gives an
    // empty string rather than failing if the text is shorter.
    EXPECT_EQ(b[1].text.split(u'\r').value(1),
              QStringLiteral("scaduti i termini di presentazione della dichiarazione,"));
    EXPECT_EQ(b[1].text.split(u'\r').value(2),
              QStringLiteral("un modello '770/2007 Semplificato' gia' inviato."));
    EXPECT_TRUE(b[1].text.endsWith(u'\r'));
    EXPECT_EQ(b[2].title, QStringLiteral("Eventi eccezionali"));
    // 14 pieces mean 13 carriage returns in the text; one at the very end would add an empty last
    // piece.
    EXPECT_EQ(b[2].text.split(u'\r').size(), 14);
    EXPECT_EQ(b[0].icon, platform::vbInformation);
    // Reading the help must not count as a change to the declaration.
    EXPECT_EQ(SWVARIAZ, 0);
}

} // namespace
} // namespace covertest
