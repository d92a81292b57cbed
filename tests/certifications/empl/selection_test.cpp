// Choosing a declaration, a payee and a certification: the lines of the three lists, the keys
// cut back from them, the header, and the messages that stop the choice.
#include "empl_fixture.h"
#include "loaded_copies.h"
#include "tests/support/copy_mark.h"
#include "tests/support/layout_check.h"

using namespace empltest;

namespace {

QString padded(const QString &text, int width)
{
    return text.leftJustified(width, QLatin1Char(' '), true);
}

// A declarant's or agent's line: code, fiscal code, name, 30 blanks, the declarant's key.
QString companyLine(const QString &code, const QString &cf, const QString &name,
                    const QString &declarantCf, const QString &declarantCode)
{
    return code + " " + padded(cf, 16) + " " + padded(name, 60) + QString(30, ' ') +
           padded(declarantCf, 16) + declarantCode;
}

QString payeeLine(const QString &code, const QString &cfp, const QString &name, const char *sn)
{
    return code + " " + cfp + " " + padded(name, 33) + sn;
}

QString heirLine(const QString &heirCfp)
{
    return "    EREDE DI ROSSI M." + QString(40, ' ') + heirCfp + "001";
}

class SelectionTest : public EmplTest
{
protected:
    void SetUp() override
    {
        EmplTest::SetUp();
        seedOffice();
        // BIANCHI's certification comes first, so ROSSI's SEQ is not its ordinal.
        certification("005", CFS_005, BIANCHI);
        rossiSeq = certification("001", CFD_001, ROSSI);
        certification("001", CFD_001, ROSSA);
    }
    qlonglong rossiSeq = 0;
};

} // namespace

TEST_F(SelectionTest, DeclarationListShowsDeclarantsAgentsAndPresentingLines)
{
    open();
    const QStringList expected = {
        companyLine("001", "01234567897", "ALFA SPA", "01234567897", "001"),
        companyLine("005", "12345678903", "BETA SRL", "01234567897", "001"),
        QString(21, ' ') + "Presentata dalla ditta 001 ALFA SPA X",
        companyLine("006", "98765432109", "Anagrafica sostituto da integrare", "01234567897",
                    "001"),
        QString(21, ' ') + "Presentata dalla ditta 001 ALFA SPA X",
        companyLine("002", "VRDLGU50A01H501X", "VERDI LUIGI", "VRDLGU50A01H501X", "002"),
    };
    EXPECT_EQ(listLines(list("List1")), expected);
    EXPECT_EQ(list("List1")->currentRow(), -1);

    // By name the declarations and the agents of each are sorted by their names.
    choose("Option3_2");
    const QStringList byName = listLines(list("List1"));
    ASSERT_EQ(byName.size(), 6);
    EXPECT_TRUE(byName[0].startsWith("001 "));
    EXPECT_TRUE(byName[1].startsWith("006 ")) << "an agent without a name sorts first";
    EXPECT_TRUE(byName[3].startsWith("005 "));
    EXPECT_TRUE(byName[5].startsWith("002 "));
}

// 009 is 001's declaration loaded again by the reload, recorded as its copy, and presents the agent
// 007. The list tells the copy by its line and by the line that names it as presenting, each
// line's columns and key where they were; chosen, the copy's heading says so, the agent row
// naming the line's name alone. 001 stays unmarked.
TEST_F(SelectionTest, ACopyIsMarkedInTheListAndInTheHeading)
{
    cover("009", CFD_001, "ALFA SPA", "X", QString());
    loadedcopy::mark(DATABASE, "009", CFD_001, "001");
    DATABASE.execute("INSERT INTO ANAGSOSTITUTI (CODAZI, CFS, ASOST_1, ASOST_2, ASOST_10) VALUES "
                     "('007', '11111111111     ', 'GAMMA', 'SNC', '009')");
    payee("009", NERI, "NERI", "GIUSEPPE", "D");
    open();
    QListWidget *companies = list("List1");
    txtest::expectCopyLine(companies, "009", CFD_001, " (copia della 001)", CFD_001 + "009");
    EXPECT_TRUE(txtest::shownLine(companies, QString(21, ' ') + "Presentata dalla ditta 009")
                    .trimmed()
                    .endsWith(" (copia della 001)"));
    EXPECT_EQ(txtest::markedLines(companies), 2);
    const QStringList all = listLines(companies);
    EXPECT_TRUE(all.contains(companyLine("001", "01234567897", "ALFA SPA", "01234567897", "001")));
    txtest::screenshot(window.get(), "empl_copy_marked");

    chooseCompany("009 ");
    EXPECT_EQ(label("LabCOGNODEN"), " ALFA SPA X (copia della 001)");
    EXPECT_EQ(label("LabCOGNODENsost"), " ALFA SPA");
    EXPECT_EQ(label("LabAZIsost"), " 009");
    EXPECT_EQ(txtest::layoutFaults(window.get()).join(u'\n').toStdString(), "");
    txtest::screenshot(window.get(), "empl_copy_heading");

    click("CmdListAziSost");
    chooseCompany("001 ");
    EXPECT_EQ(label("LabCOGNODEN"), " ALFA SPA X");
    EXPECT_EQ(label("LabCOGNODENsost"), " ALFA SPA");
}

TEST_F(SelectionTest, PayeeListShowsHeirsUnderTheDeceasedByFilter)
{
    struct Case
    {
        const char *what;
        const char *filter;
        QStringList lines;
    };
    const Case cases[] = {
        {"with and without certifications",
         "Option1_0",
         {payeeLine("001", NERI, "NERI G.", " - N"), payeeLine("001", ROSSI, "ROSSI M.", " - S"),
          payeeLine("001", ROSSO, "ROSSO B.", " - N"), heirLine(ROSSO),
          payeeLine("001", ROSSA, "ROSSA A.", " - S"), heirLine(ROSSA)}},
        {"with certifications only: an heir without any keeps the line after its place",
         "Option1_1",
         {payeeLine("001", ROSSI, "ROSSI M.", " - S"), heirLine(ROSSO),
          payeeLine("001", ROSSA, "ROSSA A.", " - S"), heirLine(ROSSA)}},
    };
    open();
    chooseCompany("001 ");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        choose(c.filter);
        EXPECT_EQ(listLines(list("List2")), c.lines);
        EXPECT_EQ(list("List3")->count(), 0) << "the certification list waits for a payee";
    }
}

TEST_F(SelectionTest, PayeeWhoseTypeWasNeverSetIsListedAsNoHeir)
{
    // The payee registry lists NERI (no type) among the payees; so does this window.
    open();
    chooseCompany("001 ");
    EXPECT_GE(lineStarting(list("List2"), "001 " + NERI), 0);
}

TEST_F(SelectionTest, AgentLineKeysTheCertificationsWithTheAgentsCodeAndTheDeclarantsFiscalCode)
{
    open();
    chooseCompany("005 ");
    EXPECT_EQ(window->CODAZISEL, "005");
    EXPECT_EQ(window->CFDSEL, CFD_001);
    EXPECT_EQ(window->CFSSEL, CFS_005);
    EXPECT_EQ(window->DICHSEL, CFD_001 + "001");
    EXPECT_EQ(label("LabCOGNODEN"), " ALFA SPA X");
    EXPECT_EQ(label("LabCOGNODENsost"), " BETA SRL");
    EXPECT_EQ(label("LABCFsost"), " 12345678903");
    EXPECT_EQ(label("LabAZIsost"), " 005");
    EXPECT_EQ(listLines(list("List2")),
              QStringList{payeeLine("005", BIANCHI, "BIANCHI G.", " - S")});
    EXPECT_FALSE(shown("LabCertifDip"));
}

TEST_F(SelectionTest, PresentingLineChoosesTheAgentAbove)
{
    open();
    QListWidget *l1 = list("List1");
    doubleClickLine(l1, 2);
    EXPECT_EQ(l1->currentRow(), 1);
    EXPECT_EQ(window->CODAZISEL, "005");
    EXPECT_TRUE(shown("FrmSelezione_1"));
}

TEST_F(SelectionTest, ContinuationLineChoosesTheHeir)
{
    open();
    chooseCompany("001 ");
    clickLine(list("List2"), lineStarting(list("List2"), "    EREDE DI ROSSI M."));
    EXPECT_EQ(window->CFPSEL, ROSSO);
    EXPECT_EQ(window->CODAZISEL, "001");
    EXPECT_EQ(listLines(list("List3")),
              QStringList{"------- INSERIMENTO NUOVA CERTIFICAZIONE -------"});
}

TEST_F(SelectionTest, HeaderShowsTheOrdinalNotTheSeq)
{
    open();
    chooseCompany("001 ");
    choosePayee("001 " + ROSSI);
    ASSERT_EQ(list("List3")->count(), 2);
    EXPECT_EQ(list("List3")->item(1)->text(), "Certificazione numero 00000001" + QString(30, ' ') +
                                                  QString("%1").arg(rossiSeq, 8, 10, QChar('0')));
    ASSERT_NE(rossiSeq, 1);
    openCertification(1);
    EXPECT_EQ(label("LabCertifDip"), "00000001");
    EXPECT_EQ(label("LABCFperc"), " " + ROSSI);
    EXPECT_EQ(label("LabNominativoPerc"), " ROSSI M.");
    EXPECT_TRUE(shown("Frmmoduli_0"));
    EXPECT_TRUE(find<QPushButton>("cmdcertifprec")->isEnabled());
}

TEST_F(SelectionTest, BannerOpensANewCertification)
{
    open();
    chooseCompany("001 ");
    choosePayee("001 " + NERI);
    openCertification(0);
    EXPECT_EQ(label("LabCertifDip"), "NUOVA");
    EXPECT_EQ(SWNUOVO, 1);
    EXPECT_EQ(window->SEQSEL, 0);
    EXPECT_FALSE(find<QPushButton>("cmdcertifprec")->isEnabled());
    EXPECT_FALSE(find<QPushButton>("cmdcertifsuc")->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), box(1, 1));
}

TEST_F(SelectionTest, CompanyWithoutPayeesIsRefused)
{
    open();
    office->dialogs.answer(platform::vbOK);
    chooseCompany("002 ");
    ASSERT_EQ(office->dialogs.shown().size(), 1);
    EXPECT_EQ(office->dialogs.last().text, "Per inserire certificazioni\r\rInserire prima "
                                           "anagrafica percettori per azienda selezionata");
    EXPECT_EQ(office->dialogs.last().title, window->windowTitle());
    EXPECT_TRUE(shown("FrmSelezione_0"));
}

TEST_F(SelectionTest, BackToTheListsKeepsTheSortAndSelectsNothing)
{
    open();
    choose("Option3_1");
    chooseCompany("001 ");
    click("CmdListAziSost");
    EXPECT_TRUE(shown("FrmSelezione_0"));
    EXPECT_FALSE(shown("Frmtestata"));
    EXPECT_EQ(QApplication::focusWidget(), find<QListWidget>("List1"))
        << "the keys go to the list shown, not to the button gone with its page";
    EXPECT_TRUE(find<QRadioButton>("Option3_1")->isChecked());
    EXPECT_EQ(list("List1")->currentRow(), -1);

    chooseCompany("001 ");
    choosePayee("001 " + ROSSI);
    openCertification(1);
    click("cmdselprec_0");
    EXPECT_TRUE(shown("FrmSelezione_1"));
    EXPECT_EQ(list("List3")->count(), 2) << "the same payee's certifications";
    EXPECT_FALSE(shown("LabCertifDip"));
    click("cmdselprec_0");
}

TEST_F(SelectionTest, KeysWithAQuoteAreLookedUpAsTheyStand)
{
    // A damaged fiscal code with a quote in it must not break the selects it is a key of.
    const QString odd = "O'NEIL0000000000";
    payee("001", odd, "O'NEIL", "RYAN", "D");
    payee("001", "ONLRYN80A01F205A", "O'NEIL", "JR", "E", odd);
    certification("001", CFD_001, odd);
    open();
    chooseCompany("001 ");
    EXPECT_GE(lineStarting(list("List2"), "001 " + odd + " O'NEIL R."), 0);
    EXPECT_GE(lineStarting(list("List2"), "    EREDE DI O'NEIL R."), 0);
    choosePayee("001 " + odd);
    EXPECT_EQ(list("List3")->count(), 2);
    EXPECT_TRUE(office->dialogs.shown().isEmpty());
}

// Chosen from a list older than the archive, a declaration another program took away meanwhile
// (with it the agents it presented) takes no certification: the clerk is told, before anything is
// asked of the declaration (a merge takes its payees to the absorbing code too), and the list shows
// what stands now.
TEST_F(SelectionTest, ADeclarationGoneSinceTheListWasReadIsToldWhenChosen)
{
    const struct
    {
        const char *name;
        const char *chosen;
        bool merged; // into 002, its payees and agents with it
    } cases[] = {
        {"deleted, its agent chosen", "005", false},
        {"merged into another, chosen", "001", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (&c != &cases[0]) {
            // A fresh office, seeded as the fixture seeds it.
            window.reset();
            office.reset();
            SetUp();
        }
        open();
        office->runElsewhere(QStringLiteral("DELETE FROM FRONTESPIZIO WHERE CODAZI = ?"), {"001"});
        if (c.merged) {
            office->runElsewhere(
                QStringLiteral("UPDATE PERCETTORI SET CODAZI = ? WHERE CODAZI = ?"),
                {"002", "001"});
            office->runElsewhere(QStringLiteral("UPDATE ANAGSOSTITUTI SET ASOST_10 = ?"), {"002"});
        }
        office->dialogs.answer(platform::vbOK);
        chooseCompany(QString::fromLatin1(c.chosen));
        ASSERT_EQ(office->dialogs.shown().size(), 1);
        EXPECT_TRUE(office->dialogs.last().text.startsWith(
            "La dichiarazione 001 c.f. 01234567897 non e' piu' in archivio"))
            << office->dialogs.last().text.toStdString();
        EXPECT_TRUE(shown("FrmSelezione_0"));
        EXPECT_FALSE(shown("FrmSelezione_1"));
        const QStringList lines = listLines(list("List1"));
        EXPECT_EQ(lines.first(),
                  companyLine("002", "VRDLGU50A01H501X", "VERDI LUIGI", "VRDLGU50A01H501X", "002"));
        EXPECT_EQ(lines.filter(QStringLiteral("01234567897001")).size(), 0) << "a line of 001";
    }
}
