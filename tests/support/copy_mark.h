#pragma once

// A recorded copy as a list of declarations shows it to the clerk who chooses one to work on: its
// line begins with its code and its fiscal code in their columns and carries the mark (" (copia
// della 001)") after its name, whole within the list's width, a hidden key at the end of the line
// kept out of sight and in its place; no other line of the list is marked so but the lines that
// name the copy as presenting an agent.

#include "ui/kit.h"

#include <QFontMetrics>
#include <QListWidget>
#include <QString>
#include <gtest/gtest.h>

namespace txtest {

// The line of `list` that begins with `start`, as the clerk sees it: what lies before a hidden key.
inline QString shownLine(const QListWidget *list, const QString &start)
{
    for (int row = 0; row < list->count(); ++row) {
        const QString line = list->item(row)->text();
        if (line.startsWith(start)) {
            const int key = kit::hiddenKeyAt(line);
            return key < 0 ? line : line.left(key);
        }
    }
    return {};
}

// `code` and `cfd` begin a line of `list` that shows `mark` after the name, within the list's
// width; `key`, where given, still ends the line.
inline void expectCopyLine(const QListWidget *list, const QString &code, const QString &cfd,
                           const QString &mark, const QString &key = {})
{
    const QString start = code + u' ' + cfd.leftJustified(16) + u' ';
    const QString shown = shownLine(list, start).trimmed();
    ASSERT_FALSE(shown.isEmpty()) << start.toStdString();
    EXPECT_TRUE(shown.endsWith(mark)) << shown.toStdString();
    EXPECT_LE(QFontMetrics(list->font()).horizontalAdvance(shown), kit::lineRoom(list))
        << shown.toStdString();
    if (!key.isEmpty()) {
        for (int row = 0; row < list->count(); ++row)
            if (list->item(row)->text().startsWith(start)) {
                const QString line = list->item(row)->text();
                EXPECT_TRUE(line.endsWith(key)) << line.toStdString();
                EXPECT_GE(kit::hiddenKeyAt(line), 0) << line.toStdString();
            }
    }
}

// How many lines of `list` carry a copy's mark.
inline int markedLines(const QListWidget *list)
{
    int marked = 0;
    for (int row = 0; row < list->count(); ++row)
        marked += list->item(row)->text().contains(QStringLiteral(" (copia")) ? 1 : 0;
    return marked;
}

} // namespace txtest
