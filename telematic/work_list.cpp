#include "work_list.h"

#include "db/prepared.h"
#include "db/recordset.h"
#include "declaration_rows.h"
#include "left_out.h"
#include "loaded_copies.h"
#include "platform/dialogs.h"
#include "record_engine.h"
#include "shared_fiscal_codes.h"
#include "shared_state.h"
#include "telematic_state.h"
#include "vb.h"
#include "work_list_queries.h"

#include <QSet>

#include <algorithm>
#include <map>
#include <optional>

namespace {

using namespace worklistsql;

// A certification as the list takes it: its key and its printed flag, read once per owner.
struct Certification
{
    QVariant fields[5]; // CODAZI, CFD, CFS, CFP, SEQ
    QString printed;
    QString key;
};

// A statement of the run, or one of the caller's own outside a run.
class Statement
{
public:
    explicit Statement(const QString &sql) : run(runStatement(sql))
    {
        if (!run)
            own = db::Prepared(DATABASE, sql);
    }
    // A walk left half-way, by an error, holds no read of the database past its list.
    ~Statement()
    {
        if (run)
            run->reset();
    }
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;
    db::Prepared &operator*() { return run ? *run : own; }

private:
    db::Prepared *run;
    db::Prepared own;
};

// The reads and the one write of a list. Each read takes only the columns the list uses, over
// the rows and in the order of the shared queries; nothing it reads is written while it reads.
struct ListStatements
{
    explicit ListStatements(const QString &certifications, const char *printedFlag)
        : certifications(QStringLiteral("SELECT CODAZI, CFD, CFS, CFP, SEQ, ") +
                         QLatin1String(printedFlag) + certifications),
          insert(QStringLiteral("INSERT INTO TABAPPOSTAMPA (NCOMUNICAZ, CODAZI, CFD, CFS, CFP, "
                                "SEQ, stampato) VALUES (?, ?, ?, ?, ?, ?, ?)"))
    {}

    Statement certifications;
    Statement insert;
};

// The certifications of one owner of the declaration `d`, in the order of their query.
template <typename Take>
void readCertifications(db::Prepared &query, const Owner &owner, const QString &d, Take take)
{
    query.bind(1, owner.codazi);
    query.bind(2, d);
    query.bind(3, owner.cfs);
    while (query.next()) {
        Certification c;
        QString key;
        key.reserve(64);
        for (int i = 0; i < 5; ++i) {
            c.fields[i] = query.value(i);
            if (i > 0)
                key += QLatin1Char('|');
            key += db::textOf(c.fields[i]);
        }
        // Upper-cased as a whole: each character maps on its own, the bars to themselves.
        c.key = std::move(key).toUpper();
        c.printed = db::textOf(query.value(5));
        if (vb::Trim(c.printed).isEmpty())
            c.printed = QStringLiteral("N");
        take(std::move(c));
    }
}

class ListWriter
{
public:
    explicit ListWriter(db::Prepared &insert) : insert(insert)
    {
        DATABASE.execute(QStringLiteral("DELETE FROM TABAPPOSTAMPA"));
    }

    void add(const Certification &c)
    {
        ++count;
        insert.bind(1, count);
        // SEQ, the last key part, is a number field: stored as a recordset stores it.
        for (int i = 0; i < 5; ++i)
            insert.bind(i + 2, i == 4 ? db::numberFieldValue(c.fields[i]) : c.fields[i]);
        insert.bind(7, c.printed);
        insert.execute();
        listed.insert(c.key);
    }

    QSet<QString> listed;

private:
    db::Prepared &insert;
    double count = 0;
};

// One owner's certifications, read in one go: by payee, each payee's in the order of its query.
struct OwnerCertifications
{
    QList<Certification> all; // in the order of OWNER_EMPLOYEE_CERTIFICATIONS
    QHash<QString, QList<int>> byPayee;
};

OwnerCertifications readOwner(db::Prepared &query, const Owner &owner, const QString &d)
{
    OwnerCertifications read;
    readCertifications(query, owner, d, [&read](Certification c) {
        read.byPayee[db::foldedNoCase(db::textOf(c.fields[3]))].append(int(read.all.size()));
        read.all.append(std::move(c));
    });
    return read;
}

void addCertifications(ListWriter &list, const OwnerCertifications &read, const QString &cfp)
{
    const auto it = read.byPayee.constFind(db::foldedNoCase(cfp));
    if (it == read.byPayee.constEnd())
        return;
    for (int i : it.value())
        list.add(read.all.at(i));
}

// The payees of one owner, each followed by its heirs.
void listOwner(ListWriter &list, db::Prepared &heirs, db::Prepared &payees, const Owner &owner,
               const OwnerCertifications &read)
{
    walkPayees(payees, heirs, owner.codazi,
               [&](const QString &cfp) { addCertifications(list, read, cfp); });
}

void recordUnlisted(const ListWriter &list, const Owner &owner, const OwnerCertifications &read)
{
    for (const Certification &c : read.all) {
        if (list.listed.contains(c.key))
            continue;
        const QString cfp = c.fields[3].isNull() ? QString() : c.fields[3].toString();
        recordLeftOut(owner.codazi, EMPLOYEE, cfp,
                      unwalkedPayeeReason(DATABASE, owner.codazi, cfp));
    }
}

// The rows the declaration (c, d) holds and no owner's walk lists (declaration_rows.h): they are
// named rather than passed over, but those of the company codes in `skipped` where given.
void recordOtherCfs(const QString &kind, const char *table, const QString &c, const QString &d,
                    const QStringList *skipped = nullptr)
{
    walkUnreached(DATABASE, table, c, d,
                  [&](const QString &codazi, const QString &item, const QString &reason) {
                      if (!skipped || !skipped->contains(codazi))
                          CERTIFICATIESCLUSI.append(leftOutLine(c, d, kind, item, reason, codazi));
                  });
}

// A row written: what it is, where it comes from and the figures the file carries of it (two
// independent hashes of its fields, in the order written).
struct WrittenRow
{
    QString kind, item, name, code, company, declaration, cfd;
    double module = -1;
    int fields = 0; // how many fields the file carries of it: none, and the file does not show it
    size_t carried = 0, carriedToo = 0x9e3779b9;
};
// The rows of the declaration being staged, and those of the declarations that went into files.
QList<WrittenRow> declarationRows, keptRows;
int carrying = 0;

// The kinds in the order the lines name them.
int kindOrder(const QString &kind)
{
    return kind == EMPLOYEE ? 0 : kind == SELF_EMPLOYED ? 1 : 2;
}

// The code of before a correction of each declaration that a recorded copy of it keeps, mapped to
// the declaration's code now (codes as fiscalCodeKey gives them).
QHash<QString, QString> oldCodes()
{
    QHash<QString, QString> cfdOf;
    QList<std::pair<QString, QString>> covers;
    db::Recordset rs =
        DATABASE.openQuery(QStringLiteral("SELECT CODAZI, CFD FROM FRONTESPIZIO ORDER BY CODAZI"));
    for (; !rs.eof(); rs.moveNext()) {
        covers.append({rs.text("CODAZI"), rs.text("CFD")});
        cfdOf.insert(rs.text("CODAZI").toUpper(), fiscalCodeKey(rs.text("CFD")));
    }
    rs.close();
    QHash<QString, QString> out;
    for (const auto &[codazi, cfd] : std::as_const(covers)) {
        const QString original = loadedcopy::standingOriginal(DATABASE, codazi, cfd);
        if (original.isEmpty())
            continue;
        const QString now = cfdOf.value(original.toUpper());
        if (!now.isEmpty() && now != fiscalCodeKey(cfd))
            out.insert(fiscalCodeKey(cfd), now);
    }
    return out;
}

// What the file carries of a payee or a period in one place: a fee or a section ST line alone,
// an employee's module whole (its certifications in the order written).
struct Unit
{
    const WrittenRow *first = nullptr;
    std::pair<size_t, size_t> carried;
    QString place() const { return first->declaration + u'|' + first->company; }
};

QList<Unit> unitsOf(const QList<const WrittenRow *> &rows)
{
    QList<Unit> units;
    QHash<QString, qsizetype> modules;
    for (const WrittenRow *row : rows) {
        if (row->fields == 0)
            continue;
        if (row->module < 0) {
            units.append({row, {row->carried, row->carriedToo}});
            continue;
        }
        const QString module = row->declaration + u'|' + QString::number(row->module, 'f', 0);
        const auto it = modules.constFind(module);
        if (it == modules.constEnd()) {
            modules.insert(module, units.size());
            units.append({row, {row->carried, row->carriedToo}});
            continue;
        }
        Unit &unit = units[it.value()];
        unit.carried = {qHashMulti(unit.carried.first, row->carried),
                        qHashMulti(unit.carried.second, row->carriedToo)};
    }
    return units;
}

// Names what one payee's or period's units carry more than once.
class TwiceFinder
{
public:
    TwiceFinder(std::optional<QHash<QString, QString>> &renamed, QHash<QString, QString> &copyOf)
        : renamed(renamed), copyOf(copyOf)
    {}

    void find(const QList<Unit> &units)
    {
        using Finding = leftout::FiledTwice::Finding;
        // By certifying code, then by what the file carries, each in the order written.
        QStringList codes;
        QHash<QString, QList<Unit>> byCode;
        QList<std::pair<size_t, size_t>> contents;
        QHash<std::pair<size_t, size_t>, QList<Unit>> byContent;
        for (const Unit &unit : units) {
            if (!byCode.contains(unit.first->code))
                codes << unit.first->code;
            byCode[unit.first->code] << unit;
            if (!byContent.contains(unit.carried))
                contents << unit.carried;
            byContent[unit.carried] << unit;
        }
        for (const QString &code : std::as_const(codes)) {
            const QList<Unit> &ofCode = byCode.value(code);
            if (ofCode.size() < 2)
                continue;
            // The same figures twice under one code, in one place or two.
            QList<std::pair<size_t, size_t>> seen;
            QHash<std::pair<size_t, size_t>, QList<Unit>> same;
            for (const Unit &unit : ofCode) {
                if (!same.contains(unit.carried))
                    seen << unit.carried;
                same[unit.carried] << unit;
            }
            for (const auto &content : std::as_const(seen))
                if (same.value(content).size() > 1)
                    add(Finding::Same, same.value(content));
            // Figures that differ in two places: a place holds what another does not.
            QHash<QString, QList<std::pair<size_t, size_t>>> byPlace;
            for (const Unit &unit : ofCode)
                byPlace[unit.place()] << unit.carried;
            if (seen.size() < 2 || byPlace.size() < 2)
                continue;
            QSet<QList<std::pair<size_t, size_t>>> held;
            for (auto it = byPlace.begin(); it != byPlace.end(); ++it) {
                std::sort(it->begin(), it->end());
                held.insert(it.value());
            }
            if (held.size() > 1)
                add(Finding::Differ, ofCode);
        }
        // The same figures under two codes.
        if (codes.size() < 2)
            return;
        for (const auto &content : std::as_const(contents)) {
            const QList<Unit> &alike = byContent.value(content);
            QSet<QString> by;
            for (const Unit &unit : alike)
                by.insert(unit.first->code);
            if (by.size() > 1)
                add(Finding::TwoCodes, alike);
        }
    }

private:
    QString originalOf(const WrittenRow *row)
    {
        const QString key = row->company + u'|' + row->cfd;
        auto it = copyOf.constFind(key);
        if (it == copyOf.constEnd())
            it = copyOf.insert(
                key, loadedcopy::originalOf(DATABASE, row->company, row->cfd).value_or(QString()));
        return it.value();
    }

    // The declarations a merge brought the row from, as the archive records it: the rows a
    // merger year filed into the absorbing declaration name the branch they were.
    QString broughtFrom(const WrittenRow *row)
    {
        if (!declrows::recordsOrigin(DATABASE))
            return {};
        const bool period = row->kind == worklistsql::SECTION_ST;
        const QString table = period ? QStringLiteral("QUADROST")
                              : row->kind == worklistsql::SELF_EMPLOYED
                                  ? QStringLiteral("QUADROLAUT")
                                  : QStringLiteral("QUADROLDIP1");
        // Table and column names are the program's own.
        const QVariant origin = DATABASE.scalar(
            QStringLiteral("SELECT ORIGINE FROM %1 WHERE CODAZI = ? AND CFD = ? AND "
                           "UPPER(TRIM(%2)) = ? AND UPPER(TRIM(CFS)) = ? AND coalesce(ORIGINE, '') "
                           "NOT IN ('', '?') ORDER BY SEQ LIMIT 1")
                .arg(table, period ? QStringLiteral("ST_1") : QStringLiteral("CFP")),
            {row->company, row->cfd, row->item, row->code});
        return origin.isValid() && !origin.isNull() ? origin.toString() : QString();
    }

    void add(leftout::FiledTwice::Finding finding, const QList<Unit> &units)
    {
        leftout::FiledTwice twice;
        twice.finding = finding;
        const WrittenRow *first = units.first().first;
        twice.kind = first->kind;
        twice.item = first->item;
        twice.name = first->name;
        QStringList places;
        for (const Unit &unit : units) {
            const WrittenRow *row = unit.first;
            if (!twice.codes.contains(row->code))
                twice.codes << row->code;
            const qsizetype at = places.indexOf(unit.place());
            if (at >= 0) {
                ++twice.places[at].rows;
                continue;
            }
            places << unit.place();
            const QString of = originalOf(row);
            twice.places.append(
                {row->declaration, row->company,
                 of.compare(row->declaration, Qt::CaseInsensitive) == 0 ? QString() : of, 1,
                 broughtFrom(row)});
        }
        // A code of before a correction is named first, then the new one.
        if (twice.codes.size() == 2) {
            if (!renamed)
                renamed = oldCodes();
            twice.oldAndNew = renamed->value(twice.codes.at(0)) == twice.codes.at(1) ||
                              renamed->value(twice.codes.at(1)) == twice.codes.at(0);
            if (twice.oldAndNew && renamed->value(twice.codes.at(1)) == twice.codes.at(0))
                twice.codes.swapItemsAt(0, 1);
        }
        CERTIFICATIDUEVOLTE << twice;
    }

    std::optional<QHash<QString, QString>> &renamed;
    QHash<QString, QString> &copyOf;
};

} // namespace

void beginWrittenRows()
{
    declarationRows.clear();
    keptRows.clear();
}

void beginDeclarationRows()
{
    declarationRows.clear();
}

void noteWritten(const QString &kind, const QString &item, const QString &name, const QString &cfs,
                 const QString &codazi, double module)
{
    WrittenRow row;
    row.kind = kind;
    row.item = vb::Trim(item).toUpper();
    row.name = name.simplified();
    row.code = fiscalCodeKey(cfs);
    row.company = codazi.toUpper();
    row.declaration = CODAZICORRENTE;
    row.cfd = CFDCORRENTE;
    row.module = module;
    declarationRows.append(std::move(row));
}

CarriedFields::CarriedFields()
{
    ++carrying;
}

CarriedFields::~CarriedFields()
{
    --carrying;
}

void carryField(QStringView composed)
{
    if (carrying == 0 || declarationRows.isEmpty())
        return;
    // The field's code without its row, which is the row's place in its module, then its value.
    WrittenRow &row = declarationRows.last();
    ++row.fields;
    const QStringView quadro = composed.left(2);
    const QStringView column = composed.mid(5, 3);
    const QStringView value = composed.mid(8);
    row.carried = qHashMulti(row.carried, quadro, column, value);
    // The second hash reads the texts with a seed of its own, so that the two never fail alike.
    constexpr size_t SEED = 0x5bd1e995u;
    row.carriedToo =
        qHashMulti(row.carriedToo, qHash(quadro, SEED), qHash(column, SEED), qHash(value, SEED));
}

void keepDeclarationRows()
{
    keptRows += declarationRows;
    declarationRows.clear();
}

void recordFiledTwice()
{
    CERTIFICATIDUEVOLTE.clear();
    std::map<std::pair<int, QString>, QList<const WrittenRow *>> byItem;
    for (const WrittenRow &row : std::as_const(keptRows))
        byItem[{kindOrder(row.kind), row.item}] << &row;
    std::optional<QHash<QString, QString>> renamed;
    QHash<QString, QString> copyOf;
    TwiceFinder finder(renamed, copyOf);
    for (const auto &[key, rows] : byItem) {
        if (rows.size() < 2)
            continue;
        const QList<Unit> units = unitsOf(rows);
        if (units.size() > 1)
            finder.find(units);
    }
}

void recordLeftOut(const QString &codazi, const QString &kind, const QString &cfp,
                   const QString &reason)
{
    CERTIFICATIESCLUSI.append(leftOutLine(CODAZICORRENTE, CFDCORRENTE, kind, cfp, reason, codazi));
}

void recordCounterMismatch(const QString &kind, qint64 announced, qint64 written)
{
    if (announced == written)
        return;
    CONTATORIDIFFORMI.append(declarationHead(CODAZICORRENTE, CFDCORRENTE, kind) +
                             QStringLiteral(" percipienti ") + QString::number(announced) +
                             QStringLiteral(" diverso dai moduli scritti ") +
                             QString::number(written));
}

void listEmployeeCertifications()
{
    const QString c = CODAZICORRENTE;
    const QString d = CFDCORRENTE;
    const QList<Owner> all = owners(DATABASE, c, d);
    ListStatements statements(OWNER_EMPLOYEE_CERTIFICATIONS_FROM, "LDIP1_57");
    QList<OwnerCertifications> read;
    for (const Owner &owner : all)
        read.append(readOwner(*statements.certifications, owner, d));
    Statement heirs(HEIR_CODES);
    Statement payees(PAYEE_CODES);
    ListWriter list(*statements.insert);
    for (int i = 0; i < all.size(); ++i)
        listOwner(list, *heirs, *payees, all.at(i), read.at(i));
    for (int i = 0; i < all.size(); ++i)
        recordUnlisted(list, all.at(i), read.at(i));
    recordOtherCfs(EMPLOYEE, OTHER_CFS_EMPLOYEE_CERTIFICATIONS, c, d);
}

void listSelfEmploymentCertifications()
{
    const QString c = CODAZICORRENTE;
    const QString d = CFDCORRENTE;
    const QList<Owner> all = owners(DATABASE, c, d);
    ListStatements statements(SELF_EMPLOYMENT_CERTIFICATIONS_FROM, "LAUT_14");
    ListWriter list(*statements.insert);
    for (const Owner &owner : all)
        readCertifications(*statements.certifications, owner, d,
                           [&list](const Certification &c) { list.add(c); });
    recordOtherCfs(SELF_EMPLOYED, OTHER_CFS_SELF_EMPLOYMENT_CERTIFICATIONS, c, d);
}

void recordUnreachedSectionStLines()
{
    recordOtherCfs(SECTION_ST, OTHER_CFS_SECTION_ST_LINES, CODAZICORRENTE, CFDCORRENTE);
}

void recordHeldByCopy(const QString &c, const QString &d, bool employee, bool selfEmployed,
                      bool sectionSt)
{
    // The copy's own company codes are named by its line, which its merge or deletion clears.
    const QStringList own = declrows::companyCodes(DATABASE, c);
    // In the order a declaration's run stages its parts.
    if (sectionSt)
        recordOtherCfs(SECTION_ST, OTHER_CFS_SECTION_ST_LINES, c, d, &own);
    if (employee)
        recordOtherCfs(EMPLOYEE, OTHER_CFS_EMPLOYEE_CERTIFICATIONS, c, d, &own);
    if (selfEmployed)
        recordOtherCfs(SELF_EMPLOYED, OTHER_CFS_SELF_EMPLOYMENT_CERTIFICATIONS, c, d, &own);
}

void reportLeftOut(const QString &caption, bool summaryFollows)
{
    const QString text = leftout::sendBoxText(
        CERTIFICATIESCLUSI,
        {DICHIARAZIONIESCLUSE, DICHIARAZIONISTESSOCF, summaryFollows, FRONTESPIZISTESSOCF,
         DICHIARAZIONINONSCRITTE, PERCIPIENTIRIPETUTI, DICHIARAZIONICOPIA, CERTIFICATIDUEVOLTE});
    if (!text.isEmpty())
        platform::MsgBox(text, platform::vbInformation + platform::msgListing, caption);
}
