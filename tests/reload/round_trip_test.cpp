// The whole way round: the sample office written to a telematic file by the suite's own writer,
// read back into an empty year database, compared field by field with what was written.

#include "database_access.h"
#include "declaration_list.h"
#include "file_writer.h"
#include "full_import.h"
#include "import_fixture.h"
#include "intake.h"
#include "load.h"
#include "staging_fixture.h"

#include <QDir>
#include <QFile>

namespace {

using Row = QVariantMap;

class RoundTrip : public txtest::StagingTest
{
protected:
    // Imports the sample office and writes every part of its declaration to a telematic file;
    // returns the file's path (outside the archive folder).
    QString writeSampleFile(const QString &coverUpdate = {}, const QVariantList &params = {})
    {
        txtest::writeSampleExport(office.archive());
        {
            payroll::FullImport import(DATABASE, office.archive());
            EXPECT_TRUE(import.problems().isEmpty());
            payroll::ImportListener quiet;
            import.run(quiet);
        }
        if (!coverUpdate.isEmpty())
            DATABASE.execute(coverUpdate, params);
        RSANAFORNMAGNETICO = DATABASE.openTable(QStringLiteral("ANAFORNMAGNETICO"));
        RSANAFORNMAGNETICO.setIndex(QStringLiteral("CHIAVE"));
        db::Recordset cover =
            DATABASE.openQuery(QStringLiteral("SELECT CODAZI, CFD FROM FRONTESPIZIO"));
        const QString declaration = cover.text(QStringLiteral("CODAZI")) + QStringLiteral(" ") +
                                    cover.text(QStringLiteral("CFD")).leftJustified(16) +
                                    QStringLiteral(" SOCIETA");
        cover.close();
        stage(PartChoices{true, true, true, true, true, 1}, declaration);
        const QString folder = office.root() + QStringLiteral("/invii/");
        QDir().mkpath(folder);
        DIRDESTINAZIONE = folder;
        MAXRECORD = 7892;
        NUMEROFILECORRENTE = 1;
        TIPOFORNITORE = QStringLiteral("01");
        FileWriterContext context;
        context.declarations = {declaration};
        context.caption = QStringLiteral("txsend");
        office.dialogs.answer(platform::vbOK);
        EXPECT_TRUE(CREAFILEMOD770(context));
        return folder + QStringLiteral("MOD77007.001");
    }

    static QList<Row> rows(const QString &table) { return txtest::rowsOf(DATABASE, table); }

    // Closes the office's year database and opens an empty one in its place.
    void emptyYearDatabase()
    {
        closeTables();
        CHIUDIDATABASE();
        ASSERT_TRUE(QFile::remove(office.yearDatabase()));
        office.openYearDatabase();
    }

    static void closeTables()
    {
        for (db::Recordset *rs : sharedRecordsets())
            try {
                if (!rs->isNothing())
                    rs->close();
            } catch (...) {
            }
    }

    // Stages the file and loads its one declaration under its own company code.
    reload::LoadContext reloadFile(const QString &path, const QString &codazi)
    {
        reload::IntakeState state = reload::beginLoad(DATABASE);
        reload::RICARICA(DATABASE, path, state, true);
        const QStringList lines = reload::declarationLines(DATABASE);
        EXPECT_EQ(lines.size(), 1);
        reload::LoadContext context;
        context.CODAZICARICO = codazi;
        context.CFDCARICO = reload::lineFiscalCode(lines.value(0));
        context.listLine = lines.value(0);
        reload::RICARICAMOD770(DATABASE, context);
        return context;
    }
};

// What the file cannot carry back, field by field: the value the reload gives and why.
struct Difference
{
    const char *field;
    const char *reloaded;
    const char *reason;
};
constexpr Difference COVER_DIFFERENCES[] = {
    {"FR_81", "                ", "the auditor's code is read as it stands: 16 characters"},
    {"FR_84", "    ", "codes are read as they stand: the writer's blanks for an empty one"},
    {"FR_85", "    ", "codes are read as they stand: the writer's blanks for an empty one"},
    {"FR_26", "0", "an empty number is written as zeros and read back as text"},
    {"FR_27", "00", "an empty number is written as zeros and read back as text"},
    {"FR_28", "0", "an empty number is written as zeros and read back as text"},
    {"FR_29", "00000000000", "an empty number is written as zeros and read back as text"},
    {"FR_48", "00000", "an empty number is written as zeros and read back as text"},
    {"FR_55", "00000000000000000", "an empty number is written as zeros and read back as text"},
    {"FR_56", "000000", "an empty number is written as zeros and read back as text"},
    {"FR_82", "0", "an empty number is written as zeros and read back as text"},
    {"FR_92", "00000", "an empty number is written as zeros and read back as text"},
    {"FR_98", "000", "an empty number is written as zeros and read back as text"},
    {"FR_61", "0", "not in the record: the cover page's default"},
    {"FR_64", "0", "a send type 1 record carries no counters of the other send types"},
    {"FR_65", "0", "a send type 1 record carries no counters of the other send types"},
    {"FR_66", "0", "a send type 1 record carries no marks of the other send types"},
    {"FR_67", "0", "a send type 1 record carries no marks of the other send types"},
    {"FR_71", "0", "a send type 1 record carries no counters of the other send types"},
    {"FR_73", "0", "a send type 1 record carries no counters of the other send types"},
    {"FR_74", "0", "a send type 1 record carries no marks of the other send types"},
};

TEST_F(RoundTrip, CoverPageComesBackAsItWasWritten)
{
    // The sample's cover page, completed with the blocks the payroll export leaves empty.
    const QString path = writeSampleFile(QStringLiteral(
        "UPDATE FRONTESPIZIO SET FR_8 = '0612345678', FR_10 = 'INFO@ALFA.IT', FR_21 = 'ROMA', "
        "FR_22 = 'RM', FR_23 = 'VIA ROMA 1', FR_24 = '00100', FR_15 = 'MILANO', FR_16 = 'MI', "
        "FR_17 = 'VIA DANTE 2', FR_18 = '20100', FR_30 = 'VRDLGU70A01F205X', FR_31 = '01', "
        "FR_32 = 'VERDI', FR_33 = 'LUIGI', FR_34 = 'M', FR_35 = '19700101', FR_36 = 'MILANO', "
        "FR_37 = 'MI', FR_38 = 'MILANO', FR_39 = 'MI', FR_40 = '20100', FR_41 = 'VIA VERDI 3', "
        "FR_42 = '021234567', FR_86 = 'BNCLCU60A01H501X', FR_87 = 'BIANCHI', FR_88 = 'LUCA', "
        "FR_89 = 'TORINO', FR_90 = 'TO', FR_94 = 'CORSO FRANCIA', FR_47 = '12345678901', "
        "FR_51 = '20070320', FR_49 = '1', FR_62 = '1', FR_63 = '1'"));
    const QList<Row> source = rows(QStringLiteral("FRONTESPIZIO"));
    ASSERT_EQ(source.size(), 1);
    emptyYearDatabase();
    const reload::LoadContext loaded =
        reloadFile(path, source[0].value(QStringLiteral("CODAZI")).toString());
    EXPECT_EQ(loaded.SWCARICATO, 1);
    const QList<Row> back = rows(QStringLiteral("FRONTESPIZIO"));
    ASSERT_EQ(back.size(), 1);
    QStringList differences;
    for (auto it = source[0].begin(); it != source[0].end(); ++it) {
        const QString was = it.value().toString();
        const QString now = back[0].value(it.key()).toString();
        QString expected = was;
        for (const Difference &d : COVER_DIFFERENCES)
            if (it.key() == QLatin1String(d.field))
                expected = QString::fromLatin1(d.reloaded);
        if (now != expected)
            differences << it.key() + QStringLiteral(": '") + was + QStringLiteral("' -> '") + now +
                               QStringLiteral("'");
    }
    EXPECT_TRUE(differences.isEmpty()) << differences.join(QLatin1Char('\n')).toStdString();
}

} // namespace

namespace {

// What the file does not carry back of the sections and the self-employed payees: the value the
// reload gives the field, whatever the source held, and why.
struct SectionDifference
{
    const char *table, *field, *reloaded, *reason;
};
constexpr SectionDifference SECTION_DIFFERENCES[] = {
    {"QUADROST", "ST_12", "0", "the treasury box is written as a flag, 0 when not ticked"},
    {"QUADROST", "ST_9", "", "not in the file: the column's default"},
    {"QUADROLAUT", "LAUT_14", "", "the printed flag is not in the file: the column's default"},
    {"PERCPARCELLE", "APARC_15", "0", "the heir flag is written as a flag, 0 when not set"},
    {"PERCPARCELLE", "APARC_8", "  ", "the province is kept at exactly two characters"},
    {"PERCPARCELLE", "APARC_9", "0 ", "an absent region code is 0, kept at two characters"},
    {"ANAGSOSTITUTI", "ASOST_1", "", "the file names an agent by its fiscal code only"},
};

// The agents' company codes by fiscal code.
QMap<QString, QString> agentCodes()
{
    QMap<QString, QString> codes;
    for (const QVariantMap &row : txtest::rowsOf(DATABASE, QStringLiteral("ANAGSOSTITUTI")))
        codes.insert(row.value(QStringLiteral("CFS")).toString(),
                     row.value(QStringLiteral("CODAZI")).toString());
    return codes;
}

// The rows of a table as sorted text, without the numbers the database gives; with `source`
// the fields the file does not carry take the reload's value, and the agents' company codes
// the codes the reload gave them.
QStringList dump(const QString &table, const QMap<QString, QString> &renumber = {},
                 bool source = false)
{
    QStringList out;
    for (QVariantMap row : txtest::rowsOf(DATABASE, table)) {
        if (source) {
            for (const SectionDifference &d : SECTION_DIFFERENCES)
                if (table == QLatin1String(d.table))
                    row.insert(QString::fromLatin1(d.field), QString::fromLatin1(d.reloaded));
            const QString code = row.value(QStringLiteral("CODAZI")).toString();
            if (renumber.contains(code))
                row.insert(QStringLiteral("CODAZI"), renumber.value(code));
        }
        QStringList fields;
        for (auto it = row.begin(); it != row.end(); ++it)
            if (it.key() != QLatin1String("SEQ") || table == QLatin1String("QUADROSX"))
                fields << it.key() + QLatin1Char('=') + it.value().toString();
        out << fields.join(QLatin1Char('|'));
    }
    out.sort();
    return out;
}

TEST_F(RoundTrip, SectionsAndSelfEmploymentComeBack)
{
    const QString path = writeSampleFile();
    const char *const tables[] = {"QUADROST", "QUADROSX", "QUADROLAUT", "PERCPARCELLE",
                                  "ANAGSOSTITUTI"};
    const QMap<QString, QString> sourceAgents = agentCodes();
    const QList<QVariantMap> cover = txtest::rowsOf(DATABASE, QStringLiteral("FRONTESPIZIO"));
    ASSERT_EQ(cover.size(), 1);
    // The source's rows, kept in a copy of the database file for the comparison.
    const QString copy = office.root() + QStringLiteral("/source.mdb");
    closeTables();
    CHIUDIDATABASE();
    ASSERT_TRUE(QFile::copy(office.yearDatabase(), copy));
    office.openYearDatabase();
    emptyYearDatabase();
    const reload::LoadContext loaded =
        reloadFile(path, cover[0].value(QStringLiteral("CODAZI")).toString());
    // The agents get the first free codes of the empty database.
    QMap<QString, QString> renumber;
    const QMap<QString, QString> reloadedAgents = agentCodes();
    for (auto it = sourceAgents.begin(); it != sourceAgents.end(); ++it)
        renumber.insert(it.value(), reloadedAgents.value(it.key()));
    QMap<QString, QStringList> back;
    for (const char *table : tables)
        back.insert(QString::fromLatin1(table), dump(QString::fromLatin1(table)));
    const QVariantMap reloadedCover =
        txtest::rowsOf(DATABASE, QStringLiteral("FRONTESPIZIO")).value(0);

    CHIUDIDATABASE();
    ASSERT_TRUE(QFile::remove(office.yearDatabase()));
    ASSERT_TRUE(QFile::copy(copy, office.yearDatabase()));
    office.openYearDatabase();
    for (const char *table : tables) {
        const QStringList was = dump(QString::fromLatin1(table), renumber, true);
        const QStringList now = back.value(QString::fromLatin1(table));
        QStringList missing, extra;
        for (const QString &r : was)
            if (!now.contains(r))
                missing << r;
        for (const QString &r : now)
            if (!was.contains(r))
                extra << r;
        EXPECT_TRUE(missing.isEmpty() && extra.isEmpty())
            << table << "\nmissing:\n"
            << missing.join(QLatin1Char('\n')).toStdString() << "\nextra:\n"
            << extra.join(QLatin1Char('\n')).toStdString();
    }
    // The counters: payees of self-employment counted as the cover page counts them, and the
    // marks of the sections the file carries.
    for (const char *field : {"FR_44", "FR_45", "FR_46"})
        EXPECT_EQ(reloadedCover.value(QString::fromLatin1(field)).toString(),
                  cover[0].value(QString::fromLatin1(field)).toString())
            << field;
    EXPECT_EQ(loaded.SWCARICATO, 1);
}

} // namespace
