#include "row_choice.h"

#include "once_per_payee.h"

#include "db/database.h"

#include <QSet>

#include <algorithm>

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
    sx.way = Sx::Way::Sum;
}

void Choice::untick(Row::Side side)
{
    for (Group &g : groups) {
        // A key only one side holds or brings stays whole: unticking it would empty it, which is
        // the clerk's to do row by row.
        const bool kept = std::any_of(g.rows.cbegin(), g.rows.cend(),
                                      [side](const Row &r) { return r.side != side; });
        if (!kept)
            continue;
        for (Row &r : g.rows)
            r.stays = r.side != side;
    }
    // The branches' section SX is what they bring: the new rows alone mean the branches' section
    // in place of the absorbing declaration's, the existing rows alone the absorbing
    // declaration's as it is. A side that shows no amount would leave the section empty.
    if (side == Row::Side::Held && !sx.branchFigures.isEmpty())
        sx.way = Sx::Way::Take;
    else if (side == Row::Side::Brought && !sx.heldFigures.isEmpty())
        sx.way = Sx::Way::Keep;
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

QStringList changedSince(const Choice &shown, const Choice &now, db::Database &database)
{
    return shown.differences(now, [&database](const Row &r) {
        // Only the tables a row of the choice is read from.
        if (r.table != QLatin1String("QUADROLDIP1") && r.table != QLatin1String("QUADROLAUT") &&
            r.table != QLatin1String("QUADROST"))
            return true;
        return database
                   .scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE CODAZI = ? AND CFD = ? "
                                          "AND CFS = ? AND SEQ = ?")
                               .arg(r.table),
                           {r.codazi, r.cfd, r.cfs, r.seq})
                   .toLongLong() > 0;
    });
}

bool Choice::sameRows(const Choice &other) const
{
    return differences(other).isEmpty();
}

QStringList Choice::differences(const Choice &other,
                                const std::function<bool(const Row &)> &inDatabase) const
{
    struct Seen
    {
        QString words;
        Row row;
    };
    // A row's identity holds its SEQ or record: no two rows of one reading share one.
    const auto read = [](const Choice &c) {
        QHash<QString, Seen> seen;
        for (const Group &g : c.groups)
            for (const Row &r : g.rows)
                seen.insert(identity(g, r), {shownAs(g, r), r});
        return seen;
    };
    const QHash<QString, Seen> mine = read(*this), theirs = read(other);
    QList<Seen> left, arrived;
    for (auto it = mine.cbegin(); it != mine.cend(); ++it)
        if (!theirs.contains(it.key()))
            left << it.value();
    for (auto it = theirs.cbegin(); it != theirs.cend(); ++it)
        if (!mine.contains(it.key()))
            arrived << it.value();
    // A row that left beside one that arrived with the same words is the same row read again
    // (another program deleted and wrote it anew): the clerk is told how many, not each twice.
    QHash<QString, int> leftWords, arrivedWords;
    for (const Seen &s : std::as_const(left))
        ++leftWords[s.words];
    for (const Seen &s : std::as_const(arrived))
        ++arrivedWords[s.words];
    QHash<QString, int> skipLeft;
    int readAgain = 0;
    for (auto it = leftWords.cbegin(); it != leftWords.cend(); ++it) {
        const int both = std::min(it.value(), arrivedWords.value(it.key()));
        if (both > 0) {
            skipLeft.insert(it.key(), both);
            readAgain += both;
        }
    }
    QHash<QString, int> skipArrived = skipLeft;
    QStringList gone, notAmong, added;
    for (const Seen &s : std::as_const(left)) {
        if (skipLeft.value(s.words) > 0) {
            --skipLeft[s.words];
            continue;
        }
        if (inDatabase && s.row.seq >= 0 && !inDatabase(s.row))
            gone << QStringLiteral("non c'e' piu': ") + s.words;
        else
            notAmong << QStringLiteral("non e' piu' tra le righe da scegliere: ") + s.words;
    }
    for (const Seen &s : std::as_const(arrived)) {
        if (skipArrived.value(s.words) > 0) {
            --skipArrived[s.words];
            continue;
        }
        added << QStringLiteral("nuova: ") + s.words;
    }
    gone.sort();
    notAmong.sort();
    added.sort();
    QStringList lines = gone + notAmong + added;
    if (sx.shown != other.sx.shown || sx.branchFigures != other.sx.branchFigures ||
        sx.heldFigures != other.sx.heldFigures)
        lines << QStringLiteral("Quadro SX: importi cambiati");
    if (readAgain > 0)
        lines << QStringLiteral("righe scritte di nuovo da un altro programma con gli stessi "
                                "importi: %1")
                     .arg(readAgain);
    return lines;
}

QString sxWords(Sx::Way way)
{
    switch (way) {
    case Sx::Way::Keep:
        return QStringLiteral("importi della filiale non sommati, resta quello esistente");
    case Sx::Way::Take:
        return QStringLiteral("quello della filiale al posto di quello esistente");
    case Sx::Way::Sum:
        break;
    }
    return QStringLiteral("importi della filiale sommati");
}

QString caption(const char *marked)
{
    return QString::fromLatin1(marked).remove(u'&');
}

QStringList windowWords(const Choice &choice)
{
    const bool merge = choice.step == Step::Merge;
    const QString sides = merge ? QStringLiteral("quelle gia' presenti nella dichiarazione "
                                                 "accorpatrice e quelle portate dalle filiali")
                                : QStringLiteral("quelle gia' in archivio e quelle da importare");
    const QString dropped =
        merge ? QStringLiteral("una riga di una filiale non spuntata non viene accorpata e va via "
                               "con il frontespizio della filiale")
              : QStringLiteral("una riga da importare non spuntata non viene importata");
    const QString incoming =
        merge ? QStringLiteral("le righe delle filiali") : QStringLiteral("le righe da importare");
    const QString existing =
        merge ? QStringLiteral("alle esistenti") : QStringLiteral("a quelle gia' in archivio");
    QStringList words{
        QStringLiteral(
            "Le righe elencate hanno la stessa chiave (percipiente o periodo) sotto piu' "
            "codici ditta della stessa dichiarazione: ") +
            sides +
            QStringLiteral(". Resta solo ogni riga spuntata: una riga esistente non spuntata "
                           "viene cancellata (un certificato con le sue altre tre parti); ") +
            dropped +
            QStringLiteral(". Una riga \"sostituita dalla nuova\" va via finche' resta spuntata "
                           "una riga nuova della stessa ditta. Con tutte le righe spuntate "
                           "restano le une e le altre (due aziende diverse)."),
        caption(KEEP_NEW) + QStringLiteral(" spunta ") + incoming +
            QStringLiteral(" e toglie la spunta ") + existing + QStringLiteral("; ") +
            caption(KEEP_EXISTING) +
            QStringLiteral(" fa il contrario; una chiave che una delle due parti non ha resta "
                           "com'e'. I pulsanti impostano solo le spunte: nulla cambia prima di ") +
            caption(CONFIRM) + QStringLiteral(", e ") + caption(CANCEL) +
            QStringLiteral(" non cambia nulla.")};
    if (merge && choice.sx.shown)
        words << QStringLiteral("Quadro SX, una delle tre righe: somma (gli importi delle filiali "
                                "sommati a quelli esistenti, come si apre), il quadro esistente "
                                "com'e' (") +
                     caption(KEEP_EXISTING) +
                     QStringLiteral(") o quello delle filiali al suo posto (") + caption(KEEP_NEW) +
                     QStringLiteral(").");
    if (merge)
        words << QStringLiteral("Una dichiarazione ricaricata da un file telematico contiene solo "
                                "cio' che il file contiene (euro interi, "
                                "meno campi): per una copia ricaricata (\"caricata dal file\") "
                                "restano le righe esistenti, "
                                "oppure si cancella la copia con la gestione frontespizi "
                                "(txcover).");
    return words;
}

QString groupNote(const Group &group)
{
    if (group.table != QLatin1String("QUADROLDIP1") || !group.oneModule)
        return {};
    return QStringLiteral("se ne restano due, il file porta il reddito della seconda solo "
                          "riunendole in una (txempl)");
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
                                                                    : choice.droppedWords());
            lines << line;
        }
    }
    if (choice.sx.shown)
        lines << QStringLiteral("Quadro SX: ") + sxWords(choice.sx.way);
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
    // A long list in a message box runs off the screen: its count and its first lines say enough
    // to see what another program did.
    constexpr int FIRST_LINES = 20;
    QStringList lines;
    if (changed.size() > FIRST_LINES)
        lines << QStringLiteral("%1 differenze, le prime %2:").arg(changed.size()).arg(FIRST_LINES);
    lines << changed.mid(0, FIRST_LINES);
    if (changed.size() > FIRST_LINES)
        lines << QStringLiteral("... e altre %1").arg(changed.size() - FIRST_LINES);
    return QStringLiteral("Le righe mostrate sono cambiate mentre la scelta era aperta (un altro "
                          "programma ha lavorato sulla stessa dichiarazione):") +
           u'\r' + lines.join(u'\r') + u'\r' + u'\r' +
           QStringLiteral("Ripetere l'operazione per vedere le righe come sono ora.");
}

} // namespace rowchoice
