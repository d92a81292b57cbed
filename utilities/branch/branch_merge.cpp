#include "branch_merge.h"

#include "carried_fields.h"
#include "declaration_rows.h"
#include "loaded_copies.h"
#include "once_per_payee.h"
#include "page_captions.h"
#include "payee_counts.h"

#include "db/database.h"
#include "db/recordset.h"
#include "platform/dialogs.h"
#include "section_flags.h"
#include "shared_fiscal_codes.h"
#include "vb.h"
#include "work_list_queries.h"

#include <QSet>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <optional>

namespace branch {

namespace {

constexpr std::array<const char *, 6> SX_ROW_FIELDS{"SX_2", "SX_3", "SX_4", "SX_5", "SX_6", "SX_7"};

QString name(const char *text)
{
    return QString::fromLatin1(text);
}

// An amount as stored: a number, or the typed text with its decimal comma. Empty or unreadable
// amounts have no value and add nothing.
std::optional<double> amount(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString().trimmed();
        if (text.isEmpty())
            return std::nullopt;
        try {
            return vb::CDbl(text);
        } catch (const std::exception &) {
            return std::nullopt;
        }
    }
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return number;
}

// A box that holds no amount at all: Null, as a section stored by an older release or edited
// elsewhere may hold, or blank text. It stands for 0 where an amount is added into it.
bool emptyBox(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return true;
    return value.typeId() == QMetaType::QString && value.toString().trimmed().isEmpty();
}

// The row number that SEQ begins with; nothing when SEQ is empty or outside 0..31.
std::optional<int> rowNumber(const QVariant &seq)
{
    if (seq.isNull() || !seq.isValid())
        return std::nullopt;
    const double number = vb::Val(seq.toString());
    const long long n = std::llround(number);
    if (n < 0 || n > 31)
        return std::nullopt;
    return static_cast<int>(n);
}

bool isRow001(const QVariant &seq)
{
    return !seq.isNull() && seq.toString() == QLatin1String("001");
}

} // namespace

const std::array<const char *, 20> SX_ROW001_FIELDS{
    "SX_1",  "SX_2",  "SX_3",  "SX_4",  "SX_5",  "SX_6",  "SX_7",  "SX_11", "SX_12", "SX_13",
    "SX_14", "SX_15", "SX_16", "SX_17", "SX_18", "SX_19", "SX_20", "SX_21", "SX_22", "SX_23"};

QString companyLine(const QString &codazi, const QString &cfd, const QString &name,
                    const QString &firstName, const QString &naturalPersonFlag)
{
    QString line = codazi + QLatin1Char(' ') +
                   cfd.trimmed().leftJustified(16, QLatin1Char(' '), true) + QLatin1Char(' ') +
                   name;
    if (!naturalPersonFlag.trimmed().isEmpty())
        line += QLatin1Char(' ') + firstName;
    return line;
}

CompanyKey keyFromLine(const QString &line)
{
    return {line.left(3), line.mid(4, 16)};
}

void SxTotals::clear()
{
    row001.fill(0.0);
    // Element 0 of the row arrays is no row of the section and is kept as it is.
    for (auto &field : rows)
        for (int i = 1; i < 32; ++i)
            field[i] = 0.0;
}

void addBranchSx(db::Database &database, SxTotals &totals, const QString &codazi,
                 const QString &cfd)
{
    db::Recordset rs = database.openQuery(
        QStringLiteral("SELECT * FROM QUADROSX WHERE CODAZI = ? AND CFD = ?"), {codazi, cfd});
    for (; !rs.eof(); rs.moveNext()) {
        const QVariant seq = rs.value(QStringLiteral("SEQ"));
        if (isRow001(seq)) {
            for (size_t i = 0; i < SX_ROW001_FIELDS.size(); ++i)
                if (const auto v = amount(rs.value(name(SX_ROW001_FIELDS[i]))))
                    totals.row001[i] += *v;
            continue;
        }
        const auto n = rowNumber(seq);
        if (!n)
            continue;
        for (size_t f = 0; f < SX_ROW_FIELDS.size(); ++f)
            if (const auto v = amount(rs.value(name(SX_ROW_FIELDS[f]))))
                totals.rows[f][*n] += *v;
    }
    rs.close();
}

void deleteBranchSx(db::Database &database, const QString &codazi, const QString &cfd)
{
    // The fiscal code must match exactly, blanks and case included.
    database.execute(QStringLiteral("DELETE FROM QUADROSX WHERE CODAZI = ? AND CFD = ? AND "
                                    "CFD = ? COLLATE BINARY"),
                     {codazi, cfd, cfd});
}

void clearSx(db::Database &database, const QString &codazi, const QString &cfd)
{
    // The rows foldSx would add into.
    database.execute(QStringLiteral("DELETE FROM QUADROSX WHERE CODAZI = ? AND CFD = ?"),
                     {codazi, cfd});
}

void moveSx(db::Database &database, const QString &codazi, const QString &cfd,
            const QString &toCodazi, const QString &toCfd)
{
    // The rows deleteBranchSx would delete, the fiscal code matching exactly; a row the target
    // has already stays, for its amounts to be added.
    database.execute(QStringLiteral("UPDATE QUADROSX SET CODAZI = ?1, CFD = ?2 WHERE CODAZI = ?3 "
                                    "AND CFD = ?4 AND CFD = ?4 COLLATE BINARY AND SEQ NOT IN "
                                    "(SELECT SEQ FROM QUADROSX WHERE CODAZI = ?1 AND CFD = ?2 AND "
                                    "SEQ IS NOT NULL)"),
                     {toCodazi, toCfd, codazi, cfd});
}

bool foldSx(db::Database &database, const SxTotals &totals, const QString &codazi,
            const QString &cfd)
{
    bool added = false;
    // A row of the section as a declaration without one gets it: the totals, the check boxes
    // of line SX35 unticked.
    const auto addRow = [&](int i) {
        QStringList fields{QStringLiteral("CODAZI"), QStringLiteral("CFD"),
                           QStringLiteral("SEQ"),    QStringLiteral("SX_8"),
                           QStringLiteral("SX_9"),   QStringLiteral("SX_10")};
        QVariantList values{codazi,
                            cfd,
                            QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0')),
                            QStringLiteral("0"),
                            QStringLiteral("0"),
                            QStringLiteral("0")};
        if (i == 1) {
            for (size_t f = 0; f < SX_ROW001_FIELDS.size(); ++f) {
                fields << name(SX_ROW001_FIELDS[f]);
                values << totals.row001[f];
            }
        } else {
            fields << QStringLiteral("SX_1");
            values << 0.0;
            for (size_t f = 0; f < SX_ROW_FIELDS.size(); ++f) {
                fields << name(SX_ROW_FIELDS[f]);
                values << totals.rows[f][i];
            }
        }
        const QStringList marks(fields.size(), QStringLiteral("?"));
        database.execute(QStringLiteral("INSERT INTO QUADROSX (%1) VALUES (%2)")
                             .arg(fields.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                         values);
    };
    const auto holdsAmount = [&](int i) {
        if (i == 1)
            return std::any_of(totals.row001.begin(), totals.row001.end(),
                               [](double v) { return v != 0.0; });
        return std::any_of(totals.rows.begin(), totals.rows.end(),
                           [i](const auto &field) { return field[i] != 0.0; });
    };

    db::Recordset rs = database.openQuery(
        QStringLiteral("SELECT * FROM QUADROSX WHERE CODAZI = ? AND CFD = ?"), {codazi, cfd});
    // The new values are worked out first and written after, so that the reading is done
    // before the first change.
    struct Change
    {
        QString seq;
        QString field;
        double value;
    };
    QList<Change> changes;
    // An empty box gets the total as its amount; one holding text that is no amount is left
    // as it is.
    const auto addInto = [&](const QString &seq, const char *field, double total) {
        const QVariant stored = rs.value(name(field));
        std::optional<double> into = amount(stored);
        if (!into && emptyBox(stored) && total != 0.0)
            into = 0.0;
        if (!into)
            return;
        changes.append({seq, name(field), *into + total});
        added = added || total != 0.0;
    };
    QSet<int> present;
    bool none = true;
    for (; !rs.eof(); rs.moveNext()) {
        none = false;
        const QVariant seq = rs.value(QStringLiteral("SEQ"));
        if (isRow001(seq)) {
            present.insert(1);
            for (size_t f = 0; f < SX_ROW001_FIELDS.size(); ++f)
                addInto(seq.toString(), SX_ROW001_FIELDS[f], totals.row001[f]);
            continue;
        }
        const auto n = rowNumber(seq);
        if (!n)
            continue;
        present.insert(*n);
        for (size_t f = 0; f < SX_ROW_FIELDS.size(); ++f)
            addInto(seq.toString(), SX_ROW_FIELDS[f], totals.rows[f][*n]);
    }
    rs.close();
    for (const Change &change : changes)
        database.execute(QStringLiteral("UPDATE QUADROSX SET \"%1\" = ? WHERE CODAZI = ? AND "
                                        "CFD = ? AND SEQ = ?")
                             .arg(change.field),
                         {change.value, codazi, cfd, change.seq});
    // A declaration without section SX gets its 31 rows. A partial section that the branches
    // bring an amount to a missing row of is made up whole: the totals are never lost for want of
    // a row to hold them, and the file, which places the rows by their order, finds each where it
    // belongs.
    bool lacking = none;
    for (int i = 1; i <= 31 && !lacking; ++i)
        lacking = !present.contains(i) && holdsAmount(i);
    if (lacking)
        for (int i = 1; i <= 31; ++i)
            if (!present.contains(i)) {
                addRow(i);
                added = added || holdsAmount(i);
            }
    return added;
}

void recountCounters(db::Database &database, const QString &codazi, const QString &cfd)
{
    payeecount::recountBoth(database, codazi, cfd);
}

QString companyCodeClash(db::Database &database, const CompanyKey &absorbing,
                         const QList<CompanyKey> &branches)
{
    QList<CompanyKey> merged{absorbing};
    merged << branches;
    for (const CompanyKey &company : std::as_const(merged)) {
        auto clash = [&](const QString &holder, const QString &other) {
            return QStringLiteral("Attenzione !!! Codice azienda ") + company.codazi +
                   QStringLiteral(" della dichiarazione con codice fiscale ") +
                   vb::Trim(company.cfd) + QStringLiteral(" gia' utilizzato ") + holder +
                   QStringLiteral(" con codice fiscale ") + vb::Trim(other);
        };
        const QVariant declaration = database.scalar(
            QStringLiteral(
                "SELECT CFD FROM FRONTESPIZIO WHERE CODAZI = ? AND CFD <> ? ORDER BY CFD"),
            {company.codazi, company.cfd});
        if (declaration.isValid() && !declaration.isNull())
            return clash(QStringLiteral("dalla dichiarazione"), declaration.toString());
        const QVariant agent = database.scalar(
            QStringLiteral("SELECT CFS FROM ANAGSOSTITUTI WHERE CODAZI = ? ORDER BY CFS"),
            {company.codazi});
        if (agent.isValid() && !agent.isNull())
            return clash(QStringLiteral("dal sostituto d'imposta"), agent.toString());
    }
    return {};
}

QString copyAbsorbingWarning(db::Database &database, const CompanyKey &absorbing,
                             const QList<CompanyKey> &branches)
{
    if (!loadedcopy::marked(database, absorbing.codazi, absorbing.cfd))
        return {};
    QStringList originals;
    for (const CompanyKey &branch : branches)
        if (fiscalCodeKey(branch.cfd) == fiscalCodeKey(absorbing.cfd) &&
            !loadedcopy::marked(database, branch.codazi, branch.cfd))
            originals << branch.codazi;
    if (originals.isEmpty())
        return {};
    using platform::CR;
    const bool one = originals.size() == 1;
    const QString named = originals.join(QStringLiteral(", "));
    return QStringLiteral("Attenzione !!!") + CR + CR + QStringLiteral("La ditta ") +
           absorbing.codazi +
           QStringLiteral(", scelta come azienda accorpatrice, e' stata caricata dal file accanto "
                          "ad altre dello stesso codice fiscale del dichiarante; ") +
           (one ? QStringLiteral("la ditta ") + named +
                      QStringLiteral(", da accorpare, non e' caricata dal file.")
                : QStringLiteral("le ditte ") + named +
                      QStringLiteral(", da accorpare, non sono caricate dal file.")) +
           CR + CR +
           (one ? QStringLiteral("L'accorpamento cancella il frontespizio della ditta ")
                : QStringLiteral("L'accorpamento cancella i frontespizi delle ditte ")) +
           named + QStringLiteral(": se la ditta ") + absorbing.codazi +
           QStringLiteral(" ne e' una copia, con esso si perdono i centesimi degli importi e i "
                          "dati che il file telematico non riporta.") +
           CR + CR +
           (one ? QStringLiteral("Si consiglia di scegliere come azienda accorpatrice la ditta ") +
                      named + QStringLiteral(" e di accorpare in essa la ditta ")
                : QStringLiteral("Si consiglia di scegliere come azienda accorpatrice quella "
                                 "della sede tra le ditte ") +
                      named + QStringLiteral(" e di accorpare in essa le altre e la ditta ")) +
           absorbing.codazi + QStringLiteral(" (\"No\" per tornare alla scelta).") + CR + CR +
           QStringLiteral("Proseguire con l'azienda accorpatrice ") + absorbing.codazi +
           QStringLiteral(" ?");
}

QString copyTakesOnlyItsOriginal(db::Database &database, const CompanyKey &absorbing,
                                 const QList<CompanyKey> &branches)
{
    const QString original =
        loadedcopy::standingOriginal(database, absorbing.codazi, absorbing.cfd);
    if (original.isEmpty())
        return {};
    QStringList others;
    for (const CompanyKey &branch : branches)
        if (branch.codazi.compare(original, Qt::CaseInsensitive) != 0 &&
            !others.contains(branch.codazi, Qt::CaseInsensitive))
            others << branch.codazi;
    if (others.isEmpty())
        return {};
    using platform::CR;
    const QString copy = vb::Trim(absorbing.codazi), named = others.join(QStringLiteral(", "));
    return QStringLiteral("La dichiarazione ") + copy +
           QStringLiteral(" e' una copia della dichiarazione ") + original +
           QStringLiteral(": accorpare nella ") + original + u'.' + CR + CR +
           QStringLiteral("Una copia caricata dal file accoglie solo la sua dichiarazione "
                          "originale: ") +
           (others.size() == 1 ? QStringLiteral("la dichiarazione ") + named +
                                     QStringLiteral(" va accorpata nella ")
                               : QStringLiteral("le dichiarazioni ") + named +
                                     QStringLiteral(" vanno accorpate nella ")) +
           original + QStringLiteral(", non nella copia ") + copy + u'.';
}

namespace {

// One declaration's section SX as the window shows it: each row holding an amount other than
// zero, with its amounts field by field, so that lines of unlike meaning never cancel into no line
// at all.
QStringList sxFigures(const SxTotals &sx)
{
    QStringList figures;
    for (int n = 1; n < 32; ++n) {
        QList<double> amounts;
        if (n == 1) {
            for (double v : sx.row001)
                amounts << v;
        } else {
            for (const auto &field : sx.rows)
                amounts << field[n];
        }
        QStringList shown;
        for (double v : std::as_const(amounts))
            if (v != 0)
                shown << declrows::amountText(v);
        if (shown.isEmpty())
            continue;
        figures << QStringLiteral("rigo %1 ").arg(n, 3, 10, QLatin1Char('0')) +
                       shown.join(QStringLiteral(" / "));
    }
    return figures;
}

} // namespace

namespace {

// Where the absorbing declaration is a recorded copy and the merge takes in its original: that
// original's company code. Empty otherwise.
QString absorbedOriginal(db::Database &database, const CompanyKey &absorbing,
                         const QList<CompanyKey> &branches)
{
    const std::optional<QString> original =
        loadedcopy::originalOf(database, absorbing.codazi, absorbing.cfd);
    if (!original || original->isEmpty() ||
        std::none_of(branches.cbegin(), branches.cend(), [&original](const CompanyKey &branch) {
            return branch.codazi.compare(*original, Qt::CaseInsensitive) == 0;
        }))
        return {};
    return *original;
}

// The declarations whose sections SX the absorbing declaration's counts once the merge adds the
// sections `sx` leaves ticked: its own where it stays (or those it counted already), and each
// branch's (or those that one counted), a copy's with the declaration its file was written from;
// NO_SECTION_COUNTED where the clerk left every one out. Empty where nothing is added and the
// absorbing declaration's own stays: its record is as it was.
QStringList countedSections(db::Database &database, const CompanyKey &absorbing,
                            const QList<CompanyKey> &branches, const rowchoice::Sx &sx)
{
    QStringList counted;
    const auto add = [&counted](const QString &code) {
        if (!code.isEmpty() && !counted.contains(code, Qt::CaseInsensitive))
            counted << code;
    };
    const auto addSection = [&](const CompanyKey &company) {
        const QString origin = declrows::sectionOrigin(database, company.codazi, company.cfd);
        if (origin.isEmpty())
            add(company.codazi);
        for (const QString &code : origin.split(u' ', Qt::SkipEmptyParts))
            add(code);
        // A copy's section counts its file's, unless it records the sections that one counted.
        if (const std::optional<QString> original =
                loadedcopy::originalOf(database, company.codazi, company.cfd);
            original && origin.isEmpty())
            add(rowchoice::fileOf(declrows::recordedOrigin(database, company.codazi, company.cfd),
                                  *original));
    };
    bool added = false;
    for (const CompanyKey &branch : branches)
        added = added || sx.counts(branch.codazi);
    if (!added && sx.counts(absorbing.codazi))
        return {};
    if (sx.counts(absorbing.codazi))
        addSection(absorbing);
    for (const CompanyKey &branch : branches)
        if (sx.counts(branch.codazi))
            addSection(branch);
    if (counted.isEmpty())
        counted << QString::fromLatin1(rowchoice::NO_SECTION_COUNTED);
    return counted;
}

// A box's label in the clerk's words: the word the window shows the figure by, where it shows it
// ("ritenute"), otherwise the caption its entry window gives the field.
QString boxLabel(const QString &table, const QString &field)
{
    for (const declrows::Figure &f : declrows::figures(table))
        if (field == QLatin1String(f.field))
            return QString::fromLatin1(f.label);
    const QByteArray name = field.toLatin1();
    const char *caption = layout::captionOf(layout::Item{0, 0, name.constData()});
    if (!caption)
        return field;
    QString words = QString::fromUtf8(caption);
    if (words.size() > 1 && words.at(1).isLower())
        words[0] = words.at(0).toLower();
    return words;
}

// Each copy's row the window opens beside another (rowchoice::counterpart) gets what the two carry
// differently, box by box over every box the telematic file carries of them.
void nameCopyDifferences(db::Database &database, rowchoice::Choice &choice)
{
    const auto boxes = [&database](const rowchoice::Row &r) {
        return carried::boxesOf(database, r.table, r.codazi, r.cfd, r.cfs, r.seq);
    };
    for (rowchoice::Group &g : choice.groups)
        for (rowchoice::Row &r : g.rows) {
            const rowchoice::Row *other = rowchoice::counterpart(choice, g, r);
            if (!other || r.seq < 0 || other->seq < 0)
                continue;
            const QList<carried::Box> mine = boxes(r), theirs = boxes(*other);
            for (qsizetype i = 0; i < std::min(mine.size(), theirs.size()); ++i)
                if (mine.at(i).same != theirs.at(i).same)
                    r.differences.append({boxLabel(r.table, mine.at(i).field), mine.at(i).shown,
                                          theirs.at(i).shown});
        }
}

// The cover pages of the declaration that holds a recorded copy's original's rows now (its
// company code `original`, loadedcopy::originalOf), whether the merge leaves it standing or
// takes it along with the copy: none where it is the absorbing declaration, whose rows the copy's
// meet by the code they are all filed under.
QList<QPair<QString, QString>> originalsOf(db::Database &database, const QString &original,
                                           const QString &absorbing)
{
    QList<QPair<QString, QString>> found;
    if (original.isEmpty() || original.compare(absorbing, Qt::CaseInsensitive) == 0)
        return found;
    db::Recordset rs = database.openQuery(
        QStringLiteral("SELECT CODAZI, CFD FROM FRONTESPIZIO WHERE CODAZI = ? ORDER BY CFD"),
        {original});
    for (; !rs.eof(); rs.moveNext())
        found.append({rs.text(QStringLiteral("CODAZI")), rs.text(QStringLiteral("CFD"))});
    rs.close();
    return found;
}

// The rows of the original's declarations (originalsOf), of the keys the copy brings, each
// certified by the code certifying the copy's row before the merge: the original's own rows for the
// copy's own, those of the original's agents of an agent's code for the copy's agent of that code
// (the reload loaded them with the copy's own). Labelled held, named by the declaration they stand
// in.
QList<declrows::RowGroup> originalRows(db::Database &database, const CompanyKey &copy,
                                       const QList<declrows::RowGroup> &copyGroups,
                                       const QList<QPair<QString, QString>> &originals)
{
    declrows::BroughtKeys keys;
    QList<QString> agentCodes;
    QHash<QString, declrows::BroughtKeys> agentKeys;
    for (const declrows::RowGroup &g : copyGroups) {
        if (!g.heldWho.isEmpty())
            continue;
        const QString code = g.certifiedBy.isEmpty() ? g.carried : g.certifiedBy;
        if (worklistsql::sameAgent(code, copy.cfd)) {
            keys.of(g.table).insert(g.key);
            continue;
        }
        if (!agentKeys.contains(fiscalCodeKey(code)))
            agentCodes << fiscalCodeKey(code);
        agentKeys[fiscalCodeKey(code)].of(g.table).insert(g.key);
    }
    QList<declrows::RowGroup> rows;
    if (keys.isEmpty() && agentKeys.isEmpty())
        return rows;
    for (const auto &[other, otherCfd] : originals) {
        // The original's own rows meet the copy's through the copy's code, whatever code a merge
        // or a correction gave them since.
        QList<declrows::RowGroup> own =
            declrows::certifiedByDeclarant(database, other, otherCfd, keys);
        for (declrows::RowGroup &g : own)
            g.certifiedBy = copy.cfd;
        rows << own;
        // Its agents of a code of the copy's agents meet theirs; so do its agents of the copy's own
        // code where the declaration holding its rows has another code now (the original's agents
        // of its own code, which the declaration that absorbed it presents under that code).
        QList<QPair<QString, declrows::BroughtKeys>> byCode;
        for (const QString &code : std::as_const(agentCodes))
            byCode.append({code, agentKeys.value(code)});
        if (!keys.isEmpty() && !worklistsql::sameAgent(otherCfd, copy.cfd))
            byCode.append({copy.cfd, keys});
        QList<declrows::RowGroup> agents;
        for (const auto &[code, codeKeys] : std::as_const(byCode)) {
            for (const auto &[agentCode, agentCfs] : declrows::agentsBearing(database, other, code))
                if (agentCode.compare(other, Qt::CaseInsensitive) != 0)
                    for (const declrows::Table &t : declrows::TABLES)
                        if (t.identity && !codeKeys.of(declrows::tableName(t)).isEmpty())
                            agents
                                << declrows::rowGroups(database, t, agentCode, otherCfd, agentCfs,
                                                       &codeKeys.of(declrows::tableName(t)));
        }
        declrows::label(agents, rowchoice::Row::Side::Held, declrows::elsewhereWho(other), other);
        rows << agents;
    }
    for (declrows::RowGroup &g : rows)
        g.originalOfCopy = true;
    return rows;
}

} // namespace

rowchoice::Choice mergeChoice(db::Database &database, const CompanyKey &absorbing,
                              const QList<CompanyKey> &branches)
{
    // What each branch brings meets what the absorbing declaration holds and what the other
    // branches bring: every row of a key met is listed once, whoever holds or brings it.
    QList<declrows::RowGroup> held =
        declrows::declarationGroups(database, absorbing.codazi, absorbing.cfd);
    declrows::label(held, rowchoice::Row::Side::Held, QStringLiteral("ditta %1"));
    // A declaration the reload loaded beside another of its fiscal code is named as the file's,
    // every row it holds or presents: its agents' rows came from the file with its own.
    const auto nameLoaded = [](QList<declrows::RowGroup> &groups, const QString &cfd) {
        for (declrows::RowGroup &g : groups)
            if (g.heldWho.isEmpty())
                for (rowchoice::Row &r : g.rows)
                    if (fiscalCodeKey(r.cfd) == fiscalCodeKey(cfd))
                        r.who = QString::fromLatin1(rowchoice::LOADED_WHO).arg(r.codazi);
    };
    const auto loaded = [&database](const QString &codazi, const QString &cfd) {
        return loadedcopy::marked(database, codazi, cfd);
    };
    // Each declaration's section SX is a line of the choice, the absorbing declaration's first.
    const auto sxLine = [&database](const CompanyKey &company, const QString &who, bool isHeld,
                                    const std::optional<QString> &original) {
        SxTotals totals;
        addBranchSx(database, totals, company.codazi, company.cfd);
        rowchoice::SxLine line{company.codazi, company.cfd, who, sxFigures(totals), isHeld};
        line.origin = declrows::sectionOrigin(database, company.codazi, company.cfd);
        if (original) {
            line.copy = company.codazi;
            line.copyOf = *original;
            // The declaration its file was written from, as its rows record it, and what the
            // section it was loaded from counted, as its own records it.
            line.counted = line.origin;
            line.origin = declrows::recordedOrigin(database, company.codazi, company.cfd);
        }
        return line;
    };
    const std::optional<QString> absorbingOriginal =
        loadedcopy::originalOf(database, absorbing.codazi, absorbing.cfd);
    const bool absorbingLoaded = absorbingOriginal.has_value();
    if (absorbingLoaded)
        nameLoaded(held, absorbing.cfd);
    QList<rowchoice::SxLine> sxLines{
        sxLine(absorbing,
               absorbingLoaded ? QString::fromLatin1(rowchoice::LOADED_WHO).arg(absorbing.codazi)
                               : QStringLiteral("ditta ") + absorbing.codazi,
               true, absorbingOriginal)};
    QList<declrows::RowGroup> brought, originals;
    // The declarations the merge replaces or takes away: none of them stands beside what it brings.
    QStringList leaving{absorbing.codazi};
    for (const CompanyKey &branch : branches)
        leaving << branch.codazi;
    for (const CompanyKey &branch : branches) {
        QList<declrows::RowGroup> groups =
            declrows::branchGroups(database, branch.codazi, branch.cfd, absorbing.cfd);
        const std::optional<QString> original =
            loadedcopy::originalOf(database, branch.codazi, branch.cfd);
        const bool copy = original.has_value();
        const QString branchWho =
            copy ? QString::fromLatin1(rowchoice::LOADED_WHO).arg(branch.codazi)
                 : QStringLiteral("filiale ") + branch.codazi;
        // An agent's rows name the branch that brings them too: they go with its declaration.
        declrows::label(groups, rowchoice::Row::Side::Brought,
                        QStringLiteral("filiale ") + branch.codazi + QStringLiteral(" ditta %1"),
                        branch.codazi);
        for (declrows::RowGroup &g : groups)
            if (g.heldWho.isEmpty())
                for (rowchoice::Row &r : g.rows)
                    r.filedIn = absorbing.codazi;
        // A copy's original standing outside the merge files the rows the copy brings: its rows
        // of the keys the copy brings are shown beside them, read before the merge, wherever the
        // copy goes and wherever the original's rows went (the declaration that absorbed it).
        if (copy)
            originals << originalRows(database, branch, groups,
                                      originalsOf(database, *original, absorbing.codazi));
        if (copy)
            nameLoaded(groups, branch.cfd);
        else
            for (declrows::RowGroup &g : groups)
                for (rowchoice::Row &r : g.rows)
                    if (r.codazi.compare(branch.codazi, Qt::CaseInsensitive) == 0)
                        r.who = branchWho;
        brought << groups;
        sxLines << sxLine(branch, branchWho, false, original);
    }
    // A copy's section beside its original's standing outside the merge: counted where that
    // declaration stands, its own or one added into it.
    for (rowchoice::SxLine &line : sxLines) {
        if (line.copy.isEmpty() || line.copyOf.isEmpty() ||
            std::any_of(sxLines.cbegin(), sxLines.cend(), [&line](const rowchoice::SxLine &l) {
                return l.declaration.compare(line.copyOf, Qt::CaseInsensitive) == 0;
            }))
            continue;
        for (const auto &[codazi, cfd] : originalsOf(database, line.copyOf, absorbing.codazi))
            line.originalCounted =
                line.originalCounted ||
                rowchoice::countsCopysSection(codazi, declrows::sectionOrigin(database, codazi, cfd),
                                              line);
    }
    // A copy absorbing its original (or the declaration that absorbed it) keeps its rows where
    // they are: the original's, and its agents', meet them by the fact, whatever code certifies
    // them now.
    if (const QString taken = absorbedOriginal(database, absorbing, branches); !taken.isEmpty())
        originals << originalRows(database, absorbing, held,
                                  originalsOf(database, taken, absorbing.codazi));
    // Rows the merge brings under an agent fiscal code that another declaration files as its own
    // (a copy of the branch left beside it, say) would be carried twice in one file: that
    // declaration's rows of the same keys are shown beside them. So would every row the merge
    // files under the absorbing declarant's code (a branch's that take it, a branch's of that
    // code, an agent's bearing it) beside the rows of an agent of that code another declaration
    // presents, as an import of either meets them: the declarations of that code meet them only
    // when merged (certifiedElsewhere leaves them out).
    QStringList bringing;
    QList<QString> certifyingCodes;
    QHash<QString, declrows::BroughtKeys> keysOf;
    for (const declrows::RowGroup &g : std::as_const(brought)) {
        for (const rowchoice::Row &r : g.rows)
            if (!bringing.contains(r.codazi))
                bringing << r.codazi;
        const QString code = fiscalCodeKey(g.carried);
        if (!keysOf.contains(code))
            certifyingCodes << code;
        keysOf[code].of(g.table).insert(g.key);
    }
    // So would the rows of another agent of that code that another declaration presents.
    for (const QString &code : std::as_const(certifyingCodes)) {
        QList<declrows::RowGroup> met = declrows::certifiedElsewhere(
            database, code, keysOf.value(code), leaving, bringing, absorbing.cfd);
        // A copy's own rows are the file's, whatever code they carry.
        for (const auto &[other, otherCfd] : declrows::declarationsOfCode(database, code, leaving))
            if (loaded(other, otherCfd))
                for (declrows::RowGroup &g : met)
                    for (rowchoice::Row &r : g.rows)
                        if (fiscalCodeKey(r.cfd) == fiscalCodeKey(otherCfd))
                            r.who = QString::fromLatin1(rowchoice::LOADED_WHO).arg(r.codazi);
        held << met;
    }
    held << originals;
    rowchoice::Choice choice = declrows::choiceOf(held, brought, absorbing.cfd);
    choice.step = rowchoice::Step::Merge;
    choice.within = leaving;
    declrows::nameGroups(database, choice);
    // Beside rows met, section SX is shown where a branch brings amounts to it. A copy the
    // reload made holds the section its original holds: added unasked, every amount of the next
    // file would be doubled, so a copy's section is shown whenever a section holds any, the copy
    // absorbing or absorbed.
    const auto holds = [](const rowchoice::SxLine &line) { return !line.figures.isEmpty(); };
    const bool branchAmounts = std::any_of(sxLines.cbegin() + 1, sxLines.cend(), holds);
    const bool copyAmong =
        std::any_of(sxLines.cbegin(), sxLines.cend(),
                    [](const rowchoice::SxLine &line) { return !line.copy.isEmpty(); });
    if ((!choice.groups.isEmpty() && branchAmounts) ||
        (copyAmong && std::any_of(sxLines.cbegin(), sxLines.cend(), holds))) {
        choice.sx.shown = true;
        choice.sx.lines = sxLines;
    }
    // Where a copy meets its original, Conferma as the window opens keeps the original's rows and
    // leaves the copy's section SX out wherever the original's is counted: both kept, the next
    // file would carry every figure twice. Beside each copy's row, what it carries differently.
    choice.keepOriginal();
    nameCopyDifferences(database, choice);
    return choice;
}

MergeOutcome mergeBranches(db::Database &database, const CompanyKey &absorbing,
                           const QList<CompanyKey> &branches, SxTotals &totals,
                           const declrows::ChoiceAsk &ask)
{
    MergeOutcome outcome;
    // The declarations the window listed that no longer stand as listed.
    const auto gone = [&] {
        QStringList lines;
        for (const CompanyKey &company : QList<CompanyKey>{absorbing} + branches)
            if (!declrows::coverPageStands(database, company.codazi, company.cfd))
                lines << declrows::coverPageGoneText(company.codazi, company.cfd);
        return lines;
    };
    outcome.gone = gone();
    if (!outcome.gone.isEmpty())
        return outcome;
    const QString clash = companyCodeClash(database, absorbing, branches);
    if (!clash.isEmpty())
        throw MergeRefused(clash);
    // Whose rows a copy's are is the clerk's to tell before any merge meets them.
    for (const CompanyKey &company : QList<CompanyKey>{absorbing} + branches)
        if (loadedcopy::originalOpen(database, company.codazi, company.cfd))
            throw MergeRefused(loadedcopy::openCopyRefused(company.codazi));
    const QString copyOnly = copyTakesOnlyItsOriginal(database, absorbing, branches);
    if (!copyOnly.isEmpty())
        throw MergeRefused(copyOnly);
    outcome.choice = mergeChoice(database, absorbing, branches);
    // Nobody to ask keeps every row and adds section SX, as the merge always did unasked.
    if (!ask)
        outcome.choice.keepAll();
    if (!outcome.choice.isEmpty() && ask && !ask(outcome.choice)) {
        outcome.stop = true;
        return outcome;
    }
    db::Transaction transaction(database);
    // The choice holds for the rows the clerk saw: another program may have merged, deleted or
    // imported while the window was open.
    outcome.changed = rowchoice::changedSince(outcome.choice,
                                              mergeChoice(database, absorbing, branches), database);
    // So do the declarations as the window listed them, where no row met tells it: another
    // program may have deleted one, or given it another fiscal code, while the clerk answered.
    // The branches' rows would then move under a cover page that is gone, out of every window
    // and file.
    if (outcome.changed.isEmpty())
        outcome.changed = gone();
    if (!outcome.changed.isEmpty())
        return outcome;
    // Another program may have made the absorbing declaration a copy of a declaration standing,
    // or restored its original, while the clerk chose: the fact is read again under the lock.
    const QString copyOnlyNow = copyTakesOnlyItsOriginal(database, absorbing, branches);
    if (!copyOnlyNow.isEmpty())
        throw MergeRefused(copyOnlyNow);
    totals.clear();
    // A copy holds the file's rows alone only while it absorbs nothing but copies of a standing
    // declaration: a branch that is none (a copy standing for an original that went is a
    // declaration of its own) brings rows the file never carried, which the copy's name would call
    // the file's and its advice would drop.
    const bool absorbsOther =
        std::any_of(branches.begin(), branches.end(), [&database](const CompanyKey &branch) {
            return loadedcopy::standingOriginal(database, branch.codazi, branch.cfd).isEmpty();
        });
    if (absorbsOther) {
        // A copy absorbing its original is the declaration from now on: its own rows are the
        // original's earlier file, which another copy of it meets as the original's.
        if (const QString taken = absorbedOriginal(database, absorbing, branches); !taken.isEmpty())
            loadedcopy::writtenFrom(database, absorbing.codazi, absorbing.cfd, taken);
        loadedcopy::forget(database, absorbing.codazi, absorbing.cfd);
    }
    // The rows the clerk unticked go before anything moves, where they stand now: a branch's with
    // its cover page, the declaration's as deleted.
    declrows::deleteGone(database, outcome.choice);
    // Another declaration whose rows the clerk let go counts what it holds now, one of the
    // absorbing declaration's fiscal code too: the declaration holding a copy's original's rows
    // may be any. The absorbing declaration and the branches are counted below, or go.
    for (const auto &[other, otherCfd] :
         declrows::declarationsHolding(database, outcome.choice.goes(), {})) {
        const auto merged = [&other, &otherCfd](const CompanyKey &company) {
            return company.codazi.compare(other, Qt::CaseInsensitive) == 0 &&
                   company.cfd == otherCfd;
        };
        if (merged(absorbing) || std::any_of(branches.cbegin(), branches.cend(), merged))
            continue;
        recountCounters(database, other, otherCfd);
        setSectionFlags(database, other, otherCfd);
    }
    // Section SX as the clerk left it, declaration by declaration: the ticked sections added
    // into the absorbing declaration's; where its own is unticked, the branches' ticked take its
    // place (the first one's rows whole, boxes and all, and of a later one the rows they lack).
    // With nothing asked, every section is added.
    const rowchoice::Sx &sx = outcome.choice.sx;
    const bool heldSxStays = sx.counts(absorbing.codazi);
    // The declarations whose sections the absorbing declaration's counts once done, read before
    // any moves: what a copy of any of them meets later.
    const QStringList sectionsCounted = countedSections(database, absorbing, branches, sx);
    if (!heldSxStays)
        clearSx(database, absorbing.codazi, absorbing.cfd);
    for (const CompanyKey &branch : branches) {
        // A payee the absorbing company already has stays under the branch's code; its
        // certifications move all the same and so belong to the absorbing company's payee.
        database.execute(QStringLiteral("UPDATE PERCETTORI SET CODAZI = ? WHERE CODAZI = ? AND "
                                        "CFP NOT IN (SELECT CFP FROM PERCETTORI WHERE CODAZI = ?)"),
                         {absorbing.codazi, branch.codazi, absorbing.codazi});
        // The branch's rows, its agents' under its fiscal code and what else it alone held there;
        // an agent's rows under another declaration stay with that one, which names them.
        declrows::mergeBranchRows(database, branch.codazi, branch.cfd, absorbing.codazi,
                                  absorbing.cfd);
        if (sx.counts(branch.codazi)) {
            if (!heldSxStays)
                moveSx(database, branch.codazi, branch.cfd, absorbing.codazi, absorbing.cfd);
            addBranchSx(database, totals, branch.codazi, branch.cfd);
        }
        deleteBranchSx(database, branch.codazi, branch.cfd);

        database.execute(QStringLiteral("UPDATE ANAGSOSTITUTI SET ASOST_10 = ? WHERE ASOST_10 = ?"),
                         {absorbing.codazi, branch.codazi});
        database.execute(QStringLiteral("DELETE FROM FRONTESPIZIO WHERE CODAZI = ? AND CFD = ?"),
                         {branch.codazi, branch.cfd});
        loadedcopy::forget(database, branch.codazi, branch.cfd);
        // The copies of the branch are copies of what the absorbing declaration holds from now on.
        loadedcopy::originalMerged(database, branch.codazi, absorbing.codazi);
    }
    // An agent whose rows the clerk let go, presented now under another code, goes.
    declrows::dropEmptiedAgents(database, absorbing.codazi, outcome.choice);
    outcome.sxAdded = foldSx(database, totals, absorbing.codazi, absorbing.cfd);
    if (declrows::recordsOrigin(database) && !sectionsCounted.isEmpty())
        database.execute(QStringLiteral("UPDATE QUADROSX SET ORIGINE = ? WHERE CODAZI = ? AND CFD "
                                        "= ?"),
                         {sectionsCounted.join(u' '), absorbing.codazi, absorbing.cfd});
    recountCounters(database, absorbing.codazi, absorbing.cfd);
    setSectionFlags(database, absorbing.codazi, absorbing.cfd);
    outcome.oncePerPayee = onceperpayee::lines(database, absorbing.codazi, absorbing.cfd);
    transaction.commit();
    outcome.done = true;
    return outcome;
}

QString mergeReport(const MergeOutcome &outcome)
{
    // Section SX is told as it ended: where the branches' amounts were to be added into the
    // absorbing declaration's and none was, none of them was added.
    rowchoice::Choice done = outcome.choice;
    const rowchoice::SxLine *held = done.sx.held();
    if (held && held->stays && !outcome.sxAdded)
        for (rowchoice::SxLine &line : done.sx.lines)
            if (!line.held)
                line.stays = false;
    return rowchoice::closingWords(done, outcome.oncePerPayee);
}

} // namespace branch
