#include "column_map.h"

#include "db/db_error.h"
#include "db/recordset.h"
#include "platform/dialogs.h"
#include "platform/instance.h"
#include "telematic_state.h"
#include "value_writers.h"
#include "vb.h"

#include <QHash>
#include <cmath>

namespace {

QString text(db::Recordset &rs, const char *field)
{
    return rs.text(field);
}

QString amountText(double value, int width)
{
    CALCIMPORTI(value, width);
    return VALORECAMPO;
}

// The column codes of the maps as strings, made once: every certification writes them all.
QString columnText(const char *column)
{
    static QHash<const char *, QString> made;
    const auto it = made.constFind(column);
    if (it != made.constEnd() && it.value() == QLatin1StringView(column))
        return it.value();
    const QString text = QString::fromLatin1(column);
    if (made.size() >= 4096)
        made.clear();
    made.insert(column, text);
    return text;
}

bool holds(const Column &c, const MapContext &ctx)
{
    switch (c.when) {
    case When::Always:
        return true;
    case When::First:
        return ctx.first;
    case When::FirstTicked:
        return ctx.first && ticked(*ctx.rs, c.condField);
    case When::NotHeir:
        return !ctx.heir;
    case When::Ticked:
        return ticked(*ctx.rs, c.condField);
    case When::NotTicked:
        return !ticked(*ctx.rs, c.condField);
    case When::NotZeroText:
        return vb::Trim(text(*ctx.rs, c.field)) != QLatin1String("0");
    case When::NotDoubleZero:
        return vb::Trim(text(*ctx.rs, c.field)) != QLatin1String("00");
    case When::CollabTicked:
        return ctx.collabSum && ticked(*ctx.rs, c.condField);
    case When::CollabNotTicked:
        return ctx.collabSum && !ticked(*ctx.rs, c.condField);
    case When::Domestic:
        return ctx.domestic;
    case When::CfpNumeric:
        return ctx.cfpNumeric;
    case When::CfpNotNumeric:
        return !ctx.cfpNumeric;
    }
    return false;
}

} // namespace

QString plainNumber(double value)
{
    if (value == std::floor(value) && std::fabs(value) < 1e15)
        return QString::number(qint64(value));
    return vb::Trim(vb::CStr(value));
}

bool ticked(db::Recordset &rs, const char *field)
{
    return vb::Trim(text(rs, field)) == QLatin1String("1");
}

QString formValue(db::Recordset &rs, const char *field, Form form, int width,
                  const char *otherField)
{
    switch (form) {
    case Form::Amount:
        return amountText(rs.number(field), width);
    case Form::Rounded:
        return amountText(std::floor(rs.number(field) + 0.5), width);
    case Form::Leading:
        VALOREAPPOGGIO = vb::Val(text(rs, field));
        return plainNumber(VALOREAPPOGGIO);
    case Form::Count:
        VALOREAPPOGGIO = rs.number(field);
        return plainNumber(VALOREAPPOGGIO);
    case Form::Date: {
        const QString t = text(rs, field);
        TESTOAPPOGGIO = vb::Mid(t, 7, 2) + vb::Mid(t, 5, 2) + vb::Mid(t, 1, 4);
        return TESTOAPPOGGIO;
    }
    case Form::DayMonth: {
        const QString t = text(rs, field);
        TESTOAPPOGGIO = vb::Mid(t, 3, 2) + vb::Mid(t, 1, 2);
        return TESTOAPPOGGIO;
    }
    case Form::MonthYear: {
        const QString t = text(rs, field);
        TESTOAPPOGGIO = vb::Mid(t, 5, 2) + vb::Mid(t, 1, 4);
        return TESTOAPPOGGIO;
    }
    case Form::Text: {
        const QString t = vb::Trim(text(rs, field));
        return width > 0 ? vb::Left(t, width) : t;
    }
    case Form::LastDigit:
        return vb::Right(QStringLiteral("0") + vb::Trim(text(rs, field)), 1);
    case Form::One:
        return QStringLiteral("1");
    case Form::TwoDigits:
        return vb::Right(QStringLiteral("00") + vb::Trim(text(rs, field)), 2);
    case Form::AsStored:
        return text(rs, field);
    case Form::Months: {
        // The entry window stores "0" for a ticked month; the record wants "1" for it.
        const QString stored = text(rs, field);
        QString months;
        for (int i = 0; i < 12; ++i)
            months += i < stored.size() && stored.at(i) == QLatin1Char('0') ? QLatin1Char('1')
                                                                            : QLatin1Char('0');
        TESTOAPPOGGIO = months;
        return months;
    }
    case Form::JoinedName:
        return vb::Trim(text(rs, field)) + QStringLiteral(" ") + vb::Trim(text(rs, otherField));
    }
    return {};
}

void writeColumn(const Column &c, MapContext &ctx)
{
    try {
        if (!holds(c, ctx))
            return;
        QString value = formValue(*ctx.rs, c.field, c.form, c.width, c.condField);
        c.writer(ctx.row, columnText(c.column), value);
    } catch (const db::DbError &e) {
        if (e.number() != db::ErrInvalidUseOfNull)
            throw;
    }
}

void writeColumns(std::span<const Column> map, MapContext &context)
{
    for (const Column &c : map)
        writeColumn(c, context);
}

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
        report(5, QString::fromUtf8(e.what()));
    }
}
