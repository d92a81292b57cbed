#pragma once

#include "text_box.h"

#include <QClipboard>
#include <QLineEdit>
#include <functional>

// The entry box of every window. It keeps the habits of the text boxes the programs were written
// for, which differ from QLineEdit's:
// - a key-press handler sees each typed character first, as its character code (8 for
//   Backspace), and may replace it or drop it (0); then 8 deletes back and any other code is
//   inserted at the caret, replacing a selection, unless that would pass maxLength();
// - maxLength() limits typing only; text set by the program is never cut;
// - setting the text puts the caret at the start;
// - Change is signalled whenever the text changes, also when the program sets it;
// - Tab does not select the text; GotFocus and LostFocus are signalled after Qt's own handling.
// - Enter (13) and Esc (27) reach the handler too; one it lets through keeps QLineEdit's meaning.
// No text reaches a box around its handler, which is also where the windows note a change:
// pasted text is typed character by character; Delete, cut and the word and line deletions are
// typed as Backspace over what they remove (from the keyboard or the box's menu); undo and redo
// are not offered; dropping text is off. Keys that edit nothing (arrows, Home, End, Tab, copy,
// select all) keep QLineEdit's behaviour.
// A disabled box looks disabled, grey text on a grey ground where the window gives it white, so
// that nobody clicks it believing to type there; a box marked on another ground keeps it.
class EntryBox : public QLineEdit, public TextBox
{
    Q_OBJECT

public:
    explicit EntryBox(QWidget *parent = nullptr);

    void setKeyPress(std::function<void(int &keyAscii)> handler);

    QString text() const override;
    void setText(const QString &text) override;
    int maxLength() const override;
    void setMaxLength(int length); // 0: no limit
    int selStart() const override;
    void setSelStart(int position) override;
    void beep() override;
    int beepCount() const { return beeps; }

    // Types a text as if keyed in: each character goes through the key-press handler.
    void typeText(const QString &text);

    // The focus was put back in the box by a look-up pop-up that closed (kit::closeLookUp), and
    // the user has not worked in the box since. He did not enter it, so what a window does to a
    // box being left (padding a code, checking it) is not his doing. The mark goes with the
    // user's first key that types, edits or moves the caret, his first click in the box, and
    // once the focus has left it: LostFocus still sees it. A modifier pressed alone keeps it.
    bool focusedByLookUp() const { return lookUpFocus; }
    void setFocusedByLookUp() { lookUpFocus = true; }

signals:
    void Change();
    void GotFocus();
    void LostFocus();

protected:
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    // Gives the palette's disabled group the look of a box that takes no input.
    void greyWhenDisabled();
    // The key as the handler left it (0 when dropped).
    int typeKey(int keyAscii);
    // QLineEdit's handling of a key that types nothing; a move of the caret or the selection is
    // the user's work in the box.
    void moveCaret(QKeyEvent *event);
    // Selects what a deletion key removes; false for any other key.
    bool selectDeletion(const QKeyEvent *event);
    void deleteSelection();
    void cutSelection();
    void pasteFrom(QClipboard::Mode mode);

    std::function<void(int &)> keyPress;
    int limit = 0;
    int beeps = 0;
    bool lookUpFocus = false;
};
