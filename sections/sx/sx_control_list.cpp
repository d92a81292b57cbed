/*
 * Prints one declaration's section as a fixed-width text list on the caller's printer. A run
 * object reads the stored rows in SEQ order and builds each line from tables that pair a field
 * name with the blanks before it. Row "001" is split: its first boxes open the list, while its
 * SX35 marks and its SX36 to SX41 lines wait in members until the other rows are printed. A line
 * count, reset by the page heading and advanced by the rows, decides when a new page starts.
 */
#include "sx_control_list.h"

#include "common.h"
#include "platform/printer.h"
#include "vb.h"

#include <array>

namespace sx {

namespace {

constexpr int PAGE_LINES = 66;
const QString RULE = QString(104, u'-');
const QString PATTERN = QStringLiteral("#########0.#0");

// An amount right-aligned in 13 columns; a field without a value is blank; a longer text loses
// its leftmost characters.
QString cell(const db::Recordset &rs, const char *field)
{
    const QVariant v = rs.value(QString::fromLatin1(field));
    QString text;
    if (v.isValid() && !v.isNull()) {
        text = v.typeId() == QMetaType::Double ? vb::Format(v.toDouble(), PATTERN)
                                               : vb::Format(v.toString(), PATTERN);
    }
    // The 13 blanks in front guarantee enough characters to cut from: "12.50" comes out with 8
    // blanks before it, and a null field as 13 blanks, so later cells keep their columns.
    return vb::Right(vb::Space(13) + vb::Trim(text), 13);
}

// A line of the closing block: its label, then each cell with the blanks that stand before it.
struct Cell
{
    int gap; // blanks before the cell
    const char *field;
};

QString cellsLine(const db::Recordset &rs, const QString &label, const Cell *cells, int count,
                  int trailing)
{
    QString line = label;
    for (int i = 0; i < count; ++i)
        line += vb::Space(cells[i].gap) + cell(rs, cells[i].field);
    return line + vb::Space(trailing);
}

constexpr std::array<Cell, 4> SX1{{{0, "SX_1"}, {2, "SX_11"}, {2, "SX_12"}, {3, "SX_24"}}};
constexpr std::array<Cell, 6> NUMBERED{
    {{0, "SX_2"}, {2, "SX_3"}, {2, "SX_4"}, {2, "SX_5"}, {2, "SX_6"}, {2, "SX_7"}}};
constexpr std::array<Cell, 2> SX36{{{0, "SX_13"}, {1, "SX_14"}}};
constexpr std::array<Cell, 2> SX37{{{0, "SX_15"}, {1, "SX_16"}}};
constexpr std::array<Cell, 3> SX39{{{0, "SX_17"}, {1, "SX_18"}, {2, "SX_19"}}};
// The order is that of the boxes on the page, not of the field numbers: SX_25 and SX_26 stand
// between SX_20 and SX_21.
constexpr std::array<Cell, 6> SX41{
    {{0, "SX_20"}, {1, "SX_25"}, {2, "SX_26"}, {2, "SX_21"}, {2, "SX_22"}, {2, "SX_23"}}};

template <std::size_t N>
QString line(const db::Recordset &rs, const char *label, const std::array<Cell, N> &cells,
             int trailing)
{
    return cellsLine(rs, QString::fromLatin1(label), cells.data(), int(N), trailing);
}

class ListRun
{
public:
    ListRun(const ListHeading &heading, platform::Printer &printer)
        : heading(heading), printer(printer)
    {}

    void run(const QString &codazi, const QString &cfd)
    {
        printer.setFontName(QStringLiteral("Courier New"));
        printer.setFontSize(9);
        printer.setFontBold(false);
        pageHeading();
        // The order by seq matters twice: row "001" must open the list, and the labels are
        // numbered by counting the rows as they arrive.
        RSSQL1 = DATABASE.openQuery(
            QStringLiteral("SELECT * FROM QUADROSX where CODAZI = ? AND CFD = ? order by seq"),
            {codazi, cfd});
        if (RSSQL1.recordCount() > 0) {
            for (RSSQL1.moveFirst(); !RSSQL1.eof(); RSSQL1.moveNext())
                row(RSSQL1);
        }
        if (lineCount == PAGE_LINES)
            newPage();
        printer.print();
        // The label takes 5 columns, so 12 blanks put the first X in column 18, where the first
        // amount cell of the numbered lines ends (5 + 13). The other two fall in columns 33 and
        // 48, the ends of the second and third cells.
        printer.print(QStringLiteral("SX35 ") + mark(sx8, 12, 13) + mark(sx9, 14, 15) +
                      mark(sx10, 14, 14));
        printer.print(sx36);
        printer.print(sx37);
        printer.print(sx39);
        printer.print(sx41);
        printer.print(RULE);
        printer.endDoc();
        RSSQL1.close();
    }

private:
    // For the first two marks, blank must equal before + 1 (12 and 13, 14 and 15), or an unticked
    // box would shift the marks after it. The third ends the line, so its width moves nothing.
    static QString mark(const QString &value, int before, int blank)
    {
        return value == u"1" ? vb::Space(before) + QStringLiteral("X") : vb::Space(blank);
    }

    void row(const db::Recordset &rs)
    {
        if (lineCount == PAGE_LINES)
            newPage();
        if (rs.text(QStringLiteral("SEQ")) == u"001") {
            printer.print(line(rs, "SX1  ", SX1, 1));
            // Built here because the recordset has moved past row "001" when the closing block is
            // printed. Without that row these members stay empty and print as blank lines.
            sx36 = line(rs, "SX36  ", SX36, 1);
            sx37 = line(rs, "SX37  ", SX37, 1);
            sx39 = line(rs, "SX39  ", SX39, 1);
            sx41 = line(rs, "SX41  ", SX41, 1);
            sx8 = rs.text(QStringLiteral("SX_8"));
            sx9 = rs.text(QStringLiteral("SX_9"));
            sx10 = rs.text(QStringLiteral("SX_10"));
            printer.print();
            numbered(rs);
            printer.print();
            // Four lines went out: SX1, a blank, SX4 and another blank.
            lineCount += 4;
        } else {
            numbered(rs);
            lineCount += 1;
        }
    }

    void numbered(const db::Recordset &rs)
    {
        // The number comes from the count of rows printed, not from SEQ: with rows "001" to "031"
        // all present, the labels run from SX4 to SX34. Padding to 4 keeps "SX9" and "SX10"
        // equally wide.
        const QString label =
            (QStringLiteral("SX") + QString::number(labelNumber)).leftJustified(4) + u' ';
        printer.print(cellsLine(rs, label, NUMBERED.data(), int(NUMBERED.size()), 1));
        ++labelNumber;
    }

    void newPage()
    {
        printer.print(RULE);
        printer.newPage();
        pageHeading();
    }

    void pageHeading()
    {
        ++pageNumber;
        lineCount = 0;
        const QString title = QStringLiteral("Lista di controllo QUADRO SX ") + tx::MODELLO +
                              QStringLiteral(" Semplificato");
        printer.print(RULE);
        printer.print(title.leftJustified(85) + QStringLiteral("Pagina ") +
                      QString::number(pageNumber));
        printer.print(RULE);
        printer.print(QStringLiteral("Azienda ") + vb::Trim(heading.labAzi) + u' ' +
                      vb::Trim(heading.labCognoden) + QStringLiteral(" Codice fiscale ") +
                      heading.labCf);
        printer.print(RULE);
        printer.print(QStringLiteral("Rigo     Casella 1      Casella 2      Casella 3      "
                                     "Casella 4      Casella 5      Casella 6"));
        printer.print(RULE);
        // Must equal the number of lines printed above, four rules and three texts, since the
        // page-full test relies on it.
        lineCount = 7;
    }

    const ListHeading &heading;
    platform::Printer &printer;
    int lineCount = 0;
    int pageNumber = 0;
    int labelNumber = 4;
    QString sx36, sx37, sx39, sx41, sx8, sx9, sx10;
};

} // namespace

void printControlList(const QString &codazi, const QString &cfd, const ListHeading &heading,
                      platform::Printer &printer)
{
    ListRun(heading, printer).run(codazi, cfd);
}

} // namespace sx
