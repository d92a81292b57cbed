#pragma once

// The state that txsend's record builders, record engine, file writers and window share instead
// of parameters. It keeps its values between runs; every run sets what it relies on first.

#include "left_out.h"
#include "shared_fiscal_codes.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

// Record engine.
extern QString TIPORECORD;                 // "B", "E", "F", "G" or "H": the records being built
extern QString QUADRO;                     // quadro letters of the fields being written
extern double PROGRESSIVOMODULO;           // module number of the record under construction
extern QString RECORDCORRENTE;             // header and slots of the record under construction
extern int NCAMPI;                         // one more than the slots in RECORDCORRENTE
extern QString CAMPOCOMPOSTO;              // field code followed by the upper-cased value
extern int SWPROTOCOLLO;                   // not 0: position 29 of every header holds "A"
extern int SWSENZACFP;                     // not 0: no payee fiscal code in the G/H header
extern QString CFDCORRENTE;                // declarant of the declaration being generated
extern QString CODAZICORRENTE;             // its company code
extern QString CFPCORRENTE;                // payee of the current G or H module
extern int NAZIENDA;                       // position of the declaration in the run, from 0
extern double NSERVIZIO;                   // rows staged so far for the current declaration
extern std::vector<double> NRECORDAZIENDA; // records staged per declaration of the run
extern QStringList MODULIAZIENDA;          // part flags per declaration: B, G, H, E, F

// Value writers and amounts.
extern QString VALORECAMPO;
extern double VALOREAPPOGGIO;
extern QString TESTOAPPOGGIO;
extern double MODULOQUADRO;
extern QString CFSPRECEDENTE;
extern int SWNONTRONCATI;  // 1: amounts with their decimals
extern int SWESPORTAZIONE; // 1: files made for export, not for sending
extern int SWGENERATO;     // 1 once a record builder ran in the current run
extern int SWGRUPPO[4];    // surcharge groups of quadro DD with an amount written
// The text of the last amount CALCIMPORTI found wider than its field; empty when it fitted. The
// writer it is handed to takes it, and names the field in DICHIARAZIONIESCLUSE when it writes it.
extern QString IMPORTOECCEDENTE;

// The window's caption, the title of the builders' error messages.
extern QString CAPTIONSUPMAGNE;
// The certifications the run could not put into the file, one line each (declaration, kind,
// payee, reason), for the message after the run and the printed summary.
extern QStringList CERTIFICATIESCLUSI;
// The declarations the run left out whole because an amount does not fit its field: one line per
// amount (declaration, kind, payee, field code, amount), for the same message and summary.
extern QStringList DICHIARAZIONIESCLUSE;
// The declarations the run left out whole because it wrote another declaration of their fiscal
// code (a file carries one declaration for each declarant): one line each (company code, fiscal
// code, the company code written), for the same message and summary.
extern QStringList DICHIARAZIONISTESSOCF;
// The cover pages of the fiscal codes of DICHIARAZIONISTESSOCF, for the merge the message and the
// summary advise.
extern QList<SharedFiscalCode> FRONTESPIZISTESSOCF;
// The declarations whose record B announces a number of payees other than the modules of records G
// or H the run wrote for them: one line per counter (declaration, kind, the two numbers), for the
// printed summary. The records stay as written; the office recounts on the cover page.
extern QStringList CONTATORIDIFFORMI;
// The payees of the declarations written whose module of records G holds several certifications,
// a later one with figures the file carries from the first alone: one line each (declaration,
// payee, the figures not carried), for the run's box and the printed summary. The records stay as
// written; the office makes the certifications one.
extern QStringList PERCIPIENTIRIPETUTI;
// The same lines for the declaration whose records G were written last, gathered by the writer as
// it writes them; PERCIPIENTIRIPETUTI takes them when the declaration goes into a file.
extern QStringList PERCIPIENTIRIPETUTIDICHIARAZIONE;
// The declarations of the run that no file holds because nothing of them was staged (a cover page
// deleted or merged while the list stood, or no data for the parts chosen): the declaration's code
// and fiscal code, then why, for the run's box and the printed summary.
extern QStringList DICHIARAZIONINONSCRITTE;
// The declarations of the run the reload loaded as copies of another that stands (wherever it
// stands now): each line the copy's code and fiscal code, then leftout::copyOfReason. A file never
// carries a copy beside its original.
extern QStringList DICHIARAZIONICOPIA;
// What the run's files carry more than once, read from the records written: for the run's box and
// the printed summary (leftout::filedTwiceLine). The files stay as written.
extern QList<leftout::FiledTwice> CERTIFICATIDUEVOLTE;
// By position in the run: the declaration was left out for an amount too wide, for a fiscal code
// the run wrote with another declaration or for having nothing to write, and has no staged rows.
extern std::vector<bool> AZIENDAESCLUSA;

// Records A and Z and the file writers.
extern QString RECORDA;
extern QString RECORDZ;
extern double NRECORDB, NRECORDE, NRECORDF, NRECORDG, NRECORDH;
extern QString TIPOFORNITORE;
extern QString DIRDESTINAZIONE; // target folder, upper case, ending in "\"
extern QString NOMEFILEBASE;    // "MOD77007"
extern int SWNUMERAZIONEESAURITA;
extern double MAXRECORD;
extern double NUMEROFILECORRENTE;
extern double NUMEROFILELIBERO;
extern double PRIMOFILELIBERO;
extern QStringList NOMEFILEAZIENDA; // the declaration's file, in the order of the hidden list
extern QStringList LIST3;           // the hidden sorted list of the file writer
extern QString NOMEFILECORRENTE;    // the file whose block the summary is printing

// Puts every variable back as it is when txsend starts.
void resetTelematicState();

// The file stem: "MOD770" followed by the last two digits of the year.
QString fileStem();

// The software producer's fiscal code of positions 74-89 of the records: 11 characters followed
// by five blanks, from the setting CODICEFISCALEPRODUTTORE.
QString producerTaxCode();
// True while the setting is missing, empty or still the default that set-up writes.
bool producerTaxCodeIsDefault();
// While held (a staging run), the setting is read once and its code kept.
void holdProducerTaxCode(bool hold);
inline constexpr const char *PRODUCER_SETTING = "CODICEFISCALEPRODUTTORE";
inline constexpr const char *PRODUCER_DEFAULT = "00000000000";
