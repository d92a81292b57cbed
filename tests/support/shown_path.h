#pragma once

// What a label that names a folder or a file shows of its path.

#include <QLabel>
#include <gtest/gtest.h>

namespace txtest {

// The path a label shows, from its tooltip, which holds the whole path. Its text must be `lead`
// and that path, or the path shortened in the middle: a beginning of it, "…", an end of it.
inline QString shownPath(const QLabel *label, const QString &lead = QStringLiteral(" "))
{
    const QString path = label->toolTip();
    const QString text = label->text();
    if (text != lead + path) {
        const qsizetype mark = text.indexOf(QChar(0x2026));
        EXPECT_TRUE(text.startsWith(lead) && mark > 0) << text.toStdString();
        EXPECT_TRUE(path.startsWith(text.mid(lead.size(), mark - lead.size())))
            << text.toStdString();
        EXPECT_TRUE(path.endsWith(text.mid(mark + 1))) << text.toStdString();
    }
    return path;
}

} // namespace txtest
