// The loader of the employee certifications: the staged slots of records G gathered one
// certification at a time by their keys, then stored as a payee of PERCETTORI (new payees only)
// and one row in each of QUADROLDIP1 to QUADROLDIP4, the fields read back through the writer's
// maps of record G.

#include "employee.h"

#include "declaration_parts.h"
#include "load.h"
#include "load_statements.h"
#include "masks.h"
#include "payee_counts.h"
#include "record_g_maps.h"
#include "reload_values.h"
#include "replaced_rows.h"
#include "vb.h"

#include "db/prepared.h"

#include <QHash>
#include <QSet>
#include <algorithm>

#include <cstring>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

namespace reload {

namespace {

// ---- the table of keys --------------------------------------------------------------------------

enum class Into : unsigned char {
    Da,    // CERTDA, element = column
    Db1,   // CERTDB1, element = column
    DbA07, // CERTDBA07
    DbA10, // CERTDBA10
    Db2,   // CERTDB2, element = column
    Db2A,  // CERTDB2 pair element, part A in characters 1-2
    Db2B,  // CERTDB2 pair element, part B in characters 3-4
    Dc,    // CERTDC, element = column
    DcA22, // CERTDC 22, character 1
    DcB22, // CERTDC 22, character 2
    DcA36, // CERTDC 36, characters 1-2
    DcB36, // CERTDC 36, characters 3-4
    DcC36, // CERTDC 36, characters 5-10
    Dd,    // CERTDD, element = column
};

// Keys are compared as texts: a range "DB095" to "DB111" takes DB095 to DB099 and DB100 to
// DB111. The first matching row wins.
struct KeyRange
{
    const char *from;
    const char *to;
    Into into;
};

constexpr KeyRange KEYS[] = {
    {"DA002", "DA016", Into::Da},    {"DB001", "DB068", Into::Db1},
    {"DBA07", "DBA07", Into::DbA07}, {"DBA10", "DBA10", Into::DbA10},
    {"DB069", "DB079", Into::Db2},   {"DB083", "DB091", Into::Db2},
    {"DB095", "DB111", Into::Db2},   {"DB115", "DB130", Into::Db2},
    {"DB133", "DB139", Into::Db2},   {"DB141", "DB183", Into::Db2},
    {"DBA80", "DBA82", Into::Db2A},  {"DBA92", "DBA94", Into::Db2A},
    {"DBA12", "DBA14", Into::Db2A},  {"DBA31", "DBA32", Into::Db2A},
    {"DBA40", "DBA40", Into::Db2A},  {"DBB80", "DBB82", Into::Db2B},
    {"DBB92", "DBB94", Into::Db2B},  {"DBB12", "DBB14", Into::Db2B},
    {"DBB31", "DBB32", Into::Db2B},  {"DBB40", "DBB40", Into::Db2B},
    {"DC001", "DC021", Into::Dc},    {"DC023", "DC035", Into::Dc},
    {"DC037", "DC084", Into::Dc},    {"DCA22", "DCA22", Into::DcA22},
    {"DCB22", "DCB22", Into::DcB22}, {"DCA36", "DCA36", Into::DcA36},
    {"DCB36", "DCB36", Into::DcB36}, {"DCC36", "DCC36", Into::DcC36},
    {"DD001", "DD073", Into::Dd},
};

// The boxes read in parts (the lettered keys above), as their keys read written whole in digits.
constexpr KeyRange JOINED_IN_DIGITS[] = {
    {"DB080", "DB082", Into::Db2}, {"DB092", "DB094", Into::Db2}, {"DB112", "DB114", Into::Db2},
    {"DB131", "DB132", Into::Db2}, {"DB140", "DB140", Into::Db2}, {"DC022", "DC022", Into::Dc},
    {"DC036", "DC036", Into::Dc},
};

// The joined element of a pair of quadro DB: "A80" is element 80, "A12" element 112.
int pairElement(const QString &column)
{
    const int n = int(vb::Val(column.mid(1)));
    return n >= 80 ? n : 100 + n;
}

// One part of a joined box: the box's empty width first, then the part in its places.
void putPart(QString &element, const QString &empty, int at, const QString &part)
{
    if (element.isEmpty())
        element = empty;
    element.replace(at, part.size(), part);
}

// Puts a value into the element its column names; false when the column is not a number of three
// digits naming an element, such as a lettered column that slips into a range as a text: the
// value then has no box, rather than the box its leading digits would name.
template <std::size_t N>
bool putElement(std::array<QString, N> &array, QStringView column, const QString &value)
{
    if (!digitColumn(column))
        return false;
    const double n = val(column);
    if (n < 1 || n >= double(N))
        return false;
    array[std::size_t(n)] = value;
    return true;
}

// ---- the read-back rules ------------------------------------------------------------------------

enum class Rule : unsigned char {
    Amount,       // the number, only when the value is not empty
    Text,         // the trimmed value
    Year,         // last four of "0000" + value
    Flag,         // "1" when the value is exactly "1", else "0"
    FlagByNumber, // "1" when the value reads as a number other than 0
    DateWhenSet,  // "00000000", or ddmmyyyy turned yyyymmdd when the value is not empty
    DateByNumber, // as DateWhenSet, but only when the value reads as a number other than 0
    DayMonth,     // "0000", or the two halves exchanged when the value reads as a number
    MonthString,  // twelve "1" when absent, else twelve "0" or each position inverted
    NumericCheck, // the number of a numeric text, else 0
    Pair,         // "00", or two characters of the joined element
    Piece,        // characters of the joined element as they stand
    TwoDigits,    // last two of "00" + value
    Constant,     // the text given
};

QVariant readBack(Rule rule, const QString &code, const QString &raw, int from = 0, int len = 0)
{
    const QString v = vb::Trim(raw);
    switch (rule) {
    case Rule::Amount:
        return v.isEmpty() ? QVariant() : QVariant(fileAmount(code, v));
    case Rule::Text:
        return v;
    case Rule::Year:
        return vb::Right(QStringLiteral("0000") + v, 4);
    case Rule::Flag:
        return v == QLatin1String("1") ? QStringLiteral("1") : QStringLiteral("0");
    case Rule::FlagByNumber:
        return val(v) != 0 ? QStringLiteral("1") : QStringLiteral("0");
    case Rule::DateWhenSet:
    case Rule::DateByNumber: {
        const bool set = rule == Rule::DateWhenSet ? !v.isEmpty() : val(v) != 0;
        return set ? vb::Mid(v, 5, 4) + vb::Mid(v, 3, 2) + vb::Mid(v, 1, 2)
                   : QStringLiteral("00000000");
    }
    case Rule::DayMonth:
        return val(v) == 0 ? QStringLiteral("0000") : vb::Mid(v, 3, 2) + vb::Mid(v, 1, 2);
    case Rule::MonthString: {
        // The writer leaves the column out when no month is ticked: the entry window stores that
        // as twelve "1", and so does an absent column here (unless the box for all months says
        // why it is absent), so that the certification is written again as it was.
        if (v.isEmpty())
            return QString(12, QLatin1Char('1'));
        QString months(12, QLatin1Char('0'));
        if (val(v) != 0) {
            // Characters past the twelfth have no month to stand for.
            for (qsizetype i = 0; i < v.size() && i < 12; ++i)
                months[i] = v[i] == QLatin1Char('0') ? QLatin1Char('1') : QLatin1Char('0');
        }
        return months;
    }
    case Rule::NumericCheck: {
        const QVariant n = VALORENUMERICO(v);
        const QString t = vb::Trim(vb::CStr(n));
        return vb::IsNumeric(t) ? QVariant(vb::CDbl(t)) : QVariant(0);
    }
    case Rule::Pair:
        return raw.isEmpty() ? QStringLiteral("00") : raw.mid(from, len);
    case Rule::Piece:
        return raw.mid(from, len);
    case Rule::TwoDigits:
        return vb::Right(QStringLiteral("00") + v, 2);
    case Rule::Constant:
        return raw;
    }
    return {};
}

// How the reload reads back a row of the writer's maps of quadri DB and DC.
Rule ruleOf(const Column &c)
{
    switch (c.form) {
    case Form::Amount:
    case Form::Rounded:
    case Form::AsStored:
        return Rule::Amount;
    case Form::One:
        return Rule::Flag;
    case Form::Leading:
        return c.writer == SCRIVICAMPONUM4 ? Rule::Year : Rule::Text;
    case Form::Date:
        return Rule::DateWhenSet;
    case Form::DayMonth:
        return Rule::DayMonth;
    case Form::Months:
        return Rule::MonthString;
    case Form::Count:
        return Rule::NumericCheck;
    case Form::TwoDigits:
        return Rule::Pair;
    default:
        return Rule::Text;
    }
}

Rule ruleOfDd(record_g::Dd kind)
{
    using record_g::Dd;
    switch (kind) {
    case Dd::Month:
        return Rule::TwoDigits;
    case Dd::Amount:
        return Rule::Amount;
    case Dd::Box:
        return Rule::FlagByNumber;
    case Dd::DayMonth:
        return Rule::DayMonth;
    default:
        return Rule::Text;
    }
}

QString fieldOf(const Column &c)
{
    return QString::fromLatin1(c.field ? c.field : c.condField);
}

// The day counts of quadro DC that the writer places as texts are numbers in the table.
bool countedDays(const QString &field)
{
    static const QSet<QString> days{QStringLiteral("LDIP3_124"), QStringLiteral("LDIP3_125"),
                                    QStringLiteral("LDIP3_126"), QStringLiteral("LDIP3_127")};
    return days.contains(field);
}

// ---- the payee ----------------------------------------------------------------------------------

struct PayeeField
{
    const char *field;
    enum { Cut, Exact, Date } rule;
    int width;
};

// The fields of a new payee in the order they are set; the element of each is the column the
// writer places it in.
constexpr PayeeField PAYEE_FIELDS[] = {
    {"PERC_1", PayeeField::Cut, 30},    {"PERC_2", PayeeField::Cut, 30},
    {"PERC_3", PayeeField::Cut, 1},     {"PERC_4", PayeeField::Date, 0},
    {"PERC_5", PayeeField::Cut, 40},    {"PERC_6", PayeeField::Cut, 2},
    {"PERC_14", PayeeField::Cut, 1},    {"PERC_7", PayeeField::Cut, 2},
    {"PERC_15", PayeeField::Cut, 1},    {"PERC_8", PayeeField::Exact, 40},
    {"PERC_9", PayeeField::Exact, 2},   {"PERC_10", PayeeField::Cut, 4},
    {"PERC_16", PayeeField::Exact, 40}, {"PERC_17", PayeeField::Exact, 2},
    {"PERC_18", PayeeField::Cut, 4},
};

int elementOfPayeeField(const char *field)
{
    for (const Column &c : record_g::PAYEE_BLOCK)
        if (qstrcmp(c.field, field) == 0)
            return int(vb::Val(QString::fromLatin1(c.column)));
    for (const Column &c : record_g::CURRENT_DOMICILE)
        if (qstrcmp(c.field, field) == 0)
            return int(vb::Val(QString::fromLatin1(c.column)));
    throw std::logic_error(std::string("record G places no ") + field);
}

// The element of each payee field, found once.
std::size_t payeeElement(const PayeeField &f)
{
    static const auto elements = [] {
        std::array<std::size_t, std::size(PAYEE_FIELDS)> found{};
        for (std::size_t i = 0; i < found.size(); ++i)
            found[i] = std::size_t(elementOfPayeeField(PAYEE_FIELDS[i].field));
        return found;
    }();
    return elements[std::size_t(&f - PAYEE_FIELDS)];
}

QString payeeValue(const PayeeField &f, const QString &raw)
{
    const QString v = vb::Trim(raw);
    switch (f.rule) {
    case PayeeField::Cut:
        return vb::RTrim(vb::Left(v, f.width));
    case PayeeField::Exact:
        return vb::Left(v + vb::Space(f.width), f.width);
    case PayeeField::Date:
        return v.isEmpty() ? QStringLiteral("00000000")
                           : vb::Mid(v, 5, 4) + vb::Mid(v, 3, 2) + vb::Mid(v, 1, 2);
    }
    return {};
}

// The table of each of the four parts of a certification, counted from 1.
const QString &certificationTable(int part)
{
    static const QStringList tables = declparts::tables(declparts::Part::Employee);
    return tables.at(part - 1);
}

QString quoted(const QString &name)
{
    return QLatin1Char('"') + name + QLatin1Char('"');
}

// The writer of each key of record G (quadro and column), from the writer's maps; none for a key
// they do not hold. A key that one map writes as text and another otherwise counts as text.
ValueWriter writerOfKey(const QString &key)
{
    static const QHash<QString, ValueWriter> writers = [] {
        QHash<QString, ValueWriter> found;
        const auto add = [&found](const char *quadro, const QString &column, ValueWriter writer) {
            ValueWriter &at = found[QLatin1String(quadro) + column];
            if (!at || !writesText(at))
                at = writer;
        };
        const auto addMap = [&add](const char *quadro, std::span<const Column> map) {
            for (const Column &c : map)
                add(quadro, QString::fromLatin1(c.column), c.writer);
        };
        addMap("DA", record_g::PAYEE_BLOCK);
        addMap("DA", record_g::CURRENT_DOMICILE);
        addMap("DB", record_g::DB_FIRST_PART);
        addMap("DB", record_g::DB_SECOND_PART);
        for (const auto map : {std::span<const Column>(record_g::DC_SOCIAL_SECURITY),
                               std::span<const Column>(record_g::DC_COLLABORATIONS),
                               std::span<const Column>(record_g::DC_INPDAP),
                               std::span<const Column>(record_g::DC_IPOST_INAIL),
                               std::span<const Column>(record_g::DC_CLOSING)})
            addMap("DC", map);
        using record_g::Dd;
        for (const record_g::DdColumn &c : record_g::DD_COLUMNS)
            add("DD", QStringLiteral("%1").arg(c.column, 3, 10, QLatin1Char('0')),
                c.kind == Dd::Text || c.kind == Dd::GroupText ? SCRIVICAMPOTESTO
                : c.kind == Dd::TaxCode                       ? SCRIVICAMPOCF
                                                              : SCRIVICAMPONUM);
        return found;
    }();
    return writers.value(key);
}

} // namespace

// ---- the gathered certification -----------------------------------------------------------------

void PULISCICAS_LAVDIP(EmployeeCertification &c)
{
    c = EmployeeCertification();
}

namespace {

// The range of KEYS a key of five ASCII characters falls in, compared as the texts compare.
const KeyRange *rangeOfAscii(const char (&key)[5])
{
    for (const KeyRange &r : KEYS)
        if (std::memcmp(key, r.from, 5) >= 0 && std::memcmp(key, r.to, 5) <= 0)
            return &r;
    return nullptr;
}

} // namespace

bool gatherKey(EmployeeCertification &c, const QString &key, const QString &value)
{
    const KeyRange *hit = nullptr;
    char ascii[5];
    bool plain = key.size() == 5;
    for (qsizetype i = 0; plain && i < 5; ++i) {
        plain = key[i].unicode() > 0 && key[i].unicode() < 0x80;
        ascii[i] = char(key[i].unicode());
    }
    if (plain) {
        hit = rangeOfAscii(ascii);
    } else {
        for (const KeyRange &r : KEYS) {
            if (key >= QLatin1String(r.from) && key <= QLatin1String(r.to)) {
                hit = &r;
                break;
            }
        }
    }
    if (!hit)
        return false;
    const QStringView column = QStringView(key).mid(2, 3);
    // A value read from the file comes already trimmed: it is kept as it is, without a copy.
    const QStringView bare = vb::TrimView(value);
    const QString v = bare.size() == value.size() ? value : bare.toString();
    switch (hit->into) {
    case Into::Da:
        return putElement(c.CERTDA, column, v);
    case Into::Db1:
        return putElement(c.CERTDB1, column, v);
    case Into::DbA07:
        c.CERTDBA07 = v;
        break;
    case Into::DbA10:
        c.CERTDBA10 = v;
        break;
    case Into::Db2:
        return putElement(c.CERTDB2, column, v);
    case Into::Db2A:
    case Into::Db2B:
        putPart(c.CERTDB2[std::size_t(pairElement(column.toString()))], QStringLiteral("0000"),
                hit->into == Into::Db2A ? 0 : 2, vb::Right(QStringLiteral("00") + v, 2));
        break;
    case Into::Dc:
        return putElement(c.CERTDC, column, v);
    case Into::DcA22:
    case Into::DcB22:
        putPart(c.CERTDC[22], QStringLiteral("00"), hit->into == Into::DcA22 ? 0 : 1,
                vb::Right(QStringLiteral("0") + v, 1));
        break;
    case Into::DcA36:
    case Into::DcB36:
        putPart(c.CERTDC[36], vb::Space(10), hit->into == Into::DcA36 ? 0 : 2,
                vb::Left(v + vb::Space(2), 2));
        break;
    case Into::DcC36:
        putPart(c.CERTDC[36], vb::Space(10), 4, vb::Left(v + vb::Space(6), 6));
        break;
    case Into::Dd:
        return putElement(c.CERTDD, column, v);
    }
    return true;
}

bool keyNamesABox(const QString &key)
{
    const auto within = [&key](const auto &ranges) {
        return std::any_of(std::begin(ranges), std::end(ranges), [&key](const KeyRange &r) {
            return key >= QLatin1String(r.from) && key <= QLatin1String(r.to);
        });
    };
    return within(KEYS) || within(JOINED_IN_DIGITS);
}

bool EmployeeCertification::holdsPayee() const
{
    for (int i = 1; i <= 12; ++i)
        if (!CERTDA[std::size_t(i)].isEmpty())
            return true;
    return false;
}

bool EmployeeCertification::holdsCertification() const
{
    const auto any = [](const auto &array, std::size_t from) {
        for (std::size_t i = from; i < array.size(); ++i)
            if (!array[i].isEmpty())
                return true;
        return false;
    };
    return any(CERTDB1, 1) || any(CERTDB2, 69) || any(CERTDC, 1) || any(CERTDD, 1);
}

namespace {

// Where a field of the four rows takes its value from in the gathered certification.
enum class Source : unsigned char { Db1, DbA07, DbA10, Db2, Dc, Dd, Constant };

// One field of a row, worked out once from the writer's maps: its name, the code it came with,
// its rule, and the characters of the gathered element it reads.
struct PlannedField
{
    QString field;
    QString code;
    Rule rule;
    Source source;
    std::size_t element = 0;
    int from = 0;
    int len = 0;
    QString constant;
    // What the rule reads from an element the certification leaves empty, as most are: worked
    // out once.
    QVariant whenEmpty;
    // For a month string, the element of its box for all months: the writer leaves the months out
    // when that box is ticked, too.
    std::size_t allMonths = 0;
};

PlannedField planned(const QString &field, const QString &code, Rule rule, Source source,
                     std::size_t element, int from = 0, int len = 0)
{
    return {field, code, rule, source, element, from, len, {}, readBack(rule, code, {}, from, len)};
}

std::size_t elementOf(const QString &column)
{
    return std::size_t(vb::Val(column));
}

QList<PlannedField> planOf(int table)
{
    QList<PlannedField> plan;
    switch (table) {
    case 1:
        for (const Column &col : record_g::DB_FIRST_PART) {
            const QString column = QString::fromLatin1(col.column);
            const Source source = column == QLatin1String("A07")   ? Source::DbA07
                                  : column == QLatin1String("A10") ? Source::DbA10
                                                                   : Source::Db1;
            plan.append(planned(fieldOf(col), QStringLiteral("DB") + column, ruleOf(col), source,
                                source == Source::Db1 ? elementOf(column) : 0));
        }
        // The first row's last field is always "N".
        plan.append(planned(QStringLiteral("LDIP1_57"), {}, Rule::Constant, Source::Constant, 0));
        plan.last().constant = QStringLiteral("N");
        break;
    case 2:
        for (const Column &col : record_g::DB_SECOND_PART) {
            const QString column = QString::fromLatin1(col.column);
            const Rule rule = ruleOf(col);
            if (rule == Rule::Pair) {
                const bool first = column.startsWith(QLatin1Char('A'));
                plan.append(planned(fieldOf(col), QStringLiteral("DB") + column, rule, Source::Db2,
                                    std::size_t(pairElement(column)), first ? 0 : 2, 2));
            } else {
                plan.append(planned(fieldOf(col), QStringLiteral("DB") + column, rule, Source::Db2,
                                    elementOf(column)));
            }
        }
        break;
    case 3: {
        const std::span<const Column> maps[] = {record_g::DC_SOCIAL_SECURITY,
                                                record_g::DC_COLLABORATIONS, record_g::DC_INPDAP,
                                                record_g::DC_IPOST_INAIL, record_g::DC_CLOSING};
        // The parts of the joined boxes: which characters of which element.
        struct PieceOf
        {
            const char *column;
            int element, from, len;
        };
        static constexpr PieceOf PIECES[] = {
            {"A22", 22, 0, 1}, {"B22", 22, 1, 1}, {"A36", 36, 0, 2},
            {"B36", 36, 2, 2}, {"C36", 36, 4, 6},
        };
        for (const auto &map : maps) {
            for (const Column &col : map) {
                const QString column = QString::fromLatin1(col.column);
                const QString code = QStringLiteral("DC") + column;
                const QString field = fieldOf(col);
                const PieceOf *piece = nullptr;
                for (const PieceOf &p : PIECES)
                    if (column == QLatin1String(p.column))
                        piece = &p;
                if (piece) {
                    plan.append(planned(field, code, Rule::Piece, Source::Dc,
                                        std::size_t(piece->element), piece->from, piece->len));
                    continue;
                }
                const Rule rule = countedDays(field)       ? Rule::NumericCheck
                                  : col.form == Form::Date ? Rule::DateByNumber
                                                           : ruleOf(col);
                plan.append(planned(field, code, rule, Source::Dc, elementOf(column)));
                if (rule == Rule::MonthString)
                    for (const Column &box : map)
                        if (box.form == Form::One && box.condField && col.condField &&
                            qstrcmp(box.condField, col.condField) == 0)
                            plan.last().allMonths = elementOf(QString::fromLatin1(box.column));
            }
        }
        break;
    }
    case 4:
        for (const record_g::DdColumn &col : record_g::DD_COLUMNS) {
            if (col.kind == record_g::Dd::BelowOne)
                continue;
            plan.append(planned(QStringLiteral("LDIP4_") + QString::number(col.source),
                                QStringLiteral("DD%1").arg(col.column, 3, 10, QLatin1Char('0')),
                                ruleOfDd(col.kind), Source::Dd, std::size_t(col.column)));
        }
        break;
    default:
        break;
    }
    return plan;
}

// The plans of the four rows, worked out on first use: a load reads thousands of certifications
// through them.
const QList<PlannedField> &plan(int table)
{
    static const QList<PlannedField> plans[] = {{}, planOf(1), planOf(2), planOf(3), planOf(4)};
    return table >= 1 && table <= 4 ? plans[table] : plans[0];
}

const QString &rawOf(const EmployeeCertification &c, const PlannedField &f)
{
    switch (f.source) {
    case Source::Db1:
        return c.CERTDB1[f.element];
    case Source::DbA07:
        return c.CERTDBA07;
    case Source::DbA10:
        return c.CERTDBA10;
    case Source::Db2:
        return c.CERTDB2[f.element];
    case Source::Dc:
        return c.CERTDC[f.element];
    case Source::Dd:
        return c.CERTDD[f.element];
    case Source::Constant:
        break;
    }
    return f.constant;
}

// Calls `take(index, field, value)` for each field of the row that the certification fills and
// `takeEmpty(index, field)` for each it assigns though it leaves it empty (the field's value is
// then its `whenEmpty`), in the order they are set; `index` is the field's place in the row's
// plan.
template <typename Take, typename TakeEmpty>
void eachField(const EmployeeCertification &c, int table, Take &&take, TakeEmpty &&takeEmpty)
{
    const QList<PlannedField> &fields = plan(table);
    for (qsizetype i = 0; i < fields.size(); ++i) {
        const PlannedField &f = fields[i];
        const QString &raw = rawOf(c, f);
        if (raw.isEmpty()) {
            // Months left out because the box for all months is ticked are stored as the entry
            // window stores them with that box: twelve "0".
            if (f.allMonths && c.CERTDC[f.allMonths] == QLatin1String("1")) {
                take(i, f, QVariant(QString(12, QLatin1Char('0'))));
                continue;
            }
            if (f.whenEmpty.isValid())
                takeEmpty(i, f);
            continue;
        }
        QVariant v = readBack(f.rule, f.code, raw, f.from, f.len);
        if (v.isValid())
            take(i, f, std::move(v));
    }
}

} // namespace

QList<CertificationField> certificationFields(const EmployeeCertification &c, int table)
{
    QList<CertificationField> out;
    eachField(
        c, table,
        [&out](qsizetype, const PlannedField &f, QVariant &&v) {
            out.append({f.field, std::move(v)});
        },
        [&out](qsizetype, const PlannedField &f) {
            out.append({f.field, f.whenEmpty});
        });
    return out;
}

// ---- the loader ---------------------------------------------------------------------------------

namespace {

class EmployeeLoader
{
public:
    EmployeeLoader(db::Database &database, LoadContext &context)
        : database(database), context(context), kept(loadStatements(database, context)),
          realColumns(kept.realColumns), numeric(kept.numeric), statements(kept.employeeRows),
          payeeStatement(kept.employeePayee), payeeLookup(kept.employeePayeeLookup)
    {}

    void run()
    {
        progress(context, QStringLiteral("Quadro Lav.Dipendente in caricamento - "));
        context.NPERCETTORI = 0;
        QString CFSLETTO;
        const QList<StagedSlot> rows = stagedSlots(database, context, QLatin1Char('G'));
        if (rows.isEmpty())
            return;
        context.CODAZICORRENTE = context.CODAZICARICO;
        context.CFDCORRENTE = context.CFDCARICO;
        context.CFSCORRENTE = context.CFDCARICO;
        context.SWCARICATO = 1;
        QString SEQLETTO, CFPCORRENTE;
        PULISCICAS_LAVDIP(gathered);
        bool open = false;
        for (const StagedSlot &row : rows) {
            const QStringView record = vb::TrimView(QStringView(row.campo).mid(1));
            context.RECORDLETTO = record.toString();
            const QStringView code = record.left(8);
            if (code == QLatin1String(EMPLOYEE_AGENT_FIELD)) {
                VERIFICA_LAVDIP();
                PULISCICAS_LAVDIP(gathered);
                const QString agent = agentOfSlot(row);
                if (agent != CFSLETTO) {
                    CFSLETTO = agent;
                    CERCA_SOSTITUTO(database, context, agent);
                }
                open = false;
                continue;
            }
            if (!open || row.cfp != CFPCORRENTE || val(row.seq) != val(SEQLETTO)) {
                if (open)
                    VERIFICA_LAVDIP();
                SEQLETTO = row.seq;
                PULISCICAS_LAVDIP(gathered);
                open = true;
            }
            if (row.cfp != CFPCORRENTE) {
                context.NPERCETTORI += 1;
                CFPCORRENTE = row.cfp;
            }
            context.CFPLETTO = row.cfp;
            QString key;
            key.reserve(5);
            key.append(code.left(2)).append(code.mid(5, 3));
            const QString value = vb::TrimView(record.mid(8)).toString();
            if (record.size() > 8 && record.at(8) == u'+')
                refuseStrayPlus(certificationRecord(context, QLatin1Char('G'), row), record,
                                writerOfKey(key));
            if (!gatherKey(gathered, key, value)) {
                const QString where = certificationRecord(context, QLatin1Char('G'), row);
                if (keyNamesABox(key))
                    refuseCode(where, code.toString(), value);
                skipCode(context, where, code.toString(), value);
            }
        }
        VERIFICA_LAVDIP();
        linkHeirs();
        // The counter is the payees the declaration now has, as every program counts them:
        // appended certifications of payees already stored must not count twice or be lost. It
        // is written when it is 0 too: the certifications counted before may just have been
        // deleted, and record B must not announce payees the declaration no longer has.
        context.NPERCETTORI = payeecount::payees(database, payeecount::Family::Employee,
                                                 context.CODAZICARICO, context.CFDCARICO);
        AGGIORNAFRONTESPIZIO(database, context, QStringLiteral("LDIP"));
    }

private:
    void VERIFICA_LAVDIP() { SCRIVI_LAVDIP(gathered.holdsPayee(), gathered.holdsCertification()); }

    // The insert of a new payee, always of the same fields: prepared once.
    db::Prepared &payeeInsert()
    {
        if (!payeeStatement.isPrepared()) {
            QStringList names{quoted(QStringLiteral("CFP")), quoted(QStringLiteral("CODAZI"))};
            for (const PayeeField &f : PAYEE_FIELDS)
                names << quoted(QString::fromLatin1(f.field));
            for (const char *field : {"PERC_11", "PERC_13", "PERC_12"})
                names << quoted(QString::fromLatin1(field));
            QStringList marks;
            for (qsizetype i = 0; i < names.size(); ++i)
                marks << QStringLiteral("?");
            payeeStatement = db::Prepared(
                database, QStringLiteral("INSERT INTO PERCETTORI (%1) VALUES (%2)")
                              .arg(names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))));
        }
        return payeeStatement;
    }

    // Whether the company being loaded has the payee already.
    bool payeeKnown(const QString &key)
    {
        if (!payeeLookup.isPrepared())
            payeeLookup = db::Prepared(
                database,
                QStringLiteral("SELECT CFP FROM PERCETTORI WHERE CODAZI = ? AND CFP = ?"));
        payeeLookup.bind(1, context.CODAZICORRENTE);
        payeeLookup.bind(2, key);
        const bool known = payeeLookup.next() && !payeeLookup.isNull(0);
        payeeLookup.reset();
        return known;
    }

    // The insert of a row of QUADROLDIP1 to QUADROLDIP4 with the fields marked in `assigned`:
    // prepared once for each set, as a load inserts thousands of rows with the same few sets.
    LoadStatements::EmployeeRowInsert &rowStatement(int part, const QByteArray &assigned)
    {
        auto &made = statements[std::size_t(part)];
        auto it = made.find(assigned);
        if (it != made.end())
            return *it->second;
        QStringList names{QStringLiteral("CODAZI"), QStringLiteral("CFD"), QStringLiteral("CFS"),
                          QStringLiteral("CFP")};
        if (part > 1)
            names << QStringLiteral("SEQ");
        const QList<PlannedField> &fields = plan(part);
        for (qsizetype i = 0; i < fields.size(); ++i)
            if (assigned.at(i) == '1')
                names << fields[i].field;
        QStringList marks;
        for (QString &name : names) {
            name = quoted(name);
            marks << QStringLiteral("?");
        }
        auto statement = std::make_unique<LoadStatements::EmployeeRowInsert>();
        statement->insert =
            db::Prepared(database, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                       .arg(certificationTable(part), names.join(QLatin1Char(',')),
                                            marks.join(QLatin1Char(','))));
        statement->emptyBound.assign(std::size_t(names.size()) + 1, 0);
        return *made.emplace(assigned, std::move(statement)).first->second;
    }

    // The columns of a table declared REAL: a text read back into a numeric column is stored as
    // the number it reads as, so that the entry windows and the writer find a number there.
    bool realColumn(const QString &table, const QString &field)
    {
        auto it = realColumns.find(table);
        if (it == realColumns.end()) {
            // The names in one text: the catalogue is read once for each table and load.
            const QString names =
                database
                    .scalar(QStringLiteral("SELECT group_concat(upper(name), ',') FROM "
                                           "pragma_table_info(?) WHERE upper(type) = 'REAL'"),
                            {table})
                    .toString();
            const QStringList list = names.split(QLatin1Char(','), Qt::SkipEmptyParts);
            it = realColumns.insert(table, QSet<QString>(list.begin(), list.end()));
        }
        return it->contains(field) || it->contains(field.toUpper());
    }

    // A field's value as its column holds it; whether the column is numeric is looked up once
    // for each field of the plan.
    QVariant stored(int part, qsizetype index, const PlannedField &f, QVariant &&value)
    {
        if (value.typeId() != QMetaType::QString)
            return std::move(value);
        std::vector<signed char> &known = numeric[std::size_t(part)];
        if (known.empty())
            known.assign(std::size_t(plan(part).size()), -1);
        signed char &real = known[std::size_t(index)];
        if (real < 0)
            real = realColumn(certificationTable(part), f.field) ? 1 : 0;
        if (!real)
            return std::move(value);
        return val(value.toString());
    }

    // Adds the payee under the company being written, when that company does not have it yet,
    // from the payee values of `from` and the deceased it names.
    void addPayee(const QString &cfp, const EmployeeCertification &from)
    {
        const QString key = vb::Left(vb::Trim(cfp) + vb::Space(16), 16);
        if (payeeKnown(key))
            return;
        db::Prepared &insert = payeeInsert();
        int pos = 1;
        insert.bind(pos++, cfp);
        insert.bind(pos++, context.CODAZICORRENTE);
        for (const PayeeField &f : PAYEE_FIELDS)
            insert.bind(pos++, payeeValue(f, from.CERTDA[payeeElement(f)]));
        const QString category =
            payeeValue(PAYEE_FIELDS[7], from.CERTDA[payeeElement(PAYEE_FIELDS[7])]);
        const QString CFDEFUNTO = vb::Trim(from.CERTDB2[163]);
        // The payee is stored as a payee of its own; whether it is the heir of the deceased it
        // names is settled once the whole declaration is in (linkHeirs), as the deceased's module
        // may come later in the file.
        insert.bind(pos++, QStringLiteral("D"));
        insert.bind(pos++, QString());
        insert.bind(pos++, context.CODAZICORRENTE);
        insert.execute();
        if (category == QLatin1String("Z") && !CFDEFUNTO.isEmpty())
            heirs.push_back({context.CODAZICORRENTE, cfp, CFDEFUNTO});
    }

    // An heir is linked to the deceased its certification names when the company has that payee
    // once the declaration is loaded, wherever the deceased's module stands in the file. One
    // whose deceased the company lacks (a deceased without certifications of its own is not in
    // the file) stays a payee of its own with its special category and its certifications as
    // they are: as an heir of a payee that is not there it would be left out of every later file.
    void linkHeirs()
    {
        for (const Heir &h : heirs) {
            const QString deceased = vb::Left(h.deceased + vb::Space(16), 16);
            // A payee that names itself has no deceased to be linked to.
            if (deceased.compare(vb::Left(vb::Trim(h.cfp) + vb::Space(16), 16),
                                 Qt::CaseInsensitive) == 0)
                continue;
            if (!database
                     .scalar(QStringLiteral("SELECT count(*) FROM PERCETTORI WHERE CODAZI = ? AND "
                                            "CFP = ?"),
                             {h.codazi, deceased})
                     .toLongLong())
                continue;
            database.execute(QStringLiteral("UPDATE PERCETTORI SET PERC_11 = ?, PERC_13 = ? WHERE "
                                            "CODAZI = ? AND CFP = ?"),
                             {QStringLiteral("E"), h.deceased, h.codazi, h.cfp});
            SISTEMA_DEFUNTO(h.codazi, h.cfp, h.deceased);
        }
        heirs.clear();
    }

    void SCRIVI_LAVDIP(bool SWPERCETTORE, bool SWCERTIFICAZIONE)
    {
        const QString cfp = context.CFPLETTO;
        if (SWPERCETTORE) {
            addPayee(cfp, gathered);
            modulePayee = gathered;
            modulePayeeCode = cfp;
        } else if (SWCERTIFICAZIONE && cfp == modulePayeeCode) {
            // A payee's module carries its data in its first certification only: a later one,
            // stored under an agent that does not have the payee yet, takes the module's data,
            // or the next telematic run would leave it out.
            addPayee(cfp, modulePayee);
        }
        if (!SWCERTIFICAZIONE)
            return;
        qint64 SEQCARICATO = 0;
        for (int part = 1; part <= 4; ++part) {
            assigned.fill('0', plan(part).size());
            values.clear();
            taken.clear();
            eachField(
                gathered, part,
                [&](qsizetype i, const PlannedField &f, QVariant &&v) {
                    assigned[i] = '1';
                    values.push_back(stored(part, i, f, std::move(v)));
                    taken.push_back({&f, i, false});
                },
                [&](qsizetype i, const PlannedField &f) {
                    assigned[i] = '1';
                    taken.push_back({&f, i, true});
                });
            LoadStatements::EmployeeRowInsert &statement = rowStatement(part, assigned);
            db::Prepared &insert = statement.insert;
            int pos = 1;
            insert.bind(pos++, context.CODAZICORRENTE);
            insert.bind(pos++, context.CFDCORRENTE);
            insert.bind(pos++, context.CFSCORRENTE);
            insert.bind(pos++, cfp);
            if (part > 1)
                insert.bind(pos++, SEQCARICATO);
            // A field left empty has the value it had the last time it was left empty: the
            // statement still holds it.
            auto value = values.begin();
            for (const Taken &t : taken) {
                char &emptyBound = statement.emptyBound[std::size_t(pos)];
                if (t.empty && emptyBound) {
                    ++pos;
                    continue;
                }
                emptyBound = 0;
                insert.bind(pos, t.empty
                                     ? stored(part, t.index, *t.field, QVariant(t.field->whenEmpty))
                                     : *value++);
                emptyBound = t.empty;
                ++pos;
            }
            insert.execute();
            if (part == 1)
                SEQCARICATO = insert.lastInsertRowid();
        }
    }

    // The deceased named on an heir's certification, under the heir's company only, is marked
    // as deceased and linked to the heir. No code, no deceased: nothing is marked.
    void SISTEMA_DEFUNTO(const QString &codazi, const QString &CFEREDE, const QString &CFDEFUNTO)
    {
        if (CFDEFUNTO.isEmpty())
            return;
        database.execute(
            QStringLiteral("UPDATE PERCETTORI SET PERC_13 = ?, PERC_11 = ? WHERE "
                           "CFP = ? AND CODAZI = ?"),
            {CFEREDE, QStringLiteral("X"), vb::Left(CFDEFUNTO + vb::Space(16), 16), codazi});
    }

    db::Database &database;
    LoadContext &context;
    EmployeeCertification gathered;
    // The certification that last carried payee values, and its payee's code.
    EmployeeCertification modulePayee;
    QString modulePayeeCode;
    // The payees added in this load whose certification names a deceased, for linkHeirs.
    struct Heir
    {
        QString codazi, cfp, deceased;
    };
    std::vector<Heir> heirs;
    LoadStatements &kept;
    QHash<QString, QSet<QString>> &realColumns;
    std::array<std::vector<signed char>, 5> &numeric;
    std::array<std::unordered_map<QByteArray, std::unique_ptr<LoadStatements::EmployeeRowInsert>>,
               5> &statements;
    db::Prepared &payeeStatement, &payeeLookup;
    // The fields of the row being written, kept from row to row: which are assigned, the values
    // of those filled, and each assigned field in order.
    struct Taken
    {
        const PlannedField *field;
        qsizetype index;
        bool empty;
    };
    QByteArray assigned;
    std::vector<QVariant> values;
    std::vector<Taken> taken;
};

} // namespace

void RICARICALAVDIP(db::Database &database, LoadContext &context)
{
    EmployeeLoader(database, context).run();
}

} // namespace reload
