/*
 * Finds the cover pages that share a fiscal code and picks the one that is the declarant's own.
 * The query brings equal codes together, the loop gathers them into one entry each, and a second
 * pass chooses the own page, first by leaving out recorded copies and then by comparing names.
 * Company code and name are cut back out of the text declarationLine builds, so its column
 * positions and the cuts in the other functions must change together.
 */
#include "shared_fiscal_codes.h"

#include "loaded_copies.h"
#include "vb.h"

#include "db/recordset.h"

#include <QSet>

namespace {

// The name of a declaration line (from its 22nd character), as names are compared: in capitals,
// one blank between words.
QString comparedName(const QString &line)
{
    // The name starts at index 21: 3 characters of company code, a blank, 16 of fiscal code, a
    // blank.
    return line.mid(21).simplified().toUpper();
}

} // namespace

QString fiscalCodeKey(const QString &cfd)
{
    // Goes with UPPER(TRIM(CFD)) in the query of sharedFiscalCodes; a change to one needs the same
    // change in the other.
    return cfd.trimmed().toUpper();
}

QString standingOriginal(db::Database &database, const QString &codazi, const QString &cfd)
{
    const std::optional<QString> original = loadedcopy::originalOf(database, codazi, cfd);
    if (!original || original->isEmpty())
        return {};
    const bool stands =
        database
            .scalar(QStringLiteral("SELECT 1 FROM FRONTESPIZIO WHERE CODAZI = ?"), {*original})
            .isValid();
    return stands ? *original : QString();
}

QString declarationLine(const QString &codazi, const QString &cfd, const QString &surname,
                        const QString &firstName, const QString &sex)
{
    // leftJustified pads a short code but does not cut a longer one, so the name keeps its place
    // only for codes of up to 16 characters.
    QString line = codazi + u' ' + vb::Trim(cfd).leftJustified(16, u' ') + u' ' + surname;
    if (!vb::Trim(sex).isEmpty())
        line += u' ' + firstName;
    return line;
}

QList<SharedFiscalCode> sharedFiscalCodes(db::Database &database, const QStringList &cfds)
{
    QSet<QString> wanted;
    for (const QString &cfd : cfds)
        wanted.insert(fiscalCodeKey(cfd));
    db::Recordset rs = database.openQuery(QStringLiteral(
        "SELECT CODAZI, CFD, FR_3, FR_2, FR_14 FROM FRONTESPIZIO WHERE UPPER(TRIM(CFD)) IN "
        "(SELECT UPPER(TRIM(CFD)) FROM FRONTESPIZIO GROUP BY UPPER(TRIM(CFD)) HAVING COUNT(*) > 1) "
        "ORDER BY UPPER(TRIM(CFD)), CODAZI"));
    QList<SharedFiscalCode> out;
    for (; !rs.eof(); rs.moveNext()) {
        const QString cfd = rs.text("CFD");
        // An empty list of wanted codes means no filter.
        if (!wanted.isEmpty() && !wanted.contains(fiscalCodeKey(cfd)))
            continue;
        // Only the last entry is compared, which is enough because the query sorts by the same
        // key.
        if (out.isEmpty() || fiscalCodeKey(out.last().cfd) != fiscalCodeKey(cfd))
            out.append({cfd.trimmed(), {}, {}});
        out.last().lines << declarationLine(rs.text("CODAZI"), cfd, rs.text("FR_3"),
                                            rs.text("FR_2"), rs.text("FR_14"));
        if (loadedcopy::marked(database, rs.text("CODAZI"), cfd))
            out.last().copies << rs.text("CODAZI");
    }
    rs.close();
    for (SharedFiscalCode &shared : out) {
        // A copy is never the declarant's own, even named alike.
        QStringList originals;
        for (const QString &line : std::as_const(shared.lines))
            if (!shared.copies.contains(line.left(3)))
                originals << line;
        // A single original beside copies is the own page whatever its name. If every page is a
        // copy, the names of all the lines decide.
        if (originals.size() == 1 && !shared.copies.isEmpty())
            shared.own = originals.first().left(3);
        else
            shared.own = ownCoverPage(originals.isEmpty() ? shared.lines : originals);
    }
    return out;
}

QString ownCoverPage(const QStringList &lines)
{
    for (const QString &candidate : lines) {
        const QString name = comparedName(candidate);
        if (name.isEmpty())
            continue;
        bool startsEveryOther = true;
        // The candidate is skipped by address, not by text, so a second line with the same name
        // still counts as another. The added blank demands a whole word and a longer name: "ALFA"
        // does not start "ALFATEX SRL", and two equal names rule each other out. So at most one of
        // several lines can pass, whatever their order.
        for (const QString &other : lines)
            if (&other != &candidate && !comparedName(other).startsWith(name + u' '))
                startsEveryOther = false;
        if (startsEveryOther)
            return candidate.left(3);
    }
    return {};
}
