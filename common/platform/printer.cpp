#include "platform/printer.h"

#include "platform/dialogs.h"
#include "platform/fax_image.h"
#include "platform/instance.h"
#include "platform/registry.h"
#include "shared_state.h"
#include "ui/kit.h"
#include "ui/path_label.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QLabel>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace platform {

int cmToTwips(double cm)
{
    // The small epsilon keeps 8.6 cm at 4876 twips although 567 * 8.6 is 4876.199999...; a value
    // a hair below a whole twip (567 * 0.1 = 56.7) is still cut.
    return int(std::floor(567.0 * cm + 1e-7));
}

QString describePrinterError(int number)
{
    switch (number) {
    case ERR_NO_PRINTER:
        return QStringLiteral("Errore durante il recupero delle informazioni sulla stampante dal "
                              "sistema. Verificare che la stampante sia installata correttamente.");
    case ERR_PRINTER:
        return QStringLiteral("Errore della stampante.");
    case ERR_INVALID_PROPERTY:
        return QStringLiteral("Valore della proprietà non valido");
    default:
        return QStringLiteral("Errore della stampante (%1).").arg(number);
    }
}

QString substituteFamily(const QString &windowsName)
{
    static const struct
    {
        const char *windows;
        const char *substitute;
    } families[] = {
        {"Courier New", "Liberation Mono"},
        {"Courier", "Liberation Mono"},
        {"Arial", "Liberation Sans"},
        {"MS Sans Serif", "Liberation Sans"},
        {"Times New Roman", "Liberation Serif"},
    };
    for (const auto &f : families)
        if (windowsName.compare(QLatin1String(f.windows), Qt::CaseInsensitive) == 0)
            return QLatin1String(f.substitute);
    return windowsName;
}

namespace {

QFont makeFont(const QString &name, double points, bool bold)
{
    QFont font(substituteFamily(name));
    font.setPointSizeF(points > 0 ? points : 10);
    font.setBold(bold);
    if (font.family().contains(QLatin1String("Mono")))
        font.setStyleHint(QFont::TypeWriter);
    return font;
}

// Font measures in twips: a paint device of 1440 dots per inch makes one dot one twip.
const QImage &twipDevice()
{
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        image.setDotsPerMeterX(qRound(TWIPS_PER_INCH / 0.0254));
        image.setDotsPerMeterY(qRound(TWIPS_PER_INCH / 0.0254));
        return image;
    }();
    return device;
}

double heightInTwips(const QFont &font)
{
    return QFontMetricsF(font, &twipDevice()).height();
}

} // namespace

double widthInTwips(const QFont &font, const QString &text)
{
    return QFontMetricsF(font, &twipDevice()).horizontalAdvance(text);
}

namespace {

// Sheets of the paper sizes, in twips.
double pageHeightTwips(int paperSize)
{
    switch (paperSize) {
    case vbPRPSLetter:
        return 11.0 * TWIPS_PER_INCH;
    case vbPRPSA3:
        return 420.0 / 25.4 * TWIPS_PER_INCH;
    case vbPRPSA5:
        return 210.0 / 25.4 * TWIPS_PER_INCH;
    default:
        return 297.0 / 25.4 * TWIPS_PER_INCH;
    }
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Recording printer

QStringList RecordingPrinter::Page::lines() const
{
    QStringList out;
    for (const Item &item : items)
        if (item.kind == Item::Text)
            out << item.text;
    return out;
}

QStringList RecordingPrinter::Job::lines() const
{
    QStringList out;
    for (const Page &page : pages)
        out << page.lines();
    return out;
}

RecordingPrinter::RecordingPrinter() = default;

QList<RecordingPrinter::Job> RecordingPrinter::endedJobs() const
{
    QList<Job> out;
    for (const Job &j : jobs)
        if (!j.killed)
            out << j;
    return out;
}

void RecordingPrinter::failAfter(int after, int number)
{
    failCountdown = after;
    failNumber = number;
    failTimes = -1;
}

void RecordingPrinter::failOnceAfter(int after, int number)
{
    failAfter(after, number);
    failTimes = 1;
}

void RecordingPrinter::operation(const QString &name, const QVariantList &args) const
{
    if (failCountdown == 0) {
        if (failTimes > 0 && --failTimes == 0)
            failCountdown = -1;
        throw PrinterError(failNumber, describePrinterError(failNumber));
    }
    if (failCountdown > 0)
        --failCountdown;
    calls.append({name, args});
}

RecordingPrinter::Page &RecordingPrinter::pageForOutput()
{
    if (job.pages.isEmpty()) {
        job.name = nextName;
        nextName.clear();
    }
    if (job.pages.isEmpty() || pendingPage)
        job.pages.append(Page());
    pendingPage = false;
    return job.pages.last();
}

void RecordingPrinter::setFontName(const QString &name)
{
    operation(QStringLiteral("FontName"), {name});
    font = name;
}

QString RecordingPrinter::fontName() const
{
    operation(QStringLiteral("FontName?"));
    return font;
}

void RecordingPrinter::setFontSize(double points)
{
    operation(QStringLiteral("FontSize"), {points});
    size = points;
}

double RecordingPrinter::fontSize() const
{
    operation(QStringLiteral("FontSize?"));
    return size;
}

void RecordingPrinter::setFontBold(bool bold)
{
    operation(QStringLiteral("FontBold"), {bold});
    bold_ = bold;
}

bool RecordingPrinter::fontBold() const
{
    operation(QStringLiteral("FontBold?"));
    return bold_;
}

void RecordingPrinter::setFontUnderline(bool underline)
{
    operation(QStringLiteral("FontUnderline"), {underline});
    underline_ = underline;
}

bool RecordingPrinter::fontUnderline() const
{
    operation(QStringLiteral("FontUnderline?"));
    return underline_;
}

void RecordingPrinter::setFontTransparent(bool transparent)
{
    operation(QStringLiteral("FontTransparent"), {transparent});
    transparent_ = transparent;
}

bool RecordingPrinter::fontTransparent() const
{
    operation(QStringLiteral("FontTransparent?"));
    return transparent_;
}

void RecordingPrinter::setCurrentX(double twips)
{
    operation(QStringLiteral("CurrentX"), {twips});
    x_ = twips;
}

double RecordingPrinter::currentX() const
{
    operation(QStringLiteral("CurrentX?"));
    return x_;
}

void RecordingPrinter::setCurrentY(double twips)
{
    operation(QStringLiteral("CurrentY"), {twips});
    y_ = twips;
}

double RecordingPrinter::currentY() const
{
    operation(QStringLiteral("CurrentY?"));
    return y_;
}

void RecordingPrinter::print(const QString &text)
{
    operation(QStringLiteral("Print"), {text});
    const QFont f = makeFont(font, size, bold_);
    const double height = heightInTwips(f);
    // A line that would cross the bottom of the sheet goes on the next one, as on paper.
    if (!job.pages.isEmpty() && !pendingPage && y_ + height > sheetHeight() && y_ > 0) {
        pendingPage = true;
        y_ = 0;
    }
    Item item;
    item.kind = Item::Text;
    item.x = x_;
    item.y = y_;
    item.text = text;
    item.fontName = font;
    item.fontSize = size;
    item.bold = bold_;
    item.underline = underline_;
    item.transparent = transparent_;
    pageForOutput().items.append(item);
    x_ = 0;
    y_ += height;
}

void RecordingPrinter::paintPicture(const QImage &picture, double x, double y, double width,
                                    double height)
{
    operation(QStringLiteral("PaintPicture"), {picture.size(), x, y, width, height});
    Item item;
    item.kind = Item::Picture;
    item.x = x;
    item.y = y;
    item.width = width;
    item.height = height;
    item.pictureSize = picture.size();
    pageForOutput().items.append(item);
}

void RecordingPrinter::newPage()
{
    operation(QStringLiteral("NewPage"));
    if (!job.pages.isEmpty())
        pendingPage = true;
    x_ = 0;
    y_ = 0;
}

void RecordingPrinter::endDoc()
{
    operation(QStringLiteral("EndDoc"));
    if (!job.pages.isEmpty())
        jobs.append(job);
    job = Job();
    pendingPage = false;
    x_ = 0;
    y_ = 0;
}

void RecordingPrinter::killDoc()
{
    operation(QStringLiteral("KillDoc"));
    if (!job.pages.isEmpty()) {
        job.killed = true;
        jobs.append(job);
    }
    job = Job();
    pendingPage = false;
    x_ = 0;
    y_ = 0;
}

QString RecordingPrinter::deviceName() const
{
    operation(QStringLiteral("DeviceName?"));
    return device;
}

bool RecordingPrinter::isPdfPrinter() const
{
    return pdf;
}

// Not an operation of the Windows printer object: it is neither recorded nor made to fail, so
// that the tests counting operations count the same ones.
void RecordingPrinter::setJobName(const QString &name)
{
    nextName = name;
}

int RecordingPrinter::paperBin() const
{
    operation(QStringLiteral("PaperBin?"));
    return bin_;
}

int RecordingPrinter::paperSize() const
{
    operation(QStringLiteral("PaperSize?"));
    return size_;
}

void RecordingPrinter::setPaperSize(int size)
{
    operation(QStringLiteral("PaperSize"), {size});
    size_ = size;
}

double RecordingPrinter::textWidth(const QString &text) const
{
    operation(QStringLiteral("TextWidth"), {text});
    return widthInTwips(makeFont(font, size, bold_), text);
}

double RecordingPrinter::textHeight(const QString &text) const
{
    operation(QStringLiteral("TextHeight"), {text});
    return heightInTwips(makeFont(font, size, bold_));
}

double RecordingPrinter::printableHeight() const
{
    operation(QStringLiteral("PrintableHeight?"));
    return sheetHeight();
}

double RecordingPrinter::sheetHeight() const
{
    return printable_ > 0 ? printable_ : pageHeightTwips(size_);
}

bool RecordingPrinter::choosePrinter(QWidget *)
{
    operation(QStringLiteral("ChoosePrinter"));
    if (choice.isEmpty())
        return false;
    device = choice;
    pdf = false;
    return true;
}

// ---------------------------------------------------------------------------------------------
// The system's printer

QString pdfPrinterName()
{
    return QStringLiteral("PDF");
}

QString pdfPrinterPlace()
{
    return QStringLiteral("(cartella stampe)");
}

QString jobName(const QStringList &parts)
{
    QStringList kept;
    for (const QString &part : parts) {
        const QString trimmed = part.trimmed();
        if (!trimmed.isEmpty())
            kept << trimmed;
    }
    return kept.join(u'_');
}

QString jobTitle(const QString &name, const QDateTime &when)
{
    QString title = jobName({appTitle(), name, when.toString(QStringLiteral("yyyyMMdd_HHmmss"))});
    // Only what every file system and print service takes: letters, digits, '-' and '_'.
    for (QChar &c : title) {
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != u'-' && c != u'_')
            c = u'_';
    }
    while (title.contains(QLatin1String("__")))
        title.replace(QLatin1String("__"), QLatin1String("_"));
    return title;
}

QString pdfFolder()
{
    const QString configured = ownSetting(QStringLiteral("CARTELLASTAMPE")).trimmed();
    if (!configured.isEmpty())
        return configured;
    // The launcher prints before it has read its folders: the archive folder then comes
    // straight from the settings.
    QString archive = DIRARCHIVI.trimmed();
    if (archive.isEmpty())
        archive = ownSetting(QStringLiteral("PERCORSOARCHIVI")).trimmed();
    if (archive.isEmpty())
        archive = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QDir(archive).filePath(QStringLiteral("stampe"));
}

namespace {

int vbPaperBin(QPrinter::PaperSource source)
{
    switch (source) {
    case QPrinter::OnlyOne:
        return vbPRBNUpper;
    case QPrinter::Lower:
        return vbPRBNLower;
    case QPrinter::Middle:
        return 3;
    case QPrinter::Manual:
        return vbPRBNManual;
    case QPrinter::Envelope:
        return 5;
    case QPrinter::EnvelopeManual:
        return 6;
    case QPrinter::Tractor:
        return vbPRBNTractor;
    case QPrinter::SmallFormat:
        return 9;
    case QPrinter::LargeFormat:
        return 10;
    case QPrinter::LargeCapacity:
        return 11;
    case QPrinter::Cassette:
        return 14;
    case QPrinter::FormSource:
        return 15;
    default:
        return vbPRBNAuto;
    }
}

int vbPaperSize(QPageSize::PageSizeId id)
{
    switch (id) {
    case QPageSize::Letter:
        return vbPRPSLetter;
    case QPageSize::Legal:
        return 5;
    case QPageSize::A3:
        return vbPRPSA3;
    case QPageSize::A4:
        return vbPRPSA4;
    case QPageSize::A5:
        return vbPRPSA5;
    default:
        return 256; // user-defined
    }
}

std::optional<QPageSize::PageSizeId> pageSizeOf(int vbSize)
{
    switch (vbSize) {
    case vbPRPSLetter:
        return QPageSize::Letter;
    case 5:
        return QPageSize::Legal;
    case vbPRPSA3:
        return QPageSize::A3;
    case vbPRPSA4:
        return QPageSize::A4;
    case vbPRPSA5:
        return QPageSize::A5;
    default:
        return std::nullopt;
    }
}

// The print dialog of the print service, with its own entry for a PDF file standing for the PDF
// printer: named as the windows name that printer, showing the folder its jobs go to, and without
// what that printer does not take (a file of the user's choosing, a page setup of its own).
class PrinterChoiceDialog : public QPrintDialog
{
public:
    PrinterChoiceDialog(QPrinter *printer, bool pdfCurrent, QWidget *parent)
        : QPrintDialog(printer, parent), pdfCurrent(pdfCurrent)
    {
        setOptions(QAbstractPrintDialog::PrintToFile);
    }

    void setVisible(bool visible) override
    {
        // The dialog adds its file entry as it is shown.
        QPrintDialog::setVisible(visible);
        if (visible && !adapted)
            adapt();
    }

private:
    void adapt()
    {
        adapted = true;
        // Its buttons show their focus as every button of the suite does.
        for (QPushButton *b : findChildren<QPushButton *>())
            kit::markButtonFocus(b);
        auto *printers = findChild<QComboBox *>(QStringLiteral("printers"));
        if (!printers || printers->count() == 0)
            return;
        const int pdfEntry = printers->count() - 1; // the file entry comes last
        printers->setItemText(pdfEntry, pdfPrinterName() + u' ' + pdfPrinterPlace());
        printers->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        QList<QWidget *> fileChoice;
        for (const char *name : {"lOutput", "filename", "fileBrowser"}) {
            if (auto *w = findChild<QWidget *>(QLatin1String(name))) {
                w->hide();
                fileChoice << w;
            }
        }
        auto *location = findChild<QLabel *>(QStringLiteral("location"));
        auto *properties = findChild<QWidget *>(QStringLiteral("properties"));
        auto *options = findChild<QWidget *>(QStringLiteral("QPrintSettingsOutput"));
        QAbstractButton *optionsButton = nullptr;
        if (auto *box = findChild<QDialogButtonBox *>()) {
            for (QAbstractButton *b : box->buttons()) {
                if (box->buttonRole(b) == QDialogButtonBox::ResetRole)
                    optionsButton = b;
            }
        }
        const auto show = [=, this](int index) {
            // Disabled as well as hidden, so that the dialog does not check a file never written.
            for (QWidget *w : fileChoice)
                w->setEnabled(false);
            if (optionsButton)
                optionsButton->setVisible(index != pdfEntry);
            if (index != pdfEntry) {
                // A printer's location is words, which wrap; the PDF folder's tooltip goes.
                if (location) {
                    location->setWordWrap(true);
                    location->setToolTip({});
                }
                return;
            }
            if (location)
                kit::showPath(location, {}, QDir::toNativeSeparators(pdfFolder()),
                              location->minimumWidth());
            if (properties)
                properties->setEnabled(false);
            // The PDF printer writes every page once, in order, on one side: none of the
            // dialog's options is offered for it, and what was set for another printer goes.
            if (options && options->isVisible() && optionsButton)
                optionsButton->click();
            resetOptions();
        };
        // Room for a long folder; the dialog's own layout still widens it to fit its options.
        if (location)
            location->setMinimumWidth(fontMetrics().averageCharWidth() * 55);
        // After the dialog's own handling of the change, which fills the same labels.
        connect(printers, &QComboBox::currentIndexChanged, this, show);
        if (pdfCurrent)
            printers->setCurrentIndex(pdfEntry);
        show(printers->currentIndex());
    }

    // The options as the dialog first offers them: one copy of every page, in order.
    void resetOptions()
    {
        if (auto *copies = findChild<QSpinBox *>(QStringLiteral("copies")))
            copies->setValue(1);
        for (const char *name : {"reverse", "collate"}) {
            if (auto *box = findChild<QCheckBox *>(QLatin1String(name)))
                box->setChecked(false);
        }
        for (const char *name : {"printAll", "noDuplex"}) {
            if (auto *option = findChild<QRadioButton *>(QLatin1String(name)))
                option->setChecked(true);
        }
        if (auto *pageSet = findChild<QComboBox *>(QStringLiteral("pageSetCombo")))
            pageSet->setCurrentIndex(0);
    }

    bool pdfCurrent;
    bool adapted = false;
};

// The pictures of the PDF files. A program paints the same few page images into thousands of
// files, and the PDF writer compresses a picture again for every file it goes into, which costs
// more than everything else on the page. So a one-bit picture is compressed once per run: the
// writer is given a tiny stand-in, named by its size, and the stand-in's data in the finished
// file is then replaced by the picture's. A PDF image is drawn into its rectangle whatever its
// size in pixels, so the page is the same as if the picture had been painted.
class SharedPictures
{
public:
    // Stand-ins are 1 pixel wide and FIRST_HEIGHT + their number high.
    static constexpr int FIRST_HEIGHT = 1000, MOST = 64;

    // The stand-in for the picture, or nullptr when the picture is painted as it is (not a
    // black and white one-bit picture, or too many pictures already).
    const QImage *standIn(const QImage &picture, int &number)
    {
        const QList<QRgb> blackWhite{QColor(Qt::black).rgba(), QColor(Qt::white).rgba()};
        if (picture.format() != QImage::Format_Mono || picture.colorTable() != blackWhite ||
            picture.width() <= 1)
            return nullptr;
        for (qsizetype i = 0; i < entries.size(); ++i) {
            if (entries[i].key == picture.cacheKey()) {
                number = int(i);
                return &entries[i].standIn;
            }
        }
        if (entries.size() >= MOST)
            return nullptr;
        Entry e;
        e.key = picture.cacheKey();
        e.width = picture.width();
        e.height = picture.height();
        // Coded as a fax machine codes a page, which packs line art tighter than the PDF
        // writer's own compression.
        e.coded = faxGroup4(picture);
        e.standIn = QImage(1, FIRST_HEIGHT + int(entries.size()), QImage::Format_Mono);
        e.standIn.setColorTable(blackWhite);
        e.standIn.fill(1);
        entries.append(e);
        number = int(entries.size() - 1);
        return &entries.last().standIn;
    }

    // Puts the pictures back in place of the stand-ins `used` in a PDF file as the writer made
    // it. False, with the file untouched, when it does not hold them as expected.
    bool restore(QByteArray &pdf, const QList<int> &used) const
    {
        struct Splice
        {
            qsizetype from, to;
            QByteArray with;
        };
        QList<Splice> splices;
        static const QByteArray head = "\n/Subtype /Image\n/Width 1\n/Height ";
        static const QByteArray middle = "\n/BitsPerComponent 1\n/ColorSpace /DeviceGray\n/Length ";
        static const QByteArray flate = "/Filter /FlateDecode";
        static const QByteArray tail = " 0 R\n" + flate + "\n>>\nstream\n";
        int found = 0;
        for (qsizetype at = pdf.indexOf(head); at >= 0; at = pdf.indexOf(head, at + 1)) {
            qsizetype pos = at + head.size();
            const qint64 height = readNumber(pdf, pos);
            const int number = int(height - FIRST_HEIGHT);
            // A picture of the size of a stand-in not painted in this job is a picture of its
            // own; one of a stand-in painted is found twice, which the count below tells.
            if (number < 0 || !used.contains(number))
                continue;
            if (number >= entries.size() || !holds(pdf, pos, middle))
                return false;
            pos += middle.size();
            const qint64 lengthObject = readNumber(pdf, pos);
            if (lengthObject <= 0 || !holds(pdf, pos, tail))
                return false;
            const qsizetype data = pos + tail.size();
            const QByteArray lengthHead = "\n" + QByteArray::number(lengthObject) + " 0 obj\n";
            qsizetype lengthAt = pdf.indexOf(lengthHead, data);
            if (lengthAt < 0)
                return false;
            lengthAt += lengthHead.size();
            qsizetype lengthEnd = lengthAt;
            const qint64 length = readNumber(pdf, lengthEnd);
            if (length <= 0 || data + length > lengthAt ||
                !holds(pdf, data + length, QByteArrayLiteral("\nendstream\n")))
                return false;
            const Entry &e = entries[qsizetype(number)];
            const qsizetype sizeAt = at + head.size() - QByteArrayLiteral("1\n/Height ").size();
            splices.append(
                {sizeAt, at + head.size() + QByteArray::number(height).size(),
                 QByteArray::number(e.width) + "\n/Height " + QByteArray::number(e.height)});
            const qsizetype filterAt = pos + tail.indexOf(flate);
            splices.append({filterAt, filterAt + flate.size(),
                            "/Filter /CCITTFaxDecode\n/DecodeParms << /K -1 /Columns " +
                                QByteArray::number(e.width) + " /Rows " +
                                QByteArray::number(e.height) + " >>"});
            splices.append({data, data + length, e.coded});
            splices.append({lengthAt, lengthEnd, QByteArray::number(e.coded.size())});
            ++found;
        }
        if (found != used.size())
            return false;
        std::sort(splices.begin(), splices.end(),
                  [](const Splice &a, const Splice &b) { return a.from < b.from; });

        // The table of the objects' places, at the end, moves with them.
        const qsizetype startAt = pdf.lastIndexOf("\nstartxref\n");
        if (startAt < 0)
            return false;
        qsizetype pos = startAt + 11;
        const qsizetype numberAt = pos;
        const qint64 table = readNumber(pdf, pos);
        const qsizetype numberEnd = pos;
        if (table <= 0 || table >= startAt || !holds(pdf, table, QByteArrayLiteral("xref\n0 ")))
            return false;
        const auto moved = [&](qsizetype offset) {
            qsizetype by = 0;
            for (const Splice &sp : splices)
                if (sp.to <= offset)
                    by += sp.with.size() - (sp.to - sp.from);
            return offset + by;
        };
        qsizetype entry = table + 7;
        const qint64 count = readNumber(pdf, entry);
        if (count <= 0 || pdf.at(entry) != '\n')
            return false;
        ++entry;
        QList<Splice> places;
        for (qint64 i = 0; i < count; ++i, entry += 20) {
            if (entry + 20 > startAt || pdf.at(entry + 10) != ' ')
                return false;
            if (pdf.at(entry + 17) != 'n')
                continue; // free entries stay as they are
            qsizetype digits = entry;
            const qsizetype offset = readNumber(pdf, digits);
            if (digits != entry + 10)
                return false;
            places.append(
                {entry, entry + 10, QByteArray::number(moved(offset)).rightJustified(10, '0')});
        }
        places.append({numberAt, numberEnd, QByteArray::number(moved(table))});

        QByteArray out;
        out.reserve(pdf.size() + 4 * 1024 * 1024);
        qsizetype from = 0;
        const auto apply = [&](const QList<Splice> &list) {
            for (const Splice &sp : list) {
                out.append(pdf.constData() + from, sp.from - from);
                out.append(sp.with);
                from = sp.to;
            }
        };
        apply(splices);
        apply(places);
        out.append(pdf.constData() + from, pdf.size() - from);
        pdf = out;
        return true;
    }

private:
    static bool holds(const QByteArray &text, qsizetype pos, const QByteArray &what)
    {
        return pos >= 0 && pos + what.size() <= text.size() &&
               memcmp(text.constData() + pos, what.constData(), size_t(what.size())) == 0;
    }

    static qint64 readNumber(const QByteArray &text, qsizetype &pos)
    {
        qint64 value = 0;
        const qsizetype start = pos;
        while (pos < text.size() && pos - start < 10 && text.at(pos) >= '0' && text.at(pos) <= '9')
            value = value * 10 + (text.at(pos++) - '0');
        return pos > start ? value : -1;
    }

    struct Entry
    {
        qint64 key = 0;
        int width = 0, height = 0;
        QImage standIn;
        QByteArray coded;
    };
    QList<Entry> entries;
};

// Whether the PDF writer of this Qt writes a stand-in as SharedPictures expects: tried once on a
// small file in memory, and the pictures are painted as they are when it does not.
bool picturesShareable()
{
    static const bool shareable = [] {
        QImage picture(16, 16, QImage::Format_Mono);
        picture.setColorTable({QColor(Qt::black).rgba(), QColor(Qt::white).rgba()});
        picture.fill(1);
        for (int i = 0; i < 16; ++i)
            picture.setPixel(i, i, 0);
        SharedPictures trial;
        int number = -1;
        const QImage *standIn = trial.standIn(picture, number);
        QBuffer file;
        file.open(QIODevice::WriteOnly);
        {
            QPdfWriter writer(&file);
            QPainter painter(&writer);
            painter.drawImage(QRectF(0, 0, 100, 100), *standIn);
        }
        QByteArray pdf = file.data();
        return trial.restore(pdf, {number}) && pdf.contains("/Width 16\n/Height 16\n");
    }();
    return shareable;
}

class SystemPrinter : public Printer
{
public:
    explicit SystemPrinter(bool pdfOnly)
    {
        keepFreedMemory();
        const QPrinterInfo info = pdfOnly ? QPrinterInfo() : QPrinterInfo::defaultPrinter();
        if (info.isNull())
            choosePdf();
        else
            chooseDevice(std::make_unique<QPrinter>(info, QPrinter::HighResolution));
    }

    ~SystemPrinter() override
    {
        // A job left open when the program closes is not sent half-made.
        if (painter.isActive())
            discard();
    }

    void setFontName(const QString &name) override
    {
        check();
        if (name != font) {
            font = name;
            fontSet.reset();
        }
    }
    QString fontName() const override
    {
        check();
        return font;
    }
    void setFontSize(double points) override
    {
        check();
        if (points != size) {
            size = points;
            fontSet.reset();
        }
    }
    double fontSize() const override
    {
        check();
        return size;
    }
    void setFontBold(bool bold) override
    {
        check();
        if (bold != bold_) {
            bold_ = bold;
            fontSet.reset();
        }
    }
    bool fontBold() const override
    {
        check();
        return bold_;
    }
    void setFontUnderline(bool underline) override
    {
        check();
        if (underline != underline_) {
            underline_ = underline;
            fontSet.reset();
        }
    }
    bool fontUnderline() const override
    {
        check();
        return underline_;
    }
    // QPainter never fills behind text, so text is always drawn transparently; the setting is
    // kept for the callers that read it back.
    void setFontTransparent(bool transparent) override
    {
        check();
        transparent_ = transparent;
    }
    bool fontTransparent() const override
    {
        check();
        return transparent_;
    }
    void setCurrentX(double twips) override
    {
        check();
        x_ = twips;
    }
    double currentX() const override
    {
        check();
        return x_;
    }
    void setCurrentY(double twips) override
    {
        check();
        y_ = twips;
    }
    double currentY() const override
    {
        check();
        return y_;
    }

    void print(const QString &text) override
    {
        check();
        const CurrentFont &f = currentFont();
        if (painter.isActive() && !pendingPage && y_ > 0 && y_ + f.height > pageHeight())
            advance();
        beginOutput();
        if (!painterFont) {
            painter.setFont(f.font);
            painterFont = true;
        }
        // The painter works in the printer's dots; the font keeps its size in points through
        // the printer's resolution.
        if (!text.isEmpty())
            painter.drawText(QPointF(x_ * dotsPerTwip, (y_ + f.ascent) * dotsPerTwip), text);
        x_ = 0;
        y_ += f.height;
    }

    void paintPicture(const QImage &picture, double x, double y, double width,
                      double height) override
    {
        check();
        beginOutput();
        const QRectF rect(x * dotsPerTwip, y * dotsPerTwip, width * dotsPerTwip,
                          height * dotsPerTwip);
        int number = -1;
        if (pdf && picturesShareable()) {
            if (const QImage *standIn = sharedPictures().standIn(picture, number)) {
                painter.drawImage(rect, *standIn);
                if (!usedPictures.contains(number))
                    usedPictures.append(number);
                return;
            }
        }
        painter.drawImage(rect, picture);
    }

    void newPage() override
    {
        check();
        if (painter.isActive())
            pendingPage = true;
        x_ = 0;
        y_ = 0;
    }

    void endDoc() override
    {
        check();
        if (painter.isActive()) {
            const bool written = painter.end();
            if (pdf) {
                if (!written || !restorePictures() || !publishPdf())
                    fail(ERR_PRINTER, QStringLiteral("Impossibile scrivere il file ") + finalPdf);
            } else if (!written) {
                fail(ERR_PRINTER, describePrinterError(ERR_PRINTER));
            }
        }
        reset();
    }

    void killDoc() override
    {
        check();
        if (painter.isActive())
            discard();
        reset();
    }

    QString deviceName() const override
    {
        check();
        return pdf ? pdfPrinterName() : qprinter->printerName();
    }
    bool isPdfPrinter() const override { return pdf; }
    void setJobName(const QString &name) override { nextName = name; }
    int paperBin() const override
    {
        check();
        return vbPaperBin(qprinter->paperSource());
    }
    int paperSize() const override
    {
        check();
        return vbPaperSize(qprinter->pageLayout().pageSize().id());
    }
    void setPaperSize(int size) override
    {
        check();
        const std::optional<QPageSize::PageSizeId> id = pageSizeOf(size);
        if (!id)
            fail(ERR_INVALID_PROPERTY, describePrinterError(ERR_INVALID_PROPERTY));
        // Within a job the new size takes effect from the next sheet.
        qprinter->setPageSize(QPageSize(*id));
        area.reset();
    }
    double textWidth(const QString &text) const override
    {
        check();
        return currentFont().metrics.horizontalAdvance(text);
    }
    double textHeight(const QString &) const override
    {
        check();
        return currentFont().height;
    }
    double printableHeight() const override
    {
        check();
        return pageHeight();
    }

    bool choosePrinter(QWidget *parent) override
    {
        if (painter.isActive())
            return false; // the printer of a job being built cannot change under it
        auto chooser = std::make_unique<QPrinter>(QPrinter::HighResolution);
        if (!pdf)
            chooser->setPrinterName(qprinter->printerName());
        // Every job prints whole: no page range, selection or collation is offered.
        PrinterChoiceDialog dialog(chooser.get(), pdf, parent);
        if (dialog.exec() != QDialog::Accepted)
            return false;
        if (chooser->outputFormat() == QPrinter::PdfFormat || chooser->printerName().isEmpty()) {
            tellWhatPdfDrops(*chooser);
            choosePdf();
        } else
            chooseDevice(std::move(chooser)); // with the copies, sides and tray chosen
        return true;
    }

private:
    // The PDF printer writes one copy of every page, in order, on one side. The dialog offers
    // nothing else for it; a request for more that reaches it all the same is answered, not
    // dropped without a word.
    static void tellWhatPdfDrops(const QPrinter &asked)
    {
        if (asked.copyCount() <= 1 && asked.pageOrder() == QPrinter::FirstPageFirst &&
            asked.printRange() == QPrinter::AllPages && asked.duplex() == QPrinter::DuplexNone)
            return;
        MsgBox(QStringLiteral("La stampante PDF scrive una sola copia di tutte le pagine, in "
                              "ordine, su una sola facciata.") +
                   CR +
                   QStringLiteral("Copie, ordine, pagine e fronte/retro scelti non sono "
                                  "applicati."),
               vbInformation, QStringLiteral("Stampante"));
    }

    void choosePdf()
    {
        pdf = true;
        qprinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
        qprinter->setOutputFormat(QPrinter::PdfFormat);
        qprinter->setPageSize(QPageSize(QPageSize::A4));
        // Positions are measured from the corner of the printable area, as on a laser printer;
        // the PDF keeps the same few millimetres all round, so printing it on paper loses
        // nothing at the edges.
        qprinter->setFullPage(false);
        qprinter->setPageMargins(
            QMarginsF(PDF_MARGIN_MM, PDF_MARGIN_MM, PDF_MARGIN_MM, PDF_MARGIN_MM),
            QPageLayout::Millimeter);
        area.reset();
    }

    void chooseDevice(std::unique_ptr<QPrinter> device)
    {
        pdf = false;
        qprinter = std::move(device);
        qprinter->setOutputFormat(QPrinter::NativeFormat);
        area.reset();
    }

    void check() const
    {
        if (!qprinter || !qprinter->isValid())
            fail(ERR_NO_PRINTER, describePrinterError(ERR_NO_PRINTER));
    }

    [[noreturn]] static void fail(int number, const QString &description)
    {
        throw PrinterError(number, description);
    }

    // The printable area of the sheets to come, in twips from its corner: asked of the printer
    // once, then again only when the paper or the printer changes.
    const QSizeF &printableArea() const
    {
        if (!area) {
            const QRectF inches = qprinter->pageRect(QPrinter::Inch);
            area = QSizeF(inches.width() * TWIPS_PER_INCH, inches.height() * TWIPS_PER_INCH);
        }
        return *area;
    }

    // As on paper, nothing is drawn outside the printable area.
    void clipToPrintableArea()
    {
        const QSizeF &twips = printableArea();
        painter.setClipRect(
            QRectF(0, 0, twips.width() * dotsPerTwip, twips.height() * dotsPerTwip));
    }

    double pageHeight() const { return printableArea().height(); }

    // The font of the current settings with its measures in twips, made again only when a
    // setting changes: a page sets the same font for most of its lines.
    struct CurrentFont
    {
        QFont font;
        QFontMetricsF metrics;
        double ascent = 0;
        double height = 0;
    };
    const CurrentFont &currentFont() const
    {
        if (!fontSet) {
            QFont f = makeFont(font, size, bold_);
            f.setUnderline(underline_);
            const QFontMetricsF metrics(f, &twipDevice());
            fontSet.emplace(CurrentFont{f, metrics, metrics.ascent(), metrics.height()});
            painterFont = false;
        }
        return *fontSet;
    }

    // Each page's pictures and streams go through large blocks (the PDF writer takes 10 MB
    // buffers to compress every page), made and freed page after page: the memory they free is
    // kept for the next page rather than handed back to the system and asked for again, which
    // costs more than making the page.
    static void keepFreedMemory()
    {
#ifdef __GLIBC__
        static const bool kept = [] {
            mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
            mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
            return true;
        }();
        Q_UNUSED(kept);
#endif
    }

    void advance()
    {
        pendingPage = true;
        y_ = 0;
    }

    void beginOutput()
    {
        if (!painter.isActive()) {
            // The queue's job and the PDF file carry one title, taken as the job begins.
            title = jobTitle(nextName);
            nextName.clear();
            if (pdf) {
                const QString folder = pdfFolder();
                if (!QDir().mkpath(folder))
                    fail(ERR_PRINTER, QStringLiteral("Impossibile creare la cartella ") + folder);
                finalPdf = uniquePdfName(folder, title);
                partPdf = QFileInfo(finalPdf).dir().filePath(
                    QStringLiteral(".") + QFileInfo(finalPdf).fileName() + QStringLiteral(".part"));
                qprinter->setOutputFileName(partPdf);
                qprinter->setDocName(QFileInfo(finalPdf).completeBaseName());
            } else {
                qprinter->setDocName(title);
            }
            if (!painter.begin(qprinter.get()))
                fail(ERR_PRINTER, pdf ? QStringLiteral("Impossibile scrivere il file ") + finalPdf
                                      : describePrinterError(ERR_PRINTER));
            dotsPerTwip = qprinter->resolution() / double(TWIPS_PER_INCH);
            painterFont = false;
            usedPictures.clear();
            painter.setPen(Qt::black);
            clipToPrintableArea();
            pendingPage = false;
            return;
        }
        if (pendingPage) {
            qprinter->newPage();
            clipToPrintableArea();
            pendingPage = false;
        }
    }

    static QString uniquePdfName(const QString &folder, const QString &base)
    {
        QDir dir(folder);
        QString name = dir.filePath(base + QStringLiteral(".pdf"));
        // Programs that end a job per certification end several in one second.
        for (int n = 2; QFileInfo::exists(name); ++n)
            name = dir.filePath(QStringLiteral("%1_%2.pdf").arg(base).arg(n));
        return name;
    }

    // The pictures in place of their stand-ins in the file just written.
    bool restorePictures()
    {
        if (usedPictures.isEmpty())
            return true;
        QFile file(partPdf);
        if (!file.open(QIODevice::ReadWrite))
            return false;
        QByteArray content = file.readAll();
        if (!sharedPictures().restore(content, usedPictures))
            return false;
        return file.seek(0) && file.write(content) == content.size() &&
               file.resize(content.size()) && file.flush();
    }

    static SharedPictures &sharedPictures()
    {
        static SharedPictures pictures;
        return pictures;
    }

    bool publishPdf()
    {
        if (QFileInfo::exists(finalPdf))
            finalPdf = uniquePdfName(QFileInfo(finalPdf).path(), title);
        return QFile::rename(partPdf, finalPdf);
    }

    void discard()
    {
        if (!pdf)
            qprinter->abort();
        painter.end();
        if (pdf)
            QFile::remove(partPdf);
    }

    void reset()
    {
        pendingPage = false;
        x_ = 0;
        y_ = 0;
    }

    std::unique_ptr<QPrinter> qprinter;
    QPainter painter;
    bool pdf = true;
    QString finalPdf, partPdf;
    QString nextName, title;
    QString font = QStringLiteral("Arial");
    double size = 10;
    bool bold_ = false;
    bool underline_ = false;
    bool transparent_ = false;
    double x_ = 0, y_ = 0;
    bool pendingPage = false;
    mutable std::optional<CurrentFont> fontSet;
    mutable std::optional<QSizeF> area;
    // Whether the painter holds the current font (a job begins with a fresh painter).
    mutable bool painterFont = false;
    double dotsPerTwip = 1;
    // The shared pictures the PDF job being built has painted, by their stand-ins' numbers.
    QList<int> usedPictures;
};

Printer *current = nullptr;

std::unique_ptr<Printer> &fallback()
{
    static std::unique_ptr<Printer> printer;
    return printer;
}

} // namespace

std::unique_ptr<Printer> makeSystemPrinter()
{
    return std::make_unique<SystemPrinter>(false);
}

std::unique_ptr<Printer> makePdfPrinter()
{
    return std::make_unique<SystemPrinter>(true);
}

void setFallbackPrinter(std::unique_ptr<Printer> p)
{
    fallback() = std::move(p);
}

Printer &printer()
{
    if (current)
        return *current;
    if (!fallback())
        fallback() = makeSystemPrinter();
    return *fallback();
}

void setPrinter(Printer *p)
{
    current = p;
}

} // namespace platform
