#pragma once

// What the printing tests share: a recording printer put in place for one test, and readable
// failures for texts.

#include "platform/printer.h"

#include <QRegularExpression>
#include <QString>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>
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

// The suite's PDF printer in place for the life of the object, whatever queues the machine has:
// no test job reaches a queue.
class PdfScope
{
public:
    PdfScope() { platform::setPrinter(printer.get()); }
    ~PdfScope() { platform::setPrinter(nullptr); }
    std::unique_ptr<platform::Printer> printer = platform::makePdfPrinter();
};

// What a PDF's file name says it holds: the name the program gave its job, the program's name in
// front and the date and time (and the number that keeps it unique) behind left out.
inline QString heldIn(const QString &fileName, const QString &program)
{
    static const QRegularExpression tail(QStringLiteral("_\\d{8}_\\d{6}(_\\d+)?\\.pdf$"));
    QString name = fileName;
    name.remove(tail);
    return name.startsWith(program + u'_') ? name.mid(program.size() + 1) : QString();
}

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

// What a page should print at a place: row and column in centimetres, the text and its size.
struct Printed
{
    double row, col;
    QString text;
    double size;
};

// The texts of a page against the list of what it should print, item by item in order: each
// text at its place in its size, in Courier New and not bold.
inline void expectPrintedAsListed(const QList<platform::RecordingPrinter::Item> &items,
                                  const QList<Printed> &expected)
{
    ASSERT_EQ(items.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        const Printed &e = expected[i];
        const auto &got = items[i];
        EXPECT_EQ(got.text, e.text) << "item " << i;
        EXPECT_EQ(got.y, twips(e.row)) << e.text.toStdString();
        EXPECT_EQ(got.x, twips(e.col)) << e.text.toStdString();
        EXPECT_EQ(got.fontSize, e.size) << e.text.toStdString();
        EXPECT_EQ(got.fontName, QStringLiteral("Courier New"));
        EXPECT_FALSE(got.bold);
    }
}

// The text printed at a place, empty when there is none.
inline QString at(const QList<platform::RecordingPrinter::Item> &items, double row, double col)
{
    for (const auto &i : items) {
        if (i.y == twips(row) && i.x == twips(col))
            return i.text;
    }
    return {};
}

// The texts of the one sheet that printing a page makes, through a recording printer; a failure
// when it makes anything but one job of one sheet.
template <class PrintPage>
QList<platform::RecordingPrinter::Item> printedSheet(PrintPage &&printPage)
{
    RecordingScope rec;
    printPage();
    rec.printer.endDoc();
    if (rec.printer.endedJobs().size() != 1 || rec.printer.endedJobs().at(0).pages.size() != 1) {
        ADD_FAILURE() << "not one job of one sheet";
        return {};
    }
    return texts(rec.printer.endedJobs().at(0).pages.at(0));
}

} // namespace printtest
