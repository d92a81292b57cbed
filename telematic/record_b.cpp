/*
 * Fills the fixed-position text RECORDB from the current row of RSFRONTESPIZIO and stages it. The
 * build blanks the record, works out the row's conditions once, then runs up to three tables over
 * it: the general layout, the cells of the chosen send type and, when there is a protocol number,
 * the protocol cells. A placement turns its source into text, and POSIZIONACAMPO overwrites the
 * place with it. RECORDB and SWPROTOCOLLO outlive the build: the record engine's header puts "A"
 * in later records when SWPROTOCOLLO is set, and announcedPayees reads its counts back out of
 * RECORDB, so the build must come first.
 */
#include "record_b.h"
#include "record_b_layout.h"

#include "platform/dialogs.h"
#include "platform/instance.h"
#include "record_engine.h"
#include "shared_state.h"
#include "telematic_state.h"
#include "vb.h"

#include "db/db_error.h"

#include <optional>

QString RECORDB;

using namespace record_b;

namespace {

QVariant fieldValue(const char *field)
{
    return RSFRONTESPIZIO.value(field);
}

// A field read as text: no value reads as empty text.
QString fieldText(const char *field)
{
    const QVariant v = fieldValue(field);
    if (!v.isValid() || v.isNull())
        return {};
    if (v.typeId() == QMetaType::QString)
        return v.toString();
    return vb::CStr(v);
}

// Text must be exactly "1": "01" fails, and "1 " passes only when trimmed. A value of another type
// is compared as a number, and a missing one counts as not ticked.
bool holdsOne(const char *field, bool trimmed)
{
    const QVariant v = fieldValue(field);
    if (!v.isValid() || v.isNull())
        return false;
    if (v.typeId() != QMetaType::QString)
        return v.toDouble() == 1;
    return (trimmed ? vb::Trim(v.toString()) : v.toString()) == QLatin1String("1");
}

// Tells a missing value from empty text, which fieldText makes alike; the sources that pass a step
// over depend on the difference.
bool isNull(const char *field)
{
    const QVariant v = fieldValue(field);
    return !v.isValid() || v.isNull();
}

// The text a placement puts, or nothing when a missing value passes the step over.
std::optional<QString> sourceText(Src src, const char *field, int len)
{
    switch (src) {
    case Src::Lit:
        // For a literal, the table's field entry is the text itself, not a column name.
        return QString::fromLatin1(field);
    case Src::Cfd:
        return CFDCORRENTE;
    case Src::Producer:
        return producerTaxCode();
    case Src::Field:
        return fieldText(field);
    case Src::Cut:
        // The cut comes before POSIZIONACAMPO trims, so leading blanks use up places: " ABCD" in 4
        // places is cut to " ABC" and placed as "ABC", where Src::Field would place "ABCD".
        return vb::Left(fieldText(field) + vb::Space(len), len);
    case Src::Digits: {
        QString digits;
        for (const QChar c : vb::Trim(fieldText(field)))
            if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
                digits += c;
        return digits;
    }
    case Src::Date: {
        // A date without any value is written as no date at all: zeros.
        const QString t = fieldText(field);
        // Year, month, day turned round: "20240315" becomes "15032024".
        return vb::Mid(t, 7, 2) + vb::Mid(t, 5, 2) + vb::Mid(t, 1, 4);
    }
    case Src::Month: {
        const QString t = fieldText(field);
        // The day is dropped: "20240315" becomes "032024".
        return vb::Mid(t, 5, 2) + vb::Mid(t, 1, 4);
    }
    case Src::Flag:
        return holdsOne(field, false) ? QStringLiteral("1") : QStringLiteral("0");
    case Src::FlagTrim:
        return holdsOne(field, true) ? QStringLiteral("1") : QStringLiteral("0");
    case Src::Counter:
        // Without a value the place keeps what it holds, normally the blanks of the new record;
        // empty text would turn a numeric place into zeros.
        if (isNull(field))
            return std::nullopt;
        return vb::Trim(fieldText(field));
    case Src::Fr6:
        if (isNull(field))
            return std::nullopt;
        return fieldText(field);
    case Src::Fr48:
        if (isNull(field))
            return std::nullopt;
        // Only the leading number is kept: "12X" gives "12", and text that starts with no number
        // gives "0".
        return vb::CStr(vb::Val(fieldText(field)));
    case Src::Fr49: {
        const QString t = vb::Trim(fieldText(field));
        return (t == QLatin1String("1") || t == QLatin1String("2")) ? fieldText(field)
                                                                    : QStringLiteral("0");
    }
    case Src::Fr32Fr33:
        return vb::Trim(fieldText("FR_32")) + vb::Trim(fieldText("FR_33"));
    }
    return std::nullopt;
}

struct Conditions
{
    // p asks for an FR_14 with something other than blanks, q only for one that is not empty: an
    // FR_14 of two blanks makes p false and q true.
    bool p, q, fr88Set, fr30Num, fr39Ee;
};

bool holds(When when, const Conditions &c)
{
    switch (when) {
    case When::Always:
        return true;
    case When::P:
        return c.p;
    case When::NotP:
        return !c.p;
    case When::Q:
        return c.q;
    case When::NotQ:
        return !c.q;
    case When::Fr88Empty:
        return !c.fr88Set;
    case When::Fr88Set:
        return c.fr88Set;
    case When::Fr30Num:
        return c.fr30Num;
    case When::Fr30NotNum:
        return !c.fr30Num;
    case When::Fr39NotEe:
        return !c.fr39Ee;
    case When::Fr39Ee:
        return c.fr39Ee;
    }
    return false;
}

bool boxTicked(Box box, const RecordBChoices &choices)
{
    switch (box) {
    case Box::None:
        return true;
    case Box::E:
        return choices.employee;
    case Box::A:
        return choices.selfEmployed;
    case Box::S:
        return choices.sectionSt;
    case Box::X:
        return choices.sectionSx;
    }
    return false;
}

void place(char kind, int pos, int len, Src src, const char *field)
{
    if (src == Src::Cfd) {
        // The declarant's code is placed through the run's own variable, which thus leaves this
        // build trimmed and blank-filled to 16 for the declaration's later records.
        POSIZIONACAMPO(QStringLiteral("0"), pos, len, CFDCORRENTE);
        return;
    }
    std::optional<QString> text = sourceText(src, field, len);
    if (!text)
        return;
    POSIZIONACAMPO(kind == 'N' ? QStringLiteral("1") : QStringLiteral("0"), pos, len, *text);
}

} // namespace

void POSIZIONACAMPO(const QString &kind, double position, double length, QString &value)
{
    const int len = int(length);
    QString result;
    if (kind == QLatin1String("0")) {
        const QString trimmed = vb::Trim(value);
        result =
            trimmed.isEmpty() ? vb::Space(len) : trimmed.leftJustified(len, QLatin1Char(' '), true);
    } else {
        // A short number is filled from the left and a long one loses its leftmost digits: in 3
        // places "7" gives "007" and "12345" gives "345".
        result = vb::Val(value) == 0
                     ? QString(len, QLatin1Char('0'))
                     : vb::Right(QString(len, QLatin1Char('0')) + vb::Trim(value), len);
    }
    value = result;
    // Both branches give exactly len characters and upper-casing keeps their number, so the
    // replacement does not shift the places after it. Positions count from 1, the string from 0.
    RECORDB.replace(int(position) - 1, len, upperCase(result));
}

void buildRecordB(const RecordBChoices &choices)
{
    RECORDB = vb::Space(RECORD_LENGTH);
    const QString fr14 = fieldText("FR_14");
    // The cut comes before the trim: "ee9" gives "EE", but " EE" gives "E" and does not match.
    const QString fr39 = vb::UCase(vb::Trim(vb::Left(fieldText("FR_39"), 2)));
    const Conditions c{!vb::Trim(fr14).isEmpty(), !fr14.isEmpty(),
                       !vb::Trim(fieldText("FR_88")).isEmpty(),
                       vb::IsNumeric(vb::Trim(fieldText("FR_30"))), fr39 == QLatin1String("EE")};
    for (const Placement &p : LAYOUT)
        if (holds(p.when, c))
            place(p.kind, p.pos, p.len, p.src, p.field);

    for (const SendTypeCell &cell : SEND_TYPE_BLOCK)
        if (cell.sendType == choices.sendType && boxTicked(cell.box, choices))
            place(cell.kind, cell.pos, cell.len, cell.src, cell.field);

    const QString protocol =
        vb::Right(QString(17, QLatin1Char('0')) + vb::Trim(fieldText("FR_55")), 17);
    // A missing or zero FR_55 ends the build here. SWPROTOCOLLO is set on both ways out; otherwise
    // the previous declaration's value would carry over into the headers of this one's later
    // records.
    if (vb::Val(protocol) == 0) {
        SWPROTOCOLLO = 0;
        return;
    }
    SWPROTOCOLLO = 1;
    for (const SendTypeCell &cell : PROTOCOL_BLOCK) {
        if (cell.sendType != choices.sendType || !boxTicked(cell.box, choices))
            continue;
        if (cell.src == Src::Flag) {
            // Here an unticked flag leaves its place as it is, where place() would write "0" over
            // it. The local text is needed because POSIZIONACAMPO writes back into its argument.
            if (holdsOne(cell.field, false)) {
                QString one = QStringLiteral("1");
                POSIZIONACAMPO(QStringLiteral("1"), cell.pos, cell.len, one);
            }
        } else {
            place(cell.kind, cell.pos, cell.len, cell.src, cell.field);
        }
    }
}

void FRONTESPIZIO(const RecordBChoices &choices, const QString &caption)
{
    SWGENERATO = 1;
    // A field without value is read field by field as the layout allows, so whatever reaches
    // this point stops the build: it is reported and the program ends, writing no file.
    auto report = [&caption](int number, const QString &description) {
        platform::MsgBox(
            QString::number(number) + QStringLiteral(" ") + description + platform::CR +
                QStringLiteral("Creazione frontespizio - Contattare Veldorant servizi"),
            platform::vbCritical, caption);
        platform::endProgram(1);
    };
    try {
        buildRecordB(choices);
        // Reached only after a complete build, so a build that fails adds no row. Flag position 1
        // marks record B among the declaration's parts.
        stageRecord(RECORDB, 1);
    } catch (const db::DbError &e) {
        report(e.number(), e.description());
    } catch (const vb::VbError &e) {
        report(e.number(), e.description());
    }
}

std::vector<AnnouncedPayees> announcedPayees(const RecordBChoices &choices)
{
    std::vector<AnnouncedPayees> announced;
    // The choices must be those of the build, since they pick the cells to read. The count comes
    // from the record, not the column: it is the number as cut to its places, and a counter passed
    // over for lack of a value reads as 0 from its blanks.
    for (const SendTypeCell &cell : SEND_TYPE_BLOCK)
        if (cell.src == Src::Counter && cell.sendType == choices.sendType &&
            boxTicked(cell.box, choices))
            announced.push_back(
                {cell.box == Box::E, qint64(vb::Val(RECORDB.mid(cell.pos - 1, cell.len)))});
    return announced;
}
