#pragma once

// The look-up lists of the cover page: which box each picker button fills, from which source,
// where its pop-up stands, and how a chosen line gives back its code.

#include <QString>
#include <QStringList>
#include <span>

namespace db {
class Recordset;
}

namespace cover {

enum class Source { SA, SB, SC, Roles, Province, Comuni, States, Commitment, Auditor };
enum class Cut { First1, First2, Last3, Last4 };

struct LookupDef
{
    int index; // CMDAPRILIST(index)
    int page;
    int box; // Text1(box)
    Source source;
    const char *heading;
    Cut cut;
    int left, top, width, height; // twips, in the window's client area
};

std::span<const LookupDef> lookups();
const LookupDef *lookup(int index);

// The lines a fixed list shows (roles, commitment, auditor); empty for a table source.
QStringList fixedLines(Source source);

// Lines of the table lists, from one row's fields as stored.
QStringList codedLines(Source source, const QString &code, const QString &description);
QString provinceLine(const QString &code, const QString &name);
QString comuneLine(const QString &comune, const QString &prov, const QString &codice);
QString stateLine(const QString &code, const QString &name);

// Reads a whole reference table into its list lines, from its first row.
QStringList tableLines(Source source, db::Recordset &table);

// The code a choice of line `row` writes into the box: the nearest entry line at or above it, cut
// as the list says and stripped of blanks. Empty when there is no entry line.
QString chosenCode(const LookupDef &list, const QStringList &lines, int row);

// The explanation behind a "?" button: its title and text.
struct HelpText
{
    QString title;
    QString text;
};
HelpText helpText(int index);

} // namespace cover
