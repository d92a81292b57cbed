#include "row_choice.h"

#include "once_per_payee.h"

#include <QSet>

namespace rowchoice {

namespace {

// The key of a group as the clerk reads it, the part in a column of `width` (none for 0).
QString groupHead(const Group &g, int width)
{
    QString head = (width ? g.part.leftJustified(width) : g.part + u' ') + g.key.trimmed();
    if (!g.agent.isEmpty())
        head += QStringLiteral(" sost. ") + g.agent.trimmed();
    return head;
}

// A row as the clerk saw it, ticks aside.
QString shownAs(const Group &g, const Row &r)
{
    QString line = groupHead(g, 0) + QStringLiteral(" - ") + r.who;
    if (!r.figures.isEmpty())
        line += QStringLiteral(": ") + r.figures.join(QStringLiteral(", "));
    return line;
}

QString identity(const Group &g, const Row &r)
{
    return shownAs(g, r) + u'|' + r.table + u'|' + r.codazi + u'|' + r.cfd + u'|' + r.cfs + u'|' +
           QString::number(r.seq) + u'|' + QString::number(r.record);
}

} // namespace

void Choice::keepAll()
{
    for (Group &g : groups)
        for (Row &r : g.rows)
            r.stays = true;
    sx.sum = true;
}

void Choice::untick(Row::Side side)
{
    for (Group &g : groups)
        for (Row &r : g.rows)
            r.stays = r.side != side;
    // The branch's section SX is new too: keeping the existing rows alone leaves the absorbing
    // declaration's section as it is.
    sx.sum = side != Row::Side::Brought;
}

QList<Row> Choice::goes() const
{
    QList<Row> rows;
    for (const Group &g : groups)
        for (const Row &r : g.rows)
            if (!r.stays)
                rows << r;
    return rows;
}

QHash<QString, QSet<qint64>> Choice::untickedRecords() const
{
    QHash<QString, QSet<qint64>> records;
    for (const Row &r : goes())
        if (r.record >= 0)
            records[r.table].insert(r.record);
    return records;
}

QStringList changedSince(const Choice &shown, const Choice &now)
{
    return shown.differences(now);
}

bool Choice::sameRows(const Choice &other) const
{
    return differences(other).isEmpty();
}

QStringList Choice::differences(const Choice &other) const
{
    QSet<QString> mine, theirs;
    QHash<QString, QString> words;
    // A row's identity holds its SEQ or record: no two rows of one reading share one.
    const auto read = [&words](const Choice &c, QSet<QString> &ids) {
        for (const Group &g : c.groups)
            for (const Row &r : g.rows) {
                const QString id = identity(g, r);
                ids.insert(id);
                words.insert(id, shownAs(g, r));
            }
    };
    read(*this, mine);
    read(other, theirs);
    QStringList lines;
    for (const QString &id : std::as_const(mine))
        if (!theirs.contains(id))
            lines << QStringLiteral("non c'e' piu': ") + words.value(id);
    for (const QString &id : std::as_const(theirs))
        if (!mine.contains(id))
            lines << QStringLiteral("nuova: ") + words.value(id);
    if (sx.shown != other.sx.shown || sx.branchFigures != other.sx.branchFigures ||
        sx.heldFigures != other.sx.heldFigures)
        lines << QStringLiteral("Quadro SX: importi cambiati");
    lines.sort();
    return lines;
}

QStringList outcomeLines(const Choice &choice)
{
    QStringList lines;
    for (const Group &g : choice.groups) {
        lines << groupHead(g, 16);
        for (const Row &r : g.rows) {
            QString line = QStringLiteral("   ") + r.who;
            if (!r.figures.isEmpty())
                line += QStringLiteral(" ") + r.figures.join(QStringLiteral(", "));
            line +=
                QStringLiteral(": ") + (r.stays                     ? QStringLiteral("resta")
                                        : r.side == Row::Side::Held ? QStringLiteral("cancellata")
                                                                    : choice.droppedWords);
            lines << line;
        }
    }
    if (choice.sx.shown)
        lines << QStringLiteral("Quadro SX: ") +
                     (choice.sx.sum ? QStringLiteral("importi della filiale sommati")
                                    : QStringLiteral("importi della filiale non sommati, resta "
                                                     "quello esistente"));
    return lines;
}

QString report(const Choice &choice)
{
    if (choice.isEmpty())
        return {};
    return QStringLiteral("Righe con la stessa chiave sotto due codici ditta:") + u'\r' +
           outcomeLines(choice).join(u'\r');
}

QString closingWords(const Choice &choice, const QStringList &oncePerPayee)
{
    QStringList parts;
    if (!choice.isEmpty())
        parts << report(choice);
    if (!oncePerPayee.isEmpty())
        parts << onceperpayee::notice(oncePerPayee);
    return parts.join(QStringLiteral("\r\r"));
}

QString changedReport(const QStringList &changed)
{
    return QStringLiteral("Le righe mostrate sono cambiate mentre la scelta era aperta (un altro "
                          "programma ha lavorato sulla stessa dichiarazione):") +
           u'\r' + changed.join(u'\r') + u'\r' + u'\r' +
           QStringLiteral("Ripetere l'operazione per vedere le righe come sono ora.");
}

} // namespace rowchoice
