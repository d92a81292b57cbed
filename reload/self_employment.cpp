// The loader of the self-employment certifications: the staged slots of records H turned back
// into payees of PERCPARCELLE and rows of QUADROLAUT through the writer's maps of record H.

#include "declaration_list.h"
#include "load.h"
#include "load_statements.h"
#include "payee_counts.h"
#include "record_h_maps.h"
#include "reload_values.h"
#include "replaced_rows.h"
#include "vb.h"

#include "db/prepared.h"

#include <QMap>

namespace reload {

namespace {

// How a field of the payee block or of a certification is read back, and what it holds when the
// file does not carry it.
struct ReadBack
{
    const char *field;
    enum Rule { Cut, Exact, Date, Flag, Amount, Whole } rule;
    int width;
    const char *start;
};

constexpr ReadBack PAYEE_READ_BACK[] = {
    {"APARC_1", ReadBack::Cut, 30, ""},   {"APARC_2", ReadBack::Cut, 20, ""},
    {"APARC_3", ReadBack::Cut, 1, ""},    {"APARC_4", ReadBack::Date, 0, "00000000"},
    {"APARC_5", ReadBack::Cut, 40, ""},   {"APARC_6", ReadBack::Cut, 2, ""},
    {"APARC_7", ReadBack::Cut, 40, ""},   {"APARC_8", ReadBack::Exact, 2, ""},
    {"APARC_9", ReadBack::Exact, 2, "0"}, {"APARC_10", ReadBack::Cut, 35, ""},
    {"APARC_15", ReadBack::Flag, 0, ""},  {"APARC_16", ReadBack::Whole, 0, ""},
    {"APARC_11", ReadBack::Cut, 30, ""},  {"APARC_12", ReadBack::Cut, 40, ""},
    {"APARC_13", ReadBack::Cut, 35, ""},  {"APARC_14", ReadBack::Cut, 3, ""},
};

constexpr ReadBack CERTIFICATION_READ_BACK[] = {
    {"LAUT_1", ReadBack::Cut, 1, ""},      {"LAUT_2", ReadBack::Cut, 4, "0000"},
    {"LAUT_3", ReadBack::Flag, 0, ""},     {"LAUT_4", ReadBack::Amount, 0, "0"},
    {"LAUT_5", ReadBack::Amount, 0, "0"},  {"LAUT_6", ReadBack::Amount, 0, "0"},
    {"LAUT_7", ReadBack::Amount, 0, "0"},  {"LAUT_15", ReadBack::Amount, 0, "0"},
    {"LAUT_8", ReadBack::Amount, 0, "0"},  {"LAUT_9", ReadBack::Amount, 0, "0"},
    {"LAUT_16", ReadBack::Amount, 0, "0"}, {"LAUT_10", ReadBack::Amount, 0, "0"},
    {"LAUT_11", ReadBack::Amount, 0, "0"}, {"LAUT_12", ReadBack::Amount, 0, "0"},
    {"LAUT_13", ReadBack::Amount, 0, "0"}, {"LAUT_17", ReadBack::Amount, 0, "0"},
    {"LAUT_18", ReadBack::Amount, 0, "0"}, {"LAUT_19", ReadBack::Amount, 0, "0"},
    {"LAUT_20", ReadBack::Amount, 0, "0"}, {"LAUT_21", ReadBack::Amount, 0, "0"},
    {"LAUT_22", ReadBack::Amount, 0, "0"},
};

QString fieldOf(const Column &c)
{
    return QString::fromLatin1(c.field ? c.field : c.condField);
}

// The writer's row of a column of record H: its payee block (the payee's own code aside) and
// certification read backwards; none for a column the writer does not use.
const Column *columnOf(const QString &column)
{
    if (column == QLatin1String("001"))
        return nullptr;
    for (const Column &c : PAYEE_BLOCK)
        if (column == QLatin1String(c.column))
            return &c;
    for (const Column &c : CERTIFICATION)
        if (column == QLatin1String(c.column))
            return &c;
    return nullptr;
}

const ReadBack *readBack(const QString &field)
{
    for (const ReadBack &r : PAYEE_READ_BACK)
        if (field == QLatin1String(r.field))
            return &r;
    for (const ReadBack &r : CERTIFICATION_READ_BACK)
        if (field == QLatin1String(r.field))
            return &r;
    return nullptr;
}

QVariant written(const ReadBack &r, const QString &code, const QString &value)
{
    const QString t = vb::Trim(value);
    switch (r.rule) {
    case ReadBack::Cut:
        return vb::Trim(vb::Left(t, r.width));
    case ReadBack::Exact:
        return vb::Left(t + vb::Space(r.width), r.width);
    case ReadBack::Date:
        return t.isEmpty() ? QStringLiteral("00000000")
                           : vb::Mid(t, 5, 4) + vb::Mid(t, 3, 2) + vb::Mid(t, 1, 2);
    case ReadBack::Flag:
        return t.isEmpty() ? QStringLiteral("0") : QStringLiteral("1");
    case ReadBack::Amount:
        return fileAmount(code, t);
    case ReadBack::Whole:
        return t;
    }
    return {};
}

// A company's name, which the writer joins from its two fields (trimmed, one blank between) into
// one value, given back to the two fields: the first takes as much as it holds, up to a blank
// between two words, and the second the rest. A name that fits the two fields so comes back whole
// and is joined again as it was; a longer one keeps what the two fields hold.
std::pair<QString, QString> companyName(const QString &joined)
{
    const int first = PAYEE_READ_BACK[0].width, second = PAYEE_READ_BACK[1].width;
    const QString t = vb::Trim(joined);
    if (t.size() <= first)
        return {t, QString()};
    qsizetype at = -1;
    for (qsizetype i = first; i > 0 && at < 0; --i)
        if (t.at(i) == u' ' && t.at(i - 1) != u' ' && t.at(i + 1) != u' ')
            at = i;
    const QString head = at < 0 ? vb::Trim(t.left(first)) : t.left(at);
    const QString rest = at < 0 ? vb::Trim(t.mid(first)) : t.mid(at + 1);
    return {head, vb::Trim(vb::Left(rest, second))};
}

struct Gathered
{
    QMap<QString, QString> values; // field -> value of the file
    QMap<QString, QString> codes;  // field -> code it came with
};

class SelfEmploymentLoader
{
public:
    SelfEmploymentLoader(db::Database &database, LoadContext &context)
        : database(database), context(context), kept(loadStatements(database, context)),
          payeeLookup(kept.selfEmploymentPayeeLookup), payeeStatement(kept.selfEmploymentPayee),
          certificationStatement(kept.selfEmploymentCertification)
    {}

    void run()
    {
        progress(context, QStringLiteral("Quadro Lav.Autonomo in caricamento - "));
        const QList<StagedSlot> rows = stagedSlots(database, context, QLatin1Char('H'));
        if (rows.isEmpty())
            return;
        context.CODAZICORRENTE = context.CODAZICARICO;
        context.CFDCORRENTE = context.CFDCARICO;
        context.CFSCORRENTE = context.CFDCARICO;
        context.SWCARICATO = 1;
        QString SEQLETTO, CFPCORRENTE, CFSLETTO;
        bool open = false;
        for (const StagedSlot &row : rows) {
            context.RECORDLETTO = vb::Trim(row.campo.mid(1));
            const QString code = context.RECORDLETTO.left(8);
            if (code == QLatin1String(SELF_EMPLOYMENT_AGENT_FIELD)) {
                if (open)
                    close();
                open = false;
                const QString agent = agentOfSlot(row);
                if (agent != CFSLETTO) {
                    CFSLETTO = agent;
                    CERCA_SOSTITUTO(database, context, agent);
                }
                continue;
            }
            if (!open || val(row.seq) != val(SEQLETTO) || row.cfp != CFPCORRENTE) {
                if (open)
                    close();
                SEQLETTO = row.seq;
                gathered = Gathered();
                open = true;
            }
            CFPCORRENTE = row.cfp;
            context.CFPLETTO = row.cfp;
            const QString columnText = code.mid(5, 3);
            const Column *column = columnOf(columnText);
            const QString value = vb::Trim(vb::Mid(context.RECORDLETTO, 9));
            const auto record = [&] { return certificationRecord(context, QLatin1Char('H'), row); };
            if (!column) {
                // Columns outside the payee and the certification have no box: passed over.
                // One among them that the writer never fills would be read into some box.
                if (columnText >= QLatin1String("002") && columnText <= QLatin1String("038"))
                    refuseCode(record(), code, value);
                skipCode(context, record(), code, value);
                continue;
            }
            if (context.RECORDLETTO.size() > 8 && context.RECORDLETTO.at(8) == QLatin1Char('+'))
                refuseStrayPlus(record(), context.RECORDLETTO, column->writer);
            const QString field = fieldOf(*column);
            const ReadBack *r = readBack(field);
            if (r && r->rule == ReadBack::Amount)
                fileAmount(code, value);
            gathered.values[field] = value;
            gathered.codes[field] = code;
        }
        if (open)
            close();
        // The cover page counts payees as the suite counts them everywhere, 0 included: the
        // certifications counted before may just have been deleted.
        context.NPERCETTORI = payeecount::payees(database, payeecount::Family::SelfEmployment,
                                                 context.CODAZICARICO, context.CFDCARICO);
        AGGIORNAFRONTESPIZIO(database, context, QStringLiteral("LAUT"));
    }

private:
    bool carries(std::span<const ReadBack> table) const
    {
        for (const ReadBack &r : table) {
            const auto it = gathered.values.constFind(QString::fromLatin1(r.field));
            if (it != gathered.values.constEnd() && vb::Trim(*it) != QLatin1String(r.start))
                return true;
        }
        return false;
    }

    QVariant valueOf(const ReadBack &r) const
    {
        const QString field = QString::fromLatin1(r.field);
        return written(r, gathered.codes.value(field),
                       gathered.values.value(field, QString::fromLatin1(r.start)));
    }

    // An insert of always the same fields: prepared once for the load.
    db::Prepared &insertInto(db::Prepared &statement, const QString &table, QStringList names)
    {
        if (!statement.isPrepared()) {
            QStringList marks;
            for (qsizetype i = 0; i < names.size(); ++i) {
                marks << QStringLiteral("?");
                names[i] = QLatin1Char('"') + names[i] + QLatin1Char('"');
            }
            statement = db::Prepared(database, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                                   .arg(table, names.join(QLatin1Char(',')),
                                                        marks.join(QLatin1Char(','))));
        }
        return statement;
    }

    db::Prepared &payeeInsert()
    {
        QStringList names{QStringLiteral("CFP")};
        for (const ReadBack &r : PAYEE_READ_BACK)
            names << QString::fromLatin1(r.field);
        return insertInto(payeeStatement, QStringLiteral("PERCPARCELLE"), names);
    }

    db::Prepared &certificationInsert()
    {
        QStringList names{QStringLiteral("CODAZI"), QStringLiteral("CFD"), QStringLiteral("CFS"),
                          QStringLiteral("CFP")};
        for (const ReadBack &r : CERTIFICATION_READ_BACK)
            names << QString::fromLatin1(r.field);
        return insertInto(certificationStatement, QStringLiteral("QUADROLAUT"), names);
    }

    void close()
    {
        const QString cfp = context.CFPLETTO;
        const bool placeholder = cfp.startsWith(QLatin1String("*STRANIERO"));
        if (!placeholder)
            foreignSurname.clear(), foreignName.clear(), foreignBirth.clear();
        if (carries(PAYEE_READ_BACK)) {
            const QString key = vb::Left(vb::Trim(cfp) + vb::Space(16), 16);
            if (!payeeLookup.isPrepared())
                payeeLookup = db::Prepared(database, QStringLiteral("SELECT APARC_1, APARC_2, "
                                                                    "APARC_4 FROM PERCPARCELLE "
                                                                    "WHERE CFP = ?"));
            payeeLookup.bind(1, key);
            if (!payeeLookup.next()) {
                // A company (a numeric code) whose name came as one value, as the writer joins
                // it: its two fields are split back out of it.
                const ReadBack &name = PAYEE_READ_BACK[0], &rest = PAYEE_READ_BACK[1];
                const auto value = gathered.values.constFind(QString::fromLatin1(name.field));
                const bool joined = vb::IsNumeric(vb::Trim(cfp)) &&
                                    value != gathered.values.constEnd() &&
                                    !gathered.values.contains(QString::fromLatin1(rest.field));
                const auto [head, tail] =
                    joined ? companyName(*value) : std::pair<QString, QString>();
                db::Prepared &insert = payeeInsert();
                int pos = 1;
                insert.bind(pos++, cfp);
                for (const ReadBack &r : PAYEE_READ_BACK)
                    insert.bind(pos++, !joined       ? valueOf(r)
                                       : &r == &name ? QVariant(head)
                                       : &r == &rest ? QVariant(tail)
                                                     : valueOf(r));
                insert.execute();
                context.registeredFeePayees << key;
                if (placeholder) {
                    foreignSurname = valueOf(PAYEE_READ_BACK[0]).toString();
                    foreignName = valueOf(PAYEE_READ_BACK[1]).toString();
                    foreignBirth = valueOf(PAYEE_READ_BACK[3]).toString();
                }
            } else {
                if (placeholder) {
                    foreignSurname = db::textOf(payeeLookup.value(0));
                    foreignName = db::textOf(payeeLookup.value(1));
                    foreignBirth = db::textOf(payeeLookup.value(2));
                }
                payeeLookup.reset();
            }
        }
        if (carries(CERTIFICATION_READ_BACK)) {
            db::Prepared &insert = certificationInsert();
            int pos = 1;
            for (const QString &key :
                 {context.CODAZICORRENTE, context.CFDCORRENTE, context.CFSCORRENTE, cfp})
                insert.bind(pos++, key);
            for (const ReadBack &r : CERTIFICATION_READ_BACK)
                insert.bind(pos++, valueOf(r));
            insert.execute();
        }
        if (placeholder)
            merge(cfp);
    }

    // A payee without a fiscal code met again: its certifications join the payee of the same
    // surname, name and birth date first registered, and its new registry row goes.
    void merge(const QString &cfp)
    {
        const QVariant target = database.scalar(
            QStringLiteral("SELECT CFP FROM PERCPARCELLE WHERE trim(APARC_1) = ? AND "
                           "trim(APARC_2) = ? AND trim(APARC_4) = ? ORDER BY CFP"),
            {vb::Trim(foreignSurname), vb::Trim(foreignName), vb::Trim(foreignBirth)});
        if (!target.isValid() || target.isNull())
            return;
        const int moved = database.execute(
            QStringLiteral("UPDATE QUADROLAUT SET CFP = ? WHERE CFP = ? AND CODAZI = ? AND "
                           "CFD = ? AND CFS = ?"),
            {target, cfp, context.CODAZICORRENTE, context.CFDCORRENTE, context.CFSCORRENTE});
        if (moved > 0 && target.toString() != cfp)
            database.execute(
                QStringLiteral("DELETE FROM PERCPARCELLE WHERE trim(APARC_1) = ? AND "
                               "trim(APARC_2) = ? AND trim(APARC_4) = ? AND CFP = ?"),
                {vb::Trim(foreignSurname), vb::Trim(foreignName), vb::Trim(foreignBirth), cfp});
    }

    db::Database &database;
    LoadContext &context;
    Gathered gathered;
    QString foreignSurname, foreignName, foreignBirth;
    LoadStatements &kept;
    db::Prepared &payeeLookup, &payeeStatement, &certificationStatement;
};

} // namespace

void RICARICALAVAUT(db::Database &database, LoadContext &context)
{
    SelfEmploymentLoader(database, context).run();
}

} // namespace reload
