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
        QStringLiteral("<page |<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\"[^>]*>([^<]*)</word>"));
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
                    m.captured(2).toDouble() * pt - margin, m.captured(3)});
    }
    *pages = page + 1;
    return out;
}

} // namespace printtest
