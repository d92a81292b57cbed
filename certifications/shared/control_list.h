#pragma once

// The heading of the certification programs' printed control lists.

#include <QString>
#include <QStringList>

namespace certif {

// A company of the heading, as the window's header labels show it.
struct HeadingCompany
{
    QString code, name, fiscalCode;
    bool isEmpty() const { return code.isEmpty() && name.isEmpty() && fiscalCode.isEmpty(); }
};

// The heading lines of one page: rule, title with the page number from column 86, rule, the
// chosen company, (rule and the presenting declarant when an agent was chosen), rule, the
// column heading and a rule: 7 lines, or 9 with the declarant.
QStringList controlListHeading(const QString &title, int page, const HeadingCompany &chosen,
                               const HeadingCompany &declarant, const QString &columns);

} // namespace certif
