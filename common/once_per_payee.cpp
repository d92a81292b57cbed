#include "once_per_payee.h"

#include "db/database.h"
#include "db/prepared.h"
#include "db/recordset.h"
#include "left_out.h"
#include "platform/dialogs.h"
#include "vb.h"
#include "work_list_queries.h"

#include <QHash>
#include <optional>
#include <vector>

namespace onceperpayee {

namespace {

using worklistsql::Owner;

// A certification the writer's walk takes, in the file's order.
struct Listed
{
    QString codazi, cfs;
    QVariant cfp, seq; // as the certification's key holds them
};

// The certifications of one payee module of records G.
struct Module
{
    // The payee's code as its registry holds it.
    QString payee;
    QList<Listed> rows;
};

// Whether any payee has two certifications or more under one agent's fiscal code among the
// declaration's owners: only then can a module hold more than one, and the walk is worth making.
bool anyPayeeTwice(db::Database &database, const QList<Owner> &owners, const QString &cfd)
{
    QString sql = QStringLiteral("SELECT 1 FROM QUADROLDIP1 WHERE CFD = ? AND (");
    QVariantList params{cfd};
    for (qsizetype i = 0; i < owners.size(); ++i) {
        if (i > 0)
            sql += QStringLiteral(" OR ");
        sql += QStringLiteral("(CODAZI = ? AND CFS = ?)");
        params << owners.at(i).codazi << owners.at(i).cfs;
    }
    sql += QStringLiteral(") GROUP BY CFP, trim(CFS) COLLATE NOCASE HAVING COUNT(*) > 1 LIMIT 1");
    return !database.scalar(sql, params).isNull();
}

// A certification of an owner as its query reads it, with whether the walk writes it: a
// certification lacking one of its four rows is passed over and starts no module.
struct Read
{
    QVariant cfp, seq;
    bool complete;
};

const QString HAS_PART = QStringLiteral(
    "EXISTS (SELECT 1 FROM %1 p WHERE p.CODAZI = QUADROLDIP1.CODAZI AND p.CFD = QUADROLDIP1.CFD "
    "AND p.CFS = QUADROLDIP1.CFS AND p.CFP = QUADROLDIP1.CFP AND p.SEQ = QUADROLDIP1.SEQ)");

// The modules of the declaration's G records, as the writer's walk forms them: owner after owner,
// each owner's payees by code with their heirs after them, each payee's certifications in order;
// a module goes on while the certifications written keep the same payee code and the same agent
// fiscal code.
QList<Module> modules(db::Database &database, const QList<Owner> &owners, const QString &cfd)
{
    db::Prepared certifications(
        database, QStringLiteral("SELECT CFP, SEQ, ") + HAS_PART.arg(QLatin1String("QUADROLDIP2")) +
                      QStringLiteral(" AND ") + HAS_PART.arg(QLatin1String("QUADROLDIP3")) +
                      QStringLiteral(" AND ") + HAS_PART.arg(QLatin1String("QUADROLDIP4")) +
                      worklistsql::OWNER_EMPLOYEE_CERTIFICATIONS_FROM);
    db::Prepared payees(database, worklistsql::PAYEE_CODES);
    db::Prepared heirs(database, worklistsql::HEIR_CODES);
    QList<Module> out;
    worklistsql::Modules walk;
    for (const Owner &owner : owners) {
        QHash<QString, QList<Read>> byPayee;
        certifications.bind(1, owner.codazi);
        certifications.bind(2, cfd);
        certifications.bind(3, owner.cfs);
        while (certifications.next()) {
            const QVariant cfp = certifications.value(0);
            byPayee[db::foldedNoCase(db::textOf(cfp))].append(
                {cfp, certifications.value(1), certifications.integer(2) != 0});
        }
        worklistsql::walkPayees(payees, heirs, owner.codazi, [&](const QString &payee) {
            for (const Read &r : byPayee.value(db::foldedNoCase(payee))) {
                if (!r.complete)
                    continue;
                if (walk.opens(payee, owner.cfs))
                    out.append({payee, {}});
                out.last().rows.append({owner.codazi, owner.cfs, r.cfp, r.seq});
            }
        });
    }
    return out;
}

// The fields of FIRST_ONLY of one table, in its order, and the statement that reads them from one
// certification.
struct TableRead
{
    std::vector<const Field *> fields;
    db::Prepared query;

    TableRead(db::Database &database, const char *table)
    {
        QStringList names;
        for (const Field &f : FIRST_ONLY) {
            if (qstrcmp(f.table, table) != 0)
                continue;
            fields.push_back(&f);
            names << QString::fromLatin1(f.field);
        }
        query =
            db::Prepared(database, QStringLiteral("SELECT ") + names.join(QStringLiteral(", ")) +
                                       QStringLiteral(" FROM ") + QLatin1String(table) +
                                       QStringLiteral(" WHERE CODAZI = ? AND CFD = ? AND CFS = "
                                                      "? AND CFP = ? AND SEQ = ?"));
    }

    // The certification's fields, by FIRST_ONLY's entry; none when it has no row here.
    void read(const Listed &row, const QString &cfd, QHash<const Field *, QVariant> &values)
    {
        query.bind(1, row.codazi);
        query.bind(2, cfd);
        query.bind(3, row.cfs);
        query.bind(4, row.cfp);
        query.bind(5, row.seq);
        if (query.next())
            for (size_t i = 0; i < fields.size(); ++i)
                values.insert(fields[i], query.value(int(i)));
        query.reset();
    }
};

// What the later certifications hold in one field: amounts added up, other values listed once.
struct Held
{
    bool any = false;
    double sum = 0;
    QStringList values;
};

QString amountText(double amount)
{
    return QString::number(amount, 'f', 2).replace(u'.', u',');
}

// An amount as the file's writer would read it: a text that is no number reads as nothing.
double amountOf(const QVariant &value)
{
    if (value.typeId() == QMetaType::QString)
        return vb::IsNumeric(value.toString()) ? vb::CDbl(value.toString()) : 0;
    return value.toDouble();
}

void hold(const Field &f, const QVariant &value, Held &h)
{
    if (value.isNull())
        return;
    // A day count stored as a number reads as its digits, not as a real's text.
    const QString text = vb::Trim(db::textOf(value));
    // Whether the field holds a value the file writes; an amount is added up, the rest are kept
    // as they read.
    bool holds = false;
    switch (f.kind) {
    case Kind::Amount: {
        const double amount = amountOf(value);
        if (amount == 0)
            return;
        h.sum += amount;
        h.any = true;
        return;
    }
    case Kind::Tick:
        if (text != QLatin1String("1"))
            return;
        h.any = true;
        return;
    case Kind::Number:
        holds = vb::Val(text) != 0;
        break;
    case Kind::Text:
        holds = !text.isEmpty();
        break;
    case Kind::TaxCode:
        holds = text.size() > 10;
        break;
    case Kind::DayMonth:
        // Read as the writer reads it, day before month.
        holds = vb::Val(vb::Mid(text, 3, 2) + vb::Mid(text, 1, 2)) != 0;
        break;
    }
    if (!holds)
        return;
    if (!h.values.contains(text))
        h.values << text;
    h.any = true;
}

QString fit(const QString &text, int width)
{
    return text.leftJustified(width, u' ', true);
}

} // namespace

struct Gatherer::State
{
    QString codazi, cfd;
    bool open = false;
    Payee current;
    QHash<const Field *, Held> held;
    QList<Payee> found;

    void close()
    {
        if (!open)
            return;
        open = false;
        for (const Field &f : FIRST_ONLY) {
            const Held h = held.value(&f);
            if (!h.any)
                continue;
            const QString caption = QString::fromUtf8(f.caption);
            current.notCarried.append(
                {caption, f.kind == Kind::Amount ? amountText(h.sum) : h.values.join(u'/')});
        }
        if (!current.notCarried.isEmpty())
            found.append(current);
        held.clear();
    }
};

Gatherer::Gatherer(const QString &codazi, const QString &cfd) : state(std::make_unique<State>())
{
    state->codazi = codazi;
    state->cfd = vb::Trim(cfd);
}

Gatherer::~Gatherer() = default;

void Gatherer::certification(const QString &payee, const QString &company, bool opens,
                             const std::function<QVariant(const Field &)> &value)
{
    State &s = *state;
    if (opens || !s.open) {
        s.close();
        s.open = true;
        s.current = {s.codazi, s.cfd, vb::Trim(payee), {company}, {}};
        return;
    }
    s.current.companies << company;
    for (const Field &f : FIRST_ONLY)
        hold(f, value(f), s.held[&f]);
}

QList<Payee> Gatherer::payees()
{
    state->close();
    return state->found;
}

QList<Payee> find(db::Database &database, const QString &codazi, const QString &cfd)
{
    const QString d = vb::Trim(cfd).leftJustified(16, u' ');
    const QList<Owner> owners = worklistsql::owners(database, codazi, d);
    if (!anyPayeeTwice(database, owners, d))
        return {};
    Gatherer gatherer(codazi, cfd);
    std::optional<TableRead> first, dd;
    QHash<const Field *, QVariant> values;
    const auto valueOf = [&values](const Field &f) { return values.value(&f); };
    for (const Module &m : modules(database, owners, d)) {
        // A module of one certification has nothing left out: no need to read it.
        if (m.rows.size() < 2)
            continue;
        if (!first) {
            first.emplace(database, "QUADROLDIP1");
            dd.emplace(database, "QUADROLDIP4");
        }
        for (qsizetype i = 0; i < m.rows.size(); ++i) {
            values.clear();
            if (i > 0) {
                first->read(m.rows.at(i), d, values);
                dd->read(m.rows.at(i), d, values);
            }
            gatherer.certification(m.payee, m.rows.at(i).codazi, i == 0, valueOf);
        }
    }
    return gatherer.payees();
}

QString line(const Payee &payee)
{
    QStringList companies;
    for (const QString &c : payee.companies)
        if (!companies.contains(c))
            companies << c;
    QStringList figures;
    for (const Figure &f : payee.notCarried)
        figures << (f.value.isEmpty() ? f.caption : f.caption + u' ' + f.value);
    return worklistsql::declarationHead(payee.codazi, payee.cfd, worklistsql::EMPLOYEE) + u' ' +
           fit(payee.cfp, 16) + u' ' + QString::number(payee.companies.size()) +
           QStringLiteral(" certificazioni") +
           (companies == QStringList{payee.codazi}
                ? QString()
                : QStringLiteral(" (ditte ") + companies.join(QStringLiteral(", ")) + u')') +
           QStringLiteral("; non inseriti nel file: ") + figures.join(QStringLiteral(", "));
}

QStringList lines(db::Database &database, const QString &codazi, const QString &cfd)
{
    QStringList out;
    for (const Payee &p : find(database, codazi, cfd))
        out << line(p);
    return out;
}

QString boxHeading()
{
    return QStringLiteral("I seguenti percipienti hanno piu' certificazioni nella stessa "
                          "dichiarazione: il file telematico porta gli importi che la "
                          "dichiarazione indica una sola volta per percipiente (reddito, "
                          "ritenute, giorni e gli altri) solo dalla prima certificazione, e non "
                          "quelli delle altre, indicati nella riga:");
}

QString summaryHeading()
{
    return QStringLiteral("Percipienti con piu' certificazioni (importi non inseriti nei file):");
}

QString advice(bool afterRun)
{
    // The certifications' program, as the main menu names it.
    const QString program = u'\'' + leftout::menuItems().at(2) + u'\'';
    return QStringLiteral("Piu' certificazioni dello stesso percipiente: riunirle in una sola "
                          "con ") +
           program +
           QStringLiteral(", riportando in una di esse gli importi delle altre e cancellando "
                          "queste (ciascuna nella ditta indicata nella riga, se diversa da quella "
                          "della dichiarazione); poi ") +
           (afterRun ? QStringLiteral("ripetere la generazione.")
                     : QStringLiteral("generare il file telematico."));
}

QString notice(const QStringList &lines)
{
    using platform::CR;
    if (lines.isEmpty())
        return {};
    return boxHeading() + CR + CR + lines.join(CR) + CR + CR + advice(false);
}

} // namespace onceperpayee
