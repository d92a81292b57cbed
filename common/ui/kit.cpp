#include "ui/kit.h"

#include "db/db_error.h"
#include "db/recordset.h"
#include "declaration_rows.h"
#include "platform/dialogs.h"
#include "platform/printer.h"
#include "ui/entry_box.h"
#include "ui/task_window.h"
#include "vb.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QImage>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QPen>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QStyledItemDelegate>

#include <functional>
#include <memory>
#include <qdrawutil.h>

#include <cmath>

namespace kit {

int pixelsX(int twips)
{
    return TaskWindow::twipsToPixelsX(twips);
}

int pixelsY(int twips)
{
    return TaskWindow::twipsToPixelsY(twips);
}

QRect pixels(const Twips &t)
{
    return QRect(pixelsX(t.left), pixelsY(t.top), pixelsX(t.width), pixelsY(t.height));
}

namespace {
void fitChoiceToItsMark(QAbstractButton *choice);
} // namespace

void place(QWidget *w, const Twips &t)
{
    w->setGeometry(pixels(t));
    if (qobject_cast<QCheckBox *>(w) || qobject_cast<QRadioButton *>(w))
        fitChoiceToItsMark(static_cast<QAbstractButton *>(w));
}

void place(QWidget *w, int left, int top, int width, int height)
{
    place(w, Twips{left, top, width, height});
}

namespace {

bool isSystemColour(quint32 value)
{
    return (value & 0xFF000000u) == 0x80000000u;
}

QPalette::ColorRole systemRole(quint32 value)
{
    switch (value & 0xFF) {
    case 0x05:
        return QPalette::Base;
    case 0x08:
        return QPalette::Text;
    case 0x12:
        return QPalette::ButtonText;
    case 0x0F:
    default:
        return QPalette::Button;
    }
}

} // namespace

QColor vbColour(quint32 value)
{
    if (isSystemColour(value))
        return QApplication::palette().color(systemRole(value));
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

QString css(quint32 value)
{
    if (isSystemColour(value)) {
        switch (systemRole(value)) {
        case QPalette::Base:
            return QStringLiteral("palette(base)");
        case QPalette::Text:
            return QStringLiteral("palette(text)");
        case QPalette::ButtonText:
            return QStringLiteral("palette(button-text)");
        default:
            return QStringLiteral("palette(button)");
        }
    }
    return vbColour(value).name();
}

namespace {

// The fore colour a window gives a control, and what it inherits from it, is the colour of its
// enabled state only: disabled, the control and whatever it holds (the buttons, lists, labels,
// tick boxes and options of a disabled frame) show the grey text of a control out of use, as the
// task windows give it, so that nothing the clerk cannot use looks as if he could.
void foreColour(QPalette &p, const QColor &fore)
{
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        p.setColor(QPalette::Active, role, fore);
        p.setColor(QPalette::Inactive, role, fore);
        p.setColor(QPalette::Disabled, role, vbColour(colour::darkGrey));
    }
}

} // namespace

void paint(QWidget *w, const QColor &fore, const QColor &back)
{
    QPalette p = w->palette();
    foreColour(p, fore);
    p.setColor(QPalette::Window, back);
    p.setColor(QPalette::Base, back);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

void paint(QWidget *w, quint32 fore, quint32 back)
{
    paint(w, vbColour(fore), vbColour(back));
}

void foreground(QWidget *w, const QColor &fore)
{
    QPalette p = w->palette();
    foreColour(p, fore);
    w->setPalette(p);
}

void foreground(QWidget *w, quint32 fore)
{
    foreground(w, vbColour(fore));
}

QFont windowsFont(const QString &name, double points, bool bold)
{
    QFont f(platform::substituteFamily(name));
    const bool fixed = f.family().contains(QLatin1String("Mono"));
    // The hint matters where the Liberation fonts are missing: Qt then picks some fixed-pitch
    // family rather than a proportional one, and the columns of the lists still line up.
    f.setStyleHint(fixed ? QFont::TypeWriter : QFont::SansSerif);
    if (fixed)
        f.setFixedPitch(true);
    f.setPointSizeF(points > 0 ? points : 8.25);
    f.setBold(bold);
    return f;
}

QFont courier(double points, bool bold)
{
    return windowsFont(QStringLiteral("Courier New"), points, bold);
}

QFont sans(double points, bool bold)
{
    return windowsFont(QStringLiteral("MS Sans Serif"), points, bold);
}

void wrapCaption(QAbstractButton *b)
{
    QStyleOptionButton opt;
    opt.initFrom(b);
    int room = b->width();
    if (qobject_cast<QCheckBox *>(b))
        room -= b->style()->pixelMetric(QStyle::PM_IndicatorWidth, &opt, b) +
                b->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, &opt, b);
    else if (qobject_cast<QRadioButton *>(b))
        room -= b->style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, &opt, b) +
                b->style()->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, &opt, b);
    const QFontMetrics fm(b->font());
    QStringList lines;
    QString line;
    for (const QString &word : b->text().simplified().split(u' ')) {
        const QString candidate = line.isEmpty() ? word : line + u' ' + word;
        if (!line.isEmpty() && fm.horizontalAdvance(candidate) > room) {
            lines << line;
            line = word;
        } else {
            line = candidate;
        }
    }
    lines << line;
    b->setText(lines.join(u'\n'));
    fitChoiceToItsMark(b);
}

QString indexed(const QString &name, int index)
{
    return name + u'_' + QString::number(index);
}

namespace {

template <typename W> W *built(W *w, const QString &name, const Twips &at, const QFont &font)
{
    if (!name.isEmpty())
        w->setObjectName(name);
    w->setFont(font);
    place(w, at);
    return w;
}

} // namespace

QLabel *label(QWidget *parent, const QString &name, const QString &text, const Twips &at,
              const QFont &font)
{
    return built(new QLabel(text, parent), name, at, font);
}

QPushButton *button(QWidget *parent, const QString &name, const QString &caption, const Twips &at,
                    const QFont &font)
{
    auto *b = built(new QPushButton(caption, parent), name, at, font);
    // A command button of the Windows version is not a dialog's default button.
    b->setAutoDefault(false);
    markButtonFocus(b);
    return b;
}

QRadioButton *option(QWidget *parent, const QString &name, const QString &caption, const Twips &at,
                     const QFont &font)
{
    auto *o = built(new QRadioButton(caption, parent), name, at, font);
    markChoiceFocus(o);
    return o;
}

QCheckBox *check(QWidget *parent, const QString &name, const QString &caption, const Twips &at,
                 const QFont &font)
{
    auto *c = built(new QCheckBox(caption, parent), name, at, font);
    markChoiceFocus(c);
    return c;
}

namespace {

// The relative luminance of a colour on the screen, from black 0 to white 1.
double luminance(const QColor &c)
{
    const auto channel = [](double v) {
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

// How much a mark stands out from its ground: the ratio of their luminances, each lightened by
// the glare of the screen, 1 for the same colour, 21 for black on white.
double contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The colour of a focus mark on `ground`: `wanted` where it stands out plainly there, black or
// white otherwise, whichever stands out more.
QColor markColour(const QColor &wanted, const QColor &ground)
{
    constexpr double PLAIN = 3.0;
    if (contrast(wanted, ground) >= PLAIN)
        return wanted;
    const QColor black(Qt::black), white(Qt::white);
    return contrast(black, ground) >= contrast(white, ground) ? black : white;
}

// A solid frame `width` pixels wide just inside `outer`.
void drawFrame(QPainter &painter, const QRect &outer, const QColor &colour, int width)
{
    QPen pen(colour, width);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // The pen's width lies half either side of the path.
    const qreal half = width / 2.0;
    painter.drawRect(QRectF(outer).adjusted(half, half, -half, -half));
}

constexpr int MARK_WIDTH = 2;

// The colour a control stands on: its own background where it fills it, otherwise that of the
// nearest control under it that fills its own. A tick box or option fills none of its own, and
// its background role is that of a button, whose colour it never shows.
QColor groundOf(const QWidget *control)
{
    for (const QWidget *w = control; w; w = w->parentWidget())
        if (w->autoFillBackground() || w->isWindow())
            return w->palette().color(QPalette::Active, w->backgroundRole());
    return control->palette().color(QPalette::Active, QPalette::Window);
}

constexpr int MARK_GAP = 1;

bool isTick(const QAbstractButton *choice)
{
    return qobject_cast<const QCheckBox *>(choice) != nullptr;
}

QStyleOptionButton choiceOption(const QAbstractButton *choice)
{
    QStyleOptionButton opt;
    opt.initFrom(choice);
    opt.text = choice->text();
    return opt;
}

// The part of a tick box or option its caption lies in, as the style places it.
QRect captionArea(const QAbstractButton *choice, const QStyleOptionButton &opt)
{
    return choice->style()->subElementRect(isTick(choice) ? QStyle::SE_CheckBoxContents
                                                          : QStyle::SE_RadioButtonContents,
                                           &opt, choice);
}

// The rectangle the letters of the caption of a tick box or option cover, as the style draws them
// in the control: a line's height reaches above its tallest letter and below its lowest, and a
// frame may pass there without touching any. Empty when the caption shows no letter.
QRect letters(const QAbstractButton *choice)
{
    const QRect contents = captionArea(choice, choiceOption(choice));
    if (contents.isEmpty())
        return {};
    QImage drawn(contents.size(), QImage::Format_ARGB32_Premultiplied);
    drawn.fill(Qt::transparent);
    {
        QPainter painter(&drawn);
        painter.setFont(choice->font());
        choice->style()->drawItemText(
            &painter, drawn.rect(),
            QStyle::visualAlignment(choice->layoutDirection(), Qt::AlignLeft | Qt::AlignVCenter) |
                Qt::TextShowMnemonic,
            choice->palette(), true, choice->text(), choice->foregroundRole());
    }
    QRect ink;
    for (int y = 0; y < drawn.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(drawn.constScanLine(y));
        for (int x = 0; x < drawn.width(); ++x)
            if (qAlpha(line[x]) != 0)
                ink |= QRect(x, y, 1, 1);
    }
    return ink.translated(contents.topLeft());
}

// Where the mark of a tick box or option lies: round the letters of its caption, a blank pixel
// clear of them, or round its box when it has no caption, as the style places them. A caption's
// frame stops short of the box, on whichever side the box stands: the controls are seldom tall
// enough for a frame round the box to leave it whole. The mark keeps within the control, which
// the windows place clear of the others, and which fitChoiceToItsMark makes large enough.
QRect choiceMark(QAbstractButton *choice)
{
    const QStyleOptionButton opt = choiceOption(choice);
    const QRect box = choice->style()->subElementRect(
        isTick(choice) ? QStyle::SE_CheckBoxIndicator : QStyle::SE_RadioButtonIndicator, &opt,
        choice);
    const int out = MARK_GAP + MARK_WIDTH;
    const QRect ink = choice->text().isEmpty() ? QRect() : letters(choice);
    if (ink.isEmpty())
        return box.adjusted(-out, -out, out, out).intersected(choice->rect());
    // Round the caption's lines too, where the control has room: the style's own faint mark lies
    // round them, and shows no edge beyond the frame.
    const QRect caption = choice->style()->itemTextRect(
        choice->fontMetrics(), captionArea(choice, opt),
        QStyle::visualAlignment(choice->layoutDirection(), Qt::AlignLeft | Qt::AlignVCenter) |
            Qt::TextShowMnemonic,
        choice->isEnabled(), choice->text());
    QRect mark = (ink | caption).adjusted(-out, -out, out, out).intersected(choice->rect());
    if (box.center().x() < ink.center().x())
        mark.setLeft(std::max(mark.left(), box.right() + 1));
    else
        mark.setRight(std::min(mark.right(), box.left() - 1));
    return mark;
}

// Makes a tick box or option with a caption large enough for its mark to pass a blank pixel clear
// of the caption's letters: a caption in a font of its own, or wrapped on two lines, may fill the
// room the window gives the control. It grows as much upwards as downwards, and sideways away
// from its box, so that its caption stays where the window put it.
void fitChoiceToItsMark(QAbstractButton *choice)
{
    const int out = MARK_GAP + MARK_WIDTH;
    for (int tries = 0; !choice->text().isEmpty() && tries < 3; ++tries) {
        const QRect ink = letters(choice);
        if (ink.isEmpty())
            return;
        const int tall =
            std::max({0, out - ink.top(), ink.bottom() + out - (choice->height() - 1)});
        const int before = std::max(0, out - ink.left());
        const int after = std::max(0, ink.right() + out - (choice->width() - 1));
        if (tall == 0 && before == 0 && after == 0)
            return;
        choice->setGeometry(choice->geometry().adjusted(-before, -tall, after, tall));
    }
}

// Paints a mark over a widget after the widget has painted itself: over a control, or over the
// viewport of a list. `after` decides whether the mark shows, and paints it. A viewport hears its
// own end (hidden, then destroyed) while the list around it is being destroyed: only a paint,
// which a list being destroyed never gets, calls `after`.
class PaintedOver : public QObject
{
public:
    using After = std::function<void()>;

    // Gives `owner` the mark once, however often it is asked, painted over `painted` (the owner
    // itself, or its viewport).
    static void attach(QWidget *owner, QWidget *painted, const char *property, After after)
    {
        if (!owner || owner->property(property).toBool())
            return;
        owner->setProperty(property, true);
        new PaintedOver(owner, painted, std::move(after));
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != painted || event->type() != QEvent::Paint || painting)
            return false;
        painting = true;
        QCoreApplication::sendEvent(painted, event);
        painting = false;
        after();
        return true;
    }

private:
    PaintedOver(QWidget *owner, QWidget *painted, After after)
        : QObject(owner), painted(painted), after(std::move(after))
    {
        painted->installEventFilter(this);
    }

    QWidget *painted;
    After after;
    bool painting = false;
};

void markWholeListFocus(QAbstractItemView *view);

// Marks every tick box and option, and every list, as the style is about to draw it for the first
// time: a list takes the room round its lines for its frame before it is laid out.
class FocusMarks : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Polish)
            return false;
        if (qobject_cast<QCheckBox *>(watched) || qobject_cast<QRadioButton *>(watched))
            markChoiceFocus(static_cast<QAbstractButton *>(watched));
        else if (auto *list = qobject_cast<QListWidget *>(watched))
            markWholeListFocus(list);
        return false;
    }
};

} // namespace

namespace {

// A solid frame in the colour of a list's chosen line inside the edge of a control, whenever the
// control holds the focus.
void markInsideTheEdge(QWidget *control, const char *property)
{
    // Inside the style's own edge, which a default button draws darker.
    constexpr int FOCUS_INSET = 2;
    PaintedOver::attach(control, control, property, [control] {
        if (!control->hasFocus())
            return;
        QPainter painter(control);
        drawFrame(painter,
                  control->rect().adjusted(FOCUS_INSET, FOCUS_INSET, -FOCUS_INSET, -FOCUS_INSET),
                  control->palette().color(QPalette::Active, QPalette::Highlight), MARK_WIDTH);
    });
}

} // namespace

void markButtonFocus(QPushButton *button)
{
    markInsideTheEdge(button, "buttonFocusMark");
}

void markDropDownFocus(QComboBox *box)
{
    markInsideTheEdge(box, "dropDownFocusMark");
}

void markChoiceFocus(QAbstractButton *choice)
{
    fitChoiceToItsMark(choice);
    PaintedOver::attach(choice, choice, "choiceFocusMark", [choice] {
        if (!choice->hasFocus())
            return;
        const QPalette &p = choice->palette();
        QPainter painter(choice);
        drawFrame(painter, choiceMark(choice),
                  markColour(p.color(QPalette::Active, choice->foregroundRole()), groundOf(choice)),
                  MARK_WIDTH);
    });
}

void applyFocusMarks()
{
    static QPointer<FocusMarks> rule;
    if (rule || !qApp)
        return;
    rule = new FocusMarks(qApp);
    qApp->installEventFilter(rule);
}

namespace {

// The line of `view` that holds the focus, as far as it is in sight; an empty rectangle when no
// line needs the mark.
QRect focusLine(const QAbstractItemView *view)
{
    const QModelIndex current = view->currentIndex();
    if (!view->hasFocus() || !current.isValid())
        return {};
    // A line shown chosen, in a list that chooses one line at a time, is marked by its colour.
    if (view->selectionMode() == QAbstractItemView::SingleSelection &&
        view->selectionModel()->isSelected(current))
        return {};
    QRect line;
    const QAbstractItemModel *model = current.model();
    for (int column = 0; column < model->columnCount(current.parent()); ++column)
        line |= view->visualRect(current.siblingAtColumn(column));
    return line.intersected(view->viewport()->rect());
}

// Room above, below and before every line for the mark, a blank pixel clear of what the line
// shows: the tick box of a line fills its height and starts it, and a mark drawn inside the line
// would cover its edges.
class RoomForTheMark : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    static constexpr int ROOM = MARK_WIDTH + 1;

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        return QStyledItemDelegate::sizeHint(option, index) + QSize(ROOM, 2 * ROOM);
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        QStyledItemDelegate::paint(painter, inside(option), index);
    }

protected:
    // A click on the tick box is told by where the line shows it.
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override
    {
        return QStyledItemDelegate::editorEvent(event, model, inside(option), index);
    }

private:
    static QStyleOptionViewItem inside(const QStyleOptionViewItem &option)
    {
        QStyleOptionViewItem shown(option);
        shown.rect.adjust(ROOM, ROOM, 0, -ROOM);
        return shown;
    }
};

// The colour of the focus marks of a list: that of its text, where it stands out on the list.
QColor listMarkColour(const QAbstractItemView *view)
{
    const QPalette &p = view->palette();
    return markColour(p.color(QPalette::Active, QPalette::Text),
                      p.color(QPalette::Active, QPalette::Base));
}

// Room round the lines of a list for the frame that marks its focus as a whole, a blank pixel
// clear of them.
constexpr int ROUND_THE_LINES = MARK_WIDTH + MARK_GAP;

// An item view keeps its viewport margins to itself: a tree sets them for its header.
class ViewportMargins : public QAbstractScrollArea
{
public:
    static void set(QAbstractScrollArea *area, const QMargins &margins)
    {
        void (QAbstractScrollArea::*const setMargins)(const QMargins &) =
            &ViewportMargins::setViewportMargins;
        (area->*setMargins)(margins);
    }
};

// Whether the frame of the whole list shows: while the list holds the focus with no current line,
// or with any line for a list framed so whatever its line (markFocusRoundTheLines).
bool wholeListFramed(const QAbstractItemView *view)
{
    return view->hasFocus() &&
           (!view->currentIndex().isValid() || view->property("framedRoundTheLines").toBool());
}

// The focus mark of a list with no current line, as plain as a line's: the item view marks only a
// current line, and a list rebuilt with no line chosen would hold the focus unseen. A solid frame
// two pixels wide shows it until a line becomes current. It lies round the area of the lines, a
// blank pixel clear of it, in room the list keeps there: inside that area it would cover the tops
// of the first line's letters, the lines of a fixed-column list being no taller than its font. A
// tree keeps its margins for its header, and its lines have room for the mark (markLineFocus): the
// frame lies just inside the edge of their area.
void markWholeListFocus(QAbstractItemView *view)
{
    if (!view)
        return;
    if (!qobject_cast<QListView *>(view)) {
        PaintedOver::attach(
            view, view->viewport(), "wholeListFocusMark", [view, drawn = false]() mutable {
                const bool shown = wholeListFramed(view);
                if (shown) {
                    QPainter painter(view->viewport());
                    drawFrame(painter, view->viewport()->rect(), listMarkColour(view), MARK_WIDTH);
                }
                // The view repaints only the line that became current, or the part it scrolled:
                // the whole frame is drawn again, or taken away, in one piece.
                if (shown != drawn) {
                    view->viewport()->update();
                    drawn = shown;
                }
            });
        return;
    }
    if (view->property("wholeListFocusMark").toBool())
        return;
    ViewportMargins::set(
        view, QMargins(ROUND_THE_LINES, ROUND_THE_LINES, ROUND_THE_LINES, ROUND_THE_LINES));
    auto drawn = std::make_shared<bool>(false);
    PaintedOver::attach(view, view, "wholeListFocusMark", [view, drawn] {
        const QWidget *lines = view->viewport();
        const QRect inside = lines->geometry();
        const QRect round =
            inside.adjusted(-ROUND_THE_LINES, -ROUND_THE_LINES, ROUND_THE_LINES, ROUND_THE_LINES);
        QPainter painter(view);
        // The room is the lines' ground, as if they reached the list's edge.
        painter.setClipRegion(QRegion(round) - QRegion(inside));
        painter.fillRect(round, lines->palette().brush(lines->backgroundRole()));
        *drawn = wholeListFramed(view);
        if (*drawn)
            drawFrame(painter, round, listMarkColour(view), MARK_WIDTH);
    });
    // The view repaints its lines alone as a line becomes current: the frame round them goes or
    // comes with it.
    PaintedOver::attach(view, view->viewport(), "wholeListFocusFollow", [view, drawn] {
        if (wholeListFramed(view) != *drawn)
            view->update();
    });
}

} // namespace

void markFocusRoundTheLines(QAbstractItemView *view)
{
    if (!view)
        return;
    view->setProperty("framedRoundTheLines", true);
    markWholeListFocus(view);
}

namespace {

void markLineFocusOnly(QAbstractItemView *view)
{
    if (!view)
        return;
    markWholeListFocus(view);
    PaintedOver::attach(view, view->viewport(), "lineFocusMark", [view, drawn = QRect()]() mutable {
        const QRect line = focusLine(view);
        if (!line.isEmpty()) {
            QPainter painter(view->viewport());
            drawFrame(painter, line, listMarkColour(view), MARK_WIDTH);
        }
        // The view repaints the lines it knows have changed, which may leave part of the mark
        // where the line held the focus before, or draw the new mark in part: both lines are
        // painted again whole.
        if (line != drawn) {
            view->viewport()->update(QRegion(line) + QRegion(drawn));
            drawn = line;
        }
    });
}

} // namespace

void markLineFocus(QAbstractItemView *view)
{
    if (!view)
        return;
    markLineFocusOnly(view);
    // A view that draws its lines its own way keeps its delegate: the mark lies inside its lines.
    const QAbstractItemDelegate *own = view->itemDelegate();
    if (!own || QByteArray(own->metaObject()->className()) == "QStyledItemDelegate")
        view->setItemDelegate(new RoomForTheMark(view));
}

namespace {

// A titled frame drawn as the Windows version drew it: its line runs at half the caption's height
// and breaks behind the caption. The styles draw the line below the caption instead, a caption's
// height down, where the controls and inner frames that the windows place a little below the
// frame's top then straddle it.
class CaptionFrame : public QGroupBox
{
public:
    using QGroupBox::QGroupBox;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        if (title().isEmpty()) {
            QGroupBox::paintEvent(event);
            return;
        }
        QStyleOptionGroupBox opt;
        initStyleOption(&opt);
        const QFontMetrics fm(font());
        // Where the style sets the caption's start, a blank's width of ground on either side.
        const QRect label =
            style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, this);
        const int pad = fm.horizontalAdvance(QLatin1Char(' ')) / 2 + 1;
        const QRect caption(label.left() - pad, 0, fm.horizontalAdvance(plainTitle()) + 2 * pad,
                            fm.height());
        QPainter p(this);
        p.setClipRegion(QRegion(rect()) - caption);
        qDrawShadeRect(&p, rect().adjusted(0, caption.height() / 2, 0, 0), palette(), true, 1, 0);
        p.setClipping(false);
        style()->drawItemText(&p, caption, Qt::AlignCenter | Qt::TextShowMnemonic, palette(),
                              isEnabled(), title(), QPalette::WindowText);
    }

private:
    QString plainTitle() const
    {
        QString t = title();
        t.replace(QLatin1String("&&"), QStringLiteral("\x01"));
        t.remove(QLatin1Char('&'));
        t.replace(QLatin1Char('\x01'), QLatin1Char('&'));
        return t;
    }
};

// Draws each line of a list without the hidden key that the line sets past the list's edge.
class HiddenKeyDelegate : public QStyledItemDelegate
{
public:
    explicit HiddenKeyDelegate(QAbstractItemView *view) : QStyledItemDelegate(view), view(view) {}

    QString displayText(const QVariant &value, const QLocale &locale) const override
    {
        const QString line = QStyledItemDelegate::displayText(value, locale);
        const int key = hiddenKeyAt(line);
        if (key < 0 || view->fontMetrics().horizontalAdvance(line) <= view->viewport()->width())
            return line;
        QString shown = line.left(key);
        while (shown.endsWith(QLatin1Char(' ')))
            shown.chop(1);
        return shown;
    }

private:
    QAbstractItemView *view;
};

QListWidget *fixedColumns(QListWidget *l)
{
    applyListKeys();
    l->setItemDelegate(new HiddenKeyDelegate(l));
    // The lines of text have room for the mark within their height.
    markLineFocusOnly(l);
    // The list does not scroll sideways to what lies past its edge, as the Windows lists did not:
    // the keys set there by column stay out of sight.
    l->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    l->setTextElideMode(Qt::ElideNone);
    return l;
}

} // namespace

QGroupBox *frame(QWidget *parent, const QString &name, const QString &caption, const Twips &at,
                 const QFont &font)
{
    auto *g = built(new CaptionFrame(caption, parent), name, at, font);
    g->setAutoFillBackground(true);
    return g;
}

QListWidget *list(QWidget *parent, const QString &name, const Twips &at, const QFont &font)
{
    return fixedColumns(built(new QListWidget(parent), name, at, font));
}

namespace {

// Whether the user can see a control and work in it.
bool withinReach(const QWidget *w)
{
    return w && w->isVisible() && w->isEnabled();
}

class LookUpList : public QListWidget
{
public:
    LookUpList(QWidget *parent, const std::function<void(int)> &choose)
        : QListWidget(parent), choose(choose)
    {
        connect(this, &QListWidget::itemDoubleClicked, this, [this] { choice(); });
    }

    void serve(QWidget *frame, QWidget *box)
    {
        if (served)
            served->removeEventFilter(this);
        popUp = frame;
        served = box;
        if (box)
            box->installEventFilter(this);
    }

protected:
    // A frame or page put away takes its boxes out of sight with it, and their pop-up goes too:
    // left open, it would write its choice where nobody sees it and mark a change nobody made.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == served &&
            (event->type() == QEvent::Hide || event->type() == QEvent::EnabledChange) &&
            !withinReach(served) && popUp)
            popUp->hide();
        return QListWidget::eventFilter(watched, event);
    }

    // An item view makes its first line current when it gets the focus, so that the next arrow key
    // would pass over it and Enter could take a line nobody chose; the list box left the choice
    // to the user.
    void focusInEvent(QFocusEvent *event) override
    {
        const bool noLine = !currentIndex().isValid();
        QListWidget::focusInEvent(event);
        if (noLine && currentIndex().isValid())
            selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    }

    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            event->accept();
            choice();
            return;
        }
        QListWidget::keyPressEvent(event);
    }

    // A double-click below the last line of a short list points at no line: it is a choice of
    // none, as Enter with no line selected, and the pop-up closes as after any choice. The item
    // view would let it pass unseen and leave the pop-up open.
    void mouseDoubleClickEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton && !indexAt(event->position().toPoint()).isValid()) {
            event->accept();
            choose(-1);
            return;
        }
        QListWidget::mouseDoubleClickEvent(event);
    }

private:
    void choice()
    {
        if (served && !withinReach(served)) {
            if (popUp)
                popUp->hide();
            return;
        }
        QListWidgetItem *line = currentItem();
        choose(line && line->isSelected() ? row(line) : -1);
    }

    std::function<void(int)> choose;
    QPointer<QWidget> popUp;
    QPointer<QWidget> served;
};

} // namespace

QListWidget *lookUpList(QWidget *parent, const QString &name, const Twips &at,
                        const std::function<void(int row)> &choose)
{
    return fixedColumns(built(new LookUpList(parent, choose), name, at, courier()));
}

void showLookUp(QWidget *frame, QListWidget *list, QWidget *served)
{
    if (auto *lookUp = dynamic_cast<LookUpList *>(list))
        lookUp->serve(frame, served);
    list->clearSelection();
    list->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    list->scrollToTop();
    frame->show();
    frame->raise();
    list->setFocus();
}

namespace {

bool picksOneByOne(const QListWidget *list)
{
    return list->selectionMode() == QAbstractItemView::MultiSelection ||
           list->selectionMode() == QAbstractItemView::ExtendedSelection;
}

void makeCurrent(QListWidget *list, int line)
{
    if (!list || line < 0 || line >= list->count())
        return;
    const QSignalBlocker quiet(list);
    // In a list whose lines the clerk picks one by one, a picked line is a choice of his: the line
    // becomes current without being picked.
    const auto mark =
        picksOneByOne(list) ? QItemSelectionModel::NoUpdate : QItemSelectionModel::ClearAndSelect;
    list->selectionModel()->setCurrentIndex(list->model()->index(line, 0), mark);
}

// The line chosen in a list whose lines are chosen one at a time: the current line when it is
// selected, -1 otherwise.
int chosenRow(const QListWidget *list)
{
    const QListWidgetItem *line = list->currentItem();
    return line && line->isSelected() ? list->row(line) : -1;
}

// The click of a list registered through onLineClick, found again by the key rule. The item view
// tells a click only when the button goes up on the line it went down on; a drag that ends on
// another line chooses that line all the same, and is told as a click on it, as the Windows list
// box tells every line the mouse chooses.
class LineClick : public QObject
{
public:
    LineClick(QListWidget *list, std::function<void()> click)
        : QObject(list), click(std::move(click)), list(list), viewport(list->viewport())
    {
        viewport->installEventFilter(this);
    }
    std::function<void()> click;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Only the left button's press and release look at the list: the viewport hears its own
        // end while the list is being destroyed.
        if (watched != viewport || delivering ||
            (event->type() != QEvent::MouseButtonPress &&
             event->type() != QEvent::MouseButtonRelease))
            return false;
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton || picksOneByOne(list))
            return false;
        const QPoint at = mouse->position().toPoint();
        if (event->type() == QEvent::MouseButtonPress) {
            before = chosenRow(list);
            pressedOn = list->indexAt(at);
            return false;
        }
        // The item view's own click, when the button goes up where it went down.
        const bool viewClicks = pressedOn.isValid() && pressedOn == list->indexAt(at);
        // The list takes the release first, then the line it leaves chosen is looked at; what
        // the view's own click did may have closed the window.
        const QPointer<LineClick> self(this);
        delivering = true;
        QCoreApplication::sendEvent(viewport, event);
        if (!self)
            return true;
        delivering = false;
        if (list->isEnabled() && !viewClicks) {
            const int after = chosenRow(list);
            if (after >= 0 && after != before)
                click();
        }
        return true;
    }

private:
    QListWidget *list;
    QObject *viewport;
    bool delivering = false;
    int before = -1;
    QPersistentModelIndex pressedOn;
};

void clicked(QListWidget *list)
{
    for (QObject *child : list->children()) {
        if (auto *line = dynamic_cast<LineClick *>(child)) {
            line->click();
            return;
        }
    }
}

// The arrows, the page keys, Home and End.
bool stepsTheLine(const QKeyEvent *key)
{
    switch (key->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
        return true;
    default:
        return false;
    }
}

// A typed letter or figure, with which the item view looks for the next line that begins with it.
bool seeksALine(const QKeyEvent *key)
{
    return !key->text().isEmpty() && key->text().at(0).isPrint() &&
           !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
}

class ListKeys : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if ((event->type() != QEvent::KeyPress && event->type() != QEvent::FocusIn) ||
            watched == inside)
            return false;
        auto *list = qobject_cast<QListWidget *>(watched);
        if (!list)
            return false;
        if (event->type() == QEvent::FocusIn)
            return focusIn(list, event);
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Space) {
            space(list);
            key->accept();
            return true;
        }
        // A list with no current line moves from its top, as the Windows list box does: End
        // reaches the last line and a page key the line a page down, where the item view would
        // stop at the first line.
        if ((key->key() == Qt::Key_End || key->key() == Qt::Key_PageDown) &&
            !list->currentIndex().isValid() && list->count() > 0) {
            const QSignalBlocker quiet(list);
            list->selectionModel()->setCurrentIndex(list->model()->index(0, 0),
                                                    QItemSelectionModel::NoUpdate);
        }
        if (picksOneByOne(list)) {
            if (!seeksALine(key))
                return false;
            seekWithoutPicking(list, event);
            key->accept();
            return true;
        }
        const bool steps = stepsTheLine(key);
        if (!steps && !seeksALine(key))
            return false;
        const int before = chosenRow(list);
        // The list moves its line as it would; the move is then told as a click.
        const QPointer<QListWidget> alive(list);
        deliver(list, event);
        // Whatever the list left to its parents has reached them already.
        key->accept();
        if (alive && alive->isEnabled()) {
            // A line the key reached without the item view choosing it (it was current already,
            // as the only line is after End from no line, or the program dropped its choice) is
            // chosen as any other line the key reaches, as the Windows list box has no current
            // line that is not chosen: a window that hears the list's line change hears it too.
            const QModelIndex current = alive->currentIndex();
            QItemSelectionModel *lines = alive->selectionModel();
            if (steps && current.isValid() && !lines->isSelected(current)) {
                {
                    const QSignalBlocker quiet(alive);
                    lines->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
                }
                lines->setCurrentIndex(current, QItemSelectionModel::ClearAndSelect);
            }
        }
        if (alive && alive->isEnabled()) {
            const int after = chosenRow(alive);
            if (after >= 0 && after != before)
                clicked(alive);
        }
        return true;
    }

private:
    // The item view makes its first line current as it takes the focus by the keyboard (Tab, the
    // window coming back), a choice nobody made, which the programs would read as one: a list
    // with no line current stays so, and marks its focus as a whole.
    bool focusIn(QListWidget *list, QEvent *event)
    {
        if (list->currentIndex().isValid())
            return false;
        markWholeListFocus(list);
        const QSignalBlocker quiet(list);
        deliver(list, event);
        if (list->currentIndex().isValid())
            list->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
        return true;
    }

    // The event reaches the list itself, past this filter.
    void deliver(QListWidget *list, QEvent *event)
    {
        QObject *outer = inside;
        inside = list;
        QCoreApplication::sendEvent(list, event);
        inside = outer;
    }

    // In a list whose lines are picked one by one, a typed letter or figure moves the current line
    // only, as the Windows list box of that kind does: the item view's search would also pick or
    // drop the line it reaches, so a clerk who typed his way to a name and pressed Space would end
    // with picks he never made. The search runs as the item view's own, with nothing to pick.
    void seekWithoutPicking(QListWidget *list, QEvent *event)
    {
        const QAbstractItemView::SelectionMode mode = list->selectionMode();
        const QPointer<QListWidget> alive(list);
        list->setSelectionMode(QAbstractItemView::NoSelection);
        deliver(list, event);
        if (alive)
            alive->setSelectionMode(mode);
    }

    static void space(QListWidget *list)
    {
        if (!list->isEnabled())
            return;
        QModelIndex current = list->currentIndex();
        QItemSelectionModel *lines = list->selectionModel();
        if (picksOneByOne(list)) {
            // The clerk picks from the top of a list where no line is current yet, as the
            // Windows list box marks its first line.
            if (!current.isValid() && list->count() > 0) {
                current = list->model()->index(0, 0);
                lines->setCurrentIndex(current, QItemSelectionModel::NoUpdate);
            }
            if (current.isValid())
                lines->select(current, QItemSelectionModel::Toggle);
            return;
        }
        if (!current.isValid())
            return;
        if (list->item(current.row())->isSelected())
            return;
        lines->select(current, QItemSelectionModel::ClearAndSelect);
        clicked(list);
    }

    QObject *inside = nullptr;
};

} // namespace

void applyListKeys()
{
    static QPointer<ListKeys> rule;
    if (rule || !qApp)
        return;
    rule = new ListKeys(qApp);
    qApp->installEventFilter(rule);
}

void onLineClick(QListWidget *list, std::function<void()> click)
{
    applyListKeys();
    auto *line = new LineClick(list, std::move(click));
    QObject::connect(list, &QListWidget::itemClicked, line, [line] { line->click(); });
}

void keepLine(QListWidget *list, const QString &start)
{
    makeCurrent(list, rowStarting(list, start));
}

void giveFocus(QListWidget *list, int line)
{
    if (!withinReach(list))
        return;
    markWholeListFocus(list);
    makeCurrent(list, line);
    const QSignalBlocker quiet(list);
    QItemSelectionModel *lines = list->selectionModel();
    // The item view would make its first line current as it takes the focus, a choice nobody
    // made: a list with no line chosen stays so, and marks its focus as a whole.
    const bool noLine = !list->currentIndex().isValid();
    list->setFocus(Qt::OtherFocusReason);
    if (noLine)
        lines->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    else
        list->scrollTo(list->currentIndex());
    list->window()->setAttribute(Qt::WA_KeyboardFocusChange);
    list->viewport()->update();
}

void giveFocus(QWidget *next)
{
    if (auto *list = qobject_cast<QListWidget *>(next)) {
        giveFocus(list, -1);
        return;
    }
    if (!withinReach(next))
        return;
    // The style draws the focus mark of a button, tick box or option only once the window has seen
    // a move by the keyboard; the clerk is to see where the next key goes.
    next->window()->setAttribute(Qt::WA_KeyboardFocusChange);
    next->setFocus(Qt::OtherFocusReason);
    next->update();
}

int lineRoom(const QListWidget *list)
{
    const QStyle *style = list->style();
    const int roundTheLines =
        list->property("wholeListFocusMark").toBool() ? 2 * ROUND_THE_LINES : 0;
    return list->width() - 2 * list->frameWidth() - roundTheLines -
           style->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list) -
           2 * (style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1);
}

int rowStarting(const QListWidget *list, const QString &start)
{
    if (!list || start.isEmpty())
        return -1;
    for (int row = 0; row < list->count(); ++row) {
        if (list->item(row)->text().startsWith(start))
            return row;
    }
    return -1;
}

QListWidget *shownList(QWidget *page)
{
    for (QListWidget *list : page->findChildren<QListWidget *>()) {
        if (withinReach(list))
            return list;
    }
    return nullptr;
}

void focusShownList(QWidget *page)
{
    giveFocus(shownList(page));
}

bool focusWithin(const QWidget *area)
{
    const QWidget *focus = area->window()->focusWidget();
    return focus && (focus == area || area->isAncestorOf(focus));
}

namespace {

// The focus owed to a control not yet in sight: it goes there as the control shows, unless some
// other control takes the focus first.
class FocusAwaited : public QObject
{
public:
    explicit FocusAwaited(QWidget *next) : QObject(next), next(next)
    {
        next->installEventFilter(this);
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
            if (now)
                deleteLater();
        });
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == next &&
            (event->type() == QEvent::Show || event->type() == QEvent::EnabledChange) &&
            withinReach(next)) {
            next->removeEventFilter(this);
            if (!next->window()->focusWidget())
                giveFocus(next);
            deleteLater();
        }
        return false;
    }

private:
    QWidget *next;
};

// Hands the focus on when a control holding it is hidden by the program.
class FocusOnHide : public QObject
{
public:
    FocusOnHide(QWidget *area, std::function<QWidget *()> next)
        : QObject(area), area(area), next(std::move(next))
    {
        area->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Qt tells the area it hides before it moves the focus on, so the focus is still where
        // the user left it. An area hidden along with its page is not hidden by itself.
        if (watched != area || event->type() != QEvent::Hide || !area->isHidden() ||
            !focusWithin(area))
            return false;
        QWidget *to = next ? next() : nullptr;
        if (to && to != area && !area->isAncestorOf(to)) {
            if (withinReach(to)) {
                giveFocus(to);
            } else {
                // The control shows after the area hides: until then no control holds the focus,
                // so no key goes where nobody sees it.
                area->window()->focusWidget()->clearFocus();
                new FocusAwaited(to);
            }
        }
        return false;
    }

private:
    QWidget *area;
    std::function<QWidget *()> next;
};

} // namespace

void focusOnHide(QWidget *area, std::function<QWidget *()> next)
{
    new FocusOnHide(area, std::move(next));
}

void focusListOnHide(QWidget *frame, QWidget *page)
{
    QPointer<QWidget> shown(page);
    focusOnHide(frame, [shown]() -> QWidget * { return shown ? shownList(shown) : nullptr; });
}

void closeLookUp(QWidget *frame, QWidget *next)
{
    if (withinReach(next)) {
        giveFocus(next);
        // The user did not go into the box: the pop-up put him back there.
        if (auto *box = qobject_cast<EntryBox *>(next))
            box->setFocusedByLookUp();
    }
    frame->hide();
}

void dismissLookUp(QWidget *frame, QListWidget *list, QWidget *next)
{
    if (frame->isHidden())
        return;
    // The window's own focus: while the window is being activated the application's is not set
    // yet.
    closeLookUp(frame, list->window()->focusWidget() == list ? next : nullptr);
}

int hiddenKeyAt(const QString &line)
{
    constexpr int WIDE = 20;
    int end = int(line.size());
    while (end > 0 && line.at(end - 1) == QLatin1Char(' '))
        --end;
    for (int i = end - 1; i >= 0; --i) {
        if (line.at(i) != QLatin1Char(' '))
            continue;
        int start = i;
        while (start > 0 && line.at(start - 1) == QLatin1Char(' '))
            --start;
        if (i - start + 1 >= WIDE && start > 0)
            return i + 1;
        i = start;
    }
    return -1;
}

namespace {

// Keeps a window at the place the program gave it.
class KeptInPlace : public QObject
{
public:
    KeptInPlace(QWidget *window, const QPoint &at) : QObject(window), window(window), place(at)
    {
        window->installEventFilter(this);
    }

    void setPlace(const QPoint &at) { place = at; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != window || event->type() != QEvent::Move)
            return false;
        if (window->pos() == place) {
            puttingBack = false;
        } else if (puttingBack) {
            // The window manager would not have it back there: the place is its to give.
            puttingBack = false;
            place = window->pos();
        } else {
            puttingBack = true;
            window->move(place);
        }
        return false;
    }

private:
    QWidget *window;
    QPoint place;
    bool puttingBack = false;
};

KeptInPlace *keptInPlace(QWidget *window)
{
    for (QObject *child : window->children())
        if (auto *kept = dynamic_cast<KeptInPlace *>(child))
            return kept;
    return nullptr;
}

} // namespace

void fixWindowFrame(QWidget *window, bool movable)
{
    window->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint);
    KeptInPlace *kept = keptInPlace(window);
    if (!movable && !kept)
        new KeptInPlace(window, window->pos());
    else if (movable)
        delete kept;
}

void placeWindow(QWidget *window, const QPoint &at)
{
    if (KeptInPlace *kept = keptInPlace(window))
        kept->setPlace(at);
    window->move(at);
}

void showProgress(QLabel *progress, const QString &caption)
{
    progress->setText(caption);
    progress->show();
    progress->repaint();
}

BusyCursor::BusyCursor()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

BusyCursor::~BusyCursor()
{
    QApplication::restoreOverrideCursor();
}

FocusKept::FocusKept() : focus(QApplication::focusWidget()) {}

FocusKept::~FocusKept()
{
    giveFocus(focus);
}

QString describeError(const std::exception &e)
{
    if (const auto *d = dynamic_cast<const db::DbError *>(&e))
        return QStringLiteral("Errore ") + QString::number(d->number()) + platform::CR +
               d->description();
    if (const auto *p = dynamic_cast<const platform::PrinterError *>(&e))
        return QStringLiteral("Errore ") + QString::number(p->number()) + platform::CR +
               p->description();
    if (const auto *v = dynamic_cast<const vb::VbError *>(&e))
        return QStringLiteral("Errore ") + QString::number(v->number()) + platform::CR +
               v->description();
    return QString::fromLocal8Bit(e.what());
}

int errorNumber(const std::exception &e)
{
    if (const auto *d = dynamic_cast<const db::DbError *>(&e))
        return d->number();
    if (const auto *p = dynamic_cast<const platform::PrinterError *>(&e))
        return p->number();
    if (const auto *v = dynamic_cast<const vb::VbError *>(&e))
        return v->number();
    return 0;
}

QString errorDescription(const std::exception &e)
{
    if (const auto *d = dynamic_cast<const db::DbError *>(&e))
        return d->description();
    if (const auto *p = dynamic_cast<const platform::PrinterError *>(&e))
        return p->description();
    if (const auto *v = dynamic_cast<const vb::VbError *>(&e))
        return v->description();
    return QString::fromLocal8Bit(e.what());
}

bool guard(const QString &caption, const std::function<void()> &handler)
{
    return guard(caption, handler, [](const std::exception &e) { return describeError(e); });
}

bool guard(const QString &caption, const std::function<void()> &handler,
           const std::function<QString(const std::exception &)> &describe)
{
    try {
        handler();
        return true;
    } catch (const std::exception &e) {
        platform::MsgBox(describe(e), platform::vbCritical + platform::vbOKOnly, caption);
    } catch (...) {
        platform::MsgBox(QStringLiteral("Errore imprevisto"),
                         platform::vbCritical + platform::vbOKOnly, caption);
    }
    return false;
}

namespace {

// The box of a refused store: what happened to the row ("cancellati", "modificati", "spostati
// al codice ditta 005") and, where the row can still be loaded, the offer to load it; true when
// the clerk took the offer.
bool tellRefusal(const QString &caption, const QString &happened, bool offerReload)
{
    using platform::CR;
    QString text = QStringLiteral("Attenzione !!!!") + CR + QStringLiteral("I dati sono stati ") +
                   happened + QStringLiteral(" da un altro utente dopo essere stati letti:") + CR +
                   QStringLiteral("le variazioni non sono state memorizzate.");
    if (!offerReload) {
        platform::MsgBox(text, platform::vbExclamation + platform::vbOKOnly, caption);
        return false;
    }
    text += CR + CR + QStringLiteral("Vuoi ricaricare i dati memorizzati ?") + CR +
            QStringLiteral("(le variazioni digitate andranno perse)");
    return platform::MsgBox(text, platform::vbExclamation + platform::vbYesNo, caption) ==
           platform::vbYes;
}

QString happenedWords(bool deleted)
{
    return deleted ? QStringLiteral("cancellati") : QStringLiteral("modificati");
}

const QString madeAgainWords = QStringLiteral("cancellati e creati di nuovo");

} // namespace

bool isRefusedStore(const std::exception &e)
{
    const int number = errorNumber(e);
    return dynamic_cast<const db::DbError *>(&e) &&
           (number == db::ErrWriteConflict || number == db::ErrRecordDeleted);
}

bool refusedStore(const std::exception &e, const QString &caption,
                  const std::function<void()> &reload)
{
    if (!isRefusedStore(e))
        return false;
    if (tellRefusal(caption, happenedWords(errorNumber(e) == db::ErrRecordDeleted), true) &&
        reload)
        reload();
    return true;
}

bool refusedStore(const std::exception &e, const QString &caption,
                  const std::function<void()> &reload, bool madeAgain)
{
    if (!madeAgain || errorNumber(e) != db::ErrRecordDeleted)
        return refusedStore(e, caption, reload);
    if (!isRefusedStore(e))
        return false;
    refusedMadeAgain(caption, reload);
    return true;
}

void refusedMadeAgain(const QString &caption, const std::function<void()> &reload)
{
    if (tellRefusal(caption, madeAgainWords, true) && reload)
        reload();
}

bool askLoadMadeAgain(const QString &caption, const QString &question)
{
    using platform::CR;
    return platform::MsgBox(notRun::store + QStringLiteral(": nessun dato e' stato modificato") +
                                CR + CR + question,
                            platform::vbExclamation + platform::vbYesNo,
                            caption) == platform::vbYes;
}

void refusedStore(const QString &caption, bool rowStands, const std::function<void()> &reload,
                  const QString &movedTo)
{
    const QString happened =
        !rowStands && !movedTo.trimmed().isEmpty()
            ? QStringLiteral("spostati al codice ditta ") + movedTo.trimmed()
            : happenedWords(!rowStands);
    if (tellRefusal(caption, happened, rowStands) && reload)
        reload();
}

void declarationGone(const QString &caption, const QString &codazi, const QString &cfd)
{
    platform::MsgBox(declrows::coverPageGoneText(codazi, cfd),
                     platform::vbExclamation + platform::vbOKOnly, caption);
}

void closeTables(std::initializer_list<db::Recordset *> tables)
{
    std::exception_ptr first;
    for (db::Recordset *rs : tables) {
        try {
            rs->close();
        } catch (const db::DbError &e) {
            if (e.number() != db::ErrObjectNotSet && e.number() != db::ErrObjectInvalid && !first)
                first = std::current_exception();
        } catch (...) {
            if (!first)
                first = std::current_exception();
        }
    }
    if (first)
        std::rethrow_exception(first);
}

QString notRunText(const QString &what, const std::exception &e)
{
    return what + QStringLiteral(": nessun dato e' stato modificato") + platform::CR +
           platform::CR + describeError(e);
}

void reportNotRun(const QString &caption, const QString &what, const std::exception &e)
{
    platform::MsgBox(notRunText(what, e), platform::vbCritical + platform::vbOKOnly, caption);
}

} // namespace kit

// Every tick box, option and list of a program marks its focus from the start, whoever built it.
static void startFocusMarks()
{
    kit::applyFocusMarks();
}
Q_COREAPP_STARTUP_FUNCTION(startFocusMarks)
