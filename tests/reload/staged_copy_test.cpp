// The intake's copy of what it staged: the list and the rows it gives are those the staging table
// gives, and the table is read again as soon as anything has written it.

#include "declaration_list.h"
#include "intake.h"
#include "load.h"
#include "reload_values.h"
#include "staged_copy.h"

#include "shared_state.h"
#include "tests/db/other_connection.h"
#include "tests/support/telematic_builder.h"
#include "tests/support/temp_archive.h"

#include <QFile>
#include <functional>
#include <gtest/gtest.h>

using txtest::TelematicRecord;

namespace {

const QString ALFA = QStringLiteral("01234567890     ");
const QString BETA = QStringLiteral("09876543210     ");
const QString GAMMA = QStringLiteral("RSSMRA80A01H501U");

// The name starts at position 139, counted from 1. The renaming UPDATE further down relies on the
// same place when it keeps the first 138 characters.
TelematicRecord cover(const QString &cfd, const QString &name)
{
    TelematicRecord b(QLatin1Char('B'), cfd);
    b.put(139, 60, name);
    return b;
}

// The type letter decides the codes without regard to case, so 'g' builds the same slots as 'G'
// while the record keeps the letter it was given. For an employee record the amount is put in rows
// 001 and 002 of DB, which a load turns into two certifications for the payee.
TelematicRecord certification(QChar type, const QString &cfd, int module, const QString &cfp,
                              const QString &amount)
{
    TelematicRecord g(type, cfd, module, cfp);
    const bool employee = type.toUpper() == QLatin1Char('G');
    const QString head = employee ? QStringLiteral("DB") : QStringLiteral("AU");
    g.slot(employee ? QStringLiteral("DA001001") : QStringLiteral("AU001001"), cfp)
        .slot(head + QStringLiteral("001001"), amount.rightJustified(16))
        .slot(head + QStringLiteral("002001"), amount.rightJustified(16));
    return g;
}

TelematicRecord section(QChar type, const QString &cfd, int lines)
{
    TelematicRecord e(type, cfd);
    const QString quadro =
        type.toUpper() == QLatin1Char('F') ? QStringLiteral("SX") : QStringLiteral("ST");
    for (int line = 1; line <= lines; ++line)
        e.slot(quadro + QStringLiteral("%1").arg(line, 3, 10, QLatin1Char('0')) +
                   QStringLiteral("002"),
               QStringLiteral("%1,00").arg(line).rightJustified(16));
    return e;
}

// Turns the rows into text so that two readings can be compared and a difference is readable. The
// types are sorted because the order of keys() should not matter, while the slots keep their own
// order, which is part of the comparison. Null is written out as <null>, since QString treats a
// null and an empty string as equal and a difference between them would go unseen.
QString describe(const reload::StagedRows &rows)
{
    QStringList out;
    QList<QChar> types = rows.byType.keys();
    std::sort(types.begin(), types.end());
    for (const QChar type : types)
        for (const reload::StagedSlot &s : rows.byType.value(type))
            out << QString(type) + QLatin1Char('|') + s.campo + QLatin1Char('|') +
                       (s.cfp.isNull() ? QStringLiteral("<null>") : s.cfp) + QLatin1Char('|') +
                       (s.seq.isNull() ? QStringLiteral("<null>") : s.seq);
    return out.join(QLatin1Char('\n'));
}

QStringList describe(const QList<reload::ListedDeclaration> &listed)
{
    QStringList out;
    // The stretch is part of the text, so two lists that agree in their lines but not in their row
    // numbers still differ. The arguments are filled in before the line is put in front, so a
    // percent sign in a name is left alone.
    for (const reload::ListedDeclaration &d : listed)
        out << d.line + QStringLiteral(" [%1-%2]").arg(d.rows.first).arg(d.rows.last);
    return out;
}

class StagedCopy : public ::testing::Test
{
protected:
    void SetUp() override { office.openYearDatabase(); }

    // Opening for writing empties an existing file, so a test can reuse one name for several
    // contents. The file is closed when the function returns, before the caller hands the path to
    // the intake. A function that returns a value cannot use ASSERT_TRUE, hence EXPECT_TRUE.
    QString writeFile(const QList<TelematicRecord> &records, const QString &name)
    {
        const QString path = office.archive() + QLatin1Char('/') + name;
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(txtest::telematicFile(records));
        return path;
    }

    // A first diskette of one cover page and one certification, staged by a new intake.
    void stageFirstDiskette()
    {
        reload::RICARICA(
            DATABASE,
            writeFile({cover(ALFA, QStringLiteral("ALFA SPA")),
                       certification(QLatin1Char('G'), ALFA, 1, GAMMA, QStringLiteral("10,00"))},
                      QStringLiteral("MOD77007.001")),
            state, true);
    }

    // Every declarant's rows, within its stretch and over the whole table, as the copy gives
    // them and as the table does.
    void expectSameRows(const QList<reload::ListedDeclaration> &listed)
    {
        // A failed assertion leaves only this helper, not the calling test. It stops the
        // dereference of a null copy just below.
        ASSERT_TRUE(state.staged);
        for (const reload::ListedDeclaration &d : listed) {
            const QString cfd = reload::lineFiscalCode(d.line);
            // A default StagedRange sets no bounds and means the whole table. Both forms must give
            // the same rows from the copy as from a fresh reading of the table.
            for (const reload::StagedRange range : {d.rows, reload::StagedRange{}}) {
                SCOPED_TRACE(cfd.toStdString() + " " + std::to_string(range.first));
                EXPECT_EQ(describe(state.staged->rowsOf(cfd, range)),
                          describe(reload::readStagedRows(DATABASE, cfd, range)));
            }
        }
    }

    txtest::TempArchive office;
    reload::IntakeState state;
};

// Files of every shape the intake stages: the copy lists the same declarations, in the same order
// with the same marks and stretches, and gives each the same rows, texts, payees and counters.
TEST_F(StagedCopy, GivesWhatTheTableGives)
{
    // The second field is continued by slots whose text begins with a plus sign, and the last one
    // ends in blanks. The accented letters and the euro sign lie outside ASCII, so the copy and
    // the table must also agree on how the file's bytes are decoded.
    TelematicRecord continued(QLatin1Char('G'), BETA, 1, GAMMA);
    continued.slot(QStringLiteral("DA001001"), GAMMA)
        .slot(QStringLiteral("DA001002"), QStringLiteral("NOTA LUNGA CHE"))
        .slot(QStringLiteral("DA001002"), QStringLiteral("+CONTINUA QUI"))
        .slot(QStringLiteral("DA001002"), QStringLiteral("+E FINISCE      "))
        .slot(QStringLiteral("DA001003"), QStringLiteral("àèìòù €"));
    TelematicRecord accented(QLatin1Char('F'), BETA);
    accented.slot(QStringLiteral("SX001001"), QStringLiteral("ÀÈ€ perché"))
        .slot(QStringLiteral("SX001001"), QStringLiteral("+staged as is"));
    // A payee without a fiscal code. The record after it has the same type, declarant and module,
    // and likewise no code, so it goes on with the same payee. The copy must give both the same
    // payee code and counter as the table does.
    TelematicRecord foreign(QLatin1Char('H'), ALFA, 3, QString());
    foreign.slot(QStringLiteral("AU001001"), QString())
        .slot(QStringLiteral("AU001004"), QStringLiteral("ESTERO"));
    TelematicRecord foreignGoesOn(QLatin1Char('H'), ALFA, 3, QString());
    foreignGoesOn.slot(QStringLiteral("AU001005"), QStringLiteral("SEGUE"));
    TelematicRecord agentRow(QLatin1Char('G'), BETA, 2, GAMMA);
    agentRow.slot(QStringLiteral("DA000000"), ALFA)
        .slot(QStringLiteral("DB001001"), QStringLiteral("5,00"));
    // The expected result is not written down for any of these files: what the table gives is the
    // measure, and the copy must match it. A new shape of file can be added here without working
    // out its rows by hand.
    const struct
    {
        const char *name;
        QList<TelematicRecord> records;
    } files[] = {
        {"one declaration of every part",
         {cover(ALFA, QStringLiteral("ALFA SPA")), section(QLatin1Char('E'), ALFA, 3),
          section(QLatin1Char('F'), ALFA, 2),
          certification(QLatin1Char('G'), ALFA, 1, GAMMA, QStringLiteral("100,00")),
          certification(QLatin1Char('H'), ALFA, 1, GAMMA, QStringLiteral("50,00"))}},
        {"declarants interleaved, codes that differ in case, a second record B",
         {cover(BETA, QStringLiteral("BETA SRL")),
          cover(QStringLiteral("abcdef12g34h567i"), QStringLiteral("MINUSCOLA")),
          certification(QLatin1Char('G'), QStringLiteral("ABCDEF12G34H567I"), 1, GAMMA,
                        QStringLiteral("1,00")),
          certification(QLatin1Char('G'), BETA, 1, GAMMA, QStringLiteral("2,00")),
          cover(QStringLiteral("ABCDEF12G34H567I"), QStringLiteral("MAIUSCOLA")),
          section(QLatin1Char('e'), QStringLiteral("abcdef12g34h567i"), 1)}},
        {"continued fields, foreign payees, agent rows, no record B",
         {accented, continued, foreign, foreignGoesOn, agentRow,
          certification(QLatin1Char('g'), ALFA, 2, GAMMA, QStringLiteral("3,00"))}},
        {"no declaration at all", {}},
    };
    for (const auto &file : files) {
        SCOPED_TRACE(file.name);
        // A fresh state for each file, so that nothing from the previous copy takes part in the
        // comparison.
        state = reload::beginLoad(DATABASE);
        reload::RICARICA(DATABASE, writeFile(file.records, QStringLiteral("MOD77007.001")), state,
                         true);
        ASSERT_TRUE(state.staged);
        // Listed without the copy, so this comes from the staging table itself. For the file
        // without declarations the list is empty and no rows are compared, but a copy must still
        // exist.
        const QList<reload::ListedDeclaration> fromTable = reload::listDeclarations(DATABASE);
        EXPECT_EQ(describe(reload::listDeclarations(DATABASE, state.staged.get())),
                  describe(fromTable));
        expectSameRows(fromTable);
    }
}

// A file over two diskettes: the copy goes on with the second, as the table does.
TEST_F(StagedCopy, GoesOnFromDisketteToDiskette)
{
    state = reload::beginLoad(DATABASE);
    stageFirstDiskette();
    // The last argument is true for the first diskette of an intake and false for one that
    // follows. The same state is passed on, so the copy grows to two files. ALFA has a record on
    // each diskette and its stretch runs from the first into the second.
    reload::RICARICA(
        DATABASE,
        writeFile({certification(QLatin1Char('G'), ALFA, 2, BETA, QStringLiteral("20,00")),
                   cover(BETA, QStringLiteral("BETA SRL"))},
                  QStringLiteral("MOD77007.002")),
        state, false);
    ASSERT_TRUE(state.staged);
    EXPECT_EQ(state.staged->files.size(), 2);
    const QList<reload::ListedDeclaration> fromTable = reload::listDeclarations(DATABASE);
    // BETA appears as a payee in the first record here and as a declarant in the second. Only the
    // latter makes it a declaration, so with ALFA there are two.
    ASSERT_EQ(fromTable.size(), 2);
    EXPECT_EQ(describe(reload::listDeclarations(DATABASE, state.staged.get())),
              describe(fromTable));
    expectSameRows(fromTable);
}

// Whatever writes the staging table after the intake, here or in another program, the list and the
// loads read the table again.
TEST_F(StagedCopy, TheTableIsReadOnceAnythingWroteIt)
{
    // Runs the statement over a separate connection to the same database file, so the change does
    // not pass through DATABASE. The assertion inside ends only the lambda.
    const auto anotherProgram = [this](const char *sql) {
        ASSERT_TRUE(dbtest::runElsewhere(office.yearDatabase(), sql));
    };
    const struct
    {
        const char *name;
        std::function<void()> write;
    } writes[] = {
        {"a cover page renamed here",
         [] {
             // Keeps the first 138 characters of the cover record and puts a new name from
             // position 139 on.
             DATABASE.execute(QStringLiteral("UPDATE SUPPMAGNETICO SET CAMPO = substr(CAMPO, 1, "
                                             "138) || ? WHERE substr(CAMPO, 1, 1) = 'B'"),
                              {QStringLiteral("RINOMINATA")});
         }},
        {"the table emptied here",
         [] { DATABASE.execute(QStringLiteral("DELETE FROM SUPPMAGNETICO")); }},
        {"an amount changed by another program",
         [&] {
             // The new value keeps the staged form, the nine-character key and 16 characters of
             // right-justified amount, so only the amount differs.
             anotherProgram("UPDATE SUPPMAGNETICO SET CAMPO = 'GDB001001' || '          777,00' "
                            "WHERE CAMPO LIKE 'GDB001001%'");
         }},
    };
    for (const auto &w : writes) {
        SCOPED_TRACE(w.name);
        state = reload::beginLoad(DATABASE);
        stageFirstDiskette();
        ASSERT_TRUE(state.staged);
        const QList<reload::ListedDeclaration> before = reload::listDeclarations(DATABASE);
        ASSERT_EQ(before.size(), 1);
        // Taken as text before the write, because it is later compared with what the table holds
        // afterwards.
        const QString kept = describe(state.staged->rowsOf(ALFA, before.first().rows));
        w.write();
        EXPECT_FALSE(state.staged->current(DATABASE));
        // The outdated copy is still passed in. The call must notice this by itself and give the
        // same list as the call without a copy.
        EXPECT_EQ(describe(reload::listDeclarations(DATABASE, state.staged.get())),
                  describe(reload::listDeclarations(DATABASE)));
        const QString now = describe(reload::readStagedRows(DATABASE, ALFA, before.first().rows));
        // Makes sure the write really changed the declarant's rows. Without it the next check
        // would also pass if the outdated copy were used. For the emptied table the new text is
        // empty and the kept one is not.
        EXPECT_NE(now, kept);
        EXPECT_EQ(describe(reload::readStagedRows(DATABASE, ALFA, before.first().rows,
                                                  state.staged.get())),
                  now);
    }
}

// Loads write other tables only: the copy serves one declaration after another, and what it
// loads is what the table would load.
TEST_F(StagedCopy, ServesLoadAfterLoad)
{
    state = reload::beginLoad(DATABASE);
    reload::RICARICA(
        DATABASE,
        writeFile({cover(ALFA, QStringLiteral("ALFA SPA")),
                   certification(QLatin1Char('G'), ALFA, 1, GAMMA, QStringLiteral("10,00")),
                   cover(BETA, QStringLiteral("BETA SRL")),
                   certification(QLatin1Char('G'), BETA, 1, GAMMA, QStringLiteral("20,00"))},
                  QStringLiteral("MOD77007.001")),
        state, true);
    const QList<reload::ListedDeclaration> listed =
        reload::listDeclarations(DATABASE, state.staged.get());
    ASSERT_EQ(listed.size(), 2);
    int code = 1;
    for (const reload::ListedDeclaration &d : listed) {
        reload::LoadContext context;
        // The load is handed the copy itself and not only the stretch, so both declarations are
        // served from one intake.
        context.intake = state.staged;
        // Gives the companies 001 and 002 in list order. ALFA's code sorts before BETA's, so BETA
        // SRL is expected under 002 below.
        context.CODAZICARICO = QStringLiteral("%1").arg(code++, 3, 10, QLatin1Char('0'));
        context.CFDCARICO = reload::lineFiscalCode(d.line);
        context.listLine = d.line;
        context.rows = d.rows;
        reload::RICARICAMOD770(DATABASE, context);
        EXPECT_EQ(context.SWCARICATO, 1);
        // Checked after each load: if a load wrote the staging table, the copy would be out of
        // date for the next declaration.
        EXPECT_TRUE(state.staged->current(DATABASE));
    }
    // Each payee's two rows of amounts make two certifications.
    EXPECT_EQ(DATABASE.scalar(QStringLiteral("SELECT count(*) FROM QUADROLDIP1")).toInt(), 4);
    EXPECT_EQ(DATABASE
                  .scalar(QStringLiteral("SELECT FR_3 FROM FRONTESPIZIO WHERE CODAZI = ?"),
                          {QStringLiteral("002")})
                  .toString()
                  .trimmed(),
              QStringLiteral("BETA SRL"));
}

// No copy is kept where it could outlive the rows it tells of: inside a caller's transaction,
// which may yet roll back, and for rows staged on their own.
TEST_F(StagedCopy, NoneIsKeptWhereTheRowsMayNotLast)
{
    const QString path =
        writeFile({cover(ALFA, QStringLiteral("ALFA SPA"))}, QStringLiteral("MOD77007.001"));
    state = reload::beginLoad(DATABASE);
    {
        // The transaction is opened by the caller and is still open when RICARICA returns, so the
        // intake cannot know whether its rows will stay.
        db::Transaction outer(DATABASE);
        reload::RICARICA(DATABASE, path, state, true);
        EXPECT_FALSE(state.staged);
    }
    // The same file and state outside a transaction do leave a copy. This shows that the open
    // transaction was the reason for having none, and it gives the next step a copy to drop.
    reload::RICARICA(DATABASE, path, state, true);
    ASSERT_TRUE(state.staged);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    db::Transaction transaction(DATABASE);
    // Called directly instead of through RICARICA. The copy from the previous intake no longer
    // tells of the whole table and must go, even though this transaction is committed.
    reload::stageRecords(DATABASE, f.readAll(), state);
    transaction.commit();
    EXPECT_FALSE(state.staged);
}

} // namespace
