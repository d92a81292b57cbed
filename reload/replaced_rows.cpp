/*
 * Clears the archive rows a load is about to replace, so that the file's rows do not land beside
 * them. deleteReplacedRows skips the parts ticked for appending and asks carriedParties whom the
 * staged slots of each other part name. presentedAs turns those parties into pairs of company code
 * and fiscal code, and deleteFiled removes the matching rows from the part's tables. The deletes
 * go by these codes alone and cannot tell old rows from newly loaded ones, so they must come
 * before the section loaders insert.
 */
#include "replaced_rows.h"

#include "declaration_parts.h"
#include "load.h"
#include "vb.h"

#include "db/database.h"
#include "db/recordset.h"

namespace reload {

namespace {

bool found(const QVariant &value)
{
    return value.isValid() && !value.isNull();
}

// Another cover page of the fiscal code stands under the company code: its rows are its own.
bool anotherCoverPage(db::Database &database, const QString &code, const QString &codazi,
                      const QString &cfd)
{
    return found(database.scalar(QStringLiteral("SELECT 1 FROM FRONTESPIZIO WHERE CODAZI = ? AND "
                                                "CFD = ? AND CODAZI <> ? LIMIT 1"),
                                 {code, cfd, codazi}));
}

// Another cover page of the fiscal code presents an agent under the company code as well.
bool presentedThereToo(db::Database &database, const QString &code, const QString &codazi,
                       const QString &cfd)
{
    // ASOST_10 ties a registry row to the cover page presenting it, so the join reaches that
    // declaration's fiscal code.
    return found(database.scalar(
        QStringLiteral("SELECT 1 FROM ANAGSOSTITUTI A JOIN FRONTESPIZIO F ON F.CODAZI = "
                       "A.ASOST_10 WHERE A.CODAZI = ? AND F.CFD = ? AND A.ASOST_10 <> ? LIMIT 1"),
        {code, cfd, codazi}));
}

void deleteFiled(db::Database &database, const QStringList &tables, const Filed &filed,
                 const QString &codazi, const QString &cfd)
{
    const bool otherCover =
        filed.codazi != codazi && anotherCoverPage(database, filed.codazi, codazi, cfd);
    // The declarant's own rows of that cover page.
    if (otherCover && filed.cfs == cfd)
        return;
    // Rows no registry row of the code names are left to both declarations where two present
    // agents under it.
    const bool unnamed = !otherCover && !presentedThereToo(database, filed.codazi, codazi, cfd);
    // With ?4 at 0 only rows under the party's own CFS go; at 1, so do rows whose CFS no registry
    // row of the company code has. If the code registers A and B and the party is A, a leftover
    // row under C goes and one under B stays.
    for (const QString &table : tables)
        database.execute(
            QStringLiteral("DELETE FROM %1 WHERE CODAZI = ?1 AND CFD = ?2 AND (CFS = ?3 OR (?4 AND "
                           "NOT EXISTS (SELECT 1 FROM ANAGSOSTITUTI A WHERE A.CODAZI = "
                           "%1.CODAZI AND A.CFS = %1.CFS)))")
                .arg(table),
            {filed.codazi, cfd, filed.cfs, unnamed ? 1 : 0});
}

struct ReplacedPart
{
    declparts::Part part;
    QChar record;
    const char *agentField;
};

// Section SX has no entry: its loader deletes the declarant's rows itself.
constexpr ReplacedPart REPLACED[] = {
    {declparts::Part::SectionSt, QLatin1Char('E'), ST_AGENT_FIELD},
    {declparts::Part::Employee, QLatin1Char('G'), EMPLOYEE_AGENT_FIELD},
    {declparts::Part::SelfEmployment, QLatin1Char('H'), SELF_EMPLOYMENT_AGENT_FIELD},
};

bool appended(const LoadContext &context, declparts::Part part)
{
    switch (part) {
    case declparts::Part::SectionSt:
        return context.Check1;
    case declparts::Part::Employee:
        return context.Check2;
    case declparts::Part::SelfEmployment:
        return context.Check3;
    }
    // A part outside the three counts as appended, so nothing of it is deleted.
    return true;
}

} // namespace

// CFS is returned as the registry spells it because deleteFiled compares it with the stored rows
// without trimming.
QList<Filed> presentedAs(db::Database &database, const QString &codazi, const QString &cfs)
{
    QList<Filed> codes;
    db::Recordset agents = database.openQuery(
        QStringLiteral("SELECT CODAZI, CFS FROM ANAGSOSTITUTI WHERE ASOST_10 = ? AND "
                       "upper(trim(CFS)) = upper(trim(?)) ORDER BY CODAZI"),
        {codazi, cfs});
    for (; !agents.eof(); agents.moveNext())
        codes.append({agents.text(QStringLiteral("CODAZI")), agents.text(QStringLiteral("CFS"))});
    agents.close();
    return codes;
}

QString agentOfSlot(const StagedSlot &slot)
{
    // Index 0 is the record letter and 1 to 8 the code, so the value starts at 9; an 11-character
    // fiscal code gains 5 blanks.
    return vb::Left(slot.campo.mid(9, 16) + vb::Space(16), 16);
}

// Slots in the order line, agent A, line, agent B, agent A give declarant true and agents A, B;
// without the first line, declarant stays false.
CarriedParties carriedParties(const QList<StagedSlot> &staged, QLatin1String agentField)
{
    CarriedParties parties;
    bool agentMet = false;
    for (const StagedSlot &slot : staged) {
        if (QStringView(slot.campo).mid(1, 8) != agentField) {
            parties.declarant = parties.declarant || !agentMet;
            continue;
        }
        agentMet = true;
        const QString agent = agentOfSlot(slot);
        if (!parties.agents.contains(agent))
            parties.agents << agent;
    }
    return parties;
}

void deleteReplacedRows(db::Database &database, LoadContext &context)
{
    const QString &codazi = context.CODAZICARICO;
    const QString &cfd = context.CFDCARICO;
    for (const ReplacedPart &p : REPLACED) {
        if (appended(context, p.part))
            continue;
        const CarriedParties parties =
            carriedParties(stagedSlots(database, context, p.record), QLatin1String(p.agentField));
        QList<Filed> filed;
        // The declaration's own code is added outright, since presentedAs finds only registry rows
        // of agents.
        if (parties.declarant)
            filed << Filed{codazi, cfd} << presentedAs(database, codazi, cfd);
        for (const QString &agent : parties.agents)
            filed << presentedAs(database, codazi, agent);
        // Also reached when the registry holds none of the agents named.
        if (filed.isEmpty())
            continue;
        const QStringList tables = declparts::tables(p.part);
        for (const Filed &f : std::as_const(filed))
            deleteFiled(database, tables, f, codazi, cfd);
    }
}

} // namespace reload
