// A telematic file written from an office filled by the payroll import: every record of the
// file is whole, every field slot well formed with a code of its record's layout, and the file
// holds the declaration's parts in order.

#include "file_writer.h"
#include "full_import.h"
#include "import_fixture.h"
#include "staging_fixture.h"

#include <QDir>

namespace {

class ImportedOffice : public txtest::StagingTest
{
};

TEST_F(ImportedOffice, TheFileOfEveryPartPassesTheRecordReader)
{
    txtest::writeSampleExport(office.archive());
    {
        payroll::FullImport import(DATABASE, office.archive());
        ASSERT_TRUE(import.problems().isEmpty());
        payroll::ImportListener quiet;
        import.run(quiet);
    }
    RSANAFORNMAGNETICO = DATABASE.openTable(QStringLiteral("ANAFORNMAGNETICO"));
    RSANAFORNMAGNETICO.setIndex(QStringLiteral("CHIAVE"));
    db::Recordset cover =
        DATABASE.openQuery(QStringLiteral("SELECT CODAZI, CFD FROM FRONTESPIZIO"));
    ASSERT_FALSE(cover.eof());
    const QString declaration = cover.text(QStringLiteral("CODAZI")) + QStringLiteral(" ") +
                                cover.text(QStringLiteral("CFD")).leftJustified(16) +
                                QStringLiteral(" SOCIETA");
    cover.close();

    PartChoices parts{true, true, true, true, true, 1};
    stage(parts, declaration);
    ASSERT_EQ(SWGENERATO, 1);

    const QString folder = office.archive() + QStringLiteral("/invii/");
    QDir().mkpath(folder);
    DIRDESTINAZIONE = folder;
    MAXRECORD = 7892;
    NUMEROFILECORRENTE = 1;
    TIPOFORNITORE = QStringLiteral("01");
    FileWriterContext context;
    context.declarations = {declaration};
    context.caption = QStringLiteral("txsend");
    office.dialogs.answer(platform::vbOK);
    ASSERT_TRUE(CREAFILEMOD770(context));

    const QStringList records = txtest::readTelematicFile(folder + QStringLiteral("MOD77007.001"));
    ASSERT_GE(records.size(), 4);
    EXPECT_EQ(records.first().at(0), QLatin1Char('A'));
    EXPECT_EQ(records.at(1).at(0), QLatin1Char('B'));
    EXPECT_EQ(records.last().at(0), QLatin1Char('Z'));
    QString types;
    for (const QString &r : records.mid(2, records.size() - 3)) {
        types += r.at(0);
        txtest::expectWellFormed(r);
    }
    // Section ST of the declarant and its agent, two employee payees of the declarant and the
    // agent's, the self-employed payee of the declarant and the agent's.
    EXPECT_EQ(types, QStringLiteral("EEGGGHH"));
    const auto g = txtest::fieldsOf(records.mid(2 + 2, 3));
    EXPECT_TRUE(g.contains(QStringLiteral("DB002001")) == false);
    EXPECT_EQ(g.value(QStringLiteral("DA000000")).trimmed(), txtest::CFS_005);
}

} // namespace
