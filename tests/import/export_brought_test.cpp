// What the export brings, gathered in one pass: each company code's records under its declarant
// and agent fiscal code, with their keys, their places in their files and their figures.
#include "export_brought.h"

#include "import_fixture.h"

#include "tests/support/temp_archive.h"

#include <gtest/gtest.h>

using namespace payroll;
using namespace txtest;

namespace {

const QString CFD_002 = QStringLiteral("11122233344");

} // namespace

// Declarations 001 and 002 of two fiscal codes; 001 presents its agent's fiscal code under two
// codes, 005 and 006, and both bring payee A. Each code's records stay its own, under its own
// declarant, whatever fiscal code they share.
TEST(ExportBroughtTest, EachCodeGetsItsOwnRecordsWithTheirFigures)
{
    TempArchive office;
    const QString folder = office.archive();
    writeCertifications(folder, {certification("005", CFD_001, CFS_005, PAYEE_A, 30000),
                                 certification("002", CFD_002, CFD_002, PAYEE_B, 1000),
                                 certification("006", CFD_001, CFS_005, PAYEE_A, 5000)});
    writeExportFile(
        folder, PARCELLE,
        {fee("001", CFD_001, CFD_001, FREE_P, 100.5), fee("002", CFD_002, CFD_002, FREE_P, 300)});
    writeExportFile(folder, QUADST,
                    {stLine("005", CFD_001, CFS_005, "200601", 50),
                     stLine("006", CFD_001, CFS_005, "200601", 40),
                     stLine("005", CFD_001, CFS_005, "200602", 60)});
    ExportRecords certifications(QUADIP1), fees(PARCELLE), lines(QUADST);
    certifications.readAll(ExportFile(QUADIP1, folder));
    fees.readAll(ExportFile(PARCELLE, folder));
    lines.readAll(ExportFile(QUADST, folder));
    ExportBrought brought;
    brought.gather(&certifications, &fees, &lines);

    struct Expected
    {
        QString codazi, cfd, cfs;
        QList<BroughtRow> rows;
        QSet<QString> employees, fees, periods;
    };
    const QString a = key16(PAYEE_A), b = key16(PAYEE_B), p = key16(FREE_P);
    const Expected cases[] = {
        {"005",
         CFD_001,
         CFS_005,
         {{"QUADROLDIP1", a, 0, {"reddito 30000,00", "ritenute 6900,00"}},
          {"QUADROST", "200601", 0, {"ritenute 50,00"}},
          {"QUADROST", "200602", 2, {"ritenute 60,00"}}},
         {a},
         {},
         {"200601", "200602"}},
        {"006",
         CFD_001,
         CFS_005,
         {{"QUADROLDIP1", a, 2, {"reddito 5000,00", "ritenute 1150,00"}},
          {"QUADROST", "200601", 1, {"ritenute 40,00"}}},
         {a},
         {},
         {"200601"}},
        {"001", CFD_001, CFD_001, {{"QUADROLAUT", p, 0, {"lordo 100,50"}}}, {}, {p}, {}},
        {"002",
         CFD_002,
         CFD_002,
         {{"QUADROLDIP1", b, 1, {"reddito 1000,00", "ritenute 230,00"}},
          {"QUADROLAUT", p, 1, {"lordo 300,00"}}},
         {b},
         {p},
         {}},
        // Nothing brought: a code under another declarant, an agent fiscal code it does not carry.
        {"005", CFD_002, CFS_005, {}, {}, {}, {}},
        {"005", CFD_001, CFD_001, {}, {}, {}, {}},
    };
    for (const Expected &e : cases) {
        const QString where = e.codazi + " " + e.cfd + " " + e.cfs;
        const Brought &got = brought.of(e.codazi, key16(e.cfd), key16(e.cfs));
        ASSERT_EQ(got.rows.size(), e.rows.size()) << where.toStdString();
        for (qsizetype i = 0; i < e.rows.size(); ++i) {
            EXPECT_EQ(got.rows[i].table, e.rows[i].table) << where.toStdString();
            EXPECT_EQ(got.rows[i].key, e.rows[i].key) << where.toStdString();
            EXPECT_EQ(got.rows[i].record, e.rows[i].record) << where.toStdString();
            EXPECT_EQ(got.rows[i].figures, e.rows[i].figures) << where.toStdString();
        }
        EXPECT_EQ(got.keys.employees, e.employees) << where.toStdString();
        EXPECT_EQ(got.keys.fees, e.fees) << where.toStdString();
        EXPECT_EQ(got.keys.periods, e.periods) << where.toStdString();
    }
    // Each company code under 001's fiscal code brings one agent fiscal code.
    EXPECT_EQ(brought.of("005", key16(CFD_001)).keys(), QStringList{key16(CFS_005)});
    EXPECT_EQ(brought.of("001", key16(CFD_001)).keys(), QStringList{key16(CFD_001)});

    // A file not given brings nothing: the certifications are left out when a part is missing.
    brought.gather(nullptr, &fees, &lines);
    EXPECT_TRUE(brought.of("005", key16(CFD_001), key16(CFS_005)).keys.employees.isEmpty());
    EXPECT_EQ(brought.of("005", key16(CFD_001), key16(CFS_005)).rows.size(), 2);
}
