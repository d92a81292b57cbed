#include "entry_box.h"

#include "ui/kit.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <algorithm>
#include <functional>
#include <utility>

namespace {

constexpr int keyBackspace = 8;
constexpr int keyEnter = 13;
constexpr int keyEscape = 27;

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
    greyWhenDisabled();
}

void EntryBox::changeEvent(QEvent *event)
{
    QLineEdit::changeEvent(event);
    // The windows colour a box in every state at once (black on white, black on yellow).
    if (event->type() == QEvent::PaletteChange)
        greyWhenDisabled();
}

void EntryBox::greyWhenDisabled()
{
    QPalette p = palette();
    const QColor text = kit::vbColour(kit::colour::darkGrey);
    // A box the window has marked for the clerk (black on yellow) keeps its mark.
    const QColor given = p.color(QPalette::Active, QPalette::Base);
    const QColor ground =
        given == kit::vbColour(kit::colour::white) ? kit::vbColour(kit::colour::grey) : given;
    if (p.color(QPalette::Disabled, QPalette::Text) == text &&
        p.color(QPalette::Disabled, QPalette::Base) == ground)
        return;
    p.setColor(QPalette::Disabled, QPalette::Text, text);
    p.setColor(QPalette::Disabled, QPalette::Base, ground);
    setPalette(p);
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

int EntryBox::typeKey(int keyAscii)
{
    lookUpFocus = false;
    if (isReadOnly())
        return 0;
    int key = keyAscii;
    if (keyPress)
        keyPress(key);
    if (key == 0)
        return 0;
    if (key == keyBackspace) {
        backspace();
        return key;
    }
    if (key < 0x20 || key == 0x7f || key > 0x10ffff)
        return key;
    if (limit > 0 && QLineEdit::text().size() - selectedText().size() >= limit)
        return key;
    const char32_t c = char32_t(key);
    insert(QString::fromUcs4(&c, 1));
    return key;
}

bool EntryBox::selectDeletion(const QKeyEvent *event)
{
    // As the line edit itself does: a selection is what goes; without one, the reach of the key.
    if (event->matches(QKeySequence::Delete)) {
        if (!hasSelectedText())
            cursorForward(true, 1);
    } else if (event->matches(QKeySequence::DeleteStartOfWord)) {
        if (!hasSelectedText())
            cursorWordBackward(true);
    } else if (event->matches(QKeySequence::DeleteEndOfWord)) {
        if (!hasSelectedText())
            cursorWordForward(true);
    } else if (event->matches(QKeySequence::DeleteEndOfLine)) {
        if (!hasSelectedText())
            end(true);
    } else if (event->matches(QKeySequence::DeleteCompleteLine)) {
        selectAll();
    } else {
        return false;
    }
    return true;
}

void EntryBox::deleteSelection()
{
    if (!isReadOnly() && hasSelectedText())
        typeKey(keyBackspace);
}

void EntryBox::cutSelection()
{
    if (isReadOnly() || !hasSelectedText() || echoMode() != Normal)
        return;
    copy();
    deleteSelection();
}

void EntryBox::pasteFrom(QClipboard::Mode mode)
{
    typeText(QApplication::clipboard()->text(mode));
}

void EntryBox::keyPressEvent(QKeyEvent *event)
{
    // Only a key that types, edits or moves the caret is the user's work in the box (typeKey and
    // the caret check below clear the look-up's mark): a modifier pressed on its own, as Shift
    // before Shift+Tab, or a key the box does nothing with leaves the box as the look-up left it.
    if (isReadOnly()) {
        moveCaret(event);
        return;
    }
    event->accept();
    // Every edit goes through the key-press handler, which is also where the windows note a
    // change: a deletion is typed as Backspace over what it removes, and undo and redo, which
    // would bring back texts no mask has seen, are not offered.
    if (event->matches(QKeySequence::Paste)) {
        pasteFrom(QClipboard::Clipboard);
        return;
    }
    if (event->matches(QKeySequence::Cut)) {
        cutSelection();
        return;
    }
    if (event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo))
        return;
    if (selectDeletion(event)) {
        lookUpFocus = false;
        deleteSelection();
        return;
    }
    const Qt::KeyboardModifiers mods = event->modifiers();
    const bool shortcut = mods & (Qt::ControlModifier | Qt::MetaModifier | Qt::AltModifier);
    if (!shortcut) {
        switch (event->key()) {
        case Qt::Key_Backspace:
            typeKey(keyBackspace);
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
            // Enter and Esc reach the handler like any key; one it lets through keeps its
            // usual meaning around the box (a dialog's default or cancel button).
            if (typeKey(event->key() == Qt::Key_Escape ? keyEscape : keyEnter) != 0)
                QLineEdit::keyPressEvent(event);
            return;
        default:
            break;
        }
    }
    // Windows reports AltGr as Ctrl+Alt: a printable text with both held is a character typed
    // ("@" on an Italian keyboard), not a shortcut.
    const bool altGr = (mods & Qt::ControlModifier) && (mods & Qt::AltModifier);
    if ((!shortcut || altGr) && typesCharacters(event->text())) {
        typeText(event->text());
        return;
    }
    // Moving the caret, selecting, copying. A binding of the platform that would still change
    // the text has gone round the handler: it is taken back.
    const QString before = QLineEdit::text();
    const int caret = cursorPosition();
    moveCaret(event);
    if (QLineEdit::text() != before) {
        QLineEdit::setText(before);
        setCursorPosition(caret);
    }
}

void EntryBox::moveCaret(QKeyEvent *event)
{
    const int caret = cursorPosition();
    const int anchor = selectionStart();
    const int selected = selectionLength();
    QLineEdit::keyPressEvent(event);
    if (cursorPosition() != caret || selectionStart() != anchor || selectionLength() != selected)
        lookUpFocus = false;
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

void EntryBox::mousePressEvent(QMouseEvent *event)
{
    lookUpFocus = false;
    QLineEdit::mousePressEvent(event);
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
    lookUpFocus = false;
    QMenu *menu = createStandardContextMenu();
    if (!menu)
        return;
    // The menu's items are told by their captions (the text after a tab is the shortcut). Its
    // edits go the way of the keys that do the same; undo and redo are not offered.
    const std::pair<QString, std::function<void()>> edits[] = {
        {QLineEdit::tr("&Paste"), [this] { pasteFrom(QClipboard::Clipboard); }},
        {QLineEdit::tr("Cu&t"), [this] { cutSelection(); }},
        {QLineEdit::tr("Delete"), [this] { deleteSelection(); }},
    };
    const QString withdrawn[] = {QLineEdit::tr("&Undo"), QLineEdit::tr("&Redo")};
    bool separatorDue = false;
    for (QAction *action : menu->actions()) {
        const QString caption = action->text().section(u'\t', 0, 0);
        if (std::find(std::begin(withdrawn), std::end(withdrawn), caption) != std::end(withdrawn)) {
            menu->removeAction(action);
            separatorDue = true;
            continue;
        }
        if (separatorDue && action->isSeparator()) {
            menu->removeAction(action);
            separatorDue = false;
            continue;
        }
        separatorDue = false;
        for (const auto &[editCaption, edit] : edits) {
            if (caption == editCaption) {
                // The line edit's own handling may sit on another object than the box.
                QObject::disconnect(action, &QAction::triggered, nullptr, nullptr);
                connect(action, &QAction::triggered, this, edit);
            }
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
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason) {
        emit LostFocus();
        lookUpFocus = false;
    }
}
