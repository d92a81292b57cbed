#pragma once

// An office written to a telematic file by the suite's own writer: the sample payroll export
// imported, completed as a test wants, and every part of its declaration written.

#include "database_access.h"
#include "file_writer.h"
#include "full_import.h"
#include "import_fixture.h"
#include "staging_fixture.h"

#include <QDir>
#include <QFile>

#include <functional>

namespace txtest {

class WrittenOffice : public StagingTest
{
protected:
    // Imports the sample office and writes every part of its declaration to a telematic file;
    // returns the file's path (outside the archive folder).
    QString writeSampleFile(const QString &coverUpdate = {}, const QVariantList &params = {})
    {
        return writeSampleFile([&] {
            if (!coverUpdate.isEmpty())
                DATABASE.execute(coverUpdate, params);
        });
    }

    // The same, with `complete` run on the imported office before the file is written.
    QString writeSampleFile(const std::function<void()> &complete)
    {
        writeSampleExport(office.archive());
        {
            payroll::FullImport import(DATABASE, office.archive());
            EXPECT_TRUE(import.problems().isEmpty());
            payroll::ImportListener quiet;
            import.run(quiet);
        }
        complete();
        return writeFile();
    }

    // Writes every part of the database's one declaration to a telematic file with the same
    // choices each time, under send type 1 unless told; returns the file's path (outside the
    // archive folder).
    QString writeFile(int sendType = 1)
    {
        db::Recordset cover =
            DATABASE.openQuery(QStringLiteral("SELECT CODAZI, CFD FROM FRONTESPIZIO"));
        const QString declaration = cover.text(QStringLiteral("CODAZI")) + QStringLiteral(" ") +
                                    cover.text(QStringLiteral("CFD")).leftJustified(16) +
                                    QStringLiteral(" SOCIETA");
        cover.close();
        return writeDeclarations({declaration}, sendType);
    }

    // Writes every part of the declarations of the list's lines (code, fiscal code, name) to one
    // telematic file, staged in their order as the generation window stages them.
    QString writeDeclarations(const QStringList &declarations, int sendType = 1)
    {
        return writeDeclarations(declarations, PartChoices{true, true, true, true, true, sendType});
    }

    // The same with the parts chosen.
    QString writeDeclarations(const QStringList &declarations, const PartChoices &parts)
    {
        openKeyedTables();
        RSANAFORNMAGNETICO = DATABASE.openTable(QStringLiteral("ANAFORNMAGNETICO"));
        RSANAFORNMAGNETICO.setIndex(QStringLiteral("CHIAVE"));
        stage(parts, declarations);
        const QString folder = office.root() + QStringLiteral("/invii/");
        QDir().mkpath(folder);
        DIRDESTINAZIONE = folder;
        MAXRECORD = 7892;
        NUMEROFILECORRENTE = 1;
        TIPOFORNITORE = QStringLiteral("01");
        FileWriterContext context;
        context.declarations = declarations;
        context.caption = QStringLiteral("txsend");
        office.dialogs.answer(platform::vbOK);
        EXPECT_TRUE(CREAFILEMOD770(context));
        return folder + QStringLiteral("MOD77007.001");
    }

    static QList<QVariantMap> rows(const QString &table) { return rowsOf(DATABASE, table); }

    // Closes the office's year database and opens an empty one in its place.
    void emptyYearDatabase()
    {
        closeTables();
        CHIUDIDATABASE();
        ASSERT_TRUE(QFile::remove(office.yearDatabase()));
        office.openYearDatabase();
    }

    static void closeTables()
    {
        for (db::Recordset *rs : sharedRecordsets())
            try {
                if (!rs->isNothing())
                    rs->close();
            } catch (...) {
            }
    }
};

} // namespace txtest
