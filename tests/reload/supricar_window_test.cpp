// The window of txreload driven as a user would: the file choice and its messages, a file read
// over three diskettes, the list of declarations with their marks, the company code checks, the
// confirmation of an overwrite, and the load with its closing message.

#include "agents/agent_cascades.h"
#include "database_access.h"
#include "declaration_rows.h"
#include "floppy_writer.h"
#include "loaded_copies.h"
#include "shared_state.h"
#include "supricar_window.h"
#include "telematic_records.h"
#include "tests/support/layout_check.h"
#include "tests/support/list_driver.h"
#include "tests/support/meanwhile_on_box.h"
#include "tests/support/shown_path.h"
#include "tests/support/telematic_builder.h"
#include "tests/support/temp_archive.h"
#include "ui/check_box.h"
#include "ui/drive_lists.h"
#include "ui/entry_box.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using txtest::TelematicRecord;
using namespace platform;

namespace {

const QString COMPANY = QStringLiteral("01234567890     ");
const QString PERSON = QStringLiteral("RSSMRA80A01H501U");

// The agents' registry, as the closing box names it.
const QString AGENTS_PROGRAM =
    QStringLiteral("'Sostituti  (anagrafiche di ditte da operazioni straordinarie e successioni)'");
// The closing box's words on the agents a load registered.
const QString REGISTERED =
    QStringLiteral("Sostituti che la dichiarazione non presentava, "
                   "registrati dal ricarico (completarne l'anagrafica con ") +
    AGENTS_PROGRAM + QStringLiteral("):");
// The closing box's words beside the agents the declaration presents that the file does not
// carry: one of them may be a registered agent's code as corrected since the file was written.
const QString CORRECTED =
    QStringLiteral("Se uno di questi e' un sostituto registrato sopra, con il codice fiscale "
                   "corretto dopo la scrittura del file, le sue righe stanno due volte nella "
                   "dichiarazione: cancellare con ") +
    AGENTS_PROGRAM +
    QStringLiteral(" il sostituto registrato dal ricarico (il codice ditta indicato sopra), e con "
                   "esso le sue righe.");

// The scripted dialogs, with a hand that changes the diskette when the window asks for the next.
class DisketteHand : public Dialogs
{
public:
    DisketteHand(txtest::ScriptedDialogs &script) : script(script) { setDialogs(this); }
    ~DisketteHand() override { setDialogs(&script); }
    int message(const QString &title, const QString &text, int icon, int buttons) override
    {
        const int answer = script.message(title, text, icon, buttons);
        if (text == QLatin1String("Inserire floppy successivo e premere OK") && change)
            change();
        return answer;
    }
    QString input(const QString &prompt, const QString &title, const QString &text) override
    {
        return script.input(prompt, title, text);
    }
    std::function<void()> change;

private:
    txtest::ScriptedDialogs &script;
};

TelematicRecord coverOfPerson()
{
    TelematicRecord b(QLatin1Char('B'), PERSON);
    b.put(95, 24, QStringLiteral("ROSSI")).put(119, 20, QStringLiteral("MARIO"));
    b.put(391, 1, QStringLiteral("M"));
    return b;
}

TelematicRecord stLine(const QString &cfd)
{
    TelematicRecord e(QLatin1Char('E'), cfd);
    e.slot(QStringLiteral("ST001001"), QStringLiteral("122006"));
    return e;
}

class ReloadWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        office = std::make_unique<txtest::TempArchive>();
        diskette = office->root() + QStringLiteral("/floppy");
        QDir().mkpath(diskette);
        office->setSetting(QString::fromLatin1(DISKETTE_A_SETTING), diskette);
        office->openYearDatabase();
        CHIUDIDATABASE();
    }

    void TearDown() override
    {
        window.reset();
        office.reset();
    }

    void open()
    {
        window = std::make_unique<SUPRICAR>();
        window->load();
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    template <class T = QWidget> T *find(const QString &name) const
    {
        T *w = window->findChild<T *>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
    QListWidget *list(const char *name) const
    {
        return find<QListWidget>(QString::fromLatin1(name));
    }
    bool shown(const char *frame) const
    {
        return find<QWidget>(QString::fromLatin1(frame))->isVisible();
    }
    void click(const QString &name)
    {
        QWidget *w = find<QWidget>(name);
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(w->isVisible()) << name.toStdString();
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(4, w->height() / 2));
    }
    void type(const char *box, const QString &text)
    {
        auto *b = find<EntryBox>(QString::fromLatin1(box));
        b->setText(QString());
        b->setFocus();
        QTest::keyClicks(b, text);
    }

    void writeFile(const QString &folder, const QString &name, const QByteArray &bytes)
    {
        QFile f(folder + QStringLiteral("/") + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    // Types the name and confirms the file frame.
    void readFile(const QString &name)
    {
        type("Text1", name);
        click(QStringLiteral("CmdConferma_0"));
    }

    static int stagedRows()
    {
        return DATABASE.scalar(QStringLiteral("SELECT count(*) FROM SUPPMAGNETICO")).toInt();
    }

    std::unique_ptr<txtest::TempArchive> office;
    std::unique_ptr<SUPRICAR> window;
    QString diskette;
};

TEST_F(ReloadWindow, FileChoiceRefusesWhatItCannotRead)
{
    writeFile(office->archive(), QStringLiteral("GIUSTO.001"),
              txtest::telematicFile({stLine(COMPANY)}));
    QByteArray damaged = txtest::telematicFile({stLine(COMPANY)});
    damaged[1900] = 'Q';
    writeFile(office->archive(), QStringLiteral("ROTTO.001"), damaged);
    writeFile(office->archive(), QStringLiteral("VUOTO.001"), txtest::telematicFile({}));
    writeFile(office->archive(), QStringLiteral("NIENTE.001"), QByteArray());
    writeFile(office->archive(), QStringLiteral("CORTO.001"),
              TelematicRecord(QLatin1Char('A')).bytes().left(1000));
    writeFile(office->archive(), QStringLiteral("CODA.001"),
              txtest::telematicFile({stLine(COMPANY)}) + QByteArray(10, ' '));
    open();
    office->dialogs.answer(vbOK);
    readFile(QStringLiteral("giusto.001"));
    ASSERT_TRUE(shown("FrameDich"));
    EXPECT_EQ(find<EntryBox>(QStringLiteral("Text1"))->text(), QStringLiteral("GIUSTO.001"))
        << "typed in capitals";
    click(QStringLiteral("CmdSelPrec_0"));
    ASSERT_TRUE(shown("FrameRichiesta"));

    const QString folder = office->archive() + QStringLiteral("/");
    struct Case
    {
        const char *name;
        QString typed;
        QString text;
        int icon;
    };
    const Case cases[] = {
        {"no name", QStringLiteral("   "), QStringLiteral("Inserire nome file da importare"),
         vbInformation},
        {"no such file", QStringLiteral("manca.001"),
         (QStringLiteral("IL FILE ") + folder + QStringLiteral("MANCA.001")).toUpper() +
             QStringLiteral("\r\rNon esiste...inserire nome file corretto"),
         vbInformation},
        {"a damaged file", QStringLiteral("rotto.001"),
         QStringLiteral("Il file ROTTO.001 non e' un file telematico valido\r\rRecord n. 2: tipo "
                        "record 'Q' non previsto\r\rNessun dato e' stato caricato"),
         vbCritical},
        // A file that holds not one whole record, or holds something after record Z.
        {"an empty file", QStringLiteral("niente.001"),
         QStringLiteral("Il file NIENTE.001 non e' un file telematico valido\r\rIl file e' "
                        "vuoto\r\rNessun dato e' stato caricato"),
         vbCritical},
        {"a file shorter than a record", QStringLiteral("corto.001"),
         QStringLiteral("Il file CORTO.001 non e' un file telematico valido\r\rIl file e' di "
                        "1000 byte, meno di un record (1900 byte)\r\rNessun dato e' stato "
                        "caricato"),
         vbCritical},
        {"bytes after record Z", QStringLiteral("coda.001"),
         QStringLiteral("Il file CODA.001 non e' un file telematico valido\r\rRecord n. 3: dopo "
                        "il record Z il file contiene ancora 10 byte, non soltanto caratteri di "
                        "fine riga\r\rNessun dato e' stato caricato"),
         vbCritical},
        // Records A and Z alone: no declaration to list, and the list of the file before stays.
        {"records A and Z alone", QStringLiteral("vuoto.001"),
         QStringLiteral("Il file VUOTO.001 non e' un file telematico valido\r\rNessuna "
                        "dichiarazione nel file: contiene soltanto i record A e Z\r\rNessun dato "
                        "e' stato caricato"),
         vbCritical},
    };
    for (const Case &c : cases) {
        office->dialogs.clear();
        office->dialogs.answer(vbOK);
        readFile(c.typed);
        ASSERT_EQ(office->dialogs.shown().size(), 1) << c.name;
        EXPECT_EQ(office->dialogs.last().text, c.text) << c.name;
        EXPECT_EQ(office->dialogs.last().icon, c.icon) << c.name;
        EXPECT_EQ(office->dialogs.last().title, window->caption()) << c.name;
        EXPECT_TRUE(shown("FrameRichiesta")) << c.name;
        EXPECT_EQ(stagedRows(), 1) << c.name << ": the earlier file stays staged";
    }
}

TEST_F(ReloadWindow, ThreeDiskettesMakeOneLoad)
{
    const QString name = QStringLiteral("MOD77007.001");
    const QByteArray disks[3] = {
        txtest::telematicFile({TelematicRecord(QLatin1Char('B'), COMPANY)}),
        txtest::telematicFile({stLine(COMPANY)}),
        txtest::telematicFile({coverOfPerson()}),
    };
    writeFile(diskette, name, disks[0]);
    open();
    QComboBox *drives = find<QComboBox>(QStringLiteral("Drive1"));
    drives->setCurrentIndex(drives->findText(QStringLiteral("A:"), Qt::MatchStartsWith));
    EXPECT_EQ(txtest::shownPath(find<QLabel>(QStringLiteral("Label6"))),
              diskette + QStringLiteral("/"));
    DisketteHand hand(office->dialogs);
    int next = 1;
    hand.change = [&] {
        QFile::remove(diskette + QStringLiteral("/") + name);
        if (next < 3)
            writeFile(diskette, name, disks[next++]);
    };
    // Disk 1; yes, OK, disk 2; yes, OK, disk 3; yes, OK, no disk: cancel.
    for (int answer : {vbYes, vbOK, vbYes, vbOK, vbYes, vbOK, vbCancel})
        office->dialogs.answer(answer);
    readFile(name);
    EXPECT_EQ(office->dialogs.pending(), 0);
    EXPECT_EQ(office->dialogs.last().text,
              (QStringLiteral("IL FILE ") + diskette + QStringLiteral("/") + name).toUpper() +
                  QStringLiteral("\r\rNon esiste...inserire floppy corretto"));
    ASSERT_TRUE(shown("FrameDich"));
    const QStringList lines = txtest::listLines(list("List1"));
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], QStringLiteral("- Dic. da acquisire - ") + COMPANY + QStringLiteral(" ") +
                            QStringLiteral("").leftJustified(30) +
                            QStringLiteral("    S        S    N      N      N    "));
    EXPECT_EQ(lines[1], QStringLiteral("- Dic. da acquisire - ") + PERSON + QStringLiteral(" ") +
                            QStringLiteral("ROSSI                    M.   ") +
                            QStringLiteral("    S        N    N      N      N    "));
    EXPECT_EQ(stagedRows(), 3);
    EXPECT_EQ(DATABASE.scalar(QStringLiteral("SELECT max(SERVIZIO) FROM SUPPMAGNETICO")).toString(),
              QStringLiteral("00000000000000000003"));
}

// A later diskette refused: nothing of the file is staged, listed or loadable, not even what the
// earlier diskettes held (here a declaration cut at the end of the first), and the message says
// so; the staging of the file read before stays as it was. A diskette is refused for what it holds
// as soon as it is read, and for what it would go on with once all are read: a diskette of
// another run whose first record would continue the text of another declarant.
TEST_F(ReloadWindow, ARefusedDisketteLeavesNothingOfItsFile)
{
    writeFile(office->archive(), QStringLiteral("GIUSTO.001"),
              txtest::telematicFile({stLine(COMPANY)}));
    const QString name = QStringLiteral("MOD77007.001");
    TelematicRecord first(QLatin1Char('G'), PERSON, 1, PERSON);
    first.slot(QStringLiteral("DA001001"), PERSON)
        .slot(QStringLiteral("DA001002"), QStringLiteral("ROSSI"))
        .slot(QStringLiteral("DB001001"), QStringLiteral("1000"));
    TelematicRecord damaged(QLatin1Char('G'), PERSON, 1, PERSON);
    damaged.slot(QStringLiteral("DB002001"), QStringLiteral("20\r00"));
    TelematicRecord another(QLatin1Char('G'), COMPANY, 1, PERSON);
    another.slot(QStringLiteral("DB001001"), QStringLiteral("+000"));
    struct Case
    {
        TelematicRecord second;
        QList<int> answers; // after the first diskette
        QString reason;
    };
    const Case cases[] = {
        // More: yes; OK, disk 2 refused: OK.
        {damaged,
         {vbYes, vbOK, vbOK},
         QStringLiteral("carattere non ammesso (codice 0D) nel campo 'DB002001'")},
        // More: yes; OK, disk 2; more: no; the diskettes refused: OK.
        {another,
         {vbYes, vbOK, vbNo, vbOK},
         QStringLiteral("il campo n. 1 ('DB001001') continua il testo con cui termina il floppy "
                        "precedente, ma il record non prosegue la dichiarazione, il modulo e il "
                        "percipiente di quel testo")},
    };
    for (const Case &c : cases) {
        window.reset();
        open();
        writeFile(diskette, name, txtest::telematicFile({coverOfPerson(), first}));
        readFile(QStringLiteral("GIUSTO.001"));
        ASSERT_TRUE(shown("FrameDich"));
        click(QStringLiteral("CmdSelPrec_0"));
        ASSERT_EQ(stagedRows(), 1);

        QComboBox *drives = find<QComboBox>(QStringLiteral("Drive1"));
        drives->setCurrentIndex(drives->findText(QStringLiteral("A:"), Qt::MatchStartsWith));
        DisketteHand hand(office->dialogs);
        hand.change = [&] { writeFile(diskette, name, txtest::telematicFile({c.second})); };
        for (int answer : c.answers)
            office->dialogs.answer(answer);
        office->dialogs.clear();
        readFile(name);
        EXPECT_EQ(office->dialogs.pending(), 0);
        ASSERT_EQ(office->dialogs.shown().size(), c.answers.size());
        EXPECT_EQ(office->dialogs.last().text,
                  QStringLiteral("Il file MOD77007.001 (floppy n. 2) non e' un file telematico "
                                 "valido\r\rRecord n. 2: ") +
                      c.reason +
                      QStringLiteral("\r\rNessun dato del file e' stato caricato, neanche dai "
                                     "floppy precedenti"));
        EXPECT_EQ(office->dialogs.last().icon, vbCritical);
        EXPECT_TRUE(shown("FrameRichiesta"));
        EXPECT_FALSE(shown("FrameDich")) << "nothing of the file is listed";
        EXPECT_EQ(stagedRows(), 1) << "the file read before stays staged, nothing of this one";
        EXPECT_EQ(DATABASE
                      .scalar(QStringLiteral("SELECT count(*) FROM SUPPMAGNETICO WHERE CFD = ?"),
                              {PERSON})
                      .toInt(),
                  0);
    }
}

TEST_F(ReloadWindow, LoadChecksTheCodeAsksBeforeOverwritingAndMarksTheLine)
{
    // The declarant already has a cover page under 003; 001 is another declarant's, 002 an
    // agent's; 004 carries a payee a merge left under a branch's code.
    office->openYearDatabase();
    DATABASE.execute(QStringLiteral("INSERT INTO FRONTESPIZIO (CODAZI, CFD, FR_2, FR_3, FR_14) "
                                    "VALUES ('003', ?, 'MARIO', 'VECCHIO', 'M'), ('001', "
                                    "'99999999999     ', '', 'ALTRA', '')"),
                     {PERSON});
    DATABASE.execute(QStringLiteral("INSERT INTO ANAGSOSTITUTI (CODAZI, CFS, ASOST_10) VALUES "
                                    "('002', '88888888888     ', '001')"));
    DATABASE.execute(QStringLiteral("INSERT INTO PERCETTORI (CODAZI, CFP) VALUES ('004', "
                                    "'RSSMRA80A01H501U')"));
    // 006 carries what a merged company left: a payee with a certification and a section ST line,
    // no cover page and no agent row.
    DATABASE.execute(QStringLiteral("INSERT INTO PERCETTORI (CODAZI, CFP) VALUES ('006', "
                                    "'BNCLGU75B02F205X')"));
    for (int part = 1; part <= 4; ++part)
        DATABASE.execute(QStringLiteral("INSERT INTO QUADROLDIP%1 (CODAZI, CFD, CFS, CFP, SEQ) "
                                        "VALUES ('006', '77777777777     ', '77777777777     ', "
                                        "'BNCLGU75B02F205X', 40)")
                             .arg(part));
    DATABASE.execute(QStringLiteral("INSERT INTO QUADROST (CODAZI, CFD, CFS, ST_1) VALUES ('006', "
                                    "'77777777777     ', '77777777777     ', '200612')"));
    CHIUDIDATABASE();
    writeFile(office->archive(), QStringLiteral("MOD77007.001"),
              txtest::telematicFile({stLine(COMPANY), coverOfPerson()}));
    open();
    readFile(QStringLiteral("MOD77007.001"));
    QListWidget *list1 = list("List1");
    const int person = txtest::lineStarting(list1, QStringLiteral("- Dic. da acquisire - RSS"));
    txtest::doubleClickLine(list1, person);
    ASSERT_TRUE(shown("FrameSelezCaric"));
    EXPECT_EQ(find<QLabel>(QStringLiteral("Label9"))->text(),
              QStringLiteral(" Dichiarazione in caricamento: ") + PERSON +
                  QStringLiteral(" ROSSI                    M.   "));
    EXPECT_EQ(txtest::listLines(list("List2")),
              QStringList({QStringLiteral("003 ") + PERSON + QStringLiteral(" ") +
                           QStringLiteral("VECCHIO M.").leftJustified(30)}));

    struct Case
    {
        const char *name;
        QString typed;
        QString text;
    };
    // A code refused names what carries it, in the words of the programs that show those rows,
    // and the first code no row carries.
    const auto taken = [](const char *code, const char *carriers) {
        return QStringLiteral("Codice azienda: %1 gia' attribuito...utilizzare altra numerazione "
                              "\r\rIl codice %1 e' presente in: %2\rPrimo codice libero: 005")
            .arg(QLatin1String(code), QLatin1String(carriers));
    };
    const Case refused[] = {
        {"no code", QStringLiteral("0"), QStringLiteral("Manca codice azienda")},
        {"another declarant's", QStringLiteral("1"), taken("001", "frontespizio")},
        {"an agent's", QStringLiteral("2"), taken("002", "sostituti")},
        {"a payee's", QStringLiteral("4"), taken("004", "percettori lav.dip.")},
        {"a merged company's rows", QStringLiteral("6"),
         taken("006", "percettori lav.dip., certificazioni lav.dip., quadro ST")},
    };
    for (const Case &c : refused) {
        office->dialogs.clear();
        office->dialogs.answer(vbOK);
        type("Text2", c.typed);
        click(QStringLiteral("CmdConferma_1"));
        EXPECT_EQ(office->dialogs.last().text, c.text) << c.name;
        EXPECT_TRUE(shown("FrameSelezCaric")) << c.name;
    }
    txtest::boxScreenshot(office->dialogs.last().title, office->dialogs.last().text,
                          office->dialogs.last().icon + office->dialogs.last().buttons,
                          QStringLiteral("txreload_box_code_taken"));

    // The code of the same declarant's cover page: asked first; No changes nothing.
    txtest::doubleClickLine(list("List2"), 0);
    EXPECT_EQ(find<EntryBox>(QStringLiteral("Text2"))->text(), QStringLiteral("003"));
    find<CheckBox>(QStringLiteral("Check1"))->setValue(1);
    find<CheckBox>(QStringLiteral("Check3"))->setValue(1);
    office->dialogs.clear();
    office->dialogs.answer(vbNo);
    click(QStringLiteral("CmdConferma_1"));
    ASSERT_EQ(office->dialogs.shown().size(), 1);
    EXPECT_EQ(office->dialogs.last().text,
              QStringLiteral("Dichiarazione:003 ") + PERSON.trimmed() +
                  QStringLiteral(" esistente\r\rOpzioni di ricarico selezionate:\r\r"
                                 "Righi quadro ST verranno accodati a quelli esistenti\r"
                                 "Certificati lavoro dipendente verranno cancellati (per il "
                                 "dichiarante e i sostituti di cui il file li contiene)\r"
                                 "Certificati lavoro autonomo verranno accodati a quelli "
                                 "esistenti\r\rUn file scritto con \"Importi troncati\" porta "
                                 "gli importi in euro interi: un file da ricaricare va scritto "
                                 "con \"Creazione per esportazione\" e \"Importi non "
                                 "troncati\".\r\rLe impostazioni evidenziate "
                                 "sono corrette ?\r"));
    EXPECT_EQ(office->dialogs.last().icon, vbQuestion);
    txtest::boxScreenshot(office->dialogs.last().title, office->dialogs.last().text,
                          office->dialogs.last().icon + office->dialogs.last().buttons,
                          QStringLiteral("txreload_box_existing"));
    EXPECT_TRUE(shown("FrameSelezCaric"));

    // Yes, with the cover page replaced.
    find<CheckBox>(QStringLiteral("Check4"))->setValue(1);
    office->dialogs.clear();
    office->dialogs.answer(vbYes);
    office->dialogs.answer(vbOK);
    click(QStringLiteral("CmdConferma_1"));
    EXPECT_EQ(office->dialogs.last().text,
              QStringLiteral("Dichiarazione:") + PERSON +
                  QStringLiteral(" ROSSI                    M. acquisita"));
    EXPECT_TRUE(shown("FrameDich"));
    EXPECT_FALSE(shown("FrameSelezCaric"));
    EXPECT_EQ(DATABASE.scalar(QStringLiteral("SELECT FR_3 FROM FRONTESPIZIO WHERE CODAZI = '003'"))
                  .toString(),
              QStringLiteral("ROSSI"));
    const QStringList lines = txtest::listLines(list1);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("- Dic. ACQUISITA    - ") + PERSON))
        << "the loaded line leads the list";

    // A loaded line is not loaded again.
    office->dialogs.clear();
    office->dialogs.answer(vbOK);
    txtest::doubleClickLine(list1, 0);
    EXPECT_EQ(office->dialogs.last().text,
              QStringLiteral("Dichiarazione ") + PERSON +
                  QStringLiteral(" ROSSI                    M. gia' acquisita"));
    EXPECT_EQ(office->dialogs.last().icon, vbCritical);

    // The declarant without a record B under a new code: an empty cover page, said so.
    txtest::doubleClickLine(list1, 1);
    type("Text2", QStringLiteral("7"));
    office->dialogs.clear();
    office->dialogs.answer(vbOK);
    office->dialogs.answer(vbOK);
    click(QStringLiteral("CmdConferma_1"));
    ASSERT_EQ(office->dialogs.shown().size(), 2);
    EXPECT_EQ(office->dialogs.shown()[0].text,
              QStringLiteral("Attenzione !!! per questa dichiarazione non esiste frontespizio\rNe "
                             "verra' creato uno vuoto da integrare con i dati"));
    EXPECT_EQ(DATABASE.scalar(QStringLiteral("SELECT FR_3 FROM FRONTESPIZIO WHERE CODAZI = '007'"))
                  .toString(),
              QStringLiteral("Dato mancante"));
}

// The closing message names each agent the load registered under a company code of its own
// choosing, once however many parts name it; an agent the declaration already presents keeps its
// code and is not named. Every agent it presents is in the file: nothing is said of a correction.
TEST_F(ReloadWindow, TheClosingMessageNamesTheAgentsGivenACodeByTheLoad)
{
    const QString known = QStringLiteral("22222222222"), first = QStringLiteral("09876543210"),
                  second = QStringLiteral("RSSLGU70A01H501Z");
    office->openYearDatabase();
    DATABASE.execute(QStringLiteral("INSERT INTO ANAGSOSTITUTI (CODAZI, CFS, ASOST_10) VALUES "
                                    "('002', ?, '001')"),
                     {known.leftJustified(16)});
    CHIUDIDATABASE();
    TelematicRecord b(QLatin1Char('B'), COMPANY);
    b.put(139, 60, QStringLiteral("ALFA SRL"));
    TelematicRecord e(QLatin1Char('E'), COMPANY);
    e.slot(QStringLiteral("ST001001"), known)
        .slot(QStringLiteral("ST002001"), QStringLiteral("122006"))
        .slot(QStringLiteral("ST001001"), first)
        .slot(QStringLiteral("ST002001"), QStringLiteral("112006"))
        .slot(QStringLiteral("ST001001"), second)
        .slot(QStringLiteral("ST002001"), QStringLiteral("102006"));
    TelematicRecord h(QLatin1Char('H'), COMPANY, 1, PERSON);
    h.slot(QStringLiteral("AU000000"), first)
        .slot(QStringLiteral("AU001001"), PERSON)
        .slot(QStringLiteral("AU001002"), QStringLiteral("ROSSI"))
        .slot(QStringLiteral("AU001021"), QStringLiteral("100"));
    writeFile(office->archive(), QStringLiteral("MOD77007.001"), txtest::telematicFile({b, e, h}));
    open();
    readFile(QStringLiteral("MOD77007.001"));
    txtest::doubleClickLine(list("List1"), 0);
    type("Text2", QStringLiteral("1"));
    office->dialogs.clear();
    office->dialogs.answer(vbOK);
    click(QStringLiteral("CmdConferma_1"));
    ASSERT_EQ(office->dialogs.shown().size(), 1);
    const QString closing =
        QStringLiteral("Dichiarazione:") + COMPANY + QStringLiteral(" ALFA SRL acquisita\r\r") +
        REGISTERED + QStringLiteral("\r") +
        QStringLiteral("sostituto 09876543210 caricato con codice ditta 003\r") +
        QStringLiteral("sostituto RSSLGU70A01H501Z caricato con codice ditta 004");
    EXPECT_EQ(office->dialogs.last().text, closing);
    EXPECT_EQ(office->dialogs.last().icon, vbInformation);
    EXPECT_EQ(DATABASE
                  .scalar(QStringLiteral("SELECT group_concat(CODAZI || trim(CFS), ' ') FROM "
                                         "(SELECT * FROM ANAGSOSTITUTI ORDER BY CODAZI)"))
                  .toString(),
              QStringLiteral("002") + known + QStringLiteral(" 003") + first +
                  QStringLiteral(" 004") + second);
}

// The declaration, its agents (company code, fiscal code) and one section ST line of each agent,
// of a period no file here carries.
void fillDeclaration(const QList<std::pair<QString, QString>> &agents)
{
    DATABASE.execute(
        QStringLiteral("INSERT INTO FRONTESPIZIO (CODAZI, CFD, FR_3) VALUES ('001', ?, "
                       "'ALFA SRL')"),
        {COMPANY});
    for (const auto &[code, cfs] : agents) {
        DATABASE.execute(QStringLiteral("INSERT INTO ANAGSOSTITUTI (CODAZI, CFS, ASOST_10) VALUES "
                                        "(?, ?, '001')"),
                         {code, cfs});
        DATABASE.execute(QStringLiteral("INSERT INTO QUADROST (CODAZI, CFD, CFS, ST_1, ST_2) "
                                        "VALUES (?, ?, ?, '200501', 10)"),
                         {code, COMPANY, cfs});
    }
}

// A file of the declaration with one section ST line: the agent's, or the declarant's own where
// `agent` is empty.
QByteArray fileWithLine(const QString &agent)
{
    TelematicRecord b(QLatin1Char('B'), COMPANY);
    b.put(139, 60, QStringLiteral("ALFA SRL"));
    TelematicRecord e(QLatin1Char('E'), COMPANY);
    if (!agent.isEmpty())
        e.slot(QStringLiteral("ST001001"), agent);
    e.slot(QStringLiteral("ST002001"), QStringLiteral("122006"))
        .slot(QStringLiteral("ST002002"), QStringLiteral("5"));
    return txtest::telematicFile({b, e});
}

// The section ST lines as they stand: the company code and whether the line is the archive's or
// the file's.
QString stLines()
{
    return DATABASE
        .scalar(QStringLiteral("SELECT group_concat(line, ', ') FROM (SELECT CODAZI || CASE WHEN "
                               "ST_1 = '200501' THEN ' esistente' ELSE ' dal file' END AS line "
                               "FROM QUADROST ORDER BY line)"))
        .toString();
}

// A declaration presenting one fiscal code under more than one company code is written with that
// code once, and the load gives every row of it to one code: the first the declaration presents
// the agent under, or its own code for the agents of the declarant's fiscal code, whose rows the
// file writes among the declarant's. The question says where the file's rows will go; the closing
// box where they went, naming each other code left without rows, to be deleted with the agents'
// program if no longer wanted, or keeping its rows of a part appended. A fiscal code under one
// code is not named.
TEST_F(ReloadWindow, TheQuestionAndTheClosingBoxNameTheCodesTheFileCannotTellApart)
{
    const QString agent = QStringLiteral("09876543210     ");
    const QString deleteIt = QStringLiteral(": se non serve piu', cancellarlo con ") +
                             AGENTS_PROGRAM + QStringLiteral(".");
    const QString twins = QStringLiteral("Il file porta una sola volta il sostituto 09876543210, "
                                         "che la dichiarazione presenta con i codici ditta 005, "
                                         "006: le sue righe ");
    const QString ownCode = QStringLiteral("Il file porta le righe dei sostituti con il codice "
                                           "fiscale del dichiarante 01234567890 (codici ditta "
                                           "030) tra quelle del dichiarante, senza distinguerle: "
                                           "tutte ");
    const auto nothingFrom = [&](const char *code) {
        return QStringLiteral(" Il codice ditta ") + QLatin1String(code) +
               QStringLiteral(" non ricevera' righe dal file: se ne resta senza e non serve "
                              "piu', cancellarlo con ") +
               AGENTS_PROGRAM + QStringLiteral(".");
    };
    struct Case
    {
        const char *name;
        QList<std::pair<QString, QString>> agents;
        QString lineOf; // the agent whose line the file carries; empty for the declarant's own
        bool appendSt;
        QString question, closing; // the words on the codes, none where empty
        QString lines;
    };
    const Case cases[] = {
        {"one agent under two codes, its section ST replaced",
         {{"005", agent}, {"006", agent}},
         agent,
         false,
         twins + QStringLiteral("verranno caricate con il codice ditta 005.") + nothingFrom("006"),
         twins +
             QStringLiteral("sono state caricate con il codice ditta 005. Il codice ditta 006 "
                            "e' rimasto senza righe") +
             deleteIt,
         QStringLiteral("005 dal file")},
        {"one agent under two codes, its section ST appended",
         {{"005", agent}, {"006", agent}},
         agent,
         true,
         twins + QStringLiteral("verranno caricate con il codice ditta 005.") + nothingFrom("006"),
         twins + QStringLiteral("sono state caricate con il codice ditta 005. Il codice ditta 006 "
                                "conserva le righe delle parti accodate o che il file non "
                                "contiene."),
         QStringLiteral("005 dal file, 005 esistente, 006 esistente")},
        {"an agent of the declarant's own fiscal code",
         {{"030", COMPANY}},
         QString(),
         false,
         ownCode + QStringLiteral("verranno caricate con il codice ditta 001.") +
             nothingFrom("030"),
         ownCode +
             QStringLiteral("sono state caricate con il codice ditta 001. Il codice ditta 030 e' "
                            "rimasto senza righe") +
             deleteIt,
         QStringLiteral("001 dal file")},
        {"each fiscal code under one code",
         {{"005", agent}, {"006", QStringLiteral("11223344556     ")}},
         agent,
         false,
         QString(),
         QString(),
         QStringLiteral("005 dal file, 006 esistente")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (&c != cases) {
            TearDown();
            SetUp();
        }
        office->openYearDatabase();
        fillDeclaration(c.agents);
        CHIUDIDATABASE();
        writeFile(office->archive(), QStringLiteral("MOD77007.001"), fileWithLine(c.lineOf));
        open();
        readFile(QStringLiteral("MOD77007.001"));
        txtest::doubleClickLine(list("List1"), 0);
        type("Text2", QStringLiteral("1"));
        find<CheckBox>(QStringLiteral("Check1"))->setValue(c.appendSt ? 1 : 0);
        office->dialogs.clear();
        office->dialogs.answer(vbYes);
        office->dialogs.answer(vbOK);
        click(QStringLiteral("CmdConferma_1"));
        ASSERT_EQ(office->dialogs.shown().size(), 2);
        const QString question = office->dialogs.shown()[0].text;
        const QString closing = office->dialogs.shown()[1].text;
        EXPECT_TRUE(question.endsWith(QStringLiteral("\r\rLe impostazioni evidenziate sono "
                                                     "corrette ?\r")))
            << question.toStdString();
        if (c.question.isEmpty()) {
            EXPECT_FALSE(question.contains(QStringLiteral("Il file porta")))
                << question.toStdString();
            EXPECT_EQ(closing, QStringLiteral("Dichiarazione:") + COMPANY +
                                   QStringLiteral(" ALFA SRL acquisita"));
        } else {
            EXPECT_TRUE(
                question.contains(QStringLiteral("\r\r") + c.question + QStringLiteral("\r\r")))
                << question.toStdString();
            EXPECT_EQ(closing, QStringLiteral("Dichiarazione:") + COMPANY +
                                   QStringLiteral(" ALFA SRL acquisita\r\r") + c.closing);
        }
        EXPECT_EQ(stLines(), c.lines);
    }
}

// A file written before an agent's fiscal code was corrected carries the code of before: the
// load registers it as an agent the declaration did not present, beside the corrected one, and
// the agent's rows stand twice. The closing box says so, lists the agents the declaration presents
// that the file does not carry (the corrected one among them), and the step that undoes the
// double, which leaves the rows of the corrected code alone.
TEST_F(ReloadWindow, TheClosingBoxNamesAnAgentRegisteredBesideItsCorrectedCode)
{
    const QString before = QStringLiteral("09876543210     ");
    const QString corrected = QStringLiteral("09876543211     ");
    office->openYearDatabase();
    fillDeclaration({{QStringLiteral("005"), corrected}});
    CHIUDIDATABASE();
    writeFile(office->archive(), QStringLiteral("MOD77007.001"), fileWithLine(before));
    open();
    readFile(QStringLiteral("MOD77007.001"));
    txtest::doubleClickLine(list("List1"), 0);
    type("Text2", QStringLiteral("1"));
    office->dialogs.clear();
    office->dialogs.answer(vbYes);
    office->dialogs.answer(vbOK);
    click(QStringLiteral("CmdConferma_1"));
    ASSERT_EQ(office->dialogs.shown().size(), 2);
    EXPECT_FALSE(office->dialogs.shown()[0].text.contains(QStringLiteral("Il file porta")));
    EXPECT_EQ(office->dialogs.last().text,
              QStringLiteral("Dichiarazione:") + COMPANY +
                  QStringLiteral(" ALFA SRL acquisita\r\r") + REGISTERED +
                  QStringLiteral("\rsostituto 09876543210 caricato con codice ditta 002\r\r"
                                 "La dichiarazione presenta anche sostituti che il file non "
                                 "contiene:\rditta 005 sostituto 09876543211\r\r") +
                  CORRECTED);
    EXPECT_EQ(stLines(), QStringLiteral("002 dal file, 005 esistente"));
    // The step the box gives: the registry row of the code of before goes with its rows.
    registries::deleteAgent(DATABASE, QStringLiteral("002"), before);
    EXPECT_EQ(stLines(), QStringLiteral("005 esistente"));
    EXPECT_EQ(DATABASE.scalar(QStringLiteral("SELECT group_concat(CODAZI) FROM ANAGSOSTITUTI"))
                  .toString(),
              QStringLiteral("005"));
}

// A declaration loaded under a free code beside one of its fiscal code is asked about first, the
// one standing offered with "nessuna"; the closing box says what the clerk answered and never asks
// him again to tell a copy from another company: a copy of 001, named, with its step; a
// declaration of its own, no copy, listed among those of the code with the merge step alone. A
// declarant the archive does not hold is asked nothing.
TEST_F(ReloadWindow, TheClosingMessageNamesADeclarationLoadedBesideOneOfItsFiscalCode)
{
    const struct
    {
        const char *what;
        QString typed;
        QString told;                    // after the declaration's line
        std::optional<QString> original; // recorded afterwards
    } cases[] = {
        {"a copy of 001", QStringLiteral("1"),
         QStringLiteral("La dichiarazione 009 e' registrata come copia della dichiarazione 001 "
                        "ALFA SRL, da cui e' stato scritto il file: il file telematico non la "
                        "scrive; accorparla nella 001 con 'Accorpamento filiali' o cancellarla con "
                        "'Frontespizio'."),
         QStringLiteral("001")},
        {"nessuna", QStringLiteral("N"),
         QStringLiteral("La dichiarazione 009 e' registrata come dichiarazione a se', non come "
                        "copia: un accorpamento ne porta tutte le righe.\r\rAttenzione !!!\r\rLa "
                        "dichiarazione e' stata caricata con il codice ditta 009 accanto ad altre "
                        "dello stesso codice fiscale del dichiarante, e un file porta una sola "
                        "dichiarazione per codice fiscale del dichiarante:\r\r001 01234567890      "
                        "ALFA SRL\r009 01234567890      ALFA SRL\r\rE' la dichiarazione di "
                        "un'altra ditta dello stesso dichiarante: riunirle con 'Accorpamento "
                        "filiali' prima di generare il file telematico."),
         std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        office->openYearDatabase();
        DATABASE.execute(QStringLiteral("INSERT INTO FRONTESPIZIO (CODAZI, CFD, FR_3) VALUES "
                                        "('001', ?, 'ALFA SRL')"),
                         {COMPANY});
        CHIUDIDATABASE();
        TelematicRecord b(QLatin1Char('B'), COMPANY);
        b.put(139, 60, QStringLiteral("ALFA SRL"));
        TelematicRecord e(QLatin1Char('E'), COMPANY);
        e.slot(QStringLiteral("ST002001"), QStringLiteral("122006"));
        writeFile(office->archive(), QStringLiteral("MOD77007.001"),
                  txtest::telematicFile({b, e, coverOfPerson()}));
        open();
        readFile(QStringLiteral("MOD77007.001"));
        QListWidget *list1 = list("List1");
        const auto loadAs = [&](const QString &start, const QString &code, const QString &typed) {
            txtest::doubleClickLine(list1, txtest::lineStarting(list1, start));
            type("Text2", code);
            office->dialogs.clear();
            if (!typed.isEmpty())
                office->dialogs.answerInput(typed);
            office->dialogs.answer(vbOK);
            click(QStringLiteral("CmdConferma_1"));
            EXPECT_EQ(office->dialogs.pending(), 0);
            return office->dialogs.last();
        };
        const txtest::Box beside = loadAs(QStringLiteral("- Dic. da acquisire - ") + COMPANY,
                                          QStringLiteral("9"), c.typed);
        ASSERT_EQ(office->dialogs.shown().size(), 2);
        EXPECT_TRUE(office->dialogs.shown().first().text.startsWith(
            QStringLiteral("Il file porta la dichiarazione di ALFA SRL (codice fiscale "
                           "01234567890), da caricare con il codice azienda 009.\r\r")))
            << office->dialogs.shown().first().text.toStdString();
        const QString expected = QStringLiteral("Dichiarazione:") + COMPANY +
                                 QStringLiteral(" ALFA SRL acquisita\r\r") + c.told;
        EXPECT_EQ(beside.text.left(expected.size()), expected) << beside.text.toStdString();
        EXPECT_FALSE(beside.text.contains(QStringLiteral("e' una copia")))
            << beside.text.toStdString();
        EXPECT_FALSE(beside.text.contains(QStringLiteral("(caricata dal file)")))
            << beside.text.toStdString();
        EXPECT_EQ(beside.icon, vbExclamation);
        if (!qEnvironmentVariable("TX_SCREENSHOTS").isEmpty())
            txtest::boxScreenshot(
                beside.title, beside.text, beside.icon + beside.buttons,
                QStringLiteral("txreload_box_loaded_beside_%1")
                    .arg(c.original ? QStringLiteral("copy") : QStringLiteral("own")));

        // A declarant the archive does not hold, loaded under a free code: nothing more to say.
        const txtest::Box alone =
            loadAs(QStringLiteral("- Dic. da acquisire - ") + PERSON, QStringLiteral("2"), {});
        EXPECT_EQ(alone.text, QStringLiteral("Dichiarazione:") + PERSON +
                                  QStringLiteral(" ROSSI                    M. acquisita"));
        EXPECT_EQ(alone.icon, vbInformation);

        EXPECT_EQ(loadedcopy::originalOf(DATABASE, QStringLiteral("009"), COMPANY), c.original);
        EXPECT_FALSE(loadedcopy::marked(DATABASE, QStringLiteral("001"), COMPANY));
        EXPECT_FALSE(loadedcopy::marked(DATABASE, QStringLiteral("002"), PERSON));
    }
}

// Another program writing while the clerk reads an input box: runs `meanwhile` once at the first,
// then answers as scripted.
class MeanwhileOnInput : public Dialogs
{
public:
    MeanwhileOnInput(txtest::ScriptedDialogs &scripted, std::function<void()> meanwhile)
        : scripted(scripted), meanwhile(std::move(meanwhile))
    {
        setDialogs(this);
    }
    ~MeanwhileOnInput() override { setDialogs(&scripted); }
    int message(const QString &title, const QString &text, int icon, int buttons) override
    {
        return scripted.message(title, text, icon, buttons);
    }
    QString input(const QString &prompt, const QString &title, const QString &text) override
    {
        if (meanwhile)
            std::exchange(meanwhile, nullptr)();
        return scripted.input(prompt, title, text);
    }

private:
    txtest::ScriptedDialogs &scripted;
    std::function<void()> meanwhile;
};

// Head office 001 and its real branch 005 share the file's fiscal code: the file may have been
// written from either, or be a declaration of its own, and the load under the free code 009 asks
// before anything is loaded, showing the name the file carries and listing both by code and name
// beside "nessuna". A code not listed is refused, shown as the code it stands for, and asked again;
// the copy is recorded of the one named, and "N" loads a declaration of its own, no copy. Annulla
// loads nothing, and so does a load whose declaration named went meanwhile, each saying so.
TEST_F(ReloadWindow, TheClerkNamesWhichDeclarationOfTheFiscalCodeTheFileWasWrittenFrom)
{
    struct Case
    {
        const char *name;
        QStringList typed; // the answers to the question, in order
        QString elsewhere; // what another program writes while the clerk answers
        std::optional<QString> original; // the copy's, nullopt where no copy is recorded
        bool loads;
        QString told;      // the closing box begins so
        int icon;
    };
    const QString cancelled = QStringLiteral("Caricamento annullato: ") + reload::NOTHING_LOADED;
    const QString loaded = QStringLiteral("Dichiarazione:") + COMPANY.trimmed();
    const Case cases[] = {
        {"005 after a code not listed",
         {QStringLiteral("7"), QStringLiteral("5")},
         {},
         QStringLiteral("005"),
         true,
         loaded,
         vbExclamation},
        {"001", {QStringLiteral("001")}, {}, QStringLiteral("001"), true, loaded, vbExclamation},
        {"nessuna", {QStringLiteral("n")}, {}, std::nullopt, true, loaded, vbExclamation},
        {"Annulla", {QString()}, {}, std::nullopt, false, cancelled, vbInformation},
        {"nessuna, another declaration of the code made meanwhile",
         {QStringLiteral("N")},
         QStringLiteral("INSERT INTO FRONTESPIZIO (CODAZI, CFD, FR_3) VALUES ('006', "
                        "'01234567890     ', 'ALFA TRE')"),
         std::nullopt,
         false,
         QStringLiteral("Caricamento annullato: Le dichiarazioni del codice fiscale 01234567890 "
                        "sono cambiate dopo la domanda (un altro programma ne ha aggiunta, "
                        "cancellata o accorpata una): caricare di nuovo la dichiarazione e "
                        "rispondere alla domanda."),
         vbCritical},
        {"005, deleted meanwhile",
         {QStringLiteral("5")},
         QStringLiteral("DELETE FROM FRONTESPIZIO WHERE CODAZI = '005'"),
         std::nullopt,
         false,
         QStringLiteral("Caricamento annullato: La dichiarazione 005, indicata come quella da cui "
                        "e' stato scritto il file, non e' piu' tra quelle del codice fiscale "
                        "01234567890: un altro programma l'ha cancellata, accorpata ad un'altra o "
                        "ne ha cambiato il codice fiscale."),
         vbCritical},
    };
    TelematicRecord b(QLatin1Char('B'), COMPANY);
    b.put(139, 60, QStringLiteral("ALFA SRL"));
    TelematicRecord e(QLatin1Char('E'), COMPANY);
    e.slot(QStringLiteral("ST002001"), QStringLiteral("122006"));
    const QString question =
        QStringLiteral("Il file porta la dichiarazione di ALFA SRL (codice fiscale 01234567890), "
                       "da caricare con il codice azienda 009.\r\rDichiarazioni in archivio con "
                       "lo stesso codice fiscale:\r\r001  ALFA SRL\r005  ALFA FILIALE\rN    "
                       "nessuna: e' la dichiarazione di un'altra ditta con questo codice fiscale "
                       "(una filiale, o una dichiarazione cancellata e ricaricata che nessuna "
                       "dell'elenco sostituisce)\r\rIndicare il "
                       "codice azienda della dichiarazione da cui e' stato scritto il file (la 009 "
                       "sara' registrata come sua copia), oppure N per nessuna:");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        office->openYearDatabase();
        DATABASE.execute(QStringLiteral("INSERT INTO FRONTESPIZIO (CODAZI, CFD, FR_3) VALUES "
                                        "('001', ?1, 'ALFA SRL'), ('005', ?1, 'ALFA FILIALE')"),
                         {COMPANY});
        CHIUDIDATABASE();
        writeFile(office->archive(), QStringLiteral("MOD77007.001"), txtest::telematicFile({b, e}));
        open();
        readFile(QStringLiteral("MOD77007.001"));
        txtest::doubleClickLine(list("List1"), 0);
        type("Text2", QStringLiteral("9"));
        office->dialogs.clear();
        for (const QString &typed : c.typed)
            office->dialogs.answerInput(typed);
        for (qsizetype i = 0; i < c.typed.size(); ++i)
            office->dialogs.answer(vbOK);
        {
            MeanwhileOnInput meanwhile(office->dialogs, [&] {
                if (!c.elsewhere.isEmpty())
                    office->runElsewhere(c.elsewhere);
            });
            click(QStringLiteral("CmdConferma_1"));
        }
        EXPECT_EQ(office->dialogs.pending(), 0);
        const QList<txtest::Box> &boxes = office->dialogs.shown();
        ASSERT_EQ(boxes.size(), 2 * c.typed.size());
        for (qsizetype i = 0; i < c.typed.size(); ++i) {
            EXPECT_TRUE(boxes.at(2 * i).isInput);
            EXPECT_EQ(boxes.at(2 * i).text, question);
            EXPECT_EQ(boxes.at(2 * i).title, window->caption());
        }
        if (c.typed.size() > 1) {
            EXPECT_EQ(boxes.at(1).text, QStringLiteral("Codice azienda 007 non in elenco: "
                                                       "indicare il codice di una delle "
                                                       "dichiarazioni elencate, oppure N per "
                                                       "nessuna"));
        }
        EXPECT_TRUE(boxes.last().text.startsWith(c.told)) << boxes.last().text.toStdString();
        EXPECT_EQ(boxes.last().icon, c.icon);
        // Once the clerk has told, the box no longer asks him to tell a copy from a branch.
        EXPECT_FALSE(boxes.last().text.contains(QStringLiteral("e' una copia")))
            << boxes.last().text.toStdString();
        EXPECT_EQ(loadedcopy::originalOf(DATABASE, QStringLiteral("009"), COMPANY), c.original);
        EXPECT_EQ(DATABASE
                      .scalar(QStringLiteral("SELECT count(*) FROM FRONTESPIZIO WHERE CODAZI = "
                                             "'009'"))
                      .toInt(),
                  c.loads ? 1 : 0);
        if (!qEnvironmentVariable("TX_SCREENSHOTS").isEmpty() && c.typed.size() > 1)
            txtest::inputScreenshot(boxes.first().title, boxes.first().text,
                                    QStringLiteral("txreload_question_written_from"));
    }
}

// Declaration 002 was deleted while its copy 009 stood: 009 stands for it. 002's own file loaded
// back is offered 009, named as the copy that stands for the deleted 002, and "N" no longer
// speaks of that case: answered with 009, the file is its copy, and no row is filed twice.
TEST_F(ReloadWindow, TheQuestionNamesTheCopyStandingForADeletedDeclaration)
{
    office->openYearDatabase();
    DATABASE.execute(QStringLiteral("INSERT INTO FRONTESPIZIO (CODAZI, CFD, FR_3) VALUES ('005', "
                                    "?1, 'ALFA FILIALE'), ('009', ?1, 'ALFA SRL')"),
                     {COMPANY});
    loadedcopy::mark(DATABASE, QStringLiteral("009"), COMPANY, QStringLiteral("002"));
    loadedcopy::originalGone(DATABASE, QStringLiteral("002"));
    ASSERT_EQ(loadedcopy::standingOriginal(DATABASE, QStringLiteral("009"), COMPANY), QString());
    CHIUDIDATABASE();
    TelematicRecord b(QLatin1Char('B'), COMPANY);
    b.put(139, 60, QStringLiteral("ALFA SRL"));
    TelematicRecord e(QLatin1Char('E'), COMPANY);
    e.slot(QStringLiteral("ST002001"), QStringLiteral("122006"));
    writeFile(office->archive(), QStringLiteral("MOD77007.001"), txtest::telematicFile({b, e}));
    open();
    readFile(QStringLiteral("MOD77007.001"));
    txtest::doubleClickLine(list("List1"), 0);
    type("Text2", QStringLiteral("2"));
    office->dialogs.clear();
    office->dialogs.answerInput(QStringLiteral("9"));
    office->dialogs.answer(vbOK);
    click(QStringLiteral("CmdConferma_1"));
    EXPECT_EQ(office->dialogs.pending(), 0);
    const QList<txtest::Box> &boxes = office->dialogs.shown();
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_TRUE(boxes.first().isInput);
    EXPECT_EQ(boxes.first().text,
              QStringLiteral(
                  "Il file porta la dichiarazione di ALFA SRL (codice fiscale 01234567890), da "
                  "caricare con il codice azienda 002.\r\rDichiarazioni in archivio con lo stesso "
                  "codice fiscale:\r\r005  ALFA FILIALE\r009  ALFA SRL\rN    nessuna: e' la "
                  "dichiarazione di un'altra ditta con questo codice fiscale (una filiale, o una "
                  "dichiarazione cancellata e ricaricata che nessuna dell'elenco "
                  "sostituisce)\r\r009: copia di 002 cancellata, la sostituisce: un file scritto "
                  "dalla 002 e' una copia della 009.\r\rIndicare il codice azienda della "
                  "dichiarazione da cui e' stato scritto il file (la 002 sara' registrata come sua "
                  "copia), oppure N per nessuna:"));
    EXPECT_EQ(loadedcopy::originalOf(DATABASE, QStringLiteral("002"), COMPANY),
              QStringLiteral("009"));
    EXPECT_EQ(loadedcopy::standingOriginal(DATABASE, QStringLiteral("002"), COMPANY),
              QStringLiteral("009"))
        << "the telematic run leaves the file's copy out beside 009";
    if (!qEnvironmentVariable("TX_SCREENSHOTS").isEmpty())
        txtest::inputScreenshot(boxes.first().title, boxes.first().text,
                                QStringLiteral("txreload_question_standing_copy"));
}

// A copy of a declaration loaded beside it presents none of the original's agents: the load
// registers each agent of the file anew, named as the file names it where the file carries the
// agent's own declaration (a company's denomination, a person's surname and first name), and the
// closing box says that and only that: no word on a corrected fiscal code, as the copy presents no
// agent the file lacks.
TEST_F(ReloadWindow, TheClosingBoxAfterACopyNamesTheAgentsAsTheFileDoes)
{
    const QString beta = QStringLiteral("09876543210     ");
    const QString verdi = QStringLiteral("VRDGPP60C03L219K");
    const QString nameless = QStringLiteral("11223344556     ");
    office->openYearDatabase();
    DATABASE.execute(QStringLiteral("INSERT INTO FRONTESPIZIO (CODAZI, CFD, FR_3) VALUES "
                                    "('001', ?, 'ALFA SRL')"),
                     {COMPANY});
    for (const auto &[code, cfs] :
         {std::pair{"005", beta}, std::pair{"006", verdi}, std::pair{"007", nameless}})
        DATABASE.execute(QStringLiteral("INSERT INTO ANAGSOSTITUTI (CODAZI, CFS, ASOST_1, "
                                        "ASOST_10) VALUES (?, ?, 'REGISTRATO', '001')"),
                         {QString::fromLatin1(code), cfs});
    CHIUDIDATABASE();
    TelematicRecord alfa(QLatin1Char('B'), COMPANY);
    alfa.put(139, 60, QStringLiteral("ALFA SRL"));
    TelematicRecord e(QLatin1Char('E'), COMPANY);
    e.slot(QStringLiteral("ST001001"), beta.trimmed())
        .slot(QStringLiteral("ST002001"), QStringLiteral("122006"))
        .slot(QStringLiteral("ST001001"), verdi)
        .slot(QStringLiteral("ST002001"), QStringLiteral("112006"))
        .slot(QStringLiteral("ST001001"), nameless.trimmed())
        .slot(QStringLiteral("ST002001"), QStringLiteral("102006"));
    // The agents' own declarations in the same file: a company's and a person's.
    TelematicRecord betaCover(QLatin1Char('B'), beta);
    betaCover.put(139, 60, QStringLiteral("BETA SPA"));
    TelematicRecord verdiCover(QLatin1Char('B'), verdi);
    verdiCover.put(95, 24, QStringLiteral("VERDI"))
        .put(119, 20, QStringLiteral("GIUSEPPE"))
        .put(391, 1, QStringLiteral("M"));
    writeFile(office->archive(), QStringLiteral("MOD77007.001"),
              txtest::telematicFile({alfa, e, betaCover, verdiCover}));
    open();
    readFile(QStringLiteral("MOD77007.001"));
    QListWidget *list1 = list("List1");
    txtest::doubleClickLine(
        list1, txtest::lineStarting(list1, QStringLiteral("- Dic. da acquisire - ") + COMPANY));
    type("Text2", QStringLiteral("9"));
    office->dialogs.clear();
    office->dialogs.answerInput(QStringLiteral("1"));
    office->dialogs.answer(vbOK);
    click(QStringLiteral("CmdConferma_1"));
    ASSERT_EQ(office->dialogs.shown().size(), 2);
    const txtest::Box closing = office->dialogs.last();
    const QString agents =
        QStringLiteral("Dichiarazione:") + COMPANY + QStringLiteral(" ALFA SRL acquisita\r\r") +
        REGISTERED +
        QStringLiteral("\rsostituto 09876543210 BETA SPA caricato con codice ditta "
                       "002\rsostituto VRDGPP60C03L219K VERDI GIUSEPPE caricato con "
                       "codice ditta 003\rsostituto 11223344556 caricato con codice "
                       "ditta 004\r\rLa dichiarazione 009 e' registrata come copia");
    EXPECT_EQ(closing.text.left(agents.size()), agents) << closing.text.toStdString();
    EXPECT_FALSE(closing.text.contains(QStringLiteral("corrett"))) << closing.text.toStdString();
    EXPECT_FALSE(closing.text.contains(QStringLiteral("presenta anche")))
        << closing.text.toStdString();
    const auto registered = [](const char *code) {
        db::Recordset rs = DATABASE.openQuery(
            QStringLiteral("SELECT ASOST_1, ASOST_2, ASOST_10 FROM ANAGSOSTITUTI WHERE CODAZI = ?"),
            {QString::fromLatin1(code)});
        const QString row = rs.eof() ? QString()
                                     : rs.text(QStringLiteral("ASOST_1")) + u'|' +
                                           rs.text(QStringLiteral("ASOST_2")) + u'|' +
                                           rs.text(QStringLiteral("ASOST_10"));
        rs.close();
        return row;
    };
    EXPECT_EQ(registered("002"), QStringLiteral("BETA SPA||009"));
    EXPECT_EQ(registered("003"), QStringLiteral("VERDI|GIUSEPPE|009"));
    EXPECT_EQ(registered("004"), QStringLiteral("||009"));
    txtest::boxScreenshot(closing.title, closing.text, closing.icon + closing.buttons,
                          QStringLiteral("txreload_box_copy_agents"));
}

// A file with two declarations of one fiscal code (two cover pages of it written by one run):
// each record B with the records after it is a declaration of its own, listed on a line of its own
// with its place in the file, and loaded under the code chosen for it; neither takes the other's
// rows, and the database holds both afterwards.
TEST_F(ReloadWindow, TwoDeclarationsOfOneFiscalCodeAreListedAndLoadedApart)
{
    TelematicRecord second = coverOfPerson();
    second.put(95, 24, QStringLiteral("ROSSI BIS"));
    const auto period = [](const char *month) {
        TelematicRecord e(QLatin1Char('E'), PERSON);
        e.slot(QStringLiteral("ST002001"), QString::fromLatin1(month));
        return e;
    };
    writeFile(office->archive(), QStringLiteral("MOD77007.001"),
              txtest::telematicFile({coverOfPerson(), period("122006"), second, period("112006")}));
    open();
    readFile(QStringLiteral("MOD77007.001"));
    QListWidget *list1 = list("List1");
    const QString marks = QStringLiteral("    S        S    N      N      N");
    EXPECT_EQ(txtest::listLines(list1),
              QStringList({QStringLiteral("- Dic. da acquisire - ") + PERSON +
                               QStringLiteral(" ROSSI                    M.   ") + marks +
                               QStringLiteral(" (1)"),
                           QStringLiteral("- Dic. da acquisire - ") + PERSON +
                               QStringLiteral(" ROSSI BIS                M.   ") + marks +
                               QStringLiteral(" (2)")}));
    txtest::screenshot(window.get(), QStringLiteral("supricar_two_of_one_code"));

    // Beside a declaration of its code, the clerk answers `typed` to which one the file was
    // written from.
    const auto loadAs = [&](int row, const QString &code, int ordinal, const QString &typed = {}) {
        txtest::doubleClickLine(list1, row);
        ASSERT_TRUE(shown("FrameSelezCaric"));
        EXPECT_TRUE(find<QLabel>(QStringLiteral("Label9"))
                        ->text()
                        .endsWith(QStringLiteral(" (%1)").arg(ordinal)));
        type("Text2", code);
        office->dialogs.clear();
        if (!typed.isEmpty())
            office->dialogs.answerInput(typed);
        office->dialogs.answer(vbOK);
        click(QStringLiteral("CmdConferma_1"));
        ASSERT_EQ(office->dialogs.shown().size(), typed.isEmpty() ? 1 : 2);
        EXPECT_TRUE(office->dialogs.last()
                        .text.section(u'\r', 0, 0)
                        .endsWith(QStringLiteral(" (%1) acquisita").arg(ordinal)))
            << office->dialogs.last().text.toStdString();
    };
    // The second first: the list keeps its place for the one still to load.
    loadAs(1, QStringLiteral("5"), 2);
    ASSERT_EQ(txtest::lineStarting(list1, QStringLiteral("- Dic. da acquisire - ")), 1);
    EXPECT_FALSE(office->dialogs.last().text.contains(QStringLiteral("Attenzione")));
    loadAs(1, QStringLiteral("1"), 1, QStringLiteral("N"));
    // The first then stands beside the second's cover page, a declaration of its own as the
    // clerk answered, and the closing message says so.
    EXPECT_TRUE(office->dialogs.last().text.contains(QStringLiteral("\r005 ") + PERSON +
                                                     QStringLiteral(" ROSSI BIS MARIO\r")))
        << office->dialogs.last().text.toStdString();
    const auto periods = [](const char *codazi) {
        QStringList out;
        db::Recordset rs =
            DATABASE.openQuery(QStringLiteral("SELECT ST_1 FROM QUADROST WHERE CODAZI = ?"),
                               {QString::fromLatin1(codazi)});
        for (; !rs.eof(); rs.moveNext())
            out << rs.text(QStringLiteral("ST_1"));
        rs.close();
        return out;
    };
    EXPECT_EQ(periods("001"), QStringList{QStringLiteral("200612")});
    EXPECT_EQ(periods("005"), QStringList{QStringLiteral("200611")});
    EXPECT_EQ(DATABASE.scalar(QStringLiteral("SELECT FR_3 FROM FRONTESPIZIO WHERE CODAZI = '005'"))
                  .toString(),
              QStringLiteral("ROSSI BIS"));
    EXPECT_EQ(DATABASE.scalar(QStringLiteral("SELECT count(*) FROM FRONTESPIZIO")).toInt(), 2);
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(
            txtest::listLines(list1).value(i).startsWith(QStringLiteral("- Dic. ACQUISITA    - ")));
}

// Another program (txcover) changes declaration 001's fiscal code, or gives the free code the
// clerk typed to another company, while the window waits on the clerk: with the list shown, at
// the question over 001, at the row choice. Once answered, the load changes nothing and says why:
// it would otherwise write a second cover page 001 under the fiscal code of before beside the one
// of the new code, and file the workers twice.
TEST_F(ReloadWindow, ALoadRefusesADeclarationChangedByAnotherProgramWhileTheClerkAnswered)
{
    const QString renamed = QStringLiteral("01234567891     ");
    const QString beta = QStringLiteral("09876543210     ");
    const QString changeCode =
        QStringLiteral("UPDATE FRONTESPIZIO SET CFD = '%1' WHERE CODAZI = '001'").arg(renamed);
    const QString takeCode =
        QStringLiteral("INSERT INTO FRONTESPIZIO (CODAZI, CFD, FR_3) VALUES ('002', '%1', 'NUOVA')")
            .arg(renamed);
    enum class Wait { List, Question, Rows };
    struct Case
    {
        const char *name;
        QString code; // typed for the load
        Wait wait;    // where the other program writes
        QString elsewhere;
        QString said;
    };
    const QString gone = declrows::coverPageGoneText(QStringLiteral("001"), COMPANY);
    const QString taken =
        QStringLiteral("Il codice azienda 002 non e' piu' libero: un altro programma lo ha "
                       "attribuito dopo la scelta (e' presente in: frontespizio).");
    const Case cases[] = {
        {"001's fiscal code changed with the list shown", QStringLiteral("1"), Wait::List,
         changeCode, gone},
        {"001's fiscal code changed at the question", QStringLiteral("1"), Wait::Question,
         changeCode, gone},
        {"001's fiscal code changed at the row choice", QStringLiteral("1"), Wait::Rows, changeCode,
         gone},
        {"001 deleted at the row choice", QStringLiteral("1"), Wait::Rows,
         QStringLiteral("DELETE FROM FRONTESPIZIO WHERE CODAZI = '001'"), gone},
        {"the free code 002 taken at the row choice", QStringLiteral("2"), Wait::Rows, takeCode,
         taken},
    };
    // The file's declarant, with a worker that declaration 005 of another fiscal code files too
    // under its agent 006 of the declarant's code: the load shows both before it stores.
    TelematicRecord b(QLatin1Char('B'), COMPANY);
    b.put(139, 60, QStringLiteral("ALFA SRL"));
    TelematicRecord g(QLatin1Char('G'), COMPANY, 1, PERSON);
    g.slot(QStringLiteral("DA001001"), PERSON)
        .slot(QStringLiteral("DA001002"), QStringLiteral("ROSSI"))
        .slot(QStringLiteral("DA001003"), QStringLiteral("MARIO"))
        .slot(QStringLiteral("DB001001"), QStringLiteral("1000,00").rightJustified(16));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        office->openYearDatabase();
        DATABASE.execute(QStringLiteral("INSERT INTO FRONTESPIZIO (CODAZI, CFD, FR_3) VALUES "
                                        "('001', ?, 'ALFA SRL'), ('005', ?, 'BETA SRL')"),
                         {COMPANY, beta});
        DATABASE.execute(QStringLiteral("INSERT INTO ANAGSOSTITUTI (CODAZI, CFS, ASOST_10) VALUES "
                                        "('006', ?, '005')"),
                         {COMPANY});
        for (int part = 1; part <= 4; ++part)
            DATABASE.execute(QStringLiteral("INSERT INTO QUADROLDIP%1 (CODAZI, CFD, CFS, CFP, "
                                            "SEQ) VALUES ('006', ?, ?, ?, 40)")
                                 .arg(part),
                             {beta, COMPANY, PERSON});
        CHIUDIDATABASE();
        writeFile(office->archive(), QStringLiteral("MOD77007.001"), txtest::telematicFile({b, g}));
        open();
        readFile(QStringLiteral("MOD77007.001"));
        QListWidget *list1 = list("List1");
        txtest::doubleClickLine(list1, 0);
        type("Text2", c.code);
        office->dialogs.clear();
        if (c.wait == Wait::List)
            office->runElsewhere(c.elsewhere);
        if (c.code == QLatin1String("1") && c.wait != Wait::List)
            office->dialogs.answer(vbYes);
        // A free code beside 001 of the file's fiscal code: the file is 001's copy.
        if (c.code == QLatin1String("2"))
            office->dialogs.answerInput(QStringLiteral("1"));
        if (c.wait == Wait::Rows)
            office->dialogs.answerRows(
                [&](rowchoice::Choice &) { office->runElsewhere(c.elsewhere); });
        office->dialogs.answer(vbOK);
        {
            txtest::MeanwhileOnBox meanwhile(office->dialogs, QStringLiteral("Dichiarazione:001 "),
                                             [&] {
                                                 if (c.wait == Wait::Question)
                                                     office->runElsewhere(c.elsewhere);
                                             });
            click(QStringLiteral("CmdConferma_1"));
        }
        EXPECT_EQ(office->dialogs.pending(), 0);
        EXPECT_EQ(office->dialogs.rowsShown().size(), c.wait == Wait::Rows ? 1 : 0);
        const txtest::Box &told = office->dialogs.last();
        EXPECT_TRUE(told.text.startsWith(QStringLiteral("Caricamento annullato: ") + c.said))
            << told.text.toStdString();
        EXPECT_TRUE(told.text.endsWith(reload::NOTHING_LOADED)) << told.text.toStdString();
        EXPECT_EQ(told.icon, vbCritical);
        // Nothing of the file went in: no cover page of its fiscal code under the code typed
        // beside the other program's, no worker filed.
        const QString code = QStringLiteral("00") + c.code;
        EXPECT_EQ(DATABASE
                      .scalar(QStringLiteral("SELECT count(*) FROM FRONTESPIZIO WHERE CODAZI = ? "
                                             "AND CFD = ?"),
                              {code, COMPANY})
                      .toInt(),
                  0);
        EXPECT_EQ(DATABASE.scalar(QStringLiteral("SELECT count(*) FROM QUADROLDIP1")).toInt(), 1);
        EXPECT_EQ(DATABASE
                      .scalar(QStringLiteral("SELECT count(*) FROM FRONTESPIZIO WHERE CODAZI = ?"),
                              {code})
                      .toInt(),
                  c.elsewhere.startsWith(QLatin1String("DELETE")) ? 0 : 1);
        EXPECT_TRUE(
            txtest::listLines(list1).value(0).startsWith(QStringLiteral("- Dic. da acquisire - ")));
    }
}

TEST_F(ReloadWindow, ADriveWithoutMediumGoesBackToTheArchive)
{
    open();
    ASSERT_TRUE(QDir(diskette).removeRecursively());
    office->dialogs.answer(vbOK);
    QComboBox *drives = find<QComboBox>(QStringLiteral("Drive1"));
    drives->setCurrentIndex(drives->findText(QStringLiteral("A:"), Qt::MatchStartsWith));
    EXPECT_EQ(office->dialogs.last().text, QStringLiteral("Nessun supporto nel drive A:"));
    EXPECT_EQ(drives->currentIndex(), 0);
    EXPECT_EQ(txtest::shownPath(find<QLabel>(QStringLiteral("Label6"))),
              office->archive() + QStringLiteral("/"));
}

TEST_F(ReloadWindow, NotesAndALoadThatFailsLeaveTheListAsItWas)
{
    TelematicRecord e(QLatin1Char('E'), COMPANY);
    e.slot(QStringLiteral("ST002001"), QStringLiteral("012007"))
        .slot(QStringLiteral("ST002002"), QStringLiteral("1X"));
    writeFile(office->archive(), QStringLiteral("MOD77007.001"), txtest::telematicFile({e}));
    open();
    readFile(QStringLiteral("MOD77007.001"));
    txtest::doubleClickLine(list("List1"), 0);

    office->dialogs.answer(vbOK);
    click(QStringLiteral("Command1"));
    EXPECT_TRUE(office->dialogs.last().text.startsWith(
        QStringLiteral("Note per il ricarico\r\r1 - Selezionare dalla lista")));
    EXPECT_TRUE(office->dialogs.last().text.endsWith(
        QStringLiteral("N.B. Il quadro SX, se presente, viene sempre sostituito\r\r\r")));

    type("Text2", QStringLiteral("5"));
    office->dialogs.clear();
    office->dialogs.answer(vbOK);
    click(QStringLiteral("CmdConferma_1"));
    ASSERT_EQ(office->dialogs.shown().size(), 1);
    EXPECT_EQ(office->dialogs.last().title, QStringLiteral("Caricamento dichiarazione"));
    EXPECT_EQ(office->dialogs.last().icon, vbCritical);
    EXPECT_TRUE(office->dialogs.last().text.startsWith(QStringLiteral("Errore N.:13 ")));
    EXPECT_TRUE(office->dialogs.last().text.endsWith(
        QStringLiteral("Nessun dato della dichiarazione e' stato caricato")));
    EXPECT_TRUE(shown("FrameDich"));
    EXPECT_TRUE(
        txtest::listLines(list("List1"))[0].startsWith(QStringLiteral("- Dic. da acquisire - ")));
    EXPECT_TRUE(DATABASE.scalar(QStringLiteral("SELECT CODAZI FROM FRONTESPIZIO")).isNull());
}

// The scripted dialogs, with a look at the real box of each listing: shown over the window as the
// clerk sees it, grabbed, and closed.
class ListingLook : public Dialogs
{
public:
    ListingLook(txtest::ScriptedDialogs &script) : script(script) { setDialogs(this); }
    ~ListingLook() override { setDialogs(&script); }
    int message(const QString &title, const QString &text, int icon, int buttons) override
    {
        if (buttons & msgListing)
            txtest::boxScreenshot(title, text, icon + buttons, QStringLiteral("reload_notice"));
        return script.message(title, text, icon, buttons);
    }
    QString input(const QString &prompt, const QString &title, const QString &text) override
    {
        return script.input(prompt, title, text);
    }

private:
    txtest::ScriptedDialogs &script;
};

// The notice at the end of a load names each code it passed over where the file has it: a
// section's code by its module and the agent whose rows it stands among, a certification's by the
// payee's code as the file writes it or, for a payee the file gives no code, by the module. It is
// a listing, one code a line, shown in the fixed pitch of the lists.
TEST_F(ReloadWindow, TheNoticeNamesWhereEachPassedOverCodeCameFrom)
{
    const QString agent = QStringLiteral("09876543210     ");
    TelematicRecord b(QLatin1Char('B'), COMPANY);
    b.put(139, 60, QStringLiteral("ALFA SRL"));
    TelematicRecord own(QLatin1Char('E'), COMPANY, 1);
    own.slot(QStringLiteral("ST002001"), QStringLiteral("122006"))
        .slot(QStringLiteral("ST002005"), QStringLiteral("10"))
        .slot(QStringLiteral("ST002A02"), QStringLiteral("5"));
    TelematicRecord agents(QLatin1Char('E'), COMPANY, 2);
    agents.slot(QStringLiteral("ST001001"), agent)
        .slot(QStringLiteral("ST002001"), QStringLiteral("122006"))
        .slot(QStringLiteral("ST002005"), QStringLiteral("20"))
        .slot(QStringLiteral("ST003A01"), QStringLiteral("7"));
    TelematicRecord sx(QLatin1Char('F'), COMPANY, 1);
    sx.slot(QStringLiteral("SX004001"), QStringLiteral("10"))
        .slot(QStringLiteral("SX001A01"), QStringLiteral("1"))
        .slot(QStringLiteral("SX003A01"), QStringLiteral("2"))
        .slot(QStringLiteral("SX041A01"), QStringLiteral("3"));
    TelematicRecord foreign(QLatin1Char('G'), COMPANY, 3);
    foreign.slot(QStringLiteral("DA001002"), QStringLiteral("SMITH"))
        .slot(QStringLiteral("DB001002"), QStringLiteral("10"))
        .slot(QStringLiteral("DB001B07"), QStringLiteral("8"));
    TelematicRecord fees(QLatin1Char('H'), COMPANY, 4, PERSON);
    fees.slot(QStringLiteral("AU001001"), PERSON)
        .slot(QStringLiteral("AU001002"), QStringLiteral("ROSSI"))
        .slot(QStringLiteral("AU001022"), QStringLiteral("10"))
        .slot(QStringLiteral("AU001A21"), QStringLiteral("100"));
    writeFile(office->archive(), QStringLiteral("MOD77007.001"),
              txtest::telematicFile({b, own, agents, sx, foreign, fees}));
    open();
    readFile(QStringLiteral("MOD77007.001"));
    txtest::doubleClickLine(list("List1"), 0);
    ASSERT_TRUE(shown("FrameSelezCaric"));
    type("Text2", QStringLiteral("1"));
    ListingLook look(office->dialogs);
    office->dialogs.clear();
    office->dialogs.answer(vbOK);
    office->dialogs.answer(vbOK);
    click(QStringLiteral("CmdConferma_1"));
    ASSERT_EQ(office->dialogs.shown().size(), 2);
    const txtest::Box notice = office->dialogs.shown()[0];
    EXPECT_EQ(notice.buttons, msgListing);
    const QString own16 = COMPANY.trimmed(), agent16 = agent.trimmed();
    EXPECT_EQ(notice.text.split(CR).mid(3),
              QStringList({
                  "record E del sostituto " + own16 + ", modulo 1, campo ST002A02 valore '5'",
                  "record E del sostituto " + agent16 + ", modulo 2, campo ST003A01 valore '7'",
                  "record F del sostituto " + own16 + ", modulo 1, campo SX001A01 valore '1'",
                  "record F del sostituto " + own16 + ", modulo 1, campo SX003A01 valore '2'",
                  "record F del sostituto " + own16 + ", modulo 1, campo SX041A01 valore '3'",
                  "record H del percipiente " + PERSON + ", campo AU001A21 valore '100'",
                  "record G del percipiente senza codice fiscale, modulo 3, campo DB001B07 "
                  "valore '8'",
              }))
        << notice.text.toStdString();
    // The closing message names the agent the load gave a code.
    EXPECT_TRUE(office->dialogs.last().text.endsWith(
        QStringLiteral(" acquisita\r\r") + REGISTERED + QStringLiteral("\rsostituto ") + agent16 +
        QStringLiteral(" caricato con codice ditta 002")))
        << office->dialogs.last().text.toStdString();
    EXPECT_EQ(DATABASE.scalar(QStringLiteral("SELECT count(*) FROM QUADROSX WHERE CODAZI = '001'"))
                  .toInt(),
              31);
}

// Each state of the window, grabbed for a look.
TEST_F(ReloadWindow, Screenshots)
{
    writeFile(office->archive(), QStringLiteral("MOD77007.001"),
              txtest::telematicFile({stLine(COMPANY), coverOfPerson()}));
    open();
    QDir().mkpath(QStringLiteral("/tmp/reload"));
    window->grab().save(QStringLiteral("/tmp/reload/file_choice.png"));
    readFile(QStringLiteral("MOD77007.001"));
    window->grab().save(QStringLiteral("/tmp/reload/list.png"));
    txtest::doubleClickLine(list("List1"), 0);
    window->grab().save(QStringLiteral("/tmp/reload/load_choice.png"));
    EXPECT_TRUE(shown("FrameSelezCaric"));
}

// However long the folder chosen, the label that names it keeps to its box: its beginning and its
// last name in sight, shortened in the middle, the whole path in its tooltip.
TEST_F(ReloadWindow, TheFolderLabelShowsALongFolderEnd)
{
    QString folder = office->archive();
    while (folder.size() < 180)
        folder += QLatin1Char('/') + QString(30, QLatin1Char('m'));
    folder += QStringLiteral("/invii 770");
    ASSERT_TRUE(QDir().mkpath(folder));
    open();
    auto *folders = find<DirListBox>(QStringLiteral("Dir1"));
    folders->setPath(folder);
    emit folders->Change();
    auto *label = find<QLabel>(QStringLiteral("Label6"));
    EXPECT_EQ(txtest::shownPath(label), folder + QStringLiteral("/"));
    EXPECT_TRUE(label->text().endsWith(QStringLiteral("/invii 770/")))
        << label->text().toStdString();
    // The folder list shortens the names wider than itself, scrolling sideways for none, and
    // holds each folder's whole path in its line's tooltip.
    EXPECT_EQ(folders->list()->currentItem()->toolTip().toStdString(), folder.toStdString());
    const QStringList faults = txtest::layoutFaults(window.get());
    EXPECT_EQ(faults.join(QLatin1Char('\n')).toStdString(), "");
    txtest::screenshot(window.get(), QStringLiteral("reload_long_folder"));
}

// Every frame of the window shows whole: the file choice, the declaration list and the load
// choice laid over it.
TEST_F(ReloadWindow, EveryFrameIsLaidOutWhole)
{
    writeFile(office->archive(), QStringLiteral("MOD77007.001"),
              txtest::telematicFile({stLine(COMPANY), coverOfPerson()}));
    open();
    EXPECT_EQ(txtest::layoutFaults(window.get()).join(QLatin1Char('\n')).toStdString(), "");
    txtest::screenshot(window.get(), QStringLiteral("reload_file_choice"));
    readFile(QStringLiteral("MOD77007.001"));
    ASSERT_TRUE(shown("FrameDich"));
    EXPECT_EQ(txtest::layoutFaults(window.get()).join(QLatin1Char('\n')).toStdString(), "");
    txtest::screenshot(window.get(), QStringLiteral("reload_list"));
    txtest::doubleClickLine(list("List1"), 0);
    ASSERT_TRUE(shown("FrameSelezCaric"));
    EXPECT_EQ(txtest::layoutFaults(window.get()).join(QLatin1Char('\n')).toStdString(), "");
    txtest::screenshot(window.get(), QStringLiteral("reload_load_choice"));
}

} // namespace
