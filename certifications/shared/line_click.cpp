/*
 * Joins two signals of a list, the change of current row and the mouse click, into one click
 * callback, and lets the program choose a line with the same effect. A filter on the list's
 * viewport remembers the row before each press, which tells the two signals apart.
 */
#include "line_click.h"

#include "selection_lines.h"
#include "ui/kit.h"

#include <QEvent>
#include <QListWidget>

namespace certif {

namespace {

// Notes which line was current when the mouse went down, so that the click that follows can
// tell a line it made current (already handled) from one that was current before.
class PressWatch : public QObject
{
public:
    explicit PressWatch(QListWidget *list) : QObject(list), list_(list)
    {
        list->viewport()->installEventFilter(this);
    }
    int rowAtPress = -1;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // The filter sees the press before the list moves its current row; returning false lets
        // the list handle it as usual.
        if (event->type() == QEvent::MouseButtonPress)
            rowAtPress = list_->currentRow();
        return false;
    }

private:
    QListWidget *list_;
};

} // namespace

void onLineClick(QListWidget *list, const std::function<void()> &click)
{
    auto *watch = new PressWatch(list);
    // Row -1, reported when no line is current any more, is no click.
    QObject::connect(list, &QListWidget::currentRowChanged, list, [click](int row) {
        if (row >= 0)
            click();
    });
    // With row 2 current, a click on row 5 notes 2 and runs the callback through the row change; 5
    // is not 2, so nothing runs here. A second click on row 5 changes no row but matches the noted
    // 5.
    QObject::connect(list, &QListWidget::itemClicked, list,
                     [list, watch, click](QListWidgetItem *item) {
                         if (list->row(item) == watch->rowAtPress)
                             click();
                     });
}

void clickLine(QListWidget *list, int row, const std::function<void()> &click)
{
    if (list->currentRow() == row)
        click();
    else
        list->setCurrentRow(row);
}

void chooseSameDeclaration(QListWidget *list, const QString &line,
                           const std::function<void()> &open)
{
    const DeclarationKey chosen = declarationKey(line);
    for (int row = 0; row < list->count(); ++row) {
        const QString listed = list->item(row)->text();
        if (isPresentingLine(listed))
            continue;
        const DeclarationKey k = declarationKey(listed);
        if (k.codazi == chosen.codazi && k.cfs == chosen.cfs && k.dichsel == chosen.dichsel) {
            // The row is made current first, because open gets no argument telling it which line
            // was found.
            list->setCurrentRow(row);
            open();
            return;
        }
    }
    kit::giveFocus(list);
}

} // namespace certif
