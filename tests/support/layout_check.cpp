#include "tests/support/layout_check.h"

#include "common/platform/dialogs.h"
#include "common/ui/kit.h"
#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <functional>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOption>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTextDocument>
#include <QWidget>

namespace txtest {

namespace {

// A control: something the user reads or works, whose inside is its own business.
bool isControl(const QWidget *w)
{
    if (const auto *l = qobject_cast<const QLabel *>(w))
        // An empty label without a border or a colour of its own cannot be seen.
        return !l->text().isEmpty() || !l->pixmap().isNull() ||
               l->frameShape() != QFrame::NoFrame || l->autoFillBackground();
    return qobject_cast<const QAbstractButton *>(w) || qobject_cast<const QLineEdit *>(w) ||
           qobject_cast<const QAbstractSpinBox *>(w) || qobject_cast<const QComboBox *>(w) ||
           qobject_cast<const QAbstractScrollArea *>(w) || qobject_cast<const QProgressBar *>(w) ||
           qobject_cast<const QTabBar *>(w);
}

bool isFrame(const QWidget *w)
{
    return !isControl(w);
}

struct Item
{
    QWidget *widget;
    QRect rect; // in the window's coordinates
    bool frame;
};

QString nameOf(const QWidget *w)
{
    QString name = w->objectName();
    if (name.isEmpty())
        name = QStringLiteral("(%1)").arg(QString::fromLatin1(w->metaObject()->className()));
    if (const auto *l = qobject_cast<const QLabel *>(w))
        name += QStringLiteral(" \"%1\"").arg(l->text().left(30));
    else if (const auto *b = qobject_cast<const QAbstractButton *>(w))
        name += QStringLiteral(" \"%1\"").arg(b->text().left(30));
    return name;
}

void collect(QWidget *window, QWidget *w, QList<Item> &items)
{
    for (QObject *o : w->children()) {
        auto *child = qobject_cast<QWidget *>(o);
        if (!child || child->isWindow() || !child->isVisibleTo(window))
            continue;
        // The window's own bars are laid out by Qt, not placed by the program.
        if (qobject_cast<QMenuBar *>(child))
            continue;
        const QRect rect(child->mapTo(window, QPoint(0, 0)), child->size());
        if (rect.isEmpty())
            continue;
        const bool frame = isFrame(child);
        items.append({child, rect, frame});
        if (frame)
            collect(window, child, items);
    }
}

bool isAncestor(const QWidget *a, const QWidget *b)
{
    for (const QWidget *p = b->parentWidget(); p; p = p->parentWidget())
        if (p == a)
            return true;
    return false;
}

// Whether a lies above b: at their nearest common ancestor, a's branch comes later among the
// children (Qt paints later children on top).
bool isAbove(const QWidget *a, const QWidget *b)
{
    QList<const QWidget *> chainA, chainB;
    for (const QWidget *p = a; p; p = p->parentWidget())
        chainA.prepend(p);
    for (const QWidget *p = b; p; p = p->parentWidget())
        chainB.prepend(p);
    int i = 0;
    while (i < chainA.size() && i < chainB.size() && chainA[i] == chainB[i])
        ++i;
    if (i == 0 || i >= chainA.size() || i >= chainB.size())
        return false;
    const QObjectList siblings = chainA[i - 1]->children();
    return siblings.indexOf(const_cast<QWidget *>(chainA[i])) >
           siblings.indexOf(const_cast<QWidget *>(chainB[i]));
}

bool isOpaque(const QWidget *w)
{
    // A frame paints its own ground only when told to, by its palette or by a style sheet.
    return w->autoFillBackground() || w->styleSheet().contains(QLatin1String("background"));
}

// Whether b lies hidden where it meets a: under an opaque frame that holds a, is stacked above b
// and covers the place where they meet.
bool hiddenUnderFrameOf(QWidget *window, const Item &a, const Item &b, const QRect &common)
{
    for (QWidget *p = a.widget->parentWidget(); p && p != window; p = p->parentWidget()) {
        if (isAncestor(p, b.widget))
            return false;
        const QRect rect(p->mapTo(window, QPoint(0, 0)), p->size());
        if (isOpaque(p) && isAbove(p, b.widget) && rect.contains(common))
            return true;
    }
    return false;
}

QString plain(QString text)
{
    // "&Lista" shows as "Lista"; "&&" as "&".
    text.replace(QLatin1String("&&"), QStringLiteral("\x01"));
    text.remove(u'&');
    text.replace(u'\x01', u'&');
    return text;
}

QSize textSize(const QFontMetrics &fm, const QString &text)
{
    int width = 0;
    const QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    for (const QString &line : lines)
        width = qMax(width, fm.horizontalAdvance(line));
    return QSize(width, fm.height() + (int(lines.size()) - 1) * fm.lineSpacing());
}

QString captionFault(QWidget *w)
{
    const QFontMetrics fm(w->font());
    QSize need, room;
    QString text;
    if (auto *l = qobject_cast<QLabel *>(w)) {
        if (l->text().isEmpty() || l->textFormat() == Qt::RichText ||
            (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(l->text())))
            return {};
        text = l->text();
        room = l->contentsRect().size() - QSize(2 * l->margin(), 2 * l->margin());
        if (l->wordWrap()) {
            const int height = l->heightForWidth(l->width());
            if (height > l->height())
                return QStringLiteral("needs %1 px of height, has %2").arg(height).arg(l->height());
            // A single word longer than the line is cut even when wrapping.
            int longest = 0;
            for (const QString &word : text.split(QRegularExpression(QStringLiteral("\\s+"))))
                longest = qMax(longest, fm.horizontalAdvance(word));
            need = QSize(longest, 0);
        } else {
            need = textSize(fm, text);
        }
    } else if (auto *b = qobject_cast<QAbstractButton *>(w)) {
        text = plain(b->text());
        if (text.isEmpty())
            return {};
        QStyleOptionButton opt;
        opt.initFrom(b);
        need = textSize(fm, text);
        room = b->size();
        QStyle *style = b->style();
        if (qobject_cast<QCheckBox *>(b)) {
            need.rwidth() += style->pixelMetric(QStyle::PM_IndicatorWidth, &opt, b) +
                             style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, &opt, b);
        } else if (qobject_cast<QRadioButton *>(b)) {
            need.rwidth() += style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, &opt, b) +
                             style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, &opt, b);
        } else if (qobject_cast<QPushButton *>(b)) {
            // The bevel takes a few pixels on each side.
            need += QSize(2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, b) + 4,
                          2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, b));
        }
    } else if (auto *g = qobject_cast<QGroupBox *>(w)) {
        text = plain(g->title());
        if (text.isEmpty())
            return {};
        need = textSize(fm, text) + QSize(16, 0);
        room = g->size();
    } else {
        return {};
    }
    if (need.width() > room.width() || need.height() > room.height())
        return QStringLiteral("\"%1\" needs %2x%3 px, has %4x%5")
            .arg(text.left(40))
            .arg(need.width())
            .arg(need.height())
            .arg(room.width())
            .arg(room.height());
    return {};
}

// The box of a frame's caption text in the window: where the style starts it, its font's height.
QRect captionBox(QWidget *window, QGroupBox *g)
{
    QStyleOptionGroupBox opt;
    opt.initFrom(g);
    opt.text = g->title();
    opt.textAlignment = g->alignment();
    opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    opt.lineWidth = 1;
    const QRect label =
        g->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, g);
    const QFontMetrics fm(g->font());
    const QRect box(label.left(), label.top(), fm.horizontalAdvance(plain(g->title())),
                    fm.height());
    return box.intersected(g->rect()).translated(g->mapTo(window, QPoint(0, 0)));
}

bool sameColour(QRgb a, QRgb b)
{
    return qAbs(qRed(a) - qRed(b)) < 24 && qAbs(qGreen(a) - qGreen(b)) < 24 &&
           qAbs(qBlue(a) - qBlue(b)) < 24;
}

// Whether a line runs through the caption's text as the window shows it: a row of the box that is,
// for half its width and from one of its ends, of one colour other than the caption's ground, or a
// column of such a colour through the whole box and on beyond it. Letters make neither.
QString crossingLine(const QImage &image, const QRect &box)
{
    QHash<QRgb, int> counts;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            ++counts[image.pixel(x, y)];
    QRgb ground = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            ground = it.key();
        }
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (const bool fromLeft : {true, false}) {
            const int first = fromLeft ? box.left() : box.right();
            const QRgb c = image.pixel(first, y);
            if (sameColour(c, ground))
                continue;
            int run = 0;
            for (int x = first;
                 x >= box.left() && x <= box.right() && sameColour(image.pixel(x, y), c);
                 x += fromLeft ? 1 : -1)
                ++run;
            if (2 * run >= box.width())
                return QStringLiteral("a line %1 px from its top").arg(y - box.top());
        }
    }
    if (box.top() > 0 && box.bottom() + 1 < image.height())
        for (int x = box.left(); x <= box.right(); ++x) {
            const QRgb c = image.pixel(x, box.top() - 1);
            if (sameColour(c, ground))
                continue;
            bool through = true;
            for (int y = box.top(); y <= box.bottom() + 1 && through; ++y)
                through = sameColour(image.pixel(x, y), c);
            if (through)
                return QStringLiteral("a line %1 px from its start").arg(x - box.left());
        }
    return {};
}

// The first line of a list that shows the hidden key it sets past the list's edge.
QString shownHiddenKey(QAbstractItemView *view)
{
    const QAbstractItemModel *model = view->model();
    if (!model)
        return {};
    const QFontMetrics fm(view->font());
    for (int row = 0; row < model->rowCount(view->rootIndex()); ++row) {
        const QModelIndex index = model->index(row, 0, view->rootIndex());
        const QString line = index.data(Qt::DisplayRole).toString();
        const int key = kit::hiddenKeyAt(line);
        if (key < 0 || fm.horizontalAdvance(line) <= view->viewport()->width())
            continue;
        QString shown = line;
        if (const auto *d =
                qobject_cast<const QStyledItemDelegate *>(view->itemDelegateForIndex(index)))
            shown = d->displayText(index.data(Qt::DisplayRole), view->locale());
        if (!shown.mid(key).trimmed().isEmpty())
            return QStringLiteral("line %1 \"%2\"").arg(row + 1).arg(line.trimmed());
    }
    // Keys set by column past the list's edge: a list that scrolls sideways shows them.
    if (view->horizontalScrollBar()->isVisible())
        for (int row = 0; row < model->rowCount(view->rootIndex()); ++row) {
            const QModelIndex index = model->index(row, 0, view->rootIndex());
            if (view->visualRect(index).right() >= view->viewport()->width())
                return QStringLiteral("line %1 \"%2\" reaches past the edge, shown by scrolling")
                    .arg(row + 1)
                    .arg(index.data(Qt::DisplayRole).toString().trimmed());
        }
    return {};
}

} // namespace

QStringList layoutFaults(QWidget *window)
{
    QList<Item> items;
    collect(window, window, items);
    QStringList faults;
    const QImage image = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    for (const Item &item : std::as_const(items)) {
        if (auto *g = qobject_cast<QGroupBox *>(item.widget); g && !g->title().isEmpty()) {
            const QRect box = captionBox(window, g).intersected(image.rect());
            // A caption that an opaque frame stacked above it covers is not seen at all.
            const bool covered = std::any_of(items.cbegin(), items.cend(), [&](const Item &f) {
                return f.frame && f.widget != g && isOpaque(f.widget) && !isAncestor(f.widget, g) &&
                       !isAncestor(g, f.widget) && isAbove(f.widget, g) && f.rect.contains(box);
            });
            if (!covered && box.width() > 2 && box.height() > 2) {
                const QString line = crossingLine(image, box);
                if (!line.isEmpty())
                    faults << QStringLiteral("crossed caption: %1 \"%2\": %3")
                                  .arg(nameOf(g), plain(g->title()).trimmed(), line);
            }
        }
        if (auto *view = qobject_cast<QAbstractItemView *>(item.widget)) {
            const QString line = shownHiddenKey(view);
            if (!line.isEmpty())
                faults << QStringLiteral("hidden key shows: %1 %2").arg(nameOf(view), line);
        }
    }
    for (int i = 0; i < items.size(); ++i) {
        const Item &a = items[i];
        if (!a.frame || qobject_cast<QGroupBox *>(a.widget)) {
            const QString fault = captionFault(a.widget);
            if (!fault.isEmpty())
                faults << QStringLiteral("cut caption: %1: %2").arg(nameOf(a.widget), fault);
        }
        for (int j = i + 1; j < items.size(); ++j) {
            const Item &b = items[j];
            if (isAncestor(a.widget, b.widget) || isAncestor(b.widget, a.widget))
                continue;
            const QRect common = a.rect.intersected(b.rect);
            // Neighbours rounded from twips may share their edge pixel.
            if (common.width() <= 1 || common.height() <= 1)
                continue;
            // What lies under an opaque frame stacked above it is hidden, even by the frame's
            // own controls.
            if (hiddenUnderFrameOf(window, a, b, common) ||
                hiddenUnderFrameOf(window, b, a, common))
                continue;
            if (a.frame || b.frame) {
                // A frame laid over another control must hide it.
                const Item &top = isAbove(a.widget, b.widget) ? a : b;
                const Item &under = &top == &a ? b : a;
                if (top.frame && isOpaque(top.widget))
                    continue;
                // A frame wholly inside which another sits is its backdrop, unless the control
                // lies under it.
                if (under.frame && under.rect.contains(top.rect))
                    continue;
                faults << QStringLiteral("%1 shows through %2")
                              .arg(nameOf(under.widget), nameOf(top.widget));
                continue;
            }
            if (hiddenUnderFrameOf(window, a, b, common) ||
                hiddenUnderFrameOf(window, b, a, common))
                continue;
            faults << QStringLiteral("overlap: %1 and %2").arg(nameOf(a.widget), nameOf(b.widget));
        }
    }
    return faults;
}

QStringList halfCovered(QWidget *popUp)
{
    QStringList names;
    const QRect area = popUp->geometry();
    for (QWidget *w : popUp->parentWidget()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (w == popUp || !w->isVisible())
            continue;
        const QRect common = area.intersected(w->geometry());
        if (common.width() > 1 && common.height() > 1 && common != w->geometry())
            names << w->objectName() + QStringLiteral(" \"") + w->property("text").toString() +
                         QStringLiteral("\"");
    }
    return names;
}

bool marksFocusPlainly(QWidget *button)
{
    const QImage image = button->grab().toImage();
    const QRgb mark = button->palette().color(QPalette::Active, QPalette::Highlight).rgb();
    // How near the edge the line may run, and what share of its length may be broken (a caption
    // running close, the rounding of a corner).
    constexpr int NEAR = 6;
    constexpr double SOLID = 0.9;
    const auto solid = [&](bool row, int at) {
        const int length = row ? image.width() : image.height();
        int hits = 0;
        for (int i = 0; i < length; ++i)
            hits += (row ? image.pixel(i, at) : image.pixel(at, i)) == mark;
        return hits >= SOLID * length - 2 * NEAR;
    };
    const auto side = [&](bool row, bool far) {
        const int extent = row ? image.height() : image.width();
        for (int d = 0; d < NEAR && d < extent; ++d)
            if (solid(row, far ? extent - 1 - d : d))
                return true;
        return false;
    };
    return side(true, false) && side(true, true) && side(false, false) && side(false, true);
}

void screenshot(QWidget *window, const QString &name)
{
    const QString folder = qEnvironmentVariable("TX_SCREENSHOTS");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    window->grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

namespace {

// Shows the box `show` opens, saves its picture and closes it, the scripted dialogs aside.
void modalScreenshot(const QString &name, const std::function<void()> &show)
{
    platform::Dialogs *scripted = &platform::dialogs();
    platform::setDialogs(nullptr);
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        poll.stop();
        screenshot(box, name);
        box->reject();
    });
    poll.start();
    show();
    platform::setDialogs(scripted);
}

} // namespace

void inputScreenshot(const QString &title, const QString &prompt, const QString &name)
{
    modalScreenshot(name, [&] { platform::InputBox(prompt, title); });
}

void boxScreenshot(const QString &title, const QString &text, int style, const QString &name)
{
    modalScreenshot(name, [&] { platform::MsgBox(text, style, title); });
}

} // namespace txtest
