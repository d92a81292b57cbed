// A telematic file written from an office filled by the payroll import: every record of the
// file is whole, every field slot well formed with a code of its record's layout, and the file
// holds the declaration's parts in order.

#include "written_office.h"

namespace {

class ImportedOffice : public txtest::WrittenOffice
{
};

TEST_F(ImportedOffice, TheFileOfEveryPartPassesTheRecordReader)
{
    const QString path = writeSampleFile();
    ASSERT_EQ(SWGENERATO, 1);

    const QStringList records = txtest::readTelematicFile(path);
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
