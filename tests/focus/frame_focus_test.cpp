// Where the focus goes when a frame closes under the clerk's hands, in every program that lays a
// frame over a list: the insert and fiscal-code change frames of the registries and of the cover
// page, the line boxes of sections ST and SX, and the look-up of the agents' insert frame left
// with Esc.
// The clerk keeps working from the keyboard: the next key must do what he expects where he sees
// the focus, and nothing he never did may count as done.

#include "agents/anagsost.h"
#include "common.h"
#include "fees/anagparc.h"
#include "frontespizio_window.h"
#include "payees/anagperc.h"
#include "platform/dialogs.h"
#include "sender/anagforn.h"
#include "st/quadrost_window.h"
#include "sx/quadrosx_window.h"
#include "tests/support/child_process.h"
#include "tests/support/list_driver.h"
#include "tests/support/temp_archive.h"

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QListWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace txtest;

enum class Program { Agents, Sender, Payees, Fees, Cover, SectionSt, SectionSx };

// One thing the clerk does.
struct Step
{
    enum Kind { Click, ClickLine, DoubleClickLine, Type, Key } kind;
    // The control clicked or typed into, or the list whose line is clicked.
    const char *control = nullptr;
    // The start of the line clicked, or the text typed.
    const char *text = nullptr;
    // The key pressed where the focus is.
    Qt::Key key = Qt::Key_unknown;
};

Step click(const char *control)
{
    return {Step::Click, control};
}
Step clickLine(const char *list, const char *start)
{
    return {Step::ClickLine, list, start};
}
Step doubleClickLine(const char *list, const char *start)
{
    return {Step::DoubleClickLine, list, start};
}
Step type(const char *box, const char *text)
{
    return {Step::Type, box, text};
}
Step press(Qt::Key key)
{
    return {Step::Key, nullptr, nullptr, key};
}

// Every insertion banner begins with dashes, and no other line does.
constexpr const char *BANNER = "-";
constexpr const char *PAYEE_CF = "RSSMRA70E21F205F";
constexpr const char *FEE_PAYEE_CF = "VRDLGU60A01H501X";

struct FocusCase
{
    const char *what;
    Program program;
    std::vector<Step> reach;   // from the program's start to the frame open
    std::vector<Step> gesture; // what closes it
    const char *focus;         // the control that then holds the focus
    const char *current;       // the start of the current line of a list that holds it; null: none
    std::vector<Step> next;    // what the clerk does next
    const char *message;       // the one box that answers it; none when null
};

QString pad16(const char *code)
{
    return QString::fromLatin1(code).leftJustified(16, u' ');
}

// A declaration (001) with an agent it presents (010) and an employee payee, a self-employed
// payee and a sender: one line for every list the frames lie over.
void seedOffice(TempArchive &office)
{
    office.openYearDatabase();
    const auto insert = [](const char *sql, const QVariantList &values) {
        DATABASE.execute(QString::fromLatin1(sql), values);
    };
    insert("INSERT INTO FRONTESPIZIO (CODAZI, CFD, FR_3) VALUES (?, ?, ?)",
           {QStringLiteral("001"), pad16("01234567897"), QStringLiteral("ALFA SRL")});
    insert("INSERT INTO ANAGSOSTITUTI (CODAZI, CFS, ASOST_1, ASOST_10) VALUES (?, ?, ?, ?)",
           {QStringLiteral("010"), pad16("12345678903"), QStringLiteral("BETA SRL"),
            QStringLiteral("001")});
    insert(
        "INSERT INTO PERCETTORI (CODAZI, CFP, PERC_1, PERC_2) VALUES (?, ?, ?, ?)",
        {QStringLiteral("001"), pad16(PAYEE_CF), QStringLiteral("ROSSI"), QStringLiteral("MARIO")});
    insert("INSERT INTO PERCPARCELLE (CFP, APARC_1, APARC_2) VALUES (?, ?, ?)",
           {pad16(FEE_PAYEE_CF), QStringLiteral("VERDI"), QStringLiteral("LUIGI")});
    insert("INSERT INTO ANAFORNMAGNETICO (CODFORNITORE, FORN_1, FORN_2) VALUES (?, ?, ?)",
           {QStringLiteral("001"), QStringLiteral("1"), QStringLiteral("ROSSI")});
    CHIUDIDATABASE();
}

// The program's window, loaded as the program loads it.
std::unique_ptr<QWidget> start(Program program)
{
    const auto registry = [](auto window) {
        window->load();
        return std::unique_ptr<QWidget>(std::move(window));
    };
    switch (program) {
    case Program::Agents:
        return registry(std::make_unique<registries::ANAGSOST>());
    case Program::Sender:
        return registry(std::make_unique<registries::ANAGFORN>());
    case Program::Payees:
        return registry(std::make_unique<registries::ANAGPERC>());
    case Program::Fees:
        return registry(std::make_unique<registries::ANAGPARC>());
    case Program::Cover: {
        auto window = std::make_unique<FRONTESPIZIO>();
        window->Form_Load();
        window->show();
        return window;
    }
    case Program::SectionSt: {
        auto window = std::make_unique<QUADROST>();
        window->Form_Load();
        window->show();
        return window;
    }
    case Program::SectionSx: {
        auto window = std::make_unique<QUADROSX>();
        window->Form_Load();
        window->show();
        return window;
    }
    }
    return nullptr;
}

template <class T> T *control(QWidget &window, const char *name)
{
    T *found = window.findChild<T *>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// Whether the clerk can see where the focus is: the control looks otherwise with it than without.
bool showsFocus(QWidget *control)
{
    const QImage focused = control->grab().toImage();
    control->clearFocus();
    const QImage unfocused = control->grab().toImage();
    control->setFocus(Qt::OtherFocusReason);
    return focused != unfocused;
}

void run(QWidget &window, const std::vector<Step> &steps)
{
    for (const Step &step : steps) {
        switch (step.kind) {
        case Step::Click: {
            auto *button = control<QAbstractButton>(window, step.control);
            ASSERT_TRUE(button && button->isVisible() && button->isEnabled()) << step.control;
            QTest::mouseClick(button, Qt::LeftButton);
            break;
        }
        case Step::ClickLine:
        case Step::DoubleClickLine: {
            auto *list = control<QListWidget>(window, step.control);
            ASSERT_TRUE(list && list->isVisible()) << step.control;
            const int row = lineStarting(list, QString::fromLatin1(step.text));
            ASSERT_GE(row, 0);
            if (step.kind == Step::ClickLine)
                txtest::clickLine(list, row);
            else
                txtest::doubleClickLine(list, row);
            break;
        }
        case Step::Type: {
            auto *box = control<QWidget>(window, step.control);
            ASSERT_TRUE(box && box->isVisible() && box->isEnabled()) << step.control;
            QTest::mouseClick(box, Qt::LeftButton);
            QTest::keyClicks(box, QString::fromLatin1(step.text));
            break;
        }
        case Step::Key: {
            QWidget *focus = QApplication::focusWidget();
            ASSERT_NE(focus, nullptr) << "no control holds the focus";
            QTest::keyClick(focus, step.key);
            break;
        }
        }
    }
}

const FocusCase cases[] = {
    {"txagents, insert frame, Annulla",
     Program::Agents,
     {doubleClickLine("List1", BANNER)},
     {click("CmdInserimento_1")},
     "List1",
     BANNER,
     {press(Qt::Key_Space)},
     nullptr},
    {"txagents, fiscal-code change, Annulla",
     Program::Agents,
     {clickLine("List1", "010 "), click("CmdCambia")},
     {click("CmdAnnullaCF")},
     "List1",
     "010 ",
     {press(Qt::Key_Space)},
     nullptr},
    {"txsender, insert frame, Annulla",
     Program::Sender,
     {doubleClickLine("List1", BANNER)},
     {click("CmdInserimento_1")},
     "List1",
     BANNER,
     {press(Qt::Key_Space)},
     nullptr},
    {"txpayees, insert frame, Annulla",
     Program::Payees,
     {doubleClickLine("List1", "001 "), doubleClickLine("List2", BANNER)},
     {click("CmdInserimento_1")},
     "List2",
     BANNER,
     {press(Qt::Key_Space)},
     nullptr},
    {"txpayees, fiscal-code change, Annulla",
     Program::Payees,
     {doubleClickLine("List1", "001 "), clickLine("List2", "001 RSSMRA"), click("CmdCambia")},
     {click("CmdAnnullaCF")},
     "List2",
     "001 RSSMRA",
     {press(Qt::Key_Space)},
     nullptr},
    {"txfees, insert frame, Annulla",
     Program::Fees,
     {doubleClickLine("List1", BANNER)},
     {click("CmdInserimento_1")},
     "List1",
     BANNER,
     {press(Qt::Key_Space)},
     nullptr},
    {"txfees, fiscal-code change, Annulla",
     Program::Fees,
     {clickLine("List1", FEE_PAYEE_CF), click("CmdCambia")},
     {click("CmdAnnullaCF")},
     "List1",
     FEE_PAYEE_CF,
     {press(Qt::Key_Space)},
     nullptr},
    {"txcover, insert frame, Annulla",
     Program::Cover,
     {doubleClickLine("List1", BANNER)},
     {click("CmdInserimento_1")},
     "List1",
     BANNER,
     {press(Qt::Key_Space)},
     nullptr},
    {"txcover, fiscal-code change, Annulla",
     Program::Cover,
     {clickLine("List1", "001 "), click("CmdCambia")},
     {click("CmdAnnullaCF")},
     "List1",
     "001 ",
     {press(Qt::Key_Space)},
     nullptr},
    {"txsheetst, new line, Ritorna lista ritenute operate",
     Program::SectionSt,
     {doubleClickLine("List1", "001 "), doubleClickLine("List2", BANNER)},
     {click("cmdselprec_0")},
     "List2",
     nullptr,
     {press(Qt::Key_Space), press(Qt::Key_Down), press(Qt::Key_Space)},
     nullptr},
    {"txsheetsx, a line's amounts, Annulla inserimento/variazione rigo",
     Program::SectionSx,
     {doubleClickLine("List1", "001 "), doubleClickLine("List2", "SX6 ")},
     {click("Cmdannulla")},
     "List2",
     nullptr,
     {press(Qt::Key_Space), press(Qt::Key_Down), press(Qt::Key_Space)},
     nullptr},
    // The linked-code box was never entered by the clerk: the pop-up put him back in it.
    {"txagents, insert frame, Esc in the linked-code look-up, then Tab",
     Program::Agents,
     {doubleClickLine("List1", BANNER), type("TEXTAZI", "030"), type("TEXTCF", "00000010215"),
      type("TextCOGNO", "DELTA"), click("CMDAPRILIST_3")},
     {press(Qt::Key_Escape), press(Qt::Key_Tab)},
     "CMDAPRILIST_3",
     nullptr,
     {click("CmdInserimento_0")},
     "Inserire Cod. Azienda collegata"},
};

TEST(FrameFocusTest, AFrameClosedUnderTheClerksHandsLeavesTheFocusWhereHeExpectsIt)
{
    for (const FocusCase &row : cases) {
        SCOPED_TRACE(row.what);
        TempArchive office;
        seedOffice(office);
        QList<int> answers;
        if (row.message)
            answers << platform::vbOK;
        const ChildResult r = runInChild(
            [&row] {
                std::unique_ptr<QWidget> window = start(row.program);
                ASSERT_NE(window, nullptr);
                QApplication::setActiveWindow(window.get());
                ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
                run(*window, row.reach);
                run(*window, row.gesture);
                QWidget *focus = QApplication::focusWidget();
                ASSERT_NE(focus, nullptr) << "no control holds the focus";
                EXPECT_EQ(focus->objectName().toStdString(), row.focus);
                EXPECT_TRUE(focus->isVisible() && focus->isEnabled())
                    << focus->objectName().toStdString() << " is out of sight";
                // A list keeps its current line as it was, and makes none current when it had
                // none; the clerk sees where the focus is wherever there is a line to mark.
                auto *list = qobject_cast<QListWidget *>(focus);
                if (list && !row.current)
                    EXPECT_EQ(list->currentItem(), nullptr);
                if (list && row.current)
                    EXPECT_TRUE(list->currentItem() && list->currentItem()->text().startsWith(
                                                           QString::fromLatin1(row.current)));
                if (!list || row.current)
                    EXPECT_TRUE(showsFocus(focus)) << row.focus << " shows no focus";
                run(*window, row.next);
                EXPECT_TRUE(window->isVisible());
            },
            answers);
        EXPECT_FALSE(r.ended) << "the program ended";
        EXPECT_TRUE(r.returned);
        EXPECT_TRUE(r.failures.isEmpty());
        std::vector<std::string> shown;
        for (const Box &box : r.boxes)
            shown.push_back(box.text.toStdString());
        EXPECT_EQ(shown,
                  row.message ? std::vector<std::string>{row.message} : std::vector<std::string>());
    }
}

} // namespace
