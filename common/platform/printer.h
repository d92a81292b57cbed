#pragma once

#include <QDateTime>
#include <QImage>
#include <QList>
#include <QString>
#include <QVariant>
#include <memory>
#include <stdexcept>

class QFont;
class QWidget;

namespace platform {

// The printer object of the Windows version: one current printer that every program prints to,
// addressed in twips from the top-left corner of the page as the printer addresses it.
//
// A job begins with its first output (a line or a picture). newPage() is lazy: it only marks that
// the next output goes on a fresh sheet, so a job ended right after it gets no blank sheet.
// Ending or killing a job that holds nothing does nothing; a killed job prints nothing.
//
// Every operation may throw PrinterError; ERR_NO_PRINTER (484) when no printer can be used, as
// the Windows version raised it even for reading the device name.

inline constexpr int ERR_NO_PRINTER = 484;
inline constexpr int ERR_PRINTER = 482; // the printer failed while printing
inline constexpr int ERR_INVALID_PROPERTY = 380;

// Paper bins and sizes as the Windows printer object numbers them.
inline constexpr int vbPRBNUpper = 1, vbPRBNLower = 2, vbPRBNManual = 4, vbPRBNAuto = 7,
                     vbPRBNTractor = 8;
inline constexpr int vbPRPSLetter = 1, vbPRPSA3 = 8, vbPRPSA4 = 9, vbPRPSA5 = 11;

inline constexpr int TWIPS_PER_INCH = 1440;
// A position in centimetres is floor(567 x cm) twips: the fractional twip is dropped.
int cmToTwips(double cm);
// The width of the text in the font as given, in twips.
double widthInTwips(const QFont &font, const QString &text);

class PrinterError : public std::runtime_error
{
public:
    PrinterError(int number, const QString &description)
        : std::runtime_error(description.toStdString()), number_(number), description_(description)
    {}
    int number() const { return number_; }
    const QString &description() const { return description_; }

private:
    int number_;
    QString description_;
};

// The run-time's description of a printer error number, in Italian.
QString describePrinterError(int number);

class Printer
{
public:
    virtual ~Printer() = default;

    virtual void setFontName(const QString &name) = 0;
    virtual QString fontName() const = 0;
    virtual void setFontSize(double points) = 0;
    virtual double fontSize() const = 0;
    virtual void setFontBold(bool bold) = 0;
    virtual bool fontBold() const = 0;
    virtual void setFontUnderline(bool underline) = 0;
    virtual bool fontUnderline() const = 0;
    // Transparent text is drawn over what lies under it (a page image) without blanking its cell.
    virtual void setFontTransparent(bool transparent) = 0;
    virtual bool fontTransparent() const = 0;

    // Current position in twips.
    virtual void setCurrentX(double twips) = 0;
    virtual double currentX() const = 0;
    virtual void setCurrentY(double twips) = 0;
    virtual double currentY() const = 0;

    // Prints the text at the current position as one line in the current font, then moves to the
    // start of the next line (X back to 0, Y down by the line's height). An empty text is an
    // empty line.
    virtual void print(const QString &text = {}) = 0;
    // Paints the picture stretched into the rectangle, all in twips.
    virtual void paintPicture(const QImage &picture, double x, double y, double width,
                              double height) = 0;
    // The next output goes on a new sheet (nothing happens until it comes).
    virtual void newPage() = 0;
    // Sends the job to the printer; the position goes back to the top of a fresh job.
    virtual void endDoc() = 0;
    // Discards the job: nothing of it is printed.
    virtual void killDoc() = 0;

    virtual QString deviceName() const = 0;
    // The suite's own PDF printer (one file a job in the printing folder) rather than a queue of
    // the print service. Told by what the printer is, never by its name, which a queue may share.
    virtual bool isPdfPrinter() const = 0;
    // Names the next job by what it holds (company code, the part printed, ...): the PDF file and
    // the title of a job sent to a queue are both made of it (see jobTitle). A job begun without
    // a name is known by the program alone. Never fails.
    virtual void setJobName(const QString &name) = 0;
    virtual int paperBin() const = 0;
    virtual int paperSize() const = 0;
    // The paper of the sheets to come, by the numbers above; a size the printer does not know
    // raises the run-time's error 380 (invalid property value).
    virtual void setPaperSize(int size) = 0;

    // Size of a text in the current font, in twips.
    virtual double textWidth(const QString &text) const = 0;
    virtual double textHeight(const QString &text = QStringLiteral("X")) const = 0;
    // The height of the printable area of the sheets to come, in twips: a line that would run
    // past it goes on the next sheet.
    virtual double printableHeight() const = 0;

    // The printer-choice dialog: the printer chosen becomes the one printed to afterwards. False
    // when the user cancels (the printer stays as it was).
    virtual bool choosePrinter(QWidget *parent) = 0;
};

// The printer in use: the system's (or the PDF file) unless a test has put its own in place.
Printer &printer();
void setPrinter(Printer *p);

// The printer printer() gives when none has been put in place: by default the system's printer,
// made at first use. The test programs put the PDF printer here, so that nothing a test prints
// can reach a queue of the machine, whatever queues it has.
void setFallbackPrinter(std::unique_ptr<Printer> p);

// The system's printer object on its own, for the places that need a fresh one: the default
// printer of the print service, or the PDF printer when there is none.
std::unique_ptr<Printer> makeSystemPrinter();
// The PDF printer on its own, whatever queues the machine has.
std::unique_ptr<Printer> makePdfPrinter();
// The printable area of the PDF printer starts this far in from every edge of the sheet, as a
// laser printer's does, so a PDF printed on paper loses nothing at its edges.
inline constexpr double PDF_MARGIN_MM = 5.0;
// The device name of the PDF printer, always offered. A queue may have the same name: the
// printer is told apart by isPdfPrinter(), and shown with pdfPrinterPlace().
QString pdfPrinterName();
// Where the PDF printer puts its jobs, as the windows show it after the device name.
QString pdfPrinterPlace();
// The parts of what a job holds joined into its name: blank parts left out, the others trimmed.
QString jobName(const QStringList &parts);
// The title of a job: the program, the job's name and the date and time, in characters that
// every file system takes ("txprint_001_frontespizio_20261213_073501").
QString jobTitle(const QString &name, const QDateTime &when = QDateTime::currentDateTime());
// The folder where the PDF printer writes one file per ended job: the setting CARTELLASTAMPE,
// or the folder "stampe" of the archive folder.
QString pdfFolder();

// The font families that stand in for the Windows ones (Courier New is Liberation Mono, ...).
QString substituteFamily(const QString &windowsName);

// A printer for tests: records every call with its arguments and the pages of every job, and
// raises an error on demand.
class RecordingPrinter : public Printer
{
public:
    struct Call
    {
        QString name; // "FontName", "CurrentX", "Print", "PaintPicture", "NewPage", "EndDoc", ...
        QVariantList args;
    };
    struct Item
    {
        enum Kind { Text, Picture } kind = Text;
        double x = 0, y = 0; // twips
        QString text;
        QString fontName;
        double fontSize = 0;
        bool bold = false;
        bool underline = false;
        bool transparent = false;
        double width = 0, height = 0; // pictures, twips
        QSize pictureSize;            // pixels of the picture painted
    };
    struct Page
    {
        QList<Item> items;
        // The printed lines of the page, in order (pictures left out).
        QStringList lines() const;
    };
    struct Job
    {
        QString name; // as the program named it before the job began
        QList<Page> pages;
        bool killed = false;
        QStringList lines() const; // every page's lines, in order
    };

    RecordingPrinter();

    mutable QList<Call> calls; // reading the device is a call too
    QList<Job> jobs;           // ended and killed jobs that held something, in order
    // The job being built (empty pages list when nothing has been printed yet).
    const Job &current() const { return job; }
    QList<Job> endedJobs() const;

    // From the next `after` operations on, every operation throws PrinterError(number).
    void failAfter(int after, int number = ERR_NO_PRINTER);
    void failNow(int number = ERR_NO_PRINTER) { failAfter(0, number); }
    // Only the one operation after `after` others fails; the printer then works again, as one
    // that jammed and was cleared.
    void failOnceAfter(int after, int number = ERR_NO_PRINTER);
    void clearFailure() { failCountdown = -1; }

    // A device of the print service; the recording printer otherwise plays the PDF printer.
    void setDeviceName(const QString &name)
    {
        device = name;
        pdf = false;
    }
    void setPdfPrinter()
    {
        device = pdfPrinterName();
        pdf = true;
    }
    void setPaperBin(int bin) { bin_ = bin; }
    // A printer whose printable area is this many twips high; 0, as at first, is the whole sheet
    // of the paper size.
    void setPrintableHeight(double twips) { printable_ = twips; }
    // What the next choosePrinter() does: chooses this device of the print service (true) or
    // cancels (empty name).
    void setChoice(const QString &device) { choice = device; }

    void setFontName(const QString &name) override;
    QString fontName() const override;
    void setFontSize(double points) override;
    double fontSize() const override;
    void setFontBold(bool bold) override;
    bool fontBold() const override;
    void setFontUnderline(bool underline) override;
    bool fontUnderline() const override;
    void setFontTransparent(bool transparent) override;
    bool fontTransparent() const override;
    void setCurrentX(double twips) override;
    double currentX() const override;
    void setCurrentY(double twips) override;
    double currentY() const override;
    void print(const QString &text = {}) override;
    void paintPicture(const QImage &picture, double x, double y, double width,
                      double height) override;
    void newPage() override;
    void endDoc() override;
    void killDoc() override;
    QString deviceName() const override;
    bool isPdfPrinter() const override;
    void setJobName(const QString &name) override;
    int paperBin() const override;
    int paperSize() const override;
    // Recorded as a call, as a program setting it is; tests also use it to set up the printer.
    void setPaperSize(int size) override;
    double textWidth(const QString &text) const override;
    double textHeight(const QString &text = QStringLiteral("X")) const override;
    double printableHeight() const override;
    bool choosePrinter(QWidget *parent) override;

private:
    void operation(const QString &name, const QVariantList &args = {}) const;
    Page &pageForOutput();
    double sheetHeight() const;

    mutable int failCountdown = -1;
    mutable int failTimes = -1;
    int failNumber = ERR_NO_PRINTER;
    QString font = QStringLiteral("Arial");
    double size = 10;
    bool bold_ = false;
    bool underline_ = false;
    bool transparent_ = false;
    double x_ = 0, y_ = 0;
    bool pendingPage = false;
    Job job;
    QString device = pdfPrinterName();
    bool pdf = true;
    QString nextName;
    int bin_ = vbPRBNAuto;
    int size_ = vbPRPSA4;
    double printable_ = 0;
    QString choice;
};

} // namespace platform
