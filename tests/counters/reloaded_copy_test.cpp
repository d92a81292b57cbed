// A telematic file loaded again under a free company code beside the declaration it was written
// from stands as a second cover page of one fiscal code; the telematic run leaves it out and
// advises merging the two. Following that advice, the clerk answering that the rows brought
// replace those of their keys, must leave each row once; answering to keep both, every row twice.

#include "branch/branch_merge.h"
#include "declaration_list.h"
#include "intake.h"
#include "load.h"
#include "tests/support/choice_answers.h"
#include "written_office.h"

#include <QRegularExpression>
#include <gtest/gtest.h>
#include <ostream>

inline void PrintTo(const QStringList &lines, std::ostream *os)
{
    for (const QString &line : lines)
        *os << "\n  " << line.toStdString();
}

namespace {

using namespace txtest;

class ReloadedCopy : public WrittenOffice
{
protected:
    // Loads every declaration of the file under `code`, as a clerk who types a free code.
    void reloadUnder(const QString &path, const QString &code)
    {
        closeTables();
        reload::IntakeState state = reload::beginLoad(DATABASE);
        reload::stageFiles(DATABASE, {reload::readChecked(path)}, state, true);
        for (const reload::ListedDeclaration &listed :
             reload::listDeclarations(DATABASE, state.staged.get())) {
            reload::LoadContext context;
            context.intake = state.staged;
            context.CODAZICARICO = code;
            context.CFDCARICO = reload::lineFiscalCode(listed.line);
            context.listLine = listed.line;
            context.rows = listed.rows;
            reload::RICARICAMOD770(DATABASE, context);
        }
        openKeyedTables();
    }
};

// The rows of each certification and section table, and the agents of the registry.
QList<int> counts()
{
    QList<int> n;
    for (const char *table : {"QUADROLDIP1", "QUADROLDIP2", "QUADROLDIP3", "QUADROLDIP4",
                              "QUADROLAUT", "QUADROST", "ANAGSOSTITUTI"})
        n << DATABASE.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(table)))
                 .toInt();
    return n;
}

// Answered Si, the copy's rows replace those of their keys: each row and agent once, one cover
// page. Answered No, both stay: every row twice, each agent under both codes.
TEST_F(ReloadedCopy, MergedIntoItsDeclarationLeavesEachRowOnceOrBoth)
{
    for (const bool replace : {true, false}) {
        SCOPED_TRACE(replace ? "Si" : "No");
        if (!replace)
            emptyYearDatabase();
        const QString path = writeSampleFile();
        const QList<int> before = counts();
        reloadUnder(path, QStringLiteral("500"));
        ASSERT_EQ(DATABASE.scalar(QStringLiteral("SELECT count(*) FROM FRONTESPIZIO")).toInt(), 2);

        branch::SxTotals totals;
        int asked = 0;
        const branch::MergeOutcome outcome = branch::mergeBranches(
            DATABASE, {QStringLiteral("001"), key16(CFD_001)},
            {{QStringLiteral("500"), key16(CFD_001)}}, totals,
            txtest::picking(replace ? txtest::Pick::New : txtest::Pick::All, &asked));
        EXPECT_EQ(asked, 1);
        EXPECT_FALSE(outcome.stopped());
        QList<int> expected;
        for (int n : before)
            expected << (replace ? n : 2 * n);
        EXPECT_EQ(counts(), expected);
        EXPECT_EQ(DATABASE.scalar(QStringLiteral("SELECT count(*) FROM FRONTESPIZIO")).toInt(), 1);
    }
}

} // namespace
