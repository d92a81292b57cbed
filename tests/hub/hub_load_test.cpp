// The launcher's load: regional checks, start-up with the background picture, release step.
#include "hub_fixture.h"
#include "mdi770.h"
#include "release.h"

#include "common.h"
#include "tests/support/child_process.h"

#include <QAction>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>

using namespace platform;
using hubtest::HubTest;

namespace {

// Runs the launcher's load against a fixture whose regional settings, printer, settings store and
// year database the tests arrange beforehand. Loads expected to end the program run in a child
// process, which hands back the boxes shown and whether the code returned or the process ended.
// What such a load leaves on disk, the year database and the printed lines, is then checked from
// the test. Loads expected to succeed mostly run in the test process, where the window, its menu
// and the shared database state can be looked at directly. The last test calls the release step
// alone, without a window.
const QString CAPTION = QStringLiteral("Gestione modello 770/2007 (Semplificato) - V.1.01 -");

// The expected text is compared whole, so the double spaces inside it and the bare \r line breaks
// count. A change of wording in the launcher has to be repeated here character by character.
QString decimalMessage()
{
    return QStringLiteral(
        "Attenzione !!!\r\r"
        "Attualmente il separatore decimale e' impostato sul '.' (punto)\r"
        "Il programma 770/Semplificato richiede come  separatore decimale la  ',' (virgola)\r\r"
        "Per modificare manualmente l'impostazione in ',' (virgola) eseguire le seguenti "
        "instruzioni:\r\r"
        "1 - premere     START/AVVIO\r"
        "2 - selezionare IMPOSTAZIONI\r"
        "3 - selezionare PANNELLO DI CONTROLLO\r"
        "4 - selezionare IMPOSTAZIONI INTERNAZIONALI\r"
        "5 - selezionare NUMERI\r"
        "6 - DIGITARE NEL CAMPO SEPARATORE DECIMALE LA ',' (virgola)\r"
        "7 - PREMERE IL BOTTONE 'APPLICA'\r\r"
        "Premere 'SI' per modificare direttamente le impostazioni (il programma 770 verrà "
        "chiuso)\r"
        "Premere 'NO' per modificare manualmente le impostazioni  (il programma 770 verrà "
        "chiuso)\r\r"
        "N.B.: Per rendere operative le modifiche il programma 770 dovrà essere rilanciato\r");
}

// Q is the pattern in Italian letters and P the same pattern in English ones. For the setting
// dd/MM/yy the call with "GG/MM/AA" and "DD/MM/YY" gives the line 'GG/MM/AA' (DD/MM/YY), followed
// by the format the program requires.
QString dateMessage(const QString &Q, const QString &P)
{
    return QStringLiteral("Attenzione !!!\r\r"
                          "Attualmente il formato data e' impostato nel seguente formato:\r'") +
           Q + QStringLiteral("' (") + P +
           QStringLiteral(") \r\r"
                          "Il programma 770/Semplificato richiede il formato di data breve:\r"
                          "'GG/MM/AAAA'(DD/MM/YYYY)\r\r"
                          "Per modificare manualmente l'impostazione DATA eseguire le istruzioni\r"
                          "che verranno stampate dopo che avrete dato 'OK' a questo messaggio.\r"
                          "OPPURE CONTATTARE CORVANTI\r\r");
}

} // namespace

// Each check refuses with its own message, only the first failing one speaks, and nothing of the
// start-up runs before them: the year database is not made.
TEST_F(HubTest, RegionalChecksRefuseInTheirOrder)
{
    const QString screenMessage =
        QStringLiteral("Attenzione !!!\rLa risoluzione video deve essere 800x600");
    // The rows fix the order decimal separator, screen, date by breaking several rules at once.
    // The second has all three wrong and must give the decimal message; the third has a good
    // separator but a wrong screen and date, and must give the screen message. A new check needs a
    // row that also breaks the checks after it.
    const struct
    {
        const char *decimal;
        const char *date;
        int width, height;
        QList<int> answers;
        QString text; // empty: the load goes through
        // Icon and buttons added together, as they are compared below. The passing rows hold 0,
        // which is not read because they leave the loop body earlier.
        int style;
        // Whether the refusal also prints the instruction sheet; of the three checks only the date
        // one does.
        bool sheet;
    } cases[] = {
        {".", "dd/MM/yyyy", 1024, 768, {vbYes}, decimalMessage(), vbCritical + vbYesNo, false},
        {".", "dd/MM/yy", 640, 480, {vbNo}, decimalMessage(), vbCritical + vbYesNo, false},
        {",", "M/d/yyyy", 640, 480, {vbOK}, screenMessage, vbInformation + vbOKOnly, false},
        {",",
         "dd/MM/yy",
         1024,
         768,
         {vbOK},
         dateMessage("GG/MM/AA", "DD/MM/YY"),
         vbCritical + vbOKOnly,
         true},
        {",",
         "M/d/yyyy",
         800,
         600,
         {vbOK},
         dateMessage("M/G/AAAA", "M/D/YYYY"),
         vbCritical + vbOKOnly,
         true},
        {",",
         "yyyy-MM-dd",
         640,
         400,
         {vbOK},
         dateMessage("AAAA-MM-GG", "YYYY-MM-DD"),
         vbCritical + vbOKOnly,
         true},
        // Passing: the pattern is compared in upper case; only exactly 640 x 480 is refused.
        {",", "dd/MM/yyyy", 800, 600, {}, {}, 0, false},
        {",", "DD/MM/YYYY", 640, 400, {}, {}, 0, false},
        {",", "dd/MM/yyyy", 320, 240, {}, {}, 0, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3x%4")
                         .arg(c.decimal, c.date)
                         .arg(c.width)
                         .arg(c.height)
                         .toStdString());
        // Both files outlive a row. A sheet left by one date row would satisfy the next even if
        // nothing was printed, and a database left by one passing row would hide that the next did
        // not make its own.
        QFile::remove(printer.file);
        QFile::remove(office.yearDatabase());
        regional.decimalSeparator = QLatin1String(c.decimal);
        regional.shortDate = QLatin1String(c.date);
        regional.screenWidthPixels = c.width;
        regional.screenHeightPixels = c.height;
        // A refusal ends the process from inside load(), which would take the test runner with it.
        // The window is therefore built inside the child, after the settings of the row are in
        // place.
        const auto result = txtest::runInChild(
            [] {
                MDI770 window;
                window.load();
            },
            c.answers);
        // An empty text marks a passing row: load() must come back to its caller, show nothing and
        // leave a year database behind. The checks of a refusal do not apply to it.
        if (c.text.isEmpty()) {
            EXPECT_TRUE(result.returned);
            EXPECT_TRUE(result.boxes.isEmpty());
            EXPECT_TRUE(QFile::exists(office.yearDatabase()));
            continue;
        }
        EXPECT_TRUE(result.ended);
        // Asserted, not just expected, because the lines below index the first box. A failure here
        // leaves the whole test, so the remaining rows are not tried.
        ASSERT_EQ(result.boxes.size(), 1);
        EXPECT_EQ(result.boxes[0].title, CAPTION);
        EXPECT_EQ(result.boxes[0].text, c.text);
        EXPECT_EQ(result.boxes[0].icon + result.boxes[0].buttons, c.style);
        EXPECT_FALSE(QFile::exists(office.yearDatabase()));
        // Compared in both directions: a date refusal must have printed something, a decimal or
        // screen refusal nothing.
        EXPECT_EQ(!printedLines().isEmpty(), c.sheet);
    }
}

// The sheet printed after a date refusal is checked for font, size and weight on each line, but
// for wording only on chosen lines, mainly those where the pattern is filled in or where
// near-identical lines differ.
TEST_F(HubTest, DateSheetLinesAndBoldness)
{
    regional.shortDate = QStringLiteral("d/M/yy");
    const auto result = txtest::runInChild(
        [] {
            MDI770 window;
            window.load();
        },
        {vbOK});
    EXPECT_TRUE(result.ended);
    const QStringList printed = printedLines();
    ASSERT_EQ(printed.size(), 50); // 49 lines and the end of the job
    EXPECT_EQ(printed.last(), QStringLiteral("--end--"));
    // Line numbers as counted on paper, from 1, whereas the loop index starts at 0; hence the i +
    // 1 in the comparison.
    const QList<int> boldLines = {1, 6, 8, 15, 19, 26, 30, 38, 42, 43, 44, 45, 46, 47, 48, 49};
    for (int i = 0; i < 49; ++i) {
        // A recorded line has the form font|size|bold|text, for example "Courier
        // New|10|1|Attenzione !!!". Requiring exactly four parts also means that no text on the
        // sheet may contain a bar.
        const QStringList parts = printed[i].split(QLatin1Char('|'));
        ASSERT_EQ(parts.size(), 4) << printed[i].toStdString();
        EXPECT_EQ(parts[0], QStringLiteral("Courier New"));
        EXPECT_EQ(parts[1], QStringLiteral("10"));
        EXPECT_EQ(parts[2] == QLatin1String("1"), boldLines.contains(i + 1)) << "line " << i + 1;
    }
    // Takes the paper line number, so text(1) reads printed[0], and returns what follows the third
    // bar.
    const auto text = [&](int line) { return printed[line - 1].section(QLatin1Char('|'), 3); };
    EXPECT_EQ(text(1), QStringLiteral("Attenzione !!!"));
    // The pattern d/M/yy keeps its letter counts in both languages: one d becomes G and D, two y
    // become AA and YY.
    EXPECT_EQ(text(2), QStringLiteral("Attualmente il formato data e' impostato nel seguente "
                                      "formato  'G/M/AA' (D/M/YY) "));
    // An empty line is still recorded with its font, size and weight; only its text is empty.
    EXPECT_EQ(text(5), QString());
    EXPECT_EQ(text(13), QStringLiteral("   IMPOSTAZIONI INTERNAZIONALI "));
    EXPECT_EQ(text(15), QStringLiteral("   CAMBIARE LE IMPOSTAZIONI *** "));
    EXPECT_EQ(text(26), QStringLiteral("   CAMBIARE LE IMPOSTAZIONI **** "));
    EXPECT_EQ(text(38), QStringLiteral("   CAMBIARE LE IMPOSTAZIONI *** "));
    EXPECT_EQ(text(49), QStringLiteral("     GG=DD MM=MM AAAA=YYYY"));
}

// No printer at all: the user is told why no sheet comes out, and the program still ends.
TEST_F(HubTest, DateSheetWithoutPrinter)
{
    // Same separators and field lengths as the required pattern, only day and month swapped, and
    // still refused.
    regional.shortDate = QStringLiteral("MM/dd/yyyy");
    printer.failNow();
    const auto result = txtest::runInChild(
        [] {
            MDI770 window;
            window.load();
        },
        {vbOK, vbOK});
    EXPECT_TRUE(result.ended);
    // The first box is the date message, the second the printer error, so two answers are
    // supplied.
    ASSERT_EQ(result.boxes.size(), 2);
    EXPECT_EQ(result.boxes[1].title, QStringLiteral("Attenzione !!!"));
    EXPECT_EQ(result.boxes[1].text,
              QStringLiteral("Errore N.484\rNessuna stampante installata non e' possibile "
                             "proseguire"));
    EXPECT_TRUE(printedLines().isEmpty());
}

// The second pass starts over the database the first one left, so a count of 1 after it shows that
// no further release row is added.
TEST_F(HubTest, LoadWaitsWithTheMenuAndAddsTheReleaseRowOnce)
{
    for (int start = 0; start < 2; ++start) {
        MDI770 window;
        window.load();
        EXPECT_TRUE(office.dialogs.shown().isEmpty());
        EXPECT_EQ(window.windowTitle(), CAPTION);
        EXPECT_EQ(window.panel1()->text(), QStringLiteral("Release 1.01"));
        EXPECT_EQ(window.panel2()->text(), QString());
        EXPECT_TRUE(window.isVisible());
        // The hub holds the database only while it checks the release.
        EXPECT_FALSE(db::Database::inUse(office.yearDatabase()));
        EXPECT_FALSE(DATABASE.isOpen());
        EXPECT_EQ(FILEDATABASE, office.yearDatabase());
        EXPECT_EQ(DIRMODULI, office.programs() + QStringLiteral("/MODULI770"));

        // A connection of its own, since the hub has already closed DATABASE. It is closed again
        // before the next pass, so that the inUse check there concerns the hub and not this test.
        auto check = db::Database::open(office.yearDatabase());
        EXPECT_EQ(check.scalar(QStringLiteral("SELECT count(*) FROM \"RELEASE\"")).toInt(), 1);
        // The added row holds 0; it is not derived from the "Release 1.01" label on the panel.
        EXPECT_EQ(check.scalar(QStringLiteral("SELECT \"RELEASE\" FROM \"RELEASE\"")).toInt(), 0);
        check.close();
    }
}

TEST_F(HubTest, CaptionsSetAtLoad)
{
    MDI770 window;
    window.load();
    const struct
    {
        const char *item;
        const char *caption;
    } cases[] = {
        {"IMPORTAVD", "&Importazione dati per mod.770/2007 da Vendaro"},
        {"IMPORTAZIONESELETTIVA", "Importazione &Selettiva dati per mod.770/2007 da Vendaro"},
        {"RECAPARC", "Recupero anagrafiche percettori lav.aut. da 770/2006"},
        {"RECAFORN", "Recupero anagrafiche fornitore telematico da 770/2006"},
        {"helpmappatura", "&Corrispondenza campi da procedura paghe a mod.770/2007 Semplificato"},
        {"help2", "C&orrispondenza campi da procedura paghe a mod.770/2007 Semplificato"},
        {"help3", "&Stampa mappatura campi da procedura paghe a mod.770/2007 Semplificato"},
        {"TABSOSTITUTI",
         "&Sostituti  (anagrafiche di ditte da operazioni straordinarie e successioni)"},
        {"CompattaArc770", "Ripara/Compatta archivio 770/2007"},
        {"USCITA", "&Uscita"},
    };
    for (const auto &c : cases) {
        // Items are looked up by object name, not by caption, so a changed caption fails the
        // comparison and not the lookup.
        QAction *a = window.menuItem(QLatin1String(c.item));
        ASSERT_TRUE(a) << c.item;
        EXPECT_EQ(a->text(), QString::fromUtf8(c.caption));
    }
    // The bar in its order, the item that acts itself first.
    QStringList bar;
    for (QAction *a : window.menuBar()->actions())
        bar << a->objectName();
    EXPECT_EQ(bar, QStringList({"USCITA", "IMPORTA", "ARCHIVI", "GESTDICHIARAZIONE", "STAMPA",
                                "MAGNETICO", "UTILVARIE", "info"}));
    // Every top menu is on the bar itself, none folded away for want of room.
    for (QAction *a : window.menuBar()->actions())
        EXPECT_LE(window.menuBar()->actionGeometry(a).right(), window.menuBar()->width())
            << a->objectName().toStdString();
    QStringList help;
    // Relies on the last entry of the bar being the info menu, as the order above requires. The
    // item helpmappatura is found by name earlier although it is not listed in this menu.
    for (QAction *a : window.menuBar()->actions().last()->menu()->actions())
        help << a->objectName();
    EXPECT_EQ(help, QStringList({"help1", "help2", "help3", "INFO1"}));
    // Size and place from twips at 15 twips a pixel on the 1024 x 768 screen of the fixture.
    EXPECT_EQ(window.size(), QSize(808, 608));
    // Centred: across (15360 - 12120) / 2 / 15 = 108 pixels, down (11520 - 9120) / 2 / 15 = 80.
    // The size checked before it is the same twips divided by 15, 12120 giving 808 and 9120 giving
    // 608.
    EXPECT_EQ(window.pos(), QPoint((1024 * 15 - 12120) / 2 / 15, (768 * 15 - 9120) / 2 / 15));
    EXPECT_EQ(window.picture1()->height(), 531);
}

// The first load has no picture file and must leave the label empty without a message; the second
// finds one in the archive folder.
TEST_F(HubTest, BackgroundPictureWhenPresent)
{
    {
        MDI770 window;
        window.load();
        EXPECT_TRUE(window.picture1()->pixmap().isNull());
    }
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    ASSERT_TRUE(picture.save(office.archive() + QStringLiteral("/SFONDOE.JPG"), "JPG"));
    MDI770 window;
    window.load();
    // Only the size is compared, since JPEG does not keep colours exactly. It also shows that the
    // pixmap is held at its own 64 x 48, not stretched to the label.
    EXPECT_EQ(window.picture1()->pixmap().size(), QSize(64, 48));
    EXPECT_TRUE(office.dialogs.shown().isEmpty());
}

// Two failures in turn, each with a single message before the program ends: the archive folder is
// not set, then the template file is gone.
TEST_F(HubTest, StartUpFailuresEndTheProgram)
{
    const auto load = [] {
        MDI770 window;
        window.load();
    };
    // No settings: the folder is unknown.
    office.removeSetting(QStringLiteral("PERCORSOARCHIVI"));
    auto result = txtest::runInChild(load, {vbOK});
    EXPECT_TRUE(result.ended);
    ASSERT_EQ(result.boxes.size(), 1);
    EXPECT_EQ(result.boxes[0].title, QStringLiteral("Controllo procedura 770/2007 Semplificato"));
    EXPECT_EQ(result.boxes[0].text,
              QStringLiteral("Non trovata procedura Mirvalo\r\rContattare Veldorant Servizi"));

    // The setting is put back first, so that the missing template is the only thing wrong in the
    // second load.
    office.setSetting(QStringLiteral("PERCORSOARCHIVI"), office.archive());
    QFile::remove(office.templatePath());
    result = txtest::runInChild(load, {vbOK});
    EXPECT_TRUE(result.ended);
    ASSERT_EQ(result.boxes.size(), 1);
    EXPECT_EQ(result.boxes[0].title, tx::TITOLOBASE);
    EXPECT_EQ(result.boxes[0].text, QStringLiteral("Attenzione !!!!\rNon esiste file ") +
                                        office.templatePath() +
                                        QStringLiteral("\rContattare la Veldorant servizi"));
    EXPECT_FALSE(QFile::exists(office.yearDatabase()));
}

// A year database that cannot be opened, or has no table RELEASE, stops the launcher with a
// message rather than a menu over a database no program can use.
TEST_F(HubTest, ReleaseStepFailuresAreReported)
{
    const auto load = [] {
        MDI770 window;
        window.load();
    };
    {
        // The inner scope closes the file, which writes its contents out before the child opens
        // it.
        QFile damaged(office.yearDatabase());
        ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
        damaged.write(QByteArray(4096, 'x'));
    }
    auto result = txtest::runInChild(load, {vbOK});
    EXPECT_TRUE(result.ended);
    ASSERT_EQ(result.boxes.size(), 1);
    EXPECT_EQ(result.boxes[0].title, CAPTION);
    EXPECT_TRUE(result.boxes[0].text.contains(office.yearDatabase()));

    // The damaged file has to go before a proper database can take its place; that one then loses
    // only its RELEASE table.
    QFile::remove(office.yearDatabase());
    office.openYearDatabase();
    DATABASE.execute(QStringLiteral("DROP TABLE \"RELEASE\""));
    // Closed before the child starts, so that the inUse check at the end tells whether the child
    // let go, not whether this test did.
    CHIUDIDATABASE();
    result = txtest::runInChild(load, {vbOK});
    EXPECT_TRUE(result.ended);
    ASSERT_EQ(result.boxes.size(), 1);
    EXPECT_EQ(result.boxes[0].title, CAPTION);
    EXPECT_TRUE(result.boxes[0].text.contains(QStringLiteral("versione")));
    // The database was let go before the program ended.
    EXPECT_FALSE(db::Database::inUse(office.yearDatabase()));
}

// The stored release is read and never rewritten; a row is added only to an empty table.
TEST_F(HubTest, ReleaseRowIsKeptAsStored)
{
    // Only the empty table changes, gaining a 0. A row holding null counts as a row and stays
    // null, a negative value stays, and two rows stay two.
    const struct
    {
        QVariantList stored;
        QVariantList after;
    } cases[] = {
        {{}, {0}},        {{0}, {0}}, {{3}, {3}}, {{-2}, {-2}}, {{QVariant()}, {QVariant()}},
        {{5, 7}, {5, 7}},
    };
    for (const auto &c : cases) {
        office.openYearDatabase();
        DATABASE.execute(QStringLiteral("DELETE FROM \"RELEASE\""));
        for (const QVariant &v : c.stored)
            DATABASE.execute(QStringLiteral("INSERT INTO \"RELEASE\" (\"RELEASE\") VALUES (?)"),
                             {v});
        // Called directly on the open DATABASE, which it leaves open for the query below; its own
        // recordset must be closed again.
        AGGIORNARELEASE();
        EXPECT_FALSE(RSRELEASE.isOpen());
        QVariantList after;
        // Ordered by rowid so that the rows come back as they were inserted and {5, 7} can be
        // compared position by position.
        auto rows = DATABASE.openQuery(
            QStringLiteral("SELECT \"RELEASE\" FROM \"RELEASE\" ORDER BY rowid"));
        for (; !rows.eof(); rows.moveNext())
            after << rows.value(QStringLiteral("RELEASE"));
        rows.close();
        ASSERT_EQ(after.size(), c.after.size());
        for (int i = 0; i < after.size(); ++i) {
            // Null is compared apart from the number because toInt() gives 0 for a null value, so
            // a null turned into 0 would otherwise go unnoticed.
            EXPECT_EQ(after[i].isNull(), c.after[i].isNull());
            if (!c.after[i].isNull()) {
                EXPECT_EQ(after[i].toInt(), c.after[i].toInt());
            }
        }
        CHIUDIDATABASE();
    }
}
