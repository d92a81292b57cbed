// The parts of the registry window that the sender registry does not use: the cover-page
// requirement and the walk through a payee list, on a small registry of the test's own.

#include "common.h"
#include "platform/dialogs.h"
#include "registry_window.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_archive.h"
#include "ui/entry_box.h"
#include "vb.h"

#include <QApplication>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QThreadPool>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>

using namespace platform;
using registries::MoveModel;
using registries::RegistryDesign;
using registries::RegistryTable;
using registries::RegistryWindow;

namespace txtest {
namespace {

// The design below refers to this array, so it must stay above it and live as long.
// withCoverPage() puts its row into the first of the two tables.
const RegistryTable payeeTables[] = {
    {"FRONTESPIZIO", "CHIAVE", &RSFRONTESPIZIO},
    {"TABMIN_PROV", "CHIAVE", &RSTABMIN_PROV},
};

// Frames are given in twips in the order height, left, top, width: the header {1005, 120, 0,
// 11745} is 1005 high and 11745 wide, at 120 from the left and 0 from the top. The button names
// here are the ones the tests look up.
const RegistryDesign payeeDesign = {
    .windowName = "ANAGPROVA",
    .ownTitle =
        "Percettori di prova  ", // the designed title ends with blanks, which the caption drops
    .needsCoverPage = true,
    .databaseBeforeFrames = false,
    .tables = payeeTables,
    .recordPage = {5800, 120, 900, 11745},
    .buttonBar = {915, 120, 6650, 11745},
    .selectionPage = {5715, 120, 900, 11745},
    .insertFrame = {3555, 6630, 240, 4995},
    .hasHeader = true,
    .header = {1005, 120, 0, 11745},
    .hasCodeChangeFrame = true,
    .codeChangeFrame = {3555, 6630, 240, 4995},
    .previousName = "cmdpercprec",
    .previousCaption = "Percettore precedente",
    .nextName = "cmdpercsuc",
    .nextCaption = "Percettore successivo",
    .backCaption = "Altro percettore",
    .dateBox = 4,
    .moveModel = MoveModel::List,
    .choiceChangesOnlyOnRecordPage = false,
};

// The same registry with a selection page before the list: the skeleton's controls take the
// names the design gives them, the bar has a second way back, and the look-up opens within the
// record page.
const RegistryDesign renamedDesign = [] {
    // Works on a copy, so payeeDesign keeps its own names. The copy is made at start-up, which
    // requires payeeDesign to be defined earlier in the file.
    RegistryDesign d = payeeDesign;
    d.selectionPageName = "FrmSelezione_1";
    d.insertFrameName = "Frminserimento";
    d.selectionExitName = "cmduscita_2";
    d.backName = "cmdselprec_0";
    d.otherBackName = "cmdselprec_1";
    d.otherBackCaption = "Altra Azienda/Sostituto";
    // Buttons start every 1920 twips and are 1800 wide, which leaves 120 between them. The sixth
    // starts at 120 + 5 * 1920 = 9720 and ends at 11520, inside the bar's 11745.
    d.barLeft = 120;
    d.barStep = 1920;
    d.barButtonWidth = 1800;
    d.lookUpOverRecordPage = true;
    return d;
}();

// A payee list of one company: the banner, payees by code and fiscal code, and the note line
// under each heir.
class PayeeRegistry : public RegistryWindow
{
public:
    // The list widget is created here but stays empty until buildList() runs. Its parent, the
    // selection page, belongs to the base class and exists by the time this body starts.
    explicit PayeeRegistry(const QStringList &lines, const RegistryDesign &design = payeeDesign)
        : RegistryWindow(design), lines(lines)
    {
        List2 = new QListWidget(selectionPage());
        List2->setObjectName(QStringLiteral("List2"));
        // Registers the only record box, under number 1, so Text1(1) finds it and other numbers do
        // not.
        name = addRecordBox(1, recordPage(), 16);
    }

    // Stands for opening a line by hand. The current row is set as well as the payee loaded,
    // because the walk goes on from the current row.
    void openLine(int row)
    {
        List2->setCurrentRow(row);
        openWalkedLine(List2->item(row)->text());
        showRecordPage(false);
    }

    QListWidget *List2 = nullptr;
    EntryBox *name = nullptr;
    QString CFPSELEZ;

protected:
    void buildList() override
    {
        // Emptied first, so building the list again does not double its lines.
        List2->clear();
        List2->addItems(lines);
    }
    void PULISCICAMPI() override { name->setText(QString()); }
    // Copies the chosen key into the box, so the box's text tells a test which payee was loaded
    // last.
    void CARICADATI() override { name->setText(CFPSELEZ); }
    void CONTROLLOCAMPI() override { SWESITO = 0; }
    void writeRecord() override {}
    void recordKeyPress(int, int &) override {}
    // The base class needs a recordset to refer to; the design lists no payee table, so the cover
    // page's is returned.
    db::Recordset &registryTable() override { return RSFRONTESPIZIO; }
    void takePageKey() override {}
    void seekPageKey() override {}
    LookUp lookUp(int) override { return {}; }

    QListWidget *walkList() const override { return List2; }
    bool isNoteLine(const QString &line) const override
    {
        // A payee line has its code in the first three characters and its fiscal code in
        // characters 5 to 20, so 21 blanks mean that it names nobody. The banner starts with
        // dashes and is not a note by this test.
        return vb::Trim(vb::Left(line, 21)).isEmpty();
    }
    QString walkEndMessage(bool last) const override
    {
        // The argument says which end was reached: true for the last payee, false for the first.
        return (last ? QStringLiteral("Ultimo percettore per l'azienda ")
                     : QStringLiteral("Primo percettore per l'azienda ")) +
               QStringLiteral("001 ALFA");
    }
    void openWalkedLine(const QString &line) override
    {
        // Mid counts from 1: in "001 AAAAAA00A00A000A ROSSI" the 16 characters from position 5 are
        // "AAAAAA00A00A000A". CFPSELEZ must be set before CARICADATI(), which reads it.
        CFPSELEZ = vb::Mid(line, 5, 16);
        PULISCICAMPI();
        CARICADATI();
    }

private:
    QStringList lines;
};

// The column positions in these lines matter, since the registry above cuts them by position. In
// the full list the banner is row 0, payee1 row 1, the heir row 2, the note row 3 and payee3 row
// 4.
const QString banner = QStringLiteral("---- PERCETTORI ----");
const QString payee1 = QStringLiteral("001 AAAAAA00A00A000A ROSSI");
const QString heir = QStringLiteral("001 BBBBBB00B00B000B VERDI");
const QString note = QStringLiteral("                      erede di ROSSI");
const QString payee3 = QStringLiteral("001 CCCCCC00C00C000C BIANCHI");

class SkeletonTest : public ::testing::Test
{
protected:
    // Adds the one cover-page row without which load() refuses to go on, then closes the database
    // again so that the window starts with it closed.
    void withCoverPage()
    {
        office->openYearDatabase();
        DATABASE.execute(QStringLiteral("INSERT INTO FRONTESPIZIO (CODAZI, CFD) VALUES (?, ?)"),
                         {QStringLiteral("001"), QStringLiteral("01234567897     ")});
        CHIUDIDATABASE();
    }

    void open(const QStringList &lines)
    {
        window = std::make_unique<PayeeRegistry>(lines);
        window->load();
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    void move(bool next)
    {
        QTest::mouseClick(window->findChild<QPushButton *>(next ? QStringLiteral("cmdpercsuc")
                                                                : QStringLiteral("cmdpercprec")),
                          Qt::LeftButton);
    }

    // There is no TearDown here: members are destroyed in reverse order, so the window, declared
    // last, goes before the archive.
    std::unique_ptr<TempArchive> office = std::make_unique<TempArchive>();
    std::unique_ptr<PayeeRegistry> window;
};

TEST_F(SkeletonTest, WithoutCoverPageTheRegistryRefusesToStart)
{
    // Lets background work finish first, so no pool thread is in the middle of a task when the
    // child starts.
    QThreadPool::globalInstance()->waitForDone();
    // The refusal ends the whole program, so it is run in a child and the test process lives on.
    // withCoverPage() is deliberately not called, and the single vbOK answers the single box.
    const ChildResult r = runInChild(
        [this] {
            window = std::make_unique<PayeeRegistry>(QStringList{banner});
            window->load();
        },
        {vbOK});
    EXPECT_TRUE(r.ended);
    ASSERT_EQ(r.boxes.size(), 1);
    EXPECT_EQ(r.boxes[0].text,
              QStringLiteral("Inserire prima il frontespizio per accedere al programma\r\r"
                             "Gestione Modello 770/2007 (Semplificato) - Percettori di prova"));
    EXPECT_EQ(r.boxes[0].title, QStringLiteral("Controlli 770/2007 semplificato"));
}

TEST_F(SkeletonTest, LoadPlacesTheFramesAndShowsTheSelectionPage)
{
    withCoverPage();
    open({banner, payee1});
    // The blanks at the end of ownTitle are gone, while the one at the start of the caption stays.
    EXPECT_EQ(window->windowTitle(), QStringLiteral(" Gestione Modello 770/2007 (Semplificato) - "
                                                    "Percettori di prova"));
    EXPECT_TRUE(window->selectionPage()->isVisible());
    for (QGroupBox *hidden :
         {window->recordPage(), window->buttonBar(), window->header(), window->insertFrame(),
          window->codeChangeFrame(), window->lookUpFrame()})
        EXPECT_FALSE(hidden->isVisible()) << hidden->objectName().toStdString();
    // QRect takes left, top, width, height, so the design's four numbers appear here in another
    // order.
    EXPECT_EQ(window->header()->geometry(),
              QRect(RegistryWindow::twipsToPixelsX(120), 0, RegistryWindow::twipsToPixelsX(11745),
                    RegistryWindow::twipsToPixelsY(1005)));
    EXPECT_EQ(window->size(),
              QSize(RegistryWindow::twipsToPixelsX(12120), RegistryWindow::twipsToPixelsY(9120)));
    const QSize fixed = window->size();
    // Asks for half the size; the window must not follow.
    window->resize(fixed / 2);
    EXPECT_EQ(window->size(), fixed) << "the window keeps its size";
    EXPECT_EQ(window->List2->count(), 2);
    EXPECT_EQ(SWVARIAZ, 0);
    EXPECT_EQ(window->INDICELISTA, 0);

    // Row 1 is the first payee, as row 0 holds the banner.
    window->openLine(1);
    EXPECT_TRUE(window->header()->isVisible()) << "the header comes with the record page";
    EXPECT_TRUE(window->buttonBar()->isVisible());
}

TEST_F(SkeletonTest, ListWalkPassesOverHeirNotesAndStopsAtEitherEnd)
{
    withCoverPage();
    open({banner, payee1, heir, note, payee3});
    window->openLine(1);

    // The answer is queued before the click, because the box opens and is answered while the click
    // is still being handled.
    office->dialogs.answer(vbOK);
    // From row 1 the only line above is the banner, so the walk reports the first payee and the
    // current row stays at 1.
    move(false);
    EXPECT_EQ(office->dialogs.last().text,
              QStringLiteral("Primo percettore per l'azienda 001 ALFA"));
    EXPECT_EQ(window->List2->currentRow(), 1) << "the banner is never loaded";

    move(true);
    EXPECT_EQ(window->CFPSELEZ, QStringLiteral("BBBBBB00B00B000B"));
    // From the heir on row 2 the next line is the note on row 3, so the walk goes on to row 4.
    move(true);
    EXPECT_EQ(window->List2->currentRow(), 4) << "the note line is passed over";
    EXPECT_EQ(window->name->text(), QStringLiteral("CCCCCC00C00C000C"));
    office->dialogs.answer(vbOK);
    move(true);
    EXPECT_EQ(office->dialogs.last().text,
              QStringLiteral("Ultimo percettore per l'azienda 001 ALFA"));
    // The same skip in the other direction: from row 4 past the note to row 2.
    move(false);
    EXPECT_EQ(window->List2->currentRow(), 2);
    EXPECT_EQ(window->CFPSELEZ, QStringLiteral("BBBBBB00B00B000B"));
}

TEST_F(SkeletonTest, LastHeirStopsOnItsNoteAndPreviousLoadsItAgain)
{
    withCoverPage();
    open({banner, payee1, heir, note});
    window->openLine(2);
    office->dialogs.answer(vbOK);
    // From row 2 only the note follows. The walk ends there with the current row on 3, while the
    // heir is still the payee on the page.
    move(true);
    EXPECT_EQ(office->dialogs.last().text,
              QStringLiteral("Ultimo percettore per l'azienda 001 ALFA"));
    EXPECT_EQ(window->List2->currentRow(), 3);
    // Overwritten so that the last check can pass only if the heir is really loaded again.
    window->name->setText(QStringLiteral("X"));
    // From the note on row 3 the line before is the heir on row 2, so Previous returns to the same
    // payee and not to payee1.
    move(false);
    EXPECT_EQ(window->List2->currentRow(), 2);
    EXPECT_EQ(window->name->text(), QStringLiteral("BBBBBB00B00B000B"));
}

TEST_F(SkeletonTest, TheDesignNamesTheSkeletonsControlsAndLaysOutItsBar)
{
    withCoverPage();
    // Built by hand instead of through open(), which would use the default design. The window is
    // not activated, as only names and positions are examined.
    window = std::make_unique<PayeeRegistry>(QStringList{banner, payee1}, renamedDesign);
    window->load();
    // The default names must be gone, not merely joined by the new ones.
    for (const char *name : {"FrmSelezione", "FrmInserimento", "cmduscita_1", "cmdselprec"})
        EXPECT_EQ(window->findChild<QWidget *>(QString::fromLatin1(name)), nullptr) << name;
    EXPECT_EQ(window->selectionPage()->objectName(), QStringLiteral("FrmSelezione_1"));
    EXPECT_EQ(window->insertFrame()->objectName(), QStringLiteral("Frminserimento"));
    EXPECT_EQ(window->selectionExitButton()->objectName(), QStringLiteral("cmduscita_2"));
    ASSERT_NE(window->otherBackButton(), nullptr);
    EXPECT_EQ(window->otherBackButton()->text(), QStringLiteral("Altra Azienda/Sostituto"));
    EXPECT_EQ(window->lookUpFrame()->parentWidget(), window->recordPage());

    // Six buttons from the left, none over another, the second way back beside the first.
    const QStringList bar = {"cmdmemorizza", "cmdpercprec",  "cmdpercsuc",
                             "cmdselprec_0", "cmdselprec_1", "cmduscita_0"};
    for (int i = 0; i < bar.size(); ++i) {
        auto *b = window->buttonBar()->findChild<QPushButton *>(bar[i]);
        ASSERT_NE(b, nullptr) << bar[i].toStdString();
        // These numbers are left, top, width, height, unlike the frames of the design. For i = 4
        // the button starts at 120 + 4 * 1920 = 7800 twips.
        EXPECT_EQ(b->geometry(), kit::pixels({120 + i * 1920, 270, 1800, 450}))
            << bar[i].toStdString();
    }

    // Without a second way back the bar keeps its five buttons.
    auto plain = std::make_unique<PayeeRegistry>(QStringList{banner}, payeeDesign);
    // This window is never loaded: its bar and look-up frame are already there after construction.
    EXPECT_EQ(plain->otherBackButton(), nullptr);
    EXPECT_EQ(plain->buttonBar()->findChildren<QPushButton *>().size(), 5);
    EXPECT_EQ(plain->lookUpFrame()->parentWidget(), plain->centralWidget());
}

TEST_F(SkeletonTest, ARecordBoxThePageDoesNotHaveIsAFaultNotANullBox)
{
    withCoverPage();
    open({banner, payee1});
    EXPECT_EQ(window->Text1(1), window->name);
    // Only box 1 was registered. A number above or below it must throw, so a wrong one shows at
    // once instead of handing back a null pointer.
    EXPECT_THROW(window->Text1(2), std::out_of_range);
    EXPECT_THROW(window->Text1(-1), std::out_of_range);
}

// The way back from a record page takes its button out of sight: the focus goes to the list shown,
// where the next key moves its current line, rather than staying on the hidden button, where a
// Space or Enter would press it unseen.
TEST_F(SkeletonTest, BackOnTheListTheFocusIsInTheList)
{
    withCoverPage();
    open({banner, payee1, heir, note, payee3});
    window->openLine(1);
    QTest::mouseClick(window->findChild<QPushButton *>(QStringLiteral("cmdselprec")),
                      Qt::LeftButton);
    ASSERT_TRUE(window->selectionPage()->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), window->List2);
    // Read before the key press, so the check is on the movement. The list has five lines and the
    // walk began on row 1, which leaves room below.
    const int row = window->List2->currentRow();
    // The key goes to whichever widget holds the focus, as it would from a keyboard, and not
    // straight to the list.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_EQ(window->List2->currentRow(), row + 1);
    EXPECT_TRUE(window->selectionPage()->isVisible());
}

} // namespace
} // namespace txtest
