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
#include <numeric>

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

// A row written: what it is and where it comes from.
struct WrittenRow
{
    QString kind, item, code, company, declaration, cfd;
};
// The rows of the declaration being staged, and those of the declarations that went into files.
QList<WrittenRow> declarationRows, keptRows;

// The kinds in the order the lines name them.
int kindOrder(const QString &kind)
{
    return kind == EMPLOYEE ? 0 : kind == SELF_EMPLOYED ? 1 : 2;
}

// The code of before a correction of each declaration that a recorded copy of it keeps, mapped to
// the declaration's code now (codes as fiscalCodeKey gives them): the copy's rows and those
// written under that code are the declaration's.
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

// The places of one row written twice or more, joined where they certify the same thing.
QList<leftout::FiledTwice> filedTwice(const QList<const WrittenRow *> &rows,
                                      const QHash<QString, QString> &renamed,
                                      QHash<QString, QString> &copyOf)
{
    // One place for each declaration and company code: a declaration's own certifications of one
    // payee under one agent are one module of the file.
    QList<const WrittenRow *> places;
    QSet<QString> seen;
    for (const WrittenRow *row : rows) {
        const QString place = row->declaration + u'|' + row->company + u'|' + row->code;
        if (!seen.contains(place)) {
            seen.insert(place);
            places << row;
        }
    }
    const auto originalOf = [&copyOf](const WrittenRow *row) {
        const QString key = row->company + u'|' + row->cfd;
        auto it = copyOf.constFind(key);
        if (it == copyOf.constEnd())
            it = copyOf.insert(
                key, loadedcopy::originalOf(DATABASE, row->company, row->cfd).value_or(QString()));
        return it.value();
    };
    std::vector<int> root(size_t(places.size()));
    std::iota(root.begin(), root.end(), 0);
    const auto find = [&root](int i) {
        while (root[size_t(i)] != i)
            i = root[size_t(i)] = root[size_t(root[size_t(i)])];
        return i;
    };
    const auto canonical = [&renamed](const QString &code) { return renamed.value(code, code); };
    for (int i = 0; i < places.size(); ++i)
        for (int j = i + 1; j < places.size(); ++j) {
            const WrittenRow *a = places.at(i);
            const WrittenRow *b = places.at(j);
            const bool sameCode = canonical(a->code) == canonical(b->code);
            const QString aOf = originalOf(a), bOf = originalOf(b);
            const bool copyAndOriginal =
                (!aOf.isEmpty() && aOf.compare(b->declaration, Qt::CaseInsensitive) == 0) ||
                (!bOf.isEmpty() && bOf.compare(a->declaration, Qt::CaseInsensitive) == 0);
            if (sameCode || copyAndOriginal)
                root[size_t(find(j))] = find(i);
        }
    std::map<int, QList<const WrittenRow *>> clusters;
    for (int i = 0; i < places.size(); ++i)
        clusters[find(i)] << places.at(i);
    QList<leftout::FiledTwice> out;
    for (const auto &[at, cluster] : clusters) {
        if (cluster.size() < 2)
            continue;
        leftout::FiledTwice twice;
        twice.kind = cluster.first()->kind;
        twice.item = cluster.first()->item;
        for (const WrittenRow *row : cluster) {
            if (!twice.codes.contains(row->code))
                twice.codes << row->code;
            const QString of = originalOf(row);
            twice.places.append(
                {row->declaration, row->company,
                 of.compare(row->declaration, Qt::CaseInsensitive) == 0 ? QString() : of});
        }
        // A code of before a correction is named first, then the new one.
        twice.oldAndNew =
            twice.codes.size() == 2 && (renamed.value(twice.codes.at(0)) == twice.codes.at(1) ||
                                        renamed.value(twice.codes.at(1)) == twice.codes.at(0));
        if (twice.oldAndNew && renamed.value(twice.codes.at(1)) == twice.codes.at(0))
            twice.codes.swapItemsAt(0, 1);
        out << twice;
    }
    return out;
}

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

void noteWritten(const QString &kind, const QString &item, const QString &cfs,
                 const QString &codazi)
{
    declarationRows.append({kind, vb::Trim(item).toUpper(), fiscalCodeKey(cfs), codazi.toUpper(),
                            CODAZICORRENTE, CFDCORRENTE});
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
    // A row of one place alone is filed once, whatever the archive holds elsewhere.
    const auto placesOf = [](const QList<const WrittenRow *> &rows) {
        QSet<QString> places;
        for (const WrittenRow *row : rows)
            places.insert(row->declaration + u'|' + row->company);
        return places.size();
    };
    std::optional<QHash<QString, QString>> renamed;
    QHash<QString, QString> copyOf;
    for (const auto &[key, rows] : byItem) {
        if (placesOf(rows) < 2)
            continue;
        if (!renamed)
            renamed = oldCodes();
        for (const leftout::FiledTwice &twice : filedTwice(rows, *renamed, copyOf))
            CERTIFICATIDUEVOLTE << leftout::filedTwiceLine(twice);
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
