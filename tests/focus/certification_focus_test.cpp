// Where the focus goes when the certification and section programs hide, disable or empty what
// holds it: choosing a declaration, closing a line, storing or deleting one, going back to the
// declaration list, and the payment-reason look-up of the self-employment page.
// The clerk keeps working from the keyboard: the next key must act on what he sees, on the line
// he worked on, and nothing he never did may count as done.

#include "common.h"
#include "empl/qualadip.h"
#include "focus_driver.h"
#include "freel/qualaut.h"
#include "platform/dialogs.h"
#include "st/quadrost_window.h"
#include "sx/quadrosx_window.h"
#include "tests/support/temp_archive.h"
#include "ui/check_box.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace txtest;
using namespace txtest::focus;

constexpr const char *CFD_001 = "01234567897";
constexpr const char *CFS_010 = "12345678903";
constexpr const char *ROSSI = "RSSMRA70E21F205F";
constexpr const char *BIANCHI = "BNCGNN60C03F205D";
constexpr const char *VERDI = "VRDLGU60A01H501X";

// Declarations 001 and 002; agent 010 presented by 001. Employee payees ROSSI (001, two
// certifications) and BIANCHI (010); the self-employed payee VERDI with one certification of 001's
// own; two section ST lines of 001, each complete enough to be stored again.
void seedOffice(TempArchive &office)
{
    office.openYearDatabase();
    const QString cfd = pad16(CFD_001);
    insert("INSERT INTO FRONTESPIZIO (CODAZI, CFD, FR_3, FR_43, FR_64, FR_71) VALUES (?, ?, ?, "
           "'1', '1', '1')",
           {QStringLiteral("001"), cfd, QStringLiteral("ALFA SRL")});
    insert("INSERT INTO FRONTESPIZIO (CODAZI, CFD, FR_3) VALUES (?, ?, ?)",
           {QStringLiteral("002"), pad16("02345678901"), QStringLiteral("GAMMA SRL")});
    insert(
        "INSERT INTO ANAGSOSTITUTI (CODAZI, CFS, ASOST_1, ASOST_10) VALUES (?, ?, ?, ?)",
        {QStringLiteral("010"), pad16(CFS_010), QStringLiteral("BETA SRL"), QStringLiteral("001")});
    insert("INSERT INTO PERCETTORI (CODAZI, CFP, PERC_1, PERC_2, PERC_11) VALUES (?, ?, ?, ?, ?)",
           {QStringLiteral("001"), pad16(ROSSI), QStringLiteral("ROSSI"), QStringLiteral("MARIO"),
            QStringLiteral("D")});
    insert("INSERT INTO PERCETTORI (CODAZI, CFP, PERC_1, PERC_2, PERC_11) VALUES (?, ?, ?, ?, ?)",
           {QStringLiteral("010"), pad16(BIANCHI), QStringLiteral("BIANCHI"),
            QStringLiteral("GIANNI"), QStringLiteral("D")});
    for (int n = 0; n < 2; ++n) {
        insert("INSERT INTO QUADROLDIP1 (CODAZI, CFD, CFS, CFP) VALUES (?, ?, ?, ?)",
               {QStringLiteral("001"), cfd, cfd, pad16(ROSSI)});
        const QVariant seq = DATABASE.scalar(QStringLiteral("SELECT max(SEQ) FROM QUADROLDIP1"));
        for (const char *table : {"QUADROLDIP2", "QUADROLDIP3", "QUADROLDIP4"})
            DATABASE.execute(QStringLiteral("INSERT INTO ") + QString::fromLatin1(table) +
                                 QStringLiteral(" (CODAZI, CFD, CFS, CFP, SEQ) VALUES (?, ?, ?, ?, "
                                                "?)"),
                             {QStringLiteral("001"), cfd, cfd, pad16(ROSSI), seq});
    }
    insert("INSERT INTO PERCPARCELLE (CFP, APARC_1, APARC_2) VALUES (?, ?, ?)",
           {pad16(VERDI), QStringLiteral("VERDI"), QStringLiteral("LUIGI")});
    insert("INSERT INTO QUADROLAUT (CODAZI, CFD, CFS, CFP, LAUT_1, LAUT_2, LAUT_4) VALUES (?, ?, "
           "?, ?, 'A', '2006', 100)",
           {QStringLiteral("001"), cfd, cfd, pad16(VERDI)});
    for (const char *period : {"200611", "200612"})
        insert("INSERT INTO QUADROST (CODAZI, CFD, CFS, ST_1, ST_2, ST_10, ST_14) VALUES (?, ?, ?, "
               "?, 100, '1001', '20070116')",
               {QStringLiteral("001"), cfd, cfd, QString::fromLatin1(period)});
    CHIUDIDATABASE();
}

const auto Employees = loaded<empl::QUALADIP>;
const auto SelfEmployed = loaded<freel::QUALAUT>;
const auto SectionSt = formLoaded<QUADROST>;
const auto SectionSx = formLoaded<QUADROSX>;

// The hidden declaration list kept its line: no key reached it unseen.
std::function<void(QWidget &)> declarationStill(const char *start)
{
    return [start](QWidget &window) {
        auto *list = window.findChild<QListWidget *>(QStringLiteral("List1"));
        ASSERT_NE(list, nullptr);
        ASSERT_NE(list->currentItem(), nullptr);
        EXPECT_TRUE(list->currentItem()->text().startsWith(QString::fromLatin1(start)))
            << list->currentItem()->text().toStdString();
    };
}

// The look-up of the payment reason is put away.
void lookUpClosed(QWidget &window)
{
    auto *frame = window.findChild<QWidget *>(QStringLiteral("Framecodif"));
    ASSERT_NE(frame, nullptr);
    EXPECT_FALSE(frame->isVisible());
}

const std::string rossi = std::string("001 ") + ROSSI;
const std::string bianchi = std::string("010 ") + BIANCHI;
const std::string verdi = std::string("001 ") + VERDI;
const std::string verdiOfAgent = std::string("010 ") + VERDI;

const std::vector<FocusCase> cases = {
    // Choosing a declaration hides the list that holds the focus.
    {"txsheetst, double click on a declaration",
     SectionSt,
     {},
     {doubleClickLine("List1", "001 ")},
     "List2",
     nullptr,
     {press(Qt::Key_Space), press(Qt::Key_Down), press(Qt::Key_Tab)},
     {},
     {},
     declarationStill("001 ")},
    {"txempl, double click on a declaration",
     Employees,
     {},
     {doubleClickLine("List1", "001 ")},
     "List2",
     nullptr,
     {press(Qt::Key_Space), press(Qt::Key_Down), press(Qt::Key_Tab)},
     {},
     {},
     declarationStill("001 ")},
    {"txfreel, double click on a declaration",
     SelfEmployed,
     {},
     {doubleClickLine("List1", "001 ")},
     "List2",
     nullptr,
     {press(Qt::Key_Space), press(Qt::Key_Down), press(Qt::Key_Tab)},
     {},
     {},
     declarationStill("001 ")},

    // A line closes: the list of lines, rebuilt or cleared, takes the focus with no line chosen.
    {"txsheetst, an existing line, Ritorna lista ritenute operate",
     SectionSt,
     {doubleClickLine("List1", "001 "), doubleClickLine("List2", "Riga numero 00000002")},
     {click("cmdselprec_0")},
     "List2",
     nullptr,
     {press(Qt::Key_Space), press(Qt::Key_Down), press(Qt::Key_Space)}},
    {"txsheetst, an existing line stored",
     SectionSt,
     {doubleClickLine("List1", "001 "), doubleClickLine("List2", "Riga numero 00000002")},
     {click("cmdmemorizza")},
     "List2",
     nullptr,
     {press(Qt::Key_Space), press(Qt::Key_Down), press(Qt::Key_Space)}},
    {"txsheetst, a new line stored takes its place in the list",
     SectionSt,
     {doubleClickLine("List1", "001 "), doubleClickLine("List2", BANNER), type("Text1_0", "10"),
      type("Text1_1", "2006"), type("Text1_2", "50"), type("Text1_10", "1040")},
     {click("cmdmemorizza")},
     "List2",
     nullptr,
     {press(Qt::Key_Space), press(Qt::Key_Down), press(Qt::Key_Space)}},
    {"txsheetst, a line deleted: the line after it takes its place",
     SectionSt,
     {doubleClickLine("List1", "001 "), clickLine("List2", "Riga numero 00000001")},
     {click("CmdCancella")},
     "List2",
     nullptr,
     {press(Qt::Key_Space), press(Qt::Key_Down), press(Qt::Key_Space)},
     {"Vuoi cancellare la riga corrente", "Cancellazione effettuata"},
     {platform::vbYes, platform::vbOK}},
    {"txsheetsx, a line's amounts, Conferma rigo",
     SectionSx,
     {doubleClickLine("List1", "001 "), doubleClickLine("List2", "SX6 "), type("Text2_12", "100")},
     {click("cmdconferma")},
     "List2",
     nullptr,
     {press(Qt::Key_Space), press(Qt::Key_Down), press(Qt::Key_Space)},
     {"Vuoi calcolare in automatico la casella 6"},
     {platform::vbNo}},
    {"txsheetsx, a line shown, Elimina importi",
     SectionSx,
     {doubleClickLine("List1", "001 "), clickLine("List2", "SX6 ")},
     {click("cmdelimina")},
     "List2",
     nullptr,
     {press(Qt::Key_Space), press(Qt::Key_Down), press(Qt::Key_Space)},
     {"Vuoi cancellare i valori della riga corrente", "Vuoi ricalcolare gli importi?"},
     {platform::vbYes, platform::vbNo}},

    // A deletion disables the button that holds the focus: the certification list takes it, and
    // the next Space prints nothing.
    {"txempl, a certification deleted",
     Employees,
     {doubleClickLine("List1", "001 "), clickLine("List2", rossi.c_str()),
      clickLine("List3", "Certificazione numero 00000001")},
     {click("Cmdcancella")},
     "List3",
     nullptr,
     {press(Qt::Key_Space), press(Qt::Key_Tab)},
     {"Vuoi cancellare la certificazione corrente", "Cancellazione effettuata"},
     {platform::vbYes, platform::vbOK}},
    {"txfreel, a certification deleted",
     SelfEmployed,
     {doubleClickLine("List1", "001 "), clickLine("List2", verdi.c_str()),
      clickLine("List3", "Certificazione numero 00000001")},
     {click("Cmdcancella")},
     "List3",
     nullptr,
     {press(Qt::Key_Space), press(Qt::Key_Tab)},
     {"Vuoi cancellare la certificazione corrente", "Cancellazione effettuata"},
     {platform::vbYes, platform::vbOK}},

    // Back to the declaration list, rebuilt: no line is chosen, and none is current.
    {"txsheetst, Altra Azienda/Sostituto",
     SectionSt,
     {doubleClickLine("List1", "010 ")},
     {click("cmdselprec_1")},
     "List1",
     nullptr,
     {press(Qt::Key_Space), press(Qt::Key_Down)}},
    {"txsheetsx, Altra Azienda",
     SectionSx,
     {doubleClickLine("List1", "002 ")},
     {click("cmdselprec_1")},
     "List1",
     nullptr,
     {press(Qt::Key_Space), press(Qt::Key_Up)}},
    {"txempl, Altra Azienda/Sostituto",
     Employees,
     {doubleClickLine("List1", "010 "), clickLine("List2", bianchi.c_str()),
      doubleClickLine("List3", BANNER)},
     {click("cmdselprec_1")},
     "List1",
     nullptr,
     {press(Qt::Key_Space), press(Qt::Key_Down)}},
    {"txempl, Lista Aziende/Sostituti",
     Employees,
     {doubleClickLine("List1", "010 ")},
     {click("CmdListAziSost")},
     "List1",
     nullptr,
     {press(Qt::Key_Space), press(Qt::Key_Down)}},
    {"txfreel, Altra Azienda/Sostituto",
     SelfEmployed,
     {doubleClickLine("List1", "010 "), clickLine("List2", verdiOfAgent.c_str()),
      doubleClickLine("List3", BANNER)},
     {click("cmdselprec_1")},
     "List1",
     nullptr,
     {press(Qt::Key_Space), press(Qt::Key_Down)}},
    {"txfreel, Lista Aziende/Sostituti",
     SelfEmployed,
     {doubleClickLine("List1", "010 ")},
     {click("CmdListAziSost")},
     "List1",
     nullptr,
     {press(Qt::Key_Space), press(Qt::Key_Down)}},

    // The payment-reason look-up goes as the clerk turns to the tick box above it: nothing is
    // left open over the boxes for an Esc that the tick box would not pass on.
    {"txfreel, look-up open, a click on the tick box above it",
     SelfEmployed,
     {doubleClickLine("List1", "001 "), clickLine("List2", verdi.c_str()),
      doubleClickLine("List3", BANNER), click("CMDAPRILIST_0")},
     {click("Check1_3")},
     "Check1_3",
     nullptr,
     {press(Qt::Key_Escape)},
     {},
     {},
     lookUpClosed},
};

TEST(CertificationFocusTest, WhatTheProgramHidesOrEmptiesHandsTheFocusToWhatTheClerkWorksWithNext)
{
    runCases(cases, seedOffice);
}

// A control of the window, by name.
template <class T> T *named(QWidget &window, const char *name)
{
    return window.findChild<T *>(QString::fromLatin1(name));
}

// The keys that choose a line: an arrow key chooses the next or the line before as a click on it
// does, what the click shows and enables following it; Space chooses the current line and nothing
// else, not the next line that begins with a blank.
const std::vector<FocusCase> keyCases = {
    {"txsheetsx, Down from SX10 shows SX11, and Elimina importi empties SX11",
     SectionSx,
     {doubleClickLine("List1", "001 "), clickLine("List2", "SX10")},
     {press(Qt::Key_Down)},
     "List2",
     "SX11",
     {click("cmdelimina")},
     {"Vuoi cancellare i valori della riga corrente ?\r\rSX11"},
     {platform::vbNo},
     [](QWidget &window) {
         EXPECT_TRUE(named<QLabel>(window, "Label2_18")->text().startsWith(u"SX11"));
     }},
    {"txsheetst, back from a line, Down twice chooses the first line and enables Cancella riga",
     SectionSt,
     {doubleClickLine("List1", "001 "), doubleClickLine("List2", "Riga numero 00000002"),
      click("cmdselprec_0")},
     {press(Qt::Key_Down), press(Qt::Key_Down)},
     "List2",
     "Riga numero 00000001",
     {click("CmdCancella")},
     {"Vuoi cancellare la riga corrente"},
     {platform::vbNo}},
    {"txsheetst, Up from the second line chooses the first and shows it",
     SectionSt,
     {doubleClickLine("List1", "001 "), clickLine("List2", "Riga numero 00000002")},
     {press(Qt::Key_Up)},
     "List2",
     "Riga numero 00000001",
     {},
     {},
     {},
     [](QWidget &window) {
         EXPECT_TRUE(named<QPushButton>(window, "CmdCancella")->isEnabled());
         EXPECT_EQ(named<QWidget>(window, "Text1_1")->property("text").toString(), u"2006");
         EXPECT_EQ(named<QWidget>(window, "Text1_0")->property("text").toString(), u"11");
     }},
    {"txempl, Space on an agent above its Presentata line",
     Employees,
     {clickLine("List1", "010 ")},
     {press(Qt::Key_Space)},
     "List1",
     "010 ",
     {},
     {},
     {},
     chosen("List1", "010 ")},
    {"txsheetst, Space on an agent above its Presentata line",
     SectionSt,
     {clickLine("List1", "010 ")},
     {press(Qt::Key_Space)},
     "List1",
     "010 ",
     {},
     {},
     {},
     chosen("List1", "010 ")},
};

TEST(CertificationFocusTest, TheKeysChooseALineAsAClickDoes)
{
    runCases(keyCases, seedOffice);
}

} // namespace
