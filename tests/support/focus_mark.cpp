#include "focus_mark.h"

#include <QAbstractScrollArea>
#include <QHash>
#include <QImage>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <functional>

namespace txtest {

namespace {

double luminance(QRgb c)
{
    const auto channel = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
}

double contrast(QRgb a, QRgb b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QImage picture(QWidget *w)
{
    return w->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The colour most of the pixels of `image` take on, among those `counted` lets through.
QRgb mostCommon(const QImage &image, const std::function<bool(int x, int y)> &counted)
{
    QHash<QRgb, int> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (counted(x, y))
                ++colours[image.pixel(x, y)];
    QRgb most = 0;
    int times = 0;
    for (auto it = colours.cbegin(); it != colours.cend(); ++it)
        if (it.value() > times) {
            times = it.value();
            most = it.key();
        }
    return most;
}

constexpr int FRAME_WIDTH = 2;

// Where the lines of a list lie in its picture: its viewport's place; none for other controls.
QPoint linesOffset(QWidget *control)
{
    auto *area = qobject_cast<QAbstractScrollArea *>(control);
    return area ? area->viewport()->mapTo(control, QPoint(0, 0)) : QPoint(0, 0);
}

} // namespace

QRect plainFocusFrame(QWidget *control)
{
    if (!control->hasFocus())
        return {};
    // A list may mark its focus round its lines' area as well as on them: its whole picture.
    const QPoint lines = linesOffset(control);
    const QImage with = picture(control);
    control->clearFocus();
    const QImage without = picture(control);
    control->setFocus(Qt::OtherFocusReason);
    if (with.size() != without.size())
        return {};

    // The mark: the colour most of what the focus changes takes on.
    const QRgb mark =
        mostCommon(with, [&](int x, int y) { return with.pixel(x, y) != without.pixel(x, y); });
    QRect changed;
    for (int y = 0; y < with.height(); ++y)
        for (int x = 0; x < with.width(); ++x)
            if (with.pixel(x, y) != without.pixel(x, y) && with.pixel(x, y) == mark)
                changed |= QRect(x, y, 1, 1);
    // A frame round something the clerk can see, not a speck.
    constexpr int LEAST = 8;
    if (changed.width() < LEAST || changed.height() < LEAST)
        return {};

    // The two outermost rings of the mark.
    QList<QPoint> ring;
    for (int d = 0; d < FRAME_WIDTH; ++d) {
        const QRect r = changed.adjusted(d, d, -d, -d);
        for (int x = r.left(); x <= r.right(); ++x)
            ring << QPoint(x, r.top()) << QPoint(x, r.bottom());
        for (int y = r.top() + 1; y < r.bottom(); ++y)
            ring << QPoint(r.left(), y) << QPoint(r.right(), y);
    }
    constexpr double PLAIN = 3.0;
    int plain = 0;
    for (const QPoint &p : ring)
        plain += with.pixel(p) == mark && contrast(mark, without.pixel(p)) >= PLAIN;
    // Solid but for a pixel here and there (a corner the style rounds).
    constexpr double SOLID = 0.95;
    return plain >= SOLID * ring.size() ? changed.translated(-lines) : QRect();
}

bool framesFocusPlainly(QWidget *control)
{
    return !plainFocusFrame(control).isEmpty();
}

bool framesTheWholeList(QAbstractScrollArea *list)
{
    const QRect frame = plainFocusFrame(list);
    return !frame.isEmpty() &&
           frame.adjusted(FRAME_WIDTH, FRAME_WIDTH, -FRAME_WIDTH, -FRAME_WIDTH) ==
               list->viewport()->rect().adjusted(-1, -1, 1, 1);
}

int lettersNotClearOfFrame(QWidget *choice)
{
    const QRect frame = plainFocusFrame(choice);
    if (frame.isEmpty())
        return -1;
    choice->clearFocus();
    const QImage without = picture(choice);
    choice->setFocus(Qt::OtherFocusReason);
    const QRgb ground = mostCommon(without, [](int, int) { return true; });
    const QRect clear =
        frame.adjusted(FRAME_WIDTH + 1, FRAME_WIDTH + 1, -FRAME_WIDTH - 1, -FRAME_WIDTH - 1);
    int faults = 0;
    for (int y = 0; y < without.height(); ++y)
        for (int x = frame.left(); x <= frame.right(); ++x)
            faults += without.pixel(x, y) != ground && !clear.contains(x, y);
    return faults;
}

int lettersTouchedByFocusFrame(QWidget *control, const QRect &area)
{
    const QImage with = picture(control);
    const bool focused = control->hasFocus();
    control->clearFocus();
    const QImage without = picture(control);
    if (focused)
        control->setFocus(Qt::OtherFocusReason);
    const auto changed = [&](int x, int y) { return with.pixel(x, y) != without.pixel(x, y); };
    const QRgb mark = mostCommon(with, changed);
    // What a list shows of a line lies in its lines' area.
    auto *list = qobject_cast<QAbstractScrollArea *>(control);
    const QRect shown = list ? area.intersected(list->viewport()->rect()) : area;
    const QRect at = shown.translated(linesOffset(control)).intersected(without.rect());
    const QRgb ground = mostCommon(without, [&](int x, int y) { return at.contains(x, y); });
    const QRect image = without.rect();
    int faults = 0;
    for (int y = at.top(); y <= at.bottom(); ++y)
        for (int x = at.left(); x <= at.right(); ++x) {
            // A letter's pixel stands out from the ground, which may shade a little.
            constexpr double LETTER = 1.25;
            if (contrast(without.pixel(x, y), ground) < LETTER)
                continue;
            bool touched = false;
            for (int dy = -1; dy <= 1 && !touched; ++dy)
                for (int dx = -1; dx <= 1 && !touched; ++dx)
                    touched = image.contains(x + dx, y + dy) && changed(x + dx, y + dy) &&
                              with.pixel(x + dx, y + dy) == mark;
            faults += touched;
        }
    return faults;
}

} // namespace txtest
