#include "platform/dialogs.h"

#include "platform/printer.h"
#include "ui/kit.h"
#include "ui/row_choice_window.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontMetricsF>
#include <QGridLayout>
#include <QHash>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTextBlock>

#include <algorithm>
#include <cmath>
#include <optional>

namespace platform {

namespace {

// The longest line a listing shows whole, in characters: the widest lines of the suite's
// listings fit, and prose beside them still reads as lines of a page.
constexpr int LISTING_COLUMNS = 132;
// Room kept for the window manager's frame around the box, beyond its title bar.
constexpr int FRAME_ROOM = 16;
// The room the plain-text view keeps beside its widest line, in pixels: with less, it would let
// the text slide sideways by that much.
constexpr int VIEW_ROOM = 8;
// The blanks between a tab's stops.
constexpr int TAB_COLUMNS = 8;
// How much further in than its row a listing row goes on when it does not fit the box: clear of
// its first columns, so that its tail never reads as a row of its own.
constexpr int CONTINUATION = 4;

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

// The widths of the box's text in its font, a character at a time, so that a text of thousands of
// lines is measured quickly: most of its lines are known to fit without measuring them at all. A
// tab takes the room the view gives it, up to its next stop, `tabStop` pixels apart from the
// start of its line.
class Widths
{
public:
    Widths(const QFont &font, qreal tabStop)
        : metrics(font), tabStop(std::max(tabStop, qreal(1))),
          widestCharacter(std::max(metrics.maxWidth(), tabStop)), fixedPitch(font.fixedPitch())
    {}

    // Whether `line` fits within `room` whatever its characters, without measuring it.
    bool surelyWithin(QStringView line, qreal room) const
    {
        return line.size() * widestCharacter <= room;
    }

    // The width of `line`, or `cap` when it is wider.
    qreal of(QStringView line, qreal cap)
    {
        qreal used = 0;
        for (QChar c : line) {
            used += of(c, used);
            if (used >= cap)
                return cap;
        }
        return used;
    }

    // `line` as the box shows it at a width of `room`: broken between words where it can, inside
    // a word wider than the room otherwise, each part within the room; the parts after the first
    // led by `indent` blanks.
    QStringList broken(const QString &line, qreal room, int indent)
    {
        if (surelyWithin(line, room))
            return {line};
        const QString lead(indent, QLatin1Char(' '));
        const qreal leadWidth = indent * of(QLatin1Char(' '), 0);
        QStringList parts;
        qsizetype start = 0;
        while (start < line.size()) {
            const bool first = parts.isEmpty();
            // Where the part begins on its line of the view: after the lead of a part that goes
            // on, from which its tabs reach their stops.
            const qreal from = first ? 0 : leadWidth;
            qsizetype end = start;
            for (qreal x = from; end < line.size() && x + of(line.at(end), x) <= room; ++end)
                x += of(line.at(end), x);
            // Even a character wider than the room goes on a line of its own.
            end = std::max(end, start + 1);
            qsizetype cut = end;
            if (end < line.size()) {
                // Between words: after the last blank that follows some text of this part.
                qsizetype text = start;
                while (text < end && between(line.at(text)))
                    ++text;
                qsizetype blank = end;
                while (blank > text && !between(line.at(blank)))
                    --blank;
                if (blank > text)
                    cut = blank;
            }
            // The character widths add up to a little less than the text where the font kerns.
            while (!fixedPitch && cut > start + 1 &&
                   from + measured(QStringView(line).mid(start, cut - start), from) > room)
                --cut;
            QString part = line.mid(start, cut - start);
            while (part.size() > 1 && between(part.back()))
                part.chop(1);
            parts << (first ? part : lead + part);
            start = cut;
            while (start < line.size() && between(line.at(start)))
                ++start;
        }
        return parts.isEmpty() ? QStringList{line} : parts;
    }

private:
    // What stands between words, where a line may go on below: a blank or a tab, as the view
    // breaks it.
    static bool between(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); }

    // The room a tab at `x` takes: up to the next stop.
    qreal tabFrom(qreal x) const { return (std::floor(x / tabStop) + 1) * tabStop - x; }

    // The width of `text` set from `x` on its line, as the font sets the runs between its tabs.
    qreal measured(QStringView text, qreal x) const
    {
        const qreal from = x;
        const QList<QStringView> runs = text.split(QLatin1Char('\t'));
        for (qsizetype i = 0; i < runs.size(); ++i) {
            if (i > 0)
                x += tabFrom(x);
            x += metrics.horizontalAdvance(runs.at(i).toString());
        }
        return x - from;
    }

    qreal of(QChar c, qreal x)
    {
        if (c == QLatin1Char('\t'))
            return tabFrom(x);
        auto known = widths.constFind(c.unicode());
        if (known == widths.cend())
            known = widths.insert(c.unicode(), metrics.horizontalAdvance(c));
        return *known;
    }

    QFontMetricsF metrics;
    qreal tabStop;
    qreal widestCharacter;
    bool fixedPitch;
    QHash<char16_t, qreal> widths;
};

// The blanks a listing row begins with.
int leadingBlanks(const QString &line)
{
    int blanks = 0;
    while (blanks < line.size() && line.at(blanks) == QLatin1Char(' '))
        ++blanks;
    return blanks;
}

// The message box: the icon beside the text and the buttons below, as the Windows one. Unlike
// QMessageBox, whose height follows its text past the edge of the screen, the text sits in an
// area that scrolls when the screen has no room for all of it, so the buttons never leave the
// screen and every line can be read. A line wider than the area goes on below, so that nothing
// is cut: between words where it can, a listing's row indented under it. The area is a plain-text
// view, which lays out only the lines in sight: a box that lists every row of a long run shows at
// once and answers its buttons at once.
//
// The input box is the same box with a line to type in between the text and its buttons, OK and
// Cancel: a question that lists what may be typed fits the screen as a message does, its
// buttons in sight.
class MessageBox : public QDialog
{
public:
    // An input box: the text, the line to type in holding `typed`, and OK and Cancel.
    struct Input
    {
        QString typed;
    };

    MessageBox(QWidget *parent, const QString &title, const QString &text, int icon, int buttons,
               const std::optional<Input> &input = std::nullopt)
        : QDialog(parent), choices(choicesOf(buttons)), listing(buttons & msgListing)
    {
        setObjectName(QStringLiteral("MsgBox"));
        setWindowTitle(title);
        shown = text;
        shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        area = new QPlainTextEdit;
        area->setObjectName(QStringLiteral("MsgBoxText"));
        area->setReadOnly(true);
        // The text reads as the Windows box's: on the box's own background, nothing to select.
        area->setTextInteractionFlags(Qt::NoTextInteraction);
        area->setFrameShape(QFrame::NoFrame);
        QPalette colours = area->palette();
        colours.setColor(QPalette::Base, colours.color(QPalette::Window));
        area->setPalette(colours);
        area->document()->setDocumentMargin(0);
        area->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        if (listing) {
            QFont fixed(substituteFamily(QStringLiteral("Courier New")));
            fixed.setStyleHint(QFont::TypeWriter);
            fixed.setFixedPitch(true);
            fixed.setPointSizeF(8.25);
            area->setFont(fixed);
        }
        // The Tab key goes round the buttons alone, as in the Windows box: a text area that took
        // the focus would hold it unseen. Its keys are the box's own (keyPressEvent).
        area->setFocusPolicy(Qt::NoFocus);

        auto *layout = new QGridLayout(this);
        if (const std::optional<QStyle::StandardPixmap> shape = iconOf(icon)) {
            auto *picture = new QLabel;
            const int side = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
            picture->setPixmap(style()
                                   ->standardIcon(*shape, nullptr, this)
                                   .pixmap(QSize(side, side), devicePixelRatio()));
            picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            layout->addWidget(picture, 0, 0);
        }
        layout->addWidget(area, 0, 1);
        if (input) {
            line = new QLineEdit(input->typed);
            line->setObjectName(QStringLiteral("InputBoxText"));
            layout->addWidget(line, 1, 0, 1, 2);
        }
        box = new QDialogButtonBox;
        box->setCenterButtons(
            style()->styleHint(QStyle::SH_MessageBox_CenterButtons, nullptr, this));
        for (const Choice &c : std::as_const(choices))
            kit::markButtonFocus(box->addButton(c.button));
        layout->addWidget(box, 2, 0, 1, 2);
        connect(box, &QDialogButtonBox::clicked, this, [this](QAbstractButton *b) {
            pressed = box->standardButton(b);
            accept();
        });
        const int defaultIndex = (buttons & 0x300) >> 8;
        QPushButton *first = box->button(choices.value(defaultIndex, choices.first()).button);
        first->setDefault(true);
        first->setFocus();
        // The typed line holds the focus, and Enter there presses OK, as in the Windows box.
        if (line) {
            line->selectAll();
            line->setFocus();
        }
        fit();
    }

    // The text typed, for an input box.
    QString typed() const { return line ? line->text() : QString(); }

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
    // The page keys scroll a text that does not fit, whichever button holds the focus. The letter
    // a button's caption marks ("S" of "&Sì") presses it, alone as with Alt, as in the Windows box.
    void keyPressEvent(QKeyEvent *event) override
    {
        QScrollBar *bar = area->verticalScrollBar();
        switch (event->key()) {
        case Qt::Key_PageDown:
            bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
            return;
        case Qt::Key_PageUp:
            bar->triggerAction(QAbstractSlider::SliderPageStepSub);
            return;
        default:
            break;
        }
        // Letters typed into the line of an input box are its text, not a button's mark.
        if (!line &&
            !(event->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier))) {
            for (QAbstractButton *b : box->buttons()) {
                const QKeySequence letter = QKeySequence::mnemonic(b->text());
                if (!letter.isEmpty() && letter[0].key() == event->key()) {
                    b->click();
                    return;
                }
            }
        }
        QDialog::keyPressEvent(event);
    }

private:
    // The picture of the Windows box's icon, as the style draws the message box's own.
    static std::optional<QStyle::StandardPixmap> iconOf(int icon)
    {
        switch (icon) {
        case vbCritical:
            return QStyle::SP_MessageBoxCritical;
        case vbQuestion:
            return QStyle::SP_MessageBoxQuestion;
        case vbExclamation:
            return QStyle::SP_MessageBoxWarning;
        case vbInformation:
            return QStyle::SP_MessageBoxInformation;
        default:
            break;
        }
        return std::nullopt;
    }

    // The text as wide as its longest line, within a page's width for prose (as QMessageBox
    // breaks it) or a listing's, and within the screen; a wider line goes on below. As tall as it
    // needs, within what the screen leaves beside the title bar and the buttons: beyond that it
    // scrolls.
    void fit()
    {
        const QScreen *screen =
            parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
        const QRect room = screen ? screen->availableGeometry() : QRect(0, 0, 800, 600);
        layout()->activate();
        // Tabs stop every eight blanks, as a listing's columns are counted.
        area->setTabStopDistance(TAB_COLUMNS * QFontMetricsF(area->font()).horizontalAdvance(u' '));
        Widths widths(area->font(), area->tabStopDistance());
        const QFontMetrics metrics(area->font());
        const int page = listing ? LISTING_COLUMNS * metrics.horizontalAdvance(QLatin1Char('M'))
                                 : std::min(room.width() / 2, 500);
        const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
        // What the box needs beside the text: its margins, the icon, the buttons.
        const QSize around = sizeHint() - area->sizeHint();
        const int widest = room.width() - FRAME_ROOM - around.width() - scrollBar - VIEW_ROOM;
        const int tallest = room.height() - FRAME_ROOM -
                            style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this) -
                            around.height();
        const int cap = std::max(std::min(page, widest), 1);
        const QStringList lines = shown.split(QLatin1Char('\n'));
        qreal natural = 0;
        for (const QString &line : lines) {
            if (!widths.surelyWithin(line, natural))
                natural = std::max(natural, widths.of(line, cap));
            if (natural >= cap)
                break;
        }
        int width = std::min(int(std::ceil(natural)) + 1, cap);
        const QFontMetrics titleMetrics(font());
        width =
            std::max(width, std::min(titleMetrics.horizontalAdvance(windowTitle()) + 50, widest) -
                                around.width());

        QStringList parts;
        parts.reserve(lines.size());
        const int columns = int(width / std::max(1, metrics.horizontalAdvance(QLatin1Char(' '))));
        for (const QString &line : lines) {
            const int indent =
                listing ? std::min(leadingBlanks(line) + CONTINUATION, columns / 2) : 0;
            parts << widths.broken(line, width, indent);
        }
        area->setPlainText(parts.join(QLatin1Char('\n')));

        // The height of the lines, up to what the screen has room for: the view lays out no more.
        // Each line as broken above is one line of the area, whatever width the view has now.
        area->setLineWrapMode(QPlainTextEdit::NoWrap);
        const QAbstractTextDocumentLayout *laid = area->document()->documentLayout();
        qreal height = 0;
        for (QTextBlock b = area->document()->firstBlock(); b.isValid() && height <= tallest;
             b = b.next())
            height += laid->blockBoundingRect(b).height();
        // The lines come already broken to the area's width, a listing's rows indented as the
        // view could not indent them, and much faster than the view breaks a line of many
        // thousand characters; the view would still break a line the fonts made a pixel wider.
        area->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        const bool scrolls = height > tallest;
        area->setVerticalScrollBarPolicy(scrolls ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        area->setFixedSize(width + VIEW_ROOM + (scrolls ? scrollBar : 0),
                           scrolls ? tallest : int(std::ceil(height)) + 1);
        layout()->activate();
        setFixedSize(sizeHint());
    }

    QList<Choice> choices;
    bool listing;
    QString shown;
    QPlainTextEdit *area = nullptr;
    QLineEdit *line = nullptr;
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
        MessageBox box(QApplication::activeWindow(), title, prompt, vbNoIcon, vbOKCancel,
                       MessageBox::Input{defaultText});
        return box.exec() == QDialog::Accepted && box.answer() == vbOK ? box.typed() : QString();
    }
};

Dialogs *current = nullptr;

} // namespace

bool Dialogs::chooseRows(const QString &title, rowchoice::Choice &choice)
{
    return kit::chooseRows(QApplication::activeWindow(), title, choice);
}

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
