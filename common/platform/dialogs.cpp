#include "platform/dialogs.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>

namespace platform {

namespace {

class QtDialogs : public Dialogs
{
public:
    int message(const QString &title, const QString &text, int icon, int buttons) override
    {
        QMessageBox box(QApplication::activeWindow());
        box.setWindowTitle(title);
        QString shown = text;
        shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        box.setText(shown);
        switch (icon) {
        case vbCritical:
            box.setIcon(QMessageBox::Critical);
            break;
        case vbQuestion:
            box.setIcon(QMessageBox::Question);
            break;
        case vbExclamation:
            box.setIcon(QMessageBox::Warning);
            break;
        case vbInformation:
            box.setIcon(QMessageBox::Information);
            break;
        default:
            break;
        }
        struct Choice
        {
            QMessageBox::StandardButton button;
            int answer;
        };
        QList<Choice> choices;
        const int defaultIndex = (buttons & 0x300) >> 8;
        switch (buttons & 0x0F) {
        case vbOKCancel:
            choices = {{QMessageBox::Ok, vbOK}, {QMessageBox::Cancel, vbCancel}};
            break;
        case vbAbortRetryIgnore:
            choices = {{QMessageBox::Abort, vbAbort},
                       {QMessageBox::Retry, vbRetry},
                       {QMessageBox::Ignore, vbIgnore}};
            break;
        case vbYesNoCancel:
            choices = {{QMessageBox::Yes, vbYes},
                       {QMessageBox::No, vbNo},
                       {QMessageBox::Cancel, vbCancel}};
            break;
        case vbYesNo:
            choices = {{QMessageBox::Yes, vbYes}, {QMessageBox::No, vbNo}};
            break;
        case vbRetryCancel:
            choices = {{QMessageBox::Retry, vbRetry}, {QMessageBox::Cancel, vbCancel}};
            break;
        default:
            choices = {{QMessageBox::Ok, vbOK}};
            break;
        }
        QMessageBox::StandardButtons set;
        for (const auto &c : choices)
            set |= c.button;
        box.setStandardButtons(set);
        box.setDefaultButton(choices.value(defaultIndex, choices.first()).button);
        const auto pressed = QMessageBox::StandardButton(box.exec());
        for (const auto &c : choices)
            if (c.button == pressed)
                return c.answer;
        // Closed by its title bar: the box's way out, as Escape would give.
        for (const auto &c : choices)
            if (c.answer == vbCancel || c.answer == vbNo)
                return c.answer;
        return choices.first().answer;
    }

    QString input(const QString &prompt, const QString &title, const QString &defaultText) override
    {
        bool ok = false;
        QString shown = prompt;
        shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        const QString text = QInputDialog::getText(QApplication::activeWindow(), title, shown,
                                                   QLineEdit::Normal, defaultText, &ok);
        return ok ? text : QString();
    }
};

Dialogs *current = nullptr;

} // namespace

Dialogs &dialogs()
{
    static QtDialogs qtDialogs;
    return current ? *current : qtDialogs;
}

void setDialogs(Dialogs *d)
{
    current = d;
}

int MsgBox(const QString &text, int style, const QString &title)
{
    return dialogs().message(title, text, style & 0xF0, style & 0x30F);
}

QString InputBox(const QString &prompt, const QString &title, const QString &defaultText)
{
    return dialogs().input(prompt, title, defaultText);
}

} // namespace platform
