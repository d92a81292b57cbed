#include "branch_merge.h"

#include "declaration_rows.h"
#include "payee_counts.h"

#include "db/database.h"
#include "db/recordset.h"
#include "platform/dialogs.h"
#include "section_flags.h"
#include "shared_fiscal_codes.h"
#include "vb.h"

#include <QVariant>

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

void foldSx(db::Database &database, const SxTotals &totals, const QString &codazi,
            const QString &cfd)
{
    db::Recordset rs = database.openQuery(
        QStringLiteral("SELECT * FROM QUADROSX WHERE CODAZI = ? AND CFD = ?"), {codazi, cfd});
    if (rs.eof()) {
        rs.close();
        for (int i = 1; i <= 31; ++i) {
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
            QStringList marks;
            for (qsizetype k = 0; k < fields.size(); ++k)
                marks << QStringLiteral("?");
            database.execute(QStringLiteral("INSERT INTO QUADROSX (%1) VALUES (%2)")
                                 .arg(fields.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                             values);
        }
        return;
    }

    // The new values are worked out first and written after, so that the reading is done
    // before the first change.
    struct Change
    {
        QString seq;
        QString field;
        double value;
    };
    QList<Change> changes;
    for (; !rs.eof(); rs.moveNext()) {
        const QVariant seq = rs.value(QStringLiteral("SEQ"));
        if (isRow001(seq)) {
            for (size_t f = 0; f < SX_ROW001_FIELDS.size(); ++f)
                if (const auto v = amount(rs.value(name(SX_ROW001_FIELDS[f]))))
                    changes.append(
                        {seq.toString(), name(SX_ROW001_FIELDS[f]), *v + totals.row001[f]});
            continue;
        }
        const auto n = rowNumber(seq);
        if (!n)
            continue;
        for (size_t f = 0; f < SX_ROW_FIELDS.size(); ++f)
            if (const auto v = amount(rs.value(name(SX_ROW_FIELDS[f]))))
                changes.append({seq.toString(), name(SX_ROW_FIELDS[f]), *v + totals.rows[f][*n]});
    }
    rs.close();
    for (const Change &change : changes)
        database.execute(QStringLiteral("UPDATE QUADROSX SET \"%1\" = ? WHERE CODAZI = ? AND "
                                        "CFD = ? AND SEQ = ?")
                             .arg(change.field),
                         {change.value, codazi, cfd, change.seq});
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

declrows::Meetings mergeMeetings(db::Database &database, const CompanyKey &absorbing,
                                 const QList<CompanyKey> &branches)
{
    // What each branch brings meets what the absorbing declaration holds and what the branches
    // before it bring: a later branch's rows replace an earlier one's as they replace the
    // declaration's.
    QList<declrows::RowGroup> held =
        declrows::declarationGroups(database, absorbing.codazi, absorbing.cfd);
    declrows::Meetings meetings;
    for (const CompanyKey &branch : branches) {
        const QList<declrows::RowGroup> brought =
            declrows::branchGroups(database, branch.codazi, branch.cfd, absorbing.cfd);
        meetings << declrows::meetingsOf(brought, held);
        held << brought;
    }
    return meetings;
}

MergeOutcome mergeBranches(db::Database &database, const CompanyKey &absorbing,
                           const QList<CompanyKey> &branches, SxTotals &totals,
                           const declrows::MeetingAsk &ask)
{
    const QString clash = companyCodeClash(database, absorbing, branches);
    if (!clash.isEmpty())
        throw MergeRefused(clash);
    MergeOutcome outcome;
    outcome.meetings = mergeMeetings(database, absorbing, branches);
    if (!outcome.meetings.isEmpty()) {
        outcome.answer = ask ? ask(outcome.meetings) : declrows::MeetingAnswer::KeepBoth;
        if (outcome.answer == declrows::MeetingAnswer::Stop)
            return outcome;
    }
    db::Transaction transaction(database);
    totals.clear();
    // The rows the clerk chose to replace go before anything moves, where they stand now.
    if (outcome.answer == declrows::MeetingAnswer::Replace)
        declrows::deleteMet(database, outcome.meetings);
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
        addBranchSx(database, totals, branch.codazi, branch.cfd);
        deleteBranchSx(database, branch.codazi, branch.cfd);

        database.execute(QStringLiteral("UPDATE ANAGSOSTITUTI SET ASOST_10 = ? WHERE ASOST_10 = ?"),
                         {absorbing.codazi, branch.codazi});
        database.execute(QStringLiteral("DELETE FROM FRONTESPIZIO WHERE CODAZI = ? AND CFD = ?"),
                         {branch.codazi, branch.cfd});
    }
    // An agent whose rows the branch's replaced, presented now under the branch's code, goes.
    if (outcome.answer == declrows::MeetingAnswer::Replace)
        declrows::dropEmptiedAgents(database, absorbing.codazi, outcome.meetings);
    foldSx(database, totals, absorbing.codazi, absorbing.cfd);
    recountCounters(database, absorbing.codazi, absorbing.cfd);
    setSectionFlags(database, absorbing.codazi, absorbing.cfd);
    transaction.commit();
    return outcome;
}

QString mergeReport(const MergeOutcome &outcome)
{
    if (outcome.meetings.isEmpty())
        return {};
    const QString cr = platform::CR;
    const QString head =
        outcome.answer == declrows::MeetingAnswer::Replace
            ? QStringLiteral("Righe con la stessa chiave sotto due codici ditta: sono rimaste "
                             "quelle delle aziende accorpate, le altre sono state cancellate:")
            : QStringLiteral("Righe con la stessa chiave sotto due codici ditta: sono state "
                             "mantenute le une e le altre:");
    return head + cr + declrows::meetingLines(outcome.meetings).join(cr);
}

} // namespace branch
