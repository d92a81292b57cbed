/*
 * Walks column maps into the record being built: each row's condition is tested, its value text
 * made from the source field, and the text handed to the writer the row names. writeColumns first
 * resolves the map's field names to places in the recordset, kept between calls in static caches,
 * while writeColumn and formValue read by name. Many forms also leave their result in the shared
 * VALORECAMPO, VALOREAPPOGGIO or TESTOAPPOGGIO, so the next value made overwrites it. A null
 * source costs one row; other errors travel up to runTrapped, which ends the program.
 */
#include "column_map.h"

#include "db/db_error.h"
#include "db/recordset.h"
#include "platform/dialogs.h"
#include "platform/instance.h"
#include "telematic_state.h"
#include "value_writers.h"
#include "vb.h"

#include <cmath>
#include <unordered_map>
#include <vector>

namespace {

bool isTicked(const FieldRef &field)
{
    return field.trimmedIs("1");
}

// The stored bytes of a field held as text, without the blanks around it.
bool trimmedBytes(const FieldRef &field, QByteArrayView &out)
{
    // False sends the caller to vb::Trim of the whole text: the field has no known place, or its
    // bytes cannot be had as stored text.
    if (field.index < 0 || !field.rs.fieldUtf8(field.index, out))
        return false;
    qsizetype from = 0, to = out.size();
    while (from < to && out.at(from) == ' ')
        ++from;
    while (to > from && out.at(to - 1) == ' ')
        --to;
    out = out.sliced(from, to - from);
    return true;
}

// Runs inside writeRow's try, so a condition whose read raises error 94 leaves the row out as
// well. The map's own flags are tested before the field, so a condition field is not read when the
// flag already rules the row out.
bool holds(const Column &c, const MapContext &ctx, const FieldRef &field, const FieldRef &cond)
{
    switch (c.when) {
    case When::Always:
        return true;
    case When::First:
        return ctx.first;
    case When::FirstTicked:
        return ctx.first && isTicked(cond);
    case When::NotHeir:
        return !ctx.heir;
    case When::Ticked:
        return isTicked(cond);
    case When::NotTicked:
        return !isTicked(cond);
    case When::NotZeroText:
        return !field.trimmedIs("0");
    case When::NotDoubleZero:
        return !field.trimmedIs("00");
    case When::CollabTicked:
        return ctx.collabSum && isTicked(cond);
    case When::CollabNotTicked:
        return ctx.collabSum && !isTicked(cond);
    case When::Domestic:
        return ctx.domestic;
    case When::CfpNumeric:
        return ctx.cfpNumeric;
    case When::CfpNotNumeric:
        return !ctx.cfpNumeric;
    }
    return false;
}

// `other` is read by JoinedName alone, so the other forms may come with a null name in it.
QString valueOf(const FieldRef &field, Form form, int width, const FieldRef &other)
{
    switch (form) {
    case Form::Amount:
        CALCIMPORTI(field.number(), width);
        return VALORECAMPO;
    case Form::Rounded:
        // Halves go upwards, also below zero: 2.5 gives 3 and -2.5 gives -2.
        CALCIMPORTI(std::floor(field.number() + 0.5), width);
        return VALORECAMPO;
    case Form::Leading:
        VALOREAPPOGGIO = leadingVal(field.text());
        return plainNumber(VALOREAPPOGGIO);
    case Form::Count:
        VALOREAPPOGGIO = field.number();
        return plainNumber(VALOREAPPOGGIO);
    case Form::Date: {
        const QString t = field.text();
        // Mid counts from 1: "20240131" gives "31" + "01" + "2024", that is "31012024".
        TESTOAPPOGGIO = vb::Mid(t, 7, 2) + vb::Mid(t, 5, 2) + vb::Mid(t, 1, 4);
        return TESTOAPPOGGIO;
    }
    case Form::DayMonth: {
        const QString t = field.text();
        TESTOAPPOGGIO = vb::Mid(t, 3, 2) + vb::Mid(t, 1, 2);
        return TESTOAPPOGGIO;
    }
    case Form::MonthYear: {
        const QString t = field.text();
        // "202401" gives "012024".
        TESTOAPPOGGIO = vb::Mid(t, 5, 2) + vb::Mid(t, 1, 4);
        return TESTOAPPOGGIO;
    }
    case Form::Text: {
        const QString t = field.trimmed();
        return width > 0 ? vb::Left(t, width) : t;
    }
    case Form::LastDigit:
        // The "0" in front makes an empty field give "0" instead of an empty text; "12" gives "2".
        return vb::Right(QStringLiteral("0") + field.trimmed(), 1);
    case Form::One:
        return QStringLiteral("1");
    case Form::TwoDigits:
        // "5" becomes "005" and gives "05"; an empty field gives "00", and "123" loses its first
        // digit.
        return vb::Right(QStringLiteral("00") + field.trimmed(), 2);
    case Form::AsStored:
        return field.text();
    case Form::Months: {
        // The entry window stores "0" for a ticked month; the record wants "1" for it.
        const QString stored = field.text();
        // The result has 12 characters whatever the stored length: positions past its end count as
        // not ticked, so "001" gives "110000000000".
        QString months;
        for (int i = 0; i < 12; ++i)
            months += i < stored.size() && stored.at(i) == QLatin1Char('0') ? QLatin1Char('1')
                                                                            : QLatin1Char('0');
        TESTOAPPOGGIO = months;
        return months;
    }
    case Form::JoinedName:
        return field.trimmed() + QStringLiteral(" ") + other.trimmed();
    }
    return {};
}

void writeRow(const Column &c, MapContext &ctx, const FieldRef &field, const FieldRef &cond,
              const QString &column)
{
    // Condition, value and writer share this try, so a null met in any of them drops this row and
    // the walk goes on with the next.
    try {
        if (!holds(c, ctx, field, cond))
            return;
        // An amount goes to its writer without the texts of one the writer leaves out.
        if (c.form == Form::Amount || c.form == Form::Rounded) {
            // This branch bypasses valueOf, which has the same rounding for formValue: a change to
            // one belongs in the other.
            const double amount = field.number();
            writeAmount(c.writer, ctx.row, column,
                        c.form == Form::Rounded ? std::floor(amount + 0.5) : amount, c.width);
            return;
        }
        // The condition field doubles as the second name of a JoinedName row.
        QString value = valueOf(field, c.form, c.width, cond);
        c.writer(ctx.row, column, value);
    } catch (const db::DbError &e) {
        if (e.number() != db::ErrInvalidUseOfNull)
            throw;
    }
}

// The place of a field in a recordset, or -1 to read it by name: a field the recordset lacks
// raises its error only when a row reads it.
int placeOf(const db::Recordset &rs, const char *field)
{
    if (!field)
        return -1;
    try {
        return rs.fieldIndex(field);
    } catch (const db::DbError &) {
        return -1;
    }
}

struct Places
{
    QStringList layout; // the recordset's fields when the places were found
    std::vector<int> places;
};

// What a map needs of its walks: the names its rows read (fields, then the fields of their
// conditions) and its column codes as strings, made once (every certification writes them all).
struct MapNames
{
    std::vector<const char *> names;
    std::vector<QString> columns;
};

// Maps are known by the address of their first row, so a map passed here must outlive the
// program's walks and not change in place.
const MapNames &namesOf(std::span<const Column> map)
{
    // Node-based, so a map's entry stays where it is while others are added.
    static std::unordered_map<const Column *, MapNames> known;
    MapNames &names = known[map.data()];
    // Filled once and then left alone: fieldPlaces knows the names by the address of this vector's
    // data, which further insertions could move.
    if (names.columns.size() != map.size()) {
        names = MapNames();
        for (const Column &c : map) {
            names.names.push_back(c.field);
            names.columns.push_back(QString::fromLatin1(c.column));
        }
        // A second pass puts the conditions after the fields: in a map of 3 rows, counted from 0,
        // the condition of row 1 lies at 3 + 1 = 4, where writeColumns looks for it.
        for (const Column &c : map)
            names.names.push_back(c.condField);
    }
    return names;
}

} // namespace

QVariant FieldRef::value() const
{
    return index >= 0 ? rs.fieldValue(index) : rs.value(name);
}

QString FieldRef::text() const
{
    return index >= 0 ? rs.fieldText(index) : rs.text(name);
}

double FieldRef::number() const
{
    return index >= 0 ? rs.fieldNumber(index) : rs.number(name);
}

QString FieldRef::trimmed() const
{
    QByteArrayView bytes;
    if (!trimmedBytes(*this, bytes))
        return vb::Trim(text());
    // An empty text stays an empty text, not a null one.
    return QString::fromUtf8(bytes.isEmpty() ? "" : bytes.data(), bytes.size());
}

bool FieldRef::trimmedIs(const char *ascii) const
{
    QByteArrayView bytes;
    if (!trimmedBytes(*this, bytes))
        return vb::Trim(text()) == QLatin1String(ascii);
    // Compares whole contents, so "01" does not match "1".
    return bytes == QByteArrayView(ascii);
}

const std::vector<int> &fieldPlaces(std::span<const char *const> names, const db::Recordset &rs)
{
    static std::unordered_map<const char *const *, Places> known;
    Places &p = known[names.data()];
    QStringList layout;
    try {
        layout = rs.fieldNames();
    } catch (const db::DbError &) {
        // Nothing to walk over: every read by name raises what it raises.
        p.layout.clear();
        // With the layout left empty the next call cannot match it, and searches the names again.
        p.places.assign(names.size(), -1);
        return p.places;
    }
    // The list the places were found in is held here, so an unchanged one is the same list.
    const bool same = p.places.size() == names.size() && !p.layout.isEmpty() &&
                      (layout.constData() == p.layout.constData() || layout == p.layout);
    // Kept even when merely equal to the old list, so that the next call can match by pointer
    // without comparing names.
    p.layout = layout;
    if (!same) {
        p.places.clear();
        for (const char *name : names)
            p.places.push_back(placeOf(rs, name));
    }
    return p.places;
}

// Blanks, tabs and line feeds are skipped even between digits, and the first other character ends
// the number: "-12 3A4" gives -123. A sign counts only before the first digit, and a second sign
// ends the reading.
double leadingVal(const QString &text)
{
    unsigned long long digits = 0;
    int count = 0;
    bool negative = false;
    bool started = false;
    for (QChar c : text) {
        if (c == u' ' || c == u'\t' || c == u'\n')
            continue;
        if (!started && (c == u'+' || c == u'-')) {
            negative = c == u'-';
            started = true;
        } else if (c.unicode() >= '0' && c.unicode() <= '9') {
            // Leading zeros count towards the 15 too; the sixteenth digit hands the whole text to
            // vb::Val.
            if (++count > 15)
                return vb::Val(text);
            digits = digits * 10 + (c.unicode() - '0');
            started = true;
        } else if (c == u'.') {
            return vb::Val(text);
        } else {
            break;
        }
    }
    // Keeps "-0" from giving a negative zero; a text without digits ends here too.
    if (digits == 0)
        return 0;
    return negative ? -double(digits) : double(digits);
}

QString plainNumber(double value)
{
    // Below 1e15 a whole double converts to qint64 exactly; larger values and fractions go through
    // CStr.
    if (value == std::floor(value) && std::fabs(value) < 1e15)
        return QString::number(qint64(value));
    return vb::Trim(vb::CStr(value));
}

bool ticked(db::Recordset &rs, const char *field)
{
    return isTicked(FieldRef{rs, field});
}

// Unlike a map row, a null field is not passed over here: its error reaches the caller.
QString formValue(db::Recordset &rs, const char *field, Form form, int width,
                  const char *otherField)
{
    return valueOf(FieldRef{rs, field}, form, width, FieldRef{rs, otherField});
}

void writeColumn(const Column &c, MapContext &ctx)
{
    writeRow(c, ctx, FieldRef{*ctx.rs, c.field}, FieldRef{*ctx.rs, c.condField},
             QString::fromLatin1(c.column));
}

void writeColumns(std::span<const Column> map, MapContext &context)
{
    const MapNames &names = namesOf(map);
    const std::vector<int> &places = fieldPlaces(names.names, *context.rs);
    const size_t rows = map.size();
    for (size_t i = 0; i < rows; ++i) {
        const Column &c = map[i];
        writeRow(c, context, FieldRef{*context.rs, c.field, places[i]},
                 FieldRef{*context.rs, c.condField, places[rows + i]}, names.columns[i]);
    }
}

// Error 94 caught here has already cut `body` short, so whatever followed the failing read is not
// done, whereas in writeRow it costs a single row.
void runTrapped(const QString &step, void (*body)())
{
    auto report = [&step](int number, const QString &description) {
        platform::MsgBox(QString::number(number) + QStringLiteral(" ") + description +
                             platform::CR + step,
                         platform::vbCritical, CAPTIONSUPMAGNE);
        platform::endProgram(1);
    };
    try {
        body();
    } catch (const db::DbError &e) {
        if (e.number() != db::ErrInvalidUseOfNull)
            report(e.number(), e.description());
    } catch (const vb::VbError &e) {
        report(e.number(), e.description());
    } catch (const std::exception &e) {
        // A standard exception carries no number of its own, so it is shown under 5.
        report(5, QString::fromUtf8(e.what()));
    }
}
