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
