/*
 * Tests the RECMAGN window from its list to the copied rows. Senders are built as rows of last
 * year's table, this year's table is filled with those meant to be there already, and the window
 * is then opened on both. The first two tests run the window directly and look at its lines,
 * captions and boxes. The last one runs whole imports through runInChild, since the window closes
 * at the end, and then compares both databases and the printout with what each case expects.
 */
#include "prev_fixture.h"

using namespace txtest;
using namespace platform;

namespace {

// TABLE and KEY have to stand above the sender rows: objects at namespace level are initialised in
// the order they are written, and sender() reads KEY while those rows are being built.
const QString TABLE = QStringLiteral("ANAFORNMAGNETICO");
const QString KEY = QStringLiteral("CODFORNITORE");

// Builds a row from its code, its type and numbered fields, so {12, "ALFA SRL "} becomes column
// FORN_12. The type is stored as FORN_1, and an entry numbered 1 in fields would replace it.
Row sender(const QString &code, const QVariant &type, const std::map<int, QVariant> &fields)
{
    Row row{{KEY, code}, {QStringLiteral("FORN_1"), type}};
    for (const auto &[n, value] : fields)
        row[QStringLiteral("FORN_%1").arg(n)] = value;
    return row;
}

// A natural person with an empty first name and a Null in the middle of its fields, a legal
// person, a tax assistance centre and two rows without a valid type.
const Row natural = sender(QStringLiteral("001"), QStringLiteral("1"),
                           {{2, QStringLiteral("ROSSI")},
                            {3, QString("")},
                            {4, QStringLiteral("M")},
                            {5, QVariant()},
                            {10, QStringLiteral("VIA VERDI 1")},
                            {25, QStringLiteral("RSSMRA70E21F205F")}});
// The blank after the name is deliberate, as is the one before TORINO in the next row: the list is
// expected to show both texts without them.
const Row legal = sender(QStringLiteral("002"), QStringLiteral("2"),
                         {{2, QString("")},
                          {3, QString("")},
                          {12, QStringLiteral("ALFA SRL ")},
                          {25, QStringLiteral("01234567897")}});
const Row caf = sender(QStringLiteral("003"), QStringLiteral("3"),
                       {{2, QString("")},
                        {3, QString("")},
                        {21, QStringLiteral(" TORINO")},
                        {23, QStringLiteral("CORSO FRANCIA 3")}});
const Row noType = sender(QStringLiteral("004"), QString(""), {{2, QStringLiteral("BIANCHI")}});
const Row nullType = sender(QStringLiteral("005"), QVariant(), {{12, QStringLiteral("BETA SPA")}});

class SenderRecovery : public RecoveryTest
{
};

TEST_F(SenderRecovery, ListsTheSendersOfEachTypeAndSelectsAllOrNone)
{
    // The rows go in out of order, 003, 005, 002, 001, 004, so the sorted list expected below
    // cannot come from the order of insertion.
    makePrevious(TABLE, {caf, nullType, legal, natural, noType});
    makeYear(TABLE, {});
    open<utilities::RECMAGN>();

    EXPECT_EQ(window->windowTitle(),
              QStringLiteral(" Gestione Modello 770/2007 (Semplificato) - Recupero Anagrafica "
                             "fornitore invio telematico (Intermediari) dal modello 770/2006 "
                             "Semplificato"));
    // The line of 001 ends in a blank because the empty first name still follows its separator.
    // 004, with an empty type, and 005, with a Null one, are not listed.
    EXPECT_EQ(lines(), (QStringList{QStringLiteral("001 ROSSI "), QStringLiteral("002 ALFA SRL"),
                                    QStringLiteral("003 Caf sede di TORINO CORSO FRANCIA 3")}));
    EXPECT_TRUE(selectedLines().isEmpty());
    for (const char *counter : {"Label8", "Label9", "Label10"})
        EXPECT_EQ(label(QLatin1String(counter)), QStringLiteral(" 0"));

    // One line is clicked first, so that selecting all starts from a partial selection and must
    // not turn that line off.
    clickLine(1);
    tick();
    EXPECT_EQ(selectedLines(), lines());
    EXPECT_EQ(find<CheckBox>(QStringLiteral("Check1"))->text(),
              QStringLiteral("Deseleziona tutti i fornitori supporto magnetico"));
    tick();
    EXPECT_TRUE(selectedLines().isEmpty());
    EXPECT_EQ(lines().size(), 3);
    EXPECT_EQ(find<CheckBox>(QStringLiteral("Check1"))->text(),
              QStringLiteral("Seleziona tutti i i fornitori supporto magnetico"));
}

TEST_F(SenderRecovery, NothingSelectedWritesNothing)
{
    makePrevious(TABLE, {natural, legal});
    makeYear(TABLE, {});
    open<utilities::RECMAGN>();
    office->dialogs.answer(vbOK);
    click(QStringLiteral("CmdImporta"));

    ASSERT_EQ(office->dialogs.shown().size(), 1);
    EXPECT_EQ(office->dialogs.last().text,
              QStringLiteral("Nessun fornitore selezionato per l'esportazione"));
    EXPECT_EQ(office->dialogs.last().icon, vbInformation);
    EXPECT_EQ(office->dialogs.last().title, window->windowTitle());
    EXPECT_EQ(label(QStringLiteral("Label8")), QStringLiteral(" 0"));
    EXPECT_TRUE(list()->isVisible());
    // The window is destroyed before the table is read, so that anything written on closing would
    // be seen too.
    window.reset();
    EXPECT_TRUE(readRows(office->yearDatabase(), TABLE, KEY).empty());
}

// Selected senders are added with every field as last year had it; those whose code is already
// there keep this year's data and are printed; the window then closes.
TEST_F(SenderRecovery, CopiesTheMissingSendersAndPrintsThoseAlreadyThere)
{
    // Shares its code with legal but has another name, so that overwriting this year's row with
    // last year's would show.
    const Row legalThisYear = sender(QStringLiteral("002"), QStringLiteral("2"),
                                     {{12, QStringLiteral("ALFA NUOVA SRL")}});
    struct Case
    {
        const char *name;
        QList<Row> year;
        // An empty list means that the check box selects every line; otherwise the lines starting
        // with these codes are selected.
        QStringList select;
        QString message;
        // Printed lines are the code, FORN_2 and FORN_3 parted by blanks. For 002 both fields are
        // empty, which leaves "002" and two blanks; its name in FORN_12 does not appear.
        QStringList printed;
        QStringList added;
    };
    const Case cases[] = {
        {"some there",
         {legalThisYear},
         {},
         ANNOUNCES_PRINT,
         expectedPrintout({QStringLiteral("002  ")}),
         {QStringLiteral("001"), QStringLiteral("003")}},
        {"none there",
         {},
         {QStringLiteral("001"), QStringLiteral("003")},
         QStringLiteral("Importazione Completata"),
         {},
         {QStringLiteral("001"), QStringLiteral("003")}},
        {"all there",
         {legalThisYear, natural},
         {QStringLiteral("001"), QStringLiteral("002")},
         ANNOUNCES_PRINT,
         expectedPrintout({QStringLiteral("001 ROSSI "), QStringLiteral("002  ")}),
         {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        office.reset();
        office = std::make_unique<TempArchive>();
        makePrevious(TABLE, {natural, legal, caf, noType});
        makeYear(TABLE, c.year);
        const auto before = readRows(office->yearDatabase(), TABLE, KEY);
        const QByteArray previous = fileHash(previousPath());

        const ChildResult result = runInChild(
            [&] {
                // Lives until the end of the lambda, so it outlasts the click that prints to it.
                FilePrinter printer(printPath());
                setPrinter(&printer);
                open<utilities::RECMAGN>();
                if (c.select.isEmpty())
                    tick();
                else
                    selectStarting(c.select);
                click(QStringLiteral("CmdImporta"));
            },
            {vbOK});

        EXPECT_TRUE(result.ended);
        ASSERT_EQ(result.boxes.size(), 1);
        EXPECT_EQ(result.boxes[0].text, c.message);
        EXPECT_EQ(result.boxes[0].icon, vbInformation);
        EXPECT_EQ(printedLines(printPath()), c.printed);

        const auto after = readRows(office->yearDatabase(), TABLE, KEY);
        const auto last = readRows(previousPath(), TABLE, KEY);
        // The count catches rows that the comparisons by code below would not look at, such as
        // 004, which has no valid type. In the first case 1 row before and 2 added must give 3.
        EXPECT_EQ(after.size(), before.size() + c.added.size());
        for (const QString &code : c.added)
            EXPECT_EQ(after.at(code), last.at(code)) << code.toStdString();
        // The rows that were there must be unchanged, also where the same code was selected for
        // copying.
        for (const auto &[code, row] : before)
            EXPECT_EQ(after.at(code), row) << code.toStdString();
        // Last year's file is a source alone: its bytes must be the same after the run.
        EXPECT_EQ(fileHash(previousPath()), previous);
    }
}

} // namespace
