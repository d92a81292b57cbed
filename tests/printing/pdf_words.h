#pragma once

// The words of a PDF written by the PDF printer, with where each lies on its page.

#include "platform/printer.h"

#include <QList>
#include <QProcess>
#include <QRegularExpression>
#include <QString>

namespace printtest {

struct Word
{
    int page;
    double xMin, yMin; // centimetres
    QString text;
    double xMax = 0, yMax = 0;
};

// The words of a PDF with their boxes, through poppler's text extractor.
inline QList<Word> words(const QString &pdf, int *pages)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    p.waitForFinished(60000);
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    QList<Word> out;
    int page = -1;
    static const QRegularExpression tag(
        QStringLiteral("<page |<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" "
                       "yMax=\"([0-9.]+)\"[^>]*>([^<]*)</word>"));
    for (auto it = tag.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(0).startsWith(QStringLiteral("<page"))) {
            ++page;
            continue;
        }
        // Positions in centimetres from the corner of the printable area, as the pages give them.
        const double pt = 2.54 / 72;
        const double margin = platform::PDF_MARGIN_MM / 10;
        out.append({page, m.captured(1).toDouble() * pt - margin,
                    m.captured(2).toDouble() * pt - margin, m.captured(5),
                    m.captured(3).toDouble() * pt - margin, m.captured(4).toDouble() * pt - margin});
    }
    *pages = page + 1;
    return out;
}

// What a sheet a clerk files must not show: two printed words over each other, or a word within
// 3 mm of the sheet's edge (A4, the printable area 5 mm in). One line for each fault found.
inline QStringList layoutFaults(const QList<Word> &words, const QString &file)
{
    QStringList faults;
    const double margin = platform::PDF_MARGIN_MM / 10, edge = 0.3;
    for (qsizetype i = 0; i < words.size(); ++i) {
        const Word &a = words[i];
        if (a.xMin + margin < edge || a.yMin + margin < edge || a.xMax + margin > 21.0 - edge ||
            a.yMax + margin > 29.7 - edge)
            faults << QStringLiteral("%1 page %2: \"%3\" near the edge").arg(file).arg(a.page).arg(a.text);
        for (qsizetype j = i + 1; j < words.size(); ++j) {
            const Word &b = words[j];
            // A word's box runs from its font's ascent to its descent, which leave room above the
            // capitals and below the baseline: lines set closer than that do not touch. The body
            // of a word is its box less a quarter of its height at top and bottom.
            const auto top = [](const Word &w) { return w.yMin + (w.yMax - w.yMin) / 4; };
            const auto bottom = [](const Word &w) { return w.yMax - (w.yMax - w.yMin) / 4; };
            // Boxes touching at an edge are no overlap; a hundredth of a millimetre is rounding.
            constexpr double slack = 0.001;
            if (a.page == b.page && a.xMin < b.xMax - slack && b.xMin < a.xMax - slack &&
                top(a) < bottom(b) - slack && top(b) < bottom(a) - slack)
                faults << QStringLiteral("%1 page %2: \"%3\" over \"%4\"")
                              .arg(file).arg(a.page).arg(a.text, b.text);
        }
    }
    return faults;
}

} // namespace printtest
