// A set of export files is judged whole before the full import writes anything: records of
// companies the cover pages do not carry, unreadable fields, names that clash by case and company
// codes that another fiscal code holds each refuse the set, and leave the database as it was.
#include "full_import.h"
#include "import_fixture.h"

#include "common.h"
#include "tests/support/temp_archive.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>

using namespace payroll;
using namespace txtest;

namespace {

// The digest covers the file's bytes, not its rows, so two equal results mean the file was left
// byte for byte as it was. A file that cannot be opened gives an empty array instead of a test
// failure.
QByteArray fileDigest(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// Writes one byte over the file at a position of record `record` (from 0) of the layout.
void patchByte(const QString &folder, const ExportLayout &layout, int record, int position,
               char byte)
{
    QFile f(folder + "/" + QString::fromLatin1(layout.fileName));
    // ReadWrite keeps the rest of the file, where WriteOnly alone would truncate it to nothing. A
    // failed ASSERT returns from this helper and not from the test that called it.
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // Records count from 0 but positions from 1, hence the final minus 1: record 2, position 5
    // lands on byte 2 * recordLength + 4.
    ASSERT_TRUE(f.seek(qint64(record) * layout.recordLength + position - 1));
    f.write(&byte, 1);
}

// Gives the field's start counted from 1, the base patchByte expects; adding 1 to it reaches the
// field's second character. The name must be one of the layout's fields.
int positionOf(const ExportLayout &layout, const char *field)
{
    return layout.fields[layout.indexOf(field)].from;
}

// Tests store the sample first where stored rows matter, write the export again with one thing
// wrong, and hand over to expectRefused, which does the checking. Googletest builds a new fixture
// for each test, so the cases inside one test share a database and folder while separate tests do
// not.
class ExportSetTest : public ::testing::Test
{
protected:
    void SetUp() override { office.openYearDatabase(); }

    // The sample export imported once, so that a refused set has stored rows to spoil.
    void importSample()
    {
        writeSampleExport(office.archive());
        FullImport import(DATABASE, office.archive());
        // Checked before the run because run throws on a set with problems; the joined messages
        // then say why the sample was not accepted.
        ASSERT_TRUE(import.problems().isEmpty()) << import.problems().join('\n').toStdString();
        ImportListener quiet;
        import.run(quiet);
    }

    // The set in the folder is refused with messages holding every fragment, and neither the
    // database nor the export files change.
    void expectRefused(const QStringList &fragments)
    {
        // The state is recorded before FullImport is constructed, so a write made by the check
        // itself would show as well as one made by run.
        const QStringList rows = dumpTables(DATABASE);
        const QByteArray bytes = fileDigest(office.yearDatabase());
        // The Files filter leaves folders out, and entryList sorts by name, so the lists taken
        // before and after can be compared directly.
        const QStringList files = QDir(office.archive()).entryList(QDir::Files);
        FullImport import(DATABASE, office.archive());
        const QString problems = import.problems().join('\n');
        // The fragments are looked for in all messages joined, since one spoiled file can give
        // several messages. Further messages beyond those named do not fail the test.
        for (const QString &f : fragments)
            EXPECT_TRUE(problems.contains(f)) << f.toStdString() << " in:\n"
                                              << problems.toStdString();
        ImportListener quiet;
        // problems() only reports. The run has to refuse on its own too, for a caller that goes on
        // without looking at the messages.
        EXPECT_THROW(import.run(quiet), ExportError);
        // The connection is used again by the next case, so a refusal must not leave a transaction
        // open on it.
        EXPECT_FALSE(DATABASE.inTransaction());
        EXPECT_EQ(dumpTables(DATABASE), rows);
        EXPECT_EQ(fileDigest(office.yearDatabase()), bytes);
        EXPECT_EQ(QDir(office.archive()).entryList(QDir::Files), files);
    }

    TempArchive office;
};

} // namespace

// The cases break one link at a time: company to cover page, agent to the company presenting it,
// row to its declarant. The record numbers in the expected messages count from 1.
TEST_F(ExportSetTest, RecordsOfCompaniesTheCoverPagesDoNotCarryRefuseTheSet)
{
    struct Case
    {
        const char *what;
        std::function<void(const QString &)> spoil;
        QStringList named;
    };
    // Each spoil function writes over one file of the sample and leaves the others sound. With the
    // cover pages emptied, for instance, the messages name the files that still speak of company
    // 001.
    const Case cases[] = {
        {"cover pages empty",
         [](const QString &f) { writeExportFile(f, FRONTE, {}); },
         {"SOSTITUT.T07 contiene al record 1 il sostituto 005 della ditta 001",
          "ANAGPERC.T07 contiene al record 1 la ditta 001",
          "QUADIP1.T07 contiene al record 1 la ditta 001 con codice fiscale dichiarante "
          "01234567890 che non e' presente nel file FRONTE.T07",
          "PARCELLE.T07", "QUADST.T07"}},
        {"cover pages of another company only",
         [](const QString &f) {
             // Company 002 is well formed, so the refusal comes from the absence of 001 and not
             // from a field that cannot be read.
             writeExportFile(f, FRONTE, {coverPage("002", "22222222222", "ALTRA")});
         },
         {"SOSTITUT.T07", "ANAGPERC.T07", "QUADIP1.T07", "PARCELLE.T07", "QUADST.T07"}},
        {"a damaged company code on the cover page",
         [](const QString &f) { writeExportFile(f, FRONTE, {coverPage("0#1", CFD_001, "X")}); },
         {"QUADST.T07 contiene al record 1 la ditta 001"}},
        {"a damaged declarant's fiscal code on the cover page",
         [](const QString &f) {
             // The company code 001 still matches here. The rows are refused because their
             // declarant's code 01234567890 is compared as well, and the damaged page no longer
             // carries it.
             writeExportFile(f, FRONTE, {coverPage("001", "0123456789#", "X")});
         },
         {"QUADST.T07 contiene al record 1 la ditta 001 con codice fiscale dichiarante "
          "01234567890"}},
        {"an agent presented by a company without a cover page",
         [](const QString &f) { writeExportFile(f, SOSTITUT, {agent("005", CFS_005, "009")}); },
         // The agent's own rows are then no declaration's either.
         {"SOSTITUT.T07 contiene al record 1 il sostituto 005 della ditta 009",
          "QUADST.T07 contiene al record 2 la ditta 005"}},
        {"a payee of an unknown company",
         [](const QString &f) {
             // The first payee belongs to a known company, so the message has to point at record 2
             // and not merely at the file.
             writeExportFile(f, ANAGPERC,
                             {payee("001", PAYEE_A, "rossi"), payee("007", PAYEE_B, "bianchi")});
         },
         {"ANAGPERC.T07 contiene al record 2 la ditta 007"}},
        {"an agent's line under another declarant",
         [](const QString &f) {
             // Agent 005 and its fiscal code are those of the sample. The declarant's code alone
             // is wrong, 11111111111 in place of 01234567890.
             writeExportFile(f, QUADST, {stLine("005", "11111111111", CFS_005, "200601", 1)});
         },
         {"QUADST.T07 contiene al record 1 la ditta 005 con codice fiscale dichiarante "
          "11111111111"}},
        {"cover pages replaced by random bytes",
         [](const QString &f) {
             QFile out(f + "/FRONTE.T07");
             ASSERT_TRUE(out.open(QIODevice::WriteOnly));
             // Two whole records, because a length that is no multiple of the record length would
             // be refused as an incomplete file before the companies came into question.
             QByteArray noise(FRONTE.recordLength * 2, 0);
             // A fixed start makes the noise the same at each run, so a failure can be repeated.
             // It must not be zero, since shifting and xoring zero gives zero for ever.
             quint32 x = 2463534242u;
             for (char &c : noise) {
                 x ^= x << 13;
                 x ^= x >> 17;
                 x ^= x << 5;
                 // The remainder runs from 0 to 0x5E, so the bytes run from 0x20 to 0x7E.
                 c = char(0x20 + x % 0x5F); // printable, so that only the companies are wrong
             }
             // and no date: a blank date is always allowed.
             for (int r = 0; r < 2; ++r)
                 for (const ExportField &d : FRONTE.fields)
                     if (d.rule == Rule::Date)
                         noise.replace(r * FRONTE.recordLength + d.from - 1, d.length,
                                       QByteArray(d.length, ' '));
             // Each date was replaced by as many blanks as it is long, so the file still holds
             // exactly two records.
             out.write(noise);
         },
         {"QUADST.T07", "non e' presente nel file FRONTE.T07"}},
    };
    importSample();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Written again for each case, so that the damage of the case before does not add its own
        // messages.
        writeSampleExport(office.archive());
        c.spoil(office.archive());
        expectRefused(c.named);
    }
}

// A certification under a declarant's company code belongs to the declarant or to an agent it
// presents: one of anybody else would be sent and printed by no run, yet stored.
TEST_F(ExportSetTest, CertificationsOfNobodyUnderTheDeclarantsCodeRefuseTheSet)
{
    const QString nobody = QStringLiteral("55555555555");
    importSample();
    writeSampleExport(office.archive());
    // Record 1 is the declarant's own and sound; record 2 carries the stranger's code. The message
    // must therefore name record 2.
    writeExportFile(
        office.archive(), PARCELLE,
        {fee("001", CFD_001, CFD_001, FREE_P, 1), fee("001", CFD_001, nobody, FREE_Q, 2)});
    writeCertifications(office.archive(), {certification("001", CFD_001, CFD_001, PAYEE_A, 1),
                                           certification("001", CFD_001, nobody, PAYEE_A, 2)});
    // Both files are judged by the same rule, so their messages differ in the file name alone and
    // share this ending.
    const QString tail = QStringLiteral(" con codice fiscale dichiarante 01234567890 e codice "
                                        "fiscale sostituto 55555555555, che non e' ne' il "
                                        "dichiarante ne' un suo sostituto nel file SOSTITUT.T07.");
    expectRefused({QStringLiteral("Il file PARCELLE.T07 contiene al record 2 la ditta 001") + tail,
                   QStringLiteral("Il file QUADIP1.T07 contiene al record 2 la ditta 001") + tail});

    // An agent's rows stand under the agent's own company code: under the declarant's, no walk
    // reaches them either.
    writeSampleExport(office.archive());
    // The fiscal code is now a known agent's, but the company code is the declarant's 001 instead
    // of 005. This gets a message of its own, which says where such rows belong.
    writeExportFile(office.archive(), PARCELLE, {fee("001", CFD_001, CFS_005, FREE_P, 1)});
    writeCertifications(office.archive(), {certification("001", CFD_001, CFS_005, PAYEE_A, 1)});
    writeExportFile(office.archive(), QUADST, {stLine("001", CFD_001, CFS_005, "200601", 1)});
    const QString agents = QStringLiteral(" con codice fiscale dichiarante 01234567890 e codice "
                                          "fiscale sostituto 09876543210, che e' quello del "
                                          "sostituto 005, le cui righe vanno sotto il suo codice "
                                          "ditta, nel file SOSTITUT.T07.");
    expectRefused(
        {QStringLiteral("Il file PARCELLE.T07 contiene al record 1 la ditta 001") + agents,
         QStringLiteral("Il file QUADST.T07 contiene al record 1 la ditta 001") + agents,
         QStringLiteral("Il file QUADIP1.T07 contiene al record 1 la ditta 001") + agents});
}

// A row under an agent's company code belongs to that agent, and a section ST line follows the
// same owners as a certification: one of anybody else would be sent and printed by no run.
TEST_F(ExportSetTest, RowsOfNobodyUnderAnAgentsCodeOrInSectionStRefuseTheSet)
{
    const QString nobody = QStringLiteral("55555555555");
    importSample();
    writeSampleExport(office.archive());
    // Under code 005 the agent's own fee is sound and the declarant's is not: the declarant owns
    // rows under 001, not under the code of an agent it presents.
    writeExportFile(
        office.archive(), PARCELLE,
        {fee("005", CFD_001, CFS_005, FREE_P, 1), fee("005", CFD_001, CFD_001, FREE_Q, 2)});
    writeCertifications(office.archive(), {certification("005", CFD_001, nobody, PAYEE_B, 1)});
    writeExportFile(office.archive(), QUADST,
                    {stLine("001", CFD_001, CFD_001, "200601", 1),
                     stLine("001", CFD_001, nobody, "200602", 2)});
    const QString head = QStringLiteral(" con codice fiscale dichiarante 01234567890 e codice "
                                        "fiscale sostituto ");
    // The wording follows the company code of the row. Under 005 just that agent's fiscal code
    // will do, while under 001 the declarant or one of its agents would.
    expectRefused(
        {QStringLiteral("Il file PARCELLE.T07 contiene al record 2 la ditta 005") + head +
             QStringLiteral("01234567890, che non e' quello del sostituto 005 nel file "
                            "SOSTITUT.T07."),
         QStringLiteral("Il file QUADST.T07 contiene al record 2 la ditta 001") + head +
             QStringLiteral("55555555555, che non e' ne' il dichiarante ne' un suo sostituto nel "
                            "file SOSTITUT.T07."),
         QStringLiteral("Il file QUADIP1.T07 contiene al record 1 la ditta 005") + head +
             QStringLiteral("55555555555, che non e' quello del sostituto 005 nel file "
                            "SOSTITUT.T07.")});
}

TEST_F(ExportSetTest, AFieldThatCannotBeReadRefusesTheSetNamingFileRecordFieldAndValue)
{
    struct Case
    {
        const char *what;
        std::function<void(const QString &)> spoil;
        QStringList named;
    };
    const Case cases[] = {
        {"a dot in an amount",
         [](const QString &f) {
             // The same amount field is sound in record 1, and the message must quote the value of
             // record 2 as it stands in the file.
             writeExportFile(
                 f, QUADST,
                 {stLine("001", CFD_001, CFD_001, "200601", 1),
                  stLine("001", CFD_001, CFD_001, "200602", 1).set("ST_2", "00000000012.50")});
         },
         {"QUADST.T07", "record 2", "ST_2", "\"00000000012.50\""}},
        {"a NUL in a surname",
         [](const QString &f) {
             // The NUL is joined on as a QChar because a string literal would end at it. The
             // message shows a question mark in its place and gives its code, 00.
             writeExportFile(f, ANAGPERC,
                             {payee("001", PAYEE_A, QString("ro") + QChar(0) + "ssi")});
         },
         {"ANAGPERC.T07", "record 1", "PERC_1", "codice 00", "\"RO?SSI"}},
        {"a line end inside a company name",
         [](const QString &f) {
             // Two bytes are wrong, so two question marks appear, while the code given is that of
             // the first, 0D.
             writeExportFile(f, FRONTE, {coverPage("001", CFD_001, "ALFA\r\nSRL")});
         },
         {"FRONTE.T07", "record 1", "FR_3", "codice 0D", "\"ALFA??SRL"}},
        {"a byte the code page does not define",
         [](const QString &f) {
             // The byte is patched into the written file, which keeps its length. Record 2 counted
             // from 0 is the "record 3" of the message, and the byte falls on the second character
             // of the surname.
             patchByte(f, ANAGPERC, 2, positionOf(ANAGPERC, "PERC_1") + 1, char(0x81));
         },
         {"ANAGPERC.T07", "record 3", "PERC_1", "carattere non ammesso"}},
        {"an undefined byte in a certification's later part",
         [](const QString &f) {
             patchByte(f, QUADIP3, 1, positionOf(QUADIP3, "LDIP3_3"), char(0x9D));
         },
         {"QUADIP3.T07", "record 2", "LDIP3_3", "carattere non ammesso"}},
        {"two spellings of the cover pages' file",
         [](const QString &f) {
             // Both spellings can stand side by side only where file names are case sensitive;
             // elsewhere this would write over FRONTE.T07 itself.
             writeExportFile(f, "fronte.t07", {coverPage("001", CFD_001, "ALTRA")});
         },
         {"FRONTE.T07 (FRONTE.T07, fronte.t07): lasciarne uno solo"}},
        {"two spellings, one a folder",
         [](const QString &f) { ASSERT_TRUE(QDir(f).mkdir("Quadst.t07")); },
         {"QUADST.T07 (QUADST.T07, Quadst.t07)"}},
    };
    importSample();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        writeSampleExport(office.archive());
        c.spoil(office.archive());
        expectRefused(c.named);
        QDir(office.archive()).rmdir("Quadst.t07");
        // Writing the sample again does not remove these two extra names, and left behind they
        // would refuse the cases after them. Where they do not exist, both calls just return
        // false.
        QFile::remove(office.archive() + "/fronte.t07");
    }
}

TEST_F(ExportSetTest, ACompanyCodeStandsForOneCompanyAcrossDeclarationsAndAgents)
{
    struct Case
    {
        const char *what;
        QList<QVariantList> declarations;            // stored before: CODAZI, CFD
        QList<QVariantList> agents;                  // stored before: CODAZI, CFS, ASOST_10
        std::function<void(const QString &)> change; // of the sample export
        QString refusal;                             // empty when the set is accepted
    };
    const Case cases[] = {
        {"the declaration's code held by another fiscal code",
         {{"001", "22222222222"}},
         {},
         {},
         "Attenzione !!! Codice azienda 001 del file FRONTE.T07 (codice fiscale 01234567890) "
         "gia' utilizzato dalla dichiarazione con codice fiscale 22222222222"},
        {"the declaration's code held by an agent of another declaration",
         {{"009", "99999999999"}},
         {{"001", "33333333333", "009"}},
         {},
         "Attenzione !!! Codice azienda 001 del file FRONTE.T07 (codice fiscale 01234567890) "
         "gia' utilizzato dal sostituto d'imposta con codice fiscale 33333333333"},
        {"the agent's code held by a declaration",
         {{"005", "44444444444"}},
         {},
         {},
         "Attenzione !!! Codice azienda 005 del file SOSTITUT.T07 (codice fiscale 09876543210) "
         "gia' utilizzato dalla dichiarazione con codice fiscale 44444444444"},
        {"the agent's code held by another agent",
         {{"009", "99999999999"}},
         {{"005", "55555555555", "009"}},
         {},
         "Attenzione !!! Codice azienda 005 del file SOSTITUT.T07 (codice fiscale 09876543210) "
         "gia' utilizzato dal sostituto d'imposta con codice fiscale 55555555555"},
        {"two declarations under one code in the cover pages",
         {},
         {},
         [](const QString &f) {
             // The codes "001" and "1" are one company code once read, so the second page clashes
             // with the first. The message blames the later fiscal code, 66666666666, and names
             // the earlier as the holder.
             writeExportFile(f, FRONTE,
                             {coverPage("001", CFD_001, "A"), coverPage("1", "66666666666", "B")});
         },
         "Attenzione !!! Codice azienda 001 del file FRONTE.T07 (codice fiscale 66666666666) "
         "gia' utilizzato dalla dichiarazione del file FRONTE.T07 con codice fiscale 01234567890"},
        {"an agent under a code the cover pages give a declaration",
         {},
         {},
         [](const QString &f) {
             // Agent 005 is sound. The second agent takes 001, which the cover page of the same
             // export already gives to its declaration, so nothing stored is needed for the clash.
             writeExportFile(f, SOSTITUT,
                             {agent("005", CFS_005, "001"), agent("001", "77777777777", "001")});
         },
         "Attenzione !!! Codice azienda 001 del file SOSTITUT.T07 (codice fiscale 77777777777) "
         "gia' utilizzato dalla dichiarazione del file FRONTE.T07 con codice fiscale 01234567890"},
        {"a replaced declaration's stored agent goes with it",
         {{"001", CFD_001}},
         {{"005", "88888888888", "001"}},
         {},
         {}},
        {"the same agent stored under another declarant",
         {{"009", "99999999999"}},
         {{"005", CFS_005, "009"}},
         {},
         {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Both tables that hold company codes are emptied, since the rows of the case before, or
        // those an accepted set imported, would otherwise count as holders.
        for (const char *t : {"FRONTESPIZIO", "ANAGSOSTITUTI"})
            DATABASE.execute(QStringLiteral("DELETE FROM %1").arg(t));
        for (const QVariantList &d : c.declarations)
            DATABASE.execute("INSERT INTO FRONTESPIZIO (CODAZI, CFD) VALUES (?, ?)",
                             {d[0], key16(d[1].toString())});
        // ASOST_10 is the company code of the declaration presenting the agent. It decides whether
        // the stored agent goes when that declaration is replaced.
        for (const QVariantList &a : c.agents)
            DATABASE.execute("INSERT INTO ANAGSOSTITUTI (CODAZI, CFS, ASOST_10) VALUES (?, ?, ?)",
                             {a[0], key16(a[1].toString()), a[2]});
        writeSampleExport(office.archive());
        // An empty std::function tests false, and calling it would throw; the sample then stays as
        // written.
        if (c.change)
            c.change(office.archive());
        if (!c.refusal.isEmpty()) {
            expectRefused({c.refusal});
            continue;
        }
        // Two cases come here. Agent 005 stored with 88888888888 under 001 goes with the replaced
        // declaration, which frees its code, and 005 stored under 009 has the same fiscal code as
        // the export's, so it is no clash.
        FullImport import(DATABASE, office.archive());
        EXPECT_TRUE(import.problems().isEmpty()) << import.problems().join('\n').toStdString();
        ImportListener quiet;
        EXPECT_NO_THROW(import.run(quiet));
        // One row is right both where 001 was stored and replaced and where the import added it
        // beside 009.
        EXPECT_EQ(DATABASE.scalar("SELECT count(*) FROM FRONTESPIZIO WHERE CODAZI = '001'").toInt(),
                  1);
    }
}
