/*
 * Checks how last year's PERCPARCELLE payees are listed, selected and copied into this year's
 * database through the RECPARC window. Each test fills both years' databases first and only then
 * opens the window on them. The two importing tests run the window in a child process, since the
 * import is expected to end the program. Their outcome is therefore read back afterwards from the
 * database and, in one of them, from the file the printer wrote.
 */
#include "prev_fixture.h"

using namespace txtest;
using namespace platform;

namespace {

const QString TABLE = QStringLiteral("PERCPARCELLE");
const QString KEY = QStringLiteral("CFP");

// Extra fields go by number, so {5, "MILANO"} becomes APARC_5. They are written after surname and
// name, so an entry numbered 1 or 2 would replace those.
Row payee(const QString &code, const QVariant &surname, const QVariant &name,
          const std::map<int, QVariant> &fields = {})
{
    Row row{{KEY, code}, {QStringLiteral("APARC_1"), surname}, {QStringLiteral("APARC_2"), name}};
    for (const auto &[n, value] : fields)
        row[QStringLiteral("APARC_%1").arg(n)] = value;
    return row;
}

// A payee present in both years, a partita IVA, a code with a quote in it that also carries this
// year's own flags, and a name longer than the list shows.
const Row rossi = payee(QStringLiteral("RSSMRA70E21F205F"), QStringLiteral("ROSSI"),
                        QStringLiteral("MARIO"), {{5, QStringLiteral("MILANO")}, {14, QVariant()}});
// The code fills 16 characters, 11 digits and 5 spaces, and the missing first name is stored as
// Null.
const Row company = payee(QStringLiteral("01234567897     "), QStringLiteral("ZETA SRL"),
                          QVariant(), {{7, QStringLiteral("ROMA")}, {9, QStringLiteral("12")}});
const Row quoted =
    payee(QStringLiteral("DNG'LR80A01H501 "), QStringLiteral("D'ANGELO"), QStringLiteral("LAURA"),
          {{3, QStringLiteral("F")}, {15, QStringLiteral("1")}, {16, QStringLiteral("3")}});
const Row longName =
    payee(QStringLiteral("BNCGNN60A01L219X"), QStringLiteral("BIANCHI DELLA ROVERE DI SAN GIORGIO"),
          QStringLiteral("GIOVANNI BATTISTA"));

// makePrevious can run only once per test, because QFile::copy refuses to overwrite the database
// it has already put in place.
class PayeeRecovery : public RecoveryTest
{
};

TEST_F(PayeeRecovery, ListsByCodeOrByNameAndAChangeOfOrderDropsTheSelection)
{
    makePrevious(TABLE, {rossi, company, quoted, longName});
    makeYear(TABLE, {});
    open<utilities::RECPARC>();

    // A line is 62 characters: 16 of code, a space and 45 of name. "ROSSI MARIO" takes 11 of the
    // 45, which leaves 34 spaces.
    const QString rossiLine =
        QStringLiteral("RSSMRA70E21F205F ROSSI MARIO") + QString(34, QLatin1Char(' '));
    const QString companyLine =
        QStringLiteral("01234567897      ZETA SRL") + QString(37, QLatin1Char(' '));
    const QString quotedLine =
        QStringLiteral("DNG'LR80A01H501  D'ANGELO LAURA") + QString(31, QLatin1Char(' '));
    // The surname's 35 characters, a space and "GIOVANNI " make up the 45, so BATTISTA is cut off.
    const QString longLine =
        QStringLiteral("BNCGNN60A01L219X BIANCHI DELLA ROVERE DI SAN GIORGIO GIOVANNI ");
    EXPECT_EQ(lines(), (QStringList{companyLine, longLine, quotedLine, rossiLine}));
    for (const QString &line : lines())
        EXPECT_EQ(line.size(), 62);
    EXPECT_TRUE(find<QRadioButton>(QStringLiteral("Option1_0"))->isChecked());

    // One line is already selected when the box is ticked, so the tick must add the other three
    // without dropping this one.
    clickLine(0);
    tick();
    EXPECT_EQ(selectedLines().size(), 4);
    QTest::mouseClick(find<QRadioButton>(QStringLiteral("Option1_1")), Qt::LeftButton);
    // By name, ZETA SRL moves from first to last, while the other three keep their order.
    EXPECT_EQ(lines(), (QStringList{longLine, quotedLine, rossiLine, companyLine}));
    EXPECT_TRUE(selectedLines().isEmpty());
    EXPECT_EQ(find<CheckBox>(QStringLiteral("Check1"))->value(), 0);
    EXPECT_EQ(find<CheckBox>(QStringLiteral("Check1"))->text(),
              QStringLiteral("Seleziona tutti i Percettori lavoro autonomo"));
}

TEST_F(PayeeRecovery, CopiesTheMissingPayeesUnderTheirPaddedCodeAndPrintsThoseAlreadyThere)
{
    // Same code as last year but another first name, which shows whether the stored row was
    // overwritten and which year's name gets printed.
    const Row rossiThisYear = payee(QStringLiteral("RSSMRA70E21F205F"), QStringLiteral("ROSSI"),
                                    QStringLiteral("MARIO ANTONIO"), {{15, QStringLiteral("1")}});
    // Last year's partita IVA written without its padding is the same payee all the same.
    const Row unpadded =
        payee(QStringLiteral("98765432109"), QStringLiteral("GAMMA SNC"), QVariant());
    makePrevious(TABLE, {rossi, company, quoted, longName, unpadded});
    makeYear(TABLE, {rossiThisYear});
    // Must be read before the child runs, as the import changes this same database.
    const auto before = readRows(office->yearDatabase(), TABLE, KEY);

    const ChildResult result = runInChild(
        [&] {
            FilePrinter printer(printPath());
            setPrinter(&printer);
            open<utilities::RECPARC>();
            // The last prefix has six spaces, five of padding and one separator: the list shows
            // the code padded even though it is stored without. The long name stays unselected and
            // must not be copied.
            selectStarting({QStringLiteral("RSSMRA"), QStringLiteral("0123"),
                            QStringLiteral("DNG'"), QStringLiteral("98765432109      GAMMA SNC")});
            click(QStringLiteral("CmdImporta"));
        },
        {vbOK});

    EXPECT_TRUE(result.ended);
    ASSERT_EQ(result.boxes.size(), 1);
    EXPECT_EQ(result.boxes[0].text, ANNOUNCES_PRINT);
    // The printed name is last year's MARIO, not this year's MARIO ANTONIO.
    EXPECT_EQ(printedLines(printPath()),
              expectedPrintout({QStringLiteral("RSSMRA70E21F205F ROSSI MARIO")}));

    const auto after = readRows(office->yearDatabase(), TABLE, KEY);
    const auto last = readRows(previousPath(), TABLE, KEY);
    // The payee already there plus the three copied.
    ASSERT_EQ(after.size(), 4u);
    // Last year's row is still keyed by the bare code; only CFP may differ in the copy.
    auto gamma = last.at(QStringLiteral("98765432109"));
    gamma[QStringLiteral("CFP")] = QStringLiteral("98765432109     ");
    EXPECT_EQ(after.at(QStringLiteral("98765432109     ")), gamma);
    EXPECT_EQ(after.at(QStringLiteral("RSSMRA70E21F205F")),
              before.at(QStringLiteral("RSSMRA70E21F205F")));
    // APARC_15 and APARC_16 belong to the year and must arrive as Null: the quoted code had 1 and
    // 3 in them last year.
    for (const char *code : {"01234567897     ", "DNG'LR80A01H501 "}) {
        SCOPED_TRACE(code);
        auto expected = last.at(QLatin1String(code));
        expected[QStringLiteral("APARC_15")] = QStringLiteral("<null>");
        expected[QStringLiteral("APARC_16")] = QStringLiteral("<null>");
        EXPECT_EQ(after.at(QLatin1String(code)), expected);
    }
}

// This year's declaration 001 holds a certification of a payee the registry lacks, which the
// telematic file leaves out: once the payee is copied from last year the file carries it, and the
// declaration's self-employment counters follow, as record B announces them.
TEST_F(PayeeRecovery, APayeeCopiedForACertificationAlreadyStoredIsCounted)
{
    makePrevious(TABLE, {company});
    const QString cfd = QStringLiteral("11111111111     ");
    // The certification carries the padded code, the form under which the payee is copied. This
    // year's PERCPARCELLE is left without rows, and the cover starts with its three counters at 0.
    makeYear(QStringLiteral("QUADROLAUT"),
             {{{QStringLiteral("CODAZI"), QStringLiteral("001")},
               {QStringLiteral("CFD"), cfd},
               {QStringLiteral("CFS"), cfd},
               {KEY, QStringLiteral("01234567897     ")}}},
             QStringLiteral("INSERT INTO FRONTESPIZIO (CODAZI, CFD, FR_44, FR_65, FR_73) VALUES "
                            "('001', '11111111111     ', 0, 0, 0)"));

    const ChildResult result = runInChild(
        [&] {
            open<utilities::RECPARC>();
            selectStarting({QStringLiteral("0123")});
            click(QStringLiteral("CmdImporta"));
        },
        {vbOK});
    EXPECT_TRUE(result.ended);

    const auto covers =
        readRows(office->yearDatabase(), QStringLiteral("FRONTESPIZIO"), QStringLiteral("CODAZI"));
    // One certification now has its payee, so each counter goes from 0 to 1.
    for (const char *counter : {"FR_44", "FR_65", "FR_73"})
        EXPECT_EQ(covers.at(QStringLiteral("001")).at(QLatin1String(counter)), QStringLiteral("1"))
            << counter;
}

} // namespace
