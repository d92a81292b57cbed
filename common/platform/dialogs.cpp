#include "platform/dialogs.h"

#include "platform/printer.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>

namespace platform {

namespace {

// The longest line a listing shows whole, in characters: the widest lines of the suite's
// listings fit, and prose beside them still reads as lines of a page.
constexpr int LISTING_COLUMNS = 132;
// Room kept for the window manager's frame around the box, beyond its title bar.
constexpr int FRAME_ROOM = 16;

struct Choice
{
    QDialogButtonBox::StandardButton button;
    int answer;
};

QList<Choice> choicesOf(int buttons)
{
    switch (buttons & 0x0F) {
    case vbOKCancel:
        return {{QDialogButtonBox::Ok, vbOK}, {QDialogButtonBox::Cancel, vbCancel}};
    case vbAbortRetryIgnore:
        return {{QDialogButtonBox::Abort, vbAbort},
                {QDialogButtonBox::Retry, vbRetry},
                {QDialogButtonBox::Ignore, vbIgnore}};
    case vbYesNoCancel:
        return {{QDialogButtonBox::Yes, vbYes},
                {QDialogButtonBox::No, vbNo},
                {QDialogButtonBox::Cancel, vbCancel}};
    case vbYesNo:
        return {{QDialogButtonBox::Yes, vbYes}, {QDialogButtonBox::No, vbNo}};
    case vbRetryCancel:
        return {{QDialogButtonBox::Retry, vbRetry}, {QDialogButtonBox::Cancel, vbCancel}};
    default:
        break;
    }
    return {{QDialogButtonBox::Ok, vbOK}};
}

// The message box: the icon beside the text and the buttons below, as the Windows one. Unlike
// QMessageBox, whose height follows its text past the edge of the screen, the text sits in an
// area that scrolls when the screen has no room for all of it, so the buttons never leave the
// screen and every line can be read.
class MessageBox : public QDialog
{
public:
    MessageBox(QWidget *parent, const QString &title, const QString &text, int icon, int buttons)
        : QDialog(parent), choices(choicesOf(buttons))
    {
        setObjectName(QStringLiteral("MsgBox"));
        setWindowTitle(title);
        QString shown = text;
        shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        label = new QLabel(shown);
        label->setObjectName(QStringLiteral("MsgBoxText"));
        // A text is shown as written: an angle bracket in a name is no markup.
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        if (buttons & msgListing) {
            QFont fixed(substituteFamily(QStringLiteral("Courier New")));
            fixed.setStyleHint(QFont::TypeWriter);
            fixed.setFixedPitch(true);
            fixed.setPointSizeF(8.25);
            label->setFont(fixed);
        }
        scroll = new QScrollArea;
        scroll->setObjectName(QStringLiteral("MsgBoxScroll"));
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setWidget(label);
        // The Tab key goes round the buttons alone, as in the Windows box: a text area that took
        // the focus would hold it unseen. Its keys are the box's own (keyPressEvent).
        scroll->setFocusPolicy(Qt::NoFocus);
        scroll->viewport()->setAutoFillBackground(false);
        label->setAutoFillBackground(false);

        auto *layout = new QGridLayout(this);
        const QMessageBox::Icon shape = iconOf(icon);
        if (shape != QMessageBox::NoIcon) {
            auto *picture = new QLabel;
            picture->setPixmap(QMessageBox::standardIcon(shape));
            picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            layout->addWidget(picture, 0, 0);
        }
        layout->addWidget(scroll, 0, 1);
        box = new QDialogButtonBox;
        box->setCenterButtons(
            style()->styleHint(QStyle::SH_MessageBox_CenterButtons, nullptr, this));
        for (const Choice &c : std::as_const(choices))
            box->addButton(c.button);
        layout->addWidget(box, 1, 0, 1, 2);
        connect(box, &QDialogButtonBox::clicked, this, [this](QAbstractButton *b) {
            pressed = box->standardButton(b);
            accept();
        });
        const int defaultIndex = (buttons & 0x300) >> 8;
        QPushButton *first = box->button(choices.value(defaultIndex, choices.first()).button);
        first->setDefault(true);
        first->setFocus();
        fit();
    }

    // The answer of the button pressed; Escape or the title bar's close give the box's way out,
    // as the Windows box does: Cancel, else No, else its first button.
    int answer() const
    {
        for (const Choice &c : choices)
            if (c.button == pressed)
                return c.answer;
        for (int wayOut : {vbCancel, vbNo})
            for (const Choice &c : choices)
                if (c.answer == wayOut)
                    return c.answer;
        return choices.first().answer;
    }

protected:
    // The page keys scroll a text that does not fit, whichever button holds the focus.
    void keyPressEvent(QKeyEvent *event) override
    {
        QScrollBar *bar = scroll->verticalScrollBar();
        switch (event->key()) {
        case Qt::Key_PageDown:
            bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
            return;
        case Qt::Key_PageUp:
            bar->triggerAction(QAbstractSlider::SliderPageStepSub);
            return;
        default:
            QDialog::keyPressEvent(event);
        }
    }

private:
    static QMessageBox::Icon iconOf(int icon)
    {
        switch (icon) {
        case vbCritical:
            return QMessageBox::Critical;
        case vbQuestion:
            return QMessageBox::Question;
        case vbExclamation:
            return QMessageBox::Warning;
        case vbInformation:
            return QMessageBox::Information;
        default:
            break;
        }
        return QMessageBox::NoIcon;
    }

    // The text as wide as its longest line, within a page's width for prose (as QMessageBox
    // breaks it) or a listing's, and within the screen; as tall as it needs, within what the
    // screen leaves beside the title bar and the buttons: beyond that it scrolls.
    void fit()
    {
        const QScreen *screen =
            parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
        const QRect room = screen ? screen->availableGeometry() : QRect(0, 0, 800, 600);
        layout()->activate();
        const QFontMetrics metrics(label->font());
        int natural = 0;
        for (const QString &line : label->text().split(QLatin1Char('\n')))
            natural = std::max(natural, metrics.horizontalAdvance(line));
        const bool listing = label->font().fixedPitch();
        const int page = listing ? LISTING_COLUMNS * metrics.horizontalAdvance(QLatin1Char('M'))
                                 : std::min(room.width() / 2, 500);
        const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
        // What the box needs beside the text: its margins, the icon, the buttons.
        const QSize around = sizeHint() - scroll->sizeHint();
        const int widest = room.width() - FRAME_ROOM - around.width() - scrollBar;
        const int tallest = room.height() - FRAME_ROOM -
                            style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this) -
                            around.height();
        int width = std::min({natural + 1, std::max(page, 1), widest});
        const QFontMetrics titleMetrics(font());
        width =
            std::max(width, std::min(titleMetrics.horizontalAdvance(windowTitle()) + 50, widest) -
                                around.width());
        const int height = label->heightForWidth(width);
        const bool scrolls = height > tallest;
        scroll->setVerticalScrollBarPolicy(scrolls ? Qt::ScrollBarAlwaysOn
                                                   : Qt::ScrollBarAlwaysOff);
        scroll->setFixedSize(width + (scrolls ? scrollBar : 0), scrolls ? tallest : height);
        layout()->activate();
        setFixedSize(sizeHint());
    }

    QList<Choice> choices;
    QLabel *label = nullptr;
    QScrollArea *scroll = nullptr;
    QDialogButtonBox *box = nullptr;
    QDialogButtonBox::StandardButton pressed = QDialogButtonBox::NoButton;
};

class QtDialogs : public Dialogs
{
public:
    int message(const QString &title, const QString &text, int icon, int buttons) override
    {
        MessageBox box(QApplication::activeWindow(), title, text, icon, buttons);
        box.exec();
        return box.answer();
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
    return dialogs().message(title, text, style & 0xF0, style & (0x30F | msgListing));
}

QString InputBox(const QString &prompt, const QString &title, const QString &defaultText)
{
    return dialogs().input(prompt, title, defaultText);
}

} // namespace platform
