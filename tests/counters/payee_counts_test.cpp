// The counters of payees with certifications on the cover page (FR_43, FR_64, FR_71 and FR_44,
// FR_65, FR_73), as each program that sets them leaves them, against the modules the telematic
// writer opens for the same rows: the full import, the cover page's recount, the branch merge's,
// the certification programs' stores and deletions, the deletion of a payee and the reload, and
// every edit that changes which payees the writer gives a module. Record B announces the counters,
// so it must announce what records G and H carry.

#include "agents/agent_cascades.h"
#include "agents/anagsost.h"
#include "branch/branch_merge.h"
#include "cascades.h"
#include "declaration_list.h"
#include "empl/certification_store.h"
#include "empl/qualadip.h"
#include "fees/anagparc.h"
#include "fees/fee_cascades.h"
#include "freel/certification_store.h"
#include "intake.h"
#include "left_out.h"
#include "load.h"
#include "once_per_payee.h"
#include "payee_counts.h"
#include "payees/anagperc.h"
#include "payees/payee_cascades.h"
#include "section_flags.h"
#include "selective_import.h"
#include "tests/support/list_driver.h"
#include "ui/entry_box.h"
#include "work_list_queries.h"
#include "written_office.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QSet>
#include <QTest>

#include <functional>
#include <optional>

namespace {

using namespace txtest;

const QString X = QStringLiteral("99999999999"); // agent 002: last in order of fiscal code
const QString Y = QStringLiteral("11111111111"); // agent 003: first
const QString Z = QStringLiteral("55555555555"); // nobody of the declaration
const QString P1 = QStringLiteral("AAAAAA80A01H501A");
const QString P2 = QStringLiteral("BBBBBB80A01H501B");
const QString P3 = QStringLiteral("CCCCCC80A01H501C");
const QString P4 = QStringLiteral("DDDDDD80A01H501D");
const QString P9 = QStringLiteral("ZZZZZZ80A01H501Z"); // in no registry
// The declarant of another declaration, 009.
const QString OTHER = QStringLiteral("77777777777");
// An agent's new fiscal code, after X in order of fiscal code.
const QString W = QStringLiteral("ZZZZZZ70A01H501W");
// The declarant of declaration 004, which an agent of 001 may come to be presented by.
const QString CFD_004 = QStringLiteral("44444444444");

// A certification of both kinds, or of one, for the declaration 001 of CFD_001.
ExportRecord feeOf(const QString &codazi, const QString &cfs, const QString &cfp)
{
    return fee(codazi, CFD_001, cfs, cfp, 100);
}

Certification certificationOf(const QString &codazi, const QString &cfs, const QString &cfp)
{
    return certification(codazi, CFD_001, cfs, cfp, 1000);
}

ExportRecord payeeOf(const QString &codazi, const QString &cfp,
                     const QString &type = QStringLiteral("D"), const QString &deceased = {})
{
    return payee(codazi, cfp, QStringLiteral("cognome"), type, deceased);
}

// A certification of each family under a company code with a CFS no walk reaches: what the
// import refuses, stored before it did.
void storeUnreached(const QString &codazi, const QString &cfs, const QString &cfp)
{
    for (int part = 1; part <= 4; ++part)
        DATABASE.execute(QStringLiteral("INSERT INTO QUADROLDIP%1 (CODAZI, CFD, CFS, CFP, SEQ) "
                                        "VALUES (?, ?, ?, ?, 900)")
                             .arg(part),
                         {codazi, key16(CFD_001), key16(cfs), key16(cfp)});
    DATABASE.execute(
        QStringLiteral("INSERT INTO QUADROLAUT (CODAZI, CFD, CFS, CFP) VALUES (?, ?, ?, ?)"),
        {codazi, key16(CFD_001), key16(cfs), key16(cfp)});
}

// The owner and payee of the certifications a store deletes and adds again.
struct Owned
{
    QString codazi, cfs, cfp;
};

struct Case
{
    const char *what;
    QList<ExportRecord> agents, payees, freelances, fees;
    QList<Certification> certifications;
    // Rows no import brings, added after it.
    std::function<void()> beyondImport;
    int employeeModules, selfEmploymentModules;
    Owned employee, selfEmployed;
};

// Two agents of 001 registered in the order opposite to that of their fiscal codes, one payee
// of each family certified by both.
Case twoAgents()
{
    return {"agents in order of fiscal code, whatever order they were registered in",
            {agent("002", X, "001"), agent("003", Y, "001")},
            {payeeOf("002", P1), payeeOf("002", P3), payeeOf("003", P3), payeeOf("003", P4)},
            {freelance(P1, "uno"), freelance(P3, "tre"), freelance(P4, "quattro")},
            {feeOf("002", X, P1), feeOf("002", X, P3), feeOf("003", Y, P3), feeOf("003", Y, P4)},
            {certificationOf("002", X, P1), certificationOf("002", X, P3),
             certificationOf("003", Y, P3), certificationOf("003", Y, P4)},
            {},
            // 003's P3 P4, then 002's P1 P3
            4,
            4,
            {"002", X, P1},
            {"002", X, P1}};
}

// 001's certifications of a registered self-employed payee, P1, and of one the registry lacks,
// P2, which the writer passes over.
Case unregisteredFeePayee()
{
    return {"",
            {},
            {},
            {freelance(P1, "uno")},
            {feeOf("001", CFD_001, P1), feeOf("001", CFD_001, P2)},
            {},
            {},
            0,
            0,
            {},
            {}};
}

// Two payees of 001 with an employee certification each; the first has lost its type, so the
// writer passes over it.
Case untypedPayee(const QString &untyped, const QString &other)
{
    return {"",
            {},
            {payeeOf("001", untyped), payeeOf("001", other)},
            {},
            {},
            {certificationOf("001", CFD_001, untyped), certificationOf("001", CFD_001, other)},
            [untyped] {
                DATABASE.execute(
                    QStringLiteral("UPDATE PERCETTORI SET PERC_11 = NULL WHERE CFP = ?"),
                    {key16(untyped)});
            },
            0,
            0,
            {},
            {}};
}

struct Counts
{
    int employee = 0, selfEmployed = 0;
    bool operator==(const Counts &o) const
    {
        return employee == o.employee && selfEmployed == o.selfEmployed;
    }
};

void PrintTo(const Counts &c, std::ostream *os)
{
    *os << "G " << c.employee << ", H " << c.selfEmployed;
}

class PayeeCounters : public WrittenOffice
{
protected:
    static QString cfd() { return key16(CFD_001); }

    void importCase(const Case &c)
    {
        emptyYearDatabase();
        importFiles(coverPage("001", CFD_001, "DITTA"), c);
    }

    // The full import of one cover page with the rows of the case and the section ST lines given.
    void importFiles(const ExportRecord &cover, const Case &c,
                     const QList<ExportRecord> &stLines = {})
    {
        const QString folder = office.archive();
        writeExportFile(folder, payroll::FRONTE, {cover});
        writeExportFile(folder, payroll::SOSTITUT, c.agents);
        writeExportFile(folder, payroll::ANAGPERC, c.payees);
        writeExportFile(folder, payroll::ANAGPARC, c.freelances);
        writeCertifications(folder, c.certifications);
        writeExportFile(folder, payroll::PARCELLE, c.fees);
        writeExportFile(folder, payroll::QUADST, stLines);
        payroll::FullImport import(DATABASE, folder);
        ASSERT_EQ(import.problems(), QStringList());
        payroll::ImportListener quiet;
        import.run(quiet);
    }

    // The modules of records G and H the writer stages for the declaration.
    Counts written(const QString &declaration = line())
    {
        openKeyedTables();
        PartChoices parts;
        parts.employee = parts.selfEmployed = true;
        stage(parts, declaration);
        QSet<QString> g, h;
        for (const QString &r : staged()) {
            if (r.startsWith(QLatin1Char('G')))
                g.insert(field(r, 18, 8));
            else if (r.startsWith(QLatin1Char('H')))
                h.insert(field(r, 18, 8));
        }
        return {int(g.size()), int(h.size())};
    }

    // Whether the writer stages a record E for the declaration.
    bool writesSectionSt(const QString &declaration)
    {
        openKeyedTables();
        stage(only(&PartChoices::sectionSt), declaration);
        for (const QString &r : staged())
            if (r.startsWith(QLatin1Char('E')))
                return true;
        return false;
    }

    // What record B announces, sent as an ordinary return with both certification parts.
    Counts announced(const QString &declaration = line())
    {
        openKeyedTables();
        stage(PartChoices{true, true, true, false, false, 1}, declaration);
        for (const QString &r : staged())
            if (r.startsWith(QLatin1Char('B')))
                return {field(r, 797, 8).toInt(), field(r, 805, 8).toInt()};
        ADD_FAILURE() << "no record B";
        return {};
    }

    // The counters of the cover page of 001, or of `codazi`; unless `firstOnly`, each family's
    // three fields must agree.
    static Counts counters(bool firstOnly = false, const QString &codazi = QStringLiteral("001"))
    {
        const QVariantMap cover =
            rowsOf(DATABASE, QStringLiteral("FRONTESPIZIO"), QStringLiteral("CODAZI = ?"), {codazi})
                .value(0);
        auto family = [&](const char *first, const char *second, const char *third) {
            const QString value = cover.value(QLatin1String(first)).toString();
            if (!firstOnly) {
                EXPECT_EQ(cover.value(QLatin1String(second)).toString(), value) << second;
                EXPECT_EQ(cover.value(QLatin1String(third)).toString(), value) << third;
            }
            return value.toInt();
        };
        return {family("FR_43", "FR_64", "FR_71"), family("FR_44", "FR_65", "FR_73")};
    }

    static qlonglong lastSeq(const QString &table, const Owned &o)
    {
        return DATABASE
            .scalar(QStringLiteral("SELECT max(SEQ) FROM %1 WHERE CODAZI = ? AND CFD = ? AND "
                                   "CFS = ? AND CFP = ?")
                        .arg(table),
                    {o.codazi, cfd(), key16(o.cfs), key16(o.cfp)})
            .toLongLong();
    }

    // The stores and deletions of txempl, txfreel and the payee registry, each followed by the
    // writer.
    void storeAndDelete(const Case &c)
    {
        const empl::Declarant declarant{QStringLiteral("001"), cfd()};
        if (!c.employee.cfp.isEmpty()) {
            const Owned &o = c.employee;
            empl::CertificationKey key{o.codazi, cfd(), key16(o.cfs), key16(o.cfp),
                                       lastSeq(QStringLiteral("QUADROLDIP1"), o)};
            empl::deleteCertification(DATABASE, key, declarant);
            EXPECT_EQ(counters().employee, written().employee) << "txempl, deletion";
            key.seq = 0;
            empl::CertificationValues values;
            values[1][QStringLiteral("LDIP1_1")] = 1000.0;
            empl::storeCertification(DATABASE, key, values, declarant);
            EXPECT_EQ(counters().employee, written().employee) << "txempl, store";
        }
        if (!c.selfEmployed.cfp.isEmpty()) {
            const Owned &o = c.selfEmployed;
            const freel::DeclarationKey declaration{QStringLiteral("001"), cfd()};
            freel::CertificationKey key{o.codazi, cfd(), key16(o.cfs), key16(o.cfp),
                                        lastSeq(QStringLiteral("QUADROLAUT"), o)};
            freel::deleteCertification(DATABASE, declaration, key);
            EXPECT_EQ(counters().selfEmployed, written().selfEmployed) << "txfreel, deletion";
            key.seq = 0;
            freel::CertificationEntry entry;
            entry.reason = QStringLiteral("A");
            entry.year = QStringLiteral("2006");
            entry.amounts = {{4, QStringLiteral("100")}};
            freel::storeCertification(DATABASE, declaration, key, entry);
            EXPECT_EQ(counters().selfEmployed, written().selfEmployed) << "txfreel, store";
        }
        EXPECT_EQ(announced(), written()) << "record B after the stores";
    }

    // The payee of the stores deleted from the registry, its certifications with it.
    void deletePayee(const Case &c)
    {
        const Owned &o = c.employee;
        if (o.cfp.isEmpty())
            return;
        registries::deletePayee(DATABASE, {o.codazi, cfd(), key16(o.cfs)}, o.cfp,
                                QStringLiteral("001"));
        EXPECT_EQ(counters().employee, written().employee) << "payee deleted";
    }

    // The declaration written to a telematic file and read back into an empty year database.
    void reloadWritten()
    {
        QDir(office.root() + QStringLiteral("/invii")).removeRecursively();
        const QString path = writeFile();
        emptyYearDatabase();
        reloadFile(path, QStringLiteral("001"));
    }

    // The one declaration of a telematic file loaded into the year database under a company code.
    void reloadFile(const QString &path, const QString &codazi)
    {
        reload::IntakeState state = reload::beginLoad(DATABASE);
        reload::stageFiles(DATABASE, {reload::readChecked(path)}, state, true);
        const QList<reload::ListedDeclaration> listed =
            reload::listDeclarations(DATABASE, state.staged.get());
        ASSERT_EQ(listed.size(), 1);
        reload::LoadContext context;
        context.intake = state.staged;
        context.CODAZICARICO = codazi;
        context.CFDCARICO = reload::lineFiscalCode(listed[0].line);
        context.listLine = listed[0].line;
        context.rows = listed[0].rows;
        reload::RICARICAMOD770(DATABASE, context);
    }

    // A registry window opened on the office's year database as its program opens it.
    template <class Window> std::unique_ptr<Window> openWindow()
    {
        closeTables();
        CHIUDIDATABASE();
        auto window = std::make_unique<Window>();
        window->load();
        QApplication::setActiveWindow(window.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        return window;
    }

    template <class T> static T *child(QWidget *window, const QString &name)
    {
        T *w = window->findChild<T *>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }

    static void click(QWidget *window, const QString &name)
    {
        QTest::mouseClick(child<QPushButton>(window, name), Qt::LeftButton);
    }

    // Types into a box of the record page after emptying it, as a user does.
    static void type(QWidget *window, int n, const QString &text)
    {
        EntryBox *box = child<EntryBox>(window, QStringLiteral("Text1_%1").arg(n));
        box->setFocus();
        for (int i = 0; i < 2; ++i) {
            box->selectAll();
            QTest::keyClick(box, Qt::Key_Backspace);
        }
        QTest::keyClicks(box, text);
    }

    // The payee of 001 opened in the employee payee registry, completed with the type and
    // deceased payee given, and stored.
    void storePayee(const QString &cfp, const QString &payeeType, const QString &deceased = {})
    {
        storePayeeOf(QStringLiteral("001"), cfp, payeeType, deceased);
    }

    // The payee of a company (the declarant or an agent) opened in the employee payee registry,
    // completed with the type and deceased payee given, and stored; with `insert`, a payee the
    // registry lacks, inserted through the line of the new payee.
    void storePayeeOf(const QString &codazi, const QString &cfp, const QString &payeeType,
                      const QString &deceased = {}, bool insert = false)
    {
        std::map<int, QString> typed{{3, QStringLiteral("M")},
                                     {5, QStringLiteral("MILANO")},
                                     {6, QStringLiteral("MI")},
                                     {11, payeeType}};
        if (insert)
            typed[4] = QStringLiteral("01011960");
        if (!deceased.isEmpty())
            typed[13] = deceased;
        auto window = openWindow<registries::ANAGPERC>();
        auto *companies = child<QListWidget>(window.get(), QStringLiteral("List1"));
        doubleClickLine(companies, lineStarting(companies, codazi + QLatin1Char(' ')));
        auto *payees = child<QListWidget>(window.get(), QStringLiteral("List2"));
        if (insert) {
            doubleClickLine(payees, 0);
            for (const auto &[box, text] : {std::pair{"TEXTCF", cfp},
                                            {"TextCOGNO", QStringLiteral("NUOVO")},
                                            {"TextNOME", QStringLiteral("PERCETTORE")}})
                QTest::keyClicks(child<EntryBox>(window.get(), QLatin1String(box)), text);
            click(window.get(), QStringLiteral("CmdInserimento_0"));
        } else {
            doubleClickLine(payees, lineStarting(payees, codazi + QLatin1Char(' ') + cfp));
        }
        for (const auto &[n, text] : typed)
            type(window.get(), n, text);
        click(window.get(), QStringLiteral("cmdmemorizza"));
        EXPECT_EQ(SWESITO, 0) << "stored";
    }

    // The first certification of a company's payee opened in the employee certification window,
    // as the clerk finds it through the declaration or agent and the payee, and stored.
    void storeFirstCertification(const QString &codazi, const QString &cfp)
    {
        auto window = openWindow<empl::QUALADIP>();
        auto *declarations = child<QListWidget>(window.get(), QStringLiteral("List1"));
        doubleClickLine(declarations, lineStarting(declarations, codazi + QLatin1Char(' ')));
        auto *payees = child<QListWidget>(window.get(), QStringLiteral("List2"));
        clickLine(payees, lineStarting(payees, codazi + QLatin1Char(' ') + cfp));
        doubleClickLine(child<QListWidget>(window.get(), QStringLiteral("List3")), 1);
        click(window.get(), QStringLiteral("cmdmemorizza"));
        EXPECT_EQ(office.dialogs.pending(), 0);
    }

    // An agent opened in the agent registry, given its presenting company and the address the
    // store asks for, and stored.
    void storeAgent(const QString &codazi, const QString &presentedBy)
    {
        auto window = openWindow<registries::ANAGSOST>();
        auto *agents = child<QListWidget>(window.get(), QStringLiteral("List1"));
        doubleClickLine(agents, lineStarting(agents, codazi + QLatin1Char(' ')));
        type(window.get(), 7, QStringLiteral("MILANO"));
        type(window.get(), 8, QStringLiteral("MI"));
        type(window.get(), 9, QStringLiteral("VIA ROMA 1"));
        // The number mask of the box keeps a full box as it is: the code is set as a look-up
        // sets it.
        child<EntryBox>(window.get(), QStringLiteral("Text1_10"))->setText(presentedBy);
        click(window.get(), QStringLiteral("cmdmemorizza"));
        EXPECT_EQ(SWESITO, 0) << "stored";
    }

    // An agent's fiscal code corrected in the agent registry, as the clerk corrects it.
    void correctAgentCode(const QString &codazi, const QString &corrected)
    {
        auto window = openWindow<registries::ANAGSOST>();
        auto *agents = child<QListWidget>(window.get(), QStringLiteral("List1"));
        clickLine(agents, lineStarting(agents, codazi + QLatin1Char(' ')));
        click(window.get(), QStringLiteral("CmdCambia"));
        QTest::keyClicks(child<EntryBox>(window.get(), QStringLiteral("Text2")), corrected);
        office.dialogs.answer(platform::vbYes); // "Proseguo ???"
        office.dialogs.answer(platform::vbOK);  // "Cambio codice fiscale eseguito !"
        click(window.get(), QStringLiteral("CmdConfermaCF"));
        EXPECT_EQ(office.dialogs.pending(), 0);
    }

    // A new self-employed payee registered through the insertion and stored.
    void registerFeePayee(const QString &cfp)
    {
        auto window = openWindow<registries::ANAGPARC>();
        auto *payees = child<QListWidget>(window.get(), QStringLiteral("List1"));
        doubleClickLine(payees, 0);
        QTest::keyClicks(child<EntryBox>(window.get(), QStringLiteral("TEXTCF")), cfp);
        QTest::keyClicks(child<EntryBox>(window.get(), QStringLiteral("TextCOGNO")),
                         QStringLiteral("NUOVO"));
        click(window.get(), QStringLiteral("CmdInserimento_0"));
        click(window.get(), QStringLiteral("cmdmemorizza"));
        EXPECT_EQ(SWESITO, 0) << "stored";
    }

    // The export files of the archive folder deleted, those named or every one.
    void removeExportFiles(const QStringList &names = {})
    {
        for (const QString &name : exportFiles(office.archive())) {
            if (names.isEmpty() || names.contains(name, Qt::CaseInsensitive)) {
                ASSERT_TRUE(QFile::remove(office.archive() + QLatin1Char('/') + name))
                    << name.toStdString();
            }
        }
    }

    // The full import of a declaration 009 alone, with the self-employed payees and the
    // certifications given.
    void importOther(const QList<ExportRecord> &freelances, const QList<ExportRecord> &fees)
    {
        removeExportFiles();
        writeExportFile(office.archive(), payroll::FRONTE, {coverPage("009", OTHER, "ALTRA")});
        writeExportFile(office.archive(), payroll::ANAGPARC, freelances);
        writeExportFile(office.archive(), payroll::PARCELLE, fees);
        payroll::FullImport import(DATABASE, office.archive());
        ASSERT_EQ(import.problems(), QStringList());
        payroll::ImportListener quiet;
        import.run(quiet);
    }

    // Agent 010 of 001: two payees of each family certified and three section ST lines, imported
    // with 001; declaration 002 imported before it, with nothing of its own.
    static inline const QString AGENT_010 = QStringLiteral("10101010101");
    static inline const QString CFD_002 = QStringLiteral("22222222222");
    // The agent's rows carry the fiscal code given.
    static Case agent010Of001(const QString &cfs = AGENT_010)
    {
        return {"",
                {agent("010", cfs, "001")},
                {payeeOf("010", P1), payeeOf("010", P2)},
                {freelance(P1, "uno"), freelance(P2, "due")},
                {feeOf("010", cfs, P1), feeOf("010", cfs, P2)},
                {certificationOf("010", cfs, P1), certificationOf("010", cfs, P2)},
                {},
                0,
                0,
                {},
                {}};
    }
    static QList<ExportRecord> agent010Lines(const QString &cfs = AGENT_010)
    {
        QList<ExportRecord> lines;
        for (const char *period : {"012006", "022006", "032006"})
            lines << stLine("010", CFD_001, cfs, QString::fromLatin1(period), 10);
        return lines;
    }
    void importAgent010Of001()
    {
        emptyYearDatabase();
        importFiles(coverPage("002", CFD_002, "ALTRA"), {});
        importFiles(coverPage("001", CFD_001, "DITTA"), agent010Of001(), agent010Lines());
    }

    // An agent of a declaration chosen in the selective import's window, with the section and
    // the payees given.
    static payroll::Selection agentChoice(const QString &agentCode, const QString &agentCfs,
                                          const QString &declarant, const QString &declarantCfd,
                                          const QString &declarantName, payroll::Section section,
                                          const QStringList &payees = {})
    {
        payroll::Selection s;
        s.CODAZISEL = s.CODAZISOST = agentCode;
        s.CODAZIDICH = declarant;
        s.CFDDICH = key16(declarantCfd);
        s.CFSSOST = key16(agentCfs);
        s.COGNODENDICH = declarantName;
        s.COGNODENSOST = QStringLiteral("FUSA SRL");
        s.section = section;
        s.payees = payees;
        return s;
    }

    // Agent 010 imported under 001 and then moved to 002, by a selective run or by the agent
    // registry's store; `before`, when given, gets 001's file as staged before the move. False
    // when a step failed.
    bool agent010MovedFrom001To002(bool byStore = false, QStringList *before = nullptr)
    {
        importAgent010Of001();
        if (HasFatalFailure())
            return false;
        if (before)
            *before = file001();
        if (byStore)
            storeAgent(QStringLiteral("010"), QStringLiteral("002"));
        else
            moveAgent010To002();
        return !HasFatalFailure();
    }

    // A selective run of 002's section ST whose agent file presents 010 by 002.
    void moveAgent010To002()
    {
        removeExportFiles();
        const QString folder = office.archive();
        writeExportFile(folder, payroll::FRONTE, {coverPage("002", CFD_002, "ALTRA")});
        writeExportFile(folder, payroll::SOSTITUT, {agent("010", AGENT_010, "002")});
        writeExportFile(folder, payroll::QUADST, {stLine("010", CFD_002, AGENT_010, "012006", 5)});
        payroll::SelectiveImport(DATABASE, folder)
            .run(agentChoice(QStringLiteral("010"), AGENT_010, QStringLiteral("002"), CFD_002,
                             QStringLiteral("ALTRA"), payroll::Section::SectionST));
        ASSERT_EQ(DATABASE
                      .scalar(QStringLiteral("SELECT ASOST_10 FROM ANAGSOSTITUTI WHERE CODAZI = "
                                             "'010'"))
                      .toString(),
                  QStringLiteral("002"));
    }

    // The next import presents agent 010, under the fiscal code given, by 001 again: the full
    // import of 001, or a selective run of the agent of 001 for the section given, with both
    // payees chosen.
    void bringAgent010Back(std::optional<payroll::Section> section, const QString &cfs = AGENT_010)
    {
        removeExportFiles();
        const Case c = agent010Of001(cfs);
        if (!section) {
            importFiles(coverPage("001", CFD_001, "DITTA"), c, agent010Lines(cfs));
            return;
        }
        const QString folder = office.archive();
        writeExportFile(folder, payroll::FRONTE, {coverPage("001", CFD_001, "DITTA")});
        writeExportFile(folder, payroll::SOSTITUT, c.agents);
        writeExportFile(folder, payroll::ANAGPERC, c.payees);
        writeCertifications(folder, c.certifications);
        writeExportFile(folder, payroll::ANAGPARC, c.freelances);
        writeExportFile(folder, payroll::PARCELLE, c.fees);
        writeExportFile(folder, payroll::QUADST, agent010Lines(cfs));
        payroll::SelectiveImport(DATABASE, folder)
            .run(agentChoice(QStringLiteral("010"), cfs, QStringLiteral("001"), CFD_001,
                             QStringLiteral("DITTA"), *section,
                             *section != payroll::Section::SectionST ? QStringList{P1, P2}
                                                                     : QStringList{}));
    }

    // Agent 010's rows under a declaration, each as the fiscal code it carries and what it names.
    static QStringList agent010Rows(const char *table, const char *item,
                                    const QString &declarant = CFD_001)
    {
        const QString sql = QStringLiteral("SELECT CFS, %2 FROM %1 WHERE CODAZI = '010' AND "
                                           "CFD = ? ORDER BY CFS, %2")
                                .arg(QLatin1String(table), QLatin1String(item));
        QStringList rows;
        db::Recordset rs = DATABASE.openQuery(sql, {key16(declarant)});
        for (; !rs.eof(); rs.moveNext())
            rows << rs.text(QStringLiteral("CFS")).trimmed() + QLatin1Char(' ') +
                        rs.text(QLatin1String(item)).trimmed();
        rs.close();
        return rows;
    }

    // A declaration deleted in the cover-page program, as the clerk deletes it.
    void deleteDeclaration(const QString &codazi = QStringLiteral("001"),
                           const QString &declarant = CFD_001)
    {
        office.dialogs.answer(platform::vbYes); // "Vuoi cancellare la dichiarazione selezionata ?"
        office.dialogs.answer(platform::vbYes); // "Proseguo ???"
        office.dialogs.answer(platform::vbOK);  // "Cancellazione effettuata"
        EXPECT_TRUE(cover::confirmDeclarationDeletion(line(codazi, declarant),
                                                      QStringLiteral("txcover"), {}));
        EXPECT_EQ(office.dialogs.pending(), 0);
    }

    // Agent 010's certifications and section ST lines that no window reaches (no agent row of
    // their company code and fiscal code is presented by a cover page of their declarant's code)
    // and that no declaration's run names either, one line each: table, declarant, CFS, item.
    static QStringList lostRowsOfAgent010()
    {
        struct Query
        {
            const char *table, *item, *sql;
        };
        const Query queries[] = {
            {"QUADROLDIP1", "CFP", worklistsql::OTHER_CFS_EMPLOYEE_CERTIFICATIONS},
            {"QUADROLAUT", "CFP", worklistsql::OTHER_CFS_SELF_EMPLOYMENT_CERTIFICATIONS},
            {"QUADROST", "ST_1", worklistsql::OTHER_CFS_SECTION_ST_LINES},
        };
        QList<payeecount::Declaration> declarations;
        db::Recordset covers =
            DATABASE.openQuery(QStringLiteral("SELECT CODAZI, CFD FROM FRONTESPIZIO"));
        for (; !covers.eof(); covers.moveNext())
            declarations.append(
                {covers.text(QStringLiteral("CODAZI")), covers.text(QStringLiteral("CFD"))});
        covers.close();
        QStringList lost;
        for (const Query &q : queries) {
            const auto key = [&q](const QString &cfd, const QString &item) {
                return QLatin1String(q.table) + QLatin1Char(' ') + cfd.trimmed() +
                       QLatin1Char(' ') + item.trimmed();
            };
            // What the runs name, by declarant's code and item.
            QStringList named;
            for (const payeecount::Declaration &d : declarations)
                worklistsql::walkUnreached(
                    DATABASE, q.sql, d.codazi, d.cfd,
                    [&](const QString &, const QString &item, const QString &reason) {
                        // A row under a fiscal code no cover page has is named with that code.
                        static const QRegularExpression underCode(
                            QStringLiteral("senza frontespizio (\\S+)"));
                        const QRegularExpressionMatch m = underCode.match(reason);
                        named << key(m.hasMatch() ? m.captured(1) : d.cfd, item);
                    });
            db::Recordset rs = DATABASE.openQuery(
                QStringLiteral("SELECT Q.CFD, Q.CFS, Q.%2 AS ITEM FROM %1 Q WHERE Q.CODAZI = "
                               "'010' AND NOT EXISTS (SELECT 1 FROM ANAGSOSTITUTI A JOIN "
                               "FRONTESPIZIO F ON F.CODAZI = A.ASOST_10 WHERE A.CODAZI = "
                               "Q.CODAZI AND A.CFS = Q.CFS AND F.CFD = Q.CFD) ORDER BY Q.CFD, "
                               "Q.CFS, ITEM")
                    .arg(QLatin1String(q.table), QLatin1String(q.item)));
            for (; !rs.eof(); rs.moveNext()) {
                const QString k =
                    key(rs.text(QStringLiteral("CFD")), rs.text(QStringLiteral("ITEM")));
                if (!named.removeOne(k))
                    lost << k + QStringLiteral(" (") + rs.text(QStringLiteral("CFS")).trimmed() +
                                u')';
            }
            rs.close();
        }
        return lost;
    }

    // What the lists of the prints name of 001's rows that no walk reaches, in sorted order.
    QStringList printedUnreached()
    {
        struct Query
        {
            const char *sql;
            const QString &kind;
        };
        const Query queries[] = {
            {worklistsql::OTHER_CFS_EMPLOYEE_CERTIFICATIONS, worklistsql::EMPLOYEE},
            {worklistsql::OTHER_CFS_SELF_EMPLOYMENT_CERTIFICATIONS, worklistsql::SELF_EMPLOYED},
            {worklistsql::OTHER_CFS_SECTION_ST_LINES, worklistsql::SECTION_ST},
        };
        QStringList lines;
        for (const Query &q : queries)
            worklistsql::walkUnreached(
                DATABASE, q.sql, QStringLiteral("001"), cfd(),
                [&](const QString &codazi, const QString &item, const QString &reason) {
                    lines << worklistsql::leftOutLine(QStringLiteral("001"), cfd(), q.kind, item,
                                                      reason, codazi);
                });
        lines.sort();
        return lines;
    }

    // Every part of 001 staged as the run stages it.
    QStringList file001()
    {
        openKeyedTables();
        stage(PartChoices{true, true, true, true, true, 1}, line());
        return staged();
    }

    void importSelectively(payroll::Section section, const QString &cfp)
    {
        payroll::Selection s;
        s.CODAZISEL = s.CODAZIDICH = s.CODAZISOST = QStringLiteral("001");
        s.CFDDICH = s.CFSSOST = cfd();
        s.COGNODENDICH = s.COGNODENSOST = QStringLiteral("DITTA");
        s.section = section;
        s.payees = {cfp};
        payroll::SelectiveImport(DATABASE, office.archive()).run(s);
    }
};

TEST_F(PayeeCounters, EveryProgramCountsTheModulesTheTelematicFileCarries)
{
    const QList<Case> cases{
        {"nothing", {}, {}, {}, {}, {}, {}, 0, 0, {}, {}},
        twoAgents(),
        {"a row under an agent's company code with another CFS",
         {agent("002", X, "001")},
         {payeeOf("002", P1), payeeOf("002", P2)},
         {freelance(P1, "uno"), freelance(P2, "due")},
         {feeOf("002", X, P1)},
         {certificationOf("002", X, P1)},
         [] { storeUnreached(QStringLiteral("002"), Z, P2); },
         1,
         1,
         {"002", X, P1},
         {"002", X, P1}},
        {"an agent whose certifications carry a CFS other than its registry's",
         {agent("002", X, "001")},
         {payeeOf("002", P1)},
         {freelance(P1, "uno")},
         {},
         {},
         [] { storeUnreached(QStringLiteral("002"), Z, P1); },
         0,
         0,
         {"002", Z, P1},
         {"002", Z, P1}},
        {"rows under the declarant's company code of a CFS that is nobody's",
         {},
         {payeeOf("001", P1), payeeOf("001", P2)},
         {freelance(P1, "uno"), freelance(P2, "due")},
         {feeOf("001", CFD_001, P1)},
         {certificationOf("001", CFD_001, P1)},
         [] { storeUnreached(QStringLiteral("001"), Z, P2); },
         1,
         1,
         {"001", CFD_001, P1},
         {"001", CFD_001, P1}},
        {"a declarant's payee certified under an agent's fiscal code as well",
         {agent("002", X, "001")},
         {payeeOf("001", P1)},
         {freelance(P1, "uno")},
         {feeOf("001", CFD_001, P1)},
         {certificationOf("001", CFD_001, P1)},
         [] { storeUnreached(QStringLiteral("001"), X, P1); },
         1,
         1,
         {"001", X, P1},
         {"001", X, P1}},
        // Each withholding agent's certifications of a payee are a module of their own: P2 is
        // two modules of records G; record H keeps the fees of one payee next to each other in one.
        {"the declarant's last payee is the agent's first",
         {agent("002", X, "001")},
         {payeeOf("001", P1), payeeOf("001", P2), payeeOf("002", P2), payeeOf("002", P3)},
         {freelance(P1, "uno"), freelance(P2, "due"), freelance(P3, "tre")},
         {feeOf("001", CFD_001, P1), feeOf("001", CFD_001, P2), feeOf("002", X, P2),
          feeOf("002", X, P3)},
         {certificationOf("001", CFD_001, P1), certificationOf("001", CFD_001, P2),
          certificationOf("002", X, P2), certificationOf("002", X, P3)},
         {},
         4,
         3,
         {"002", X, P3},
         {"002", X, P3}},
        {"one agent's last payee is the next one's first",
         {agent("002", X, "001"), agent("003", Y, "001")},
         {payeeOf("003", P1), payeeOf("003", P2), payeeOf("002", P2), payeeOf("002", P3)},
         {freelance(P1, "uno"), freelance(P2, "due"), freelance(P3, "tre")},
         {feeOf("002", X, P2), feeOf("002", X, P3), feeOf("003", Y, P1), feeOf("003", Y, P2)},
         {certificationOf("002", X, P2), certificationOf("002", X, P3),
          certificationOf("003", Y, P1), certificationOf("003", Y, P2)},
         {},
         4,
         3,
         {"003", Y, P2},
         {"003", Y, P2}},
        {"payees the file leaves out: no type, an heir without its deceased, a part missing, "
         "a self-employed payee the registry lacks",
         {},
         {payeeOf("001", P1), payeeOf("001", P2), payeeOf("001", P3, "E", P9), payeeOf("001", P4)},
         {freelance(P1, "uno")},
         {feeOf("001", CFD_001, P1), feeOf("001", CFD_001, P2)},
         {certificationOf("001", CFD_001, P1), certificationOf("001", CFD_001, P2),
          certificationOf("001", CFD_001, P3), certificationOf("001", CFD_001, P4)},
         [] {
             DATABASE.execute(QStringLiteral("UPDATE PERCETTORI SET PERC_11 = NULL WHERE CFP = ?"),
                              {key16(P2)});
             DATABASE.execute(QStringLiteral("DELETE FROM QUADROLDIP4 WHERE CFP = ?"), {key16(P4)});
         },
         1,
         1,
         {"001", CFD_001, P1},
         {"001", CFD_001, P1}},
        {"an heir right after its deceased payee",
         {},
         {payeeOf("001", P1, "E", P2), payeeOf("001", P2), payeeOf("001", P3)},
         {},
         {},
         {certificationOf("001", CFD_001, P1), certificationOf("001", CFD_001, P2),
          certificationOf("001", CFD_001, P3)},
         {},
         // P2, its heir P1, P3
         3,
         0,
         {"001", CFD_001, P3},
         {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        importCase(c);
        if (HasFatalFailure())
            return;
        const Counts expected{c.employeeModules, c.selfEmploymentModules};
        if (!c.beyondImport) {
            EXPECT_EQ(written(), expected) << "the writer";
            EXPECT_EQ(counters(), expected) << "the import";
        } else {
            c.beyondImport();
            EXPECT_EQ(written(), expected) << "the writer";
        }
        EXPECT_EQ((Counts{cover::countCertifications(DATABASE, cover::EmployeeCertifications, "001",
                                                     CFD_001),
                          cover::countCertifications(DATABASE, cover::SelfEmploymentCertifications,
                                                     "001", CFD_001)}),
                  expected)
            << "the cover page's recount";
        branch::recountCounters(DATABASE, QStringLiteral("001"), cfd());
        EXPECT_EQ(counters(), expected) << "the branch merge";
        EXPECT_EQ(announced(), expected) << "record B";
        storeAndDelete(c);
        deletePayee(c);

        const Counts before = written();
        reloadWritten();
        // The reload's own count goes into the first field of each family.
        EXPECT_EQ(counters(true), before) << "the reload";
        EXPECT_EQ(written(), before) << "the reloaded rows written again";
        EXPECT_EQ(announced(), before) << "record B of the reloaded declaration";
    }
}

// An agent of the declarant's own fiscal code typed in lower case is the declarant for every
// reader of the modules: its certification of the declarant's payee goes on in the declarant's
// module, ahead of another agent whose code sorts before it, without an agent field; record B and
// the cover page count that module once, and the once-per-payee lines name the payee.
TEST_F(PayeeCounters, AnAgentOfTheDeclarantsOwnFiscalCodeInLowerCaseIsTheDeclarantsEverywhere)
{
    const QString declarant = QStringLiteral("DCHRSS60A01H501Q");
    const QString before = QStringLiteral("BCHRSS60A01H501Q"); // an agent before it in order
    Case c = unregisteredFeePayee();
    c.freelances.clear();
    c.fees.clear();
    c.agents = {agent("005", before, "001"), agent("007", declarant.toLower(), "001")};
    c.payees = {payeeOf("001", P1), payeeOf("005", P1), payeeOf("007", P1)};
    c.certifications = {certification("001", declarant, declarant, P1, 1000),
                        certification("005", declarant, before, P1, 2000),
                        certification("007", declarant, declarant.toLower(), P1, 3000)};
    emptyYearDatabase();
    importFiles(coverPage("001", declarant, "DITTA"), c);
    ASSERT_FALSE(HasFatalFailure());
    // The code as another program typed it.
    for (const char *table :
         {"ANAGSOSTITUTI", "QUADROLDIP1", "QUADROLDIP2", "QUADROLDIP3", "QUADROLDIP4"})
        DATABASE.execute(QStringLiteral("UPDATE %1 SET CFS = lower(CFS) WHERE CODAZI = '007'")
                             .arg(QLatin1String(table)));
    const QString declaration = line(QStringLiteral("001"), declarant);
    // P1 of 001 with 007's certification, then 005's P1.
    const Counts expected{2, 0};
    EXPECT_EQ(written(declaration), expected) << "the writer";
    QStringList agentFields;
    for (const QString &r : staged())
        for (const Slot &slot : slotsOf(r))
            if (slot.code == u"DA000000")
                agentFields << slot.value.trimmed();
    EXPECT_EQ(agentFields, QStringList{before});
    EXPECT_EQ(counters(), expected) << "the import";
    EXPECT_EQ(announced(declaration), expected) << "record B";
    const QStringList named = onceperpayee::lines(DATABASE, QStringLiteral("001"), declarant);
    ASSERT_EQ(named.size(), 1);
    EXPECT_TRUE(named.first().contains(QStringLiteral("(ditte 001, 007)")))
        << named.first().toStdString();
}

// The change of the declarant's fiscal code on the cover page, the declaration presenting agents
// of its own fiscal code (as the module key reads it: in another case too), one certifying the
// declarant's last payee of each family, and an agent of another code that sorts before it. The
// agents of its own code take the new code with it, in the registry and in their rows, and their
// certifications go on in the declarant's modules without an agent field; the other agent keeps
// its code; the counters and the section ST mark stored are those of the file, as record B says.
// Left with the code of before, the agents would be another agent's, after the one of the other
// code: more modules than the counters of before announce, and a module naming the old code.
TEST_F(PayeeCounters, AChangeOfTheDeclarantsFiscalCodeTakesItsOwnAgentsAlongAndRecounts)
{
    struct Change
    {
        const char *what;
        QString declarant, changed, other;
        QStringList own; // the agents of the declarant's own code
        bool lowered;    // their code as another program typed it, in lower case
        Counts counts;   // one module of P3 of 001 and of its own agents
    };
    const Change changes[] = {
        {"a partita IVA, two agents of it",
         QStringLiteral("13579246801"),
         QStringLiteral("99988877769"),
         Y,
         {QStringLiteral("015"), QStringLiteral("016")},
         false,
         {4, 3}},
        {"a codice fiscale, an agent of it in lower case",
         QStringLiteral("DCHRSS60A01H501Q"),
         QStringLiteral("VRDLGU70C15F205J"),
         QStringLiteral("BCHRSS60A01H501Q"),
         {QStringLiteral("015")},
         true,
         {3, 3}},
    };
    const auto agentCode = [](const QString &code) {
        return DATABASE
            .scalar(QStringLiteral("SELECT CFS FROM ANAGSOSTITUTI WHERE CODAZI = ?"), {code})
            .toString();
    };
    for (const Change &c : changes) {
        SCOPED_TRACE(c.what);
        // 001: P1 and P3 of each family; the first agent of its code P3 of each, the second P4
        // (employees); agent 003 of the other code P2 of each, and a section ST line.
        Case rows;
        rows.agents = {agent("003", c.other, "001")};
        rows.payees = {payeeOf("001", P1), payeeOf("001", P3), payeeOf("003", P2)};
        rows.freelances = {freelance(P1, "uno"), freelance(P2, "due"), freelance(P3, "tre")};
        rows.fees = {fee("001", c.declarant, c.declarant, P1, 100),
                     fee("001", c.declarant, c.declarant, P3, 100),
                     fee("003", c.declarant, c.other, P2, 100)};
        rows.certifications = {certification("001", c.declarant, c.declarant, P1, 1000),
                               certification("001", c.declarant, c.declarant, P3, 1000),
                               certification("003", c.declarant, c.other, P2, 1000)};
        QList<ExportRecord> stLines;
        for (qsizetype i = 0; i < c.own.size(); ++i) {
            const QString &code = c.own.at(i);
            const QString payee = i == 0 ? P3 : P4;
            rows.agents << agent(code, c.declarant, "001");
            rows.payees << payeeOf(code, payee);
            rows.certifications << certification(code, c.declarant, c.declarant, payee, 2000);
            if (i == 0) {
                rows.fees << fee(code, c.declarant, c.declarant, P3, 200);
                stLines << stLine(code, c.declarant, c.declarant, QStringLiteral("012006"), 30);
            }
        }
        emptyYearDatabase();
        importFiles(coverPage("001", c.declarant, "DITTA"), rows, stLines);
        ASSERT_FALSE(HasFatalFailure());
        if (c.lowered)
            for (const QString &code : c.own)
                for (const char *table : {"ANAGSOSTITUTI", "QUADROLDIP1", "QUADROLDIP2",
                                          "QUADROLDIP3", "QUADROLDIP4", "QUADROLAUT", "QUADROST"})
                    DATABASE.execute(QStringLiteral("UPDATE %1 SET CFS = lower(CFS) WHERE "
                                                    "CODAZI = ?")
                                         .arg(QLatin1String(table)),
                                     {code});
        payeecount::recountBoth(DATABASE, QStringLiteral("001"), key16(c.declarant));
        ASSERT_EQ(written(line(QStringLiteral("001"), c.declarant)), c.counts) << "before";

        cover::CAMBIACF(DATABASE, QStringLiteral("001"), key16(c.declarant), key16(c.changed));
        const QString declaration = line(QStringLiteral("001"), c.changed);
        EXPECT_EQ(written(declaration), c.counts) << "the writer";
        QStringList agentFields;
        for (const QString &r : staged())
            for (const Slot &slot : slotsOf(r))
                if (slot.code == u"DA000000" || slot.code == u"AU000000")
                    agentFields << slot.value.trimmed().toUpper();
        EXPECT_FALSE(agentFields.contains(c.declarant.toUpper()))
            << agentFields.join(u' ').toStdString();
        EXPECT_EQ(counters(), c.counts) << "the counters";
        EXPECT_EQ(announced(declaration), c.counts) << "record B";
        EXPECT_EQ(
            DATABASE.scalar(QStringLiteral("SELECT FR_45 FROM FRONTESPIZIO WHERE CODAZI = '001'"))
                .toString(),
            writesSectionSt(declaration) ? QStringLiteral("1") : QStringLiteral("0"));
        for (const QString &code : c.own) {
            EXPECT_EQ(agentCode(code), key16(c.changed)) << code.toStdString();
            for (const char *table : {"QUADROLDIP1", "QUADROLDIP4", "QUADROLAUT", "QUADROST"})
                EXPECT_EQ(DATABASE
                              .scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CODAZI = ?1 "
                                                     "AND (CFD <> ?2 OR CFS <> ?2)")
                                          .arg(QLatin1String(table)),
                                      {code, key16(c.changed)})
                              .toInt(),
                          0)
                    << table << " of " << code.toStdString();
        }
        EXPECT_EQ(agentCode(QStringLiteral("003")), key16(c.other)) << "the other agent";
    }
}

// Every edit that changes which payees the writer gives a module: an agent's new fiscal code or
// presenting declaration, a payee's new fiscal code, a payee typed or made an heir, a self-employed
// payee registered by its registry, by an import or by the reload of another declaration, and the
// imports' payee steps whether or not their certification files are there. Each leaves the three
// counters of each family equal to the modules the writer then writes, so that record B announces
// what records G and H carry.
TEST_F(PayeeCounters, EveryEditThatChangesWhatTheFileCarriesRecounts)
{
    const QString typed = PAYEE_A; // codes the registries' form checks take without a question
    const QString heir = PAYEE_B;
    const QString registered = PAYEE_A;
    struct Edit
    {
        const char *what;
        Case rows;
        Counts before, after;
        std::function<void()> edit;
    };
    const QList<Edit> edits{
        {"an agent's new fiscal code puts it after the other agent: 003's last payee is 002's "
         "first, one module of fees and still two of certifications",
         twoAgents(),
         {4, 4},
         {4, 3},
         [&] {
             registries::changeAgentFiscalCode(DATABASE, QStringLiteral("003"), Y, CFD_001, W);
         }},
        {"an agent presented by another declaration is moved to this one",
         {"",
          {agent("002", X, "001")},
          {payeeOf("001", P1), payeeOf("002", P2)},
          {freelance(P1, "uno"), freelance(P2, "due")},
          {feeOf("001", CFD_001, P1), feeOf("002", X, P2)},
          {certificationOf("001", CFD_001, P1), certificationOf("002", X, P2)},
          [&] {
              DATABASE.execute(QStringLiteral("INSERT INTO FRONTESPIZIO (CODAZI, CFD) VALUES "
                                              "('009', ?)"),
                               {cfd()});
              DATABASE.execute(QStringLiteral("UPDATE ANAGSOSTITUTI SET ASOST_10 = '009'"));
              payeecount::recountBoth(DATABASE, QStringLiteral("009"), cfd());
          },
          0,
          0,
          {},
          {}},
         {1, 1},
         {2, 2},
         [&] {
             storeAgent(QStringLiteral("002"), QStringLiteral("001"));
             for (const char *counter : {"FR_43", "FR_64", "FR_71", "FR_44", "FR_65", "FR_73"})
                 EXPECT_EQ(DATABASE
                               .scalar(QStringLiteral("SELECT %1 FROM FRONTESPIZIO WHERE "
                                                      "CODAZI = '009'")
                                           .arg(QLatin1String(counter)))
                               .toInt(),
                           0)
                     << counter << ": the declaration the agent left";
         }},
        {"an employee payee's new code puts it after the payee it shares with an agent of the "
         "declarant's own fiscal code",
         {"",
          {agent("002", CFD_001, "001")},
          {payeeOf("001", P1), payeeOf("001", P3), payeeOf("002", P3)},
          {},
          {},
          {certificationOf("001", CFD_001, P1), certificationOf("001", CFD_001, P3),
           certificationOf("002", CFD_001, P3)},
          {},
          0,
          0,
          {},
          {}},
         {2, 0},
         {3, 0},
         [&] {
             registries::changePayeeCode(DATABASE, {QStringLiteral("001"), cfd(), cfd()}, P1, P4);
         }},
        {"a self-employed payee's new code puts it after the payee it shares with the agent",
         {"",
          {agent("002", X, "001")},
          {},
          {freelance(P1, "uno"), freelance(P3, "tre")},
          {feeOf("001", CFD_001, P1), feeOf("001", CFD_001, P3), feeOf("002", X, P3)},
          {},
          {},
          0,
          0,
          {},
          {}},
         {0, 2},
         {0, 3},
         [&] { registries::changeFeePayeeCode(DATABASE, key16(P1), key16(P4)); }},
        {"the payee registry's store gives a payee its type",
         untypedPayee(typed, P2),
         {1, 0},
         {2, 0},
         [&] { storePayee(typed, QStringLiteral("D")); }},
        {"the payee registry's store makes a payee the heir of another",
         untypedPayee(heir, typed),
         {1, 0},
         {2, 0},
         [&] { storePayee(heir, QStringLiteral("E"), typed); }},
        {"the self-employed payee registry registers a payee whose certification an agent holds",
         {"",
          {agent("002", X, "001")},
          {},
          {freelance(P1, "uno")},
          {feeOf("001", CFD_001, P1), feeOf("002", X, registered)},
          {},
          {},
          0,
          0,
          {},
          {}},
         {0, 1},
         {0, 2},
         [&] { registerFeePayee(registered); }},
        {"a selective import of payees types a payee, the certification files absent",
         untypedPayee(P1, P2),
         {1, 0},
         {2, 0},
         [&] {
             removeExportFiles({QStringLiteral("QUADIP1.T07"), QStringLiteral("QUADIP2.T07"),
                                QStringLiteral("QUADIP3.T07"), QStringLiteral("QUADIP4.T07")});
             importSelectively(payroll::Section::Employees, P1);
         }},
        {"a selective import of self-employed payees registers one an agent's certification "
         "names, the fees file absent",
         {"",
          {agent("002", X, "001")},
          {},
          {freelance(P1, "uno"), freelance(P2, "due")},
          {feeOf("001", CFD_001, P1), feeOf("002", X, P2)},
          {},
          [] {
              DATABASE.execute(QStringLiteral("DELETE FROM PERCPARCELLE WHERE CFP = ?"),
                               {key16(P2)});
          },
          0,
          0,
          {},
          {}},
         {0, 1},
         {0, 2},
         [&] {
             removeExportFiles({QStringLiteral("PARCELLE.T07")});
             importSelectively(payroll::Section::SelfEmployed, P2);
         }},
        {"the full import of another declaration registers a self-employed payee this one "
         "holds certifications of",
         unregisteredFeePayee(),
         {0, 1},
         {0, 2},
         [&] {
             importOther({freelance(P1, "uno"), freelance(P2, "due")}, {});
         }},
        {"the reload of another declaration registers a self-employed payee this one holds "
         "certifications of",
         unregisteredFeePayee(),
         {0, 1},
         {0, 2},
         [&] {
             // A file of declaration 009 with a certification of P2, written from rows that go
             // again before the file is loaded.
             importOther({freelance(P2, "due")}, {fee("009", OTHER, OTHER, P2, 50)});
             QDir(office.root() + QStringLiteral("/invii")).removeRecursively();
             const QString path = writeDeclarations({line(QStringLiteral("009"), OTHER)});
             for (const char *table : {"FRONTESPIZIO", "QUADROLAUT"})
                 DATABASE.execute(QStringLiteral("DELETE FROM %1 WHERE CODAZI = '009'")
                                      .arg(QLatin1String(table)));
             DATABASE.execute(QStringLiteral("DELETE FROM PERCPARCELLE WHERE CFP = ?"),
                              {key16(P2)});
             payeecount::recountBoth(DATABASE, QStringLiteral("001"), cfd());
             ASSERT_EQ(counters(), (Counts{0, 1}));
             reloadFile(path, QStringLiteral("009"));
         }},
    };
    for (const Edit &e : edits) {
        SCOPED_TRACE(e.what);
        importCase(e.rows);
        if (HasFatalFailure())
            return;
        if (e.rows.beyondImport)
            e.rows.beyondImport();
        payeecount::recountBoth(DATABASE, QStringLiteral("001"), cfd());
        ASSERT_EQ(written(), e.before) << "the writer before the edit";
        ASSERT_EQ(counters(), e.before);
        e.edit();
        if (HasFatalFailure())
            return;
        EXPECT_EQ(written(), e.after) << "the writer after the edit";
        EXPECT_EQ(counters(), e.after) << "the counters after the edit";
        EXPECT_EQ(announced(), e.after) << "record B";
        EXPECT_EQ(office.dialogs.pending(), 0);
    }
}

// A selective run whose agent file has agent 002 of 001 presented by 004, the declaration that
// presented it before 001 did and still holds its rows of then (P3 of both families and a section
// ST line). The agent's rows under 001's fiscal code stay there, reached by no walk: both
// declarations announce what the writer then writes for them, whichever section the run imports,
// and so they do when the agent registry's store moves the agent, and when the full import of 001
// moved it away from 004 in the first place.
TEST_F(PayeeCounters,
       AnAgentMovedByAnImportOrItsRegistryLeavesBothDeclarationsAnnouncingWhatTheyCarry)
{
    struct Written
    {
        Counts modules;
        bool sectionSt = false;
    };
    struct Run
    {
        std::optional<payroll::Section> section; // none: the agent registry's store
        Written left, joined;                    // 001 and 004 after the run
    };
    const QList<Run> runs{
        {payroll::Section::Employees, {{1, 1}, false}, {{2, 1}, true}},
        {payroll::Section::SelfEmployed, {{1, 1}, false}, {{1, 2}, true}},
        {payroll::Section::SectionST, {{1, 1}, false}, {{1, 1}, true}},
        {std::nullopt, {{1, 1}, false}, {{1, 1}, true}},
    };
    const QString left = line(QStringLiteral("001"), CFD_001);
    const QString joined = line(QStringLiteral("004"), CFD_004);
    const auto check = [&](const QString &codazi, const QString &declaration,
                           const Written &expected) {
        SCOPED_TRACE(codazi.toStdString());
        const Counts modules = written(declaration);
        EXPECT_EQ(modules, expected.modules) << "the writer";
        EXPECT_EQ(counters(false, codazi), modules) << "the counters";
        EXPECT_EQ(announced(declaration), modules) << "record B";
        const bool sectionSt = writesSectionSt(declaration);
        EXPECT_EQ(sectionSt, expected.sectionSt) << "record E";
        const QVariantMap cover =
            rowsOf(DATABASE, QStringLiteral("FRONTESPIZIO"), QStringLiteral("CODAZI = ?"), {codazi})
                .value(0);
        for (const char *mark : SECTION_ST_FLAGS)
            EXPECT_EQ(cover.value(QLatin1String(mark)).toString(),
                      sectionSt ? QStringLiteral("1") : QStringLiteral("0"))
                << mark;
    };
    for (const Run &run : runs) {
        SCOPED_TRACE(run.section ? int(*run.section) : -1);
        emptyYearDatabase();
        importFiles(coverPage("004", CFD_004, "ALTRA"),
                    {"",
                     {agent("002", X, "004")},
                     {payeeOf("002", P3)},
                     {freelance(P3, "tre")},
                     {fee("002", CFD_004, X, P3, 100)},
                     {certification("002", CFD_004, X, P3, 1000)},
                     {},
                     0,
                     0,
                     {},
                     {}},
                    {stLine("002", CFD_004, X, "012007", 10)});
        importFiles(coverPage("001", CFD_001, "DITTA"),
                    {"",
                     {agent("002", X, "001")},
                     {payeeOf("001", P1), payeeOf("002", P2), payeeOf("002", P3)},
                     {freelance(P1, "uno"), freelance(P2, "due"), freelance(P3, "tre")},
                     {feeOf("001", CFD_001, P1), feeOf("002", X, P2), feeOf("002", X, P3)},
                     {certificationOf("001", CFD_001, P1), certificationOf("002", X, P2),
                      certificationOf("002", X, P3)},
                     {},
                     0,
                     0,
                     {},
                     {}},
                    {stLine("002", CFD_001, X, "012007", 10)});
        if (HasFatalFailure())
            return;
        check(QStringLiteral("001"), left, {{3, 3}, true});
        // The full import of 001 moved the agent away from 004, which it did not import: the
        // agent's rows under 004's fiscal code are no longer its walk's.
        check(QStringLiteral("004"), joined, {{0, 0}, false});

        if (!run.section) {
            storeAgent(QStringLiteral("002"), QStringLiteral("004"));
            check(QStringLiteral("001"), left, run.left);
            check(QStringLiteral("004"), joined, run.joined);
            EXPECT_EQ(office.dialogs.pending(), 0);
            continue;
        }
        removeExportFiles();
        const QString folder = office.archive();
        writeExportFile(folder, payroll::FRONTE, {coverPage("004", CFD_004, "ALTRA")});
        writeExportFile(folder, payroll::SOSTITUT, {agent("002", X, "004")});
        writeExportFile(folder, payroll::ANAGPERC, {payeeOf("002", P2)});
        writeCertifications(folder, {certification("002", CFD_004, X, P2, 500)});
        writeExportFile(folder, payroll::ANAGPARC, {freelance(P2, "due")});
        writeExportFile(folder, payroll::PARCELLE, {fee("002", CFD_004, X, P2, 50)});
        writeExportFile(folder, payroll::QUADST, {stLine("002", CFD_004, X, "022007", 5)});
        payroll::SelectiveImport(DATABASE, folder)
            .run(agentChoice(QStringLiteral("002"), X, QStringLiteral("004"), CFD_004,
                             QStringLiteral("ALTRA"), *run.section,
                             run.section != payroll::Section::SectionST ? QStringList{P2}
                                                                        : QStringList{}));

        check(QStringLiteral("001"), left, run.left);
        check(QStringLiteral("004"), joined, run.joined);
        EXPECT_EQ(office.dialogs.pending(), 0);
    }
}

// A run that registers self-employed payees, the full import of another declaration or a selective
// one, or the registry's own insertion: a payee it adds gives a module to 001, which holds a
// certification of it, and 001's self-employed family is recounted, its employee counters typed
// on the cover page staying as they were; a payee the registry held already changes nothing 001
// carries, and 001's cover page stays exactly as it was.
TEST_F(PayeeCounters, ARunOfAnotherDeclarationTouchesThisOneOnlyForASelfEmployedPayeeItAdds)
{
    enum class By { FullImport, SelectiveImport, Registry };
    struct Run
    {
        const char *what;
        QString payee;
        By by;
        bool recounted;
    };
    const QList<Run> runs{
        {"full import, a payee already registered", P1, By::FullImport, false},
        {"selective import, a payee already registered", P1, By::SelectiveImport, false},
        {"full import, a payee added", P2, By::FullImport, true},
        {"selective import, a payee added", P2, By::SelectiveImport, true},
        {"the registry's insertion, a payee added", P2, By::Registry, true},
    };
    for (const Run &run : runs) {
        SCOPED_TRACE(run.what);
        importCase(unregisteredFeePayee());
        if (HasFatalFailure())
            return;
        DATABASE.execute(QStringLiteral("UPDATE FRONTESPIZIO SET FR_43 = 7, FR_64 = 7, FR_71 = 7, "
                                        "FR_44 = 5, FR_65 = 5, FR_73 = 5 WHERE CODAZI = '001'"));
        const auto cover = [] {
            return rowsOf(DATABASE, QStringLiteral("FRONTESPIZIO"), QStringLiteral("CODAZI = ?"),
                          {QStringLiteral("001")});
        };
        const QList<QVariantMap> before = cover();
        const QList<ExportRecord> freelances{freelance(run.payee, "nuovo")};
        if (run.by == By::FullImport) {
            importOther(freelances, {});
        } else if (run.by == By::Registry) {
            office.dialogs.answer(platform::vbYes); // the code's form is not a person's
            registerFeePayee(run.payee);
        } else {
            removeExportFiles();
            writeExportFile(office.archive(), payroll::FRONTE, {coverPage("009", OTHER, "ALTRA")});
            writeExportFile(office.archive(), payroll::ANAGPARC, freelances);
            payroll::Selection s;
            s.CODAZISEL = s.CODAZIDICH = s.CODAZISOST = QStringLiteral("009");
            s.CFDDICH = s.CFSSOST = key16(OTHER);
            s.COGNODENDICH = s.COGNODENSOST = QStringLiteral("ALTRA");
            s.section = payroll::Section::SelfEmployed;
            s.payees = {run.payee};
            payroll::SelectiveImport(DATABASE, office.archive()).run(s);
        }
        if (HasFatalFailure())
            return;
        if (run.recounted) {
            EXPECT_EQ(written(), (Counts{0, 2})) << "the writer";
            EXPECT_EQ(counters(), (Counts{7, 2}))
                << "the self-employed family recounted, the employee one as typed";
        } else {
            EXPECT_EQ(cover(), before) << "001 as it was";
        }
    }
}

// A payee's new fiscal code gives or takes modules of its own family alone: the registry of that
// family recounts it, and the other family's counters, typed on the cover page, stay as typed.
TEST_F(PayeeCounters, APayeesNewCodeRecountsItsOwnFamilyAlone)
{
    struct Change
    {
        const char *what;
        std::function<void()> change;
        Counts after;
    };
    const QList<Change> changes{
        {"an employee payee's new code",
         [this] {
             registries::changePayeeCode(DATABASE, {QStringLiteral("001"), cfd(), cfd()}, P1, P4);
         },
         {1, 5}},
        {"a self-employed payee's new code",
         [] { registries::changeFeePayeeCode(DATABASE, key16(P1), key16(P4)); },
         {7, 1}},
    };
    for (const Change &c : changes) {
        SCOPED_TRACE(c.what);
        importCase({"",
                    {},
                    {payeeOf("001", P1)},
                    {freelance(P1, "uno")},
                    {feeOf("001", CFD_001, P1)},
                    {certificationOf("001", CFD_001, P1)},
                    {},
                    0,
                    0,
                    {},
                    {}});
        if (HasFatalFailure())
            return;
        DATABASE.execute(QStringLiteral("UPDATE FRONTESPIZIO SET FR_43 = 7, FR_64 = 7, FR_71 = 7, "
                                        "FR_44 = 5, FR_65 = 5, FR_73 = 5 WHERE CODAZI = '001'"));
        c.change();
        EXPECT_EQ(counters(), c.after);
        EXPECT_EQ(written(), (Counts{1, 1}));
    }
}

// Agent 010 of 001 is moved to 002 by a selective run, its rows under 001's fiscal code staying
// there, and the next import presents it by 001 again: a full import of 001, or a selective run of
// 001 and the agent of each section. 001 then holds each of the agent's certifications, fees and
// section ST lines once, and its file is the one it had before the agent left.
TEST_F(PayeeCounters, AnAgentBroughtBackByAnImportHoldsEachOfItsRowsOnce)
{
    struct WayBack
    {
        const char *what;
        std::optional<payroll::Section> section; // none: the full import of 001, or the registry
        bool registry = false;                   // the agent registry's store
    };
    const WayBack ways[] = {
        {"full import of 001", std::nullopt},
        {"selective run, employees", payroll::Section::Employees},
        {"selective run, self-employed", payroll::Section::SelfEmployed},
        {"selective run, section ST", payroll::Section::SectionST},
        {"the agent registry's store", std::nullopt, true},
    };
    const auto agentRows = [this](const char *table, const char *item) {
        const QString sql =
            QStringLiteral("SELECT %2 FROM %1 WHERE CODAZI = '010' AND CFD = ? ORDER BY %2")
                .arg(QLatin1String(table), QLatin1String(item));
        QStringList items;
        db::Recordset rs = DATABASE.openQuery(sql, {cfd()});
        for (; !rs.eof(); rs.moveNext())
            items << rs.text(QLatin1String(item)).trimmed();
        rs.close();
        return items;
    };
    const QStringList payees{P1, P2};
    const QStringList periods{QStringLiteral("012006"), QStringLiteral("022006"),
                              QStringLiteral("032006")};
    for (const WayBack &way : ways) {
        SCOPED_TRACE(way.what);
        QStringList before;
        if (!agent010MovedFrom001To002(false, &before))
            return;
        EXPECT_EQ(agentRows("QUADROST", "ST_1"), periods) << "left under 001";

        if (way.registry)
            storeAgent(QStringLiteral("010"), QStringLiteral("001"));
        else
            bringAgent010Back(way.section);
        if (HasFatalFailure())
            return;
        EXPECT_EQ(agentRows("QUADROLDIP1", "CFP"), payees);
        EXPECT_EQ(agentRows("QUADROLDIP4", "CFP"), payees);
        EXPECT_EQ(agentRows("QUADROLAUT", "CFP"), payees);
        EXPECT_EQ(agentRows("QUADROST", "ST_1"), periods);
        EXPECT_EQ(file001(), before) << "each row once in the file, as before the agent left";
        EXPECT_EQ(counters(), written());
        // The line the move brought under 002 is carried by no file now, and 002's run names it.
        CERTIFICATIESCLUSI.clear();
        openKeyedTables();
        stage(PartChoices{true, true, true, true, true, 1}, line(QStringLiteral("002"), CFD_002));
        EXPECT_EQ(
            CERTIFICATIESCLUSI,
            QStringList{QStringLiteral("002 ") + CFD_002 +
                        QStringLiteral("      Quadro ST 012006           ditta 010: sostituto ") +
                        AGENT_010 +
                        QStringLiteral(" presentato da altra dichiarazione (ditta 001)")});
    }
}

// While agent 010 is presented by 002, a change of its fiscal code reaches its rows under 002 and
// leaves those under 001's fiscal code with the old one: 001's run still names each of them, by
// the agent's company code, with the declaration that presents it.
TEST_F(PayeeCounters, AMovedAgentsRowsStayNamedAfterItsFiscalCodeChanges)
{
    if (!agent010MovedFrom001To002())
        return;
    registries::changeAgentFiscalCode(DATABASE, QStringLiteral("010"), AGENT_010, key16(CFD_002),
                                      W);
    const QString why = QStringLiteral(" ditta 010: sostituto ") + AGENT_010 +
                        QStringLiteral(" presentato da altra dichiarazione (ditta 002)");
    const QString head = QStringLiteral("001 ") + CFD_001 + QStringLiteral("      ");
    QStringList expected;
    for (const QString &p : {P1, P2}) {
        expected << head + QStringLiteral("Lav.Dip. ") + p + why;
        expected << head + QStringLiteral("Lav.Aut. ") + p + why;
    }
    for (const char *period : {"012006", "022006", "032006"})
        expected << head + QStringLiteral("Quadro ST ") + QString::fromLatin1(period) +
                        QStringLiteral("          ") + why;
    expected.sort();
    CERTIFICATIESCLUSI.clear();
    file001();
    QStringList named = CERTIFICATIESCLUSI;
    named.sort();
    EXPECT_EQ(named, expected);
}

// While agent 010 is presented by 002, the clerk corrects its fiscal code in the agent registry,
// which reaches its rows under 002 alone; then an import whose export carries the corrected code
// presents the agent by 001 again. The full import brings every row of the agent under the
// corrected code and replaces those the agent left under 001 with the code of before: no registry
// row of its company code holds that code any more, so they are the agent's own. A selective run
// replaces the rows of its section of the agent's company code likewise; the agent's other rows
// keep the old code, and are named for it.
TEST_F(PayeeCounters, AnAgentBroughtBackUnderACorrectedCodeHoldsEachOfItsRowsOnce)
{
    using payroll::Section;
    const QString corrected = QStringLiteral("VRDLGU70C15F205J");
    struct WayBack
    {
        const char *what;
        std::optional<Section> section; // none: the full import of 001
    };
    const WayBack ways[] = {
        {"full import of 001", std::nullopt},
        {"selective run, employees", Section::Employees},
        {"selective run, self-employed", Section::SelfEmployed},
        {"selective run, section ST", Section::SectionST},
    };
    // The agent's rows under a declaration, each as the fiscal code it carries and what it names.
    const auto agentRows = [](const char *table, const char *item, const QString &declarant) {
        return agent010Rows(table, item, declarant);
    };
    struct Rows
    {
        const char *table, *item;
        Section section;
        QStringList items;
        QString kind; // how a left-out row names its kind; none for a certification's other parts
    };
    const QList<Rows> agentsRows{
        {"QUADROLDIP1", "CFP", Section::Employees, {P1, P2}, QStringLiteral("Lav.Dip. ")},
        {"QUADROLDIP4", "CFP", Section::Employees, {P1, P2}, {}},
        {"QUADROLAUT", "CFP", Section::SelfEmployed, {P1, P2}, QStringLiteral("Lav.Aut. ")},
        {"QUADROST",
         "ST_1",
         Section::SectionST,
         {QStringLiteral("012006"), QStringLiteral("022006"), QStringLiteral("032006")},
         QStringLiteral("Quadro ST ")},
    };
    const QString head = QStringLiteral("001 ") + CFD_001 + QStringLiteral("      ");
    const QString oldCode = QStringLiteral(" ditta 010: codice fiscale sostituto ") + AGENT_010 +
                            QStringLiteral(" diverso da quello del sostituto");
    for (const WayBack &way : ways) {
        SCOPED_TRACE(way.what);
        if (!agent010MovedFrom001To002())
            return;
        correctAgentCode(QStringLiteral("010"), corrected);
        ASSERT_EQ(agentRows("QUADROST", "ST_1", CFD_002),
                  QStringList{corrected + QStringLiteral(" 012006")})
            << "the change reaches the agent's rows under 002";
        ASSERT_EQ(agentRows("QUADROST", "ST_1", CFD_001).size(), 3) << "and leaves those under 001";

        bringAgent010Back(way.section, corrected);
        if (HasFatalFailure())
            return;
        QStringList named;
        for (const Rows &r : agentsRows) {
            // The full import brings every row again under the corrected code and replaces, key
            // by key, those the agent left under the code of before, which no registry row of its
            // company code holds any more; a selective run does the same for its section's rows.
            const bool replaced = !way.section || *way.section == r.section;
            QStringList expected;
            for (const QString &item : r.items) {
                if (!replaced) {
                    expected << AGENT_010 + QLatin1Char(' ') + item;
                    if (!r.kind.isEmpty())
                        named << head + r.kind + item.leftJustified(16) + oldCode;
                }
            }
            for (const QString &item : r.items)
                if (replaced)
                    expected << corrected + QLatin1Char(' ') + item;
            EXPECT_EQ(agentRows(r.table, r.item, CFD_001), expected) << r.table;
        }
        named.sort();
        CERTIFICATIESCLUSI.clear();
        file001();
        QStringList staged = CERTIFICATIESCLUSI;
        staged.sort();
        EXPECT_EQ(staged, named) << "what the telematic run names";
        EXPECT_EQ(printedUnreached(), named) << "what the prints name";
        EXPECT_EQ(counters(), written());
    }
}

// Agent 010 of 001 comes to be presented by 002, by a selective run or by the agent registry's
// store, its rows under 001's fiscal code staying there. The clerk deletes 001 in the cover-page
// program, which leaves the rows of an agent another declaration presents; a full import creates
// 001 again, presenting the agent by it, and replaces what it brings again: 001's file carries
// each of the agent's certifications and section ST lines once, as it did before the agent left.
TEST_F(PayeeCounters, AnAgentMovedAwayComesBackOnceWhenItsDeclarationIsDeletedAndImportedAgain)
{
    struct Move
    {
        const char *what;
        bool registry; // the agent registry's store, else a selective run of 002's section ST
    };
    const Move moves[] = {
        {"moved by a selective run", false},
        {"moved by the agent registry's store", true},
    };
    struct Rows
    {
        const char *table, *item;
        QStringList items;
    };
    const QList<Rows> agentsRows{
        {"QUADROLDIP1", "CFP", {P1, P2}},
        {"QUADROLDIP4", "CFP", {P1, P2}},
        {"QUADROLAUT", "CFP", {P1, P2}},
        {"QUADROST",
         "ST_1",
         {QStringLiteral("012006"), QStringLiteral("022006"), QStringLiteral("032006")}},
    };
    for (const Move &move : moves) {
        SCOPED_TRACE(move.what);
        QStringList before;
        if (!agent010MovedFrom001To002(move.registry, &before))
            return;
        ASSERT_EQ(agent010Rows("QUADROST", "ST_1").size(), 3) << "left under 001";

        deleteDeclaration();
        for (const Rows &r : agentsRows)
            EXPECT_EQ(agent010Rows(r.table, r.item).size(), r.items.size()) << "kept: " << r.table;
        bringAgent010Back(std::nullopt);
        if (HasFatalFailure())
            return;
        for (const Rows &r : agentsRows) {
            QStringList expected;
            for (const QString &item : r.items)
                expected << AGENT_010 + QLatin1Char(' ') + item;
            EXPECT_EQ(agent010Rows(r.table, r.item), expected) << r.table;
        }
        CERTIFICATIESCLUSI.clear();
        EXPECT_EQ(file001(), before) << "each row once in the file, as before the agent left";
        EXPECT_EQ(CERTIFICATIESCLUSI, QStringList());
        EXPECT_EQ(counters(), written());
    }
}

// Agent 010 of 001 leaves rows under 001's fiscal code that carry a code no longer its own, or
// that no registry row of it reaches, and then one more step deletes or moves what they belong to:
// none of them is left where no window reaches it and no run names it.
// - The agent, moved to 002 by a selective run, has its code corrected there and is brought back
//   to 001 by the agent registry's store; its rows under 001 keep the old code. The clerk
//   deletes the agent: they go with it.
// - The same, then the clerk changes 001's fiscal code: they move with the declaration, and its
//   run names them. When the agent stays with 002 they stay under the old code, another
//   declaration's agent's rows, and 002's run names them there.
// - The agent, moved to 002, stays there; the clerk deletes 002, and the agent's row with it:
//   its rows under 001 stay, and 001's run names them.
TEST_F(PayeeCounters, AnAgentsRowsAreNeverLeftWhereNoWindowReachesThemAndNoRunNamesThem)
{
    const QString corrected = QStringLiteral("VRDLGU70C15F205J");
    const QString newCfd001 = QStringLiteral("33333333333");
    struct Path
    {
        const char *what;
        bool corrected;             // the agent's code corrected while 002 presents it
        std::function<void()> step; // the step that deletes or moves
        QString declarant;          // where the agent's rows under 001 are then, if anywhere
        QString named;              // the reason 001's run gives for them
        QString namer = {};         // the declaration whose run names them, when not 001's
    };
    const QString oldCode = QStringLiteral("ditta 010: codice fiscale sostituto ") + AGENT_010 +
                            QStringLiteral(" diverso da quello del sostituto");
    const Path paths[] = {
        {"the agent registry's deletion",
         true,
         [] {
             registries::deleteAgent(DATABASE, QStringLiteral("010"),
                                     QStringLiteral("VRDLGU70C15F205J"));
         },
         {},
         {}},
        {"the cover-page program's change of 001's fiscal code", true,
         [&] { cover::CAMBIACF(DATABASE, QStringLiteral("001"), cfd(), newCfd001); }, newCfd001,
         oldCode},
        {"the cover-page program's change of 001's fiscal code while 002 presents the agent", false,
         [&] { cover::CAMBIACF(DATABASE, QStringLiteral("001"), cfd(), newCfd001); }, CFD_001,
         QStringLiteral("ditta 010: codice fiscale dichiarante senza frontespizio ") + CFD_001 +
             QStringLiteral(" (sostituto ") + AGENT_010 + u')',
         QStringLiteral("002")},
        {"the cover-page program's deletion of 002", false,
         [this] { deleteDeclaration(QStringLiteral("002"), CFD_002); }, CFD_001,
         QStringLiteral("ditta 010: codice ditta senza anagrafica (sostituto ") + AGENT_010 + u')'},
    };
    for (const Path &path : paths) {
        SCOPED_TRACE(path.what);
        if (!agent010MovedFrom001To002())
            return;
        if (path.corrected) {
            correctAgentCode(QStringLiteral("010"), corrected);
            storeAgent(QStringLiteral("010"), QStringLiteral("001"));
            ASSERT_EQ(agent010Rows("QUADROST", "ST_1").size(), 3);
            ASSERT_EQ(agent010Rows("QUADROST", "ST_1").first(),
                      AGENT_010 + QStringLiteral(" 012006"))
                << "the old code under 001";
        }
        EXPECT_EQ(lostRowsOfAgent010(), QStringList()) << "before the step";

        path.step();
        EXPECT_EQ(lostRowsOfAgent010(), QStringList());
        const int left =
            DATABASE.scalar(QStringLiteral("SELECT COUNT(*) FROM QUADROLDIP1 WHERE CODAZI = '010'"))
                .toInt();
        if (path.declarant.isEmpty()) {
            EXPECT_EQ(left, 0) << "the agent's rows went with it";
            continue;
        }
        EXPECT_EQ(
            agent010Rows("QUADROLDIP1", "CFP", path.declarant),
            (QStringList{AGENT_010 + QLatin1Char(' ') + P1, AGENT_010 + QLatin1Char(' ') + P2}));
        CERTIFICATIESCLUSI.clear();
        openKeyedTables();
        stage(PartChoices{true, true, true, true, true, 1},
              path.namer.isEmpty() ? line(QStringLiteral("001"), path.declarant)
                                   : line(path.namer, CFD_002));
        EXPECT_EQ(CERTIFICATIESCLUSI.size(), 7) << "two certifications of each kind, three lines";
        for (const QString &named : std::as_const(CERTIFICATIESCLUSI))
            EXPECT_TRUE(named.endsWith(path.named)) << named.toStdString();
    }
}

// A selective run of one section with no agent moved recounts the chosen declaration's family of
// that section alone: the other family's counters, typed on the cover page, stay as typed. The run
// of section ST recounts neither.
TEST_F(PayeeCounters, ASelectiveRunRecountsTheFamilyOfItsSectionAlone)
{
    struct Run
    {
        payroll::Section section;
        Counts after;
    };
    const Run runs[] = {
        {payroll::Section::Employees, {2, 8}},
        {payroll::Section::SelfEmployed, {9, 1}},
        {payroll::Section::SectionST, {9, 8}},
    };
    for (const Run &run : runs) {
        SCOPED_TRACE(int(run.section));
        importCase({"",
                    {},
                    {payeeOf("001", P1), payeeOf("001", P2)},
                    {freelance(P1, "uno")},
                    {feeOf("001", CFD_001, P1)},
                    {certificationOf("001", CFD_001, P1), certificationOf("001", CFD_001, P2)},
                    {},
                    0,
                    0,
                    {},
                    {}});
        if (HasFatalFailure())
            return;
        ASSERT_EQ(written(), (Counts{2, 1}));
        DATABASE.execute(QStringLiteral("UPDATE FRONTESPIZIO SET FR_43 = 9, FR_64 = 9, FR_71 = 9, "
                                        "FR_44 = 8, FR_65 = 8, FR_73 = 8 WHERE CODAZI = '001'"));
        importSelectively(run.section, P1);
        EXPECT_EQ(counters(), run.after);
        EXPECT_EQ(written(), (Counts{2, 1})) << "the run brings again what was there";
    }
}

// The export lists agent 010 twice, presented by 001 and then by 002, with a section ST line under
// each declaration. The later record wins: 002 presents the agent and its file carries its line;
// 001's line of the agent is named, with the declaration that presents it, and never said to have
// moved. The same export imported again holds each line once.
TEST_F(PayeeCounters, AnAgentTheExportListsUnderTwoDeclarationsIsPresentedByTheLaterOne)
{
    emptyYearDatabase();
    const QString folder = office.archive();
    writeExportFile(folder, payroll::FRONTE,
                    {coverPage("001", CFD_001, "DITTA"), coverPage("002", CFD_002, "ALTRA")});
    writeExportFile(folder, payroll::SOSTITUT,
                    {agent("010", AGENT_010, "001"), agent("010", AGENT_010, "002")});
    writeExportFile(folder, payroll::QUADST,
                    {stLine("010", CFD_001, AGENT_010, "012006", 10),
                     stLine("010", CFD_002, AGENT_010, "022006", 20)});
    const auto lines = [](const QString &declarant) {
        return DATABASE
            .scalar(
                QStringLiteral("SELECT COUNT(*) FROM QUADROST WHERE CODAZI = '010' AND CFD = ?"),
                {key16(declarant)})
            .toInt();
    };
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        payroll::FullImport import(DATABASE, folder);
        ASSERT_EQ(import.problems(), QStringList());
        payroll::ImportListener quiet;
        import.run(quiet);
        EXPECT_EQ(lines(CFD_001), 1);
        EXPECT_EQ(lines(CFD_002), 1);
    }
    EXPECT_EQ(
        DATABASE.scalar(QStringLiteral("SELECT ASOST_10 FROM ANAGSOSTITUTI WHERE CODAZI = '010'"))
            .toString(),
        QStringLiteral("002"));
    EXPECT_TRUE(writesSectionSt(line(QStringLiteral("002"), CFD_002)));
    EXPECT_FALSE(writesSectionSt(line()));
    CERTIFICATIESCLUSI.clear();
    file001();
    EXPECT_EQ(CERTIFICATIESCLUSI,
              QStringList{QStringLiteral("001 ") + CFD_001 +
                          QStringLiteral("      Quadro ST 012006           ditta 010: sostituto ") +
                          AGENT_010 +
                          QStringLiteral(" presentato da altra dichiarazione (ditta 002)")});
}

// Every kind of row of an agent's certification that a run leaves out, as the office meets it:
// agent 003 of declaration 001, with one payee certified in both families and a section ST line,
// imported whole, then one of its rows spoilt. The run's line names the agent's company, whose
// registry the step is taken in, and following the step the advice gives for that kind clears the
// row: the next run names nothing.
TEST_F(PayeeCounters, EveryLeftOutRowOfAnAgentNamesItsCompanyAndItsStepClearsIt)
{
    const QString agentCode = QStringLiteral("003");
    const QString payeeCode = QStringLiteral("NREGPP75D04L219Q");
    const QString deceased = QStringLiteral("VRDLGU50A01H501K");
    const QString oldCfs = QStringLiteral("33333333333");
    const auto agentOf001 = [&](const QString &payeeType, const QString &deceasedCode) {
        return Case{
            "",
            {agent(agentCode, Y, "001")},
            {payeeOf(agentCode, payeeCode, payeeType, deceasedCode), payeeOf(agentCode, deceased)},
            {freelance(payeeCode, "neri")},
            {feeOf(agentCode, Y, payeeCode)},
            {certificationOf(agentCode, Y, payeeCode)},
            {},
            0,
            0,
            {},
            {}};
    };
    const QList<ExportRecord> stLines{stLine(agentCode, CFD_001, Y, "012006", 10)};
    const auto run = [](const char *sql) {
        return [sql] { DATABASE.execute(QString::fromLatin1(sql)); };
    };
    const QString head = QStringLiteral("001 ") + CFD_001 + QStringLiteral("      ");
    const auto named = [&](const char *kind, const QString &item, const QString &reason) {
        return head + QLatin1String(kind) + u' ' + item.leftJustified(16) +
               QStringLiteral(" ditta 003: ") + reason;
    };
    const QString oldCode = QStringLiteral("codice fiscale sostituto ") + oldCfs +
                            QStringLiteral(" diverso da quello del sostituto");
    const QString presented = QStringLiteral("sostituto ") + Y +
                              QStringLiteral(" presentato da altra dichiarazione (ditta 002)");
    struct Kind
    {
        const char *what;
        std::function<void()> spoil;
        QStringList named;
        QString step; // what the advice names, and the test does
        std::function<void()> follow;
    };
    const Kind kinds[] = {
        {"employee payee missing from the agent's registry",
         run("DELETE FROM PERCETTORI WHERE CODAZI = '003' AND CFP LIKE 'NRE%'"),
         {named("Lav.Dip.", payeeCode, QStringLiteral("percettore non in anagrafica"))},
         QStringLiteral("'Percettori Lavoro dipendente / Assimilati /Assistenza fiscale'"),
         [&] { storePayeeOf(agentCode, payeeCode, QStringLiteral("D"), {}, true); }},
        {"payee without a type",
         run("UPDATE PERCETTORI SET PERC_11 = NULL WHERE CODAZI = '003' AND CFP LIKE 'NRE%'"),
         {named("Lav.Dip.", payeeCode, QStringLiteral("tipo percettore mancante"))},
         QStringLiteral("'Percettori Lavoro dipendente / Assimilati /Assistenza fiscale'"),
         [&] { storePayeeOf(agentCode, payeeCode, QStringLiteral("D")); }},
        {"heir whose deceased payee is missing",
         [&] {
             DATABASE.execute(QStringLiteral("UPDATE PERCETTORI SET PERC_11 = 'E', PERC_13 = ? "
                                             "WHERE CODAZI = '003' AND CFP LIKE 'NRE%'"),
                              {key16(deceased)});
             DATABASE.execute(
                 QStringLiteral("DELETE FROM PERCETTORI WHERE CODAZI = '003' AND CFP LIKE 'VRD%'"));
         },
         {named("Lav.Dip.", payeeCode,
                QStringLiteral("erede senza percettore deceduto ") + deceased)},
         QStringLiteral("di tipo X"),
         [&] { storePayeeOf(agentCode, deceased, QStringLiteral("X"), {}, true); }},
        {"heir whose row names no deceased payee",
         run("UPDATE PERCETTORI SET PERC_11 = 'E', PERC_13 = NULL WHERE CODAZI = '003' AND "
             "CFP LIKE 'NRE%'"),
         {named("Lav.Dip.", payeeCode,
                QStringLiteral("erede senza codice fiscale del percettore deceduto"))},
         QStringLiteral("'Importazione Selettiva dati per mod.770/2007 da Vendaro'"),
         [&] {
             // The export corrected in the payroll program, the heir and its deceased payee
             // imported again for the agent.
             removeExportFiles();
             const Case corrected = agentOf001(QStringLiteral("E"), deceased);
             const QString folder = office.archive();
             writeExportFile(folder, payroll::FRONTE, {coverPage("001", CFD_001, "DITTA")});
             writeExportFile(folder, payroll::SOSTITUT, corrected.agents);
             writeExportFile(folder, payroll::ANAGPERC, corrected.payees);
             writeCertifications(folder, corrected.certifications);
             payroll::SelectiveImport(DATABASE, folder)
                 .run(agentChoice(agentCode, Y, QStringLiteral("001"), CFD_001,
                                  QStringLiteral("DITTA"), payroll::Section::Employees,
                                  {payeeCode, deceased}));
         }},
        {"certification that lacks a part",
         run("DELETE FROM QUADROLDIP3 WHERE CODAZI = '003'"),
         {named("Lav.Dip.", payeeCode, QStringLiteral("certificazione incompleta"))},
         QStringLiteral("'Certificazioni Lavoro dipendente / Assimilati /Assistenza fiscale'"),
         [&] {
             office.dialogs.answer(platform::vbOK); // its missing part's pages show empty
             storeFirstCertification(agentCode, payeeCode);
         }},
        {"self-employed payee missing from the registry",
         run("DELETE FROM PERCPARCELLE WHERE CFP LIKE 'NRE%'"),
         {named("Lav.Aut.", payeeCode, QStringLiteral("percettore non in anagrafica"))},
         QStringLiteral("'Percettori Lavoro autonomo / Provvigioni / Redditi diversi'"),
         [&] { registerFeePayee(payeeCode); }},
        {"rows under the agent's fiscal code of before a correction",
         [&] {
             for (const char *table : {"QUADROLDIP1", "QUADROLDIP2", "QUADROLDIP3", "QUADROLDIP4",
                                       "QUADROLAUT", "QUADROST"})
                 DATABASE.execute(QStringLiteral("UPDATE %1 SET CFS = ? WHERE CODAZI = '003'")
                                      .arg(QLatin1String(table)),
                                  {key16(oldCfs)});
         },
         {named("Lav.Aut.", payeeCode, oldCode), named("Lav.Dip.", payeeCode, oldCode),
          named("Quadro ST", QStringLiteral("012006"), oldCode)},
         QStringLiteral("'Importazione dati per mod.770/2007 da Vendaro'"),
         [&] {
             removeExportFiles();
             importFiles(coverPage("001", CFD_001, "DITTA"), agentOf001("D", {}), stLines);
         }},
        {"agent another declaration presents",
         [&] {
             importFiles(coverPage("002", CFD_002, "ALTRA"), {});
             DATABASE.execute(
                 QStringLiteral("UPDATE ANAGSOSTITUTI SET ASOST_10 = '002' WHERE CODAZI = '003'"));
         },
         {named("Lav.Aut.", payeeCode, presented), named("Lav.Dip.", payeeCode, presented),
          named("Quadro ST", QStringLiteral("012006"), presented)},
         QStringLiteral("'Importazione dati per mod.770/2007 da Vendaro'"),
         [&] {
             removeExportFiles();
             importFiles(coverPage("001", CFD_001, "DITTA"), agentOf001("D", {}), stLines);
         }},
    };
    for (const Kind &k : kinds) {
        SCOPED_TRACE(k.what);
        emptyYearDatabase();
        importFiles(coverPage("001", CFD_001, "DITTA"), agentOf001("D", {}), stLines);
        if (HasFatalFailure())
            return;
        CERTIFICATIESCLUSI.clear();
        file001();
        ASSERT_TRUE(CERTIFICATIESCLUSI.isEmpty()) << CERTIFICATIESCLUSI.join(u'\n').toStdString();
        k.spoil();

        CERTIFICATIESCLUSI.clear();
        file001();
        QStringList lines = CERTIFICATIESCLUSI;
        lines.sort();
        EXPECT_EQ(lines, k.named);
        const QStringList advice = leftout::advice(leftout::Run::Send, lines);
        ASSERT_EQ(advice.size(), 1);
        EXPECT_TRUE(advice[0].contains(k.step)) << advice[0].toStdString();

        k.follow();
        if (HasFatalFailure())
            return;
        CERTIFICATIESCLUSI.clear();
        file001();
        EXPECT_TRUE(CERTIFICATIESCLUSI.isEmpty()) << CERTIFICATIESCLUSI.join(u'\n').toStdString();
        EXPECT_EQ(office.dialogs.pending(), 0);
    }
}

} // namespace
