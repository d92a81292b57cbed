#include "platform/dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

using namespace platform;

// The real message box: the default button is the one the style names, and the answer is the
// button pressed.
TEST(MessageBox, TheStyleChoosesTheDefaultButton)
{
    struct Case
    {
        const char *what;
        int style;
        QDialogButtonBox::StandardButton expectedDefault;
        int answer; // pressing the default
    };
    const Case cases[] = {
        {"yes/no, first by default", vbYesNo + vbQuestion, QDialogButtonBox::Yes, vbYes},
        {"yes/no, second by default", vbYesNo + vbQuestion + vbDefaultButton2, QDialogButtonBox::No,
         vbNo},
        {"yes/no/cancel, third", vbYesNoCancel + vbDefaultButton3, QDialogButtonBox::Cancel,
         vbCancel},
        {"ok alone, a default beyond the set", vbOKOnly + vbDefaultButton2, QDialogButtonBox::Ok,
         vbOK},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QDialogButtonBox::StandardButton seen = QDialogButtonBox::NoButton;
        QTimer::singleShot(0, [&] {
            auto *box = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            auto *buttons = box->findChild<QDialogButtonBox *>();
            ASSERT_NE(buttons, nullptr);
            for (QAbstractButton *b : buttons->buttons())
                if (static_cast<QPushButton *>(b)->isDefault()) {
                    seen = buttons->standardButton(b);
                    b->click();
                }
            if (seen == QDialogButtonBox::NoButton)
                box->reject();
        });
        EXPECT_EQ(MsgBox(QStringLiteral("Continuare ?"), c.style, QStringLiteral("Prova")),
                  c.answer);
        EXPECT_EQ(seen, c.expectedDefault);
    }
}

// The input box's buttons show their focus as every button of the suite does; a cancelled box
// gives no text.
TEST(InputBox, ItsButtonsMarkTheirFocus)
{
    int buttons = 0, marked = 0;
    QTimer::singleShot(0, [&] {
        auto *box = QApplication::activeModalWidget();
        ASSERT_NE(box, nullptr);
        // Until the box has laid itself out as the user sees it.
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
        for (QPushButton *b : box->findChildren<QPushButton *>()) {
            ++buttons;
            marked += b->property("buttonFocusMark").toBool();
        }
        box->close();
    });
    EXPECT_EQ(
        dialogs().input(QStringLiteral("Codice"), QStringLiteral("Titolo"), QStringLiteral("001")),
        QString());
    EXPECT_EQ(buttons, 2);
    EXPECT_EQ(marked, buttons);
}
