#include "load.h"

#include "agent_codes.h"
#include "declaration_list.h"
#include "declaration_rows.h"
#include "load_statements.h"
#include "loaded_copies.h"
#include "payee_counts.h"
#include "platform/dialogs.h"
#include "record_b_layout.h"
#include "reload_values.h"
#include "replaced_rows.h"
#include "section_flags.h"
#include "shared_fiscal_codes.h"
#include "staged_copy.h"
#include "vb.h"
#include "work_list_queries.h"

#include "db/db_error.h"
#include "db/prepared.h"

#include <QScopeGuard>
#include <QSet>

#include <algorithm>
#include <array>
#include <stdexcept>
#include <utility>

namespace reload {

using platform::CR;

namespace {

// Two lines, so that the listing's heading reads whole within the box on a small screen.
const QString SKIPPED_CODES =
    QStringLiteral("Attenzione !!! i seguenti campi del file non corrispondono ad alcuna casella") +
    CR + QStringLiteral("del modello e non sono stati caricati:");

// ---- record B read back -------------------------------------------------------------------------

enum class Read {
    Text,   // the characters as they are
    Trim,   // without blanks around
    Date,   // ddmmyyyy stored yyyymmdd
    Month,  // mmyyyy stored yyyymm
    Number, // the number at the start, stored as a number
};

// Which block of the record the reader takes, decided on the record itself.
enum class On {
    Always,
    Person,      // a sex at 391: a natural person
    NotPerson,   //
    NoFirstName, // the notification domicile's first name at 1130 is blank
    FirstName,   //
    RepCompany,  // the representative's code at 1406 is a number
    RepPerson,   //
};

using W = record_b::When;

// One chunk of record B read back: the writer's row that placed it (its field and condition),
// the rule that turns it back, and the block the reader takes it from. `from` and `length` cut
// a part of the writer's chunk; a length of 0 takes the whole chunk.
struct ReadBack
{
    const char *field;
    W written;
    Read rule;
    On on;
    int from = 0;
    int length = 0;
};

constexpr ReadBack READ_BACK[] = {
    {"FR_54", W::Always, Read::Text, On::Always},
    {"FR_4", W::Always, Read::Text, On::Always},
    {"FR_5", W::Always, Read::Text, On::Always},
    {"FR_6", W::Always, Read::Text, On::Always},
    {"FR_3", W::P, Read::Trim, On::Person},
    {"FR_2", W::P, Read::Trim, On::Person},
    {"FR_3", W::NotP, Read::Trim, On::NotPerson},
    {"FR_7", W::Always, Read::Trim, On::Always},
    // The address area is 100 characters wide; the field keeps its first 30.
    {"FR_10", W::Always, Read::Trim, On::Always, 0, 30},
    {"FR_8", W::Always, Read::Trim, On::Always},
    {"FR_9", W::Always, Read::Trim, On::Always},
    {"FR_11", W::Q, Read::Trim, On::Person},
    {"FR_12", W::Q, Read::Text, On::Person},
    {"FR_13", W::Q, Read::Date, On::Person},
    {"FR_14", W::Q, Read::Text, On::Person},
    {"FR_15", W::Q, Read::Trim, On::Person},
    {"FR_16", W::Q, Read::Text, On::Person},
    {"FR_17", W::Q, Read::Trim, On::Person},
    {"FR_18", W::Q, Read::Text, On::Person},
    {"FR_84", W::Q, Read::Text, On::Person},
    {"FR_19", W::Q, Read::Date, On::Person},
    {"FR_27", W::NotQ, Read::Text, On::NotPerson},
    {"FR_20", W::NotQ, Read::Month, On::NotPerson},
    {"FR_21", W::NotQ, Read::Trim, On::NotPerson},
    {"FR_22", W::NotQ, Read::Text, On::NotPerson},
    {"FR_23", W::NotQ, Read::Trim, On::NotPerson},
    {"FR_24", W::NotQ, Read::Text, On::NotPerson},
    {"FR_85", W::NotQ, Read::Text, On::NotPerson},
    {"FR_25", W::NotQ, Read::Month, On::NotPerson},
    {"FR_15", W::NotQ, Read::Trim, On::NotPerson},
    {"FR_16", W::NotQ, Read::Text, On::NotPerson},
    {"FR_17", W::NotQ, Read::Trim, On::NotPerson},
    {"FR_18", W::NotQ, Read::Text, On::NotPerson},
    {"FR_84", W::NotQ, Read::Text, On::NotPerson},
    {"FR_26", W::NotQ, Read::Text, On::NotPerson},
    {"FR_28", W::NotQ, Read::Text, On::NotPerson},
    {"FR_29", W::NotQ, Read::Trim, On::NotPerson},
    {"FR_62", W::Always, Read::Text, On::Always},
    {"FR_81", W::Always, Read::Text, On::Always},
    {"FR_82", W::Always, Read::Text, On::Always},
    {"FR_83", W::Always, Read::Text, On::Always},
    {"FR_55", W::Always, Read::Trim, On::Always},
    {"FR_56", W::Always, Read::Trim, On::Always},
    {"FR_86", W::Always, Read::Trim, On::Always},
    {"FR_87", W::Fr88Empty, Read::Trim, On::NoFirstName},
    {"FR_87", W::Fr88Set, Read::Trim, On::FirstName},
    {"FR_88", W::Fr88Set, Read::Trim, On::FirstName},
    {"FR_89", W::Always, Read::Trim, On::Always},
    {"FR_90", W::Always, Read::Trim, On::Always},
    {"FR_91", W::Always, Read::Trim, On::Always},
    {"FR_92", W::Always, Read::Trim, On::Always},
    {"FR_93", W::Always, Read::Trim, On::Always},
    {"FR_94", W::Always, Read::Trim, On::Always},
    {"FR_95", W::Always, Read::Trim, On::Always},
    {"FR_96", W::Always, Read::Trim, On::Always},
    {"FR_97", W::Always, Read::Trim, On::Always},
    {"FR_98", W::Always, Read::Trim, On::Always},
    {"FR_99", W::Always, Read::Trim, On::Always},
    {"FR_100", W::Always, Read::Trim, On::Always},
    {"FR_101", W::Always, Read::Trim, On::Always},
    {"FR_30", W::Always, Read::Trim, On::Always},
    {"FR_31", W::Always, Read::Text, On::Always},
    {"FR_103", W::Always, Read::Date, On::Always},
    // A company as representative: the first 44 characters of its denomination, in two halves.
    {"FR_32", W::Fr30Num, Read::Trim, On::RepCompany, 0, 24},
    {"FR_33", W::Fr30Num, Read::Trim, On::RepCompany, 24, 20},
    {"FR_32", W::Fr30NotNum, Read::Trim, On::RepPerson},
    {"FR_33", W::Fr30NotNum, Read::Trim, On::RepPerson},
    {"FR_34", W::Fr30NotNum, Read::Text, On::Always},
    {"FR_35", W::Fr30NotNum, Read::Date, On::Always},
    {"FR_36", W::Fr30NotNum, Read::Trim, On::Always},
    {"FR_37", W::Fr30NotNum, Read::Text, On::Always},
    {"FR_38", W::Fr39NotEe, Read::Trim, On::Always},
    {"FR_39", W::Always, Read::Text, On::Always},
    {"FR_40", W::Always, Read::Text, On::Always},
    {"FR_41", W::Always, Read::Trim, On::Always},
    {"FR_42", W::Always, Read::Trim, On::Always},
    {"FR_102", W::Always, Read::Date, On::Always},
    {"FR_47", W::Always, Read::Trim, On::Always},
    {"FR_48", W::Always, Read::Text, On::Always},
    {"FR_49", W::Always, Read::Text, On::Always},
    {"FR_51", W::Always, Read::Date, On::Always},
    {"FR_63", W::Always, Read::Text, On::Always},
    {"FR_104", W::Always, Read::Trim, On::Always},
    {"FR_105", W::Always, Read::Trim, On::Always},
    {"FR_52", W::Always, Read::Trim, On::Always},
    {"FR_69", W::Always, Read::Text, On::Always},
};

// The writer's row of a read-back row.
const record_b::Placement &writerRow(const ReadBack &r)
{
    const bool halves = r.written == W::Fr30Num &&
                        (qstrcmp(r.field, "FR_32") == 0 || qstrcmp(r.field, "FR_33") == 0);
    for (const record_b::Placement &p : record_b::LAYOUT) {
        if (p.when != r.written)
            continue;
        if (halves ? p.src == record_b::Src::Fr32Fr33 : qstrcmp(p.field, r.field) == 0)
            return p;
    }
    throw std::logic_error(std::string("record B places no ") + r.field);
}

QVariant asNumber(double value)
{
    if (value == double(qint64(value)))
        return QVariant(qint64(value));
    return QVariant(value);
}

QVariant converted(Read rule, const QString &chunk)
{
    switch (rule) {
    case Read::Text:
        return chunk;
    case Read::Trim:
        return vb::Trim(chunk);
    case Read::Date:
        return vb::Right(QStringLiteral("0000") + vb::Trim(vb::Mid(chunk, 5, 4)), 4) +
               vb::Right(QStringLiteral("00") + vb::Trim(vb::Mid(chunk, 3, 2)), 2) +
               vb::Right(QStringLiteral("00") + vb::Trim(vb::Mid(chunk, 1, 2)), 2);
    case Read::Month:
        return vb::Right(QStringLiteral("0000") + vb::Trim(vb::Mid(chunk, 3, 4)), 4) +
               vb::Right(QStringLiteral("00") + vb::Trim(vb::Mid(chunk, 1, 2)), 2);
    case Read::Number:
        return asNumber(vb::Val(chunk));
    }
    return {};
}

Read ruleOfCell(record_b::Src src)
{
    switch (src) {
    case record_b::Src::Counter:
        return Read::Number;
    case record_b::Src::Field:
        return Read::Trim;
    default:
        return Read::Text;
    }
}

QString fieldName(const char *field)
{
    return QString::fromLatin1(field);
}

// The cover page keeps each payee count and each section mark in three fields, one for each send
// type whose record B carries it, and every program keeps the three alike: so a declaration goes
// out again under any send type announcing what its records carry.
using Family = std::array<const char *, 3>;
constexpr const Family *FAMILIES[] = {&payeecount::EMPLOYEE_COUNTERS,
                                      &payeecount::SELF_EMPLOYMENT_COUNTERS, &SECTION_ST_FLAGS,
                                      &SECTION_SX_FLAGS};

// The family a field of the cover page belongs to, or none.
const Family *familyOf(const QString &field)
{
    for (const Family *family : FAMILIES)
        for (const char *member : *family)
            if (field == QLatin1String(member))
                return family;
    return nullptr;
}

void setFamily(db::Database &database, const LoadContext &context, const Family &family,
               const QVariant &value)
{
    database.execute(
        QStringLiteral(
            "UPDATE FRONTESPIZIO SET %1 = ?, %2 = ?, %3 = ? WHERE CODAZI = ? AND CFD = ?")
            .arg(QLatin1String(family[0]), QLatin1String(family[1]), QLatin1String(family[2])),
        {value, value, value, context.CODAZICARICO, context.CFDCARICO});
}

// ---- the load
// ------------------------------------------------------------------------------------

// Whether anything of the given record types is staged for the declarant.
bool fileCarries(db::Database &database, LoadContext &context, const QString &types)
{
    for (const QChar type : types)
        if (!stagedSlots(database, context, type).isEmpty())
            return true;
    return false;
}

// The cover page's payee counters and section marks as the declaration holds its rows once
// loaded: record B of a file, or the cover page kept, may announce parts the load replaced or the
// file lacks. The loaders counted the families the file carries.
void refreshCoverPage(db::Database &database, LoadContext &context)
{
    setSectionFlags(database, context.CODAZICARICO, context.CFDCARICO);
    if (!fileCarries(database, context, QStringLiteral("G")))
        payeecount::recount(database, payeecount::Family::Employee, context.CODAZICARICO,
                            context.CFDCARICO);
    if (!fileCarries(database, context, QStringLiteral("H")))
        payeecount::recount(database, payeecount::Family::SelfEmployment, context.CODAZICARICO,
                            context.CFDCARICO);
}

// The name the staged file gives a fiscal code, from its first record B of the code: the surname
// or denomination and the first name, cut to the agent registry's fields; empty where the file
// carries no record B of the code.
struct NameInFile
{
    QString surname, firstName;
};
NameInFile nameInFile(db::Database &database, const LoadContext &context, const QString &cfd);

QString errorHead(const std::exception &e)
{
    if (const auto *d = dynamic_cast<const db::DbError *>(&e))
        return QStringLiteral("Errore N.:%1 %2").arg(d->number()).arg(d->description());
    if (const auto *v = dynamic_cast<const vb::VbError *>(&e))
        return QStringLiteral("Errore N.:%1 %2").arg(v->number()).arg(v->description());
    return QString::fromStdString(e.what());
}

} // namespace

LoadStatements &loadStatements(db::Database &database, LoadContext &context)
{
    sqlite3 *const connection = database.handle();
    if (!context.statements || context.statements->connection != connection) {
        context.statements = std::make_shared<LoadStatements>();
        context.statements->connection = connection;
    }
    return *context.statements;
}

CodesExhausted::CodesExhausted()
    : std::runtime_error("Codici azienda/sostituti esauriti CONTATTARE CORVANTI")
{}

namespace {

// The tables that carry company codes, each with the words the clerk knows its rows by; the
// parts of an employee certification are one certification.
struct CodeCarrier
{
    QString table, words;
};

QList<CodeCarrier> codeCarriers()
{
    QList<CodeCarrier> carriers{
        {QStringLiteral("FRONTESPIZIO"), QStringLiteral("frontespizio")},
        {QStringLiteral("ANAGSOSTITUTI"), QStringLiteral("sostituti")},
        {QStringLiteral("PERCETTORI"), QStringLiteral("percettori lav.dip.")}};
    for (const declrows::Table &t : declrows::TABLES) {
        const QString table = declrows::tableName(t);
        QString words = QStringLiteral("certificazioni lav.dip.");
        if (table == QLatin1String("QUADROLAUT"))
            words = QStringLiteral("certificazioni lav.aut.");
        else if (table == QLatin1String("QUADROST"))
            words = QStringLiteral("quadro ST");
        else if (table == QLatin1String("QUADROSX"))
            words = QStringLiteral("quadro SX");
        carriers.append({table, words});
    }
    return carriers;
}

} // namespace

QStringList companyCodeCarriers(db::Database &database, const QString &code)
{
    static const QList<CodeCarrier> carriers = codeCarriers();
    // One query tells every table at once, a bit for each.
    static const QString sql = [] {
        QStringList carried;
        for (int i = 0; i < carriers.size(); ++i)
            carried << QStringLiteral("(EXISTS (SELECT 1 FROM %1 WHERE CODAZI = ?1) << %2)")
                           .arg(carriers.at(i).table)
                           .arg(i);
        return QStringLiteral("SELECT ") + carried.join(QStringLiteral(" | "));
    }();
    const qint64 bits = database.scalar(sql, {code}).toLongLong();
    QStringList words;
    for (int i = 0; i < carriers.size(); ++i)
        if ((bits >> i & 1) != 0 && !words.contains(carriers.at(i).words))
            words << carriers.at(i).words;
    return words;
}

bool companyCodeFree(db::Database &database, const QString &code)
{
    return companyCodeCarriers(database, code).isEmpty();
}

QString firstFreeCompanyCode(db::Database &database)
{
    for (int n = 1; n <= 999; ++n) {
        const QString code = zeroPadded(n, 3);
        if (companyCodeFree(database, code))
            return code;
    }
    return {};
}

namespace {

// The highest SEQ of each table whose rows a load may meet: the rows above it are the load's.
QHash<QString, qint64> lastSeqs(db::Database &database)
{
    QHash<QString, qint64> seqs;
    for (const declrows::Table &t : declrows::TABLES)
        if (t.identity)
            seqs.insert(declrows::tableName(t),
                        database
                            .scalar(QStringLiteral("SELECT COALESCE(MAX(SEQ), 0) FROM %1")
                                        .arg(declrows::tableName(t)))
                            .toLongLong());
    return seqs;
}

// The archive, read again inside the load, is no longer as the clerk was shown it: the meetings
// differ from those of the row choice, or the declaration from the one the window read.
class Annulled : public std::runtime_error
{
public:
    explicit Annulled(const QString &text) : std::runtime_error(text.toStdString()) {}
};

// Inside the load's transaction, before anything is written: the declaration is still as the
// window read it before the clerk's question and row choice. Another program may have changed
// the cover page's fiscal code (the load would then write a second cover page under the same
// company code, beside the one of the new code) or given the free code to another company.
void checkAsRead(db::Database &database, const LoadContext &context)
{
    switch (context.read) {
    case LoadContext::Read::Nothing:
        break;
    case LoadContext::Read::CoverPage:
        if (!declrows::coverPageStands(database, context.CODAZICARICO, context.CFDCARICO))
            throw Annulled(declrows::coverPageGoneText(context.CODAZICARICO, context.CFDCARICO));
        break;
    case LoadContext::Read::FreeCode: {
        const QStringList carriers = companyCodeCarriers(database, context.CODAZICARICO);
        if (!carriers.isEmpty())
            throw Annulled(QStringLiteral("Il codice azienda ") + context.CODAZICARICO +
                           QStringLiteral(" non e' piu' libero: un altro programma lo ha "
                                          "attribuito dopo la scelta (e' presente in: ") +
                           carriers.join(QStringLiteral(", ")) + QStringLiteral(")."));
        break;
    }
    }
    // The declaration the clerk named as the file's own still stands for itself under the fiscal
    // code: merged away, deleted or moved to another code, its rows are no longer where it was
    // named, and the copy would be recorded of a declaration that is not there.
    if (context.original.kind == loadedcopy::Answer::Kind::CopyOf &&
        !loadedcopy::isOriginal(database, context.CODAZICARICO, context.CFDCARICO,
                                context.original.original, context.filePayees))
        throw Annulled(QStringLiteral("La dichiarazione ") + context.original.original +
                       QStringLiteral(", indicata come quella da cui e' stato scritto il "
                                      "file, non e' piu' tra quelle del codice fiscale ") +
                       vb::Trim(context.CFDCARICO) +
                       QStringLiteral(": un altro programma l'ha cancellata, accorpata ad "
                                      "un'altra o ne ha cambiato il codice fiscale."));
    // The answer was given about the declarations then standing under the code: another
    // declaration of it now, or one fewer, and the answer may no longer hold.
    if (context.offered) {
        QStringList standing;
        for (const loadedcopy::Original &o : loadedcopy::originals(
                 database, context.CODAZICARICO, context.CFDCARICO, context.filePayees))
            standing << o.codazi;
        if (standing != *context.offered)
            throw Annulled(QStringLiteral("Le dichiarazioni del codice fiscale ") +
                           vb::Trim(context.CFDCARICO) +
                           QStringLiteral(" sono cambiate dopo la domanda (un altro programma ne "
                                          "ha aggiunta, cancellata o accorpata una): caricare di "
                                          "nuovo la dichiarazione e rispondere alla domanda."));
    }
}

// One run of the loaders inside one transaction. `settle`, where given, runs once every row is
// written, before the cover page is set from what the declaration holds; `store` false rolls the
// run back, whatever it wrote. `runs`, where given, is asked before anything is written: false
// rolls back at once and gives false, nothing loaded.
bool loadRun(db::Database &database, LoadContext &context,
             const std::function<void(const QHash<QString, qint64> &)> &settle, bool store,
             const std::function<bool()> &runs = {})
{
    context.notices.clear();
    context.listings.clear();
    context.skippedCodes.clear();
    context.registeredFeePayees.clear();
    context.registeredAgents.clear();
    context.agentNotes.clear();
    db::Transaction transaction(database);
    bool coverStep = true;
    // The rows are let go with the run (RICARICAMOD770 has them read afresh for every load), but
    // by a run that stops at `runs`: the trial that follows at once takes them.
    auto release = qScopeGuard([&context] { context.staged.reset(); });
    try {
        checkAsRead(database, context);
        if (runs && !runs()) {
            release.dismiss();
            transaction.rollback();
            return false;
        }
        // A cover page the load adds beside another of its fiscal code is recorded as the
        // file's, so that the row choice names its rows as loaded from the file.
        const bool newCover = !database
                                   .scalar(QStringLiteral("SELECT 1 FROM FRONTESPIZIO WHERE "
                                                          "CODAZI = ? AND CFD = ?"),
                                           {context.CODAZICARICO, context.CFDCARICO})
                                   .isValid();
        RICARICAFRONTESPIZIO(database, context);
        coverStep = false;
        // Read only where the meetings are looked for: a load with nobody to ask needs none.
        const QHash<QString, qint64> before =
            settle ? lastSeqs(database) : QHash<QString, qint64>();
        deleteReplacedRows(database, context);
        RICARICAQUADROST(database, context);
        RICARICAQUADROSX(database, context);
        RICARICALAVAUT(database, context);
        RICARICALAVDIP(database, context);
        if (settle)
            settle(before);
        if (context.SWCARICATO == 1) {
            // Beside another declaration of the code, a new cover page is what the clerk told:
            // a copy of the one named, or a declaration of its own; with nobody asked, a copy
            // whose original is open.
            const bool beside = database
                                    .scalar(QStringLiteral("SELECT 1 FROM FRONTESPIZIO WHERE "
                                                           "CFD = ? AND CODAZI <> ?"),
                                            {context.CFDCARICO, context.CODAZICARICO})
                                    .isValid();
            using Kind = loadedcopy::Answer::Kind;
            if (newCover && beside && context.original.kind != Kind::Own)
                loadedcopy::mark(database, context.CODAZICARICO, context.CFDCARICO,
                                 context.original.kind == Kind::CopyOf ? context.original.original
                                                                       : loadedcopy::OPEN_ORIGINAL);
            else if (!newCover && context.original.kind != Kind::Unasked &&
                     loadedcopy::originalOpen(database, context.CODAZICARICO, context.CFDCARICO)) {
                loadedcopy::tell(database, context.CODAZICARICO, context.CFDCARICO,
                                 context.original);
                if (context.original.kind == Kind::CopyOf)
                    loadedcopy::takeSectionOrigin(database, context.CODAZICARICO,
                                                  context.CFDCARICO, context.original.original);
            }
            refreshCoverPage(database, context);
            context.agentNotes = agentCodesDone(database, context);
        }
        // A self-employed payee the load registers is written from now on in every other
        // declaration that holds its certifications: record B must announce it there too.
        payeecount::recountHolding(database, payeecount::Family::SelfEmployment,
                                   context.registeredFeePayees, {},
                                   {{context.CODAZICARICO, context.CFDCARICO}});
        if (!store) {
            transaction.rollback();
            return true;
        }
        transaction.commit();
        if (!context.skippedCodes.isEmpty())
            context.listings << SKIPPED_CODES + CR + CR + context.skippedCodes.join(CR);
        return true;
    } catch (const std::exception &e) {
        transaction.rollback();
        context.SWCARICATO = 0;
        context.notices.clear();
        context.listings.clear();
        context.skippedCodes.clear();
        context.registeredAgents.clear();
        context.agentNotes.clear();
        const QString step = coverStep ? QStringLiteral("Caricamento Frontespizio")
                                       : QStringLiteral("Caricamento dichiarazione");
        // Rows met, or the declaration, changed while the clerk chose: said as they changed.
        const QString head =
            dynamic_cast<const Annulled *>(&e)
                ? QStringLiteral("Caricamento annullato: ") + QString::fromStdString(e.what())
                : errorHead(e);
        throw LoadFailed(step,
                         head + CR + CR + step +
                             (coverStep ? QStringLiteral(" dichiarazione:") : QStringLiteral(":")) +
                             CR + lineDescription(context.listLine) + CR + CR + NOTHING_LOADED);
    }
}

} // namespace

QStringList filePayeesOf(db::Database &database, const LoadContext &context)
{
    const StagedRows rows =
        readStagedRows(database, context.CFDCARICO, context.rows, context.intake.get());
    QStringList cfps;
    for (const QChar type : {QLatin1Char('G'), QLatin1Char('H')})
        for (const StagedSlot &slot : rows.byType.value(type))
            cfps << slot.cfp;
    return loadedcopy::filePayees(cfps);
}

void RICARICAMOD770(db::Database &database, LoadContext &context)
{
    context.met = {};
    context.stopped = false;
    // The rows are read afresh for every load.
    context.staged.reset();
    if (!context.ask) {
        loadRun(database, context, {}, true);
        return;
    }
    // Where nothing in the archive can meet what the file brings, the load runs once, with nobody
    // to ask: looked at inside its transaction, nothing can come to meet it before it is stored.
    if (loadRun(database, context, {}, true, [&] { return !mayMeetElsewhere(database, context); }))
        return;
    // A trial run, rolled back, tells which rows the load brings and what they meet; run again
    // on the same archive it writes the same rows under the same SEQ.
    rowchoice::Choice shown;
    {
        // The trial takes the rows the look-up read; the run after the clerk's answer reads them
        // again.
        LoadContext trial = context;
        context.staged.reset();
        trial.progress = nullptr;
        loadRun(
            database, trial,
            [&](const QHash<QString, qint64> &before) {
                shown = loadChoice(database, trial, before);
            },
            false);
    }
    if (!shown.isEmpty() && !context.ask(shown)) {
        context.stopped = true;
        context.SWCARICATO = 0;
        return;
    }
    loadRun(
        database, context,
        [&](const QHash<QString, qint64> &before) {
            if (shown.isEmpty())
                return;
            const QStringList changed = declrows::applyChoice(
                database, shown, loadChoice(database, context, before), context.CFDCARICO);
            if (!changed.isEmpty())
                throw Annulled(rowchoice::changedReport(changed));
            // The counters the file gives count the rows it carries: a row of it the clerk left
            // out is not among those the declaration holds.
            const QList<rowchoice::Row> gone = shown.goes();
            if (std::any_of(gone.cbegin(), gone.cend(), [](const rowchoice::Row &r) {
                    return r.side == rowchoice::Row::Side::Brought;
                }))
                payeecount::recountBoth(database, context.CODAZICARICO, context.CFDCARICO);
        },
        true);
    context.met = shown;
}

rowchoice::Choice loadChoice(db::Database &database, const LoadContext &context,
                             const QHash<QString, qint64> &before)
{
    const QString code = context.CODAZICARICO;
    const QString cfd = context.CFDCARICO;
    // The rows the load wrote, of each company code the declaration reaches, by the code that
    // certifies them in the file: the declarant's own and an agent's of its code by the
    // declarant's, any other agent's by its own.
    QList<declrows::RowGroup> brought;
    for (const declrows::Table &t : declrows::TABLES) {
        if (!t.identity)
            continue;
        const qint64 last = before.value(declrows::tableName(t));
        for (const QString &owner : declrows::companyCodes(database, code))
            for (declrows::RowGroup g : declrows::rowGroups(database, t, owner, cfd, QString())) {
                g.rows.erase(
                    std::remove_if(g.rows.begin(), g.rows.end(),
                                   [last](const rowchoice::Row &r) { return r.seq <= last; }),
                    g.rows.end());
                if (!g.rows.isEmpty())
                    brought << g;
            }
    }
    // Every row the file brings is of the declaration loaded, an agent's as its declarant's.
    declrows::label(brought, rowchoice::Row::Side::Brought, QStringLiteral("dal file, ditta %1"),
                    code);
    QStringList certifying;
    QHash<QString, declrows::BroughtKeys> keysOf;
    for (const declrows::RowGroup &g : std::as_const(brought)) {
        const QString certifier = fiscalCodeKey(g.carried);
        if (!keysOf.contains(certifier))
            certifying << certifier;
        keysOf[certifier].of(g.table).insert(g.key);
    }
    // Every declaration of the declarant's fiscal code stands aside: a copy and its original, a
    // branch and its head office, meet when they are merged.
    QList<declrows::RowGroup> held;
    for (const QString &certifier : std::as_const(certifying))
        held << declrows::certifiedElsewhere(database, certifier, keysOf.value(certifier), {code},
                                             {}, cfd);
    rowchoice::Choice choice;
    if (held.isEmpty())
        return choice;
    // Rows meet by the code that certifies them (as the file's module key reads it), whatever
    // declarant files them.
    choice = declrows::choiceOf(held, brought, cfd);
    choice.step = rowchoice::Step::Reload;
    declrows::nameGroups(database, choice);
    return choice;
}

bool mayMeetElsewhere(db::Database &database, LoadContext &context)
{
    const QString cfd = fiscalCodeKey(context.CFDCARICO);
    // The codes that certify the rows the loaders write: the declarant's for the rows before any
    // agent field (an agent of its own code among them), each agent's own after its field. A slot
    // is taken for an agent field as the most lenient of the loaders takes it, blanks before its
    // code passed over.
    static constexpr std::pair<char, const char *> AGENT_FIELDS[] = {
        {'E', ST_AGENT_FIELD}, {'G', EMPLOYEE_AGENT_FIELD}, {'H', SELF_EMPLOYMENT_AGENT_FIELD}};
    QStringList certifying{cfd};
    for (const auto &[record, field] : AGENT_FIELDS) {
        // Held const: walked as returned, the list would be copied row by row, a good share of the
        // cost of a large declaration's load.
        const QList<StagedSlot> rows = stagedSlots(database, context, QLatin1Char(record));
        for (const StagedSlot &slot : rows)
            if (vb::TrimView(QStringView(slot.campo).mid(1)).startsWith(QLatin1String(field))) {
                const QString agent = fiscalCodeKey(agentOfSlot(slot));
                if (!certifying.contains(agent))
                    certifying << agent;
            }
    }
    // As certifiedElsewhere reads them for loadChoice, whatever the keys: the declarations of the
    // declarant's own fiscal code and the one loaded stand aside.
    const QStringList loaded{context.CODAZICARICO};
    for (const QString &code : std::as_const(certifying)) {
        if (code != cfd && !declrows::declarationsOfCode(database, code, loaded).isEmpty())
            return true;
        for (const auto &[presenter, presenterCfd] :
             declrows::presentersOfCode(database, code, loaded))
            if (fiscalCodeKey(presenterCfd) != code && fiscalCodeKey(presenterCfd) != cfd)
                return true;
    }
    return false;
}

void CERCA_SOSTITUTO(db::Database &database, LoadContext &context, const QString &agentCode)
{
    context.CFSCORRENTE = vb::Left(agentCode + vb::Space(16), 16);
    // The agent is known by its fiscal code trimmed, case ignored, as the file's modules know it
    // and as the load replaces its rows: a registry row spelt otherwise is the same agent, and its
    // rows keep the registry's spelling so that what is keyed by the agent's code still reaches
    // them.
    const QList<Filed> presented = presentedAs(database, context.CODAZICARICO, context.CFSCORRENTE);
    if (!presented.isEmpty()) {
        context.CODAZICORRENTE = presented.first().codazi;
        context.CFSCORRENTE = presented.first().cfs;
        return;
    }
    // Declarations and agents share one space of codes: a code a row still carries would give
    // the new agent that row's company.
    const QString code = firstFreeCompanyCode(database);
    if (code.isEmpty())
        throw CodesExhausted();
    // Where the file carries the agent's own declaration, its record B names the agent.
    const NameInFile name = nameInFile(database, context, context.CFSCORRENTE);
    database.execute(
        QStringLiteral("INSERT INTO ANAGSOSTITUTI (CODAZI, CFS, ASOST_1, ASOST_2, ASOST_3, "
                       "ASOST_4, ASOST_5, ASOST_6, ASOST_7, ASOST_8, ASOST_9, ASOST_10) "
                       "VALUES (?, ?, ?, ?, '', '00000000', '', '', '', '', '', ?)"),
        {code, context.CFSCORRENTE, name.surname, name.firstName, context.CODAZICARICO});
    context.CODAZICORRENTE = code;
    const QString named = (name.surname + u' ' + name.firstName).trimmed();
    context.registeredAgents << QStringLiteral("sostituto ") + vb::Trim(context.CFSCORRENTE) +
                                    (named.isEmpty() ? QString() : u' ' + named) +
                                    QStringLiteral(" caricato con codice ditta ") + code;
}

void AGGIORNAFRONTESPIZIO(db::Database &database, const LoadContext &context,
                          const QString &TIPOAGG)
{
    if (TIPOAGG == QLatin1String("LAUT"))
        setFamily(database, context, payeecount::SELF_EMPLOYMENT_COUNTERS,
                  asNumber(context.NPERCETTORI));
    else if (TIPOAGG == QLatin1String("LDIP"))
        setFamily(database, context, payeecount::EMPLOYEE_COUNTERS, asNumber(context.NPERCETTORI));
    else if (TIPOAGG == QLatin1String("ST"))
        setFamily(database, context, SECTION_ST_FLAGS, QStringLiteral("1"));
    else if (TIPOAGG == QLatin1String("SX"))
        setFamily(database, context, SECTION_SX_FLAGS, QStringLiteral("1"));
}

namespace {

template <class Cover> void clearCover(Cover &cover)
{
    static constexpr int ZERO[] = {4,  5,  6,  8,  9,  18, 24, 26, 27, 28, 31, 40, 42, 43,
                                   44, 45, 46, 48, 50, 53, 54, 55, 56, 61, 62, 63, 64, 65,
                                   66, 67, 69, 70, 71, 72, 73, 74, 75, 76, 83, 92};
    static constexpr int DATE[] = {13, 19, 35, 51, 102, 103};
    static constexpr int MONTH[] = {20, 25};
    const auto in = [](const auto &numbers, int n) {
        return std::find(std::begin(numbers), std::end(numbers), n) != std::end(numbers);
    };
    // Up to the last field, so that a cover page read again from a record holds nothing of the
    // one it replaces.
    for (int n = 1; n <= 105; ++n) {
        QString value;
        if (in(ZERO, n))
            value = QStringLiteral("0");
        else if (in(DATE, n))
            value = QStringLiteral("00000000");
        else if (in(MONTH, n))
            value = QStringLiteral("000000");
        cover.setValue(QStringLiteral("FR_%1").arg(n), value);
    }
}

template <class Cover> void fillCover(Cover &cover, const QString &record)
{
    const bool person = !vb::Trim(vb::Mid(record, 391, 1)).isEmpty();
    const bool firstName = !vb::Trim(vb::Mid(record, 1130, 20)).isEmpty();
    const bool repCompany = vb::IsNumeric(vb::Trim(vb::Mid(record, 1406, 16)));
    const auto takes = [&](On on) {
        switch (on) {
        case On::Always:
            return true;
        case On::Person:
            return person;
        case On::NotPerson:
            return !person;
        case On::NoFirstName:
            return !firstName;
        case On::FirstName:
            return firstName;
        case On::RepCompany:
            return repCompany;
        case On::RepPerson:
            return !repCompany;
        }
        return false;
    };
    for (const ReadBack &r : READ_BACK) {
        if (!takes(r.on))
            continue;
        const record_b::Placement &p = writerRow(r);
        const QString chunk = vb::Mid(record, p.pos + r.from, r.length ? r.length : p.len);
        cover.setValue(fieldName(r.field), converted(r.rule, chunk));
    }

    // The send-type block by the section digit, then its protocol copy where the block left a
    // zero.
    const int section = int(vb::Val(vb::Mid(record, 796, 1)));
    for (const record_b::SendTypeCell &cell : record_b::SEND_TYPE_BLOCK) {
        if (cell.sendType != section || cell.src == record_b::Src::Lit)
            continue;
        cover.setValue(fieldName(cell.field),
                       converted(ruleOfCell(cell.src), vb::Mid(record, cell.pos, cell.len)));
    }
    for (const record_b::SendTypeCell &cell : record_b::PROTOCOL_BLOCK) {
        if (cell.sendType != section)
            continue;
        const QString field = fieldName(cell.field);
        const QVariant current = cover.value(field);
        const bool counter = cell.src == record_b::Src::Counter;
        const bool empty = counter ? vb::Val(current.toString()) == 0
                                   : vb::Trim(current.toString()) == QLatin1String("0");
        if (empty)
            cover.setValue(field, converted(counter ? Read::Number : Read::Text,
                                            vb::Mid(record, cell.pos, cell.len)));
    }
    // A record carries each count and mark once, in the field of its send type: the family's
    // other two fields take the same.
    for (const record_b::SendTypeCell &cell : record_b::SEND_TYPE_BLOCK) {
        if (cell.sendType != section || cell.src == record_b::Src::Lit)
            continue;
        const QString field = fieldName(cell.field);
        if (const Family *family = familyOf(field))
            for (const char *member : *family)
                cover.setValue(fieldName(member), cover.value(field));
    }
}

// A new cover page's fields as the load fills them, FR_1 to FR_105, held for one insert.
class NewCover
{
public:
    static constexpr int FIELDS = 105;

    void setValue(const QString &field, const QVariant &value) { values[index(field)] = value; }
    QVariant value(const QString &field) const { return values[index(field)]; }

    std::array<QVariant, FIELDS> values;

private:
    static std::size_t index(const QString &field)
    {
        bool ok = false;
        const int n =
            field.startsWith(QLatin1String("FR_")) ? QStringView(field).sliced(3).toInt(&ok) : 0;
        if (!ok || n < 1 || n > FIELDS)
            throw std::logic_error("the cover page has no field " + field.toStdString());
        return std::size_t(n - 1);
    }
};

// The insert of a new cover page, every field at once, when the table is the plain one of texts
// without defaults: the values then go in as given, as the table's recordset would store them.
// Any other table is left to the recordset.
db::Prepared *coverInsert(db::Database &database, LoadContext &context)
{
    LoadStatements &statements = loadStatements(database, context);
    if (statements.coverChecked)
        return statements.cover.isPrepared() ? &statements.cover : nullptr;
    statements.coverChecked = true;
    QSet<QString> expected{QStringLiteral("CODAZI"), QStringLiteral("CFD")};
    for (int n = 1; n <= NewCover::FIELDS; ++n)
        expected.insert(QStringLiteral("FR_%1").arg(n));
    db::Prepared columns(database, QStringLiteral("SELECT upper(name), upper(type), dflt_value, pk "
                                                  "FROM pragma_table_info('FRONTESPIZIO')"));
    int plain = 0;
    while (columns.next()) {
        // The row's identity is given on insert.
        if (columns.text(0) == QLatin1String(db::IDENTITY_COLUMN))
            continue;
        if (!expected.contains(columns.text(0)) || columns.text(1) != QLatin1String("TEXT") ||
            !columns.isNull(2) || columns.integer(3) != 0)
            return nullptr;
        ++plain;
    }
    if (plain != expected.size())
        return nullptr;
    QString sql = QStringLiteral("INSERT INTO FRONTESPIZIO (CODAZI, CFD");
    for (int n = 1; n <= NewCover::FIELDS; ++n)
        sql += QStringLiteral(", FR_%1").arg(n);
    sql += QStringLiteral(") VALUES (?, ?") + QStringLiteral(", ?").repeated(NewCover::FIELDS) +
           QLatin1Char(')');
    statements.cover = db::Prepared(database, sql);
    return &statements.cover;
}

NameInFile nameInFile(db::Database &database, const LoadContext &context, const QString &cfd)
{
    const QList<StagedSlot> records =
        readStagedRows(database, cfd, {}, context.intake.get()).byType.value(QLatin1Char('B'));
    if (records.isEmpty())
        return {};
    NewCover cover;
    clearCover(cover);
    fillCover(cover, records.first().campo);
    const auto field = [&cover](const char *name, int width) {
        return vb::Left(vb::Trim(cover.value(QString::fromLatin1(name)).toString()), width);
    };
    return {field("FR_3", 30), field("FR_2", 20)};
}

} // namespace

void AZZERAFRONTESPIZIO(db::Recordset &cover)
{
    clearCover(cover);
}

void CARICARECORDB(db::Recordset &cover, const QString &record)
{
    fillCover(cover, record);
}

void RICARICAFRONTESPIZIO(db::Database &database, LoadContext &context)
{
    if (context.progress)
        context.progress(QStringLiteral("Frontespizio in caricamento - ") +
                         lineDescription(context.listLine) + QStringLiteral(" -"));
    const QList<StagedSlot> recordsB = stagedSlots(database, context, QLatin1Char('B'));
    if (!recordsB.isEmpty()) {
        context.RECORDLETTO = recordsB.first().campo;
        context.SWCARICATO = 1;
    } else {
        context.RECORDLETTO = vb::Space(1900);
    }

    // A cover page read from a record B into a declaration the archive lacks, the load's usual
    // case, goes in through one prepared insert.
    if (!vb::Trim(context.RECORDLETTO).isEmpty()) {
        db::Prepared *insert = coverInsert(database, context);
        if (insert && !database
                           .scalar(QStringLiteral("SELECT 1 FROM FRONTESPIZIO WHERE CODAZI = ? "
                                                  "AND CFD = ?"),
                                   {context.CODAZICARICO, context.CFDCARICO})
                           .isValid()) {
            NewCover fields;
            clearCover(fields);
            fillCover(fields, context.RECORDLETTO);
            insert->bind(1, context.CODAZICARICO);
            insert->bind(2, context.CFDCARICO);
            for (int n = 0; n < NewCover::FIELDS; ++n)
                insert->bind(n + 3, fields.values[std::size_t(n)]);
            insert->execute();
            return;
        }
    }
    db::Recordset cover = database.openTable(QStringLiteral("FRONTESPIZIO"));
    db::PendingEditGuard pending(cover);
    cover.setIndex(QStringLiteral("CHIAVE"));
    cover.seek({context.CODAZICARICO, context.CFDCARICO});
    if (vb::Trim(context.RECORDLETTO).isEmpty()) {
        if (cover.noMatch()) {
            cover.addNew();
            cover.setValue(QStringLiteral("CODAZI"), context.CODAZICARICO);
            cover.setValue(QStringLiteral("CFD"), context.CFDCARICO);
            AZZERAFRONTESPIZIO(cover);
            cover.setValue(QStringLiteral("FR_3"), QStringLiteral("Dato mancante"));
            context.SWCARICATO = 1;
            cover.update();
            context.notices << QStringLiteral("Attenzione !!! per questa dichiarazione non esiste "
                                              "frontespizio") +
                                   CR +
                                   QStringLiteral("Ne verra' creato uno vuoto da integrare "
                                                  "con i dati");
        }
        cover.close();
        return;
    }
    if (cover.noMatch()) {
        cover.addNew();
        cover.setValue(QStringLiteral("CODAZI"), context.CODAZICARICO);
        cover.setValue(QStringLiteral("CFD"), context.CFDCARICO);
    } else if (!context.Check4) {
        cover.close();
        return;
    } else {
        // A recorded copy written over from a file stays a copy of the same original: the file
        // brings that declaration's rows again.
        cover.edit();
    }
    AZZERAFRONTESPIZIO(cover);
    CARICARECORDB(cover, context.RECORDLETTO);
    cover.update();
    cover.close();
}

} // namespace reload
