// A page of an entry window held open on a stored row while another program, on a connection of
// its own, writes the declaration again as it does: the full import of its export again (which
// writes the standing cover page in place and brings its rows under new numbers), the reload of
// its file over it, or the deletion of the declaration (the last cover page of the archive) and
// the import of its export again. Whatever the cover page, the store writes only into the row the
// page loaded: where that row went or was made again, nothing is written and the box says so, in
// the words the window uses for a row gone or changed; nothing is added beside what the other
// program brought. A row's identity is never given again, also to a row made again in the very
// place of the last row deleted.

#include "agents/anagsost.h"
#include "cascades.h"
#include "declaration_list.h"
#include "empl/qualadip.h"
#include "freel/qualaut.h"
#include "frontespizio_window.h"
#include "intake.h"
#include "load.h"
#include "payees/anagperc.h"
#include "section_flags.h"
#include "st/quadrost_window.h"
#include "sx/quadrosx_window.h"
#include "tests/support/child_process.h"
#include "tests/support/layout_check.h"
#include "tests/support/list_driver.h"
#include "tests/support/registry_row_meanwhile.h"
#include "ui/entry_box.h"
#include "vb.h"
#include "written_office.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <functional>
#include <memory>

namespace {

using namespace txtest;
using platform::vbNo;
using platform::vbOK;

// txcover's window, whose name the telematic writer's cover-page step shares.
using CoverWindow = class FRONTESPIZIO;

// What the other program does to declaration 001 while the page is held.
enum class Other { ImportAgain, ReloadOver, DeletedAndImported };

const char *nameOf(Other o)
{
    switch (o) {
    case Other::ImportAgain:
        return "its export imported again";
    case Other::ReloadOver:
        return "its file reloaded over it";
    case Other::DeletedAndImported:
        return "deleted, the last cover page, and its export imported again";
    }
    return "";
}

const Other EVERY_OTHER[] = {Other::ImportAgain, Other::ReloadOver, Other::DeletedAndImported};

QString notStored(const QString &gone)
{
    return QStringLiteral("Memorizzazione NON effettuata: nessun dato e' stato modificato\r\r"
                          "Errore 3021\r") +
           gone + QStringLiteral(" non esiste piu' in archivio");
}

// The refusal of a store over rows gone, whose section may be loaded as it stands.
const QString deletedRefusal =
    QStringLiteral("Attenzione !!!!\rI dati sono stati cancellati da un altro utente dopo essere "
                   "stati letti:\rle variazioni non sono state memorizzate.\r\rVuoi ricaricare i "
                   "dati memorizzati ?\r(le variazioni digitate andranno perse)");

const QString MADE_AGAIN =
    QStringLiteral("Memorizzazione NON effettuata: nessun dato e' stato modificato\r\rLa "
                   "dichiarazione 001 c.f. 01234567890 e' stata cancellata e creata di nuovo nel "
                   "frattempo: caricarla ?");

class HeldPage : public WrittenOffice
{
protected:
    // The sample office imported, with section SX filed where `withSx`, and its file written for
    // the reload.
    void prepare(bool withSx = false)
    {
        window.reset();
        emptyYearDatabase();
        office.dialogs.clear();
        writeSampleExport(office.archive());
        // A cover page the window's checks let store: the registered office filled in.
        writeExportFile(office.archive(), payroll::FRONTE,
                        {coverPage("001", CFD, QStringLiteral("SOCIETA"))
                             .set("FR_21", QStringLiteral("MILANO"))
                             .set("FR_22", QStringLiteral("MI"))
                             .set("FR_85", QStringLiteral("F205"))
                             .set("FR_23", QStringLiteral("VIA ROMA 1"))
                             .set("FR_24", QStringLiteral("20100"))});
        {
            payroll::FullImport import(DATABASE, office.archive());
            ASSERT_EQ(import.problems(), QStringList());
            payroll::ImportListener quiet;
            import.run(quiet);
        }
        if (withSx) {
            for (int row = 1; row <= 31; ++row)
                DATABASE.execute(QStringLiteral("INSERT INTO QUADROSX (CODAZI, CFD, SEQ, SX_1, "
                                                "SX_2, SX_8, SX_9, SX_10) VALUES ('001', ?, ?, ?, "
                                                "?, '0', '0', '0')"),
                                 {cfd(), QStringLiteral("%1").arg(row, 3, 10, QLatin1Char('0')),
                                  row == 1 ? 100.0 : 0.0, row == 3 ? 40.0 : 0.0});
            setSectionSxFlags(DATABASE, QStringLiteral("001"), cfd());
        }
        QDir(office.root() + QStringLiteral("/invii")).removeRecursively();
        file = writeFile();
        office.dialogs.clear();
    }

    static QString cfd() { return key16(CFD); }

    // Declaration 001 written again by another program: a process of its own, as on another
    // workstation, with its own connection to the year database.
    void otherProgram(Other o)
    {
        const ChildResult result = runInChild([&] {
            db::Database other = db::Database::open(office.yearDatabase());
            if (o == Other::DeletedAndImported) {
                ASSERT_TRUE(cover::deleteDeclaration(other, QStringLiteral("001"), cfd()));
            }
            if (o == Other::ReloadOver) {
                reload::IntakeState state = reload::beginLoad(other);
                reload::stageFiles(other, {reload::readChecked(file)}, state, true);
                const QList<reload::ListedDeclaration> listed =
                    reload::listDeclarations(other, state.staged.get());
                ASSERT_EQ(listed.size(), 1);
                reload::LoadContext context;
                context.intake = state.staged;
                context.CODAZICARICO = QStringLiteral("001");
                context.CFDCARICO = reload::lineFiscalCode(listed[0].line);
                context.listLine = listed[0].line;
                context.rows = listed[0].rows;
                context.Check4 = true;
                reload::RICARICAMOD770(other, context);
            } else {
                payroll::FullImport import(other, office.archive());
                ASSERT_EQ(import.problems(), QStringList());
                payroll::ImportListener quiet;
                import.run(quiet);
            }
            other.close();
        });
        ASSERT_TRUE(result.returned) << result.failures.toStdString();
        ASSERT_TRUE(result.failures.isEmpty()) << result.failures.toStdString();
        ASSERT_TRUE(result.boxes.isEmpty());
    }

    // Every row of the tables the windows write, as text: what the other program left.
    static QStringList office_()
    {
        QStringList rows = dumpTables(DATABASE);
        rows.sort();
        return rows;
    }

    // A window opened on the office's year database as its program opens it.
    template <class Window> Window &open(const std::function<void(Window &)> &load)
    {
        closeTables();
        CHIUDIDATABASE();
        auto w = std::make_unique<Window>();
        load(*w);
        w->show();
        QApplication::setActiveWindow(w.get());
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        Window &shown = *w;
        window = std::move(w);
        return shown;
    }

    template <class T = QWidget> T *child(const QString &name)
    {
        T *w = window->findChild<T *>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
    QListWidget *list(const QString &name) { return child<QListWidget>(name); }

    void click(const QString &name)
    {
        auto *b = child<QAbstractButton>(name);
        ASSERT_TRUE(b->isVisible() && b->isEnabled()) << name.toStdString();
        QTest::mouseClick(b, Qt::LeftButton);
    }

    // Types into a box as a user who clicks into it and empties it first (Backspace resets the
    // masked boxes).
    static void type(EntryBox *box, const QString &text)
    {
        ASSERT_TRUE(box->isVisible() && box->isEnabled()) << box->objectName().toStdString();
        box->setFocus();
        QApplication::processEvents();
        box->end(false);
        const int length = int(box->text().size());
        for (int i = 0; i < std::max(length, 1); ++i)
            QTest::keyClick(box, Qt::Key_Backspace);
        box->typeText(text);
    }
    void type(const QString &name, const QString &text) { type(child<EntryBox>(name), text); }

    // Memorizza, its one box answered `answer`: the box's text, and that the other program's rows
    // are all the archive holds.
    QString store(int answer, const QStringList &brought)
    {
        const qsizetype before = office.dialogs.shown().size();
        office.dialogs.answer(answer);
        click(QStringLiteral("cmdmemorizza"));
        EXPECT_EQ(office.dialogs.pending(), 0) << "no box";
        if (office.dialogs.pending() > 0)
            office.dialogs.clear();
        EXPECT_EQ(office_(), brought) << "nothing stored over or beside the other program's rows";
        return office.dialogs.shown().size() == before + 1 ? office.dialogs.last().text : QString();
    }

    QString file;
    std::unique_ptr<QWidget> window;
};

// Section ST: the page of 001's 01/2006 line, a box typed. The import and the reload bring the
// line again under a new number: the page's line went, and is not added again beside it.
TEST_F(HeldPage, SectionStLine)
{
    for (const Other o : EVERY_OTHER) {
        SCOPED_TRACE(nameOf(o));
        prepare();
        auto &w = open<QUADROST>([](QUADROST &w) { w.Form_Load(); });
        doubleClickLine(w.List1(), lineStarting(w.List1(), QStringLiteral("001 ")));
        ASSERT_TRUE(w.List2()->isVisible());
        doubleClickLine(w.List2(), 1);
        type(w.Text1(4), QStringLiteral("3"));
        otherProgram(o);
        const QStringList brought = office_();

        const QString box = store(o == Other::DeletedAndImported ? vbNo : vbOK, brought);
        EXPECT_EQ(box, o == Other::DeletedAndImported ? MADE_AGAIN : notStored("La riga"));
        EXPECT_EQ(DATABASE
                      .scalar(QStringLiteral("SELECT count(*) FROM QUADROST WHERE CODAZI = '001' "
                                             "AND ST_1 = '200601'"))
                      .toInt(),
                  1);
        EXPECT_EQ(vb::Trim(w.Text1(4)->text()), QStringLiteral("3,00")) << "the page as typed";
        EXPECT_EQ(SWVARIAZ, 1);
        if (o == Other::ReloadOver)
            screenshot(&w, QStringLiteral("txsheetst_line_gone"));
        if (o != Other::DeletedAndImported)
            continue;
        // Asked again, the declaration made again is loaded, its lines as they stand; its line
        // is then stored as any other.
        EXPECT_EQ(store(platform::vbYes, brought), MADE_AGAIN);
        EXPECT_EQ(SWVARIAZ, 0);
        ASSERT_TRUE(w.List2()->isEnabled());
        doubleClickLine(w.List2(), 1);
        type(w.Text1(4), QStringLiteral("3"));
        click(QStringLiteral("cmdmemorizza"));
        EXPECT_EQ(office.dialogs.shown().size(), 2) << office.dialogs.last().text.toStdString();
        EXPECT_EQ(DATABASE
                      .scalar(QStringLiteral("SELECT ST_4 FROM QUADROST WHERE CODAZI = '001' AND "
                                             "ST_1 = '200601'"))
                      .toDouble(),
                  3.0);
    }
}

// Section SX: the section of 001 filed, a box typed. The reload writes its 31 rows again in the
// very places they had, the last of the table: they are other rows all the same.
TEST_F(HeldPage, SectionSx)
{
    for (const Other o : EVERY_OTHER) {
        SCOPED_TRACE(nameOf(o));
        prepare(true);
        auto &w = open<QUADROSX>([](QUADROSX &w) { w.Form_Load(); });
        doubleClickLine(w.List1(), lineStarting(w.List1(), QStringLiteral("001 ")));
        ASSERT_TRUE(child(QStringLiteral("Frmmoduli_0"))->isVisible());
        ASSERT_EQ(vb::Trim(w.Text1(1)->text()), QStringLiteral("100,00"));
        type(w.Text1(1), QStringLiteral("9"));
        otherProgram(o);
        const QStringList brought = office_();

        const QString box = store(vbNo, brought);
        // The import brings no section SX: the rows went.
        EXPECT_EQ(box, o == Other::ReloadOver ? madeAgainRefusal : deletedRefusal);
        EXPECT_EQ(vb::Trim(w.Text1(1)->text()), QStringLiteral("9,00")) << "the page as typed";
        if (o == Other::ReloadOver)
            screenshot(&w, QStringLiteral("txsheetsx_made_again"));
    }
}

// The employee certifications: ROSSI's stored certification and a new one, a box typed. The
// stored one went with the import or the reload; under a declaration made again, neither is
// stored, whichever place its cover page took.
TEST_F(HeldPage, EmployeeCertification)
{
    for (const Other o : EVERY_OTHER)
        for (const int row : {1, 0}) {
            SCOPED_TRACE(nameOf(o));
            SCOPED_TRACE(row == 0 ? "a new certification" : "the stored certification");
            if (row == 0 && o != Other::DeletedAndImported)
                continue;
            prepare();
            auto &w = open<empl::QUALADIP>([](empl::QUALADIP &w) { w.load(); });
            doubleClickLine(list(QStringLiteral("List1")),
                            lineStarting(list(QStringLiteral("List1")), QStringLiteral("001 ")));
            clickLine(list(QStringLiteral("List2")),
                      lineStarting(list(QStringLiteral("List2")), "001 " + key16(PAYEE_A)));
            doubleClickLine(list(QStringLiteral("List3")), row);
            type(w.text(1, 1), QStringLiteral("77"));
            otherProgram(o);
            const QStringList brought = office_();

            const QString box = store(o == Other::DeletedAndImported ? vbNo : vbOK, brought);
            EXPECT_EQ(box,
                      o == Other::DeletedAndImported ? MADE_AGAIN : notStored("La certificazione"));
        }
}

// The self-employment certifications, the same.
TEST_F(HeldPage, SelfEmploymentCertification)
{
    for (const Other o : EVERY_OTHER)
        for (const int row : {1, 0}) {
            SCOPED_TRACE(nameOf(o));
            SCOPED_TRACE(row == 0 ? "a new certification" : "the stored certification");
            if (row == 0 && o != Other::DeletedAndImported)
                continue;
            prepare();
            open<freel::QUALAUT>([](freel::QUALAUT &w) { w.load(); });
            doubleClickLine(list(QStringLiteral("List1")),
                            lineStarting(list(QStringLiteral("List1")), QStringLiteral("001 ")));
            clickLine(list(QStringLiteral("List2")),
                      lineStarting(list(QStringLiteral("List2")), "001 " + key16(FREE_P)));
            doubleClickLine(list(QStringLiteral("List3")), row);
            if (row == 0) {
                type(QStringLiteral("Text1_1"), QStringLiteral("A"));
                type(QStringLiteral("Text1_2"), QStringLiteral("2006"));
            }
            type(QStringLiteral("Text1_4"), QStringLiteral("77"));
            otherProgram(o);
            const QStringList brought = office_();

            const QString box = store(o == Other::DeletedAndImported ? vbNo : vbOK, brought);
            EXPECT_EQ(box,
                      o == Other::DeletedAndImported ? MADE_AGAIN : notStored("La certificazione"));
        }
}

// The cover page: the import and the reload write it in place, the row the page loaded. The import
// writes what the page loaded, so the page's typed box goes in with nothing else changed; the
// reload writes some fields in forms of its own, so the page's old values are not written over
// them. Made again in the place of the last cover page deleted, it is another declaration.
TEST_F(HeldPage, CoverPage)
{
    for (const Other o : EVERY_OTHER) {
        SCOPED_TRACE(nameOf(o));
        prepare();
        auto &w = open<CoverWindow>([](CoverWindow &w) { w.Form_Load(); });
        doubleClickLine(w.List1(), lineStarting(w.List1(), QStringLiteral("001 ")));
        ASSERT_EQ(w.currentPage(), 1);
        type(w.Text1(23), QStringLiteral("VIA ROMA 2"));
        otherProgram(o);
        const QStringList brought = office_();
        const auto address = [] {
            return DATABASE
                .scalar(QStringLiteral("SELECT FR_23 FROM FRONTESPIZIO WHERE CODAZI = '001'"))
                .toString()
                .trimmed();
        };

        if (o == Other::ImportAgain) {
            click(QStringLiteral("cmdmemorizza"));
            EXPECT_EQ(office.dialogs.shown().size(), 0) << office.dialogs.last().text.toStdString();
            EXPECT_EQ(address(), QStringLiteral("VIA ROMA 2"));
            continue;
        }
        EXPECT_EQ(store(vbNo, brought), o == Other::ReloadOver ? changedRefusal : MADE_AGAIN);
        EXPECT_EQ(address(), QStringLiteral("VIA ROMA 1"));
        EXPECT_EQ(w.Text1(23)->text().trimmed(), QStringLiteral("VIA ROMA 2")) << "as typed";
        EXPECT_EQ(SWVARIAZ, 1);
        if (o == Other::DeletedAndImported)
            screenshot(&w, QStringLiteral("txcover_made_again"));
    }
}

// The employee payee registry: the import writes the company's payees again (deleted and
// inserted), in the places they had when they were the table's last rows.
TEST_F(HeldPage, PayeeRegistry)
{
    for (const Other o : EVERY_OTHER) {
        SCOPED_TRACE(nameOf(o));
        prepare();
        open<registries::ANAGPERC>([](registries::ANAGPERC &w) { w.load(); });
        doubleClickLine(list(QStringLiteral("List1")),
                        lineStarting(list(QStringLiteral("List1")), QStringLiteral("001 ")));
        doubleClickLine(list(QStringLiteral("List2")),
                        lineStarting(list(QStringLiteral("List2")), "001 " + key16(PAYEE_A)));
        // What the registry asks of a payee before it stores one.
        type(QStringLiteral("Text1_3"), QStringLiteral("M"));
        type(QStringLiteral("Text1_5"), QStringLiteral("MILANO"));
        type(QStringLiteral("Text1_6"), QStringLiteral("MI"));
        otherProgram(o);
        const QStringList brought = office_();

        if (o == Other::ReloadOver) {
            // The reload registers only the payees the registry lacks: the page's row stands as
            // the page loaded it, and its typed box goes in.
            click(QStringLiteral("cmdmemorizza"));
            EXPECT_EQ(office.dialogs.shown().size(), 0) << office.dialogs.last().text.toStdString();
            EXPECT_EQ(DATABASE
                          .scalar(QStringLiteral("SELECT PERC_5 FROM PERCETTORI WHERE CODAZI = "
                                                 "'001' AND CFP = ?"),
                                  {key16(PAYEE_A)})
                          .toString()
                          .trimmed(),
                      QStringLiteral("MILANO"));
            continue;
        }
        EXPECT_EQ(store(vbNo, brought), madeAgainRefusal);
        if (o == Other::ImportAgain)
            screenshot(window.get(), QStringLiteral("txpayees_made_again"));
    }
}

// The agent registry: the import writes the declaration's agents again (deleted and inserted), in
// the place agent 005 had as the table's last row; the reload finds the agent registered and
// leaves its row as it was.
TEST_F(HeldPage, AgentRegistry)
{
    for (const Other o : EVERY_OTHER) {
        SCOPED_TRACE(nameOf(o));
        prepare();
        open<registries::ANAGSOST>([](registries::ANAGSOST &w) { w.load(); });
        doubleClickLine(list(QStringLiteral("List1")),
                        lineStarting(list(QStringLiteral("List1")), QStringLiteral("005 ")));
        // What the registry asks of an agent before it stores one.
        type(QStringLiteral("Text1_7"), QStringLiteral("MILANO"));
        type(QStringLiteral("Text1_8"), QStringLiteral("MI"));
        type(QStringLiteral("Text1_9"), QStringLiteral("VIA ROMA 1"));
        otherProgram(o);
        const QStringList brought = office_();

        if (o == Other::ReloadOver) {
            click(QStringLiteral("cmdmemorizza"));
            EXPECT_EQ(office.dialogs.shown().size(), 0) << office.dialogs.last().text.toStdString();
            EXPECT_EQ(DATABASE
                          .scalar(QStringLiteral("SELECT ASOST_7 FROM ANAGSOSTITUTI WHERE CODAZI = "
                                                 "'005'"))
                          .toString()
                          .trimmed(),
                      QStringLiteral("MILANO"));
            continue;
        }
        EXPECT_EQ(store(vbNo, brought), madeAgainRefusal);
    }
}

// A year database made before rows had a lasting identity: its tables keep their rowids in no
// column of their own, and SQLite gives a deleted last row's place again.
void makeOlder(db::Database &database)
{
    for (const char *name : {"FRONTESPIZIO", "ANAGSOSTITUTI", "ANAFORNMAGNETICO", "PERCETTORI",
                             "PERCPARCELLE", "QUADROSX"}) {
        const QString table = QString::fromLatin1(name);
        QString sql =
            database.scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = ?"), {table})
                .toString();
        sql.remove(QRegularExpression(QStringLiteral("\\s*\"IDENTITA\"[^\\n]*")));
        sql.replace(QStringLiteral("\"") + table + u'"', QStringLiteral("\"OLD\""));
        QStringList indexes;
        db::Recordset rs = database.openQuery(
            QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'index' AND tbl_name = ? "
                           "AND sql IS NOT NULL"),
            {table});
        for (; !rs.eof(); rs.moveNext())
            indexes << rs.text(QStringLiteral("sql"));
        rs.close();
        QStringList columns = database.openTable(table).fieldNames();
        for (QString &c : columns)
            c = u'"' + c + u'"';
        database.execute(sql);
        database.execute(QStringLiteral("INSERT INTO OLD (rowid, %1) SELECT IDENTITA, %1 FROM %2")
                             .arg(columns.join(u','), table));
        database.execute(QStringLiteral("DROP TABLE ") + table);
        database.execute(QStringLiteral("ALTER TABLE OLD RENAME TO ") + table);
        for (const QString &index : std::as_const(indexes))
            database.execute(index);
        database.execute(QStringLiteral("DELETE FROM sqlite_sequence WHERE name = ?"), {table});
    }
}

// The first program that opens a year database of an earlier release gives each of these tables
// its identity column, in the one transaction of the update: every row, its rowid and every index
// kept, the fields the programs read the same. From then on a row made again in the place of the
// last one deleted is another row, and a page held on the old one refuses it.
TEST_F(HeldPage, AnOlderYearDatabaseGainsLastingIdentities)
{
    prepare(true);
    const auto everything = [] {
        QStringList rows;
        for (const char *table :
             {"FRONTESPIZIO", "ANAGSOSTITUTI", "PERCETTORI", "PERCPARCELLE", "QUADROSX"}) {
            db::Recordset rs = DATABASE.openQuery(
                QStringLiteral("SELECT rowid AS R, * FROM %1").arg(QLatin1String(table)));
            for (; !rs.eof(); rs.moveNext()) {
                QStringList fields{QLatin1String(table)};
                for (const QString &name : rs.fieldNames())
                    fields << db::textOf(rs.value(name));
                rows << fields.join(u'|');
            }
            rs.close();
        }
        return rows;
    };
    const auto schema = [] {
        QStringList items;
        db::Recordset rs = DATABASE.openQuery(
            QStringLiteral("SELECT m.name AS T, p.name AS C, p.type AS Y, p.pk AS K FROM "
                           "sqlite_master m JOIN pragma_table_info(m.name) p WHERE m.type = "
                           "'table' ORDER BY m.name, p.cid"));
        for (; !rs.eof(); rs.moveNext())
            items << rs.text(QStringLiteral("T")) + u'.' + rs.text(QStringLiteral("C")) + u' ' +
                         rs.text(QStringLiteral("Y")) + u' ' + rs.text(QStringLiteral("K"));
        rs.close();
        db::Recordset ix =
            DATABASE.openQuery(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' "
                                              "AND sql IS NOT NULL ORDER BY name"));
        for (; !ix.eof(); ix.moveNext())
            items << ix.text(QStringLiteral("name"));
        ix.close();
        return items;
    };
    const QStringList rows = everything();
    const QStringList made = schema();
    makeOlder(DATABASE);
    ASSERT_NE(schema(), made);
    ASSERT_EQ(everything(), rows);
    const qint64 place =
        DATABASE.scalar(QStringLiteral("SELECT rowid FROM FRONTESPIZIO WHERE CODAZI = '001'"))
            .toLongLong();
    closeTables();
    CHIUDIDATABASE();
    office.openYearDatabase();
    EXPECT_EQ(schema(), made);
    EXPECT_EQ(everything(), rows);
    EXPECT_EQ(
        DATABASE.scalar(QStringLiteral("SELECT IDENTITA FROM FRONTESPIZIO WHERE CODAZI = '001'"))
            .toLongLong(),
        place);
    EXPECT_TRUE(DATABASE
                    .scalar(QStringLiteral("SELECT 1 FROM sqlite_master WHERE name = "
                                           "'FRONTESPIZIO' AND sql LIKE '%AUTOINCREMENT%'"))
                    .isValid());

    // The last cover page deleted and its export imported again: another row.
    auto &w = open<CoverWindow>([](CoverWindow &w) { w.Form_Load(); });
    doubleClickLine(w.List1(), lineStarting(w.List1(), QStringLiteral("001 ")));
    type(w.Text1(23), QStringLiteral("VIA ROMA 2"));
    otherProgram(Other::DeletedAndImported);
    EXPECT_GT(DATABASE.scalar(QStringLiteral("SELECT rowid FROM FRONTESPIZIO WHERE CODAZI = '001'"))
                  .toLongLong(),
              place);
    EXPECT_EQ(store(vbNo, office_()), MADE_AGAIN);
}

} // namespace
