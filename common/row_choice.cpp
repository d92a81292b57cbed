#include "row_choice.h"

#include "declaration_rows.h"
#include "once_per_payee.h"
#include "shared_fiscal_codes.h"
#include "work_list_queries.h"

#include "db/database.h"

#include <QSet>

#include <algorithm>
#include <cmath>

namespace rowchoice {

namespace {

// The key of a group as the clerk reads it, the part in a column of `width` (none for 0), the
// payee's name beside the fiscal code as the window gives it.
QString groupHead(const Group &g, int width)
{
    QString head = (width ? g.part.leftJustified(width) : g.part + u' ') + g.key.trimmed();
    if (!g.name.isEmpty())
        head += QStringLiteral("  ") + g.name;
    if (!g.agent.isEmpty())
        head += u' ' + agentWords(g);
    if (!g.alsoCertifying.isEmpty())
        head += QStringLiteral(", ") + g.alsoCertifying.join(QStringLiteral(", "));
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

// Which row a row is, whatever became of it meanwhile: a database row by its table and SEQ
// (never given twice), an export record by its table and place in its file.
QString identity(const Group &g, const Row &r)
{
    if (r.seq >= 0)
        return r.table + QStringLiteral("|S") + QString::number(r.seq);
    if (r.record >= 0)
        return r.table + QStringLiteral("|R") + QString::number(r.record);
    return QStringLiteral("|W") + shownAs(g, r);
}

// Company and fiscal codes are one code trimmed and without regard to case, as the keys read them.
bool sameCode(const QString &a, const QString &b)
{
    return worklistsql::codeKey(a) == worklistsql::codeKey(b);
}

// "reddito 100,00 ora 150,00" for each figure that changed; a figure whose words changed too is
// given whole on both sides.
QStringList changedFigures(const QStringList &before, const QStringList &after)
{
    const auto none = [](const QString &figure) {
        return figure.isEmpty() ? QStringLiteral("-") : figure;
    };
    QStringList items;
    for (qsizetype i = 0; i < std::max(before.size(), after.size()); ++i) {
        const QString was = before.value(i), is = after.value(i);
        if (was == is)
            continue;
        const qsizetype wasGap = was.lastIndexOf(u' '), isGap = is.lastIndexOf(u' ');
        if (wasGap > 0 && isGap > 0 && was.left(wasGap) == is.left(isGap))
            items << was + QStringLiteral(" ora ") + is.mid(isGap + 1);
        else
            items << none(was) + QStringLiteral(" ora ") + none(is);
    }
    return items;
}

QString sideWord(Row::Side side)
{
    return side == Row::Side::Held ? QStringLiteral("esistente") : QStringLiteral("portata");
}

// A row read again in its place, in the clerk's words: empty when the clerk would see it as shown
// (its payee's name aside: the registry may be edited meanwhile and the row is the same);
// otherwise where it moved and what changed of it, one line.
QString changedRow(const Group &g, const Row &r, const Group &ng, const Row &nr)
{
    const bool moved = !sameCode(r.codazi, nr.codazi);
    QStringList items;
    if (g.part != ng.part || g.key.trimmed() != ng.key.trimmed())
        items << g.part + u' ' + g.key.trimmed() + QStringLiteral(" ora ") + ng.part + u' ' +
                     ng.key.trimmed();
    // A move carries the row to another declarant and agent with its company code: the move says
    // it all.
    if (!moved) {
        if (!sameCode(r.cfd, nr.cfd))
            items << QStringLiteral("dichiarante ") + r.cfd.trimmed() + QStringLiteral(" ora ") +
                         nr.cfd.trimmed();
        if (!sameCode(r.cfs, nr.cfs) || g.agent.trimmed() != ng.agent.trimmed())
            items << QStringLiteral("sost. ") + r.cfs.trimmed() + QStringLiteral(" ora ") +
                         nr.cfs.trimmed();
        if (r.who != nr.who)
            items << r.who + QStringLiteral(" ora ") + nr.who;
        else if (r.side != nr.side)
            items << sideWord(r.side) + QStringLiteral(" ora ") + sideWord(nr.side);
    }
    items << changedFigures(r.figures, nr.figures);
    if (!moved && items.isEmpty())
        return {};
    const QString movedWords = QStringLiteral("spostata alla ditta ") + nr.codazi.trimmed();
    if (items.isEmpty())
        return movedWords + QStringLiteral(": ") + shownAs(g, r);
    return (moved ? movedWords + QStringLiteral(", ") : QString()) + QStringLiteral("cambiata: ") +
           items.join(QStringLiteral(", ")) + QStringLiteral(" - ") + groupHead(g, 0) +
           QStringLiteral(" - ") + r.who;
}

// Which rows a change of fiscal code shows as existing: those the new code certifies already in
// another declaration, and those an agent's code certifies in a declaration the change parts from.
QString codeChangeWords(const Choice &choice)
{
    bool byNew = false, byAgent = false;
    for (const Group &g : choice.groups)
        for (const Row &r : g.rows)
            if (r.side == Row::Side::Held)
                (sameCode(r.certifying, choice.newCode) ? byNew : byAgent) = true;
    const QString newCode = QStringLiteral("che il codice fiscale nuovo certifica gia' in un'altra "
                                           "dichiarazione");
    if (!byAgent)
        return newCode + QStringLiteral(", e le nuove, della dichiarazione che lo prende");
    const QString agents = QStringLiteral("che il codice fiscale di un suo sostituto certifica "
                                          "nella dichiarazione da cui il cambio la separa");
    return (byNew ? newCode + QStringLiteral(", o ") + agents : agents) +
           QStringLiteral(", e le nuove, della dichiarazione che cambia codice fiscale");
}

} // namespace

const SxLine *Sx::held() const
{
    for (const SxLine &line : lines)
        if (line.held)
            return &line;
    return nullptr;
}

bool Sx::branchKept() const
{
    return std::any_of(lines.cbegin(), lines.cend(),
                       [](const SxLine &line) { return !line.held && line.stays; });
}

bool Sx::counts(const QString &declaration) const
{
    if (!shown)
        return true;
    for (const SxLine &line : lines)
        if (sameCode(line.declaration, declaration))
            return line.stays;
    return true;
}

void Choice::keepAll()
{
    for (Group &g : groups)
        for (Row &r : g.rows)
            r.stays = true;
    for (SxLine &line : sx.lines)
        line.stays = true;
}

bool Choice::works(const QString &declaration) const
{
    return within.isEmpty() ||
           std::any_of(within.cbegin(), within.cend(),
                       [&declaration](const QString &d) { return sameCode(d, declaration); });
}

bool copysRow(const Row &row)
{
    return !row.copy.isEmpty() && !row.copyOf.isEmpty();
}

namespace {

const QString UNKNOWN_ORIGIN = QStringLiteral("?");

QStringList originCodes(const QString &origin)
{
    return origin.split(u' ', Qt::SkipEmptyParts);
}

bool names(const QStringList &codes, const QString &code)
{
    return std::any_of(codes.cbegin(), codes.cend(),
                       [&code](const QString &c) { return sameCode(c, code); });
}

} // namespace

QString fileOf(const QString &origin, const QString &copyOf)
{
    const QStringList codes = originCodes(origin);
    return codes.isEmpty() ? copyOf : codes.first();
}

Origin originalsOrigin(const Row &held, const Row &copy)
{
    // A copy standing for an original that went holds that original's earlier file whole.
    if (!held.copy.isEmpty())
        return Origin::Original;
    const QString file = fileOf(copy.origin, copy.copyOf);
    if (file == UNKNOWN_ORIGIN)
        return Origin::Unknown;
    // The declaration the file was written from holds its rows, whatever merges brought them.
    if (sameCode(held.declaration, file))
        return Origin::Original;
    const QStringList came = originCodes(held.origin);
    if (names(came, file))
        return Origin::Original;
    return names(came, UNKNOWN_ORIGIN) ? Origin::Unknown : Origin::Other;
}

bool sectionCounts(const QString &declaration, const QString &origin, const QString &file)
{
    const QStringList counted = originCodes(origin);
    if (counted.isEmpty())
        return file == UNKNOWN_ORIGIN || sameCode(declaration, file);
    return file == UNKNOWN_ORIGIN || names(counted, UNKNOWN_ORIGIN) || names(counted, file);
}

bool countsCopysSection(const QString &declaration, const QString &origin, const SxLine &copy)
{
    if (sectionCounts(declaration, origin, fileOf(copy.origin, copy.copyOf)))
        return true;
    const QStringList counted = originCodes(copy.counted);
    return !counted.isEmpty() && std::all_of(counted.cbegin(), counted.cend(), [&](const QString &c) {
        return sectionCounts(declaration, origin, c);
    });
}

namespace {

// A row of the declaration holding an original's rows now: no copy's, or a copy's standing for an
// original that went.
bool originalsRow(const Row &r, const QString &original)
{
    return !copysRow(r) && sameCode(r.declaration, original);
}

// A copy's row the step works on, of the family of `original`.
bool stepCopy(const Choice &choice, const Row &r, const QString &original)
{
    return copysRow(r) && sameCode(r.copyOf, original) && choice.works(r.declaration);
}

// The rows of the group that were the original's for the copy's row `copy`, or may have been
// (the archive cannot tell): those it opens beside.
QList<const Row *> originalsBeside(const Group &g, const Row &copy)
{
    QList<const Row *> rows;
    for (const Row &r : g.rows)
        if (originalsRow(r, copy.copyOf) && originalsOrigin(r, copy) != Origin::Other)
            rows << &r;
    return rows;
}

// The copy whose rows stand for the family of `original` in the group where the original has none
// beside them: the first copy of the step whose row is listed there.
QString firstCopy(const Choice &choice, const Group &g, const QString &original)
{
    for (const Row &r : g.rows)
        if (stepCopy(choice, r, original) && originalsBeside(g, r).isEmpty())
            return r.declaration;
    return {};
}

} // namespace

const Row *counterpart(const Choice &choice, const Group &group, const Row &row)
{
    if (!stepCopy(choice, row, row.copyOf))
        return nullptr;
    // Beside the original's rows, or those of the first copy where it has none: the n-th copy's
    // row beside the n-th of theirs, by the order listed, never by their figures.
    QList<const Row *> beside = originalsBeside(group, row);
    if (beside.isEmpty()) {
        const QString first = firstCopy(choice, group, row.copyOf);
        if (sameCode(first, row.declaration))
            return nullptr;
        for (const Row &r : group.rows)
            if (copysRow(r) && sameCode(r.declaration, first))
                beside << &r;
    }
    qsizetype place = -1, before = 0;
    for (const Row &r : group.rows) {
        if (&r == &row) {
            place = before;
            break;
        }
        if (sameCode(r.declaration, row.declaration) && copysRow(r))
            ++before;
    }
    if (beside.isEmpty() || place < 0)
        return nullptr;
    return beside.at(std::min(place, beside.size() - 1));
}

void Choice::keepOriginal()
{
    copiesMet = true;
    for (Group &g : groups) {
        QList<bool> stays;
        for (const Row &r : std::as_const(g.rows)) {
            if (!stepCopy(*this, r, r.copyOf)) {
                stays << r.stays;
                continue;
            }
            stays << (originalsBeside(g, r).isEmpty() &&
                      sameCode(firstCopy(*this, g, r.copyOf), r.declaration));
        }
        for (qsizetype i = 0; i < g.rows.size(); ++i)
            g.rows[i].stays = stays.at(i);
    }
    // The original's section is counted where it stands, whether or not the step reaches it: a
    // copy's, added, would count it again, whatever its boxes. Of copies whose original's is
    // counted nowhere, the first one's stands for it.
    QStringList standing;
    for (SxLine &line : sx.lines) {
        if (line.copy.isEmpty() || line.copyOf.isEmpty())
            continue;
        const bool counted =
            line.originalCounted ||
            std::any_of(sx.lines.cbegin(), sx.lines.cend(), [&line](const SxLine &other) {
                if (!(other.copy.isEmpty() || other.copyOf.isEmpty()) ||
                    !sameCode(other.declaration, line.copyOf))
                    return false;
                // A branch's line opens ticked; the absorbing declaration's counts what it holds.
                return !other.held || countsCopysSection(other.declaration, other.origin, line);
            });
        const bool first =
            !counted && std::none_of(standing.cbegin(), standing.cend(), [&line](const QString &o) {
                return sameCode(o, line.copyOf);
            });
        if (first)
            standing << line.copyOf;
        line.stays = first;
    }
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
    // The branches' sections are what they bring, the absorbing declaration's what it holds. A
    // side that shows no amount would leave the section empty: then nothing changes.
    const bool kept = std::any_of(sx.lines.cbegin(), sx.lines.cend(), [side](const SxLine &line) {
        return line.held != (side == Row::Side::Held) && !line.figures.isEmpty();
    });
    if (kept)
        for (SxLine &line : sx.lines)
            line.stays = line.held != (side == Row::Side::Held);
}

void Choice::keepDeclaration(const QString &declaration)
{
    // The declarant's fiscal code of each declaration that is no copy (or a copy standing for an
    // original that went), as its rows and section carry it: a copy's own rows are its original's,
    // certified by the code the original's carry now, whatever change of code came between.
    QHash<QString, QString> declarant;
    for (const Group &g : std::as_const(groups))
        for (const Row &r : g.rows)
            if (!copysRow(r) && !r.declaration.isEmpty() && !r.cfd.trimmed().isEmpty())
                declarant.insert(declarationKey(r.declaration), fiscalCodeKey(r.cfd));
    for (const SxLine &line : std::as_const(sx.lines))
        if (line.copy.isEmpty() || line.copyOf.isEmpty())
            declarant.insert(declarationKey(line.declaration), fiscalCodeKey(line.cfd));
    const auto asOriginal = [&declarant](const QString &code, const QString &cfd,
                                         const QString &copy, const QString &copyOf) {
        const QString key = fiscalCodeKey(code);
        if (copy.isEmpty() || copyOf.isEmpty() || key != fiscalCodeKey(cfd))
            return key;
        const QString original = declarant.value(declarationKey(copyOf));
        return original.isEmpty() ? key : original;
    };
    // The code that certified a row before the step, never the one the step gives it: a branch's
    // own rows filed under the absorbing declarant's code are still its own declarant's.
    const auto certifier = [&asOriginal](const Row &r) {
        return r.certifying.isEmpty() ? QString()
                                      : asOriginal(r.certifying, r.cfd, r.copy, r.copyOf);
    };
    // A copy of the step pressed: its original's family, and whether a row goes with the press.
    const Row *pressedCopy = nullptr;
    for (const Group &g : std::as_const(groups))
        for (const Row &r : g.rows)
            if (!pressedCopy && sameCode(r.declaration, declaration) && copysRow(r) &&
                works(r.declaration))
                pressedCopy = &r;
    const auto copyDrops = [&](const Row &r, const Row &copy) {
        if (stepCopy(*this, r, copy.copyOf))
            return true;
        return originalsRow(r, copy.copyOf) && originalsOrigin(r, copy) == Origin::Original;
    };
    QList<std::pair<qsizetype, qsizetype>> kept, dropped;
    for (qsizetype gi = 0; gi < groups.size(); ++gi) {
        const Group &g = groups.at(gi);
        QSet<QString> codes;
        const Row *ofCopy = nullptr;
        bool holds = false;
        for (const Row &r : g.rows)
            if (sameCode(r.declaration, declaration)) {
                holds = true;
                codes.insert(certifier(r));
                if (!ofCopy && pressedCopy)
                    ofCopy = &r;
            }
        if (!holds)
            continue;
        for (qsizetype ri = 0; ri < g.rows.size(); ++ri) {
            const Row &r = g.rows.at(ri);
            if (sameCode(r.declaration, declaration))
                kept.append({gi, ri});
            else if (ofCopy ? copyDrops(r, *ofCopy)
                            : codes.contains(QString()) || r.certifying.isEmpty() ||
                                  codes.contains(certifier(r)))
                dropped.append({gi, ri});
        }
    }
    // A row listed in two groups goes with its one tick; the kept declaration's rows last, so
    // that none of them goes through another listing.
    for (const auto &[g, r] : std::as_const(dropped))
        setStays(g, r, false);
    for (const auto &[g, r] : std::as_const(kept))
        setStays(g, r, true);
    // Section SX: one declarant's code certifies its declarations' sections, and an original and
    // its copies count as one: the one pressed stays, the others go; but the absorbing
    // declaration's own section, which a press never takes away.
    const auto familyOfLine = [](const SxLine &line) {
        return line.copy.isEmpty() || line.copyOf.isEmpty() ? line.declaration : line.copyOf;
    };
    const auto sxCode = [&asOriginal](const SxLine &line) {
        return asOriginal(line.cfd, line.cfd, line.copy, line.copyOf);
    };
    QSet<QString> codes;
    QString family;
    for (const SxLine &line : std::as_const(sx.lines))
        if (sameCode(line.declaration, declaration)) {
            codes.insert(sxCode(line));
            family = familyOfLine(line);
        }
    // A declaration the step leaves standing counts its own section where it stands: a copy's of
    // it, added here, would count it twice.
    if (codes.isEmpty() && declarant.contains(declarationKey(declaration))) {
        codes.insert(declarant.value(declarationKey(declaration)));
        family = declaration;
    }
    if (family.isEmpty() && pressedCopy)
        family = pressedCopy->copyOf;
    SxLine *held = nullptr;
    for (SxLine &line : sx.lines)
        if (line.held)
            held = &line;
    for (SxLine &line : sx.lines) {
        if (line.held && !sameCode(line.declaration, declaration))
            continue;
        const bool copyLine = !line.copy.isEmpty() && !line.copyOf.isEmpty();
        if (sameCode(line.declaration, declaration)) {
            // A copy's section is its original's earlier one: it stays where that is counted
            // nowhere else once the press is done.
            line.stays =
                !copyLine || !(line.originalCounted ||
                               (held && held->stays && !sameCode(held->declaration, declaration) &&
                                (held->copy.isEmpty() || held->copyOf.isEmpty()) &&
                                sameCode(held->declaration, line.copyOf) &&
                                countsCopysSection(held->declaration, held->origin, line)));
        } else if ((!family.isEmpty() && sameCode(familyOfLine(line), family)) ||
                   codes.contains(sxCode(line))) {
            line.stays = false;
        }
    }
    // The absorbing declaration keeps the section it had rather than be left with none.
    if (held && !held->stays && !held->figures.isEmpty() &&
        std::none_of(sx.lines.cbegin(), sx.lines.cend(),
                     [](const SxLine &line) { return line.stays && !line.figures.isEmpty(); }))
        held->stays = true;
}

void Choice::setStays(qsizetype group, qsizetype row, bool stays)
{
    Row &chosen = groups[group].rows[row];
    chosen.stays = stays;
    if (chosen.seq < 0 && chosen.record < 0)
        return;
    const QString id = identity(groups[group], chosen);
    for (Group &g : groups)
        for (Row &r : g.rows)
            if (identity(g, r) == id)
                r.stays = stays;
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
    return shown.differences(now, [&database](const Row &r) -> std::optional<QString> {
        // Only the tables a row of the choice is read from; their SEQ is never given twice.
        if (r.table != QLatin1String("QUADROLDIP1") && r.table != QLatin1String("QUADROLAUT") &&
            r.table != QLatin1String("QUADROST"))
            return r.codazi;
        const QVariant codazi = database.scalar(
            QStringLiteral("SELECT coalesce(CODAZI, '') FROM %1 WHERE SEQ = ?").arg(r.table),
            {r.seq});
        if (!codazi.isValid())
            return std::nullopt;
        return codazi.toString();
    });
}

bool Choice::sameRows(const Choice &other) const
{
    return differences(other).isEmpty();
}

QStringList Choice::differences(const Choice &other, const WhereNow &whereNow) const
{
    struct Seen
    {
        const Group *group;
        const Row *row;
        QString words;
    };
    const auto read = [](const Choice &c) {
        QHash<QString, Seen> seen;
        for (const Group &g : c.groups)
            for (const Row &r : g.rows) {
                QString id = identity(g, r);
                // Rows a reading cannot tell apart are told apart by their order.
                while (seen.contains(id))
                    id += u'+';
                seen.insert(id, {&g, &r, shownAs(g, r)});
            }
        return seen;
    };
    const QHash<QString, Seen> mine = read(*this), theirs = read(other);
    QList<Seen> left, arrived;
    QStringList gone, moved, changed, notAmong, nowAmong;
    for (auto it = mine.cbegin(); it != mine.cend(); ++it) {
        const auto now = theirs.constFind(it.key());
        if (now == theirs.cend()) {
            left << it.value();
            continue;
        }
        const QString line = changedRow(*it->group, *it->row, *now->group, *now->row);
        if (line.isEmpty())
            continue;
        (sameCode(it->row->codazi, now->row->codazi) ? changed : moved) << line;
    }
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
    for (const Seen &s : std::as_const(left)) {
        if (skipLeft.value(s.words) > 0) {
            --skipLeft[s.words];
            continue;
        }
        const std::optional<QString> at =
            whereNow && s.row->seq >= 0 ? whereNow(*s.row) : std::optional<QString>(s.row->codazi);
        if (!at)
            gone << QStringLiteral("non c'e' piu': ") + s.words;
        else if (!sameCode(*at, s.row->codazi))
            moved << QStringLiteral("spostata alla ditta ") + at->trimmed() + QStringLiteral(": ") +
                         s.words;
        else
            notAmong << QStringLiteral("non e' piu' tra le righe da scegliere: ") + s.words;
    }
    for (const Seen &s : std::as_const(arrived)) {
        if (skipArrived.value(s.words) > 0) {
            --skipArrived[s.words];
            continue;
        }
        // Nothing tells a row another program wrote meanwhile from one the archive held all
        // along that the step now meets (its key or company code changed): either is now among
        // the rows, and neither is called new.
        nowAmong << QStringLiteral("ora tra le righe da scegliere: ") + s.words;
    }
    for (QStringList *list : {&gone, &moved, &changed, &notAmong, &nowAmong})
        list->sort();
    QStringList lines;
    // Section SX is one line however many rows changed: ahead of them, so that a long list cut
    // to its first lines keeps it.
    const auto sxRead = [](const Sx &of) {
        QStringList read;
        for (const SxLine &line : of.lines)
            read << line.declaration + u'|' + line.cfd + u'|' + line.copy + u'|' + line.copyOf +
                        u'|' + line.figures.join(u'|');
        return read;
    };
    if (sx.shown != other.sx.shown || sxRead(sx) != sxRead(other.sx))
        lines << QStringLiteral("Quadro SX: importi cambiati");
    lines << gone + moved + changed + notAmong + nowAmong;
    if (readAgain > 0)
        lines << QStringLiteral("righe scritte di nuovo da un altro programma con gli stessi "
                                "importi: %1")
                     .arg(readAgain);
    return lines;
}

QString sxWords(const SxLine &line)
{
    if (line.held)
        return line.stays ? QStringLiteral("resta") : QStringLiteral("sostituito");
    return line.stays ? QStringLiteral("sommato") : QStringLiteral("non sommato");
}

QString caption(const char *marked)
{
    return QString::fromLatin1(marked).remove(u'&');
}

namespace {

// The words after a row's company code that tell what the row is: "(caricata dal file)",
// "sostituita dalla nuova".
QString tailOf(const char *who)
{
    QString tail = QString::fromLatin1(who).section(QStringLiteral("%1"), 1);
    while (!tail.isEmpty() && (tail.front() == u',' || tail.front() == u' '))
        tail.remove(0, 1);
    return tail;
}

// A held row a row the step brings under its company code replaces (takenByReplacement, ticks
// aside).
bool replacedByBrought(const Group &group, const Row &row)
{
    return row.side == Row::Side::Held && !row.underAnotherDeclarant &&
           std::any_of(group.rows.cbegin(), group.rows.cend(), [&row](const Row &r) {
               return r.side == Row::Side::Brought && sameCode(r.codazi, row.codazi);
           });
}

// Two rows the window names alike: one side, one company code, one declaration before and after
// the step, one copy.
bool readAlike(const Row &a, const Row &b)
{
    return a.side == b.side && sameCode(a.codazi, b.codazi) &&
           sameCode(a.declaration, b.declaration) && sameCode(a.filedIn, b.filedIn) &&
           sameCode(a.copy, b.copy);
}

// The declaration a row stands in once the step is done.
QString declarationAfter(const Row &r)
{
    return r.filedIn.isEmpty() ? r.declaration : r.filedIn;
}

// Where a key's rows stand in two declarations once the step is done: a held row of a declaration
// none of the rows brought goes to (the step leaves it there), and rows brought into two
// declarations (one export holding both).
struct Spread
{
    bool held = false, brought = false;
};
Spread spreadOf(const Group &g)
{
    QStringList into;
    for (const Row &r : g.rows) {
        const QString after = declarationAfter(r);
        if (r.side == Row::Side::Brought && !after.isEmpty() &&
            std::none_of(into.cbegin(), into.cend(),
                         [&after](const QString &d) { return sameCode(d, after); }))
            into << after;
    }
    Spread spread;
    spread.brought = into.size() > 1;
    if (!into.isEmpty())
        spread.held = std::any_of(g.rows.cbegin(), g.rows.cend(), [&into](const Row &r) {
            return r.side == Row::Side::Held && !r.declaration.isEmpty() &&
                   std::none_of(into.cbegin(), into.cend(),
                                [&r](const QString &d) { return sameCode(d, r.declaration); });
        });
    return spread;
}

// The declaration whose payment a row is: a reloaded copy's rows are those of the declaration
// holding its original's rows now (Row::copyOf), anyone else's its own.
QString paymentOf(const Row &r)
{
    return !r.copy.isEmpty() && !r.copyOf.isEmpty() ? r.copyOf : r.declaration;
}

// Whether two rows of the key are payments of two declarations: never a copy's line beside its
// original's, which is one payment read twice.
bool twoPayments(const Group &g)
{
    QString first;
    for (const Row &r : g.rows) {
        const QString of = paymentOf(r);
        if (of.isEmpty())
            continue;
        if (first.isEmpty())
            first = of;
        else if (!sameCode(first, of))
            return true;
    }
    return false;
}

} // namespace

QStringList declarations(const Choice &choice)
{
    QStringList found;
    const auto add = [&found](const QString &declaration) {
        if (!declaration.isEmpty() &&
            std::none_of(found.cbegin(), found.cend(),
                         [&declaration](const QString &d) { return sameCode(d, declaration); }))
            found << declaration;
    };
    for (const Group &g : choice.groups)
        for (const Row &r : g.rows)
            add(r.declaration);
    // A section SX is its declaration's as its rows are.
    if (choice.sx.shown)
        for (const SxLine &line : choice.sx.lines)
            add(line.declaration);
    return found;
}

QString agentWords(const Group &g)
{
    return (g.agentDeclarant ? QStringLiteral("dich. ") : QStringLiteral("sost. ")) +
           g.agent.trimmed();
}

QString declarationKey(const QString &declaration)
{
    return worklistsql::codeKey(declaration);
}

QString declarationWords(const Choice &choice, const QString &declaration)
{
    const QString words = QStringLiteral("dich. ") + declaration.trimmed();
    const QString name = choice.declarationNames.value(declarationKey(declaration));
    return name.isEmpty() ? words : words + QStringLiteral("  ") + name;
}

QString rowNote(const Choice &choice, const Group &group, const Row &row)
{
    if (!choice.copiesMet)
        return {};
    // A held row of the declaration holding a copy's original's rows whose origin the archive
    // cannot tell: a press for the copy leaves it ticked.
    if (!copysRow(row)) {
        const bool unknown =
            std::any_of(group.rows.cbegin(), group.rows.cend(), [&](const Row &copy) {
                return stepCopy(choice, copy, copy.copyOf) && originalsRow(row, copy.copyOf) &&
                       originalsOrigin(row, copy) == Origin::Unknown;
            });
        return unknown ? QString::fromLatin1(ORIGIN_UNKNOWN) : QString();
    }
    if (!choice.works(row.declaration))
        return {};
    const Row *other = counterpart(choice, group, row);
    if (!other)
        return QString::fromLatin1(COPY_ALONE) +
               QStringLiteral(": l'originale non ha righe di questa chiave");
    const QString against = copysRow(*other)
                                ? QStringLiteral("la copia ") + other->declaration.trimmed()
                                : QStringLiteral("l'originale");
    if (row.differences.isEmpty())
        return QStringLiteral("porta quanto ") + against +
               QStringLiteral(" in ogni casella del file");
    QStringList items;
    for (const Row::Difference &d : row.differences)
        items << d.label + u' ' + d.copy + QStringLiteral(", ") + against + u' ' + d.other;
    return QStringLiteral("la copia porta ") + items.join(QStringLiteral("; "));
}

QStringList windowWords(const Choice &choice)
{
    // The words tell the ticks the window opens with: beside its original, a copy's rows and
    // section SX may open unticked (Choice::keepOriginal).
    const bool sxCopy =
        choice.sx.shown && std::any_of(choice.sx.lines.cbegin(), choice.sx.lines.cend(),
                                       [](const SxLine &line) { return !line.copy.isEmpty(); });
    const bool sxOriginalKept =
        sxCopy &&
        std::any_of(choice.sx.lines.cbegin(), choice.sx.lines.cend(),
                    [](const SxLine &line) { return !line.copy.isEmpty() && !line.stays; });
    const QString sxLines =
        QStringLiteral("Quadro SX, una riga per dichiarazione: si sommano i quadri spuntati.");
    // A reloaded copy's section SX shown where no row met: the window asks about it alone.
    if (choice.groups.isEmpty() && choice.sx.shown) {
        const QString quote = QStringLiteral("\"");
        // Unticked wherever the original's section is counted; ticked where it is counted
        // nowhere, the copy's then the only one of the two.
        const QString advice =
            sxOriginalKept
                ? QStringLiteral(": sommati, sarebbero contati due volte. All'apertura e' senza "
                                 "spunta, o si cancella la copia")
                : QStringLiteral(", non contato altrove: all'apertura e' spuntato, o si cancella "
                                 "la copia");
        return {QStringLiteral("Nessuna riga con la stessa chiave: resta da scegliere quali "
                               "quadri SX sommare (") +
                    caption(KEEP_EXISTING) + QStringLiteral(": quello dell'accorpatrice; ") +
                    caption(KEEP_NEW) +
                    QStringLiteral(": quelli delle filiali); nulla cambia prima di ") +
                    caption(CONFIRM) + QStringLiteral(", e ") + caption(CANCEL) +
                    QStringLiteral(" non cambia nulla."),
                sxLines,
                QStringLiteral("Il quadro SX ") + quote + tailOf(LOADED_WHO) + quote +
                    QStringLiteral(" e' di una copia ricaricata da un file telematico, il "
                                   "quadro dell'originale di prima") +
                    advice + QStringLiteral(" con Gestione Dichiarazioni, Frontespizio.")};
    }
    const bool merge = choice.step == Step::Merge;
    bool replaced = false, copyUnticked = false;
    QString twin;
    const QString replacedWords = tailOf(declrows::REPLACED_WHO);
    for (const Group &g : choice.groups) {
        for (qsizetype i = 0; i < g.rows.size(); ++i) {
            const Row &r = g.rows.at(i);
            copyUnticked = copyUnticked || (!r.copy.isEmpty() && !r.stays);
            replaced = replaced || replacedByBrought(g, r);
            // Rows of one side, company code and declaration read alike: only their amounts tell
            // them apart.
            if (twin.isEmpty())
                for (qsizetype j = 0; j < i; ++j)
                    if (readAlike(g.rows.at(j), r))
                        twin = r.who;
        }
    }
    const QString quote = QStringLiteral("\"");
    const bool codeChange = choice.step == Step::CodeChange;
    const bool reload = choice.step == Step::Reload;
    QString first =
        QStringLiteral("Righe con la stessa chiave sotto piu' codici ditta: le esistenti, ") +
        (merge        ? QStringLiteral("gia' nella dichiarazione accorpatrice, e le nuove, portate "
                                              "dalle filiali")
         : codeChange ? codeChangeWords(choice)
         : reload     ? QStringLiteral("gia' in archivio, e le nuove, dal file")
                      : QStringLiteral("gia' in archivio, e le nuove, da importare")) +
        QStringLiteral(". Resta ogni riga spuntata (all'apertura tutte") +
        (copyUnticked ? QStringLiteral(", tranne quelle della copia")
                      : QStringLiteral(": restano le une e le altre")) +
        QStringLiteral("); una esistente non spuntata viene cancellata, ") +
        (codeChange ? QStringLiteral("nella dichiarazione in cui si trova, e cosi' una nuova")
                    : QStringLiteral("una nuova ") +
                          (merge    ? QStringLiteral("non viene accorpata e va via con il "
                                                        "frontespizio della filiale")
                           : reload ? QStringLiteral("non viene caricata")
                                    : QStringLiteral("non viene importata"))) +
        u'.';
    if (replaced)
        first += QStringLiteral(" Una riga ") + quote + replacedWords + quote +
                 QStringLiteral(" va via finche' resta spuntata una riga nuova della sua ditta.");
    QStringList words{
        first,
        caption(KEEP_NEW) + QStringLiteral(" spunta solo le nuove, ") + caption(KEEP_EXISTING) +
            QStringLiteral(" solo le esistenti, dove la chiave ha righe delle due parti") +
            (merge && choice.sx.shown ? QStringLiteral(" (anche nel quadro SX)") : QString()) +
            QStringLiteral("; nulla cambia prima di ") + caption(CONFIRM) + QStringLiteral(", e ") +
            caption(CANCEL) + QStringLiteral(" non cambia nulla.")};
    // The sides follow the order of the steps; a declaration is the same whichever side its rows
    // are on, one export or two, branch or absorbing.
    if (declarations(choice).size() > 1)
        words.last() += u' ' + caption(KEEP_DECLARATION) +
                        QStringLiteral(" e la dichiarazione accanto: in ogni chiave le sue righe "
                                       "spuntate, senza spunta quelle delle altre certificate "
                                       "dallo stesso codice fiscale; le altre come sono.");
    if (merge && choice.sx.shown)
        words << sxLines;
    // After a merge that kept both sides, a branch's earlier row reads as the absorbing
    // company's own: nothing but its amounts tells it, and a button would untick both.
    if (!twin.isEmpty())
        words << QStringLiteral("Piu' righe ") + quote + twin + quote +
                     QStringLiteral(" di una chiave (per esempio la propria e quella di un "
                                    "accorpamento che le ha tenute entrambe) si distinguono solo "
                                    "dagli importi: riconoscerle da questi e togliere la spunta "
                                    "riga per riga.");
    // Rows of another declaration, met because one fiscal code certifies them: which declaration
    // loses one left unticked, and two payments of one month that may both be real. A row is of
    // another declaration where the rows of its key stand in two declarations once the step is
    // done, whichever side they are on: one export may bring both.
    bool heldElsewhere = false, broughtElsewhere = false, otherPeriod = false;
    for (const Group &g : choice.groups) {
        const Spread spread = spreadOf(g);
        if (!spread.held && !spread.brought)
            continue;
        heldElsewhere = heldElsewhere || spread.held;
        broughtElsewhere = broughtElsewhere || spread.brought;
        otherPeriod = otherPeriod || (g.table == QLatin1String("QUADROST") && twoPayments(g));
    }
    // A merge meets a branch's payment of a month with the absorbing declaration's of that month
    // as well: the branch's may be its only one. A reloaded copy's line is its original's payment,
    // never a second one.
    const QString paymentsWords = QStringLiteral("Due righe ST dello stesso periodo possono essere "
                                                 "due versamenti veri: confrontarne gli importi.");
    const bool periodsOfTwo =
        std::any_of(choice.groups.cbegin(), choice.groups.cend(), [](const Group &g) {
            return g.table == QLatin1String("QUADROST") && twoPayments(g);
        });
    if (merge && periodsOfTwo && !otherPeriod)
        words << paymentsWords + QStringLiteral(" Se lo sono, restino entrambe: ") +
                     caption(KEEP_EXISTING) + QStringLiteral(" toglierebbe quello della filiale.");
    if (heldElsewhere || broughtElsewhere) {
        const QString lost = heldElsewhere && broughtElsewhere
                                 ? QStringLiteral("viene cancellata in quella, o non vi viene "
                                                  "importata")
                             : heldElsewhere ? QStringLiteral("viene cancellata in quella")
                                             : QStringLiteral("non viene importata in quella");
        words << QStringLiteral("Una riga ") + quote + QStringLiteral("dich. ...") + quote +
                     QStringLiteral(" e' della dichiarazione indicata, con lo stesso codice "
                                    "fiscale certificante: se non spuntata ") +
                     lost + u'.' + (otherPeriod ? u' ' + paymentsWords : QString());
    }
    // The facts of the copies' rows the step works on: beside a row of their original, or of the
    // first copy, and carried by the copy alone; rows of copies it does not work on.
    bool beside = false, besideCopy = false, alone = false, outside = false;
    for (const Group &g : choice.groups)
        for (const Row &r : g.rows) {
            if (!copysRow(r))
                continue;
            if (!choice.works(r.declaration)) {
                outside = true;
                continue;
            }
            const Row *other = counterpart(choice, g, r);
            beside = beside || other;
            besideCopy = besideCopy || (other && copysRow(*other));
            alone = alone || !other;
        }
    if (beside || alone || sxOriginalKept) {
        QStringList opened;
        if (beside)
            opened << QStringLiteral("senza spunta dove l'originale ha la chiave, qualunque ne "
                                     "siano gli importi (sotto, le differenze)");
        if (besideCopy)
            opened << QStringLiteral("di piu' copie di un originale, spuntata la prima");
        if (alone)
            opened << QStringLiteral("spuntate le righe ") + quote +
                          QString::fromLatin1(COPY_ALONE) + quote;
        if (sxOriginalKept)
            opened << QStringLiteral("il quadro SX della copia non sommato dove e' contato "
                                     "quello dell'originale");
        words << QStringLiteral("Le righe ") + quote + tailOf(LOADED_WHO) + quote +
                     QStringLiteral(" sono di una copia ricaricata da un file telematico") +
                     QStringLiteral(": all'apertura ") + opened.join(QStringLiteral("; ")) +
                     QStringLiteral("; o si cancella la copia con Gestione Dichiarazioni, "
                                    "Frontespizio.");
    }
    // Rows of the declaration holding a copy's original's rows that a merge may have brought
    // before the archive recorded where rows came from.
    const bool unknown =
        choice.copiesMet &&
        std::any_of(choice.groups.cbegin(), choice.groups.cend(), [&choice](const Group &g) {
            return std::any_of(g.rows.cbegin(), g.rows.cend(), [&](const Row &r) {
                return rowNote(choice, g, r) == QLatin1String(ORIGIN_UNKNOWN);
            });
        });
    if (unknown)
        words << QStringLiteral("Una riga ") + quote + QString::fromLatin1(ORIGIN_UNKNOWN) + quote +
                     QStringLiteral(" puo' essere dell'originale della copia o della dichiarazione "
                                    "che la tiene: l'archivio non lo sa. ") +
                     caption(KEEP_DECLARATION) +
                     QStringLiteral(" e la copia la lascia spuntata; se e' dell'originale, "
                                    "toglierle la spunta a mano.");
    if (outside)
        words << QStringLiteral("Le righe ") + quote + tailOf(LOADED_WHO) + quote +
                     QStringLiteral(" di una copia che non si accorpa qui restano come sono "
                                    "all'apertura: quella copia resta fuori dal file telematico "
                                    "finche' non la si accorpa nella dichiarazione originale o la "
                                    "si cancella.");
    return words;
}

bool twoInOneModule(const Group &group)
{
    QSet<QString> modules;
    for (const Row &r : group.rows) {
        if (!r.stays || takenByReplacement(group, r))
            continue;
        if (modules.contains(r.module))
            return true;
        modules.insert(r.module);
    }
    return false;
}

Group everyRowKept(Group group)
{
    for (Row &r : group.rows)
        r.stays = true;
    return group;
}

QString groupNote(const Group &group)
{
    if (group.table != QLatin1String("QUADROLDIP1") || !group.oneModule || !twoInOneModule(group))
        return {};
    return QStringLiteral("se ne restano due, il file porta il reddito della seconda solo "
                          "riunendole in una (txempl)");
}

bool takenByReplacement(const Group &group, const Row &row)
{
    return replacedByBrought(group, row) &&
           std::any_of(group.rows.cbegin(), group.rows.cend(), [&row](const Row &r) {
               return r.side == Row::Side::Brought && r.stays && sameCode(r.codazi, row.codazi);
           });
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
            QString outcome;
            if (takenByReplacement(g, r))
                outcome = QStringLiteral("sostituita");
            else if (r.stays)
                outcome = QStringLiteral("resta");
            else
                outcome = r.side == Row::Side::Held ? QStringLiteral("cancellata")
                                                    : choice.droppedWords();
            const QString note = rowNote(choice, g, r);
            lines << line + QStringLiteral(": ") + outcome +
                         (note.isEmpty() ? QString() : QStringLiteral(" (") + note + u')');
        }
    }
    if (choice.sx.shown) {
        lines << QStringLiteral("Quadro SX");
        for (const SxLine &line : choice.sx.lines)
            lines << QStringLiteral("   ") + line.who + QStringLiteral(": ") + sxWords(line);
    }
    return lines;
}

QString report(const Choice &choice)
{
    if (choice.isEmpty())
        return {};
    // A copy's section SX is shown where no row met: its line alone says what became of it.
    if (choice.groups.isEmpty())
        return outcomeLines(choice).join(u'\r');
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
