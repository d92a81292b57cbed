/*
 * Lays out the heading lines that open a page of the printed control list, from texts the caller
 * has ready.
 */
#include "control_list.h"

#include "selection_lines.h"
#include "vb.h"

namespace certif {

namespace {

// Both captions passed in are 15 characters long, so the two companies' codes start in the same
// column.
QString companyLine(const QString &caption, const HeadingCompany &c)
{
    return caption + vb::Trim(c.code) + QLatin1Char(' ') + cutOrPad(vb::Trim(c.name), 59) +
           QStringLiteral(" C.F.") + vb::Trim(c.fiscalCode);
}

} // namespace

QStringList controlListHeading(const QString &title, int page, const HeadingCompany &chosen,
                               const HeadingCompany &declarant, const QString &columns)
{
    const QString rule(99, QLatin1Char('-'));
    // The title is cut as well as padded, so a long one cannot push the page number to the right.
    QStringList lines{rule, cutOrPad(title, 85) + QStringLiteral("Pagina ") + QString::number(page),
                      rule, companyLine(QStringLiteral("Azienda        "), chosen)};
    if (!declarant.isEmpty())
        lines << rule << companyLine(QStringLiteral("Az.Dichiarante "), declarant);
    lines << rule << columns << rule;
    return lines;
}

} // namespace certif
