// The benchmarks' generated office is an office txcover itself accepts: every cover page it
// generates passes the window's checks before a store.

#include "cover_window_fixture.h"
#include "full_import.h"
#include "office_generator.h"

#include <QTemporaryDir>

namespace covertest {
namespace {

using GeneratedOfficeTest = CoverWindowTest;

// Writes a small generated export to a temporary folder, imports it into the fixture's database,
// then opens each declaration in the window's list and runs the window's check on it, expecting
// SWESITO at 0 and no dialog.
TEST_F(GeneratedOfficeTest, EveryGeneratedCoverPagePassesTheWindowsChecks)
{
    QTemporaryDir exports;
    ASSERT_TRUE(exports.isValid());
    bench::OfficeSize size = bench::OfficeSize().part(100);
    size.payeesPerCompany = 2;
    size.stLinesPerCompany = 1;
    bench::writeOfficeExport(exports.path(), size);
    {
        payroll::FullImport import(DATABASE, exports.path());
        ASSERT_TRUE(import.problems().isEmpty()) << import.problems().join(u'\n').toStdString();
        payroll::ImportListener quiet;
        import.run(quiet);
    }
    refreshList();
    const QStringList declarations = lines(w().List1());
    // Only a lower bound, since heading lines are in the list too; the exact count is compared
    // after the loop.
    ASSERT_GE(declarations.size(), size.companies);
    int checked = 0;
    for (const QString &line : declarations) {
        const QString codazi = line.section(u' ', 0, 0);
        if (codazi.size() != 3 || lineOf(codazi) <= 0)
            continue; // the list's heading lines
        SCOPED_TRACE(codazi.toStdString());
        openDeclaration(codazi);
        // Drops dialogs shown while opening this page or checking an earlier one, so that any
        // found below come from this check.
        office.dialogs.clear();
        w().CONTROLLOCAMPI();
        EXPECT_EQ(SWESITO, 0);
        EXPECT_TRUE(office.dialogs.shown().isEmpty())
            << office.dialogs.last().text.toStdString();
        refreshList();
        ++checked;
    }
    // Without this, a loop that skipped every line as a heading would pass with no page checked.
    EXPECT_EQ(checked, size.companies);
}

} // namespace
} // namespace covertest
