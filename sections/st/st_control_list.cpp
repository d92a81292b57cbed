/*
 * Prints the control list of section ST for the party chosen in the window and, if the user
 * agrees, for the agents found under the same declaration. Each party goes through the same path:
 * a heading, its rows read from RSSQL1, then a totals line that ends the print document. The page
 * number and the row and module references live in the run and carry over from one party to the
 * next, so the printing order decides which references come out. RSSQL1 and RSSQL4 are shared
 * recordsets: the first holds the lines being printed, the second the agents still to come, and
 * nothing called during the loop may reopen either of them.
 */
#include "st_control_list.h"

#include "common.h"
#include "platform/dialogs.h"
#include "platform/printer.h"
#include "vb.h"
#include "work_list_queries.h"

#include <QStringList>
#include <array>

using platform::CR;
using platform::MsgBox;
using platform::vbInformation;
using platform::vbOKOnly;
using platform::vbQuestion;
using platform::vbYes;
using platform::vbYesNo;

namespace stlist {

namespace {

// The limit is compared with lineCount, which counts printed lines and not rows. From a heading
// that leaves the count at 9, 58 rows without references bring it to 67 and the next row starts a
// new page; with references a row takes two lines, so 29 rows do.
constexpr int PAGE_LINES = 66;
const QString DASHES = QString(101, u'-');

// The three values are bound by position: CODAZI, CFD, CFS. ST_1 begins with year and month, so
// sorting on it gives the order of the periods, and ST_10 orders the lines within one period.
const char *const LINES_SELECT = "SELECT * FROM QUADROST where CODAZI = ? AND CFD = ? AND CFS = ? "
                                 "order by st_1,ST_10";

const char *const COLUMN_HEADINGS[] = {
    "Rigo  Periodo   Ritenute   Ritenute   Ritenute   Importo   Interessi Note   Ev Cod  Tes Cod "
    "  Data",
    "                operate    versate    compens.   versato                    ec trib     reg "
    "  vers.",
    "                           in ecc.    con cred                                 cap.",
};

// The amounts of a line, in the order of the columns and of the totals.
const char *const AMOUNT_FIELDS[] = {"ST_2", "ST_3", "ST_4", "ST_5", "ST_6"};

// Keeps the last two digits: 7 gives "07", and 100 would give "00".
QString twoDigits(int n)
{
    return vb::Right(QStringLiteral("00") + QString::number(n), 2);
}

// A field holding no value counts as zero: the window always stores a number, other writers
// may not.
double amountOf(const db::Recordset &row, const char *field)
{
    return row.value(QString::fromLatin1(field)).toDouble();
}

// The name is padded or cut to 59 characters, so a long name cannot push the fiscal code along the
// line.
QString companyLine(const QString &word, const QString &code, const QString &name,
                    const QString &fiscalCode)
{
    return word + code + u' ' + name.leftJustified(59, u' ', true) + QStringLiteral(" C.F.") +
           fiscalCode;
}

// One click of the button: the state lives as long as the run.
class Run
{
public:
    Run(const QString &caption, const Choice &choice) : caption(caption), choice(choice) {}

    void print()
    {
        platform::Printer &p = platform::printer();
        p.setFontName(QStringLiteral("Courier New"));
        p.setFontSize(9);
        p.setFontBold(false);
        references =
            MsgBox(QStringLiteral("Vuoi stampare anche i riferimento STnn E Numero Modulo"),
                   vbYesNo + vbQuestion, caption) == vbYes;

        // The chosen party may itself be an agent. When its fiscal code differs from the
        // declarant's, the heading gets a second line naming the declarant.
        Block chosen;
        chosen.code = vb::Trim(choice.headAziSost);
        chosen.name = vb::Trim(choice.headNameSost);
        chosen.fiscalCode = vb::Trim(choice.headCfSost);
        chosen.withDeclarant = vb::Trim(choice.headCfd) != vb::Trim(choice.headCfSost);
        p.setJobName(platform::jobName({choice.codazi, QStringLiteral("lista_controllo")}));
        heading(chosen);
        RSSQL1 = DATABASE.openQuery(QString::fromLatin1(LINES_SELECT),
                                    {choice.codazi, choice.cfd, choice.cfs});
        // With no lines the block is still closed, so the party gets a page with zero totals, and
        // moduleReference stays 0 for the first agent that has lines.
        if (!RSSQL1.eof())
            rows(chosen);
        closeBlock(chosen);

        // The agents in the order the telematic file carries them, so that the references run on
        // as the file's do: first those of the declarant's own fiscal code, then the others.
        RSSQL4 = DATABASE.openQuery(worklistsql::AGENTS_AS_WRITTEN, {choice.codazi, choice.cfd});
        // The chosen party's document has already been ended here, so having no agents, or
        // refusing them below, leaves that printout complete.
        if (RSSQL4.eof()) {
            finished();
            RSSQL4.close();
            return;
        }
        if (MsgBox(QStringLiteral("Per questa dichiarazione sono stati trovati dei sostituti") +
                       CR + QStringLiteral("Vuoi stamparli ?"),
                   vbYesNo + vbQuestion, caption) != vbYes) {
            RSSQL4.close();
            finished();
            return;
        }
        for (; !RSSQL4.eof(); RSSQL4.moveNext()) {
            Block agent;
            agent.code = RSSQL4.text(QStringLiteral("CODAZI"));
            agent.name = vb::Trim(RSSQL4.text(QStringLiteral("ASOST_1"))) +
                         vb::Trim(RSSQL4.text(QStringLiteral("ASOST_2")));
            agent.fiscalCode = vb::Trim(RSSQL4.text(QStringLiteral("CFS")));
            agent.withDeclarant = true;
            // The file writes no agent block for an agent of the declarant's own fiscal code: its
            // lines go on in the declarant's modules, numbered on from the last line before them.
            agent.inDeclarantModules =
                worklistsql::sameAgent(RSSQL4.text(QStringLiteral("CFS")), choice.cfd);
            // Each agent's block is a document of its own, named after the agent.
            p.setJobName(platform::jobName(
                {choice.codazi, QStringLiteral("lista_controllo"), agent.fiscalCode}));
            heading(agent);
            RSSQL1 = DATABASE.openQuery(QString::fromLatin1(LINES_SELECT),
                                        {RSSQL4.text(QStringLiteral("CODAZI")), choice.cfd,
                                         RSSQL4.text(QStringLiteral("CFS"))});
            // Cleared even when the agent has no lines, as closeBlock prints the totals in either
            // case.
            totals.fill(0);
            if (!RSSQL1.eof()) {
                // An agent with another fiscal code starts a new module at row 2, even if the
                // previous module has free rows. This happens only when it has lines, so an agent
                // without them uses up no module number.
                if (!agent.inDeclarantModules) {
                    rowReference = 2;
                    ++moduleReference;
                }
                lineCount = 0;
                // The number in the first column starts again for each agent, independently of the
                // ST reference.
                lineNumber = 1;
                rows(agent);
            }
            closeBlock(agent);
        }
        RSSQL4.close();
        finished();
    }

private:
    // What the heading needs to know of one party; it is kept through the block because a page
    // break prints the heading again.
    struct Block
    {
        QString code, name, fiscalCode;
        bool withDeclarant = false;
        bool inDeclarantModules = false;
    };

    void line(const QString &text) { platform::printer().print(text); }

    // Sets lineCount to the lines it prints itself, 9 or 11 with the declarant, so a line added
    // here must be added to those figures too. The page number is never reset within a run, so an
    // agent's document goes on from the last page before it.
    void heading(const Block &block)
    {
        ++page;
        const QString title = (QStringLiteral("Lista di controllo quadro ST ") + tx::MODELLO +
                               QStringLiteral(" Semplificato"))
                                  .leftJustified(85);
        line(DASHES);
        line(title + QStringLiteral("Pagina ") + QString::number(page));
        line(DASHES);
        line(companyLine(QStringLiteral("Azienda        "), block.code, block.name,
                         block.fiscalCode));
        lineCount = 9;
        if (block.withDeclarant) {
            line(DASHES);
            line(companyLine(QStringLiteral("Az.Dichiarante "), vb::Trim(choice.headAzi),
                             vb::Trim(choice.headName), vb::Trim(choice.headCfd)));
            lineCount = 11;
        }
        line(DASHES);
        for (const char *h : COLUMN_HEADINGS)
            line(QString::fromLatin1(h));
        line(DASHES);
    }

    // Expects RSSQL1 open on the first line to print and leaves it at the end, still open for
    // closeBlock to close.
    void rows(const Block &block)
    {
        platform::Printer &p = platform::printer();
        for (; !RSSQL1.eof(); RSSQL1.moveNext()) {
            if (lineCount > PAGE_LINES) {
                line(DASHES);
                p.newPage();
                heading(block);
            }
            // The reference is printed on a line of its own above the row, hence the extra step of
            // lineCount. The counters move only when references were asked for.
            if (references) {
                // No module is open before the first line: a declaration whose own code holds
                // no line starts the file's modules with the first line of an agent.
                if (moduleReference == 0 || rowReference > 13) {
                    // A module holds rows 2 to 13, twelve lines. The first line prints as ST02
                    // MOD.01, the twelfth as ST13 MOD.01, and the thirteenth finds rowReference at
                    // 14 and becomes ST02 MOD.02.
                    rowReference = 2;
                    ++moduleReference;
                }
                p.setFontBold(true);
                line(QStringLiteral("ST") + twoDigits(rowReference % 100) +
                     QStringLiteral(" MOD.") + twoDigits(moduleReference % 100) + u' ');
                p.setFontBold(false);
                ++rowReference;
                ++lineCount;
            }
            line(rowLine(RSSQL1, lineNumber));
            // The index pairs totals with AMOUNT_FIELDS, so the two must keep the same length and
            // order. Page breaks leave the sums alone: they cover the whole block.
            for (std::size_t i = 0; i < totals.size(); ++i)
                totals[i] += amountOf(RSSQL1, AMOUNT_FIELDS[i]);
            ++lineCount;
            ++lineNumber;
        }
    }

    void closeBlock(const Block &block)
    {
        platform::Printer &p = platform::printer();
        // Breaks one line sooner than rows does: at exactly 66 another row would still be printed,
        // but the totals move to a new page under a repeated heading.
        if (lineCount >= PAGE_LINES) {
            line(DASHES);
            p.newPage();
            heading(block);
        }
        line(DASHES);
        // The word and its 8 spaces take 14 characters, the same as the line number, the period
        // and their separators in rowLine, so each total falls under its own column.
        QString sums = QStringLiteral("TOTALI") + vb::Space(8);
        for (double total : totals)
            sums += amountCell(total) + u' ';
        line(sums);
        line(DASHES);
        p.endDoc();
        RSSQL1.close();
    }

    void finished()
    {
        MsgBox(QStringLiteral("Stampa - Lista di controllo quadro ST .... Terminata"),
               vbOKOnly + vbInformation, caption);
    }

    QString caption;
    Choice choice;
    bool references = false;
    int page = 0;
    int lineCount = 0;
    int lineNumber = 1;
    int rowReference = 2;
    int moduleReference = 0; // the modules opened so far, as the file numbers them
    std::array<double, 5> totals{};
};

} // namespace

// Right-aligns the amount in 10 characters. A longer text loses its leading characters, so the
// columns hold but the figure is cut.
QString amountCell(double value)
{
    return vb::Right(vb::Space(13) + vb::Trim(vb::Format(value, QStringLiteral("#########0.#0"))),
                     10);
}

// Builds the row from fixed-width cells, whose widths must agree with COLUMN_HEADINGS and with the
// totals line.
QString rowLine(const db::Recordset &row, int lineNumber)
{
    const QString st1 = row.text(QStringLiteral("ST_1"));
    QString text = vb::Right(QStringLiteral("00000") + QString::number(lineNumber), 5) + u' ';
    // ST_1 is read as year then month: "201803" prints as 03/2018.
    text += (vb::Mid(st1, 5, 2) + u'/' + vb::Left(st1, 4)).leftJustified(7, u' ', true) + u' ';
    for (const char *field : AMOUNT_FIELDS)
        text += amountCell(amountOf(row, field)) + u' ';
    text += vb::Trim(row.text(QStringLiteral("ST_7"))).leftJustified(7, u' ', true) + u' ';
    text += vb::Left(vb::Trim(row.text(QStringLiteral("ST_8"))), 1).leftJustified(1) + u' ';
    text += vb::Trim(row.text(QStringLiteral("ST_10"))).leftJustified(4, u' ', true) +
            QStringLiteral("  ");
    const QString st12 = vb::Trim(row.text(QStringLiteral("ST_12")));
    // An empty ST_12 or one ending in 0 leaves the column blank; other values print an X.
    text += (st12.isEmpty() || st12.endsWith(u'0') ? QStringLiteral(" ") : QStringLiteral("X")) +
            QStringLiteral("  ");
    text += vb::Trim(row.text(QStringLiteral("ST_13"))).leftJustified(2, u' ', true) + u' ';
    const QString st14 = row.text(QStringLiteral("ST_14"));
    // The date is stored as year, month, day: "20180316" prints as 16/03/2018. An empty or zero
    // value prints nothing, which avoids a cell of bare slashes.
    if (vb::Val(st14) != 0)
        text += vb::Mid(st14, 7, 2) + u'/' + vb::Mid(st14, 5, 2) + u'/' + vb::Left(st14, 4);
    return text;
}

// The closing advice follows from how Run counts: modules start from zero at every run, so agents
// get the file's numbers only when the declarant's lines are printed before them in the same run.
QString helpText()
{
    const QStringList lines{
        QStringLiteral("La stampa lista di controllo e' molto utile per trovare velocemente "
                       "l'eventuale rigo che risulta errato dopo aver sottoposto il file "
                       "telematico al programma di controllo."),
        QStringLiteral("Rispondendo 'SI' al messaggio "),
        QStringLiteral("Vuoi stampare anche i riferimento STnn E Numero Modulo ?"),
        QStringLiteral("La stampa lista di controllo vi dara' gli stessi riferimenti del programma "
                       "di controllo per quando riguarda l'eventuale rigo errato."),
        QString(),
        QStringLiteral("Nota Bene "),
        QStringLiteral("In presenza di dichiarazione con sostituti per avere gli stessi "
                       "riferimenti del programma di controllo stampare sempre la ditta "
                       "presentatrice rispondendo 'SI' al messaggio "),
        QStringLiteral("Per questa dichiarazione sono stati trovati dei sostituti...Vuoi "
                       "stamparli ?"),
    };
    return lines.join(CR);
}

// A new Run for each call is what sets the page, the references and the totals back to their
// starting values.
void printControlList(const QString &caption, const Choice &choice)
{
    Run(caption, choice).print();
}

} // namespace stlist
