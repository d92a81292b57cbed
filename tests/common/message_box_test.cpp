// The message box the programs show, for real: whatever its text, the box stays within the
// screen, its buttons in sight, and a text taller than the screen leaves room for scrolls inside
// it. The offscreen screen is 800 x 800; CTest runs these tests again on one of 800 x 600, the
// smallest the launcher accepts, with window frames.

#include "common/left_out.h"
#include "common/work_list_queries.h"
#include "platform/dialogs.h"
#include "tests/support/layout_check.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

using namespace platform;

// Shows the box through the programs' own call and runs `look` on it once it is on screen; `look`
// answers it. Returns the answer.
int showBox(const QString &text, int style, const std::function<void(QDialog *)> &look)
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
    const int answer = MsgBox(text, style, QStringLiteral("Gestione Modello 770/2007"));
    EXPECT_TRUE(seen);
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
            if (!small.isEmpty())
                EXPECT_EQ(QStringLiteral("%1x%2").arg(screen.width()).arg(screen.height()), small);
            EXPECT_TRUE(screen.contains(box->frameGeometry()))
                << box->frameGeometry().width() << " x " << box->frameGeometry().height();
            QPushButton *ok = box->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok);
            ASSERT_NE(ok, nullptr);
            EXPECT_TRUE(ok->isVisible());
            const QRect button(ok->mapToGlobal(QPoint(0, 0)), ok->size());
            EXPECT_TRUE(screen.contains(button));
            EXPECT_TRUE(box->geometry().contains(button));

            auto *label = box->findChild<QLabel *>(QStringLiteral("MsgBoxText"));
            auto *scroll = box->findChild<QScrollArea *>(QStringLiteral("MsgBoxScroll"));
            ASSERT_NE(label, nullptr);
            ASSERT_NE(scroll, nullptr);
            EXPECT_EQ(label->text(), QString(c.text).replace(CR, QStringLiteral("\n")));
            QScrollBar *bar = scroll->verticalScrollBar();
            EXPECT_EQ(bar->isVisible(), c.scrolls);
            EXPECT_GE(bar->maximum() + scroll->viewport()->height(), label->height())
                << "the last line can be scrolled into sight";
            EXPECT_LE(label->width(), scroll->viewport()->width()) << "no line runs off the side";
            const QString name =
                QStringLiteral("message_box_") + QString::fromLatin1(c.what).replace(u' ', u'_');
            txtest::screenshot(box, name);
            bar->setValue(bar->maximum());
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
            auto *label = box->findChild<QLabel *>(QStringLiteral("MsgBoxText"));
            ASSERT_NE(label, nullptr);
            const QFontInfo font(label->font());
            EXPECT_EQ(font.fixedPitch(), listing != 0) << font.family().toStdString();
            if (listing) {
                const QFontMetrics metrics(label->font());
                EXPECT_GE(label->width(), 100 * metrics.horizontalAdvance(u'M'));
            }
            box->reject();
        });
    }
}

// Tab goes round the buttons alone, each showing its focus as it gets it, and the page keys scroll
// a text that does not fit from whichever button holds the focus.
TEST(MessageBox, TabGoesRoundTheButtonsAndThePageKeysScroll)
{
    showBox(
        longestLeftOutText(leftout::Run::Send, 25), vbYesNo + vbDefaultButton2 + msgListing,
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

            QScrollBar *bar =
                box->findChild<QScrollArea *>(QStringLiteral("MsgBoxScroll"))->verticalScrollBar();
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

// The answers of the Windows box: the default button as the style says, Escape as the way out.
TEST(MessageBox, AnswersAsTheWindowsBox)
{
    const struct
    {
        const char *what;
        int style;
        int key; // 0: Enter on the button that holds the focus
        int answer;
    } cases[] = {
        {"Enter on Yes", vbYesNo, 0, vbYes},
        {"Enter on the second button", vbYesNo + vbDefaultButton2, 0, vbNo},
        {"Escape on Yes/No", vbYesNo, Qt::Key_Escape, vbNo},
        {"Escape on Yes/No/Cancel", vbYesNoCancel, Qt::Key_Escape, vbCancel},
        {"Escape on OK", vbOKOnly, Qt::Key_Escape, vbOK},
        {"Enter on Retry", vbRetryCancel, 0, vbRetry},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const int answer =
            showBox(QStringLiteral("Vuoi cancellare la riga corrente"), c.style, [&](QDialog *box) {
                QWidget *focus = QApplication::focusWidget();
                ASSERT_NE(focus, nullptr);
                EXPECT_TRUE(box->isAncestorOf(focus));
                QTest::keyClick(focus, c.key ? Qt::Key(c.key) : Qt::Key_Return);
            });
        EXPECT_EQ(answer, c.answer);
    }
}

} // namespace
