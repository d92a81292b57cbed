#include "ui/path_label.h"

#include <QFontMetrics>
#include <QLabel>

#include <algorithm>

namespace kit {

namespace {

// The width a label gives its text: its inside less its margins and the indent it puts before
// the text (half an "x" when it has a border and no indent of its own).
int textRoom(const QLabel *label, const QFontMetrics &fm, int width)
{
    int indent = label->indent();
    if (indent < 0)
        indent = label->frameWidth() > 0 ? fm.horizontalAdvance(u'x') / 2 : 0;
    const QMargins margins = label->contentsMargins();
    const int inside = width < 0
                           ? label->contentsRect().width()
                           : width - 2 * label->frameWidth() - margins.left() - margins.right();
    return inside - 2 * label->margin() - indent;
}

// The path within `room` pixels: the last name (with the "/" that ends a folder) is kept whole
// and what comes before it loses its middle; a last name that alone is too wide loses its own
// middle with the rest.
QString shortened(const QFontMetrics &fm, const QString &path, int room)
{
    if (fm.horizontalAdvance(path) <= room)
        return path;
    const qsizetype slash =
        std::max(path.lastIndexOf(u'/', path.size() - 2), path.lastIndexOf(u'\\', path.size() - 2));
    if (slash > 0) {
        const QString tail = path.mid(slash);
        const int headRoom = room - fm.horizontalAdvance(tail);
        if (headRoom >= fm.horizontalAdvance(QStringLiteral("/\u2026"))) {
            const QString head = fm.elidedText(path.left(slash), Qt::ElideMiddle, headRoom);
            if (fm.horizontalAdvance(head + tail) <= room)
                return head + tail;
        }
    }
    return fm.elidedText(path, Qt::ElideMiddle, room);
}

} // namespace

void showPath(QLabel *label, const QString &lead, const QString &path, int width)
{
    const QFontMetrics fm(label->font());
    label->setWordWrap(false);
    label->setToolTip(path);
    const int target = width < 0 ? label->width() : width;
    int room = textRoom(label, fm, width) - fm.horizontalAdvance(lead);
    // The label measures its text by the glyphs' bounds, which some letters pass by a pixel beyond
    // their advance: a text that fits by advances may still want more than the label has.
    for (int attempt = 0; attempt < 4; ++attempt) {
        label->setText(lead + shortened(fm, path, room));
        const int over = label->sizeHint().width() - target;
        if (over <= 0)
            break;
        room -= over;
    }
}

} // namespace kit
