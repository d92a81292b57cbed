#include "platform/dialogs.h"

#include <QApplication>
#include <QMessageBox>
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
        QMessageBox::StandardButton expectedDefault;
        int answer; // pressing the default
    };
    const Case cases[] = {
        {"yes/no, first by default", vbYesNo + vbQuestion, QMessageBox::Yes, vbYes},
        {"yes/no, second by default", vbYesNo + vbQuestion + vbDefaultButton2, QMessageBox::No,
         vbNo},
        {"yes/no/cancel, third", vbYesNoCancel + vbDefaultButton3, QMessageBox::Cancel, vbCancel},
        {"ok alone, a default beyond the set", vbOKOnly + vbDefaultButton2, QMessageBox::Ok, vbOK},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QMessageBox::StandardButton seen = QMessageBox::NoButton;
        QTimer::singleShot(0, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            seen = box->standardButton(box->defaultButton());
            box->defaultButton()->click();
        });
        EXPECT_EQ(MsgBox(QStringLiteral("Continuare ?"), c.style, QStringLiteral("Prova")),
                  c.answer);
        EXPECT_EQ(seen, c.expectedDefault);
    }
}
