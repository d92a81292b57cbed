// The selective import on a real year database that a full import has filled with two
// declarations (001 presenting agent 005, and 002): a choice replaces only its own rows, a second
// run changes nothing, and a damaged or refused choice leaves the database as it was.
#include "full_import.h"
#include "import_fixture.h"
#include "selective_import.h"
#include "selective_lists.h"
#include "staged_sections.h"

#include "common.h"
#include "declaration_rows.h"
#include "tests/support/temp_archive.h"

#include <QFile>
#include <functional>
#include <gtest/gtest.h>

using namespace payroll;
using namespace txtest;

namespace {

const QString CFD_002 = QStringLiteral("02222222222");

// The export of the two declarations; `k` scales every amount and names every payee, so that a
// second export differs from the first in every row it holds.
void writeExport(const QString &folder, int k)
{
    const QString n = QString::number(k);
    writeExportFile(folder, FRONTE,
                    {coverPage("001", CFD_001, QString::fromUtf8("Società Nicolò ") + n),
                     coverPage("002", CFD_002, "altra spa " + n)});
    writeExportFile(folder, SOSTITUT, {agent("005", CFS_005, "001").set("ASOST_1", "fusa " + n)});
    writeExportFile(folder, ANAGPERC,
                    {payee("001", PAYEE_A, "rossi " + n), payee("001", PAYEE_D, "verdi " + n, "C"),
                     payee("001", PAYEE_H, "verdi", "E", PAYEE_D),
                     payee("005", PAYEE_B, "bianchi " + n), payee("002", PAYEE_A, "rossi " + n)});
    writeExportFile(folder, ANAGPARC,
                    {freelance(FREE_P, "galli " + n), freelance(FREE_Q, "studio " + n)});
    writeCertifications(folder, {certification("001", CFD_001, CFD_001, PAYEE_A, 20000 * k),
                                 certification("001", CFD_001, CFD_001, PAYEE_A, 1000 * k),
                                 certification("001", CFD_001, CFD_001, PAYEE_D, 5000 * k),
                                 certification("005", CFD_001, CFS_005, PAYEE_B, 15000 * k),
                                 certification("002", CFD_002, CFD_002, PAYEE_A, 7000 * k)});
    writeExportFile(folder, PARCELLE,
                    {fee("001", CFD_001, CFD_001, FREE_P, 1000 * k),
                     fee("001", CFD_001, CFD_001, FREE_P, 500 * k),
                     fee("005", CFD_001, CFS_005, FREE_Q, 300 * k),
                     fee("002", CFD_002, CFD_002, FREE_P, 400 * k)});
    writeExportFile(folder, QUADST,
                    {stLine("001", CFD_001, CFD_001, "200601", 1200 * k),
                     stLine("001", CFD_001, CFD_001, "200602", 100 * k),
                     stLine("005", CFD_001, CFS_005, "200602", 300 * k),
                     stLine("002", CFD_002, CFD_002, "200603", 800 * k)});
}

// The choice as the window hands it over: codes as the lists show them.
Selection declarant001(Section section, QStringList payees = {})
{
    Selection s;
    s.CODAZISEL = s.CODAZIDICH = s.CODAZISOST = "001";
    s.CFDDICH = s.CFSSOST = key16(CFD_001);
    s.COGNODENDICH = s.COGNODENSOST = QString::fromUtf8("SOCIETÀ NICOLÒ 1   ");
    s.section = section;
    s.payees = payees;
    return s;
}

Selection agent005(Section section, QStringList payees = {})
{
    Selection s = declarant001(section, payees);
    s.CODAZISEL = s.CODAZISOST = "005";
    s.CFSSOST = key16(CFS_005);
    s.COGNODENSOST = "FUSA 1";
    return s;
}

class SelectiveImportTest : public ::testing::Test
{
protected:
    void SetUp() override { office.openYearDatabase(); }

    // The database as a full import of the first export leaves it, then the second export in
    // the archive folder.
    void importBaseThenExportAgain()
    {
        writeExport(office.archive(), 1);
        FullImport full(DATABASE, office.archive());
        Recorder none;
        full.run(none);
        writeExport(office.archive(), 2);
        base = dumpTables(DATABASE);
    }
    void clearTables()
    {
        for (const char *table :
             {"FRONTESPIZIO", "ANAGSOSTITUTI", "PERCETTORI", "PERCPARCELLE", "QUADROLDIP1",
              "QUADROLDIP2", "QUADROLDIP3", "QUADROLDIP4", "QUADROLAUT", "QUADROST", "QUADROSX"})
            DATABASE.execute(QStringLiteral("DELETE FROM ") + table);
    }
    void runSelective(const Selection &s)
    {
        SelectiveImport import(DATABASE, office.archive());
        import.run(s);
    }
    QString value(const QString &sql, const QVariantList &params = {})
    {
        return DATABASE.scalar(sql, params).toString();
    }

    struct Recorder : ImportListener
    {
    };
    TempArchive office;
    QStringList base;
};

// A row of the dump that the choice may replace: its table and every mark on it.
struct Owned
{
    const char *table;
    QStringList marks;
};

struct Check
{
    const char *sql;
    QVariantList params;
    QString expected;
};

struct ChoiceCase
{
    const char *name;
    Selection selection;
    QList<Owned> owned;
    QList<Check> checks;
};

bool ownedBy(const QString &line, const QList<Owned> &owned)
{
    for (const Owned &o : owned) {
        if (!line.startsWith(QString::fromLatin1(o.table) + ": "))
            continue;
        bool all = true;
        for (const QString &m : o.marks)
            all = all && line.contains(m);
        if (all)
            return true;
    }
    return false;
}

const QString A = "CFP=" + PAYEE_A;
const QString D = "CFP=" + PAYEE_D;
const QString B = "CFP=" + PAYEE_B;
const QString P = "CFP=" + FREE_P;
const QString C001 = "CODAZI=001";
const QString C005 = "CODAZI=005";
const QString OWN_001 = "CFS=" + key16(CFD_001);

const char *const SUM_DIP = "SELECT sum(LDIP1_1) FROM QUADROLDIP1 WHERE CODAZI = ? AND CFP = ?";
const char *const ROWS_DIP4 = "SELECT count(*) FROM QUADROLDIP4 WHERE CODAZI = ? AND CFP = ?";
const char *const SUM_AUT = "SELECT sum(LAUT_4) FROM QUADROLAUT WHERE CODAZI = ? AND CFP = ?";
const char *const SUM_ST = "SELECT sum(ST_2) FROM QUADROST WHERE CODAZI = ?";

} // namespace

TEST_F(SelectiveImportTest, AChoiceReplacesItsOwnRowsAndNothingElse)
{
    const QString a = key16(PAYEE_A), b = key16(PAYEE_B), d = key16(PAYEE_D), p = key16(FREE_P),
                  q = key16(FREE_Q);
    const ChoiceCase cases[] = {
        {"employees of the declarant, one payee",
         declarant001(Section::Employees, {PAYEE_A}),
         {{"QUADROLDIP1", {C001, A}}, {"PERCETTORI", {C001, A}}},
         {{SUM_DIP, {"001", a}, "42000"},
          {ROWS_DIP4, {"001", a}, "2"},
          {SUM_DIP, {"001", d}, "5000"},
          {SUM_DIP, {"002", a}, "7000"},
          {SUM_DIP, {"005", b}, "15000"},
          {"SELECT PERC_1 FROM PERCETTORI WHERE CODAZI = ? AND CFP = ?", {"002", a}, "ROSSI 1"},
          {"SELECT FR_43 FROM FRONTESPIZIO WHERE CODAZI = ?", {"001"}, "3"}}},
        {"employees, the payee as the list may spell it",
         declarant001(Section::Employees, {PAYEE_A.toLower() + "  "}),
         {{"QUADROLDIP1", {C001, A}}, {"PERCETTORI", {C001, A}}},
         {{SUM_DIP, {"001", a}, "42000"}, {SUM_DIP, {"002", a}, "7000"}}},
        {"employees, a deceased payee stays marked",
         declarant001(Section::Employees, {PAYEE_D, PAYEE_D}),
         {{"QUADROLDIP1", {C001, D}}, {"PERCETTORI", {C001, D}}},
         {{SUM_DIP, {"001", d}, "10000"},
          {ROWS_DIP4, {"001", d}, "1"},
          {"SELECT PERC_11 FROM PERCETTORI WHERE CODAZI = ? AND CFP = ?", {"001", d}, "X"}}},
        {"employees of an agent",
         agent005(Section::Employees, {PAYEE_B}),
         {{"QUADROLDIP1", {C005, B}}, {"PERCETTORI", {C005, B}}, {"ANAGSOSTITUTI", {C005}}},
         {{SUM_DIP, {"005", b}, "30000"},
          {SUM_DIP, {"001", a}, "21000"},
          {"SELECT ASOST_1 FROM ANAGSOSTITUTI WHERE CODAZI = ?", {"005"}, "FUSA 2"},
          {"SELECT FR_71 FROM FRONTESPIZIO WHERE CODAZI = ?", {"001"}, "3"}}},
        {"self-employment of the declarant",
         declarant001(Section::SelfEmployed, {FREE_P}),
         {{"QUADROLAUT", {C001, P}}, {"PERCPARCELLE", {P}}},
         {{SUM_AUT, {"001", p}, "3000"},
          {SUM_AUT, {"002", p}, "400"},
          {SUM_AUT, {"005", q}, "300"},
          {"SELECT FR_44 FROM FRONTESPIZIO WHERE CODAZI = ?", {"001"}, "2"}}},
        {"section ST of the declarant",
         declarant001(Section::SectionST),
         {{"QUADROST", {C001, OWN_001}}},
         {{SUM_ST, {"001"}, "2600"}, {SUM_ST, {"005"}, "300"}, {SUM_ST, {"002"}, "800"}}},
        {"section ST of an agent",
         agent005(Section::SectionST),
         {{"QUADROST", {C005}}, {"ANAGSOSTITUTI", {C005}}},
         {{SUM_ST, {"001"}, "1300"}, {SUM_ST, {"005"}, "600"}}},
    };
    for (const ChoiceCase &c : cases) {
        SCOPED_TRACE(c.name);
        clearTables();
        importBaseThenExportAgain();

        runSelective(c.selection);
        const QStringList once = dumpTables(DATABASE);
        for (const QString &line : once) {
            if (!base.contains(line)) {
                EXPECT_TRUE(ownedBy(line, c.owned)) << "written: " << line.toStdString();
            }
        }
        for (const QString &line : base) {
            if (!once.contains(line)) {
                EXPECT_TRUE(ownedBy(line, c.owned)) << "lost: " << line.toStdString();
            }
        }
        for (const Check &k : c.checks)
            EXPECT_EQ(value(k.sql, k.params), k.expected) << k.sql;

        // The same choice again finds the database as the first run left it.
        runSelective(c.selection);
        EXPECT_EQ(dumpTables(DATABASE), once);
        EXPECT_TRUE(QFile::exists(office.archive() + "/FRONTE.T07"));
    }
}

// The family of the section follows the chosen declaration's rows, and the other family's counters
// stay as they were; 002, which holds no certification of the chosen company's payees, keeps its
// counters.
TEST_F(SelectiveImportTest, TheSectionsFamilyIsRecountedForTheChosenDeclarationOnly)
{
    importBaseThenExportAgain();
    DATABASE.execute("UPDATE FRONTESPIZIO SET FR_43 = ?, FR_44 = ?", {"99", "99"});
    runSelective(declarant001(Section::Employees, {PAYEE_A}));
    EXPECT_EQ(value("SELECT FR_43 FROM FRONTESPIZIO WHERE CODAZI = '001'"), "3");
    EXPECT_EQ(value("SELECT FR_44 FROM FRONTESPIZIO WHERE CODAZI = '001'"), "99");
    EXPECT_EQ(value("SELECT FR_43 FROM FRONTESPIZIO WHERE CODAZI = '002'"), "99");
    EXPECT_EQ(value("SELECT FR_44 FROM FRONTESPIZIO WHERE CODAZI = '002'"), "99");
}

TEST_F(SelectiveImportTest, TheCoverPageIsAddedWhenMissingAndOverwrittenOnlyOnRequest)
{
    struct Case
    {
        const char *name;
        bool present;
        bool overwrite;
        QString name3; // FR_3 after the run
        QString fr43;  // a counter, never written over
    };
    const Case cases[] = {
        {"missing, not ticked", false, false, QString::fromUtf8("SOCIETÀ NICOLÒ 1"), "0"},
        {"missing, ticked", false, true, QString::fromUtf8("SOCIETÀ NICOLÒ 1"), "0"},
        {"present, not ticked", true, false, "VECCHIA", "8"},
        {"present, ticked", true, true, QString::fromUtf8("SOCIETÀ NICOLÒ 1"), "8"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DATABASE.execute("DELETE FROM FRONTESPIZIO");
        DATABASE.execute("DELETE FROM QUADROST");
        writeExport(office.archive(), 1);
        if (c.present)
            DATABASE.execute("INSERT INTO FRONTESPIZIO (CODAZI, CFD, FR_3, FR_43, FR_45) "
                             "VALUES (?, ?, ?, ?, ?)",
                             {"001", key16(CFD_001), "VECCHIA", "8", "0"});
        Selection s = declarant001(Section::SectionST);
        s.overwriteCoverPage = c.overwrite;
        runSelective(s);
        const auto rows = rowsOf(DATABASE, "FRONTESPIZIO");
        ASSERT_EQ(rows.size(), 1); // only the chosen declaration's
        EXPECT_EQ(rows[0].value("CFD").toString(), key16(CFD_001));
        EXPECT_EQ(rows[0].value("FR_3").toString(), c.name3);
        EXPECT_EQ(rows[0].value("FR_43").toString(), c.fr43);
        // Section ST now has lines: the mark is set on the declarant's cover page.
        EXPECT_EQ(rows[0].value("FR_45").toString(), "1");
        EXPECT_EQ(rows[0].value("FR_74").toString(), "1");
    }
}

// The section ST boxes of the declarant's cover page follow its lines, its agents' included, after
// every selective import of the section; a telematic file staged afterwards agrees with itself.
TEST_F(SelectiveImportTest, SectionStFlagsFollowTheLinesAfterEachImportOfTheSection)
{
    struct Step
    {
        const char *what;
        Selection selection;
        QList<ExportRecord> lines; // QUADST.T07 for this run
        const char *flags;         // FR_45, FR_66, FR_74 of declaration 001 afterwards
    };
    const ExportRecord own = stLine("001", CFD_001, CFD_001, "200601", 10);
    const ExportRecord agents = stLine("005", CFD_001, CFS_005, "200602", 20);
    const ExportRecord others = stLine("002", CFD_002, CFD_002, "200603", 30);
    const Step steps[] = {
        {"lines where the box said none", declarant001(Section::SectionST), {own, others}, "111"},
        {"the declarant's lines gone, the agent's stay",
         declarant001(Section::SectionST),
         {agents, others},
         "111"},
        {"the agent's lines gone too", agent005(Section::SectionST), {others}, "000"},
        {"the agent's lines come back", agent005(Section::SectionST), {agents}, "111"},
    };
    importBaseThenExportAgain();
    DATABASE.execute("UPDATE FRONTESPIZIO SET FR_45 = '0', FR_66 = '0', FR_74 = '0'");
    for (const Step &step : steps) {
        SCOPED_TRACE(step.what);
        writeExportFile(office.archive(), QUADST, step.lines);
        runSelective(step.selection);
        EXPECT_EQ(value("SELECT FR_45 || FR_66 || FR_74 FROM FRONTESPIZIO WHERE CODAZI = '001'"),
                  step.flags);
        EXPECT_EQ(value("SELECT FR_45 || FR_66 || FR_74 FROM FRONTESPIZIO WHERE CODAZI = '002'"),
                  "000")
            << "another declaration is left as it was";
        // Section SX is not the selective import's: only the ST box is compared.
        const StagedSections staged = stageSections("001", CFD_001);
        EXPECT_EQ(staged.stBox == QLatin1Char('1'), staged.hasE)
            << "record B " << staged.stBox.toLatin1() << " with records "
            << staged.records.toStdString();
        EXPECT_EQ(staged.hasE, step.flags[0] == '1');
    }
}

TEST_F(SelectiveImportTest, ADamagedOrRefusedRunLeavesTheDatabaseAsItWas)
{
    struct Case
    {
        const char *name;
        Selection selection;
        std::function<void(const QString &)> damage;
        QString message; // a part of the message shown
    };
    const auto trailing = [](const char *file) {
        return [file](const QString &folder) {
            QFile f(folder + "/" + file);
            f.open(QIODevice::Append);
            f.write("XYZ");
        };
    };
    const Case cases[] = {
        {"an employee certification file cut short", declarant001(Section::Employees, {PAYEE_A}),
         trailing("QUADIP3.T07"), "QUADIP3.T07"},
        {"one employee certification file missing", declarant001(Section::Employees, {PAYEE_A}),
         [](const QString &folder) { QFile::remove(folder + "/QUADIP4.T07"); }, "QUADIP4.T07"},
        {"the cover pages cut short", declarant001(Section::SectionST), trailing("FRONTE.T07"),
         "FRONTE.T07"},
        {"the agents cut short", agent005(Section::SectionST), trailing("SOSTITUT.T07"),
         "SOSTITUT.T07"},
        {"self-employment certifications cut short", declarant001(Section::SelfEmployed, {FREE_P}),
         trailing("PARCELLE.T07"), "PARCELLE.T07"},
        {"a bad amount in a line of the chosen company, met after the deletion",
         declarant001(Section::SectionST),
         [](const QString &folder) {
             writeExportFile(folder, QUADST,
                             {stLine("001", CFD_001, CFD_001, "200601", 5),
                              stLine("001", CFD_001, CFD_001, "200602", 5).set("ST_3", "12,x")});
         },
         "QUADST.T07"},
        {"a dot in an amount of the chosen company", declarant001(Section::SectionST),
         [](const QString &folder) {
             writeExportFile(
                 folder, QUADST,
                 {stLine("001", CFD_001, CFD_001, "200601", 5).set("ST_3", "00000000012.50")});
         },
         "QUADST.T07 contiene al record 1 un importo non valido nel campo ST_3"},
        {"an impossible payment date of the chosen company, met after the deletion",
         declarant001(Section::SectionST),
         [](const QString &folder) {
             writeExportFile(
                 folder, QUADST,
                 {stLine("001", CFD_001, CFD_001, "200601", 5),
                  stLine("001", CFD_001, CFD_001, "200602", 5).set("ST_14", "20070229")});
         },
         "QUADST.T07 contiene al record 2 una data non valida nel campo ST_14 (posizione 138): "
         "\"20070229\""},
        {"a NUL in the chosen payee's surname", declarant001(Section::Employees, {PAYEE_A}),
         [](const QString &folder) {
             writeExportFile(folder, ANAGPERC,
                             {payee("001", PAYEE_A, QString("ros") + QChar(0) + "si")});
         },
         "ANAGPERC.T07 contiene al record 1 un carattere non ammesso (codice 00) nel campo PERC_1"},
        {"two spellings of the agents' file", agent005(Section::SectionST),
         [](const QString &folder) {
             writeExportFile(folder, "Sostitut.T07", {agent("005", CFS_005, "001")});
         },
         "SOSTITUT.T07 (SOSTITUT.T07, Sostitut.T07): lasciarne uno solo"},
        {"no payee selected", declarant001(Section::Employees), [](const QString &) {},
         "Nessuna percettore selezionato"},
        {"no self-employed payee selected", declarant001(Section::SelfEmployed),
         [](const QString &) {}, "Nessuna percettore selezionato"},
    };
    importBaseThenExportAgain();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        writeExport(office.archive(), 2);
        c.damage(office.archive());
        try {
            runSelective(c.selection);
            ADD_FAILURE() << "the run went through";
        } catch (const ExportError &e) {
            EXPECT_TRUE(e.message().contains(c.message)) << e.message().toStdString();
        }
        EXPECT_EQ(dumpTables(DATABASE), base);
        QFile::remove(office.archive() + "/Sostitut.T07");
    }
}

// The cover page added when missing and the agent written take a company code: one that another
// fiscal code holds refuses the run before anything is written.
TEST_F(SelectiveImportTest, ACompanyCodeOfAnotherFiscalCodeIsRefused)
{
    struct Case
    {
        const char *name;
        Selection selection;
        const char *sql; // what the office holds besides the first import
        QVariantList params;
        QString message; // empty when the run goes through
    };
    const Case cases[] = {
        {"the declarant's code held by another declaration",
         declarant001(Section::SectionST),
         "UPDATE FRONTESPIZIO SET CFD = ? WHERE CODAZI = '001'",
         {key16("22222222222")},
         "Attenzione !!! Codice azienda 001 del file FRONTE.T07 (codice fiscale 01234567890) "
         "gia' utilizzato dalla dichiarazione con codice fiscale 22222222222"},
        {"the declarant's code held by an agent",
         declarant001(Section::SectionST),
         "INSERT INTO ANAGSOSTITUTI (CODAZI, CFS, ASOST_10) VALUES ('001', ?, '002')",
         {key16("33333333333")},
         "Attenzione !!! Codice azienda 001 del file FRONTE.T07 (codice fiscale 01234567890) "
         "gia' utilizzato dal sostituto d'imposta con codice fiscale 33333333333"},
        {"the agent's code held by a declaration",
         agent005(Section::SectionST),
         "INSERT INTO FRONTESPIZIO (CODAZI, CFD) VALUES ('005', ?)",
         {key16("44444444444")},
         "Attenzione !!! Codice azienda 005 del file SOSTITUT.T07 (codice fiscale 09876543210) "
         "gia' utilizzato dalla dichiarazione con codice fiscale 44444444444"},
        {"the agent's code held by another agent",
         agent005(Section::SectionST),
         "UPDATE ANAGSOSTITUTI SET CFS = ? WHERE CODAZI = '005'",
         {key16("55555555555")},
         "Attenzione !!! Codice azienda 005 del file SOSTITUT.T07 (codice fiscale 09876543210) "
         "gia' utilizzato dal sostituto d'imposta con codice fiscale 55555555555"},
        {"the agent already stored as itself",
         agent005(Section::SectionST),
         "UPDATE ANAGSOSTITUTI SET ASOST_1 = ? WHERE CODAZI = '005'",
         {"VECCHIO"},
         {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        clearTables();
        importBaseThenExportAgain();
        DATABASE.execute(QString::fromLatin1(c.sql), c.params);
        const QStringList before = dumpTables(DATABASE);
        SelectiveImport import(DATABASE, office.archive());
        const QString problems = import.problems(c.selection).join('\n');
        if (c.message.isEmpty()) {
            EXPECT_TRUE(problems.isEmpty()) << problems.toStdString();
            EXPECT_NO_THROW(import.run(c.selection));
            continue;
        }
        EXPECT_EQ(problems, c.message);
        EXPECT_THROW(import.run(c.selection), ExportError);
        EXPECT_EQ(dumpTables(DATABASE), before);
    }
}

// A payee or agent written more than once in its file: an employee payee takes its first record
// in its company, a self-employed payee and an agent their last, whatever the other records hold.
TEST_F(SelectiveImportTest, WhichRecordOfARepeatedPayeeOrAgentIsKept)
{
    struct Case
    {
        const char *name;
        Selection selection;
        std::function<void(const QString &)> repeat;
        const char *sql;
        QVariantList params;
        QString kept;
    };
    const Case cases[] = {
        {"an employee payee: the first of its company",
         declarant001(Section::Employees, {PAYEE_A}),
         [](const QString &f) {
             writeExportFile(f, ANAGPERC,
                             {payee("002", PAYEE_A, "altra ditta"), payee("001", PAYEE_A, "primo"),
                              payee("001", PAYEE_A, "secondo"), payee("001", PAYEE_A, "terzo")});
         },
         "SELECT PERC_1 FROM PERCETTORI WHERE CODAZI = ? AND CFP = ?",
         {"001", key16(PAYEE_A)},
         "PRIMO"},
        {"a self-employed payee: the last",
         declarant001(Section::SelfEmployed, {FREE_P}),
         [](const QString &f) {
             writeExportFile(f, ANAGPARC,
                             {freelance(FREE_P, "primo"), freelance(FREE_Q, "altro"),
                              freelance(FREE_P, "ultimo")});
         },
         "SELECT APARC_1 FROM PERCPARCELLE WHERE CFP = ?",
         {key16(FREE_P)},
         "ULTIMO"},
        {"an agent: the last",
         agent005(Section::SectionST),
         [](const QString &f) {
             writeExportFile(f, SOSTITUT,
                             {agent("005", CFS_005, "001").set("ASOST_1", "primo"),
                              agent("005", CFS_005, "001").set("ASOST_1", "ultimo")});
         },
         "SELECT ASOST_1 FROM ANAGSOSTITUTI WHERE CODAZI = ?",
         {"005"},
         "ULTIMO"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        clearTables();
        importBaseThenExportAgain();
        c.repeat(office.archive());
        runSelective(c.selection);
        EXPECT_EQ(value(QString::fromLatin1(c.sql), c.params), c.kept);
    }
}

TEST_F(SelectiveImportTest, OnlyTheChosenRecordsAreConverted)
{
    importBaseThenExportAgain();
    // A bad amount in another company's line stops nothing.
    writeExportFile(office.archive(), QUADST,
                    {stLine("001", CFD_001, CFD_001, "200601", 5),
                     stLine("002", CFD_002, CFD_002, "200602", 5).set("ST_3", "12,x")});
    runSelective(declarant001(Section::SectionST));
    EXPECT_EQ(value(SUM_ST, {"001"}), "5");
    EXPECT_EQ(value(SUM_ST, {"002"}), "800");
}

// The chosen declarant's cover-page record is read only when the run writes it: when the cover
// page is missing, or present and to be overwritten. Then a field that cannot be read refuses the
// run before anything is written, with the message the full import gives for it; otherwise the
// record is passed over and the section is imported under the stored cover page.
TEST_F(SelectiveImportTest, TheChosenCoverPageIsReadOnlyWhenItIsWritten)
{
    struct Case
    {
        const char *date; // FR_13 of the chosen declarant's record
        bool present;
        bool overwrite;
        bool refused;
    };
    const Case cases[] = {
        {"20060431", true, false, false}, {"1975", true, false, false},
        {"20060431", true, true, true},   {"1975", false, false, true},
        {"20060431", false, true, true},
    };
    importBaseThenExportAgain();
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.date) + (c.present ? " present" : " missing") +
                     (c.overwrite ? " ticked" : " not ticked"));
        writeExport(office.archive(), 2);
        writeExportFile(office.archive(), FRONTE,
                        {coverPage("001", CFD_001, "nuova").set("FR_13", c.date),
                         coverPage("002", CFD_002, "altra spa 2")});
        if (!c.present)
            DATABASE.execute("DELETE FROM FRONTESPIZIO WHERE CODAZI = '001'");
        const QStringList before = dumpTables(DATABASE);
        const QString stored = value("SELECT FR_3 FROM FRONTESPIZIO WHERE CODAZI = '001'");
        Selection s = declarant001(Section::SectionST);
        s.overwriteCoverPage = c.overwrite;
        SelectiveImport import(DATABASE, office.archive());
        const QStringList problems = import.problems(s);
        if (!c.refused) {
            EXPECT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString();
            EXPECT_NO_THROW(import.run(s));
            EXPECT_EQ(value("SELECT FR_3 FROM FRONTESPIZIO WHERE CODAZI = '001'"), stored);
            EXPECT_EQ(value(SUM_ST, {"001"}), "2600");
            continue;
        }
        const QStringList full = FullImport(DATABASE, office.archive()).problems();
        ASSERT_EQ(full.size(), 1);
        EXPECT_TRUE(full[0].contains("FRONTE.T07 contiene al record 1 una data non valida nel "
                                     "campo FR_13"))
            << full[0].toStdString();
        EXPECT_EQ(problems, full);
        try {
            import.run(s);
            ADD_FAILURE() << "the run went through";
        } catch (const ExportError &e) {
            EXPECT_EQ(e.message(), full[0]);
        }
        EXPECT_EQ(dumpTables(DATABASE), before);
    }
}

TEST_F(SelectiveImportTest, AQuoteInAnExportedCodeNeverWidensADeletion)
{
    importBaseThenExportAgain();
    const qint64 before = DATABASE.scalar("SELECT count(*) FROM QUADROLDIP1").toLongLong();
    Selection s = declarant001(Section::Employees, {"X' OR '1'='1"});
    s.CFSSOST = "' OR ''='";
    runSelective(s);
    EXPECT_EQ(DATABASE.scalar("SELECT count(*) FROM QUADROLDIP1").toLongLong(), before);
    s.section = Section::SectionST;
    runSelective(s);
    EXPECT_EQ(value(SUM_ST, {"001"}), "1300");
}

// An export that presents one agent fiscal code under two company codes, 005 and 006, both by
// 001: a run of 005 replaces 005's rows, never 006's, which the export itself brings.
TEST_F(SelectiveImportTest, ARunOfOneCompanyCodeLeavesAnotherCodeOfTheSameAgent)
{
    const QString cfs = key16(CFS_005), b = key16(PAYEE_B);
    // The export with every amount of 006 twice 005's, and `k` times those of the first.
    const auto writeTwoCodes = [this](double k) {
        writeExportFile(office.archive(), FRONTE, {coverPage("001", CFD_001, "DITTA")});
        writeExportFile(office.archive(), SOSTITUT,
                        {agent("005", CFS_005, "001"), agent("006", CFS_005, "001")});
        writeExportFile(office.archive(), ANAGPERC,
                        {payee("005", PAYEE_B, "bianchi"), payee("006", PAYEE_B, "bianchi")});
        writeCertifications(office.archive(),
                            {certification("005", CFD_001, CFS_005, PAYEE_B, 100 * k),
                             certification("006", CFD_001, CFS_005, PAYEE_B, 200 * k)});
        writeExportFile(office.archive(), QUADST,
                        {stLine("005", CFD_001, CFS_005, "200601", 10 * k),
                         stLine("006", CFD_001, CFS_005, "200601", 20 * k)});
    };
    writeTwoCodes(1);
    {
        FullImport full(DATABASE, office.archive());
        Recorder none;
        full.run(none);
    }
    writeTwoCodes(1.5);
    runSelective(agent005(Section::SectionST));
    runSelective(agent005(Section::Employees, {PAYEE_B}));
    EXPECT_EQ(value(SUM_ST, {"005"}), "15");
    EXPECT_EQ(value(SUM_ST, {"006"}), "20");
    EXPECT_EQ(value(SUM_DIP, {"005", b}), "150");
    EXPECT_EQ(value(SUM_DIP, {"006", b}), "200");
    EXPECT_EQ(value("SELECT count(*) FROM ANAGSOSTITUTI WHERE CFS = ?", {cfs}), "2");
}

// A reload that did not find agent 005 registered it under the free code 003 of declaration 001,
// with its rows, and the clerk typed a line of 12/2006 there. A run that brings the agent under its
// own code takes nothing of 003 on its own: the rows of a key it brings that 003 holds are the
// clerk's to replace, keep or leave the run for; the typed line, of a key the run does not bring,
// stays whatever the answer.
TEST_F(SelectiveImportTest, AnAgentsOtherCodeMeetsTheRunOnlyWhereTheClerkSays)
{
    const QString cfs = key16(CFS_005), b = key16(PAYEE_B);
    const auto prepare = [&] {
        importBaseThenExportAgain();
        for (const char *t :
             {"QUADROLDIP1", "QUADROLDIP2", "QUADROLDIP3", "QUADROLDIP4", "QUADROLAUT", "QUADROST"})
            DATABASE.execute(QStringLiteral("UPDATE %1 SET CODAZI = '003' WHERE CODAZI = '005'")
                                 .arg(QLatin1String(t)));
        DATABASE.execute("UPDATE ANAGSOSTITUTI SET CODAZI = '003' WHERE CODAZI = '005'");
        DATABASE.execute("UPDATE PERCETTORI SET CODAZI = '003' WHERE CODAZI = '005'");
        DATABASE.execute("INSERT INTO QUADROST (CODAZI, CFD, CFS, ST_1, ST_2) VALUES ('003', ?, ?, "
                         "'200612', 77)",
                         {key16(CFD_001), cfs});
    };
    // The clerk keeps every row, the new ones alone, the existing ones alone, or stops.
    enum class Pick { All, New, Existing, Stop };
    struct Case
    {
        Pick pick;
        bool ran;
        const char *st003, *st005, *registered;
    };
    const Case cases[] = {
        {Pick::All, true, "377", "600", "003,005"},
        {Pick::New, true, "77", "600", "003,005"},
        {Pick::Existing, true, "377", "", "003,005"},
        {Pick::Stop, false, "377", "", "003"},
    };
    for (const Case &c : cases) {
        clearTables();
        prepare();
        const QStringList before = dumpTables(DATABASE);
        SelectiveImport import(DATABASE, office.archive());
        int asked = 0;
        import.setChoiceAsk([&](rowchoice::Choice &m) {
            ++asked;
        EXPECT_EQ(m.groups.size(), 1); // the line of 02/2006, under 003 and 005
        if (m.groups.size() != 1)
            return false;
        const QList<rowchoice::Row> &rows = m.groups[0].rows;
        EXPECT_EQ(rows.size(), 2);
        EXPECT_EQ(rows.value(0).who, "ditta 003");
        EXPECT_EQ(rows.value(1).who, "da importare, codice 005");
        EXPECT_EQ(rows.value(1).figures, QStringList{"ritenute 600,00"});
        if (c.pick == Pick::New)
            m.untick(rowchoice::Row::Side::Held);
        if (c.pick == Pick::Existing)
            m.untick(rowchoice::Row::Side::Brought);
        return c.pick != Pick::Stop;
    });
    EXPECT_EQ(import.run(agent005(Section::SectionST)), c.ran);
    EXPECT_EQ(asked, 1);
    if (!c.ran) {
        EXPECT_EQ(dumpTables(DATABASE), before);
        continue;
    }
    EXPECT_EQ(value(SUM_ST, {"003"}), c.st003);
    EXPECT_EQ(value(SUM_ST, {"005"}), c.st005);
    EXPECT_EQ(value("SELECT group_concat(CODAZI) FROM (SELECT CODAZI FROM ANAGSOSTITUTI "
                    "WHERE CFS = ? ORDER BY CODAZI)",
                    {cfs}),
              c.registered);
    EXPECT_EQ(value(SUM_DIP, {"003", b}), "15000") << "a key the run does not bring stays";
}
}

// The clerk's answers to a choice where a record replaces a row of its own company code: by the
// rows' words, since the buttons act on whole sides.
const QString REPLACED = QStringLiteral("ditta 005, sostituita dalla nuova");
const QString RECORD = QStringLiteral("da importare, codice 005");

void untickWho(rowchoice::Choice &c, const QStringList &who)
{
    for (rowchoice::Group &g : c.groups)
        for (rowchoice::Row &r : g.rows)
            if (who.contains(r.who))
                r.stays = false;
}

// What the closing box says of the rows with these words: "resta", "cancellata", "non importata".
QStringList outcomeOf(const rowchoice::Choice &c, const QString &who)
{
    QStringList words;
    for (const QString &line : rowchoice::outcomeLines(c))
        if (line.startsWith("   " + who + " "))
            words << line.section(": ", -1);
    return words;
}

// Agent 005's fiscal code stands under 005 and, by a registry row of 001 too, under 003, each with
// a certification of B, a fee of Q and a line of 02/2006 (003's at 120). A run of 005 brings each
// again: the window lists 005's own row beside the record that replaces it. A record left out is
// not imported and leaves the row it would have replaced; the row unticked with the record kept is
// replaced; both unticked, neither stays. 003's rows are the clerk's, kept here throughout. A
// run that deleted 005's own row while the clerk kept the existing rows lost it unseen.
TEST_F(SelectiveImportTest, ARecordLeftOutLeavesTheRowOfItsCodeItWouldHaveReplaced)
{
    const QString cfd = key16(CFD_001), cfs = key16(CFS_005), b = key16(PAYEE_B), q = key16(FREE_Q);
    struct Part
    {
        const char *name;
        Selection selection;
        const char *sum; // of a company code's rows of the key
        QVariantList key;
        const char *before, *after; // 005's, as stored and as the export brings it
    };
    const char *const SUM_ST_02 =
        "SELECT sum(ST_2) FROM QUADROST WHERE CODAZI = ? AND ST_1 = '200602'";
    const Part parts[] = {
        {"employees", agent005(Section::Employees, {PAYEE_B}), SUM_DIP, {b}, "15000", "30000"},
        {"self-employment", agent005(Section::SelfEmployed, {FREE_Q}), SUM_AUT, {q}, "300", "600"},
        {"section ST", agent005(Section::SectionST), SUM_ST_02, {}, "300", "600"},
    };
    struct Answer
    {
        const char *name;
        std::function<void(rowchoice::Choice &)> pick;
        bool replacedStays, recordImported;
        const char *replacedWord, *recordWord;
    };
    const Answer answers[] = {
        {"Restano le esistenti",
         [](rowchoice::Choice &c) { c.untick(rowchoice::Row::Side::Brought); }, true, false,
         "resta", "non importata"},
        {"the row of 005 unticked, the record kept",
         [](rowchoice::Choice &c) { untickWho(c, {REPLACED}); }, false, true, "sostituita",
         "resta"},
        {"both unticked",
         [](rowchoice::Choice &c) {
             untickWho(c, {REPLACED, RECORD});
         },
         false, false, "cancellata", "non importata"},
        {"every row as the window opens", [](rowchoice::Choice &) {}, false, true, "sostituita",
         "resta"},
    };
    for (const Part &part : parts)
        for (const Answer &answer : answers) {
            SCOPED_TRACE(std::string(part.name) + ", " + answer.name);
            clearTables();
            importBaseThenExportAgain();
            DATABASE.execute("INSERT INTO ANAGSOSTITUTI (CODAZI, CFS, ASOST_10) VALUES ('003', ?, "
                             "'001')",
                             {cfs});
            DATABASE.execute("INSERT INTO QUADROST (CODAZI, CFD, CFS, ST_1, ST_2) SELECT '003', "
                             "CFD, CFS, ST_1, 120 FROM QUADROST WHERE CODAZI = '005'");
            DATABASE.execute("INSERT INTO QUADROLAUT (CODAZI, CFD, CFS, CFP, LAUT_4) SELECT '003', "
                             "CFD, CFS, CFP, 120 FROM QUADROLAUT WHERE CODAZI = '005'");
            for (int n = 1; n <= 4; ++n)
                DATABASE.execute(QStringLiteral("INSERT INTO QUADROLDIP%1 (CODAZI, CFD, CFS, CFP, "
                                                "SEQ) SELECT '003', CFD, CFS, CFP, SEQ + 1000 "
                                                "FROM QUADROLDIP%1 WHERE CODAZI = '005'")
                                     .arg(n));
            DATABASE.execute("UPDATE QUADROLDIP1 SET LDIP1_1 = 120 WHERE CODAZI = '003'");
            // A line of a period the export does not bring: the run replaces the section whole.
            DATABASE.execute("INSERT INTO QUADROST (CODAZI, CFD, CFS, ST_1, ST_2) VALUES ('005', "
                             "?, ?, '200612', 55)",
                             {cfd, cfs});

            SelectiveImport import(DATABASE, office.archive());
            QStringList shown;
            const auto answering = [&](rowchoice::Choice &c) {
                for (const rowchoice::Group &g : c.groups)
                    for (const rowchoice::Row &r : g.rows)
                        shown << r.who;
                answer.pick(c);
                return true;
            };
            import.setChoiceAsk(answering);
            ASSERT_TRUE(import.run(part.selection));
            EXPECT_EQ(shown, (QStringList{"ditta 003", REPLACED, RECORD}));
            EXPECT_EQ(value(part.sum, QVariantList{"003"} + part.key), "120");
            const QString stays = answer.recordImported  ? part.after
                                  : answer.replacedStays ? part.before
                                                         : "";
            EXPECT_EQ(value(part.sum, QVariantList{"005"} + part.key), stays);
            EXPECT_EQ(value("SELECT count(*) FROM QUADROLDIP1 WHERE CODAZI = '005'"),
                      value("SELECT count(*) FROM QUADROLDIP4 WHERE CODAZI = '005'"));
            EXPECT_EQ(value("SELECT count(*) FROM QUADROST WHERE CODAZI = '005' AND ST_1 = "
                            "'200612'"),
                      part.selection.section == Section::SectionST ? "0" : "1");
            EXPECT_EQ(outcomeOf(import.choice(), REPLACED), QStringList{answer.replacedWord});
            EXPECT_EQ(outcomeOf(import.choice(), RECORD), QStringList{answer.recordWord});
            EXPECT_EQ(outcomeOf(import.choice(), "ditta 003"), QStringList{"resta"});
        }
}

// Agent 005 stands presented by 009 (a copy of 001 under its fiscal code), and 001 presents the
// agent's fiscal code under 003 with the same rows. A run of 005's employees presented by 001
// moves 005 to 001, which then presents the agent under 003 and 005: every section of both codes
// meets, not only the one the run imports. 005's rows are in the archive already: existing rows,
// named by the declaration that presented the agent, which "Restano le esistenti" keeps (the
// run listed them as new and deleted them, calling them "non importata"); one unticked by hand
// goes, "cancellata".
TEST_F(SelectiveImportTest, ARunMovingAnAgentListsItsRowsInTheArchiveAsExisting)
{
    const QString moved = QStringLiteral("ditta 005, presentato da 009");
    // The rows stand in two declarations: the record names the one it goes into.
    const QString record = RECORD + QStringLiteral(", dich. 001");
    struct Case
    {
        const char *name;
        std::function<void(rowchoice::Choice &)> pick;
        const char *fee005, *movedWord, *employee005, *recordWord;
    };
    const Case cases[] = {
        {"Restano le esistenti",
         [](rowchoice::Choice &c) { c.untick(rowchoice::Row::Side::Brought); }, "300", "resta",
         "15000", "non importata"},
        {"005's fee unticked",
         [&](rowchoice::Choice &c) {
             for (rowchoice::Group &g : c.groups)
                 for (rowchoice::Row &r : g.rows)
                     if (r.who == moved && r.table == "QUADROLAUT")
                         r.stays = false;
         },
         "", "cancellata", "30000", "resta"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        clearTables();
        importBaseThenExportAgain();
        const QString cfd = key16(CFD_001), cfs = key16(CFS_005);
        DATABASE.execute("INSERT INTO FRONTESPIZIO (CODAZI, CFD) VALUES ('009', ?)", {cfd});
        DATABASE.execute("UPDATE ANAGSOSTITUTI SET ASOST_10 = '009' WHERE CODAZI = '005'");
        DATABASE.execute("INSERT INTO ANAGSOSTITUTI (CODAZI, CFS, ASOST_10) VALUES ('003', ?, "
                         "'001')",
                         {cfs});
        DATABASE.execute("INSERT INTO QUADROST (CODAZI, CFD, CFS, ST_1, ST_2) SELECT '003', CFD, "
                         "CFS, ST_1, ST_2 FROM QUADROST WHERE CODAZI = '005'");
        DATABASE.execute("INSERT INTO QUADROLAUT (CODAZI, CFD, CFS, CFP, LAUT_4) SELECT '003', "
                         "CFD, CFS, CFP, LAUT_4 FROM QUADROLAUT WHERE CODAZI = '005'");
        for (int part = 1; part <= 4; ++part)
            DATABASE.execute(QStringLiteral("INSERT INTO QUADROLDIP%1 (CODAZI, CFD, CFS, CFP, "
                                            "SEQ) SELECT '003', CFD, CFS, CFP, SEQ + 1000 FROM "
                                            "QUADROLDIP%1 WHERE CODAZI = '005'")
                                 .arg(part));
        SelectiveImport import(DATABASE, office.archive());
        QStringList parts;
        const auto answer = [&](rowchoice::Choice &choice) {
            for (const rowchoice::Group &g : choice.groups) {
                QStringList rows;
                for (const rowchoice::Row &r : g.rows)
                    rows << (r.side == rowchoice::Row::Side::Held ? "H " : "B ") + r.who;
                parts << g.part + " " + g.key.trimmed() + ": " + rows.join(", ");
            }
            c.pick(choice);
            return true;
        };
        import.setChoiceAsk(answer);
        ASSERT_TRUE(import.run(agent005(Section::Employees, {PAYEE_B})));
        EXPECT_EQ(parts, (QStringList{"Lav. dipendente " + key16(PAYEE_B).trimmed() +
                                          ": H ditta 003, H " + REPLACED + ", B " + record,
                                      "Lav. autonomo " + key16(FREE_Q).trimmed() +
                                          ": H ditta 003, H " + moved,
                                      "Quadro ST 200602: H ditta 003, H " + moved}));
        EXPECT_EQ(value(SUM_ST, {"005"}), "300");
        EXPECT_EQ(value(SUM_ST, {"003"}), "300");
        EXPECT_EQ(value(SUM_DIP, {"005", key16(PAYEE_B)}), c.employee005);
        EXPECT_EQ(value(SUM_AUT, {"005", key16(FREE_Q)}), c.fee005);
        EXPECT_EQ(value(SUM_AUT, {"003", key16(FREE_Q)}), "300");
        EXPECT_EQ(value("SELECT count(*) FROM QUADROLDIP4 WHERE CODAZI = '003'"), "1");
        EXPECT_EQ(outcomeOf(import.choice(), moved), (QStringList{c.movedWord, "resta"}));
        EXPECT_EQ(outcomeOf(import.choice(), record), QStringList{c.recordWord});
    }
}

// Another program changes the rows shown while the clerk chooses: the run changes nothing and
// names what changed, the line's amount changed as such.
TEST_F(SelectiveImportTest, RowsChangedWhileTheClerkChoosesStopTheRun)
{
    importBaseThenExportAgain();
    const QString cfs = key16(CFS_005);
    DATABASE.execute("INSERT INTO ANAGSOSTITUTI (CODAZI, CFS, ASOST_10) VALUES ('003', ?, '001')",
                     {cfs});
    DATABASE.execute("INSERT INTO QUADROST (CODAZI, CFD, CFS, ST_1, ST_2) VALUES ('003', ?, ?, "
                     "'200602', 77)",
                     {key16(CFD_001), cfs});
    SelectiveImport import(DATABASE, office.archive());
    QStringList during;
    // Another program changes the line held while the clerk chooses.
    const auto meanwhile = [&](rowchoice::Choice &c) {
        c.untick(rowchoice::Row::Side::Held);
        DATABASE.execute("UPDATE QUADROST SET ST_2 = 78 WHERE CODAZI = '003'");
        during = dumpTables(DATABASE);
        return true;
    };
    import.setChoiceAsk(meanwhile);
    EXPECT_FALSE(import.run(agent005(Section::SectionST)));
    EXPECT_EQ(dumpTables(DATABASE), during);
    // One line for the one row, its amount then and now.
    ASSERT_EQ(import.changed().size(), 1) << import.changed().join(" ").toStdString();
    EXPECT_TRUE(import.changed().first().startsWith("cambiata: ritenute 77,00 ora 78,00 - "))
        << import.changed().first().toStdString();
}

// A run that meets nothing asks nothing.
TEST_F(SelectiveImportTest, ARunMeetingNothingAsksNothing)
{
    importBaseThenExportAgain();
    SelectiveImport import(DATABASE, office.archive());
    const auto neverAsked = [](rowchoice::Choice &) {
        ADD_FAILURE() << "asked";
        return false;
    };
    import.setChoiceAsk(neverAsked);
    EXPECT_TRUE(import.run(agent005(Section::SectionST)));
    EXPECT_EQ(value(SUM_ST, {"005"}), "600");
}

TEST(SelectiveImportReport, IsWordedFromTheChoiceAlone)
{
    const QString CR = "\r";
    Selection ticked = declarant001(Section::Employees, {PAYEE_A});
    ticked.overwriteCoverPage = true;
    Selection sameCode = agent005(Section::SelfEmployed, {FREE_P});
    sameCode.CFSSOST = sameCode.CFDDICH; // an agent with its declarant's code is the declarant
    const QString declarant = "001 " + key16(CFD_001) + QString::fromUtf8(" SOCIETÀ NICOLÒ 1");
    const std::pair<Selection, QString> cases[] = {
        {declarant001(Section::Employees, {PAYEE_A}),
         "Acquisizione QUADRO LAV.DIP. per 770/2007 Semplificato....Terminato" + CR + CR +
             declarant + CR},
        {ticked, "Acquisizione QUADRO LAV.DIP. per 770/2007 Semplificato....Terminato" + CR + CR +
                     declarant + CR + CR +
                     "Frontespizio relativo aggiornato come da selezioni richieste"},
        {sameCode, "Acquisizione QUADRO LAV.AUT. per 770/2007 Semplificato....Terminato" + CR + CR +
                       declarant + CR},
        {agent005(Section::SectionST),
         "Acquisizione QUADRO ST per 770/2007 Semplificato....Terminato" + CR + CR + "005 " +
             key16(CFS_005) + " FUSA 1" + CR + "Sostituto della ditta " + declarant + CR +
             "Anagrafica sostituto aggiornato"},
    };
    for (const auto &[selection, text] : cases)
        EXPECT_EQ(reportText(selection), text);
}

TEST(SelectiveLists, ListThePayeesOfTheChosenCompanyOnce)
{
    TempArchive office;
    writeExport(office.archive(), 1);
    const QString p = "001 " + key16(FREE_P) + " " + QString("GALLI 1").leftJustified(30) + " " +
                      QString(20, ' ');
    const QString q = "005 " + key16(FREE_Q) + " " + QString("STUDIO 1").leftJustified(30) + " " +
                      QString(20, ' ');
    const std::tuple<Section, const char *, QStringList> cases[] = {
        {Section::SelfEmployed, "001", {p}}, // two certifications, listed once
        {Section::SelfEmployed, "005", {q}},
        {Section::SelfEmployed, "009", {}},
        {Section::Employees, "005", {"005 " + key16(PAYEE_B) + " BIANCHI 1 MARIO"}},
        {Section::Employees, "002", {"002 " + key16(PAYEE_A) + " ROSSI 1 MARIO"}},
    };
    for (const auto &[section, company, expected] : cases)
        EXPECT_EQ(payeeRows(office.archive(), section, company), expected) << company;

    // A company row gives back the codes the import is run with.
    const QStringList companies = companyRows(office.archive());
    ASSERT_EQ(companies.size(), 3); // 001, its agent 005, 002
    Selection s;
    selectCompany(companies[1], s);
    EXPECT_EQ(s.CODAZISEL, "005");
    EXPECT_EQ(s.CODAZIDICH, "001");
    EXPECT_EQ(s.CFDDICH, key16(CFD_001));
    EXPECT_EQ(s.CFSSOST, key16(CFS_005));
    EXPECT_EQ(s.COGNODENSOST, "FUSA 1");
    EXPECT_TRUE(s.agentChosen());
    selectCompany(companies[2], s);
    EXPECT_EQ(s.CODAZISEL, "002");
    EXPECT_EQ(s.CFSSOST, key16(CFD_002));
    EXPECT_EQ(s.COGNODENDICH, "ALTRA SPA 1");
    EXPECT_FALSE(s.agentChosen());
}

// The self-employed payees of a company are the registry's records it paid fees to, in the
// registry's order, each once however many fees it paid; a fee of another company, or to a payee
// the registry lacks, lists nobody.
TEST(SelectiveLists, ListTheRegistrysPayeesTheCompanyPaidFeesTo)
{
    const QString FREE_R = "MRNLCU70A01F205Z"; // fees of company 005 only
    const QString FREE_S = "98765432109";      // no fee at all
    const QString FREE_T = "BRNGNN55H10L736K"; // fees, but not in the registry
    const auto row = [](const char *company, const QString &cfp, const char *surname) {
        return QString(company) + " " + key16(cfp) + " " + QString(surname).leftJustified(30) +
               " " + QString(20, ' ');
    };
    const auto registry = [&](const QString &folder) {
        writeExportFile(folder, ANAGPARC,
                        {freelance(FREE_Q, "studio"), freelance(FREE_S, "senza"),
                         freelance(FREE_R, "marini"), freelance(FREE_P, "galli")});
    };
    const auto fees = [&](const QString &folder) {
        writeExportFile(
            folder, PARCELLE,
            {fee("001", CFD_001, CFD_001, FREE_P, 100), fee("005", CFD_001, CFS_005, FREE_R, 200),
             fee("001", CFD_001, CFD_001, FREE_T, 300), fee("001", CFD_001, CFD_001, FREE_Q, 400),
             fee("001", CFD_001, CFD_001, FREE_P, 500), fee("005", CFD_001, CFS_005, FREE_P, 600)});
    };
    struct Case
    {
        const char *what;
        std::function<void(const QString &)> write;
        const char *company;
        QStringList expected;
    };
    const Case cases[] = {
        {"registry order, each once",
         [&](const QString &f) {
             registry(f);
             fees(f);
         },
         "001",
         {row("001", FREE_Q, "STUDIO"), row("001", FREE_P, "GALLI")}},
        {"an agent's own fees",
         [&](const QString &f) {
             registry(f);
             fees(f);
         },
         "005",
         {row("005", FREE_R, "MARINI"), row("005", FREE_P, "GALLI")}},
        {"a company that paid no fee",
         [&](const QString &f) {
             registry(f);
             fees(f);
         },
         "009",
         {}},
        {"no fee file", registry, "001", {}},
        {"no registry file", fees, "001", {}},
    };
    for (const Case &c : cases) {
        TempArchive office;
        c.write(office.archive());
        EXPECT_EQ(payeeRows(office.archive(), Section::SelfEmployed, c.company), c.expected)
            << c.what;
    }
}

// A merger year run one company at a time: agent 005's fiscal code is also the declarant's own
// code of declaration 009, which holds its own line of 02/2006; a run of 005's section ST brings
// that period under 005's code. The other way round, a run of 001's own section meets the line of
// 01/2006 of agent 014 of 001's fiscal code that declaration 009 presents; and a run of 005 meets
// the line of another agent of 005's code that a declaration of another code presents. Each way the file
// would carry the period twice under one fiscal code: the window shows the other declaration's row
// beside the record, and it stays or goes as the clerk says.
TEST_F(SelectiveImportTest, ARunMeetsTheRowsTheSameFiscalCodeCertifiesInAnotherDeclaration)
{
    enum class Pick { All, New, Existing };
    struct Case
    {
        const char *name;
        bool agentRun;
        Pick pick;
        QString who;
        const char *st009, *st014, *stRun;
        // The run is of agent 005 bearing 001's own fiscal code, its line of 01/2006: the file
        // carries its rows among the declarant's own, so they meet 014's as 001's do.
        bool ownCodeAgent = false;
        // The run is of agent 005, and declaration 009 of another code presents agent 014
        // bearing 005's fiscal code, with its line of 02/2006: one code certifies both.
        bool otherAgent = false;
    };
    const Case cases[] = {
        {"own-code agent run, the new rows", false, Pick::New, "ditta 014, dich. 009", "", "", "300", true},
        {"own-code agent run, the existing rows", false, Pick::Existing, "ditta 014, dich. 009", "", "88", "",
         true},
        {"agent run, every row", true, Pick::All, "ditta 009, dich. 009", "99", "", "300"},
        {"agent run, the new rows", true, Pick::New, "ditta 009, dich. 009", "", "", "300"},
        {"agent run, the existing rows", true, Pick::Existing, "ditta 009, dich. 009", "99", "", ""},
        {"agent run beside another agent of its code, the new rows", true, Pick::New,
         "ditta 014, dich. 009", "", "", "300", false, true},
        {"agent run beside another agent of its code, the existing rows", true, Pick::Existing,
         "ditta 014, dich. 009", "", "88", "", false, true},
        {"declarant run, the new rows", false, Pick::New, "ditta 014, dich. 009", "", "", "1200"},
        {"declarant run, the existing rows", false, Pick::Existing, "ditta 014, dich. 009", "", "88", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        clearTables();
        writeExport(office.archive(), 1);
        if (c.otherAgent) {
            DATABASE.execute("INSERT INTO FRONTESPIZIO (CODAZI, CFD) VALUES ('009', ?)",
                             {key16(QStringLiteral("77788899900"))});
            DATABASE.execute(
                "INSERT INTO ANAGSOSTITUTI (CODAZI, CFS, ASOST_10) VALUES ('014', ?, '009')",
                {key16(CFS_005)});
            DATABASE.execute("INSERT INTO QUADROST (CODAZI, CFD, CFS, ST_1, ST_2) VALUES ('014', "
                             "?, ?, '200602', 88)",
                             {key16(QStringLiteral("77788899900")), key16(CFS_005)});
        } else if (c.agentRun) {
            DATABASE.execute("INSERT INTO FRONTESPIZIO (CODAZI, CFD) VALUES ('009', ?)",
                             {key16(CFS_005)});
            DATABASE.execute("INSERT INTO QUADROST (CODAZI, CFD, CFS, ST_1, ST_2) VALUES ('009', "
                             "?, ?, '200602', 99)",
                             {key16(CFS_005), key16(CFS_005)});
        } else {
            DATABASE.execute("INSERT INTO FRONTESPIZIO (CODAZI, CFD) VALUES ('009', ?)",
                             {key16(QStringLiteral("77788899900"))});
            DATABASE.execute(
                "INSERT INTO ANAGSOSTITUTI (CODAZI, CFS, ASOST_10) VALUES ('014', ?, '009')",
                {key16(CFD_001)});
            DATABASE.execute("INSERT INTO QUADROST (CODAZI, CFD, CFS, ST_1, ST_2) VALUES ('014', "
                             "?, ?, '200601', 88)",
                             {key16(QStringLiteral("77788899900")), key16(CFD_001)});
        }
        Selection run =
            c.agentRun ? agent005(Section::SectionST) : declarant001(Section::SectionST);
        if (c.ownCodeAgent) {
            writeExportFile(office.archive(), SOSTITUT,
                            {agent("005", CFD_001, "001").set("ASOST_1", "fusa 1")});
            writeExportFile(office.archive(), QUADST,
                            {stLine("005", CFD_001, CFD_001, "200601", 300)});
            run.CODAZISEL = run.CODAZISOST = "005";
            run.COGNODENSOST = "FUSA 1";
        }
        const QString runCode = c.agentRun || c.ownCodeAgent ? "005" : "001";
        SelectiveImport import(DATABASE, office.archive());
        int asked = 0;
        import.setChoiceAsk([&](rowchoice::Choice &m) {
            ++asked;
        EXPECT_EQ(m.groups.size(), 1);
        if (m.groups.size() != 1)
            return false;
        EXPECT_EQ(m.groups[0].rows.value(0).who, c.who);
        // A record names the declaration it goes into, beside another declaration's row, an
        // agent's and the declaration's own alike.
        EXPECT_EQ(m.groups[0].rows.value(1).who,
                  "da importare, codice " + runCode + QStringLiteral(", dich. 001"));
        if (c.pick == Pick::New)
            m.untick(rowchoice::Row::Side::Held);
        if (c.pick == Pick::Existing)
            m.untick(rowchoice::Row::Side::Brought);
        return true;
    });
    EXPECT_TRUE(import.run(run));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(value(SUM_ST, {"009"}), c.st009);
    EXPECT_EQ(value(SUM_ST, {"014"}), c.st014);
    EXPECT_EQ(value("SELECT sum(ST_2) FROM QUADROST WHERE CODAZI = ? AND ST_1 = ?",
                    {runCode, c.agentRun ? "200602" : "200601"}),
              c.stRun);
}
}

// A head office and its branch share a fiscal code: the branch 006 presents agent 014 of agent
// 005's code, with its line of 02/2006. A run of 005's section ST into 001 leaves 006's line as it
// stands and asks nothing: two declarations of one fiscal code meet when they are merged.
TEST_F(SelectiveImportTest, ARunLeavesTheRowsOfAnotherDeclarationOfItsFiscalCodeToTheMerge)
{
    clearTables();
    writeExport(office.archive(), 1);
    DATABASE.execute("INSERT INTO FRONTESPIZIO (CODAZI, CFD) VALUES ('001', ?)", {key16(CFD_001)});
    DATABASE.execute("INSERT INTO FRONTESPIZIO (CODAZI, CFD, FR_45, FR_66, FR_74) VALUES ('006', "
                     "?, '1', '1', '1')",
                     {key16(CFD_001)});
    DATABASE.execute("INSERT INTO ANAGSOSTITUTI (CODAZI, CFS, ASOST_10) VALUES ('014', ?, '006')",
                     {key16(CFS_005)});
    DATABASE.execute("INSERT INTO QUADROST (CODAZI, CFD, CFS, ST_1, ST_2) VALUES ('014', ?, ?, "
                     "'200602', 88)",
                     {key16(CFD_001), key16(CFS_005)});
    SelectiveImport import(DATABASE, office.archive());
    int asked = 0;
    import.setChoiceAsk([&](rowchoice::Choice &) {
        ++asked;
        return true;
    });
    EXPECT_TRUE(import.run(agent005(Section::SectionST)));
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(value("SELECT sum(ST_2) FROM QUADROST WHERE CODAZI = '014'"), "88");
    EXPECT_EQ(value("SELECT FR_45 FROM FRONTESPIZIO WHERE CODAZI = '006'"), "1");
}

// Agent 005 paid section ST's month 200602 under declaration 002, which presented it; the export
// presents it by 001 with the month again. A full import of 001 shows 002's line beside the
// record and leaves it where it stands unless the clerk unticks it; a selective run of 005's
// section ST shows it the same way, and deletes it where the clerk unticks it.
TEST_F(SelectiveImportTest, ARunShowsAnAgentsRowsUnderAnotherDeclarantBesideItsRecords)
{
    clearTables();
    writeExport(office.archive(), 1);
    DATABASE.execute("INSERT INTO FRONTESPIZIO (CODAZI, CFD) VALUES ('001', ?), ('002', ?)",
                     {key16(CFD_001), key16(CFD_002)});
    DATABASE.execute("INSERT INTO ANAGSOSTITUTI (CODAZI, CFS, ASOST_10) VALUES ('005', ?, '002')",
                     {key16(CFS_005)});
    DATABASE.execute("INSERT INTO QUADROST (CODAZI, CFD, CFS, ST_1, ST_2) VALUES ('005', ?, ?, "
                     "'200602', 88)",
                     {key16(CFD_002), key16(CFS_005)});
    SelectiveImport selective(DATABASE, office.archive());
    QStringList shown;
    selective.setChoiceAsk([&](rowchoice::Choice &m) {
        for (const rowchoice::Group &g : m.groups)
            for (const rowchoice::Row &r : g.rows)
                shown << r.who + ": " + r.figures.join(", ");
        m.untick(rowchoice::Row::Side::Held);
        return true;
    });
    EXPECT_TRUE(selective.run(agent005(Section::SectionST)));
    EXPECT_EQ(shown, (QStringList{"ditta 005, dich. 002: ritenute 88,00",
                                  RECORD + ", dich. 001: ritenute 300,00"}));
    EXPECT_EQ(value("SELECT group_concat(CAST(ST_2 AS INTEGER)) FROM QUADROST WHERE CODAZI = "
                    "'005'"),
              "300");
}
