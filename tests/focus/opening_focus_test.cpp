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
#include "fieldmap/frm_mappatura.h"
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

QString pad16(const char *code)
{
    return QString::fromLatin1(code).leftJustified(16, u' ');
}

void seedOffice(TempArchive &office)
{
    office.openYearDatabase();
    DATABASE.execute(QStringLiteral("INSERT INTO FRONTESPIZIO (CODAZI, CFD, FR_3) VALUES (?, ?, ?)"),
                     {QStringLiteral("001"), pad16("01234567897"), QStringLiteral("ALFA SRL")});
    CHIUDIDATABASE();
}

template <class Window> std::unique_ptr<QWidget> loaded()
{
    auto window = std::make_unique<Window>();
    window->load();
    window->show();
    return window;
}

template <class Window> std::unique_ptr<QWidget> formLoaded()
{
    static platform::RecordingPrinter printer;
    platform::setPrinter(&printer);
    auto window = std::make_unique<Window>();
    window->Form_Load();
    window->show();
    return window;
}

struct Opening
{
    const char *program;
    std::function<std::unique_ptr<QWidget>()> start;
};

TEST(OpeningProbe, Probe)
{
    const Opening programs[] = {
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
        {"txfeedin", formLoaded<ACQUISIZ>},
        {"txpickin", formLoaded<ACQUISIZSEL>},
        {"txprint", formLoaded<STPLASER>},
        {"txprintchk", formLoaded<STPLASQU>},
        {"txreload", loaded<SUPRICAR>},
        {"txsendprev", loaded<utilities::RECMAGN>},
        {"txfeesprev", loaded<utilities::RECPARC>},
        {"txbranch", loaded<utilities::FILIALI>},
        {"txfieldmap", formLoaded<fieldmap::FrmMappatura>},
    };
    for (const Opening &p : programs) {
        TempArchive office;
        seedOffice(office);
        const ChildResult r = runInChild([&p] {
            auto window = p.start();
            QApplication::setActiveWindow(window.get());
            QTest::qWaitForWindowActive(window.get());
            QWidget *focus = QApplication::focusWidget();
            fprintf(stderr, "PROBE %s focus=%s shows=%d\n", p.program,
                    focus ? qPrintable(focus->objectName()) : "(none)",
                    focus ? int(focus::showsFocus(focus)) : -1);
            window->grab().save(QStringLiteral("/tmp/open_%1.png").arg(QString::fromLatin1(p.program)));
        }, {1, 1, 1, 1});
        fprintf(stderr, "PROBE %s boxes=%d\n", p.program, int(r.boxes.size()));
    }
}

} // namespace
