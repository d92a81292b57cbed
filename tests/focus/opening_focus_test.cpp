// Where the focus is as each program of the suite opens: on a control in sight and open to the
// clerk, marked, so that his first key acts where he sees it.

#include "acquisiz_window.h"
#include "agents/anagsost.h"
#include "branch/branch_window.h"
#include "check/stplasqu_window.h"
#include "common.h"
#include "compatta_window.h"
#include "empl/qualadip.h"
#include "fees/anagparc.h"
#include "focus_driver.h"
#include "freel/qualaut.h"
#include "frontespizio_window.h"
#include "payees/anagperc.h"
#include "pickin_window.h"
#include "platform/printer.h"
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

#include <cstdio>
#include <memory>

namespace {

using namespace txtest;
using namespace txtest::focus;

void seedOffice(TempArchive &office)
{
    office.openYearDatabase();
    DATABASE.execute(
        QStringLiteral("INSERT INTO FRONTESPIZIO (CODAZI, CFD, FR_3) VALUES (?, ?, ?)"),
        {QStringLiteral("001"), pad16("01234567897"), QStringLiteral("ALFA SRL")});
    CHIUDIDATABASE();
}

// Each program opened on a small office: its first control shows its mark, and the next keys act
// on what is shown. A list holds the focus with no line current: none is chosen yet. A registry
// opens on its list rather than on "Uscita", which Space would press.
const std::vector<FocusCase> cases = {
    {"txcover", formLoaded<FRONTESPIZIO>, {}, {}, "List1", nullptr, {press(Qt::Key_Tab)}},
    {"txagents", loaded<registries::ANAGSOST>, {}, {}, "List1", nullptr, {press(Qt::Key_Down)}},
    {"txsender", loaded<registries::ANAGFORN>, {}, {}, "List1", nullptr, {press(Qt::Key_Down)}},
    {"txpayees", loaded<registries::ANAGPERC>, {}, {}, "List1", nullptr, {press(Qt::Key_Down)}},
    {"txfees", loaded<registries::ANAGPARC>, {}, {}, "List1", nullptr, {press(Qt::Key_Down)}},
    {"txempl", loaded<empl::QUALADIP>, {}, {}, "Option3_0", nullptr, {press(Qt::Key_Tab)}},
    {"txfreel", loaded<freel::QUALAUT>, {}, {}, "List1", nullptr, {press(Qt::Key_Tab)}},
    {"txsheetst", formLoaded<QUADROST>, {}, {}, "List1", nullptr, {press(Qt::Key_Tab)}},
    {"txsheetsx", formLoaded<QUADROSX>, {}, {}, "List1", nullptr, {press(Qt::Key_Tab)}},
    {"txsend", loaded<SUPMAGNE>, {}, {}, "List1", nullptr, {press(Qt::Key_Tab)}},
    {"txfeedin", formLoaded<ACQUISIZ>, {}, {}, "cmduscita_1", nullptr, {press(Qt::Key_Tab)}},
    {"txreload", loaded<SUPRICAR>, {}, {}, "Text1", nullptr, {press(Qt::Key_Tab)}},
    {"txbranch", loaded<utilities::FILIALI>, {}, {}, "List1", nullptr, {press(Qt::Key_Tab)}},
    {"txhub, the compaction window",
     loaded<COMPATTA>,
     {},
     {},
     "cmduscita_1",
     nullptr,
     {press(Qt::Key_Tab)}},
};

TEST(OpeningFocusTest, EachProgramOpensWithTheFocusMarkedOnAControlInSight)
{
    runCases(cases, seedOffice);
}

} // namespace
