#include "value_writers.h"

#include "amounts.h"
#include "record_engine.h"
#include "telematic_state.h"
#include "vb.h"

namespace {

QString rightIn16(const QString &text)
{
    // A text longer than the slot keeps its first 16 characters, as every slot value does.
    return text.size() >= 16 ? text.left(16) : text.rightJustified(16, QLatin1Char(' '));
}

void hand(double row, const QString &column, const QString &value)
{
    COMPONICAMPO(value, row, column);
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
    if (vb::Trim(value).isEmpty())
        return;
    value = vb::Trim(value);
    hand(row, column, value);
}

void SCRIVICAMPOALFA(double row, const QString &column, QString &value)
{
    if (vb::Trim(value).isEmpty())
        return;
    value = vb::Trim(value).leftJustified(16, QLatin1Char(' '), true);
    hand(row, column, value);
}

void SCRIVICAMPOCF(double row, const QString &column, QString &value)
{
    const QString trimmed = vb::Trim(value);
    if (trimmed.isEmpty() || trimmed.size() <= 10)
        return;
    value = trimmed.leftJustified(16, QLatin1Char(' '), true);
    hand(row, column, value);
}

void SCRIVICAMPONUM(double row, const QString &column, QString &value)
{
    if (leadingNumberIsZero(value))
        return;
    value = rightIn16(vb::Trim(value));
    hand(row, column, value);
}

void SCRIVICAMPON10(double r, const QString &c, QString &v)
{
    zeroPadded(r, c, v, 10);
}
void SCRIVICAMPON2(double r, const QString &c, QString &v)
{
    zeroPadded(r, c, v, 2);
}
void SCRIVICAMPON3(double r, const QString &c, QString &v)
{
    zeroPadded(r, c, v, 3);
}
void SCRIVICAMPON1(double r, const QString &c, QString &v)
{
    zeroPadded(r, c, v, 1);
}
void SCRIVICAMPON5(double r, const QString &c, QString &v)
{
    zeroPadded(r, c, v, 5);
}
void SCRIVICAMPON6(double r, const QString &c, QString &v)
{
    zeroPadded(r, c, v, 6);
}

void SCRIVICAMPOPOS(double row, const QString &column, QString &value)
{
    if (regionalNumber(value) <= 0) {
        VALORECAMPO.clear();
        return;
    }
    value = rightIn16(vb::Trim(value));
    hand(row, column, value);
}

void SCRIVICAMPONONZERO(double row, const QString &column, QString &value)
{
    if (regionalNumber(value) == 0) {
        VALORECAMPO.clear();
        return;
    }
    value = rightIn16(vb::Trim(value));
    hand(row, column, value);
}

void SCRIVICAMPODEC(double row, const QString &column, QString &value)
{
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
