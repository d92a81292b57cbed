#pragma once

// Reading the printed summary back: a file's full path goes on over lines indented by ten when
// it does not fit beside its heading.

#include <QStringList>

namespace txtest {

// The path printed after `lead` ("NOME FILE " or "segue FILE ") on line `at`, joined with the
// lines that carry it on; `count` receives how many lines it takes. Empty when the line is not
// such a heading.
inline QString printedPath(const QStringList &lines, qsizetype at, const QString &lead,
                           int *count = nullptr)
{
    if (at < 0 || at >= lines.size() || !lines.at(at).startsWith(lead))
        return {};
    const QString indent(10, QLatin1Char(' '));
    QString path = lines.at(at).mid(lead.size());
    qsizetype next = at + 1;
    for (; next < lines.size() && lines.at(next).startsWith(indent); ++next)
        path += lines.at(next).mid(indent.size());
    if (count)
        *count = int(next - at);
    return path;
}

// Every path printed after `lead`, in the order of the print.
inline QStringList printedPaths(const QStringList &lines, const QString &lead)
{
    QStringList paths;
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (lines.at(i).startsWith(lead))
            paths << printedPath(lines, i, lead);
    return paths;
}

} // namespace txtest
