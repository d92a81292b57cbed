// The print window: its start-up, the modes, the printer, the choice of declarations and
// sections, the page count of a section, and the run that prints the cover pages.

#include "print_window_fixture.h"

#include "platform/instance.h"
#include "tests/support/child_process.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QStatusBar>

using namespace printtest;
using namespace platform;

namespace {

// Drives the print window through its own controls and checks what its labels, lists and frames
// show afterwards. load() has to come before any click, because it creates the window and shows
// it. Dialog answers are queued before the click that raises the box, and the fixture's TearDown
// fails a test that leaves one unused. The printer in place is a recording one, which the tests
// reconfigure between clicks. The page count test also writes rows to the database that the loaded
// window holds open, then calls the window's counting method directly.
const QString CAPTION = QStringLiteral("Stampa modello 770/2007 Semplificato (modulo laser)");
// A list line is the declaration code, a blank, the fiscal code at its full 16 characters, a blank
// and the name.
const QString LINE1 = QStringLiteral("001 RSSMRA70A01H501U ROSSI MARIO");
// An 11-digit code is stored padded with 5 blanks, so 6 blanks stand before the name here.
const QString LINE2 = QStringLiteral("002 01234567890      ALFA SRL");
// This cover is inserted with a first name but no sex, and the first name must not show.
const QString LINE3 = QStringLiteral("003 VRDLGU60B02F205X BETA SPA");

TEST_F(PrintWindowTest, StartsOnTheModeChoiceWithTheDeclarationsListed)
{
    load();
    EXPECT_EQ(w().windowTitle(), tx::TITOLOBASE + CAPTION);
    EXPECT_TRUE(control(QStringLiteral("FrameSelezione"))->isVisible());
    EXPECT_FALSE(control(QStringLiteral("FrameTutti"))->isVisible());
    EXPECT_FALSE(control(QStringLiteral("FrameSingolo"))->isVisible());
    EXPECT_EQ(text(QStringLiteral("Label1_2")), u' ' + CAPTION);
    EXPECT_EQ(text(QStringLiteral("Label6")), QStringLiteral("Nome Stampante"));
    // A natural person's first name follows the surname; a company's is ignored.
    EXPECT_EQ(lines(QStringLiteral("List1")), (QStringList{LINE1, LINE2, LINE3}));
    EXPECT_EQ(lines(QStringLiteral("List3")), (QStringList{LINE1, LINE2, LINE3}));
    EXPECT_TRUE(lines(QStringLiteral("List2")).isEmpty());
    EXPECT_TRUE(text(QStringLiteral("StatusBar1_1")).startsWith(QStringLiteral("Release ")));
    // Each control holds its page: 20 x 28 cm at the picture's own resolution.
    for (int i = 0; i < 10; ++i) {
        // Pixels divided by dots per metre give metres, and times 100 centimetres: 2000 pixels at
        // 10000 dots per metre are 20 cm.
        const QImage &image = w().Image1(i);
        ASSERT_FALSE(image.isNull()) << i;
        EXPECT_NEAR(image.width() * 100.0 / image.dotsPerMeterX(), 20, 0.05) << i;
        EXPECT_NEAR(image.height() * 100.0 / image.dotsPerMeterY(), 28, 0.05) << i;
    }
}

TEST_F(PrintWindowTest, AMissingPageImageEndsTheProgramBeforeTheDatabaseIsOpened)
{
    for (const char *missing : {"front107.BMP", "LAVAUT07.BMP", "QUASX07.BMP"}) {
        const QString path = office.programs() + QStringLiteral("/MODULI770/") + missing;
        const QString aside = path + QStringLiteral(".aside");
        // The image is moved aside rather than deleted, since the next pass needs it back. load()
        // runs in a child process because ending the program would otherwise end the test run too.
        ASSERT_TRUE(QFile::rename(path, aside));
        const txtest::ChildResult r = txtest::runInChild(
            [&] {
                load();
                // Reached only if load() returns, which means the missing image did not stop the
                // program.
                ADD_FAILURE() << "the program went on";
            },
            {vbOK});
        // Put back before the result is looked at: an ASSERT that fails below leaves the test at
        // once, and the image would stay aside.
        ASSERT_TRUE(QFile::rename(aside, path));
        EXPECT_TRUE(r.ended) << missing;
        ASSERT_EQ(r.boxes.size(), 1) << missing;
        EXPECT_EQ(r.boxes[0].title, CAPTION);
        EXPECT_EQ(r.boxes[0].text, QStringLiteral("Non esistono le immagini del mod.770\r"
                                                  "Contattare la Corvanti\r"
                                                  "Potra' essere effettuato solo la stampa su "
                                                  "modulo continuo"));
        EXPECT_EQ(r.boxes[0].icon, vbCritical);
    }
}

TEST_F(PrintWindowTest, ChoosingAModeShowsItsFrameAndThePrinterWithWhereItIs)
{
    struct Case
    {
        const char *device; // none: the suite's PDF printer
        const char *shown;
    };
    // A queue of the print service called "PDF" is not taken for the PDF printer.
    const Case cases[] = {
        {"\\\\server\\laser", "\\\\SERVER\\LASER (Stampante di rete)"},
        {"Laser-ufficio", "LASER-UFFICIO (Stampante locale)"},
        {"PDF", "PDF (Stampante locale)"},
        {nullptr, "PDF (cartella stampe)"},
    };
    load();
    for (const Case &c : cases) {
        if (c.device)
            rec.printer.setDeviceName(QString::fromLatin1(c.device));
        else
            rec.printer.setPdfPrinter();
        // The printer is set before the mode is chosen, and the label is read after it, so each
        // pass shows that the name is taken afresh.
        click(QStringLiteral("Option2_0"));
        EXPECT_TRUE(control(QStringLiteral("FrameTutti"))->isVisible());
        EXPECT_FALSE(control(QStringLiteral("FrameSelezione"))->isVisible());
        EXPECT_EQ(text(QStringLiteral("Label6")), QString::fromLatin1(c.shown));
        EXPECT_TRUE(control<QRadioButton>(QStringLiteral("Option1_0"))->isChecked());
        click(QStringLiteral("cmdselprec_0"));
        EXPECT_TRUE(control(QStringLiteral("FrameSelezione"))->isVisible());
        // Going back must also clear the option, so that the mode choice stands as it did at the
        // start and the same mode can be chosen again.
        EXPECT_FALSE(control<QRadioButton>(QStringLiteral("Option2_0"))->isChecked());
        click(QStringLiteral("Option2_1"));
        EXPECT_TRUE(control(QStringLiteral("FrameSingolo"))->isVisible());
        EXPECT_EQ(text(QStringLiteral("Label9")), QString::fromLatin1(c.shown));
        EXPECT_FALSE(control(QStringLiteral("Check2_0"))->isEnabled());
        // Back to the mode choice, where the next case expects to find Option2_0 visible; click()
        // fails on a hidden control.
        click(QStringLiteral("cmdselprec_1"));
    }
}

TEST_F(PrintWindowTest, ATractorFedPrinterIsWarnedAboutOnceAndStaysChosen)
{
    load();
    click(QStringLiteral("Option2_0"));
    // Sets what the printer choice will return when cmdstampante_0 asks for it; the paper bin then
    // makes that printer a tractor-fed one.
    rec.printer.setChoice(QStringLiteral("Aghi"));
    rec.printer.setPaperBin(vbPRBNTractor);
    office.dialogs.answer(vbOK);
    click(QStringLiteral("cmdstampante_0"));
    ASSERT_EQ(office.dialogs.shown().size(), 1);
    EXPECT_EQ(office.dialogs.last().buttons, vbOKOnly);
    EXPECT_EQ(office.dialogs.last().icon, vbInformation);
    EXPECT_TRUE(
        office.dialogs.last().text.startsWith(QStringLiteral("ATTENZIONE !!\r\rLa stampante")));
    EXPECT_EQ(text(QStringLiteral("Label6")), QStringLiteral("AGHI (Stampante locale)"));
}

TEST_F(PrintWindowTest, DeclarationsMoveBetweenTheListsInCodeOrderAndOnlyOnce)
{
    load();
    click(QStringLiteral("Option2_0"));
    // Row 2 goes first, so row 0 is still the first declaration for the next double click. List2
    // thus receives 003 before 001 and must still show them in code order.
    txtest::doubleClickLine(list(QStringLiteral("List1")), 2);
    txtest::doubleClickLine(list(QStringLiteral("List1")), 0);
    EXPECT_EQ(lines(QStringLiteral("List1")), QStringList{LINE2});
    EXPECT_EQ(lines(QStringLiteral("List2")), (QStringList{LINE1, LINE3}));
    // Row 1 of List2 is now 003; it must return to its place after 002 in List1.
    txtest::doubleClickLine(list(QStringLiteral("List2")), 1);
    EXPECT_EQ(lines(QStringLiteral("List1")), (QStringList{LINE2, LINE3}));
    EXPECT_EQ(lines(QStringLiteral("List2")), QStringList{LINE1});

    // The lists reloaded while a declaration is chosen (as after a single print): choosing it
    // again does not list it twice.
    w().CARICALISTAAZIENDE();
    // The reload has put 001 back at row 0 of List1 although List2 still holds it. The double
    // click takes it out of List1 and leaves the single line in List2.
    txtest::doubleClickLine(list(QStringLiteral("List1")), 0);
    EXPECT_EQ(lines(QStringLiteral("List2")), QStringList{LINE1});
    EXPECT_EQ(lines(QStringLiteral("List1")), (QStringList{LINE2, LINE3}));

    click(QStringLiteral("cmdseltutti"));
    EXPECT_EQ(lines(QStringLiteral("List2")), (QStringList{LINE1, LINE2, LINE3}));
    EXPECT_TRUE(lines(QStringLiteral("List1")).isEmpty());
    office.dialogs.answer(vbOK);
    click(QStringLiteral("cmdseltutti")); // nothing left to choose: said, and the lists rebuilt
    EXPECT_EQ(office.dialogs.last().text, QStringLiteral("Non esistono aziende da selezionare"));
    EXPECT_EQ(office.dialogs.last().title, QStringLiteral("ATTENZIONE"));
    EXPECT_EQ(office.dialogs.last().icon, vbNoIcon);
    EXPECT_EQ(lines(QStringLiteral("List2")), (QStringList{LINE1, LINE2, LINE3}));
    click(QStringLiteral("cmddeseleztutti"));
    EXPECT_TRUE(lines(QStringLiteral("List2")).isEmpty());
    EXPECT_EQ(lines(QStringLiteral("List1")), (QStringList{LINE1, LINE2, LINE3}));
}

TEST_F(PrintWindowTest, TheSectionButtonTicksAllUntilABoxIsChanged)
{
    load();
    click(QStringLiteral("Option2_0"));
    auto *all = control<QAbstractButton>(QStringLiteral("Cmdselquadri"));
    // Counts the ticked boxes among Check1_0 to Check1_4; a ticked box adds 1, so 5 means all of
    // them.
    const auto ticked = [&] {
        int n = 0;
        for (int i = 0; i < 5; ++i)
            n += control<QCheckBox>(QStringLiteral("Check1_%1").arg(i))->isChecked();
        return n;
    };
    click(QStringLiteral("Cmdselquadri"));
    EXPECT_EQ(ticked(), 5);
    EXPECT_EQ(all->text(), QStringLiteral("Deseleziona tutti i quadri"));
    // Unticking one of the five by hand turns the caption back, so the next click on the button
    // ticks all again (4 to 5) and only the one after clears them (5 to 0).
    click(QStringLiteral("Check1_3"));
    EXPECT_EQ(all->text(), QStringLiteral("Seleziona tutti i quadri"));
    click(QStringLiteral("Cmdselquadri"));
    EXPECT_EQ(ticked(), 5);
    click(QStringLiteral("Cmdselquadri"));
    EXPECT_EQ(ticked(), 0);
    EXPECT_EQ(all->text(), QStringLiteral("Seleziona tutti i quadri"));

    // The truncation chosen last wins, whichever frame it was chosen in.
    click(QStringLiteral("Option6_1"));
    EXPECT_EQ(w().SW_TRONCATO, 1);
    click(QStringLiteral("cmdselprec_0"));
    click(QStringLiteral("Option2_1"));
    EXPECT_EQ(w().SW_TRONCATO, 0); // the frame's defaults
    click(QStringLiteral("Option6_3"));
    EXPECT_EQ(w().SW_TRONCATO, 1);
    // Option6_1 was clicked earlier in the other frame, so finding Option6_0 checked shows that
    // its default came back too. SW_TRONCATO is nevertheless 1: it follows the last click and not
    // the buttons of the hidden frame.
    EXPECT_TRUE(control<QRadioButton>(QStringLiteral("Option6_0"))->isChecked());
    click(QStringLiteral("Option6_2"));
    EXPECT_EQ(w().SW_TRONCATO, 0);
}

// Adds rows for the declarant and its agents, to be counted by calcola_moduli. Both helpers use
// DATABASE, which must be open when they are called.
class PageCountTest : public PrintWindowTest
{
public:
    void addRows(const QString &table, const QString &codazi, const QString &cfd,
                 const QString &cfs, int n)
    {
        for (int i = 0; i < n; ++i) {
            // Rows of QUADROST are inserted identical, while those of QUADROLAUT each get a CFP of
            // their own: P0, P1 and so on, padded to 16 characters.
            if (table == u"QUADROST")
                DATABASE.execute(
                    QStringLiteral("INSERT INTO QUADROST (CODAZI, CFD, CFS) VALUES (?, ?, ?)"),
                    {codazi, cfd, cfs});
            else
                DATABASE.execute(
                    QStringLiteral("INSERT INTO QUADROLAUT (CODAZI, CFD, CFS, CFP) "
                                   "VALUES (?, ?, ?, ?)"),
                    {codazi, cfd, cfs, QStringLiteral("P%1").arg(i).leftJustified(16)});
        }
    }
    // The agent has a company code of its own; ASOST_10 names the declaration it belongs to, here
    // always 001.
    void addAgent(const QString &codazi, const QString &cfs, const QString &presenter)
    {
        DATABASE.execute(
            QStringLiteral("INSERT INTO ANAGSOSTITUTI (CODAZI, CFS, ASOST_10) VALUES (?, ?, ?)"),
            {codazi, cfs, presenter});
    }
};

// Counts for each party by itself and then adds up, which differs from rounding the total number
// of rows.
TEST_F(PageCountTest, PagesOfEachPartyAreRoundedUpOnTheirOwn)
{
    struct Case
    {
        ModuleTable table;
        int declarant;
        QList<int> agents; // rows of each agent under the declarant's fiscal code
        int elsewhere;     // rows of the first agent under another declaration
        double pages;
    };
    // A QUADROST page takes 12 rows and a QUADROLAUT page one. 13 rows and an agent's 1 give 2 + 1
    // = 3 pages, where 14 rows taken together would give 2. The 30 rows under another declaration
    // add nothing, and 3 + 2 + 0 rows of QUADROLAUT give 5.
    const Case cases[] = {
        {ModuleTable::QUADROST, 0, {}, 0, 0},   {ModuleTable::QUADROST, 12, {}, 0, 1},
        {ModuleTable::QUADROST, 13, {}, 0, 2},  {ModuleTable::QUADROST, 24, {}, 0, 2},
        {ModuleTable::QUADROST, 0, {5}, 0, 1},  {ModuleTable::QUADROST, 13, {1}, 0, 3},
        {ModuleTable::QUADROST, 1, {0}, 30, 1}, {ModuleTable::QUADROLAUT, 3, {2, 0}, 0, 5},
        {ModuleTable::QUADROLAUT, 0, {}, 0, 0},
    };
    office.openYearDatabase();
    DATABASE.close();
    load();
    const QString table[2] = {QStringLiteral("QUADROST"), QStringLiteral("QUADROLAUT")};
    for (const Case &c : cases) {
        const QString name = table[c.table == ModuleTable::QUADROST ? 0 : 1];
        // The agents go as well as the rows, or those of the previous case would be counted again.
        for (const char *t : {"QUADROST", "QUADROLAUT", "ANAGSOSTITUTI"})
            DATABASE.execute(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(t)));
        addRows(name, QStringLiteral("001"), CF_PERSON, CF_PERSON, c.declarant);
        for (int a = 0; a < c.agents.size(); ++a) {
            // Agents get the company codes 100, 101 and so on, clear of the declarations 001 to
            // 003.
            const QString codazi = QStringLiteral("1%1").arg(a, 2, 10, QChar(u'0'));
            const QString cfs = QStringLiteral("AGENTE%1").arg(a).leftJustified(16);
            addAgent(codazi, cfs, QStringLiteral("001"));
            addRows(name, codazi, CF_PERSON, cfs, c.agents[a]);
            if (a == 0)
                addRows(name, codazi, CF_OTHER, cfs, c.elsewhere);
        }
        click(QStringLiteral("Option2_0"));
        // Sends back the declaration chosen by the previous case, so that row 0 of List1 is 001
        // again.
        click(QStringLiteral("cmddeseleztutti"));
        txtest::doubleClickLine(list(QStringLiteral("List1")), 0);
        list(QStringLiteral("List2"))->setCurrentRow(0);
        // Zeroed so that the figure checked comes from this call alone.
        w().nmodulotot = 0;
        w().calcola_moduli(c.table);
        EXPECT_EQ(w().nmodulotot, c.pages)
            << name.toStdString() << " " << c.declarant << " + " << c.agents.size() << " agents";
        click(QStringLiteral("cmdselprec_0"));
    }
}

} // namespace
