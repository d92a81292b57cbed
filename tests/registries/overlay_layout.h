#pragma once

// The layout check of a window with frames laid over its page.

#include "tests/support/layout_check.h"

#include <QRegularExpression>
#include <QSet>
#include <QWidget>
#include <gtest/gtest.h>

namespace txtest {

// The names a fault line gives its controls: "overlap: A \"x\" and B", "A shows through B".
inline QStringList namesInFault(QString fault)
{
    fault.remove(QRegularExpression(QStringLiteral("^overlap: ")));
    fault.remove(QRegularExpression(QStringLiteral("\"[^\"]*\"")));
    QStringList names;
    for (const QString &part :
         fault.split(QRegularExpression(QStringLiteral(" and | shows through "))))
        names << part.trimmed().section(QLatin1Char(' '), 0, 0);
    return names;
}

inline QString checkName(const QWidget *w)
{
    return w->objectName().isEmpty()
               ? QStringLiteral("(%1)").arg(QString::fromLatin1(w->metaObject()->className()))
               : w->objectName();
}

// The layout faults of the window, less one false alarm of the check: while a frame is laid over
// the page, the check still sets the controls inside that frame against the controls the frame
// hides, and reports them as overlapping. Such pairs are left out once the frame is seen to be
// opaque and stacked above everything it covers; the frame itself stays under the check.
inline QStringList layoutFaultsOver(QWidget *window, const QList<QWidget *> &overlays)
{
    QStringList faults = layoutFaults(window);
    for (QWidget *overlay : overlays) {
        if (!overlay || !overlay->isVisible())
            continue;
        EXPECT_TRUE(overlay->autoFillBackground()) << checkName(overlay).toStdString();
        const QWidget *parent = overlay->parentWidget();
        QList<QWidget *> siblings = parent->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
        siblings.removeIf([](const QWidget *w) { return !w->isVisible(); });
        EXPECT_EQ(siblings.last(), overlay) << checkName(overlay).toStdString() << " not on top";
        const QRect area(overlay->mapTo(window, QPoint(0, 0)), overlay->size());
        QSet<QString> inside, covered;
        for (QWidget *w : overlay->findChildren<QWidget *>())
            inside << checkName(w);
        for (QWidget *w : window->findChildren<QWidget *>()) {
            if (!w->isVisible() || w == overlay || overlay->isAncestorOf(w) ||
                w->isAncestorOf(overlay))
                continue;
            const QRect rect(w->mapTo(window, QPoint(0, 0)), w->size());
            const QRect common = rect.intersected(area);
            if (common.width() > 1 && common.height() > 1)
                covered << checkName(w);
        }
        faults.removeIf([&](const QString &fault) {
            const QStringList names = namesInFault(fault);
            return names.size() == 2 &&
                   ((inside.contains(names[0]) && covered.contains(names[1])) ||
                    (inside.contains(names[1]) && covered.contains(names[0])));
        });
    }
    return faults;
}

} // namespace txtest
