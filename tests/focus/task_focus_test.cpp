// Where the focus goes in the programs that work through a run or a sequence of steps (the
// telematic file, the prints, the imports, the reload, the branch merge) as they hide, disable or
// empty what holds it: a file list opened and closed, a print mode chosen and left, an import's
// steps, the reload's frames, the merge's two lists, the end of each run.
// The clerk keeps working from the keyboard: the next key must act where he sees the focus.

#include "acquisiz_window.h"
#include "branch/branch_window.h"
#include "common.h"
#include "fieldmap/frm_mappatura.h"
#include "focus_driver.h"
#include "import_fixture.h"
#include "pickin_window.h"
#include "platform/dialogs.h"
#include "platform/printer.h"
#include "print/stplaser_window.h"
#include "supmagne_window.h"
#include "supricar_window.h"
#include "tests/support/telematic_builder.h"
#include "tests/support/temp_archive.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace txtest;
using namespace txtest::focus;
using platform::vbNo;
using platform::vbOK;
using platform::vbYes;

// The declarant of the telematic file the reload reads, not in the office yet.
constexpr const char *RELOADED_CF = "RSSMRA80A01H501U";
constexpr const char *TO_LOAD = "- Dic. da acquisire - RSSMRA80A01H501U";
constexpr const char *LOADED = "- Dic. ACQUISITA    - RSSMRA80A01H501U";

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
}

// Two declarations (001, 002), the payroll program's export of 001 with its agent 005, two
// telematic files in the archive folder (the first holds one declaration to load back) and the
// page images the print programs need.
void seedOffice(TempArchive &office)
{
    office.openYearDatabase();
    for (const auto &[codazi, cfd, name] : {std::tuple{"001", "01234567890", "ALFA SRL"},
                                            std::tuple{"002", "12345678903", "BETA SRL"}})
        DATABASE.execute(
            QStringLiteral("INSERT INTO FRONTESPIZIO (CODAZI, CFD, FR_3) VALUES (?, ?, ?)"),
            {QString::fromLatin1(codazi), pad16(cfd), QString::fromLatin1(name)});
    CHIUDIDATABASE();
    writeSampleExport(office.archive());

    TelematicRecord cover(QLatin1Char('B'), QString::fromLatin1(RELOADED_CF));
    cover.put(95, 24, QStringLiteral("ROSSI")).put(119, 20, QStringLiteral("MARIO"));
    cover.put(391, 1, QStringLiteral("M"));
    // Another declarant listed before it, so that the loaded line moves in the sorted list.
    const TelematicRecord other(QLatin1Char('B'), QStringLiteral("BNCLGU75B02F205X"));
    writeFile(office.archive() + QStringLiteral("/MOD77007.001"), telematicFile({other, cover}));
    writeFile(office.archive() + QStringLiteral("/MOD77007.002"), telematicFile({cover}));

    const QDir images(QStringLiteral(TX_PROGRAMS_DIR "/MODULI770"));
    const QString target = office.programs() + QStringLiteral("/MODULI770");
    QDir().mkpath(target);
    for (const QString &file : images.entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(images.filePath(file), target + u'/' + file));
}

const auto Send = loaded<SUPMAGNE>;
const auto Print = formLoaded<STPLASER>;
const auto FieldMap = formLoaded<fieldmap::FrmMappatura>;
const auto FeedIn = formLoaded<ACQUISIZ>;
const auto PickIn = formLoaded<ACQUISIZSEL>;
const auto Reload = loaded<SUPRICAR>;
const auto Branch = loaded<utilities::FILIALI>;

QListWidget *listOf(QWidget &window, const char *name)
{
    return window.findChild<QListWidget *>(QString::fromLatin1(name));
}

bool shown(QWidget &window, const char *name)
{
    return window.findChild<QWidget *>(QString::fromLatin1(name))->isVisible();
}

// The lines of a list the clerk has picked.
int picked(QWidget &window, const char *list)
{
    return int(listOf(window, list)->selectedItems().size());
}

qint64 declarations()
{
    return DATABASE.scalar(QStringLiteral("SELECT count(*) FROM FRONTESPIZIO")).toLongLong();
}

// The one-declaration print, its mode chosen, and the several-declarations print: one at a time.
void onlySingleShown(QWidget &window)
{
    EXPECT_TRUE(shown(window, "FrameSingolo"));
    EXPECT_FALSE(shown(window, "FrameTutti"));
    EXPECT_FALSE(shown(window, "FrameSelezione"));
}

const std::vector<FocusCase> cases = {
    // txsend: the list of the telematic files made, over the drive and utility frames.
    {"txsend, the file list opens",
     Send,
     {},
     {click("Cmdcancella_0")},
     "List4",
     nullptr,
     {press(Qt::Key_Down), press(Qt::Key_Tab)}},
    {"txsend, file list, Cancella tutti i file answered Yes",
     Send,
     {click("Cmdcancella_0")},
     {click("Cmdcancella_1")},
     "Cmdcancella_0",
     nullptr,
     {press(Qt::Key_Space)},
     {"Verranno cancellati tutti i file generati", "Nessun file presente nella cartella"},
     {vbYes, vbOK}},
    {"txsend, file list, Ritorna a selezioni scarico",
     Send,
     {click("Cmdcancella_0")},
     {click("cmdselprec")},
     "Cmdcancella_0",
     nullptr,
     {press(Qt::Key_Space)},
     {},
     {},
     [](QWidget &window) { EXPECT_TRUE(shown(window, "FrameListaFile")) << "listed again"; }},

    // txprint: the choice of the print mode and the way back to it.
    {"txprint, several declarations chosen by a click",
     Print,
     {},
     {click("Option2_0")},
     "List1",
     nullptr,
     {press(Qt::Key_Down), press(Qt::Key_Space), press(Qt::Key_Tab)},
     {},
     {},
     [](QWidget &window) {
         EXPECT_TRUE(shown(window, "FrameTutti"));
         EXPECT_FALSE(shown(window, "FrameSingolo")) << "the other mode opened unseen";
     }},
    {"txprint, one declaration chosen by Space",
     Print,
     {},
     {pressOn("Option2_1", Qt::Key_Space)},
     "List3",
     nullptr,
     {press(Qt::Key_Down), press(Qt::Key_Tab)},
     {},
     {},
     onlySingleShown},
    {"txprint, several declarations, Selezioni precedenti",
     Print,
     {click("Option2_0")},
     {click("cmdselprec_0")},
     "Option2_0",
     nullptr,
     {press(Qt::Key_Down), press(Qt::Key_Space)},
     {},
     {},
     onlySingleShown},
    {"txprint, one declaration, Selezioni precedenti",
     Print,
     {click("Option2_1")},
     {click("cmdselprec_1")},
     "Option2_1",
     nullptr,
     {press(Qt::Key_Space)},
     {},
     {},
     onlySingleShown},

    // txfieldmap: the run disables the window's buttons and boxes while it prints.
    {"txfieldmap, Stampa mappatura",
     FieldMap,
     {click("Check1_0")},
     {click("Command1")},
     "Command1",
     nullptr,
     {press(Qt::Key_Space)},
     {"Stampa mappatura modello 770/2007 semplificato terminata",
      "Nessun modello selezionato. Impossibile Stampare"},
     {vbOK, vbOK}},

    // txfeedin: the run disables its frame.
    {"txfeedin, the import run ends",
     FeedIn,
     {},
     {click("cmdconferma")},
     "cmdconferma",
     nullptr,
     {press(Qt::Key_Tab)},
     {"Acquisizione dati per 770/2007 Semplificato....Terminato"},
     {vbOK}},

    // txpickin: the company step and the two steps that follow it.
    {"txpickin, Conferma Selezione of the employee section",
     PickIn,
     {clickLine("List1", "001 "), click("Option1_0")},
     {click("cmdconfselez")},
     "List2",
     nullptr,
     {press(Qt::Key_Down), press(Qt::Key_Tab)},
     {},
     {},
     [](QWidget &window) { EXPECT_EQ(picked(window, "List2"), 0) << "a payee picked unasked"; }},
    {"txpickin, Conferma Selezione of section ST",
     PickIn,
     {clickLine("List1", "001 "), click("Option1_2")},
     {click("cmdconfselez")},
     "cmdconferma_0",
     nullptr,
     {press(Qt::Key_Tab)}},
    {"txpickin, the payees, Selezione Aziende",
     PickIn,
     {clickLine("List1", "001 "), click("Option1_0"), click("cmdconfselez")},
     {click("CmdSelezPrec_1")},
     "List1",
     "001 ",
     {press(Qt::Key_Down), press(Qt::Key_Space)}},
    {"txpickin, section ST, Conferma Importazione dati",
     PickIn,
     {clickLine("List1", "001 "), click("Option1_2"), click("cmdconfselez")},
     {click("cmdconferma_0")},
     "List1",
     "001 ",
     {press(Qt::Key_Down), press(Qt::Key_Space)},
     {"Acquisizione QUADRO ST per 770/2007 Semplificato....Terminato"},
     {vbOK}},

    // txreload: the file request, the declaration list and the load choice laid over it.
    {"txreload, Conferma of the file request",
     Reload,
     {type("Text1", "MOD77007.001")},
     {click("CmdConferma_0")},
     "List1",
     nullptr,
     {press(Qt::Key_Down), press(Qt::Key_Tab)}},
    {"txreload, the load choice, a declaration loaded",
     Reload,
     {type("Text1", "MOD77007.001"), click("CmdConferma_0"), doubleClickLine("List1", TO_LOAD),
      type("Text2", "9")},
     {click("CmdConferma_1")},
     "List1",
     LOADED,
     {press(Qt::Key_Down), press(Qt::Key_Tab)},
     {"Dichiarazione:RSSMRA80A01H501U"},
     {vbOK}},

    // txbranch: the absorbing company in List1, the branches in List2.
    {"txbranch, the absorbing company chosen by a double click",
     Branch,
     {},
     {doubleClickLine("List1", "001 ")},
     "List2",
     nullptr,
     {press(Qt::Key_Tab)},
     {},
     {},
     [](QWidget &window) { EXPECT_EQ(picked(window, "List2"), 0) << "a branch picked unasked"; }},
    {"txbranch, Seleziona altra azienda accorpatrice",
     Branch,
     {doubleClickLine("List1", "001 ")},
     {click("cmdselprec")},
     "List1",
     nullptr,
     {press(Qt::Key_Down), press(Qt::Key_Space)}},
    {"txbranch, the merge refused",
     Branch,
     {doubleClickLine("List1", "001 "), clickLine("List2", "002 ")},
     {click("Conferma")},
     "List1",
     nullptr,
     {press(Qt::Key_Down), press(Qt::Key_Space)},
     {"Attenzione !!!"},
     {vbNo},
     [](QWidget &) { EXPECT_EQ(declarations(), 2); }},
    {"txbranch, the end of a merge",
     Branch,
     {doubleClickLine("List1", "001 "), clickLine("List2", "002 ")},
     {click("Conferma")},
     "List1",
     nullptr,
     {press(Qt::Key_Down), press(Qt::Key_Space)},
     {"Attenzione !!!", "Elaborazione terminata"},
     {vbYes, vbOK},
     [](QWidget &) { EXPECT_EQ(declarations(), 1); }},
};

TEST(TaskFocusTest, ARunOrAStepEndedLeavesTheFocusWhereTheClerkGoesOn)
{
    runCases(cases, seedOffice);
}

// The keys that choose a line: an arrow key chooses a line as a click on it does; Space chooses
// the current line and nothing else, not the next line that begins with a blank (an agent's).
const std::vector<FocusCase> keyCases = {
    {"txbranch, Down chooses the first company as a click does",
     Branch,
     {},
     {press(Qt::Key_Down)},
     "List1",
     "001 ",
     {press(Qt::Key_Down)},
     {},
     {},
     [](QWidget &window) {
         EXPECT_TRUE(
             window.findChild<QLabel *>(QStringLiteral("Label2_1"))->text().startsWith(u" 002 "));
     }},
    {"txpickin, Space on the company line left current by Selezione Aziende",
     PickIn,
     {clickLine("List1", "001 "), click("Option1_0"), click("cmdconfselez"),
      click("CmdSelezPrec_1")},
     {press(Qt::Key_Space)},
     "List1",
     "001 ",
     {},
     {},
     {},
     chosen("List1", "001 ")},
};

TEST(TaskFocusTest, WhatADisabledFrameHoldsLooksDisabled)
{
    runCases({{"txsend, the choices under the file list",
               Send,
               {},
               {click("Cmdcancella_0")},
               "List4",
               nullptr,
               {},
               {},
               {},
               looksDisabled("FrameTutti")}},
             seedOffice);
}

TEST(TaskFocusTest, TheKeysChooseALineAsAClickDoes)
{
    runCases(keyCases, seedOffice);
}

} // namespace
