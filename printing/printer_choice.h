#pragma once

// What the printing programs share about the printer and the page images: how a printer is
// named on their windows, the warning for a printer fed by tractor, and the ten images.

#include <QString>

class QImage;

#include <array>
#include <span>

// Where the jobs of a printer go, shown after its name: "(cartella stampe)" for the suite's PDF
// printer, whatever its name; for a device of the print service "(Stampante di rete)" when it is
// shared over the network ("\\server\name"), "(Stampante locale)" otherwise.
QString printerKind(const QString &deviceName, bool pdfPrinter);

// The chosen printer as the printing windows name it, its device in capitals and its kind; the
// kind also goes to `kind`. Throws PrinterError when there is no printer to read.
QString printerCaption(QString &kind);

// The message that ends a printing program when no printer is installed.
void reportNoPrinter(int number);

// The warning shown when the chosen printer takes its paper from a tractor (paper bin 8).
QString tractorWarning();

// The page images of the printing folder, in the order of the image controls that hold them.
inline constexpr std::array<const char *, 10> PAGE_IMAGE_FILES = {
    "front107.BMP", "front207.BMP", "front307.BMP", "LADIP107.BMP", "LADIP207.BMP",
    "LADIP307.BMP", "LADIP407.BMP", "LAVAUT07.BMP", "QUAST07.BMP",  "QUASX07.BMP"};

// The page images whose absence ends a printing program at start-up: all but the third page of
// the cover, which is reported when it fails to load and leaves that page printed without its
// picture.
inline constexpr std::array<const char *, 9> REQUIRED_PAGE_IMAGES = {
    "front107.BMP", "front207.BMP", "LADIP107.BMP", "LADIP207.BMP", "LADIP307.BMP",
    "LADIP407.BMP", "LAVAUT07.BMP", "QUAST07.BMP",  "QUASX07.BMP"};

// Ends the program, after the suite's message titled with the caption, when one of the files is
// missing from the page-image folder: a form printed over a missing image would be a blank sheet
// with figures on it.
void requirePageImages(std::span<const char *const> files, const QString &caption);

// Loads a file of the page-image folder into the image: a missing file is error 53, one that
// cannot be read error 481, as the run-time raised them.
void loadPageImage(QImage &image, const char *file);
