#pragma once

// The work over a whole declaration that reaches beyond its cover page: moving the declarant to
// another fiscal code, deleting the declaration with everything under it, and recounting the
// certifications of page 3.
//
// A declaration's rows: its own section rows and certifications carry its CODAZI and CFD with
// CFS equal to CFD, its employee payees its CODAZI. Its withholding agents are the ANAGSOSTITUTI
// rows whose ASOST_10 is its CODAZI; an agent's section rows and certifications carry the agent's
// CODAZI, the declarant's CFD and the agent's CFS, its employee payees the agent's CODAZI.
//
// The database cascades run in one transaction each: a failure half-way throws (db::DbError for
// the engine's errors) and leaves the database exactly as it was. Every value reaches the
// database as a bound parameter, so a fiscal code kept although formally wrong (a quote in it)
// is only ever a value.
//
// The window side (the questions, the frame of the new fiscal code, the messages, the boxes of
// page 3) is here too, so that the cover-page window only has to call it; those procedures catch
// every error and report it, nothing crosses the event loop.

#include "db/database.h"
#include "row_choice.h"

#include <QFrame>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>
#include <stdexcept>

class EntryBox;
class QLabel;
class QPushButton;

namespace cover {

// ---- keys ---------------------------------------------------------------------------------

// The stored form of a company code: "000" + the trimmed code, its last three characters.
QString companyKey(const QString &code);
// The stored form of a fiscal code: trimmed, padded with blanks and cut to 16 characters.
QString fiscalKey(const QString &code);

// A line of the declarations' list: company code in columns 1-3, fiscal code in 5-20.
struct ListLineKey
{
    QString codazi;
    QString cfd;
};
ListLineKey listLineKey(const QString &line);

// ---- database cascades (no window, no message) ----------------------------------------------

// The agents (company code, fiscal code) that would follow a change of the declaration
// (codazi, oldCfd) to another fiscal code, in order: those the company presents under the
// declarant's own fiscal code (as the file's module key compares it: trimmed, case ignored),
// whose rows the file carries among the declarant's own.
QList<QPair<QString, QString>> followingAgents(db::Database &database, const QString &codazi,
                                               const QString &oldCfd);

// Moves the declaration (codazi, oldCfd) to newCfd: its cover page gets it in CFD, and so does
// every row it holds under the old code (declaration_rows.h); its own rows with CFS = oldCfd get
// it in CFS as well. Its own rows under another CFS keep the old code, where its runs name them;
// while another cover page of the old code stands, the rows of neither declaration stay with that
// code. An agent it presents under its own fiscal code (followingAgents) takes the new code in its
// registry row and its rows' CFS, as its own rows do, but one whose company code is in `staying`:
// a company presented here may file its own return, or bear the declarant's code only through a
// slip; it keeps its code as an agent of any other code does, its rows taking the new CFD. Other
// registry rows and the payees are untouched. The payee counters and section ST marks of the
// company's cover pages are set from the rows they then reach, in the same transaction. A new code
// that an agent the declaration presents bears (presentedAgentRefusal) throws CodeChangeRefused,
// and so does a staying agent under the declarant's own company code, whose rows are the
// declarant's; nothing changed.
// `shown`, where given, is the following agents the clerk answered over: read again inside the
// transaction, where they differ, or the declaration (codazi, oldCfd) is no longer there (another
// program deleted it or changed its code), StaleChange is thrown, nothing changed.
// Keys are taken in their stored form (companyKey, fiscalKey). Throws on failure, having changed
// nothing (a duplicate key, when rows already stand under the new code, is error 3022).
// `chosen`, where given, is the clerk's choice over the rows codeChangeChoice met: read again
// inside the transaction, where it differs StaleChange is thrown, nothing changed; else the rows
// the clerk unticked are deleted wherever they stand before the declaration moves, and the other
// declarations that lost rows count what they hold.
void CAMBIACF(db::Database &database, const QString &codazi, const QString &oldCfd,
              const QString &newCfd, const QStringList &staying = {},
              const std::optional<QList<QPair<QString, QString>>> &shown = std::nullopt,
              const rowchoice::Choice *chosen = nullptr);

// The rows to which the change of the declaration (codazi, oldCfd) to newCfd gives the new code as
// the code that certifies them in the file (its own, and those of the agents that follow it but
// the company codes in `staying`), beside the rows of the same keys that the new code certifies
// already elsewhere in the archive (the own rows of a declaration of that code, an agent of that
// code another declaration presents): a slip corrected, or a code typed that another company
// bears, would file one payee's certification, fee or section ST line twice under one code. The
// clerk chooses row by row before anything changes. Reads only.
rowchoice::Choice codeChangeChoice(db::Database &database, const QString &codazi,
                                   const QString &oldCfd, const QString &newCfd,
                                   const QStringList &staying);

// Whether the cover page (codazi, cfd) stands.
bool declarationExists(db::Database &database, const QString &codazi, const QString &cfd);
// The words of a declaration that is no longer as the list showed it when the clerk chose it.
QString declarationGoneText(const QString &codazi, const QString &cfd);

// Why the declaration of company code `codazi`, of fiscal code `oldCfd` now, may not take the
// fiscal code `newCfd`, as the frame's box says it, with the box's icon; no text where it may.
// Another cover page of the company code or another declaration already bearing the code; or an
// agent the declaration presents bearing it (trimmed, case ignored, as the file's module key reads
// it), but an agent of the declaration's own fiscal code of now, which takes the new code with it.
// Such an agent's rows would be filed among the declarant's own, and a change back would take the
// agent along as the declarant's own, its code lost: a slip of the clerk's, corrected, must leave
// every agent as it was.
struct CodeRefusal
{
    QString text;
    int icon = 0;
};
CodeRefusal codeChangeRefusal(db::Database &database, const QString &codazi, const QString &oldCfd,
                              const QString &newCfd);
// The last of those refusals alone, which CAMBIACF keeps too: the text, empty where the change
// may go on.
QString presentedAgentRefusal(db::Database &database, const QString &codazi, const QString &oldCfd,
                              const QString &newCfd);

// A change of fiscal code CAMBIACF refused, having changed nothing; text() is the box's.
class CodeChangeRefused : public std::runtime_error
{
public:
    explicit CodeChangeRefused(const QString &text) : std::runtime_error(text.toStdString()) {}
    QString text() const { return QString::fromStdString(what()); }
};
// A change refused because the declaration or its following agents are no longer as the clerk
// saw them.
class StaleChange : public CodeChangeRefused
{
public:
    using CodeChangeRefused::CodeChangeRefused;
};

// Deletes the declaration (codazi, cfd): every certification, section ST and SX row it holds
// (declaration_rows.h: while another cover page of its fiscal code stands, the rows under that
// code of neither declaration stay with the code); its employee payees and those of each
// attached agent, the agents themselves, and last its cover page. Self-employed payees stay, and
// so do an agent's company code's payees and own rows where the code has a cover page of its own.
// False, with nothing deleted, when the cover page does not exist. Throws on failure, having
// deleted nothing.
bool deleteDeclaration(db::Database &database, const QString &codazi, const QString &cfd);

// The two counter families of page 3.
enum CounterFamily : int { EmployeeCertifications = 0, SelfEmploymentCertifications = 1 };

// The family's count of payees for the declaration (codazi, cfd) as every program counts it: the
// modules the telematic writer opens for them (payee_counts.h).
int countCertifications(db::Database &database, CounterFamily family, const QString &codazi,
                        const QString &cfd);

// The boxes of page 3 that receive each family's count: Text1(43), Text1(64), Text1(71) for the
// employee family, Text1(44), Text1(65), Text1(73) for the self-employment family.
inline constexpr std::array<std::array<int, 3>, 2> COUNTER_BOXES{{{43, 64, 71}, {44, 65, 73}}};

// ---- window side --------------------------------------------------------------------------

// The text of an error that stopped a cascade, for the messages below.
QString cascadeErrorText(const std::exception &error);

// The click of Cmdcancella on the chosen line of List1: asks twice, deletes the declaration on
// DATABASE, calls listaDichiarazioni (the window's LISTADICHIARAZIONI) and confirms with
// "Cancellazione effettuata". No line chosen: "Nessuna dichiarazione selezionata per la
// cancellazione". Either question answered No: SWVARIAZ = 0, nothing deleted. A declaration that
// is no longer there, when chosen or when the answers come (another program deleted it or changed
// its code meanwhile): nothing deleted, the list rebuilt and a box that says so
// (declarationGoneText). A failure: a critical message, nothing deleted, the list left as it was.
// Messages are titled `title` (the window's caption). RISPOSTA holds the last answer. True when the
// declaration was deleted.
bool confirmDeclarationDeletion(const QString &listLine, const QString &title,
                                const std::function<void()> &listaDichiarazioni);

// What the recount needs of page 3.
struct CounterPage
{
    // The caption of the label that names the family: testate4(28) for the employee family,
    // testate4(27) for the self-employment family.
    std::function<QString(CounterFamily family)> caption;
    // Puts a count into the box Text1(box).
    std::function<void(int box, const QString &text)> setBox;
    // Shows or hides Label3 ("Attendere...prego Ricalcolo n.certificazioni"), repainted at once.
    std::function<void(bool visible)> showProgress;
};

// The click of CMDCALCCERTIF(family) for the declaration (codazi, cfd) on screen: asks
// "Ricalcolo del campo ...", and on Yes sets SWVARIAZ = 1 and writes the count as plain digits
// into the family's three boxes (COUNTER_BOXES). Nothing is stored: the page's store writes the
// boxes. Anything but Yes changes nothing. A failure: a critical message, boxes and SWVARIAZ
// as they were. True when the boxes were written.
bool confirmCertificationRecount(CounterFamily family, const QString &codazi, const QString &cfd,
                                 const QString &title, const CounterPage &page);

// The frame of the change of fiscal code (FrameCambiaCf), to be placed inside FrmSelezione; it
// places itself at 6720, 660 twips and starts hidden. Its controls carry their names: Label2_16,
// Label2_7, Label2_14, Label2_11, Label2_12, Text2, Label2_13, Label2_15, CmdAnnullaCF,
// CmdConfermaCF. Messages are titled with the caption of the window it sits in.
//
// Its confirmation checks the new code, then asks "Proseguo ???" naming the agents that would take
// the new code with the declaration (followingAgents, with their registry names) and, on Yes, asks
// of each a Yes/No box, Yes (the default) to follow, No to keep its own code; the closing box
// names those that followed and those that kept their code. A declaration no longer as the list
// showed it, when the clerk confirms or when the answers come, or following agents that changed
// meanwhile: nothing changes, the list is rebuilt and a box says so.
//
// The window connects:
// - opened(): disable Cmdcancella, CmdCambia, List1 and Option2(0) to Option2(2);
// - declarationChanged(): the change is done, or the declaration was found no longer as the list
//   showed it; run LISTADICHIARAZIONI;
// - closed(): back to the list; enable those controls again. It comes just before the frame hides,
//   so that the list is there to take the focus from it.
class FrameCambiaCf : public QFrame
{
    Q_OBJECT

public:
    explicit FrameCambiaCf(QWidget *parent = nullptr);

    // The click of CmdCambia on the chosen line of List1: the banner line does nothing, no line
    // gives "Nessuna dichiarazione selezionata per il cambio codice fiscale"; otherwise the frame
    // opens on the line's declaration with Text2 empty and focused. True when it opened.
    bool openFor(const QString &listLine);

    // The declaration being changed (columns 1-3 and 5-20 of the chosen line), the whole line,
    // and the new code of the last confirmation (stored form).
    QString CODAZIATTUALE() const { return codaziAttuale; }
    QString CFDATTUALE() const { return cfdAttuale; }
    QString RIGASEL() const { return rigaSel; }
    QString NUOVOCF() const { return nuovoCf; }

    EntryBox *Text2() const { return text2; }
    QPushButton *CmdConfermaCF() const { return cmdConferma; }
    QPushButton *CmdAnnullaCF() const { return cmdAnnulla; }
    // Whether Text2 is marked black on yellow by a failed check.
    bool text2Marked() const;

signals:
    void opened();
    void declarationChanged();
    void closed();

private:
    void CmdConfermaCF_Click();
    void CmdAnnullaCF_Click();
    // Marks Text2 and gives it the focus: the check failed, the frame stays open.
    void markText2();
    void unmarkText2();
    // Checks of the new code in their order; false when one refused it (already reported).
    bool newCodeAccepted();
    // The declaration is no longer as the list showed it: the list is rebuilt and a box says why
    // nothing changed.
    void reportStale(const QString &why);
    int message(const QString &text, int style);

    QString codaziAttuale, cfdAttuale, rigaSel, nuovoCf;
    EntryBox *text2 = nullptr;
    QPushButton *cmdConferma = nullptr;
    QPushButton *cmdAnnulla = nullptr;
    QLabel *label2_16 = nullptr;
    QLabel *label2_7 = nullptr;
    QLabel *label2_11 = nullptr;
    QLabel *label2_15 = nullptr;
};

} // namespace cover
