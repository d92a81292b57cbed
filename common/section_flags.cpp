/*
 * Works out whether a declaration has section ST and section SX and stores each answer as "1" or
 * "0" in three FRONTESPIZIO columns. For ST one existence query is enough. For SX the
 * declaration's rows are read one by one, their amounts turned into whole cents and added with
 * their signs, and the total goes through sectionSxFiled. Nothing is kept between calls, so the
 * flags are only as fresh as the last call made after the rows changed.
 */
#include "section_flags.h"

#include "db/database.h"
#include "vb.h"

#include <algorithm>
#include <cmath>

namespace {

// An amount as the telematic writer takes it: empty, Null or not a number counts 0.
double amountOf(const db::Recordset &row, const char *field)
{
    const QVariant v = row.value(field);
    if (!v.isValid() || v.isNull())
        return 0;
    if (v.typeId() == QMetaType::QString) {
        const QString t = v.toString();
        return vb::IsNumeric(t) ? vb::CDbl(t) : 0;
    }
    return v.toDouble();
}

void setFlags(db::Database &database, const std::array<const char *, 3> &fields, bool present,
              const QString &codazi, const QString &cfd)
{
    const QString flag = present ? QStringLiteral("1") : QStringLiteral("0");
    // Column names cannot be bound as parameters, so they are put into the text, and come from the
    // constant arrays of the header; the values are bound. Without a matching cover page the
    // update changes no row.
    database.execute(
        QStringLiteral("UPDATE FRONTESPIZIO SET %1 = ?, %2 = ?, %3 = ? "
                       "WHERE CODAZI = ? AND CFD = ?")
            .arg(QLatin1String(fields[0]), QLatin1String(fields[1]), QLatin1String(fields[2])),
        {flag, flag, flag, codazi, cfd});
}

} // namespace

bool sectionStPresent(db::Database &database, const QString &codazi, const QString &cfd)
{
    // An agent's line is stored under the agent's own CODAZI and CFS, so it is reached through
    // ANAGSOSTITUTI, where ASOST_10 holds the declarant's company code. The bound values follow
    // the question marks: cfd, codazi, cfd again as the declarant's own CFS, codazi again for
    // ASOST_10.
    const QVariant found = database.scalar(
        QStringLiteral("SELECT 1 FROM QUADROST q WHERE q.CFD = ? AND ((q.CODAZI = ? AND q.CFS = ?) "
                       "OR EXISTS (SELECT 1 FROM ANAGSOSTITUTI a WHERE a.ASOST_10 = ? "
                       "AND a.CODAZI = q.CODAZI AND a.CFS = q.CFS)) LIMIT 1"),
        {cfd, codazi, cfd, codazi});
    return found.isValid() && !found.isNull();
}

namespace {

// An amount in cents, as the section keeps it.
qint64 cents(double amount)
{
    // Rounds instead of cutting: 0.29 * 100 is 28.999999999999996 as a double, which a plain cast
    // would turn into 28 cents.
    return qint64(std::llround(amount * 100));
}

qint64 rowCents(const db::Recordset &row)
{
    static const char *const EVERY_ROW[] = {"SX_2", "SX_3", "SX_4", "SX_5", "SX_6", "SX_7"};
    static const char *const TOTALS_ROW[] = {"SX_1",  "SX_11", "SX_12", "SX_13", "SX_14", "SX_15",
                                             "SX_16", "SX_17", "SX_18", "SX_19", "SX_20", "SX_21",
                                             "SX_22", "SX_23", "SX_24", "SX_25", "SX_26"};
    static const char *const TOTALS_TICKS[] = {"SX_8", "SX_9", "SX_10"};
    qint64 sum = 0;
    for (const char *f : EVERY_ROW)
        sum += cents(amountOf(row, f));
    if (row.text("SEQ") != QLatin1String("001"))
        return sum;
    for (const char *f : TOTALS_ROW)
        sum += cents(amountOf(row, f));
    // A tick weighs 100 cents, the 1 of the signed sum: a totals row with 10.50 in SX_2 and SX_8
    // ticked gives 1050 + 100 = 1150.
    for (const char *f : TOTALS_TICKS)
        if (vb::Trim(row.text(f)) == QLatin1String("1"))
            sum += 100;
    return sum;
}

} // namespace

std::optional<int> sectionSxRegionalRow(const QString &seq)
{
    // The digits are checked one by one because toInt alone would also take "+12" or " 12" as 12.
    if (seq.size() != 3 ||
        !std::all_of(seq.cbegin(), seq.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return std::nullopt;
    const int row = seq.toInt();
    if (row < 2 || row > 31)
        return std::nullopt;
    return row;
}

double sectionSxRowSum(const db::Recordset &row)
{
    return double(rowCents(row)) / 100;
}

double sectionSxSum(db::Recordset &rows)
{
    qint64 sum = 0;
    // With no rows both bof and eof hold, moveFirst is skipped and the sum stays 0.
    if (!rows.bof() || !rows.eof())
        rows.moveFirst();
    for (; !rows.eof(); rows.moveNext())
        sum += rowCents(rows);
    return double(sum) / 100;
}

bool sectionSxPresent(db::Database &database, const QString &codazi, const QString &cfd)
{
    db::Recordset rows = database.openQuery(
        QStringLiteral("SELECT * FROM QUADROSX WHERE CODAZI = ? AND CFD = ? ORDER BY SEQ"),
        {codazi, cfd});
    const double sum = sectionSxSum(rows);
    rows.close();
    return sectionSxFiled(sum);
}

void setSectionStFlags(db::Database &database, const QString &codazi, const QString &cfd)
{
    setFlags(database, SECTION_ST_FLAGS, sectionStPresent(database, codazi, cfd), codazi, cfd);
}

void setSectionSxFlags(db::Database &database, const QString &codazi, const QString &cfd)
{
    setFlags(database, SECTION_SX_FLAGS, sectionSxPresent(database, codazi, cfd), codazi, cfd);
}

void setSectionFlags(db::Database &database, const QString &codazi, const QString &cfd)
{
    setSectionStFlags(database, codazi, cfd);
    setSectionSxFlags(database, codazi, cfd);
}
