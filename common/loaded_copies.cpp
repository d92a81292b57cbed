#include "loaded_copies.h"

#include "db/database.h"
#include "db/recordset.h"
#include "declaration_rows.h"
#include "platform/dialogs.h"
#include "row_identity.h"
#include "ui/kit.h"

#include <QFontMetrics>
#include <QListWidget>
#include <QMap>
#include <QSet>

#include <algorithm>
#include <functional>

namespace loadedcopy {

namespace {

const QString TABLE = QStringLiteral("CARICATIDAFILE");

// The answer of the question that makes a load no copy. A declaration deleted and loaded back
// while a copy of it stands for it is that copy's copy: the line leaves that case out, and the
// question names the copy that stands for it.
const QString NONE = QStringLiteral("nessuna: e' la dichiarazione di un'altra ditta con questo "
                                    "codice fiscale (una filiale, o una dichiarazione cancellata e "
                                    "ricaricata che nessuna dell'elenco sostituisce)");

bool hasTable(db::Database &database)
{
    return database
        .scalar(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?"),
                {TABLE})
        .isValid();
}

bool hasColumn(db::Database &database, const QString &column)
{
    return database
        .scalar(QStringLiteral("SELECT 1 FROM pragma_table_info('CARICATIDAFILE') WHERE name = ?"),
                {column})
        .isValid();
}

// Whether the record names each copy's original: a year database of before it does not.
bool hasOriginal(db::Database &database)
{
    return hasColumn(database, QStringLiteral("ORIGINALE"));
}

// Whether the record keeps, of a copy standing alone, the deleted original it stands for.
bool hasStandsFor(db::Database &database)
{
    return hasColumn(database, QStringLiteral("SOSTITUISCE"));
}

// A payee's fiscal code as rows of one payee are told apart: trimmed, case ignored.
QString payeeKey(const QString &cfp)
{
    return cfp.trimmed().toUpper();
}

// Drops what names no payee from a set of payeeKey: an empty code, and the placeholder a load
// gives a payee its file carries no code for ("*STRANIERO" and a number), which no other
// declaration shares.
void dropUnknown(QSet<QString> &payees)
{
    payees.removeIf([](const QString &p) { return p.isEmpty() || p.startsWith(u'*'); });
}

// The rows the declaration (codazi, cfd) reaches (its company code's and its agents' under its
// fiscal code), by part and key (a payee's fiscal code, a section ST line's period), each the list
// of its amounts cut to the euro, as a file may have truncated them.
using KeyedRows = QMap<QString, QList<QList<qint64>>>;
KeyedRows keyedRows(db::Database &database, const QString &codazi, const QString &cfd)
{
    KeyedRows rows;
    const QStringList codes = declrows::companyCodes(database, codazi);
    for (const char *name : {"QUADROLDIP1", "QUADROLAUT", "QUADROST"}) {
        const QString table = QString::fromLatin1(name);
        const QString key =
            table == QLatin1String("QUADROST") ? QStringLiteral("ST_1") : QStringLiteral("CFP");
        const QList<declrows::Figure> figures = declrows::figures(table);
        QStringList columns{key};
        for (const declrows::Figure &f : figures)
            columns << QString::fromLatin1(f.field);
        for (const QString &code : codes) {
            // Table and column names come from the table above, never from input.
            db::Recordset rs = database.openQuery(
                QStringLiteral("SELECT ") + columns.join(u',') + QStringLiteral(" FROM ") + table +
                    QStringLiteral(" WHERE CODAZI = ? AND CFD = ?"),
                {code, cfd});
            for (; !rs.eof(); rs.moveNext()) {
                QList<qint64> amounts;
                for (const declrows::Figure &f : figures) {
                    const QVariant v = rs.value(QString::fromLatin1(f.field));
                    amounts << (v.isNull() ? 0 : qint64(v.toDouble()));
                }
                rows[table + u'|' + rs.text(key).trimmed().toUpper()] << amounts;
            }
            rs.close();
        }
    }
    for (QList<QList<qint64>> &amounts : rows)
        std::sort(amounts.begin(), amounts.end());
    return rows;
}

// Of a year database whose record does not name originals: the original of the recorded copy
// (codazi, cfd) as the update fills it in (bringUpToDate), or OPEN_ORIGINAL. Only rows tell it: a
// declaration that is no copy is the original where its rows of each of the copy's keys carry the
// copy's figures, and no other one does; one of the copy's fiscal code first, any other where none
// of that code does (the original merged into another declaration, or given another fiscal code).
// Being the only declaration of the code that is no copy tells nothing: an earlier release recorded
// so a real branch's file loaded beside its head office, and a copy left standing for its deleted
// original beside a real branch.
QString inferredOriginal(db::Database &database, const QString &codazi, const QString &cfd)
{
    const KeyedRows copy = keyedRows(database, codazi, cfd);
    if (copy.isEmpty())
        return OPEN_ORIGINAL;
    const auto carrying = [&](const QString &sql) {
        QStringList found;
        QList<std::pair<QString, QString>> candidates;
        db::Recordset rs = database.openQuery(sql, {cfd, codazi});
        for (; !rs.eof(); rs.moveNext())
            candidates.append({rs.text(QStringLiteral("CODAZI")), rs.text(QStringLiteral("CFD"))});
        rs.close();
        for (const auto &[code, fiscalCode] : std::as_const(candidates)) {
            const KeyedRows held = keyedRows(database, code, fiscalCode);
            bool same = true;
            for (auto it = copy.cbegin(); same && it != copy.cend(); ++it)
                same = held.value(it.key()) == it.value();
            if (same)
                found << code;
        }
        return found;
    };
    const QString noCopy = QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM CARICATIDAFILE C WHERE "
                                          "C.CODAZI = F.CODAZI AND C.CFD = F.CFD) ORDER BY "
                                          "F.CODAZI");
    QStringList found = carrying(
        QStringLiteral("SELECT F.CODAZI, F.CFD FROM FRONTESPIZIO F WHERE F.CFD = ?1 AND F.CODAZI "
                       "<> ?2") +
        noCopy);
    if (found.isEmpty())
        found = carrying(QStringLiteral("SELECT F.CODAZI, F.CFD FROM FRONTESPIZIO F WHERE F.CFD "
                                        "<> ?1 AND F.CODAZI <> ?2") +
                         noCopy);
    // Likeness alone never decides between two.
    return found.size() == 1 ? found.first() : OPEN_ORIGINAL;
}

// The payees whose certifications and fees the declaration (codazi, cfd) reaches, as payeeKey
// gives them, sorted.
QStringList reachedPayees(db::Database &database, const QString &codazi, const QString &cfd)
{
    QSet<QString> found;
    for (const QString &code : declrows::companyCodes(database, codazi))
        for (const char *table : {"QUADROLDIP1", "QUADROLAUT"}) {
            db::Recordset rs = database.openQuery(
                QStringLiteral("SELECT DISTINCT CFP FROM ") + QLatin1String(table) +
                    QStringLiteral(" WHERE CODAZI = ? AND CFD = ?"),
                {code, cfd});
            for (; !rs.eof(); rs.moveNext())
                found.insert(payeeKey(rs.text(QStringLiteral("CFP"))));
            rs.close();
        }
    dropUnknown(found);
    QStringList sorted(found.cbegin(), found.cend());
    sorted.sort();
    return sorted;
}

// The declarations of a fiscal code other than `cfd` that reach rows of every one of `payees`,
// by company code and fiscal code: where a copy's original went into another declaration, or took
// another fiscal code, its rows are there. A recorded copy of a declaration standing (or of one
// not told) is none: its original is offered for it, or nothing is told of it. Reads every
// certification and fee once: it runs only as the clerk is asked.
QList<std::pair<QString, QString>> holdersOf(db::Database &database, const QString &cfd,
                                             const QStringList &payees)
{
    QList<std::pair<QString, QString>> found;
    if (payees.isEmpty())
        return found;
    const QSet<QString> wanted(payees.cbegin(), payees.cend());
    // Of each company code and fiscal code, the wanted payees its rows carry.
    QHash<QString, QSet<QString>> carried;
    const auto companyKey = [](const QString &codazi, const QString &fiscalCode) {
        return codazi.toUpper() + u'|' + fiscalCode.toUpper();
    };
    for (const char *table : {"QUADROLDIP1", "QUADROLAUT"}) {
        db::Recordset rs =
            database.openQuery(QStringLiteral("SELECT DISTINCT CODAZI, CFD, CFP FROM ") +
                                   QLatin1String(table) + QStringLiteral(" WHERE CFD <> ?"),
                               {cfd});
        for (; !rs.eof(); rs.moveNext()) {
            const QString payee = payeeKey(rs.text(QStringLiteral("CFP")));
            if (wanted.contains(payee))
                carried[companyKey(rs.text(QStringLiteral("CODAZI")),
                                   rs.text(QStringLiteral("CFD")))]
                    .insert(payee);
        }
        rs.close();
    }
    if (carried.isEmpty())
        return found;
    QList<std::pair<QString, QString>> covers;
    db::Recordset rs = database.openQuery(
        QStringLiteral("SELECT CODAZI, CFD FROM FRONTESPIZIO WHERE CFD <> ? ORDER BY CODAZI, CFD"),
        {cfd});
    for (; !rs.eof(); rs.moveNext())
        covers.append({rs.text(QStringLiteral("CODAZI")), rs.text(QStringLiteral("CFD"))});
    rs.close();
    for (const auto &[codazi, fiscalCode] : std::as_const(covers)) {
        if (!standingOriginal(database, codazi, fiscalCode).isEmpty())
            continue;
        QSet<QString> held;
        for (const QString &code : declrows::companyCodes(database, codazi))
            held.unite(carried.value(companyKey(code, fiscalCode)));
        if (held.size() == wanted.size())
            found.append({codazi, fiscalCode});
    }
    return found;
}

// The name a declaration's cover page gives, one of `cfd` first where the company code has two.
QString coverName(db::Database &database, const QString &codazi, const QString &cfd,
                  QString *foundCfd = nullptr)
{
    db::Recordset page = database.openQuery(
        QStringLiteral("SELECT CFD, FR_2, FR_3, FR_14 FROM FRONTESPIZIO WHERE CODAZI = ? ORDER BY "
                       "CFD <> ?, CFD LIMIT 1"),
        {codazi, cfd});
    QString name;
    if (!page.eof()) {
        name = declrows::coverPageName(page.text(QStringLiteral("FR_3")),
                                       page.text(QStringLiteral("FR_2")),
                                       page.text(QStringLiteral("FR_14")));
        if (foundCfd)
            *foundCfd = page.text(QStringLiteral("CFD"));
    }
    page.close();
    return name;
}

// Of the cover page (codazi, cfd), a copy standing alone for its deleted original: that
// original's company code; empty otherwise, or where the record does not keep it.
QString standsForOf(db::Database &database, const QString &codazi, const QString &cfd)
{
    if (!hasTable(database) || !hasStandsFor(database) || !hasOriginal(database))
        return {};
    return database
        .scalar(QStringLiteral("SELECT SOSTITUISCE FROM CARICATIDAFILE WHERE CODAZI = ? AND CFD = "
                               "? AND ORIGINALE IS NULL"),
                {codazi, cfd})
        .toString();
}

// originals(), the payees of the rows the file brings read only where they are needed.
QList<Original> originalsOf(db::Database &database, const QString &codazi, const QString &cfd,
                            const std::function<QStringList()> &payees)
{
    QList<Original> found;
    if (!hasTable(database))
        return found;
    // Each other cover page of the code for what it stands for: a copy for its original where
    // that stands (but the cover page loaded now), any other for itself.
    db::Recordset rs = database.openQuery(
        QStringLiteral("SELECT CODAZI FROM FRONTESPIZIO WHERE CFD = ? AND CODAZI <> ?"),
        {cfd, codazi});
    QStringList others;
    for (; !rs.eof(); rs.moveNext())
        others << rs.text(QStringLiteral("CODAZI"));
    rs.close();
    QStringList codes;
    for (const QString &other : std::as_const(others)) {
        const QString original = standingOriginal(database, other, cfd);
        const QString stands = original.isEmpty() || isOpen(original) ||
                                       original.compare(codazi, Qt::CaseInsensitive) == 0
                                   ? other
                                   : original;
        if (!codes.contains(stands, Qt::CaseInsensitive))
            codes << stands;
    }
    codes.sort(Qt::CaseInsensitive);
    const auto add = [&](const QString &code, const QString &wantedCfd) {
        Original o;
        o.codazi = code;
        QString pageCfd;
        o.name = coverName(database, code, wantedCfd, &pageCfd);
        if (!pageCfd.isEmpty() && pageCfd.compare(cfd, Qt::CaseInsensitive) != 0)
            o.otherCfd = pageCfd;
        o.standsFor = standsForOf(database, code, pageCfd.isEmpty() ? wantedCfd : pageCfd);
        found.append(o);
    };
    for (const QString &code : std::as_const(codes))
        add(code, cfd);
    // Where no declaration of the code stands, the question is asked only of a recorded copy.
    if (found.isEmpty() && !marked(database, codazi, cfd))
        return found;
    for (const auto &[code, fiscalCode] : holdersOf(database, cfd, payees())) {
        const bool listed = std::any_of(found.cbegin(), found.cend(), [&code](const Original &o) {
            return o.codazi.compare(code, Qt::CaseInsensitive) == 0;
        });
        if (!listed)
            add(code, fiscalCode);
    }
    return found;
}

} // namespace

QList<Original> originals(db::Database &database, const QString &codazi, const QString &cfd)
{
    return originalsOf(database, codazi, cfd, [&] { return reachedPayees(database, codazi, cfd); });
}

QList<Original> originals(db::Database &database, const QString &codazi, const QString &cfd,
                          const QStringList &payees)
{
    return originalsOf(database, codazi, cfd, [&payees] { return filePayees(payees); });
}

QStringList filePayees(const QStringList &cfps)
{
    QSet<QString> found;
    for (const QString &cfp : cfps)
        found.insert(payeeKey(cfp));
    dropUnknown(found);
    QStringList sorted(found.cbegin(), found.cend());
    sorted.sort();
    return sorted;
}

bool isOriginal(db::Database &database, const QString &codazi, const QString &cfd,
                const QString &original)
{
    for (const Original &o : originals(database, codazi, cfd))
        if (o.codazi.compare(original, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool isOriginal(db::Database &database, const QString &codazi, const QString &cfd,
                const QString &original, const QStringList &payees)
{
    for (const Original &o : originals(database, codazi, cfd, payees))
        if (o.codazi.compare(original, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

void takeSectionOrigin(db::Database &database, const QString &codazi, const QString &cfd,
                       const QString &original)
{
    if (original.isEmpty() || original == OPEN_ORIGINAL || !declrows::recordsOrigin(database))
        return;
    const QString origin = database
                               .scalar(QStringLiteral("SELECT ORIGINE FROM QUADROSX WHERE CODAZI = "
                                                      "? AND coalesce(ORIGINE, '') <> '' LIMIT 1"),
                                       {original})
                               .toString();
    if (origin.isEmpty())
        return;
    database.execute(QStringLiteral("UPDATE QUADROSX SET ORIGINE = ? WHERE CODAZI = ? AND CFD = ? "
                                    "AND coalesce(ORIGINE, '') = ''"),
                     {origin, codazi, cfd});
}

void mark(db::Database &database, const QString &codazi, const QString &cfd,
          const QString &original)
{
    // The template makes the table: a year database of before it goes without the record.
    if (!hasTable(database))
        return;
    if (!hasOriginal(database)) {
        database.execute(
            QStringLiteral("INSERT OR IGNORE INTO CARICATIDAFILE (CODAZI, CFD) VALUES (?, ?)"),
            {codazi, cfd});
        return;
    }
    database.execute(QStringLiteral("INSERT OR IGNORE INTO CARICATIDAFILE (CODAZI, CFD, "
                                    "ORIGINALE) VALUES (?, ?, ?)"),
                     {codazi, cfd, original.isEmpty() ? QVariant() : QVariant(original)});
    takeSectionOrigin(database, codazi, cfd, original);
}

void tell(db::Database &database, const QString &codazi, const QString &cfd, const Answer &answer)
{
    switch (answer.kind) {
    case Answer::Kind::Unasked:
        return;
    case Answer::Kind::Own:
        forget(database, codazi, cfd);
        return;
    case Answer::Kind::CopyOf:
        if (!hasTable(database) || !hasOriginal(database))
            return;
        if (marked(database, codazi, cfd))
            database.execute(QStringLiteral("UPDATE CARICATIDAFILE SET ORIGINALE = ? WHERE CODAZI "
                                            "= ? AND CFD = ?"),
                             {answer.original, codazi, cfd});
        else
            mark(database, codazi, cfd, answer.original);
        return;
    }
}

bool originalOpen(db::Database &database, const QString &codazi, const QString &cfd)
{
    const std::optional<QString> original = originalOf(database, codazi, cfd);
    return original && isOpen(*original);
}

std::optional<Answer> ask(const QString &title, const QString &heading, const QString &codazi,
                          const QList<Original> &candidates)
{
    using platform::CR;
    QStringList sameCode, otherCode, standing;
    for (const Original &o : candidates) {
        if (o.otherCfd.isEmpty())
            sameCode << o.codazi + QStringLiteral("  ") + o.name;
        else
            otherCode << o.codazi + QStringLiteral("  ") + o.name +
                             QStringLiteral(" (codice fiscale ") + o.otherCfd.trimmed() + u')';
        if (!o.standsFor.isEmpty())
            standing << o.codazi + QStringLiteral(": copia di ") + o.standsFor +
                            QStringLiteral(" cancellata, la sostituisce: un file scritto dalla ") +
                            o.standsFor + QStringLiteral(" e' una copia della ") + o.codazi + u'.';
    }
    const QString none = QStringLiteral("N    ") + NONE;
    QString prompt = heading + CR + CR;
    if (candidates.isEmpty()) {
        // Nothing to be a copy of: the clerk keeps it as a declaration of its own, or deletes it.
        prompt += QStringLiteral("In archivio non c'e' alcuna dichiarazione da cui possa essere "
                                 "stato scritto il file: nessuna con lo stesso codice fiscale, "
                                 "ne' con un altro codice fiscale e le righe di tutti i "
                                 "percettori del file.") +
                  CR + CR + none + CR + CR + QStringLiteral("Indicare N: la ") + codazi +
                  QStringLiteral(" sara' registrata come dichiarazione a se' e il file telematico "
                                 "la scrivera'. Se e' una copia da non tenere, annullare e "
                                 "cancellarla con 'Frontespizio' (\"Cancella dichiarazione\"):");
    } else {
        prompt += sameCode.isEmpty()
                      ? QStringLiteral("Nessuna dichiarazione in archivio con lo stesso codice "
                                       "fiscale.")
                      : QStringLiteral("Dichiarazioni in archivio con lo stesso codice fiscale:") +
                            CR + CR + sameCode.join(CR);
        if (!otherCode.isEmpty())
            prompt +=
                CR + CR +
                QStringLiteral("Dichiarazioni con un altro codice fiscale e le righe di tutti "
                               "i percettori del file (quella da cui e' stato scritto vi "
                               "puo' essere stata accorpata, o puo' avere cambiato codice "
                               "fiscale):") +
                CR + CR + otherCode.join(CR);
        prompt += CR + none + CR + CR;
        if (!standing.isEmpty())
            prompt += standing.join(CR) + CR + CR;
        prompt += QStringLiteral("Indicare il codice azienda della dichiarazione da cui e' stato "
                                 "scritto il file (la ") +
                  codazi +
                  QStringLiteral(" sara' registrata come sua copia), oppure N per nessuna:");
    }
    for (;;) {
        const QString typed = platform::InputBox(prompt, title).trimmed();
        if (typed.isEmpty())
            return std::nullopt;
        if (typed.compare(QStringLiteral("N"), Qt::CaseInsensitive) == 0)
            return Answer{Answer::Kind::Own, {}};
        // A code typed short ("5") is the list's "005".
        bool number = typed.size() <= 3;
        for (const QChar c : typed)
            number = number && c.isDigit();
        const QString code = number ? typed.rightJustified(3, u'0') : typed;
        for (const Original &o : candidates)
            if (number && o.codazi == code)
                return Answer{Answer::Kind::CopyOf, o.codazi};
        platform::MsgBox(
            QStringLiteral("Codice azienda ") + code +
                (candidates.isEmpty()
                     ? QStringLiteral(" non in elenco: indicare N, oppure annullare")
                     : QStringLiteral(" non in elenco: indicare il codice di una delle "
                                      "dichiarazioni elencate, oppure N per nessuna")),
            platform::vbInformation, title);
    }
}

QString answeredNotice(const Answer &answer, const QString &codazi,
                       const QList<Original> &candidates)
{
    switch (answer.kind) {
    case Answer::Kind::Unasked:
        return {};
    case Answer::Kind::Own:
        return QStringLiteral("La dichiarazione ") + codazi +
               QStringLiteral(" e' registrata come dichiarazione a se', non come copia: un "
                              "accorpamento ne porta tutte le righe.");
    case Answer::Kind::CopyOf:
        break;
    }
    QString name;
    for (const Original &o : candidates)
        if (o.codazi == answer.original)
            name = o.name;
    return QStringLiteral("La dichiarazione ") + codazi +
           QStringLiteral(" e' registrata come copia della dichiarazione ") + answer.original +
           (name.isEmpty() ? QString() : u' ' + name) +
           QStringLiteral(", da cui e' stato scritto il file: il file telematico non la scrive; "
                          "accorparla nella ") +
           answer.original +
           QStringLiteral(" con 'Accorpamento filiali' o cancellarla con "
                          "'Frontespizio'.");
}

bool settleOpen(db::Database &database, const QString &title, const QString &codazi,
                const QString &cfd, const QString &cancelled)
{
    if (!originalOpen(database, codazi, cfd))
        return true;
    using platform::CR;
    const QList<Original> candidates = originals(database, codazi, cfd);
    QString name;
    {
        db::Recordset page = database.openQuery(
            QStringLiteral("SELECT FR_2, FR_3, FR_14 FROM FRONTESPIZIO WHERE CODAZI = ? AND CFD = "
                           "?"),
            {codazi, cfd});
        if (!page.eof())
            name = declrows::coverPageName(page.text(QStringLiteral("FR_3")),
                                           page.text(QStringLiteral("FR_2")),
                                           page.text(QStringLiteral("FR_14")));
        page.close();
    }
    const std::optional<Answer> answer =
        ask(title,
            QStringLiteral("La dichiarazione ") + codazi + u' ' + name +
                QStringLiteral(" (codice fiscale ") + cfd.trimmed() +
                QStringLiteral(") e' stata caricata dal file accanto ad altre dello stesso codice "
                               "fiscale, e non e' registrato da quale dichiarazione e' stato "
                               "scritto il file."),
            codazi, candidates);
    if (!answer) {
        platform::MsgBox(cancelled, platform::vbInformation, title);
        return false;
    }
    QString refused;
    {
        db::Transaction transaction(database);
        if (!declrows::coverPageStands(database, codazi, cfd) ||
            !originalOpen(database, codazi, cfd))
            refused = QStringLiteral("La dichiarazione ") + codazi +
                      QStringLiteral(" e' stata cambiata da un altro programma dopo la domanda: "
                                     "nulla e' stato registrato.");
        else if (answer->kind == Answer::Kind::CopyOf &&
                 !isOriginal(database, codazi, cfd, answer->original))
            refused = QStringLiteral("La dichiarazione ") + answer->original +
                      QStringLiteral(" non e' piu' tra quelle del codice fiscale ") +
                      cfd.trimmed() +
                      QStringLiteral(": un altro programma l'ha cancellata, accorpata ad "
                                     "un'altra o ne ha cambiato il codice fiscale; nulla e' stato "
                                     "registrato.");
        if (refused.isEmpty()) {
            tell(database, codazi, cfd, *answer);
            transaction.commit();
        }
    }
    if (!refused.isEmpty()) {
        platform::MsgBox(refused, platform::vbExclamation, title);
        return false;
    }
    return true;
}

QString openCopyRefused(const QString &codazi)
{
    return QStringLiteral("La dichiarazione ") + codazi +
           QStringLiteral(" e' una copia caricata dal file di cui non si sa l'originale: prima di "
                          "accorparla, o di accorpare altre dichiarazioni in essa, indicare da "
                          "quale dichiarazione e' stato scritto il file.");
}

QString openCopyReason()
{
    return QStringLiteral("copia ricaricata di cui non si sa l'originale: non scritta, indicarlo "
                          "accorpandola con 'Accorpamento filiali'");
}

QString openCopyCountNotice()
{
    return QStringLiteral("Di una copia di cui non si sa l'originale la creazione chiede, "
                          "all'avvio, da quale dichiarazione e' stato scritto il file: se si "
                          "risponde N la scrive, e i floppy vanno contati di nuovo.");
}

QString openCopyReason(db::Database &database, const QString &codazi, const QString &cfd)
{
    if (!originals(database, codazi, cfd).isEmpty())
        return openCopyReason();
    return QStringLiteral("copia ricaricata di cui non si sa l'originale, e nessuna dichiarazione "
                          "in archivio puo' esserlo: non scritta; per scriverla rispondere N alla "
                          "domanda che la generazione pone all'avvio, oppure cancellarla con "
                          "'Frontespizio'");
}

std::optional<QString> originalOf(db::Database &database, const QString &codazi, const QString &cfd)
{
    if (!hasTable(database))
        return std::nullopt;
    if (!hasOriginal(database)) {
        if (!marked(database, codazi, cfd))
            return std::nullopt;
        return inferredOriginal(database, codazi, cfd);
    }
    db::Recordset rs = database.openQuery(
        QStringLiteral("SELECT coalesce(ORIGINALE, '') AS ORIGINALE FROM CARICATIDAFILE WHERE "
                       "CODAZI = ? AND CFD = ?"),
        {codazi, cfd});
    std::optional<QString> found;
    if (!rs.eof())
        found = rs.text(QStringLiteral("ORIGINALE"));
    rs.close();
    return found;
}

QString standingOriginal(db::Database &database, const QString &codazi, const QString &cfd)
{
    const std::optional<QString> original = originalOf(database, codazi, cfd);
    if (!original || original->isEmpty())
        return {};
    if (isOpen(*original))
        return *original;
    const bool stands =
        database.scalar(QStringLiteral("SELECT 1 FROM FRONTESPIZIO WHERE CODAZI = ?"), {*original})
            .isValid();
    return stands ? *original : QString();
}

void writtenFrom(db::Database &database, const QString &codazi, const QString &cfd,
                 const QString &original)
{
    if (!declrows::recordsOrigin(database))
        return;
    for (const char *table : declrows::ORIGIN_TABLES)
        database.execute(QStringLiteral("UPDATE %1 SET ORIGINE = ?1 WHERE CFD = ?3 AND (CODAZI = "
                                        "?2 OR CODAZI IN (SELECT CODAZI FROM ANAGSOSTITUTI WHERE "
                                        "ASOST_10 = ?2)) AND coalesce(ORIGINE, '') = ''")
                             .arg(QLatin1String(table)),
                         {original, codazi, cfd});
}

void originalMerged(db::Database &database, const QString &original, const QString &absorbing)
{
    if (!hasTable(database) || !hasOriginal(database))
        return;
    // Each copy's rows name the declaration its file was written from, which the record no longer
    // names once it follows the original: the rows that were the original's name it too.
    if (declrows::recordsOrigin(database)) {
        QList<std::pair<QString, QString>> copies;
        db::Recordset rs = database.openQuery(
            QStringLiteral("SELECT CODAZI, CFD FROM CARICATIDAFILE WHERE ORIGINALE = ? AND CODAZI "
                           "<> ?"),
            {original, absorbing});
        for (; !rs.eof(); rs.moveNext())
            copies.append({rs.text(QStringLiteral("CODAZI")), rs.text(QStringLiteral("CFD"))});
        rs.close();
        for (const auto &[codazi, cfd] : std::as_const(copies))
            writtenFrom(database, codazi, cfd, original);
    }
    // Never a copy of itself: the copy that absorbed its original is the declaration now.
    database.execute(
        QStringLiteral("DELETE FROM CARICATIDAFILE WHERE CODAZI = ? AND ORIGINALE = ?"),
        {absorbing, original});
    database.execute(QStringLiteral("UPDATE CARICATIDAFILE SET ORIGINALE = ? WHERE ORIGINALE = ?"),
                     {absorbing, original});
}

void originalGone(db::Database &database, const QString &original)
{
    if (!hasTable(database) || !hasOriginal(database))
        return;
    // One holder of the original's rows counts from now on: the first copy.
    const QVariant first = database.scalar(
        QStringLiteral("SELECT min(CODAZI) FROM CARICATIDAFILE WHERE ORIGINALE = ?"), {original});
    if (first.isNull())
        return;
    // The one standing for it keeps which declaration it stands for, as the reload's question
    // names it to a file of that declaration loaded back.
    if (hasStandsFor(database))
        database.execute(QStringLiteral("UPDATE CARICATIDAFILE SET SOSTITUISCE = ?2 WHERE CODAZI = "
                                        "?1 AND ORIGINALE = ?2"),
                         {first, original});
    database.execute(QStringLiteral("UPDATE CARICATIDAFILE SET ORIGINALE = CASE WHEN CODAZI = ?1 "
                                    "THEN NULL ELSE ?1 END WHERE ORIGINALE = ?2"),
                     {first, original});
}

QString standInNotice(db::Database &database, const QString &original)
{
    if (!hasTable(database) || !hasOriginal(database))
        return {};
    QStringList copies;
    db::Recordset rs = database.openQuery(
        QStringLiteral("SELECT C.CODAZI, F.FR_2, F.FR_3, F.FR_14 FROM CARICATIDAFILE C JOIN "
                       "FRONTESPIZIO F ON F.CODAZI = C.CODAZI AND F.CFD = C.CFD WHERE "
                       "C.ORIGINALE = ? ORDER BY C.CODAZI"),
        {original});
    for (; !rs.eof(); rs.moveNext())
        copies << rs.text(QStringLiteral("CODAZI")) + u' ' +
                      declrows::coverPageName(rs.text(QStringLiteral("FR_3")),
                                              rs.text(QStringLiteral("FR_2")),
                                              rs.text(QStringLiteral("FR_14")));
    rs.close();
    if (copies.isEmpty())
        return {};
    using platform::CR;
    QString text = QStringLiteral("La dichiarazione ") + copies.first() +
                   QStringLiteral(", caricata dal file come sua copia, ne prendera' il posto: "
                                  "restera' come dichiarazione a se', con le righe del file.");
    if (copies.size() > 1)
        text += CR + QStringLiteral("Le altre sue copie (") +
                QStringList(copies.mid(1)).join(QStringLiteral(", ")) +
                QStringLiteral(") saranno copie della ") + copies.first().left(3) + u'.';
    return text;
}

namespace {

// The step of the update that gives the record its column of originals, each filled where the
// archive tells it.
void nameOriginals(db::Database &database)
{
    QList<std::pair<QString, QString>> copies;
    db::Recordset rs = database.openQuery(QStringLiteral("SELECT CODAZI, CFD FROM CARICATIDAFILE"));
    for (; !rs.eof(); rs.moveNext())
        copies.append({rs.text(QStringLiteral("CODAZI")), rs.text(QStringLiteral("CFD"))});
    rs.close();
    QVariantList originals;
    for (const auto &[codazi, cfd] : std::as_const(copies)) {
        const QString original = inferredOriginal(database, codazi, cfd);
        originals << (original.isEmpty() ? QVariant() : QVariant(original));
    }
    database.execute(QStringLiteral("ALTER TABLE CARICATIDAFILE ADD COLUMN ORIGINALE TEXT "
                                    "COLLATE NOCASE"));
    for (qsizetype i = 0; i < copies.size(); ++i)
        database.execute(QStringLiteral("UPDATE CARICATIDAFILE SET ORIGINALE = ? WHERE "
                                        "CODAZI = ? AND CFD = ?"),
                         {originals.at(i), copies.at(i).first, copies.at(i).second});
}

} // namespace

void bringUpToDate(db::Database &database)
{
    const bool table = hasTable(database);
    const bool originalsNamed = !table || hasOriginal(database);
    const bool standsForKept = !table || hasStandsFor(database);
    const bool identitiesLasting = rowidentity::lasting(database);
    const bool originsRecorded = declrows::recordsOrigin(database);
    if (originalsNamed && standsForKept && identitiesLasting && originsRecorded)
        return;
    try {
        // Each step brings its own part up to date, all in one transaction: a failure leaves the
        // database as it was.
        db::Transaction transaction(database);
        if (!identitiesLasting)
            rowidentity::makeLasting(database);
        // Where each row came from: of the rows standing now, the archive cannot tell.
        if (!originsRecorded)
            for (const char *rows : declrows::ORIGIN_TABLES) {
                database.execute(QStringLiteral("ALTER TABLE %1 ADD COLUMN ORIGINE TEXT COLLATE "
                                                "NOCASE")
                                     .arg(QLatin1String(rows)));
                database.execute(
                    QStringLiteral("UPDATE %1 SET ORIGINE = '?'").arg(QLatin1String(rows)));
            }
        if (!originalsNamed)
            nameOriginals(database);
        // Which deleted original a copy standing alone stood for was not kept before: it stays
        // unsaid.
        if (!standsForKept)
            database.execute(QStringLiteral("ALTER TABLE CARICATIDAFILE ADD COLUMN SOSTITUISCE "
                                            "TEXT COLLATE NOCASE"));
        transaction.commit();
    } catch (const db::DbError &) {
        // Read-only, or held by another program's write beyond the wait: the record is read as
        // the update would fill it, a row keeps its rowid as its identity, and the next opening
        // tries again.
    }
}

bool marked(db::Database &database, const QString &codazi, const QString &cfd)
{
    if (!hasTable(database))
        return false;
    return database
        .scalar(QStringLiteral("SELECT 1 FROM CARICATIDAFILE WHERE CODAZI = ? AND CFD = ?"),
                {codazi, cfd})
        .isValid();
}

void follow(db::Database &database, const QString &codazi, const QString &oldCfd,
            const QString &newCfd)
{
    if (hasTable(database))
        database.execute(
            QStringLiteral("UPDATE CARICATIDAFILE SET CFD = ? WHERE CODAZI = ? AND CFD = ?"),
            {newCfd, codazi, oldCfd});
}

void forget(db::Database &database, const QString &codazi, const QString &cfd)
{
    if (hasTable(database))
        database.execute(QStringLiteral("DELETE FROM CARICATIDAFILE WHERE CODAZI = ? AND CFD = ?"),
                         {codazi, cfd});
}

QString copyMark(db::Database &database, const QString &codazi, const QString &cfd)
{
    const QString original = standingOriginal(database, codazi, cfd);
    if (original.isEmpty())
        return {};
    if (isOpen(original))
        return QStringLiteral(" (copia, originale da indicare)");
    return QStringLiteral(" (copia della ") + original + u')';
}

QString listLine(const QListWidget *list, db::Database &database, const QString &codazi,
                 const QString &cfd, const QString &line)
{
    return markedLine(list, line, copyMark(database, codazi, cfd));
}

QString markedLine(const QListWidget *list, const QString &line, const QString &mark)
{
    if (mark.isEmpty())
        return line;
    // The code, the fiscal code and the blanks around it: columns 1 to 21.
    constexpr int KEY_COLUMNS = 21;
    // The fewest blanks that keep a hidden key out of sight.
    constexpr int KEY_BLANKS = 20;
    const int keyAt = kit::hiddenKeyAt(line);
    QString text = keyAt < 0 ? line : line.left(keyAt);
    while (text.endsWith(u' '))
        text.chop(1);
    const int room = kit::lineRoom(list);
    const QFontMetrics metrics(list->font());
    QString name = text.mid(KEY_COLUMNS);
    QString shown = text + mark;
    while (!name.isEmpty() && metrics.horizontalAdvance(shown) > room) {
        name.chop(1);
        shown = text.left(KEY_COLUMNS) + name.trimmed() + mark;
    }
    if (keyAt < 0)
        return shown;
    // The key stays where it was, counted from either end, where the blanks before it leave room.
    return shown + QString(qMax(KEY_BLANKS, int(keyAt - shown.size())), u' ') + line.mid(keyAt);
}

void addLine(QListWidget *list, const QString &line, const QString &mark)
{
    auto *item = new QListWidgetItem(markedLine(list, line, mark), list);
    item->setData(Qt::UserRole, line);
}

QString lineOf(const QListWidgetItem *item)
{
    if (!item)
        return {};
    const QVariant built = item->data(Qt::UserRole);
    return built.isValid() ? built.toString() : item->text();
}

} // namespace loadedcopy
