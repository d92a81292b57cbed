#include "ui/row_choice_window.h"

#include "ui/kit.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QStyle>
#include <QStyleOption>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <utility>

namespace kit {

namespace {

// Room kept for the window manager's frame around the window, beyond its title bar.
constexpr int FRAME_ROOM = 16;
// The width at which the words read as the lines of a page, whatever the width of the rows.
constexpr int WORDS_WIDTH = 640;
// The lines of the list in sight at the least, however the window is made smaller.
constexpr int FEWEST_LINES = 5;
// The characters the list of declarations shows of a line at the most: a longer name is cut
// there and read whole in the list it opens.
constexpr qsizetype DECLARATION_CHARS = 48;

// Where a line of the list stands in the choice: a row of a group, section SX's sum, or a heading.
constexpr int GROUP_ROLE = Qt::UserRole + 1;
constexpr int ROW_ROLE = Qt::UserRole + 2;
constexpr int SX_LINE = -1;

// A figure such as "reddito 30000,00": its words and its amount, the amount set right under the
// amounts of the lines above it.
struct Figure
{
    QString words, amount;
};

Figure split(const QString &figure)
{
    const QString trimmed = figure.trimmed();
    const qsizetype blank = trimmed.lastIndexOf(u' ');
    if (blank < 0)
        return {trimmed, {}};
    return {trimmed.left(blank), trimmed.mid(blank + 1)};
}

// The widths of the figures' columns over every row, so that the columns line up in the list's
// fixed-pitch font from one group to the next.
class Columns
{
public:
    explicit Columns(const rowchoice::Choice &choice)
    {
        for (const rowchoice::Group &g : choice.groups)
            for (const rowchoice::Row &r : g.rows) {
                who = std::max(who, r.who.size());
                for (qsizetype i = 0; i < r.figures.size(); ++i) {
                    const Figure f = split(r.figures.at(i));
                    if (words.size() <= i) {
                        words << 0;
                        amounts << 0;
                    }
                    words[i] = std::max(words[i], f.words.size());
                    amounts[i] = std::max(amounts[i], f.amount.size());
                }
            }
        for (const rowchoice::Group &g : choice.groups)
            part = std::max(part, g.part.size());
    }

    QString heading(const rowchoice::Group &g, bool withName = true) const
    {
        QString line = g.part.leftJustified(part) + QStringLiteral("  ") + g.key.trimmed();
        if (withName && !g.name.isEmpty())
            line += QStringLiteral("  ") + g.name;
        if (!g.agent.isEmpty())
            line += QStringLiteral("  ") + rowchoice::agentWords(g);
        if (!g.alsoCertifying.isEmpty())
            line += QStringLiteral(", ") + g.alsoCertifying.join(QStringLiteral(", "));
        return line;
    }

    QString row(const rowchoice::Row &r) const
    {
        QString line = QStringLiteral("resta  ") + r.who.leftJustified(who);
        for (qsizetype i = 0; i < r.figures.size(); ++i) {
            const Figure f = split(r.figures.at(i));
            line += QStringLiteral("  ") + f.words.leftJustified(words.at(i));
            if (amounts.at(i) > 0)
                line += u' ' + f.amount.rightJustified(amounts.at(i));
        }
        return trimmedRight(line);
    }

private:
    static QString trimmedRight(QString line)
    {
        while (line.endsWith(u' '))
            line.chop(1);
        return line;
    }

    qsizetype part = 0, who = 0;
    QList<qsizetype> words, amounts;
};

// One declaration's section SX as a line of the list, beginning, as a row does, with its tick's
// word.
QString sxCaption(const rowchoice::SxLine &line)
{
    return QStringLiteral("resta  ") + line.who + QStringLiteral(": ") +
           (line.figures.isEmpty() ? QStringLiteral("nessun importo")
                                   : line.figures.join(QStringLiteral(", ")));
}

QString sxHeading()
{
    return QStringLiteral("Quadro SX: i quadri spuntati sommati in quello della dichiarazione "
                          "accorpatrice");
}

// What the clerk reads first on a line: past its tick's word, where it stands ("ditta 001",
// "filiale 002", "da importare, codice 005").
QString whoOf(const QString &line)
{
    const qsizetype gap = line.indexOf(QStringLiteral("  "));
    return gap < 0 ? line : line.mid(gap).trimmed();
}

// The list of the rows: the headings of the keys stand out and cannot be reached, the rows under
// them are ticked. The arrows go up and down alone: there is nothing to open or close.
class RowList : public QTreeView
{
public:
    using QTreeView::QTreeView;

    int lineHeight() const
    {
        const QModelIndex first = model()->index(0, 0);
        return first.isValid() ? std::max(indexRowSizeHint(first), 1) : fontMetrics().height();
    }

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right) {
            event->accept();
            return;
        }
        // A letter or digit typed in the list moves to the next line that begins with it, where
        // the clerk reads it; it presses no button (those take Alt).
        const QString typed = event->text();
        if (!(event->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier)) &&
            typed.size() == 1 && typed.at(0).isLetterOrNumber()) {
            moveToLineStartingWith(typed.at(0));
            event->accept();
            return;
        }
        QTreeView::keyPressEvent(event);
    }

private:
    void moveToLineStartingWith(QChar letter)
    {
        QList<QModelIndex> rows;
        int at = -1;
        for (int i = 0; i < model()->rowCount(); ++i) {
            const QModelIndex head = model()->index(i, 0);
            for (int j = 0; j < model()->rowCount(head); ++j) {
                const QModelIndex line = model()->index(j, 0, head);
                // The words under a row are no line to move to.
                if (!(model()->flags(line) & Qt::ItemIsUserCheckable))
                    continue;
                if (line == currentIndex())
                    at = int(rows.size());
                rows << line;
            }
        }
        for (qsizetype k = 1; k <= rows.size(); ++k) {
            const QModelIndex line = rows.at((at + k) % rows.size());
            if (whoOf(line.data().toString()).startsWith(letter, Qt::CaseInsensitive)) {
                setCurrentIndex(line);
                scrollTo(line);
                return;
            }
        }
    }
};

class RowChoiceWindow : public QDialog
{
public:
    RowChoiceWindow(QWidget *parent, const QString &title, const rowchoice::Choice &shown)
        : QDialog(parent), working(shown)
    {
        setObjectName(QStringLiteral("RowChoice"));
        setWindowTitle(title);
        setFont(sans());

        words = label(this, QStringLiteral("RowChoiceWords"),
                      rowchoice::windowWords(shown).join(u'\n'), {});
        words->setWordWrap(true);
        words->setAlignment(Qt::AlignLeft | Qt::AlignTop);

        list = new RowList(this);
        list->setObjectName(QStringLiteral("RowChoiceList"));
        list->setFont(courier());
        list->setHeaderHidden(true);
        list->setRootIsDecorated(false);
        list->setItemsExpandable(false);
        list->setExpandsOnDoubleClick(false);
        list->setUniformRowHeights(true);
        list->setEditTriggers(QAbstractItemView::NoEditTriggers);
        // The mark of the line with the focus is the one mark a line shows: a highlighted line
        // would read as a choice of its own beside the ticks.
        list->setSelectionMode(QAbstractItemView::NoSelection);
        list->setTextElideMode(Qt::ElideNone);
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        list->header()->setStretchLastSection(false);
        list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
        lines = new QStandardItemModel(list);
        fill();
        list->setModel(lines);
        // Space acts on the line with the focus: it shows as plainly as a button's focus.
        markLineFocus(list);
        list->expandAll();
        showNotes();

        confirm = choiceButton(QStringLiteral("RowChoiceConfirm"),
                               QString::fromLatin1(rowchoice::CONFIRM));
        keepNew =
            choiceButton(QStringLiteral("RowChoiceNew"), QString::fromLatin1(rowchoice::KEEP_NEW));
        keepExisting = choiceButton(QStringLiteral("RowChoiceExisting"),
                                    QString::fromLatin1(rowchoice::KEEP_EXISTING));
        cancel =
            choiceButton(QStringLiteral("RowChoiceCancel"), QString::fromLatin1(rowchoice::CANCEL));
        cancel->setDefault(true);
        // The declarations the rows stand in or go to, one kept in every key by one press,
        // whichever side its rows are on.
        keepDeclaration = choiceButton(QStringLiteral("RowChoiceDeclarationKeep"),
                                       QString::fromLatin1(rowchoice::KEEP_DECLARATION));
        declarations = new QComboBox(this);
        declarations->setObjectName(QStringLiteral("RowChoiceDeclaration"));
        // Each by its company code and its name; a long name is cut in the box, whole in its
        // list.
        // As wide as its longest line up to a width that leaves the row within the smallest
        // screen; its list opens as wide as its lines.
        qsizetype longest = 0;
        for (const QString &declaration : rowchoice::declarations(shown)) {
            const QString line = rowchoice::declarationWords(shown, declaration);
            declarations->addItem(line, declaration);
            longest = std::max(longest, line.size());
        }
        declarations->setMinimumContentsLength(int(std::min(longest, DECLARATION_CHARS)));
        declarations->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        connect(keepDeclaration, &QPushButton::clicked, this, [this] {
            press([this] { working.keepDeclaration(declarations->currentData().toString()); });
        });
        connect(confirm, &QPushButton::clicked, this, &QDialog::accept);
        connect(keepNew, &QPushButton::clicked, this,
                [this] { press([this] { working.untick(rowchoice::Row::Side::Held); }); });
        connect(keepExisting, &QPushButton::clicked, this,
                [this] { press([this] { working.untick(rowchoice::Row::Side::Brought); }); });
        connect(lines, &QStandardItemModel::itemChanged, this, &RowChoiceWindow::ticked);
        connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

        auto *byDeclaration = new QHBoxLayout;
        byDeclaration->addWidget(keepDeclaration);
        byDeclaration->addWidget(declarations);
        byDeclaration->addStretch();
        // Two declarations at the least, or there is none to choose.
        const bool several = declarations->count() > 1;
        keepDeclaration->setVisible(several);
        declarations->setVisible(several);
        auto *buttons = new QHBoxLayout;
        buttons->addWidget(confirm);
        buttons->addWidget(keepNew);
        buttons->addWidget(keepExisting);
        buttons->addStretch();
        buttons->addWidget(cancel);
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(words);
        layout->addWidget(list, 1);
        layout->addLayout(byDeclaration);
        layout->addLayout(buttons);
        // From the list to the row under it, then the buttons, as they stand on the screen.
        setTabOrder(list, keepDeclaration);
        setTabOrder(keepDeclaration, declarations);
        setTabOrder(declarations, confirm);

        const QModelIndex first = firstRow();
        if (first.isValid())
            list->setCurrentIndex(first);
        list->setFocus(Qt::OtherFocusReason);
        fit();
    }

    const rowchoice::Choice &answered() const { return working; }

protected:
    void showEvent(QShowEvent *event) override
    {
        QDialog::showEvent(event);
        giveFocus(list);
    }

    // The page keys scroll the list whichever button holds the focus.
    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->key() == Qt::Key_PageDown || event->key() == Qt::Key_PageUp) {
            list->verticalScrollBar()->triggerAction(event->key() == Qt::Key_PageDown
                                                         ? QAbstractSlider::SliderPageStepAdd
                                                         : QAbstractSlider::SliderPageStepSub);
            return;
        }
        QDialog::keyPressEvent(event);
    }

private:
    QPushButton *choiceButton(const QString &name, const QString &caption)
    {
        QPushButton *b = button(this, name, caption, {});
        // Enter presses the button that holds the focus, and the default button from the list.
        b->setAutoDefault(true);
        return b;
    }

    void fill()
    {
        const Columns columns(working);
        QFont bold = courier();
        bold.setBold(true);
        const QBrush text = palette().brush(QPalette::Text);
        const auto heading = [&](const QString &caption, bool strong = true) {
            auto *item = new QStandardItem(caption);
            // Out of the keys' reach, yet read as plainly as the rows.
            item->setFlags(Qt::NoItemFlags);
            item->setFont(strong ? bold : courier());
            item->setForeground(text);
            lines->appendRow(item);
            return item;
        };
        const auto tick = [&](QStandardItem *under, const QString &caption, bool ticked, int group,
                              int row) {
            auto *item = new QStandardItem(caption);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
            item->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
            item->setData(group, GROUP_ROLE);
            item->setData(row, ROW_ROLE);
            under->appendRow(item);
            return item;
        };
        if (working.sx.shown) {
            sxHead = heading(sxHeading());
            for (int i = 0; i < working.sx.lines.size(); ++i)
                sxWays << tick(sxHead, sxCaption(working.sx.lines.at(i)),
                               working.sx.lines.at(i).stays, SX_LINE, i);
        }
        // The room the screen leaves a line of the list.
        const QScreen *screen =
            parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
        const int room = (screen ? screen->availableGeometry().width() : 800) - FRAME_ROOM -
                         style()->pixelMetric(QStyle::PM_LayoutLeftMargin, nullptr, this) -
                         style()->pixelMetric(QStyle::PM_LayoutRightMargin, nullptr, this) -
                         2 * list->frameWidth() -
                         style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list) -
                         4 * style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list);
        const QFontMetrics boldMetrics(bold);
        // A payee's name that would carry its heading past that room stands on a line of its
        // own above it: nothing cut, and the list never scrolls sideways.
        for (int g = 0; g < working.groups.size(); ++g) {
            const rowchoice::Group &group = working.groups.at(g);
            const bool nameApart = !group.name.isEmpty() &&
                                   boldMetrics.horizontalAdvance(columns.heading(group)) > room;
            if (nameApart)
                heading(group.name);
            QStandardItem *head = heading(columns.heading(group, !nameApart));
            for (int r = 0; r < group.rows.size(); ++r) {
                rowLines << tick(head, columns.row(group.rows.at(r)), group.rows.at(r).stays, g, r);
                // What a copy's row carries differently from the row it opens beside, under it:
                // what Conferma drops while it stays unticked.
                const QString rowNote = rowchoice::rowNote(working, group, group.rows.at(r));
                if (!rowNote.isEmpty()) {
                    auto *item = new QStandardItem(QStringLiteral("       ") + rowNote);
                    item->setFlags(Qt::NoItemFlags);
                    item->setFont(courier());
                    item->setForeground(text);
                    head->appendRow(item);
                }
            }
            // What keeping the rows of the key ticked would leave in the file, under its rows:
            // shown while the ticks call for it (showNotes).
            const QString note = rowchoice::groupNote(rowchoice::everyRowKept(group));
            if (!note.isEmpty())
                notes.append({g, heading(QStringLiteral("  ") + note, false)});
        }
    }

    // Each key's note in sight only while the rows ticked call for it.
    void showNotes()
    {
        for (const auto &[group, note] : std::as_const(notes))
            list->setRowHidden(note->row(), QModelIndex(),
                               rowchoice::groupNote(working.groups.at(group)).isEmpty());
    }

    QModelIndex firstRow() const
    {
        for (int i = 0; i < lines->rowCount(); ++i)
            if (lines->item(i)->rowCount() > 0)
                return lines->item(i)->child(0)->index();
        return {};
    }

    // A tick the clerk set or took away, by the keys or the mouse.
    void ticked(QStandardItem *line)
    {
        if (showing)
            return;
        const bool on = line->checkState() == Qt::Checked;
        const int group = line->data(GROUP_ROLE).toInt();
        const int row = line->data(ROW_ROLE).toInt();
        if (group == SX_LINE) {
            working.sx.lines[row].stays = on;
            showTicks();
            return;
        }
        working.setStays(group, row, on);
        showTicks();
    }

    // The ticks of the choice on the lines.
    void showTicks()
    {
        showing = true;
        for (QStandardItem *line : std::as_const(rowLines)) {
            const bool stays = working.groups.at(line->data(GROUP_ROLE).toInt())
                                   .rows.at(line->data(ROW_ROLE).toInt())
                                   .stays;
            line->setCheckState(stays ? Qt::Checked : Qt::Unchecked);
        }
        for (QStandardItem *line : std::as_const(sxWays))
            line->setCheckState(working.sx.lines.at(line->data(ROW_ROLE).toInt()).stays
                                    ? Qt::Checked
                                    : Qt::Unchecked);
        showNotes();
        showing = false;
    }

    // The buttons that keep one side or one declaration set the ticks alone: the clerk sees
    // them, and Conferma, which takes the focus, applies them.
    void press(const std::function<void()> &setTicks)
    {
        setTicks();
        showTicks();
        confirm->setFocus(Qt::OtherFocusReason);
    }

    // As wide as the widest row, the words at least a page's width, within the screen; as tall as
    // the words, every line and the buttons, within the screen: beyond that the list scrolls, the
    // words and the buttons in sight. Larger by the clerk's hand, never smaller than that width.
    void fit()
    {
        const QScreen *screen =
            parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
        const QRect room = screen ? screen->availableGeometry() : QRect(0, 0, 800, 600);
        const int widest = room.width() - FRAME_ROOM;
        const int tallest = room.height() - FRAME_ROOM -
                            style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this);
        const QMargins margins = layout()->contentsMargins();
        const int spacing = layout()->spacing();

        int lineCount = 0, rowWidth = 0;
        const QFontMetrics metrics(list->font());
        QFont bold = list->font();
        bold.setBold(true);
        const QFontMetrics boldMetrics(bold);
        QStyleOptionButton tickOption;
        tickOption.initFrom(list);
        const int tick = style()->pixelMetric(QStyle::PM_IndicatorWidth, &tickOption, list) +
                         2 * style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) +
                         style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, &tickOption, list);
        for (int i = 0; i < lines->rowCount(); ++i) {
            const QStandardItem *head = lines->item(i);
            rowWidth = std::max(rowWidth, boldMetrics.horizontalAdvance(head->text()));
            ++lineCount;
            for (int j = 0; j < head->rowCount(); ++j) {
                rowWidth =
                    std::max(rowWidth, list->indentation() + tick +
                                           metrics.horizontalAdvance(head->child(j)->text()));
                ++lineCount;
            }
        }
        const int frame = 2 * list->frameWidth();
        const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list);
        // A little room beside the widest row, for the margins of the line's text.
        const int listWidth = rowWidth + frame + scrollBar +
                              4 * style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list);
        const int buttonsWidth = std::max(layout()->itemAt(BUTTONS)->sizeHint().width(),
                                          keepDeclaration->isVisibleTo(this)
                                              ? layout()->itemAt(BY_DECLARATION)->sizeHint().width()
                                              : 0);
        const int inner = std::min(std::max({WORDS_WIDTH, listWidth, buttonsWidth}),
                                   widest - margins.left() - margins.right());
        const int width = inner + margins.left() + margins.right();

        const int wordsHeight = words->heightForWidth(inner);
        const int around = margins.top() + margins.bottom() + wordsHeight +
                           layout()->itemAt(BUTTONS)->sizeHint().height() + 2 * spacing +
                           (keepDeclaration->isVisibleTo(this)
                                ? layout()->itemAt(BY_DECLARATION)->sizeHint().height() + spacing
                                : 0);
        const int lineHeight = list->lineHeight();
        const bool sideways = listWidth > inner;
        // The view keeps room for its scroll bars at the least, however few its lines.
        const int smallest = list->minimumSizeHint().height();
        const int listHeight =
            std::max(lineCount * lineHeight + frame + (sideways ? scrollBar : 0), smallest);
        const int fewest = std::max(
            std::min(listHeight, FEWEST_LINES * lineHeight + frame + (sideways ? scrollBar : 0)),
            smallest);
        const int height = std::min(around + listHeight, tallest);
        setMinimumSize(width, std::min(around + fewest, height));
        resize(width, std::max(height, minimumHeight()));
    }

    // The window's layout, from the top.
    enum Place { WORDS, LIST, BY_DECLARATION, BUTTONS };

    rowchoice::Choice working;
    QStandardItemModel *lines = nullptr;
    QList<QStandardItem *> rowLines, sxWays;
    QStandardItem *sxHead = nullptr;
    // The note under a key (its group, its line), where its rows, all kept, would call for one.
    QList<std::pair<int, QStandardItem *>> notes;
    bool showing = false;
    QLabel *words = nullptr;
    RowList *list = nullptr;
    QPushButton *confirm = nullptr, *keepNew = nullptr, *keepExisting = nullptr, *cancel = nullptr;
    QPushButton *keepDeclaration = nullptr;
    QComboBox *declarations = nullptr;
};

} // namespace

bool chooseRows(QWidget *parent, const QString &title, rowchoice::Choice &choice)
{
    // The steps ask in the middle of their busy pointer: the window shows the normal one.
    const bool busy = QApplication::overrideCursor() != nullptr;
    if (busy)
        QApplication::setOverrideCursor(Qt::ArrowCursor);
    bool confirmed = false;
    {
        RowChoiceWindow window(parent, title, choice);
        confirmed = window.exec() == QDialog::Accepted;
        if (confirmed)
            choice = window.answered();
    }
    if (busy)
        QApplication::restoreOverrideCursor();
    return confirmed;
}

} // namespace kit
