#pragma once

// A payee whose certifications a declaration's telematic file writes into one module of records
// G carries the figures the return holds once per payee (income, withholdings, days, the
// year-end adjustment, the tax assistance of quadro DD) from its first certification alone: a
// later certification's figures of those fields are not in the file. The file stays as it is
// written; the steps that make or leave such payees name them, with the figures the file does not
// carry, so that the office makes their certifications one.
//
// Self-employment fees are not concerned: record H writes every certification's fields in its
// own row, only the payee's personal data once.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>

namespace db {
class Database;
}

namespace onceperpayee {

// How a field holds a value the file would write for the first certification. A field that holds
// none (zero, blanks, a date of zeros) is no figure left out.
enum class Kind : unsigned char {
    Amount,   // a number other than 0
    Number,   // a text beginning with a number other than 0 (days, months, years, codes)
    Tick,     // "1"
    Text,     // any text but blanks
    TaxCode,  // a fiscal code or partita IVA: more than 10 characters
    DayMonth, // a month and day, "mmdd": not "0000"
};

struct Field
{
    const char *table; // QUADROLDIP1 or QUADROLDIP4
    const char *field;
    const char *caption; // short, as a line names the figure
    Kind kind;
};

// The fields record G writes from a payee's first certification alone: quadro DB's columns of
// the first certification, and the whole of quadro DD. The writer's column maps are checked
// against this list when they are compiled, so the two cannot part.
inline constexpr Field FIRST_ONLY[] = {
    {"QUADROLDIP1", "LDIP1_1", "reddito", Kind::Amount},
    {"QUADROLDIP1", "LDIP1_2", "reddito art.11 c.1", Kind::Amount},
    {"QUADROLDIP1", "LDIP1_4", "giorni lav.dip.", Kind::Number},
    {"QUADROLDIP1", "LDIP1_65", "giorni pensione", Kind::Number},
    {"QUADROLDIP1", "LDIP1_5", "ritenute", Kind::Amount},
    {"QUADROLDIP1", "LDIP1_7", "add.regionale", Kind::Amount},
    {"QUADROLDIP1", "LDIP1_8", "add.comunale 2006", Kind::Amount},
    {"QUADROLDIP1", "LDIP1_74", "acconto add.comunale 2007", Kind::Amount},
    {"QUADROLDIP1", "LDIP1_9", "ritenute sospese", Kind::Amount},
    {"QUADROLDIP1", "LDIP1_10", "add.regionale sospesa", Kind::Amount},
    {"QUADROLDIP1", "LDIP1_11", "add.comunale 2006 sospesa", Kind::Amount},
    {"QUADROLDIP1", "LDIP1_75", "acconto add.comunale 2007 sospeso", Kind::Amount},
    {"QUADROLDIP1", "LDIP1_12", "primo acconto", Kind::Amount},
    {"QUADROLDIP1", "LDIP1_13", "secondo acconto", Kind::Amount},
    {"QUADROLDIP1", "LDIP1_14", "acconti sospesi", Kind::Amount},
    {"QUADROLDIP1", "LDIP1_15", "credito Irpef", Kind::Amount},
    {"QUADROLDIP1", "LDIP1_16", "credito add.regionale", Kind::Amount},
    {"QUADROLDIP1", "LDIP1_17", "credito add.comunale", Kind::Amount},
    {"QUADROLDIP1", "LDIP1_66", "deduzione art.11", Kind::Amount},
    {"QUADROLDIP1", "LDIP1_27", "deduzione familiari", Kind::Amount},
    {"QUADROLDIP1", "LDIP1_67", "imponibile", Kind::Amount},
    {"QUADROLDIP1", "LDIP1_68", "imposta lorda", Kind::Amount},
    {"QUADROLDIP1", "LDIP1_20", "detrazioni per oneri", Kind::Amount},
    {"QUADROLDIP1", "LDIP1_58", "credito imposte estere", Kind::Amount},
    {"QUADROLDIP1", "LDIP1_23", "oneri esclusi", Kind::Amount},
    {"QUADROLDIP1", "LDIP1_21", "oneri detraibili", Kind::Amount},
    {"QUADROLDIP1", "LDIP1_24", "previd.compl. esclusa", Kind::Amount},
    {"QUADROLDIP1", "LDIP1_25", "previd.compl. non esclusa", Kind::Amount},
    {"QUADROLDIP1", "LDIP1_26", "TFR ai fondi", Kind::Amount},
    {"QUADROLDIP1", "LDIP1_62", "previd.compl. familiari", Kind::Amount},
    {"QUADROLDIP1", "LDIP1_29", "contributi assistenziali", Kind::Amount},
    {"QUADROLDIP1", "LDIP1_30", "assicurazioni sanitarie", Kind::Tick},
    {"QUADROLDIP1", "LDIP1_6", "maggiore ritenuta", Kind::Tick},
    {"QUADROLDIP1", "LDIP1_64", "non applicare deduzione", Kind::Tick},
    {"QUADROLDIP1", "LDIP1_69", "art.13 c.1-bis", Kind::Text},
    {"QUADROLDIP1", "LDIP1_31", "giorni marittimi", Kind::Number},
    {"QUADROLDIP1", "LDIP1_32", "lavori soc.utili", Kind::Amount},
    {"QUADROLDIP1", "LDIP1_70", "altri redditi", Kind::Amount},
    {"QUADROLDIP1", "LDIP1_71", "abitazione principale", Kind::Amount},
    {"QUADROLDIP1", "LDIP1_72", "periodo di pensione", Kind::Number},
    {"QUADROLDIP1", "LDIP1_33", "incapienza da trattenere", Kind::Amount},
    {"QUADROLDIP1", "LDIP1_34", "incapienza da versare", Kind::Amount},
    {"QUADROLDIP1", "LDIP1_35", "conguagliato nel punto 1", Kind::Amount},
    {"QUADROLDIP1", "LDIP1_36", "conguagliato nel punto 2", Kind::Amount},
    {"QUADROLDIP1", "LDIP1_47", "arretrati con detrazioni", Kind::Amount},
    {"QUADROLDIP1", "LDIP1_48", "arretrati senza detrazioni", Kind::Amount},
    {"QUADROLDIP1", "LDIP1_49", "ritenute arretrati", Kind::Amount},
    {"QUADROLDIP1", "LDIP1_50", "ritenute arretrati sospese", Kind::Amount},
    {"QUADROLDIP1", "LDIP1_76", "anno successione", Kind::Number},
    {"QUADROLDIP4", "LDIP4_1", "ass.fiscale saldo 2005 mese", Kind::Number},
    {"QUADROLDIP4", "LDIP4_2", "ass.fiscale saldo 2005 rimborsato", Kind::Amount},
    {"QUADROLDIP4", "LDIP4_3", "ass.fiscale saldo 2005 trattenuto", Kind::Amount},
    {"QUADROLDIP4", "LDIP4_4", "ass.fiscale saldo 2005 interessi", Kind::Amount},
    {"QUADROLDIP4", "LDIP4_5", "ass.fiscale 1a rata acconto trattenuta", Kind::Amount},
    {"QUADROLDIP4", "LDIP4_6", "ass.fiscale 1a rata acconto interessi", Kind::Amount},
    {"QUADROLDIP4", "LDIP4_7", "ass.fiscale 1a rata acconto rimborsata", Kind::Amount},
    {"QUADROLDIP4", "LDIP4_8", "ass.fiscale add.reg. rimborsata", Kind::Amount},
    {"QUADROLDIP4", "LDIP4_9", "ass.fiscale add.reg. trattenuta", Kind::Amount},
    {"QUADROLDIP4", "LDIP4_10", "ass.fiscale add.reg. interessi", Kind::Amount},
    {"QUADROLDIP4", "LDIP4_11", "ass.fiscale add.reg. regione", Kind::Number},
    {"QUADROLDIP4", "LDIP4_12", "ass.fiscale add.reg. coniuge rimborsata", Kind::Amount},
    {"QUADROLDIP4", "LDIP4_13", "ass.fiscale add.reg. coniuge trattenuta", Kind::Amount},
    {"QUADROLDIP4", "LDIP4_14", "ass.fiscale add.reg. coniuge interessi", Kind::Amount},
    {"QUADROLDIP4", "LDIP4_15", "ass.fiscale add.reg. coniuge regione", Kind::Number},
    {"QUADROLDIP4", "LDIP4_16", "ass.fiscale add.com. rimborsata", Kind::Amount},
    {"QUADROLDIP4", "LDIP4_17", "ass.fiscale add.com. trattenuta", Kind::Amount},
    {"QUADROLDIP4", "LDIP4_18", "ass.fiscale add.com. interessi", Kind::Amount},
    {"QUADROLDIP4", "LDIP4_19", "ass.fiscale add.com. comune", Kind::Text},
    {"QUADROLDIP4", "LDIP4_20", "ass.fiscale add.com. coniuge rimborsata", Kind::Amount},
    {"QUADROLDIP4", "LDIP4_21", "ass.fiscale add.com. coniuge trattenuta", Kind::Amount},
    {"QUADROLDIP4", "LDIP4_22", "ass.fiscale add.com. coniuge interessi", Kind::Amount},
    {"QUADROLDIP4", "LDIP4_23", "ass.fiscale add.com. coniuge comune", Kind::Text},
    {"QUADROLDIP4", "LDIP4_24", "ass.fiscale acconto tass.separata trattenuto", Kind::Amount},
    {"QUADROLDIP4", "LDIP4_25", "ass.fiscale acconto tass.separata interessi", Kind::Amount},
    {"QUADROLDIP4", "LDIP4_26", "ass.fiscale acconto tass.separata rimborsato", Kind::Amount},
    {"QUADROLDIP4", "LDIP4_27", "ass.fiscale tipo conguaglio", Kind::Text},
    {"QUADROLDIP4", "LDIP4_28", "ass.fiscale rettificativo", Kind::Text},
    {"QUADROLDIP4", "LDIP4_29", "ass.fiscale integrativo", Kind::Tick},
    {"QUADROLDIP4", "LDIP4_30", "ass.fiscale mod.730/2006", Kind::Tick},
    {"QUADROLDIP4", "LDIP4_31", "ass.fiscale 2a rata acconto mese", Kind::Number},
    {"QUADROLDIP4", "LDIP4_32", "ass.fiscale 2a rata acconto trattenuta", Kind::Amount},
    {"QUADROLDIP4", "LDIP4_33", "ass.fiscale 2a rata acconto interessi", Kind::Amount},
    {"QUADROLDIP4", "LDIP4_34", "ass.fiscale 2a rata acconto rimborsata", Kind::Amount},
    {"QUADROLDIP4", "LDIP4_35", "ass.fiscale 2a rata acconto esito", Kind::Text},
    {"QUADROLDIP4", "LDIP4_36", "ass.fiscale rettifiche mese", Kind::Number},
    {"QUADROLDIP4", "LDIP4_37", "ass.fiscale rettifiche saldo 2005", Kind::Amount},
    {"QUADROLDIP4", "LDIP4_38", "ass.fiscale rettifiche 1a rata acconto", Kind::Amount},
    {"QUADROLDIP4", "LDIP4_39", "ass.fiscale rettifiche add.reg.", Kind::Amount},
    {"QUADROLDIP4", "LDIP4_40", "ass.fiscale rettifiche add.reg. coniuge", Kind::Amount},
    {"QUADROLDIP4", "LDIP4_41", "ass.fiscale rettifiche add.com.", Kind::Amount},
    {"QUADROLDIP4", "LDIP4_42", "ass.fiscale rettifiche add.com. coniuge", Kind::Amount},
    {"QUADROLDIP4", "LDIP4_43", "ass.fiscale rettifiche tass.separata", Kind::Amount},
    {"QUADROLDIP4", "LDIP4_44", "ass.fiscale 2a rata acconto mese", Kind::Number},
    {"QUADROLDIP4", "LDIP4_45", "ass.fiscale 2a rata acconto trattenuta", Kind::Amount},
    {"QUADROLDIP4", "LDIP4_46", "ass.fiscale conguagli non effettuati", Kind::Text},
    {"QUADROLDIP4", "LDIP4_47", "ass.fiscale saldo 2005 non rimborsato", Kind::Amount},
    {"QUADROLDIP4", "LDIP4_48", "ass.fiscale saldo 2005 non trattenuto", Kind::Amount},
    {"QUADROLDIP4", "LDIP4_49", "ass.fiscale 1a rata acconto non rimborsata", Kind::Amount},
    {"QUADROLDIP4", "LDIP4_50", "ass.fiscale 1a rata acconto non trattenuta", Kind::Amount},
    {"QUADROLDIP4", "LDIP4_51", "ass.fiscale add.reg. non rimborsata", Kind::Amount},
    {"QUADROLDIP4", "LDIP4_52", "ass.fiscale add.reg. non trattenuta", Kind::Amount},
    {"QUADROLDIP4", "LDIP4_53", "ass.fiscale add.reg. coniuge non rimborsata", Kind::Amount},
    {"QUADROLDIP4", "LDIP4_54", "ass.fiscale add.reg. coniuge non trattenuta", Kind::Amount},
    {"QUADROLDIP4", "LDIP4_55", "ass.fiscale add.com. non rimborsata", Kind::Amount},
    {"QUADROLDIP4", "LDIP4_56", "ass.fiscale add.com. non trattenuta", Kind::Amount},
    {"QUADROLDIP4", "LDIP4_57", "ass.fiscale add.com. coniuge non rimborsata", Kind::Amount},
    {"QUADROLDIP4", "LDIP4_58", "ass.fiscale add.com. coniuge non trattenuta", Kind::Amount},
    {"QUADROLDIP4", "LDIP4_59", "ass.fiscale tass.separata non rimborsata", Kind::Amount},
    {"QUADROLDIP4", "LDIP4_60", "ass.fiscale tass.separata non trattenuta", Kind::Amount},
    {"QUADROLDIP4", "LDIP4_61", "ass.fiscale 2a rata acconto non rimborsata", Kind::Amount},
    {"QUADROLDIP4", "LDIP4_62", "ass.fiscale 2a rata acconto non trattenuta", Kind::Amount},
    {"QUADROLDIP4", "LDIP4_63", "ass.fiscale codice fiscale CAF", Kind::TaxCode},
    {"QUADROLDIP4", "LDIP4_64", "ass.fiscale iscrizione albo CAF", Kind::Number},
    {"QUADROLDIP4", "LDIP4_65", "ass.fiscale ricezione 730-4", Kind::DayMonth},
    {"QUADROLDIP4", "LDIP4_66", "ass.fiscale ricezione 730-4 rettificativo", Kind::DayMonth},
};

// A figure of the later certifications that the file does not carry: the caption, and the value
// as the line shows it (amounts added up over the later certifications, other values listed).
struct Figure
{
    QString caption;
    QString value;
};

// A payee of a declaration whose file module holds two or more certifications (under one agent's
// fiscal code), some later one with figures written from the first alone.
struct Payee
{
    QString codazi; // the declaration's company code
    QString cfd;    // the declaration's fiscal code, trimmed
    QString cfp;    // the payee's fiscal code, trimmed
    // The company code of each certification in the module, in the file's order: the declaration's
    // own, or an agent's the declaration presents.
    QStringList companies;
    QList<Figure> notCarried;
};

// Gathers, module after module in the file's order, the payees whose later certifications hold
// figures the file leaves out. The writer of records G feeds it the certifications it writes;
// find feeds it those the writer would write.
class Gatherer
{
public:
    Gatherer(const QString &codazi, const QString &cfd);
    ~Gatherer();
    Gatherer(const Gatherer &) = delete;
    Gatherer &operator=(const Gatherer &) = delete;

    // A certification of `payee` under `company`, the first of its module when `opens`. `value`
    // reads one of its FIRST_ONLY fields (a null for none); it is asked of later ones alone.
    void certification(const QString &payee, const QString &company, bool opens,
                       const std::function<QVariant(const Field &)> &value);
    // The payees found so far, the module being gathered closed.
    QList<Payee> payees();

private:
    struct State;
    std::unique_ptr<State> state;
};

// The payees of the declaration (codazi, cfd) whose file would leave figures out, in the file's
// order: the declarant's payees, then those of each agent it presents (one of the declarant's
// own fiscal code first), each payee's certifications in one module as long as no other payee's
// and no other agent fiscal code's come between, as the writer of records G groups them: only
// certifications of one payee under one agent's fiscal code share a module (twin company codes
// of an agent, or the declarant and an agent of its own fiscal code). Reads only; raises the
// database's errors.
QList<Payee> find(db::Database &database, const QString &codazi, const QString &cfd);

// One line for a payee, in the style of the rows a run leaves out: the declaration, the kind and
// the payee in their columns, then the certifications and the figures the file does not carry.
QString line(const Payee &payee);
// The lines of find, for one declaration.
QStringList lines(db::Database &database, const QString &codazi, const QString &cfd);

// The heading over such lines in a box, and in the printed summary of the telematic run.
QString boxHeading();
QString summaryHeading();
// What to do about them: make each payee's certifications one. `afterRun`: told by the telematic
// run, which is then repeated; otherwise told before any run (by a merge or an import).
QString advice(bool afterRun);
// The paragraph a step's closing box adds for `lines` (empty when there are none): the heading,
// the lines, then the advice for a step before any run.
QString notice(const QStringList &lines);

} // namespace onceperpayee
