// The checks before a store: the first box that fails is marked yellow, its page comes to the
// screen alone, its message is shown, it gets the focus, and nothing is stored.

#include "cover_fields.h"
#include "cover_window_fixture.h"

#include <QGroupBox>

namespace covertest {
namespace {

using CoverChecksTest = CoverWindowTest;

// Padded to 16 characters; insertRow and stored must be given the same text to meet on the same
// row.
const QString CF = QStringLiteral("01234567897     ");

using Fields = std::map<QString, QVariant>;

// A natural person's row that passes the checks as it stands, so a case fails only through its own
// changes. Dates are written year, month, day: 19700101.
Fields person()
{
    return {{QStringLiteral("FR_3"), QStringLiteral("ROSSI")},
            {QStringLiteral("FR_2"), QStringLiteral("MARIO")},
            {QStringLiteral("FR_11"), QStringLiteral("ROMA")},
            {QStringLiteral("FR_12"), QStringLiteral("RM")},
            {QStringLiteral("FR_13"), QStringLiteral("19700101")},
            {QStringLiteral("FR_14"), QStringLiteral("M")},
            {QStringLiteral("FR_15"), QStringLiteral("ROMA")},
            {QStringLiteral("FR_16"), QStringLiteral("RM")},
            {QStringLiteral("FR_84"), QStringLiteral("H501")},
            {QStringLiteral("FR_17"), QStringLiteral("VIA APPIA 1")},
            {QStringLiteral("FR_18"), QStringLiteral("00100")}};
}

// The same for other subjects. FR_15 to FR_18 and FR_84, the fiscal domicile, are left out because
// that group may be wholly empty; once FR_15 is filled, the rest of it becomes required.
Fields company()
{
    return {{QStringLiteral("FR_3"), QStringLiteral("ACME SPA")},
            {QStringLiteral("FR_21"), QStringLiteral("MILANO")},
            {QStringLiteral("FR_22"), QStringLiteral("MI")},
            {QStringLiteral("FR_85"), QStringLiteral("F205")},
            {QStringLiteral("FR_23"), QStringLiteral("VIA ROMA 1")},
            {QStringLiteral("FR_24"), QStringLiteral("20100")}};
}

// One row of the table: a base set of fields, what is changed in it and the expected outcome. When
// message is null, box and page are not read.
struct Case
{
    bool naturalPerson;
    // Laid over the base set: a name already there is replaced, a new one is added.
    Fields changes;
    const char *message; // nullptr: the page passes and is stored
    // The box number is the number in the field's name, so box 84 shows FR_84.
    int box;
    // Counted from 1, while the window's frames are counted from 0.
    int page;
};

// Cases with two faults fix the order of the checks: with FR_25 and FR_20 both wrong, box 25 is
// the one reported. A date of all zeros counts as missing and gets the required-data message,
// while 00000615 or 19700231 is a wrong date. For fiscal codes the content picks the message: 12
// digits are reported as a wrong partita IVA length, 14 characters with letters as a wrong codice
// fiscale length.
const Case cases[] = {
    // natural person: required data
    {true, {{"FR_3", ""}}, "Inserire Cognome", 3, 1},
    {true, {{"FR_3", "   "}, {"FR_2", ""}}, "Inserire Cognome", 3, 1},
    {true, {{"FR_2", ""}}, "Inserire Nome", 2, 1},
    {true, {{"FR_11", ""}}, "Inserire Comune o stato estero di nascita", 11, 1},
    {true, {{"FR_12", ""}}, "Inserire provincia di nascita", 12, 1},
    {true, {{"FR_13", "19700231"}}, "Data errata ", 13, 1},
    {true, {{"FR_13", "00000615"}}, "Data errata ", 13, 1},
    {true, {{"FR_13", "00000000"}}, "Inserire data  di nascita", 13, 1},
    {true, {{"FR_14", " "}, {"FR_15", ""}}, "Inserire sesso", 14, 1},
    {true, {{"FR_15", ""}}, "Inserire Comune di residenza o domicilio fiscale", 15, 1},
    {true, {{"FR_16", ""}}, "Inserire provincia di residenza o domicilio fiscale", 16, 1},
    {true, {{"FR_84", ""}}, "Inserire codice comune di residenza o domicilio fiscale", 84, 1},
    {true, {{"FR_17", ""}}, "Inserire indirizzo di residenza o domicilio fiscale", 17, 1},
    {true, {{"FR_18", "00000"}}, "Inserire CAP di residenza o domicilio fiscale", 18, 1},
    {true, {{"FR_18", "ABC"}}, "Inserire CAP di residenza o domicilio fiscale", 18, 1},
    {true, {{"FR_18", "00123"}}, nullptr, 0, 0},
    {true, {{"FR_19", "20060000"}}, "Data errata ", 19, 1},
    // a natural person is never asked about the other subjects' boxes
    {true,
     {{"FR_22", "XX"}, {"FR_29", "123"}, {"FR_20", "200613"}, {"FR_25", "000006"}},
     nullptr,
     0,
     0},
    // other subjects: required data
    {false, {{"FR_3", ""}}, "Inserire Denominazione", 3, 1},
    {false, {{"FR_21", ""}}, "Inserire Comune sede legale ", 21, 1},
    {false, {{"FR_22", ""}}, "Inserire Provincia sede legale ", 22, 1},
    {false, {{"FR_85", ""}}, "Inserire codice Comune sede legale ", 85, 1},
    {false, {{"FR_23", ""}}, "Inserire Frazione,via e numero civico sede legale ", 23, 1},
    {false, {{"FR_24", "0"}}, "Inserire Cap sede legale ", 24, 1},
    {false, {{"FR_15", "TORINO"}}, "Inserire provincia domicilio fiscale", 16, 1},
    {false,
     {{"FR_15", "TORINO"}, {"FR_16", "TO"}},
     "Inserire Codice Comune domicilio fiscale",
     84,
     1},
    {false,
     {{"FR_15", "TORINO"}, {"FR_16", "TO"}, {"FR_84", "L219"}},
     "Inserire indirizzo domicilio fiscale",
     17,
     1},
    {false,
     {{"FR_15", "TORINO"}, {"FR_16", "TO"}, {"FR_84", "L219"}, {"FR_17", "VIA PO"}},
     "Inserire CAP domicilio fiscale",
     18,
     1},
    {false,
     {{"FR_21", ""}, {"FR_15", "TORINO"}, {"FR_16", "TO"}},
     "Inserire Comune sede legale ",
     21,
     1},
    // months, dates, provinces
    {false, {{"FR_25", "000006"}, {"FR_20", "000013"}}, "Data errata ", 25, 1},
    {false, {{"FR_20", "200613"}}, "Data errata ", 20, 1},
    {false, {{"FR_20", "200612"}, {"FR_25", "200601"}}, nullptr, 0, 0},
    {false, {{"FR_102", "20060431"}}, "Data errata ", 102, 2},
    {false, {{"FR_103", "20070000"}}, "Data errata ", 103, 2},
    {false, {{"FR_35", "19600230"}}, "Data errata ", 35, 2},
    {false, {{"FR_51", "00000315"}}, "Data errata ", 51, 4},
    {false, {{"FR_90", "XX"}}, "Inserire una provincia valida", 90, 2},
    {false, {{"FR_16", "ZZ"}}, "Inserire una provincia valida", 16, 1},
    {false, {{"FR_22", "QQ"}}, "Inserire una provincia valida", 22, 1},
    {false, {{"FR_37", "Q"}}, "Inserire una provincia valida", 37, 2},
    {false, {{"FR_39", "mi"}}, nullptr, 0, 0},
    // fiscal codes: length errors
    {false,
     {{"FR_47", "012345678901"}},
     "Campo C.F. Intermediario\r\rLunghezza partita IVA errata",
     47,
     4},
    {false,
     {{"FR_30", "RSSMRA70A01H50"}},
     "Campo C.F. Rappresentante\r\rLunghezza codice fiscale errata",
     30,
     2},
    {false,
     {{"FR_29", "0123456789"}},
     "Campo C.F. Dicastero di appartenenza\r\rLunghezza partita IVA errata",
     29,
     1},
    {false,
     {{"FR_105", "RSSMRA70A01H501SX"}},
     "Campo C.F. del C.A.F.\r\rLunghezza codice fiscale errata",
     105,
     4},
    {false, {{"FR_68", "RSSMRA70A01H501S"}, {"FR_81", "01234567897"}}, nullptr, 0, 0},
    {true, {{"FR_29", "0123456789"}}, nullptr, 0, 0},
};

// Each case writes its row, opens it, makes one change, stores from page 3 and then compares the
// dialog, the page, the mark, the focus and the row in the table.
TEST_F(CoverChecksTest, FirstFailingBoxIsMarkedShownAndReported)
{
    int number = 0;
    for (const Case &c : cases) {
        ++number;
        // All cases share one test body, so a failure is traced by its position in the table,
        // counted from 1, and by its expected message.
        SCOPED_TRACE(testing::Message()
                     << "case " << number << ": " << (c.message ? c.message : "passes"));
        // Every case inserts the same key, 001 with CF, so the previous row has to go first.
        DATABASE.execute(QStringLiteral("DELETE FROM FRONTESPIZIO"));
        Fields fields = c.naturalPerson ? person() : company();
        for (const auto &[name, value] : c.changes)
            fields[name] = value;
        // The values go straight into the table, so malformed ones such as 19700231 reach the
        // checks without being typed.
        insertRow(QStringLiteral("001"), CF, fields);
        refreshList();
        openDeclaration(QStringLiteral("001"));
        // No case expects page 3, so a failing check has to change the page for the test to pass.
        click(QStringLiteral("cmdavanti"));
        click(QStringLiteral("cmdavanti")); // page 3 on screen when storing
        // Drops whatever was recorded so far, so the counts below cover the store alone.
        office.dialogs.clear();
        typeField(57, QStringLiteral("x")); // a change that only a store can keep
        // An answer is queued only where a message is expected.
        if (c.message)
            office.dialogs.answer(vbOK);
        click(QStringLiteral("cmdmemorizza"));

        // The inserted row has no FR_57, so a null here means the typed x never reached the table;
        // a successful store leaves it as a capital X.
        const QVariant kept = stored(QStringLiteral("001"), CF, QStringLiteral("FR_57"));
        if (!c.message) {
            EXPECT_TRUE(office.dialogs.shown().isEmpty())
                << office.dialogs.last().text.toStdString();
            EXPECT_EQ(SWESITO, 0);
            EXPECT_EQ(kept.toString(), QStringLiteral("X"));
            continue;
        }
        // The checks below read the last dialog, so this one is fatal: a wrong count ends the
        // whole test, including the remaining cases.
        ASSERT_EQ(office.dialogs.shown().size(), 1);
        EXPECT_EQ(office.dialogs.last().text, QString::fromUtf8(c.message));
        EXPECT_EQ(office.dialogs.last().icon, platform::vbInformation);
        EXPECT_EQ(office.dialogs.last().title, w().windowTitle());
        // SWESITO is 1 after a refused store and 0 after a completed one.
        EXPECT_EQ(SWESITO, 1);
        EXPECT_TRUE(kept.isNull()) << "nothing stored";
        EXPECT_EQ(w().currentPage(), c.page);
        // Exactly one frame may be visible: for page 2 that is Frmmoduli(1).
        for (int p = 0; p < 4; ++p)
            EXPECT_EQ(w().Frmmoduli(p)->isVisible(), p == c.page - 1);
        EntryBox *box = w().Text1(c.box);
        EXPECT_TRUE(marked(box));
        EXPECT_TRUE(box->hasFocus());
        int yellow = 0;
        // Some numbers in this range may have no box, so the pointer is tested before the mark is
        // read. A total of 1, with the expected box marked, proves that no other box is yellow.
        for (int n = 2; n <= 105; ++n)
            yellow += w().Text1(n) && marked(w().Text1(n)) ? 1 : 0;
        EXPECT_EQ(yellow, 1);
        // The refused store leaves the change pending.
        EXPECT_EQ(SWVARIAZ, 1);
        // The next case leaves the page without the save prompt, and without the date box
        // reporting itself as it loses the focus.
        SWVARIAZ = 0;
        // The empty form of a box depends on the kind of its field, so it is looked up by box
        // number.
        box->setText(cover::clearedText(cover::coverField(c.box)->kind));
    }
}

// A required box is left empty to get it marked, then filled by typing; the second store must go
// through.
TEST_F(CoverChecksTest, TypingInAMarkedBoxTurnsItWhiteAgain)
{
    Fields fields = company();
    fields[QStringLiteral("FR_21")] = QString();
    insertRow(QStringLiteral("001"), CF, fields);
    refreshList();
    openDeclaration(QStringLiteral("001"));
    // Only one answer is queued, because the second store must show no dialog.
    office.dialogs.answer(vbOK);
    click(QStringLiteral("cmdmemorizza"));
    ASSERT_TRUE(marked(w().Text1(21)));
    typeField(21, QStringLiteral("milano"));
    EXPECT_FALSE(marked(w().Text1(21)));
    click(QStringLiteral("cmdmemorizza"));
    // The dialogs are not cleared between the two stores, so a count of 1 means the second added
    // none.
    EXPECT_EQ(office.dialogs.shown().size(), 1);
    EXPECT_EQ(stored(QStringLiteral("001"), CF, QStringLiteral("FR_21")).toString(),
              QStringLiteral("MILANO"));
}

// A formally wrong code may be kept; the answer is remembered until another declaration is shown.
TEST_F(CoverChecksTest, KeptFiscalCodesAreNotAskedAgain)
{
    Fields fields = company();
    // The three codes have a valid length, 16 characters or 11 digits, but a wrong final
    // character. A wrong length stops the store outright, whereas this fault asks a question.
    fields[QStringLiteral("FR_30")] = QStringLiteral("RSSMRA70A01H501A");
    fields[QStringLiteral("FR_86")] = QStringLiteral("RSSMRA70A01H501B");
    fields[QStringLiteral("FR_47")] = QStringLiteral("01234567890");
    insertRow(QStringLiteral("001"), CF, fields);
    refreshList();
    openDeclaration(QStringLiteral("001"));
    // Gives the store a change to keep; FR_7 is not in the row, so it shows later whether anything
    // was written.
    typeField(7, QStringLiteral("a"));

    // Yes keeps FR_30 and lets the checks go on; No at FR_47 stops them, so FR_86 is not reached
    // and only two dialogs appear.
    office.dialogs.answer(vbYes);
    office.dialogs.answer(vbNo);
    click(QStringLiteral("cmdmemorizza"));
    // Fatal, because both entries are read by index below.
    ASSERT_EQ(office.dialogs.shown().size(), 2);
    EXPECT_EQ(office.dialogs.shown()[0].text,
              QStringLiteral("Campo C.F. Rappresentante\r\rCodice fiscale formalmente errato\r\r"
                             "Vuoi proseguire ugualmente"));
    EXPECT_EQ(office.dialogs.shown()[0].icon, platform::vbInformation);
    EXPECT_EQ(office.dialogs.shown()[0].buttons, platform::vbYesNo);
    EXPECT_EQ(office.dialogs.shown()[1].text,
              QStringLiteral("Campo C.F. Intermediario\r\rPartita IVA formalmente errata\r\r"
                             "Vuoi proseguire ugualmente ?"));
    EXPECT_EQ(office.dialogs.shown()[1].icon, platform::vbQuestion);
    EXPECT_EQ(SWESITO, 1);
    // The refused code decides the page: box 47 is on page 4, while the accepted box 30 on page 2
    // stays unmarked.
    EXPECT_EQ(w().currentPage(), 4);
    EXPECT_TRUE(marked(w().Text1(47)));
    EXPECT_FALSE(marked(w().Text1(30)));
    // Indexed by box number; the 1 records the Yes given for box 30.
    EXPECT_EQ(w().CAMPIFORZATI[30], 1);
    EXPECT_TRUE(stored(QStringLiteral("001"), CF, QStringLiteral("FR_7")).isNull());

    office.dialogs.clear();
    // The No for FR_47 was not remembered, so it is asked again; the second Yes is for FR_86, now
    // reached for the first time.
    office.dialogs.answer(vbYes);
    office.dialogs.answer(vbYes);
    click(QStringLiteral("cmdmemorizza"));
    ASSERT_EQ(office.dialogs.shown().size(), 2) << "FR_30 is not asked again";
    EXPECT_TRUE(
        office.dialogs.shown()[0].text.startsWith(QStringLiteral("Campo C.F. Intermediario")));
    EXPECT_TRUE(office.dialogs.shown()[1].text.startsWith(
        QStringLiteral("Campo C.F. Domicilio per la notificazione degli atti")));
    EXPECT_EQ(SWESITO, 0);
    // The accepted code is kept as it was, wrong final character included.
    EXPECT_EQ(stored(QStringLiteral("001"), CF, QStringLiteral("FR_30")).toString(),
              QStringLiteral("RSSMRA70A01H501A"));

    // Shown again from the list, the declaration asks about its codes again.
    click(QStringLiteral("cmdselprec"));
    openDeclaration(QStringLiteral("001"));
    // Opening the declaration again resets the remembered answers, even for a code that was
    // stored.
    EXPECT_EQ(w().CAMPIFORZATI[30], 0);
    office.dialogs.clear();
    // A single No is enough: FR_30 is again the first code asked about, and refusing it ends the
    // checks on page 2 before FR_47.
    office.dialogs.answer(vbNo);
    typeField(7, QStringLiteral("b"));
    click(QStringLiteral("cmdmemorizza"));
    EXPECT_EQ(office.dialogs.shown().size(), 1);
    EXPECT_EQ(w().currentPage(), 2);
    EXPECT_TRUE(marked(w().Text1(30)));
}

} // namespace
} // namespace covertest
