#pragma once

// What the telematic run writes for one declaration's sections: the "section ST present" and
// "section SX present" boxes of record B, as the cover page stores them, and whether records E and
// F were written from the section rows. The two must agree, or the file contradicts itself.

#include "generation_run.h"
#include "shared_state.h"
#include "telematic_state.h"

#include <QString>
#include <QStringList>

namespace txtest {

struct StagedSections
{
    QChar stBox, sxBox; // record B, positions 813 and 814 of a send of type 1
    bool hasE = false, hasF = false;
    QString records; // the record types staged, in order
    QStringList sectionSx; // the records F, whole

    bool agree() const
    {
        return (stBox == QLatin1Char('1')) == hasE && (sxBox == QLatin1Char('1')) == hasF;
    }
};

inline StagedSections stageSections(const QString &codazi, const QString &cfd)
{
    resetTelematicState();
    RSFRONTESPIZIO = DATABASE.openTable(QStringLiteral("FRONTESPIZIO"));
    RSFRONTESPIZIO.setIndex(QStringLiteral("CHIAVE"));
    PartChoices parts;
    parts.cover = parts.sectionSt = parts.sectionSx = true;
    parts.sendType = 1;
    beginStaging(1);
    StagingHooks hooks;
    hooks.caption = QStringLiteral("txsend");
    stageDeclaration(0, codazi + u' ' + cfd.leftJustified(16) + QStringLiteral(" DITTA"), parts,
                     hooks);
    endStaging();
    RSFRONTESPIZIO.close();

    StagedSections out;
    db::Recordset rs = DATABASE.openQuery(
        QStringLiteral("SELECT CAMPO FROM SUPPMAGNETICO ORDER BY CODAZI, SERVIZIO"));
    for (; !rs.eof(); rs.moveNext()) {
        const QString r = rs.text(QStringLiteral("CAMPO"));
        if (r.isEmpty())
            continue;
        out.records += r.at(0);
        if (r.at(0) == QLatin1Char('B')) {
            out.stBox = r.at(812);
            out.sxBox = r.at(813);
        }
        out.hasE = out.hasE || r.at(0) == QLatin1Char('E');
        out.hasF = out.hasF || r.at(0) == QLatin1Char('F');
        if (r.at(0) == QLatin1Char('F'))
            out.sectionSx << r;
    }
    rs.close();
    DATABASE.execute(QStringLiteral("DELETE FROM SUPPMAGNETICO"));
    return out;
}

} // namespace txtest
