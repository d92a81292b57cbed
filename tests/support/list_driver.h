#pragma once

#include <QListWidget>
#include <QStringList>
#include <QTest>
#include <gtest/gtest.h>

// Driving the fixed-column lists of the windows as a user does: reading their lines, finding one
// by its start, clicking and double-clicking it.
namespace txtest {

inline QStringList listLines(const QListWidget *list)
{
    QStringList result;
    for (int i = 0; i < list->count(); ++i)
        result << list->item(i)->text();
    return result;
}

inline int lineStarting(const QListWidget *list, const QString &prefix)
{
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->text().startsWith(prefix))
            return i;
    ADD_FAILURE() << "no line " << prefix.toStdString();
    return -1;
}

inline void clickLine(QListWidget *list, int row)
{
    QListWidgetItem *item = list->item(row);
    ASSERT_NE(item, nullptr) << "no line " << row;
    list->scrollToItem(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
}

// A click first, as a user's double-click begins with one: it makes the line current.
inline void doubleClickLine(QListWidget *list, int row)
{
    clickLine(list, row);
    QListWidgetItem *item = list->item(row);
    if (item)
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {},
                           list->visualItemRect(item).center());
}

} // namespace txtest
