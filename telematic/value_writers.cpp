#include "value_writers.h"

#include "amounts.h"
#include "record_engine.h"
#include "telematic_state.h"
#include "vb.h"
#include "work_list_queries.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace {

// The amount too wide for its field that the writer now running was handed, if any.
QString handedOverflow;

// Every writer takes the flag CALCIMPORTI left, so that a flag whose field was left out never
// sticks to a later field.
class TakeOverflow
{
public:
    TakeOverflow() { handedOverflow = std::exchange(IMPORTOECCEDENTE, QString()); }
    ~TakeOverflow() { handedOverflow.clear(); }
    TakeOverflow(const TakeOverflow &) = delete;
    TakeOverflow &operator=(const TakeOverflow &) = delete;
};

QString kindOfRecord()
{
    if (TIPORECORD == QLatin1String("G"))
        return QStringLiteral("Lav.Dip.");
    if (TIPORECORD == QLatin1String("H"))
        return QStringLiteral("Lav.Aut.");
    if (TIPORECORD == QLatin1String("E"))
        return QStringLiteral("Q.ST");
    if (TIPORECORD == QLatin1String("F"))
        return QStringLiteral("Q.SX");
    return TIPORECORD;
}

void recordOverflow(const QString &fieldCode)
{
    const bool payee = TIPORECORD == QLatin1String("G") || TIPORECORD == QLatin1String("H");
    DICHIARAZIONIESCLUSE.append(
        CODAZICORRENTE + QStringLiteral(" ") +
        vb::Trim(CFDCORRENTE).leftJustified(16, QLatin1Char(' ')) + QStringLiteral(" ") +
        kindOfRecord() + QStringLiteral(" ") +
        (payee ? vb::Trim(CFPCORRENTE) : QString()).leftJustified(16, QLatin1Char(' ')) +
        QStringLiteral(" campo ") + fieldCode + QStringLiteral(" importo ") + handedOverflow +
        QStringLiteral(" troppo lungo"));
}

QString rightIn16(QStringView text)
{
    // A text longer than the slot keeps its first 16 characters, as every slot value does.
    if (text.size() >= 16)
        return text.left(16).toString();
    QString out(16, Qt::Uninitialized);
    QChar *at = std::fill_n(out.data(), 16 - text.size(), QLatin1Char(' '));
    std::copy(text.begin(), text.end(), at);
    return out;
}

void hand(double row, const QString &column, const QString &value)
{
    COMPONICAMPO(value, row, column);
    if (!handedOverflow.isEmpty())
        recordOverflow(vb::Left(CAMPOCOMPOSTO, 8));
    AGGIUNGICAMPO();
}

// Texts this long may hold a number beyond the range of a double, which the full readings
// report; shorter ones are read here without building the number, since the writers only ask
// for its sign.
constexpr qsizetype SHORT_NUMBER = 200;

bool isDigit(QChar c)
{
    return c.unicode() >= '0' && c.unicode() <= '9';
}

// Whether the leading number vb::Val reads is zero.
bool valIsZero(const QString &text)
{
    if (text.size() > SHORT_NUMBER)
        return vb::Val(text) == 0;
    bool started = false;
    bool point = false;
    for (QChar c : text) {
        if (c == u' ' || c == u'\t' || c == u'\n')
            continue;
        if (!started && (c == u'+' || c == u'-')) {
            started = true;
        } else if (isDigit(c)) {
            if (c != u'0')
                return false;
            started = true;
        } else if (c == u'.' && !point) {
            point = true;
            started = true;
        } else {
            break;
        }
    }
    return true;
}

// The sign of a number written as the amounts are (blanks, a minus, digits, a decimal comma and
// digits, blanks), or nothing for any other text, which takes the full reading.
std::optional<int> plainAmountSign(const QString &text)
{
    if (text.size() > SHORT_NUMBER)
        return std::nullopt;
    const QChar *c = text.constData();
    const QChar *end = c + text.size();
    while (c != end && *c == u' ')
        ++c;
    const bool negative = c != end && *c == u'-';
    if (negative)
        ++c;
    bool digits = false;
    bool nonZero = false;
    for (; c != end && isDigit(*c); ++c) {
        digits = true;
        nonZero = nonZero || *c != u'0';
    }
    if (!digits)
        return std::nullopt;
    if (c != end && *c == u',') {
        ++c;
        if (c == end || !isDigit(*c))
            return std::nullopt;
        for (; c != end && isDigit(*c); ++c)
            nonZero = nonZero || *c != u'0';
    }
    while (c != end && *c == u' ')
        ++c;
    if (c != end)
        return std::nullopt;
    return nonZero ? (negative ? -1 : 1) : 0;
}

// The writers that read the leading number: an empty value becomes "0", a zero is left out.
bool leadingNumberIsZero(QString &value)
{
    if (vb::TrimView(value).isEmpty())
        value = QStringLiteral("0");
    return valIsZero(value);
}

// The writers that read the value under the regional settings: what is not numeric becomes "0".
double regionalNumber(QString &value)
{
    if (vb::TrimView(value).isEmpty() || !vb::IsNumeric(value))
        value = QStringLiteral("0");
    return vb::CDbl(value);
}

// The sign of regionalNumber(value), with the same change to a value that is not numeric.
int regionalSign(QString &value)
{
    if (const std::optional<int> sign = plainAmountSign(value))
        return *sign;
    // The writers are often handed an empty value: it reads as the zero it becomes.
    if (vb::TrimView(value).isEmpty()) {
        value = QStringLiteral("0");
        return 0;
    }
    const double number = regionalNumber(value);
    return number > 0 ? 1 : (number < 0 ? -1 : 0);
}

void zeroPadded(double row, const QString &column, QString &value, int digits)
{
    if (leadingNumberIsZero(value))
        return;
    // rightIn16(vb::Right(String(digits, "0") & vb::Trim(value), digits)) in one text: the
    // widths are below 16.
    const QStringView trimmed = vb::TrimView(value).right(digits);
    QString padded(16, Qt::Uninitialized);
    QChar *at = std::fill_n(padded.data(), 16 - digits, QLatin1Char(' '));
    at = std::fill_n(at, digits - trimmed.size(), QLatin1Char('0'));
    std::copy(trimmed.begin(), trimmed.end(), at);
    value = padded;
    hand(row, column, value);
}

} // namespace

void SCRIVICAMPOTESTO(double row, const QString &column, QString &value)
{
    const TakeOverflow taken;
    const QStringView trimmed = vb::TrimView(value);
    if (trimmed.isEmpty())
        return;
    if (trimmed.size() != value.size())
        value = trimmed.toString();
    hand(row, column, value);
}

void SCRIVICAMPOALFA(double row, const QString &column, QString &value)
{
    const TakeOverflow taken;
    const QStringView trimmed = vb::TrimView(value);
    if (trimmed.isEmpty())
        return;
    value = trimmed.toString().leftJustified(16, QLatin1Char(' '), true);
    hand(row, column, value);
}

void SCRIVICAMPOCF(double row, const QString &column, QString &value)
{
    const TakeOverflow taken;
    const QString trimmed = vb::Trim(value);
    if (trimmed.isEmpty() || trimmed.size() <= 10)
        return;
    value = trimmed.leftJustified(16, QLatin1Char(' '), true);
    hand(row, column, value);
}

void SCRIVICAMPONUM(double row, const QString &column, QString &value)
{
    const TakeOverflow taken;
    if (leadingNumberIsZero(value))
        return;
    value = rightIn16(vb::TrimView(value));
    hand(row, column, value);
}

void SCRIVICAMPON10(double r, const QString &c, QString &v)
{
    const TakeOverflow taken;
    zeroPadded(r, c, v, 10);
}
void SCRIVICAMPON2(double r, const QString &c, QString &v)
{
    const TakeOverflow taken;
    zeroPadded(r, c, v, 2);
}
void SCRIVICAMPON3(double r, const QString &c, QString &v)
{
    const TakeOverflow taken;
    zeroPadded(r, c, v, 3);
}
void SCRIVICAMPON1(double r, const QString &c, QString &v)
{
    const TakeOverflow taken;
    zeroPadded(r, c, v, 1);
}
void SCRIVICAMPON5(double r, const QString &c, QString &v)
{
    const TakeOverflow taken;
    zeroPadded(r, c, v, 5);
}
void SCRIVICAMPON6(double r, const QString &c, QString &v)
{
    const TakeOverflow taken;
    zeroPadded(r, c, v, 6);
}

void SCRIVICAMPOPOS(double row, const QString &column, QString &value)
{
    const TakeOverflow taken;
    if (regionalSign(value) <= 0) {
        VALORECAMPO.clear();
        return;
    }
    value = rightIn16(vb::TrimView(value));
    hand(row, column, value);
}

void SCRIVICAMPONONZERO(double row, const QString &column, QString &value)
{
    const TakeOverflow taken;
    if (regionalSign(value) == 0) {
        VALORECAMPO.clear();
        return;
    }
    value = rightIn16(vb::TrimView(value));
    hand(row, column, value);
}

void SCRIVICAMPODEC(double row, const QString &column, QString &value)
{
    const TakeOverflow taken;
    // An empty value or a zero in the plain form of the amounts needs no reading under the
    // regional settings.
    if (vb::TrimView(value).isEmpty()) {
        value = QStringLiteral("0");
        return;
    }
    if (plainAmountSign(value) == 0)
        return;
    const double number = regionalNumber(value);
    if (number == 0)
        return;
    value = rightIn16(vb::TrimView(vb::Format(number, QStringLiteral("############0.#0"))));
    hand(row, column, value);
}

void CALCIMPORTI(double TABVALORE, int nspace)
{
    VALORECAMPO.clear();
    IMPORTOECCEDENTE.clear();
    const amounts::Form form =
        SWNONTRONCATI == 1 ? amounts::Form::TwoDecimals : amounts::Form::WholeUnits;
    VALOREAPPOGGIO = form == amounts::Form::TwoDecimals ? TABVALORE : vb::Int(TABVALORE);
    // The writers hand on at most the 16 characters of a slot, whatever width the builder asks.
    const QString bare = amounts::text(TABVALORE, form);
    if (bare.size() <= nspace && bare.size() <= 16) {
        VALORECAMPO = bare.rightJustified(nspace, QLatin1Char(' '));
        return;
    }
    // Too wide: the whole text, never cut, and the run is told through IMPORTOECCEDENTE.
    IMPORTOECCEDENTE = bare;
    VALORECAMPO = IMPORTOECCEDENTE;
}

void writeAmount(ValueWriter writer, double row, const QString &column, double amount, int width)
{
    if (amount == 0 && (writer == SCRIVICAMPOPOS || writer == SCRIVICAMPONONZERO)) {
        VALOREAPPOGGIO = SWNONTRONCATI == 1 ? amount : 0.0;
        VALORECAMPO.clear();
        IMPORTOECCEDENTE.clear();
        return;
    }
    CALCIMPORTI(amount, width);
    QString value = VALORECAMPO;
    writer(row, column, value);
}

bool writeAgentField(double row, const QString &column, const QString &cfs, const QString &cfd)
{
    QString value = worklistsql::agentField(cfs, cfd, CFSPRECEDENTE);
    if (value.isEmpty())
        return false;
    CFSPRECEDENTE = value;
    SCRIVICAMPOCF(row, column, value);
    return true;
}
