// Where the focus goes in the cover page and the four registries when a page, a list or a button
// goes from under the clerk's hands: a declaration or company chosen, a cover page opened or
// confirmed, a page turned, a record page left for the list, a fiscal code changed, a row deleted.
// The focus is to be on the control he works with next, marked; a list he comes back to, rebuilt,
// holds it with no line chosen, and the buttons that act on a chosen line say that none is.

#include "agents/anagsost.h"
#include "common.h"
#include "fees/anagparc.h"
#include "focus_driver.h"
#include "frontespizio_window.h"
#include "payees/anagperc.h"
#include "platform/dialogs.h"
#include "sender/anagforn.h"
#include "tests/support/temp_archive.h"

#include <QCheckBox>
#include <QListWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <memory>
#include <string>

namespace {

using namespace txtest;
using namespace txtest::focus;
using platform::vbOK;
using platform::vbYes;

const auto cover = formLoaded<FRONTESPIZIO>;
const auto Agents = loaded<registries::ANAGSOST>;
const auto Sender = loaded<registries::ANAGFORN>;
const auto Payees = loaded<registries::ANAGPERC>;
const auto Fees = loaded<registries::ANAGPARC>;

// The keys that move through a list or a page: they must act where the clerk sees the focus.
const std::vector<Step> LIST_KEYS = {press(Qt::Key_Down), press(Qt::Key_Space), press(Qt::Key_Tab)};

// The tick box the clerk sees marked is still as the row left it: no key reached it unseen.
std::function<void(QWidget &)> correctiveUnticked()
{
    return [](QWidget &window) {
        auto *box = window.findChild<QCheckBox *>(QStringLiteral("Check1_4"));
        ASSERT_NE(box, nullptr);
        EXPECT_FALSE(box->isChecked());
    };
}

const std::vector<FocusCase> cases = {
    // The cover page.
    {"txcover, a declaration opened by a double click",
     cover,
     {},
     {doubleClickLine("List1", "001 ")},
     "Check1_4",
     nullptr,
     {press(Qt::Key_Tab)},
     {},
     {},
     correctiveUnticked()},
    {"txcover, Pagina successiva from page 4 back to page 1",
     cover,
     {doubleClickLine("List1", "001 "), click("cmdavanti"), click("cmdavanti"), click("cmdavanti")},
     {click("cmdavanti")},
     "Check1_4",
     nullptr,
     {press(Qt::Key_Tab)},
     {},
     {},
     correctiveUnticked()},
    {"txcover, Pagina precedente from page 2 to page 1",
     cover,
     {doubleClickLine("List1", "001 "), click("cmdavanti")},
     {click("cmdindietro")},
     "Check1_4",
     nullptr,
     {press(Qt::Key_Tab)},
     {},
     {},
     correctiveUnticked()},
    {"txcover, Altra dichiarazione",
     cover,
     {doubleClickLine("List1", "001 ")},
     {click("cmdselprec")},
     "List1",
     nullptr,
     LIST_KEYS},
    {"txcover, fiscal-code change confirmed",
     cover,
     {clickLine("List1", "001 "), click("CmdCambia"), type("Text2", "05678901231")},
     {click("CmdConfermaCF")},
     "List1",
     nullptr,
     LIST_KEYS,
     {"Il codice fiscale della  dichiarazione selezionata", "Per la dicharazione"},
     {vbYes, vbOK}},
    {"txcover, a declaration deleted",
     cover,
     {clickLine("List1", "001 ")},
     {click("Cmdcancella")},
     "List1",
     nullptr,
     LIST_KEYS,
     {"001 01234567897", "La dichiarazione selezionata sara' definitivamente",
      "Cancellazione effettuata"},
     {vbYes, vbYes, vbOK}},

    // txagents.
    {"txagents, Altra anagrafica",
     Agents,
     {doubleClickLine("List1", "010 ")},
     {click("cmdselprec")},
     "List1",
     nullptr,
     LIST_KEYS},
    {"txagents, Altra anagrafica after a new agent is stored",
     Agents,
     {doubleClickLine("List1", BANNER), type("TEXTAZI", "030"), type("TEXTCF", "00000010215"),
      type("TextCOGNO", "DELTA"), type("TextAZICOL", "001"), click("CmdInserimento_0"),
      type("Text1_7", "MILANO"), type("Text1_8", "MI"), type("Text1_9", "VIA ROMA 1"),
      click("cmdmemorizza")},
     {click("cmdselprec")},
     "List1",
     nullptr,
     LIST_KEYS},
    {"txagents, fiscal-code change confirmed",
     Agents,
     {clickLine("List1", "010 "), click("CmdCambia"), type("Text2", "02345678904")},
     {click("CmdConfermaCF")},
     "List1",
     nullptr,
     LIST_KEYS,
     {"Il codice fiscale del sostituto selezionato sara' cambiato", "Per il sostituto"},
     {vbYes, vbOK}},
    {"txagents, an agent deleted",
     Agents,
     {clickLine("List1", "010 ")},
     {click("Cmdcancella")},
     "List1",
     nullptr,
     LIST_KEYS,
     {"010 12345678903", "Il sostituto selezionato sara' definitivamente",
      "Cancellazione effettuata"},
     {vbYes, vbYes, vbOK}},

    // txsender.
    {"txsender, Altra anagrafica",
     Sender,
     {doubleClickLine("List1", "001 ")},
     {click("cmdselprec")},
     "List1",
     nullptr,
     LIST_KEYS},
    {"txsender, a sender deleted",
     Sender,
     {clickLine("List1", "001 ")},
     {click("Cmdcancella")},
     "List1",
     nullptr,
     LIST_KEYS,
     {"001 ROSSI", "Il fornitore selezionato sara' definitivamente", "Cancellazione effettuata"},
     {vbYes, vbYes, vbOK}},

    // txpayees.
    {"txpayees, a declaration chosen by a double click",
     Payees,
     {},
     {doubleClickLine("List1", "001 ")},
     "List2",
     nullptr,
     LIST_KEYS},
    {"txpayees, an agent chosen by a double click",
     Payees,
     {},
     {doubleClickLine("List1", "010 ")},
     "List2",
     nullptr,
     LIST_KEYS},
    {"txpayees, Lista Aziende/Sostituti",
     Payees,
     {doubleClickLine("List1", "010 ")},
     {click("CmdListAziSost")},
     "List1",
     nullptr,
     LIST_KEYS},
    {"txpayees, Altra Azienda/Sostituto",
     Payees,
     {doubleClickLine("List1", "010 "), doubleClickLine("List2", "010 RSSMRA")},
     {click("cmdselprec_1")},
     "List1",
     nullptr,
     LIST_KEYS},
    {"txpayees, fiscal-code change confirmed",
     Payees,
     {doubleClickLine("List1", "001 "), clickLine("List2", "001 RSSMRA"), click("CmdCambia"),
      type("Text2", "04567890126")},
     {click("CmdConfermaCF")},
     "List2",
     nullptr,
     LIST_KEYS,
     {"Il codice fiscale del percettore selezionato sara' cambiato", "Per il percettore"},
     {vbYes, vbOK}},
    {"txpayees, a payee deleted",
     Payees,
     {doubleClickLine("List1", "001 "), clickLine("List2", "001 RSSMRA")},
     {click("Cmdcancella")},
     "List2",
     nullptr,
     LIST_KEYS,
     {"001 RSSMRA70E21F205F", "Cancellazione effettuata"},
     {vbYes, vbOK}},

    // txfees.
    {"txfees, Altra anagrafica",
     Fees,
     {doubleClickLine("List1", "VRDLGU60A01H501X")},
     {click("cmdselprec")},
     "List1",
     nullptr,
     LIST_KEYS},
    {"txfees, fiscal-code change confirmed",
     Fees,
     {clickLine("List1", "VRDLGU60A01H501X"), click("CmdCambia"), type("Text2", "03456789019")},
     {click("CmdConfermaCF")},
     "List1",
     nullptr,
     LIST_KEYS,
     {"Il codice fiscale del percettore selezionato sara' cambiato", "Per il percettore"},
     {vbYes, vbOK}},
    {"txfees, a payee deleted",
     Fees,
     {clickLine("List1", "VRDLGU60A01H501X")},
     {click("Cmdcancella")},
     "List1",
     nullptr,
     LIST_KEYS,
     {"VRDLGU60A01H501X VERDI LUIGI", "Cancellazione effettuata"},
     {vbYes, vbOK}},
};

TEST(RegistryFocusTest, APageOrListGoneFromUnderTheClerksHandsLeavesTheFocusWhereHeWorksNext)
{
    runCases(cases, seedRegistryOffice);
}

// A way back of the table above, then a click on each button that acts on the chosen line: with
// no line chosen, each says so, and nothing is changed or deleted. (txfees disables its buttons
// whenever its list is rebuilt, so "Altra anagrafica" leaves nothing to press there.)
struct Pressed
{
    const char *button;
    const char *answer;
};

FocusCase thenButtons(const char *what, std::vector<Pressed> pressed)
{
    static std::deque<std::string> names;
    const auto found = std::find_if(cases.begin(), cases.end(), [what](const FocusCase &row) {
        return std::string(row.what) == what;
    });
    EXPECT_NE(found, cases.end()) << what;
    FocusCase row = *found;
    names.push_back(std::string(what) + ", then the buttons");
    row.what = names.back().c_str();
    row.next.clear();
    for (const Pressed &p : pressed) {
        row.next.push_back(click(p.button));
        row.boxes.push_back(p.answer);
        row.answers.push_back(vbOK);
    }
    row.after = {};
    return row;
}

constexpr const char *NO_DECLARATION_DELETED =
    "Nessuna dichiarazione selezionata per la cancellazione";
constexpr const char *NO_DECLARATION_CHANGED =
    "Nessuna dichiarazione selezionata per il cambio codice fiscale";
constexpr const char *NO_AGENT_DELETED = "Nessun sostituto selezionato per la cancellazione";
constexpr const char *NO_CODE_CHANGED =
    "Nessuna anagrafica sostituto selezionata per il cambio codice fiscale";
constexpr const char *NO_PAYEE_DELETED = "Nessun percettore selezionato per la cancellazione";

TEST(RegistryFocusTest, BackOnARebuiltListTheButtonsThatActOnAChosenLineSayNoneIsChosen)
{
    const std::vector<Pressed> declaration = {{"Cmdcancella", NO_DECLARATION_DELETED},
                                              {"CmdCambia", NO_DECLARATION_CHANGED}};
    const std::vector<Pressed> agent = {{"Cmdcancella", NO_AGENT_DELETED},
                                        {"CmdCambia", NO_CODE_CHANGED}};
    const std::vector<Pressed> payee = {{"Cmdcancella", NO_PAYEE_DELETED},
                                        {"CmdCambia", NO_CODE_CHANGED}};
    runCases(
        {
            thenButtons("txcover, Altra dichiarazione", declaration),
            thenButtons("txcover, fiscal-code change confirmed", declaration),
            thenButtons("txcover, a declaration deleted", declaration),
            thenButtons("txagents, Altra anagrafica", agent),
            thenButtons("txagents, fiscal-code change confirmed", agent),
            thenButtons("txagents, an agent deleted", agent),
            thenButtons("txsender, Altra anagrafica", {{"Cmdcancella", NO_AGENT_DELETED}}),
            thenButtons("txsender, a sender deleted", {{"Cmdcancella", NO_AGENT_DELETED}}),
            thenButtons("txpayees, fiscal-code change confirmed", payee),
            thenButtons("txfees, fiscal-code change confirmed", payee),
        },
        seedRegistryOffice);
}

} // namespace
