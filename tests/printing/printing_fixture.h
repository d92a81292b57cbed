#pragma once

// What the printing tests share: a recording printer put in place for one test, and readable
// failures for texts.

#include "platform/printer.h"

#include <QString>
#include <gtest/gtest.h>
#include <ostream>

inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace printtest {

// The recording printer in place of the system's for the life of the object.
class RecordingScope
{
public:
    RecordingScope() { platform::setPrinter(&printer); }
    ~RecordingScope() { platform::setPrinter(nullptr); }
    platform::RecordingPrinter printer;
};

// The text items of a page, pictures left out.
inline QList<platform::RecordingPrinter::Item> texts(const platform::RecordingPrinter::Page &page)
{
    QList<platform::RecordingPrinter::Item> out;
    for (const auto &item : page.items) {
        if (item.kind == platform::RecordingPrinter::Item::Text)
            out << item;
    }
    return out;
}

inline int twips(double cm)
{
    return int(std::floor(567.0 * cm + 1e-7));
}

} // namespace printtest
