#pragma once

// The withholding-agent registry on a year database with two declarations, driven as a user
// would: clicks and double-clicks on the list, typing into the boxes, answers to the boxes.

#include "agents/agent_cascades.h"
#include "agents/anagsost.h"
#include "checks.h"
#include "common.h"
#include "payee_counts.h"
#include "registry_window.h"
#include "section_flags.h"
#include "tests/support/list_driver.h"
#include "tests/support/temp_archive.h"
#include "ui/entry_box.h"
#include "vb.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>
#include <map>
#include <memory>

namespace txtest {

inline const QString agentsCaption =
    QStringLiteral(" Gestione Modello 770/2007 (Semplificato) - Anagrafiche di ditte da operazioni "
                   "straordinarie e successioni");

// A codice fiscale made right by its check letter.
inline QString rightCf(const QString &first15)
{
    for (char c = 'A'; c <= 'Z'; ++c) {
        const QString code = first15 + QLatin1Char(c);
        if (CONTROLLACODFISC(code) == 0)
            return code;
    }
    return {};
}

inline QString pad16(const QString &code)
{
    return code.leftJustified(16, QLatin1Char(' '));
}

// Declarations: 001 a company, 002 a natural person.
inline const QString cfdAlfa = QStringLiteral("01234567897");
inline const QString cfdRossi = QStringLiteral("RSSMRA70E21F205F");
// Agents: 010 and 011 presented by 001, 020 by 002.
inline const QString cfsBeta = QStringLiteral("12345678903");
inline const QString cfsVerdi = rightCf(QStringLiteral("VRDGPP65C10L219"));
inline const QString cfsGamma = QStringLiteral("00000010215");

struct AgentRow
{
    QString code;
    QString fiscal;
    std::map<int, QString> fields;
};

inline const AgentRow agentBeta{QStringLiteral("010"),
                                pad16(cfsBeta),
                                {{1, QStringLiteral("BETA SRL")},
                                 {4, QStringLiteral("00000000")},
                                 {7, QStringLiteral("MILANO")},
                                 {8, QStringLiteral("MI")},
                                 {9, QStringLiteral("VIA ROMA 1")},
                                 {10, QStringLiteral("001")},
                                 {11, QStringLiteral("3")}}};
inline const AgentRow agentVerdi{QStringLiteral("011"),
                                 pad16(cfsVerdi),
                                 {{1, QStringLiteral("VERDI")},
                                  {2, QStringLiteral("GIUSEPPE")},
                                  {3, QStringLiteral("M")},
                                  {4, QStringLiteral("19700512")},
                                  {5, QStringLiteral("TORINO")},
                                  {6, QStringLiteral("TO")},
                                  {7, QStringLiteral("ROMA")},
                                  {8, QStringLiteral("RM")},
                                  {9, QStringLiteral("VIA PO 2")},
                                  {10, QStringLiteral("001")}}};
inline const AgentRow agentGamma{QStringLiteral("020"),
                                 pad16(cfsGamma),
                                 {{1, QStringLiteral("GAMMA SPA")},
                                  {4, QStringLiteral("00000000")},
                                  {7, QStringLiteral("NAPOLI")},
                                  {8, QStringLiteral("NA")},
                                  {9, QStringLiteral("VIA TOLEDO 3")},
                                  {10, QStringLiteral("002")}}};

// Rows of the tables an agent's cascades touch, in one comparable form.
inline QStringList tableRows(db::Database &db, const QString &table)
{
    db::Recordset rs = db.openQuery(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(table));
    QStringList rows;
    if (rs.recordCount() > 0) {
        rs.moveFirst();
        while (!rs.eof()) {
            QStringList values;
            for (const QString &f : rs.fieldNames())
                values << f + QLatin1Char('=') + rs.text(f);
            rows << values.join(QLatin1Char('|'));
            rs.moveNext();
        }
    }
    rs.close();
    return rows;
}

inline const QStringList cascadeTables = {
    QStringLiteral("QUADROLDIP1"), QStringLiteral("QUADROLDIP2"),   QStringLiteral("QUADROLDIP3"),
    QStringLiteral("QUADROLDIP4"), QStringLiteral("QUADROLAUT"),    QStringLiteral("QUADROST"),
    QStringLiteral("PERCETTORI"),  QStringLiteral("ANAGSOSTITUTI"), QStringLiteral("FRONTESPIZIO")};

class AgentsTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        window.reset();
        office.reset();
    }

    static void insert(const QString &table, const std::map<QString, QVariant> &values)
    {
        QStringList columns, marks;
        QVariantList params;
        for (const auto &[column, value] : values) {
            columns << column;
            marks << QStringLiteral("?");
            params << value;
        }
        DATABASE.execute(
            QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(table, columns.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
            params);
    }

    static void addDeclarations()
    {
        insert(QStringLiteral("FRONTESPIZIO"),
               {{QStringLiteral("CODAZI"), QStringLiteral("001")},
                {QStringLiteral("CFD"), pad16(cfdAlfa)},
                {QStringLiteral("FR_3"), QStringLiteral("ALFA SRL")}});
        insert(QStringLiteral("FRONTESPIZIO"), {{QStringLiteral("CODAZI"), QStringLiteral("002")},
                                                {QStringLiteral("CFD"), pad16(cfdRossi)},
                                                {QStringLiteral("FR_3"), QStringLiteral("ROSSI")},
                                                {QStringLiteral("FR_2"), QStringLiteral("MARIO")},
                                                {QStringLiteral("FR_14"), QStringLiteral("M")}});
    }

    static void addAgent(const AgentRow &row)
    {
        std::map<QString, QVariant> values{{QStringLiteral("CODAZI"), row.code},
                                           {QStringLiteral("CFS"), row.fiscal}};
        for (const auto &[n, value] : row.fields)
            values[QStringLiteral("ASOST_%1").arg(n)] = value;
        insert(QStringLiteral("ANAGSOSTITUTI"), values);
    }

    // One certification in each of the four employee tables, one self-employment certification
    // and one section ST line, filed under a company, a declarant and a fiscal code; and an
    // employee payee of the company.
    static void addRowsOf(const QString &code, const QString &cfd, const QString &cfs,
                          const QString &payee)
    {
        const std::map<QString, QVariant> key{{QStringLiteral("CODAZI"), code},
                                              {QStringLiteral("CFD"), pad16(cfd)},
                                              {QStringLiteral("CFS"), pad16(cfs)}};
        auto withPayee = key;
        withPayee[QStringLiteral("CFP")] = pad16(payee);
        insert(QStringLiteral("QUADROLDIP1"), withPayee);
        const qlonglong seq =
            DATABASE.scalar(QStringLiteral("SELECT MAX(SEQ) FROM QUADROLDIP1")).toLongLong();
        withPayee[QStringLiteral("SEQ")] = seq;
        for (const char *t : {"QUADROLDIP2", "QUADROLDIP3", "QUADROLDIP4"})
            insert(QString::fromLatin1(t), withPayee);
        withPayee.erase(QStringLiteral("SEQ"));
        insert(QStringLiteral("QUADROLAUT"), withPayee);
        insert(QStringLiteral("QUADROST"), key);
        if (DATABASE
                .scalar(QStringLiteral("SELECT COUNT(*) FROM PERCETTORI WHERE CODAZI = ? AND "
                                       "CFP = ?"),
                        {code, pad16(payee)})
                .toInt() == 0)
            insert(QStringLiteral("PERCETTORI"),
                   {{QStringLiteral("CODAZI"), code}, {QStringLiteral("CFP"), pad16(payee)}});
    }

    // A new archive seeded as seedOffice leaves it, for the next case of a table: the window and
    // the office of before go first, so that their dialogs step aside as the new ones stand in.
    void freshOffice()
    {
        window.reset();
        office.reset();
        office = std::make_unique<TempArchive>();
        seedOffice();
    }

    // Two declarations, three agents, and rows of the declarations and of the agents.
    void seedOffice()
    {
        office->openYearDatabase();
        addDeclarations();
        for (const AgentRow &a : {agentBeta, agentVerdi, agentGamma})
            addAgent(a);
        addRowsOf(QStringLiteral("001"), cfdAlfa, cfdAlfa, QStringLiteral("PAYEE0001"));
        addRowsOf(QStringLiteral("010"), cfdAlfa, cfsBeta, QStringLiteral("PAYEE0101"));
        addRowsOf(QStringLiteral("010"), cfdAlfa, cfsBeta, QStringLiteral("PAYEE0102"));
        addRowsOf(QStringLiteral("011"), cfdAlfa, cfsVerdi, QStringLiteral("PAYEE0111"));
        addRowsOf(QStringLiteral("020"), cfdRossi, cfsGamma, QStringLiteral("PAYEE0201"));
        // Filed under the agent's code with another declarant's fiscal code: not the agent's.
        addRowsOf(QStringLiteral("010"), cfdRossi, cfsBeta, QStringLiteral("PAYEE0103"));
        // The cover pages say section ST has lines, as whoever wrote them left them.
        setSectionStFlags(DATABASE, QStringLiteral("001"), pad16(cfdAlfa));
        setSectionStFlags(DATABASE, QStringLiteral("002"), pad16(cfdRossi));
        CHIUDIDATABASE();
    }

    // The office with `agent` registered besides, the window opened on it and the agent stored as
    // presented by `presenter`, the clerk answering OK to a box; what the database held before.
    std::map<QString, QStringList> storeAsPresentedBy(const AgentRow &agent,
                                                      const QString &presenter)
    {
        seedOffice();
        office->openYearDatabase();
        addAgent(agent);
        CHIUDIDATABASE();
        open();
        const auto before = snapshot();
        openAgent(agent.code);
        box(1)->setFocus();
        box(10)->setText(presenter);
        SWVARIAZ = 1;
        office->dialogs.answer(platform::vbOK);
        click(QStringLiteral("cmdmemorizza"));
        return before;
    }

    // The payee counters of both declarations as a recount leaves them (a deletion of an agent
    // recounts its presenting declaration).
    void countersInLine()
    {
        db::Database db = db::Database::open(office->yearDatabase());
        for (const auto &[code, cfd] : {std::pair{QStringLiteral("001"), cfdAlfa},
                                        std::pair{QStringLiteral("002"), cfdRossi}})
            for (auto family : {payeecount::Family::Employee, payeecount::Family::SelfEmployment})
                payeecount::recount(db, family, code, pad16(cfd));
        db.close();
    }

    void open()
    {
        window = std::make_unique<registries::ANAGSOST>();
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
    EntryBox *box(int n) const { return find<EntryBox>(QStringLiteral("Text1_%1").arg(n)); }
    EntryBox *entry(const QString &name) const { return find<EntryBox>(name); }
    QListWidget *list() const { return find<QListWidget>(QStringLiteral("List1")); }
    void click(const QString &name) { QTest::mouseClick(find<QPushButton>(name), Qt::LeftButton); }

    QStringList lines() const { return txtest::listLines(list()); }

    int lineStarting(const QString &prefix) const { return txtest::lineStarting(list(), prefix); }

    void clickLine(int row) { txtest::clickLine(list(), row); }

    void doubleClickLine(int row)
    {
        clickLine(row);
        QListWidget *l = list();
        QTest::mouseDClick(l->viewport(), Qt::LeftButton, {},
                           l->visualItemRect(l->item(row)).center());
    }

    void openAgent(const QString &code) { doubleClickLine(lineStarting(code + QLatin1Char(' '))); }

    // Types into a box after giving it the focus; "clear" first empties it with Backspace (a date
    // box goes back to its empty date).
    void typeInto(EntryBox *b, const QString &text, bool clear = true)
    {
        b->setFocus();
        if (clear) {
            b->selectAll();
            QTest::keyClick(b, Qt::Key_Backspace);
            b->selectAll();
            QTest::keyClick(b, Qt::Key_Backspace);
        }
        QTest::keyClicks(b, text);
    }
    void type(int n, const QString &text, bool clear = true) { typeInto(box(n), text, clear); }

    // The insert frame opened from the banner and the five boxes typed (an empty text leaves a
    // box untouched, never entered).
    void fillInsertion(const QString &code, const QString &fiscal, const QString &surname,
                       const QString &firstName, const QString &linked)
    {
        doubleClickLine(0);
        const QString names[] = {QStringLiteral("TEXTAZI"), QStringLiteral("TEXTCF"),
                                 QStringLiteral("TextCOGNO"), QStringLiteral("TextNOME"),
                                 QStringLiteral("TextAZICOL")};
        const QString texts[] = {code, fiscal, surname, firstName, linked};
        for (int i = 0; i < 5; ++i)
            if (!texts[i].isEmpty())
                typeInto(entry(names[i]), texts[i], false);
    }

    // The stored row of an agent, Null fields as "<null>"; empty when the row is absent.
    std::map<QString, QString> stored(const QString &code) const
    {
        db::Database db = db::Database::open(office->yearDatabase());
        db::Recordset rs =
            db.openQuery(QStringLiteral("SELECT * FROM ANAGSOSTITUTI WHERE CODAZI = ?"), {code});
        std::map<QString, QString> row;
        if (rs.recordCount() > 0) {
            for (const QString &f : rs.fieldNames()) {
                const QVariant v = rs.value(f);
                row[f.toUpper()] = v.isNull() ? QStringLiteral("<null>") : v.toString();
            }
        }
        rs.close();
        db.close();
        return row;
    }

    int count(const QString &sql, const QVariantList &params = {}) const
    {
        db::Database db = db::Database::open(office->yearDatabase());
        const int n = db.scalar(sql, params).toInt();
        db.close();
        return n;
    }

    // Every row of the tables the cascades touch.
    std::map<QString, QStringList> snapshot() const
    {
        db::Database db = db::Database::open(office->yearDatabase());
        std::map<QString, QStringList> all;
        for (const QString &t : cascadeTables)
            all[t] = tableRows(db, t);
        db.close();
        return all;
    }

    std::unique_ptr<TempArchive> office = std::make_unique<TempArchive>();
    std::unique_ptr<registries::ANAGSOST> window;
};

} // namespace txtest
