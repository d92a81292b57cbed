// A certification written by the payroll importer opens on the pages as it was imported.
#include "common.h"
#include "empl/qualadip.h"
#include "employee_certifications.h"
#include "tests/import/import_fixture.h"
#include "tests/support/list_driver.h"
#include "tests/support/temp_archive.h"
#include "ui/entry_box.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

using namespace txtest;

// Takes a payroll file through the importer into the archive and then opens the result in the
// window as a user would, by company, payee and certification. It checks that the two sides agree
// on how values are stored.
TEST(ImportedCertification, OpensWithoutErrorAndShowsItsValues)
{
    TempArchive office;
    office.openYearDatabase();
    DATABASE.execute("INSERT INTO FRONTESPIZIO (CODAZI, CFD, FR_3) VALUES ('001', ?, 'ALFA')",
                     {key16(CFD_001)});
    DATABASE.execute("INSERT INTO PERCETTORI (CODAZI, CFP, PERC_1, PERC_2, PERC_11) VALUES "
                     "('001', ?, 'ROSSI', 'MARIO', 'D')",
                     {key16(PAYEE_A)});
    Certification c = certification("001", CFD_001, CFD_001, PAYEE_A, 1234.5);
    writeCertifications(office.archive(), {c});
    payroll::EmployeeCertificationFiles files(office.archive());
    ASSERT_EQ(payroll::importEmployeeCertifications(DATABASE, files), 1);
    // The importer's connection is closed before the window is loaded.
    CHIUDIDATABASE();

    empl::QUALADIP window;
    window.load();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    auto *list1 = window.findChild<QListWidget *>("List1");
    doubleClickLine(list1, lineStarting(list1, "001 "));
    auto *list2 = window.findChild<QListWidget *>("List2");
    clickLine(list2, lineStarting(list2, "001 " + key16(PAYEE_A)));
    auto *list3 = window.findChild<QListWidget *>("List3");
    ASSERT_EQ(list3->count(), 2);
    doubleClickLine(list3, 1);
    EXPECT_TRUE(office.dialogs.shown().isEmpty());
    EXPECT_EQ(window.visiblePage(), 0);
    // The 1234.5 given to the importer appears with a decimal comma and two decimals.
    EXPECT_EQ(window.text(1, 1)->text(), "1234,50");
    // Ten characters are a full dd/mm/yyyy; the date itself is not compared.
    EXPECT_EQ(window.text(2, 6)->text().size(), 10);
    // Opening alone must not mark the certification as changed.
    EXPECT_EQ(SWVARIAZ, 0);
}
