/*
 * Checks what the agents window accepts when a record is stored and when a new agent is confirmed:
 * which check answers first, with which message and icon, and what happens to the box at fault.
 * The tests fill the boxes, queue an answer, press the button and compare the box shown; after a
 * refusal the snapshot of the tables must equal the one taken before. The last tests concern which
 * company may present an agent whose fiscal code is already presented. Two globals carry state
 * between window and test: SWESITO is 1 after a refused store, SWVARIAZ is 1 while changes are
 * pending.
 */
#include "agents_fixture.h"

#include "platform/dialogs.h"
#include "tests/support/layout_check.h"

using namespace platform;
using registries::isBlackOnYellow;

namespace txtest {
namespace {

class AgentStoreChecksTest : public AgentsTest
{
protected:
    void SetUp() override
    {
        seedOffice();
        open();
    }
};

TEST_F(AgentStoreChecksTest, EachCheckRefusesWithItsMessageAndMarksItsBox)
{
    struct Case
    {
        // Box number to text. Boxes not named keep the values of the seeded agent 011, so a case
        // spoils just what it lists.
        std::map<int, QString> set;
        QString message;
        int icon;
        int marked;
    };
    const QString link = QStringLiteral("Attenzione !!! Il codice azienda collegata inserito non è "
                                        "presente nel frontespizio");
    // Cases with two bad boxes fix the order of the checks: with 3 and 4 both wrong the sex is
    // reported, with 9 and 10 the link, so box 10 is looked at before box 9. The date has two
    // messages: 00/00/0000 counts as not given, while 29/02/1999, not a leap year, and a date in
    // year 0000 count as wrong.
    const Case cases[] = {
        {{{3, QStringLiteral(" ")}, {4, QStringLiteral("29/02/1999")}},
         QStringLiteral("Inserire Sesso"),
         vbInformation,
         3},
        {{{4, QStringLiteral("29/02/1999")}},
         QStringLiteral("Data di nascita errata"),
         vbInformation,
         4},
        {{{4, QStringLiteral("12/04/0000")}},
         QStringLiteral("Data di nascita errata"),
         vbInformation,
         4},
        {{{4, QStringLiteral("00/00/0000")}, {5, QString()}},
         QStringLiteral("Inserire data di nascita"),
         vbInformation,
         4},
        {{{5, QStringLiteral("  ")}},
         QStringLiteral("Inserire comune di nascita"),
         vbInformation,
         5},
        {{{6, QStringLiteral("ZZ")}},
         QStringLiteral("Inserire una provincia di nascita valida"),
         vbInformation,
         6},
        {{{6, QString()}},
         QStringLiteral("Inserire una provincia di nascita valida"),
         vbInformation,
         6},
        {{{7, QString()}, {8, QStringLiteral("ZZ")}},
         QStringLiteral("Inserire comune di residenza o domicilio fiscale"),
         vbInformation,
         7},
        {{{8, QStringLiteral("ZZ")}},
         QStringLiteral("Inserire una provincia di residenza o domicilio fiscale valida"),
         vbInformation,
         8},
        {{{9, QString()}, {10, QStringLiteral("003")}}, link, vbCritical, 10},
        {{{10, QStringLiteral("011")}}, link, vbCritical, 10},
        {{{9, QStringLiteral(" ")}},
         QStringLiteral("Inserire indirizzo di residenza o domicilio fiscale"),
         vbInformation,
         9},
    };
    const auto before = snapshot();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        openAgent(QStringLiteral("011"));
        // With the focus in box 1, the setText calls below fill boxes without leaving them. A
        // wrong date is also reported when its box is left, and here the report has to come from
        // the store button.
        box(1)->setFocus();
        for (const auto &[n, text] : c.set)
            box(n)->setText(text);
        // Set by hand to mark the record as changed. A refused store must keep it at 1, or leaving
        // the page would drop the changes without a question.
        SWVARIAZ = 1;
        office->dialogs.clear();
        office->dialogs.answer(vbOK);
        click(QStringLiteral("cmdmemorizza"));
        ASSERT_EQ(office->dialogs.shown().size(), 1);
        EXPECT_EQ(office->dialogs.last().text, c.message);
        EXPECT_EQ(office->dialogs.last().icon, c.icon);
        EXPECT_EQ(office->dialogs.last().title, agentsCaption);
        EXPECT_EQ(SWESITO, 1);
        EXPECT_EQ(SWVARIAZ, 1);
        // All 11 boxes are looked at, so a mark left on a second box fails the case too.
        for (int n = 1; n <= 11; ++n)
            EXPECT_EQ(isBlackOnYellow(box(n)), n == c.marked) << n;
        // A refused link shows in its emptied box, the other refusals in the focus given to the
        // marked one.
        if (c.marked == 10) {
            EXPECT_EQ(box(10)->text(), QString()) << "a missing linked company is emptied";
        } else {
            EXPECT_TRUE(box(c.marked)->hasFocus());
        }
        // Leaving asks again; No drops the changes. A wrong date is reported first as its box
        // is left.
        if (c.message == QLatin1String("Data di nascita errata"))
            office->dialogs.answer(vbOK);
        // Answers are used in the order they were queued, so the OK for the date has to go in
        // before this No.
        office->dialogs.answer(vbNo);
        click(QStringLiteral("cmdselprec"));
        ASSERT_TRUE(window->selectionPage()->isVisible());
    }
    EXPECT_EQ(snapshot(), before);
}

TEST_F(AgentStoreChecksTest, ACompanyIsStoredWithoutBirthDataAndTheLinkZeroFilled)
{
    openAgent(QStringLiteral("011"));
    // An empty box 2 makes the agent a company: the store then clears sex, birth date, place and
    // province instead of demanding them.
    type(2, QString());
    box(10)->setText(QStringLiteral("1"));
    click(QStringLiteral("cmdmemorizza"));
    EXPECT_TRUE(office->dialogs.shown().isEmpty());
    std::map<QString, QString> row = stored(QStringLiteral("011"));
    const std::map<QString, QString> expected = {
        {QStringLiteral("ASOST_1"), QStringLiteral("VERDI")},
        {QStringLiteral("ASOST_2"), QString()},
        {QStringLiteral("ASOST_3"), QString()},
        {QStringLiteral("ASOST_4"), QStringLiteral("00000000")},
        {QStringLiteral("ASOST_5"), QString()},
        {QStringLiteral("ASOST_6"), QString()},
        {QStringLiteral("ASOST_7"), QStringLiteral("ROMA")},
        {QStringLiteral("ASOST_10"), QStringLiteral("001")},
        {QStringLiteral("ASOST_11"), QString()},
    };
    for (const auto &[field, value] : expected)
        EXPECT_EQ(row[field], value) << field.toStdString();
    EXPECT_EQ(box(4)->text(), QStringLiteral("00/00/0000")) << "the page shows what was stored";
    EXPECT_EQ(box(3)->text(), QString());
    EXPECT_EQ(box(10)->text(), QStringLiteral("001"));
    EXPECT_EQ(find<QLabel>(QStringLiteral("LabCOGNODEN"))->text(), QStringLiteral(" VERDI "));

    // A leap day of a leap year is a date.
    type(2, QStringLiteral("Anna"));
    // With a name the agent is a person again, so the birth boxes cleared by the first store have
    // to be filled before the next one.
    type(3, QStringLiteral("F"));
    // 2000 is divisible by 400 and therefore a leap year, so the date is accepted and stored as
    // year, month and day: 20000229. The same day of 1999 is refused in the test above.
    box(4)->setText(QStringLiteral("29/02/2000"));
    type(5, QStringLiteral("Pisa"));
    type(6, QStringLiteral("PI"));
    box(1)->setFocus();
    click(QStringLiteral("cmdmemorizza"));
    EXPECT_TRUE(office->dialogs.shown().isEmpty());
    EXPECT_EQ(stored(QStringLiteral("011"))[QStringLiteral("ASOST_4")], QStringLiteral("20000229"));
    // Both stores updated the row of 011; a fourth row would mean that one of them inserted.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ANAGSOSTITUTI")), 3);
}

class AgentInsertionTest : public AgentsTest
{
protected:
    void SetUp() override
    {
        seedOffice();
        // A declaration whose code an agent also holds: refused as a linked company.
        office->openYearDatabase();
        // Gives 011 a cover page besides its agent row. As a linked code it then passes the test
        // for a declaration and reaches the check after it, which refuses a company that is itself
        // an agent.
        insert(QStringLiteral("FRONTESPIZIO"),
               {{QStringLiteral("CODAZI"), QStringLiteral("011")},
                {QStringLiteral("CFD"), pad16(QStringLiteral("X"))}});
        CHIUDIDATABASE();
        open();
    }
};

TEST_F(AgentInsertionTest, ConfirmationRefusesInTheOrderOfItsChecks)
{
    // Well formed and held by neither a declaration nor an agent, so a case that uses it is
    // refused for something else.
    const QString fresh = rightCf(QStringLiteral("NRELSN75B42A662"));
    struct Case
    {
        QString code, fiscal, surname, linked;
        QString message;
        int icon;
        QString focus; // "" when no box takes the focus
        // True for a missing or malformed entry. A well-formed one that does not fit what the
        // archive holds leaves its box unmarked.
        bool marked;
    };
    const QString box0 = QStringLiteral("TEXTAZI"), box1 = QStringLiteral("TEXTCF"),
                  box4 = QStringLiteral("TextCOGNO"), box6 = QStringLiteral("TextAZICOL");
    const QString at = QStringLiteral("Attenzione !!! ");
    // The first case lacks a company code too, yet the length of the fiscal code is reported, so
    // that test comes before the one for missing entries. An empty fiscal code gets past the
    // length test and is reported as missing, and company code 000 counts as empty. After the
    // missing entries come the clashes with declarations, then those with agents, and the linked
    // code last. Linked code 50 is the code being inserted, which does not count as a declaration.
    const Case cases[] = {
        {QString(), QStringLiteral("abc"), QString(), QString(),
         QStringLiteral("Lunghezza codice fiscale errata"), vbInformation, box1, true},
        {QString(), QStringLiteral("1234567890"), QString(), QString(),
         QStringLiteral("Lunghezza partita IVA errata"), vbInformation, box1, true},
        {QString(), fresh, QString(), QString(), QStringLiteral("Inserire Codice Azienda"),
         vbInformation, box0, true},
        {QStringLiteral("000"), fresh, QString(), QString(),
         QStringLiteral("Inserire Codice Azienda"), vbInformation, box0, true},
        {QStringLiteral("50"), QString(), QString(), QString(),
         QStringLiteral("Inserire Codice Fiscale"), vbInformation, box1, true},
        {QStringLiteral("50"), fresh, QStringLiteral("  "), QString(),
         QStringLiteral("Inserire Cognome o Denom."), vbInformation, box4, true},
        {QStringLiteral("50"), fresh, QStringLiteral("NERI"), QString(),
         QStringLiteral("Inserire Cod. Azienda collegata"), vbInformation, box6, true},
        {QStringLiteral("1"), cfdAlfa, QStringLiteral("NERI"), QStringLiteral("2"),
         at + QStringLiteral("Il codice azienda e il codice fiscale sono gia 'presenti come "
                             "frontespizio."),
         vbCritical, QString(), false},
        {QStringLiteral("2"), fresh, QStringLiteral("NERI"), QStringLiteral("2"),
         at + QStringLiteral("Il codice azienda inserito per il sostituto e' gia presente nel "
                             "frontespizio"),
         vbCritical, box0, false},
        {QStringLiteral("50"), cfdRossi.toLower(), QStringLiteral("NERI"), QStringLiteral("1"),
         at + QStringLiteral("Il codice fiscale inserito per il sostituto e' gia presente nel "
                             "frontespizio"),
         vbCritical, box1, false},
        {QStringLiteral("10"), cfsBeta, QStringLiteral("NERI"), QStringLiteral("1"),
         at + QStringLiteral("Anagrafica sostituto gia' presente."), vbCritical, QString(), false},
        {QStringLiteral("20"), fresh, QStringLiteral("NERI"), QStringLiteral("1"),
         at + QStringLiteral("Il codice azienda inserito per il sostituto e' gia presente "),
         vbCritical, box0, false},
        {QStringLiteral("50"), cfsVerdi, QStringLiteral("NERI"), QStringLiteral("1"),
         at + QStringLiteral("Il codice fiscale inserito per il sostituto e' gia presente "),
         vbCritical, box1, false},
        {QStringLiteral("50"), fresh, QStringLiteral("NERI"), QStringLiteral("3"),
         at + QStringLiteral("Il codice azienda collegata inserito non è presente nel "
                             "frontespizio"),
         vbCritical, box6, false},
        {QStringLiteral("50"), fresh, QStringLiteral("NERI"), QStringLiteral("50"),
         at + QStringLiteral("Il codice azienda collegata inserito non è presente nel "
                             "frontespizio"),
         vbCritical, box6, false},
        {QStringLiteral("50"), fresh, QStringLiteral("NERI"), QStringLiteral("11"),
         at + QStringLiteral("Il codice azienda collegata inserito  è gia presente nelle "
                             "anagrafiche sostituti"),
         vbCritical, box6, false},
    };
    const auto before = snapshot();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message.toStdString() + " " + c.code.toStdString());
        office->dialogs.clear();
        office->dialogs.answer(vbOK);
        fillInsertion(c.code, c.fiscal, c.surname, QString(), c.linked);
        click(QStringLiteral("CmdInserimento_0"));
        ASSERT_EQ(office->dialogs.shown().size(), 1);
        EXPECT_EQ(office->dialogs.last().text, c.message);
        EXPECT_EQ(office->dialogs.last().icon, c.icon);
        EXPECT_EQ(office->dialogs.last().title, agentsCaption);
        EXPECT_TRUE(window->insertFrame()->isVisible());
        EXPECT_FALSE(window->recordPage()->isVisible());
        // No box is named for the focus when company code and fiscal code are refused as a pair,
        // since neither alone is at fault.
        if (!c.focus.isEmpty()) {
            EXPECT_TRUE(entry(c.focus)->hasFocus());
            EXPECT_EQ(isBlackOnYellow(entry(c.focus)), c.marked);
        }
        if (c.focus == box6 && !c.marked) {
            EXPECT_EQ(entry(box6)->text(), QString()) << "a refused linked code is emptied";
        }
    }
    EXPECT_EQ(entry(box0)->text(), QStringLiteral("050")) << "the code is zero-filled when left";
    click(QStringLiteral("CmdInserimento_1"));
    EXPECT_FALSE(window->insertFrame()->isVisible());
    EXPECT_EQ(snapshot(), before);
}

TEST_F(AgentInsertionTest, AcceptedAndLeftUntouchedStoresNothing)
{
    // Agent 010's partita IVA first: refused, then another typed over it.
    fillInsertion(QStringLiteral("7"), cfsBeta, QStringLiteral(" zeta "), QString(),
                  QStringLiteral("2"));
    // The OK for the refusal. The values typed stay in the frame, so correcting the fiscal code is
    // enough for the second try.
    office->dialogs.answer(vbOK);
    click(QStringLiteral("CmdInserimento_0"));
    EXPECT_EQ(office->dialogs.last().text,
              QStringLiteral("Attenzione !!! Il codice fiscale inserito per il sostituto e' gia "
                             "presente "));
    // A valid partita IVA: 2 from the odd places and 2 from the doubled 1 in the tenth make 4, so
    // the check digit is 6.
    typeInto(entry(QStringLiteral("TEXTCF")), QStringLiteral("00000020016"));
    office->dialogs.clear();
    click(QStringLiteral("CmdInserimento_0"));
    EXPECT_TRUE(office->dialogs.shown().isEmpty());
    ASSERT_TRUE(window->recordPage()->isVisible());
    // The surname typed as " zeta " arrives trimmed and in capitals, and the codes 7 and 2 arrive
    // as 007 and 002.
    EXPECT_EQ(box(1)->text(), QStringLiteral("ZETA"));
    EXPECT_EQ(box(2)->text(), QString());
    EXPECT_EQ(box(4)->text(), QStringLiteral("00/00/0000"));
    EXPECT_EQ(box(10)->text(), QStringLiteral("002"));
    EXPECT_EQ(find<QLabel>(QStringLiteral("LabCOGNODEN"))->text(), QStringLiteral("ZETA"));
    EXPECT_EQ(find<QLabel>(QStringLiteral("LabAZI"))->text(), QStringLiteral("007"));
    // The page was filled by the program and not by the clerk, so it must not count as changed.
    EXPECT_EQ(SWVARIAZ, 0);
    click(QStringLiteral("cmdselprec"));
    EXPECT_TRUE(office->dialogs.shown().isEmpty()) << "nothing typed, nothing asked";
    // Confirming opens the record page without writing the agent, so going back leaves no row 007
    // and the list keeps its 4 lines.
    EXPECT_TRUE(stored(QStringLiteral("007")).empty());
    EXPECT_EQ(lines().size(), 4);
}

TEST_F(AgentInsertionTest, ALinkedCodeBoxEnteredAndLeftEmptyReadsZero)
{
    fillInsertion(QStringLiteral("50"), rightCf(QStringLiteral("NRELSN75B42A662")),
                  QStringLiteral("NERI"), QString(), QString());
    // Entering and leaving the box sets off the zero fill, which turns an empty text into 000.
    // That no longer counts as missing, so the confirmation looks for a declaration 000 and
    // reports that there is none, instead of asking for the linked code.
    entry(QStringLiteral("TextAZICOL"))->setFocus();
    entry(QStringLiteral("TEXTAZI"))->setFocus();
    EXPECT_EQ(entry(QStringLiteral("TextAZICOL"))->text(), QStringLiteral("000"));
    office->dialogs.answer(vbOK);
    click(QStringLiteral("CmdInserimento_0"));
    ASSERT_EQ(office->dialogs.shown().size(), 1);
    EXPECT_EQ(office->dialogs.last().text,
              QStringLiteral("Attenzione !!! Il codice azienda collegata inserito non è presente "
                             "nel frontespizio"));
    EXPECT_EQ(entry(QStringLiteral("TextAZICOL"))->text(), QString());
    EXPECT_TRUE(entry(QStringLiteral("TextAZICOL"))->hasFocus());
}

// A second registry row of GAMMA's fiscal code, under 021 presented by 001: 002, which presents
// 020, may not present it too (its file would carry GAMMA's rows once under each code).
TEST_F(AgentsTest, AnAgentIsNotPresentedByACompanyPresentingItsFiscalCodeUnderAnotherCode)
{
    AgentRow second = agentGamma;
    second.code = QStringLiteral("021");
    second.fields[10] = QStringLiteral("001");
    // The snapshot returned already holds the added row 021 with its link to 001, so equality
    // further down means that the refused store wrote nothing.
    const auto before = storeAsPresentedBy(second, QStringLiteral("002"));
    ASSERT_EQ(office->dialogs.shown().size(), 1);
    EXPECT_EQ(office->dialogs.last().text,
              QStringLiteral("Attenzione !!! Il sostituto con codice fiscale 00000010215 e' gia' "
                             "presentato dalla ditta 002 con il codice ditta 020"));
    EXPECT_EQ(office->dialogs.last().icon, vbCritical);
    EXPECT_EQ(office->dialogs.last().title, agentsCaption);
    EXPECT_EQ(SWESITO, 1);
    for (int n = 1; n <= 11; ++n)
        EXPECT_EQ(isBlackOnYellow(box(n)), n == 10) << n;
    // The refused company stays in the box, whereas a code without a declaration is emptied.
    EXPECT_EQ(box(10)->text(), QStringLiteral("002"));
    screenshot(window.get(), QStringLiteral("agents_presented_twice"));
    boxScreenshot(office->dialogs.last().title, office->dialogs.last().text, vbCritical + vbOKOnly,
                  QStringLiteral("agents_presented_twice_box"));
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(stored(QStringLiteral("021")).at(QStringLiteral("ASOST_10")), QStringLiteral("001"));

    // Its own company code, or a company presenting no other row of it, is no refusal.
    box(10)->setText(QStringLiteral("001"));
    office->dialogs.clear();
    click(QStringLiteral("cmdmemorizza"));
    EXPECT_TRUE(office->dialogs.shown().isEmpty());
    EXPECT_EQ(stored(QStringLiteral("021")).at(QStringLiteral("ASOST_10")), QStringLiteral("001"));
}

// An export may present an agent of a declarant's own fiscal code, which its file carries among
// the declarant's own rows; another company may not take it as presented by that declarant, whose
// file would then carry the rows a copy read back as its own twice. Compared as the file's module
// key compares it: trimmed, case ignored.
TEST_F(AgentsTest, AnAgentIsNotPresentedByTheCompanyWhoseOwnFiscalCodeItBears)
{
    AgentRow own = agentGamma;
    own.code = QStringLiteral("022");
    // Lower case makes the stored spelling differ from 002's own code, so the refusal shows that
    // case is ignored. The message quotes the code as the agent's row spells it.
    own.fiscal = pad16(cfdRossi.toLower());
    own.fields[10] = QStringLiteral("001");
    const auto before = storeAsPresentedBy(own, QStringLiteral("002"));
    ASSERT_EQ(office->dialogs.shown().size(), 1);
    EXPECT_EQ(office->dialogs.last().text,
              QStringLiteral("Attenzione !!! Il sostituto con codice fiscale rssmra70e21f205f e' "
                             "gia' presentato dalla ditta 002 come dichiarante"));
    EXPECT_EQ(office->dialogs.last().icon, vbCritical);
    boxScreenshot(office->dialogs.last().title, office->dialogs.last().text, vbCritical + vbOKOnly,
                  QStringLiteral("agents_presented_as_declarant_box"));
    EXPECT_EQ(SWESITO, 1);
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(stored(QStringLiteral("022")).at(QStringLiteral("ASOST_10")), QStringLiteral("001"));

    // The company presenting it already stores it as it is.
    box(10)->setText(QStringLiteral("001"));
    office->dialogs.clear();
    click(QStringLiteral("cmdmemorizza"));
    EXPECT_TRUE(office->dialogs.shown().isEmpty());
}

// An export presents GAMMA's fiscal code under 020 and 021, both by 002: the agent is two
// companies there already, and correcting either row's address changes nothing of what 002
// presents, so it is stored as any other row is.
TEST_F(AgentsTest, AnAgentPresentedUnderTwoCodesByItsCompanyStoresItsCorrections)
{
    seedOffice();
    office->openYearDatabase();
    AgentRow second = agentGamma;
    second.code = QStringLiteral("021");
    // The store refuses an empty address, so the one typed below is a correction that this row
    // needs. Field 10 is left as agentGamma has it, which is 002.
    second.fields[9] = QString();
    addAgent(second);
    CHIUDIDATABASE();
    open();
    openAgent(QStringLiteral("021"));
    box(9)->setFocus();
    QTest::keyClicks(box(9), QStringLiteral("VIA CHIAIA 4"));
    SWVARIAZ = 1;
    click(QStringLiteral("cmdmemorizza"));
    // 002 already presents this fiscal code under 020, which would be a refusal if the link were
    // new. The stored link of 021 is 002 as well, so no box comes up.
    EXPECT_TRUE(office->dialogs.shown().isEmpty());
    EXPECT_EQ(stored(QStringLiteral("021")).at(QStringLiteral("ASOST_9")),
              QStringLiteral("VIA CHIAIA 4"));
    EXPECT_EQ(stored(QStringLiteral("021")).at(QStringLiteral("ASOST_10")), QStringLiteral("002"));
}

} // namespace
} // namespace txtest
