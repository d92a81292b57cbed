// Where the focus goes when a frame closes under the clerk's hands, in every program that lays a
// frame over a list: the insert and fiscal-code change frames of the registries and of the cover
// page, the line boxes of sections ST and SX, and the look-up of the agents' insert frame left
// with Esc.
// The clerk keeps working from the keyboard: the next key must do what he expects where he sees
// the focus, and nothing he never did may count as done.

#include "agents/anagsost.h"
#include "common.h"
#include "fees/anagparc.h"
#include "focus_driver.h"
#include "frontespizio_window.h"
#include "payees/anagperc.h"
#include "platform/dialogs.h"
#include "sender/anagforn.h"
#include "st/quadrost_window.h"
#include "sx/quadrosx_window.h"
#include "tests/support/temp_archive.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace txtest;
using namespace txtest::focus;

const auto Agents = loaded<registries::ANAGSOST>;
const auto Sender = loaded<registries::ANAGFORN>;
const auto Payees = loaded<registries::ANAGPERC>;
const auto Fees = loaded<registries::ANAGPARC>;
const auto Cover = formLoaded<FRONTESPIZIO>;
const auto SectionSt = formLoaded<QUADROST>;
const auto SectionSx = formLoaded<QUADROSX>;

const std::vector<FocusCase> cases = {
    {"txagents, insert frame, Annulla",
     Agents,
     {doubleClickLine("List1", BANNER)},
     {click("CmdInserimento_1")},
     "List1",
     BANNER,
     {press(Qt::Key_Space)}},
    {"txagents, fiscal-code change, Annulla",
     Agents,
     {clickLine("List1", "010 "), click("CmdCambia")},
     {click("CmdAnnullaCF")},
     "List1",
     "010 ",
     {press(Qt::Key_Space)}},
    {"txsender, insert frame, Annulla",
     Sender,
     {doubleClickLine("List1", BANNER)},
     {click("CmdInserimento_1")},
     "List1",
     BANNER,
     {press(Qt::Key_Space)}},
    {"txpayees, insert frame, Annulla",
     Payees,
     {doubleClickLine("List1", "001 "), doubleClickLine("List2", BANNER)},
     {click("CmdInserimento_1")},
     "List2",
     BANNER,
     {press(Qt::Key_Space)}},
    {"txpayees, fiscal-code change, Annulla",
     Payees,
     {doubleClickLine("List1", "001 "), clickLine("List2", "001 RSSMRA"), click("CmdCambia")},
     {click("CmdAnnullaCF")},
     "List2",
     "001 RSSMRA",
     {press(Qt::Key_Space)}},
    {"txfees, insert frame, Annulla",
     Fees,
     {doubleClickLine("List1", BANNER)},
     {click("CmdInserimento_1")},
     "List1",
     BANNER,
     {press(Qt::Key_Space)}},
    {"txfees, fiscal-code change, Annulla",
     Fees,
     {clickLine("List1", "VRDLGU60A01H501X"), click("CmdCambia")},
     {click("CmdAnnullaCF")},
     "List1",
     "VRDLGU60A01H501X",
     {press(Qt::Key_Space)}},
    {"txcover, insert frame, Annulla",
     Cover,
     {doubleClickLine("List1", BANNER)},
     {click("CmdInserimento_1")},
     "List1",
     BANNER,
     {press(Qt::Key_Space)}},
    {"txcover, fiscal-code change, Annulla",
     Cover,
     {clickLine("List1", "001 "), click("CmdCambia")},
     {click("CmdAnnullaCF")},
     "List1",
     "001 ",
     {press(Qt::Key_Space)}},
    {"txsheetst, new line, Ritorna lista ritenute operate",
     SectionSt,
     {doubleClickLine("List1", "001 "), doubleClickLine("List2", BANNER)},
     {click("cmdselprec_0")},
     "List2",
     nullptr,
     {press(Qt::Key_Space), press(Qt::Key_Down), press(Qt::Key_Space)}},
    {"txsheetsx, a line's amounts, Annulla inserimento/variazione rigo",
     SectionSx,
     {doubleClickLine("List1", "001 "), doubleClickLine("List2", "SX6 ")},
     {click("Cmdannulla")},
     "List2",
     nullptr,
     {press(Qt::Key_Space), press(Qt::Key_Down), press(Qt::Key_Space)}},
    // The linked-code box was never entered by the clerk: the pop-up put him back in it, and
    // neither the way he leaves it nor a modifier pressed on its own makes it his.
    {"txagents, insert frame, Esc in the linked-code look-up, then Tab",
     Agents,
     {doubleClickLine("List1", BANNER), type("TEXTAZI", "030"), type("TEXTCF", "00000010215"),
      type("TextCOGNO", "DELTA"), click("CMDAPRILIST_3")},
     {press(Qt::Key_Escape), press(Qt::Key_Tab)},
     "CMDAPRILIST_3",
     nullptr,
     {click("CmdInserimento_0")},
     {"Inserire Cod. Azienda collegata"},
     {platform::vbOK}},
    {"txagents, insert frame, Esc in the linked-code look-up, then Shift+Tab",
     Agents,
     {doubleClickLine("List1", BANNER), type("TEXTAZI", "030"), type("TEXTCF", "00000010215"),
      type("TextCOGNO", "DELTA"), click("CMDAPRILIST_3")},
     {press(Qt::Key_Escape), press(Qt::Key_Backtab, Qt::ShiftModifier)},
     "TextNOME",
     nullptr,
     {click("CmdInserimento_0")},
     {"Inserire Cod. Azienda collegata"},
     {platform::vbOK}},
    {"txagents, insert frame, Esc in the linked-code look-up, then Shift alone, then Tab",
     Agents,
     {doubleClickLine("List1", BANNER), type("TEXTAZI", "030"), type("TEXTCF", "00000010215"),
      type("TextCOGNO", "DELTA"), click("CMDAPRILIST_3")},
     {press(Qt::Key_Escape), press(Qt::Key_Shift), press(Qt::Key_Tab)},
     "CMDAPRILIST_3",
     nullptr,
     {click("CmdInserimento_0")},
     {"Inserire Cod. Azienda collegata"},
     {platform::vbOK}},
    {"txagents, insert frame, Esc in the linked-code look-up, then Ctrl alone, then Tab",
     Agents,
     {doubleClickLine("List1", BANNER), type("TEXTAZI", "030"), type("TEXTCF", "00000010215"),
      type("TextCOGNO", "DELTA"), click("CMDAPRILIST_3")},
     {press(Qt::Key_Escape), press(Qt::Key_Control), press(Qt::Key_Tab)},
     "CMDAPRILIST_3",
     nullptr,
     {click("CmdInserimento_0")},
     {"Inserire Cod. Azienda collegata"},
     {platform::vbOK}},
};

TEST(FrameFocusTest, AFrameClosedUnderTheClerksHandsLeavesTheFocusWhereHeExpectsIt)
{
    runCases(cases, seedRegistryOffice);
}

TEST(FrameFocusTest, WhatADisabledFrameHoldsLooksDisabled)
{
    runCases({{"txsheetst, the line frame with no line open",
               SectionSt,
               {},
               {doubleClickLine("List1", "001 ")},
               "List2",
               nullptr,
               {},
               {},
               {},
               looksDisabled("Frminserimento")}},
             seedRegistryOffice);
}

} // namespace
