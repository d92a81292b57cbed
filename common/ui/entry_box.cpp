#include "entry_box.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <algorithm>

namespace {

constexpr int keyBackspace = 8;

bool typesCharacters(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (char32_t c : text.toUcs4()) {
        if (!QChar::isPrint(c))
            return false;
    }
    return true;
}

} // namespace

EntryBox::EntryBox(QWidget *parent) : QLineEdit(parent)
{
    setAcceptDrops(false);
    connect(this, &QLineEdit::textChanged, this, &EntryBox::Change);
}

void EntryBox::setKeyPress(std::function<void(int &keyAscii)> handler)
{
    keyPress = std::move(handler);
}

QString EntryBox::text() const
{
    return QLineEdit::text();
}

void EntryBox::setText(const QString &text)
{
    QLineEdit::setText(text);
    setCursorPosition(0);
}

int EntryBox::maxLength() const
{
    return limit;
}

void EntryBox::setMaxLength(int length)
{
    limit = std::max(length, 0);
}

int EntryBox::selStart() const
{
    return hasSelectedText() ? selectionStart() : cursorPosition();
}

void EntryBox::setSelStart(int position)
{
    setCursorPosition(std::clamp(position, 0, int(QLineEdit::text().size())));
}

void EntryBox::beep()
{
    ++beeps;
    QApplication::beep();
}

void EntryBox::typeText(const QString &text)
{
    for (char32_t c : text.toUcs4()) {
        if (QChar::isPrint(c))
            typeKey(int(c));
    }
}

void EntryBox::typeKey(int keyAscii)
{
    if (isReadOnly())
        return;
    int key = keyAscii;
    if (keyPress)
        keyPress(key);
    if (key == 0)
        return;
    if (key == keyBackspace) {
        backspace();
        return;
    }
    if (key < 0x20 || key == 0x7f || key > 0x10ffff)
        return;
    if (limit > 0 && QLineEdit::text().size() - selectedText().size() >= limit)
        return;
    const char32_t c = char32_t(key);
    insert(QString::fromUcs4(&c, 1));
}

void EntryBox::pasteFrom(QClipboard::Mode mode)
{
    typeText(QApplication::clipboard()->text(mode));
}

void EntryBox::keyPressEvent(QKeyEvent *event)
{
    if (isReadOnly()) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    if (event->matches(QKeySequence::Paste)) {
        pasteFrom(QClipboard::Clipboard);
        event->accept();
        return;
    }
    const bool shortcut = event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier);
    if (event->key() == Qt::Key_Backspace && !shortcut && !(event->modifiers() & Qt::AltModifier)) {
        typeKey(keyBackspace);
        event->accept();
        return;
    }
    if (!shortcut && typesCharacters(event->text())) {
        typeText(event->text());
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void EntryBox::inputMethodEvent(QInputMethodEvent *event)
{
    if (isReadOnly() || event->commitString().isEmpty()) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    // The composed text is typed through the handler; the rest of the event (a new preedit
    // text) goes to QLineEdit without it.
    const QString committed = event->commitString();
    QInputMethodEvent rest(event->preeditString(), event->attributes());
    QLineEdit::inputMethodEvent(&rest);
    typeText(committed);
    event->accept();
}

void EntryBox::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::MiddleButton && !isReadOnly() &&
        QApplication::clipboard()->supportsSelection()) {
        deselect();
        pasteFrom(QClipboard::Selection);
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void EntryBox::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = createStandardContextMenu();
    if (!menu)
        return;
    // The menu's paste item is told by its caption (the text after a tab is its shortcut).
    const QString pasteCaption = QLineEdit::tr("&Paste");
    for (QAction *action : menu->actions()) {
        if (action->text().section(u'\t', 0, 0) == pasteCaption) {
            action->disconnect(this);
            connect(action, &QAction::triggered, this,
                    [this] { pasteFrom(QClipboard::Clipboard); });
        }
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void EntryBox::focusInEvent(QFocusEvent *event)
{
    const int caret = cursorPosition();
    const bool selected = hasSelectedText();
    QLineEdit::focusInEvent(event);
    if (!selected && hasSelectedText())
        setCursorPosition(caret);
    // The focus coming back with its window, or from a menu or pop-up, is no new arrival.
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
        emit GotFocus();
}

void EntryBox::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    // Another window coming to the front (a message box among them) does not take the focus from
    // the box within its own window: the checks run on leaving a box must not fire then.
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
        emit LostFocus();
}
