/*
 * Holds the one list of programs with the way each window is started, and walks it for checks that
 * must hold in all of them. For each program the walk seeds an office, starts the window in a
 * child process, runs the caller's check there and reports the child's failures in the parent
 * test.
 */
#include "every_program.h"

#include "agents/anagsost.h"
#include "branch/branch_window.h"
#include "check/stplasqu_window.h"
#include "empl/qualadip.h"
#include "fees/anagparc.h"
#include "fieldmap/frm_mappatura.h"
#include "focus_driver.h"
#include "freel/qualaut.h"
#include "frontespizio_window.h"
#include "payees/anagperc.h"
#include "pickin_window.h"
#include "prev/recovery_window.h"
#include "print/stplaser_window.h"
#include "sender/anagforn.h"
#include "st/quadrost_window.h"
#include "supmagne_window.h"
#include "supricar_window.h"
#include "sx/quadrosx_window.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_archive.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

namespace txtest::focus {

namespace {

// Only makes the window and shows it, with no other step on the way.
template <class Window> std::unique_ptr<QWidget> built()
{
    auto window = std::make_unique<Window>();
    window->show();
    return window;
}

} // namespace

const std::vector<Program> &everyProgram()
{
    // Made at the first call and kept until the process ends, so the reference handed out stays
    // valid. The names also go into picture names, and one test compares them with "txbranch".
    static const std::vector<Program> programs = {
        {"txcover", formLoaded<FRONTESPIZIO>},
        {"txagents", loaded<registries::ANAGSOST>},
        {"txsender", loaded<registries::ANAGFORN>},
        {"txpayees", loaded<registries::ANAGPERC>},
        {"txfees", loaded<registries::ANAGPARC>},
        {"txempl", loaded<empl::QUALADIP>},
        {"txfreel", loaded<freel::QUALAUT>},
        {"txsheetst", formLoaded<QUADROST>},
        {"txsheetsx", formLoaded<QUADROSX>},
        {"txsend", loaded<SUPMAGNE>},
        {"txpickin", formLoaded<ACQUISIZSEL>},
        {"txreload", loaded<SUPRICAR>},
        {"txprint", formLoaded<STPLASER>},
        {"txprintchk", formLoaded<STPLASQU>},
        {"txbranch", loaded<utilities::FILIALI>},
        // Last year's database is not needed for a look at the window.
        {"txsendprev", built<utilities::RECMAGN>},
        {"txfeesprev", built<utilities::RECPARC>},
        {"txfieldmap", formLoaded<fieldmap::FrmMappatura>},
    };
    return programs;
}

void lookAtEveryProgram(const std::function<void(const char *what, QWidget &window)> &look)
{
    for (const Program &program : everyProgram()) {
        SCOPED_TRACE(program.what);
        // A new office at each turn keeps what one program writes from the next.
        TempArchive office;
        seedProgramOffice(office);
        // A failed ASSERT in here leaves only this lambda; the loop still goes on to the next
        // program.
        const ChildResult r = runInChild([&] {
            std::unique_ptr<QWidget> window = program.start();
            ASSERT_NE(window, nullptr);
            QApplication::setActiveWindow(window.get());
            ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
            look(program.what, *window);
        });
        EXPECT_TRUE(r.returned);
        EXPECT_TRUE(r.failures.isEmpty()) << r.failures.toStdString();
    }
}

} // namespace txtest::focus
