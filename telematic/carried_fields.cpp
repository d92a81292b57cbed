#include "carried_fields.h"

#include "db/database.h"
#include "db/recordset.h"
#include "declaration_rows.h"
#include "record_g_maps.h"
#include "record_h_maps.h"
#include "section_maps.h"

#include <span>

namespace carried {

namespace {

// How a box is compared, as the file carries it: an amount to the cent; a number a numeric
// writer turns into digits (leading zeros, an empty box and zero alike, a text that is no number
// not carried); a tick; a text trimmed and without regard to case.
enum class Kind { Amount, Number, Tick, Text };

bool textWriter(ValueWriter writer)
{
    return writer == SCRIVICAMPOTESTO || writer == SCRIVICAMPOALFA || writer == SCRIVICAMPOCF;
}

struct Field
{
    QString name;
    Kind kind;
};

void addField(QList<Field> &fields, const QString &name, Kind kind)
{
    for (const Field &f : std::as_const(fields))
        if (f.name == name)
            return;
    fields.append({name, kind});
}

// A map's rows as fields: a box written as "1" stands for the tick it reads.
void addColumns(QList<Field> &fields, std::span<const Column> map)
{
    for (const Column &c : map) {
        if (c.form == Form::One) {
            if (c.condField)
                addField(fields, QString::fromLatin1(c.condField), Kind::Tick);
            continue;
        }
        if (!c.field)
            continue;
        addField(fields, QString::fromLatin1(c.field),
                 c.form == Form::Amount || c.form == Form::Rounded ? Kind::Amount
                 : textWriter(c.writer)                            ? Kind::Text
                                                                   : Kind::Number);
    }
}

QList<Field> fieldList(const QString &table)
{
    QList<Field> fields;
    if (table == QLatin1String("QUADROLDIP1")) {
        using namespace record_g;
        addColumns(fields, DB_FIRST_PART);
        addColumns(fields, DB_SECOND_PART);
        for (const std::span<const Column> block :
             {std::span<const Column>(DC_SOCIAL_SECURITY),
              std::span<const Column>(DC_COLLABORATIONS), std::span<const Column>(DC_INPDAP),
              std::span<const Column>(DC_IPOST_INAIL), std::span<const Column>(DC_CLOSING)})
            addColumns(fields, block);
        for (const DdColumn &c : DD_COLUMNS) {
            // Worked out from three amounts compared on their own.
            if (c.kind == Dd::BelowOne)
                continue;
            const bool text =
                c.kind == Dd::Text || c.kind == Dd::GroupText || c.kind == Dd::TaxCode;
            addField(fields, QStringLiteral("LDIP4_%1").arg(c.source),
                     c.kind == Dd::Amount ? Kind::Amount
                     : c.kind == Dd::Box  ? Kind::Tick
                     : text               ? Kind::Text
                                          : Kind::Number);
        }
    } else if (table == QLatin1String("QUADROLAUT")) {
        addColumns(fields, CERTIFICATION);
    } else if (table == QLatin1String("QUADROST")) {
        addColumns(fields, ST_LINE);
    }
    return fields;
}

// The table a field of an employee's certification is stored in, by its name.
QString tableOf(const QString &table, const QString &field)
{
    if (table != QLatin1String("QUADROLDIP1"))
        return table;
    return QStringLiteral("QUADROLDIP") + field.mid(4, 1);
}

Box boxOf(const Field &f, const QVariant &value)
{
    Box box{f.name, {}, {}};
    const QString text = value.isNull() ? QString() : value.toString().trimmed();
    switch (f.kind) {
    case Kind::Amount: {
        const std::optional<double> amount = declrows::amountOf(value);
        box.shown = declrows::amountText(value);
        box.same = amount           ? QString::number(std::llround(*amount * 100))
                   : text.isEmpty() ? QStringLiteral("0")
                                    : text;
        break;
    }
    case Kind::Number: {
        const std::optional<double> number = declrows::amountOf(value);
        box.shown = text.isEmpty() ? QStringLiteral("-") : text;
        box.same = QString::number(number.value_or(0.0), 'g', 15);
        break;
    }
    case Kind::Tick:
        box.same = text == QLatin1String("1") ? QStringLiteral("1") : QStringLiteral("0");
        box.shown = box.same == QLatin1String("1") ? QStringLiteral("si'") : QStringLiteral("no");
        break;
    case Kind::Text:
        box.shown = text.isEmpty() ? QStringLiteral("-") : text;
        box.same = text.toUpper();
        break;
    }
    return box;
}

} // namespace

QList<QString> fieldsOf(const QString &table)
{
    QList<QString> names;
    for (const Field &f : fieldList(table))
        names << f.name;
    return names;
}

QList<Box> boxesOf(db::Database &database, const QString &table, const QString &codazi,
                   const QString &cfd, const QString &cfs, qint64 seq)
{
    const QList<Field> fields = fieldList(table);
    QList<Box> boxes;
    if (fields.isEmpty())
        return boxes;
    // Each part's row once, by the key its parts share.
    QHash<QString, QVariantMap> parts;
    for (const Field &f : fields) {
        const QString part = tableOf(table, f.name);
        if (!parts.contains(part)) {
            QVariantMap values;
            // Table names come from the maps' own field names, never from input.
            db::Recordset rs = database.openQuery(
                QStringLiteral("SELECT * FROM %1 WHERE CODAZI = ? AND CFD = ? AND CFS = ? AND SEQ "
                               "= ?")
                    .arg(part),
                {codazi, cfd, cfs, seq});
            if (!rs.eof())
                for (const Field &g : fields)
                    if (tableOf(table, g.name) == part)
                        values.insert(g.name, rs.value(g.name));
            rs.close();
            parts.insert(part, values);
        }
        boxes << boxOf(f, parts.value(part).value(f.name));
    }
    return boxes;
}

} // namespace carried
