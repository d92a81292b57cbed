// The steps that delete, replace or move a declaration's rows, walked in seeded orders over a
// small office: four declarations, 001 and 005 of one fiscal code, each presenting an agent (002 a
// second one, of 002's own fiscal code, that certifies payees 002 certifies too), every company
// with employee certifications, fees and a section ST line, the declarants with section SX; two
// more agents come with exports that present them (one of a declarant's fiscal code, one of
// another agent's), and the merger year's agent of 002's fiscal code, certifying 002's payees and
// period, with 003's export; a sixth declaration holds section SX alone. Each step is the routine
// its program calls; the rows a clerk types go through the entry windows' stores. Now and then the
// clerk slips before changing a declarant's fiscal code: the code of an agent the declaration
// presents, then the change back, then the code meant. After every step:
//  (a) no declaration's file carries a certification, fee or section ST period twice, but where
//      the clerk kept both rows of that key under two company codes (or the file carried it twice
//      already); nor does a file of every declaration carry a payee or period certified by one
//      fiscal code (a declarant's or an agent's) under more of its declarations than the clerk
//      kept (or typed): a pair once kept is a fault beside a third that a later step brings
//      unasked;
//  (b) every certification and section row is carried by the file of a declaration of its fiscal
//      code or named by that declaration's run among the rows it leaves out (a copy whose
//      original stands is left out whole, named "copia della dichiarazione" of that original,
//      and never filed: a payee or period it and its original carry is one certification
//      whatever codes certify them; the rows of other companies under its code its run names);
//  (c) the rows a declaration holds (its own and its agents', under its fiscal code) are as they
//      were, unless the step worked on that declaration or on an agent it presents;
//  (d) each cover page's counters and section marks say what its file carries;
//  (e) a run of every declaration puts no two records B of one fiscal code in its file;
//  (f) every row found before the step is there still, unchanged but for SEQ, unless the step's
//      own rule (fate(), one place for every step) lets it go or says where it moved: for the
//      declarations the step works on too. A step deletes a row only where its own behaviour
//      deletes it, where it brings a row of the same key again under the same company code, or
//      where the clerk unticked it among the rows of one key met under two company codes: exactly
//      the unticked rows go (by their table and SEQ, a certification with its other parts), an
//      unticked row of an export is not imported and a ticked one is, and where the clerk
//      unticked every row a company code brings of a key, the rows of that code and key the step
//      would have replaced stay. The ticks as the window opens or as either button sets them
//      never empty a key: each key shown keeps a row. Every agent keeps its own fiscal code in
//      the registry: a step refused changes none, and a change of a declarant's code gives the
//      new one to the agents it presents under its code of before alone, never to an agent whose
//      code a slip gave the declarant;
//  (g) the clerk is asked once where rows of one key meet under two company codes, about exactly
//      the rows of those keys on either side (the rows of the same company code a step replaces
//      among the held ones, and the rows already in the archive an import brings within reach),
//      and never where none meet (a merge meets the branch's own rows with those of the
//      absorbing declaration's agent bearing the branch's fiscal code, and an agent's rows it
//      brings with those another declaration of the agent's code files as its own; an import
//      meets an agent's rows with those another declaration of the agent's fiscal code certifies
//      by it, a declaration's own rows with those of the agents of its code that another
//      declaration presents, and, with draw A, an agent's rows with those the agent left under
//      another declarant's fiscal code or under a code no cover page has, none of the export's
//      declarations' codes, which a full import or a selective run deletes no more); a merge
//      shows section SX where
//      a branch brings amounts to it, and a reloaded copy's merge where either side holds
//      amounts, rows met or not;
//  (h) the archive names each reloaded copy's original as the walk follows it on its own, never
//      reading the archive's record: the declaration it wrote the file from (a head office or a
//      real branch of one fiscal code; for a copy's file, that copy's original), which it names
//      where the reload asks; where that declaration no longer stands (deleted and loaded back,
//      or a file of it from another office), the lowest of its copies, which stands for it (R),
//      or none where no copy does, the load then no copy; the declaration that
//      absorbs the original, through a change of the
//      original's fiscal code; once the original is deleted, the lowest of its copies stands as
//      the declaration and the others are its copies); a merge's window opens with
//      every section SX and row ticked but a copy's beside its original, whatever their figures
//      (its section where the original's is counted, one copy's at most; its rows where the group
//      holds a row of the original or of an earlier copy of it; a copy outside the merge never
//      unticked), each line and
//      row telling whose copy it is as the walk does; once done, the absorbing declaration's
//      section SX holds, box by box, the sections left ticked, each added once;
//  (i) a merge answered with the ticks as its window opens, where a recorded copy whose original
//      stands takes part, files each certification, fee and section ST period of the declaration
//      holding the original's rows once, with that declaration's figures of now: its rows stand
//      as they were, no copy's row of a key it holds stands, and of a key only copies of the
//      original hold one copy's row stands (copies of one original count as one declaration);
//      section SX, left as it opened, adds every section but a copy's whose original's section
//      is counted (where the clerk left that out of a merge, the first copy's stands for it);
//  (j) no row the clerk typed is lost to an import: it goes only where the import's own
//      deletion takes it (the rows of a declaration the export brings again, and its agents'
//      under its fiscal code; the section and payees a selective run brings), where the import
//      brings its key again under its company code and declarant (or, under a code no cover page
//      has, beside a record of its key the clerk keeps), or where the clerk unticked it;
//  (k) a page of txsheetst held across an import or a reload stores nothing where the step took
//      its line away or wrote it anew: no line added, none written over;
//  (l) "Restano le righe di" never unticks the absorbing declaration's own section SX; pressed
//      for a copy whose original stands, where the rows shown hold some its file brought (not
//      only those of an agent the clerk moved to the copy), it keeps the copy's rows and unticks
//      only rows that were
//      its original's, as the walk follows where each row came from (those of the declaration
//      holding them; where a merge took the original into another declaration, only those that
//      came from it), or another copy's of the same original.
// The walk answers at random from its seed, as the clerk does in the window: the ticks as it
// opens (every row kept), as "Restano le nuove" or "Restano le esistenti" sets them, as "Restano
// le righe di" sets them for one of the declarations offered, or ticks of its own, then Conferma;
// or Annulla. Section SX of a merge is ticked line by line at random, or left as the window or
// the button set it. A merge takes one branch, or now and then two at once; after a copy is
// loaded, now and then the copy is merged with its original into a third declaration or into the
// original beside a real branch, after its original went into another declaration, or beside a
// real branch. An export holds one declaration, or now and then two of two fiscal codes, either
// first. Further draws, each from a stream of its own and named by a capital letter:
//  (C) one or two more copies of the same file loaded, and the copies merged together and with
//      their original (all into it, with it into a third declaration, alone into a third, one
//      after another, or the first absorbing the original and then the others);
//  (F) between a copy's loads and its merges, a fix typed in its original (section ST's amount
//      withheld, a box the merge window shows; a fee's withholding, one it does not), or the
//      original's corrected export imported again;
//  (N) a box of the declaration's section SX typed negative before its copy is loaded;
//  (P) "Restano le righe di" pressed for the copy, or for its original standing outside the run,
//      in a merge its original takes no part in (after it went into another declaration);
//  (R) the reload of a deleted declaration's own file answered with the copy standing for it;
//  (A) an agent moved to another presenter by the registry's store, rows typed for it first
//      under the presenter it leaves, which then takes another fiscal code, is merged into
//      another declaration or is deleted, then a full import; with it the walk holds a full
//      import to deleting an agent's rows under another declarant's code only where the clerk
//      unticks them, and under a code no cover page has only where the clerk unticks them or
//      keeps a record of their key brought under their company code, which replaces them: both
//      shown where the export brings their key again for the agent; a selective run of the
//      agent's section likewise;
//  (S) a page of txsheetst holding a line of a declaration, typed just before, across a full
//      import or a reload of it, a box typed, then stored.
// The suite's hundred seeds are walked in ten slices, tests of their own that ctest runs side by
// side. A failure names its seed and its steps; TX_ROW_WALK_SEED=<seed> walks that seed alone
// (in the first slice), printing each step and what the clerk chose, TX_ROW_WALK_SEQUENCES=<n>
// walks more seeds (TX_ROW_WALK_FIRST=<seed> the first of them), shared among the slices in
// order, TX_ROW_WALK_SKIP=<letters> leaves checks (small letters) and draws (capital letters)
// out while looking for another fault, in place of those LEFT_OUT names (a fault still open):
// TX_ROW_WALK_SKIP= walks every draw and makes every check. TX_ROW_WALK_VERBOSE=1 prints the
// steps of the named orders and what the clerk chose.

#include "agents/agent_cascades.h"
#include "branch/branch_merge.h"
#include "cascades.h"
#include "declaration_list.h"
#include "declaration_rows.h"
#include "empl/certification_store.h"
#include "freel/certification_store.h"
#include "intake.h"
#include "load.h"
#include "loaded_copies.h"
#include "once_per_payee.h"
#include "payee_counts.h"
#include "payees/payee_cascades.h"
#include "section_flags.h"
#include "selective_import.h"
#include "shared_fiscal_codes.h"
#include "st/quadrost_window.h"
#include "tests/support/choice_answers.h"
#include "ui/entry_box.h"
#include "work_list.h"
#include "work_list_queries.h"
#include "written_office.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <span>

namespace {

using namespace txtest;

// The checks (small letters) and draws (capital letters) the walk leaves out where
// TX_ROW_WALK_SKIP is not set: those that meet a fault still open. TX_ROW_WALK_SKIP= (empty)
// walks every draw and makes every check.
const char *const LEFT_OUT = "";

// Section SX's lines as the walk's clerk ticks them, one declaration's section at a time: each
// tick drawn from the seed.
void tickSxLines(rowchoice::Sx &sx, unsigned seed)
{
    std::mt19937 random(seed);
    for (rowchoice::SxLine &line : sx.lines)
        line.stays = random() % 2 == 0;
}
// The ticks a named order sets: the absorbing declaration's section alone, the branches' alone,
// every one.
void sxHeldAlone(rowchoice::Sx &sx)
{
    for (rowchoice::SxLine &line : sx.lines)
        line.stays = line.held;
}
void sxBranchesAlone(rowchoice::Sx &sx)
{
    for (rowchoice::SxLine &line : sx.lines)
        line.stays = !line.held;
}
void sxEvery(rowchoice::Sx &sx)
{
    for (rowchoice::SxLine &line : sx.lines)
        line.stays = true;
}

// A company of the payroll export: a declaration, or an agent and the declaration presenting it.
struct Company
{
    const char *codazi, *cf, *name, *presenter;
};
const Company DECLARATIONS[] = {
    {"001", "10000000001", "DITTA UNO", ""},
    {"002", "10000000002", "DITTA DUE", ""},
    {"003", "10000000003", "DITTA TRE", ""},
    {"004", "10000000004", "DITTA QUATTRO", ""},
    {"005", "10000000001", "DITTA CINQUE", ""},
    // A declaration whose file carries section SX alone: no certification, fee or section ST line.
    {"010", "10000000010", "DITTA DIECI", ""},
};
// The declaration of section SX alone, which the payroll exports no rows of.
const QString SX_ALONE = QStringLiteral("010");
const Company AGENTS[] = {
    {"011", "20000000011", "AGENTE UNO", "001"},
    {"012", "20000000012", "AGENTE DUE", "002"},
    {"013", "20000000013", "AGENTE TRE", "003"},
    {"014", "20000000014", "AGENTE QUATTRO", "004"},
    {"015", "20000000015", "AGENTE CINQUE", "005"},
    // 002's agent of 002's own fiscal code, whose certifications the file carries among 002's
    // own: it certifies payees 002 certifies too (see SHARING_AGENT).
    {"018", "10000000002", "AGENTE OTTO", "002"},
    // Agents no declaration presents until an export presents them besides its own: one of
    // 003's fiscal code (its declarant's own, when 003 presents it), one of 011's (one agent
    // fiscal code under two company codes, when 001 presents it).
    {"016", "10000000003", "AGENTE SEI", ""},
    {"017", "20000000011", "AGENTE SETTE", ""},
    // The year 003 takes over 002's business: the payroll presents 002's workers, fees and
    // section ST period under 003 as an agent bearing 002's fiscal code, while 002 still files
    // them (see MERGER_AGENT).
    {"019", "10000000002", "AGENTE NOVE", ""},
};
// The agents the walk drew from before the merger year's came: their draws keep each seed's steps.
const std::span<const Company> DRAWN_AGENTS(AGENTS, 8);
const QString MERGER_AGENT = QStringLiteral("019");
// Declaration 004 is not in the office until an import adds it.
const QStringList FIRST_OFFICE{QStringLiteral("001"), QStringLiteral("002"), QStringLiteral("003"),
                               QStringLiteral("005"), SX_ALONE};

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

// Every company's rows carry amounts of their own, so that a row twice in a file shows as a value
// twice.
int companyNumber(const QString &codazi)
{
    return codazi.toInt() > 10 ? codazi.toInt() - 5 : codazi.toInt();
}
// The company whose payees and periods a company's rows name: its own, but for 017, the second
// code of 011's agent fiscal code, whose rows are of 011's keys (two codes of one export whose
// rows of one key meet), and for the merger year's agent, whose rows are of 002's keys.
QString keyCompany(const QString &codazi)
{
    return codazi == QLatin1String("017") ? QStringLiteral("011")
           : codazi == MERGER_AGENT       ? QStringLiteral("002")
                                          : codazi;
}
QString employeePayee(const QString &codazi, int k)
{
    return QStringLiteral("EMP%1%2XA01H501Z").arg(keyCompany(codazi)).arg(k);
}
QString feePayee(const QString &codazi, int k = 1)
{
    return QStringLiteral("FEE%1%2XA01H501Z").arg(keyCompany(codazi)).arg(k);
}
// Payees of every company, typed through the windows: a worker who moved between branches.
const QString MOVED_EMPLOYEE = QStringLiteral("MOVDIP80A01H501U");
const QString MOVED_FEE_PAYEE = QStringLiteral("MOVAUT80A01H501U");
// The agent of its presenter's own fiscal code that certifies no payee of its own: the worker
// who moved, and its presenter's second self-employed payee. The presenter's last payee of each
// list is the agent's first, so the file carries both certifications in one module, as long as
// the agent's fiscal code is the declarant's.
const QString SHARING_AGENT = QStringLiteral("018");
// The payees of the rows typed through the windows: registered, with no row in any export.
QString typedEmployee(const QString &codazi)
{
    return QStringLiteral("TYP%1%2XA01H501Z").arg(codazi).arg(1);
}
QString typedFeePayee(const QString &codazi)
{
    return QStringLiteral("TYP%1%2XA01H501Z").arg(codazi).arg(2);
}
QString periodOf(const QString &codazi)
{
    // Every month of 2006 is another company's.
    if (codazi == SHARING_AGENT)
        return QStringLiteral("122005");
    return QStringLiteral("%1").arg(companyNumber(keyCompany(codazi)), 2, 10, QLatin1Char('0')) +
           QStringLiteral("2006");
}

// The company's fiscal code as the office holds it now (corrected, or changed on the cover page),
// the export's otherwise: the payroll program is kept in step with the office. A registry row of
// an agent's company code that bears another company's export code is that company's, which a
// reload gave the free code: the payroll keeps its own agent's code.
QString currentCode(const QString &codazi)
{
    const Company *c = companyOf(codazi);
    const bool declaration = c && !*c->presenter;
    const QString exportCode = c ? QString::fromLatin1(c->cf) : QString();
    const auto anotherCompanys = [&exportCode](const QString &code) {
        const auto bears = [&](const Company &o) {
            return code == QLatin1String(o.cf) && exportCode != QLatin1String(o.cf);
        };
        return std::any_of(std::begin(DECLARATIONS), std::end(DECLARATIONS), bears) ||
               std::any_of(std::begin(AGENTS), std::end(AGENTS), bears);
    };
    db::Recordset held = DATABASE.openQuery(
        declaration ? QStringLiteral("SELECT CFD AS CODE FROM FRONTESPIZIO WHERE CODAZI = ?")
                    : QStringLiteral("SELECT CFS AS CODE FROM ANAGSOSTITUTI WHERE CODAZI = ? "
                                     "ORDER BY CFS"),
        {codazi});
    QString code;
    for (; !held.eof() && code.isEmpty(); held.moveNext()) {
        const QString found = held.text(QStringLiteral("CODE")).trimmed();
        if (!found.isEmpty() && (declaration || !anotherCompanys(found)))
            code = found;
    }
    held.close();
    return code.isEmpty() ? exportCode : code;
}

// A row an import brings: its company code, declarant, agent (the declarant again for its own),
// the family of its table (G certification, H fee, E section ST line) and what names it there.
struct Brought
{
    QString codazi, cfd, cfs;
    char family;
    QString item;
    QString amount = {}; // as the file carries it
    qint64 record = -1;  // its place in its file, counted from 0
    QString id = {};     // a database row a merge brings: as the choice names it (Part::id)
};

// The export files of one import: declarations, each with the agents it presents there.
struct Export
{
    QList<ExportRecord> covers, agents, payees, freelances, fees, stLines;
    QList<Certification> certifications;
    QList<Brought> brought;
    QStringList codes; // every company code the export brings, declarations and agents
    QStringList feeRegistry;
    int correction = 0; // added by the payroll to the income of each company's first employee

    void addRows(const QString &codazi, const QString &cfd, const QString &cfs)
    {
        const int n = companyNumber(codazi);
        const QString d = cover::fiscalKey(cfd), s = cover::fiscalKey(cfs);
        codes << codazi;
        if (codazi == SHARING_AGENT) {
            payees << payee(codazi, MOVED_EMPLOYEE, QStringLiteral("SPOSTATO"));
            const int income = 1000 * n + 50;
            brought.append({codazi, d, s, 'G', MOVED_EMPLOYEE, QString::number(income),
                            certifications.size()});
            certifications << certification(codazi, cfd, cfs, MOVED_EMPLOYEE, income);
            const QString shared = feePayee(QStringLiteral("002"), 2);
            if (!feeRegistry.contains(shared)) {
                feeRegistry << shared;
                freelances << freelance(shared, QStringLiteral("PARCELLA"));
            }
            brought.append({codazi, d, s, 'H', shared, QString::number(100 * n + 2), fees.size()});
            fees << fee(codazi, cfd, cfs, shared, 100 * n + 2);
        }
        for (int k = 1; k <= 2 && codazi != SHARING_AGENT; ++k) {
            payees << payee(codazi, employeePayee(codazi, k), QStringLiteral("COGNOME"));
            const int income = 1000 * n + k + (k == 1 ? correction : 0);
            brought.append({codazi, d, s, 'G', employeePayee(codazi, k), QString::number(income),
                            certifications.size()});
            certifications << certification(codazi, cfd, cfs, employeePayee(codazi, k), income);
            // The registry of the self-employed is one for every company.
            if (!feeRegistry.contains(feePayee(codazi, k))) {
                feeRegistry << feePayee(codazi, k);
                freelances << freelance(feePayee(codazi, k), QStringLiteral("PARCELLA"));
            }
            brought.append({codazi, d, s, 'H', feePayee(codazi, k), QString::number(100 * n + k),
                            fees.size()});
            fees << fee(codazi, cfd, cfs, feePayee(codazi, k), 100 * n + k);
        }
        // A worker who moved between the branches 002, 003 and 004 is certified by each: the
        // rows of one key that meet where they are merged, into one another or together.
        if (codazi == QLatin1String("002") || codazi == QLatin1String("003") ||
            codazi == QLatin1String("004")) {
            payees << payee(codazi, MOVED_EMPLOYEE, QStringLiteral("SPOSTATO"));
            const int income = 1000 * n + 50;
            brought.append({codazi, d, s, 'G', MOVED_EMPLOYEE, QString::number(income),
                            certifications.size()});
            certifications << certification(codazi, cfd, cfs, MOVED_EMPLOYEE, income);
        }
        // The payees the clerk types certifications of are the payroll's too.
        payees << payee(codazi, typedEmployee(codazi), QStringLiteral("DIGITATO"));
        freelances << freelance(typedFeePayee(codazi), QStringLiteral("DIGITATO"));
        brought.append(
            {codazi, d, s, 'E', periodOf(codazi), QString::number(10 * n), stLines.size()});
        stLines << stLine(codazi, cfd, cfs, periodOf(codazi), 10 * n);
    }

    // The declaration with its own agent, and `extra` presented by it as well when given; an
    // agent an earlier export presented besides its own the payroll presents still, but `dropped`,
    // which the payroll no longer presents.
    void addDeclaration(const QString &codazi, const QString &extra = {},
                        const QString &dropped = {})
    {
        const Company *d = companyOf(codazi);
        const QString cfd = currentCode(codazi);
        covers << coverPage(codazi, cfd, QString::fromLatin1(d->name));
        addRows(codazi, cfd, cfd);
        for (const Company &a : AGENTS) {
            const QString code = QString::fromLatin1(a.codazi);
            const bool kept =
                !*a.presenter &&
                DATABASE.scalar(
                            QStringLiteral("SELECT COUNT(*) FROM ANAGSOSTITUTI WHERE CODAZI = ? "
                                           "AND ASOST_10 = ?"),
                            {code, codazi})
                        .toInt() > 0;
            // An agent another declaration of the same export presents already is its.
            if ((codazi != QLatin1String(a.presenter) && code != extra && !kept) ||
                code == dropped || codes.contains(code))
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
    FullImport,    // a: declaration, b: another declaration's agent it presents too, or none;
                   // dropped: an agent the export no longer presents; payee 1: the payroll has
                   // corrected the income of each company's first employee
    Selective,     // a: declaration, b: the company chosen (a, or an agent a presents), section,
                   // payee: the one payee chosen of the section (1 or 2), 0 for all
    AgentStore,    // a: agent, b: the declaration that presents it from now on
    AgentCode,     // a: agent, b: its new fiscal code
    AgentDelete,   // a: agent
    CoverDelete,   // a: declaration
    CoverCode,     // a: declaration, b: its new fiscal code
    Merge,         // a: the absorbing declaration, b: the branch; pick: the clerk's choice
    PayeeDelete,   // a: the payee's company, b: the payee
    ReloadReplace, // a: the declarations of the file, by comma; each loaded over itself; b: an
                   // agent whose fiscal code is corrected between the writing and the load, or
                   // none; with `partial` the file lacks the records of `section`
    ReloadAppend,  // a: declaration, written, deleted and loaded back, its rows appended; b,
                   // where given: the free company code it is loaded back under, as a file of it
                   // written by another office is
    Typed,         // a: declarant or agent, section: the row typed for it in its entry window;
                   // payee 2: a second certification of the payee typed before; b, where given:
                   // the payee's fiscal code (the company's typed payee otherwise)
    ReloadBeside,  // a: declaration, written and loaded under the free company code b
    // The steps drawn only after others, from streams of their own (KINDS counts the others):
    Fixed,   // a: declaration, section: the box the clerk corrects in a row it holds, its own
             // or an agent's: section ST's amount withheld (a box the merge window shows), or
             // self-employed: a fee's withholding (one it does not)
    SxTyped, // a: declaration, one box of its section SX typed negative in txsheetsx
};
constexpr int KINDS = 13;

struct Step
{
    Kind kind;
    QString a, b;
    payroll::Section section = payroll::Section::Employees;
    int payee = 0;
    bool partial = false;
    // What the clerk chooses where the rows a step brings meet rows of their key under another
    // company code, then confirms: the ticks as the window opens, or as one of its two buttons
    // sets them, or (with `ticks` set) ticks drawn at random from that number, one for each row
    // shown; Annulla. `sx` ticks each line of section SX of a merge at random from that number,
    // `sxSet` as a named order needs (as the window opens or the button sets them where unset);
    // `choose`, where given, ticks as a test needs.
    Pick pick = Pick::All;
    QString dropped = {};
    std::optional<unsigned> ticks = {};
    // Where given, "Restano le righe di" pressed with the declaration of this place among those
    // the window offers (counted round), then Conferma.
    std::optional<unsigned> declaration = {};
    std::optional<unsigned> sx = {};
    void (*sxSet)(rowchoice::Sx &) = nullptr;
    std::function<void(rowchoice::Choice &)> choose = {};
    // Of a full import: another declaration the same export holds (its cover record before a's
    // where `withFirst`), with its own agents; `b` stays a's.
    QString with = {};
    bool withFirst = false;
    // Where given, "Restano le righe di" pressed with this declaration (by company code).
    QString keeping = {};
    // Of a full import or a reload over a declaration: a page of txsheetst holds one of its
    // section ST lines, a box typed, while the step runs as another program, and stores it after.
    bool heldPage = false;
    // The capital letter of the draw that brought the step, for a long run's figures.
    char draw = 0;

    QString answerText() const;
    std::string text() const
    {
        static const char *const names[] = {
            "full import of",    "selective run of",    "agent store of",
            "agent code change", "agent deletion of",   "cover deletion of",
            "cover code change", "merge into",          "payee deletion of",
            "reload replacing",  "reload appending to", "typed for",
            "reload beside",     "fix typed in",        "section SX box typed negative in"};
        static const char *const sections[] = {"employees", "self-employed", "section ST"};
        QString t = QString::fromLatin1(names[int(kind)]) + u' ' + a;
        if (!b.isEmpty())
            t += (kind == Kind::Merge ? QStringLiteral(" of ") : QStringLiteral(" / ")) + b;
        if (kind == Kind::Selective || kind == Kind::Typed || kind == Kind::Fixed)
            t += QStringLiteral(" / ") + QLatin1String(sections[int(section)]);
        if (kind == Kind::Selective && payee)
            t += QStringLiteral(" / payee %1").arg(payee);
        if (kind == Kind::ReloadReplace && !b.isEmpty())
            t = QString::fromLatin1(names[int(kind)]) + u' ' + a + QStringLiteral(", agent ") + b +
                QStringLiteral(" corrected after the writing");
        if (kind == Kind::ReloadAppend && !b.isEmpty())
            t = QString::fromLatin1(names[int(kind)]) + u' ' + a + QStringLiteral(" under ") + b;
        if (kind == Kind::ReloadReplace && partial)
            t += QStringLiteral(" from a file without ") + QLatin1String(sections[int(section)]);
        if (kind == Kind::FullImport && !dropped.isEmpty())
            t += QStringLiteral(" without ") + dropped;
        if (kind == Kind::FullImport && !with.isEmpty())
            t += QStringLiteral(", with ") + with +
                 (withFirst ? QStringLiteral(" before it") : QStringLiteral(" after it")) +
                 QStringLiteral(" in one export");
        if (kind == Kind::FullImport && payee)
            t += QStringLiteral(", incomes corrected");
        if (kind == Kind::Merge || kind == Kind::Selective || kind == Kind::FullImport ||
            kind == Kind::CoverCode || kind == Kind::AgentCode || kind == Kind::ReloadReplace)
            t += answerText();
        if (heldPage)
            t += QStringLiteral(", while txsheetst holds a line of it, stored after");
        return t.toStdString();
    }
};

// The clerk's choice as the step's text shows it.
QString Step::answerText() const
{
    if (pick == Pick::Stop)
        return QStringLiteral(", Annulla");
    QString t =
        choose               ? QStringLiteral(", ticks set by the test")
        : ticks              ? QStringLiteral(", ticks drawn from %1").arg(*ticks)
        : !keeping.isEmpty() ? QStringLiteral(", \"Restano le righe di\" declaration ") + keeping
        : declaration
            ? QStringLiteral(", \"Restano le righe di\" declaration %1 offered").arg(*declaration)
        : pick == Pick::New      ? QStringLiteral(", \"Restano le nuove\"")
        : pick == Pick::Existing ? QStringLiteral(", \"Restano le esistenti\"")
        : pick == Pick::Every    ? QStringLiteral(", every row ticked, section SX summed")
                                 : QStringLiteral(", ticks as the window opens");
    if (sxSet)
        t += QStringLiteral(", section SX ticked by the test");
    else if (sx)
        t += QStringLiteral(", section SX's lines ticked at random from %1").arg(*sx);
    return t + QStringLiteral(", Conferma");
}

// Answers every box with its first button, as a clerk who reads and goes on.
class Clerk : public platform::Dialogs
{
public:
    Clerk() { platform::setDialogs(this); }
    ~Clerk() override { platform::setDialogs(nullptr); }
    int message(const QString &, const QString &text, int, int buttons) override
    {
        boxes << text;
        const int choice = buttons & 7;
        return choice == platform::vbYesNo || choice == platform::vbYesNoCancel ? platform::vbYes
                                                                                : platform::vbOK;
    }
    QString input(const QString &, const QString &, const QString &text) override { return text; }
    // The texts of the boxes shown.
    QStringList boxes;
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
        skipped = qEnvironmentVariableIsSet("TX_ROW_WALK_SKIP")
                      ? qEnvironmentVariable("TX_ROW_WALK_SKIP")
                      : QString::fromLatin1(LEFT_OUT);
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
            if (d == SX_ALONE)
                all.covers << coverPage(d, currentCode(d), QString::fromLatin1(companyOf(d)->name));
            else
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
    // The clerk's choice, drawn whether or not the step will ask: the ticks as the window opens,
    // as a button sets them, or ticks of their own, then Conferma; or Annulla. Section SX on its
    // own: one of its three lines, or as the window or the button left it.
    static void drawAnswer(std::mt19937 &random, Step &s)
    {
        const unsigned drawn = random() % 6;
        if (drawn == 4)
            s.ticks = unsigned(random());
        else if (drawn == 5)
            s.declaration = unsigned(random() % 4);
        else
            s.pick = Pick(drawn);
        if (random() % 4 < 3)
            s.sx = unsigned(random());
    }

    Step draw(std::mt19937 &random)
    {
        const auto pick = [&random](const auto &list) {
            return *(std::begin(list) + random() % std::size(list));
        };
        QStringList held, all{QStringLiteral("001"), QStringLiteral("002"), QStringLiteral("003"),
                              QStringLiteral("004"), QStringLiteral("005")};
        // The declaration of section SX alone is drawn from a stream of its own.
        bool sxAlone = false;
        for (const Declaration &d : declarations())
            if (d.codazi == SX_ALONE)
                sxAlone = true;
            else
                held << d.codazi;
        QStringList agentCodes;
        for (const QStringList &a : agents())
            agentCodes << a[0];
        // The clerk's choice, drawn whether or not the step will ask: the ticks as the window
        // opens, as either button sets them, or ticks of their own, then Conferma; or Annulla.
        // Section SX on its own: one of its three lines, or as the window or the button left it.
        const auto answer = [&random](Step &s) { drawAnswer(random, s); };
        for (;;) {
            const int drawn = int(random() % (KINDS + 3));
            if (drawn >= KINDS) {
                // The merge txsend's box advises: the later cover page of a fiscal code into the
                // one the run keeps. Drawn more often than the others: where it merges a copy
                // into its declaration, every row meets its twin and the clerk chooses.
                std::map<QString, QStringList> byCode;
                for (const Declaration &d : declarations())
                    byCode[d.cfd.trimmed()] << d.codazi;
                // A copy loaded beside its declaration has a code the payroll has not.
                QList<QStringList> shared, copies;
                for (const auto &[cfd, codes] : byCode)
                    if (codes.size() > 1)
                        (codes.last() > QLatin1String("005") ? copies : shared) << codes;
                if (!copies.isEmpty() && (shared.isEmpty() || random() % 4 != 0))
                    shared = copies;
                if (shared.isEmpty())
                    continue;
                QStringList codes = pick(shared);
                // A copy of the declaration of section SX alone goes into its original.
                if (codes.removeAll(SX_ALONE))
                    codes.prepend(SX_ALONE);
                Step merge{Kind::Merge, codes[0], codes[1]};
                answer(merge);
                return merge;
            }
            const Kind kind = Kind(drawn);
            switch (kind) {
            case Kind::FullImport: {
                QString extra;
                if (random() % 2)
                    extra = QString::fromLatin1(pick(DRAWN_AGENTS).codazi);
                const QString d = pick(all);
                // The agents of a fiscal code of the office's, most often where it is the
                // declarant's own or a second code of the declaration's own agent, or the agent
                // of the other declaration of 005's fiscal code.
                if (random() % 4 == 0)
                    extra = d == QLatin1String("003")
                                ? (officeRandom() % 2 ? MERGER_AGENT : QStringLiteral("016"))
                            : d == QLatin1String("001") ? QStringLiteral("017")
                            : d == QLatin1String("005") ? QStringLiteral("011")
                                                        : extra;
                // A declaration the export adds meets the rows an agent it presents left under
                // its fiscal code, and those of another code of the agent's fiscal code.
                if (!held.contains(d) && d == QLatin1String("001") && random() % 2 == 0)
                    extra = QStringLiteral("017");
                if (companyOf(extra) && d == QLatin1String(companyOf(extra)->presenter))
                    extra.clear();
                Step import{kind, d, extra};
                // Now and then the payroll no longer presents one of the declaration's own agents.
                if (random() % 8 == 0) {
                    QStringList own;
                    for (const Company &a : AGENTS)
                        if (d == QLatin1String(a.presenter))
                            own << QString::fromLatin1(a.codazi);
                    if (!own.isEmpty())
                        import.dropped = pick(own);
                }
                answer(import);
                // Now and then one export holds another declaration of another fiscal code too,
                // before or after it: the merger year's two companies most often. Drawn from a
                // stream of their own, so that every seed walks the steps it walked before.
                if (exportRandom() % 5 == 0) {
                    QStringList others;
                    for (const QString &o : all)
                        if (o != d && !worklistsql::sameAgent(currentCode(o), currentCode(d)))
                            others << o;
                    const bool merger = d == QLatin1String("002") || d == QLatin1String("003");
                    const QString partner =
                        d == QLatin1String("002") ? QStringLiteral("003") : QStringLiteral("002");
                    if (merger && exportRandom() % 3 != 0 && others.contains(partner))
                        import.with = partner;
                    else if (!others.isEmpty())
                        import.with = others.at(qsizetype(exportRandom() % others.size()));
                    import.withFirst = exportRandom() % 2 == 0;
                }
                // Now and then txsheetst holds a line of the declaration meanwhile, one the
                // clerk typed just before.
                import.heldPage = drawing('S') && heldRandom() % 4 == 0;
                if (import.heldPage) {
                    followUps.prepend(import);
                    return {Kind::Typed, d, {}, payroll::Section::SectionST};
                }
                return import;
            }
            case Kind::Selective: {
                const QString d = pick(all);
                QString chosen = random() % 2 ? d : QString::fromLatin1(pick(DRAWN_AGENTS).codazi);
                // Now and then the merger year's agent, into the declaration that takes it on.
                if (chosen != d && d == QLatin1String("003") && officeRandom() % 3 == 0)
                    chosen = MERGER_AGENT;
                // Now and then the second code of the declaration's own agent, whose rows meet
                // those of the first.
                if (random() % 3 == 0 && d == QLatin1String("001"))
                    chosen = QStringLiteral("017");
                const auto section = payroll::Section(random() % 3);
                const int payee = section == payroll::Section::SectionST ? 0 : int(random() % 3);
                Step run{kind, d, chosen, section, payee};
                answer(run);
                return run;
            }
            case Kind::AgentStore: {
                if (agentCodes.isEmpty() || held.isEmpty())
                    continue;
                const Step store{kind, pick(agentCodes), pick(held)};
                if (drawing('A'))
                    if (const QList<Step> moves = agentMoves(store, held); !moves.isEmpty()) {
                        followUps = moves.mid(1);
                        return moves.first();
                    }
                return store;
            }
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
            case Kind::CoverCode: {
                if (held.isEmpty())
                    continue;
                const QString d = pick(held);
                Step change{
                    kind, d,
                    QStringLiteral("4%1").arg(random() % 10000000000ULL, 10, 10, QLatin1Char('0'))};
                // Now and then the code an agent of another declaration bears: the declaration's
                // rows then meet the agent's.
                if (changeRandom() % 4 == 0) {
                    QStringList borne;
                    for (const QStringList &a : agents())
                        if (a[2] != d && !a[2].isEmpty() && !worklistsql::sameAgent(a[1], cfdOf(d)))
                            borne << a[1].trimmed();
                    if (!borne.isEmpty())
                        change.b = borne.at(qsizetype(changeRandom() % borne.size()));
                }
                // Now and then a slip before it: the code of an agent the declaration presents,
                // pasted from the wrong line, then the change back to the code of before, then
                // the change meant. Drawn from a stream of their own, so that every seed walks
                // the steps it walked before the slips, with the slips between them.
                const QString own = cfdOf(d).trimmed();
                QStringList slips;
                for (const QStringList &a : agents())
                    if (a[2] == d && !worklistsql::sameAgent(a[1], own))
                        slips << a[1].trimmed();
                if (!slips.isEmpty() && slipRandom() % 3 == 0) {
                    const QString slip = slips.at(int(slipRandom() % unsigned(slips.size())));
                    followUps = {Step{kind, d, own}, change};
                    return {kind, d, slip};
                }
                return change;
            }
            case Kind::Merge: {
                if (held.size() < 2)
                    continue;
                QString into = pick(held);
                QString branch = pick(held);
                if (into == branch)
                    continue;
                // Now and then into a declaration whose fiscal code an agent another declaration
                // presents bears: the rows the branch brings under that code meet the agent's.
                if (const QStringList borne = codesBorneElsewhere(held);
                    !borne.isEmpty() && changeRandom() % 2 == 0) {
                    const QString bearer = borne.at(qsizetype(changeRandom() % borne.size()));
                    if (bearer != branch)
                        into = bearer;
                }
                // Often two branches at once, of two fiscal codes: their rows of one key meet
                // each other's as well.
                if (held.size() > 2 && random() % 2 == 0) {
                    const QString second = pick(held);
                    if (second != into && second != branch && cfdOf(second) != cfdOf(branch))
                        branch += u',' + second;
                }
                Step merge{kind, into, branch};
                answer(merge);
                // Now and then a real branch merged into a copy whose original stands (refused),
                // or "Restano le righe di" pressed for a declaration of a merge of several: drawn
                // from a stream of their own, so that every seed walks the steps it walked before.
                const unsigned drawnAgain = pressRandom() % 6;
                if (drawnAgain == 0) {
                    QStringList copies;
                    for (const QString &d : held)
                        if (!loadedcopy::standingOriginal(DATABASE, d, cfdOf(d)).isEmpty())
                            copies << d;
                    if (!copies.isEmpty()) {
                        merge.a = copies.at(qsizetype(pressRandom() % copies.size()));
                        const QString original =
                            loadedcopy::standingOriginal(DATABASE, merge.a, cfdOf(merge.a));
                        QStringList others;
                        for (const QString &d : held)
                            if (d != merge.a && d != original)
                                others << d;
                        if (!others.isEmpty())
                            merge.b = others.at(qsizetype(pressRandom() % others.size()));
                        else
                            merge.a = into;
                    }
                } else if (drawnAgain < 3 && merge.b.contains(u',')) {
                    merge.pick = Pick::All;
                    merge.ticks.reset();
                    merge.declaration = unsigned(pressRandom() % 4);
                }
                return merge;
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
                const bool partial = random() % 4 == 0;
                // Now and then an agent of the first declaration has its fiscal code corrected
                // after the file was written.
                QString corrected;
                if (random() % 4 == 0)
                    for (const QStringList &a : agents())
                        if (a[2] == chosen.first())
                            corrected = a[0];
                Step reload{kind,   chosen.join(u','), corrected, payroll::Section(random() % 3), 0,
                            partial};
                // The load asks where the rows it brings meet rows their fiscal codes certify in
                // another declaration: the answer from a stream of its own, so that every seed
                // walks the steps it walked before.
                drawAnswer(answerRandom, reload);
                reload.heldPage = drawing('S') && heldRandom() % 4 == 0;
                if (reload.heldPage) {
                    followUps.prepend(reload);
                    return {Kind::Typed, chosen.first(), {}, payroll::Section::SectionST};
                }
                return reload;
            }
            case Kind::Typed: {
                QStringList companies = held;
                for (const QStringList &a : agents())
                    if (held.contains(a[2]))
                        companies << a[0];
                if (companies.isEmpty())
                    continue;
                Step typed{kind, pick(companies), {}, payroll::Section(random() % 3)};
                // Now and then a payee every company may have: a worker who moved between two
                // branches, whose rows of one key meet where they are merged.
                if (typed.section != payroll::Section::SectionST && random() % 2 == 0)
                    typed.b = typed.section == payroll::Section::Employees ? MOVED_EMPLOYEE
                                                                           : MOVED_FEE_PAYEE;
                return typed;
            }
            case Kind::ReloadBeside: {
                if (held.isEmpty())
                    continue;
                QString d = pick(held);
                if (sxAlone && officeRandom() % 3 == 0)
                    d = SX_ALONE;
                const QString free = freeCode();
                if (free.isEmpty())
                    continue;
                // Now and then the copy is merged right after, as a clerk tidying up does, or
                // not: drawn from a stream of its own, so that every seed walks the steps it
                // walked before.
                if (copyRandom() % 2 == 0)
                    followUps = copyMerges(d, free, held);
                return copyDraws({kind, d, free}, held);
            }
            case Kind::ReloadAppend: {
                if (held.isEmpty())
                    continue;
                Step back{kind, pick(held), {}};
                // Now and then the file comes from another office and goes under a code of its
                // own: drawn from a stream of its own, so that every seed walks the steps it
                // walked before.
                if (elsewhereRandom() % 3 == 0)
                    back.b = freeCode();
                return back;
            }
            case Kind::Fixed:
            case Kind::SxTyped:
                // Drawn only after others (copyDraws).
                continue;
            }
        }
    }

    // The merges of a copy about to be loaded (under `copy`, from the file of `loaded`) the walk
    // draws after its load: the copy and its original together, into a third declaration (either
    // first) or into the original beside a real branch; the original merged into another
    // declaration, then the copy into that one or into yet another; the copy beside a real branch
    // of another declaration. The original is the declaration the walk writes the file from (a
    // copy's file: that copy's original). Half of them answered with the ticks as the window
    // opens. Now and then the original takes another fiscal code ("Cambia C.F.") between the load
    // and the merges, drawn from a stream of its own.
    QList<Step> copyMerges(const QString &loaded, const QString &copy, const QStringList &held)
    {
        const QString o = standsFor(loaded);
        if (!held.contains(o))
            return {};
        QList<Step> merges = copyMergesOf(o, copy, held);
        if (changeRandom() % 3 == 0)
            merges.prepend({Kind::CoverCode, o,
                            QStringLiteral("4%1").arg(changeRandom() % 10000000000ULL, 10, 10,
                                                      QLatin1Char('0'))});
        return merges;
    }
    QList<Step> copyMergesOf(const QString &o, const QString &copy, const QStringList &held)
    {
        QStringList others;
        for (const QString &d : held)
            if (d != o)
                others << d;
        const auto pick = [this](const QStringList &list) {
            return list.at(qsizetype(copyRandom() % unsigned(list.size())));
        };
        const auto merge = [this](const QString &into, const QString &branches) {
            Step m{Kind::Merge, into, branches};
            drawAnswer(copyRandom, m);
            if (copyRandom() % 2 == 0) {
                m.pick = Pick::All;
                m.ticks.reset();
                m.declaration.reset();
                m.sx.reset();
            }
            return m;
        };
        const bool copyFirst = copyRandom() % 2 == 0;
        const auto together = [copyFirst](const QString &a, const QString &b) {
            return copyFirst ? a + u',' + b : b + u',' + a;
        };
        if (others.isEmpty())
            return {merge(o, copy)};
        const QString third = pick(others);
        QStringList rest = others;
        rest.removeAll(third);
        switch (copyRandom() % 5) {
        case 0:
            return {merge(third, together(copy, o))};
        case 1:
            return {merge(o, together(copy, third))};
        case 2:
            return {merge(third, o), merge(third, copy)};
        case 3:
            return {merge(third, o), merge(rest.isEmpty() ? o : pick(rest), copy)};
        default:
            return {merge(third, rest.isEmpty() ? copy : together(copy, pick(rest)))};
        }
    }

    // (A) An agent moved to another presenter by the registry's store, with rows the clerk typed
    // for it beforehand under the presenter it leaves; that presenter then takes another fiscal
    // code ("Cambia C.F."), is merged into another declaration or is deleted; then a full import
    // of the new presenter, of both in one export (either first), or of the former presenter
    // under its new code. Drawn from a stream of its own; the steps in their order, none where
    // the agent has no presenter to leave.
    QList<Step> agentMoves(const Step &store, const QStringList &held)
    {
        const QString agent = store.a, to = store.b, from = presenterOf(store.a);
        if (agentRandom() % 3 != 0 || from.isEmpty() || from == to || !held.contains(from))
            return {};
        const auto importable = [](const QString &codazi) {
            const Company *c = companyOf(codazi);
            return c && !*c->presenter && codazi != SX_ALONE;
        };
        QList<Step> steps;
        const unsigned first = agentRandom() % 3, typedRows = agentRandom() % 3;
        for (unsigned i = 0; i < typedRows; ++i)
            steps << Step{Kind::Typed, agent, {}, payroll::Section((first + i) % 3)};
        steps << store;
        QStringList others = held;
        others.removeAll(from);
        const unsigned away = agentRandom() % 3;
        if (away == 1 && !others.isEmpty()) {
            Step merged{Kind::Merge, others.at(qsizetype(agentRandom() % others.size())), from};
            drawAnswer(agentRandom, merged);
            steps << merged;
        } else if (away == 2) {
            steps << Step{Kind::CoverDelete, from, {}};
        } else {
            steps << Step{Kind::CoverCode, from,
                          QStringLiteral("4%1").arg(agentRandom() % 10000000000ULL, 10, 10,
                                                    QLatin1Char('0'))};
        }
        Step import{Kind::FullImport, to, {}};
        const unsigned which = agentRandom() % 4;
        if ((which == 0 || !importable(to)) && steps.last().kind == Kind::CoverCode &&
            importable(from))
            import.a = from;
        else if (!importable(to))
            return {};
        else if (which >= 2 && importable(from) &&
                 !worklistsql::sameAgent(currentCode(from), currentCode(to))) {
            import.with = from;
            import.withFirst = which == 2;
        }
        drawAnswer(agentRandom, import);
        import.draw = 'A';
        steps << import;
        return steps;
    }

    // The draws around a copy about to be loaded (`beside`: the file of `beside.a` under the free
    // code `beside.b`), each from a stream of its own, so that a seed walks the steps it walked
    // before with these between them: (N) a box of the declaration's section SX typed negative
    // before its file is written; (C) one or two more copies of the file loaded, and the copies
    // merged together and with their original; (F) a fix typed in the original (section ST's
    // amount, a fee's withholding) or its corrected export imported again, between the loads and
    // the merges; (P) "Restano le righe di" pressed for the copy, or for its original standing
    // outside the run, in a merge the original takes no part in. Returns the step to walk now.
    Step copyDraws(const Step &beside, const QStringList &held)
    {
        const QString o = standsFor(beside.a);
        if (drawing('C') && held.contains(o) && copiesRandom() % 3 == 0) {
            QStringList copies{beside.b};
            const int wanted = 2 + int(copiesRandom() % 2);
            for (const char *code : {"009", "008", "007", "006"})
                if (copies.size() < wanted && !codeUsed(QString::fromLatin1(code)) &&
                    !copies.contains(QLatin1String(code)))
                    copies << QString::fromLatin1(code);
            if (copies.size() > 1) {
                QList<Step> steps;
                for (const QString &copy : copies.mid(1))
                    steps << Step{Kind::ReloadBeside, beside.a, copy};
                // A change of the original's fiscal code drawn before the merges stays there.
                if (!followUps.isEmpty() && followUps.first().kind == Kind::CoverCode)
                    steps << followUps.first();
                followUps = steps + copiesMerges(o, copies, held);
            }
        }
        if (drawing('F') && held.contains(o) && fixRandom() % 2 == 0) {
            QList<Step> fixes;
            const unsigned drawn = fixRandom() % 4;
            const Company *c = companyOf(o);
            if (drawn == 2 && c && !*c->presenter && o != SX_ALONE) {
                Step corrected{Kind::FullImport, o, {}, {}, 1};
                corrected.draw = 'F';
                drawAnswer(fixRandom, corrected);
                fixes << corrected;
            } else {
                if (drawn != 1)
                    fixes << Step{Kind::Fixed, o, {}, payroll::Section::SectionST};
                if (drawn != 0)
                    fixes << Step{Kind::Fixed, o, {}, payroll::Section::SelfEmployed};
            }
            const auto merge = std::find_if(followUps.begin(), followUps.end(),
                                            [](const Step &f) { return f.kind == Kind::Merge; });
            const qsizetype at = merge - followUps.begin();
            for (qsizetype i = 0; i < fixes.size(); ++i)
                followUps.insert(at + i, fixes.at(i));
        }
        if (drawing('P') && held.contains(o)) {
            bool originalGone = false;
            for (Step &m : followUps) {
                if (m.kind != Kind::Merge)
                    continue;
                const QStringList branches = m.b.split(u',');
                const QStringList inRun = QStringList{m.a} + branches;
                QString copy;
                for (const QString &code : branches)
                    if (copy.isEmpty() && code != o && !held.contains(code))
                        copy = code;
                const bool original = inRun.contains(o);
                if (!copy.isEmpty() && !original && pressCopyRandom() % 2 == 0) {
                    m.pick = Pick::All;
                    m.ticks.reset();
                    m.declaration.reset();
                    m.keeping = !originalGone && pressCopyRandom() % 3 == 0 ? o : copy;
                    m.draw = 'P';
                }
                originalGone = originalGone || branches.contains(o);
            }
        }
        if (drawing('N') && sxRandom() % 4 == 0) {
            followUps.prepend(beside);
            Step negative{Kind::SxTyped, beside.a, {}};
            negative.draw = 'N';
            return negative;
        }
        return beside;
    }

    // The merges of two or three copies of one original (under `copies`, of `o`), drawn after
    // their loads: every copy into the original at once, or with it into a third declaration (in
    // any order), or the copies alone into a third, the original standing outside; the copies
    // into the original one after another; the first copy absorbing its original, then the
    // others. Half of them answered with the ticks as the window opens.
    QList<Step> copiesMerges(const QString &o, QStringList copies, const QStringList &held)
    {
        QStringList others;
        for (const QString &d : held)
            if (d != o)
                others << d;
        const auto merge = [this](const QString &into, const QStringList &branches) {
            Step m{Kind::Merge, into, branches.join(u',')};
            m.draw = 'C';
            drawAnswer(copiesRandom, m);
            if (copiesRandom() % 2 == 0) {
                m.pick = Pick::All;
                m.ticks.reset();
                m.declaration.reset();
                m.sx.reset();
            }
            return m;
        };
        std::shuffle(copies.begin(), copies.end(), copiesRandom);
        const unsigned drawn = copiesRandom() % 5;
        const QString third =
            others.isEmpty() ? QString() : others.at(qsizetype(copiesRandom() % others.size()));
        if (third.isEmpty() || drawn == 0)
            return {merge(o, copies)};
        switch (drawn) {
        case 1: {
            QStringList all = copies;
            all.insert(qsizetype(copiesRandom() % (all.size() + 1)), o);
            return {merge(third, all)};
        }
        case 2:
            return {merge(third, copies)};
        case 3:
            return {merge(o, copies.mid(0, 1)), merge(o, copies.mid(1))};
        default:
            return {merge(copies.first(), {o}), merge(copies.first(), copies.mid(1))};
        }
    }

    // The declarations whose fiscal code an agent bears that another declaration presents.
    static QStringList codesBorneElsewhere(const QStringList &held)
    {
        QStringList borne;
        const QList<QStringList> registry = agents();
        for (const QString &d : held)
            for (const QStringList &a : registry)
                if (a[2] != d && held.contains(a[2]) && worklistsql::sameAgent(a[1], cfdOf(d)) &&
                    !borne.contains(d))
                    borne << d;
        return borne;
    }

    // The declarations whose rows the step may change: those it names, and those presenting the
    // agents it works on.
    QStringList targets(const Step &s)
    {
        QStringList t;
        switch (s.kind) {
        case Kind::FullImport:
            for (const QString &d : exported(s)) {
                t << d;
                for (const Company &a : AGENTS)
                    if (d == QLatin1String(a.presenter) || s.b == QLatin1String(a.codazi))
                        t << presenterOf(QString::fromLatin1(a.codazi));
            }
            t << bearers(s);
            break;
        case Kind::Selective:
            t << s.a << presenterOf(s.b) << bearers(s);
            break;
        case Kind::AgentStore:
            t << s.b << presenterOf(s.a);
            break;
        case Kind::AgentCode:
            t << presenterOf(s.a) << certifying(cover::fiscalKey(s.b));
            break;
        case Kind::AgentDelete:
            t << presenterOf(s.a);
            break;
        case Kind::CoverCode:
            t << s.a << certifying(cover::fiscalKey(s.b));
            // The declarations that shared its code: the rows its agents meet there go where the
            // clerk unticks them.
            for (const Declaration &d : declarations())
                if (worklistsql::sameAgent(d.cfd, cfdOf(s.a)))
                    t << d.codazi;
            // And those presenting another agent of a code its agents keep.
            for (const QStringList &a : agents())
                if (a[2] == s.a)
                    for (const QStringList &b : agents())
                        if (b[2] != s.a && worklistsql::sameAgent(b[1], a[1]))
                            t << b[2];
            break;
        case Kind::PayeeDelete:
            t << s.a << presenterOf(s.a);
            break;
        case Kind::ReloadReplace:
            t = s.a.split(u',');
            // The declarations holding rows a code the file certifies by certifies too: their
            // rows of the keys met go where the clerk unticks them.
            for (const QString &code : s.a.split(u',')) {
                t << certifying(cfdOf(code));
                for (const QStringList &a : agents())
                    if (a[2] == code)
                        t << certifying(a[1]);
            }
            break;
        case Kind::Typed:
            t << s.a << presenterOf(s.a);
            break;
        case Kind::ReloadBeside:
            t << s.b;
            break;
        case Kind::Merge:
            t << s.a << s.b.split(u',');
            // The declaration holding a copy's original's rows: the copy's rows meet them there,
            // and those the clerk unticks go.
            for (const QString &branch : s.b.split(u','))
                if (!originals.value(branch).isEmpty())
                    t << originals.value(branch);
            // Another declaration of a fiscal code the merge brings rows under, or presenting
            // another agent of it: its rows of the keys met go where the clerk unticks them.
            for (const QString &branch : s.b.split(u',')) {
                QStringList codes{cfdOf(branch)};
                db::Recordset rs = DATABASE.openQuery(
                    QStringLiteral("SELECT CFS FROM ANAGSOSTITUTI WHERE ASOST_10 = ?"), {branch});
                for (; !rs.eof(); rs.moveNext())
                    codes << rs.text(QStringLiteral("CFS"));
                rs.close();
                for (const Declaration &d : declarations())
                    for (const QString &code : std::as_const(codes))
                        if (worklistsql::sameAgent(d.cfd, code) && !t.contains(d.codazi))
                            t << d.codazi;
                for (const QStringList &a : agents())
                    for (const QString &code : std::as_const(codes))
                        if (worklistsql::sameAgent(a[1], code) && !t.contains(a[2]))
                            t << a[2];
            }
            // And those presenting an agent of the absorbing declarant's code: the rows the
            // branches bring under it meet the agent's.
            for (const QStringList &a : agents())
                if (worklistsql::sameAgent(a[1], cfdOf(s.a)) && !t.contains(a[2]))
                    t << a[2];
            break;
        default:
            t << s.a << s.b;
        }
        return t;
    }

    // The declarations whose rows a fiscal code certifies: those of the code, and those presenting
    // an agent bearing it. Where a change gives rows that code, their rows met go where the clerk
    // unticks them.
    static QStringList certifying(const QString &code)
    {
        QStringList t;
        for (const Declaration &d : declarations())
            if (worklistsql::sameAgent(d.cfd, code))
                t << d.codazi;
        for (const QStringList &a : agents())
            if (worklistsql::sameAgent(a[1], code) && !t.contains(a[2]))
                t << a[2];
        return t;
    }

    // The declarations whose fiscal code an agent an import brings bears, and those presenting
    // another agent of its code: their rows of the keys it brings are shown beside its own, and
    // go where the clerk unticks them.
    static QStringList bearers(const Step &s)
    {
        QStringList t;
        const QList<QStringList> registry = agents();
        const QStringList brings = s.kind == Kind::FullImport ? exported(s) : QStringList{s.a};
        for (const Brought &b : exportOf(s).brought)
            if (!brings.contains(b.codazi) && (s.kind != Kind::Selective || b.codazi == s.b)) {
                for (const Declaration &d : declarations())
                    if (d.cfd.trimmed().toUpper() == b.cfs.trimmed().toUpper() &&
                        !t.contains(d.codazi))
                        t << d.codazi;
                // And those presenting another agent of its fiscal code.
                for (const QStringList &a : registry)
                    if (a[0] != b.codazi && worklistsql::sameAgent(a[1], b.cfs) &&
                        !t.contains(a[2]))
                        t << a[2];
            }
        // The other way round: the declarations presenting an agent of the fiscal code of a
        // declaration the full import brings.
        if (s.kind == Kind::FullImport || (s.kind == Kind::Selective && s.b == s.a))
            for (const QString &code : brings)
                if (const Company *brought = companyOf(code)) {
                    db::Recordset rs = DATABASE.openQuery(
                        QStringLiteral("SELECT CFS, ASOST_10 FROM ANAGSOSTITUTI ORDER BY CODAZI"));
                    for (; !rs.eof(); rs.moveNext())
                        if (worklistsql::sameAgent(rs.text(QStringLiteral("CFS")),
                                                   QString::fromLatin1(brought->cf)) &&
                            !t.contains(rs.text(QStringLiteral("ASOST_10"))))
                            t << rs.text(QStringLiteral("ASOST_10"));
                    rs.close();
                }
        return t;
    }

    // Runs the step as its program runs it; a step the program refuses leaves the office as it
    // was, and says so.
    QString apply(const Step &s)
    {
        if (s.heldPage)
            return heldAcross(s);
        try {
            switch (s.kind) {
            case Kind::FullImport: {
                exportOf(s).write(office.archive());
                payroll::FullImport import(DATABASE, office.archive());
                if (!import.problems().isEmpty())
                    return QStringLiteral("refused: ") + import.problems().join(u' ');
                import.setChoiceAsk(ask(s));
                payroll::ImportListener quiet;
                if (!import.run(quiet))
                    return notDone(import.changed());
                return {};
            }
            case Kind::Selective:
                return selective(s);
            case Kind::AgentStore: {
                // What the agent registry's store writes: the presenting company, and the
                // counters and marks of the declarations the agent leaves and joins.
                const QString before = presenterOf(s.a);
                // The store's own refusal first, for every row of the company code.
                QString twice;
                db::Recordset rows = DATABASE.openQuery(
                    QStringLiteral("SELECT CFS FROM ANAGSOSTITUTI WHERE CODAZI = ? ORDER BY CFS"),
                    {s.a});
                for (; !rows.eof() && twice.isEmpty(); rows.moveNext())
                    twice = registries::presentedTwiceMessage(
                        DATABASE, s.a, rows.text(QStringLiteral("CFS")), s.b);
                rows.close();
                if (!twice.isEmpty())
                    return QStringLiteral("refused: ") + twice;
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
                // Rows the new code certifies elsewhere are shown first, as txagents shows them.
                rowchoice::Choice met = registries::agentCodeChangeChoice(
                    DATABASE, s.a, cfs, presenter, cover::fiscalKey(s.b));
                if (!met.groups.isEmpty() && !ask(s)(met))
                    return notDone({});
                registries::changeAgentFiscalCode(DATABASE, s.a, cfs, presenter,
                                                  cover::fiscalKey(s.b),
                                                  met.groups.isEmpty() ? nullptr : &met);
                strangers.remove(s.a);
                changedCode(cfs, s.b);
                // An agent carried under two codes already (a reload after a correction) is
                // carried under the code of before and the new one in this very step.
                if (sameAgent.contains(cfs.trimmed()) ||
                    std::find(sameAgent.cbegin(), sameAgent.cend(), cfs.trimmed()) !=
                        sameAgent.cend())
                    linkChanges();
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
            case Kind::CoverCode: {
                // The frame's refusals first, as the clerk meets them.
                const QString before = cfdOf(s.a);
                const cover::CodeRefusal refusal =
                    cover::codeChangeRefusal(DATABASE, s.a, before, cover::fiscalKey(s.b));
                if (!refusal.text.isEmpty())
                    return QStringLiteral("refused: ") + refusal.text;
                // The clerk is asked of each agent that would follow the change: those whose code
                // a slip gave the declarant keep their own.
                QStringList staying;
                for (const auto &[code, cfs] : cover::followingAgents(DATABASE, s.a, before))
                    if (strangers.contains(code))
                        staying << code;
                // Rows the new code certifies elsewhere are shown first, as txcover shows them.
                rowchoice::Choice met =
                    cover::codeChangeChoice(DATABASE, s.a, before, cover::fiscalKey(s.b), staying);
                if (!met.groups.isEmpty() && !ask(s)(met))
                    return notDone({});
                cover::CAMBIACF(DATABASE, s.a, before, cover::fiscalKey(s.b), staying, std::nullopt,
                                met.groups.isEmpty() ? nullptr : &met);
                // An agent that bore the new code before its declarant took it is no agent of
                // the declarant's own code: no change of the declarant's code takes it along.
                const QString taken = cover::fiscalKey(s.b).trimmed().toUpper();
                for (const QStringList &a : facts.registry)
                    if (a[2] == s.a && a[1] == taken && a[1] != facts.cfd)
                        strangers.insert(a[0]);
                declarantMoved(before, s.b);
                return {};
            }
            case Kind::Merge: {
                const branch::CompanyKey into{s.a, cfdOf(s.a)};
                QList<branch::CompanyKey> from;
                for (const QString &code : s.b.split(u','))
                    from.append({code, cfdOf(code)});
                const QString clash = branch::companyCodeClash(DATABASE, into, from);
                if (!clash.isEmpty())
                    return QStringLiteral("refused: ") + clash;
                branch::SxTotals totals;
                const branch::MergeOutcome outcome =
                    branch::mergeBranches(DATABASE, into, from, totals, ask(s));
                if (!outcome.done)
                    return notDone(outcome.changed);
                mergeDone = true;
                for (const branch::CompanyKey &b : std::as_const(from))
                    declarantMoved(b.cfd, into.cfd);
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
                return reload(s.a.split(u','), false, s.partial ? lacking(s.section) : ALL_PARTS,
                              s.b, ask(s));
            case Kind::ReloadAppend:
                return reload({s.a}, true, ALL_PARTS, {}, {}, s.b);
            case Kind::Typed:
                return typed(s);
            case Kind::ReloadBeside:
                return reloadBeside(s);
            case Kind::Fixed:
                return fixTyped(s);
            case Kind::SxTyped:
                return sxTyped(s);
            }
        } catch (const std::exception &e) {
            return QStringLiteral("refused: ") + QString::fromUtf8(e.what());
        }
        return {};
    }

    // (S) The step run as another program while txsheetst holds a section ST line of its
    // declaration (its own, or else one of an agent it presents; the last typed, as the clerk
    // typed it just before) with a box typed, stored once the step is done. A page that loaded a
    // line writes into that very line only: where the step took it away or wrote it anew, the
    // store changes nothing (check k); where the line stands as it was, the store is the clerk's
    // change of it. Without a line to hold, the step alone.
    QString heldAcross(const Step &s)
    {
        Step step = s;
        step.heldPage = false;
        const QString declarant = s.a.split(u',').first();
        const QString cfd = cfdOf(declarant);
        db::Recordset rs = DATABASE.openQuery(
            QStringLiteral(
                "SELECT CODAZI, CFS, SEQ FROM QUADROST WHERE CFD = ?1 AND (CODAZI = ?2 OR "
                "CODAZI IN (SELECT CODAZI FROM ANAGSOSTITUTI WHERE ASOST_10 = ?2)) AND "
                "ST_1 LIKE '2006%' ORDER BY CODAZI <> ?2, SEQ DESC"),
            {cfd, declarant});
        if (rs.eof()) {
            rs.close();
            return apply(step);
        }
        const QString codazi = rs.text(QStringLiteral("CODAZI"));
        const QString cfs = rs.text(QStringLiteral("CFS")).trimmed();
        const QString seq = db::textOf(rs.value(QStringLiteral("SEQ"))).trimmed();
        rs.close();
        const auto lineRows = [] {
            QStringList rows;
            for (const Row &r : snapshot())
                if (r.table == QLatin1String("QUADROST"))
                    rows << r.at("SEQ") + u'|' + r.content();
            rows.sort();
            return rows;
        };
        const auto lineNow = [&seq, &lineRows] {
            for (const QString &r : lineRows())
                if (r.section(u'|', 0, 0) == seq)
                    return r;
            return QString();
        };
        // The page, as the clerk opens it: the program's start-up, the declarant or agent chosen
        // in the list of declarations, the line chosen, a box typed.
        closeTables();
        auto page = std::make_unique<QUADROST>();
        page->Form_Load();
        DATABASE.execute(QStringLiteral("PRAGMA synchronous = OFF"));
        page->show();
        if (!QTest::qWaitForWindowExposed(page.get()))
            return QStringLiteral("refused: the page of txsheetst not shown");
        const auto doubleClick = [](QListWidget *list, int row) {
            QListWidgetItem *item = list->item(row);
            list->scrollToItem(item);
            const QPoint at = list->visualItemRect(item).center();
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        };
        const auto rowOf = [](QListWidget *list, const std::function<bool(const QString &)> &is) {
            for (int i = 0; i < list->count(); ++i)
                if (is(list->item(i)->text()))
                    return i;
            return -1;
        };
        const int company = rowOf(page->List1(), [&](const QString &l) {
            return l.left(3) == codazi && l.mid(4, 16).trimmed() == cfs &&
                   l.right(3) == declarant && l.right(19).left(16).trimmed() == cfd.trimmed();
        });
        if (company >= 0)
            doubleClick(page->List1(), company);
        const int line = rowOf(page->List2(), [&](const QString &l) {
            return l.startsWith(QLatin1String("Riga")) && l.right(8).toInt() == seq.toInt();
        });
        if (company < 0 || line < 0 || !page->List2()->isVisible()) {
            page.reset();
            openKeyedTables();
            return QStringLiteral("refused: no page of the line %1 of %2 to hold").arg(seq, codazi);
        }
        doubleClick(page->List2(), line);
        const QString loaded = lineNow();
        EntryBox *box = page->Text1(3);
        box->setFocus();
        box->typeText(QStringLiteral("7"));
        // The other program: what it changes is the walk's to check, the page's tables aside.
        std::array<db::Recordset, 3> pageTables;
        const std::array<db::Recordset *, 3> shared{&RSFRONTESPIZIO, &RSQUADROST, &RSTABMIN_SF};
        for (size_t i = 0; i < shared.size(); ++i)
            std::swap(pageTables[i], *shared[i]);
        openKeyedTables();
        const QString note = apply(step);
        for (size_t i = 0; i < shared.size(); ++i)
            std::swap(pageTables[i], *shared[i]);
        const QStringList before = lineRows();
        const bool sameLine = !loaded.isEmpty() && lineNow() == loaded;
        clerk.boxes.clear();
        QTest::mouseClick(page->findChild<QPushButton *>(QStringLiteral("cmdmemorizza")),
                          Qt::LeftButton);
        const QStringList after = lineRows();
        // The line stood as the page loaded it: the store is the clerk's change of it, every box.
        if (sameLine)
            for (const Row &r : snapshot())
                if (r.table == QLatin1String("QUADROST") && r.at("SEQ") == seq)
                    facts.edited.insert(r.table + u'|' + r.codazi() + u'|' + seq, r.columns);
        page.reset();
        for (size_t i = 0; i < shared.size(); ++i)
            std::swap(pageTables[i], *shared[i]);
        openKeyedTables();
        heldStored.clear();
        if (after.size() != before.size())
            heldStored << QStringLiteral("(k) the page of line %1 of %2, held across the step, "
                                         "stored %3 section ST lines where %4 stood")
                              .arg(seq, codazi)
                              .arg(after.size())
                              .arg(before.size());
        else if (!sameLine && after != before)
            heldStored << QStringLiteral("(k) the page of line %1 of %2, held across the step, "
                                         "wrote over what the step left")
                              .arg(seq, codazi);
        return note;
    }
    // What check (k) found of the last page held across a step.
    QStringList heldStored;

    // The export an import step reads, from the office as it stands before the step.
    // The declarations a full import's export holds, in the order of their cover records.
    static QStringList exported(const Step &s)
    {
        if (s.with.isEmpty())
            return {s.a};
        return s.withFirst ? QStringList{s.with, s.a} : QStringList{s.a, s.with};
    }

    static Export exportOf(const Step &s)
    {
        Export e;
        if (s.kind == Kind::FullImport) {
            e.correction = s.payee * 500;
            if (!s.with.isEmpty() && s.withFirst)
                e.addDeclaration(s.with);
            e.addDeclaration(s.a, s.b, s.dropped);
            if (!s.with.isEmpty() && !s.withFirst)
                e.addDeclaration(s.with);
        } else
            e.addDeclaration(s.a, s.b != s.a ? s.b : QString());
        return e;
    }

    // The payees a selective run chooses: both of the company's in the section, or one.
    static QStringList chosenPayees(const Step &s)
    {
        QStringList payees;
        for (int k = 1; k <= 2; ++k)
            if (s.payee == 0 || s.payee == k)
                payees << (s.section == payroll::Section::Employees ? employeePayee(s.b, k)
                                                                    : feePayee(s.b, k));
        return s.section == payroll::Section::SectionST ? QStringList() : payees;
    }

    QString selective(const Step &s)
    {
        const bool agentChosen = s.b != s.a;
        exportOf(s).write(office.archive());
        const Company *d = companyOf(s.a);
        payroll::Selection sel;
        sel.CODAZISEL = sel.CODAZISOST = s.b;
        sel.CODAZIDICH = s.a;
        sel.CFDDICH = cover::fiscalKey(currentCode(s.a));
        sel.CFSSOST = agentChosen ? cover::fiscalKey(currentCode(s.b)) : sel.CFDDICH;
        sel.COGNODENDICH = QString::fromLatin1(d->name);
        sel.COGNODENSOST = QString::fromLatin1(companyOf(s.b)->name);
        sel.section = s.section;
        sel.payees = chosenPayees(s);
        if (!payroll::selectionProblem(sel).isEmpty())
            return QStringLiteral("refused: ") + payroll::selectionProblem(sel);
        payroll::SelectiveImport run(DATABASE, office.archive());
        const QStringList problems = run.problems(sel);
        if (!problems.isEmpty())
            return QStringLiteral("refused: ") + problems.join(u' ');
        run.setChoiceAsk(ask(s));
        if (!run.run(sel))
            return notDone(run.changed());
        return {};
    }

    // A step that asked and changed nothing: the clerk stopped it, or the rows shown changed
    // meanwhile.
    static QString notDone(const QStringList &changed)
    {
        return changed.isEmpty() ? QStringLiteral("refused: stopped by the clerk")
                                 : QStringLiteral("refused: rows changed while the clerk chose: ") +
                                       changed.join(QStringLiteral("; "));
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

    static constexpr PartChoices ALL_PARTS{true, true, true, true, true, 1};
    static PartChoices lacking(payroll::Section section)
    {
        PartChoices parts = ALL_PARTS;
        (section == payroll::Section::Employees      ? parts.employee
         : section == payroll::Section::SelfEmployed ? parts.selfEmployed
                                                     : parts.sectionSt) = false;
        return parts;
    }

    // The run of txsend over the declarations of the lines, writing the records chosen; the file's
    // path.
    QString writeParts(const QStringList &lines, const PartChoices &parts)
    {
        QDir(office.root() + QStringLiteral("/invii")).removeRecursively();
        return writeDeclarations(lines, parts);
    }

    // The declarations written to a telematic file by the run and loaded from it again, each
    // under its own company code: over what it holds, or appended after its deletion. `loaded`
    // names those the reload loaded over themselves.
    // `under`, where given, is the code a declaration appended is loaded back under.
    QString reload(const QStringList &codes, bool append, const PartChoices &parts = ALL_PARTS,
                   const QString &corrected = {}, const declrows::ChoiceAsk &asking = {},
                   const QString &under = {})
    {
        loadBegan = false;
        QStringList lines;
        QMap<QString, QString> names;
        for (const QString &c : codes) {
            lines << listLine(c);
            names[c] = lines.last().mid(21);
        }
        const QString path = writeParts(lines, parts);
        if (!corrected.isEmpty()) {
            // A correction the change refuses changes nothing, of the office or of the walk's
            // record of the agents' codes.
            const QString before = agentCfs(corrected);
            registries::changeAgentFiscalCode(DATABASE, corrected, before,
                                              cfdOf(presenterOf(corrected)),
                                              correctedCode(corrected));
            changedCode(before, correctedCode(corrected));
            // The file carries no part of the agent under its corrected code, whose rows the load
            // keeps beside those it brings under the code of before: both codes are carried
            // from this step on.
            linkChanges();
        }
        loadBegan = true;
        closeTables();
        if (append)
            cover::deleteDeclaration(DATABASE, codes[0], cfdOf(codes[0]));
        reload::IntakeState state = reload::beginLoad(DATABASE);
        reload::stageFiles(DATABASE, {reload::readChecked(path)}, state, true);
        QStringList refused, stopped;
        for (const reload::ListedDeclaration &listed :
             reload::listDeclarations(DATABASE, state.staged.get())) {
            // The clerk types the company code of the declaration the line names.
            const QString cfd = reload::lineFiscalCode(listed.line);
            // Of two declarations of one fiscal code and name the file carries the first; never
            // a copy whose original stands, which the run leaves out.
            QString code;
            for (const QString &c : codes)
                if (code.isEmpty() && !loaded.contains(c) && standingOriginal(c).isEmpty() &&
                    cover::fiscalKey(currentCodeOrWritten(c, lines)) == cfd &&
                    listed.line.contains(names.value(c).trimmed()))
                    code = c;
            if (code.isEmpty())
                return QStringLiteral("no company code for the line ") + listed.line;
            reload::LoadContext context;
            context.intake = state.staged;
            context.CODAZICARICO = append && !under.isEmpty() ? under : code;
            context.CFDCARICO = cfd;
            context.listLine = listed.line;
            context.rows = listed.rows;
            context.Check1 = context.Check2 = context.Check3 = append;
            context.Check4 = !append;
            context.ask = asking;
            if (append)
                nameOriginal(context);
            loaded << code;
            try {
                reload::RICARICAMOD770(DATABASE, context);
            } catch (const reload::LoadFailed &e) {
                refused << e.text;
                loaded.removeLast();
            }
            // Annulla at the rows met loads nothing of that declaration.
            if (context.stopped) {
                loaded.removeLast();
                stopped << code;
            }
        }
        openKeyedTables();
        if (!refused.isEmpty())
            return QStringLiteral("refused: ") + refused.join(u' ');
        // A correction made before the load stands, whatever the clerk answers then.
        if (!stopped.isEmpty() && loaded.isEmpty() && corrected.isEmpty())
            return QStringLiteral("refused: stopped by the clerk");
        return stopped.isEmpty()
                   ? QString()
                   : QStringLiteral("not loaded, stopped by the clerk: ") + stopped.join(u' ');
    }

    static QString agentCfs(const QString &code)
    {
        return DATABASE
            .scalar(QStringLiteral("SELECT CFS FROM ANAGSOSTITUTI WHERE CODAZI = ? ORDER BY CFS"),
                    {code})
            .toString();
    }
    // The fiscal code an agent's is corrected to between the writing of a file and its reload.
    static QString correctedCode(const QString &code)
    {
        return cover::fiscalKey(QStringLiteral("5") + agentCfs(code).trimmed().mid(1));
    }

    // A company code some row carries, as the reload window refuses it.
    static bool codeUsed(const QString &code) { return !reload::companyCodeFree(DATABASE, code); }
    static QString freeCode()
    {
        for (const char *code : {"009", "008", "007", "006"})
            if (!codeUsed(QString::fromLatin1(code)))
                return QString::fromLatin1(code);
        return {};
    }

    // The declaration written to a telematic file and loaded from it under a free company code
    // while its own cover page stands: a second cover page of the fiscal code.
    QString reloadBeside(const Step &s)
    {
        if (codeUsed(s.b))
            return QStringLiteral("refused: company code taken");
        const QString path = writeParts({listLine(s.a)}, ALL_PARTS);
        closeTables();
        reload::IntakeState state = reload::beginLoad(DATABASE);
        reload::stageFiles(DATABASE, {reload::readChecked(path)}, state, true);
        QString refused;
        for (const reload::ListedDeclaration &listed :
             reload::listDeclarations(DATABASE, state.staged.get())) {
            reload::LoadContext context;
            context.intake = state.staged;
            context.CODAZICARICO = s.b;
            context.CFDCARICO = reload::lineFiscalCode(listed.line);
            context.listLine = listed.line;
            context.rows = listed.rows;
            nameOriginal(context);
            try {
                reload::RICARICAMOD770(DATABASE, context);
            } catch (const reload::LoadFailed &e) {
                refused = QStringLiteral("refused: ") + e.text;
            }
        }
        openKeyedTables();
        return refused;
    }

    // The values of rows as the office's first import wrote them, which the windows' stores are
    // given as typed: one certification, fee, section ST line and payee of each registry.
    struct Typing
    {
        std::array<QVariantMap, 5> certification;
        QVariantMap fee, stLine, payee, feePayee;
    };
    Typing typing;
    int typedRows = 0;

    void readTyping()
    {
        for (int t = 1; t <= 4; ++t)
            typing.certification[t] = rowsOf(DATABASE, QStringLiteral("QUADROLDIP%1").arg(t),
                                             QStringLiteral("CODAZI = '002'"))
                                          .value(0);
        typing.fee =
            rowsOf(DATABASE, QStringLiteral("QUADROLAUT"), QStringLiteral("CODAZI = '002'"))
                .value(0);
        typing.stLine =
            rowsOf(DATABASE, QStringLiteral("QUADROST"), QStringLiteral("CODAZI = '002'")).value(0);
        typing.payee =
            rowsOf(DATABASE, QStringLiteral("PERCETTORI"), QStringLiteral("CODAZI = '002'"))
                .value(0);
        typing.feePayee = rowsOf(DATABASE, QStringLiteral("PERCPARCELLE")).value(0);
    }

    // A fee as typed, with its gross amount alone.
    freel::CertificationEntry typedFee(int gross) const
    {
        freel::CertificationEntry entry;
        entry.reason = typing.fee.value(QStringLiteral("LAUT_1")).toString();
        entry.year = typing.fee.value(QStringLiteral("LAUT_2")).toString();
        for (int n = 1; n <= 22; ++n)
            if (freel::isAmountField(n))
                entry.amounts[n] = QStringLiteral("0");
        entry.amounts[4] = QString::number(gross);
        return entry;
    }

    static void insertRow(const QString &table, const QVariantMap &row)
    {
        QStringList names, marks;
        QVariantList values;
        for (auto it = row.begin(); it != row.end(); ++it) {
            names << it.key();
            marks << QStringLiteral("?");
            values << it.value();
        }
        DATABASE.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                             .arg(table, names.join(u','), marks.join(u',')),
                         values);
    }

    // A row typed and stored in the entry window of its section for the company (a declarant,
    // or an agent under the declaration presenting it), of a payee the clerk registered first
    // where the company's registry lacks it; each with an amount of its own.
    QString typed(const Step &s)
    {
        const QString presenter = presenterOf(s.a);
        const QString declarant = presenter.isEmpty() ? s.a : presenter;
        const QString cfd = cfdOf(declarant);
        if (cfd.isEmpty())
            return QStringLiteral("refused: no cover page for the company");
        const QString cfs =
            presenter.isEmpty()
                ? cfd
                : DATABASE
                      .scalar(QStringLiteral("SELECT CFS FROM ANAGSOSTITUTI WHERE CODAZI = ? "
                                             "ORDER BY CFS"),
                              {s.a})
                      .toString();
        // The clerk types one certification of each typed payee; a second the window would
        // show as the first one, to be changed.
        const QString typedPayee = !s.b.isEmpty()                             ? s.b
                                   : s.section == payroll::Section::Employees ? typedEmployee(s.a)
                                                                              : typedFeePayee(s.a);
        if (s.section != payroll::Section::SectionST && s.payee != 2 &&
            DATABASE
                .scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CODAZI = ? AND CFD = ? AND "
                                       "CFS = ? AND CFP = ?")
                            .arg(s.section == payroll::Section::Employees ? "QUADROLDIP1"
                                                                          : "QUADROLAUT"),
                        {s.a, cfd, cfs, typedPayee})
                .toInt())
            return QStringLiteral("refused: the payee's certification is typed already");
        const int serial = ++typedRows;
        const QStringList keys{QStringLiteral("CODAZI"), QStringLiteral("CFD"),
                               QStringLiteral("CFS"), QStringLiteral("CFP"), QStringLiteral("SEQ")};
        switch (s.section) {
        case payroll::Section::Employees: {
            const QString &cfp = typedPayee;
            if (!DATABASE
                     .scalar(QStringLiteral("SELECT COUNT(*) FROM PERCETTORI WHERE CODAZI = ? AND "
                                            "CFP = ?"),
                             {s.a, cfp})
                     .toInt()) {
                QVariantMap payee = typing.payee;
                payee[QStringLiteral("CODAZI")] = s.a;
                payee[QStringLiteral("CFP")] = cfp;
                insertRow(QStringLiteral("PERCETTORI"), payee);
            }
            empl::CertificationValues values;
            for (int t = 1; t <= 4; ++t) {
                values[t] = typing.certification[t];
                for (const QString &k : keys)
                    values[t].remove(k);
            }
            values[1][QStringLiteral("LDIP1_1")] = 9000 + 10 * serial;
            typedRowIds.insert(
                seqId(QStringLiteral("QUADROLDIP1"),
                      QString::number(empl::storeCertification(DATABASE, {s.a, cfd, cfs, cfp},
                                                               values, {declarant, cfd}))));
            typedAcross(cfs.trimmed().toUpper() + QStringLiteral("|G|") + cfp);
            return {};
        }
        case payroll::Section::SelfEmployed: {
            const QString &cfp = typedPayee;
            if (!DATABASE
                     .scalar(QStringLiteral("SELECT COUNT(*) FROM PERCPARCELLE WHERE CFP = ?"),
                             {cfp})
                     .toInt()) {
                QVariantMap payee = typing.feePayee;
                payee[QStringLiteral("CFP")] = cfp;
                insertRow(QStringLiteral("PERCPARCELLE"), payee);
            }
            typedRowIds.insert(seqId(QStringLiteral("QUADROLAUT"),
                                     QString::number(freel::storeCertification(
                                         DATABASE, {declarant, cfd}, {s.a, cfd, cfs, cfp},
                                         typedFee(800 + 10 * serial)))));
            typedAcross(cfs.trimmed().toUpper() + QStringLiteral("|H|") + cfp);
            return {};
        }
        case payroll::Section::SectionST: {
            // What txsheetst stores: the line, and the section ST marks of its cover page.
            QVariantMap line = typing.stLine;
            line.remove(QStringLiteral("SEQ"));
            line[QStringLiteral("CODAZI")] = s.a;
            line[QStringLiteral("CFD")] = cfd;
            line[QStringLiteral("CFS")] = cfs;
            line[QStringLiteral("ST_1")] =
                QStringLiteral("2006%1").arg(serial % 12 + 1, 2, 10, QLatin1Char('0'));
            line[QStringLiteral("ST_2")] = 700 + 10 * serial;
            db::Transaction transaction(DATABASE);
            insertRow(QStringLiteral("QUADROST"), line);
            typedRowIds.insert(
                seqId(QStringLiteral("QUADROST"),
                      DATABASE.scalar(QStringLiteral("SELECT MAX(SEQ) FROM QUADROST")).toString()));
            for (const char *flag : SECTION_ST_FLAGS)
                DATABASE.execute(
                    QStringLiteral("UPDATE FRONTESPIZIO SET %1 = '1' WHERE CODAZI = ? AND CFD = ?")
                        .arg(QLatin1String(flag)),
                    {declarant, cfd});
            transaction.commit();
            typedAcross(cfs.trimmed().toUpper() + QStringLiteral("|E|") +
                        filePeriod(line.value(QStringLiteral("ST_1")).toString()));
            return {};
        }
        }
        return {};
    }

    // A box corrected in a row the declaration holds (its own, or else an agent's it presents),
    // as the entry window stores it: section ST's amount withheld, or a fee's withholding. The
    // row keeps its place; the walk notes what it reads now (Facts::edited).
    QString fixTyped(const Step &s)
    {
        const QString cfd = cfdOf(s.a);
        if (cfd.isEmpty())
            return QStringLiteral("refused: no cover page for the company");
        const bool stLine = s.section == payroll::Section::SectionST;
        const QString table = stLine ? QStringLiteral("QUADROST") : QStringLiteral("QUADROLAUT");
        const QString field = stLine ? QStringLiteral("ST_2") : QStringLiteral("LAUT_15");
        const QVariant seq = DATABASE.scalar(
            QStringLiteral(
                "SELECT SEQ FROM %1 WHERE CFD = ?1 AND (CODAZI = ?2 OR CODAZI IN (SELECT "
                "CODAZI FROM ANAGSOSTITUTI WHERE ASOST_10 = ?2)) ORDER BY CODAZI <> ?2, "
                "SEQ")
                .arg(table),
            {cfd, s.a});
        if (!seq.isValid() || seq.isNull())
            return QStringLiteral("refused: no row to correct");
        db::Transaction transaction(DATABASE);
        DATABASE.execute(QStringLiteral("UPDATE %1 SET %2 = COALESCE(%2, 0) + ? WHERE SEQ = ?")
                             .arg(table, field),
                         {stLine ? 5000 : 55, seq});
        transaction.commit();
        noteEdited(table, QStringLiteral("SEQ = ?"), {seq}, field);
        return {};
    }

    // One box of row 001 of a section SX that carries an amount (SX_1) typed negative, as
    // txsheetsx stores it, its marks set after it.
    QString sxTyped(const Step &s)
    {
        const QString cfd = cfdOf(s.a);
        if (cfd.isEmpty())
            return QStringLiteral("refused: no cover page for the company");
        const QVariantList key{s.a, cfd};
        if (!DATABASE
                 .scalar(
                     QStringLiteral("SELECT COUNT(*) FROM QUADROSX WHERE CODAZI = ? AND CFD = ? "
                                    "AND SEQ = '001' AND SX_1 > 0"),
                     key)
                 .toInt())
            return QStringLiteral("refused: no section SX to type into");
        db::Transaction transaction(DATABASE);
        DATABASE.execute(
            QStringLiteral("UPDATE QUADROSX SET SX_3 = -7 WHERE CODAZI = ? AND CFD = ? "
                           "AND SEQ = '001'"),
            key);
        setSectionSxFlags(DATABASE, s.a, cfd);
        transaction.commit();
        noteEdited(QStringLiteral("QUADROSX"),
                   QStringLiteral("CODAZI = ? AND CFD = ? AND SEQ = '001'"), key,
                   QStringLiteral("SX_3"));
        return {};
    }

    // What a corrected row reads now in the column changed, for check (f).
    void noteEdited(const QString &table, const QString &where, const QVariantList &values,
                    const QString &column)
    {
        db::Recordset rs =
            DATABASE.openQuery(QStringLiteral("SELECT CODAZI, SEQ, %1 AS V FROM %2 WHERE %3")
                                   .arg(column, table, where),
                               values);
        for (; !rs.eof(); rs.moveNext())
            facts
                .edited[table + u'|' + rs.text(QStringLiteral("CODAZI")) + u'|' +
                        db::textOf(rs.value(QStringLiteral("SEQ"))).trimmed()]
                .insert(column, db::textOf(rs.value(QStringLiteral("V"))).trimmed());
        rs.close();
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
    // The draws by their capital letters, as the header lists them.
    bool drawing(char draw) const { return !skipped.contains(QLatin1Char(draw)); }
    // Whether the walk holds a full import to what it deletes no more (with draw A): an agent's
    // rows under another declarant's fiscal code or under a code no cover page has stay, shown
    // where the export brings their key again under the agent.
    bool importRule() const { return drawing('A'); }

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
                    if (name.compare(QLatin1String("ORIGINE"), Qt::CaseInsensitive) != 0)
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
        QString words;
    };
    Run runOf(const Declaration &d)
    {
        openKeyedTables();
        stage(PartChoices{true, true, true, true, true, 1}, line(d.codazi, d.cfd.trimmed()));
        return {staged(), CERTIFICATIESCLUSI, runWords()};
    }
    // What the closing box of the run says of the rows and the declarations it leaves out, every
    // line of it (no summary follows).
    QString runWords()
    {
        clerk.boxes.clear();
        reportLeftOut(QStringLiteral("txsend"), false);
        return clerk.boxes.join(u'\n');
    }
    // How the run names a copy it leaves out.
    static QString copyLeftOut(const QString &original)
    {
        return QStringLiteral("copia della dichiarazione %1: non scritta, accorparla o cancellarla")
            .arg(original);
    }
    // Of a copy as the walk follows it, the declaration holding its original's rows where it
    // stands; empty for any other cover page.
    QString standingOriginal(const QString &codazi) const
    {
        const QString original = originals.value(codazi);
        return !original.isEmpty() && !cfdOf(original).isEmpty() ? original : QString();
    }

    static QString slotKey(const QString &cfd, const char *kind, const QString &item,
                           const QString &amount)
    {
        return cfd.trimmed() + u' ' + QLatin1String(kind) + u' ' + item.trimmed() + u' ' +
               amountKey(amount);
    }

    // Every certification, fee and section ST line a file carries, each as slotKey: a
    // certification by its payee and income, a fee by its payee and gross amount, a section ST
    // line by its amount withheld alone. A module opens where the payee changes and where the
    // agent fiscal code does, even for the same payee: each withholding agent's certification of
    // a payee opens with the payee and carries its own income. The certifications of one payee
    // under one agent fiscal code (twin company codes of it, or the declarant and an agent of its
    // fiscal code) share a module where no other payee comes between them in the file, whose
    // income is that of the first alone: each further row of the module (quadro DB row 2, 3...)
    // is carried as furtherKey of the payee, under the agent named last before it. `agents`, where
    // given, gets the agent fiscal code each key is carried under (empty for the declarant's own),
    // as the file names it: at the first row of each run of an agent.
    static QStringList carried(const QString &cfd, const QStringList &records,
                               QStringList *agents = nullptr)
    {
        static const QRegularExpression income(QStringLiteral("^DB\\d{3}001$"));
        static const QRegularExpression furtherRow(QStringLiteral("^DB(\\d{3})[0-9A-Z]{3}$"));
        // A further certification is of the module's agent fiscal code, perhaps of another
        // company code.
        QSet<QString> furtherRows; // module and row
        QStringList further, furtherAgents;
        static const QRegularExpression feePayee(QStringLiteral("^AU\\d{3}001$"));
        static const QRegularExpression gross(QStringLiteral("^AU\\d{3}021$"));
        static const QRegularExpression withheld(QStringLiteral("^ST0(0[2-9]|1[0-3])002$"));
        QStringList keys;
        QMap<QString, QString> payees;     // of the fee modules, by module number
        QMap<QString, qsizetype> incomeOf; // a G module's first certification, by module number
        QChar kind;
        QString agent;
        for (const QString &r : records) {
            const QString module = field(r, 18, 8);
            if (r.at(0) != kind) {
                kind = r.at(0);
                agent.clear();
            }
            for (const Slot &s : slotsOf(r)) {
                if (s.value.startsWith(u'+'))
                    continue;
                if (s.code == u"DA000000" || s.code == u"AU000000" ||
                    (kind == u'E' && s.code == u"ST001001"))
                    agent = s.value.trimmed();
                // A payee's first certification opens with the payee's fiscal code; its income
                // follows, unless it is nought, which the file writes as nothing.
                if (r.startsWith(u'G') && s.code == u"DA001001") {
                    keys << slotKey(cfd, "G", field(r, 30, 16), QStringLiteral("0"));
                    incomeOf[module] = keys.size() - 1;
                } else if (r.startsWith(u'G') && income.match(s.code).hasMatch() &&
                           incomeOf.contains(module))
                    keys[incomeOf.value(module)] = slotKey(cfd, "G", field(r, 30, 16), s.value);
                else if (const auto m = furtherRow.match(s.code);
                         r.startsWith(u'G') && m.hasMatch() && m.captured(1).toInt() > 1) {
                    if (!furtherRows.contains(module + u'|' + m.captured(1))) {
                        furtherRows.insert(module + u'|' + m.captured(1));
                        further << furtherKey(cfd, field(r, 30, 16));
                        furtherAgents << agent;
                    }
                } else if (r.startsWith(u'H') && feePayee.match(s.code).hasMatch())
                    payees[module] = s.value;
                else if (r.startsWith(u'H') && gross.match(s.code).hasMatch())
                    keys << slotKey(cfd, "H", payees.value(module), s.value);
                else if (r.startsWith(u'E') && withheld.match(s.code).hasMatch())
                    keys << slotKey(cfd, "E", {}, s.value);
                while (agents && agents->size() < keys.size())
                    *agents << agent;
            }
        }
        while (agents && agents->size() < keys.size())
            *agents << QString();
        keys << further;
        if (agents)
            *agents << furtherAgents;

        return keys;
    }

    // A further certification of a payee in a file: a row beyond the first of the payee's module.
    static QString furtherKey(const QString &cfd, const QString &payee)
    {
        return cfd.trimmed() + QStringLiteral(" G ") + payee.trimmed() + QStringLiteral(" row");
    }

    // A row of the tables: as a file carries it (slotKey), as a run names it (declarant's fiscal
    // code, kind, item), and the company code it is under.
    struct TableRow
    {
        QString carried, named, codazi;
        QString further; // a certification: as a further row of its payee's module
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
                             rs.text(QStringLiteral("CODAZI")),
                             *t.kind == 'G' ? furtherKey(cfd, item) : QString()});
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

    // The rows (their indexes) that nothing shows: each row takes one value its declarant's files
    // carry (its own, or for a certification a further row of its payee's module) or one line a
    // run names it by, each value and line shown by one row alone. Rows alike in what they show
    // (a row and its copy under another company code, of one payee and amount) may each be
    // shown by the other's value or line: the rows are matched so that as many as can be are in
    // sight, whatever order the tables give them in.
    static QList<int> outOfSight(const QList<TableRow> &rows, const Tally &inFiles,
                                 const std::map<QString, int> &named)
    {
        std::map<QString, int> room; // what shows a row, and how many rows it shows
        for (const auto &[key, n] : inFiles)
            room[u'f' + key] = n;
        for (const auto &[key, n] : named)
            room[u'n' + key] = n;
        std::vector<QStringList> options(size_t(rows.size()));
        for (qsizetype i = 0; i < rows.size(); ++i) {
            const TableRow &row = rows.at(i);
            options[size_t(i)] << u'f' + row.carried;
            if (!row.further.isEmpty())
                options[size_t(i)] << u'f' + row.further;
            options[size_t(i)] << u'n' + row.named + u'|' + row.codazi;
        }
        std::map<QString, std::vector<int>> shownBy;
        // Kuhn's augmenting paths: a row takes a value with room left, or one whose rows can move.
        const std::function<bool(int, QSet<QString> &)> place = [&](int r, QSet<QString> &seen) {
            for (const QString &key : options[size_t(r)]) {
                const auto free = room.find(key);
                if (free == room.end() || free->second <= 0 || seen.contains(key))
                    continue;
                seen.insert(key);
                std::vector<int> &holders = shownBy[key];
                if (int(holders.size()) < free->second) {
                    holders.push_back(r);
                    return true;
                }
                for (int &other : holders)
                    if (const int moving = other; place(moving, seen)) {
                        other = r;
                        return true;
                    }
            }
            return false;
        };
        QList<int> unseen;
        for (int i = 0; i < int(rows.size()); ++i) {
            QSet<QString> seen;
            if (!place(i, seen))
                unseen << i;
        }
        return unseen;
    }

    // The faults the office shows now, one line each; `held` the rows the declarations held
    // before the step, `targeted` those the step may change.
    QStringList faults(const QMap<QString, QStringList> &held, const QStringList &targeted)
    {
        QStringList found;
        Tally inFiles;
        std::map<QString, int> named; // "cfd kind item|codazi"
        // What each declaration's file certifies, as certifiedByDeclaration names it, by company
        // code: a copy's and its original's are compared once every run is staged.
        QHash<QString, QSet<QString>> certifiedBy;
        QHash<QString, bool> filed;
        const QList<TableRow> rows = checking('b') ? tableRows() : QList<TableRow>();
        for (const Declaration &d : declarations()) {
            const QString who = d.codazi + u' ' + d.cfd.trimmed();
            const Run run = runOf(d);
            filed[d.codazi] = std::any_of(run.records.cbegin(), run.records.cend(),
                                          [](const QString &r) { return r.startsWith(u'B'); });
            certifiedBy[d.codazi] = certifiedByDeclaration(run.records).value(0);
            // A copy whose original stands is left out of the run, named as such: its rows are
            // in sight through that line, and its cover page counts what its file would carry.
            const QString original = standingOriginal(d.codazi);
            const bool leftOut = !original.isEmpty() && !filed.value(d.codazi);
            if (leftOut) {
                if (checking('a') && !run.words.contains(copyLeftOut(original)))
                    found << QStringLiteral("(a) %1: a copy of %2 left out of the run, which "
                                            "does not say \"%3\"")
                                 .arg(who, original, copyLeftOut(original));
                for (const TableRow &row : rows)
                    if (row.codazi == d.codazi || presenterOf(row.codazi) == d.codazi)
                        ++named[row.named + u'|' + row.codazi];
            }
            QStringList agentOf;
            const QStringList keys = carried(d.cfd, run.records, &agentOf);
            // The rows of a payee's module are carried once each as they are: a payee's module
            // twice shows by its income twice. A row carried under an agent fiscal code and
            // again under the code it was changed to (or from) counts once: nothing the office
            // holds tells the two as one agent (see sameAgent).
            std::map<QString, std::map<QString, std::map<QString, int>>> byAgent;
            // The declarant's own rows carry no agent: they are of its fiscal code, which an
            // agent of that code whose code was corrected had (its rows read back as the
            // declarant's).
            for (qsizetype i = 0; i < keys.size(); ++i)
                if (!keys.at(i).endsWith(QLatin1String(" row")))
                    ++byAgent[keys.at(i)][agentFamily(
                        agentOf.at(i).isEmpty() ? d.cfd.trimmed() : agentOf.at(i))][agentOf.at(i)];
            for (const auto &[k, families] : byAgent) {
                int times = 0;
                for (const auto &[family, codes] : families) {
                    int most = 0;
                    for (const auto &[code, n] : codes)
                        most = std::max(most, n);
                    times += most;
                }
                if (times >= 2 + keptTwice.value(k.section(u' ', 1)) && checking('a'))
                    found << QStringLiteral("(a) %1: twice in its file: %2").arg(who, k);
            }
            for (const QString &k : keys)
                ++inFiles[k];
            for (const QString &l : run.named) {
                const auto [key, codazi] = namedRow(l);
                if (!key.isEmpty())
                    ++named[key + u'|' + codazi];
            }
            if (checking('d') && !leftOut) {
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
        // A copy is never filed beside its standing original: the run leaves it out, and a
        // payee or period the two carry is one certification whatever code certifies it.
        for (auto it = originals.cbegin(); it != originals.cend() && checking('a'); ++it) {
            const QString original = standingOriginal(it.key());
            if (original.isEmpty() || !filed.value(it.key()))
                continue;
            QSet<QString> copyItems, originalItems;
            for (const QString &k : certifiedBy.value(it.key()))
                copyItems.insert(k.section(u'|', 1));
            for (const QString &k : certifiedBy.value(original))
                originalItems.insert(k.section(u'|', 1));
            const QSet<QString> twice = copyItems & originalItems;
            found << QStringLiteral("(a) %1, a copy of %2, filed beside it%3")
                         .arg(it.key(), original,
                              twice.isEmpty()
                                  ? QString()
                                  : QStringLiteral(", both certifying ") +
                                        QStringList(twice.cbegin(), twice.cend()).join(u' '));
        }
        if (checking('b')) {
            for (int i : outOfSight(rows, inFiles, named))
                found << QStringLiteral("(b) out of sight: %1 under company %2")
                             .arg(rows.at(i).named, rows.at(i).codazi);
        }
        if (checking('a') || checking('e')) {
            QStringList lines;
            for (const Declaration &d : declarations())
                lines << line(d.codazi, d.cfd.trimmed());
            openKeyedTables();
            stage(PartChoices{true, true, true, true, true, 1}, lines);
            const QStringList records = staged();
            Tally b;
            for (const QString &r : records)
                if (r.startsWith(u'B') && ++b[field(r, 2, 16)] == 2 && checking('e'))
                    found << QStringLiteral("(e) two records B of %1 in one file")
                                 .arg(field(r, 2, 16).trimmed());
            // Across the declarations of one file (every declaration of the archive, one for
            // each fiscal code), a payee or period certified by one fiscal code (a declarant's
            // own rows, an agent's bearing that code) is carried by one of them, but where the
            // clerk saw and kept more: by as many as the clerk kept, and no more once a later
            // step brings another.
            Tally across;
            for (const QSet<QString> &keys : certifiedByDeclaration(records))
                for (const QString &k : keys)
                    ++across[k];
            for (const auto &[k, n] : across)
                if (n > keptAcross.value(k, 1) && checking('a'))
                    found << QStringLiteral("(a) %1 times in one file, by as many declarations "
                                            "under one certifying code: %2")
                                 .arg(n)
                                 .arg(k);
            if (checking('a'))
                found << guardFaults(records);
        }
        return found;
    }

    // The run's guard against what the file of every declaration carries, read from its records
    // alone: a payee's module of an employee's, a fee's row or a section ST line's row, each with
    // its certifier (the agent field, or the declarant) and its fields but the row numbers. Every
    // pair of equal figures under one certifier is named "the same", every equal pair under two
    // certifiers named as such, and no pair that differs is called the same.
    static QStringList guardFaults(const QStringList &records)
    {
        struct Unit
        {
            QString kind, item, certifier, content;
            int row = -1;
        };
        QList<Unit> units;
        QHash<QString, qsizetype> unitAt;
        QHash<QString, QString> feePayees; // the fee payee of each module
        int declaration = -1;
        QString declarant, agent;
        QChar kind;
        for (const QString &r : records) {
            if (r.startsWith(u'B')) {
                ++declaration;
                declarant = field(r, 2, 16).trimmed().toUpper();
                kind = QChar();
                continue;
            }
            if (declaration < 0 ||
                !(r.startsWith(u'G') || r.startsWith(u'H') || r.startsWith(u'E')))
                continue;
            if (r.at(0) != kind) {
                kind = r.at(0);
                agent.clear();
            }
            const QString module = kind + QString::number(declaration) + u'|' + field(r, 18, 8);
            qsizetype last = -1;
            for (const Slot &s : slotsOf(r)) {
                if (s.code == u"DA000000" || s.code == u"AU000000" ||
                    (kind == u'E' && s.code == u"ST001001"))
                    agent = s.value.trimmed().toUpper();
                if (s.value.startsWith(u'+')) {
                    if (last >= 0)
                        units[last].content += s.value.mid(1);
                    continue;
                }
                last = -1;
                const QString quadro = s.code.left(2);
                const int row = s.code.mid(2, 3).toInt();
                const QString column = s.code.mid(5, 3);
                QString key, item, what;
                if (kind == u'G' && (quadro == u"DB" || quadro == u"DC" || quadro == u"DD")) {
                    key = module;
                    item = field(r, 30, 16).trimmed().toUpper();
                    what = worklistsql::EMPLOYEE;
                } else if (kind == u'H' && quadro == u"AU" && row >= 1) {
                    if (column == u"001")
                        feePayees[module] = s.value.trimmed().toUpper();
                    if (column.toInt() < 18)
                        continue;
                    key = module + u'|' + QString::number(row);
                    item = feePayees.value(module);
                    what = worklistsql::SELF_EMPLOYED;
                } else if (kind == u'E' && quadro == u"ST" && row >= 2) {
                    key = module + u'|' + QString::number(row);
                    item = s.value.trimmed();
                    what = worklistsql::SECTION_ST;
                } else {
                    continue;
                }
                auto at = unitAt.constFind(key);
                if (at == unitAt.constEnd()) {
                    at = unitAt.insert(key, units.size());
                    units.append({what, item, agent.isEmpty() ? declarant : agent, {}, row});
                }
                Unit &unit = units[at.value()];
                if (unit.row != row)
                    unit.content += u'/';
                unit.row = row;
                unit.content += quadro + column + u'=' + s.value;
                last = at.value();
            }
        }
        // kind|item -> figures -> certifiers, as many times as carried.
        std::map<QString, std::map<QString, QStringList>> carried;
        for (const Unit &unit : std::as_const(units))
            carried[unit.kind + u'|' + unit.item][unit.content] << unit.certifier;

        QSet<QString> same, twoCodes;
        QHash<QString, int> figuresUnder;
        for (const auto &[item, byContent] : carried)
            for (const auto &[content, certifiers] : byContent) {
                QStringList codes = certifiers;
                codes.removeDuplicates();
                for (const QString &code : std::as_const(codes)) {
                    if (certifiers.count(code) > 1)
                        same.insert(item + u'|' + code);
                    ++figuresUnder[item + u'|' + code];
                }
                if (codes.size() > 1) {
                    codes.sort();
                    twoCodes.insert(item + u'|' + codes.join(u','));
                }
            }
        QSet<QString> namedSame, namedTwoCodes;
        QStringList faults;
        using Finding = leftout::FiledTwice::Finding;
        for (const leftout::FiledTwice &twice : std::as_const(CERTIFICATIDUEVOLTE)) {
            const QString item =
                twice.kind + u'|' +
                (twice.kind == worklistsql::SECTION_ST ? filePeriod(twice.item) : twice.item);
            QStringList codes = twice.codes;
            codes.sort();
            const QString key = item + u'|' + codes.join(u',');
            if (twice.finding == Finding::Same)
                namedSame.insert(key);
            else if (twice.finding == Finding::TwoCodes)
                namedTwoCodes.insert(key);
            else if (figuresUnder.value(key) < 2)
                faults << QStringLiteral("(a) the guard calls rows of %1 different where the file "
                                         "carries one set of figures: %2")
                              .arg(key, leftout::filedTwiceLine(twice));
        }
        for (const QString &key : same - namedSame)
            faults << QStringLiteral("(a) the file carries the same figures twice under one "
                                     "certifier, unnamed: %1")
                          .arg(key);
        for (const QString &key : namedSame - same)
            faults << QStringLiteral("(a) the guard calls the same what the file carries "
                                     "differently: %1")
                          .arg(key);
        for (const QString &key : twoCodes - namedTwoCodes)
            faults << QStringLiteral("(a) the file carries the same figures under two "
                                     "certifiers, unnamed: %1")
                          .arg(key);
        for (const QString &key : namedTwoCodes - twoCodes)
            faults << QStringLiteral("(a) the guard calls alike under two codes what the file "
                                     "carries differently: %1")
                          .arg(key);
        return faults;
    }

    // What a file of several declarations carries, for each declaration (each record B): every
    // certification, fee and section ST period as "certifier|family|item", the certifier the
    // fiscal code the file files it under (the agent's, or the declarant's for its own rows).
    static QList<QSet<QString>> certifiedByDeclaration(const QStringList &records)
    {
        static const QRegularExpression feePayee(QStringLiteral("^AU\\d{3}001$"));
        static const QRegularExpression period(QStringLiteral("^ST0(0[2-9]|1[0-3])001$"));
        QList<QSet<QString>> all;
        QString declarant, agent;
        QChar kind;
        for (const QString &r : records) {
            if (r.startsWith(u'B')) {
                all.append(QSet<QString>());
                declarant = field(r, 2, 16).trimmed().toUpper();
                kind = QChar();
                continue;
            }
            if (all.isEmpty() || !(r.startsWith(u'G') || r.startsWith(u'H') || r.startsWith(u'E')))
                continue;
            if (r.at(0) != kind) {
                kind = r.at(0);
                agent.clear();
            }
            for (const Slot &s : slotsOf(r)) {
                if (s.value.startsWith(u'+'))
                    continue;
                if (s.code == u"DA000000" || s.code == u"AU000000" ||
                    (kind == u'E' && s.code == u"ST001001"))
                    agent = s.value.trimmed().toUpper();
                const QString by = agent.isEmpty() ? declarant : agent;
                if (kind == u'G' && s.code == u"DA001001")
                    all.last().insert(by + QStringLiteral("|G|") + field(r, 30, 16).trimmed());
                else if (kind == u'H' && feePayee.match(s.code).hasMatch())
                    all.last().insert(by + QStringLiteral("|H|") + s.value.trimmed());
                else if (kind == u'E' && period.match(s.code).hasMatch())
                    all.last().insert(by + QStringLiteral("|E|") + s.value.trimmed());
            }
        }
        return all;
    }
    // A section ST period as the file writes it: stored year and month, written month and year.
    static QString filePeriod(const QString &stored) { return stored.right(2) + stored.left(4); }
    // What the clerk kept on both sides across declarations (as certifiedByDeclaration names it),
    // or typed: how many declarations of one file may carry it.
    QHash<QString, int> keptAcross;
    void keepAcross(const QString &key, int declarations)
    {
        keptAcross[key] = std::max(keptAcross.value(key, 1), declarations);
    }
    // A row the clerk typed may stand beside those of its key in one more declaration.
    void typedAcross(const QString &key) { keptAcross[key] = keptAcross.value(key, 1) + 1; }

    // ---- check (f): what a step may do to the rows it finds -----------------------------------

    // A row of a table, every column as text, trimmed: the key columns are read through it.
    struct Row
    {
        QString table;
        QMap<QString, QString> columns;

        QString at(const char *name) const { return columns.value(QLatin1String(name)); }
        QString codazi() const { return at("CODAZI"); }
        QString cfd() const { return at("CFD").toUpper(); }
        QString cfs() const { return at("CFS").toUpper(); }
        // G certification, H fee, E section ST line, F section SX.
        char family() const
        {
            return table.startsWith(QLatin1String("QUADROLDIP")) ? 'G'
                   : table == QLatin1String("QUADROLAUT")        ? 'H'
                   : table == QLatin1String("QUADROST")          ? 'E'
                                                                 : 'F';
        }
        QString item() const
        {
            return family() == 'E' ? at("ST_1") : family() == 'F' ? QString() : at("CFP").toUpper();
        }
        std::string text() const
        {
            return (table + u' ' + codazi() + u' ' + cfd() + u' ' + cfs() + u' ' + item())
                .toStdString();
        }
        // What a telematic file carries of the row, which a copy loaded from the file has alike:
        // the agent, what names the row and its amount in whole units (for the first table of a
        // certification, the fees and section ST); empty for the others.
        // A further certification of a payee is carried without its income, which the file
        // writes on the payee's first certification alone.
        QString carried(bool firstOfPayee = true) const
        {
            const char *amount = table == QLatin1String("QUADROLDIP1") ? "LDIP1_1"
                                 : family() == 'H'                     ? "LAUT_4"
                                 : family() == 'E'                     ? "ST_2"
                                                                       : nullptr;
            if (!amount)
                return {};
            return table + u'|' + cfs() + u'|' + item() + u'|' +
                   (firstOfPayee ? QString::number(
                                       qRound64(QString(at(amount)).replace(u',', u'.').toDouble()))
                                 : QString());
        }
        // The row as it would read with `changed` columns rewritten, SEQ left out.
        QString content(const QMap<QString, QString> &changed = {}) const
        {
            QString c = table;
            for (auto it = columns.begin(); it != columns.end(); ++it)
                if (it.key() != QLatin1String("SEQ"))
                    c += u'|' + changed.value(it.key(), it.value());
            return c;
        }
    };

    static QList<Row> snapshot()
    {
        QList<Row> rows;
        for (const char *table : {"QUADROLDIP1", "QUADROLDIP2", "QUADROLDIP3", "QUADROLDIP4",
                                  "QUADROLAUT", "QUADROST", "QUADROSX"}) {
            db::Recordset rs =
                DATABASE.openQuery(QStringLiteral("SELECT * FROM %1").arg(QLatin1String(table)));
            const QStringList names = rs.fieldNames();
            for (; !rs.eof(); rs.moveNext()) {
                Row row{QLatin1String(table), {}};
                // Where a row came from is the archive's record of a merge, no figure of it.
                for (const QString &name : names)
                    if (name.compare(QLatin1String("ORIGINE"), Qt::CaseInsensitive) != 0)
                        row.columns.insert(name.toUpper(), db::textOf(rs.value(name)).trimmed());
                rows << row;
            }
            rs.close();
        }
        return rows;
    }

    // What a step may do to a row it finds: delete it (or replace it: what comes in its place is
    // the other checks' concern), or leave it in one of the forms listed, columns rewritten.
    // A row the clerk unticked must go: nothing of it may stay, in any form.
    struct Fate
    {
        bool mayGo = false;
        QList<QMap<QString, QString>> forms{{}};
        bool mustGo = false;
    };
    static Fate stays() { return {}; }
    static Fate goes() { return {true, {}}; }
    static Fate moves(const QMap<QString, QString> &columns, bool orStays = false)
    {
        Fate f{false, {columns}};
        if (orStays)
            f.forms.prepend({});
        return f;
    }

    // A group of rows of one key: where it stands (family, company code, declarant, agent fiscal
    // code, payee or period).
    static QString groupOf(char family, const QString &codazi, const QString &cfd,
                           const QString &cfs, const QString &item)
    {
        return QChar::fromLatin1(family) + u'|' + codazi + u'|' + cfd.trimmed().toUpper() + u'|' +
               cfs.trimmed().toUpper() + u'|' + item.trimmed().toUpper();
    }
    // What a file carries of a row, without the declarant: as slotKey writes it past the code.
    static QString fileKey(char family, const QString &item, const QString &amount)
    {
        return QChar::fromLatin1(family) + u' ' + (family == 'E' ? QString() : item.trimmed()) +
               u' ' + amountKey(amount);
    }
    // A row a step brings or a declaration holds, where rows of one key may meet: its group,
    // the agent fiscal code it is carried under once the step is done, its file key, and how the
    // clerk's choice names it (its table and SEQ, or its table and place in an export file).
    struct Part
    {
        QString codazi, cfd, cfs, carried;
        char family;
        QString item, key, id;
        QString group() const { return groupOf(family, codazi, cfd, cfs, item); }
        QString meeting() const { return QChar::fromLatin1(family) + u'|' + item + u'|' + carried; }
    };
    static QString tableOf(char family)
    {
        return family == 'G'   ? QStringLiteral("QUADROLDIP1")
               : family == 'H' ? QStringLiteral("QUADROLAUT")
                               : QStringLiteral("QUADROST");
    }
    static QString seqId(const QString &table, const QString &seq)
    {
        // A certification's other parts carry the SEQ of its first.
        return (table.startsWith(QLatin1String("QUADROLDIP")) ? QStringLiteral("QUADROLDIP1")
                                                              : table) +
               QStringLiteral("|s") + seq;
    }
    static Part partOf(const Row &r, const QString &carried)
    {
        const char *amount = r.family() == 'G' ? "LDIP1_1" : r.family() == 'H' ? "LAUT_4" : "ST_2";
        return {r.codazi(),
                r.cfd(),
                r.cfs(),
                carried.trimmed().toUpper(),
                r.family(),
                r.item(),
                fileKey(r.family(), r.item(), r.at(amount)),
                seqId(r.table, r.at("SEQ"))};
    }
    static Part partOf(const Brought &b, const QString &carried)
    {
        return {b.codazi,
                b.cfd.trimmed().toUpper(),
                b.cfs.trimmed().toUpper(),
                carried.trimmed().toUpper(),
                b.family,
                b.item.toUpper(),
                fileKey(b.family, b.item, b.amount),
                tableOf(b.family) + QStringLiteral("|r") + QString::number(b.record)};
    }
    // A row of the clerk's choice as the walk names it: its side, then as Part::id.
    static QString shownId(const rowchoice::Row &r)
    {
        return (r.side == rowchoice::Row::Side::Held ? QStringLiteral("H|")
                                                     : QStringLiteral("B|")) +
               (r.seq >= 0 ? seqId(r.table, QString::number(r.seq))
                           : r.table + QStringLiteral("|r") + QString::number(r.record));
    }
    // A row that stands for its group where rows meet: a certification's first table, a fee,
    // a section ST line.
    static bool meets(const Row &r)
    {
        return r.table == QLatin1String("QUADROLDIP1") || r.family() == 'H' || r.family() == 'E';
    }

    // The office as the step found it, and what the step brings.
    struct Facts
    {
        QList<Declaration> covers;   // fiscal codes trimmed, upper case
        QList<QStringList> registry; // agent code, fiscal code, presenting company
        QList<Brought> brought;      // the rows it brings again, under the declaration
        QStringList broughtCodes;    // the company codes it brings, declarations and agents
        QString cfd, agentCfs, corrected;
        QList<Declaration> branches; // of a merge, in the order merged; fiscal codes as covers'
        QStringList presentingCfds;
        // Rows of one key under two company codes: what the step brings, what the declaration
        // holds, and the rows of the keys that meet, each as the choice names it with its side
        // ("B|" or "H|"); for a merge, whether the branch brings amounts to section SX.
        QList<Part> bringing, holding;
        // Of what the step brings within the declaration's reach, the rows in the archive already,
        // shown as held (by Part::id); and the held rows of a company code the step brings a key
        // under, which it replaces, shown held beside what replaces them.
        QSet<QString> existing;
        QList<Part> replacing;
        QSet<QString> expected;
        bool sxShown = false;
        // Of a reload over declarations, their declarants' fiscal codes: the load asks about the
        // rows it brings that meet rows one of their certifying codes certifies in a declaration
        // of another fiscal code (which rows those are is the load's, known after its trial run).
        QStringList reloading;
        // Of a change of a declarant's fiscal code, the code its rows take.
        QString movedTo;
        // Of a full import, the fiscal codes of the export's other declarations, by company code.
        QHash<QString, QString> exportCfds;
        // Meetings joined into one (a branch's own rows and the absorbing declaration's agent of
        // the branch's fiscal code), by Part::meeting().
        QHash<QString, QString> joined;
        QString meetingOf(const Part &p) const
        {
            QString m = p.meeting();
            while (joined.contains(m))
                m = joined.value(m);
            return m;
        }
        void join(const QString &a, const QString &b)
        {
            QString x = a, y = b;
            while (joined.contains(x))
                x = joined.value(x);
            while (joined.contains(y))
                y = joined.value(y);
            if (x != y)
                joined.insert(x, y);
        }
        // The clerk's choice, once the step asked: the rows unticked (by Part::id), the export
        // rows among them and those ticked, the keys of which the clerk unticked every row a
        // company code brings ("family|code|item": the rows of that code the step would have
        // replaced stay), and section SX: added, the absorbing declaration's kept, or the
        // branches' in its place (sxHolders: how many branches hold a row of each row number;
        // a row one branch alone holds moves whole, those of several are added into one).
        QSet<QString> gone;
        QList<Part> notBrought, broughtTicked;
        QSet<QString> withheld;
        // Whether the absorbing declaration's section SX stays, and the branches whose section is
        // ticked (every branch where nothing was asked).
        bool sxHeldStays = true;
        std::optional<QSet<QString>> sxKept;
        bool sxBranchKept(const QString &codazi) const
        {
            return !sxKept || sxKept->contains(codazi.toUpper());
        }
        QHash<QString, QStringList> sxHolders;
        // How many branches whose section SX is ticked hold the row number.
        qsizetype sxKeptHolders(const QString &seq) const
        {
            const QStringList holders = sxHolders.value(seq);
            return std::count_if(holders.cbegin(), holders.cend(),
                                 [this](const QString &b) { return sxBranchKept(b); });
        }
        // Where the clerk answered with the ticks as the window opens or as a button sets them:
        // the keys shown, each of which keeps a row.
        QList<rowchoice::Group> buttonGroups;
        QSet<QString> fileParts; // of a reload: "codazi|family|agent" its file carries records of
        // Of a box corrected in place, what the row reads now, by "table|codazi|SEQ".
        QHash<QString, QMap<QString, QString>> edited;
        // Of a full import, the rows an agent left under another declarant's fiscal code or
        // under one no cover page has, of a key the import brings again under its company code,
        // and the rows brought of those keys: each shown (as "H|" or "B|" and Part::id).
        QStringList leftBehind;
        // Of those, the rows under a code no cover page has, by Part::id, each with the records
        // of its key brought under its company code (Part::id): a record the clerk keeps replaces
        // the row, whatever its tick. Another declarant's rows stay or go by their own.
        QMultiHash<QString, QString> replacedApart;
        bool takenByRecord(const Row &r) const
        {
            const QList<QString> records = replacedApart.values(seqId(r.table, r.at("SEQ")));
            return std::any_of(broughtTicked.cbegin(), broughtTicked.cend(),
                               [&](const Part &p) { return records.contains(p.id); });
        }

        QString presenter(const QString &code) const
        {
            for (const QStringList &a : registry)
                if (a[0] == code)
                    return a[2];
            return {};
        }
        QString cfsOf(const QString &code) const
        {
            for (const QStringList &a : registry)
                if (a[0] == code)
                    return a[1];
            return {};
        }
        bool registered(const QString &code) const { return !cfsOf(code).isEmpty(); }
        // Whether a row of company code `code` under agent fiscal code rowCfs is that company's
        // as agent fiscal code cfs: it carries that code, or one that neither a registry row nor
        // a cover page of the company code holds any more.
        bool owned(const QString &code, const QString &cfs, const QString &rowCfs) const
        {
            if (rowCfs == cfs)
                return true;
            for (const QStringList &a : registry)
                if (a[0] == code && a[1] == rowCfs)
                    return false;
            for (const Declaration &d : covers)
                if (d.codazi == code && d.cfd == rowCfs)
                    return false;
            return true;
        }
        // The declaration presenting the agent a row of an agent's company code is of: by the
        // registry row of its agent fiscal code, or the code's first one for a code none holds.
        QString rowPresenter(const Row &r) const
        {
            for (const QStringList &a : registry)
                if (a[0] == r.codazi() && a[1] == r.cfs())
                    return a[2];
            for (const QStringList &a : registry)
                if (a[0] == r.codazi() && owned(a[0], a[1], r.cfs()))
                    return a[2];
            return {};
        }
        QString coverCfd(const QString &code) const
        {
            for (const Declaration &d : covers)
                if (d.codazi == code)
                    return d.cfd;
            return {};
        }
        bool isCoverCode(const QString &code) const { return !coverCfd(code).isEmpty(); }
        // The rows of the agents bearing `code` that a declaration of another code presents, as
        // the step's meetings read them: but a presenter or agent `left` names, and the
        // declarations of `filing` (which meet the step's declaration when merged; empty: none).
        template <typename Left, typename Take>
        void agentsElsewhere(const QList<Row> &before, const QString &code, const QString &filing,
                             Left left, Take take) const
        {
            for (const QStringList &a : registry) {
                const QString presenter = a[2], presenterCfd = coverCfd(presenter);
                if (a[0] == presenter || !worklistsql::sameAgent(a[1], code) ||
                    left(presenter, a[0]) || presenterCfd.isEmpty() ||
                    worklistsql::sameAgent(presenterCfd, code) ||
                    (!filing.isEmpty() && worklistsql::sameAgent(presenterCfd, filing)))
                    continue;
                for (const Row &r : before)
                    if (meets(r) && r.codazi() == a[0] && r.cfd() == presenterCfd &&
                        owned(a[0], a[1], r.cfs()))
                        take(r);
            }
        }
        // Whether the company `presenting` presents the registry row (code, cfs).
        bool presents(const QString &presenting, const QString &code, const QString &cfs) const
        {
            for (const QStringList &a : registry)
                if (a[0] == code && a[1] == cfs && a[2] == presenting)
                    return true;
            return false;
        }
        // A row of an agent the declaration `presenting` presents, by its company code and agent
        // fiscal code: what the declaration's deletion and change of fiscal code take under its
        // fiscal code, also where the agent's code has a cover page of its own, but for a row of
        // that cover page's fiscal code in CFD and CFS, which is its declarant's own.
        bool presentedRow(const Row &r, const QString &presenting) const
        {
            if (r.family() == 'F')
                return false;
            for (const Declaration &d : covers)
                if (d.codazi == r.codazi() && d.cfd == r.cfd() && r.cfs() == r.cfd())
                    return false;
            for (const QStringList &a : registry)
                if (a[0] == r.codazi() && a[1] == r.cfs() && a[2] == presenting)
                    return true;
            return false;
        }
        int coversOf(const QString &cfd) const
        {
            int n = 0;
            for (const Declaration &d : covers)
                n += d.cfd == cfd;
            return n;
        }
        bool reachedBy(const Row &r, const QString &codazi) const
        {
            return r.codazi() == codazi || rowPresenter(r) == codazi;
        }
        // A company no cover page reaches, as its own or as an agent's.
        bool orphan(const Row &r) const
        {
            return !isCoverCode(r.codazi()) && !isCoverCode(presenter(r.codazi()));
        }
        // A row of another declaration than `targets`: of a company the step does not bring
        // whose cover page it is, or whose agent it is under that cover page's fiscal code.
        bool othersRow(const Row &r, const QStringList &targets) const
        {
            if (broughtCodes.contains(r.codazi()))
                return false;
            for (const Declaration &d : covers)
                if (!targets.contains(d.codazi) &&
                    (r.codazi() == d.codazi ||
                     (r.cfd() == d.cfd && presenter(r.codazi()) == d.codazi)))
                    return true;
            return false;
        }
        // Whether the step brings a row of company code `code` of the key, under any declarant.
        bool bringsUnder(const QString &code, char family, const QString &item) const
        {
            for (const Brought &b : brought)
                if (b.codazi == code && b.family == family && b.item.toUpper() == item)
                    return true;
            return false;
        }
        // Whether the step brings a row of company code `code` of the key under the declarant.
        bool bringsKey(const QString &code, char family, const QString &item) const
        {
            for (const Brought &b : brought)
                if (b.codazi == code && b.family == family && b.item.toUpper() == item &&
                    b.cfd.trimmed().toUpper() == cfd)
                    return true;
            return false;
        }
        // A row of the key of a row the step brings (declarant, agent fiscal code, payee or
        // period) under the same company code: what that company left behind.
        bool broughtAgain(const Row &r, const QStringList &targets) const
        {
            for (const Brought &b : brought)
                if (b.family == r.family() && b.cfd.trimmed().toUpper() == r.cfd() &&
                    b.codazi == r.codazi() && !withholds(b.codazi, b.family, b.item) &&
                    owned(r.codazi(), b.cfs.trimmed().toUpper(), r.cfs()) &&
                    b.item.toUpper() == r.item() && !othersRow(r, targets))
                    return true;
            return false;
        }
        // Whether the clerk unticked every row of the key the step brings under the code: the
        // step then replaces none of that code's rows of the key.
        bool withholds(const QString &code, char family, const QString &item) const
        {
            return withheld.contains(QChar::fromLatin1(family) + u'|' + code.toUpper() + u'|' +
                                     item.trimmed().toUpper());
        }
        // A row the clerk unticked: it goes, and nothing of it may stay.
        bool unticked(const Row &r) const
        {
            return r.family() != 'F' && gone.contains(seqId(r.table, r.at("SEQ")));
        }
    };
    Facts facts;
    QStringList loaded; // the declarations a reload loaded over themselves

    static Facts officeFacts()
    {
        Facts f;
        for (const Declaration &d : declarations())
            f.covers.append({d.codazi, d.cfd.trimmed().toUpper()});
        for (QStringList a : agents()) {
            a[1] = a[1].trimmed().toUpper();
            f.registry << a;
        }
        return f;
    }

    // The facts the rule reads, taken before the step.
    void prepare(const Step &s, const QList<Row> &before)
    {
        facts = officeFacts();
        Facts &f = facts;
        loaded.clear();
        const auto take = [&f](const Export &e, const QString &company, payroll::Section section,
                               const QStringList &payees, bool all) {
            f.broughtCodes = e.codes;
            const char family = section == payroll::Section::Employees      ? 'G'
                                : section == payroll::Section::SelfEmployed ? 'H'
                                                                            : 'E';
            for (const Brought &b : e.brought)
                if (all || (b.codazi == company && b.family == family &&
                            (family == 'E' || payees.contains(b.item))))
                    f.brought << b;
        };
        // The rows the declaration (presenting, f.cfd) holds of agent fiscal code cfs under a
        // company code other than `code` (the export's own codes aside): another registry row of
        // that fiscal code it presents, or its own code for its own fiscal code.
        const auto holdOthers = [&f, &before](const QString &presenting, const QString &code,
                                              const QString &cfs, const QStringList &exported) {
            for (const Row &r : before) {
                if (!meets(r) || r.cfd() != f.cfd || r.codazi() == code ||
                    exported.contains(r.codazi()))
                    continue;
                bool other =
                    cfs == f.cfd && r.codazi() == presenting && f.owned(presenting, cfs, r.cfs());
                for (const QStringList &a : f.registry)
                    other = other || (a[0] == r.codazi() && a[1] == cfs && a[2] == presenting &&
                                      f.owned(a[0], cfs, r.cfs()));
                if (other)
                    f.holding << partOf(r, cfs);
            }
        };
        bool copySx = false;
        switch (s.kind) {
        case Kind::FullImport: {
            const Export e = exportOf(s);
            take(e, s.a, {}, {}, true);
            const QStringList declarations = exported(s);
            // Each declaration of the export, under its fiscal code, with the agents it presents
            // there (the export's rows under its code but its own).
            for (const QString &d : declarations) {
                f.cfd = cover::fiscalKey(currentCode(d)).trimmed().toUpper();
                QStringList agentCodes;
                for (const Brought &b : e.brought)
                    if (!declarations.contains(b.codazi) && b.cfd.trimmed().toUpper() == f.cfd &&
                        !agentCodes.contains(b.codazi))
                        agentCodes << b.codazi;
                const auto agentCfs = [&](const QString &code) {
                    QString cfs;
                    for (const Brought &b : e.brought)
                        if (b.codazi == code)
                            cfs = b.cfs.trimmed().toUpper();
                    return cfs;
                };
                // A declaration the export adds may present already, under other codes, an
                // agent fiscal code the export presents it: the rows there of the keys the export
                // brings meet them. A stored declaration loses its agents and so meets nothing;
                // the rows an agent it does not present left under its code are replaced where
                // the export brings their keys again, and shown beside what replaces them where
                // a key meets.
                if (f.isCoverCode(d)) {
                    for (const QString &code : std::as_const(agentCodes)) {
                        if (std::any_of(
                                f.registry.cbegin(), f.registry.cend(),
                                [&](const QStringList &a) { return a[0] == code && a[2] == d; }))
                            continue;
                        const QString cfs = agentCfs(code);
                        if (worklistsql::sameAgent(cfs, f.cfd))
                            continue;
                        for (const Row &r : before)
                            if (meets(r) && r.codazi() == code && r.cfd() == f.cfd &&
                                f.owned(code, cfs, r.cfs()) &&
                                f.bringsKey(code, r.family(), r.item()))
                                f.replacing << partOf(r, cfs);
                    }
                    continue;
                }
                for (const QString &code : std::as_const(agentCodes)) {
                    const QString cfs = agentCfs(code);
                    for (const Brought &b : e.brought)
                        if (b.codazi == code)
                            f.bringing << partOf(b, b.cfs);
                    // The agent's rows of the keys it brings again under its own code.
                    for (const Row &r : before)
                        if (meets(r) && r.codazi() == code && r.cfd() == f.cfd &&
                            f.owned(code, cfs, r.cfs()) && f.bringsKey(code, r.family(), r.item()))
                            f.replacing << partOf(r, cfs);
                    holdOthers(d, code, cfs, e.codes);
                }
            }
            f.cfd = cover::fiscalKey(currentCode(s.a)).trimmed().toUpper();
            for (const QString &d : declarations)
                if (d != s.a)
                    f.exportCfds.insert(d, cover::fiscalKey(currentCode(d)).trimmed().toUpper());
            break;
        }
        case Kind::Selective: {
            f.cfd = cover::fiscalKey(currentCode(s.a)).trimmed().toUpper();
            take(exportOf(s), s.b, s.section, chosenPayees(s), false);
            // What the run brings of the chosen company against the rows of those keys the
            // declaration holds under another company code of its agent fiscal code.
            const QString cfs =
                s.b == s.a ? f.cfd : cover::fiscalKey(currentCode(s.b)).trimmed().toUpper();
            for (const Brought &b : std::as_const(f.brought))
                f.bringing << partOf(b, cfs);
            // An agent the run moves to the declaration brings with it its rows of every section
            // under the declarant's fiscal code, but those the run replaces.
            QString presentedBy;
            for (const QStringList &a : f.registry)
                if (a[0] == s.b && a[1] == cfs)
                    presentedBy = a[2];
            const char family = s.section == payroll::Section::Employees      ? 'G'
                                : s.section == payroll::Section::SelfEmployed ? 'H'
                                                                              : 'E';
            if (s.b != s.a && presentedBy != s.a)
                for (const Row &r : before)
                    if (meets(r) && r.codazi() == s.b && r.cfd() == f.cfd &&
                        f.owned(s.b, cfs, r.cfs()) &&
                        !(r.family() == family &&
                          (family == 'E' || chosenPayees(s).contains(r.item())))) {
                        f.bringing << partOf(r, cfs);
                        f.existing.insert(f.bringing.last().id);
                    }
            // The chosen company's rows of the keys it brings again.
            for (const Row &r : before)
                if (meets(r) && r.codazi() == s.b && r.cfd() == f.cfd &&
                    f.owned(s.b, cfs, r.cfs()) && f.bringsKey(s.b, r.family(), r.item()))
                    f.replacing << partOf(r, cfs);
            holdOthers(s.a, s.b, cfs, {});
            break;
        }
        case Kind::AgentCode:
        case Kind::AgentDelete:
            f.agentCfs = f.cfsOf(s.a);
            f.cfd = f.coverCfd(f.presenter(s.a));
            for (const Declaration &d : f.covers)
                if (d.codazi == f.presenter(s.a))
                    f.presentingCfds << d.cfd;
            break;
        case Kind::PayeeDelete:
            f.agentCfs = f.registered(s.a) ? f.cfsOf(s.a) : f.coverCfd(s.a);
            f.cfd = f.coverCfd(f.registered(s.a) ? f.presenter(s.a) : s.a);
            break;
        case Kind::Merge: {
            f.cfd = f.coverCfd(s.a);
            bool copyBranch = false;
            for (const QString &code : s.b.split(u','))
                f.branches.append({code, f.coverCfd(code)});
            // The rows of one key that meet are gathered from every branch at once: two
            // branches' rows of one key meet as a branch's and the absorbing declaration's do.
            for (const Declaration &branch : std::as_const(f.branches)) {
                const QString &b = branch.codazi, &branchCfd = branch.cfd;
                // The branch brings its agents' rows under its fiscal code to the absorbing one.
                f.broughtCodes << b;
                for (const QStringList &a : f.registry)
                    if (a[2] == b)
                        f.broughtCodes << a[0];
                for (const Row &r : before)
                    if (r.cfd() == branchCfd && r.codazi() != b && f.presenter(r.codazi()) == b &&
                        r.family() != 'F') {
                        f.brought.append({r.codazi(), f.cfd, r.cfs(), r.family(), r.item()});
                        f.brought.last().id = partOf(r, {}).id;
                    }
                // Rows of one key under two company codes: the branch's own rows under its
                // fiscal code (the absorbing declarant's once merged) and each of its agents'
                // under its fiscal code and, for another fiscal code, those already under the
                // absorbing one: of a key the agent brings again the merge replaces them, shown
                // held beside what replaces them; against the absorbing declaration's own rows
                // and each of its agents', under its fiscal code.
                for (const Row &r : before)
                    if (meets(r) && r.codazi() == b && r.cfd() == branchCfd)
                        f.bringing << partOf(r, f.cfd);
                for (const QStringList &a : f.registry) {
                    if (a[2] != b || a[0] == b)
                        continue;
                    QSet<QString> again, replaced;
                    for (const Row &r : before)
                        if (meets(r) && r.codazi() == a[0] && r.cfd() == branchCfd &&
                            f.owned(a[0], a[1], r.cfs())) {
                            f.bringing << partOf(r, a[1]);
                            again.insert(QChar::fromLatin1(r.family()) + r.item());
                            // The keys the merge replaces are read by the agent's own CFS.
                            if (r.cfs() == a[1])
                                replaced.insert(QChar::fromLatin1(r.family()) + r.item());
                        }
                    if (branchCfd != f.cfd)
                        for (const Row &r : before)
                            if (meets(r) && r.codazi() == a[0] && r.cfd() == f.cfd &&
                                f.owned(a[0], a[1], r.cfs())) {
                                const QString key = QChar::fromLatin1(r.family()) + r.item();
                                if (replaced.contains(key))
                                    f.replacing << partOf(r, a[1]);
                                else if (!again.contains(key))
                                    f.bringing << partOf(r, a[1]);
                            }
                }
                // Section SX is shown where a branch brings amounts to it.
                if (sxAmounts(before, b, branchCfd))
                    f.sxShown = true;
                if (originals.contains(b))
                    copyBranch = true;
                // The branch's own rows meet the absorbing declaration's of an agent bearing the
                // branch's fiscal code: certified by one fiscal code, whichever company files it.
                // They meet where that agent holds a row of the key; rows the branch alone brings
                // of the code were filed together already. The agent may be the branch's own
                // (its rows there are the ones the merge replaces) as well as the absorbing one's.
                const auto agentHolds = [&](const QStringList &a, const Row &own) {
                    return std::any_of(before.cbegin(), before.cend(), [&](const Row &r) {
                        return meets(r) && r.codazi() == a[0] && r.cfd() == f.cfd &&
                               r.family() == own.family() && r.item() == own.item() &&
                               f.owned(a[0], a[1], r.cfs());
                    });
                };
                // So do those another branch of the run brings of an agent bearing this branch's
                // code, under its own declarant's code.
                for (const Declaration &other : std::as_const(f.branches)) {
                    if (other.codazi == b || other.cfd == branchCfd || branchCfd == f.cfd)
                        continue;
                    for (const Row &r : before)
                        if (meets(r) && r.codazi() == b && r.cfd() == branchCfd)
                            for (const QStringList &a : f.registry)
                                if (a[2] == other.codazi && a[0] != other.codazi &&
                                    worklistsql::sameAgent(a[1], branchCfd) &&
                                    std::any_of(before.cbegin(), before.cend(), [&](const Row &o) {
                                        return meets(o) && o.codazi() == a[0] &&
                                               o.cfd() == other.cfd && o.family() == r.family() &&
                                               o.item() == r.item() && f.owned(a[0], a[1], o.cfs());
                                    }))
                                    f.join(partOf(r, f.cfd).meeting(),
                                           QChar::fromLatin1(r.family()) + u'|' + r.item() + u'|' +
                                               a[1]);
                }
                if (branchCfd != f.cfd)
                    for (const Row &r : before)
                        if (meets(r) && r.codazi() == b && r.cfd() == branchCfd)
                            for (const QStringList &a : f.registry)
                                if ((a[2] == s.a || a[2] == b) && a[0] != s.a &&
                                    worklistsql::sameAgent(a[1], branchCfd) && agentHolds(a, r))
                                    f.join(partOf(r, f.cfd).meeting(),
                                           QChar::fromLatin1(r.family()) + u'|' + r.item() + u'|' +
                                               a[1]);
            }
            // Rows the merge brings under an agent fiscal code another declaration files as its
            // own (a copy of the branch beside it) meet that declaration's rows of the key. Those
            // it brings under the absorbing declarant's code meet the rows an agent of that code
            // files in another declaration, as an import's rows of the code meet them.
            {
                QStringList leaving{s.a};
                for (const Declaration &branch : std::as_const(f.branches))
                    leaving << branch.codazi;
                const QList<Part> bringing = f.bringing;
                for (const Part &p : bringing) {
                    const bool absorbingCode = worklistsql::sameAgent(p.carried, f.cfd);
                    for (const Declaration &d : std::as_const(f.covers)) {
                        if (absorbingCode || leaving.contains(d.codazi) ||
                            !worklistsql::sameAgent(d.cfd, p.carried))
                            continue;
                        for (const Row &r : before)
                            if (meets(r) && r.cfd() == d.cfd && r.family() == p.family &&
                                r.item() == p.item && !f.broughtCodes.contains(r.codazi()) &&
                                (r.codazi() == d.codazi
                                     ? f.owned(d.codazi, d.cfd, r.cfs())
                                     : worklistsql::sameAgent(r.cfs(), d.cfd) &&
                                           f.presents(d.codazi, r.codazi(), r.cfs()))) {
                                const Part held = partOf(r, p.carried);
                                if (std::none_of(f.holding.cbegin(), f.holding.cend(),
                                                 [&](const Part &h) { return h.id == held.id; }))
                                    f.holding << held;
                            }
                    }
                    // And another agent of that code that a declaration of another code (not
                    // the absorbing one's: it meets it when merged) presents.
                    f.agentsElsewhere(
                        before, p.carried, f.cfd,
                        [&](const QString &presenter, const QString &agent) {
                            return leaving.contains(presenter) || f.broughtCodes.contains(agent);
                        },
                        [&](const Row &r) {
                            if (r.family() != p.family || r.item() != p.item)
                                return;
                            const Part held = partOf(r, p.carried);
                            if (std::none_of(f.holding.cbegin(), f.holding.cend(),
                                             [&](const Part &h) { return h.id == held.id; }))
                                f.holding << held;
                        });
                }
            }
            // A recorded copy merged meets the rows of the declaration holding its original's
            // rows now (as the walk follows it), where no merge of the run leaves that one, of the
            // keys the copy brings, each through the code certifying the copy's row before the
            // merge: the original's own rows (and its agents' of its declarant's code of now,
            // whatever code a merge or a change gave it, or of the copy's code, which the
            // original's agents of its own code keep where a merge took them to a declaration of
            // another code) for the copy's own, the original's agents of an agent's code for the
            // copy's agent of it.
            for (const Declaration &branch : std::as_const(f.branches)) {
                const QString original = originals.value(branch.codazi);
                QStringList leaving{s.a};
                for (const Declaration &other : std::as_const(f.branches))
                    leaving << other.codazi;
                const QList<Part> bringing = f.bringing;
                // Merged with its original in one run, the copy's own rows meet those of the
                // original's agents of the original's own code, which the file wrote among the
                // original's own rows.
                for (const Declaration &o : std::as_const(f.branches))
                    if (o.codazi == original)
                        for (const Part &p : bringing)
                            if (p.codazi == branch.codazi)
                                for (const Part &q : bringing)
                                    if (q.codazi != original && f.presenter(q.codazi) == original &&
                                        worklistsql::sameAgent(q.cfs, o.cfd) &&
                                        q.family == p.family && q.item == p.item)
                                        f.join(p.meeting(), q.meeting());
                if (original.isEmpty() || leaving.contains(original))
                    continue;
                for (const Part &p : bringing) {
                    const bool own = p.codazi == branch.codazi;
                    if (!own && f.presenter(p.codazi) != branch.codazi)
                        continue;
                    const QString was = own ? branch.cfd : p.carried;
                    for (const Declaration &d : std::as_const(f.covers)) {
                        if (d.codazi != original)
                            continue;
                        const QString bearing = own ? d.cfd : was;
                        for (const Row &r : before)
                            if (meets(r) && r.cfd() == d.cfd && r.family() == p.family &&
                                r.item() == p.item &&
                                (own && r.codazi() == d.codazi
                                     ? f.owned(d.codazi, d.cfd, r.cfs())
                                     : std::any_of(f.registry.cbegin(), f.registry.cend(),
                                                   [&](const QStringList &a) {
                                                       return a[0] == r.codazi() &&
                                                              a[2] == d.codazi &&
                                                              a[0] != d.codazi &&
                                                              (worklistsql::sameAgent(a[1],
                                                                                      bearing) ||
                                                               (own && worklistsql::sameAgent(
                                                                           a[1], branch.cfd))) &&
                                                              f.owned(a[0], a[1], r.cfs());
                                                   }))) {
                                const Part held = partOf(r, was);
                                if (std::none_of(f.holding.cbegin(), f.holding.cend(),
                                                 [&](const Part &h) { return h.id == held.id; }))
                                    f.holding << held;
                                if (p.carried != was)
                                    f.join(p.meeting(), held.meeting());
                            }
                    }
                }
            }
            // A reloaded copy merged, or absorbing, shows section SX where either side holds
            // amounts, rows met or not.
            copySx = (copyBranch || originals.contains(s.a)) &&
                     (f.sxShown || sxAmounts(before, s.a, f.cfd));
            for (const Row &r : before)
                if (meets(r) && r.codazi() == s.a && r.cfd() == f.cfd &&
                    f.owned(s.a, f.cfd, r.cfs()))
                    f.holding << partOf(r, f.cfd);
            for (const QStringList &a : f.registry)
                if (a[2] == s.a && a[0] != s.a)
                    for (const Row &r : before)
                        if (meets(r) && r.codazi() == a[0] && r.cfd() == f.cfd &&
                            f.owned(a[0], a[1], r.cfs()))
                            f.holding << partOf(r, a[1]);
            // A copy absorbing its original: the rows the original's agent of its own code brings
            // meet the copy's own of the key (its file read them back as the declarant's),
            // whatever code certifies them now.
            if (const QString original = originals.value(s.a); !original.isEmpty())
                for (const Declaration &o : std::as_const(f.branches))
                    if (o.codazi == original)
                        for (const Part &q : std::as_const(f.bringing))
                            if (q.codazi != original && f.presenter(q.codazi) == original &&
                                worklistsql::sameAgent(q.cfs, o.cfd))
                                for (const Part &h : std::as_const(f.holding))
                                    if (h.codazi == s.a && h.family == q.family && h.item == q.item)
                                        f.join(q.meeting(), h.meeting());
            // Taking the branches' section SX moves each row whole from the first branch that
            // holds its row number; those of a later branch are added into it.
            for (const Declaration &branch : std::as_const(f.branches))
                for (const Row &r : before)
                    if (r.family() == 'F' && r.codazi() == branch.codazi && r.cfd() == branch.cfd)
                        f.sxHolders[r.at("SEQ")] << branch.codazi.toUpper();
            break;
        }
        case Kind::ReloadReplace:
            for (const QString &code : s.a.split(u','))
                f.reloading << cfdOf(code).trimmed().toUpper();
            if (!s.b.isEmpty())
                f.corrected = correctedCode(s.b).trimmed().toUpper();
            // The parts its file carries, for each party: the declarant (no agent) or an agent.
            for (const QString &code : s.a.split(u',')) {
                const Declaration d{code, cfdOf(code)};
                QStringList agentOf;
                const QStringList keys = carried(d.cfd, runOf(d).records, &agentOf);
                for (qsizetype i = 0; i < keys.size(); ++i) {
                    const QString kind = keys.at(i).section(u' ', 1, 1);
                    const bool lacked =
                        s.partial &&
                        kind == QLatin1String(s.section == payroll::Section::Employees      ? "G"
                                              : s.section == payroll::Section::SelfEmployed ? "H"
                                                                                            : "E");
                    // A further certification of a payee names its agent too: the load
                    // replaces that agent's part, where the module's first was another's.
                    if (!lacked)
                        f.fileParts.insert(code + u'|' + kind + u'|' +
                                           (agentOf.at(i).trimmed() == d.cfd.trimmed()
                                                ? QString()
                                                : agentOf.at(i).trimmed().toUpper()));
                }
            }
            break;
        default:
            f.cfd = f.coverCfd(s.a);
        }
        // A change of fiscal code gives the new code to rows (a declaration's own and its
        // following agents', or an agent's): they meet the rows that code certifies elsewhere,
        // the own rows of a declaration of that code and of the agents it presents under it,
        // and another agent of the code that a declaration of another code presents.
        if (s.kind == Kind::CoverCode || s.kind == Kind::AgentCode) {
            const QString newCode = cover::fiscalKey(s.b).trimmed().toUpper();
            QList<QPair<QString, QString>> owners; // company code and agent fiscal code
            QStringList leavingDeclarations, leavingAgents;
            QString under; // the declarant's fiscal code the moving rows stand under
            if (s.kind == Kind::CoverCode) {
                under = f.cfd;
                f.movedTo = newCode;
                owners.append({s.a, f.cfd});
                for (const auto &[code, cfs] : cover::followingAgents(DATABASE, s.a, cfdOf(s.a)))
                    if (code != s.a && !strangers.contains(code))
                        owners.append({code, cfs.trimmed().toUpper()});
                leavingDeclarations << s.a;
            } else {
                under = f.cfd;
                owners.append({s.a, f.agentCfs});
                leavingAgents << s.a;
            }
            QList<Part> moving;
            QSet<QString> keys;
            for (const Row &r : before)
                for (const auto &[code, cfs] : std::as_const(owners))
                    if (meets(r) && r.codazi() == code && r.cfd() == under &&
                        f.owned(code, cfs, r.cfs())) {
                        moving << partOf(r, newCode);
                        keys.insert(QChar::fromLatin1(r.family()) + r.item());
                    }
            const auto hold = [&f, &keys](const Row &r, const QString &code) {
                if (!keys.contains(QChar::fromLatin1(r.family()) + r.item()))
                    return;
                const Part held = partOf(r, code);
                if (std::none_of(f.holding.cbegin(), f.holding.cend(),
                                 [&](const Part &p) { return p.id == held.id; }))
                    f.holding << held;
            };
            for (const Declaration &d : std::as_const(f.covers)) {
                if (!worklistsql::sameAgent(d.cfd, newCode) ||
                    leavingDeclarations.contains(d.codazi))
                    continue;
                for (const Row &r : before)
                    if (meets(r) && r.cfd() == d.cfd && !leavingAgents.contains(r.codazi()) &&
                        (r.codazi() == d.codazi ? f.owned(d.codazi, d.cfd, r.cfs())
                                                : worklistsql::sameAgent(r.cfs(), d.cfd) &&
                                                      f.presents(d.codazi, r.codazi(), r.cfs())))
                        hold(r, newCode);
            }
            f.agentsElsewhere(
                before, newCode, {},
                [&](const QString &presenter, const QString &agent) {
                    return leavingDeclarations.contains(presenter) || leavingAgents.contains(agent);
                },
                [&](const Row &r) { hold(r, newCode); });
            // Where nothing elsewhere meets a key, the change asks nothing of it: the rows it
            // moves stood together already.
            QSet<QString> met;
            for (const Part &p : std::as_const(f.holding))
                met.insert(p.meeting());
            for (const Part &p : std::as_const(moving))
                if (met.contains(p.meeting()))
                    f.bringing << p;
            // The agents of other codes keep theirs; a declaration that shared the old code with
            // this one was written in its place, and now both are: the rows those agents
            // certify there meet the declaration's.
            if (s.kind == Kind::CoverCode)
                for (const QStringList &a : f.registry) {
                    if (a[2] != s.a || a[0] == s.a || worklistsql::sameAgent(a[1], under))
                        continue;
                    QList<Part> staying;
                    QSet<QString> keys, beside;
                    for (const Row &r : before)
                        if (meets(r) && r.codazi() == a[0] && r.cfd() == under &&
                            f.owned(a[0], a[1], r.cfs())) {
                            staying << partOf(r, a[1]);
                            keys.insert(QChar::fromLatin1(r.family()) + r.item());
                        }
                    // Another agent of the code, in a declaration of the old code (which the
                    // change parts from this one) or, for a key met there, in any other of a
                    // code but the agent's and the new one.
                    QList<std::pair<bool, Part>> elsewhere;
                    for (const Declaration &d : std::as_const(f.covers)) {
                        if (d.codazi == s.a || worklistsql::sameAgent(d.cfd, a[1]) ||
                            worklistsql::sameAgent(d.cfd, newCode))
                            continue;
                        for (const QStringList &b : f.registry)
                            if (b[2] == d.codazi && b[0] != d.codazi &&
                                worklistsql::sameAgent(b[1], a[1]))
                                for (const Row &r : before)
                                    if (meets(r) && r.codazi() == b[0] && r.cfd() == d.cfd &&
                                        f.owned(b[0], b[1], r.cfs()) &&
                                        keys.contains(QChar::fromLatin1(r.family()) + r.item()))
                                        elsewhere.append({worklistsql::sameAgent(d.cfd, under),
                                                          partOf(r, a[1])});
                    }
                    for (const auto &[parted, held] : std::as_const(elsewhere))
                        if (parted)
                            beside.insert(held.meeting());
                    for (const auto &[parted, held] : std::as_const(elsewhere))
                        if (beside.contains(held.meeting()) &&
                            std::none_of(f.holding.cbegin(), f.holding.cend(),
                                         [&](const Part &p) { return p.id == held.id; }))
                            f.holding << held;
                    for (const Part &p : std::as_const(staying))
                        if (beside.contains(p.meeting()))
                            f.bringing << p;
                }
        }
        // An import bringing an agent's rows meets another declaration of the agent's fiscal
        // code (that declaration's rows certified by the code, of the keys the agent brings) and
        // the rows of another agent of the code that a declaration of another code presents.
        // An agent a selective run moves to the declaration brings its rows of the other
        // sections along (in the archive already): they meet likewise.
        QList<Brought> reaching = f.brought;
        if (s.kind == Kind::Selective)
            for (const Part &p : std::as_const(f.bringing))
                if (f.existing.contains(p.id))
                    reaching.append({p.codazi, p.cfd, p.carried, p.family, p.item, {}, -1, p.id});
        if (s.kind == Kind::FullImport || s.kind == Kind::Selective)
            for (const Brought &b : std::as_const(reaching)) {
                const QString x = b.cfs.trimmed().toUpper();
                // An agent of its presenter's own code is filed with it: a declaration of that
                // code beside it is a second one of the fiscal code, which no file carries with it.
                // Only the rows it left under another declarant's code meet it.
                const bool ownCode = worklistsql::sameAgent(b.cfs, b.cfd);
                if ((s.kind == Kind::FullImport ? exported(s).contains(b.codazi)
                                                : b.codazi == s.a) ||
                    (ownCode && !importRule()))
                    continue;
                bool met = false;
                const auto hold = [&](const Row &r) {
                    const Part held = partOf(r, x);
                    met = true;
                    if (std::none_of(f.holding.cbegin(), f.holding.cend(),
                                     [&](const Part &p) { return p.id == held.id; }))
                        f.holding << held;
                };
                // What the step does not leave as it stands: the declarations and agents a full
                // import brings; the declaration and the agent a selective run works on.
                const auto leaves = [&](const QString &declaration, const QString &agent) {
                    return s.kind == Kind::FullImport ? f.broughtCodes.contains(declaration) ||
                                                            f.broughtCodes.contains(agent)
                                                      : declaration == s.a || agent == s.b;
                };
                for (const Declaration &d : std::as_const(f.covers)) {
                    if (ownCode || d.cfd != x || f.broughtCodes.contains(d.codazi))
                        continue;
                    for (const Row &r : before)
                        if (meets(r) && r.cfd() == x && r.cfs() == x && r.family() == b.family &&
                            r.item() == b.item.toUpper() &&
                            (r.codazi() == d.codazi || f.presents(d.codazi, r.codazi(), x)))
                            hold(r);
                }
                // Another agent of the code that a declaration of another code presents; a
                // declaration of the step's own fiscal code meets it when merged.
                if (!ownCode)
                    f.agentsElsewhere(before, x, b.cfd.trimmed().toUpper(), leaves,
                                      [&](const Row &r) {
                                          if (r.family() == b.family &&
                                              r.item() == b.item.toUpper())
                                              hold(r);
                                      });
                // The declaration of the code that the same export brings (its own rows and its
                // agents' of its own code) and the agents of the code another declaration of the
                // export presents: records beside the agent's.
                if (s.kind == Kind::FullImport && !ownCode)
                    for (const Brought &o : std::as_const(f.brought))
                        if (o.cfs.trimmed().toUpper() == x &&
                            o.cfd.trimmed().toUpper() != b.cfd.trimmed().toUpper() &&
                            o.family == b.family && o.item.toUpper() == b.item.toUpper()) {
                            met = true;
                            const Part other = partOf(o, x);
                            if (std::none_of(f.bringing.cbegin(), f.bringing.cend(),
                                             [&](const Part &p) { return p.id == other.id; }))
                                f.bringing << other;
                            // With it, the row of its agent that it replaces under that code:
                            // where its declaration is added, or stored and not presenting the
                            // agent now (its own agents' rows go whatever the clerk ticks).
                            // Left out, the record leaves that row where it stands.
                            const QStringList inExport = exported(s);
                            if (inExport.contains(o.codazi))
                                continue;
                            const QString oCfd = o.cfd.trimmed().toUpper();
                            const bool own = std::any_of(
                                inExport.cbegin(), inExport.cend(), [&](const QString &d) {
                                    return f.isCoverCode(d) &&
                                           cover::fiscalKey(currentCode(d)).trimmed().toUpper() ==
                                               oCfd &&
                                           std::any_of(f.registry.cbegin(), f.registry.cend(),
                                                       [&](const QStringList &a) {
                                                           return a[0] == o.codazi && a[2] == d;
                                                       });
                                });
                            if (own)
                                continue;
                            for (const Row &r : before)
                                if (meets(r) && r.codazi() == o.codazi && r.cfd() == oCfd &&
                                    f.owned(o.codazi, x, r.cfs()) && r.family() == o.family &&
                                    r.item() == o.item.toUpper())
                                    f.replacing << partOf(r, x);
                        }
                const Part brought = partOf(b, x);
                // Under the import's rule: the rows the agent left under another declarant's
                // fiscal code, or under one no cover page has, of a key it brings again under its
                // company code, which the import deletes no more: shown beside what it brings, by
                // a full import and a selective run alike (the run by the records of its section,
                // not the rows an agent it moves brings within reach).
                if (importRule() && (s.kind == Kind::FullImport || b.id.isEmpty())) {
                    QStringList importing{f.cfd};
                    if (s.kind == Kind::FullImport)
                        for (const QString &cfd : std::as_const(f.exportCfds))
                            importing << cfd;
                    for (const Row &r : before)
                        if (meets(r) && r.codazi() == b.codazi && !importing.contains(r.cfd()) &&
                            f.owned(b.codazi, x, r.cfs()) && r.family() == b.family &&
                            r.item() == b.item.toUpper()) {
                            hold(r);
                            f.leftBehind << QStringLiteral("H|") + partOf(r, x).id
                                         << QStringLiteral("B|") + brought.id;
                            if (!f.coversOf(r.cfd()))
                                f.replacedApart.insert(partOf(r, x).id, brought.id);
                        }
                }
                if (met && b.id.isEmpty() &&
                    std::none_of(f.bringing.cbegin(), f.bringing.cend(),
                                 [&](const Part &p) { return p.id == brought.id; }))
                    f.bringing << brought;
            }
        // The other way round: a full import bringing a declaration's rows of its own code (its
        // own and an agent's of that code) meets an agent of that code another declaration, which
        // the export leaves as it is, presents: that agent's rows of the keys brought.
        // A selective run of a declarant's own section meets them likewise.
        // So does a selective run of an agent of the declarant's own code, with the rows it
        // brings within reach moving the agent (but the agent's own rows elsewhere: it leaves).
        const bool fullImport = s.kind == Kind::FullImport;
        if (fullImport || (s.kind == Kind::Selective &&
                           (s.b == s.a || worklistsql::sameAgent(currentCode(s.b), f.cfd))))
            for (const Brought &b : std::as_const(fullImport ? f.brought : reaching)) {
                if (!worklistsql::sameAgent(b.cfs, b.cfd))
                    continue;
                bool met = false;
                for (const QStringList &a : f.registry) {
                    const QString presenter = a[2];
                    if (a[0] == presenter || !worklistsql::sameAgent(a[1], b.cfd) ||
                        (fullImport &&
                         (f.broughtCodes.contains(presenter) || f.broughtCodes.contains(a[0]))) ||
                        (!fullImport && s.b != s.a && a[0] == s.b))
                        continue;
                    const auto cover =
                        std::find_if(f.covers.cbegin(), f.covers.cend(),
                                     [&](const Declaration &d) { return d.codazi == presenter; });
                    if (cover == f.covers.cend() || worklistsql::sameAgent(cover->cfd, b.cfd))
                        continue;
                    for (const Row &r : before)
                        if (meets(r) && r.codazi() == a[0] && r.cfd() == cover->cfd &&
                            f.owned(a[0], a[1], r.cfs()) && r.family() == b.family &&
                            r.item() == b.item.toUpper()) {
                            const Part held = partOf(r, a[1]);
                            met = true;
                            if (std::none_of(f.holding.cbegin(), f.holding.cend(),
                                             [&](const Part &p) { return p.id == held.id; }))
                                f.holding << held;
                        }
                }
                const Part brought = partOf(b, b.cfs.trimmed().toUpper());
                if (met && b.id.isEmpty() &&
                    std::none_of(f.bringing.cbegin(), f.bringing.cend(),
                                 [&](const Part &p) { return p.id == brought.id; }))
                    f.bringing << brought;
            }
        // Of each key the step brings, every row on either side where they stand under two or
        // more company codes, the rows held under a company code the step brings the key under
        // (which it replaces as brought again) among them.
        QMap<QString, QSet<QString>> broughtCodes;
        for (const Part &p : std::as_const(f.bringing))
            broughtCodes[f.meetingOf(p)].insert(p.codazi);
        QMap<QString, QSet<QString>> codes = broughtCodes;
        for (const Part &p : std::as_const(f.holding))
            if (broughtCodes.contains(f.meetingOf(p)) &&
                !broughtCodes.value(f.meetingOf(p)).contains(p.codazi))
                codes[f.meetingOf(p)].insert(p.codazi);
        for (const Part &p : std::as_const(f.bringing))
            if (codes.value(f.meetingOf(p)).size() > 1)
                f.expected.insert(
                    (f.existing.contains(p.id) ? QStringLiteral("H|") : QStringLiteral("B|")) +
                    p.id);
        for (const Part &p : std::as_const(f.replacing))
            if (codes.value(f.meetingOf(p)).size() > 1)
                f.expected.insert(QStringLiteral("H|") + p.id);
        for (const Part &p : std::as_const(f.holding))
            if (codes.value(f.meetingOf(p)).size() > 1 &&
                !broughtCodes.value(f.meetingOf(p)).contains(p.codazi))
                f.expected.insert(QStringLiteral("H|") + p.id);
        for (const QString &id : std::as_const(f.leftBehind))
            f.expected.insert(id);
        // Section SX is shown with rows met, or on its own for a reloaded copy.
        f.sxShown = (f.sxShown && !f.expected.isEmpty()) || copySx;
    }

    // Whether the section SX rows of (codazi, cfd) hold an amount other than nought.
    static bool sxAmounts(const QList<Row> &rows, const QString &codazi, const QString &cfd)
    {
        for (const Row &r : rows) {
            if (r.family() != 'F' || r.codazi() != codazi || r.cfd() != cfd)
                continue;
            const bool first = r.at("SEQ") == QLatin1String("001");
            for (int i = 1; i <= 23; ++i) {
                const QString field = QStringLiteral("SX_%1").arg(i);
                const bool counted = first ? (i < 8 || i > 10) : (i >= 2 && i <= 7);
                if (counted && r.columns.value(field).replace(u',', u'.').toDouble() != 0)
                    return true;
            }
        }
        return false;
    }

    // The rule, one place for every step: what the step may do to a row it finds. A step
    // deletes a row only where its own behaviour deletes it, where it brings a row of the same
    // key again under the same company code (what that company left behind), or where the clerk
    // unticked it among the rows of one key met under two company codes (and then it must go);
    // rows it does not bring again stay as they are, and another declaration's rows are never
    // touched.
    Fate fate(const Step &s, const Row &r) const
    {
        const Facts &f = facts;
        if (f.unticked(r))
            return {true, {}, true};
        // A box the clerk corrected in the row, or a page's store into it.
        if (const auto it = f.edited.constFind(r.table + u'|' + r.codazi() + u'|' + r.at("SEQ"));
            it != f.edited.cend())
            return moves(*it);
        switch (s.kind) {
        case Kind::FullImport:
            // Each declaration of the export: its own rows and those of the agents it presents,
            // which the export replaces; of the rest what it brings again.
            for (const QString &d : exported(s)) {
                const QString cfd = d == s.a ? f.cfd : f.exportCfds.value(d);
                if (r.codazi() == d && r.cfd() == cfd)
                    return goes();
                // Of its agents' rows under its fiscal code, each agent's own: by company code
                // and agent fiscal code, never another registry row's of the same company code.
                if (r.cfd() == cfd && f.rowPresenter(r) == d)
                    return goes();
                if (importRule()) {
                    // Under a fiscal code no cover page has, the rows the declaration's company
                    // left behind of a key it brings again, and an agent's rows there beside a
                    // record of their key the clerk kept, which replaces them. An agent's rows
                    // there of other keys, or under another declarant's code, stay where the
                    // clerk does not untick them.
                    if (r.codazi() == d && !f.coversOf(r.cfd()) &&
                        f.bringsUnder(d, r.family(), r.item()))
                        return goes();
                    if (f.takenByRecord(r))
                        return {true, {}, true};
                    continue;
                }
                // (Before that rule: the declaration's company rows under a code no cover page
                // has went with it, and an agent the export no longer presents left the
                // registry with its rows under such a code.)
                if (r.codazi() == d && !f.coversOf(r.cfd()))
                    return goes();
                if (f.rowPresenter(r) == d && !f.coversOf(r.cfd()) &&
                    !f.broughtCodes.contains(r.codazi()))
                    return goes();
            }
            return imported(r, exported(s));
        case Kind::Selective:
            // The chosen company's rows of the section (of the payees chosen) under the
            // declaration, but those of a key whose every record the clerk unticked; of the rest
            // what it brings again.
            if (r.codazi() == s.b && r.cfd() == f.cfd &&
                f.owned(s.b, s.b == s.a ? f.cfd : f.cfsOf(s.b), r.cfs()) &&
                r.family() == (s.section == payroll::Section::Employees      ? 'G'
                               : s.section == payroll::Section::SelfEmployed ? 'H'
                                                                             : 'E') &&
                (r.family() == 'E' || chosenPayees(s).contains(r.item())) &&
                !f.withholds(s.b, r.family(), r.item()))
                return goes();
            // The agent's rows under a code no cover page has beside a record of their key the
            // clerk kept, which replaces them.
            if (importRule() && f.takenByRecord(r))
                return {true, {}, true};
            return imported(r, {s.a});
        case Kind::AgentCode:
            // The agent's rows under its declaration with its old code take the new one.
            if (r.codazi() == s.a && r.cfd() == f.cfd && r.cfs() == f.agentCfs)
                return moves({{QStringLiteral("CFS"), cover::fiscalKey(s.b).trimmed()}});
            return stays();
        case Kind::AgentDelete:
            // Its rows by its fiscal code, and those it holds by company code and agent fiscal code
            // under its declaration and under a fiscal code no cover page has; never another
            // registry row's of the same company code.
            if (r.codazi() == s.a &&
                (r.cfs() == f.agentCfs ||
                 (f.owned(s.a, f.agentCfs, r.cfs()) &&
                  (f.presentingCfds.contains(r.cfd()) || !f.coversOf(r.cfd())))))
                return goes();
            return stays();
        case Kind::PayeeDelete:
            if (r.family() == 'G' && r.codazi() == s.a && r.cfd() == f.cfd &&
                r.cfs() == f.agentCfs && r.item() == s.b.toUpper())
                return goes();
            return stays();
        case Kind::CoverDelete:
        case Kind::ReloadAppend:
            return deleted(s.a, r);
        case Kind::CoverCode: {
            const QString to = cover::fiscalKey(s.b).trimmed();
            if (r.cfd() == f.cfd && r.codazi() == s.a && (r.family() == 'F' || r.cfs() == f.cfd))
                return moves({{QStringLiteral("CFD"), to}, {QStringLiteral("CFS"), to}});
            // An agent the declaration presents under its own fiscal code takes the new one, as
            // the declarant does: its rows that move take it in CFS too. Not an agent whose code
            // the declarant took from it by a slip.
            const QMap<QString, QString> moved =
                r.family() != 'F' && r.cfs() == f.cfd && f.presents(s.a, r.codazi(), f.cfd) &&
                        !strangers.contains(r.codazi())
                    ? QMap<QString, QString>{{QStringLiteral("CFD"), to},
                                             {QStringLiteral("CFS"), to}}
                    : QMap<QString, QString>{{QStringLiteral("CFD"), to}};
            // Another company code's cover page keeps that code's rows, but those of the agent
            // the declaration presents under it.
            if (r.codazi() != s.a && f.isCoverCode(r.codazi()))
                return r.cfd() == f.cfd && f.presentedRow(r, s.a) ? moves(moved) : stays();
            if (r.cfd() == f.cfd && f.presenter(r.codazi()) == s.a)
                return moves(moved);
            if (r.cfd() == f.cfd && f.orphan(r) && f.coversOf(f.cfd) == 1)
                return moves({{QStringLiteral("CFD"), to}}, true);
            return stays();
        }
        case Kind::Merge: {
            const QString into = f.cfd;
            // Section SX as the clerk left it: the branches' added into the absorbing
            // declaration's, the absorbing declaration's kept as it is, or the branches' in its
            // place; what is not kept goes with the branch's cover page.
            if (r.family() == 'F' && r.codazi() == s.a && r.cfd() == into)
                return f.sxHeldStays && f.sxKept && f.sxKept->isEmpty() ? stays() : goes();
            QStringList targets{s.a};
            for (const Declaration &branch : f.branches) {
                targets << branch.codazi;
                if (r.family() == 'F' && r.codazi() == branch.codazi && r.cfd() == branch.cfd)
                    return !f.sxHeldStays && f.sxBranchKept(branch.codazi) &&
                                   f.sxKeptHolders(r.at("SEQ")) == 1
                               ? moves({{QStringLiteral("CODAZI"), s.a},
                                        {QStringLiteral("CFD"), into}})
                               : goes();
            }
            for (const Declaration &branch : f.branches) {
                const QString &b = branch.codazi;
                if (r.cfd() == branch.cfd && f.reachedBy(r, b)) {
                    if (r.codazi() == b)
                        return moves({{QStringLiteral("CODAZI"), s.a},
                                      {QStringLiteral("CFD"), into},
                                      {QStringLiteral("CFS"), into}});
                    return moves({{QStringLiteral("CFD"), into}});
                }
            }
            // A company no cover page reaches, under a code whose every cover page the run
            // merges (a copy and its original, say): the last one merged holds it alone.
            const auto merging = [&f](const QString &cfd) {
                return std::count_if(f.branches.cbegin(), f.branches.cend(),
                                     [&cfd](const Declaration &b) { return b.cfd == cfd; });
            };
            for (const Declaration &branch : f.branches) {
                if (r.codazi() == branch.codazi && !f.coversOf(r.cfd()))
                    return moves({{QStringLiteral("CODAZI"), s.a}}, true);
                if (r.cfd() == branch.cfd && f.orphan(r) && f.coversOf(r.cfd()) == merging(r.cfd()))
                    return moves({{QStringLiteral("CFD"), into}}, true);
            }
            if (r.cfd() == into && r.codazi() != s.a)
                return imported(r, targets);
            return stays();
        }
        case Kind::Fixed:
        case Kind::SxTyped:
            return stays();
        case Kind::ReloadReplace:
            for (const QString &d : loaded) {
                const QString cfd = f.coverCfd(d);
                if (r.cfd() != cfd)
                    continue;
                // A part the file carries no records of for the party stays.
                if (r.family() != 'F' &&
                    !f.fileParts.contains(d + u'|' + QChar::fromLatin1(r.family()) + u'|' +
                                          (r.cfs() == cfd ? QString() : r.cfs())))
                    continue;
                if (f.reachedBy(r, d))
                    return goes();
                // An agent of the declaration under any company code of its fiscal code.
                for (const QStringList &a : f.registry)
                    if (a[2] == d && a[1] == r.cfs() && !f.othersRow(r, {d}) && r.family() != 'F')
                        return goes();
            }
            // The correction between the writing and the load, where the reload left the rows.
            if (!s.b.isEmpty() && r.codazi() == s.b && r.cfd() == f.coverCfd(f.presenter(s.b)) &&
                r.cfs() == f.cfsOf(s.b))
                return moves({{QStringLiteral("CFS"), f.corrected}});
            return stays();
        default:
            return stays();
        }
    }

    // Of an import or a merge, a row it does not replace as its own: one of a key it brings
    // again under the same company code goes.
    Fate imported(const Row &r, const QStringList &targets) const
    {
        return facts.broughtAgain(r, targets) ? goes() : stays();
    }

    // What a declaration's deletion takes: its own rows and its agents' under its fiscal code or
    // under one no cover page has, and under its code the rows of no company a cover page
    // reaches while it is the code's only cover page.
    Fate deleted(const QString &codazi, const Row &r) const
    {
        const Facts &f = facts;
        const QString cfd = f.coverCfd(codazi);
        // Another company code's cover page keeps that code's rows, but those of the agent the
        // declaration presents under it; section SX under an agent's code is the agent's
        // declarant's to keep.
        if (r.codazi() != codazi && f.isCoverCode(r.codazi()))
            return r.cfd() == cfd && f.presentedRow(r, codazi) ? goes() : stays();
        for (const QStringList &a : f.registry)
            if (r.family() == 'F' && a[0] == r.codazi() && a[2] == codazi && a[0] != codazi)
                return stays();
        if (f.reachedBy(r, codazi) && (r.cfd() == cfd || !f.coversOf(r.cfd())))
            return goes();
        if (r.cfd() == cfd && f.orphan(r) && f.coversOf(cfd) == 1)
            return goes();
        return stays();
    }

    // Every row found before the step that is neither where the rule lets it be nor one the
    // rule lets go.
    QStringList lost(const Step &s, const QList<Row> &before, bool refused) const
    {
        QHash<QString, int> after;
        QSet<QString> afterSeqs, beforeSeqs;
        const QList<Row> now = snapshot();
        for (const Row &r : now) {
            ++after[r.content()];
            afterSeqs.insert(seqId(r.table, r.at("SEQ")));
        }
        for (const Row &r : before)
            beforeSeqs.insert(seqId(r.table, r.at("SEQ")));
        // A refused step leaves everything, but the reload that deletes before it loads (not one
        // whose correction of an agent's code was refused before the load began).
        const bool stillActs =
            (s.kind == Kind::ReloadAppend || s.kind == Kind::ReloadReplace) && loadBegan;
        QStringList found;
        for (const Row &r : before) {
            const Fate ft =
                !refused || stillActs ? fate(s, r)
                : facts.edited.contains(r.table + u'|' + r.codazi() + u'|' + r.at("SEQ"))
                    ? moves(facts.edited.value(r.table + u'|' + r.codazi() + u'|' + r.at("SEQ")))
                    : stays();
            if (ft.mustGo && afterSeqs.contains(seqId(r.table, r.at("SEQ"))))
                found << QStringLiteral("(f) unticked (or replaced), still there: %1 SEQ %2")
                             .arg(QString::fromStdString(r.text()), r.at("SEQ"));
            if (ft.mayGo)
                continue;
            bool kept = false;
            for (const QMap<QString, QString> &form : ft.forms) {
                auto it = after.find(r.content(form));
                if (it != after.end() && *it > 0) {
                    --*it;
                    kept = true;
                    break;
                }
            }
            if (!kept)
                found << QStringLiteral("(f) lost or changed: %1")
                             .arg(QString::fromStdString(r.text()));
        }
        // An export row the clerk unticked is not imported: no new row of its key under its
        // company code.
        for (const Part &p : facts.notBrought)
            for (const Row &r : now)
                if (r.table == tableOf(p.family) && r.codazi() == p.codazi && r.cfd() == p.cfd &&
                    r.item() == p.item && !beforeSeqs.contains(seqId(r.table, r.at("SEQ"))))
                    found << QStringLiteral("(f) imported though unticked: %1")
                                 .arg(QString::fromStdString(r.text()));
        found << registryKept(s, refused && !stillActs);
        if (refused)
            return found;
        // An export row the clerk left ticked is imported: a new row of its key under its
        // company code for each.
        QHash<QString, int> ticked;
        for (const Part &p : facts.broughtTicked)
            ++ticked[tableOf(p.family) + u'|' + p.codazi + u'|' + p.cfd + u'|' + p.item];
        for (const Row &r : now)
            if (!beforeSeqs.contains(seqId(r.table, r.at("SEQ"))))
                --ticked[r.table + u'|' + r.codazi() + u'|' + r.cfd() + u'|' + r.item()];
        for (auto it = ticked.cbegin(); it != ticked.cend(); ++it)
            if (it.value() > 0)
                found << QStringLiteral("(f) ticked, not imported: %1").arg(it.key());
        // The ticks as the window opens or as a button sets them never empty a key: a key
        // only one side holds or brings keeps what it has.
        for (const rowchoice::Group &g : facts.buttonGroups) {
            // A key met across two declarations of one certifying code keeps a row in either;
            // a change of a declarant's fiscal code keeps it under the code the rows take.
            // A row that takes another certifying code in the step (a branch's own rows, the
            // branch's code before, the absorbing declarant's after) stands in the key of either,
            // and the group joins both: a row kept under the code after keeps the key.
            QSet<QString> codes{g.carried.trimmed().toUpper()},
                declarants{facts.cfd, g.carried.trimmed().toUpper(), facts.movedTo};
            for (const QString &cfd : std::as_const(facts.exportCfds))
                declarants.insert(cfd);
            for (const rowchoice::Row &r : g.rows) {
                codes.insert(r.cfs.trimmed().toUpper());
                declarants.insert(r.cfd.trimmed().toUpper());
                if (s.kind == Kind::Merge)
                    for (const Declaration &branch : facts.branches)
                        if (r.codazi == branch.codazi && r.cfd.trimmed().toUpper() == branch.cfd)
                            codes.insert(facts.cfd);
            }
            const bool kept = std::any_of(now.cbegin(), now.cend(), [&](const Row &r) {
                return r.table == g.table && declarants.contains(r.cfd()) &&
                       r.item() == g.key.trimmed().toUpper() && codes.contains(r.cfs());
            });
            if (!kept)
                found << QStringLiteral("(f) the answer emptied the key %1 %2 of agent %3")
                             .arg(g.part, g.key.trimmed(), g.carried.trimmed());
        }
        return found;
    }

    // Check (f) of the agents' registry: a step refused leaves every registry row as it was; a
    // change of a declarant's fiscal code gives the new code to the agents it presents under its
    // own code of before, those that bore it before the declarant took it aside, and leaves every
    // other agent its own code.
    QStringList registryKept(const Step &s, bool refused) const
    {
        if (!refused && s.kind != Kind::CoverCode)
            return {};
        const Facts &f = facts;
        QStringList expected, now;
        for (QStringList a : f.registry) {
            if (!refused && a[2] == s.a && a[1] == f.cfd && !strangers.contains(a[0]))
                a[1] = cover::fiscalKey(s.b).trimmed().toUpper();
            expected << a.join(u' ');
        }
        for (QStringList a : agents()) {
            a[1] = a[1].trimmed().toUpper();
            now << a.join(u' ');
        }
        expected.sort();
        now.sort();
        if (expected == now)
            return {};
        return {QStringLiteral("(f) the agents' registry is %1, not %2")
                    .arg(now.join(QStringLiteral(", ")), expected.join(QStringLiteral(", ")))};
    }

    // Walks the steps from a fresh office; false with the failure reported when a check fails.
    // The steps come from `random` when `fixed` is empty.
    bool walk(const QString &title, QList<Step> fixed, std::mt19937 *random, int length,
              bool verbose, bool brief = false, const std::function<void()> &prelude = {})
    {
        freshOffice();
        if (HasFatalFailure())
            return false;
        readTyping();
        if (prelude)
            prelude();
        typedRows = 0;
        keptTwice.clear();
        keptAcross.clear();
        sameAgent.clear();
        changes.clear();
        strangers.clear();
        followUps.clear();
        // Copies a prelude recorded are taken as the archive has them.
        originals.clear();
        followed.clear();
        lineage.clear();
        cameFrom.clear();
        sxCounts.clear();
        typedRowIds.clear();
        for (const QString &copy : recordedCopies()) {
            originals.insert(
                copy, loadedcopy::originalOf(DATABASE, copy, cfdOf(copy)).value_or(QString()));
            lineage.insert(copy, {originals.value(copy)});
        }
        slipRandom.seed(unsigned(qHash(title)));
        elsewhereRandom.seed(unsigned(qHash(title)) + 7);
        officeRandom.seed(unsigned(qHash(title)) + 1);
        answerRandom.seed(unsigned(qHash(title)) + 2);
        exportRandom.seed(unsigned(qHash(title)) + 3);
        copyRandom.seed(unsigned(qHash(title)) + 4);
        changeRandom.seed(unsigned(qHash(title)) + 5);
        pressRandom.seed(unsigned(qHash(title)) + 17);
        copiesRandom.seed(unsigned(qHash(title)) + 19);
        fixRandom.seed(unsigned(qHash(title)) + 23);
        sxRandom.seed(unsigned(qHash(title)) + 29);
        pressCopyRandom.seed(unsigned(qHash(title)) + 31);
        agentRandom.seed(unsigned(qHash(title)) + 37);
        heldRandom.seed(unsigned(qHash(title)) + 41);
        QList<Step> done;
        QStringList notes;
        QStringList found = faults(heldByDeclaration(), {});
        const int steps = fixed.isEmpty() ? length : int(fixed.size());
        // The steps a slip brings with it come on top of those drawn.
        int taken = 0;
        while ((taken < steps || !followUps.isEmpty()) && found.isEmpty()) {
            // A merge drawn to follow names declarations that may be gone meanwhile.
            if (!followUps.isEmpty() && followUps.first().kind == Kind::Merge) {
                const QStringList named =
                    QStringList{followUps.first().a} + followUps.first().b.split(u',');
                if (!std::all_of(named.cbegin(), named.cend(),
                                 [](const QString &code) { return !cfdOf(code).isEmpty(); })) {
                    followUps.removeFirst();
                    continue;
                }
            }
            const Step s = [&] {
                if (!followUps.isEmpty())
                    return followUps.takeFirst();
                const int k = taken++;
                return fixed.isEmpty() ? draw(*random) : fixed[k];
            }();
            const QMap<QString, QStringList> held = heldByDeclaration();
            const QStringList targeted = targets(s);
            const QList<Row> before = snapshot();
            prepare(s, before);
            askings = 0;
            shown = {};
            opened = {};
            pressed.clear();
            beforePress = {};
            afterPress = {};
            mergeDone = false;
            const QList<Declaration> coversBefore = declarations();
            QHash<QString, QString> copyCfds;
            for (auto it = originals.cbegin(); it != originals.cend(); ++it)
                copyCfds.insert(it.key(), cfdOf(it.key()));
            const QHash<QString, QString> originalsBefore = originals;
            const QHash<QString, QStringList> lineageBefore = lineage;
            const QSet<QString> followedBefore = followed;
            answeredOriginal.reset();
            writtenFrom = standsFor(s.a);
            QHash<QString, branch::SxTotals> sxBefore;
            if (s.kind == Kind::Merge)
                for (const QString &code : QStringList{s.a} + s.b.split(u','))
                    branch::addBranchSx(DATABASE, sxBefore[code], code, cfdOf(code));
            const QString note = apply(s);
            ++walkedSteps;
            if (s.draw)
                ++walkedDraws[s.draw];
            if (s.kind == Kind::Fixed)
                ++walkedDraws['F'];
            if (s.heldPage)
                ++walkedDraws['S'];
            openKeyedTables();
            done << s;
            notes << note;
            if (verbose)
                std::cout << "  " << s.text() << (note.isEmpty() ? "" : "  [") << note.toStdString()
                          << (note.isEmpty() ? "" : "]") << std::endl;
            if (verbose && askings)
                for (const QString &l : rowchoice::outcomeLines(shown))
                    std::cout << "      " << l.toStdString() << std::endl;
            const bool refused = note.startsWith(QLatin1String("refused"));
            if (!refused)
                takeChoice(s);
            // The copies as the step leaves them, before the run of every declaration is read.
            followCopies(s, coversBefore, refused);
            // A page held across a step refused stores what the clerk typed all the same.
            found = faults(held, refused && !s.heldPage ? QStringList() : targeted);
            if (checking('f'))
                found << lost(s, before, refused);
            if (checking('g') && (!refused || note.endsWith(QLatin1String("by the clerk"))))
                found << askedRightly();
            if (checking('h') && s.kind == Kind::Merge)
                found << sxCounted(s, sxBefore, copyCfds, originalsBefore);
            if (checking('h') && s.kind == Kind::Merge)
                found << openedAndPressedKeep(s);
            QSet<QString> stood;
            for (const Declaration &d : coversBefore)
                stood.insert(d.codazi);
            if (checking('i') && s.kind == Kind::Merge && mergeDone)
                found << originalFiguresFiled(s, before, originalsBefore, lineageBefore, stood,
                                              sxBefore);
            if (checking('l') && !pressed.isEmpty())
                found << pressKeeps(originalsBefore, lineageBefore, stood);
            if (checking('k') && s.heldPage)
                found << heldStored;
            if (checking('j') && !refused &&
                (s.kind == Kind::FullImport || s.kind == Kind::Selective))
                found << typedKept(s, before);
            if (s.kind == Kind::Merge && note.contains(QLatin1String("e' una copia della "
                                                                     "dichiarazione")))
                ++walkedRowDraws[0];
            if (s.kind == Kind::Merge && mergeDone && !pressed.isEmpty())
                ++walkedRowDraws[1];
            if (s.kind == Kind::Merge && mergeDone)
                for (const QString &code : s.b.split(u','))
                    if (copyCfds.contains(code)) {
                        ++walkedCopyMerges[0];
                        const QString original = originalsBefore.value(code);
                        if (original == s.a || s.b.split(u',').contains(original))
                            ++walkedCopyMerges[1];
                        if (followedBefore.contains(code))
                            ++walkedCopyMerges[2];
                    }
            if (checking('h'))
                found << copiesFollowed();
            if (s.kind == Kind::Merge && mergeDone) {
                noteOrigins(s, before, originalsBefore);
                noteSxCounted(s);
            }
            // A section SX brought anew (a declaration loaded, replaced by a reload or an
            // import, or deleted) counts its own alone.
            if (!refused && (s.kind == Kind::ReloadReplace || s.kind == Kind::ReloadAppend ||
                             s.kind == Kind::ReloadBeside || s.kind == Kind::FullImport ||
                             s.kind == Kind::CoverDelete)) {
                QStringList anew = s.a.split(u',');
                if (s.kind == Kind::FullImport)
                    anew = exported(s);
                if (s.kind == Kind::ReloadBeside || (s.kind == Kind::ReloadAppend && !s.b.isEmpty()))
                    anew << s.b;
                for (const QString &code : std::as_const(anew))
                    sxCounts.remove(code);
                // A copy loaded beside its original: its section counts what the original's did.
                const QString original = originals.value(s.b);
                if (s.kind == Kind::ReloadBeside && originals.contains(s.b) &&
                    !original.isEmpty() && sxCounts.contains(original))
                    sxCounts.insert(s.b, sxCounts.value(original));
            }
            linkChanges();
        }
        if (found.isEmpty())
            return true;
        std::string steps_;
        for (int i = 0; i < done.size(); ++i)
            steps_ += "\n  " + std::to_string(i + 1) + ". " + done[i].text() +
                      (notes[i].isEmpty() ? "" : "  [" + notes[i].left(160).toStdString() + "]");
        if (askings)
            steps_ += "\n  the clerk's choice at the last step:\n    " +
                      rowchoice::outcomeLines(shown).join(QStringLiteral("\n    ")).toStdString();
        if (brief)
            ADD_FAILURE() << title.toStdString() << ": " << done.last().text() << ": "
                          << found.first().toStdString();
        else
            ADD_FAILURE() << title.toStdString() << ", steps:" << steps_ << "\nfails:\n  "
                          << found.mid(0, 12).join(QStringLiteral("\n  ")).toStdString();
        return false;
    }

    // The clerk's choice where rows of one key meet under two company codes: the step's own;
    // what the step showed, with the ticks as the clerk left them, is kept for checks (a), (f)
    // and (g). `whileAsked` stands for another program at work while the window is open.
    declrows::ChoiceAsk ask(const Step &s)
    {
        return [this, s](rowchoice::Choice &choice) {
            ++askings;
            if (askings == 1)
                opened = choice;
            if (s.choose)
                s.choose(choice);
            else if (s.ticks) {
                std::mt19937 random(*s.ticks);
                for (rowchoice::Group &g : choice.groups)
                    for (rowchoice::Row &r : g.rows)
                        r.stays = random() % 2 == 0;
            } else if (!s.keeping.isEmpty()) {
                beforePress = choice;
                pressed = s.keeping;
                choice.keepDeclaration(s.keeping);
                afterPress = choice;
            } else if (s.declaration) {
                const QStringList offered = rowchoice::declarations(choice);
                if (!offered.isEmpty()) {
                    beforePress = choice;
                    pressed = offered.at(qsizetype(*s.declaration) % offered.size());
                    choice.keepDeclaration(pressed);
                    afterPress = choice;
                }
            } else
                picking(s.pick)(choice);
            if (s.sx)
                tickSxLines(choice.sx, *s.sx);
            if (s.sxSet)
                s.sxSet(choice.sx);
            // A reload of several declarations asks for each: the checks read every answer.
            if (askings > 1 && !facts.reloading.isEmpty())
                shown.groups << choice.groups;
            else
                shown = choice;
            if (whileAsked)
                whileAsked();
            return s.pick != Pick::Stop;
        };
    }
    int askings = 0;
    // The steps walked by this process, for a long run's figures.
    static inline int walkedSteps = 0;
    // Of them, the merges of a copy done: all of them, with its original in the run (absorbing or
    // merged), after its original was merged into another declaration.
    static inline std::array<int, 3> walkedCopyMerges = {};
    // Of them, the merges into a copy refused, and those done after "Restano le righe di".
    static inline std::array<int, 2> walkedRowDraws = {};
    // The steps of each draw of the header's capital letters walked, and the reloads answered
    // with a copy standing for the declaration the file was written from (R).
    static inline std::map<char, int> walkedDraws;
    // The choice as the window opened, and as the clerk left it.
    rowchoice::Choice opened, shown;
    // Where the clerk pressed "Restano le righe di": the declaration, and the ticks before and
    // right after the press.
    QString pressed;
    rowchoice::Choice beforePress, afterPress;
    // Whether the merge of the step was done.
    bool mergeDone = false;
    std::function<void()> whileAsked;

    // What the clerk chose, for the checks of a step that went ahead.
    void takeChoice(const Step &s)
    {
        facts.gone.clear();
        facts.notBrought.clear();
        facts.broughtTicked.clear();
        facts.withheld.clear();
        facts.buttonGroups.clear();
        facts.sxHeldStays = true;
        facts.sxKept.reset();
        if (!askings)
            return;
        for (const rowchoice::Group &g : shown.groups) {
            QHash<QString, bool> kept; // by the company code of the rows brought
            for (const rowchoice::Row &r : g.rows) {
                const QString id = shownId(r).mid(2);
                if (!r.stays)
                    facts.gone.insert(id);
                if (r.side == rowchoice::Row::Side::Brought)
                    kept[r.codazi.toUpper()] = kept.value(r.codazi.toUpper()) || r.stays;
                if (r.record >= 0)
                    for (const Part &p : std::as_const(facts.bringing))
                        if (p.id == id)
                            (r.stays ? facts.broughtTicked : facts.notBrought) << p;
            }
            QSet<QString> keptCodes;
            for (const rowchoice::Row &r : g.rows)
                if (r.stays)
                    keptCodes.insert(r.codazi.toUpper());
            // The clerk saw them and kept them: as many declarations as rows kept may carry the
            // key under the code certifying each.
            if (keptCodes.size() > 1) {
                const auto kept = [](const rowchoice::Row &r) { return r.stays; };
                const int keptRows = int(std::count_if(g.rows.cbegin(), g.rows.cend(), kept));
                for (const rowchoice::Row &r : g.rows)
                    if (r.stays)
                        keepAcross(r.cfs.trimmed().toUpper() + u'|' +
                                       QChar::fromLatin1(familyOf(g.table)) + u'|' +
                                       (familyOf(g.table) == 'E' ? filePeriod(g.key.trimmed())
                                                                 : g.key.trimmed().toUpper()),
                                   keptRows);
            }
            for (auto it = kept.cbegin(); it != kept.cend(); ++it)
                if (!it.value())
                    facts.withheld.insert(QChar::fromLatin1(familyOf(g.table)) + u'|' + it.key() +
                                          u'|' + g.key.trimmed().toUpper());
        }
        if (shown.sx.shown) {
            facts.sxKept = QSet<QString>();
            for (const rowchoice::SxLine &line : std::as_const(shown.sx.lines)) {
                if (line.held)
                    facts.sxHeldStays = line.stays;
                else if (line.stays)
                    facts.sxKept->insert(line.declaration.toUpper());
            }
        }
        if (!s.ticks && !s.choose)
            facts.buttonGroups = shown.groups;
        keepBoth();
    }
    static char familyOf(const QString &table)
    {
        return table == QLatin1String("QUADROLAUT") ? 'H'
               : table == QLatin1String("QUADROST") ? 'E'
                                                    : 'G';
    }

    // Check (g): asked once where the rule finds rows of one key under two company codes, about
    // exactly the rows of those keys on either side, and never where it finds none; a merge shows
    // section SX where its branch brings amounts to it.
    QStringList askedRightly() const
    {
        QSet<QString> asked;
        for (const rowchoice::Group &g : shown.groups)
            for (const rowchoice::Row &r : g.rows)
                asked.insert(shownId(r));
        const QSet<QString> &expected = facts.expected;
        QStringList found;
        if (!facts.reloading.isEmpty())
            return reloadAskedRightly();
        if (askings > 1)
            found << QStringLiteral("(g) asked %1 times in one step").arg(askings);
        if ((!expected.isEmpty() || facts.sxShown) && !askings)
            found << QStringLiteral("(g) not asked, though rows of one key meet under two company "
                                    "codes (or a copy brings section SX): %1")
                         .arg(QStringList(expected.begin(), expected.end()).join(u' '));
        if (askings) {
            QSet<QString> missing = expected - asked, extra = asked - expected;
            if (!missing.isEmpty())
                found << QStringLiteral("(g) the choice leaves out %1")
                             .arg(QStringList(missing.begin(), missing.end()).join(u' '));
            if (!extra.isEmpty())
                found << QStringLiteral("(g) the choice shows rows no rule meets: %1")
                             .arg(QStringList(extra.begin(), extra.end()).join(u' '));

            if (shown.sx.shown != facts.sxShown)
                found << QStringLiteral("(g) section SX %1 in the choice")
                             .arg(facts.sxShown ? QStringLiteral("missing")
                                                : QStringLiteral("shown"));
        }
        return found;
    }

    // Check (g) of a reload: asked at most once for each declaration it loads, and each key shown
    // holds rows the file brings beside rows of a declaration of another declarant's fiscal code,
    // every row of it certified by one code the file certifies those by.
    QStringList reloadAskedRightly() const
    {
        QStringList found;
        if (askings > facts.reloading.size())
            found << QStringLiteral("(g) a reload asked %1 times for %2 declarations")
                         .arg(askings)
                         .arg(facts.reloading.size());
        if (!askings)
            return found;
        for (const rowchoice::Group &g : shown.groups) {
            QSet<QString> broughtCodes, loadedCfds;
            bool held = false;
            for (const rowchoice::Row &r : g.rows)
                if (r.side == rowchoice::Row::Side::Brought) {
                    broughtCodes.insert(fiscalCodeKey(r.certifying));
                    loadedCfds.insert(fiscalCodeKey(r.cfd));
                }
            for (const rowchoice::Row &r : g.rows) {
                if (r.side != rowchoice::Row::Side::Held)
                    continue;
                held = true;
                if (loadedCfds.contains(fiscalCodeKey(r.cfd)))
                    found << QStringLiteral("(g) a reload met a declaration of its own fiscal "
                                            "code: %1")
                                 .arg(r.who);
                if (!broughtCodes.contains(fiscalCodeKey(r.certifying)))
                    found << QStringLiteral("(g) a reload met %1 by a code the file does not "
                                            "certify it by: %2")
                                 .arg(r.who, r.certifying);
            }
            if (broughtCodes.size() != 1 || !held)
                found << QStringLiteral("(g) a reload shows %1 %2 without a row it brings beside "
                                        "a row of another declaration of one certifying code")
                             .arg(g.part, g.key);
        }
        return found;
    }

    // Where the clerk kept rows of one key on both sides, each file may carry what both sides
    // kept alike once more than it did, from then on: by what the file carries of them, without
    // the declarant's fiscal code.
    void keepBoth()
    {
        // By the row as shown: its file key and whether the step brings it within reach.
        QHash<QString, std::pair<QString, bool>> keyOf;
        for (const Part &p : std::as_const(facts.bringing))
            keyOf.insert(
                (facts.existing.contains(p.id) ? QStringLiteral("H|") : QStringLiteral("B|")) +
                    p.id,
                {p.key, true});
        for (const Part &p : std::as_const(facts.holding))
            keyOf.insert(QStringLiteral("H|") + p.id, {p.key, false});
        // A row the step replaces, kept where the clerk left out every row brought of its
        // company code, stands beside the other codes' as the step's side.
        QHash<QString, std::pair<QString, QString>> replacing;
        for (const Part &p : std::as_const(facts.replacing))
            replacing.insert(QStringLiteral("H|") + p.id, {p.key, p.codazi});
        for (const rowchoice::Group &g : shown.groups) {
            QHash<QString, int> brought, held;
            QSet<QString> keptCodes;
            for (const rowchoice::Row &r : g.rows)
                if (r.stays && r.side == rowchoice::Row::Side::Brought)
                    keptCodes.insert(r.codazi);
            // Of the step's side, by company code too: two branches' rows of one key kept are
            // both carried, as a branch's and the absorbing declaration's are.
            QHash<QString, QHash<QString, int>> broughtCodes;
            for (const rowchoice::Row &r : g.rows)
                if (r.stays && keyOf.contains(shownId(r))) {
                    const auto &[key, bringing] = keyOf.value(shownId(r));
                    ++(bringing ? brought : held)[key];
                    if (bringing)
                        ++broughtCodes[key][r.codazi];
                } else if (r.stays && replacing.contains(shownId(r)) &&
                           !keptCodes.contains(replacing.value(shownId(r)).second)) {
                    ++brought[replacing.value(shownId(r)).first];
                    ++broughtCodes[replacing.value(shownId(r)).first][r.codazi];
                }
            for (auto it = brought.cbegin(); it != brought.cend(); ++it) {
                int most = 0;
                for (const int n : broughtCodes.value(it.key()))
                    most = std::max(most, n);
                keptTwice[it.key()] += it.value() - most + qMin(it.value(), held.value(it.key()));
            }
        }
    }

    QHash<QString, int> keptTwice; // what a file may carry more than once, and how many more

    // ---- the reload's copies and section SX -----------------------------------------------

    // The cover pages the reload recorded as copies, by company code.
    static QSet<QString> recordedCopies()
    {
        QSet<QString> copies;
        for (const Declaration &d : declarations())
            if (loadedcopy::marked(DATABASE, d.codazi, d.cfd))
                copies.insert(d.codazi);
        return copies;
    }
    // The walk's own record of each copy, by the copy's company code, never read from the
    // archive: the declaration holding its original's rows now, empty where the copy stands as
    // the declaration (its original deleted, it the lowest of its copies). A file loaded beside
    // another cover page of its fiscal code is a copy of the declaration the walk wrote it from,
    // a copy's file a copy of that copy's original; where the walk's own declaration no longer
    // stands (deleted before its file was loaded back), of the one declaration the fiscal code
    // holds, or of the one the clerk names when asked. A copy follows its original into the
    // declaration a merge takes it into, through a change of its fiscal code and a reload over
    // either; when the original is deleted the lowest of its copies stands as the declaration and
    // the others become its copies. A copy that absorbs a declaration that is no copy (a copy
    // standing as the declaration is none), or its own original, stands as one no longer.
    QHash<QString, QString> originals;
    // The copies whose original a merge took into another declaration.
    QSet<QString> followed;
    // Of each copy, the declarations that held its original's rows, in turn: its original, then
    // each declaration a merge took them into (the last one as originals names it).
    QHash<QString, QStringList> lineage;
    // The declarations a row stood in before a merge brought it where it stands, by table and SEQ
    // (Part::id): what the walk follows of where the rows a press may leave out came from.
    QHash<QString, QStringList> cameFrom;
    // Of each declaration, the declarations whose section SX its own counts, as the walk follows
    // the merges: itself where none is named; a section the clerk left out of a merge counted
    // nowhere from then on.
    QHash<QString, QSet<QString>> sxCounts;
    QSet<QString> sxCountsOf(const QString &declaration) const
    {
        return sxCounts.value(declaration, {declaration});
    }
    // A copy's section counts what its original's counted as the file was loaded, else its
    // original's own.
    QSet<QString> copySxCounts(const QString &copy) const
    {
        const QString original = lineage.value(copy).value(0);
        return sxCounts.value(copy, original.isEmpty() ? QSet<QString>{copy}
                                                       : QSet<QString>{original});
    }
    // A merge done: the absorbing declaration's section counts the sections left ticked (every
    // one, where the window did not show section SX), each with what it counted.
    void noteSxCounted(const Step &s)
    {
        QSet<QString> counted;
        if (askings && shown.sx.shown) {
            for (const rowchoice::SxLine &line : std::as_const(shown.sx.lines))
                if (line.stays)
                    counted.unite(line.copy.isEmpty() ? sxCountsOf(line.declaration)
                                                      : copySxCounts(line.declaration));
        } else {
            counted = sxCountsOf(s.a);
            for (const QString &code : s.b.split(u','))
                counted.unite(sxCountsOf(code));
        }
        sxCounts.insert(s.a, counted);
        for (const QString &code : s.b.split(u','))
            sxCounts.remove(code);
    }
    // The rows the clerk typed, by table and SEQ (Part::id).
    QSet<QString> typedRowIds;
    // Where the reload asked which declaration the file was written from: the walk's answer, empty
    // for "nessuna".
    std::optional<QString> answeredOriginal;
    // The declaration a cover page stands for: a copy's original, where it stands; itself.
    QString standsFor(const QString &codazi) const
    {
        const QString original = originals.value(codazi);
        return original.isEmpty() ? codazi : original;
    }
    // The answer to the reload's question for a file loaded as a new cover page, wherever a
    // declaration of its fiscal code stands: the declaration the walk wrote it from, as it stood
    // for then, where it is offered; where it no longer stands (deleted before its file was loaded
    // back), "nessuna": the file is then a declaration of its own. What the archive offers says
    // only whether the question comes, never what is answered.
    void nameOriginal(reload::LoadContext &context)
    {
        QStringList offered;
        for (const loadedcopy::Original &o :
             loadedcopy::originals(DATABASE, context.CODAZICARICO, context.CFDCARICO))
            offered << o.codazi;
        if (offered.isEmpty())
            return;
        using Kind = loadedcopy::Answer::Kind;
        answeredOriginal = offered.contains(writtenFrom) ? writtenFrom : QString();
        // Where that declaration went and a copy of it stands for it (the lowest of its copies,
        // as the walk follows them), the file is that copy's original's, and so that copy's.
        if (answeredOriginal->isEmpty() && drawing('R')) {
            QStringList copies;
            for (auto it = originals.cbegin(); it != originals.cend(); ++it)
                if (it.value() == writtenFrom)
                    copies << it.key();
            copies.sort();
            if (!copies.isEmpty() && offered.contains(copies.first())) {
                answeredOriginal = copies.first();
                ++walkedDraws['R'];
            }
        }
        context.original = answeredOriginal->isEmpty()
                               ? loadedcopy::Answer{Kind::Own, {}}
                               : loadedcopy::Answer{Kind::CopyOf, *answeredOriginal};
    }
    // The declaration the walk wrote the file of the step from, as it stood for then.
    QString writtenFrom;
    // A deleted declaration's copies: the lowest stands as the declaration, the others its copies.
    void originalDeleted(const QString &gone)
    {
        originals.remove(gone);
        followed.remove(gone);
        QStringList copies;
        for (auto it = originals.cbegin(); it != originals.cend(); ++it)
            if (it.value() == gone)
                copies << it.key();
        copies.sort();
        for (const QString &copy : copies) {
            originals[copy] = copy == copies.first() ? QString() : copies.first();
            lineage[copy] = copy == copies.first() ? QStringList() : QStringList{copies.first()};
            followed.remove(copy);
        }
    }
    void followCopies(const Step &s, const QList<Declaration> &coversBefore, bool refused)
    {
        const QList<Declaration> covers = declarations();
        const auto stands = [&covers](const QString &codazi) {
            return std::any_of(covers.cbegin(), covers.cend(),
                               [&codazi](const Declaration &d) { return d.codazi == codazi; });
        };
        // A declaration a full import replaces is the export's: a copy no more.
        if (s.kind == Kind::FullImport && !refused)
            for (const QString &code : exported(s))
                if (std::any_of(coversBefore.cbegin(), coversBefore.cend(),
                                [&code](const Declaration &d) { return d.codazi == code; })) {
                    originals.remove(code);
                    followed.remove(code);
                }
        if (s.kind == Kind::Merge && mergeDone) {
            const QStringList merged = s.b.split(u',');
            // A copy standing as the declaration (its original deleted) is one of its own.
            if (originals.contains(s.a) &&
                std::any_of(merged.cbegin(), merged.cend(),
                            [this](const QString &b) { return originals.value(b).isEmpty(); })) {
                originals.remove(s.a);
                followed.remove(s.a);
            }
            for (const QString &b : merged) {
                originals.remove(b);
                followed.remove(b);
            }
            // A copy that absorbed its original holds the original's rows: a copy no more.
            for (auto it = originals.begin(); it != originals.end();)
                if (merged.contains(it.value()) && it.key() == s.a) {
                    followed.remove(it.key());
                    it = originals.erase(it);
                } else {
                    if (merged.contains(it.value())) {
                        it.value() = s.a;
                        lineage[it.key()] << s.a;
                        followed.insert(it.key());
                    }
                    ++it;
                }
        }
        // The cover pages the step deleted (a reload appending deletes its declaration first).
        QStringList gone;
        for (const Declaration &d : coversBefore)
            if (!stands(d.codazi) && !(s.kind == Kind::Merge && s.b.split(u',').contains(d.codazi)))
                gone << d.codazi;
        if (s.kind == Kind::ReloadAppend && loadBegan && !gone.contains(s.a))
            gone << s.a;
        for (const QString &g : std::as_const(gone))
            originalDeleted(g);
        // The cover page a reload added beside another of its fiscal code.
        const QString loadedUnder = s.kind == Kind::ReloadBeside   ? s.b
                                    : s.kind == Kind::ReloadAppend ? (s.b.isEmpty() ? s.a : s.b)
                                                                   : QString();
        if (loadedUnder.isEmpty() || !stands(loadedUnder) ||
            (s.kind == Kind::ReloadBeside &&
             std::any_of(coversBefore.cbegin(), coversBefore.cend(),
                         [&](const Declaration &d) { return d.codazi == loadedUnder; })))
            return;
        // A copy of the declaration the walk answered; none where nothing was asked or the walk
        // answered "nessuna".
        if (!answeredOriginal || answeredOriginal->isEmpty())
            return;
        originals.insert(loadedUnder, *answeredOriginal);
        lineage[loadedUnder] = {*answeredOriginal};
        followed.remove(loadedUnder);
    }
    // Check (h), after every step: the archive names each copy's original as the walk follows it.
    QStringList copiesFollowed() const
    {
        QStringList found;
        const auto words = [](const QString &original) {
            return original.isEmpty() ? QStringLiteral("nothing standing") : original;
        };
        const QSet<QString> copies = recordedCopies();
        for (auto it = originals.cbegin(); it != originals.cend(); ++it) {
            const std::optional<QString> original =
                loadedcopy::originalOf(DATABASE, it.key(), cfdOf(it.key()));
            if (!original)
                found << QStringLiteral("(h) %1 is no recorded copy, the walk has it a copy of %2")
                             .arg(it.key(), words(it.value()));
            else if (*original != it.value())
                found << QStringLiteral("(h) the archive has %1 a copy of %2, the walk of %3")
                             .arg(it.key(), words(*original), words(it.value()));
        }
        for (const QString &copy : copies)
            if (!originals.contains(copy))
                found << QStringLiteral("(h) %1 recorded as a copy, unknown to the walk").arg(copy);
        return found;
    }

    // Check (h) of a merge. As the window opened: each line of section SX and each row tells
    // whether it is a recorded copy's (a row under the copy's fiscal code, which the file brought)
    // and of which original, as the walk follows it; every line
    // and row ticked but a copy's whose original's amounts are counted: a copy's section SX
    // wherever its original stands (the absorbing declaration, a branch of the run or another
    // declaration), its rows where the group holds a row of that original. Once done: the
    // absorbing declaration's section SX holds, box by box, the sections the clerk left ticked,
    // each added once (all of them where nothing was asked).
    // Check (h) of a merge: the window opens dropping no row and no section SX of a declaration
    // that is no copy (Conferma as it opens deletes nothing real), and "Restano le righe di" for a
    // declaration none of whose rows the absorbing declarant's code certified before the merge
    // leaves every row of the absorbing declarant's own as it was.
    QStringList openedAndPressedKeep(const Step &s) const
    {
        QStringList found;
        if (!askings)
            return found;
        for (const rowchoice::Group &g : std::as_const(opened.groups))
            for (const rowchoice::Row &r : g.rows)
                if (!r.stays && r.copy.isEmpty())
                    found << QStringLiteral("(h) %1 %2 of %3 (%4), no copy's, opened unticked")
                                 .arg(g.part, g.key.trimmed(), r.who, r.declaration);
        if (opened.sx.shown)
            for (const rowchoice::SxLine &line : std::as_const(opened.sx.lines))
                if (!line.stays && line.copy.isEmpty())
                    found << QStringLiteral("(h) section SX of %1, no copy's, opened unticked")
                                 .arg(line.declaration);
        if (pressed.isEmpty())
            return found;
        const QString absorbing = fiscalCodeKey(cfdOf(s.a));
        bool sameCode = false;
        for (const rowchoice::Group &g : std::as_const(beforePress.groups))
            for (const rowchoice::Row &r : g.rows)
                if (r.declaration == pressed && fiscalCodeKey(r.certifying) == absorbing)
                    sameCode = true;
        // A copy's rows are its original's, whatever code certified them: a press for a copy of
        // the absorbing declaration is one for the absorbing declaration.
        for (const rowchoice::Group &g : std::as_const(beforePress.groups))
            for (const rowchoice::Row &r : g.rows)
                if (r.declaration == pressed && !r.copy.isEmpty())
                    sameCode = true;
        if (sameCode)
            return found;
        for (qsizetype gi = 0; gi < beforePress.groups.size(); ++gi) {
            const rowchoice::Group &g = beforePress.groups.at(gi);
            for (qsizetype ri = 0; ri < g.rows.size(); ++ri) {
                const rowchoice::Row &r = g.rows.at(ri);
                if (r.declaration != s.a || r.side != rowchoice::Row::Side::Held || !r.stays ||
                    fiscalCodeKey(r.certifying) != absorbing || !r.copy.isEmpty())
                    continue;
                if (!shown.groups.value(gi).rows.value(ri).stays)
                    found << QStringLiteral("(h) %1 %2 of %3, the absorbing declarant's own, "
                                            "unticked by \"Restano le righe di\" %4")
                                 .arg(g.part, g.key.trimmed(), r.who, pressed);
            }
        }
        return found;
    }

    QStringList sxCounted(const Step &s, const QHash<QString, branch::SxTotals> &sxBefore,
                          const QHash<QString, QString> &copyCfds,
                          const QHash<QString, QString> &originalsBefore) const
    {
        QStringList found;
        const auto originalOf = [&](const QString &codazi) -> std::optional<QString> {
            if (!copyCfds.contains(codazi))
                return std::nullopt;
            return originalsBefore.value(codazi);
        };
        const auto copyWords = [](const QString &copy, const QString &copyOf) {
            return copy.isEmpty() ? QStringLiteral("no copy")
                                  : QStringLiteral("a copy of '%1'").arg(copyOf);
        };
        if (askings && opened.sx.shown)
            for (const rowchoice::SxLine &line : std::as_const(opened.sx.lines)) {
                const std::optional<QString> original = originalOf(line.declaration);
                if (line.copy.isEmpty() == original.has_value() ||
                    (original && line.copyOf != *original))
                    found << QStringLiteral("(h) section SX of %1 shown as %2, the walk has %3")
                                 .arg(line.declaration, copyWords(line.copy, line.copyOf),
                                      copyWords(original ? line.declaration : QString(),
                                                original.value_or(QString())));
                // Not added where its original's section is a line of the merge (a branch's,
                // or the absorbing declaration's own where the copy's file is of it), whatever
                // its boxes; of copies of one original, one line at most is added.
                if (!original || original->isEmpty() || line.copy.isEmpty())
                    continue;
                const bool originalsLine = std::any_of(
                    opened.sx.lines.cbegin(), opened.sx.lines.cend(),
                    [&](const rowchoice::SxLine &o) {
                        return o.declaration == *original &&
                               (o.copy.isEmpty() || o.copyOf.isEmpty()) &&
                               (!o.held || (o.origin.isEmpty() && line.origin.isEmpty()));
                    });
                const bool otherTicked =
                    std::any_of(opened.sx.lines.cbegin(), opened.sx.lines.cend(),
                                [&](const rowchoice::SxLine &o) {
                                    return o.declaration != line.declaration && !o.copy.isEmpty() &&
                                           o.copyOf == *original && o.stays;
                                });
                if (line.stays && (originalsLine || otherTicked))
                    found << QStringLiteral("(h) section SX of %1 opened ticked, a copy of %2, "
                                            "whose section is counted there")
                                 .arg(line.declaration, *original);
            }
        if (askings)
            for (const rowchoice::Group &g : std::as_const(opened.groups))
                for (const rowchoice::Row &r : g.rows) {
                    if (r.seq < 0)
                        continue;
                    // A copy's rows are those under its fiscal code, which the file brought: an
                    // agent it presents may hold others under another code.
                    const std::optional<QString> original =
                        fiscalCodeKey(r.cfd) == fiscalCodeKey(copyCfds.value(r.declaration))
                            ? originalOf(r.declaration)
                            : std::nullopt;
                    const QString row = QStringLiteral("%1 %2 of %3 (%4)")
                                            .arg(g.part, g.key.trimmed(), r.who, r.declaration);
                    if (r.copy.isEmpty() == original.has_value() ||
                        (original && r.copyOf != *original))
                        found << QStringLiteral("(h) %1 shown as %2, the walk has %3")
                                     .arg(row, copyWords(r.copy, r.copyOf),
                                          copyWords(original ? r.declaration : QString(),
                                                    original.value_or(QString())));
                    // A copy is its original's earlier file: its row of the merge opens
                    // unticked beside a row of its original's declaration, or of an earlier copy
                    // of it in the merge (the original and its copies count as one), whatever
                    // their figures; at most one copy's rows of a key open ticked, and none
                    // beside a row of its original where the copy's file is of that declaration
                    // itself. A copy outside the merge is never unticked.
                    if (!original || original->isEmpty())
                        continue;
                    const bool inMerge = opened.works(r.declaration);
                    if (!inMerge) {
                        if (!r.stays)
                            found << QStringLiteral("(h) %1, a copy outside the merge, opened "
                                                    "unticked")
                                         .arg(row);
                        continue;
                    }
                    const auto ofOriginal = [&](const rowchoice::Row &o) {
                        return o.declaration == *original &&
                               (o.copy.isEmpty() || o.copyOf.isEmpty());
                    };
                    bool earlierCopy = false, otherTicked = false;
                    for (const rowchoice::Row &o : g.rows) {
                        if (&o == &r)
                            break;
                        earlierCopy = earlierCopy || (!o.copy.isEmpty() && o.copyOf == *original &&
                                                      o.declaration != r.declaration &&
                                                      opened.works(o.declaration));
                    }
                    for (const rowchoice::Row &o : g.rows)
                        otherTicked =
                            otherTicked ||
                            (&o != &r && o.stays && !o.copy.isEmpty() && o.copyOf == *original &&
                             o.declaration != r.declaration && opened.works(o.declaration));
                    if (!r.stays && !earlierCopy &&
                        std::none_of(g.rows.cbegin(), g.rows.cend(), ofOriginal))
                        found << QStringLiteral("(h) %1 opened unticked beside no row of its "
                                                "original or of an earlier copy")
                                     .arg(row);
                    if (r.stays && otherTicked)
                        found << QStringLiteral("(h) %1 opened ticked beside another copy's of "
                                                "%2 ticked")
                                     .arg(row, *original);
                    if (r.stays && r.origin.isEmpty() &&
                        std::any_of(g.rows.cbegin(), g.rows.cend(), ofOriginal))
                        found << QStringLiteral("(h) %1 opened ticked beside its original's row")
                                     .arg(row);
                }
        if (!mergeDone)
            return found;
        branch::SxTotals expected, now;
        QStringList kept;
        for (const QString &code : QStringList{s.a} + s.b.split(u',')) {
            bool stays = true;
            if (askings && shown.sx.shown)
                for (const rowchoice::SxLine &line : std::as_const(shown.sx.lines))
                    if (line.declaration == code)
                        stays = line.stays;
            if (!stays)
                continue;
            kept << code;
            const branch::SxTotals &section = sxBefore[code];
            for (size_t i = 0; i < expected.row001.size(); ++i)
                expected.row001[i] += section.row001[i];
            for (size_t f = 0; f < expected.rows.size(); ++f)
                for (size_t i = 1; i < expected.rows[f].size(); ++i)
                    expected.rows[f][i] += section.rows[f][i];
        }
        branch::addBranchSx(DATABASE, now, s.a, cfdOf(s.a));
        const auto differs = [](double a, double b) { return std::abs(a - b) > 0.005; };
        const QString sections = kept.isEmpty() ? QStringLiteral("none") : kept.join(u'+');
        for (size_t i = 0; i < now.row001.size(); ++i)
            if (differs(now.row001[i], expected.row001[i]))
                found << QStringLiteral("(h) section SX of %1, row 001 %2: %3, the sections "
                                        "kept (%4) add up to %5")
                             .arg(s.a, QLatin1String(branch::SX_ROW001_FIELDS[i]))
                             .arg(now.row001[i])
                             .arg(sections)
                             .arg(expected.row001[i]);
        for (size_t f = 0; f < now.rows.size(); ++f)
            for (size_t i = 1; i < now.rows[f].size(); ++i)
                if (differs(now.rows[f][i], expected.rows[f][i]))
                    found << QStringLiteral("(h) section SX of %1, row %2 SX_%3: %4, the "
                                            "sections kept (%5) add up to %6")
                                 .arg(s.a)
                                 .arg(i, 3, 10, QLatin1Char('0'))
                                 .arg(f + 2)
                                 .arg(now.rows[f][i])
                                 .arg(sections)
                                 .arg(expected.rows[f][i]);
        return found;
    }

    // The rows a merge brought: each now came from the branch it stood in. A copy absorbing its
    // original: its own rows are the original's earlier file.
    void noteOrigins(const Step &s, const QList<Row> &before,
                     const QHash<QString, QString> &originalsBefore)
    {
        QSet<QString> standing;
        for (const Row &r : snapshot())
            standing.insert(seqId(r.table, r.at("SEQ")));
        const QString absorbed = originalsBefore.value(s.a);
        if (!absorbed.isEmpty() && s.b.split(u',').contains(absorbed))
            for (const Row &r : before) {
                const QString id = seqId(r.table, r.at("SEQ"));
                if (r.family() != 'F' && r.cfd() == facts.cfd && facts.reachedBy(r, s.a) &&
                    !cameFrom.value(id).contains(absorbed))
                    cameFrom[id] << absorbed;
            }
        for (auto it = cameFrom.begin(); it != cameFrom.end();)
            it = standing.contains(it.key()) ? std::next(it) : cameFrom.erase(it);
        for (const Declaration &branch : std::as_const(facts.branches))
            for (const Row &r : before) {
                const QString id = seqId(r.table, r.at("SEQ"));
                if (r.family() != 'F' && r.cfd() == branch.cfd &&
                    facts.reachedBy(r, branch.codazi) && standing.contains(id) &&
                    !cameFrom.value(id).contains(branch.codazi))
                    cameFrom[id] << branch.codazi;
            }
    }

    // Check (i), of a merge answered with the ticks as its window opens (the walk's Conferma as
    // it opens) where a recorded copy whose original stands takes part: the rows the declaration
    // holding the original's rows held stand as they were, each filed once with the original's
    // figures of now; a copy's row of a key that declaration holds is filed nowhere, and of a key
    // only copies of the original hold, one of them (copies of one original count as one
    // declaration); section SX, where the clerk left it as it opened, adds every section but a
    // copy's whose original's section is counted (the first copy's where it is not). A key is a row's family, payee or period and certifying code:
    // the declarant's own (its agents' of its code among them, which a copy's file reads back as
    // its own), or an agent's as the walk follows its changes of code.
    QStringList originalFiguresFiled(const Step &s, const QList<Row> &before,
                                     const QHash<QString, QString> &originalsBefore,
                                     const QHash<QString, QStringList> &lineageBefore,
                                     const QSet<QString> &stood,
                                     const QHash<QString, branch::SxTotals> &sxBefore) const
    {
        QStringList found;
        if (s.pick != Pick::All || s.ticks || s.declaration || !s.keeping.isEmpty() || s.choose)
            return found;
        const Facts &f = facts;
        const QStringList inRun = QStringList{s.a} + s.b.split(u',');
        QMap<QString, QStringList> copiesOf; // by the declaration holding the original's rows
        for (const QString &code : inRun) {
            const QString holder = originalsBefore.value(code);
            if (!holder.isEmpty() && stood.contains(holder))
                copiesOf[holder] << code;
        }
        if (copiesOf.isEmpty())
            return found;
        // A row's key certified by the declarant's own code, whichever code that is now.
        const auto ownKeyOf = [](const Row &r) {
            return QChar::fromLatin1(r.family()) + u'|' + r.item() + QStringLiteral("|own");
        };
        const auto keyOf = [this, &ownKeyOf](const Row &r) {
            return r.cfs() == r.cfd()
                       ? ownKeyOf(r)
                       : QChar::fromLatin1(r.family()) + u'|' + r.item() + u'|' + agentFamily(r.cfs());
        };
        const auto rowsOf = [&](const QString &codazi) {
            QList<Row> rows;
            const QString cfd = f.coverCfd(codazi);
            for (const Row &r : before)
                if (meets(r) && r.cfd() == cfd && f.reachedBy(r, codazi))
                    rows << r;
            return rows;
        };
        QHash<QString, Row> now;
        for (const Row &r : snapshot())
            if (meets(r))
                now.insert(seqId(r.table, r.at("SEQ")), r);
        const QMap<QString, QString> placeless{{QStringLiteral("CODAZI"), {}},
                                               {QStringLiteral("CFD"), {}},
                                               {QStringLiteral("CFS"), {}}};
        for (auto it = copiesOf.cbegin(); it != copiesOf.cend(); ++it) {
            const QString &holder = it.key();
            // The certifying codes of the holder's rows of each key, as the rows carry them.
            const auto codeOf = [](const Row &r) {
                return r.cfs() == r.cfd() ? QStringLiteral("own") : r.cfs();
            };
            const QList<Row> holderRows = rowsOf(holder);
            for (const Row &r : holderRows) {
                const Fate ft = fate(s, r);
                if (ft.mayGo && !f.unticked(r))
                    continue;
                const auto at = now.constFind(seqId(r.table, r.at("SEQ")));
                if (at == now.cend() || at->content(placeless) != r.content(placeless))
                    found << QStringLiteral("(i) %1 of %2, holding the original's rows, not filed "
                                            "as it stood beside its copy %3")
                                 .arg(QString::fromStdString(r.text()), holder,
                                      it.value().join(u' '));
            }
            // Of each key the copies alone hold: the rows that stand, and the most one copy has.
            QMap<QString, std::pair<int, int>> copiesAlone;
            for (const QString &copy : it.value()) {
                // The keys of the holder's rows that were the original's: all of them where the
                // holder is the original, else those a merge brought from a declaration that held
                // the original's rows. A row the holder certifies by the copy's fiscal code (an
                // agent of the original's code, filed with its own) is of the copy's own key.
                const QStringList earlier = lineageBefore.value(copy);
                const QString original = earlier.value(0);
                const QString copyCfd = f.coverCfd(copy);
                QSet<QString> held;
                QHash<QString, QSet<QString>> heldCodes;
                for (const Row &r : holderRows) {
                    const QStringList came = cameFrom.value(seqId(r.table, r.at("SEQ")));
                    if (!original.isEmpty() && holder != original &&
                        std::none_of(earlier.cbegin(), earlier.cend(), [&](const QString &d) {
                            return d != holder && came.contains(d);
                        }))
                        continue;
                    const bool own = r.cfs() == r.cfd() || r.cfs() == copyCfd;
                    const QString key = own ? ownKeyOf(r) : keyOf(r);
                    held.insert(key);
                    heldCodes[key].insert(own ? QStringLiteral("own") : codeOf(r));
                }
                QMap<QString, int> ofCopy;
                // A copy's row an agent of the holder's fiscal code certifies is of the holder's
                // own key, as the holder's own rows are certified by that code.
                const QString holderCfd = f.coverCfd(holder);
                const auto copyCode = [&](const Row &r) {
                    return r.cfs() == holderCfd ? QStringLiteral("own") : codeOf(r);
                };
                for (const Row &r : rowsOf(copy)) {
                    const QString key =
                        r.cfs() != r.cfd() && r.cfs() == holderCfd ? ownKeyOf(r) : keyOf(r);
                    const bool stands = now.contains(seqId(r.table, r.at("SEQ")));
                    if (held.contains(key)) {
                        // An agent's code changed after a file was written (sameAgent): which of
                        // the two codes is the agent the office cannot tell, and both are
                        // carried. A copy's row under the one the holder's rows no longer carry
                        // meets none of them.
                        if (stands && heldCodes.value(key).contains(copyCode(r)))
                            found << QStringLiteral(
                                         "(i) %1 of the copy %2 filed beside the rows of "
                                         "%3, which hold its key")
                                         .arg(QString::fromStdString(r.text()), copy, holder);
                        continue;
                    }
                    ++ofCopy[key];
                    copiesAlone[key].first += stands ? 1 : 0;
                }
                for (auto k = ofCopy.cbegin(); k != ofCopy.cend(); ++k)
                    copiesAlone[k.key()].second = std::max(copiesAlone[k.key()].second, k.value());
            }
            // A key the copies alone carry among the rows met, but that a row outside them
            // certifies still (an agent's rows its original left behind, say), may go with them.
            QSet<QString> elsewhere;
            for (auto n = now.cbegin(); n != now.cend(); ++n)
                elsewhere.insert(keyOf(*n));
            for (auto k = copiesAlone.cbegin(); k != copiesAlone.cend(); ++k)
                if ((k->first < 1 && !elsewhere.contains(k.key())) || k->first > k->second)
                    found << QStringLiteral("(i) %1, carried by copies of %2 alone (%3), filed %4 "
                                            "times")
                                 .arg(k.key(), holder, it.value().join(u' '))
                                 .arg(k->first);
        }
        // Section SX, where every declaration holding a copy's original's rows has one to count.
        if (s.sx || s.sxSet ||
            std::any_of(copiesOf.keyBegin(), copiesOf.keyEnd(), [&before, &f](const QString &h) {
                return std::none_of(before.cbegin(), before.cend(), [&](const Row &r) {
                    return r.family() == 'F' && r.codazi() == h && r.cfd() == f.coverCfd(h);
                });
            }))
            return found;
        branch::SxTotals expected, after;
        QStringList counted, standingFor;
        for (const QString &code : inRun) {
            const QString holder = originalsBefore.value(code);
            if (!holder.isEmpty() && stood.contains(holder)) {
                // Not where the original's section is counted; where the clerk left it out of a
                // merge, the first copy's stands for it.
                const QString original = lineageBefore.value(code).value(0, holder);
                if (sxCountsOf(holder).contains(original) ||
                    sxCountsOf(holder).contains(copySxCounts(code)) ||
                    standingFor.contains(original))
                    continue;
                standingFor << original;
            }
            counted << code;
            const branch::SxTotals &section = sxBefore[code];
            for (size_t i = 0; i < expected.row001.size(); ++i)
                expected.row001[i] += section.row001[i];
            for (size_t r = 0; r < expected.rows.size(); ++r)
                for (size_t i = 1; i < expected.rows[r].size(); ++i)
                    expected.rows[r][i] += section.rows[r][i];
        }
        branch::addBranchSx(DATABASE, after, s.a, cfdOf(s.a));
        bool differs = false;
        for (size_t i = 0; i < after.row001.size(); ++i)
            differs = differs || std::abs(after.row001[i] - expected.row001[i]) > 0.005;
        for (size_t r = 0; r < after.rows.size(); ++r)
            for (size_t i = 1; i < after.rows[r].size(); ++i)
                differs = differs || std::abs(after.rows[r][i] - expected.rows[r][i]) > 0.005;
        if (differs)
            found << QStringLiteral("(i) section SX of %1 (row 001 SX_1 %2) is not the sections "
                                    "of %3 added (SX_1 %4): a copy's counted beside its original's")
                         .arg(s.a)
                         .arg(after.row001[0])
                         .arg(counted.join(u'+'))
                         .arg(expected.row001[0]);
        return found;
    }

    // Check (j) of an import: no row the clerk typed goes, but where the import's own deletion
    // takes it (a declaration the export brings again: its own rows under its fiscal code and
    // those of the agents it presents under it; of a selective run, the chosen company's rows of
    // the section and payees chosen), where the import brings its key again under its company
    // code and declarant, or where the clerk unticked it. An agent's typed rows under another
    // declarant's fiscal code, or under a code no cover page has, stay.
    QStringList typedKept(const Step &s, const QList<Row> &before) const
    {
        QStringList found;
        const Facts &f = facts;
        QSet<QString> standing;
        for (const Row &r : snapshot())
            standing.insert(seqId(r.table, r.at("SEQ")));
        const QStringList targets = s.kind == Kind::FullImport ? exported(s) : QStringList{s.a};
        for (const Row &r : before) {
            const QString id = seqId(r.table, r.at("SEQ"));
            if (!meets(r) || !typedRowIds.contains(id) || standing.contains(id) || f.unticked(r) ||
                f.broughtAgain(r, targets) || f.takenByRecord(r))
                continue;
            bool taken = false;
            if (s.kind == Kind::FullImport) {
                for (const QString &d : exported(s)) {
                    const QString cfd = f.coverCfd(d);
                    if (cfd.isEmpty() || r.cfd() != cfd)
                        continue;
                    taken = taken || r.codazi() == d;
                    for (const QStringList &a : f.registry)
                        taken = taken ||
                                (a[0] == r.codazi() && a[2] == d && f.owned(a[0], a[1], r.cfs()));
                }
            } else {
                taken = fate(s, r).mayGo;
            }
            if (!taken)
                found << QStringLiteral("(j) typed by the clerk, lost to the import: %1 SEQ %2")
                             .arg(QString::fromStdString(r.text()), r.at("SEQ"));
        }
        return found;
    }

    // Check (l) of "Restano le righe di": the press never unticks the absorbing declaration's own
    // section SX; pressed for a copy whose original stands, it keeps the copy's rows and unticks
    // only rows that were its original's, as the walk follows them: those of the declaration
    // holding the original's rows (all of them where that is the original itself; where a merge
    // took the original into it, those that came from the original or a declaration that held
    // its rows before), or another copy's of the same original. Never a row the holder held of
    // its own.
    QStringList pressKeeps(const QHash<QString, QString> &originalsBefore,
                           const QHash<QString, QStringList> &lineageBefore,
                           const QSet<QString> &stood) const
    {
        QStringList found;
        if (beforePress.sx.shown && afterPress.sx.lines.size() == beforePress.sx.lines.size())
            for (qsizetype i = 0; i < beforePress.sx.lines.size(); ++i)
                if (beforePress.sx.lines.at(i).held && beforePress.sx.lines.at(i).stays &&
                    !afterPress.sx.lines.at(i).stays)
                    found << QStringLiteral("(l) section SX of %1, the absorbing declaration's "
                                            "own, unticked by \"Restano le righe di\" %2")
                                 .arg(beforePress.sx.lines.at(i).declaration, pressed);
        const QString holder = originalsBefore.value(pressed);
        if (holder.isEmpty() || !stood.contains(holder))
            return found;
        // The copy's rows the file brought: where the groups list none of them (only rows an
        // agent the clerk moved to the copy holds), the press is one for a declaration, under
        // check (h).
        const bool fileRows = std::any_of(
            beforePress.groups.cbegin(), beforePress.groups.cend(), [&](const rowchoice::Group &g) {
                return std::any_of(g.rows.cbegin(), g.rows.cend(), [&](const rowchoice::Row &r) {
                    return r.declaration == pressed && !r.copy.isEmpty();
                });
            });
        if (!fileRows)
            return found;
        QStringList earlier = lineageBefore.value(pressed);
        earlier.removeAll(holder);
        for (qsizetype gi = 0; gi < beforePress.groups.size(); ++gi) {
            const rowchoice::Group &g = beforePress.groups.at(gi);
            for (qsizetype ri = 0; ri < g.rows.size(); ++ri) {
                const rowchoice::Row &r = g.rows.at(ri);
                const bool stays = afterPress.groups.value(gi).rows.value(ri).stays;
                const QString row = QStringLiteral("%1 %2 of %3 (%4)")
                                        .arg(g.part, g.key.trimmed(), r.who, r.declaration);
                if (r.declaration == pressed && !stays)
                    found << QStringLiteral("(l) %1, the copy's own, unticked by \"Restano le "
                                            "righe di\" %2")
                                 .arg(row, pressed);
                if (!r.stays || stays || r.declaration == pressed)
                    continue;
                const QStringList came =
                    r.seq >= 0 ? cameFrom.value(seqId(r.table, QString::number(r.seq)))
                               : QStringList();
                const bool originals =
                    r.declaration == holder &&
                    (earlier.isEmpty() ||
                     std::any_of(earlier.cbegin(), earlier.cend(),
                                 [&came](const QString &d) { return came.contains(d); }));
                const bool anotherCopy = originalsBefore.value(r.declaration) == holder;
                if (!originals && !anotherCopy)
                    found << QStringLiteral("(l) %1, no row of %2's original (held by %3), "
                                            "unticked by \"Restano le righe di\" %2")
                                 .arg(row, pressed, holder);
            }
        }
        return found;
    }

    // An agent's fiscal code changed in the registry, and the code it had: a file written before
    // the change and loaded again brings the former code back as an agent of its own, which an
    // import of the agent under its code of now then joins. Both are carried; which is the
    // agent the office cannot tell. Linked both ways and through every change, from the step
    // after the change on (the step that changes the code still carries each row once), and
    // from a reload after a correction on.
    // Whether the last reload got as far as its load: a correction of an agent's code refused
    // before it changes nothing.
    bool loadBegan = false;
    void changedCode(const QString &from, const QString &to)
    {
        changes.append({from.trimmed(), to.trimmed()});
    }
    void linkChanges()
    {
        for (const auto &[from, to] : std::as_const(changes))
            if (const QString a = agentFamily(from), b = agentFamily(to); a != b)
                sameAgent[a] = b;
        changes.clear();
    }
    // A declarant's own rows carried under another fiscal code: its change of code, or a merge
    // into a declaration of another code. Among them may be rows of an agent of the declarant's
    // own fiscal code that a reload read back as the declarant's, the file naming no agent for
    // them: the code of before and the new one are one agent's, as for a change of an agent's
    // code. Where the code of before is linked already, the new code joins it in this very step.
    void declarantMoved(const QString &from, const QString &to)
    {
        const QString code = from.trimmed();
        if (code == to.trimmed())
            return;
        changedCode(code, to);
        if (sameAgent.contains(code) ||
            std::find(sameAgent.cbegin(), sameAgent.cend(), code) != sameAgent.cend())
            linkChanges();
    }
    QString agentFamily(QString code) const
    {
        while (sameAgent.contains(code))
            code = sameAgent.value(code);
        return code;
    }
    QList<std::pair<QString, QString>> changes;
    QHash<QString, QString> sameAgent;
    // The agents (by company code) whose fiscal code a change of their declarant's code took
    // for the declarant: they keep their own code whatever the declarant's changes to.
    QSet<QString> strangers;
    // The steps that follow the one drawn: the correction of a slip and the change meant; and
    // the stream the slips are drawn from.
    QList<Step> followUps;
    std::mt19937 slipRandom;
    // The stream of the draws of the office's later companies (the merger year's agent, the
    // declaration of section SX alone), so that every seed walks the steps it walked before.
    std::mt19937 officeRandom;
    // The stream of the answers of the reloads.
    std::mt19937 answerRandom;
    // The stream of the codes a declaration deleted is loaded back under.
    std::mt19937 elsewhereRandom;
    // The stream of the declarations one export holds besides the one drawn.
    std::mt19937 exportRandom;
    // The stream of the merges drawn after a copy is loaded: of the copy with or after its
    // original, or beside a branch.
    std::mt19937 copyRandom;
    // The stream of the changes of a copy's original's fiscal code before its merges, of a merge
    // into a declaration whose code another declaration's agent bears and of a change of a
    // declarant's code to such an agent's.
    std::mt19937 changeRandom;
    // The stream of a merge's redraws: a real branch into a copy, a press of "Restano le righe di"
    // in a merge of several declarations.
    std::mt19937 pressRandom;
    // The streams of the draws about a copy's merge (see copyDraws): more copies of the original,
    // a fix typed in the original, a negative box of section SX, a press for the copy; of an
    // agent moved away from its presenter before the presenter changes (see agentMoves); and of
    // a page of txsheetst held across an import or a reload.
    std::mt19937 copiesRandom, fixRandom, sxRandom, pressCopyRandom, agentRandom, heldRandom;
    QString skipped;
    Clerk clerk;
};

// The seeds walked in slices, each slice a test of its own, so that ctest runs them side by side
// and none comes near its time limit. The seeds of a run (the suite's hundred, or those
// TX_ROW_WALK_SEQUENCES and TX_ROW_WALK_FIRST name) are shared among the slices in order: a
// process that runs every slice walks every seed once. TX_ROW_WALK_SEED walks its seed in the
// first slice alone.
constexpr int WALK_SLICES = 10;
class RowWalkSlice : public RowWalk, public ::testing::WithParamInterface<int>
{
};

TEST_P(RowWalkSlice, EveryOrderOfTheStepsKeepsEachRowOnceAndInSight)
{
    const int sequences = qEnvironmentVariableIsSet("TX_ROW_WALK_SEQUENCES")
                              ? qEnvironmentVariableIntValue("TX_ROW_WALK_SEQUENCES")
                              : 100;
    const bool one = qEnvironmentVariableIsSet("TX_ROW_WALK_SEED");
    // TX_ROW_WALK_FIRST=<seed> starts there, to share a long run among processes.
    const unsigned first = one ? unsigned(qEnvironmentVariableIntValue("TX_ROW_WALK_SEED"))
                           : qEnvironmentVariableIsSet("TX_ROW_WALK_FIRST")
                               ? unsigned(qEnvironmentVariableIntValue("TX_ROW_WALK_FIRST"))
                               : 1;
    const auto bound = [&](int slice) {
        if (one)
            return first + (slice > 0 ? 1u : 0u);
        return first + unsigned(qint64(std::max(sequences, 0)) * slice / WALK_SLICES);
    };
    const unsigned from = bound(GetParam()), to = bound(GetParam() + 1);
    int failed = 0;
    walkedSteps = 0;
    walkedCopyMerges = {};
    walkedRowDraws = {};
    walkedDraws.clear();
    for (unsigned seed = from; seed < to; ++seed) {
        std::mt19937 random(seed);
        const int length = 3 + int(random() % 6);
        if (one)
            std::cout << "seed " << seed << ":" << std::endl;
        // The first few failures in full, the others one line each.
        if (!walk(QStringLiteral("seed %1 (TX_ROW_WALK_SEED=%1)").arg(seed), {}, &random, length,
                  one, failed >= 5))
            ++failed;
    }
    // The figures of a long run: each slice's seeds, steps and failures.
    std::cout << "seeds " << from << "-" << (to - 1) << ": " << (to - from) << " sequences, "
              << walkedSteps << " steps (" << walkedCopyMerges[0] << " merges of a copy, "
              << walkedCopyMerges[1] << " with its original, " << walkedCopyMerges[2]
              << " after its original went into another declaration; " << walkedRowDraws[0]
              << " merges into a copy refused, " << walkedRowDraws[1]
              << " done after \"Restano le righe di\"; draws";
    for (const auto &[draw, n] : walkedDraws)
        std::cout << ' ' << draw << ' ' << n;
    std::cout << "), " << failed << " failed" << std::endl;
}

INSTANTIATE_TEST_SUITE_P(Seeds, RowWalkSlice, ::testing::Range(0, WALK_SLICES));

// Check (f) sees a row lost from the very declaration a step works on, which checks (a) to (e)
// let pass: a fee of the absorbing declaration deleted behind a merge's back.
TEST_F(RowWalk, TheRuleSeesARowLostFromTheDeclarationTheStepWorksOn)
{
    freshOffice();
    ASSERT_FALSE(HasFatalFailure());
    const Step merge{Kind::Merge, "001", "002"};
    const QList<Row> before = snapshot();
    prepare(merge, before);
    ASSERT_EQ(apply(merge), QString());
    EXPECT_EQ(lost(merge, before, false), QStringList());
    DATABASE.execute(QStringLiteral("DELETE FROM QUADROLAUT WHERE CODAZI = '001' AND CFP = ?"),
                     {feePayee(QStringLiteral("001"), 2)});
    const QStringList found = lost(merge, before, false);
    ASSERT_EQ(found.size(), 1);
    EXPECT_TRUE(found.first().contains(feePayee(QStringLiteral("001"), 2)))
        << found.first().toStdString();
}

// Check (b) gives each value and line to one row, matched so that no row is out of sight that
// another order could show: an agent's row and its copy under another code alike in payee and
// amount, the file carrying one and a run naming the copy, in either order of the tables; a
// further certification shown by its row of the payee's module. A value or line too few leaves
// one row out of sight.
TEST_F(RowWalk, TheSightCheckShowsRowsAlikeWhateverTheirOrder)
{
    const TableRow copy{QStringLiteral("K"), QStringLiteral("N"), QStringLiteral("004"), {}};
    const TableRow own{QStringLiteral("K"), QStringLiteral("N"), QStringLiteral("013"), {}};
    const Tally carriedOnce{{QStringLiteral("K"), 1}};
    const std::map<QString, int> copyNamed{{QStringLiteral("N|004"), 1}};
    EXPECT_EQ(outOfSight({copy, own}, carriedOnce, copyNamed), QList<int>());
    EXPECT_EQ(outOfSight({own, copy}, carriedOnce, copyNamed), QList<int>());
    EXPECT_EQ(outOfSight({copy, own}, carriedOnce, {}).size(), 1);
    EXPECT_EQ(outOfSight({copy, own}, {}, copyNamed), QList<int>{1});

    const TableRow first{QStringLiteral("A"), QStringLiteral("P"), QStringLiteral("011"),
                         QStringLiteral("P row")};
    const TableRow further{QStringLiteral("B"), QStringLiteral("P"), QStringLiteral("011"),
                           QStringLiteral("P row")};
    EXPECT_EQ(
        outOfSight({further, first}, {{QStringLiteral("A"), 1}, {QStringLiteral("P row"), 1}}, {}),
        QList<int>());
    EXPECT_EQ(outOfSight({first, further}, {{QStringLiteral("A"), 1}}, {}), QList<int>{1});
}

} // namespace

// Orders the walk found failing, each on its own.
class RowWalkOrder : public RowWalk
{
protected:
    bool walkSteps(const QList<Step> &steps, const std::function<void()> &prelude = {})
    {
        return walk(
            QString::fromUtf8(::testing::UnitTest::GetInstance()->current_test_info()->name()),
            steps, nullptr, 0, qEnvironmentVariableIsSet("TX_ROW_WALK_VERBOSE"), false, prelude);
    }

    static const char *word(Pick answer)
    {
        return answer == Pick::New        ? "the new rows kept"
               : answer == Pick::All      ? "the ticks as the window opens"
               : answer == Pick::Every    ? "every row kept"
               : answer == Pick::Existing ? "the existing rows kept"
                                          : "Annulla";
    }
    static Step merge(const char *into, const char *branch, Pick answer = Pick::All)
    {
        Step s{Kind::Merge, QString::fromLatin1(into), QString::fromLatin1(branch)};
        s.pick = answer;
        return s;
    }
    static Step selective(const char *declaration, const char *company, payroll::Section section,
                          Pick answer = Pick::All, int payee = 0)
    {
        Step s{Kind::Selective, QString::fromLatin1(declaration), QString::fromLatin1(company),
               section, payee};
        s.pick = answer;
        return s;
    }
    static int countOf(const QString &sql, const QVariantList &values = {})
    {
        return DATABASE.scalar(sql, values).toInt();
    }
    // The fields of the records F the declaration's file carries, by code.
    QMap<QString, QString> sectionSxFields(const QString &codazi)
    {
        QStringList records;
        for (const QString &r : runOf({codazi, cfdOf(codazi)}).records)
            if (r.startsWith(u'F'))
                records << r;
        return fieldsOf(records);
    }
    // A certification of the payee stored for the declaration as its window stores it, the
    // payee registered first.
    void certify(const QString &codazi, const QString &payee, int income)
    {
        const QString cfd = cfdOf(codazi);
        if (!countOf(QStringLiteral("SELECT COUNT(*) FROM PERCETTORI WHERE CODAZI = ? AND CFP = ?"),
                     {codazi, payee})) {
            QVariantMap registered = typing.payee;
            registered[QStringLiteral("CODAZI")] = codazi;
            registered[QStringLiteral("CFP")] = payee;
            insertRow(QStringLiteral("PERCETTORI"), registered);
        }
        empl::CertificationValues values;
        for (int t = 1; t <= 4; ++t) {
            values[t] = typing.certification[t];
            for (const char *k : {"CODAZI", "CFD", "CFS", "CFP", "SEQ"})
                values[t].remove(QLatin1String(k));
        }
        values[1][QStringLiteral("LDIP1_1")] = income;
        empl::storeCertification(DATABASE, {codazi, cfd, cfd, payee}, values, {codazi, cfd});
    }
    // A fee of the payee (of the shared registry) stored for the declaration.
    void fee(const QString &codazi, const QString &payee, int gross)
    {
        const QString cfd = cfdOf(codazi);
        freel::storeCertification(DATABASE, {codazi, cfd}, {codazi, cfd, cfd, payee},
                                  typedFee(gross));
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
               selective("001", "011", payroll::Section::SectionST, Pick::New)});
}

// Declaration 002 loaded back: its agent 012 comes back under the first free company code. 003
// then presents 012 by its own code and is merged into 002: the merge brings the agent's rows
// under its code, which replace those of the same agent under the other, as the clerk chooses.
TEST_F(RowWalkOrder,
       AMergeBringingAnAgentTheAbsorbingDeclarationHasUnderAnotherCodeHoldsItsRowsOnce)
{
    walkSteps({{Kind::ReloadAppend, "002", {}},
               {Kind::FullImport, "003", "012"},
               merge("002", "003", Pick::New)});
}

// Agent 011 moved from 001 to 004 by a selective run of one of its payees: the merge of 004 into
// 001 brings that certification again and leaves the agent's other rows under 001 as they are.
TEST_F(RowWalkOrder, AMergeKeepsTheRowsOfAMovedAgentItDoesNotBring)
{
    walkSteps({{Kind::Selective, "004", "011", payroll::Section::Employees, 1},
               {Kind::Merge, "001", "004"}});
}

// The same with a fee of the agent.
TEST_F(RowWalkOrder, AMergeKeepsTheFeesOfAMovedAgentItDoesNotBring)
{
    walkSteps({{Kind::Selective, "004", "011", payroll::Section::SelfEmployed, 2},
               {Kind::Merge, "001", "004"}});
}

// Agent 011 moved to 004 by the registry's store and a certification typed for it there: the
// merge of 004 into 001 brings the typed one alone.
TEST_F(RowWalkOrder, AMergeOfAMovedAgentWithATypedCertificationKeepsItsRowsUnderTheAbsorbing)
{
    walkSteps({{Kind::FullImport, "004", {}},
               {Kind::AgentStore, "011", "004"},
               {Kind::Typed, "011", {}, payroll::Section::Employees},
               {Kind::Merge, "001", "004"}});
}

// Agent 015 of 005 (001's fiscal code) moved to 004 with a certification typed there: merging 004
// into 001 leaves the rows 015 filed with 005.
TEST_F(RowWalkOrder, AMergeLeavesTheRowsAnAgentFiledWithTheOtherDeclarationOfTheCode)
{
    walkSteps({{Kind::FullImport, "004", {}},
               {Kind::AgentStore, "015", "004"},
               {Kind::Typed, "015", {}, payroll::Section::Employees},
               {Kind::Merge, "001", "004"}});
}

// 001's export presents one agent fiscal code under 011 and 017, with rows of the same keys: a
// selective section ST run of 011 keeps 017's line where the clerk keeps both.
TEST_F(RowWalkOrder, ASelectiveRunOfOneCodeKeepsTheRowsOfTheOtherCodeOfTheAgent)
{
    walkSteps({{Kind::FullImport, "001", "017"},
               {Kind::Selective, "001", "011", payroll::Section::SectionST}});
}

// A certification typed for 011, presented by 001; the full import of 005 (001's fiscal code)
// presents 011 too and brings its payroll rows again: the typed one stays.
TEST_F(RowWalkOrder, AFullImportKeepsTheTypedRowsOfAnAgentTheOtherDeclarationPresented)
{
    walkSteps(
        {{Kind::Typed, "011", {}, payroll::Section::Employees}, {Kind::FullImport, "005", "011"}});
}

// Agent 012's fiscal code corrected after 002's file was written, then the file loaded over 002:
// the file carries no part of the agent under its corrected code, whose rows stay; those of the
// code of before come back beside them, each once.
TEST_F(RowWalkOrder, AReloadAfterAnAgentsCodeCorrectionKeepsTheRowsOfTheCorrectedCode)
{
    ASSERT_TRUE(walkSteps({{Kind::ReloadReplace, "002", "012"}}));
    EXPECT_EQ(countOf(QStringLiteral("SELECT COUNT(*) FROM QUADROST WHERE CODAZI = '012'")), 1);
    EXPECT_EQ(countOf(QStringLiteral("SELECT COUNT(*) FROM QUADROST WHERE ST_1 = ?"),
                      {periodOf(QStringLiteral("012"))}),
              2);
}

// 003 presents 016, whose fiscal code is 003's own: its file loaded over it.
TEST_F(RowWalkOrder, AReloadKeepsAnAgentOfTheDeclarantsOwnFiscalCodeApart)
{
    walkSteps({{Kind::FullImport, "003", "016"}, {Kind::ReloadReplace, "003", {}}});
}

// A file without self-employment records, or without section ST, loaded over 002 with nothing
// appended: the part the file lacks stays as it was, and the cover page says what its file
// carries.
TEST_F(RowWalkOrder, AReloadFromAFileLackingAPartKeepsIt)
{
    for (const payroll::Section lacking :
         {payroll::Section::SelfEmployed, payroll::Section::SectionST}) {
        SCOPED_TRACE(int(lacking));
        ASSERT_TRUE(walkSteps({{Kind::ReloadReplace, "002", {}, lacking, 0, true}}));
        EXPECT_EQ(
            countOf(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CODAZI = '002'")
                        .arg(lacking == payroll::Section::SectionST ? "QUADROST" : "QUADROLAUT")),
            lacking == payroll::Section::SectionST ? 1 : 2);
    }
}

// 001 loaded again under the free code 009 beside its own cover page, and merged as txsend's box
// advises, the clerk keeping the copy's rows alone: each row once.
TEST_F(RowWalkOrder, TheAdvisedMergeOfAReloadedCopyHoldsEachRowOnce)
{
    ASSERT_TRUE(walkSteps({{Kind::ReloadBeside, "001", "009"}, merge("001", "009", Pick::New)}));
    EXPECT_EQ(countOf(QStringLiteral("SELECT COUNT(*) FROM QUADROLDIP1 WHERE CFP = ?"),
                      {employeePayee(QStringLiteral("001"), 1)}),
              1);
    EXPECT_EQ(countOf(QStringLiteral("SELECT COUNT(*) FROM QUADROST WHERE ST_1 = ?"),
                      {periodOf(QStringLiteral("011"))}),
              1);
}

// The same copy with a certification deleted in 001 meanwhile: the new rows kept, every row of the
// copy stands once, the deleted one back; the ticks as the window opens, 001's rows once and the
// copy's of the deleted one, which 001 no longer holds; every row kept, both companies' rows stay;
// Annulla leaves both declarations as they are.
TEST_F(RowWalkOrder, ANearCopyMergedStandsAsTheClerkAnswers)
{
    const QString payee = employeePayee(QStringLiteral("001"), 1);
    for (const auto answer : {Pick::New, Pick::All, Pick::Every, Pick::Stop}) {
        SCOPED_TRACE(word(answer));
        ASSERT_TRUE(walkSteps({{Kind::ReloadBeside, "001", "009"},
                               {Kind::PayeeDelete, "001", payee},
                               merge("001", "009", answer)}));
        EXPECT_EQ(countOf(QStringLiteral("SELECT COUNT(*) FROM QUADROLDIP1 WHERE CFP = ?"),
                          {employeePayee(QStringLiteral("001"), 2)}),
                  answer == Pick::New || answer == Pick::All ? 1 : 2);
        EXPECT_EQ(
            countOf(QStringLiteral("SELECT COUNT(*) FROM QUADROLDIP1 WHERE CFP = ?"), {payee}), 1);
        EXPECT_EQ(countOf(QStringLiteral("SELECT COUNT(*) FROM FRONTESPIZIO WHERE CODAZI = '009'")),
                  answer == Pick::Stop ? 1 : 0);
    }
}

// A real branch alike to its head office (here as alike as can be: 001's own file loaded under
// 009), merged with every row kept: every row of both stays, and the branch's section SX is added
// into 001's.
TEST_F(RowWalkOrder, ARealBranchAlikeToItsHeadOfficeKeepsEveryRowAndAddsItsSectionSx)
{
    ASSERT_TRUE(walkSteps({{Kind::ReloadBeside, "001", "009"}}));
    const int rows = countOf(QStringLiteral("SELECT COUNT(*) FROM QUADROLDIP1"));
    const double sx = DATABASE
                          .scalar(QStringLiteral("SELECT SX_1 FROM QUADROSX WHERE CODAZI = '001' "
                                                 "AND SX_1 <> 0"))
                          .toDouble();
    ASSERT_GT(sx, 0);
    ASSERT_TRUE(walkSteps({{Kind::ReloadBeside, "001", "009"}, merge("001", "009", Pick::Every)}));
    EXPECT_EQ(countOf(QStringLiteral("SELECT COUNT(*) FROM QUADROLDIP1")), rows);
    EXPECT_EQ(DATABASE.scalar(QStringLiteral("SELECT SUM(SX_1) FROM QUADROSX WHERE CODAZI = '001'"))
                  .toDouble(),
              2 * sx);
}

// Agent 012 moved from 002 to 004 by a selective section ST run: deleting 002 leaves the rows 012
// filed with it, named by 004.
TEST_F(RowWalkOrder, ACoverDeletionLeavesTheRowsOfAnAgentAnotherDeclarationPresents)
{
    walkSteps({{Kind::Selective, "004", "012", payroll::Section::SectionST},
               {Kind::CoverDelete, "002", {}}});
}

// A certification, a fee and a section ST line typed for 015, presented by 005 of 001's fiscal
// code, then 001 and 005 imported again.
TEST_F(RowWalkOrder, TypedRowsOfAnAgentOfTheOtherDeclarationOfTheCodeStay)
{
    walkSteps({{Kind::Typed, "015", {}, payroll::Section::Employees},
               {Kind::Typed, "015", {}, payroll::Section::SelfEmployed},
               {Kind::Typed, "015", {}, payroll::Section::SectionST},
               {Kind::FullImport, "001", {}},
               {Kind::FullImport, "005", {}}});
}

// Agent 012 moved to 001 by the registry's store, its rows left under 002's code: 002's code
// change leaves them where they are.
TEST_F(RowWalkOrder, ACoverCodeChangeLeavesTheRowsOfAnAgentAnotherDeclarationPresents)
{
    walkSteps({{Kind::AgentStore, "012", "001"}, {Kind::CoverCode, "002", "40000000002"}});
}

// Agent 013 moved from 003 to 002 by a selective run, its other rows left under 003's code: the
// merge of 003 into 001 leaves them there.
TEST_F(RowWalkOrder, AMergeLeavesTheRowsOfAnAgentAnotherDeclarationPresents)
{
    walkSteps({{Kind::Selective, "002", "013", payroll::Section::SectionST},
               {Kind::Merge, "001", "003"}});
}

// Two certifications of one payee typed for agent 011.
TEST_F(RowWalkOrder, TwoCertificationsOfOnePayeeStayInSight)
{
    walkSteps({{Kind::Typed, "011", {}, payroll::Section::Employees},
               {Kind::Typed, "011", {}, payroll::Section::Employees, 2}});
}

// 003 loaded again under 009, its agent 013 coming back under the first free code, which the
// agent registry's store then gives 003 to present.
TEST_F(RowWalkOrder, AnAgentStoredUnderADeclarationPresentingItsFiscalCodeIsCarriedOnce)
{
    walkSteps({{Kind::ReloadBeside, "003", "009"}, {Kind::AgentStore, "004", "003"}});
}

// 001 written, deleted and loaded back: agent fiscal code 20000000011 comes back under the free
// code 004 with 011's line; a selective section ST run of 017, of that fiscal code too, replaces
// under 004 only the period it brings again.
TEST_F(RowWalkOrder, ASelectiveRunOfOneCodeKeepsTheLineOfTheOtherCodeUnderAReloadsCode)
{
    walkSteps({{Kind::ReloadAppend, "001", {}},
               {Kind::Selective, "001", "017", payroll::Section::SectionST}});
}

// Agent 013 moved away from 003 (by the registry's store, or by a selective run of its section
// ST), its fiscal code corrected there; the full import of 003 brings it back under the corrected
// code: its rows under 003's code with the code of before, which no registry row holds any more,
// are the company's, and each row stands once, under the new code.
TEST_F(RowWalkOrder, AFullImportReplacesAnAgentsRowsOfItsFormerFiscalCode)
{
    for (const Step &away : {Step{Kind::AgentStore, "013", "005"},
                             selective("004", "013", payroll::Section::SectionST, Pick::All)}) {
        SCOPED_TRACE(away.text());
        ASSERT_TRUE(walkSteps(
            {away, {Kind::AgentCode, "013", "33980953020"}, {Kind::FullImport, "003", {}}}));
        EXPECT_EQ(countOf(QStringLiteral("SELECT COUNT(*) FROM QUADROLDIP1 WHERE CODAZI = '013' "
                                         "AND RTRIM(CFS) = '20000000013'")),
                  0);
        EXPECT_EQ(
            countOf(QStringLiteral("SELECT COUNT(*) FROM QUADROST WHERE CODAZI = '013' AND "
                                   "RTRIM(CFD) = '10000000003' AND RTRIM(CFS) <> '33980953020'")),
            0);
    }
}

// 003 loaded again under 009, its agent coming back under the free code 004, which the agent
// registry's store then gives 001 to present: 003's own agent 013 stays in sight.
TEST_F(RowWalkOrder, AnAgentStaysInSightWhenAnotherCodeOfItsFiscalCodeMovesAway)
{
    walkSteps({{Kind::ReloadBeside, "003", "009"}, {Kind::AgentStore, "004", "001"}});
}

// Agent 011 presented by 002's full import, its rows left under 001's code, which then loses its
// cover pages; 002 imported again without it: 011 leaves the registry, and its rows under 001's
// code, which nobody would reach or name, with it.
TEST_F(RowWalkOrder, AFullImportDroppingAnAgentLeavesNoRowOfItOutOfSight)
{
    walkSteps({{Kind::CoverDelete, "005", {}},
               {Kind::FullImport, "002", "011"},
               {Kind::CoverDelete, "001", {}},
               {Kind::FullImport, "002", {}}});
}

// 005 merged into 001, imported again from the payroll, which still exports it with its first
// employee's income corrected, and merged again keeping the new rows: the rows it brings replace
// those of their keys the first merge gave 001, each once, the corrected certification alone.
TEST_F(RowWalkOrder, ABranchImportedAgainAndMergedAgainIsCarriedOnce)
{
    ASSERT_TRUE(walkSteps({merge("001", "005", Pick::All),
                           {Kind::FullImport, "005", {}, {}, 1},
                           merge("001", "005", Pick::New)}));
    EXPECT_EQ(DATABASE
                  .scalar(QStringLiteral("SELECT group_concat(LDIP1_1) FROM QUADROLDIP1 WHERE CFP "
                                         "= ?"),
                          {employeePayee(QStringLiteral("005"), 1)})
                  .toDouble(),
              5501);
    EXPECT_EQ(countOf(QStringLiteral("SELECT COUNT(*) FROM QUADROST WHERE ST_1 = ?"),
                      {periodOf(QStringLiteral("005"))}),
              1);
}

// 003's file written, agent 013's fiscal code corrected and the file loaded over 003: the former
// code comes back as an agent of its own, and the selective run then brings 013 under its code of
// now. Both are carried, as nothing tells them one agent; each once, and nothing lost.
TEST_F(RowWalkOrder, AnAgentBroughtUnderItsCorrectedCodeAfterAReloadOfItsFormerCodeKeepsBoth)
{
    walkSteps({{Kind::ReloadReplace, "003", "013"},
               {Kind::Selective, "003", "013", payroll::Section::SectionST}});
}

// An agent a reload gave the code 005, whose fiscal code the clerk then changes; a selective run
// brings the agent again under the fiscal code and code of the export.
TEST_F(RowWalkOrder, AnAgentImportedAfterAChangeOfTheCodeAReloadGaveItKeepsBoth)
{
    walkSteps({{Kind::Merge, "001", "005"},
               {Kind::ReloadAppend, "001", {}},
               {Kind::AgentCode, "005", "31913118906"},
               {Kind::Selective, "001", "015", payroll::Section::SelfEmployed, 1}});
}

// 003 loaded again under 009, its agent 013 coming back under the free code 004 presented by 009;
// 003 loaded back from its own file gives the agent the code 006, which the agent registry's store
// hands to 002, its rows staying under 003's code; 002 is then merged into 009, which presents
// the agent under 004 already: the agent's rows are reached under both codes, each key once.
TEST_F(RowWalkOrder, AMergeBringingAnAgentsRowsLeftUnderTheAbsorbingCodeCarriesThemOnce)
{
    walkSteps({{Kind::ReloadBeside, "003", "009"},
               {Kind::ReloadAppend, "003", {}},
               {Kind::AgentStore, "006", "002"},
               merge("009", "002", Pick::New)});
}

// 001's export presents one agent fiscal code under 011 and 017, rows of the same payees and
// period under each; a selective run moves 011 (its employees, or its section ST) to 004, which is
// merged into 001: the choice shows 017's rows of those keys; every row kept they stay beside
// 011's, the new rows kept 011's replace them, Annulla changes nothing.
TEST_F(RowWalkOrder, TwinCodesOfOneExportMovedAndMergedStandAsTheClerkAnswers)
{
    for (const payroll::Section section :
         {payroll::Section::Employees, payroll::Section::SectionST})
        for (const auto answer : {Pick::All, Pick::New, Pick::Stop}) {
            SCOPED_TRACE(std::to_string(int(section)) + word(answer));
            ASSERT_TRUE(walkSteps({{Kind::FullImport, "001", "017"},
                                   selective("004", "011", section, Pick::All),
                                   merge("001", "004", answer)}));
            const QString table = section == payroll::Section::SectionST
                                      ? QStringLiteral("QUADROST")
                                      : QStringLiteral("QUADROLDIP1");
            EXPECT_EQ(
                countOf(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CODAZI = '017'").arg(table)),
                answer == Pick::New                      ? 0
                : section == payroll::Section::SectionST ? 1
                                                         : 2);
            EXPECT_EQ(countOf(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CODAZI = '011' AND "
                                             "RTRIM(CFD) = '10000000001'")
                                  .arg(table)),
                      section == payroll::Section::SectionST ? 1 : 2);
        }
}

// A section ST line typed for 011, the code an earlier import gave the agent; the payroll now
// presents it as 017 and a selective section ST run of 017 meets 011's imported line of the same
// period: whatever the choice, the typed line, of a period the run does not bring, stays.
TEST_F(RowWalkOrder, ATypedLineOfAnEarlierCodeStaysThroughASelectiveRunUnderANewCode)
{
    for (const auto answer : {Pick::New, Pick::All}) {
        SCOPED_TRACE(word(answer));
        ASSERT_TRUE(walkSteps({{Kind::Typed, "011", {}, payroll::Section::SectionST},
                               selective("001", "017", payroll::Section::SectionST, answer)}));
        EXPECT_EQ(countOf(QStringLiteral("SELECT COUNT(*) FROM QUADROST WHERE CODAZI = '011' AND "
                                         "ST_1 LIKE '2006%'")),
                  1);
        EXPECT_EQ(countOf(QStringLiteral("SELECT COUNT(*) FROM QUADROST WHERE CODAZI = '011' AND "
                                         "ST_1 = ?"),
                          {periodOf(QStringLiteral("011"))}),
                  answer == Pick::New ? 0 : 1);
    }
}

// Company code 011 names a second registry row, of another agent fiscal code presented by 002,
// with a section ST line under a fiscal code no cover page has; the full import of 001 whose
// export no longer presents 011 takes 011's rows alone.
TEST_F(RowWalkOrder, AFullImportDroppingAnAgentKeepsAnotherRegistryRowsRowOfItsCode)
{
    ASSERT_TRUE(walkSteps({{Kind::FullImport, "001", {}, {}, 0, false, Pick::All, "011"}}, [] {
        DATABASE.execute(QStringLiteral("INSERT INTO ANAGSOSTITUTI (CODAZI, CFS, ASOST_10) VALUES "
                                        "('011', '29999999999', '002')"));
        DATABASE.execute(QStringLiteral("INSERT INTO QUADROST (CODAZI, CFD, CFS, ST_1, ST_2) "
                                        "VALUES ('011', '19999999999', '29999999999', '092006', "
                                        "99)"));
    }));
    EXPECT_EQ(countOf(QStringLiteral("SELECT COUNT(*) FROM QUADROST WHERE CODAZI = '011' AND CFS = "
                                     "'29999999999'")),
              1);
}

// 003 presents 016, whose fiscal code is 003's own: its file loaded back into the office (over
// 003, or appended after 003's deletion) gives every row to its owner, none to agent 013 written
// before it.
TEST_F(RowWalkOrder, AnAgentOfItsDeclarantsOwnFiscalCodeIsReadBackToItsOwner)
{
    // 013's fiscal code, changed to one that comes before 003's, puts 013 first in the file.
    const QList<QList<Step>> orders{{{Kind::FullImport, "003", "016"},
                                     {Kind::AgentCode, "013", "01111111113"},
                                     {Kind::ReloadAppend, "003", {}}},
                                    {{Kind::FullImport, "003", "016"},
                                     {Kind::AgentCode, "013", "01111111113"},
                                     {Kind::ReloadReplace, "003", {}},
                                     {Kind::ReloadReplace, "003", {}}}};
    for (const QList<Step> &order : orders) {
        SCOPED_TRACE(order.last().text());
        ASSERT_TRUE(walkSteps(order));
        // 016's rows stand once each under its fiscal code, none under 013's.
        for (int k = 1; k <= 2; ++k)
            EXPECT_EQ(countOf(QStringLiteral("SELECT COUNT(*) FROM QUADROLDIP1 WHERE CFP = ? AND "
                                             "RTRIM(CFS) = '10000000003'"),
                              {employeePayee(QStringLiteral("016"), k)}),
                      1);
        EXPECT_EQ(countOf(QStringLiteral("SELECT COUNT(*) FROM QUADROST WHERE ST_1 = ? AND "
                                         "RTRIM(CFS) = '10000000003'"),
                          {periodOf(QStringLiteral("016"))}),
                  1);
        EXPECT_EQ(countOf(QStringLiteral("SELECT COUNT(*) FROM QUADROST WHERE ST_1 = ? AND "
                                         "RTRIM(CFS) = '01111111113'"),
                          {periodOf(QStringLiteral("013"))}),
                  1);
    }
}

namespace {

// The rows of every table, every column as text, in order: the office as a test compares it.
QStringList everyRow()
{
    QStringList rows;
    for (const char *table :
         {"QUADROLDIP1", "QUADROLDIP2", "QUADROLDIP3", "QUADROLDIP4", "QUADROLAUT", "QUADROST",
          "QUADROSX", "FRONTESPIZIO", "ANAGSOSTITUTI", "PERCETTORI"}) {
        db::Recordset rs =
            DATABASE.openQuery(QStringLiteral("SELECT * FROM %1").arg(QLatin1String(table)));
        const QStringList names = rs.fieldNames();
        for (; !rs.eof(); rs.moveNext()) {
            QStringList fields{QLatin1String(table)};
            for (const QString &name : names)
                fields << db::textOf(rs.value(name));
            rows << fields.join(u'|');
        }
        rs.close();
    }
    rows.sort();
    return rows;
}

// The incomes of a payee's certifications under a company code, in order.
QStringList incomesOf(const QString &codazi, const QString &payee)
{
    QStringList incomes;
    db::Recordset rs = DATABASE.openQuery(QStringLiteral("SELECT LDIP1_1 FROM QUADROLDIP1 WHERE "
                                                         "CODAZI = ? AND CFP = ? ORDER BY 1"),
                                          {codazi, payee});
    for (; !rs.eof(); rs.moveNext())
        incomes << amountKey(rs.text(QStringLiteral("LDIP1_1")));
    rs.close();
    incomes.sort();
    return incomes;
}

} // namespace

// 001 employs 005's first employee too (30,000); 005 is merged into 001 with every row kept, so
// that 001 holds the payee twice (30,000 and 5,001). The payroll corrects 005's first incomes,
// 005 is brought again and merged again: the choice lists the payee's three rows; unticking the
// held 5,001 alone leaves 30,000 and the new 5,501.
TEST_F(RowWalkOrder, ASecondMergeAfterEveryRowKeptUntickingTheHeldCopyAloneKeepsTheOthers)
{
    const QString payee = employeePayee(QStringLiteral("005"), 1);
    Step again = merge("001", "005");
    again.choose = [](rowchoice::Choice &c) {
        for (rowchoice::Group &g : c.groups)
            for (rowchoice::Row &r : g.rows)
                r.stays = !(r.side == rowchoice::Row::Side::Held &&
                            r.figures.contains(QStringLiteral("reddito 5001,00")));
    };
    ASSERT_TRUE(walkSteps({merge("001", "005"), {Kind::FullImport, "005", {}, {}, 1}, again},
                          [this, payee] { certify(QStringLiteral("001"), payee, 30000); }));
    QStringList shownRows;
    for (const rowchoice::Group &g : shown.groups)
        if (g.key.trimmed() == payee)
            for (const rowchoice::Row &r : g.rows)
                shownRows << r.who + u' ' + r.figures.value(0) + (r.stays ? "" : " -");
    shownRows.sort();
    EXPECT_EQ(shownRows, QStringList({"ditta 001 reddito 30000,00", "ditta 001 reddito 5001,00 -",
                                      "filiale 005 reddito 5501,00"}));
    EXPECT_EQ(incomesOf(QStringLiteral("001"), payee), QStringList({"30000", "5501"}));
}

// A fee payee of 001 (101) paid by 002 (101) and by 003 (301) as well, 002 and 003 merged into
// 001 at once: the choice lists the three rows in one group, without the declarant's fiscal code
// as an agent; each row stays or goes by its tick, whichever company it comes from.
TEST_F(RowWalkOrder, TwoBranchesOfOneKeyMergedTogetherKeepTheRowsTicked)
{
    const QString payee = feePayee(QStringLiteral("001"));
    struct Case
    {
        Pick pick;
        QStringList gross; // under 001 after the merge
    };
    const QList<Case> cases{{Pick::All, {"101", "101", "301"}},
                            {Pick::New, {"101", "301"}},
                            {Pick::Existing, {"101"}},
                            {Pick::Stop, {"101"}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(word(c.pick));
        freshOffice();
        ASSERT_FALSE(HasFatalFailure());
        readTyping();
        fee(QStringLiteral("002"), payee, 101);
        fee(QStringLiteral("003"), payee, 301);
        branch::SxTotals totals;
        int asked = 0;
        QList<rowchoice::Choice> choices;
        const branch::MergeOutcome outcome =
            branch::mergeBranches(DATABASE, {QStringLiteral("001"), cfdOf(QStringLiteral("001"))},
                                  {{QStringLiteral("002"), cfdOf(QStringLiteral("002"))},
                                   {QStringLiteral("003"), cfdOf(QStringLiteral("003"))}},
                                  totals, picking(c.pick, &asked, &choices));
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(outcome.done, c.pick != Pick::Stop);
        ASSERT_EQ(choices.size(), 1);
        QStringList who;
        for (const rowchoice::Group &g : choices.first().groups)
            if (g.key.trimmed() == payee) {
                EXPECT_EQ(g.agent, QString());
                for (const rowchoice::Row &r : g.rows)
                    who << r.who;
            }
        EXPECT_EQ(who, QStringList({"ditta 001", "filiale 002", "filiale 003"}));
        QStringList gross;
        db::Recordset rs = DATABASE.openQuery(
            QStringLiteral("SELECT LAUT_4 FROM QUADROLAUT WHERE CFP = ? AND CODAZI = '001'"),
            {payee});
        for (; !rs.eof(); rs.moveNext())
            gross << amountKey(rs.text(QStringLiteral("LAUT_4")));
        rs.close();
        gross.sort();
        EXPECT_EQ(gross, c.gross);
        EXPECT_EQ(countOf(QStringLiteral("SELECT COUNT(*) FROM QUADROLAUT WHERE CFP = ?"), {payee}),
                  c.pick == Pick::Stop ? 3 : int(c.gross.size()));
    }
}

// 001's file loaded as a copy under 009 and merged into 001, the existing rows kept and section
// SX not summed: 001 is as it was before the reload, every row and field, section SX 501 still.
TEST_F(RowWalkOrder, AReloadedCopyMergedKeepingTheExistingRowsAndNotSummingLeavesItsDeclaration)
{
    QStringList before;
    Step copy = merge("001", "009", Pick::Existing);
    copy.sxSet = sxHeldAlone;
    ASSERT_TRUE(walkSteps({{Kind::ReloadBeside, "001", "009"}, copy}, [this, &before] {
        before = heldRows({QStringLiteral("001"), cfdOf(QStringLiteral("001"))});
    }));
    EXPECT_TRUE(shown.sx.shown);
    EXPECT_EQ(heldRows({QStringLiteral("001"), cfdOf(QStringLiteral("001"))}), before);
    EXPECT_EQ(DATABASE
                  .scalar(QStringLiteral("SELECT SX_1 FROM QUADROSX WHERE CODAZI = '001' AND SEQ "
                                         "= '001'"))
                  .toDouble(),
              501);
    EXPECT_EQ(countOf(QStringLiteral("SELECT COUNT(*) FROM FRONTESPIZIO WHERE CODAZI = '009'")), 0);
}

// 001's export presents one agent fiscal code under 011 and 017, each with the payee's
// certification; a selective run of 011's employees lists 017's rows and 011's own beside the
// export's: each stays or goes by the clerk's choice (011's, which the export's record replaces,
// stays where the record is left out), Annulla leaving both.
TEST_F(RowWalkOrder, APayeeUnderTwinAgentCodesStandsAsTheClerkChooses)
{
    const QString payee = employeePayee(QStringLiteral("011"), 1);
    struct Case
    {
        Pick pick;
        int under011, under017;
    };
    for (const Case &c : QList<Case>{
             {Pick::All, 1, 1}, {Pick::New, 1, 0}, {Pick::Existing, 1, 1}, {Pick::Stop, 1, 1}}) {
        SCOPED_TRACE(word(c.pick));
        ASSERT_TRUE(walkSteps({{Kind::FullImport, "001", "017"},
                               selective("001", "011", payroll::Section::Employees, c.pick)}));
        EXPECT_EQ(askings, 1);
        EXPECT_EQ(countOf(QStringLiteral("SELECT COUNT(*) FROM QUADROLDIP1 WHERE CODAZI = '011' "
                                         "AND CFP = ?"),
                          {payee}),
                  c.under011);
        EXPECT_EQ(countOf(QStringLiteral("SELECT COUNT(*) FROM QUADROLDIP1 WHERE CODAZI = '017' "
                                         "AND CFP = ?"),
                          {payee}),
                  c.under017);
    }
}

// 003's file loaded as a copy under 004, its agent 013 registered again under a free code; a
// selective run of 004's employees for 013 moves the agent to 004, which then presents its fiscal
// code under two codes: the choice lists every section of both, not the employees alone.
TEST_F(RowWalkOrder, ASelectiveRunOfAReloadedCopyForItsAgentListsEverySection)
{
    for (const Pick pick : {Pick::All, Pick::New, Pick::Existing}) {
        SCOPED_TRACE(word(pick));
        ASSERT_TRUE(walkSteps({{Kind::ReloadBeside, "003", "004"},
                               selective("004", "013", payroll::Section::Employees, pick)}));
        QSet<QString> parts;
        for (const rowchoice::Group &g : shown.groups)
            parts.insert(g.part);
        EXPECT_EQ(parts,
                  QSet<QString>({QStringLiteral("Lav. dipendente"), QStringLiteral("Lav. autonomo"),
                                 QStringLiteral("Quadro ST")}));
    }
}

// While the choice of a merge of 001's reloaded copy is open, another program deletes the copy
// (txcover) or merges it first: the merge changes nothing and says what changed.
TEST_F(RowWalkOrder, AMergeWhoseRowsChangeWhileTheChoiceIsOpenChangesNothing)
{
    const QList<std::pair<const char *, std::function<void()>>> meanwhile{
        {"the copy deleted",
         [] { cover::deleteDeclaration(DATABASE, QStringLiteral("009"), cfdOf("009")); }},
        {"the copy merged first", [] {
             branch::SxTotals totals;
             ASSERT_TRUE(branch::mergeBranches(DATABASE, {QStringLiteral("001"), cfdOf("001")},
                                               {{QStringLiteral("009"), cfdOf("009")}}, totals)
                             .done);
         }}};
    for (const auto &[what, other] : meanwhile) {
        SCOPED_TRACE(what);
        ASSERT_TRUE(walkSteps({{Kind::ReloadBeside, "001", "009"}}));
        QStringList then;
        askings = 0;
        whileAsked = [&, other = other] {
            other();
            then = everyRow();
        };
        branch::SxTotals totals;
        const branch::MergeOutcome outcome =
            branch::mergeBranches(DATABASE, {QStringLiteral("001"), cfdOf(QStringLiteral("001"))},
                                  {{QStringLiteral("009"), cfdOf(QStringLiteral("009"))}}, totals,
                                  ask(merge("001", "009", Pick::New)));
        whileAsked = {};
        EXPECT_EQ(askings, 1);
        EXPECT_FALSE(outcome.done);
        EXPECT_FALSE(outcome.changed.isEmpty());
        ASSERT_FALSE(then.isEmpty());
        EXPECT_EQ(everyRow(), then);
    }
}

// Agent 013's fiscal code corrected after 003's file was written: the reload registers the code
// of before beside it, and both certify payee EMP0131, their only payee, one after the other. Two
// withholding agents, two modules, each with its income: the run names neither among the
// certifications whose later amounts the file leaves out, and a reload brings both back whole.
// Then the first goes (the code of before, registered as 004), the other staying in its file.
TEST_F(RowWalkOrder, APayeeOfTwoAgentsComesBackWithBothIncomes)
{
    const QString payee = employeePayee(QStringLiteral("013"), 1);
    const Step firstSteps[] = {{Kind::PayeeDelete, "013", employeePayee(QStringLiteral("013"), 2)},
                               {Kind::ReloadReplace, "003", "013"}};
    ASSERT_TRUE(walkSteps({firstSteps[0], firstSteps[1], {Kind::ReloadReplace, "003", {}}}));
    EXPECT_EQ(onceperpayee::lines(DATABASE, QStringLiteral("003"), cfdOf("003")), QStringList());
    QStringList incomes;
    db::Recordset rs = DATABASE.openQuery(
        QStringLiteral("SELECT LDIP1_1 FROM QUADROLDIP1 WHERE CFP = ? ORDER BY CFS"), {payee});
    for (; !rs.eof(); rs.moveNext())
        incomes << amountKey(rs.text(QStringLiteral("LDIP1_1")));
    rs.close();
    EXPECT_EQ(incomes, QStringList({"8001", "8001"}));
    walkSteps({firstSteps[0],
               firstSteps[1],
               {Kind::ReloadReplace, "003", {}},
               {Kind::PayeeDelete, "004", payee}});
}

// Branches 002, 003 and 004 each certify a worker who moved between them, whom the head office
// 001 does not, and are merged into 001 at once, "Restano le esistenti" pressed and confirmed:
// the key has no row on the side the button keeps, and so keeps its three rows, ticked as the
// window opened. Section SX stays 001's.
TEST_F(RowWalkOrder, ThreeBranchesOfOneKeyMergedKeepingTheExistingRowsKeepTheKey)
{
    ASSERT_TRUE(
        walkSteps({{Kind::FullImport, "004", {}}, merge("001", "002,003,004", Pick::Existing)}));
    ASSERT_EQ(askings, 1);
    QStringList rows;
    for (const rowchoice::Group &g : shown.groups)
        if (g.key.trimmed() == MOVED_EMPLOYEE)
            for (const rowchoice::Row &r : g.rows)
                rows << r.who + (r.stays ? "" : " -");
    EXPECT_EQ(rows, QStringList({"filiale 002", "filiale 003", "filiale 004"}));
    EXPECT_EQ(incomesOf(QStringLiteral("001"), MOVED_EMPLOYEE),
              QStringList({"2050", "3050", "4050"}));
    EXPECT_EQ(sxTicks(shown.sx), QStringLiteral("001+ 002- 003- 004-"));
    EXPECT_EQ(DATABASE.scalar(QStringLiteral("SELECT SUM(SX_1) FROM QUADROSX WHERE CODAZI = '001'"))
                  .toDouble(),
              501);
}

// An export record left unticked is not imported, and the row of its company code and key that
// it would have replaced stays beside it, listed among the existing rows. A selective run: 001's
// export presents one agent fiscal code under 011 and 017, and the run of 011's first employee
// finds 017's row of that payee; "Restano le esistenti" keeps 011's row and 017's. A full import:
// 011 moved to 005 (001's fiscal code), 001 deleted and imported again presenting 011 and 017,
// whose records of the same keys meet 011's rows of before; "Restano le esistenti" imports none
// of them and 011's rows stay.
TEST_F(RowWalkOrder, ARecordLeftUnimportedLeavesTheRowItWouldHaveReplaced)
{
    const QString payee = employeePayee(QStringLiteral("011"), 1);
    QString seq;
    whileAsked = [&seq, &payee] {
        seq = DATABASE
                  .scalar(QStringLiteral("SELECT SEQ FROM QUADROLDIP1 WHERE CODAZI = '011' AND "
                                         "CFP = ?"),
                          {payee})
                  .toString();
    };
    ASSERT_TRUE(
        walkSteps({{Kind::FullImport, "001", "017"},
                   selective("001", "011", payroll::Section::Employees, Pick::Existing, 1)}));
    whileAsked = {};
    QStringList who;
    for (const rowchoice::Group &g : shown.groups)
        if (g.key.trimmed() == payee)
            for (const rowchoice::Row &r : g.rows)
                who << r.who + (r.stays ? "" : " -");
    who.sort();
    EXPECT_EQ(who, QStringList({"da importare, codice 011 -", "ditta 011, sostituita dalla nuova",
                                "ditta 017"}));
    ASSERT_FALSE(seq.isEmpty());
    EXPECT_EQ(countOf(QStringLiteral("SELECT COUNT(*) FROM QUADROLDIP1 WHERE CODAZI = '011' AND "
                                     "CFP = ? AND SEQ = ?"),
                      {payee, seq}),
              1);
    EXPECT_EQ(countOf(QStringLiteral("SELECT COUNT(*) FROM QUADROLDIP1 WHERE CODAZI = '011' AND "
                                     "CFP = ?"),
                      {payee}),
              1);
    EXPECT_EQ(countOf(QStringLiteral("SELECT COUNT(*) FROM QUADROLDIP1 WHERE CODAZI = '017' AND "
                                     "CFP = ?"),
                      {payee}),
              1);

    // 011's rows by table and SEQ.
    const auto agentRows = [] {
        QStringList rows;
        db::Recordset rs = DATABASE.openQuery(QStringLiteral(
            "SELECT 'G' || SEQ AS R FROM QUADROLDIP1 WHERE CODAZI = '011' UNION ALL SELECT 'H' || "
            "SEQ FROM QUADROLAUT WHERE CODAZI = '011' UNION ALL SELECT 'E' || SEQ FROM QUADROST "
            "WHERE CODAZI = '011' ORDER BY 1"));
        for (; !rs.eof(); rs.moveNext())
            rows << rs.text(QStringLiteral("R"));
        rs.close();
        return rows;
    };
    Step full{Kind::FullImport, "001", "017"};
    full.pick = Pick::Existing;
    QStringList before;
    whileAsked = [&before, &agentRows] { before = agentRows(); };
    ASSERT_TRUE(
        walkSteps({{Kind::FullImport, "005", "011"}, {Kind::CoverDelete, "001", {}}, full}));
    whileAsked = {};
    ASSERT_EQ(askings, 1);
    EXPECT_EQ(before.size(), 5);
    EXPECT_EQ(agentRows(), before);
    EXPECT_EQ(countOf(QStringLiteral("SELECT COUNT(*) FROM QUADROLDIP1 WHERE CODAZI = '017'")), 0);
}

// 003's file loaded as a copy under 004, its agent 013 registered again under a free code; a
// selective run of 004's employees for 013 moves the agent to 004. The agent's rows already in the
// archive are existing rows, named by the declaration that presented it: "Restano le esistenti"
// keeps every one of them and imports none of the run's records.
TEST_F(RowWalkOrder, ARunMovingAnAgentKeepsItsRowsWithTheExistingRowsKept)
{
    const auto count = [](const char *table) {
        return countOf(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CODAZI = '013'")
                           .arg(QLatin1String(table)));
    };
    ASSERT_TRUE(walkSteps({{Kind::ReloadBeside, "003", "004"}}));
    const int certifications = count("QUADROLDIP1"), fees = count("QUADROLAUT"),
              lines = count("QUADROST");
    ASSERT_TRUE(walkSteps({{Kind::ReloadBeside, "003", "004"},
                           selective("004", "013", payroll::Section::Employees, Pick::Existing)}));
    ASSERT_EQ(askings, 1);
    for (const rowchoice::Group &g : shown.groups)
        for (const rowchoice::Row &r : g.rows) {
            SCOPED_TRACE((g.key + u' ' + r.who).toStdString());
            // A row of the archive is existing, and stays; a record of the run is not imported.
            EXPECT_EQ(r.seq >= 0, r.side == rowchoice::Row::Side::Held);
            EXPECT_EQ(r.stays, r.seq >= 0);
            if (r.codazi == QLatin1String("013") && r.seq >= 0) {
                EXPECT_TRUE(r.who == QLatin1String("ditta 013, presentato da 003") ||
                            r.who == QLatin1String("ditta 013, sostituita dalla nuova"));
            }
        }
    EXPECT_EQ(count("QUADROLDIP1"), certifications);
    EXPECT_EQ(count("QUADROLAUT"), fees);
    EXPECT_EQ(count("QUADROST"), lines);
}

// 001's section SX carries cents; its file, loaded as a copy under 009, carries whole euros. The
// copy merged into 001 with "Restano le nuove" pressed and confirmed: the copy's rows stand, and
// section SX is the copy's in place of 001's, not the sum of the two.
TEST_F(RowWalkOrder, AReloadedCopyMergedKeepingTheNewRowsTakesItsSectionSx)
{
    double copySx = 0;
    whileAsked = [&copySx] {
        copySx = DATABASE
                     .scalar(QStringLiteral("SELECT SX_1 FROM QUADROSX WHERE CODAZI = '009' AND "
                                            "SEQ = '001'"))
                     .toDouble();
    };
    ASSERT_TRUE(walkSteps({{Kind::ReloadBeside, "001", "009"}, merge("001", "009", Pick::New)}, [] {
        DATABASE.execute(QStringLiteral("UPDATE QUADROSX SET SX_1 = 501.4 WHERE CODAZI = '001' AND "
                                        "SEQ = '001'"));
    }));
    whileAsked = {};
    ASSERT_EQ(askings, 1);
    EXPECT_EQ(sxTicks(shown.sx), QStringLiteral("001- 009+"));
    EXPECT_EQ(copySx, 501);
    EXPECT_EQ(DATABASE.scalar(QStringLiteral("SELECT SUM(SX_1) FROM QUADROSX WHERE CODAZI = '001'"))
                  .toDouble(),
              copySx);
    EXPECT_EQ(countOf(QStringLiteral("SELECT COUNT(*) FROM QUADROSX WHERE CODAZI = '009'")), 0);
}

// Agent 012 moved to 001 beside 011; one payee certified by 011 (its last payee) and by 012 (its
// first), written one after the other: each withholding agent's certification is a module of its
// own with its income, in the file and read back from it.
TEST_F(RowWalkOrder, TwoAgentsAdjacentCertificationsOfOnePayeeAreWrittenAndReloadedApart)
{
    const QString payee = QStringLiteral("PAYAGT80A01H501U"); // after 011's payees
    const auto incomes = [&payee] {
        return QStringList{incomesOf(QStringLiteral("011"), payee).join(u' '),
                           incomesOf(QStringLiteral("012"), payee).join(u' ')};
    };
    const QList<Step> typed{
        {Kind::AgentStore, "012", "001"}, {Kind::Typed, "011", payee}, {Kind::Typed, "012", payee}};
    ASSERT_TRUE(walkSteps(typed));
    ASSERT_EQ(incomes(), QStringList({"9010", "9020"}));
    const Declaration d{QStringLiteral("001"), cfdOf(QStringLiteral("001"))};
    for (const char *income : {"9010", "9020"})
        EXPECT_TRUE(carried(d.cfd, runOf(d).records).contains(slotKey(d.cfd, "G", payee, income)))
            << income;
    ASSERT_TRUE(walkSteps(typed + QList<Step>{{Kind::ReloadReplace, "001", {}}}));
    EXPECT_EQ(incomes(), QStringList({"9010", "9020"}));
}

// Head office 001 and branch 002 both employ one payee; merged keeping both rows, the payee's
// registry row of 002 stays under 002, which 001 has the payee of already. 001's file loaded as a
// copy under 009 registers 001's agents anew, none under 002, which that row still carries; the
// copy merged into 001 keeping the existing rows drops the copy's agents, and the payee stays
// under 002 (and under 009, the copy's): no agent of 001 gets a payee it never employed.
TEST_F(RowWalkOrder, AnAgentTheReloadRegistersTakesACodeNoRowCarriesAndKeepsOnlyItsOwnPayees)
{
    const QString payee = QStringLiteral("CLASHP80A01H501U");
    const auto prelude = [this, &payee] {
        certify(QStringLiteral("001"), payee, 30000);
        certify(QStringLiteral("002"), payee, 40000);
    };
    const auto codes = [](const QString &sql, const QVariantList &values = {}) {
        QStringList out;
        db::Recordset rs = DATABASE.openQuery(sql, values);
        for (; !rs.eof(); rs.moveNext())
            out << rs.text(QStringLiteral("CODAZI"));
        rs.close();
        return out;
    };
    const QString payeeCodes =
        QStringLiteral("SELECT CODAZI FROM PERCETTORI WHERE CFP = ? ORDER BY CODAZI");
    const QString agentCodes = QStringLiteral("SELECT CODAZI FROM ANAGSOSTITUTI ORDER BY CODAZI");
    const QList<Step> steps{merge("001", "002"),
                            {Kind::ReloadBeside, "001", "009"},
                            merge("001", "009", Pick::Existing)};

    ASSERT_TRUE(walkSteps(steps.mid(0, 1), prelude));
    ASSERT_EQ(codes(payeeCodes, {payee}), QStringList({"001", "002"}));
    const QStringList agents = codes(agentCodes);

    ASSERT_TRUE(walkSteps(steps.mid(0, 2), prelude));
    const QStringList registered = codes(
        QStringLiteral("SELECT CODAZI FROM ANAGSOSTITUTI WHERE ASOST_10 = '009' ORDER BY CODAZI"));
    ASSERT_EQ(registered.size(), 3) << "001's agents 011, 012 and 018, registered anew";
    for (const QString &code : registered)
        EXPECT_EQ(countOf(QStringLiteral("SELECT COUNT(*) FROM PERCETTORI WHERE CODAZI = ? AND "
                                         "CFP = ?"),
                          {code, payee}),
                  0)
            << code.toStdString();
    EXPECT_FALSE(registered.contains(QStringLiteral("002")));

    ASSERT_TRUE(walkSteps(steps, prelude));
    EXPECT_EQ(codes(agentCodes), agents);
    // The copy's own payee row stays under 009, as any branch's that 001 has already.
    EXPECT_EQ(codes(payeeCodes, {payee}), QStringList({"001", "002", "009"}));
    EXPECT_EQ(incomesOf(QStringLiteral("001"), payee), QStringList({"30000", "40000"}));
}

// 001's file loaded as a copy under 009, then 009 chosen as the absorbing company with 001 as its
// branch: the box before the rows says that 009 is the file's and advises 001 as the absorbing
// company (001 absorbing its copy brings no box). The advice followed, the existing rows kept
// (001's by their code, the copy's named as the file's) and section SX kept: 001 stands as before
// the reload, the cents of its section SX with it, and the copy is gone.
TEST_F(RowWalkOrder, ACopyChosenToAbsorbItsOriginalIsAdvisedToBeMergedIntoIt)
{
    ASSERT_TRUE(walkSteps({{Kind::ReloadBeside, "001", "009"}}));
    const branch::CompanyKey original{QStringLiteral("001"), cfdOf(QStringLiteral("001"))};
    const branch::CompanyKey copy{QStringLiteral("009"), original.cfd};
    const QString box = branch::copyAbsorbingWarning(DATABASE, copy, {original});
    EXPECT_TRUE(box.contains(QStringLiteral("Si consiglia di scegliere come azienda accorpatrice "
                                            "la ditta 001 e di accorpare in essa la ditta 009")))
        << box.toStdString();
    EXPECT_TRUE(branch::copyAbsorbingWarning(DATABASE, original, {copy}).isEmpty());

    QStringList before;
    Step advised = merge("001", "009", Pick::Existing);
    advised.sxSet = sxHeldAlone;
    ASSERT_TRUE(walkSteps({{Kind::ReloadBeside, "001", "009"}, advised}, [&before, &original] {
        DATABASE.execute(QStringLiteral("UPDATE QUADROSX SET SX_1 = 501.4 WHERE CODAZI = '001' AND "
                                        "SEQ = '001'"));
        before = heldRows({original.codazi, original.cfd});
    }));
    ASSERT_EQ(askings, 1);
    int held = 0, copys = 0;
    for (const rowchoice::Group &g : shown.groups)
        for (const rowchoice::Row &r : g.rows) {
            const bool loaded = r.who.endsWith(QStringLiteral(" (caricata dal file)"));
            EXPECT_EQ(loaded, r.side == rowchoice::Row::Side::Brought) << r.who.toStdString();
            ++(loaded ? copys : held);
        }
    EXPECT_GT(held, 0);
    EXPECT_GT(copys, 0);
    EXPECT_EQ(heldRows({original.codazi, original.cfd}), before);
    EXPECT_EQ(DATABASE
                  .scalar(QStringLiteral("SELECT SX_1 FROM QUADROSX WHERE CODAZI = '001' AND SEQ "
                                         "= '001'"))
                  .toDouble(),
              501.4);
    EXPECT_EQ(countOf(QStringLiteral("SELECT COUNT(*) FROM FRONTESPIZIO WHERE CODAZI = '009'")), 0);
}

// 003's file loaded as a copy under 004, its agent 013 registered again under a free code; a
// selective run of 004's employees for 013 moves the agent to 004: the rows the copy holds under
// its agent's new code read as the file's, those 003 presented under 013 by their code.
TEST_F(RowWalkOrder, ASelectiveRunIntoAReloadedCopyNamesItsRowsAsTheFiles)
{
    ASSERT_TRUE(walkSteps({{Kind::ReloadBeside, "003", "004"},
                           selective("004", "013", payroll::Section::Employees)}));
    ASSERT_EQ(askings, 1);
    int copys = 0;
    for (const rowchoice::Group &g : shown.groups)
        for (const rowchoice::Row &r : g.rows) {
            if (r.side != rowchoice::Row::Side::Held)
                continue;
            const bool loaded = r.who.contains(QStringLiteral(" (caricata dal file)"));
            EXPECT_EQ(loaded, r.codazi != QLatin1String("013")) << r.who.toStdString();
            copys += loaded ? 1 : 0;
        }
    EXPECT_GT(copys, 0);
}

// Branch 002's section SX is row 001 alone, 003's has all 31 rows with 150 on row 005; both
// merged into 001 with "Restano le nuove" pressed and confirmed: the branches' section takes 001's
// place whole, 003's rows that 002 lacks with it, and record F carries the 150.
TEST_F(RowWalkOrder, APartialFirstBranchsSectionSxTakenKeepsTheOthersRows)
{
    ASSERT_TRUE(walkSteps({merge("001", "002,003", Pick::New)}, [] {
        DATABASE.execute(
            QStringLiteral("DELETE FROM QUADROSX WHERE CODAZI = '002' AND SEQ <> '001'"));
        DATABASE.execute(QStringLiteral("UPDATE QUADROSX SET SX_2 = 150 WHERE CODAZI = '003' AND "
                                        "SEQ = '005'"));
    }));
    ASSERT_EQ(askings, 1);
    EXPECT_EQ(sxTicks(shown.sx), QStringLiteral("001- 002+ 003+"));
    const auto sx = [](const char *seq, const char *field) {
        return DATABASE
            .scalar(QStringLiteral("SELECT \"%1\" FROM QUADROSX WHERE CODAZI = '001' AND SEQ = ?")
                        .arg(QLatin1String(field)),
                    {QLatin1String(seq)})
            .toDouble();
    };
    EXPECT_EQ(countOf(QStringLiteral("SELECT COUNT(*) FROM QUADROSX WHERE CODAZI = '001'")), 31);
    EXPECT_EQ(sx("001", "SX_1"), 502 + 503);
    EXPECT_EQ(sx("002", "SX_2"), 53);
    EXPECT_EQ(sx("005", "SX_2"), 150);
    EXPECT_EQ(sectionSxFields(QStringLiteral("001")).value(QStringLiteral("SX008001")).trimmed(),
              QStringLiteral("150"));
}

// Branch 002's only amounts in section SX are -200 in line SX1 and 200 in line SX36, 003's section
// holds none; both merged into 001 with "Restano le esistenti" pressed and confirmed: the window
// shows section SX, and 001's stays box for box, in the database and in record F.
TEST_F(RowWalkOrder, ABranchsSectionSxThatCancelsOutIsShownAndTheExistingKept)
{
    ASSERT_TRUE(walkSteps({merge("001", "002,003", Pick::Existing)}, [] {
        DATABASE.execute(QStringLiteral(
            "UPDATE QUADROSX SET SX_1 = 0, SX_2 = 0 WHERE CODAZI IN ('002', '003')"));
        DATABASE.execute(QStringLiteral("UPDATE QUADROSX SET SX_1 = -200, SX_13 = 200 WHERE "
                                        "CODAZI = '002' AND SEQ = '001'"));
        // Neither branch's file carries a section SX now, and their cover pages say so.
        for (const QString code : {QStringLiteral("002"), QStringLiteral("003")})
            setSectionSxFlags(DATABASE, code, cfdOf(code));
    }));
    ASSERT_EQ(askings, 1);
    EXPECT_TRUE(shown.sx.shown);
    EXPECT_EQ(sxTicks(shown.sx), QStringLiteral("001+ 002- 003-"));
    EXPECT_EQ(DATABASE
                  .scalar(QStringLiteral("SELECT SX_1 || ' ' || SX_13 FROM QUADROSX WHERE CODAZI "
                                         "= '001' AND SEQ = '001'"))
                  .toString(),
              QStringLiteral("501.0 0.0"));
    const QMap<QString, QString> fields = sectionSxFields(QStringLiteral("001"));
    EXPECT_EQ(fields.value(QStringLiteral("SX001001")).trimmed(), QStringLiteral("501"));
    EXPECT_FALSE(fields.contains(QStringLiteral("SX036001")));
}

// 003's file loaded as a copy under 004 and merged back into 003 with every row kept: agent 013's
// fiscal code stands under two company codes, each with the agent's payees. The words follow the
// file: a payee of both codes is written in a module of each where another payee comes between,
// and nothing says its income is lost; in one module where nothing does (013 left with one payee),
// and the once-per-payee lines name it. The note under a key speaks only where the kept rows stand
// under one company code (the declarant's own, the copy's brought under 003).
TEST_F(RowWalkOrder, TwinAgentCodesOfAMergedCopyAreNamedWhereTheFileWritesThemInOneModule)
{
    const QString second = employeePayee(QStringLiteral("013"), 2);
    for (const bool onePayee : {false, true}) {
        SCOPED_TRACE(onePayee ? "013 with one payee" : "013 with its payees");
        QList<Step> steps;
        if (onePayee)
            steps << Step{Kind::PayeeDelete, "013", second};
        steps << Step{Kind::ReloadBeside, "003", "004"} << merge("003", "004", Pick::Every);
        ASSERT_TRUE(walkSteps(steps));
        ASSERT_EQ(askings, 1);
        const Declaration d{QStringLiteral("003"), cfdOf(QStringLiteral("003"))};
        int twinGroups = 0;
        for (const rowchoice::Group &g : shown.groups) {
            if (g.table != QLatin1String("QUADROLDIP1"))
                continue;
            SCOPED_TRACE(g.key.toStdString());
            twinGroups += g.agent.isEmpty() ? 0 : 1;
            EXPECT_EQ(rowchoice::groupNote(g).isEmpty(), !g.agent.isEmpty());
        }
        EXPECT_GT(twinGroups, 0) << "the agent's payees meet under its two codes";
        // The file's modules of records G: each payee's modules, and those holding a further
        // certification (a row of quadro DB beyond the first).
        static const QRegularExpression furtherRow(QStringLiteral("^DB(\\d{3})"));
        QMap<QString, QSet<QString>> modulesOf;
        QSet<QString> inOneModule;
        for (const QString &r : runOf(d).records) {
            if (!r.startsWith(u'G'))
                continue;
            const QString payee = field(r, 30, 16).trimmed();
            modulesOf[payee].insert(field(r, 18, 8));
            for (const Slot &s : slotsOf(r))
                if (const auto m = furtherRow.match(s.code); m.hasMatch() && m.captured(1) != "001")
                    inOneModule.insert(payee);
        }
        QSet<QString> named;
        for (const QString &l : onceperpayee::lines(DATABASE, d.codazi, d.cfd))
            named.insert(l.mid(30, 16).trimmed());
        EXPECT_EQ(named, inOneModule);
        const QString agentsPayee = employeePayee(QStringLiteral("013"), 1);
        EXPECT_EQ(modulesOf.value(agentsPayee).size(), onePayee ? 1 : 2);
        EXPECT_EQ(named.contains(agentsPayee), onePayee);
    }
}

// Agent 012, presented by 002, files a declaration of its own under its company code and its own
// fiscal code, with a certification, a section ST line and section SX, as an archive of an older
// release may hold it (the windows and the imports now refuse a code an agent holds). Deleting 002
// takes the agent's rows under 002's fiscal code, and changing 002's fiscal code moves them
// along; 012's own rows and payees stay as they are. Left behind, the agent's rows would stand
// under 002's code of before, out of 002's file and named by every run of 012.
TEST_F(RowWalkOrder, ACoverDeletionOrCodeChangeTakesTheRowsOfAnAgentWhoseCodeHasACoverPage)
{
    const QString agent = QStringLiteral("012"), own = QStringLiteral("20000000012");
    const QString newCode = QStringLiteral("40000000002");
    const auto ownDeclaration = [&] {
        QVariantMap page =
            rowsOf(DATABASE, QStringLiteral("FRONTESPIZIO"), QStringLiteral("CODAZI = '002'"))
                .value(0);
        page[QStringLiteral("CODAZI")] = agent;
        page[QStringLiteral("CFD")] = cover::fiscalKey(own);
        page[QStringLiteral("FR_3")] = QStringLiteral("AGENTE DUE");
        insertRow(QStringLiteral("FRONTESPIZIO"), page);
        const QString cfd = cfdOf(agent);
        certify(agent, QStringLiteral("OWN01280A01H501U"), 7012);
        QVariantMap line = typing.stLine;
        line.remove(QStringLiteral("SEQ"));
        line[QStringLiteral("CODAZI")] = agent;
        line[QStringLiteral("CFD")] = line[QStringLiteral("CFS")] = cfd;
        line[QStringLiteral("ST_1")] = QStringLiteral("122006");
        line[QStringLiteral("ST_2")] = 712;
        insertRow(QStringLiteral("QUADROST"), line);
        branch::SxTotals sx;
        sx.row001[0] = 512;
        branch::foldSx(DATABASE, sx, agent, cfd);
        setSectionSxFlags(DATABASE, agent, cfd);
        for (const char *flag : SECTION_ST_FLAGS)
            DATABASE.execute(
                QStringLiteral("UPDATE FRONTESPIZIO SET %1 = '1' WHERE CODAZI = ? AND CFD = ?")
                    .arg(QLatin1String(flag)),
                {agent, cfd});
        payeecount::recountBoth(DATABASE, agent, cfd);
    };
    const auto rowsUnder = [&](const QString &cfd, const QString &cfs) {
        int n = 0;
        for (const char *table : {"QUADROLDIP1", "QUADROLDIP4", "QUADROLAUT", "QUADROST"})
            n += countOf(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CODAZI = ? AND RTRIM(CFD) = "
                                        "? AND RTRIM(CFS) = ?")
                             .arg(QLatin1String(table)),
                         {agent, cfd, cfs});
        return n;
    };
    const auto sectionSx = [&] {
        return countOf(QStringLiteral("SELECT COUNT(*) FROM QUADROSX WHERE CODAZI = ? AND "
                                      "RTRIM(CFD) = ?"),
                       {agent, own});
    };
    for (const Step &last :
         {Step{Kind::CoverDelete, "002", {}}, Step{Kind::CoverCode, "002", newCode}}) {
        SCOPED_TRACE(last.text());
        ASSERT_TRUE(walkSteps({}, ownDeclaration));
        const int agentsRows = rowsUnder(QStringLiteral("10000000002"), own);
        const int ownRows = rowsUnder(own, own);
        const int payees =
            countOf(QStringLiteral("SELECT COUNT(*) FROM PERCETTORI WHERE CODAZI = ?"), {agent});
        ASSERT_GT(agentsRows, 0);
        const int ownSx = sectionSx();
        ASSERT_GT(ownRows, 0);
        ASSERT_GT(ownSx, 0);
        ASSERT_TRUE(walkSteps({last}, ownDeclaration));
        EXPECT_EQ(rowsUnder(QStringLiteral("10000000002"), own), 0);
        EXPECT_EQ(rowsUnder(newCode, own), last.kind == Kind::CoverCode ? agentsRows : 0);
        EXPECT_EQ(rowsUnder(own, own), ownRows);
        EXPECT_EQ(sectionSx(), ownSx);
        EXPECT_EQ(
            countOf(QStringLiteral("SELECT COUNT(*) FROM PERCETTORI WHERE CODAZI = ?"), {agent}),
            payees);
        EXPECT_EQ(runOf({agent, cfdOf(agent)}).named, QStringList());
    }
}

// 002's fiscal code changed on its cover page, then 002 imported again: agent 018, presented by
// 002 under 002's own fiscal code, takes the new code with 002, in its registry row and in its
// rows. Its certification of the worker who moved stays in one module with 002's own, which the
// counters count once, and no module names the code of before as an agent. With its old code
// left, 018 would be another agent in 002's file: a module more, which the counters of before
// would not announce.
TEST_F(RowWalkOrder, ACodeChangeKeepsTheRowsOfAnAgentOfTheDeclarantsOwnCodeAmongItsOwn)
{
    const QString newCode = QStringLiteral("40000000002");
    for (const QList<Step> &steps :
         {QList<Step>{{Kind::CoverCode, "002", newCode}},
          QList<Step>{{Kind::CoverCode, "002", newCode}, {Kind::FullImport, "002", {}}}}) {
        SCOPED_TRACE(steps.last().text());
        ASSERT_TRUE(walkSteps(steps));
        EXPECT_EQ(agentCfs(SHARING_AGENT), cover::fiscalKey(newCode));
        EXPECT_EQ(countOf(QStringLiteral("SELECT COUNT(*) FROM QUADROLDIP1 WHERE CODAZI = ?1 AND "
                                         "CFD = ?2 AND CFS = ?2"),
                          {SHARING_AGENT, cover::fiscalKey(newCode)}),
                  1);
        QStringList agentFields;
        for (const QString &r :
             runOf({QStringLiteral("002"), cfdOf(QStringLiteral("002"))}).records)
            for (const Slot &slot : slotsOf(r))
                if (slot.code == u"DA000000" || slot.code == u"AU000000")
                    agentFields << slot.value.trimmed();
        EXPECT_FALSE(agentFields.contains(QStringLiteral("10000000002")))
            << agentFields.join(u' ').toStdString();
    }
}

// The clerk gives 002 the fiscal code of agent 012, which 002 presents (pasted from the wrong
// line), then, seeing the slip, 002's code of before. The slip is refused and the change back
// finds the code already 002's: every registry row, every row and 002's file are as they were,
// 012 keeps its own code and 018, of 002's own code, stays among 002's own. The same where the
// agent is one an export presents beside its declarant's own-code agent (016 of 003's code).
TEST_F(RowWalkOrder, ASlipInTheDeclarantsCodeCorrectedLeavesEveryAgentItsOwnCode)
{
    struct Case
    {
        QList<Step> steps;
        const char *declaration, *agent;
    };
    const QList<Case> cases{
        {{{Kind::CoverCode, "002", "20000000012"}, {Kind::CoverCode, "002", "10000000002"}},
         "002",
         "012"},
        {{{Kind::FullImport, "003", "016"},
          {Kind::CoverCode, "003", "20000000013"},
          {Kind::CoverCode, "003", "10000000003"}},
         "003",
         "013"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.declaration);
        const QString declaration = QString::fromLatin1(c.declaration);
        const QString agent = QString::fromLatin1(c.agent);
        // The office as the slip meets it, after the steps before it.
        ASSERT_TRUE(walkSteps(c.steps.mid(0, c.steps.size() - 2)));
        const QStringList rows = everyRow();
        const QStringList records = runOf({declaration, cfdOf(declaration)}).records;
        const QString agentCode = agentCfs(agent);
        ASSERT_TRUE(walkSteps(c.steps));
        EXPECT_EQ(agentCfs(agent), agentCode);
        EXPECT_EQ(everyRow(), rows);
        EXPECT_EQ(runOf({declaration, cfdOf(declaration)}).records, records);
    }
}

// 001's file loaded as a copy under 009, and 009 chosen to absorb 001 with 001's rows kept as the
// window advises ("Restano le nuove"): 009 holds 001's rows. 002, with a certification of 001's
// first employee typed meanwhile, merged into 009: 009's rows read as its own, and the words do
// not advise dropping them as a copy's.
TEST_F(RowWalkOrder, ACopyThatAbsorbedItsOriginalReadsAsItsOwnAtTheNextMerge)
{
    const Step typed{Kind::Typed, "002", employeePayee(QStringLiteral("001"), 1)};
    ASSERT_TRUE(walkSteps({{Kind::ReloadBeside, "001", "009"},
                           merge("009", "001", Pick::New),
                           typed,
                           merge("009", "002")}));
    ASSERT_EQ(askings, 1);
    int held = 0;
    for (const rowchoice::Group &g : shown.groups)
        for (const rowchoice::Row &r : g.rows)
            if (r.side == rowchoice::Row::Side::Held) {
                ++held;
                EXPECT_FALSE(r.who.contains(QStringLiteral("caricata dal file")))
                    << r.who.toStdString();
            }
    EXPECT_GT(held, 0);
    const QString words = rowchoice::windowWords(shown).join(u'\n');
    EXPECT_FALSE(words.contains(QStringLiteral("caricata dal file"))) << words.toStdString();
}

// 001's section SX holds an empty box (SX_2 of row 002), as a section stored by an older release
// or edited by another program may; 002, with a certification of 001's first employee typed, merged
// into 001 with section SX summed: 002's 52 reaches the box, in the database and in record F.
TEST_F(RowWalkOrder, ABranchsAmountReachesAnEmptyBoxOfASectionSxSummed)
{
    Step summed = merge("001", "002");
    summed.sxSet = sxEvery;
    ASSERT_TRUE(
        walkSteps({{Kind::Typed, "002", employeePayee(QStringLiteral("001"), 1)}, summed}, [] {
            DATABASE.execute(
                QStringLiteral("UPDATE QUADROSX SET SX_2 = NULL WHERE CODAZI = '001' AND SEQ = "
                               "'002'"));
        }));
    ASSERT_EQ(askings, 1);
    EXPECT_TRUE(shown.sx.shown);
    ASSERT_EQ(shown.sx.lines.size(), 2);
    EXPECT_TRUE(shown.sx.lines[1].figures.contains(QStringLiteral("rigo 002 52,00")))
        << shown.sx.lines[1].figures.join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(DATABASE
                  .scalar(QStringLiteral("SELECT SX_2 FROM QUADROSX WHERE CODAZI = '001' AND SEQ "
                                         "= '002'"))
                  .toString(),
              QStringLiteral("52"));
    EXPECT_EQ(sectionSxFields(QStringLiteral("001")).value(QStringLiteral("SX005001")).trimmed(),
              QStringLiteral("52"));
}

// A branch's section SX of some rows alone, taken by the declaration it is merged into, as the
// window's line for the branch's section takes it, rows lacking and all: branch 002's rows 001 and
// 003 (75 on row 003), or its rows 013 and 017 alone (113 and 117, no row 001). The file
// carries each amount on the line of its own row (row 003 on line SX6, never on another region's
// line or on a line 0); loaded back over the declaration, each amount stands on its own row again,
// the lacking rows made up at zero, and the file is the same.
TEST_F(RowWalkOrder, APartialSectionSxTakenFromABranchIsFiledAndReloadedRowByRow)
{
    struct Amount
    {
        const char *seq, *field;
        int value;
    };
    struct Case
    {
        const char *branch;
        QStringList rows;
        QList<Amount> amounts; // set on the branch's rows, then expected on the declaration's
        QList<Amount> zero;    // rows the branch lacks: made up at zero by the reload
        QMap<QString, QString> filed; // the file's fields, trimmed
    };
    const Case cases[] = {
        {"002",
         {"001", "003"},
         {{"003", "SX_2", 75}, {"001", "SX_1", 502}},
         {{"002", "SX_2", 0}},
         {{"SX001001", "502"}, {"SX006001", "75"}}},
        {"002",
         {"013", "017"},
         {{"013", "SX_3", 113}, {"017", "SX_7", 117}},
         {{"001", "SX_1", 0}, {"001", "SX_2", 0}, {"012", "SX_3", 0}, {"016", "SX_7", 0}},
         {{"SX016002", "113"}, {"SX020006", "117"}}},
    };
    const QString into = QStringLiteral("003");
    const auto sx = [&](const Amount &a) {
        return DATABASE
            .scalar(QStringLiteral("SELECT \"%1\" FROM QUADROSX WHERE CODAZI = ? AND SEQ = ?")
                        .arg(QLatin1String(a.field)),
                    {into, QLatin1String(a.seq)})
            .toInt();
    };
    const auto fields = [&] {
        QMap<QString, QString> trimmed;
        const QMap<QString, QString> all = sectionSxFields(into);
        for (auto it = all.cbegin(); it != all.cend(); ++it)
            trimmed.insert(it.key(), it.value().trimmed());
        return trimmed;
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rows.join(u' ').toStdString());
        Step taken = merge("003", c.branch);
        taken.sxSet = sxBranchesAlone;
        const auto partial = [&c] {
            const QString branch = QString::fromLatin1(c.branch);
            DATABASE.execute(QStringLiteral("DELETE FROM QUADROSX WHERE CODAZI = ? AND SEQ NOT IN "
                                            "(?, ?)"),
                             {branch, c.rows[0], c.rows[1]});
            for (const Amount &a : c.amounts)
                DATABASE.execute(QStringLiteral("UPDATE QUADROSX SET \"%1\" = ? WHERE CODAZI = ? "
                                                "AND SEQ = ?")
                                     .arg(QLatin1String(a.field)),
                                 {a.value, branch, QLatin1String(a.seq)});
            setSectionSxFlags(DATABASE, branch, cfdOf(branch));
        };
        ASSERT_TRUE(walkSteps({taken}, partial));
        ASSERT_TRUE(shown.sx.shown);
        EXPECT_EQ(countOf(QStringLiteral("SELECT COUNT(*) FROM QUADROSX WHERE CODAZI = ?"), {into}),
                  2)
            << "the branch's section taken as it is";
        EXPECT_EQ(fields(), c.filed);

        ASSERT_TRUE(walkSteps({taken, {Kind::ReloadReplace, into, {}}}, partial));
        EXPECT_EQ(countOf(QStringLiteral("SELECT COUNT(*) FROM QUADROSX WHERE CODAZI = ?"), {into}),
                  31)
            << "the file's section loaded";
        for (const QList<Amount> &expected : {c.amounts, c.zero})
            for (const Amount &a : expected)
                EXPECT_EQ(sx(a), a.value) << a.seq << " " << a.field;
        EXPECT_EQ(fields(), c.filed);
    }
}

// Agent 011's fiscal code stored with other blanks than the file writes it, as an earlier release
// or another program may have kept it, its rows with it: 001 loaded over itself from its own file
// replaces the agent's rows as it finds the agent, and holds each of them once.
TEST_F(RowWalkOrder, AReloadOverAnAgentStoredWithOtherBlanksHoldsItsRowsOnce)
{
    for (const QString &stored : {QStringLiteral("20000000011"), QStringLiteral(" 20000000011"),
                                  QStringLiteral("20000000011      ")}) {
        SCOPED_TRACE(("[" + stored + "]").toStdString());
        EXPECT_TRUE(walkSteps({{Kind::ReloadReplace, "001", {}}}, [&stored] {
            for (const char *table : {"ANAGSOSTITUTI", "QUADROLDIP1", "QUADROLDIP2", "QUADROLDIP3",
                                      "QUADROLDIP4", "QUADROLAUT", "QUADROST"})
                DATABASE.execute(QStringLiteral("UPDATE %1 SET CFS = ? WHERE CODAZI = '011'")
                                     .arg(QLatin1String(table)),
                                 {stored});
        }));
        EXPECT_EQ(countOf(QStringLiteral("SELECT COUNT(*) FROM QUADROLDIP1 WHERE CODAZI = '011' "
                                         "AND CFS = ?"),
                          {stored}),
                  2);
    }
}

// The merger year: 003's export presents 002's workers, fees and section ST period under an
// agent bearing 002's fiscal code, which 002 still certifies; the import shows 002's rows beside
// the agent's, every row kept. 002 is then merged into 003 and the clerk keeps the existing rows
// ("Restano le esistenti"): the agent's stay, 002's own are not merged, and 003's file carries
// each worker, fee and period once.
TEST_F(RowWalkOrder, TheMergerYearKeepingTheExistingRowsCarriesEachWorkerOnce)
{
    ASSERT_TRUE(
        walkSteps({{Kind::FullImport, "003", MERGER_AGENT}, merge("003", "002", Pick::Existing)}));
    ASSERT_EQ(askings, 1);
    const QString into = cfdOf(QStringLiteral("003"));
    for (int k = 1; k <= 2; ++k) {
        EXPECT_EQ(
            countOf(QStringLiteral("SELECT COUNT(*) FROM QUADROLDIP1 WHERE CFP = ? AND CFD = ?"),
                    {employeePayee(QStringLiteral("002"), k), into}),
            1)
            << k;
        EXPECT_EQ(
            countOf(QStringLiteral("SELECT COUNT(*) FROM QUADROLAUT WHERE CFP = ? AND CFD = ? "
                                   "AND CODAZI <> '018'"),
                    {feePayee(QStringLiteral("002"), k), into}),
            1)
            << k;
    }
    EXPECT_EQ(countOf(QStringLiteral("SELECT COUNT(*) FROM QUADROST WHERE ST_1 = ? AND CFD = ?"),
                      {periodOf(QStringLiteral("002")), into}),
              1);
}

// 002 loaded back over itself from its file; 003's export presents 018, 002's agent of 002's own
// fiscal code, the clerk keeping the existing rows; 002 then merged into 003. 003's file carries
// 018's fee and section ST line once, but where the clerk kept both.
TEST_F(RowWalkOrder, AMergeAfterAnImportOfTheBranchsOwnCodeAgentCarriesItsRowsOnce)
{
    for (const Pick answer : {Pick::All, Pick::Existing, Pick::New}) {
        SCOPED_TRACE(word(answer));
        Step imported{Kind::FullImport, "003", SHARING_AGENT};
        imported.pick = Pick::Existing;
        ASSERT_TRUE(
            walkSteps({{Kind::ReloadReplace, "002", {}}, imported, merge("003", "002", answer)}));
        if (answer == Pick::All)
            continue;
        const Declaration d{QStringLiteral("003"), cfdOf(QStringLiteral("003"))};
        const QStringList keys = carried(d.cfd, runOf(d).records);
        EXPECT_EQ(keys.count(slotKey(d.cfd, "H", feePayee(QStringLiteral("002"), 2),
                                     QStringLiteral("1302"))),
                  1);
        EXPECT_EQ(keys.count(slotKey(d.cfd, "E", {}, QStringLiteral("130"))), 1);
    }
}

// A copy of the declaration of section SX alone, loaded back beside it and merged into it: no row
// meets, yet the window shows section SX; with "Restano le esistenti" the amounts are not doubled.
TEST_F(RowWalkOrder, ACopyOfASectionSxAloneMergedShowsItsSectionSx)
{
    const auto sx1 = [] {
        return DATABASE
            .scalar(QStringLiteral("SELECT SUM(SX_1) FROM QUADROSX WHERE CODAZI = ?"), {SX_ALONE})
            .toDouble();
    };
    ASSERT_TRUE(walkSteps({{Kind::ReloadBeside, SX_ALONE, "009"}}));
    const double before = sx1();
    ASSERT_GT(before, 0);
    ASSERT_TRUE(
        walkSteps({{Kind::ReloadBeside, SX_ALONE, "009"}, merge("010", "009", Pick::Existing)}));
    ASSERT_EQ(askings, 1);
    EXPECT_TRUE(shown.sx.shown);
    EXPECT_TRUE(shown.groups.isEmpty());
    EXPECT_EQ(sx1(), before);
    EXPECT_EQ(countOf(QStringLiteral("SELECT COUNT(*) FROM FRONTESPIZIO WHERE CODAZI = '009'")), 0);
}

// The merger year, two branches in one run: 003's export presents agent 019 of 002's fiscal code
// (every row kept as the window opens); 002 and 003 are then merged together into 001. 002's own
// rows, filed under 001's code once merged, meet 019's, certified by 002's code, which the other
// branch brings: the clerk is asked about them, and 001 holds each as the clerk answers.
TEST_F(RowWalkOrder, TwoBranchesOfTheMergerYearMergedInOneRunMeetThroughTheirCode)
{
    for (const Pick answer : {Pick::All, Pick::Existing, Pick::New}) {
        SCOPED_TRACE(word(answer));
        ASSERT_TRUE(
            walkSteps({{Kind::FullImport, "003", MERGER_AGENT}, merge("001", "002,003", answer)}));
        ASSERT_EQ(askings, 1);
        EXPECT_TRUE(std::any_of(shown.groups.cbegin(), shown.groups.cend(), [](const auto &g) {
            return std::any_of(g.rows.cbegin(), g.rows.cend(),
                               [](const rowchoice::Row &r) { return r.codazi == MERGER_AGENT; });
        }));
    }
}

// 003's export brings agent 019 of 002's fiscal code, every row kept; 002's code is then changed
// to another and back to the one 019 bears: going back, 002's own rows and those of 018, its agent
// of its own code, meet 019's before anything changes, and each stays as the clerk answers.
TEST_F(RowWalkOrder, ACodeChangedBackToTheCodeAnAgentBearsMeetsTheRowsThatCodeCertifies)
{
    for (const Pick answer : {Pick::All, Pick::Existing, Pick::New}) {
        SCOPED_TRACE(word(answer));
        Step back{Kind::CoverCode, "002", "10000000002"};
        back.pick = answer;
        ASSERT_TRUE(walkSteps({{Kind::FullImport, "003", MERGER_AGENT},
                               {Kind::CoverCode, "002", "41112324221"},
                               back}));
        ASSERT_EQ(askings, 1);
    }
}

// 003's export presents 019, an agent of 002's fiscal code, with 002's workers; the clerk keeps
// both sides. 002 loaded back over itself from its file then brings rows 019's code certifies in
// 003: the load shows them side by side before anything is stored, and each stays as the clerk
// answers (Annulla loads nothing).
TEST_F(RowWalkOrder, AReloadOverADeclarationAfterAnImportMeetsTheRowsItsCodeCertifiesElsewhere)
{
    const struct
    {
        const char *what;
        Pick pick;
        std::optional<unsigned> declaration;
        int own, agent; // 002's certifications of its first worker, and 019's
    } cases[] = {
        {"the ticks as the window opens", Pick::All, {}, 1, 1},
        {"the existing rows", Pick::Existing, {}, 0, 1},
        {"the file's rows", Pick::New, {}, 1, 0},
        {"003's declaration", Pick::All, 0, 0, 1},
        {"the file's declaration", Pick::All, 1, 1, 0},
        {"Annulla", Pick::Stop, {}, 1, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Step imported{Kind::FullImport, "003", MERGER_AGENT};
        imported.pick = Pick::Every;
        Step reloaded{Kind::ReloadReplace, "002", {}};
        reloaded.pick = c.pick;
        reloaded.declaration = c.declaration;
        ASSERT_TRUE(walkSteps({imported, reloaded}));
        ASSERT_EQ(askings, 1);
        if (c.declaration) {
            EXPECT_EQ(rowchoice::declarations(shown),
                      (QStringList{QStringLiteral("003"), QStringLiteral("002")}));
        }
        const auto certifications = [](const char *code) {
            return countOf(QStringLiteral("SELECT COUNT(*) FROM QUADROLDIP1 WHERE CFP = ? AND "
                                          "CODAZI = ?"),
                           {employeePayee(QStringLiteral("002"), 1), QString::fromLatin1(code)});
        };
        EXPECT_EQ(certifications("002"), c.own);
        EXPECT_EQ(certifications("019"), c.agent);
    }
}

// 001 loaded back from its file beside itself as 009, a copy of the same fiscal code that the file
// leaves out; 001 then given another code: both are written, each with its agents' rows of the
// same codes. The change shows them before anything changes, and each stays as the clerk answers.
TEST_F(RowWalkOrder, ACodeChangeThatPartsACopyFromItsOriginalShowsTheirAgentsRows)
{
    for (const Pick answer : {Pick::All, Pick::Existing, Pick::New}) {
        SCOPED_TRACE(word(answer));
        Step changed{Kind::CoverCode, "001", "40028944739"};
        changed.pick = answer;
        ASSERT_TRUE(walkSteps({{Kind::ReloadBeside, "001", "009"}, changed}));
        ASSERT_EQ(askings, 1);
        QSet<QString> codes;
        for (const rowchoice::Group &g : shown.groups)
            for (const rowchoice::Row &r : g.rows)
                codes.insert(r.side == rowchoice::Row::Side::Held ? r.declaration
                                                                  : QStringLiteral("moving"));
        EXPECT_EQ(codes, (QSet<QString>{QStringLiteral("009"), QStringLiteral("moving")}));
    }
}

// The merger year with BETA's own-code agent: ALFA (003) presents 019 of BETA's (002) fiscal
// code, BETA files its own rows and those of 018, its agent of its own code. Whatever brought
// them (one export holding both companies, ALFA's record first or BETA's, or either export after
// the other), "Restano le righe di" pressed for one declaration keeps its rows, its agents' among
// them, and leaves out the other's of the keys met: BETA kept, 019 keeps no fee; ALFA kept, 018
// keeps no fee of a payee 019 certifies too.
TEST_F(RowWalkOrder, OnePressKeepsOneDeclarationWithItsOwnCodeAgentWhateverTheOrderOfTheExports)
{
    Step alfa{Kind::FullImport, "003", MERGER_AGENT};
    Step beta{Kind::FullImport, "002", {}};
    Step alfaThenBeta = alfa, betaThenAlfa = alfa;
    alfaThenBeta.with = betaThenAlfa.with = QStringLiteral("002");
    betaThenAlfa.withFirst = true;
    Step alfaKept = alfa;
    alfaKept.pick = Pick::Every;
    const struct
    {
        const char *name;
        QList<Step> first; // what comes before the step that asks
        Step asking;
    } orders[] = {
        {"one export, ALFA's record first", {}, alfaThenBeta},
        {"one export, BETA's record first", {}, betaThenAlfa},
        {"ALFA's export, then BETA's", {alfaKept}, beta},
        {"BETA's export, then ALFA's", {beta}, alfa},
    };
    for (const auto &order : orders)
        for (const char *kept : {"002", "003"}) {
            SCOPED_TRACE(std::string(order.name) + ", " + kept + " kept");
            Step asking = order.asking;
            asking.keeping = QString::fromLatin1(kept);
            ASSERT_TRUE(walkSteps(order.first + QList<Step>{asking}));
            ASSERT_EQ(askings, 1);
            const QStringList declarations = rowchoice::declarations(shown);
            const QSet<QString> offered(declarations.cbegin(), declarations.cend());
            EXPECT_EQ(offered, (QSet<QString>{QStringLiteral("002"), QStringLiteral("003")}));
            const QString shared = feePayee(QStringLiteral("002"), 2);
            const auto fees = [&shared](const char *codazi) {
                return countOf(QStringLiteral("SELECT COUNT(*) FROM QUADROLAUT WHERE CODAZI = ? "
                                              "AND CFP = ?"),
                               {QString::fromLatin1(codazi), shared});
            };
            const bool betaKept = QLatin1String(kept) == QLatin1String("002");
            EXPECT_EQ(fees("019"), betaKept ? 0 : 1);
            EXPECT_EQ(fees("002"), betaKept ? 1 : 0);
            EXPECT_EQ(fees(SHARING_AGENT.toLatin1().constData()), betaKept ? 1 : 0);
        }
}

// 001's file loaded as a copy under 009 and merged into a third declaration, 003: the copy's rows
// meet 001's of the same keys, read before the merge, its agents' too (016, of 003's own fiscal
// code, which 001 presents after a selective run); as the window opens the copy's rows are left
// out where 001 has a row, and every row kept both stand.
TEST_F(RowWalkOrder, ACopyMergedIntoAThirdDeclarationMeetsItsOriginal)
{
    const Step copy{Kind::ReloadBeside, "001", "009"};
    const Step presented = selective("001", "016", payroll::Section::SelfEmployed, Pick::All, 1);
    for (const QList<Step> &before : {QList<Step>{copy}, QList<Step>{presented, copy}})
        for (const Pick answer : {Pick::All, Pick::Every}) {
            SCOPED_TRACE(before.first().text() + ", " + word(answer));
            ASSERT_TRUE(walkSteps(before + QList<Step>{merge("003", "009", answer)}));
            ASSERT_EQ(askings, 1);
            const int twice = answer == Pick::Every ? 2 : 1;
            EXPECT_EQ(countOf(QStringLiteral("SELECT COUNT(*) FROM QUADROLDIP1 WHERE CFP = ?"),
                              {employeePayee(QStringLiteral("001"), 1)}),
                      twice);
            EXPECT_EQ(countOf(QStringLiteral("SELECT COUNT(*) FROM QUADROST WHERE ST_1 = ?"),
                              {periodOf(QStringLiteral("001"))}),
                      twice);
            if (before.size() > 1) {
                EXPECT_EQ(countOf(QStringLiteral("SELECT COUNT(*) FROM QUADROLAUT WHERE CFP = ?"),
                                  {feePayee(QStringLiteral("016"), 1)}),
                          twice);
            }
            EXPECT_EQ(countOf(QStringLiteral("SELECT COUNT(*) FROM FRONTESPIZIO WHERE CODAZI = "
                                             "'009'")),
                      0);
        }
}

// ALFA's (003) export imported keeping every row, 019's of BETA's (002) code beside BETA's own;
// BETA then merged into ALFA with "Restano le nuove", or with BETA pressed: the window groups
// 019's rows with BETA's under BETA's code, and the row kept is filed once, under ALFA's code. The
// key of BETA's code and the key of ALFA's are one group: the answer empties neither.
TEST_F(RowWalkOrder, ABranchsRowKeptUnderTheAbsorbingCodeKeepsTheKeyItMetUnderItsOwn)
{
    Step imported{Kind::FullImport, "003", MERGER_AGENT};
    imported.pick = Pick::Every;
    Step pressed = merge("003", "002");
    pressed.keeping = QStringLiteral("002");
    for (const Step &merged : {merge("003", "002", Pick::New), pressed}) {
        SCOPED_TRACE(merged.text());
        ASSERT_TRUE(walkSteps({imported, merged}));
        ASSERT_EQ(askings, 1);
        const QString shared = feePayee(QStringLiteral("002"), 1);
        EXPECT_EQ(
            countOf(QStringLiteral("SELECT COUNT(*) FROM QUADROLAUT WHERE CFP = ?"), {shared}), 1);
        EXPECT_EQ(countOf(QStringLiteral("SELECT COUNT(*) FROM QUADROLAUT WHERE CFP = ? AND "
                                         "CODAZI = '003' AND CFS = CFD"),
                          {shared}),
                  1);
    }
}

// Section SX of runs of several branches with a reloaded copy among them, and of a copy merged
// after its original, each answered with the ticks as the window opens: every real branch's
// section added, a copy's left out wherever its original's amounts are counted, 001's row 001
// box SX_1 in the database and in record F the sum of the sections counted (500 and the code).
// The head office 001 absorbing its real branch 005 and its own copy; a real branch beside a copy
// of another declaration; a copy and its original together into a third declaration, either
// first; the original merged first, the copy after it into the declaration that absorbed it, or
// into another one.
TEST_F(RowWalkOrder, SectionSxOfRunsWithACopyCountsEachDeclarationOnce)
{
    const struct
    {
        const char *what;
        QList<Step> steps;
        const char *opened; // the last merge's section SX as its window opens; "": not asked
        const char *into;
        double sx1; // row 001, SX_1 of the absorbing declaration afterwards
    } cases[] = {
        {"a real branch and a copy of the head office",
         {{Kind::ReloadBeside, "001", "009"}, merge("001", "005,009")},
         "001+ 005+ 009-",
         "001",
         501 + 505},
        {"a real branch and a copy of another declaration",
         {{Kind::ReloadBeside, "002", "009"}, merge("001", "003,009")},
         "001+ 003+ 009-",
         "001",
         501 + 503},
        {"a copy and its original together, the copy first",
         {{Kind::ReloadBeside, "002", "009"}, merge("001", "009,002")},
         "001+ 009- 002+",
         "001",
         501 + 502},
        {"a copy and its original together, the original first",
         {{Kind::ReloadBeside, "002", "009"}, merge("001", "002,009")},
         "001+ 002+ 009-",
         "001",
         501 + 502},
        {"the copy merged after its original, into the declaration that absorbed it",
         {{Kind::ReloadBeside, "002", "009"}, merge("001", "002"), merge("001", "009")},
         "001+ 009-",
         "001",
         501 + 502},
        {"the copy merged after its original, into another declaration",
         {{Kind::ReloadBeside, "002", "009"}, merge("001", "002"), merge("003", "009")},
         "003+ 009-",
         "003",
         503},
        {"the copy merged before its original, into the declaration that absorbs it",
         {{Kind::ReloadBeside, "002", "009"}, merge("001", "009"), merge("001", "002")},
         "",
         "001",
         501 + 502},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(walkSteps(c.steps));
        // Where no row meets and no copy is merged, nothing is asked: every section is added.
        if (*c.opened) {
            ASSERT_EQ(askings, 1);
            EXPECT_EQ(sxTicks(opened.sx), QLatin1String(c.opened));
        } else
            EXPECT_EQ(askings, 0);
        const QString into = QString::fromLatin1(c.into);
        EXPECT_EQ(
            DATABASE
                .scalar(QStringLiteral("SELECT SUM(SX_1) FROM QUADROSX WHERE CODAZI = ?"), {into})
                .toDouble(),
            c.sx1);
        EXPECT_EQ(sectionSxFields(into).value(QStringLiteral("SX001001")).trimmed(),
                  QString::number(c.sx1));
    }
}

// 003's file loaded as the copy 009; 003 merged into 001, then the copy into 005, of 001's fiscal
// code: the copy meets 001's rows, which hold 003's now. With the new rows kept, the rows of 001
// the copy met go, and 001's cover page counts what it holds now.
TEST_F(RowWalkOrder, ACopyMergedBesideTheDeclarationHoldingItsOriginalLeavesItsCountersRight)
{
    ASSERT_TRUE(walkSteps(
        {{Kind::ReloadBeside, "003", "009"}, merge("001", "003"), merge("005", "009", Pick::New)}));
    ASSERT_EQ(askings, 1);
    const auto held = [](const rowchoice::Row &r) {
        return r.side == rowchoice::Row::Side::Held && r.codazi == QLatin1String("001");
    };
    EXPECT_TRUE(std::any_of(shown.groups.cbegin(), shown.groups.cend(), [&](const auto &g) {
        return std::any_of(g.rows.cbegin(), g.rows.cend(), held);
    }));
}

// The real branch 005's file loaded as the copy 009, beside 001 and 005 of one fiscal code: it is
// 005's copy, and where the reload asks which declaration the file was written from, the walk
// names 005. Merged into 005, into 001 with 005, into 005 once 001 is deleted, the copy meets
// 005's rows and is filed nowhere beside them; two copies of one original, the original then
// deleted, leave the lower standing as the declaration and the other its copy, whose file is its
// copy in turn.
TEST_F(RowWalkOrder, ACopyIsACopyOfTheDeclarationItsFileWasWrittenFrom)
{
    const Step branchCopy{Kind::ReloadBeside, "005", "009"};
    const struct
    {
        const char *name;
        QList<Step> steps;
        QMap<QString, QString> originals; // as the archive must name them at the end
    } orders[] = {
        {"the copy into 005", {branchCopy, merge("005", "009")}, {}},
        {"005 and the copy into 001", {branchCopy, merge("001", "005,009")}, {}},
        {"001 deleted, the copy into 005",
         {branchCopy, {Kind::CoverDelete, "001", {}}, merge("005", "009")},
         {}},
        {"the copy left alone", {branchCopy}, {{"009", "005"}}},
        {"two copies of 002, 002 deleted",
         {{Kind::ReloadBeside, "002", "009"},
          {Kind::ReloadBeside, "002", "008"},
          {Kind::CoverDelete, "002", {}}},
         {{"008", ""}, {"009", "008"}}},
        {"two copies of 002, 002 deleted, one merged into the other",
         {{Kind::ReloadBeside, "002", "009"},
          {Kind::ReloadBeside, "002", "008"},
          {Kind::CoverDelete, "002", {}},
          merge("008", "009")},
         {{"008", ""}}},
        // The run leaves the copy out while its original stands: its file brings nothing.
        {"the copy's file loaded",
         {branchCopy, {Kind::ReloadBeside, "009", "008"}},
         {{"009", "005"}}},
        // Once the original is deleted the copy stands as the declaration: a copy of its file is
        // its copy.
        {"the file of a copy whose original went",
         {{Kind::ReloadBeside, "002", "009"},
          {Kind::CoverDelete, "002", {}},
          {Kind::ReloadBeside, "009", "008"},
          merge("009", "008")},
         {{"009", ""}}},
    };
    for (const auto &order : orders) {
        SCOPED_TRACE(order.name);
        ASSERT_TRUE(walkSteps(order.steps));
        QMap<QString, QString> archive;
        for (const Declaration &d : declarations())
            if (const auto original = loadedcopy::originalOf(DATABASE, d.codazi, d.cfd))
                archive.insert(d.codazi, *original);
        EXPECT_EQ(archive, order.originals);
    }
}

// Head office 001 and its real branch 005 share a fiscal code. 005 deleted and its own file loaded
// back under 005, or under a free code as a file of it written by another office, beside 001 alone
// (and 001 so beside 005): the reload asks, and the walk answers "nessuna", as the declaration the
// file was written from is gone. The declaration loaded is no copy: the run names it only as a
// second declaration of the code, and merged as the run advises its rows and its section SX open
// ticked, each its own company's, so that Conferma as it opens keeps them all.
TEST_F(RowWalkOrder, ADeclarationDeletedAndLoadedBackBesideAnotherOfItsCodeIsNoCopy)
{
    const struct
    {
        const char *what;
        Step back;
        const char *into, *loaded;
    } cases[] = {
        {"005 under 005", {Kind::ReloadAppend, "005", {}}, "001", "005"},
        {"005 under 009, another office's file", {Kind::ReloadAppend, "005", "009"}, "001", "009"},
        {"001 under 001", {Kind::ReloadAppend, "001", {}}, "005", "001"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString loaded = QString::fromLatin1(c.loaded);
        // A worker both certify, whose rows meet in the merge.
        const QList<Step> worker{{Kind::Typed, "001", MOVED_EMPLOYEE, payroll::Section::Employees},
                                 {Kind::Typed, "005", MOVED_EMPLOYEE, payroll::Section::Employees}};
        ASSERT_TRUE(walkSteps(worker + QList<Step>{c.back}));
        EXPECT_FALSE(loadedcopy::marked(DATABASE, loaded, cfdOf(loaded)));
        EXPECT_EQ(loadedcopy::standingOriginal(DATABASE, loaded, cfdOf(loaded)), QString());
        ASSERT_TRUE(walkSteps(worker + QList<Step>{c.back, merge(c.into, c.loaded)}));
        ASSERT_EQ(askings, 1);
        int brought = 0;
        for (const rowchoice::Group &g : std::as_const(opened.groups))
            for (const rowchoice::Row &r : g.rows)
                if (r.side == rowchoice::Row::Side::Brought) {
                    ++brought;
                    EXPECT_TRUE(r.stays) << r.who.toStdString();
                    EXPECT_TRUE(r.copy.isEmpty()) << r.who.toStdString();
                }
        EXPECT_GT(brought, 0);
        for (const rowchoice::SxLine &line : std::as_const(opened.sx.lines)) {
            EXPECT_TRUE(line.stays) << line.who.toStdString();
            EXPECT_TRUE(line.copy.isEmpty()) << line.who.toStdString();
        }
    }
}

// 002 presents 018, an agent of 002's own fiscal code; 002's file loaded as the copy 007, then
// 002 takes another fiscal code (the agent follows it). Merged 002 into 007, 002 and 007 into 003,
// or 007 into 002, the window shows the rows of 018 beside the copy's, which its file read back
// as 002's own, and each payee, fee and section ST period is filed once.
TEST_F(RowWalkOrder, ACopyMeetsItsOriginalsOwnCodeAgentWhateverCodeCertifiesItNow)
{
    for (const Step &merged : {merge("007", "002"), merge("003", "002,007"), merge("002", "007")}) {
        SCOPED_TRACE(merged.text());
        ASSERT_TRUE(walkSteps(
            {{Kind::ReloadBeside, "002", "007"}, {Kind::CoverCode, "002", "40028944739"}, merged}));
        ASSERT_EQ(askings, 1);
        EXPECT_TRUE(std::any_of(shown.groups.cbegin(), shown.groups.cend(), [](const auto &g) {
            return std::any_of(g.rows.cbegin(), g.rows.cend(),
                               [](const rowchoice::Row &r) { return r.codazi == SHARING_AGENT; });
        }));
    }
}

// 002's file loaded as the copy 007; 002 then takes another fiscal code, or is merged into 003:
// the run of every declaration leaves the copy out, naming the declaration that holds its
// original's rows, and files none of its rows beside them.
TEST_F(RowWalkOrder, ACopyIsLeftOutOfTheRunWhileItsOriginalStandsAnywhere)
{
    const struct
    {
        Step step;
        const char *holder;
    } cases[] = {{{Kind::CoverCode, "002", "40028944739"}, "002"}, {merge("003", "002"), "003"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.step.text());
        ASSERT_TRUE(walkSteps({{Kind::ReloadBeside, "002", "007"}, c.step}));
        const Run run = runOf({QStringLiteral("007"), cfdOf(QStringLiteral("007"))});
        EXPECT_FALSE(std::any_of(run.records.cbegin(), run.records.cend(),
                                 [](const QString &r) { return r.startsWith(u'B'); }));
        EXPECT_TRUE(run.words.contains(copyLeftOut(QString::fromLatin1(c.holder))))
            << run.words.toStdString();
    }
}

// 004's export presents 016, an agent of 003's fiscal code, the clerk keeping its rows; 001
// certifies a payee of 016 too. 001 merged into 003: 001's row of the payee, under 003's code now,
// meets 016's in 004, and the clerk is asked. The same where 001 takes the code of 014, the agent
// 004 presents, whose payee it certifies.
TEST_F(RowWalkOrder, AMergeMeetsTheRowsAnotherDeclarationsAgentFilesUnderTheAbsorbingCode)
{
    Step presented{Kind::FullImport, "004", "016"};
    presented.pick = Pick::New;
    const Step typed{Kind::Typed, "001", feePayee(QStringLiteral("016")),
                     payroll::Section::SelfEmployed};
    for (const Pick answer : {Pick::All, Pick::Existing, Pick::New}) {
        SCOPED_TRACE(word(answer));
        ASSERT_TRUE(walkSteps({presented, typed, merge("003", "001", answer)}));
        EXPECT_EQ(askings, 1);
    }
    const Step agentsPayee{Kind::Typed, "001", feePayee(QStringLiteral("014")),
                           payroll::Section::SelfEmployed};
    ASSERT_TRUE(walkSteps({{Kind::FullImport, "004", {}},
                           agentsPayee,
                           {Kind::CoverCode, "001", currentCode(QStringLiteral("014"))}}));
    EXPECT_EQ(askings, 1);
}

// The orders of the later draws at their plainest, each a fault the walk's checks (i) to (l) and
// its rule of a full import (draw A) see: a copy merged as its window opens after a fix typed in
// its original (a box the window shows and one it does not), after its original's corrected
// export was imported again, beside a second copy of its original, or after a negative box of
// its original's section SX; "Restano le righe di" for a copy whose original went into the
// absorbing declaration; an agent's rows, typed among them, under its former presenter's code of
// before, then a full import; a page of txsheetst held across an import; the file of a deleted
// declaration whose copy stands for it, loaded back.
TEST_F(RowWalkOrder, TheLaterDrawsAtTheirPlainest)
{
    Step pressed = merge("003", "009");
    pressed.keeping = QStringLiteral("009");
    Step held{Kind::FullImport, "002", {}};
    held.heldPage = true;
    const struct
    {
        const char *what;
        QList<Step> steps;
    } orders[] = {
        {"a fix in the original",
         {{Kind::ReloadBeside, "001", "009"},
          {Kind::Fixed, "001", {}, payroll::Section::SectionST},
          {Kind::Fixed, "001", {}, payroll::Section::SelfEmployed},
          merge("001", "009")}},
        {"the original's corrected export imported again",
         {{Kind::ReloadBeside, "001", "009"},
          {Kind::FullImport, "001", {}, {}, 1},
          merge("001", "009")}},
        {"two copies of one original",
         {{Kind::ReloadBeside, "002", "009"},
          {Kind::ReloadBeside, "002", "008"},
          merge("002", "009,008")}},
        {"a negative box of section SX",
         {{Kind::SxTyped, "002", {}}, {Kind::ReloadBeside, "002", "009"}, merge("002", "009")}},
        {"a press for a copy whose original went into the absorbing declaration",
         {{Kind::ReloadBeside, "002", "009"}, merge("003", "002"), pressed}},
        {"an agent moved away, its presenter's code changed, then a full import",
         {{Kind::Typed, "012", {}, payroll::Section::Employees},
          {Kind::AgentStore, "012", "003"},
          {Kind::CoverCode, "002", "42083512161"},
          {Kind::FullImport, "003", {}}}},
        {"a page of txsheetst held across an import",
         {{Kind::Typed, "002", {}, payroll::Section::SectionST}, held}},
        {"a deleted declaration's file loaded back beside its copy",
         {{Kind::ReloadBeside, "005", "009"}, {Kind::ReloadAppend, "005", {}}}},
    };
    for (const auto &order : orders) {
        SCOPED_TRACE(order.what);
        walkSteps(order.steps);
    }
}
