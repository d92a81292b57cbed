/*
 * Lets the clerk give a selected declaration a new fiscal code, and decide which of its agents
 * take it too. openFor keeps the declaration's key from the list line and shows the frame;
 * Conferma then checks the new code, collects the answers on agents and on competing rows, and
 * only after that calls CAMBIACF once. Until that call nothing is changed, so each refusal or
 * cancellation can simply return. The signals opened, closed and declarationChanged tell the owner
 * of the list when to disable, enable or rebuild it.
 */
#include "cascades.h"
#include "declaration_rows.h"

#include "checks.h"
#include "common.h"
#include "db/recordset.h"
#include "platform/dialogs.h"
#include "ui/entry_box.h"
#include "ui/kit.h"
#include "ui/task_window.h"
#include "vb.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>

#include <algorithm>
#include <optional>

namespace cover {

namespace {

using platform::CR;

// openFor compares this with the trimmed list line and turns it away without a message, since it
// names no declaration.
const QString BANNER =
    QStringLiteral("-------------- INSERIMENTO NUOVO FRONTESPIZIO --------------");

constexpr unsigned WINDOW_COLOUR = kit::colour::taskBackground;
constexpr unsigned BLACK = kit::colour::black;
constexpr unsigned WHITE = kit::colour::white;
constexpr unsigned YELLOW = kit::colour::yellow;

// The labels of the frame, one row each: Label2(index).
struct LabelLayout
{
    // Gives the label its object name and is what the constructor's switch looks for, so changing
    // one here means changing the switch too.
    int index;
    const char *caption; // empty: filled when the frame opens
    kit::Twips place;
    unsigned fore, back;
    double pointSize;
    bool centred;
    bool hiddenAtStart;
};

// Labels 16, 7 and 11 are filled by openFor, and 15 appears only while CAMBIACF runs; the other
// three keep the captions written here.
constexpr std::array<LabelLayout, 7> LABELS{{
    {16, "", {150, 270, 4575, 285}, BLACK, WHITE, 8.25, false, false},
    {7, "", {150, 570, 4575, 285}, BLACK, WHITE, 8.25, false, false},
    {14, "Cod.fiscale vecchio", {150, 960, 2265, 345}, BLACK, 0x0080FFFF, 9.75, true, false},
    {11, "", {2430, 960, 2295, 345}, 0x00800000, 0x00C0C0C0, 8.25, true, false},
    {12, "Cod.fiscale nuovo", {150, 1410, 2265, 345}, BLACK, 0x00C0FFFF, 9.75, true, false},
    {13,
     "Il programma attribuisce il nuovo codice fiscale alla dichiarazione e a tutti i quadri "
     "compilati e relativi quadri sostituti",
     {150, 1830, 4575, 795},
     0x000000C0,
     WINDOW_COLOUR,
     9.75,
     true,
     false},
    {15,
     "Attendere prego....cambio codice fiscale in corso",
     {150, 2670, 4575, 285},
     0x00C00000,
     WINDOW_COLOUR,
     8.25,
     true,
     true},
}};

// Accepts the characters 0 to 9 alone, not the digits of other scripts that QChar::isDigit would
// take. An empty text is not a number, hence the early false.
bool digitsOnly(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// An agent as the boxes name it: "ditta 103 c.f. RSSMRA80A01H501U ROSSI MARIO", the name as
// the agents' registry holds it.
QString agentLine(const QString &codazi, const QPair<QString, QString> &agent)
{
    // The row is sought by the agent's own company code and fiscal code and by the company
    // presenting it. The fiscal code must therefore be the one the registry holds at that moment,
    // which is why the closing message passes the new code for agents that followed.
    db::Recordset rows = DATABASE.openQuery(
        QStringLiteral("SELECT ASOST_1, ASOST_2 FROM ANAGSOSTITUTI WHERE CODAZI = ? AND CFS = ? "
                       "AND ASOST_10 = ?"),
        {agent.first, agent.second, codazi});
    QString name;
    // The outer Trim removes the joining blank when one of the two name parts is empty. Without a
    // row the name stays empty and the line ends at the fiscal code.
    if (!rows.eof())
        name = vb::Trim(vb::Trim(rows.text(QStringLiteral("ASOST_1"))) + QLatin1Char(' ') +
                        vb::Trim(rows.text(QStringLiteral("ASOST_2"))));
    rows.close();
    QString line =
        QStringLiteral("ditta ") + agent.first + QStringLiteral(" c.f. ") + vb::Trim(agent.second);
    if (!name.isEmpty())
        line += QLatin1Char(' ') + name;
    return line;
}

// A heading, singular or plural by the number of agents, and one line for each.
QString agentList(const QString &one, const QString &several, const QStringList &lines)
{
    // Each line starts on a new row, indented by two blanks; two agents give the plural heading
    // and two indented rows.
    return (lines.size() == 1 ? one : several) + CR + QStringLiteral("  ") +
           lines.join(CR + QStringLiteral("  "));
}

} // namespace

FrameCambiaCf::FrameCambiaCf(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("FrameCambiaCf"));
    setFrameShape(QFrame::Box);
    setGeometry(kit::pixels({6720, 660, 4845, 3555}));
    kit::paint(this, BLACK, WINDOW_COLOUR);

    for (const LabelLayout &row : LABELS) {
        auto *label =
            kit::label(this, kit::indexed(QStringLiteral("Label2"), row.index),
                       QString::fromLatin1(row.caption), row.place, kit::sans(row.pointSize, true));
        label->setFrameShape(QFrame::Box);
        // Codes and names are shown as typed, never read as markup.
        label->setTextFormat(Qt::PlainText);
        // Only label 13, 795 twips high, passes the limit and wraps; the others are 285 or 345 and
        // hold one line.
        label->setWordWrap(row.place.height > 400);
        label->setAlignment(row.centred ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
        kit::paint(label, row.fore, row.back);
        label->setVisible(!row.hiddenAtStart);
        // Keeps pointers to the labels whose text or visibility changes later; the rest are
        // reached only as children of the frame.
        switch (row.index) {
        case 16:
            label2_16 = label;
            break;
        case 7:
            label2_7 = label;
            break;
        case 11:
            label2_11 = label;
            break;
        case 15:
            label2_15 = label;
            break;
        default:
            break;
        }
    }

    text2 = new EntryBox(this);
    text2->setObjectName(QStringLiteral("Text2"));
    text2->setGeometry(kit::pixels({2430, 1410, 2295, 360}));
    text2->setFont(kit::courier(9.75));
    text2->setMaxLength(16);
    kit::paint(text2, BLACK, WHITE);
    // Changes the key itself, so a letter typed in lower case enters the box as a capital.
    text2->setKeyPress([](int &key) { key = QChar(key).toUpper().unicode(); });
    // 16 is also the box's maximum length, so the caret lands after whatever code is there.
    connect(text2, &EntryBox::GotFocus, this, [this] { text2->setSelStart(16); });
    // A refused code stays yellow until the clerk edits it.
    connect(text2, &EntryBox::Change, this, [this] { unmarkText2(); });

    cmdAnnulla = kit::button(this, QStringLiteral("CmdAnnullaCF"), QStringLiteral("&Annulla"),
                             {150, 3000, 2265, 465});
    connect(cmdAnnulla, &QPushButton::clicked, this, [this] { CmdAnnullaCF_Click(); });

    cmdConferma = kit::button(this, QStringLiteral("CmdConfermaCF"), QStringLiteral("&Conferma"),
                              {2430, 3000, 2295, 465});
    connect(cmdConferma, &QPushButton::clicked, this, [this] { CmdConfermaCF_Click(); });

    // The frame is built hidden; openFor is what shows it.
    hide();
}

// Takes the title of the window that holds the frame, so the boxes look like that window's own.
int FrameCambiaCf::message(const QString &text, int style)
{
    return platform::MsgBox(text, style, window()->windowTitle());
}

bool FrameCambiaCf::openFor(const QString &listLine)
{
    using namespace platform;
    // Both refusals return before any member is touched or opened is emitted, so the list stays
    // enabled.
    if (vb::Trim(listLine) == BANNER)
        return false;
    if (vb::Trim(listLine).isEmpty()) {
        message(QStringLiteral("Nessuna dichiarazione selezionata per il cambio codice fiscale"),
                vbInformation);
        return false;
    }
    // The whole line is kept because the closing message quotes it.
    rigaSel = listLine;
    // Company code and fiscal code come from the line's text, and they identify the declaration in
    // each later step.
    const ListLineKey key = listLineKey(listLine);
    codaziAttuale = key.codazi;
    cfdAttuale = key.cfd;
    label2_11->setText(cfdAttuale);
    label2_16->setText(QStringLiteral(" Azienda:") + codaziAttuale + QStringLiteral(" c.f. ") +
                       cfdAttuale);
    // The name is whatever follows the first 20 characters of the line; Mid counts from 1.
    label2_7->setText(QStringLiteral(" Rag.soc.:") + vb::Trim(vb::Mid(listLine, 21)));
    show();
    raise();
    // The mark is removed by its own call as well, since clearing a box that is already empty need
    // not raise Change.
    text2->setText(QString());
    unmarkText2();
    // The new code's box first: the button pressed goes disabled with the list.
    kit::giveFocus(text2);
    emit opened();
    return true;
}

// The background colour is itself the record of a refusal; there is no separate flag, so painting
// the box another way would lose the mark.
bool FrameCambiaCf::text2Marked() const
{
    return text2->palette().color(QPalette::Base) == kit::vbColour(YELLOW);
}

void FrameCambiaCf::markText2()
{
    // Painting leaves the text alone, so the clerk corrects the refused code instead of typing it
    // again.
    kit::paint(text2, BLACK, YELLOW);
    text2->setFocus();
}

void FrameCambiaCf::unmarkText2()
{
    kit::paint(text2, BLACK, WHITE);
}

// Needs nuovoCf already set from the box, as CmdConfermaCF_Click does first. On false the clerk
// has been told why, the box is marked and the frame stays open for another try.
bool FrameCambiaCf::newCodeAccepted()
{
    using namespace platform;
    // Lengths are measured on the trimmed text as typed, while the place and form checks work on
    // nuovoCf, the same code in key form.
    const QString typed = vb::Trim(text2->text());

    // The code's place among the declarations and their agents before its form.
    const CodeRefusal refused = codeChangeRefusal(DATABASE, codaziAttuale, cfdAttuale, nuovoCf);
    if (!refused.text.isEmpty()) {
        message(refused.text, refused.icon);
        markText2();
        return false;
    }

    // A code of digits only is a partita IVA; anything else a codice fiscale.
    if (digitsOnly(typed)) {
        // A wrong length is final, whereas a code of the right length that fails CONTROLLAPIVA can
        // still go through if the clerk insists. For example, 10 digits are refused outright, and
        // 11 digits failing the check lead to a question.
        if (vb::Len(typed) != 11) {
            message(QStringLiteral("Lunghezza partita IVA errata"), vbInformation);
            markText2();
            return false;
        }
        if (CONTROLLAPIVA(nuovoCf) == 1) {
            RISPOSTA = message(QStringLiteral("Partita IVA formalmente errata") + CR + CR +
                                   QStringLiteral("Vuoi proseguire ugualmente ?"),
                               vbQuestion + vbYesNo);
            if (RISPOSTA != vbYes) {
                markText2();
                return false;
            }
        }
    } else {
        // The same two steps as for the partita IVA: the length must be 16, and a failed form
        // check only asks. A mix such as 10 digits and a letter lands here and is refused for its
        // length.
        if (vb::Len(typed) != 16) {
            message(QStringLiteral("Lunghezza codice fiscale errata"), vbInformation);
            markText2();
            return false;
        }
        if (CONTROLLACODFISC(nuovoCf) == 1) {
            RISPOSTA = message(QStringLiteral("Codice fiscale formalmente errato") + CR + CR +
                                   QStringLiteral("Vuoi proseguire ugualmente"),
                               vbInformation + vbYesNo);
            if (RISPOSTA != vbYes) {
                markText2();
                return false;
            }
        }
    }
    return true;
}

void FrameCambiaCf::CmdConfermaCF_Click()
{
    using namespace platform;
    // Set before anything else because newCodeAccepted, the questions and CAMBIACF all read this
    // member.
    nuovoCf = fiscalKey(text2->text());
    // An empty box is no error: the focus returns to it without a message and the frame stays
    // open.
    if (vb::Trim(text2->text()).isEmpty()) {
        text2->setFocus();
        return;
    }
    // The agents that would follow, as the clerk is shown them and answers over them.
    QList<QPair<QString, QString>> following;
    QStringList followingLines;
    // Covers the reads made before the first question. An error here leaves the frame open with
    // the typed code, so the clerk can confirm again.
    try {
        // The list may be older than the archive: another program may have deleted the
        // declaration or changed its code since it was read.
        if (!declarationExists(DATABASE, codaziAttuale, cfdAttuale)) {
            reportStale(declarationGoneText(codaziAttuale, cfdAttuale));
            CmdAnnullaCF_Click();
            return;
        }
        if (!newCodeAccepted())
            return;
        // This same list goes to CAMBIACF at the end, so the change is asked for with the agents
        // the clerk saw. followingLines runs parallel to it, one line per index.
        following = followingAgents(DATABASE, codaziAttuale, cfdAttuale);
        for (const auto &agent : std::as_const(following))
            followingLines << agentLine(codaziAttuale, agent);
    } catch (const std::exception &error) {
        message(QStringLiteral("Cambio codice fiscale non eseguito") + CR + CR +
                    cascadeErrorText(error),
                vbCritical);
        return;
    }

    QString question =
        QStringLiteral("Il codice fiscale della  dichiarazione selezionata sara' cambiato");
    // An agent under the declarant's own company code files its rows as the declarant's: it
    // follows, unasked.
    const bool anyAsked = std::any_of(following.cbegin(), following.cend(), [this](const auto &a) {
        // Both sides must be in key form: the agents' codes are compared with companyKey, not with
        // codaziAttuale as read from the list.
        return a.first != companyKey(codaziAttuale);
    });
    // The list names all the agents found, including those under the declarant's company code that
    // get no question of their own.
    if (!following.isEmpty())
        question += CR + CR +
                    agentList(QStringLiteral("Prende il nuovo codice fiscale anche il sostituto "
                                             "presentato con il codice fiscale della "
                                             "dichiarazione:"),
                              QStringLiteral("Prendono il nuovo codice fiscale anche i sostituti "
                                             "presentati con il codice fiscale della "
                                             "dichiarazione:"),
                              followingLines);
    if (anyAsked)
        question += CR + CR +
                    QStringLiteral("Per ogni sostituto sara' chiesto se prende il nuovo codice "
                                   "fiscale o mantiene il proprio");
    RISPOSTA = message(question + CR + CR + QStringLiteral("Proseguo ???"), vbCritical + vbYesNo);
    if (RISPOSTA == vbYes) {
        // Each agent follows unless the clerk leaves it its code: a company presented here may
        // file its own return, or bear the declarant's code only through a slip. Annulla, and
        // Escape with it, leaves the change undone: no answer is taken that the clerk did not give.
        QStringList staying;
        // Positions in following, used after the change to tell which agents took the new code and
        // which kept theirs.
        QList<qsizetype> followedAt, keptAt;
        // Holds the position of the first agent of each company code to ask about, so a code is
        // asked once. With declaration 100 and agents 103, 103, 105 it becomes 0 and 2, and the
        // questions read "1 di 2" and "2 di 2".
        QList<qsizetype> asked;
        for (qsizetype i = 0; i < following.size(); ++i) {
            const QString &code = following[i].first;
            const bool seen = std::any_of(asked.cbegin(), asked.cend(), [&](qsizetype a) {
                return following[a].first == code;
            });
            if (code != companyKey(codaziAttuale) && !seen)
                asked << i;
        }
        // A separate pass, because each question shows the total and that is known only once asked
        // is complete.
        for (qsizetype i = 0; i < following.size(); ++i) {
            const QString &code = following[i].first;
            const qsizetype n = asked.indexOf(i);
            // An agent not asked about either repeats a code already answered or has the
            // declarant's own. The first takes the earlier answer, which staying already holds
            // because the asked position comes first; the second is not in staying and so follows.
            if (n < 0) {
                (staying.contains(code) ? keptAt : followedAt) << i;
                continue;
            }
            const int answer = message(
                QStringLiteral("Sostituto %1 di %2").arg(n + 1).arg(asked.size()) + CR +
                    followingLines[i] + CR +
                    QStringLiteral("presentato con il codice fiscale della dichiarazione") + CR +
                    CR + QStringLiteral("Il sostituto prende il nuovo codice fiscale ") +
                    vb::Trim(nuovoCf) + QStringLiteral(" ?") + CR + CR +
                    QStringLiteral("Si: i suoi quadri restano tra quelli del dichiarante") + CR +
                    QStringLiteral("No: mantiene il proprio codice fiscale ") +
                    vb::Trim(following[i].second) + CR +
                    QStringLiteral("Annulla: il codice fiscale della dichiarazione non viene "
                                   "cambiato"),
                vbQuestion + vbYesNoCancel + vbDefaultButton1);
            // Leaving here drops the answers already given: they live only in local lists, and
            // CAMBIACF has not been called.
            if (answer == vbCancel) {
                SWVARIAZ = 0;
                message(QStringLiteral("Cambio codice fiscale annullato: nessun codice fiscale "
                                       "e' stato cambiato"),
                        vbInformation);
                CmdAnnullaCF_Click();
                return;
            }
            if (answer == vbNo) {
                // The company code is recorded, not the position, so the answer reaches each agent
                // sharing that code.
                staying << code;
                keptAt << i;
            } else {
                followedAt << i;
            }
        }

        // The rows the new code will certify beside those it certifies already elsewhere: the
        // clerk chooses which stay before anything changes.
        std::optional<rowchoice::Choice> chosen;
        try {
            // Has to come after the questions, since the agents staying behind affect which rows
            // the new code will certify.
            rowchoice::Choice choice = codeChangeChoice(DATABASE, codaziAttuale, cfdAttuale,
                                                        fiscalKey(nuovoCf), staying);
            if (!choice.isEmpty()) {
                // askClerk gives back a function, called at once on the choice; false means the
                // clerk backed out, and the whole change is dropped with it.
                if (!declrows::askClerk(window()->windowTitle())(choice)) {
                    SWVARIAZ = 0;
                    message(QStringLiteral("Cambio codice fiscale annullato: nessun codice "
                                           "fiscale e' stato cambiato"),
                            vbInformation);
                    CmdAnnullaCF_Click();
                    return;
                }
                // Copied only after the clerk has answered. When there was nothing to choose,
                // chosen stays empty and CAMBIACF receives a null pointer.
                chosen = choice;
            }
        } catch (const std::exception &error) {
            message(QStringLiteral("Cambio codice fiscale non eseguito") + CR + CR +
                        cascadeErrorText(error),
                    vbCritical);
            // Unlike an error in the first reads, this one closes the frame, so the answers on the
            // agents must be given again.
            CmdAnnullaCF_Click();
            return;
        }

        // Held in an optional so that it can be ended by hand before the result is shown, and
        // still ends by itself if the block is left early.
        std::optional<kit::BusyCursor> busy(std::in_place);
        label2_15->show();
        // Paints the label now: the call below keeps this thread busy, and a normal update would
        // wait until it returned.
        label2_15->repaint();
        bool done = false;
        QString failure, stale;
        try {
            // The outcome is only noted inside the try, so that the label and the busy cursor are
            // cleared once for success, stale data and failure alike before a message opens.
            CAMBIACF(DATABASE, codaziAttuale, cfdAttuale, nuovoCf, staying, following,
                     chosen ? &*chosen : nullptr);
            done = true;
        } catch (const StaleChange &error) {
            // Kept apart from other errors because it means the list on screen is out of date and
            // must be rebuilt, which reportStale does.
            stale = error.text();
        } catch (const std::exception &error) {
            failure = cascadeErrorText(error);
        }
        label2_15->hide();
        busy.reset();
        if (done) {
            // Each agent named by the code it bears now: the new one, or its own kept.
            QStringList followed, kept;
            // The line is read again under the new code, because the registry row no longer bears
            // the old one.
            for (qsizetype i : std::as_const(followedAt))
                followed << agentLine(codaziAttuale, {following[i].first, fiscalKey(nuovoCf)});
            // These agents kept their code, so the lines made before the change still hold.
            for (qsizetype i : std::as_const(keptAt))
                kept << followingLines[i];
            QString agents;
            if (!followed.isEmpty())
                agents +=
                    CR + CR +
                    agentList(QStringLiteral("Ha preso il nuovo codice fiscale il sostituto:"),
                              QStringLiteral("Hanno preso il nuovo codice fiscale i "
                                             "sostituti:"),
                              followed);
            if (!kept.isEmpty())
                agents += CR + CR +
                          agentList(QStringLiteral("Ha mantenuto il proprio codice fiscale il "
                                                   "sostituto:"),
                                    QStringLiteral("Hanno mantenuto il proprio codice fiscale i "
                                                   "sostituti:"),
                                    kept);
            // The report on the chosen rows exists only if a choice was made; msgListing is added
            // to the box's style just when there is such text to show.
            const QString rows = chosen ? rowchoice::report(*chosen) : QString();
            message(QStringLiteral("Per la dicharazione ") + vb::Trim(rigaSel) + CR + CR +
                        QStringLiteral("Cambio codice fiscale eseguito !") + CR + CR +
                        QStringLiteral("Nuovo codice fiscale ") + nuovoCf + agents +
                        (rows.isEmpty() ? QString() : CR + CR + rows),
                    vbInformation + (rows.isEmpty() ? 0 : msgListing));
            // Emitted after the message has been closed, so the list is rebuilt once the clerk has
            // read the result.
            emit declarationChanged();
        } else if (!stale.isEmpty()) {
            reportStale(stale);
        } else {
            // No declarationChanged here, in contrast with the stale case: the list is left as it
            // was.
            message(QStringLiteral("Cambio codice fiscale non eseguito") + CR + CR + failure + CR +
                        CR + QStringLiteral("La dichiarazione non e' stata modificata"),
                    vbCritical);
        }
    } else {
        // Answering No clears the same flag as the two cancellations above, but shows no message.
        SWVARIAZ = 0;
    }
    // Success, stale data, failure and a No all end here, so the frame closes and the typed code
    // must be entered again for another attempt.
    CmdAnnullaCF_Click();
}

// Does not close the frame; both callers run CmdAnnullaCF_Click afterwards.
void FrameCambiaCf::reportStale(const QString &why)
{
    using namespace platform;
    // The list is rebuilt first, so that the clerk reads the declarations as they are now.
    emit declarationChanged();
    message(QStringLiteral("Cambio codice fiscale annullato: nessun codice fiscale e' stato "
                           "cambiato") +
                CR + CR + why,
            vbExclamation);
}

// Serves as the common way out, not just as the Annulla button: CmdConfermaCF_Click ends with it
// after a successful change too. It undoes nothing in the archive.
void FrameCambiaCf::CmdAnnullaCF_Click()
{
    // The list is enabled again before the frame hides, so that it can take the focus back.
    emit closed();
    hide();
}

} // namespace cover
