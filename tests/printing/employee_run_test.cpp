// The employee certifications printed from the print window: four sheets a job, the payee's
// numbering, the marks set only for what reached the printer, and a failing page or printer.

#include "platform/instance.h"
#include "print_window_fixture.h"
#include "tests/support/child_process.h"
#include "tests/support/layout_check.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace printtest;
using namespace platform;
using Item = RecordingPrinter::Item;

namespace {

const QString P = QStringLiteral("PPPPPP00P00P000P");
const QString Q = QStringLiteral("QQQQQQ00Q00Q000Q");

class EmployeeRunTest : public PrintWindowTest
{
public:
    void prepare() override
    {
        for (const QString &cfp : {P, Q})
            DATABASE.execute(QStringLiteral("INSERT INTO PERCETTORI (CODAZI, CFP, PERC_1, PERC_2, "
                                            "PERC_11) VALUES ('001', ?, ?, 'NOME', 'D')"),
                             {cfp, QStringLiteral("COGNOME ") + cfp.left(1)});
        // Three certifications of P, then one of Q.
        for (const QString &cfp : {P, P, P, Q})
            seqs.append(addCertification(cfp));
    }

    // A certification's four rows; amounts are 0 unless given, the second row's first amount
    // tells the certifications apart.
    qint64 addCertification(const QString &cfp)
    {
        DATABASE.execute(QStringLiteral("INSERT INTO QUADROLDIP1 (CODAZI, CFD, CFS, CFP, LDIP1_57, "
                                        "LDIP1_1) VALUES ('001', ?, ?, ?, 'N', 1500.5)"),
                         {CF_PERSON, CF_PERSON, cfp});
        const qint64 seq =
            DATABASE.scalar(QStringLiteral("SELECT MAX(SEQ) FROM QUADROLDIP1")).toLongLong();
        for (const char *table : {"QUADROLDIP2", "QUADROLDIP3", "QUADROLDIP4"})
            DATABASE.execute(QStringLiteral("INSERT INTO %1 (CODAZI, CFD, CFS, CFP, SEQ) VALUES "
                                            "('001', ?, ?, ?, ?)")
                                 .arg(QLatin1String(table)),
                             {CF_PERSON, CF_PERSON, cfp, seq});
        DATABASE.execute(QStringLiteral("UPDATE QUADROLDIP2 SET LDIP2_1 = ? WHERE SEQ = ?"),
                         {double(seq * 1000), seq});
        return seq;
    }

    // The mode is chosen once; after a print the frame of the mode stays.
    void chooseEmployeeSection(bool again = false)
    {
        if (!again)
            click(QStringLiteral("Option2_0"));
        txtest::doubleClickLine(list(QStringLiteral("List1")), 0);
        click(QStringLiteral("Check1_1"));
    }

    // The flags of the certifications, in the order they were added, read beside the window's
    // own connection.
    QStringList flags()
    {
        db::Database file = db::Database::open(office.yearDatabase());
        QStringList out;
        for (qint64 seq : seqs)
            out << file.scalar(QStringLiteral("SELECT LDIP1_57 FROM QUADROLDIP1 WHERE SEQ = ?"),
                               {seq})
                       .toString();
        file.close();
        return out;
    }
    void unmarkAll()
    {
        db::Database file = db::Database::open(office.yearDatabase());
        file.execute(QStringLiteral("UPDATE QUADROLDIP1 SET LDIP1_57 = 'N'"));
        file.close();
    }

    static QString textAt(const RecordingPrinter::Page &page, double row, double col)
    {
        for (const Item &i : texts(page))
            if (i.y == twips(row) && i.x == twips(col))
                return i.text;
        return {};
    }

    // The operation of the probe's run at which the n-th call of that name was made.
    static int nth(const RecordingPrinter &probe, const QString &name, int n)
    {
        for (int i = 0; i < probe.calls.size(); ++i)
            if (probe.calls[i].name == name && --n == 0)
                return i;
        return -1;
    }

    QList<qint64> seqs;
};

TEST_F(EmployeeRunTest, EachCertificationIsAJobOfFourSheetsMarkedOnceItEnded)
{
    load();
    chooseEmployeeSection();
    office.dialogs.answer(vbOK);
    click(QStringLiteral("cmdstampa_0"));
    EXPECT_EQ(office.dialogs.last().text, QStringLiteral("Stampa terminata"));
    const QList<RecordingPrinter::Job> jobs = rec.printer.endedJobs();
    ASSERT_EQ(jobs.size(), 4);
    const char *numbers[] = {"000000000001", "000000000002", "000000000003", "000000000001"};
    const char *modules[] = {"0000000000000001", "0000000000000001", "0000000000000001",
                             "0000000000000002"};
    for (int j = 0; j < 4; ++j) {
        ASSERT_EQ(jobs[j].pages.size(), 4) << j;
        for (int page = 0; page < 4; ++page) {
            const Item &image = jobs[j].pages[page].items.first();
            EXPECT_EQ(image.kind, Item::Picture);
            EXPECT_EQ(image.x, twips(0.1));
            EXPECT_EQ(image.width, twips(20));
            EXPECT_EQ(image.height, twips(28));
        }
        EXPECT_EQ(textAt(jobs[j].pages[0], 3.75, 6.1), QLatin1String(modules[j])) << j;
        EXPECT_EQ(textAt(jobs[j].pages[0], 10.55, 4), QStringLiteral("1500").rightJustified(22));
        EXPECT_EQ(textAt(jobs[j].pages[1], 2.95, 4),
                  QString::number(seqs[j] * 1000).rightJustified(14));
        for (int page = 1; page < 4; ++page) {
            EXPECT_EQ(textAt(jobs[j].pages[page], 0.9, 12.75), QLatin1String(numbers[j]))
                << j << " " << page;
            EXPECT_EQ(textAt(jobs[j].pages[page], 0.9, 4.8), j < 3 ? P : Q);
        }
    }
    EXPECT_EQ(flags(), QStringList({"S", "S", "S", "S"}));
    // One module counted for each certification printed; each job named after its payee.
    EXPECT_EQ(w().NPROGRMODULO, 4);
    for (int j = 0; j < 4; ++j)
        EXPECT_EQ(jobs[j].name, QStringLiteral("001_lavoro_dipendente_") + (j < 3 ? P : Q));
}

// A printer that notes the progress caption each time a page image is painted.
class CaptionWatch : public RecordingPrinter
{
public:
    QLabel *label = nullptr;
    QStringList seen;
    void paintPicture(const QImage &picture, double x, double y, double width,
                      double height) override
    {
        seen << label->text();
        RecordingPrinter::paintPicture(picture, x, y, width, height);
    }
};

TEST_F(EmployeeRunTest, TheProgressCaptionNamesThePayeesModuleOfTheTotal)
{
    load();
    chooseEmployeeSection();
    CaptionWatch watch;
    watch.label = control<QLabel>(QStringLiteral("Label7_0"));
    setPrinter(&watch);
    office.dialogs.answer(vbOK);
    click(QStringLiteral("cmdstampa_0"));
    setPrinter(&rec.printer);
    QStringList expected;
    for (const char *caption : {"Modulo in stampa n.1 di 2", "Modulo in stampa n.1 di 2",
                                "Modulo in stampa n.1 di 2", "Modulo in stampa n.2 di 2"})
        for (int page = 0; page < 4; ++page)
            expected << QString::fromLatin1(caption);
    EXPECT_EQ(watch.seen, expected);
}

// A certification that lost a row after it was listed (another workstation deleted it or
// imported it again) is skipped and not counted; the print says it did not print everything.
TEST_F(EmployeeRunTest, ACertificationMissingARowIsSkippedAndNotCounted)
{
    DATABASE = db::Database::open(office.yearDatabase());
    DATABASE.execute(QStringLiteral("DELETE FROM QUADROLDIP3 WHERE SEQ = ?"), {seqs[0]});
    DATABASE.close();
    load();
    chooseEmployeeSection();
    office.dialogs.answer(vbOK);
    click(QStringLiteral("cmdstampa_0"));
    const QList<RecordingPrinter::Job> jobs = rec.printer.endedJobs();
    ASSERT_EQ(jobs.size(), 3);
    EXPECT_EQ(textAt(jobs[0].pages[1], 0.9, 12.75), QStringLiteral("000000000001"));
    EXPECT_EQ(textAt(jobs[0].pages[1], 2.95, 4),
              QString::number(seqs[1] * 1000).rightJustified(14));
    EXPECT_EQ(textAt(jobs[1].pages[1], 0.9, 12.75), QStringLiteral("000000000002"));
    EXPECT_EQ(flags(), QStringList({"N", "S", "S", "S"}));
    EXPECT_EQ(w().NPROGRMODULO, 3);
    ASSERT_EQ(office.dialogs.shown().size(), 1);
    EXPECT_EQ(office.dialogs.last().text,
              QStringLiteral("Attenzione !!! Stampa terminata con errori: non tutte le "
                             "certificazioni sono state stampate"));
}

TEST_F(EmployeeRunTest, APageThatFailsDiscardsItsWholeCertificationAndSaysSoOnce)
{
    load();
    chooseEmployeeSection();
    // The operations of a whole print, counted from the print button on.
    RecordingPrinter probe;
    setPrinter(&probe);
    office.dialogs.answer(vbOK);
    click(QStringLiteral("cmdstampa_0"));
    setPrinter(&rec.printer);
    unmarkAll();

    // Inside page 3 of the second certification: the operation after its image.
    chooseEmployeeSection(true);
    rec.printer.failOnceAfter(nth(probe, QStringLiteral("PaintPicture"), 7) + 1, ERR_PRINTER);
    office.dialogs.answer(vbOK);
    office.dialogs.answer(vbOK);
    click(QStringLiteral("cmdstampa_0"));
    const QList<txtest::Box> boxes = office.dialogs.shown().mid(1);
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_TRUE(boxes[0].text.startsWith(QStringLiteral("Errore N.482\r")));
    EXPECT_TRUE(boxes[0].text.endsWith(QStringLiteral("\r\rNon e' possibile proseguire")));
    EXPECT_EQ(boxes[0].title, w().windowTitle());
    EXPECT_NE(boxes[1].text, QStringLiteral("Stampa terminata"));
    EXPECT_TRUE(boxes[1].text.contains(QStringLiteral("non tutte le certificazioni")));
    // The others print whole; nothing of the second comes out, not even its last page.
    const QList<RecordingPrinter::Job> jobs = rec.printer.endedJobs();
    ASSERT_EQ(jobs.size(), 3);
    for (const RecordingPrinter::Job &job : jobs)
        EXPECT_EQ(job.pages.size(), 4);
    EXPECT_EQ(textAt(jobs[1].pages[1], 2.95, 4),
              QString::number(seqs[2] * 1000).rightJustified(14));
    EXPECT_EQ(flags(), QStringList({"S", "N", "S", "S"}));
}

TEST_F(EmployeeRunTest, AJobThePrinterRefusesAtItsEndStopsThePrintUnmarked)
{
    load();
    chooseEmployeeSection();
    // The operations of a whole print, counted from the print button on.
    RecordingPrinter probe;
    setPrinter(&probe);
    office.dialogs.answer(vbOK);
    click(QStringLiteral("cmdstampa_0"));
    setPrinter(&rec.printer);
    unmarkAll();

    chooseEmployeeSection(true);
    rec.printer.failOnceAfter(nth(probe, QStringLiteral("EndDoc"), 1), ERR_PRINTER);
    office.dialogs.answer(vbOK);
    click(QStringLiteral("cmdstampa_0"));
    ASSERT_EQ(office.dialogs.shown().size(), 2);
    EXPECT_TRUE(office.dialogs.last().text.startsWith(QStringLiteral("Errore N.482\r")));
    EXPECT_TRUE(rec.printer.endedJobs().isEmpty());
    EXPECT_EQ(flags(), QStringList({"N", "N", "N", "N"}));
}

TEST_F(EmployeeRunTest, NoPrinterInsideAPageEndsTheProgramWithNothingMarked)
{
    load();
    chooseEmployeeSection();
    // The operations of a whole print, counted from the print button on.
    RecordingPrinter probe;
    setPrinter(&probe);
    office.dialogs.answer(vbOK);
    click(QStringLiteral("cmdstampa_0"));
    setPrinter(&rec.printer);
    unmarkAll();
    chooseEmployeeSection(true);
    const int inPage2 = nth(probe, QStringLiteral("PaintPicture"), 2) + 3;
    const txtest::ChildResult r = txtest::runInChild(
        [&] {
            rec.printer.failOnceAfter(inPage2, ERR_NO_PRINTER);
            setEndHook([&](int) {
                EXPECT_TRUE(rec.printer.endedJobs().isEmpty());
                EXPECT_TRUE(rec.printer.current().pages.isEmpty());
                std::_Exit(77);
            });
            click(QStringLiteral("cmdstampa_0"));
            ADD_FAILURE() << "the program went on";
        },
        {vbOK});
    EXPECT_EQ(r.exitCode, 77);
    EXPECT_TRUE(r.failures.isEmpty()) << r.failures.toStdString();
    ASSERT_EQ(r.boxes.size(), 1);
    EXPECT_EQ(r.boxes[0].title, QStringLiteral("Attenzione !!!"));
    EXPECT_EQ(
        r.boxes[0].text,
        QStringLiteral("Errore N.484\rNessuna stampante installata non e' possibile proseguire"));
    EXPECT_EQ(r.boxes[0].icon, vbCritical);
    EXPECT_EQ(flags(), QStringList({"N", "N", "N", "N"}));
}

TEST_F(EmployeeRunTest, PickedCertificationsCarryTheirOrdinalWithinThePayee)
{
    load();
    click(QStringLiteral("Option2_1"));
    txtest::clickLine(list(QStringLiteral("List3")), 0);
    click(QStringLiteral("Option4_0"));
    ASSERT_EQ(lines(QStringLiteral("List4")).size(), 4);
    txtest::clickLine(list(QStringLiteral("List4")), 1);
    txtest::clickLine(list(QStringLiteral("List4")), 3);
    office.dialogs.answer(vbOK);
    click(QStringLiteral("cmdstampa_1"));
    EXPECT_EQ(office.dialogs.last().text, QStringLiteral("Stampa terminata"));
    const QList<RecordingPrinter::Job> jobs = rec.printer.endedJobs();
    ASSERT_EQ(jobs.size(), 2);
    for (int page = 1; page < 4; ++page) {
        EXPECT_EQ(textAt(jobs[0].pages[page], 0.9, 12.75), QStringLiteral("000000000002"));
        EXPECT_EQ(textAt(jobs[1].pages[page], 0.9, 12.75), QStringLiteral("000000000001"));
    }
    EXPECT_EQ(flags(), QStringList({"N", "S", "N", "S"}));
}

// "Stampa" with nothing picked: no kind stays chosen and the heading names none, while the list
// stays to be picked from, and a line picked afterwards prints as the kind it is.
TEST_F(EmployeeRunTest, AfterAPrintWithNothingPickedNoKindIsChosenAndTheListPrintsAsItsKind)
{
    const QString employeeHeading = QStringLiteral(
        "Lista certificazioni lavoro dipendente (selezionare certificazioni da stampare)");
    load();
    click(QStringLiteral("Option2_1"));
    txtest::clickLine(list(QStringLiteral("List3")), 0);
    click(QStringLiteral("Option4_0"));
    office.dialogs.answer(vbOK);
    click(QStringLiteral("cmdstampa_1"));
    EXPECT_EQ(office.dialogs.last().text,
              QStringLiteral("Nessun certificazione selezionata per la stampa"));
    EXPECT_EQ(lines(QStringLiteral("List4")).size(), 4);
    EXPECT_EQ(list(QStringLiteral("List4"))->currentRow(), 0);
    EXPECT_TRUE(control(QStringLiteral("FrameLista"))->isVisible());
    EXPECT_FALSE(control<QRadioButton>(QStringLiteral("Option4_0"))->isChecked());
    EXPECT_FALSE(control<QRadioButton>(QStringLiteral("Option4_1"))->isChecked());
    EXPECT_EQ(text(QStringLiteral("Label1_6")),
              QStringLiteral("Lista certificazioni (selezionare certificazioni da stampare)"));
    EXPECT_TRUE(control(QStringLiteral("Check2_0"))->isEnabled());
    EXPECT_EQ(txtest::layoutFaults(&w()).join(u'\n').toStdString(), "");
    txtest::screenshot(&w(), QStringLiteral("print_nothing_picked"));

    // Every line picked and let go again: the heading names the kind the list holds.
    click(QStringLiteral("Check2_0"));
    click(QStringLiteral("Check2_0"));
    EXPECT_EQ(text(QStringLiteral("Label1_6")), employeeHeading);

    txtest::clickLine(list(QStringLiteral("List4")), 3);
    office.dialogs.answer(vbOK);
    click(QStringLiteral("cmdstampa_1"));
    EXPECT_EQ(office.dialogs.last().text, QStringLiteral("Stampa terminata"));
    ASSERT_EQ(rec.printer.endedJobs().size(), 1);
    EXPECT_EQ(rec.printer.endedJobs()[0].pages.size(), 4);
    EXPECT_EQ(flags(), QStringList({"N", "N", "N", "S"}));
    // After the print the list is empty, no kind is chosen and the heading names none.
    EXPECT_TRUE(lines(QStringLiteral("List4")).isEmpty());
    EXPECT_FALSE(control<QRadioButton>(QStringLiteral("Option4_0"))->isChecked());
    EXPECT_FALSE(control(QStringLiteral("Check2_0"))->isEnabled());
    EXPECT_EQ(text(QStringLiteral("Label1_6")),
              QStringLiteral("Lista certificazioni (selezionare certificazioni da stampare)"));
}

TEST_F(EmployeeRunTest, TwoPickedCertificationsBecomeTwoPdfFilesOfFourPages)
{
    QTemporaryDir folder;
    office.setSetting(QStringLiteral("CARTELLASTAMPE"), folder.path());
    const PdfScope pdf;
    load();
    click(QStringLiteral("Option2_1"));
    txtest::clickLine(list(QStringLiteral("List3")), 0);
    click(QStringLiteral("Option4_0"));
    txtest::clickLine(list(QStringLiteral("List4")), 0);
    txtest::clickLine(list(QStringLiteral("List4")), 2);
    office.dialogs.answer(vbOK);
    click(QStringLiteral("cmdstampa_1"));
    EXPECT_EQ(office.dialogs.last().text, QStringLiteral("Stampa terminata"));
    const QStringList pdfs =
        QDir(folder.path()).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name);
    ASSERT_EQ(pdfs.size(), 2);
    // Named after the program, the company, the part and the payee, then the time.
    const QString prefix = appTitle() + QStringLiteral("_001_lavoro_dipendente_");
    EXPECT_TRUE(pdfs[0].startsWith(prefix + P + u'_')) << pdfs[0].toStdString();
    EXPECT_TRUE(pdfs[1].startsWith(prefix + P + u'_')) << pdfs[1].toStdString();
    EXPECT_NE(pdfs[0], pdfs[1]);
    for (const QString &name : pdfs) {
        QFile f(folder.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray pdf = f.readAll();
        EXPECT_EQ(
            pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r") + pdf.count("/Type /Page "), 4)
            << name.toStdString();
    }
    // Listed again, the two printed show "S".
    txtest::clickLine(list(QStringLiteral("List3")), 0);
    click(QStringLiteral("Option4_0"));
    const QStringList picks = lines(QStringLiteral("List4"));
    ASSERT_EQ(picks.size(), 4);
    EXPECT_EQ(picks[0].mid(6, 1), "S");
    EXPECT_EQ(picks[1].mid(6, 1), "N");
    EXPECT_EQ(picks[2].mid(6, 1), "S");
    EXPECT_EQ(picks[3].mid(6, 1), "N");
}

} // namespace
