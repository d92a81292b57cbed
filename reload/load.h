#pragma once

// Loading one staged declaration into the year database: the driver, the agent codes, the
// cover-page counters and the cover-page loader. A load runs in one transaction: it is stored
// whole or not at all.

#include "db/database.h"
#include "db/recordset.h"
#include "loaded_copies.h"
#include "row_choice.h"
#include "staged_copy.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

namespace reload {

inline const QString NOTHING_LOADED =
    QStringLiteral("Nessun dato della dichiarazione e' stato caricato");
// The reload reads the amounts a file carries: one written by txsend with its amounts truncated
// carries whole euros, and the declaration loaded from it loses the cents it had. The options as
// txsend's window names them.
inline const QString WRITE_UNTRUNCATED =
    QStringLiteral("Un file scritto con \"Importi troncati\" porta gli importi in euro interi: "
                   "un file da ricaricare va scritto con \"Creazione per esportazione\" e "
                   "\"Importi non troncati\".");

struct StagedRows;
struct LoadStatements;

// Where a declarant's staged rows lie, as the declaration list found them: the lowest and
// highest rowid of its rows. The rows are staged in file order, so a declaration's rows are one
// short stretch of the staging table; an empty range stands for the whole table.
struct StagedRange
{
    qint64 first = 0;
    qint64 last = 0;
    bool isEmpty() const { return last < first || last == 0; }
};

// The state of one load, shared by the driver and the loaders.
struct LoadContext
{
    QString CODAZICARICO; // company code given to the declaration, 3 digits
    QString CFDCARICO;    // the declarant's fiscal code, 16 characters
    QString listLine;     // the declaration's line of the list
    StagedRange rows;     // where its staged rows lie, when the list says so
    // The options of the load choice.
    bool Check1 = false; // append section ST lines
    bool Check2 = false; // append employee certifications
    bool Check3 = false; // append self-employment certifications
    bool Check4 = false; // replace an existing cover page

    // The rows being written: company code, declarant and agent (the declarant's own code for
    // its own rows), and the payee just read.
    QString CODAZICORRENTE, CFDCORRENTE, CFSCORRENTE, CFPLETTO;
    QString RECORDLETTO;
    int SWCARICATO = 0;
    double NPERCETTORI = 0;
    // The self-employed payees the load added to the registry, which every company shares.
    QStringList registeredFeePayees;

    // The declarant's staged rows, read once by the load for every loader.
    std::shared_ptr<const StagedRows> staged;
    // What the intake kept of the staging table: the rows are taken from it while the table is
    // unchanged since.
    std::shared_ptr<const StagedCopy> intake;
    // The loaders' prepared statements: a caller that loads one declaration after another keeps
    // them from one load to the next; a load makes them when missing.
    std::shared_ptr<LoadStatements> statements;

    // The progress caption of each step.
    std::function<void(const QString &)> progress;
    // Where the modules of the staged file begin, as the intake marked them: the notice and
    // the refusals name the module a code came from.
    ModuleMarks modules;

    // Messages for the user once the load is stored.
    QStringList notices;
    // The agents the load registered under a company code of its own choosing, one line each
    // for the closing message: the clerk completes their registry rows, and a later import that
    // brings them under their own code finds them there.
    QStringList registeredAgents;
    // The closing box's lines on the agents' codes (agent_codes.h), read before the load is
    // stored.
    QStringList agentNotes;
    // Notices laid out as listings, one entry a line: the codes of the file that named no box
    // and were passed over.
    QStringList listings;
    // The codes of the file that named no box and were passed over (record, code, value).
    QStringList skippedCodes;

    // Where the load asks the clerk about the rows it brings that meet rows the same fiscal code
    // certifies in another declaration (loadChoice); with none every row stays. What was met, as
    // the clerk left it, for the closing box.
    std::function<bool(rowchoice::Choice &)> ask;
    rowchoice::Choice met;
    // The clerk stopped at the row choice: nothing was loaded.
    bool stopped = false;

    // What the window read of the declaration the load goes into, before the clerk's question
    // and row choice: the cover page (CODAZICARICO, CFDCARICO) standing, or CODAZICARICO free for
    // a new one. Another program may meanwhile have changed that cover page's fiscal code, deleted
    // it or given the code to another company: the load then changes nothing and says so.
    enum class Read { Nothing, CoverPage, FreeCode };
    Read read = Read::Nothing;
    // The declaration the file was written from, as the clerk answered the question
    // (loadedcopy::ask) for a new cover page loaded beside others of its fiscal code, or for a
    // cover page the load goes over that is a copy whose original is open: the load records it
    // (a copy of the one named, or a declaration of its own), and where the one named no longer
    // stands so it changes nothing and says so. Unasked (nobody to ask): a new cover page beside
    // others is recorded as a copy whose original is open, which the telematic run leaves out until
    // the clerk tells it; nothing is chosen for him.
    loadedcopy::Answer original;
    // The company codes the question offered (none where none stood), where the window read them:
    // the load checks they are those standing still, as the answer was given about them.
    std::optional<QStringList> offered;
    // The payees of the file's certifications and fees (filePayeesOf), by which the question
    // offered declarations of another fiscal code: the load reads those again by the same.
    QStringList filePayees;
};

// No company code is left for a new agent.
class CodesExhausted : public std::runtime_error
{
public:
    CodesExhausted();
};

// A load that failed and was rolled back: the message for the user.
class LoadFailed : public std::runtime_error
{
public:
    LoadFailed(const QString &title, const QString &text)
        : std::runtime_error(text.toStdString()), title(title), text(text)
    {}
    QString title, text;
};

// Whether no row of any table carries the company code: no cover page, agent registry row or
// payee, and no certification, fee or section row. A code some row still carries names that row's
// company, and whatever took it would inherit the row.
bool companyCodeFree(db::Database &database, const QString &code);
// What carries the company code, in the clerk's words ("frontespizio", "sostituti", "percettori
// lav.dip.", "certificazioni lav.dip.", "certificazioni lav.aut.", "quadro ST", "quadro SX"), each
// once; empty when the code is free.
QStringList companyCodeCarriers(db::Database &database, const QString &code);
// The first code from 001 that no row carries; empty when 001 to 999 are all taken.
QString firstFreeCompanyCode(db::Database &database);

// The payees of the certifications and fees the file carries for the declarant being loaded
// (records G and H, its agents' included), as loadedcopy::filePayees gives them. Reads only.
QStringList filePayeesOf(db::Database &database, const LoadContext &context);

// Runs the loaders in order inside one transaction; a failure rolls everything back and is
// thrown as LoadFailed. Of the parts not ticked to be appended, the rows of each party the file
// carries them for are deleted first (replaced_rows.h), and only those; a load that loaded
// something leaves the cover page's payee counters and section marks saying what the declaration
// then holds.
// With `ask` set, the load first looks whether anything elsewhere in the archive could meet the
// rows it brings (mayMeetElsewhere); where nothing can, it runs once, as without `ask`. Else it
// is first run and rolled back to see which rows it would bring: those that meet, by payee or
// period, rows of another declaration certified by the same fiscal code (loadChoice) are shown to
// the clerk before anything is stored. The load then runs again, reads the meetings again inside
// its transaction (changing nothing where they are no longer those shown) and deletes the rows the
// clerk unticked, wherever they stand.
// Every run checks first, inside its transaction, that the declaration is still as the window read
// it (LoadContext::read): where it is not, nothing is changed and LoadFailed says why.
void RICARICAMOD770(db::Database &database, LoadContext &context);

// The rows a load just wrote (SEQ above `before`, by table) that meet rows of the same key the same
// fiscal code certifies in another declaration: the own rows of a declaration of an agent's code,
// and the rows of the agents of that code (or of the declarant's own) that declarations of another
// fiscal code present. Declarations of the loaded declarant's own fiscal code are not met: a copy
// and its original, or a branch and its head office, meet when they are merged. Reads only.
rowchoice::Choice loadChoice(db::Database &database, const LoadContext &context,
                             const QHash<QString, qint64> &before);

// Whether anything elsewhere in the archive could meet a row the load brings, as loadChoice would
// find it, told from the staged rows and the archive without running the load. For each fiscal
// code that certifies rows of the file (the declarant's, for its own rows and those of agents of
// its own code; each other agent's own): a cover page of that code, other than the one loaded and
// unless it is the declarant's own code, or an agent registry row bearing it (trimmed, case
// ignored) that a declaration of neither that code nor the declarant's presents. It never misses
// what loadChoice finds; it may find what meets nothing (rows of other keys). Reads only.
bool mayMeetElsewhere(db::Database &database, LoadContext &context);

// The agent's company code under the declaration being loaded, found or given (the first free
// one, as companyCodeFree tells it): sets CODAZICORRENTE and CFSCORRENTE; a code given is named in
// registeredAgents. Throws CodesExhausted when 001 to 999 are all taken.
void CERCA_SOSTITUTO(db::Database &database, LoadContext &context, const QString &agentCode);

// Sets the counter or the section mark of the declaration's cover page: "LAUT", "LDIP", "ST",
// "SX"; each into the three fields of its family, one for each send type.
void AGGIORNAFRONTESPIZIO(db::Database &database, const LoadContext &context,
                          const QString &TIPOAGG);

// The section loaders, each on the staged rows of its record type for the declarant.
void RICARICAQUADROST(db::Database &database, LoadContext &context);
void RICARICAQUADROSX(db::Database &database, LoadContext &context);
void RICARICALAVAUT(db::Database &database, LoadContext &context);
void RICARICALAVDIP(db::Database &database, LoadContext &context);

// The cover-page step and its two parts.
void RICARICAFRONTESPIZIO(db::Database &database, LoadContext &context);
void AZZERAFRONTESPIZIO(db::Recordset &cover);
void CARICARECORDB(db::Recordset &cover, const QString &record);

} // namespace reload
