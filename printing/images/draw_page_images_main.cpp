// Draws the stand-in page images into the folder given on the command line.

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
    for (const layout::Page &page : layout::pages()) {
        const QString target = folder.filePath(QString::fromLatin1(page.file));
        const QString part = target + QStringLiteral(".part");
        // Written under another name first: a build stopped half-way leaves no broken image.
        if (!drawPageImage(page).save(part, "BMP") ||
            (QFile::exists(target) && !QFile::remove(target)) || !QFile::rename(part, target)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(target));
            return 1;
        }
    }
    return 0;
}
