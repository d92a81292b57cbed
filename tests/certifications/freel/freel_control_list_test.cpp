// The printed control list: what each line holds, the headings and the page breaks.

#include "freel_fixture.h"

using namespace platform;

namespace txtest {
namespace {

const QString RULE(99, QLatin1Char('-'));
const QString TITLE =
    QStringLiteral("Lista di controllo n.certificazioni presenti - quadro lav.aut. 770/2007 "
                   "Semplificato")
        .leftJustified(85) +
    QStringLiteral("Pagina ");
const QString COLUMNS =
    QStringLiteral("Azi Codice fiscale   Nominativo                                "
                   "         Numero certificazioni");

// Swaps the platform's printer for a recorder, so each test compares the text of finished jobs
// line by line and page by page instead of needing a device.
class FreelControlListTest : public FreelTest
{
protected:
    void SetUp() override
    {
        // The base step creates the archive, so it runs before anything else here.
        FreelTest::SetUp();
        setPrinter(&recorder);
    }

    // Runs one whole print and returns the lines of its single finished job. The argument below
    // moves the double click down from the first line of the company: 0 takes that line itself, 1
    // the line under it. The recorder must hold no earlier job, since exactly one ended job is
    // expected.
    QStringList print(const QString &company, int below = 0)
    {
        QListWidget *l1 = list(QStringLiteral("List1"));
        doubleClickLine(l1, lineStarting(l1, company + QLatin1Char(' ')) + below);
        // The answer is queued before the click because the closing message box comes up while the
        // click is still being handled.
        office->dialogs.answer(vbOK);
        click(QStringLiteral("cmdstlst"));
        EXPECT_EQ(
            office->dialogs.last().text,
            QStringLiteral("Stampa - Lista di controllo quadro Lavoro autonomo .... Terminata"));
        EXPECT_EQ(recorder.fontName(), QStringLiteral("Courier New"));
        EXPECT_EQ(recorder.fontSize(), 9);
        // The checks here are EXPECT because gtest's ASSERT macros need a function returning void.
        // The return below therefore handles a missing job itself and gives an empty list.
        EXPECT_EQ(recorder.endedJobs().size(), 1);
        return recorder.endedJobs().isEmpty() ? QStringList()
                                              : recorder.endedJobs().first().lines();
    }

    // Lives until the fixture object is destroyed, which comes after TearDown has taken it out of
    // the platform, so the platform never keeps a pointer to a dead recorder.
    RecordingPrinter recorder;
};

TEST_F(FreelControlListTest, DeclarantListCountsEachPayeesCertifications)
{
    // Seeding gives ROSSI two certifications under 001, and the next line makes it three.
    // BIANCHI's only one stands under agent 005, so this list must show none for that payee.
    seedOffice();
    certification(QStringLiteral("001"), CFD_001, ROSSI, 1);
    // A certification whose payee is no longer in the registry still counts.
    DATABASE.execute(
        QStringLiteral("INSERT INTO QUADROLAUT (CODAZI, CFD, CFS, CFP) VALUES (?, ?, ?, ?)"),
        {QStringLiteral("001"), CFD_001, CFD_001, QStringLiteral("GHOST00000000000")});
    open();
    // A line for the vanished payee: it sits in the payee list as the list was built.
    const QStringList printed = [&] {
        // The steps of print() are written out here because the extra line has to be added between
        // choosing the company, which fills the list, and the click that prints it.
        QListWidget *l1 = list(QStringLiteral("List1"));
        doubleClickLine(l1, lineStarting(l1, QStringLiteral("001 ")));
        list(QStringLiteral("List2"))
            ->addItem(QStringLiteral("001 GHOST00000000000 GHOST .") +
                      QString(23, QLatin1Char(' ')) + QStringLiteral(" - S"));
        office->dialogs.answer(vbOK);
        click(QStringLiteral("cmdstlst"));
        return recorder.endedJobs().first().lines();
    }();
    // Blank gap between name and count. Code 4, fiscal code 16, a space, name 45 and this 12 put
    // the count at column 78, where a number is right-aligned in four places and Nessuna stands
    // for zero.
    const QString pay = QString(12, QLatin1Char(' '));
    // The vanished payee's line is replaced by DIPENDENTE NON TROVATO, yet its certification is in
    // the total: 3 for ROSSI plus 1 gives 4.
    EXPECT_EQ(
        printed,
        QStringList(
            {RULE, TITLE + QStringLiteral("1"), RULE,
             QStringLiteral("Azienda        001 ") + QStringLiteral("ALFA SPA").leftJustified(59) +
                 QStringLiteral(" C.F.01234567897"),
             RULE, COLUMNS, RULE,
             QStringLiteral("001 ") + BIANCHI + QLatin1Char(' ') +
                 QStringLiteral("BIANCHI GIANNI").leftJustified(45) + pay +
                 QStringLiteral("Nessuna"),
             QStringLiteral("001 ") + NERI + QLatin1Char(' ') +
                 QStringLiteral("NERI").leftJustified(45) + pay + QStringLiteral("Nessuna"),
             QStringLiteral("001 ") + ROSSI + QLatin1Char(' ') +
                 QStringLiteral("ROSSI MARIO").leftJustified(45) + pay + QStringLiteral("   3"),
             QStringLiteral("DIPENDENTE NON TROVATO"), RULE,
             QStringLiteral("Totale certificazioni presenti 4"), RULE}));
    // Afterwards: the payee list shows with its first line selected, no certification listed.
    EXPECT_TRUE(list(QStringLiteral("List2"))->isVisible());
    EXPECT_EQ(list(QStringLiteral("List2"))->currentRow(), 0);
    EXPECT_EQ(list(QStringLiteral("List3"))->count(), 0);
    // The selection is back on the first payee, although the last line printed belonged to another
    // one.
    EXPECT_EQ(window->CFPSELEZ, BIANCHI);
    EXPECT_EQ(window->SWCARICACERTIF, 1);
    EXPECT_FALSE(find<QLabel>(QStringLiteral("Label3_2"))->isVisible());
}

TEST_F(FreelControlListTest, AgentHeadingCarriesTheDeclarantLine)
{
    seedOffice();
    open();
    const QStringList printed = print(QStringLiteral("005"), 1);
    ASSERT_GE(printed.size(), 9);
    // An agent's heading has nine lines instead of seven, as the declarant line and one more rule
    // come in. Payee lines therefore start at index 9.
    EXPECT_EQ(printed[3], QStringLiteral("Azienda        005 ") +
                              QStringLiteral("BETA SRL").leftJustified(59) +
                              QStringLiteral(" C.F.12345678903"));
    EXPECT_EQ(printed[4], RULE);
    // Here the declarant's name shows FR_3 followed by FR_2, ALFA SPA and X, while the Azienda
    // line of 001's own list shows FR_3 alone.
    EXPECT_EQ(printed[5], QStringLiteral("Az.Dichiarante 001 ") +
                              QStringLiteral("ALFA SPA X").leftJustified(59) +
                              QStringLiteral(" C.F.01234567897"));
    EXPECT_EQ(printed[7], COLUMNS);
    // Only certifications under 005 count: BIANCHI's one makes both this figure and the total, and
    // ROSSI's two under 001 stay out.
    EXPECT_EQ(printed[9].mid(78), QStringLiteral("   1"));
    EXPECT_EQ(printed.last(), RULE);
    EXPECT_EQ(printed[printed.size() - 2], QStringLiteral("Totale certificazioni presenti 1"));
}

// A page holds its heading and payee lines up to 66 counted lines; the closing lines follow
// the last payee on its page.
TEST_F(FreelControlListTest, PagesBreakAfterSixtySixCountedLines)
{
    struct Case
    {
        const char *company;
        int below;
        int payees;
        // Seven for the declarant, nine for an agent. It decides how many payees fit: 66 - 7 = 59
        // or 66 - 9 = 57, so each pair of cases sits on either side of that limit.
        int headingLines;
        int pages;
    };
    const Case cases[] = {
        {"001", 0, 59, 7, 1}, // exactly full: no second page
        {"001", 0, 60, 7, 2}, // the 60th payee starts page 2
        {"005", 1, 57, 9, 1},
        {"005", 1, 58, 9, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << c.company << " " << c.payees);
        // Each case gets a fresh archive. The window goes first, then the database is closed, and
        // only then is the archive under them removed.
        window.reset();
        if (DATABASE.isOpen())
            CHIUDIDATABASE();
        office.reset();
        office = std::make_unique<TempArchive>();
        // print() expects exactly one ended job, so those of the previous case must go.
        recorder.jobs.clear();
        seedOffice();
        // Removes the three seeded payees, so that the list holds exactly the number the case asks
        // for.
        DATABASE.execute(QStringLiteral("DELETE FROM PERCPARCELLE"));
        // The codes are P and the index padded to 15 digits, 16 characters in all. They sort in
        // index order, so a code tells the payee's position in the list.
        for (int i = 0; i < c.payees; ++i)
            payee(QStringLiteral("P%1").arg(i, 15, 10, QLatin1Char('0')), QStringLiteral("PAYEE"),
                  QString::number(i));
        open();
        const QList<RecordingPrinter::Page> pages = [&] {
            print(QString::fromLatin1(c.company), c.below);
            return recorder.endedJobs().first().pages;
        }();
        ASSERT_EQ(pages.size(), c.pages);
        const int onFirst = 66 - c.headingLines;
        const QStringList first = pages[0].lines();
        if (c.pages == 1) {
            // The closing rule, total and rule are not held to the limit: 7 + 59 + 3 gives 69
            // lines on a single page.
            EXPECT_EQ(first.size(), c.headingLines + c.payees + 3);
        } else {
            // A page that is broken off ends with one rule and no total: 7 + 59 + 1 = 67 lines.
            EXPECT_EQ(first.size(), c.headingLines + onFirst + 1);
            EXPECT_EQ(first.last(), RULE);
            const QStringList second = pages[1].lines();
            EXPECT_EQ(second[1], TITLE + QStringLiteral("2"));
            // The heading is repeated in full on the second page. With 60 payees it holds 7 + 1 +
            // 3 = 11 lines.
            EXPECT_EQ(second.size(), c.headingLines + (c.payees - onFirst) + 3);
            // Indexes start at 0, so the first payee of page 2 carries the number that fitted on
            // page 1, for instance 59 under 001. This shows that none is lost or printed twice at
            // the break.
            EXPECT_TRUE(second[c.headingLines].startsWith(
                QString::fromLatin1(c.company) + QStringLiteral(" P") +
                QString::number(onFirst).rightJustified(15, QLatin1Char('0'))));
        }
        window.reset();
    }
}

TEST_F(FreelControlListTest, EmptyPayeeListPrintsHeadingAndZeroTotal)
{
    seedOffice();
    open();
    QListWidget *l1 = list(QStringLiteral("List1"));
    doubleClickLine(l1, lineStarting(l1, QStringLiteral("001 ")));
    // The payee list is already filled at this point. Choosing the option afterwards rebuilds it,
    // and it comes out empty although the registry still holds three payees.
    DATABASE.execute(QStringLiteral("DELETE FROM QUADROLAUT"));
    choose(QStringLiteral("Option1_1"));
    ASSERT_EQ(list(QStringLiteral("List2"))->count(), 0);
    office->dialogs.answer(vbOK);
    click(QStringLiteral("cmdstlst"));
    const QStringList printed = recorder.endedJobs().first().lines();
    // Seven heading lines and three closing ones, with the total at index 8.
    ASSERT_EQ(printed.size(), 10);
    EXPECT_EQ(printed[8], QStringLiteral("Totale certificazioni presenti 0"));
}

// A printer that fails at the start of the job, or half-way through it, leaves the window as it
// was before the click: the payee list shown, the progress lines gone, nothing half printed.
TEST_F(FreelControlListTest, APrinterFailureGivesTheWindowBack)
{
    seedOffice();
    for (int after : {0, 12}) {
        SCOPED_TRACE(after);
        open();
        QListWidget *l1 = list(QStringLiteral("List1"));
        doubleClickLine(l1, lineStarting(l1, QStringLiteral("001 ")));
        // Kept to prove that the failed print leaves the list line for line as it was.
        const QStringList payees = lines(list(QStringLiteral("List2")));
        recorder.failAfter(after);
        office->dialogs.answer(vbOK);
        click(QStringLiteral("cmdstlst"));
        // One box only: the error is reported and the message of a finished print does not follow
        // it.
        ASSERT_EQ(office->dialogs.shown().size(), 1);
        EXPECT_EQ(office->dialogs.last().icon, vbCritical);
        EXPECT_TRUE(office->dialogs.last().text.startsWith(QStringLiteral("Errore 484")))
            << office->dialogs.last().text.toStdString();
        EXPECT_TRUE(list(QStringLiteral("List2"))->isVisible());
        EXPECT_EQ(lines(list(QStringLiteral("List2"))), payees);
        EXPECT_FALSE(find<QLabel>(QStringLiteral("Label3_1"))->isVisible());
        EXPECT_FALSE(find<QLabel>(QStringLiteral("Label3_2"))->isVisible());
        EXPECT_TRUE(recorder.endedJobs().isEmpty());

        // With the printer back the list prints whole.
        recorder.clearFailure();
        // The company is not chosen again, so this print also proves that the window kept its
        // choice through the failure.
        office->dialogs.answer(vbOK);
        click(QStringLiteral("cmdstlst"));
        EXPECT_EQ(
            office->dialogs.last().text,
            QStringLiteral("Stampa - Lista di controllo quadro Lavoro autonomo .... Terminata"));
        ASSERT_EQ(recorder.endedJobs().size(), 1);
        EXPECT_EQ(recorder.endedJobs().first().lines().last(), RULE);
        // The next pass calls open(), which closes the database before it replaces the window, so
        // the old window has to be gone by then.
        window.reset();
        office->dialogs.clear();
        recorder.jobs.clear();
    }
}

// After the list the first payee line is selected with nothing listed: one click on it lists its
// certifications, as a click on any other line does.
TEST_F(FreelControlListTest, ClickOnTheSelectedPayeeListsItsCertifications)
{
    seedOffice();
    open();
    print(QStringLiteral("001"));
    QListWidget *payees = list(QStringLiteral("List2"));
    // Row 0 is already current, so the click changes no selection. The listing has to come from
    // the click itself, not from a change of row.
    ASSERT_EQ(payees->currentRow(), 0);
    ASSERT_EQ(list(QStringLiteral("List3"))->count(), 0);
    clickLine(payees, 0);
    // The first payee is BIANCHI, who has no certification under 001, so one line is enough here.
    EXPECT_GE(list(QStringLiteral("List3"))->count(), 1) << "the banner of a new certification";
}

} // namespace
} // namespace txtest
