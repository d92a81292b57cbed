// The steps that delete, replace or move a declaration's rows, walked in seeded orders over a
// small office: four declarations, 001 and 005 of one fiscal code, each presenting an agent, every
// company with employee certifications, a fee and a section ST line, the declarants with section
// SX. Each step is the routine its program calls. After every step:
//  (a) no declaration's file carries a certification, fee or section ST period twice;
//  (b) every certification and section row is carried by the file of a declaration of its fiscal
//      code or named by that declaration's run among the rows it leaves out;
//  (c) the rows a declaration holds (its own and its agents', under its fiscal code) are as they
//      were, unless the step worked on that declaration or on an agent it presents;
//  (d) each cover page's counters and section marks say what its file carries;
//  (e) a run of every declaration puts no two records B of one fiscal code in its file.
// A failure names its seed and its steps; TX_ROW_WALK_SEED=<seed> walks that seed alone, printing
// each step, TX_ROW_WALK_SEQUENCES=<n> walks more seeds, TX_ROW_WALK_SKIP=<letters> leaves checks
// out while looking for another fault.

#include "agents/agent_cascades.h"
#include "branch/branch_merge.h"
#include "cascades.h"
#include "declaration_list.h"
#include "intake.h"
#include "load.h"
#include "payee_counts.h"
#include "payees/payee_cascades.h"
#include "section_flags.h"
#include "selective_import.h"
#include "written_office.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <iostream>
#include <map>
#include <random>

namespace {

using namespace txtest;

// A company of the payroll export: a declaration, or an agent and the declaration presenting it.
struct Company
{
    const char *codazi, *cf, *name, *presenter;
};
const Company DECLARATIONS[] = {
    {"001", "10000000001", "DITTA UNO", ""},    {"002", "10000000002", "DITTA DUE", ""},
    {"003", "10000000003", "DITTA TRE", ""},    {"004", "10000000004", "DITTA QUATTRO", ""},
    {"005", "10000000001", "DITTA CINQUE", ""},
};
const Company AGENTS[] = {
    {"011", "20000000011", "AGENTE UNO", "001"},    {"012", "20000000012", "AGENTE DUE", "002"},
    {"013", "20000000013", "AGENTE TRE", "003"},    {"014", "20000000014", "AGENTE QUATTRO", "004"},
    {"015", "20000000015", "AGENTE CINQUE", "005"},
};
// Declaration 004 is not in the office until an import adds it.
const QStringList FIRST_OFFICE{QStringLiteral("001"), QStringLiteral("002"), QStringLiteral("003"),
                               QStringLiteral("005")};

const Company *companyOf(const QString &codazi)
{
    for (const Company &c : DECLARATIONS)
        if (codazi == QLatin1String(c.codazi))
            return &c;
    for (const Company &c : AGENTS)
        if (codazi == QLatin1String(c.codazi))
            return &c;
    return nullptr;
}

// Every company's rows carry amounts and a period of their own, so that a row twice in a file
// shows as a value twice.
int companyNumber(const QString &codazi)
{
    return codazi.toInt() > 10 ? codazi.toInt() - 5 : codazi.toInt();
}
QString employeePayee(const QString &codazi, int k)
{
    return QStringLiteral("EMP%1%2XA01H501Z").arg(codazi).arg(k);
}
QString feePayee(const QString &codazi)
{
    return QStringLiteral("FEE%1%2XA01H501Z").arg(codazi).arg(1);
}
QString periodOf(const QString &codazi)
{
    return QStringLiteral("%1").arg(companyNumber(codazi), 2, 10, QLatin1Char('0')) +
           QStringLiteral("2006");
}

// The company's fiscal code as the office holds it now (corrected, or changed on the cover page),
// the export's otherwise: the payroll program is kept in step with the office.
QString currentCode(const QString &codazi)
{
    const Company *c = companyOf(codazi);
    const bool declaration = c && !*c->presenter;
    const QVariant held = DATABASE.scalar(
        declaration ? QStringLiteral("SELECT CFD FROM FRONTESPIZIO WHERE CODAZI = ?")
                    : QStringLiteral("SELECT CFS FROM ANAGSOSTITUTI WHERE CODAZI = ? ORDER BY CFS"),
        {codazi});
    if (held.isValid() && !held.isNull() && !held.toString().trimmed().isEmpty())
        return held.toString().trimmed();
    return c ? QString::fromLatin1(c->cf) : QString();
}

// The export files of one import: declarations, each with the agents it presents there.
struct Export
{
    QList<ExportRecord> covers, agents, payees, freelances, fees, stLines;
    QList<Certification> certifications;

    void addRows(const QString &codazi, const QString &cfd, const QString &cfs)
    {
        const int n = companyNumber(codazi);
        for (int k = 1; k <= 2; ++k) {
            payees << payee(codazi, employeePayee(codazi, k), QStringLiteral("COGNOME"));
            certifications << certification(codazi, cfd, cfs, employeePayee(codazi, k),
                                            1000 * n + k);
        }
        freelances << freelance(feePayee(codazi), QStringLiteral("PARCELLA"));
        fees << fee(codazi, cfd, cfs, feePayee(codazi), 100 * n + 1);
        stLines << stLine(codazi, cfd, cfs, periodOf(codazi), 10 * n);
    }

    // The declaration with its own agent, and `extra` presented by it as well when given.
    void addDeclaration(const QString &codazi, const QString &extra = {})
    {
        const Company *d = companyOf(codazi);
        const QString cfd = currentCode(codazi);
        covers << coverPage(codazi, cfd, QString::fromLatin1(d->name));
        addRows(codazi, cfd, cfd);
        for (const Company &a : AGENTS) {
            const QString code = QString::fromLatin1(a.codazi);
            if (codazi != QLatin1String(a.presenter) && code != extra)
                continue;
            agents << agent(code, currentCode(code), codazi);
            addRows(code, cfd, currentCode(code));
        }
    }

    void write(const QString &folder) const
    {
        for (const QString &name : exportFiles(folder))
            QFile::remove(folder + QLatin1Char('/') + name);
        writeExportFile(folder, payroll::FRONTE, covers);
        writeExportFile(folder, payroll::SOSTITUT, agents);
        writeExportFile(folder, payroll::ANAGPERC, payees);
        writeExportFile(folder, payroll::ANAGPARC, freelances);
        writeCertifications(folder, certifications);
        writeExportFile(folder, payroll::PARCELLE, fees);
        writeExportFile(folder, payroll::QUADST, stLines);
    }
};

enum class Kind {
    FullImport,    // a: declaration, b: another declaration's agent it presents too, or none
    Selective,     // a: declaration, b: the company chosen (a, or an agent a presents), section
    AgentStore,    // a: agent, b: the declaration that presents it from now on
    AgentCode,     // a: agent, b: its new fiscal code
    AgentDelete,   // a: agent
    CoverDelete,   // a: declaration
    CoverCode,     // a: declaration, b: its new fiscal code
    Merge,         // a: the absorbing declaration, b: the branch
    PayeeDelete,   // a: the payee's company, b: the payee
    ReloadReplace, // a: the declarations of the file, by comma; each loaded over itself
    ReloadAppend,  // a: declaration, written, deleted and loaded back, its rows appended
};
constexpr int KINDS = 11;

struct Step
{
    Kind kind;
    QString a, b;
    payroll::Section section = payroll::Section::Employees;

    std::string text() const
    {
        static const char *const names[] = {
            "full import of",    "selective run of",  "agent store of",     "agent code change",
            "agent deletion of", "cover deletion of", "cover code change",  "merge into",
            "payee deletion of", "reload replacing",  "reload appending to"};
        static const char *const sections[] = {"employees", "self-employed", "section ST"};
        QString t = QString::fromLatin1(names[int(kind)]) + u' ' + a;
        if (!b.isEmpty())
            t += (kind == Kind::Merge ? QStringLiteral(" of ") : QStringLiteral(" / ")) + b;
        if (kind == Kind::Selective)
            t += QStringLiteral(" / ") + QLatin1String(sections[int(section)]);
        return t.toStdString();
    }
};

// Answers every box with its first button, as a clerk who reads and goes on.
class Clerk : public platform::Dialogs
{
public:
    Clerk() { platform::setDialogs(this); }
    ~Clerk() override { platform::setDialogs(nullptr); }
    int message(const QString &, const QString &, int, int buttons) override
    {
        const int choice = buttons & 7;
        return choice == platform::vbYesNo || choice == platform::vbYesNoCancel ? platform::vbYes
                                                                                : platform::vbOK;
    }
    QString input(const QString &, const QString &, const QString &text) override { return text; }
};

struct Declaration
{
    QString codazi, cfd;
};

// A row of a file, or of the tables, by what identifies it: fiscal code of its declaration, kind,
// what it names (a payee, a period) and an amount of its own.
using Tally = std::map<QString, int>;

QString amountKey(const QString &text)
{
    QString t = text.trimmed();
    t.replace(u',', u'.');
    return QString::number(qRound64(t.toDouble()));
}

class RowWalk : public WrittenOffice
{
protected:
    void SetUp() override
    {
        WrittenOffice::SetUp();
        skipped = qEnvironmentVariable("TX_ROW_WALK_SKIP");
    }

    // The office of four declarations, made once and copied for every walk.
    void freshOffice()
    {
        static QTemporaryDir kept;
        static QString prepared;
        closeTables();
        CHIUDIDATABASE();
        QFile::remove(office.yearDatabase());
        const auto open = [this] {
            office.openYearDatabase();
            // The walk keeps nothing past its run: its writes need not wait for the disk.
            DATABASE.execute(QStringLiteral("PRAGMA synchronous = OFF"));
            openKeyedTables();
        };
        if (!prepared.isEmpty()) {
            ASSERT_TRUE(QFile::copy(prepared, office.yearDatabase()));
            open();
            return;
        }
        open();
        Export all;
        for (const QString &d : FIRST_OFFICE)
            all.addDeclaration(d);
        all.write(office.archive());
        payroll::FullImport import(DATABASE, office.archive());
        ASSERT_EQ(import.problems(), QStringList());
        payroll::ImportListener quiet;
        import.run(quiet);
        for (const QString &d : FIRST_OFFICE) {
            branch::SxTotals sx;
            sx.row001[0] = 500 + d.toInt();
            sx.rows[0][2] = 50 + d.toInt();
            const QString cfd = cover::fiscalKey(currentCode(d));
            branch::foldSx(DATABASE, sx, d, cfd);
            setSectionSxFlags(DATABASE, d, cfd);
        }
        closeTables();
        CHIUDIDATABASE();
        prepared = kept.path() + QStringLiteral("/office.mdb");
        ASSERT_TRUE(QFile::copy(office.yearDatabase(), prepared));
        open();
    }

    static QList<Declaration> declarations()
    {
        QList<Declaration> all;
        db::Recordset rs = DATABASE.openQuery(
            QStringLiteral("SELECT CODAZI, CFD FROM FRONTESPIZIO ORDER BY CODAZI, CFD"));
        for (; !rs.eof(); rs.moveNext())
            all.append({rs.text(QStringLiteral("CODAZI")), rs.text(QStringLiteral("CFD"))});
        rs.close();
        return all;
    }

    // The agents of the registry: company code, fiscal code, presenting company code.
    static QList<QStringList> agents()
    {
        QList<QStringList> all;
        db::Recordset rs = DATABASE.openQuery(
            QStringLiteral("SELECT CODAZI, CFS, ASOST_10 FROM ANAGSOSTITUTI ORDER BY CODAZI, CFS"));
        for (; !rs.eof(); rs.moveNext())
            all.append({rs.text(QStringLiteral("CODAZI")), rs.text(QStringLiteral("CFS")),
                        rs.text(QStringLiteral("ASOST_10"))});
        rs.close();
        return all;
    }

    static QString cfdOf(const QString &codazi)
    {
        return DATABASE
            .scalar(QStringLiteral("SELECT CFD FROM FRONTESPIZIO WHERE CODAZI = ? ORDER BY CFD"),
                    {codazi})
            .toString();
    }
    static QString presenterOf(const QString &agentCode)
    {
        return DATABASE
            .scalar(QStringLiteral("SELECT ASOST_10 FROM ANAGSOSTITUTI WHERE CODAZI = ? ORDER BY "
                                   "CFS"),
                    {agentCode})
            .toString();
    }

    // ---- the steps ---------------------------------------------------------------------------

    // A step the walk draws from the office as it stands.
    Step draw(std::mt19937 &random)
    {
        const auto pick = [&random](const auto &list) {
            return *(std::begin(list) + random() % std::size(list));
        };
        QStringList held, all{QStringLiteral("001"), QStringLiteral("002"), QStringLiteral("003"),
                              QStringLiteral("004"), QStringLiteral("005")};
        for (const Declaration &d : declarations())
            held << d.codazi;
        QStringList agentCodes;
        for (const QStringList &a : agents())
            agentCodes << a[0];
        for (;;) {
            const Kind kind = Kind(random() % KINDS);
            switch (kind) {
            case Kind::FullImport: {
                QString extra;
                if (random() % 2)
                    extra = QString::fromLatin1(pick(AGENTS).codazi);
                const QString d = pick(all);
                if (companyOf(extra) && d == QLatin1String(companyOf(extra)->presenter))
                    extra.clear();
                return {kind, d, extra};
            }
            case Kind::Selective: {
                const QString d = pick(all);
                const QString chosen = random() % 2 ? d : QString::fromLatin1(pick(AGENTS).codazi);
                return {kind, d, chosen, payroll::Section(random() % 3)};
            }
            case Kind::AgentStore:
                if (agentCodes.isEmpty() || held.isEmpty())
                    continue;
                return {kind, pick(agentCodes), pick(held)};
            case Kind::AgentCode:
                if (agentCodes.isEmpty())
                    continue;
                return {
                    kind, pick(agentCodes),
                    QStringLiteral("3%1").arg(random() % 10000000000ULL, 10, 10, QLatin1Char('0'))};
            case Kind::AgentDelete:
                if (agentCodes.isEmpty())
                    continue;
                return {kind, pick(agentCodes), {}};
            case Kind::CoverDelete:
                if (held.isEmpty())
                    continue;
                return {kind, pick(held), {}};
            case Kind::CoverCode:
                if (held.isEmpty())
                    continue;
                return {
                    kind, pick(held),
                    QStringLiteral("4%1").arg(random() % 10000000000ULL, 10, 10, QLatin1Char('0'))};
            case Kind::Merge: {
                if (held.size() < 2)
                    continue;
                const QString into = pick(held);
                const QString branch = pick(held);
                if (into == branch)
                    continue;
                return {kind, into, branch};
            }
            case Kind::PayeeDelete: {
                QStringList payees;
                db::Recordset rs = DATABASE.openQuery(
                    QStringLiteral("SELECT CODAZI, CFP FROM PERCETTORI ORDER BY CODAZI, CFP"));
                for (; !rs.eof(); rs.moveNext())
                    payees << rs.text(QStringLiteral("CODAZI")) + u' ' +
                                  rs.text(QStringLiteral("CFP")).trimmed();
                rs.close();
                if (payees.isEmpty())
                    continue;
                const QString p = pick(payees);
                return {kind, p.left(3), p.mid(4)};
            }
            case Kind::ReloadReplace: {
                QStringList chosen;
                for (const QString &d : held)
                    if (random() % 2)
                        chosen << d;
                if (chosen.isEmpty())
                    continue;
                return {kind, chosen.join(u','), {}};
            }
            case Kind::ReloadAppend:
                if (held.isEmpty())
                    continue;
                return {kind, pick(held), {}};
            }
        }
    }

    // The declarations whose rows the step may change: those it names, and those presenting the
    // agents it works on.
    QStringList targets(const Step &s)
    {
        QStringList t;
        switch (s.kind) {
        case Kind::FullImport:
            t << s.a;
            for (const Company &a : AGENTS)
                if (s.a == QLatin1String(a.presenter) || s.b == QLatin1String(a.codazi))
                    t << presenterOf(QString::fromLatin1(a.codazi));
            break;
        case Kind::Selective:
            t << s.a << presenterOf(s.b);
            break;
        case Kind::AgentStore:
            t << s.b << presenterOf(s.a);
            break;
        case Kind::AgentCode:
        case Kind::AgentDelete:
            t << presenterOf(s.a);
            break;
        case Kind::PayeeDelete:
            t << s.a << presenterOf(s.a);
            break;
        case Kind::ReloadReplace:
            t = s.a.split(u',');
            break;
        default:
            t << s.a << s.b;
        }
        return t;
    }

    // Runs the step as its program runs it; a step the program refuses leaves the office as it
    // was, and says so.
    QString apply(const Step &s)
    {
        try {
            switch (s.kind) {
            case Kind::FullImport: {
                Export e;
                e.addDeclaration(s.a, s.b);
                e.write(office.archive());
                payroll::FullImport import(DATABASE, office.archive());
                if (!import.problems().isEmpty())
                    return QStringLiteral("refused: ") + import.problems().join(u' ');
                payroll::ImportListener quiet;
                import.run(quiet);
                return {};
            }
            case Kind::Selective:
                return selective(s);
            case Kind::AgentStore: {
                // What the agent registry's store writes: the presenting company, and the
                // counters and marks of the declarations the agent leaves and joins.
                const QString before = presenterOf(s.a);
                db::Transaction transaction(DATABASE);
                DATABASE.execute(
                    QStringLiteral("UPDATE ANAGSOSTITUTI SET ASOST_10 = ? WHERE CODAZI = ?"),
                    {s.b, s.a});
                payeecount::agentMoved(DATABASE, before, s.b);
                transaction.commit();
                return {};
            }
            case Kind::AgentCode: {
                const QString cfs = DATABASE
                                        .scalar(QStringLiteral("SELECT CFS FROM ANAGSOSTITUTI "
                                                               "WHERE CODAZI = ? ORDER BY CFS"),
                                                {s.a})
                                        .toString();
                const QString presenter = cfdOf(presenterOf(s.a));
                if (presenter.isEmpty())
                    return QStringLiteral("refused: no cover page presents the agent");
                registries::changeAgentFiscalCode(DATABASE, s.a, cfs, presenter,
                                                  cover::fiscalKey(s.b));
                return {};
            }
            case Kind::AgentDelete:
                registries::deleteAgent(
                    DATABASE, s.a,
                    DATABASE
                        .scalar(QStringLiteral("SELECT CFS FROM ANAGSOSTITUTI WHERE CODAZI = ? "
                                               "ORDER BY CFS"),
                                {s.a})
                        .toString());
                return {};
            case Kind::CoverDelete:
                cover::deleteDeclaration(DATABASE, s.a, cfdOf(s.a));
                return {};
            case Kind::CoverCode:
                cover::CAMBIACF(DATABASE, s.a, cfdOf(s.a), cover::fiscalKey(s.b));
                return {};
            case Kind::Merge: {
                const branch::CompanyKey into{s.a, cfdOf(s.a)}, from{s.b, cfdOf(s.b)};
                const QString clash = branch::companyCodeClash(DATABASE, into, {from});
                if (!clash.isEmpty())
                    return QStringLiteral("refused: ") + clash;
                branch::SxTotals totals;
                branch::mergeBranches(DATABASE, into, {from}, totals);
                return {};
            }
            case Kind::PayeeDelete: {
                const bool agent = !presenterOf(s.a).isEmpty();
                const QString declarant = agent ? presenterOf(s.a) : s.a;
                const QString cfd = cfdOf(declarant);
                const QString cfs =
                    agent ? DATABASE
                                .scalar(QStringLiteral("SELECT CFS FROM ANAGSOSTITUTI WHERE "
                                                       "CODAZI = ? ORDER BY CFS"),
                                        {s.a})
                                .toString()
                          : cfd;
                registries::deletePayee(DATABASE, {s.a, cfd, cfs}, s.b, declarant);
                return {};
            }
            case Kind::ReloadReplace:
                return reload(s.a.split(u','), false);
            case Kind::ReloadAppend:
                return reload({s.a}, true);
            }
        } catch (const std::exception &e) {
            return QStringLiteral("refused: ") + QString::fromUtf8(e.what());
        }
        return {};
    }

    QString selective(const Step &s)
    {
        const bool agentChosen = s.b != s.a;
        Export e;
        e.addDeclaration(s.a, agentChosen ? s.b : QString());
        e.write(office.archive());
        const Company *d = companyOf(s.a);
        payroll::Selection sel;
        sel.CODAZISEL = sel.CODAZISOST = s.b;
        sel.CODAZIDICH = s.a;
        sel.CFDDICH = cover::fiscalKey(currentCode(s.a));
        sel.CFSSOST = agentChosen ? cover::fiscalKey(currentCode(s.b)) : sel.CFDDICH;
        sel.COGNODENDICH = QString::fromLatin1(d->name);
        sel.COGNODENSOST = QString::fromLatin1(companyOf(s.b)->name);
        sel.section = s.section;
        if (s.section == payroll::Section::Employees)
            sel.payees = {employeePayee(s.b, 1), employeePayee(s.b, 2)};
        else if (s.section == payroll::Section::SelfEmployed)
            sel.payees = {feePayee(s.b)};
        if (!payroll::selectionProblem(sel).isEmpty())
            return QStringLiteral("refused: ") + payroll::selectionProblem(sel);
        payroll::SelectiveImport run(DATABASE, office.archive());
        const QStringList problems = run.problems(sel);
        if (!problems.isEmpty())
            return QStringLiteral("refused: ") + problems.join(u' ');
        run.run(sel);
        return {};
    }

    static QString listLine(const QString &codazi)
    {
        const QString name = DATABASE
                                 .scalar(QStringLiteral("SELECT FR_3 FROM FRONTESPIZIO WHERE "
                                                        "CODAZI = ? ORDER BY CFD"),
                                         {codazi})
                                 .toString();
        return codazi + u' ' + cf16(cfdOf(codazi).trimmed()) + u' ' + name;
    }

    // The declarations written to a telematic file by the run and loaded from it again, each
    // under its own company code: over what it holds, or appended after its deletion.
    QString reload(const QStringList &codes, bool append)
    {
        QStringList lines;
        for (const QString &c : codes)
            lines << listLine(c);
        QDir(office.root() + QStringLiteral("/invii")).removeRecursively();
        const QString path = writeDeclarations(lines);
        closeTables();
        if (append)
            cover::deleteDeclaration(DATABASE, codes[0], cfdOf(codes[0]));
        reload::IntakeState state = reload::beginLoad(DATABASE);
        reload::stageFiles(DATABASE, {reload::readChecked(path)}, state, true);
        QStringList refused;
        for (const reload::ListedDeclaration &listed :
             reload::listDeclarations(DATABASE, state.staged.get())) {
            // The clerk types the company code of the declaration the line names.
            const QString cfd = reload::lineFiscalCode(listed.line);
            QString code;
            for (const QString &c : codes) {
                const Company *d = companyOf(c);
                if (cover::fiscalKey(currentCodeOrWritten(c, lines)) == cfd &&
                    listed.line.contains(QLatin1String(d->name)))
                    code = c;
            }
            if (code.isEmpty())
                return QStringLiteral("no company code for the line ") + listed.line;
            reload::LoadContext context;
            context.intake = state.staged;
            context.CODAZICARICO = code;
            context.CFDCARICO = cfd;
            context.listLine = listed.line;
            context.rows = listed.rows;
            context.Check1 = context.Check2 = context.Check3 = append;
            context.Check4 = !append;
            try {
                reload::RICARICAMOD770(DATABASE, context);
            } catch (const reload::LoadFailed &e) {
                refused << e.text;
            }
        }
        openKeyedTables();
        return refused.isEmpty() ? QString() : QStringLiteral("refused: ") + refused.join(u' ');
    }

    // The fiscal code a declaration was written with: its line's.
    static QString currentCodeOrWritten(const QString &codazi, const QStringList &lines)
    {
        for (const QString &l : lines)
            if (l.startsWith(codazi + u' '))
                return l.mid(4, 16).trimmed();
        return {};
    }

    // ---- the checks --------------------------------------------------------------------------

    bool checking(char check) const { return !skipped.contains(QLatin1Char(check)); }

    // The rows a declaration holds: its own company code's and those of the agents it presents,
    // under its fiscal code, every column, in order.
    static QStringList heldRows(const Declaration &d)
    {
        QStringList rows;
        for (const char *table : {"QUADROLDIP1", "QUADROLDIP2", "QUADROLDIP3", "QUADROLDIP4",
                                  "QUADROLAUT", "QUADROST", "QUADROSX"}) {
            db::Recordset rs = DATABASE.openQuery(
                QStringLiteral("SELECT * FROM %1 WHERE CFD = ? AND (CODAZI = ? OR CODAZI IN "
                               "(SELECT CODAZI FROM ANAGSOSTITUTI WHERE ASOST_10 = ?))")
                    .arg(QLatin1String(table)),
                {d.cfd, d.codazi, d.codazi});
            for (; !rs.eof(); rs.moveNext()) {
                QStringList fields{QLatin1String(table)};
                for (const QString &name : rs.fieldNames())
                    fields << db::textOf(rs.value(name));
                rows << fields.join(u'|');
            }
            rs.close();
        }
        rows.sort();
        return rows;
    }

    QMap<QString, QStringList> heldByDeclaration()
    {
        QMap<QString, QStringList> held;
        for (const Declaration &d : declarations())
            held[d.codazi + u' ' + d.cfd] = heldRows(d);
        return held;
    }

    // What a declaration's run stages and names.
    struct Run
    {
        QStringList records, named;
    };
    Run runOf(const Declaration &d)
    {
        openKeyedTables();
        stage(PartChoices{true, true, true, true, true, 1}, line(d.codazi, d.cfd.trimmed()));
        return {staged(), CERTIFICATIESCLUSI};
    }

    static QString slotKey(const QString &cfd, const char *kind, const QString &item,
                           const QString &amount)
    {
        return cfd.trimmed() + u' ' + QLatin1String(kind) + u' ' + item.trimmed() + u' ' +
               amountKey(amount);
    }

    // Every certification, fee and section ST line a file carries, each as slotKey: a
    // certification by its payee and income, a fee by its payee and gross amount, a section ST
    // line by its amount withheld alone.
    static QStringList carried(const QString &cfd, const QStringList &records)
    {
        static const QRegularExpression income(QStringLiteral("^DB\\d{3}001$"));
        static const QRegularExpression feePayee(QStringLiteral("^AU\\d{3}001$"));
        static const QRegularExpression gross(QStringLiteral("^AU\\d{3}021$"));
        static const QRegularExpression withheld(QStringLiteral("^ST0(0[2-9]|1[0-3])002$"));
        QStringList keys;
        QMap<QString, QString> payees; // of the fee modules, by module number
        for (const QString &r : records) {
            const QString module = field(r, 18, 8);
            for (const Slot &s : slotsOf(r)) {
                if (s.value.startsWith(u'+'))
                    continue;
                if (r.startsWith(u'G') && income.match(s.code).hasMatch())
                    keys << slotKey(cfd, "G", field(r, 30, 16), s.value);
                else if (r.startsWith(u'H') && feePayee.match(s.code).hasMatch())
                    payees[module] = s.value;
                else if (r.startsWith(u'H') && gross.match(s.code).hasMatch())
                    keys << slotKey(cfd, "H", payees.value(module), s.value);
                else if (r.startsWith(u'E') && withheld.match(s.code).hasMatch())
                    keys << slotKey(cfd, "E", {}, s.value);
            }
        }
        return keys;
    }

    // A row of the tables: as a file carries it (slotKey), as a run names it (declarant's fiscal
    // code, kind, item), and the company code it is under.
    struct TableRow
    {
        QString carried, named, codazi;
    };
    static QList<TableRow> tableRows()
    {
        struct Table
        {
            const char *table, *kind, *item, *amount;
        };
        const Table tables[] = {{"QUADROLDIP1", "G", "CFP", "LDIP1_1"},
                                {"QUADROLAUT", "H", "CFP", "LAUT_4"},
                                {"QUADROST", "E", "ST_1", "ST_2"}};
        QList<TableRow> rows;
        for (const Table &t : tables) {
            db::Recordset rs = DATABASE.openQuery(
                QStringLiteral("SELECT CODAZI, CFD, %2 AS ITEM, %3 AS AMOUNT "
                               "FROM %1 ORDER BY CODAZI, CFD, ITEM")
                    .arg(QLatin1String(t.table), QLatin1String(t.item), QLatin1String(t.amount)));
            for (; !rs.eof(); rs.moveNext()) {
                const QString cfd = rs.text(QStringLiteral("CFD"));
                const QString item = rs.text(QStringLiteral("ITEM"));
                const bool stLine = *t.kind == 'E';
                rows.append({slotKey(cfd, t.kind, stLine ? QString() : item,
                                     rs.text(QStringLiteral("AMOUNT"))),
                             cfd.trimmed() + u' ' + QLatin1String(t.kind) + u' ' + item.trimmed(),
                             rs.text(QStringLiteral("CODAZI"))});
            }
            rs.close();
        }
        return rows;
    }

    // A left-out line as the kind and item of slotKey and the company code of the row.
    static std::pair<QString, QString> namedRow(const QString &line)
    {
        QString cfd = line.mid(4, 16).trimmed();
        // A row under a fiscal code no cover page has names that code in its reason.
        static const QRegularExpression former(
            QStringLiteral("codice fiscale dichiarante senza frontespizio (\\S+) "));
        if (const auto m = former.match(line); m.hasMatch())
            cfd = m.captured(1);
        const QString rest = line.mid(21);
        const std::pair<const char *, const char *> kinds[] = {
            {"Lav.Dip.", "G"}, {"Lav.Aut.", "H"}, {"Quadro ST", "E"}};
        for (const auto &[words, kind] : kinds) {
            if (!rest.startsWith(QLatin1String(words)))
                continue;
            const QString after = rest.mid(qsizetype(qstrlen(words)) + 1);
            const QString item = after.left(16).trimmed();
            const QString reason = after.mid(17);
            static const QRegularExpression company(QStringLiteral("^ditta (\\d{3}): "));
            const auto m = company.match(reason);
            return {cfd + u' ' + QLatin1String(kind) + u' ' + item,
                    m.hasMatch() ? m.captured(1) : line.left(3)};
        }
        return {};
    }

    // The faults the office shows now, one line each; `held` the rows the declarations held
    // before the step, `targeted` those the step may change.
    QStringList faults(const QMap<QString, QStringList> &held, const QStringList &targeted)
    {
        QStringList found;
        Tally inFiles;
        std::map<QString, int> named; // "cfd kind item|codazi"
        for (const Declaration &d : declarations()) {
            const QString who = d.codazi + u' ' + d.cfd.trimmed();
            const Run run = runOf(d);
            const QStringList keys = carried(d.cfd, run.records);
            Tally once;
            for (const QString &k : keys)
                if (++once[k] == 2 && checking('a'))
                    found << QStringLiteral("(a) %1: twice in its file: %2").arg(who, k);
            for (const QString &k : keys)
                ++inFiles[k];
            for (const QString &l : run.named) {
                const auto [key, codazi] = namedRow(l);
                if (!key.isEmpty())
                    ++named[key + u'|' + codazi];
            }
            if (checking('d')) {
                QSet<QString> g, h;
                bool e = false, f = false;
                for (const QString &r : run.records) {
                    if (r.startsWith(u'G'))
                        g.insert(field(r, 18, 8));
                    else if (r.startsWith(u'H'))
                        h.insert(field(r, 18, 8));
                    e = e || r.startsWith(u'E');
                    f = f || r.startsWith(u'F');
                }
                const QVariantMap cover =
                    rowsOf(DATABASE, QStringLiteral("FRONTESPIZIO"),
                           QStringLiteral("CODAZI = ? AND CFD = ?"), {d.codazi, d.cfd})
                        .value(0);
                // A blank field is written as nothing: as a zero, or a mark not set.
                const auto expect = [&](const auto &fields, const QString &value) {
                    for (const char *f : fields)
                        if (QString stored = cover.value(QLatin1String(f)).toString().trimmed();
                            (stored.isEmpty() ? QStringLiteral("0") : stored) != value)
                            found << QStringLiteral("(d) %1: %2 is %3, its file carries %4")
                                         .arg(who, QLatin1String(f),
                                              cover.value(QLatin1String(f)).toString(), value);
                };
                expect(payeecount::EMPLOYEE_COUNTERS, QString::number(g.size()));
                expect(payeecount::SELF_EMPLOYMENT_COUNTERS, QString::number(h.size()));
                expect(SECTION_ST_FLAGS, e ? QStringLiteral("1") : QStringLiteral("0"));
                expect(SECTION_SX_FLAGS, f ? QStringLiteral("1") : QStringLiteral("0"));
            }
            if (checking('c') && !targeted.contains(d.codazi) &&
                held.contains(d.codazi + u' ' + d.cfd) &&
                held.value(d.codazi + u' ' + d.cfd) != heldRows(d))
                found << QStringLiteral("(c) %1: its rows changed by a step on another").arg(who);
        }
        if (checking('c'))
            for (auto it = held.begin(); it != held.end(); ++it)
                if (!targeted.contains(it.key().left(3)) &&
                    !DATABASE
                         .scalar(QStringLiteral("SELECT COUNT(*) FROM FRONTESPIZIO WHERE CODAZI "
                                                "= ? AND CFD = ?"),
                                 {it.key().left(3), it.key().mid(4)})
                         .toBool())
                    found << QStringLiteral("(c) %1: gone by a step on another").arg(it.key());
        if (checking('b'))
            for (const TableRow &row : tableRows()) {
                auto file = inFiles.find(row.carried);
                if (file != inFiles.end() && file->second > 0) {
                    --file->second;
                    continue;
                }
                auto name = named.find(row.named + u'|' + row.codazi);
                if (name != named.end() && name->second > 0) {
                    --name->second;
                    continue;
                }
                found << QStringLiteral("(b) out of sight: %1 under company %2")
                             .arg(row.named, row.codazi);
            }
        if (checking('e')) {
            QStringList lines;
            for (const Declaration &d : declarations())
                lines << line(d.codazi, d.cfd.trimmed());
            openKeyedTables();
            stage(PartChoices{true, true, true, true, true, 1}, lines);
            Tally b;
            for (const QString &r : staged())
                if (r.startsWith(u'B') && ++b[field(r, 2, 16)] == 2)
                    found << QStringLiteral("(e) two records B of %1 in one file")
                                 .arg(field(r, 2, 16).trimmed());
        }
        return found;
    }

    // Walks the steps from a fresh office; false with the failure reported when a check fails.
    // The steps come from `random` when `fixed` is empty.
    bool walk(const QString &title, QList<Step> fixed, std::mt19937 *random, int length,
              bool verbose, bool brief = false)
    {
        freshOffice();
        if (HasFatalFailure())
            return false;
        QList<Step> done;
        QStringList notes;
        QStringList found = faults(heldByDeclaration(), {});
        const int steps = fixed.isEmpty() ? length : int(fixed.size());
        for (int i = 0; i < steps && found.isEmpty(); ++i) {
            const Step s = fixed.isEmpty() ? draw(*random) : fixed[i];
            const QMap<QString, QStringList> held = heldByDeclaration();
            const QStringList targeted = targets(s);
            const QString note = apply(s);
            openKeyedTables();
            done << s;
            notes << note;
            if (verbose)
                std::cout << "  " << s.text() << (note.isEmpty() ? "" : "  [") << note.toStdString()
                          << (note.isEmpty() ? "" : "]") << std::endl;
            found =
                faults(held, note.startsWith(QLatin1String("refused")) ? QStringList() : targeted);
        }
        if (found.isEmpty())
            return true;
        std::string steps_;
        for (int i = 0; i < done.size(); ++i)
            steps_ += "\n  " + std::to_string(i + 1) + ". " + done[i].text() +
                      (notes[i].isEmpty() ? "" : "  [" + notes[i].left(160).toStdString() + "]");
        if (brief)
            ADD_FAILURE() << title.toStdString() << ": " << done.last().text() << ": "
                          << found.first().toStdString();
        else
            ADD_FAILURE() << title.toStdString() << ", steps:" << steps_ << "\nfails:\n  "
                          << found.mid(0, 12).join(QStringLiteral("\n  ")).toStdString();
        return false;
    }

    QString skipped;
    Clerk clerk;
};

TEST_F(RowWalk, EveryOrderOfTheStepsKeepsEachRowOnceAndInSight)
{
    const int sequences = qEnvironmentVariableIsSet("TX_ROW_WALK_SEQUENCES")
                              ? qEnvironmentVariableIntValue("TX_ROW_WALK_SEQUENCES")
                              : 200;
    const bool one = qEnvironmentVariableIsSet("TX_ROW_WALK_SEED");
    const unsigned first = one ? unsigned(qEnvironmentVariableIntValue("TX_ROW_WALK_SEED")) : 1;
    int failed = 0;
    for (unsigned seed = first; seed < first + (one ? 1u : unsigned(sequences)); ++seed) {
        std::mt19937 random(seed);
        const int length = 3 + int(random() % 6);
        if (one)
            std::cout << "seed " << seed << ":" << std::endl;
        // The first few failures in full, the others one line each.
        if (!walk(QStringLiteral("seed %1 (TX_ROW_WALK_SEED=%1)").arg(seed), {}, &random, length,
                  one, failed >= 5))
            ++failed;
    }
}

} // namespace

// Orders the walk found failing, each on its own.
class RowWalkOrder : public RowWalk
{
protected:
    void walkSteps(const QList<Step> &steps)
    {
        walk(QString::fromUtf8(::testing::UnitTest::GetInstance()->current_test_info()->name()),
             steps, nullptr, 0, false);
    }
};

// Agent 015 moved from 005 to 002 by a selective run leaves its rows under 005's fiscal code; the
// merge of 002 into 003 moves only those under 002's.
TEST_F(RowWalkOrder, AMergeMovesAnAgentsRowsUnderTheBranchsFiscalCodeAlone)
{
    walkSteps({{Kind::Selective, "002", "015", payroll::Section::SelfEmployed},
               {Kind::Merge, "003", "002"}});
}

// Two declarations of one fiscal code written to one file and loaded back each over itself.
TEST_F(RowWalkOrder, AReloadKeepsTwoDeclarationsOfOneFiscalCodeApart)
{
    walkSteps({{Kind::ReloadReplace, "001,005", {}},
               {Kind::Selective, "001", "015", payroll::Section::SectionST}});
}

// Agent 011 moved from 001 to 002 by the full import of 002, which then takes another fiscal code
// and is merged into 005, of 001's code: the agent's rows it left under that code and those the
// merge brings.
TEST_F(RowWalkOrder, AMergeIntoTheCodeAnAgentLeftRowsUnderHoldsThemOnce)
{
    walkSteps({{Kind::FullImport, "002", "011"},
               {Kind::CoverCode, "002", "41112324221"},
               {Kind::Merge, "005", "002"}});
}

// Declaration 001 written, deleted and loaded back: its agent 011 comes back under the first free
// company code; a selective run of 011's section ST then brings the agent under its own code.
TEST_F(RowWalkOrder, AnAgentReloadedUnderAnotherCodeAndImportedAgainHoldsItsLineOnce)
{
    walkSteps({{Kind::ReloadAppend, "001", {}},
               {Kind::Selective, "001", "011", payroll::Section::SectionST}});
}

// Declaration 002 loaded back: its agent 012 comes back under the first free company code. 003
// then presents 012 by its own code and is merged into 002: the merge brings the agent's rows
// under its code, which replace those of the same agent under the other.
TEST_F(RowWalkOrder,
       AMergeBringingAnAgentTheAbsorbingDeclarationHasUnderAnotherCodeHoldsItsRowsOnce)
{
    walkSteps({{Kind::ReloadAppend, "002", {}},
               {Kind::FullImport, "003", "012"},
               {Kind::Merge, "002", "003"}});
}
