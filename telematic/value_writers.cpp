#include "value_writers.h"

#include "amounts.h"
#include "record_engine.h"
#include "telematic_state.h"
#include "vb.h"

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

QString rightIn16(const QString &text)
{
    // A text longer than the slot keeps its first 16 characters, as every slot value does.
    return text.size() >= 16 ? text.left(16) : text.rightJustified(16, QLatin1Char(' '));
}

void hand(double row, const QString &column, const QString &value)
{
    COMPONICAMPO(value, row, column);
    if (!handedOverflow.isEmpty())
        recordOverflow(vb::Left(CAMPOCOMPOSTO, 8));
    AGGIUNGICAMPO();
}

// The writers that read the leading number: an empty value becomes "0", a zero is left out.
bool leadingNumberIsZero(QString &value)
{
    if (vb::Trim(value).isEmpty())
        value = QStringLiteral("0");
    return vb::Val(value) == 0;
}

// The writers that read the value under the regional settings: what is not numeric becomes "0".
double regionalNumber(QString &value)
{
    if (vb::Trim(value).isEmpty() || !vb::IsNumeric(value))
        value = QStringLiteral("0");
    return vb::CDbl(value);
}

void zeroPadded(double row, const QString &column, QString &value, int digits)
{
    if (leadingNumberIsZero(value))
        return;
    value = rightIn16(vb::Right(QString(digits, QLatin1Char('0')) + vb::Trim(value), digits));
    hand(row, column, value);
}

} // namespace

void SCRIVICAMPOTESTO(double row, const QString &column, QString &value)
{
    const TakeOverflow taken;
    if (vb::Trim(value).isEmpty())
        return;
    value = vb::Trim(value);
    hand(row, column, value);
}

void SCRIVICAMPOALFA(double row, const QString &column, QString &value)
{
    const TakeOverflow taken;
    if (vb::Trim(value).isEmpty())
        return;
    value = vb::Trim(value).leftJustified(16, QLatin1Char(' '), true);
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
    value = rightIn16(vb::Trim(value));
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
    if (regionalNumber(value) <= 0) {
        VALORECAMPO.clear();
        return;
    }
    value = rightIn16(vb::Trim(value));
    hand(row, column, value);
}

void SCRIVICAMPONONZERO(double row, const QString &column, QString &value)
{
    const TakeOverflow taken;
    if (regionalNumber(value) == 0) {
        VALORECAMPO.clear();
        return;
    }
    value = rightIn16(vb::Trim(value));
    hand(row, column, value);
}

void SCRIVICAMPODEC(double row, const QString &column, QString &value)
{
    const TakeOverflow taken;
    const double number = regionalNumber(value);
    if (number == 0)
        return;
    value = rightIn16(vb::Trim(vb::Format(number, QStringLiteral("############0.#0"))));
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
    const std::optional<QString> fitted = amounts::fitted(TABVALORE, form, nspace);
    if (fitted && vb::Trim(*fitted).size() <= 16) {
        VALORECAMPO = *fitted;
        return;
    }
    // Too wide: the whole text, never cut, and the run is told through IMPORTOECCEDENTE.
    IMPORTOECCEDENTE = amounts::text(TABVALORE, form);
    VALORECAMPO = IMPORTOECCEDENTE;
}
