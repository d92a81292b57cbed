#pragma once

// What a run could not take of a declaration, told in the same words by the telematic run (its
// box and its printed summary), the declaration print and the reconciliation print: why each row
// is left out, the headings over the rows, and for each kind of row the step the office can take
// about it. A step names a program by its item of the main menu, never a box that a window keeps
// disabled, so that the office can follow it as read.

#include "shared_fiscal_codes.h"

#include <QString>
#include <QStringList>

namespace leftout {

// The items of the main menu that the steps name, in quotes, as the menu shows them.
QStringList menuItems();

// Why a certification is left out.
inline constexpr const char *ORPHAN_HEIR = "erede senza percettore deceduto";
inline constexpr const char *HEIR_WITHOUT_DECEASED_CODE =
    "erede senza codice fiscale del percettore deceduto";
inline constexpr const char *NO_TYPE = "tipo percettore mancante";
inline constexpr const char *NO_PAYEE = "percettore non in anagrafica";
inline constexpr const char *INCOMPLETE = "certificazione incompleta";
inline constexpr const char *MISSING = "certificazione non trovata";

// How a left-out line names the company whose row it is, where that is not the declaration's own
// (an agent's company code): ahead of the reason, so that a step in a company's registry is taken
// in the right one.
QString companyLead(const QString &codazi);

// Why a row under the declaration's fiscal code is in no owner's walk: its CFS is neither the
// declarant's (a row under the declarant's company code) nor that of the agent whose company code
// it carries (`ofAgent`; the line names that code), as a row left under an agent's fiscal code of
// before its correction is.
QString otherCfsReason(const QString &cfs, bool ofAgent);
// Why an agent's row is left out when another declaration, `presenter`, presents the agent.
QString presentedElsewhereReason(const QString &cfs, const QString &presenter);
// Why a row is left out whose company code neither an agent of the registry nor a cover page
// holds, as an agent's once its row went with the declaration that presented it (the line names
// the company code).
QString unregisteredReason(const QString &cfs);
// Why a row is left out whose company code has a cover page of its own under another fiscal
// code, `cfd`, and no agent row (the line names the company code).
QString otherDeclarationReason(const QString &cfs, const QString &cfd);
// Why a row of the declarant or of one of its agents is left out that stands under a fiscal code
// no cover page has, `cfd`, as the declarant's own rows under another CFS that a change of its
// fiscal code leaves under the code of before.
QString oldDeclarantReason(const QString &cfd, const QString &cfs);
// An heir's reason, naming the deceased payee its registry row points to, so that the office
// knows which payee to add; an heir that points to none has a reason of its own.
QString orphanHeirReason(const QString &deceased);

// The kinds of rows a run leaves out, each with its own step.
enum class Kind {
    NoPayee,             // an employee payee missing from its registry
    NoSelfEmployedPayee, // a self-employed payee missing from its registry
    NoType,              // an employee payee without a type
    OrphanHeir,          // an heir whose deceased payee is not in the registry
    HeirWithoutDeceased, // an heir whose registry row names no deceased payee
    Incomplete,          // an employee certification that lacks one of its four rows
    Missing,             // a certification gone while the run wrote it
    OtherCfs,            // under a fiscal code that is neither the declarant's nor the agent's
    PresentedElsewhere,  // of an agent that another declaration presents
    Unregistered,        // under a company code that no agent and no declaration holds
    OtherDeclaration,    // under the company code of a declaration of another fiscal code
    OldDeclarant,        // under a fiscal code that no cover page has
};

// The kind of a left-out line (as worklistsql::leftOutLine builds it).
Kind kindOf(const QString &line);
// Whether a left-out line names a section ST line rather than a certification.
bool sectionStLine(const QString &line);
// Left-out lines parted by what they name, each part in the order given: certifications are
// listed under one heading, section ST lines under another.
struct Parted
{
    QStringList certifications, stLines;
};
Parted parted(const QStringList &lines);

// What the run does with the rows it takes, which the words follow.
enum class Run {
    Send,  // the telematic run puts them in the file
    Print, // the declaration print prints them
    Total, // the reconciliation print totals them
};

// The heading over the left-out certifications or section ST lines of a run's box.
QString heading(Run run, bool sectionSt);

// What to do, one paragraph for each kind of row among `lines` and for the declarations left out
// for an amount too wide (`tooWide`) when there are any, in a fixed order: the imports first, as
// they replace what was typed by hand in the other steps.
QStringList advice(Run run, const QStringList &lines, bool tooWide = false);

// The text of the box that ends a run which left something out: the declarations left out for an
// amount too wide, the certifications and the section ST lines, each under its heading (the
// telematic run's first twenty of each, as its summary prints them all), then what to do about
// them. Empty when nothing was left out.
QString boxText(Run run, const QStringList &lines, const QStringList &tooWide = {});

// A payee or a section ST period the run's files carry more than once, as the records written
// show it (records of the files, never what the archive holds).
struct FiledTwice
{
    enum class Finding {
        // The same figures twice under one certifying code: one certification filed twice, or two
        // payments of equal amounts that are both real.
        Same,
        // The same figures under two certifying codes: a code corrected, a merger year (the
        // absorbed company's rows merged into the absorbing declaration and reported by its agent
        // of the absorbed company's code too), or a copy merged into another declaration beside
        // its original brought back; or two withholding agents who truly paid alike, which only
        // the office can tell.
        TwoCodes,
        // Figures that differ, under one certifying code in two places: two certifications.
        Differ,
    };
    Finding finding = Finding::Same;
    QString kind; // "Lav.Dip.", "Lav.Aut.", "Quadro ST"
    QString item; // the payee's fiscal code, the period
    QString name; // the payee's name as the file carries it; empty for a period
    // The fiscal codes that certify it, trimmed: one, or several; where `oldAndNew`, a
    // declaration's code of before a correction and its new one, in this order.
    QStringList codes;
    bool oldAndNew = false;
    struct Place
    {
        QString declaration; // the company code of the declaration written
        QString company;     // the company code the row stands under
        QString copyOf;      // where the row is a reloaded copy's: its original's company code
        int rows = 1;        // how many of the rows named stand there
    };
    QList<Place> places;
};

// What the telematic run's box tells besides the rows it left out: the declarations it left out
// whole, and whether a printed summary follows the box.
struct SendOutcome
{
    QStringList tooWide;        // an amount too wide for its field
    QStringList sameFiscalCode; // the fiscal code of a declaration the run wrote
    bool summaryPrinted = true; // false: the box is the only place that names the rows
    // The cover pages of the fiscal codes of `sameFiscalCode`, which the merge step names.
    QList<SharedFiscalCode> merges;
    // A declaration with nothing staged, each with its reason (noCoverPageReason,
    // nothingToWriteReason).
    QStringList notWritten;
    // The payees whose later certifications hold figures the file does not carry
    // (once_per_payee.h), one line each.
    QStringList oncePerPayee;
    // A recorded copy whose original stands, each with copyOfReason, or is open, with
    // loadedcopy::openCopyReason.
    QStringList copies = {};
    // What the files carry more than once.
    QList<FiledTwice> twice = {};
};

// Why the telematic run writes a declaration into no file: its cover page went after it was chosen
// (deleted or merged by another program), or it has nothing for the parts chosen.
QString noCoverPageReason();
QString nothingToWriteReason();
// The heading over them in the printed summary.
QString notWrittenSummaryHeading();

// Why the telematic run leaves out a declaration the reload loaded as a copy of another that
// stands, `original` the company code of the declaration holding the original's rows now: the file
// would carry every row of it twice. The copy's and the original's names (their cover pages')
// follow, so that the office knows which is which. The heading over them in the box and in the
// summary.
QString copyOfReason(const QString &original, const QString &copyName = {},
                     const QString &originalName = {});
QString copiesBoxHeading();
QString copiesSummaryHeading();
// The heading over them in the box of the diskette count, which does not count them.
QString copiesCountHeading();
// The step that clears them, told once after their lines.
QString copiesAdvice();

// The line that names it: what was found ("certificato due volte", for fees and section ST lines
// "due compensi ..."/"due righe con gli stessi importi (possono essere due versamenti veri)",
// "stessi importi sotto due codici fiscali (...): controllare", "due certificazioni diverse dello
// stesso percettore: controllare"), the payee by name and fiscal code (or the period), the codes
// that certify it, the declarations and company codes it stands in, and the item of the main menu
// whose program shows the rows.
QString filedTwiceLine(const FiledTwice &twice);
QStringList filedTwiceLines(const QList<FiledTwice> &all);
QString filedTwiceBoxHeading();
QString filedTwiceSummaryHeading();
// What to do, one paragraph for each finding among `all`: look at the rows named, where and with
// the program the line names. None tells to delete a row: two payments of equal amounts may both
// be real, and the file is written as it stands.
QStringList filedTwiceAdvice(const QList<FiledTwice> &all);

// The telematic run's box: the blocks of boxText, the declarations of a fiscal code already in
// the file under a heading of their own. With a summary to follow, each block shows its first
// twenty lines and the summary the rest, and a step whose rows are all among the rest says so;
// without one, no file was written, which the box says first, and it names every row.
QString sendBoxText(const QStringList &lines, const SendOutcome &outcome);

// A declaration the telematic run leaves out because it wrote another declaration of its fiscal
// code, of company code `kept` (the lowest company code among them, whatever the order of
// choice): a file carries one declaration for each declarant's fiscal code. The reason on its
// line, the headings of the box and the summary.
QString sameFiscalCodeReason(const QString &kept);
QString sameFiscalCodeBoxHeading();
QString sameFiscalCodeSummaryHeading();
// The step that clears them, merging the cover pages of each fiscal code into the declarant's own
// with the branch merge: a paragraph on the merge, then one for each fiscal code of `codes`
// naming the absorbing company where the record of the reloaded copies or the names tell it, and
// asking the clerk to choose the head office's where they do not; ahead of them, after a run that
// wrote a reloaded copy, copyWrittenNotice. `afterRun`: told by the telematic run, which is then
// repeated; otherwise told before any run (by an import).
QStringList sameFiscalCodeAdvice(const QList<SharedFiscalCode> &codes, bool afterRun = true);
// A paragraph for each fiscal code of `codes` of which the telematic run wrote a declaration the
// reload loaded beside the others (SharedFiscalCode::written among its copies): the file carries
// the copy's figures in place of the original's, and is to be written again after the merge.
// Empty where the run wrote no copy. The run's box opens with it.
QStringList copyWrittenNotice(const QList<SharedFiscalCode> &codes);
// What an import tells at its end of the cover pages of one fiscal code it leaves standing, in
// the telematic run's words: each fiscal code's declarations, then the merge step. Empty when
// there are none.
QString sharedFiscalCodeNotice(const QList<SharedFiscalCode> &codes);
// What the reload tells at the end of a load of a declaration under the company code `loaded`
// beside cover pages of the same fiscal code (`codes`, those of that fiscal code): the
// declarations of the code, the one loaded marked, then what to do in either case, a copy of a
// declaration already there (delete it with the cover page's program) or a second company of the
// declarant (merge them, in the imports' words). `toldOwn`: the clerk told it is another
// company's declaration, so the merge is the one step and the line loaded is no copy. Empty when
// there are none.
QString reloadedBesideNotice(const QList<SharedFiscalCode> &codes, const QString &loaded,
                             bool toldOwn = false);
// Shows that notice at the end of an import, for the cover pages of the fiscal codes `cfds` (of
// every fiscal code when empty), in a box with the import's caption. A fault reading them leaves
// the notice unsaid: the import is done, and the telematic run names them all the same.
void tellSharedFiscalCodes(const QString &caption, const QStringList &cfds = {});

// A text broken between words into lines of at most `width` characters, the lines after the
// first led by `indent` blanks within that width; a word longer than a line is cut.
QStringList wrapped(const QString &text, int width, int indent);

} // namespace leftout
