#include "record_b.h"

#include "codepage.h"
#include "platform/dialogs.h"
#include "platform/instance.h"
#include "record_engine.h"
#include "shared_state.h"
#include "telematic_state.h"
#include "vb.h"

#include "db/db_error.h"

#include <optional>

QString RECORDB;

namespace {

// Where a placed value comes from.
enum class Src {
    Lit,      // the text of `field` itself ("" gives blanks as text and zeros as a number)
    Cfd,      // the declarant's fiscal code of the run
    Producer, // the software producer's fiscal code
    Field,    // the field's text
    Cut,      // the field's text cut to the length first
    Digits,   // the digits of the field
    Date,     // a stored date yyyymmdd written ddmmyyyy
    Month,    // a stored month yyyymm written mmyyyy
    Flag,     // "1" when the field holds 1, else "0"
    FlagTrim, // the same on the trimmed field
    Counter,  // a counter; no value leaves what was placed before
    Fr6,      // no value leaves the position blank
    Fr48,     // the number at the start of the field written as text; no value leaves blanks
    Fr49,     // "1" or "2" as they are, anything else "0"
    Fr32Fr33, // the representative company's name in its two halves joined
};

enum class When {
    Always,
    P,
    NotP,
    Q,
    NotQ,
    Fr88Empty,
    Fr88Set,
    Fr30Num,
    Fr30NotNum,
    Fr39NotEe,
    Fr39Ee
};

struct Placement
{
    int pos;
    int len;
    char kind; // 'T' text, 'N' number
    Src src;
    const char *field;
    When when;
};

using S = Src;
using W = When;

// Every position of the record, in ascending order. The send-type block (796-831) and the
// protocol block (855-872) take these defaults first and may be placed again below.
constexpr Placement LAYOUT[] = {
    {1, 1, 'T', S::Lit, "B", W::Always},
    {2, 16, 'T', S::Cfd, "", W::Always},
    {18, 8, 'N', S::Lit, "00000001", W::Always},
    {26, 3, 'T', S::Lit, "", W::Always},
    {29, 25, 'T', S::Lit, "", W::Always},
    {54, 20, 'T', S::Lit, "", W::Always},
    {74, 16, 'T', S::Producer, "", W::Always},
    {90, 1, 'T', S::Flag, "FR_54", W::Always},
    {91, 1, 'T', S::Flag, "FR_4", W::Always},
    {92, 1, 'T', S::Lit, "", W::Always},
    {93, 1, 'T', S::Flag, "FR_5", W::Always},
    {94, 1, 'N', S::Fr6, "FR_6", W::Always},
    {95, 24, 'T', S::Cut, "FR_3", W::P},
    {95, 24, 'T', S::Lit, "", W::NotP},
    {119, 20, 'T', S::Cut, "FR_2", W::P},
    {119, 20, 'T', S::Lit, "", W::NotP},
    {139, 60, 'T', S::Lit, "", W::P},
    {139, 60, 'T', S::Cut, "FR_3", W::NotP},
    {199, 11, 'T', S::Lit, "", W::Always},
    {210, 1, 'T', S::Lit, "", W::Always},
    {211, 1, 'T', S::Lit, "", W::Always},
    {212, 5, 'T', S::Cut, "FR_7", W::Always},
    {217, 100, 'T', S::Field, "FR_10", W::Always},
    {317, 12, 'T', S::Digits, "FR_8", W::Always},
    {329, 12, 'T', S::Digits, "FR_9", W::Always},
    // Residence of a natural person, or registered office and tax domicile of any other subject.
    {341, 40, 'T', S::Field, "FR_11", W::Q},
    {341, 40, 'T', S::Lit, "", W::NotQ},
    {381, 2, 'T', S::Field, "FR_12", W::Q},
    {381, 2, 'T', S::Lit, "", W::NotQ},
    {383, 8, 'N', S::Date, "FR_13", W::Q},
    {383, 8, 'N', S::Lit, "", W::NotQ},
    {391, 1, 'T', S::Field, "FR_14", W::Q},
    {391, 1, 'T', S::Lit, "", W::NotQ},
    {392, 40, 'T', S::Field, "FR_15", W::Q},
    {392, 40, 'T', S::Lit, "", W::NotQ},
    {432, 2, 'T', S::Field, "FR_16", W::Q},
    {432, 2, 'T', S::Lit, "", W::NotQ},
    {434, 35, 'T', S::Field, "FR_17", W::Q},
    {434, 35, 'T', S::Lit, "", W::NotQ},
    {469, 5, 'N', S::Field, "FR_18", W::Q},
    {469, 5, 'N', S::Lit, "", W::NotQ},
    {474, 4, 'T', S::Field, "FR_84", W::Q},
    {474, 4, 'T', S::Lit, "", W::NotQ},
    {478, 8, 'N', S::Date, "FR_19", W::Q},
    {478, 8, 'N', S::Lit, "", W::NotQ},
    {486, 2, 'N', S::Lit, "", W::Q},
    {486, 2, 'N', S::Field, "FR_27", W::NotQ},
    {488, 6, 'N', S::Lit, "", W::Q},
    {488, 6, 'N', S::Month, "FR_20", W::NotQ},
    {494, 40, 'T', S::Lit, "", W::Q},
    {494, 40, 'T', S::Field, "FR_21", W::NotQ},
    {534, 2, 'T', S::Lit, "", W::Q},
    {534, 2, 'T', S::Field, "FR_22", W::NotQ},
    {536, 35, 'T', S::Lit, "", W::Q},
    {536, 35, 'T', S::Field, "FR_23", W::NotQ},
    {571, 5, 'N', S::Lit, "", W::Q},
    {571, 5, 'N', S::Field, "FR_24", W::NotQ},
    {576, 4, 'T', S::Lit, "", W::Q},
    {576, 4, 'T', S::Field, "FR_85", W::NotQ},
    {580, 6, 'N', S::Lit, "", W::Q},
    {580, 6, 'N', S::Month, "FR_25", W::NotQ},
    {586, 40, 'T', S::Lit, "", W::Q},
    {586, 40, 'T', S::Field, "FR_15", W::NotQ},
    {626, 2, 'T', S::Lit, "", W::Q},
    {626, 2, 'T', S::Field, "FR_16", W::NotQ},
    {628, 35, 'T', S::Lit, "", W::Q},
    {628, 35, 'T', S::Field, "FR_17", W::NotQ},
    {663, 5, 'N', S::Lit, "", W::Q},
    {663, 5, 'N', S::Field, "FR_18", W::NotQ},
    {668, 4, 'T', S::Lit, "", W::Q},
    {668, 4, 'T', S::Field, "FR_84", W::NotQ},
    {672, 1, 'N', S::Lit, "", W::Q},
    {672, 1, 'N', S::Field, "FR_26", W::NotQ},
    {673, 1, 'N', S::Lit, "", W::Q},
    {673, 1, 'N', S::Field, "FR_28", W::NotQ},
    {674, 11, 'N', S::Lit, "", W::Q},
    {674, 11, 'N', S::Field, "FR_29", W::NotQ},
    {685, 24, 'T', S::Lit, "", W::Always},
    {709, 3, 'T', S::Lit, "", W::Always},
    {712, 24, 'T', S::Lit, "", W::Always},
    {736, 16, 'T', S::Lit, "", W::Always},
    {752, 8, 'T', S::Lit, "", W::Always},
    {760, 1, 'N', S::Flag, "FR_62", W::Always},
    {761, 16, 'T', S::Field, "FR_81", W::Always},
    {777, 1, 'N', S::Field, "FR_82", W::Always},
    {778, 1, 'N', S::Flag, "FR_83", W::Always},
    {779, 17, 'T', S::Lit, "", W::Always},
    // Send type: the defaults of "no send type".
    {796, 1, 'T', S::Lit, "0", W::Always},
    {797, 8, 'N', S::Lit, "", W::Always},
    {805, 8, 'N', S::Lit, "", W::Always},
    {813, 1, 'N', S::Lit, "0", W::Always},
    {814, 1, 'N', S::Lit, "0", W::Always},
    {815, 1, 'N', S::Lit, "0", W::Always},
    {816, 16, 'T', S::Lit, "", W::Always},
    // Protocol: the defaults of "no protocol".
    {832, 17, 'N', S::Field, "FR_55", W::Always},
    {849, 6, 'N', S::Field, "FR_56", W::Always},
    {855, 1, 'N', S::Lit, "0", W::Always},
    {856, 1, 'N', S::Lit, "0", W::Always},
    {857, 8, 'N', S::Lit, "", W::Always},
    {865, 8, 'N', S::Lit, "", W::Always},
    {873, 157, 'T', S::Lit, "", W::Always},
    // Intermediary and commitment to send.
    {1030, 16, 'T', S::Cut, "FR_86", W::Always},
    {1046, 60, 'T', S::Cut, "FR_87", W::Fr88Empty},
    {1046, 60, 'T', S::Lit, "", W::Fr88Set},
    {1106, 24, 'T', S::Lit, "", W::Fr88Empty},
    {1106, 24, 'T', S::Cut, "FR_87", W::Fr88Set},
    {1130, 20, 'T', S::Lit, "", W::Fr88Empty},
    {1130, 20, 'T', S::Cut, "FR_88", W::Fr88Set},
    {1150, 40, 'T', S::Cut, "FR_89", W::Always},
    {1190, 2, 'T', S::Cut, "FR_90", W::Always},
    {1192, 4, 'T', S::Cut, "FR_91", W::Always},
    {1196, 5, 'N', S::Field, "FR_92", W::Always},
    {1201, 15, 'T', S::Cut, "FR_93", W::Always},
    {1216, 35, 'T', S::Cut, "FR_94", W::Always},
    {1251, 10, 'T', S::Cut, "FR_95", W::Always},
    {1261, 35, 'T', S::Cut, "FR_96", W::Always},
    {1296, 24, 'T', S::Cut, "FR_97", W::Always},
    {1320, 3, 'N', S::Field, "FR_98", W::Always},
    {1323, 24, 'T', S::Cut, "FR_99", W::Always},
    {1347, 24, 'T', S::Cut, "FR_100", W::Always},
    {1371, 35, 'T', S::Cut, "FR_101", W::Always},
    {1406, 16, 'T', S::Field, "FR_30", W::Always},
    {1422, 2, 'N', S::Field, "FR_31", W::Always},
    {1424, 8, 'N', S::Date, "FR_103", W::Always},
    {1432, 11, 'T', S::Lit, "", W::Always},
    // The representative: a company (FR_30 a partita IVA) or a natural person.
    {1443, 60, 'T', S::Fr32Fr33, "", W::Fr30Num},
    {1443, 60, 'T', S::Lit, "", W::Fr30NotNum},
    {1503, 24, 'T', S::Lit, "", W::Fr30Num},
    {1503, 24, 'T', S::Field, "FR_32", W::Fr30NotNum},
    {1527, 20, 'T', S::Lit, "", W::Fr30Num},
    {1527, 20, 'T', S::Field, "FR_33", W::Fr30NotNum},
    {1547, 1, 'T', S::Lit, "", W::Fr30Num},
    {1547, 1, 'T', S::Field, "FR_34", W::Fr30NotNum},
    {1548, 8, 'N', S::Lit, "", W::Fr30Num},
    {1548, 8, 'N', S::Date, "FR_35", W::Fr30NotNum},
    {1556, 40, 'T', S::Lit, "", W::Fr30Num},
    {1556, 40, 'T', S::Field, "FR_36", W::Fr30NotNum},
    {1596, 2, 'T', S::Lit, "", W::Fr30Num},
    {1596, 2, 'T', S::Field, "FR_37", W::Fr30NotNum},
    {1598, 40, 'T', S::Field, "FR_38", W::Fr39NotEe},
    {1598, 40, 'T', S::Lit, "", W::Fr39Ee},
    {1638, 2, 'T', S::Field, "FR_39", W::Always},
    {1640, 5, 'N', S::Field, "FR_40", W::Always},
    {1645, 35, 'T', S::Field, "FR_41", W::Always},
    {1680, 12, 'T', S::Digits, "FR_42", W::Always},
    {1692, 8, 'N', S::Date, "FR_102", W::Always},
    {1700, 1, 'T', S::Lit, "", W::Always},
    {1701, 8, 'T', S::Lit, "", W::Always},
    {1709, 1, 'T', S::Lit, "", W::Always},
    {1710, 1, 'T', S::Lit, "", W::Always},
    {1711, 16, 'T', S::Field, "FR_47", W::Always},
    {1727, 5, 'N', S::Fr48, "FR_48", W::Always},
    {1732, 1, 'N', S::Fr49, "FR_49", W::Always},
    {1733, 8, 'N', S::Date, "FR_51", W::Always},
    {1741, 1, 'N', S::Flag, "FR_63", W::Always},
    {1742, 16, 'T', S::Field, "FR_104", W::Always},
    {1758, 11, 'T', S::Field, "FR_105", W::Always},
    {1769, 16, 'T', S::Field, "FR_52", W::Always},
    {1785, 1, 'N', S::Flag, "FR_69", W::Always},
    {1786, 112, 'T', S::Lit, "", W::Always},
    {1898, 1, 'T', S::Lit, "A", W::Always},
};

enum class Box { None, E, A, S, X };

// The send-type block by send type; a cell tied to a module box is placed only when it is ticked.
struct SendTypeCell
{
    int sendType;
    int pos;
    int len;
    char kind;
    Src src;
    const char *field;
    Box box;
};

constexpr SendTypeCell SEND_TYPE_BLOCK[] = {
    {1, 796, 1, 'T', S::Lit, "1", Box::None},
    {1, 797, 8, 'N', S::Counter, "FR_43", Box::E},
    {1, 805, 8, 'N', S::Counter, "FR_44", Box::A},
    {1, 813, 1, 'N', S::Flag, "FR_45", Box::S},
    {1, 814, 1, 'N', S::Flag, "FR_46", Box::X},
    {1, 815, 1, 'N', S::FlagTrim, "FR_70", Box::None},
    {1, 816, 16, 'T', S::Lit, "", Box::None},
    {2, 796, 1, 'T', S::Lit, "2", Box::None},
    {2, 797, 8, 'N', S::Counter, "FR_64", Box::E},
    {2, 805, 8, 'N', S::Counter, "FR_65", Box::A},
    {2, 813, 1, 'N', S::Lit, "0", Box::None},
    {2, 814, 1, 'N', S::Lit, "0", Box::None},
    {2, 815, 1, 'N', S::Lit, "0", Box::None},
    {2, 816, 16, 'T', S::Lit, "", Box::None},
    {3, 796, 1, 'T', S::Lit, "3", Box::None},
    {3, 797, 8, 'N', S::Counter, "FR_71", Box::E},
    {3, 805, 8, 'N', S::Lit, "", Box::None},
    {3, 813, 1, 'N', S::Flag, "FR_66", Box::S},
    {3, 814, 1, 'N', S::Flag, "FR_67", Box::X},
    {3, 815, 1, 'N', S::FlagTrim, "FR_72", Box::None},
    {3, 816, 16, 'T', S::Field, "FR_68", Box::None},
    {4, 796, 1, 'T', S::Lit, "4", Box::None},
    {4, 797, 8, 'N', S::Lit, "", Box::None},
    {4, 805, 8, 'N', S::Counter, "FR_73", Box::A},
    {4, 813, 1, 'N', S::Flag, "FR_74", Box::S},
    {4, 814, 1, 'N', S::Flag, "FR_75", Box::X},
    {4, 815, 1, 'N', S::FlagTrim, "FR_76", Box::None},
    {4, 816, 16, 'T', S::Field, "FR_77", Box::None},
};

// With a protocol identifier: the cells placed over the defaults of 855-872. A Flag cell places
// "1" only when its field holds 1; a Counter cell places the counter.
constexpr SendTypeCell PROTOCOL_BLOCK[] = {
    {1, 855, 1, 'N', S::Flag, "FR_45", Box::S},    {3, 855, 1, 'N', S::Flag, "FR_66", Box::S},
    {4, 855, 1, 'N', S::Flag, "FR_74", Box::S},    {1, 856, 1, 'N', S::Flag, "FR_46", Box::X},
    {3, 856, 1, 'N', S::Flag, "FR_67", Box::X},    {4, 856, 1, 'N', S::Flag, "FR_75", Box::X},
    {1, 857, 8, 'N', S::Counter, "FR_43", Box::E}, {2, 857, 8, 'N', S::Counter, "FR_64", Box::E},
    {3, 857, 8, 'N', S::Counter, "FR_71", Box::E}, {1, 865, 8, 'N', S::Counter, "FR_44", Box::A},
    {2, 865, 8, 'N', S::Counter, "FR_65", Box::A}, {4, 865, 8, 'N', S::Counter, "FR_73", Box::A},
};

QVariant fieldValue(const char *field)
{
    return RSFRONTESPIZIO.value(QString::fromLatin1(field));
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

bool holdsOne(const char *field, bool trimmed)
{
    const QVariant v = fieldValue(field);
    if (!v.isValid() || v.isNull())
        return false;
    if (v.typeId() != QMetaType::QString)
        return v.toDouble() == 1;
    return (trimmed ? vb::Trim(v.toString()) : v.toString()) == QLatin1String("1");
}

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
        return QString::fromLatin1(field);
    case Src::Cfd:
        return CFDCORRENTE;
    case Src::Producer:
        return producerTaxCode();
    case Src::Field:
        return fieldText(field);
    case Src::Cut:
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
        return vb::Mid(t, 7, 2) + vb::Mid(t, 5, 2) + vb::Mid(t, 1, 4);
    }
    case Src::Month: {
        const QString t = fieldText(field);
        return vb::Mid(t, 5, 2) + vb::Mid(t, 1, 4);
    }
    case Src::Flag:
        return holdsOne(field, false) ? QStringLiteral("1") : QStringLiteral("0");
    case Src::FlagTrim:
        return holdsOne(field, true) ? QStringLiteral("1") : QStringLiteral("0");
    case Src::Counter:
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
        result = vb::Val(value) == 0
                     ? QString(len, QLatin1Char('0'))
                     : vb::Right(QString(len, QLatin1Char('0')) + vb::Trim(value), len);
    }
    value = result;
    RECORDB.replace(int(position) - 1, len, codepage::upper(result));
}

void buildRecordB(const RecordBChoices &choices)
{
    RECORDB = vb::Space(RECORD_LENGTH);
    const QString fr14 = fieldText("FR_14");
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
    if (vb::Val(protocol) == 0) {
        SWPROTOCOLLO = 0;
        return;
    }
    SWPROTOCOLLO = 1;
    for (const SendTypeCell &cell : PROTOCOL_BLOCK) {
        if (cell.sendType != choices.sendType || !boxTicked(cell.box, choices))
            continue;
        if (cell.src == Src::Flag) {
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
        stageRecord(RECORDB, 1);
    } catch (const db::DbError &e) {
        report(e.number(), e.description());
    } catch (const vb::VbError &e) {
        report(e.number(), e.description());
    }
}
