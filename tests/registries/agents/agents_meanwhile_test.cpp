// Another workstation changes the agent, or the declaration that presents it, while txagents waits
// on the clerk: between the change of code's question and its answer, and between the store's
// checks and its write. What the window read then no longer holds; the change or the store sees it
// and changes nothing, saying so, or goes through whole.

#include "agents_fixture.h"

#include "declaration_rows.h"
#include "platform/dialogs.h"
#include "tests/support/layout_check.h"
#include "tests/support/meanwhile_on_box.h"
#include "tests/support/registry_row_meanwhile.h"

#include <QLabel>

#include <functional>
#include <utility>

using namespace platform;

namespace txtest {
namespace {

// The window whose store runs `meanwhile` once its checks have passed, as another program may
// commit between them and the write.
class StoreAfterOthers : public registries::ANAGSOST
{
public:
    std::function<void()> meanwhile;

protected:
    void CONTROLLOCAMPI() override
    {
        ANAGSOST::CONTROLLOCAMPI();
        if (SWESITO == 0 && meanwhile)
            std::exchange(meanwhile, nullptr)();
    }
};

// The rows of the cascade tables that hold a company code, a declarant and a fiscal code in CFS.
int rowsOf(const QString &yearDatabase, const QString &code, const QString &cfd, const QString &cfs)
{
    db::Database db = db::Database::open(yearDatabase);
    int n = 0;
    for (const char *t :
         {"QUADROLDIP1", "QUADROLDIP2", "QUADROLDIP3", "QUADROLDIP4", "QUADROLAUT", "QUADROST"})
        n += db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CODAZI = ? AND CFD = ? AND "
                                      "CFS = ?")
                           .arg(QLatin1String(t)),
                       {code, pad16(cfd), pad16(cfs)})
                 .toInt();
    db.close();
    return n;
}

const QString changeQuestion =
    QStringLiteral("Il codice fiscale del sostituto selezionato sara' cambiato\r\rProseguo ???");
const QString notRun =
    QStringLiteral("Cambio codice fiscale NON eseguito: nessun dato e' stato modificato\r\r");
const QString agentChanged = QStringLiteral("Attenzione !!! L'anagrafica del sostituto e' stata "
                                            "cancellata o modificata da un altro utente dopo "
                                            "essere stata letta");
const QString declarationChanged =
    QStringLiteral("Attenzione !!! La dichiarazione che presenta il sostituto e' stata modificata "
                   "da un altro utente dopo essere stata letta");

class AgentsMeanwhileTest : public AgentsTest
{
protected:
    // What txcover's change of a declaration's fiscal code writes: the rows it holds, the agents'
    // under its code included, then its cover page.
    void declarationGivenCode(const QString &code, const QString &oldCfd, const QString &newCfd)
    {
        db::Database db = db::Database::open(office->yearDatabase());
        db::Transaction transaction(db);
        declrows::moveHeld(db, code, pad16(oldCfd), pad16(newCfd));
        db.execute(QStringLiteral("UPDATE FRONTESPIZIO SET CFD = ? WHERE CODAZI = ? AND CFD = ?"),
                   {pad16(newCfd), code, pad16(oldCfd)});
        transaction.commit();
        db.close();
    }

    void elsewhere(const std::function<void(db::Database &)> &write)
    {
        db::Database db = db::Database::open(office->yearDatabase());
        write(db);
        db.close();
    }
};

// The clerk answers Yes to "Proseguo ???" for agent 010 (BETA, presented by 001) after another
// workstation changed the office while the question waited. Whatever it changed, the agent's
// registry row and its rows under its declarant end with one code between them: where what the
// window read no longer holds nothing changes and the box says why, never "eseguito".
TEST_F(AgentsMeanwhileTest, TheChangeOfCodeMeetsWhatAnotherProgramDidWhileItsQuestionWaited)
{
    const QString newCode = rightCf(QStringLiteral("BNCLCU80A01H501"));
    const QString otherCode = rightCf(QStringLiteral("NRELCU75B02F205"));
    struct Case
    {
        const char *what;
        std::function<void()> meanwhile;
        QString refusal; // empty: the change goes through
    };
    const Case cases[] = {
        {"txcover gives the presenting declaration another fiscal code",
         [&] { declarationGivenCode(QStringLiteral("001"), cfdAlfa, otherCode); },
         declarationChanged},
        {"txcover gives the presenting declaration the agent's new code",
         [&] { declarationGivenCode(QStringLiteral("001"), cfdAlfa, newCode); },
         QStringLiteral("Attenzione !!! Il codice fiscale inserito per il sostituto e' gia "
                        "presente nel frontespizio")},
        {"the agent is deleted",
         [this] {
             elsewhere([](db::Database &db) {
                 registries::deleteAgent(db, QStringLiteral("010"), cfsBeta);
             });
         },
         agentChanged},
        {"the agent is given another code",
         [&] {
             elsewhere([&](db::Database &db) {
                 registries::changeAgentFiscalCode(db, QStringLiteral("010"), cfsBeta, cfdAlfa,
                                                   otherCode);
             });
         },
         agentChanged},
        {"the agent is presented by the other declaration",
         [this] {
             office->runElsewhere(
                 QStringLiteral("UPDATE ANAGSOSTITUTI SET ASOST_10 = ? WHERE CODAZI = ?"),
                 {QStringLiteral("002"), QStringLiteral("010")});
         },
         declarationChanged},
        {"another agent is registered with the new code",
         [&] {
             office->runElsewhere(QStringLiteral("INSERT INTO ANAGSOSTITUTI (CODAZI, CFS, "
                                                 "ASOST_10) VALUES (?, ?, ?)"),
                                  {QStringLiteral("030"), pad16(newCode), QStringLiteral("002")});
         },
         QStringLiteral("Attenzione !!! Il codice fiscale inserito per il sostituto e' gia "
                        "presente ")},
        {"another agent of the declaration is given another code",
         [&] {
             elsewhere([&](db::Database &db) {
                 registries::changeAgentFiscalCode(db, QStringLiteral("011"), cfsVerdi, cfdAlfa,
                                                   otherCode);
             });
         },
         {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        freshOffice();
        open();
        const QString line = lines()[lineStarting(QStringLiteral("010 "))];
        clickLine(lineStarting(QStringLiteral("010 ")));
        click(QStringLiteral("CmdCambia"));
        std::map<QString, QStringList> meanwhile;
        {
            MeanwhileOnBox boxes(office->dialogs, changeQuestion, [&] {
                c.meanwhile();
                meanwhile = snapshot();
            });
            office->dialogs.answer(vbYes);
            office->dialogs.answer(vbOK);
            typeInto(entry(QStringLiteral("Text2")), newCode);
            click(QStringLiteral("CmdConfermaCF"));
        }
        ASSERT_EQ(office->dialogs.shown().size(), 2);
        EXPECT_EQ(office->dialogs.shown()[0].text.toStdString(), changeQuestion.toStdString());
        const Box &told = office->dialogs.last();
        EXPECT_EQ(told.title, agentsCaption);
        EXPECT_FALSE(window->codeChangeFrame()->isVisible());
        EXPECT_FALSE(find<QLabel>(QStringLiteral("Label2_15"))->isVisible());
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        if (c.refusal.isEmpty()) {
            EXPECT_EQ(told.text.toStdString(),
                      (QStringLiteral("Per il sostituto ") + vb::Trim(line) +
                       QStringLiteral("\r\rCambio codice fiscale eseguito !\r\rNuovo codice "
                                      "fiscale ") +
                       newCode)
                          .toStdString());
            EXPECT_EQ(stored(QStringLiteral("010"))[QStringLiteral("CFS")], pad16(newCode));
            EXPECT_EQ(rowsOf(office->yearDatabase(), QStringLiteral("010"), cfdAlfa, newCode), 12);
            EXPECT_EQ(rowsOf(office->yearDatabase(), QStringLiteral("010"), cfdAlfa, cfsBeta), 0);
            continue;
        }
        EXPECT_EQ(told.text.toStdString(), (notRun + c.refusal).toStdString());
        EXPECT_EQ(told.icon, vbCritical);
        EXPECT_TRUE(snapshot() == meanwhile) << "the change wrote nothing";
        for (const QString &l : lines())
            EXPECT_FALSE(l.startsWith(QStringLiteral("010 ") + newCode)) << l.toStdString();
        if (&c == cases) {
            screenshot(window.get(), QStringLiteral("agents_code_change_meanwhile"));
            boxScreenshot(told.title, told.text, vbCritical + vbOKOnly,
                          QStringLiteral("agents_code_change_meanwhile_box"));
        }
    }
}

// Agent 022, of a fiscal code of its own, presented by 001, is stored as presented by 002; once
// the store's checks have passed, another workstation changes the office. The store asks its
// refusal again where it writes: refused with the check's box, nothing stored.
class AgentStoreMeanwhileTest : public AgentsMeanwhileTest
{
protected:
    const QString ownCode = rightCf(QStringLiteral("BNCLCU80A01H501"));

    // The window whose store runs `meanwhile` once its checks pass, opened on agent `code`.
    StoreAfterOthers *openRacing(const QString &code)
    {
        auto *racing = new StoreAfterOthers;
        window.reset(racing);
        window->load();
        QApplication::setActiveWindow(window.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        openAgent(code);
        return racing;
    }

    void storeMeets(const std::function<void()> &write, const QString &refusal)
    {
        seedOffice();
        office->openYearDatabase();
        AgentRow agent = agentGamma;
        agent.code = QStringLiteral("022");
        agent.fiscal = pad16(ownCode);
        agent.fields[10] = QStringLiteral("001");
        addAgent(agent);
        CHIUDIDATABASE();
        StoreAfterOthers *racing = openRacing(QStringLiteral("022"));
        std::map<QString, QStringList> meanwhile;
        racing->meanwhile = [&] {
            write();
            meanwhile = snapshot();
        };
        box(1)->setFocus();
        box(10)->setText(QStringLiteral("002"));
        SWVARIAZ = 1;
        office->dialogs.answer(vbOK);
        click(QStringLiteral("cmdmemorizza"));
        ASSERT_FALSE(racing->meanwhile)
            << "the checks passed: " << office->dialogs.last().text.toStdString();
        ASSERT_EQ(office->dialogs.shown().size(), 1);
        EXPECT_EQ(office->dialogs.last().text.toStdString(), refusal.toStdString());
        EXPECT_EQ(office->dialogs.last().icon, vbCritical);
        EXPECT_EQ(office->dialogs.last().title, agentsCaption);
        EXPECT_EQ(SWESITO, 1);
        EXPECT_TRUE(registries::isBlackOnYellow(box(10)));
        EXPECT_EQ(SWVARIAZ, 1) << "the typed values are still to store";
        EXPECT_TRUE(snapshot() == meanwhile) << "the store wrote nothing";
        EXPECT_EQ(stored(QStringLiteral("022")).at(QStringLiteral("ASOST_10")),
                  QStringLiteral("001"));
    }
};

// txcover gives 002 the agent's fiscal code: it finds no agent of 002 bearing it yet.
TEST_F(AgentStoreMeanwhileTest, TheDeclarationGivenTheAgentsCodeIsNotItsPresenter)
{
    storeMeets([this] { declarationGivenCode(QStringLiteral("002"), cfdRossi, ownCode); },
               QStringLiteral("Attenzione !!! Il sostituto con codice fiscale ") + ownCode +
                   QStringLiteral(" e' gia' presentato dalla ditta 002 come dichiarante"));
}

// Another txagents registers the agent's fiscal code again, under 023 presented by 002.
TEST_F(AgentStoreMeanwhileTest, AnAgentPresentedUnderAnotherCodeMeanwhileIsNotPresentedTwice)
{
    storeMeets(
        [this] {
            office->runElsewhere(QStringLiteral("INSERT INTO ANAGSOSTITUTI (CODAZI, CFS, "
                                                "ASOST_10) VALUES (?, ?, ?)"),
                                 {QStringLiteral("023"), pad16(ownCode), QStringLiteral("002")});
        },
        QStringLiteral("Attenzione !!! Il sostituto con codice fiscale ") + ownCode +
            QStringLiteral(" e' gia' presentato dalla ditta 002 con il codice ditta 023"));
}

// The page of agent 011 is open; another program deletes the agent, gives it another fiscal
// code or moves its row to another company code, once the store's checks have passed. The store
// finds no row under the page's key: it adds none (011 under its old code beside 011 under its new
// one, a pair the window's own insertion refuses), tells the clerk that the data went meanwhile
// (where to, for a row moved), with nothing to load, stores nothing and goes back to the list,
// built again.
TEST_F(AgentStoreMeanwhileTest, AStoreWhoseAgentWentOrMovedMeanwhileAddsNoRow)
{
    const QString newCode = rightCf(QStringLiteral("BNCLCU80A01H501"));
    struct Case
    {
        const char *what;
        std::function<void(db::Database &)> write;
        int registryRowsOf011;
        // The company code the row went to, which the box names.
        const char *movedTo = "";
    };
    const Case cases[] = {
        {"the agent is deleted",
         [](db::Database &db) { registries::deleteAgent(db, QStringLiteral("011"), cfsVerdi); },
         0},
        {"the agent is given another fiscal code",
         [&](db::Database &db) {
             registries::changeAgentFiscalCode(db, QStringLiteral("011"), cfsVerdi, cfdAlfa,
                                               newCode);
         },
         1},
        {"the agent's row is moved to another company code",
         [&](db::Database &db) {
             db.execute(QStringLiteral("UPDATE ANAGSOSTITUTI SET CODAZI = '031' WHERE CODAZI = "
                                       "'011' AND CFS = ?"),
                        {cfsVerdi});
         },
         0, "031"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        freshOffice();
        StoreAfterOthers *racing = openRacing(QStringLiteral("011"));
        std::map<QString, QStringList> meanwhile;
        racing->meanwhile = [&] {
            elsewhere(c.write);
            meanwhile = snapshot();
        };
        box(1)->setFocus();
        SWVARIAZ = 1;
        office->dialogs.answer(vbOK);
        click(QStringLiteral("cmdmemorizza"));
        ASSERT_FALSE(racing->meanwhile) << office->dialogs.last().text.toStdString();
        ASSERT_EQ(office->dialogs.shown().size(), 1);
        expectRefusal(office->dialogs.last(), agentsCaption, false, QString::fromLatin1(c.movedTo));
        EXPECT_EQ(SWESITO, 1);
        EXPECT_EQ(SWVARIAZ, 0);
        EXPECT_FALSE(window->recordPage()->isVisible());
        EXPECT_TRUE(window->selectionPage()->isVisible());
        for (const QString &line : lines())
            EXPECT_FALSE(line.startsWith(QStringLiteral("011 ") + pad16(cfsVerdi)))
                << line.toStdString();
        EXPECT_TRUE(snapshot() == meanwhile) << "the store wrote nothing";
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ANAGSOSTITUTI WHERE CODAZI = ?"),
                        {QStringLiteral("011")}),
                  c.registryRowsOf011);
    }
}

// A new agent is being stored as presented by 002 when another program merges 002 into another
// declaration (its cover page goes) once the store's checks have passed: the store asks again
// inside its transaction, registers no agent presented by no declaration, tells the clerk which
// declaration went, and goes back to the list, read again.
TEST_F(AgentStoreMeanwhileTest, ANewAgentWhoseDeclarationWentOnceTheChecksPassedIsNotStored)
{
    seedOffice();
    auto *racing = new StoreAfterOthers;
    window.reset(racing);
    window->load();
    QApplication::setActiveWindow(window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    fillInsertion(QStringLiteral("7"), QStringLiteral("00000020016"), QStringLiteral("zeta"),
                  QString(), QStringLiteral("2"));
    click(QStringLiteral("CmdInserimento_0"));
    ASSERT_TRUE(window->recordPage()->isVisible());
    typeInto(box(7), QStringLiteral("MILANO"));
    typeInto(box(8), QStringLiteral("MI"));
    typeInto(box(9), QStringLiteral("VIA ROMA 1"));
    racing->meanwhile = [&] {
        elsewhere([](db::Database &db) {
            db.execute(QStringLiteral("DELETE FROM FRONTESPIZIO WHERE CODAZI = ?"),
                       {QStringLiteral("002")});
        });
    };
    office->dialogs.answer(vbOK);
    click(QStringLiteral("cmdmemorizza"));
    ASSERT_FALSE(racing->meanwhile) << office->dialogs.last().text.toStdString();
    ASSERT_EQ(office->dialogs.shown().size(), 1);
    EXPECT_EQ(office->dialogs.last().text.toStdString(),
              "La dichiarazione 002 c.f. RSSMRA70E21F205F non e' piu' in archivio come era quando "
              "e' stata scelta: un altro programma l'ha cancellata, accorpata ad un'altra o ne ha "
              "cambiato il codice fiscale.");
    EXPECT_EQ(office->dialogs.last().title, agentsCaption);
    EXPECT_TRUE(stored(QStringLiteral("007")).empty());
    EXPECT_FALSE(window->recordPage()->isVisible());
    EXPECT_TRUE(window->selectionPage()->isVisible());
    EXPECT_EQ(SWVARIAZ, 0);
}

// Company code 010 holds two registry rows (BETA's and another agent fiscal code's, as an older
// release or two workstations could leave them). Deleting BETA takes its rows and the employee
// payees only it certified; the payee the other row's certification names stays with it.
TEST_F(AgentsMeanwhileTest, ADeletionKeepsThePayeesAnotherRegistryRowOfTheCodeStillNeeds)
{
    const QString otherCode = rightCf(QStringLiteral("NRELCU75B02F205"));
    seedOffice();
    office->openYearDatabase();
    AgentRow other = agentBeta;
    other.fiscal = pad16(otherCode);
    addAgent(other);
    addRowsOf(QStringLiteral("010"), cfdAlfa, otherCode, QStringLiteral("PAYEE0109"));
    CHIUDIDATABASE();
    elsewhere([](db::Database &db) { registries::deleteAgent(db, QStringLiteral("010"), cfsBeta); });
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PERCETTORI WHERE CODAZI = '010'")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PERCETTORI WHERE CODAZI = '010' AND CFP "
                                   "= ?"),
                    {pad16(QStringLiteral("PAYEE0109"))}),
              1);
    EXPECT_EQ(rowsOf(office->yearDatabase(), QStringLiteral("010"), cfdAlfa, otherCode), 6);
    EXPECT_EQ(rowsOf(office->yearDatabase(), QStringLiteral("010"), cfdAlfa, cfsBeta), 0);
    // The code's only registry row deleted takes every payee of the code, as before.
    elsewhere([&](db::Database &db) { registries::deleteAgent(db, QStringLiteral("010"), otherCode); });
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PERCETTORI WHERE CODAZI = '010'")), 0);
}

// The clerk chose agent 010 for "Cambia C.F."; another program deleted it before the new code was
// confirmed. The box says the agent went, not that a declaration is missing.
TEST_F(AgentsMeanwhileTest, TheChangeOfAnAgentDeletedMeanwhileSaysItWent)
{
    seedOffice();
    open();
    clickLine(lineStarting(QStringLiteral("010 ")));
    click(QStringLiteral("CmdCambia"));
    elsewhere([](db::Database &db) { registries::deleteAgent(db, QStringLiteral("010"), cfsBeta); });
    const auto before = snapshot();
    office->dialogs.answer(vbOK);
    typeInto(entry(QStringLiteral("Text2")), rightCf(QStringLiteral("BNCLCU80A01H501")));
    click(QStringLiteral("CmdConfermaCF"));
    ASSERT_EQ(office->dialogs.shown().size(), 1);
    EXPECT_EQ(office->dialogs.last().text.toStdString(), agentChanged.toStdString());
    EXPECT_FALSE(window->codeChangeFrame()->isVisible());
    for (const QString &l : lines())
        EXPECT_FALSE(l.startsWith(QStringLiteral("010 "))) << "the list no longer shows it";
    EXPECT_TRUE(snapshot() == before);
}

} // namespace
} // namespace txtest
