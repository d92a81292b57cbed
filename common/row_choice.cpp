#include "row_choice.h"

#include "once_per_payee.h"

#include <QSet>

namespace rowchoice {

namespace {

// A row as the clerk saw it, ticks aside.
QString shownAs(const Group &g, const Row &r)
{
    QString line = g.part + u' ' + g.key.trimmed();
    if (!g.agent.isEmpty())
        line += QStringLiteral(" sost. ") + g.agent.trimmed();
    line += QStringLiteral(" - ") + r.who;
    if (!r.figures.isEmpty())
        line += QStringLiteral(": ") + r.figures.join(QStringLiteral(", "));
    return line;
}

QString identity(const Group &g, const Row &r)
{
    return shownAs(g, r) + u'|' + r.table + u'|' + r.codazi + u'|' + r.cfd + u'|' + r.cfs + u'|' +
           QString::number(r.seq) + u'|' + QString::number(r.record);
}

QStringList identities(const Choice &c)
{
    QStringList ids;
    for (const Group &g : c.groups)
        for (const Row &r : g.rows)
            ids << identity(g, r);
    ids << QStringLiteral("SX|") + c.sx.branchFigures.join(u',') + u'|' +
               c.sx.heldFigures.join(u',') + u'|' + QString::number(c.sx.shown);
    ids.sort();
    return ids;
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
            if (r.side == side)
                r.stays = false;
    for (Group &g : groups)
        for (Row &r : g.rows)
            if (r.side != side)
                r.stays = true;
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
    if (shown.sameRows(now))
        return {};
    QStringList lines = shown.differences(now);
    if (lines.isEmpty())
        lines << QStringLiteral("righe cambiate");
    return lines;
}

bool Choice::sameRows(const Choice &other) const
{
    return identities(*this) == identities(other);
}

QStringList Choice::differences(const Choice &other) const
{
    QSet<QString> mine, theirs;
    QHash<QString, QString> words;
    for (const Group &g : groups)
        for (const Row &r : g.rows) {
            mine.insert(identity(g, r));
            words.insert(identity(g, r), shownAs(g, r));
        }
    for (const Group &g : other.groups)
        for (const Row &r : g.rows) {
            theirs.insert(identity(g, r));
            words.insert(identity(g, r), shownAs(g, r));
        }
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
        QString head = g.part.leftJustified(16) + g.key.trimmed();
        if (!g.agent.isEmpty())
            head += QStringLiteral(" sost. ") + g.agent.trimmed();
        lines << head;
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
