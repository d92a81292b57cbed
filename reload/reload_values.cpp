#include "reload_values.h"

#include "declaration_list.h"
#include "staged_copy.h"
#include "vb.h"

#include "db/prepared.h"

#include <algorithm>

#include <cmath>
#include <limits>
#include <optional>

namespace reload {

int compareNoCase(QByteArrayView a, QByteArrayView b)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        const unsigned char x = static_cast<unsigned char>(fold(a[i]));
        const unsigned char y = static_cast<unsigned char>(fold(b[i]));
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

namespace {

// The texts of the last row read, kept so that a run of rows with the same payee or counter
// shares one text rather than making one for each row.
class RecentText
{
public:
    const QString &of(QByteArrayView bytes, bool null)
    {
        if (null != wasNull || bytes != QByteArrayView(last)) {
            wasNull = null;
            last = bytes.toByteArray();
            text = null ? QString() : QString::fromUtf8(bytes);
        }
        return text;
    }

private:
    bool wasNull = true;
    QByteArray last;
    QString text;
};

// A running number as the intake writes it, zero-padded digits; 0 for anything else.
qint64 runningNumber(QByteArrayView digits)
{
    qint64 n = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9' || n > std::numeric_limits<qint64>::max() / 10 - 1)
            return 0;
        n = n * 10 + (c - '0');
    }
    return n;
}

// Reads the rows in the order of `order`; false when their SERVIZIO numbers are not in the order
// read, which only a walk in file order may meet.
bool readRows(db::Database &database, const QString &cfd, const StagedRange &range,
              const QString &order, StagedRows &rows)
{
    const QString columns =
        QStringLiteral("SELECT CAMPO, CFP, SEQ, SERVIZIO FROM SUPPMAGNETICO WHERE ");
    db::Prepared query(database,
                       columns +
                           (range.isEmpty() ? QStringLiteral("CFD = ?")
                                            : QStringLiteral("rowid BETWEEN ? AND ? AND CFD = ?")) +
                           QStringLiteral(" ORDER BY ") + order);
    if (range.isEmpty()) {
        query.bind(1, cfd);
    } else {
        query.bind(1, range.first);
        query.bind(2, range.last);
        query.bind(3, cfd);
    }
    const bool checked = order != QLatin1String("SERVIZIO");
    std::string lastServizio;
    bool first = true, lastNull = false;
    RecentText cfp, seq;
    QChar listed;
    QList<StagedSlot> *list = nullptr;
    while (query.next()) {
        // The engine gives no text for a Null, and an empty one for an empty text.
        const QByteArrayView servizio = query.utf8(3);
        if (checked) {
            const bool null = servizio.isNull();
            // A Null stands before every text, as the ordering puts it.
            if (!first &&
                (null ? !lastNull
                      : !lastNull && compareNoCase(servizio, QByteArrayView(lastServizio)) < 0)) {
                query.reset();
                return false;
            }
            lastServizio.assign(servizio.data(), std::size_t(servizio.size()));
            lastNull = null;
            first = false;
        }
        // The type is the first character, in upper case as the file's letters are compared:
        // a row whose text begins otherwise is no record's field.
        const QByteArrayView campo = query.utf8(0);
        if (campo.isEmpty() || static_cast<unsigned char>(campo[0]) >= 0x80)
            continue;
        const char letter = campo[0];
        const QChar type =
            QChar::fromLatin1(letter >= 'a' && letter <= 'z' ? char(letter - 'a' + 'A') : letter);
        if (!list || type != listed) {
            list = &rows.byType[type];
            listed = type;
        }
        const QByteArrayView payee = query.utf8(1);
        const QByteArrayView counter = query.utf8(2);
        list->append({QString::fromUtf8(campo), cfp.of(payee, payee.isNull()),
                      seq.of(counter, counter.isNull()), runningNumber(servizio)});
    }
    return true;
}

} // namespace

StagedRows readStagedRows(db::Database &database, const QString &cfd, const StagedRange &range)
{
    // The intake adds the rows in file order, so the table's own order is theirs: it is read
    // without a sort, unless the numbers of the rows say otherwise.
    StagedRows rows;
    if (readRows(database, cfd, range, QStringLiteral("rowid"), rows))
        return rows;
    rows = StagedRows();
    readRows(database, cfd, range, QStringLiteral("SERVIZIO"), rows);
    return rows;
}

StagedRows readStagedRows(db::Database &database, const QString &cfd, const StagedRange &range,
                          const StagedCopy *intake)
{
    if (intake && intake->current(database))
        return intake->rowsOf(cfd, range);
    return readStagedRows(database, cfd, range);
}

QList<StagedSlot> stagedSlots(db::Database &database, LoadContext &context, QChar type)
{
    if (!context.staged)
        context.staged = std::make_shared<const StagedRows>(
            readStagedRows(database, context.CFDCARICO, context.rows, context.intake.get()));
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

namespace {

QString codeDescription(const QString &record, const QString &code, const QString &value)
{
    return record + QStringLiteral(", campo ") + code + QStringLiteral(" valore '") +
           vb::Trim(value) + QStringLiteral("'");
}

} // namespace

QString sectionRecord(const LoadContext &context, QChar type, const QString &agent, qint64 servizio)
{
    QString text =
        QStringLiteral("record ") + type + QStringLiteral(" del sostituto ") + vb::Trim(agent);
    if (const ModuleMark *mark = markOf(context.modules, servizio))
        text += QStringLiteral(", modulo ") + QString::number(mark->module);
    return text;
}

QString certificationRecord(const LoadContext &context, QChar type, const StagedSlot &slot)
{
    const QString record = QStringLiteral("record ") + type + QStringLiteral(" del percipiente ");
    const ModuleMark *mark = markOf(context.modules, slot.servizio);
    // Without the intake's marks the placeholder itself tells a payee the file gave no code.
    const bool noCode = mark ? mark->noPayeeCode : slot.cfp.startsWith(QLatin1String("*STRANIERO"));
    if (!noCode)
        return record + vb::Trim(slot.cfp);
    return record + QStringLiteral("senza codice fiscale") +
           (mark ? QStringLiteral(", modulo ") + QString::number(mark->module) : QString());
}

void refuseCode(const QString &record, const QString &code, const QString &value)
{
    throw vb::VbError(9, QStringLiteral("Indice non compreso nell'intervallo: ") +
                             codeDescription(record, code, value));
}

void skipCode(LoadContext &context, const QString &record, const QString &code,
              const QString &value)
{
    context.skippedCodes << codeDescription(record, code, value);
}

bool writesText(ValueWriter writer)
{
    return writer == SCRIVICAMPOTESTO || writer == SCRIVICAMPOALFA || writer == SCRIVICAMPOCF;
}

void refuseStrayPlus(const QString &record, QStringView slot, ValueWriter writer)
{
    if (slot.size() > 8 && slot.at(8) == QLatin1Char('+') && writer && !writesText(writer))
        refuseCode(record, slot.left(8).toString(), slot.mid(8).toString());
}

bool digitColumn(QStringView column)
{
    return column.size() == 3 && std::all_of(column.begin(), column.end(), [](QChar c) {
               return c >= QLatin1Char('0') && c <= QLatin1Char('9');
           });
}

} // namespace reload
