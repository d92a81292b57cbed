/*
 * Drives the payee record page through typed keys and button clicks, then compares the message
 * boxes, the page and the database row with what is expected. Each test seeds the archive, opens
 * the window and picks a payee before it touches a box, because the page works on the chosen
 * record. Answers to message boxes are queued ahead of the action that raises them and are used in
 * order. The change mark SWVARIAZ ties the tests together: typing and ticking set it, a store that
 * passes or a reload clears it, and leaving the page asks about it.
 */
#include "fees_fixture.h"
#include "tests/support/box_menu.h"
#include "tests/support/registry_row_meanwhile.h"

#include "platform/dialogs.h"

using namespace platform;
using registries::ANAGPARC;
using registries::isBlackOnYellow;

namespace txtest {
namespace {

// Checks the text a box shows after its keys went through its mask. Boxes 9 and 14 keep digits
// only and align them right, in 2 and 3 places: "5" shows as " 5", "-4,5" as " 45", and the third
// digit of "123" is refused in box 9.
TEST_F(FeesWindowTest, BoxMasks)
{
    seed({rossi});
    open();
    openPayee(rossiCode);
    // The typed text goes in key by key, so the result can depend on the order: in box 3 "mX"
    // first shows M, then the X empties the box and is itself refused, which leaves nothing.
    struct Case
    {
        int box;
        QString typed;
        QString shown;
    };
    const Case cases[] = {
        {3, QStringLiteral("f"), QStringLiteral("F")},
        {3, QStringLiteral("X"), QString()},
        {3, QStringLiteral("mX"), QString()}, // every key empties the box first
        {3, QStringLiteral(" "), QStringLiteral(" ")},
        {1, QStringLiteral("d'amico srl"), QStringLiteral("D'AMICO SRL")},
        {16, QStringLiteral("x"), QStringLiteral("X")},
        {4, QStringLiteral("01021971"), QStringLiteral("01/02/1971")},
        {9, QStringLiteral("5"), QStringLiteral(" 5")},
        {9, QStringLiteral("1a2"), QStringLiteral("12")},
        {9, QStringLiteral("123"), QStringLiteral("12")},
        {14, QStringLiteral("87"), QStringLiteral(" 87")},
        {14, QStringLiteral("-4,5"), QStringLiteral(" 45")},
    };
    for (const Case &c : cases) {
        // Cleared before each case, so the 1 expected below comes from this case's keys and not
        // from an earlier one.
        SWVARIAZ = 0;
        type(c.box, c.typed);
        EXPECT_EQ(box(c.box)->text(), c.shown) << c.box << " " << c.typed.toStdString();
        EXPECT_EQ(SWVARIAZ, 1) << "a key typed marks the page as changed";
    }
    // One bare key without type(), so the refused X alone accounts for the mark.
    SWVARIAZ = 0;
    box(3)->setFocus();
    QTest::keyClick(box(3), Qt::Key_X); // refused, still a change
    EXPECT_EQ(SWVARIAZ, 1);
    SWVARIAZ = 0;
    QTest::mouseClick(find<CheckBox>(QStringLiteral("Check1_15")), Qt::LeftButton);
    EXPECT_EQ(SWVARIAZ, 1) << "ticking the heir box is a change";
    box(10)->setFocus(); // the date box was left with a right date
    // No answer was queued in this test, so the check covers the whole of it: neither the masks
    // nor leaving the date box raised a message.
    EXPECT_TRUE(office->dialogs.shown().isEmpty());
}

// The check runs when the focus moves to another box, without a store. It must put the focus back
// on the date box and mark it, or the user would go on past the mistake.
TEST_F(FeesWindowTest, LeavingAWrongBirthDateIsRefusedAtOnce)
{
    seed({rossi});
    open();
    openPayee(rossiCode);
    // Dates are typed as day, month, year without separators: 31021970 is 31 February 1970, a day
    // that does not exist, and 12050000 is 12 May of the year 0.
    for (const QString &date : {QStringLiteral("31021970"), QStringLiteral("12050000")}) {
        office->dialogs.clear();
        // Queued before the focus moves, because the message opens during setFocus itself.
        office->dialogs.answer(vbOK);
        type(4, date);
        box(5)->setFocus();
        ASSERT_EQ(office->dialogs.shown().size(), 1) << date.toStdString();
        EXPECT_EQ(office->dialogs.last().text, QStringLiteral("Data errata"));
        EXPECT_EQ(office->dialogs.last().icon, vbInformation);
        EXPECT_EQ(office->dialogs.last().title, feesCaption);
        EXPECT_TRUE(isBlackOnYellow(box(4)));
        EXPECT_TRUE(box(4)->hasFocus());
    }
    office->dialogs.clear();
    type(4, QString()); // Backspace: the empty date
    EXPECT_FALSE(isBlackOnYellow(box(4))) << "typing takes the mark away";
    box(5)->setFocus();
    EXPECT_TRUE(office->dialogs.shown().isEmpty()) << "the empty date passes";
}

// One refusal of the store: what is typed over Rossi's record, in order, the message and the box
// marked. A wrong date is reported once on leaving its box and again by the store.
struct Refusal
{
    const char *name;
    // Kept as a list rather than a map because the keys go in by this order, not by box number:
    // "date before province" fills box 6 first and box 4 last.
    QList<std::pair<int, QString>> typed;
    QString message;
    // The box number is also used to tell how many messages to expect, since a wrong date in box 4
    // is reported twice.
    int failing;
};

// Cases with two wrong boxes pin down the order of the checks: the date wins over the province of
// birth even when typed after it, the province of birth over that of the domicile, and the region
// over the state. Only the first failure is reported and marked.
TEST_F(FeesWindowTest, TheStoreRefusesWithTheFirstFailingCheck)
{
    const Refusal cases[] = {
        {"impossible date", {{4, QStringLiteral("31021970")}}, QStringLiteral("Data errata"), 4},
        {"year zero", {{4, QStringLiteral("12050000")}}, QStringLiteral("Data errata"), 4},
        {"date before province",
         {{6, QStringLiteral("XX")}, {4, QStringLiteral("30022000")}},
         QStringLiteral("Data errata"),
         4},
        {"province of birth",
         {{6, QStringLiteral("XX")}, {8, QStringLiteral("YY")}},
         QStringLiteral("Inserire una provincia valida"),
         6},
        {"province of the domicile",
         {{8, QStringLiteral("YY")}},
         QStringLiteral("Inserire una provincia valida"),
         8},
        {"half a province",
         {{8, QStringLiteral("M")}},
         QStringLiteral("Inserire una provincia valida"),
         8},
        {"region not in the table",
         {{9, QStringLiteral("99")}, {14, QStringLiteral("999")}},
         QStringLiteral("Inserire un codice regione valido"),
         9},
        {"state not in the table",
         {{14, QStringLiteral("999")}},
         QStringLiteral("Inserire una codice stato estero valido"),
         14},
        {"state below the first code",
         {{14, QStringLiteral("1")}},
         QStringLiteral("Inserire una codice stato estero valido"),
         14},
    };
    seed({rossi});
    open();
    // Taken once, before the first case: none of the refusals may alter the row, so the same copy
    // serves for the whole loop.
    const std::map<QString, QString> before = stored(rossiCode);
    for (const Refusal &c : cases) {
        SCOPED_TRACE(c.name);
        openPayee(rossiCode);
        office->dialogs.clear();
        // A wrong date is refused when its box is left for the button, and again by the store.
        const int messages = c.failing == 4 ? 2 : 1;
        for (int i = 0; i < messages; ++i)
            office->dialogs.answer(vbOK);
        for (const auto &[n, text] : c.typed)
            type(n, text);
        click("cmdmemorizza");
        ASSERT_EQ(office->dialogs.shown().size(), messages);
        for (const Box &shown : office->dialogs.shown()) {
            EXPECT_EQ(shown.text, c.message);
            EXPECT_EQ(shown.icon, vbInformation);
            EXPECT_EQ(shown.title, feesCaption);
        }
        // SWESITO is 1 after a refused store and 0 after one that passes.
        EXPECT_EQ(SWESITO, 1);
        EXPECT_EQ(SWVARIAZ, 1) << "the changes are still to be saved";
        EXPECT_TRUE(isBlackOnYellow(box(c.failing)));
        EXPECT_TRUE(box(c.failing)->hasFocus());
        // With two wrong values only the first is marked: in "province of birth" box 8 holds YY
        // and must stay unmarked.
        for (int n = 0; n <= 14; ++n) {
            if (n != c.failing) {
                EXPECT_FALSE(isBlackOnYellow(box(n))) << n;
            }
        }
        EXPECT_TRUE(window->recordPage()->isVisible());
        EXPECT_EQ(RSTABMIN_SG.index(), QStringLiteral("CHIAVE2"))
            << "the states are listed by name again";
        EXPECT_EQ(stored(rossiCode), before);

        // Leaving asks; No drops the changes.
        office->dialogs.clear();
        // The wrong date still has the focus, so clicking the button leaves box 4 and raises "Data
        // errata" again before the save question. Its OK must be queued ahead of the No, which
        // makes two messages for a date and one for the other cases.
        if (c.failing == 4)
            office->dialogs.answer(vbOK);
        office->dialogs.answer(vbNo);
        click("cmdselprec");
        ASSERT_EQ(office->dialogs.shown().size(), messages);
        EXPECT_EQ(office->dialogs.last().text,
                  QStringLiteral("Sono state effettuate delle variazioni\rSalvare ?"));
        EXPECT_TRUE(window->selectionPage()->isVisible());
    }
    // The check inside the loop runs before the No; this one also covers the last No, which must
    // not have stored anything.
    EXPECT_EQ(stored(rossiCode), before);
}

// Values that pass the checks and the form the store gives them.
struct Kept
{
    const char *name;
    QList<std::pair<int, QString>> typed;
    // Holds just the columns the case is about; the others are not compared.
    std::map<QString, QString> row;
    std::map<int, QString> shown; // the page after the store
};

// Codes are filled with zeros on the left to 2 places for the region and 3 for the state, so 5
// becomes 05 and an emptied region 00. The date is turned round, 29022000 into 20000229, and an
// empty one becomes eight zeros. Texts go to capitals but keep their outer blanks. The cases run
// on the same row, each starting from what the previous one stored.
TEST_F(FeesWindowTest, TheStoreZeroFillsTheCodesAndKeepsTheTextsAsTyped)
{
    const Kept cases[] = {
        {"region typed as 5",
         {{9, QStringLiteral("5")}},
         {{QStringLiteral("APARC_9"), QStringLiteral("05")}},
         {{9, QStringLiteral("05")}}},
        {"region emptied",
         {{9, QString()}},
         {{QStringLiteral("APARC_9"), QStringLiteral("00")}},
         {{9, QStringLiteral("00")}}},
        {"state typed",
         {{14, QStringLiteral("87")}},
         {{QStringLiteral("APARC_14"), QStringLiteral("087")}},
         {{14, QStringLiteral("087")}}},
        {"state zero",
         {{14, QStringLiteral("0")}},
         {{QStringLiteral("APARC_14"), QStringLiteral("000")}},
         {{14, QStringLiteral("000")}}},
        {"date and provinces",
         {{4, QStringLiteral("29022000")}, {6, QString()}, {8, QStringLiteral("to")}},
         {{QStringLiteral("APARC_4"), QStringLiteral("20000229")},
          {QStringLiteral("APARC_6"), QString()},
          {QStringLiteral("APARC_8"), QStringLiteral("TO")}},
         {{4, QStringLiteral("29/02/2000")}}},
        {"empty date",
         {{4, QString()}},
         {{QStringLiteral("APARC_4"), QStringLiteral("00000000")}},
         {{4, QStringLiteral("00/00/0000")}}},
        {"texts with their blanks",
         {{1, QStringLiteral(" rossi ")}, {2, QString()}, {13, QStringLiteral("rue d'or 5 ")}},
         {{QStringLiteral("APARC_1"), QStringLiteral(" ROSSI ")},
          {QStringLiteral("APARC_2"), QString()},
          {QStringLiteral("APARC_13"), QStringLiteral("RUE D'OR 5 ")}},
         {{1, QStringLiteral(" ROSSI ")}}},
    };
    seed({rossi});
    open();
    for (const Kept &c : cases) {
        SCOPED_TRACE(c.name);
        office->dialogs.clear();
        openPayee(rossiCode);
        for (const auto &[n, text] : c.typed)
            type(n, text);
        click("cmdmemorizza");
        EXPECT_TRUE(office->dialogs.shown().isEmpty()) << "a store that passes says nothing";
        // Read back from the database after the click, so the row and the page are checked
        // separately.
        std::map<QString, QString> row = stored(rossiCode);
        for (const auto &[field, value] : c.row)
            EXPECT_EQ(row[field], value) << field.toStdString();
        for (const auto &[n, text] : c.shown)
            EXPECT_EQ(box(n)->text(), text) << n;
        EXPECT_EQ(SWVARIAZ, 0);
        EXPECT_EQ(SWESITO, 0);
        EXPECT_TRUE(window->recordPage()->isVisible()) << "storing stays on the page";
        EXPECT_EQ(window->CFPSELEZ, padded(rossiCode));
        // Leaving without a question shows that the store really cleared the change mark.
        click("cmdselprec");
        EXPECT_TRUE(office->dialogs.shown().isEmpty()) << "nothing left to save";
    }
    // Seven stores in a row updated the one payee and added no second row.
    EXPECT_EQ(storedCodes(), QStringList{padded(rossiCode)});
}

// The seeded certification carries Rossi's code, so a store of Rossi that reached beyond the
// payee's own row would show in the comparison.
TEST_F(FeesWindowTest, AStoreWritesThePayeesRowAlone)
{
    seed({rossi, bianchi}, {{QStringLiteral("001"), alfaVat, alfaVat, rossiCode}});
    open();
    const std::map<QString, QString> other = stored(bianchiCode);
    const QStringList certified = certifications();
    openPayee(rossiCode);
    type(10, QStringLiteral("piazza duomo 2"));
    click("cmdmemorizza");
    EXPECT_EQ(stored(rossiCode)[QStringLiteral("APARC_10")], QStringLiteral("PIAZZA DUOMO 2"));
    EXPECT_EQ(stored(bianchiCode), other);
    EXPECT_EQ(certifications(), certified);
}

// Another program deletes the payee, or gives it another fiscal code, while its page is open. The
// store finds no row under the page's key: it adds none beside the one that moved, says the data
// were deleted, with nothing to load, writes nothing, and the page gives way to the list, built
// again, as every registry window does.
TEST_F(FeesWindowTest, AStoreOfAPayeeGoneMeanwhileAddsNoRow)
{
    const struct
    {
        const char *what, *sql;
        // The codes expected in the table afterwards; both lists are sorted before comparing, so
        // the order here does not matter.
        QStringList left;
    } cases[] = {
        {"deleted", "DELETE FROM PERCPARCELLE WHERE CFP = ?", {padded(bianchiCode)}},
        {"given another code", "UPDATE PERCPARCELLE SET CFP = 'NUOVOCODICE00000' WHERE CFP = ?",
         {QStringLiteral("NUOVOCODICE00000"), padded(bianchiCode)}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The window goes before the archive it works on, and a new archive follows, so the second
        // case does not find the table as the first one left it.
        window.reset();
        office.reset();
        office = std::make_unique<TempArchive>();
        seed({rossi, bianchi});
        open();
        openPayee(rossiCode);
        type(10, QStringLiteral("piazza duomo 2"));
        // Runs after the page was loaded and changed, but before the store: that is the moment the
        // test is about.
        office->runElsewhere(QString::fromLatin1(c.sql), {padded(rossiCode)});
        office->dialogs.answer(vbOK);
        click("cmdmemorizza");
        ASSERT_EQ(office->dialogs.shown().size(), 1);
        expectRefusal(office->dialogs.last(), feesCaption, false);
        QStringList codes = storedCodes();
        codes.sort();
        QStringList left = c.left;
        left.sort();
        EXPECT_EQ(codes, left);
        EXPECT_FALSE(window->recordPage()->isVisible());
        EXPECT_TRUE(window->selectionPage()->isVisible());
        EXPECT_EQ(lineStarting(bianchiCode), 1);
        for (const QString &line : lines())
            EXPECT_FALSE(line.startsWith(rossiCode)) << line.toStdString();
        // The address typed is given up with the page, so no later exit may ask to save it.
        EXPECT_EQ(SWVARIAZ, 0);
    }
}

// Any change will do to get the row written; the address is used. The whole row is then compared,
// so the columns that were not typed are checked too: dates and codes become zeros, the tick
// becomes 0, and the texts become empty.
TEST_F(FeesWindowTest, NullFieldsLoadEmptyAndStoreBackAsEmptyTextOrZeros)
{
    seed({bianchi});
    open();
    openPayee(bianchiCode);
    type(10, QStringLiteral("via po 1"));
    click("cmdmemorizza");
    ASSERT_TRUE(office->dialogs.shown().isEmpty());
    std::map<QString, QString> expected = {
        {QStringLiteral("CFP"), padded(bianchiCode)},
        {QStringLiteral("APARC_1"), QStringLiteral("BIANCHI")},
        {QStringLiteral("APARC_2"), QStringLiteral("LUCA")},
        {QStringLiteral("APARC_4"), QStringLiteral("00000000")},
        {QStringLiteral("APARC_9"), QStringLiteral("00")},
        {QStringLiteral("APARC_10"), QStringLiteral("VIA PO 1")},
        {QStringLiteral("APARC_14"), QStringLiteral("000")},
        {QStringLiteral("APARC_15"), QStringLiteral("0")},
    };
    // An empty string here means empty text, not null: stored() gives a null column as "<null>",
    // so a column left null would fail the comparison.
    for (int n : {3, 5, 6, 7, 8, 11, 12, 13, 16})
        expected[QStringLiteral("APARC_%1").arg(n)] = QString();
    EXPECT_EQ(stored(bianchiCode), expected);
}

// The tick starts as null in Bianchi's row. The test follows it through No, Yes and the store
// button, reading the column after each.
TEST_F(FeesWindowTest, TheHeirTickIsAChangeThatLeavingThePageAsksAbout)
{
    seed({bianchi});
    open();
    openPayee(bianchiCode);
    EXPECT_EQ(SWVARIAZ, 0) << "loading the page is no change";
    auto *heir = find<CheckBox>(QStringLiteral("Check1_15"));
    QTest::mouseClick(heir, Qt::LeftButton);
    ASSERT_EQ(heir->value(), 1);

    // Answered No: the tick is dropped, knowingly.
    office->dialogs.answer(vbNo);
    click("cmdselprec");
    ASSERT_EQ(office->dialogs.shown().size(), 1) << "a tick alone asks before it is dropped";
    EXPECT_EQ(office->dialogs.last().text,
              QStringLiteral("Sono state effettuate delle variazioni\rSalvare ?"));
    EXPECT_EQ(stored(bianchiCode)[QStringLiteral("APARC_15")], QStringLiteral("<null>"));

    // Answered Yes: the tick is stored on the way out.
    openPayee(bianchiCode);
    // The box is unticked again because the page was loaded anew from the row, which the No left
    // alone.
    EXPECT_EQ(heir->value(), 0);
    QTest::mouseClick(heir, Qt::LeftButton);
    office->dialogs.clear();
    office->dialogs.answer(vbYes);
    click("cmdselprec");
    ASSERT_EQ(office->dialogs.shown().size(), 1);
    EXPECT_EQ(stored(bianchiCode)[QStringLiteral("APARC_15")], QStringLiteral("1"));

    openPayee(bianchiCode);
    EXPECT_EQ(heir->value(), 1);
    // Two clicks bring the tick back to where it was loaded, so the store must write 1 again; the
    // single click further down then gives 0.
    QTest::mouseClick(heir, Qt::LeftButton);
    QTest::mouseClick(heir, Qt::LeftButton);
    click("cmdmemorizza");
    EXPECT_EQ(stored(bianchiCode)[QStringLiteral("APARC_15")], QStringLiteral("1"));
    QTest::mouseClick(heir, Qt::LeftButton);
    click("cmdmemorizza");
    EXPECT_EQ(stored(bianchiCode)[QStringLiteral("APARC_15")], QStringLiteral("0"));
}

TEST_F(FeesWindowTest, EditsWithoutTypingAreAskedAbout)
{
    seed({rossi, bianchi});
    open();
    openPayee(rossiCode);
    // The way out is passed in as a function so that the helper can try to leave the page itself
    // after its edits.
    expectUntypedEditsAsked(box(10), office->dialogs, [this] { click("cmdselprec"); });
    EXPECT_TRUE(window->recordPage()->isVisible());
}

// Takes one page through the three answers: Cancel keeps the page and its text, Yes leaves only if
// the store passes, and No drops the change.
TEST_F(FeesWindowTest, TheSaveQuestionKeepsStoresOrDropsTheChanges)
{
    seed({rossi, bianchi});
    open();
    openPayee(rossiCode);
    type(10, QStringLiteral("via nuova 3"));

    office->dialogs.answer(vbCancel);
    click("cmdselprec");
    EXPECT_TRUE(window->recordPage()->isVisible()) << "Cancel stays";
    EXPECT_EQ(box(10)->text(), QStringLiteral("VIA NUOVA 3"));

    type(8, QStringLiteral("QQ"));
    // Two boxes follow one click: Yes answers the save question, then OK closes the refusal of
    // province QQ.
    office->dialogs.answer(vbYes);
    office->dialogs.answer(vbOK);
    click("cmdselprec");
    EXPECT_EQ(office->dialogs.last().text, QStringLiteral("Inserire una provincia valida"));
    EXPECT_TRUE(window->recordPage()->isVisible()) << "a refused store stays";
    EXPECT_TRUE(isBlackOnYellow(box(8)));
    EXPECT_TRUE(box(8)->hasFocus());

    type(8, QStringLiteral("RM"));
    office->dialogs.answer(vbYes);
    click("cmdselprec");
    EXPECT_TRUE(window->selectionPage()->isVisible());
    EXPECT_EQ(stored(rossiCode)[QStringLiteral("APARC_10")], QStringLiteral("VIA NUOVA 3"));
    EXPECT_EQ(stored(rossiCode)[QStringLiteral("APARC_8")], QStringLiteral("RM"));

    openPayee(rossiCode);
    type(10, QStringLiteral("via persa 9"));
    // Moving to the next payee asks as well. The No comes first, then the OK for the message that
    // there is no further payee; the page is reloaded although the move goes nowhere.
    office->dialogs.answer(vbNo);
    office->dialogs.answer(vbOK);
    click("cmdparcsuc");
    EXPECT_EQ(window->CFPSELEZ, padded(rossiCode)) << "Rossi is the last code";
    EXPECT_EQ(office->dialogs.last().text, QStringLiteral("Ultima Anagrafica"));
    EXPECT_EQ(box(10)->text(), QStringLiteral("VIA NUOVA 3")) << "No dropped the change";
}

// The list is put in name order, where AARON comes first, while his code ZTEMRA70A01F205Y is the
// last. Moves must still go Alfa, Bianchi, Rossi, Zeta, by code.
TEST_F(FeesWindowTest, MovesWalkTheCodesWhateverTheListOrder)
{
    const FeePayee zeta{QStringLiteral("ZTEMRA70A01F205Y"), {{1, QStringLiteral("AARON")}}};
    seed({rossi, zeta, bianchi, alfa});
    open();
    QTest::mouseClick(find<QRadioButton>(QStringLiteral("Option1_1")), Qt::LeftButton);
    ASSERT_TRUE(lines()[1].startsWith(QStringLiteral("ZTEMRA70A01F205Y")));
    openPayee(bianchiCode);
    click("cmdparcsuc");
    EXPECT_EQ(window->CFPSELEZ, padded(rossiCode));
    EXPECT_EQ(box(1)->text(), QStringLiteral("ROSSI"));
    EXPECT_EQ(label("LabCOGNODEN"), QStringLiteral(" ROSSI MARIO")) << "the header follows";
    click("cmdparcsuc");
    EXPECT_EQ(box(1)->text(), QStringLiteral("AARON"));
    office->dialogs.answer(vbOK);
    click("cmdparcsuc");
    EXPECT_EQ(office->dialogs.last().text, QStringLiteral("Ultima Anagrafica"));
    EXPECT_EQ(office->dialogs.last().icon, vbInformation);
    EXPECT_EQ(window->CFPSELEZ, QStringLiteral("ZTEMRA70A01F205Y"));
    EXPECT_EQ(box(0)->text(), QStringLiteral("ZTEMRA70A01F205Y"));

    // Three steps back from the last code: Rossi, Bianchi, Alfa. That they work also shows the
    // failed move past the end left the page on Zeta.
    for (int i = 0; i < 3; ++i)
        click("cmdparcprec");
    EXPECT_EQ(window->CFPSELEZ, padded(alfaVat));
    EXPECT_EQ(box(1)->text(), QStringLiteral("ALFA SRL"));
    office->dialogs.answer(vbOK);
    click("cmdparcprec");
    EXPECT_EQ(office->dialogs.last().text, QStringLiteral("Prima Anagrafica"));
    EXPECT_EQ(window->CFPSELEZ, padded(alfaVat));
    EXPECT_EQ(label("LabCF"), QStringLiteral(" ") + padded(alfaVat));
    click("cmdparcsuc");
    EXPECT_EQ(window->CFPSELEZ, padded(bianchiCode)) << "a walk goes on after an end";
    // One message for each end of the walk; the moves that found a payee raised none.
    EXPECT_EQ(office->dialogs.shown().size(), 2);
}

} // namespace
} // namespace txtest
