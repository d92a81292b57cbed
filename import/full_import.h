#pragma once

// The full import of the payroll export files: seven steps in a fixed order, each reading its
// files from the archive folder, all of them inside one transaction, so that a fault anywhere
// leaves the database as it was and the export files in place.

#include "declaration_rows.h"
#include "employee_certifications.h"
#include "export_brought.h"
#include "export_reader.h"

#include "db/database.h"

#include <QMap>
#include <QStringList>
#include <array>
#include <memory>

namespace payroll {

enum class StepStatus {
    ToDo,    // not reached yet
    Missing, // its export file is not in the archive folder
    Empty,   // the file held nothing to store
    Done,    // at least one row stored
};

inline constexpr int STEP_COUNT = 7;

// How the run tells the window what it does.
class ImportListener
{
public:
    virtual ~ImportListener() = default;
    // The step found its files and begins reading them.
    virtual void stepStarted(int /*step*/) {}
    virtual void stepFinished(int /*step*/, StepStatus /*status*/) {}
};

class FullImport
{
public:
    FullImport(db::Database &database, const QString &folder);
    ~FullImport();

    // The cover pages' file is the sign that the payroll program has exported.
    bool hasCoverPages() const;
    // What is wrong with the set of files as a whole (names that clash by case, records cut
    // short, employee certification files that do not match, fields that cannot be read, records
    // of companies FRONTE.T07 does not carry, company codes held by another fiscal code); empty
    // when the set can be imported. Nothing is written; the records read stay converted for run().
    QStringList problems() const;
    // The files the run reads that are missing or not regular files, in the order of the steps:
    // the cover-page step empties the imported declarations, and their steps will not refill them.
    QStringList missingFiles() const;

    // Looks at the files again as they stand now, which the payroll program may have written
    // again while the user was asked, and checks them again whole, as problems() does; a file
    // that came or went since the import was prepared refuses the run. Then runs the seven steps
    // in one transaction on what this check read, sets the section flags and recounts both
    // counter families of every cover page of FRONTE.T07 from the rows stored, and of every other
    // declaration that holds certifications of a self-employed payee the run registered. Throws
    // ExportError or db::DbError on a fault, after the transaction has been rolled back. Where a
    // declaration the export adds finds the fiscal code of an agent it brings presented by its
    // company code under another code, with rows of the keys the export brings, the clerk ticks
    // which rows stay first (setChoiceAsk; with none every row stays): an unticked row held goes,
    // an unticked export record is not imported, and the agent's rows of its own code that the
    // records of a key would replace (listed held beside them) stay where the clerk unticks
    // every record of that key. A stop changes nothing and the run returns
    // false; so does a change of those rows by another program while the clerk chose (changed()
    // names it).
    bool run(ImportListener &listener);
    void setChoiceAsk(declrows::ChoiceAsk ask) { choiceAsk = std::move(ask); }
    // The rows of one key met in the last run, as the clerk left them.
    const rowchoice::Choice &choice() const { return chosen; }
    const QStringList &changed() const { return changedRows; }
    // The payees the last run left with two or more certifications in one declaration whose
    // later ones hold amounts the file does not carry (once_per_payee.h), as lines.
    const QStringList &oncePerPayee() const { return repeatedPayees; }
    // What the export brings, by company code, declarant and agent fiscal code: gathered once
    // for the run from the records it read, and released with them when the run ends.
    const ExportBrought &exportBrought();
    StepStatus status(int step) const { return statuses[step]; }

    // Deletes the export files found when the run began, and only those, when every file the run
    // read still holds what it read. When one was written again since, none is deleted (the set
    // stays whole for another import) and `changed` gets the names of those written again.
    // Returns the names of any that could not be deleted.
    QStringList deleteFiles(QStringList *changed = nullptr);

    // The steps, in the order of the run.
    void ACQFRONTESPIZIO();
    void ACQSOSTITUTI();
    void ACQANAGPERC();
    void ACQANAGPARC();
    void ACQLAVDIP();
    void ACQLAVAUT();
    void ACQQUADST();

private:
    // A file as the run read it: its bytes' length and the hash of its records.
    struct ReadFile
    {
        const ExportLayout *layout;
        QString path;
        qint64 size;
        std::size_t hash;
    };
    // Each file the run reads with the records read of it, in the order of the check.
    struct Read
    {
        const ExportFile *file;
        ExportRecords *kept;
    };
    std::array<Read, 10> readFiles() const;
    // The export files of the archive folder, in deletion order.
    QStringList presentFiles() const;
    bool stillAsRead(const ReadFile &read) const;
    bool beginStep(int step, bool present);
    void endStep(int step);
    // Deletes what the export brings again of a stored declaration. `exported`: the company codes
    // of the agents that SOSTITUT.T07 presents by its company code.
    void deleteDeclaration(const QString &codazi, const QString &cfd, const QStringList &exported);
    // Deletes the certifications and section ST lines under the fiscal code `cfd` of the company
    // codes given (the declarant's, its agents'), whatever CFS they carry.
    void deleteCompanyRows(const QStringList &companyCodes, const QString &cfd);
    // Deletes, of the rows under the fiscal code `cfd` of the company codes given (agents the
    // export presents by a declaration that did not present them), those of a key the export
    // brings again for the same agent fiscal code.
    void deleteBroughtAgain(const QStringList &companyCodes, const QString &cfd);
    // The rows of one key that a declaration the export adds meets under another code of an
    // agent's fiscal code. Reads only.
    rowchoice::Choice findChoice();
    template <typename Fn> void forEachCoverPage(Fn fn);
    // The records of a file as the last check read them, read now when it has not.
    const ExportRecords &recordsOf(ExportRecords &kept, const ExportFile &file);
    // Adds or overwrites a registry row for each record; the keys of the rows it added go into
    // `added` when given.
    void storeRegistry(const ExportLayout &layout, ExportRecords &kept, const ExportFile &file,
                       bool needsCode, QStringList *added = nullptr);

    db::Database database;
    QString folder;
    ExportFile fronte, sostitut, anagperc, anagparc, parcelle, quadst;
    std::unique_ptr<EmployeeCertificationFiles> certifications;
    QStringList found;    // export files present when the run began, in deletion order
    QList<ReadFile> read; // the files the last run stored, as it read them
    // Every record the last check read, converted, for the run to store without reading it again.
    mutable ExportRecords keptFronte{FRONTE}, keptSostitut{SOSTITUT}, keptAnagperc{ANAGPERC},
        keptAnagparc{ANAGPARC}, keptParcelle{PARCELLE}, keptQuadst{QUADST};
    mutable std::array<ExportRecords, 4> keptCertifications{
        ExportRecords(QUADIP1), ExportRecords(QUADIP2), ExportRecords(QUADIP3),
        ExportRecords(QUADIP4)};
    // The self-employed payees the last run added to the shared registry.
    QStringList registeredFeePayees;
    // The agents the last run registered or moved to another presenting company code: the code
    // that presented each before (empty for a new agent) and the one that does now.
    QList<QPair<QString, QString>> movedAgents;
    StepStatus statuses[STEP_COUNT];
    ImportListener *listener = nullptr;
    declrows::ChoiceAsk choiceAsk;
    rowchoice::Choice chosen;
    QStringList changedRows;
    QStringList repeatedPayees;
    // The groups of `chosen` by the company code of the declaration that meets them.
    QHash<QString, QList<int>> presentingOf;
    // The export records the clerk unticked, by the table they go to.
    QHash<QString, QSet<qint64>> skipped;
    ExportBrought brought;
    bool broughtGathered = false;
};

// Every heir of the employee payee registry (PERC_11 "E") marks the payee it names in PERC_13,
// in its own company, as deceased (PERC_11 "X").
void markDeceasedPayees(db::Database &database);

// The question asked before a run that lacks some of its files, naming each with what it holds.
QString missingFilesQuestion(const QString &folder, const QStringList &missing);

// The seven steps' row captions, as the window shows them (each begins with a blank).
extern const char *const STEP_CAPTIONS[STEP_COUNT];

// Deletion order of the eleven export files.
extern const char *const EXPORT_FILES[11];

} // namespace payroll
