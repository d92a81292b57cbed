// The message box the programs show, for real: whatever its text, the box stays within the
// screen, its buttons in sight, a line wider than the box goes on below it, and a text taller than
// the screen leaves room for scrolls inside it. The offscreen screen is 800 x 800; CTest runs these
// tests again on one of 800 x 600, the smallest the launcher accepts, and on one of 1280 x 1024,
// both with window frames.

#include "common/left_out.h"
#include "common/loaded_copies.h"
#include "common/work_list_queries.h"
#include "platform/dialogs.h"
#include "tests/support/layout_check.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

namespace {

using namespace platform;

// Runs `show`, and `look` once on the modal box it puts on screen; `look` answers it. Whether a
// box was seen.
bool whenShown(const std::function<void()> &show, const std::function<void(QDialog *)> &look)
{
    bool seen = false;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || seen)
            return;
        // The window system activates a shown box in its own time, and until it has, no widget
        // of the box holds the focus: on a loaded machine the keys would go nowhere.
        if (!box->isActiveWindow()) {
            box->activateWindow();
            return;
        }
        seen = true;
        look(box);
        // A box `look` left open is closed, so that a failed check does not hang the test.
        if (box->isVisible())
            box->reject();
    });
    poll.start();
    show();
    return seen;
}

// Shows the box through the programs' own call and runs `look` on it once it is on screen; `look`
// answers it. Returns the answer.
int showBox(const QString &text, int style, const std::function<void(QDialog *)> &look)
{
    int answer = 0;
    EXPECT_TRUE(whenShown(
        [&] { answer = MsgBox(text, style, QStringLiteral("Gestione Modello 770/2007")); }, look));
    return answer;
}

// The box of a run that leaves out every kind of line it can name, `each` times over: each kind
// of certification and section ST line, under the declaration's company code and an agent's, and
// declarations left out for an amount too wide.
QString longestLeftOutText(leftout::Run run, int each)
{
    const QString cfd = QStringLiteral("RSSMRA80A01H501U");
    const QString payee = QStringLiteral("BNCLGU75B02F205X");
    const QString agentCfs = QStringLiteral("VRDGPP60C03L219K");
    const QStringList reasons{
        QString::fromLatin1(leftout::NO_PAYEE),
        QString::fromLatin1(leftout::NO_TYPE),
        leftout::orphanHeirReason(QStringLiteral("VRDGPP40C03L219Y")),
        leftout::orphanHeirReason(QString()),
        QString::fromLatin1(leftout::INCOMPLETE),
        QString::fromLatin1(leftout::MISSING),
        leftout::otherCfsReason(agentCfs, true),
        leftout::presentedElsewhereReason(agentCfs, QStringLiteral("002")),
    };
    QStringList lines, tooWide;
    for (int i = 0; i < each; ++i) {
        for (const QString &reason : reasons) {
            for (const QString &kind : {worklistsql::EMPLOYEE, worklistsql::SELF_EMPLOYED})
                lines << worklistsql::leftOutLine(QStringLiteral("001"), cfd, kind, payee, reason,
                                                  QStringLiteral("003"));
            lines << worklistsql::leftOutLine(QStringLiteral("001"), cfd, worklistsql::SECTION_ST,
                                              QStringLiteral("012007"), reason,
                                              QStringLiteral("001"));
        }
        tooWide << worklistsql::leftOutLine(QStringLiteral("001"), cfd, worklistsql::EMPLOYEE,
                                            payee,
                                            QStringLiteral("campo DB001050 importo 12345678901234 "
                                                           "troppo lungo"),
                                            QStringLiteral("001"));
    }
    return leftout::boxText(run, lines, tooWide);
}

// The box's text area.
QPlainTextEdit *areaOf(QDialog *box)
{
    return box->findChild<QPlainTextEdit *>(QStringLiteral("MsgBoxText"));
}

// The characters of a text but its blanks and line breaks: the box breaks a line too wide for it,
// and a listing's row goes on indented.
QString words(const QString &text)
{
    return QString(text).remove(QRegularExpression(QStringLiteral("\\s")));
}

// How far right the text reaches in the area, every line laid out as the area lays it out.
qreal widestLine(QPlainTextEdit *area)
{
    qreal widest = 0;
    QAbstractTextDocumentLayout *laid = area->document()->documentLayout();
    for (QTextBlock b = area->document()->firstBlock(); b.isValid(); b = b.next()) {
        laid->blockBoundingRect(b);
        const QTextLayout *lines = b.layout();
        for (int i = 0; i < lines->lineCount(); ++i)
            widest = std::max(widest, lines->lineAt(i).x() + lines->lineAt(i).naturalTextWidth());
    }
    return widest;
}

// Whether the last line of the text comes whole into sight once the area is scrolled to its end.
bool lastLineReached(QPlainTextEdit *area)
{
    QScrollBar *bar = area->verticalScrollBar();
    bar->setValue(bar->maximum());
    QTextCursor end(area->document());
    end.movePosition(QTextCursor::End);
    return area->viewport()->rect().contains(area->cursorRect(end));
}

// The blocks of the area whose lines it has laid out.
int laidOutBlocks(QPlainTextEdit *area)
{
    int laid = 0;
    for (QTextBlock b = area->document()->firstBlock(); b.isValid(); b = b.next())
        if (b.layout() && b.layout()->lineCount() > 0)
            ++laid;
    return laid;
}

int leadingBlanks(const QString &line)
{
    int blanks = 0;
    while (blanks < line.size() && line.at(blanks) == u' ')
        ++blanks;
    return blanks;
}

QString fileList(int files)
{
    QString text = QStringLiteral("Impossibile cancellare i file:") + CR + CR;
    for (int i = 1; i <= files; ++i)
        text +=
            QStringLiteral("/home/ufficio/770/archivio/MOD77007.%1").arg(i, 3, 10, QChar(u'0')) +
            CR;
    return text;
}

// The box within the screen's free area, the button in sight and inside the box, every line of
// the text reachable by scrolling.
TEST(MessageBox, FitsTheScreenWithItsButtonsInSightWhateverItsText)
{
    const struct
    {
        const char *what;
        QString text;
        int style;
        bool scrolls;
    } cases[] = {
        {"the longest left-out list of the telematic run",
         longestLeftOutText(leftout::Run::Send, 25), vbInformation + msgListing, true},
        {"every left-out line of a print", longestLeftOutText(leftout::Run::Print, 25),
         vbExclamation + msgListing, true},
        {"a long list of files", fileList(120), vbExclamation, true},
        {"a short notice", QStringLiteral("Cancellazione effettuata"), vbInformation, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const int answer = showBox(c.text, c.style, [&](QDialog *box) {
            const QRect screen = box->screen()->availableGeometry();
            // The run on the smallest screen names it, so that a platform option that did not
            // take cannot pass for it.
            const QString small = qEnvironmentVariable("TX_SMALL_SCREEN");
            if (!small.isEmpty()) {
                EXPECT_EQ(QStringLiteral("%1x%2").arg(screen.width()).arg(screen.height()), small);
            }
            EXPECT_TRUE(screen.contains(box->frameGeometry()))
                << box->frameGeometry().width() << " x " << box->frameGeometry().height();
            QPushButton *ok = box->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok);
            ASSERT_NE(ok, nullptr);
            EXPECT_TRUE(ok->isVisible());
            const QRect button(ok->mapToGlobal(QPoint(0, 0)), ok->size());
            EXPECT_TRUE(screen.contains(button));
            EXPECT_TRUE(box->geometry().contains(button));

            QPlainTextEdit *area = areaOf(box);
            ASSERT_NE(area, nullptr);
            EXPECT_EQ(words(area->toPlainText()), words(c.text));
            QScrollBar *bar = area->verticalScrollBar();
            EXPECT_EQ(bar->isVisible(), c.scrolls);
            EXPECT_EQ(bar->maximum() > 0, c.scrolls);
            EXPECT_LE(widestLine(area), area->viewport()->width()) << "no line runs off the side";
            const QString name =
                QStringLiteral("message_box_") + QString::fromLatin1(c.what).replace(u' ', u'_');
            txtest::screenshot(box, name);
            EXPECT_TRUE(lastLineReached(area)) << "the last line can be scrolled into sight";
            txtest::screenshot(box, name + QStringLiteral("_end"));
            QTest::mouseClick(ok, Qt::LeftButton);
        });
        EXPECT_EQ(answer, vbOK);
    }
}

// A listing keeps its columns in a fixed-pitch font, with room for the widest rows of a run's
// list whole; prose keeps the programs' own font.
TEST(MessageBox, AListingKeepsItsColumns)
{
    const QString text = longestLeftOutText(leftout::Run::Send, 1);
    for (int listing : {msgListing, 0}) {
        showBox(text, vbInformation + listing, [&](QDialog *box) {
            QPlainTextEdit *area = areaOf(box);
            ASSERT_NE(area, nullptr);
            const QFontInfo font(area->font());
            EXPECT_EQ(font.fixedPitch(), listing != 0) << font.family().toStdString();
            if (listing) {
                const QFontMetrics metrics(area->font());
                EXPECT_GE(area->viewport()->width(), 100 * metrics.horizontalAdvance(u'M'));
            }
            box->reject();
        });
    }
}

// Tab goes round the buttons alone, each showing its focus as it gets it, and the page keys scroll
// a text that does not fit from whichever button holds the focus.
TEST(MessageBox, TabGoesRoundTheButtonsAndThePageKeysScroll)
{
    showBox(longestLeftOutText(leftout::Run::Send, 25), vbYesNo + vbDefaultButton2 + msgListing,
            [](QDialog *box) {
                auto *buttons = box->findChild<QDialogButtonBox *>();
                QPushButton *yes = buttons->button(QDialogButtonBox::Yes);
                QPushButton *no = buttons->button(QDialogButtonBox::No);
                ASSERT_TRUE(yes && no);
                EXPECT_EQ(QApplication::focusWidget(), no);
                QTest::keyClick(no, Qt::Key_Tab);
                EXPECT_EQ(QApplication::focusWidget(), yes);
                QTest::keyClick(yes, Qt::Key_Tab);
                EXPECT_EQ(QApplication::focusWidget(), no);
                QTest::keyClick(no, Qt::Key_Backtab);
                EXPECT_EQ(QApplication::focusWidget(), yes);

                QScrollBar *bar = areaOf(box)->verticalScrollBar();
                ASSERT_GT(bar->maximum(), 0) << "the text scrolls";
                EXPECT_EQ(bar->value(), 0);
                QTest::keyClick(yes, Qt::Key_PageDown);
                EXPECT_GT(bar->value(), 0);
                QTest::keyClick(yes, Qt::Key_PageUp);
                EXPECT_EQ(bar->value(), 0);
                EXPECT_EQ(QApplication::focusWidget(), yes) << "the keys moved no focus";
                box->reject();
            });
}

// The answers of the Windows box: the default button as the style says, Escape as the way out, the
// letter a button's caption marks ("&Sì", "&No") alone as with Alt, from whichever button holds
// the focus; a letter no caption marks leaves the box open.
TEST(MessageBox, AnswersAsTheWindowsBox)
{
    const struct
    {
        const char *what;
        int style;
        int key; // 0: Enter on the button that holds the focus
        Qt::KeyboardModifiers modifiers;
        int answer; // 0: the box stays open
    } cases[] = {
        {"Enter on Yes", vbYesNo, 0, {}, vbYes},
        {"Enter on the second button", vbYesNo + vbDefaultButton2, 0, {}, vbNo},
        {"Escape on Yes/No", vbYesNo, Qt::Key_Escape, {}, vbNo},
        {"Escape on Yes/No/Cancel", vbYesNoCancel, Qt::Key_Escape, {}, vbCancel},
        {"Escape on OK", vbOKOnly, Qt::Key_Escape, {}, vbOK},
        {"Enter on Retry", vbRetryCancel, 0, {}, vbRetry},
        {"S on Yes/No", vbYesNo + vbDefaultButton2, Qt::Key_S, {}, vbYes},
        {"N on Yes/No", vbYesNo, Qt::Key_N, {}, vbNo},
        {"capital S on Yes/No", vbYesNo + vbDefaultButton2, Qt::Key_S, Qt::ShiftModifier, vbYes},
        {"S on Yes/No/Cancel", vbYesNoCancel + vbDefaultButton3, Qt::Key_S, {}, vbYes},
        {"N on Yes/No/Cancel", vbYesNoCancel, Qt::Key_N, {}, vbNo},
        {"Alt+S on Yes/No", vbYesNo + vbDefaultButton2, Qt::Key_S, Qt::AltModifier, vbYes},
        {"Alt+N on Yes/No", vbYesNo, Qt::Key_N, Qt::AltModifier, vbNo},
        {"a letter no caption marks", vbYesNo, Qt::Key_X, {}, 0},
        {"Ctrl+S", vbYesNo + vbDefaultButton2, Qt::Key_S, Qt::ControlModifier, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const int answer =
            showBox(QStringLiteral("Vuoi cancellare la riga corrente"), c.style, [&](QDialog *box) {
                QWidget *focus = QApplication::focusWidget();
                ASSERT_NE(focus, nullptr);
                EXPECT_TRUE(box->isAncestorOf(focus));
                txtest::screenshot(
                    box, QStringLiteral("message_box_question_") +
                             QString::fromLatin1(c.what).replace(u' ', u'_').replace(u'/', u'_'));
                QTest::keyClick(focus, c.key ? Qt::Key(c.key) : Qt::Key_Return, c.modifiers);
                // Alt with a letter presses its button as a shortcut does, a moment later.
                if (c.answer)
                    EXPECT_TRUE(QTest::qWaitFor([box] { return !box->isVisible(); }));
                else
                    EXPECT_TRUE(box->isVisible());
            });
        if (c.answer) {
            EXPECT_EQ(answer, c.answer);
        }
    }
}

// A line wider than the box goes on below, so that the whole of it can be read: a line of a
// hundred thousand characters within a word or between words; a listing's row wider than the
// box, at a page's width or on a small screen, goes on indented further than the row, so its tail
// never reads as a row of its own.
TEST(MessageBox, AWideLineGoesOnBelowWithNothingCut)
{
    QString manyWords;
    while (manyWords.size() < 100000)
        manyWords += QStringLiteral("contribuente ");
    QString listing = QStringLiteral("Attenzione !!!") + CR + CR;
    QStringList rows;
    for (int i = 0; i < 30; ++i) {
        const QString lead = i % 3 == 2 ? QStringLiteral("   ") : QString();
        rows << lead + worklistsql::leftOutLine(
                           QStringLiteral("001"), QStringLiteral("RSSMRA80A01H501U"),
                           worklistsql::EMPLOYEE, QStringLiteral("BNCLGU75B02F205X"),
                           QStringLiteral("percipiente con un codice fiscale che non risulta "
                                          "nell'anagrafica dei percipienti della dichiarazione "
                                          "e che quindi non e' stato inserito nel file telematico "
                                          "(riga %1)")
                               .arg(i),
                           QStringLiteral("003"));
    }
    listing += rows.join(CR) + CR;
    const struct
    {
        const char *what;
        QString text;
        int style;
    } cases[] = {
        {"a line of 100,000 characters", QString(100000, u'X'), vbExclamation},
        {"a line of 100,000 characters in words", manyWords, vbExclamation},
        {"listing rows over 132 columns", listing, vbInformation + msgListing},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_GT(rows.first().size(), 132);
        showBox(c.text, c.style, [&](QDialog *box) {
            QPlainTextEdit *area = areaOf(box);
            ASSERT_NE(area, nullptr);
            EXPECT_TRUE(box->screen()->availableGeometry().contains(box->frameGeometry()));
            EXPECT_EQ(words(area->toPlainText()), words(c.text)) << "every word is shown";
            EXPECT_LE(widestLine(area), area->viewport()->width()) << "no line runs off the side";
            EXPECT_EQ(area->horizontalScrollBar()->maximum(), 0) << "the text never slides aside";
            EXPECT_TRUE(lastLineReached(area));
            if (c.style & msgListing) {
                // Each row begins a line of its own, and every line that goes on from it lies
                // further in than the row.
                const QStringList shown = area->toPlainText().split(u'\n');
                int rowsSeen = 0, rowLead = -1, continued = 0;
                for (const QString &line : shown) {
                    if (line.trimmed().startsWith(QStringLiteral("001 "))) {
                        ++rowsSeen;
                        rowLead = leadingBlanks(line);
                    } else if (rowLead >= 0 && !line.isEmpty()) {
                        ++continued;
                        EXPECT_GT(leadingBlanks(line), rowLead) << line.toStdString();
                    }
                }
                EXPECT_EQ(rowsSeen, rows.size());
                EXPECT_GE(continued, rows.size()) << "every row goes on below";
            }
            txtest::screenshot(box, QStringLiteral("message_box_wide_") +
                                        QString::fromLatin1(c.what).replace(u' ', u'_'));
            box->reject();
        });
    }
}

// A tab takes the room the view gives it, up to its next stop, in the box's measure too: a text
// whose lines hold tabs is broken where the view would draw past the box's side, and every line
// so broken is one line of the view, so the box is as tall as its lines and the last one is in
// sight, with no scroll bar hiding it.
TEST(MessageBox, ATabIsMeasuredAsTheViewDrawsIt)
{
    QStringList rows;
    for (int i = 0; i < 8; ++i)
        rows << QStringLiteral("001\tRSSMRA80A01H501U\t\tLav.Dip.\tBNCLGU75B02F205X\t\tpercettore "
                               "non in anagrafica\t\t\triga %1\t\t\tfine")
                    .arg(i);
    const QString listing = QStringLiteral("Attenzione !!!") + CR + CR + rows.join(CR);
    const struct
    {
        const char *what;
        int style;
    } cases[] = {
        {"a listing", vbInformation + msgListing},
        {"prose", vbExclamation},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        showBox(listing, c.style, [&](QDialog *box) {
            QPlainTextEdit *area = areaOf(box);
            ASSERT_NE(area, nullptr);
            EXPECT_EQ(words(area->toPlainText()), words(listing)) << "every word is shown";
            // Broken between words, at a tab as at a blank: each word whole on its line.
            const QStringList shown = area->toPlainText().split(
                QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
            for (const QString &word :
                 listing.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
                EXPECT_TRUE(shown.contains(word)) << word.toStdString();
            QAbstractTextDocumentLayout *laid = area->document()->documentLayout();
            for (QTextBlock b = area->document()->firstBlock(); b.isValid(); b = b.next()) {
                laid->blockBoundingRect(b);
                EXPECT_EQ(b.layout()->lineCount(), 1) << b.text().toStdString();
            }
            EXPECT_LE(widestLine(area), area->viewport()->width()) << "no line runs off the side";
            EXPECT_FALSE(area->verticalScrollBar()->isVisible()) << "a short text does not scroll";
            EXPECT_EQ(area->verticalScrollBar()->maximum(), 0) << "nothing lies out of sight";
            EXPECT_TRUE(lastLineReached(area));
            txtest::screenshot(box, QStringLiteral("message_box_tabs_") +
                                        QString::fromLatin1(c.what).replace(u' ', u'_'));
            box->reject();
        });
    }
}

// A box that lists twenty thousand rows lays out only the lines in sight, so it shows at once,
// and it answers at once.
TEST(MessageBox, ABoxOfTwentyThousandLinesLaysOutOnlyWhatIsInSight)
{
    QStringList rows;
    for (int i = 0; i < 20000; ++i)
        rows << worklistsql::leftOutLine(
            QStringLiteral("%1").arg(i % 1000, 3, 10, QChar(u'0')),
            QStringLiteral("RSSMRA80A01H501U"), worklistsql::SELF_EMPLOYED,
            QStringLiteral("BNCLGU75B02F205X"), QString::fromLatin1(leftout::NO_PAYEE),
            QStringLiteral("001"));
    const QString text = QStringLiteral("Attenzione !!!") + CR + CR + rows.join(CR);
    const int answer = showBox(text, vbExclamation + vbYesNo + msgListing, [&](QDialog *box) {
        QPlainTextEdit *area = areaOf(box);
        ASSERT_NE(area, nullptr);
        EXPECT_GE(area->document()->blockCount(), 20000);
        const int inSight = area->viewport()->height() / area->fontMetrics().lineSpacing() + 1;
        EXPECT_LE(laidOutBlocks(area), 4 * inSight) << "only the lines in sight are laid out";
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_N);
    });
    EXPECT_EQ(answer, vbNo);
}

} // namespace

namespace {

// The button of a box that holds the focus marks it plainly, the default one as it opens and
// whichever Tab takes it to: Enter or Space on it answers the box.
TEST(MessageBox, TheButtonWithTheFocusMarksItPlainly)
{
    showBox(QStringLiteral("Salvare le variazioni ?"),
            vbQuestion + vbYesNoCancel + vbDefaultButton2, [](QDialog *box) {
                auto *buttons = box->findChild<QDialogButtonBox *>();
                QPushButton *yes = buttons->button(QDialogButtonBox::Yes);
                QPushButton *no = buttons->button(QDialogButtonBox::No);
                QPushButton *cancel = buttons->button(QDialogButtonBox::Cancel);
                const auto marks = [&](QPushButton *holder) {
                    for (QPushButton *b : {yes, no, cancel})
                        EXPECT_EQ(txtest::marksFocusPlainly(b), b == holder)
                            << b->text().toStdString();
                };
                ASSERT_EQ(QApplication::focusWidget(), no);
                marks(no);
                txtest::screenshot(box, QStringLiteral("message_box_focus_default"));
                QTest::keyClick(no, Qt::Key_Tab);
                QPushButton *next = qobject_cast<QPushButton *>(QApplication::focusWidget());
                ASSERT_TRUE(next == yes || next == cancel);
                marks(next);
                txtest::screenshot(box, QStringLiteral("message_box_focus_tab"));
                box->reject();
            });
}

} // namespace

namespace {

// The reload's question as the clerk meets it: the declarations of the fiscal code, each with its
// name as wide as a cover page gives it, and the instruction below them.
QList<loadedcopy::Original> widestCandidates()
{
    QList<loadedcopy::Original> candidates;
    for (const char *code : {"001", "005", "009", "014"})
        candidates << loadedcopy::Original{
            QString::fromLatin1(code),
            QStringLiteral("SOCIETA' COOPERATIVA DI PRODUZIONE E LAVORO ALFA SRL SEDE LEGALE")};
    return candidates;
}

} // namespace

// The reload's question is an input box of the suite's own, which fits the screen as the message
// box does: its whole text in sight, wrapped where it is wider than the box, and the line to type
// in and both buttons within the screen, at 800 x 600 as at 1280 x 1024. What is typed, Enter
// included, answers it; Annulla answers nothing.
TEST(MessageBox, TheReloadsQuestionFitsWithItsButtonsInSight)
{
    for (const bool cancel : {false, true}) {
        SCOPED_TRACE(cancel ? "Annulla" : "a code typed, then Enter");
        std::optional<loadedcopy::Answer> answer;
        const auto ask = [&answer] {
            answer = loadedcopy::ask(
                QStringLiteral("Gestione Modello 770/2007 (Semplificato) - Importa file "
                               "dichiarazioni"),
                QStringLiteral("Il file porta la dichiarazione di SOCIETA' COOPERATIVA DI "
                               "PRODUZIONE E LAVORO ALFA SRL SEDE LEGALE, codice fiscale "
                               "01234567890."),
                QStringLiteral("021"), widestCandidates());
        };
        EXPECT_TRUE(whenShown(ask, [&](QDialog *box) {
            const QRect screen = box->screen()->availableGeometry();
            const QString size = qEnvironmentVariable("TX_SMALL_SCREEN");
            if (!size.isEmpty()) {
                EXPECT_EQ(QStringLiteral("%1x%2").arg(screen.width()).arg(screen.height()), size);
            }
            EXPECT_TRUE(screen.contains(box->frameGeometry()))
                << box->frameGeometry().width() << " x " << box->frameGeometry().height();
            auto *buttons = box->findChild<QDialogButtonBox *>();
            ASSERT_NE(buttons, nullptr);
            for (auto which : {QDialogButtonBox::Ok, QDialogButtonBox::Cancel}) {
                QPushButton *b = buttons->button(which);
                ASSERT_NE(b, nullptr);
                EXPECT_TRUE(b->isVisible());
                const QRect button(b->mapToGlobal(QPoint(0, 0)), b->size());
                EXPECT_TRUE(screen.contains(button)) << b->text().toStdString();
                const QFontMetrics metrics(b->font());
                EXPECT_GE(b->width(), metrics.horizontalAdvance(b->text().remove(u'&')))
                    << "caption whole: " << b->text().toStdString();
            }
            EXPECT_EQ(buttons->button(QDialogButtonBox::Cancel)->text().remove(u'&'),
                      QStringLiteral("Annulla"));
            QPlainTextEdit *area = areaOf(box);
            ASSERT_NE(area, nullptr);
            EXPECT_FALSE(area->verticalScrollBar()->isVisible()) << "the whole text in sight";
            EXPECT_LE(widestLine(area), area->viewport()->width()) << "no line runs off the side";
            for (const loadedcopy::Original &o : widestCandidates())
                EXPECT_TRUE(words(area->toPlainText()).contains(words(o.codazi + o.name)));
            EXPECT_TRUE(lastLineReached(area));
            EXPECT_TRUE(words(area->toPlainText()).endsWith(QStringLiteral("pernessuna:")))
                << "the instruction whole";
            auto *line = box->findChild<QLineEdit *>(QStringLiteral("InputBoxText"));
            ASSERT_NE(line, nullptr);
            EXPECT_TRUE(line->isVisible());
            EXPECT_TRUE(screen.contains(QRect(line->mapToGlobal(QPoint(0, 0)), line->size())));
            EXPECT_EQ(QApplication::focusWidget(), line);
            txtest::screenshot(
                box,
                QStringLiteral("reload_question_%1x%2").arg(screen.width()).arg(screen.height()));
            if (cancel) {
                QTest::mouseClick(buttons->button(QDialogButtonBox::Cancel), Qt::LeftButton);
                return;
            }
            // N is typed, not taken for a button's letter.
            QTest::keyClicks(line, QStringLiteral("9"));
            QTest::keyClick(line, Qt::Key_Return);
        }));
        if (cancel) {
            EXPECT_FALSE(answer.has_value());
        } else {
            ASSERT_TRUE(answer.has_value());
            EXPECT_EQ(answer->kind, loadedcopy::Answer::Kind::CopyOf);
            EXPECT_EQ(answer->original, QStringLiteral("009"));
        }
    }
}

// Letters typed into the input box are its text: N answers "nessuna", it presses no button.
TEST(MessageBox, AnInputBoxTakesEveryLetterTyped)
{
    QString typed;
    const auto ask = [&typed] {
        typed = InputBox(QStringLiteral("Codice azienda"), QStringLiteral("Gestione Modello 770"),
                         QStringLiteral("001"));
    };
    EXPECT_TRUE(whenShown(ask, [](QDialog *box) {
        auto *line = box->findChild<QLineEdit *>(QStringLiteral("InputBoxText"));
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->text(), QStringLiteral("001"));
        EXPECT_EQ(line->selectedText(), QStringLiteral("001")) << "typing replaces the default";
        QTest::keyClicks(line, QStringLiteral("NA"));
        EXPECT_TRUE(box->isVisible());
        EXPECT_EQ(line->text(), QStringLiteral("NA"));
        QTest::keyClick(line, Qt::Key_Return);
    }));
    EXPECT_EQ(typed, QStringLiteral("NA"));
}
