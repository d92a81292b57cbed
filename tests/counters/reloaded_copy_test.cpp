// A telematic file loaded again under a free company code beside the declaration it was written
// from stands as a second cover page of one fiscal code; the telematic run leaves it out and
// advises merging the two. Following that advice must leave each row once.

#include "branch/branch_merge.h"
#include "declaration_list.h"
#include "intake.h"
#include "load.h"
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

TEST_F(ReloadedCopy, MergedIntoItsDeclarationLeavesEachRowOnce)
{
    const QString path = writeSampleFile();
    const QStringList before = dumpTables(DATABASE);
    reloadUnder(path, QStringLiteral("500"));
    ASSERT_EQ(DATABASE.scalar(QStringLiteral("SELECT count(*) FROM FRONTESPIZIO")).toInt(), 2);

    branch::SxTotals totals;
    branch::mergeBranches(DATABASE, {QStringLiteral("001"), key16(CFD_001)},
                          {{QStringLiteral("500"), key16(CFD_001)}}, totals);

    // The merge gives the absorbing declaration its section SX rows when it has none, with what
    // the branches add into them: nothing, from a copy.
    QStringList after = dumpTables(DATABASE);
    after.removeIf([](const QString &line) {
        return line.startsWith(QLatin1String("QUADROSX:")) &&
               !line.contains(QRegularExpression(QStringLiteral("SX_[0-9]+=[1-9]")));
    });
    QStringList gone, come;
    for (const QString &line : before)
        if (!after.contains(line))
            gone << line.left(160);
    for (const QString &line : after)
        if (!before.contains(line))
            come << line.left(160);
    EXPECT_EQ(gone, QStringList());
    EXPECT_EQ(come, QStringList());
    EXPECT_EQ(after.size(), before.size());
}

} // namespace
