#pragma once

#include <QByteArray>
#include <QImage>

namespace platform {

// A black and white picture in the two-dimensional coding of fax machines (CCITT group 4), which
// a PDF file reads natively (/CCITTFaxDecode, /K -1): line art of pages packs into a good deal
// less than its rows deflated. `picture` is one bit a pixel with black first in its colours; the
// rows are coded with black as black, so the PDF's default (/BlackIs1 false) shows them so.
QByteArray faxGroup4(const QImage &picture);

} // namespace platform
