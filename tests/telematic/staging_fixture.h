#pragma once

// A year database with the tables the generation window opens, one declaration staged through
// the run as the window stages it, and the staged records read back.

#include "generation_run.h"
#include "shared_state.h"
#include "telematic_records.h"
#include "telematic_state.h"
#include "tests/support/temp_archive.h"

#include <QMap>
#include <gtest/gtest.h>

namespace txtest {

inline const QString CFD = QStringLiteral("01234567890");
inline const QString AGENT_CFS = QStringLiteral("09876543210");

// The staged records in the order of staging.
inline QStringList stagedRecords()
{
    QStringList records;
    db::Recordset rs = DATABASE.openQuery(
        QStringLiteral("SELECT CAMPO FROM SUPPMAGNETICO ORDER BY CODAZI, SERVIZIO"));
    for (; !rs.eof(); rs.moveNext())
        records << rs.text(QStringLiteral("CAMPO"));
    rs.close();
    return records;
}

class StagingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        office.openYearDatabase();
        resetTelematicState();
        openKeyedTables();
    }

    // The tables the run seeks by key, opened on their index unless open already.
    static void openKeyedTables()
    {
        const std::pair<db::Recordset *, const char *> keyed[] = {
            {&RSFRONTESPIZIO, "FRONTESPIZIO"}, {&RSPERCETTORI, "PERCETTORI"},
            {&RSPERCPARCELLE, "PERCPARCELLE"}, {&RSQUADROLDIP1, "QUADROLDIP1"},
            {&RSQUADROLDIP2, "QUADROLDIP2"},   {&RSQUADROLDIP3, "QUADROLDIP3"},
            {&RSQUADROLDIP4, "QUADROLDIP4"},   {&RSQUADROLAUT, "QUADROLAUT"}};
        for (const auto &[rs, table] : keyed) {
            if (!rs->isNothing() && rs->isOpen())
                continue;
            *rs = DATABASE.openTable(QString::fromLatin1(table));
            rs->setIndex(QStringLiteral("CHIAVE"));
        }
    }

    static QString line(const QString &codazi = QStringLiteral("001"), const QString &cfd = CFD)
    {
        return codazi + QStringLiteral(" ") + cf16(cfd) + QStringLiteral(" DITTA ") + codazi;
    }

    // Stages the declaration of `line` with the parts chosen.
    void stage(const PartChoices &parts, const QString &declaration = line())
    {
        stage(parts, QStringList{declaration});
    }

    // Stages the declarations of the lines, in their order, with the parts chosen, as the
    // generation window stages them.
    void stage(const PartChoices &parts, const QStringList &declarations)
    {
        beginStaging(int(declarations.size()));
        StagingHooks hooks;
        hooks.caption = QStringLiteral("txsend");
        stageDeclarations(declarations, parts, hooks);
        endStaging();
    }

    static PartChoices only(bool PartChoices::*part)
    {
        PartChoices parts;
        parts.*part = true;
        return parts;
    }

    static QStringList staged() { return stagedRecords(); }

    // The staged records by module number (positions 18-25), in staging order within a module.
    static QMap<int, QStringList> modules(const QStringList &records)
    {
        QMap<int, QStringList> byModule;
        for (const QString &r : records)
            byModule[r.mid(17, 8).toInt()] << r;
        return byModule;
    }

    static QString right16(const QString &text)
    {
        return text.rightJustified(16, QLatin1Char(' '));
    }
    static QString left16(const QString &text) { return text.leftJustified(16, QLatin1Char(' ')); }

    TempArchive office;
};

} // namespace txtest
