#include "reload_values.h"

#include "declaration_list.h"
#include "vb.h"

#include <cmath>
#include <optional>

namespace reload {

StagedRows readStagedRows(db::Database &database, const QString &cfd, const StagedRange &range)
{
    StagedRows rows;
    // The select gives the type letter itself, which also makes the query a read-only one: its
    // rows are read in one walk rather than fixed first and read again.
    const QString columns = QStringLiteral(
        "SELECT upper(substr(CAMPO, 1, 1)) AS TIPO, CAMPO, CFP, SEQ FROM SUPPMAGNETICO WHERE ");
    db::Recordset rs =
        range.isEmpty()
            ? database.openQuery(columns + QStringLiteral("CFD = ? ORDER BY SERVIZIO"), {cfd})
            : database.openQuery(columns + QStringLiteral("rowid BETWEEN ? AND ? AND CFD = ? "
                                                          "ORDER BY SERVIZIO"),
                                 {range.first, range.last, cfd});
    for (; !rs.eof(); rs.moveNext()) {
        const QString type = rs.text("TIPO");
        if (type.size() != 1)
            continue;
        rows.byType[type.at(0)].append({rs.text("CAMPO"), rs.text("CFP"), rs.text("SEQ")});
    }
    rs.close();
    return rows;
}

QList<StagedSlot> stagedSlots(db::Database &database, LoadContext &context, QChar type)
{
    if (!context.staged)
        context.staged = std::make_shared<const StagedRows>(
            readStagedRows(database, context.CFDCARICO, context.rows));
    return context.staged->byType.value(type);
}

double val(QStringView text)
{
    // Up to 18 digits the number is exact in 64 bits, and its conversion rounds as the parse does.
    if (text.isEmpty() || text.size() > 18)
        return vb::Val(text.toString());
    qint64 n = 0;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return vb::Val(text.toString());
        n = n * 10 + (c.unicode() - '0');
    }
    return double(n);
}

void progress(LoadContext &context, const QString &title)
{
    if (context.progress)
        context.progress(title + lineDescription(context.listLine) + QStringLiteral(" -"));
}

namespace {

// An amount as the file writes it (a sign, digits, a comma and up to two decimals), read without
// the general parse: the number is the same, as a count of cents below 2^53 is exact and its
// division by 100 rounds as the parse does. Anything else is left to the parse.
std::optional<double> plainAmount(const QString &text)
{
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+')))
        negative = text[i++] == QLatin1Char('-');
    qint64 cents = 0;
    int digits = 0;
    const auto digit = [&text](qsizetype at) {
        return at < text.size() && text[at] >= QLatin1Char('0') && text[at] <= QLatin1Char('9');
    };
    for (; digit(i); ++i, ++digits)
        cents = cents * 10 + (text[i].unicode() - '0');
    if (digits == 0)
        return std::nullopt;
    int decimals = 0;
    if (i < text.size() && text[i] == QLatin1Char(',')) {
        for (++i; digit(i) && decimals < 2; ++i, ++decimals, ++digits)
            cents = cents * 10 + (text[i].unicode() - '0');
    }
    if (i != text.size() || digits > 15)
        return std::nullopt;
    for (; decimals < 2; ++decimals)
        cents *= 10;
    if (cents > (qint64(1) << 53))
        return std::nullopt;
    const double value = double(negative ? -cents : cents) / 100.0;
    return value == 0 ? 0.0 : value;
}

} // namespace

double fileAmount(const QString &code, const QString &value)
{
    const QString text = vb::Trim(value);
    if (const std::optional<double> plain = plainAmount(text))
        return std::round(*plain * 100.0) / 100.0;
    if (!vb::IsNumeric(text))
        throw vb::VbError(13, QStringLiteral("Tipo non corrispondente: campo ") + code +
                                  QStringLiteral(" valore '") + text + QStringLiteral("'"));
    return std::round(vb::CDbl(text) * 100.0) / 100.0;
}

void refuseCode(const QString &code, const QString &value)
{
    throw vb::VbError(9, QStringLiteral("Indice non compreso nell'intervallo: campo ") + code +
                             QStringLiteral(" valore '") + vb::Trim(value) + QStringLiteral("'"));
}

} // namespace reload
