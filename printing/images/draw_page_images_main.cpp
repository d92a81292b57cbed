// Draws the stand-in page images into the folder given on the command line.

#include "fieldmap/mapping_sheets.h"
#include "page_images.h"

#include <QDir>
#include <QGuiApplication>
#include <cstdio>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: draw_page_images <folder>\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!QDir().mkpath(folder.path()))
        return 1;
    int index = 0;
    for (const layout::Page &page : layout::pages()) {
        const QString target = folder.filePath(QString::fromLatin1(page.file));
        const QString part = target + QStringLiteral(".part");
        // The field map writes its heading, notes and legend over the same images, and its marks
        // in their boxes.
        const std::vector<QRectF> clear = fieldmap::textAreas(index);
        const std::vector<QRectF> marks = fieldmap::markAreas(index++);
        const pageimage::Art art = pageimage::layoutPage(page, clear, marks);
        for (const QString &caption : art.cut)
            std::fprintf(stderr, "%s: no room for \"%s\"\n", page.file, qPrintable(caption));
        // Written under another name first: a build stopped half-way leaves no broken image.
        if (!pageimage::drawArt(art).save(part, "BMP") ||
            (QFile::exists(target) && !QFile::remove(target)) || !QFile::rename(part, target)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(target));
            return 1;
        }
    }
    return 0;
}
