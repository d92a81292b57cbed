/*
 * Checks how EntryBox turns what the user does into key codes for one key-press handler, which may
 * pass, change or drop each key before the box acts on it. A fixture shows two boxes in an active
 * window; the tests install a handler, send Qt key events, menu choices or a paste, and compare
 * the text, the caret and the signals. A table of edits runs the same path under several masks,
 * and the last tests type through the number, date and month masks of common/masks.h, which read
 * and change the box from inside the handler.
 */
#include "common/masks.h"
#include "common/ui/entry_box.h"
#include "tests/support/box_menu.h"

#include <QApplication>
#include <QClipboard>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Gives each test a fresh window with two boxes, the first holding the focus; the second is there
// for the focus to move to.
class EntryBoxTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(window.get());
        box = new EntryBox(window.get());
        next = new EntryBox(window.get());
        layout->addWidget(box);
        layout->addWidget(next);
        window->show();
        // Focus signals and key handling depend on the window being active, so the test waits for
        // that before giving the focus to the box; ASSERT stops the test here if activation does
        // not come.
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        box->setFocus();
    }

    // The window owns both boxes as its children and deletes them with itself, so the plain
    // pointers below must not be deleted.
    std::unique_ptr<QWidget> window;
    EntryBox *box = nullptr;
    EntryBox *next = nullptr;
};

TEST_F(EntryBoxTest, HandlerSeesEachTypedCharacterAsItsCode)
{
    std::vector<int> seen;
    box->setKeyPress([&](int &key) { seen.push_back(key); });
    QTest::keyClicks(box, QStringLiteral("aZ "));
    // The accented letter is sent with its text spelled out, since the handler is to receive the
    // character's code, 0xE8, and not Qt's key code.
    QTest::sendKeyEvent(QTest::Click, box, Qt::Key_Egrave, QString::fromUtf8("è"), Qt::NoModifier);
    QTest::keyClick(box, Qt::Key_1);
    QTest::keyClick(box, Qt::Key_Backspace);
    // Backspace comes to the handler as 8 and then still deletes: it removes the 1 typed just
    // before, so the text ends at the accented letter.
    EXPECT_EQ(seen, (std::vector<int>{'a', 'Z', ' ', 0xE8, '1', 8}));
    EXPECT_EQ(box->text(), QString::fromUtf8("aZ è"));
}

// Windows reports AltGr as Ctrl+Alt: "@" or "#" typed that way on an Italian keyboard is a
// character like any other, while a Ctrl or Alt chord with a letter stays a shortcut.
TEST_F(EntryBoxTest, AltGrCharactersAreTypedThroughTheHandler)
{
    std::vector<int> seen;
    box->setKeyPress([&](int &key) { seen.push_back(key); });
    QTest::sendKeyEvent(QTest::Click, box, Qt::Key_At, QStringLiteral("@"),
                        Qt::ControlModifier | Qt::AltModifier);
    QTest::sendKeyEvent(QTest::Click, box, Qt::Key_NumberSign, QStringLiteral("#"),
                        Qt::ControlModifier | Qt::AltModifier);
    QTest::sendKeyEvent(QTest::Click, box, Qt::Key_A, QStringLiteral("a"), Qt::AltModifier);
    QTest::sendKeyEvent(QTest::Click, box, Qt::Key_B, QStringLiteral("b"), Qt::ControlModifier);
    EXPECT_EQ(seen, (std::vector<int>{'@', '#'}));
    EXPECT_EQ(box->text(), QStringLiteral("@#"));
}

TEST_F(EntryBoxTest, HandlerReplacesOrDropsTheKey)
{
    box->setKeyPress([](int &key) {
        // Lower-case letters lie 32 above their capitals: 'a' is 97 and becomes 65, 'A'. A key set
        // to 0 is dropped, so the star is not typed and the Backspace below deletes nothing.
        if (key >= 'a' && key <= 'z')
            key -= 32;
        else if (key == '*' || key == 8)
            key = 0;
    });
    QTest::keyClicks(box, QStringLiteral("ab*c"));
    QTest::keyClick(box, Qt::Key_Backspace);
    EXPECT_EQ(box->text(), QStringLiteral("ABC"));
}

TEST_F(EntryBoxTest, TypedKeyReplacesTheSelectionAtTheCaret)
{
    box->setText(QStringLiteral("abcdef"));
    // The selection covers "bc"; x takes its place at index 1 and leaves the caret after it, at 2,
    // where Backspace removes the x alone.
    box->setSelection(1, 2);
    QTest::keyClick(box, Qt::Key_X);
    EXPECT_EQ(box->text(), QStringLiteral("axdef"));
    EXPECT_EQ(box->selStart(), 2);
    QTest::keyClick(box, Qt::Key_Backspace);
    EXPECT_EQ(box->text(), QStringLiteral("adef"));
}

TEST_F(EntryBoxTest, MaxLengthLimitsTypingButNotTheProgram)
{
    box->setMaxLength(3);
    QTest::keyClicks(box, QStringLiteral("abcd"));
    EXPECT_EQ(box->text(), QStringLiteral("abc"));
    box->setSelection(0, 1);
    QTest::keyClick(box, Qt::Key_Z);
    EXPECT_EQ(box->text(), QStringLiteral("zbc")) << "a selection makes room";

    box->setText(QStringLiteral("longer than three"));
    EXPECT_EQ(box->text(), QStringLiteral("longer than three"));
    // A position past the end stops at the end of the text. The text is already longer than the
    // limit of 3, so the x typed there is refused and nothing is cut.
    box->setSelStart(99);
    QTest::keyClick(box, Qt::Key_X);
    EXPECT_EQ(box->text(), QStringLiteral("longer than three"));
}

TEST_F(EntryBoxTest, ChangeIsSignalledForTypingAndForTheProgram)
{
    QSignalSpy change(box, &EntryBox::Change);
    box->setText(QStringLiteral("12"));
    EXPECT_EQ(change.count(), 1);
    QTest::keyClick(box, Qt::Key_3);
    EXPECT_EQ(change.count(), 2);
    // The program's text left the caret at the start, so the 3 went in before "12" and the box
    // already holds "312".
    box->setText(QStringLiteral("312"));
    EXPECT_EQ(change.count(), 2) << "same text, no change";
}

TEST_F(EntryBoxTest, SettingTheTextPutsTheCaretAtTheStart)
{
    box->setText(QStringLiteral("abc"));
    EXPECT_EQ(box->selStart(), 0);
    box->setSelStart(2);
    EXPECT_EQ(box->selStart(), 2);
    box->setSelStart(10);
    EXPECT_EQ(box->selStart(), 3);
}

TEST_F(EntryBoxTest, NonCharacterKeysKeepTheirUsualMeaning)
{
    int calls = 0;
    box->setKeyPress([&](int &) { ++calls; });
    box->setText(QStringLiteral("abcd"));
    // From the end, 4, two steps left reach 2, and Shift with one more selects the character
    // between 1 and 2, the "b". None of these keys may call the handler.
    QTest::keyClick(box, Qt::Key_End);
    EXPECT_EQ(box->selStart(), 4);
    QTest::keyClick(box, Qt::Key_Left);
    QTest::keyClick(box, Qt::Key_Left);
    QTest::keyClick(box, Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(box->selectedText(), QStringLiteral("b"));
    QTest::keyClick(box, Qt::Key_Home);
    EXPECT_EQ(box->selStart(), 0);
    EXPECT_EQ(calls, 0);
}

// Every way of editing a box reaches its key-press handler, where the windows note the change
// and their masks keep the text in shape: Enter and Esc as keys 13 and 27, deletions as
// Backspace over what they remove; undo and redo are not offered.
enum class Edit {
    Enter,
    KeypadEnter,
    Esc,
    Delete,
    CtrlBackspace,
    CtrlDelete,
    CutKeys,
    MenuDelete,
    MenuCut,
    MenuUndo,
    UndoKeys
};
// Names the handler that the parametrised test installs on the box, not a property of the box
// itself.
enum class Mask { SingleChoice, Number, Date, UpperCase };

// One row of the edit table: the box is given a mask, a text and a caret or selection, one edit is
// made, and the resulting text is compared with after.
struct EditCase
{
    const char *name;
    Mask mask;
    const char *text;
    int selStart;
    int selLength; // 0: the caret at selStart
    Edit edit;
    const char *after;
    bool changed; // the handler saw a key
};

// Each name becomes part of a test name, so it must be unique and hold only letters, digits and
// underscores. The undo rows start empty because the test types "ab" into the box first; their
// caret position 2 is the end of that typed text.
constexpr EditCase EDIT_CASES[] = {
    // A single-choice box ("ABCabc "): any key it refuses empties it, Enter and Esc included.
    {"ChoiceEnter", Mask::SingleChoice, "B", 1, 0, Edit::Enter, "", true},
    {"ChoiceKeypadEnter", Mask::SingleChoice, "B", 1, 0, Edit::KeypadEnter, "", true},
    {"ChoiceEsc", Mask::SingleChoice, "B", 1, 0, Edit::Esc, "", true},
    {"ChoiceDelete", Mask::SingleChoice, "B", 0, 0, Edit::Delete, "", true},
    {"ChoiceCtrlBackspace", Mask::SingleChoice, "B", 1, 0, Edit::CtrlBackspace, "", true},
    {"ChoiceMenuDelete", Mask::SingleChoice, "B", 0, 1, Edit::MenuDelete, "", true},
    // A whole-number box of three digits: a deletion resets it to zero, as Backspace does.
    {"NumberEnter", Mask::Number, "123", 3, 0, Edit::Enter, "123", true},
    {"NumberEsc", Mask::Number, "123", 3, 0, Edit::Esc, "123", true},
    {"NumberDelete", Mask::Number, "123", 0, 0, Edit::Delete, "  0", true},
    {"NumberCtrlBackspace", Mask::Number, "123", 3, 0, Edit::CtrlBackspace, "  0", true},
    {"NumberCtrlDelete", Mask::Number, "123", 0, 0, Edit::CtrlDelete, "  0", true},
    {"NumberCutKeys", Mask::Number, "123", 1, 2, Edit::CutKeys, "  0", true},
    {"NumberMenuCut", Mask::Number, "123", 1, 2, Edit::MenuCut, "  0", true},
    // A date box keeps its mask "00/00/0000" whatever removes a part of it.
    {"DateEnter", Mask::Date, "12/05/1970", 0, 0, Edit::Enter, "12/05/1970", true},
    {"DateEsc", Mask::Date, "12/05/1970", 0, 0, Edit::Esc, "12/05/1970", true},
    {"DateDelete", Mask::Date, "12/05/1970", 6, 0, Edit::Delete, "00/00/0000", true},
    {"DateCtrlBackspace", Mask::Date, "12/05/1970", 10, 0, Edit::CtrlBackspace, "00/00/0000", true},
    {"DateMenuDelete", Mask::Date, "12/05/1970", 6, 4, Edit::MenuDelete, "00/00/0000", true},
    {"DateMenuCut", Mask::Date, "12/05/1970", 6, 4, Edit::MenuCut, "00/00/0000", true},
    // Nothing to remove, nothing changed.
    {"DateDeleteAtTheEnd", Mask::Date, "12/05/1970", 10, 0, Edit::Delete, "12/05/1970", false},
    // Undo would bring back a text no handler has seen: it is not offered.
    {"UpperCaseMenuUndo", Mask::UpperCase, "", 2, 0, Edit::MenuUndo, "AB", false},
    {"UpperCaseUndoKeys", Mask::UpperCase, "", 2, 0, Edit::UndoKeys, "AB", false},
};

// Joins the two-box fixture to the table, so that each row runs in a new window with no text or
// handler left from another row.
class EntryBoxEditTest : public EntryBoxTest, public ::testing::WithParamInterface<EditCase>
{
};

TEST_P(EntryBoxEditTest, EditReachesTheKeyPressHandler)
{
    const EditCase &c = GetParam();
    bool changed = false;
    // Ten characters hold a whole date, three the whole-number box; 16 leaves the other masks free
    // of the limit.
    box->setMaxLength(c.mask == Mask::Date ? 10 : c.mask == Mask::Number ? 3 : 16);
    box->setKeyPress([&, mask = c.mask](int &key) {
        changed = true;
        switch (mask) {
        case Mask::SingleChoice:
            // The box is emptied before the key is judged: a permitted letter is then typed into
            // an empty box, and a refused key leaves it empty. Hence "B" followed by Enter gives
            // an empty text.
            box->setText(QString());
            FILTRATASTO(key, QStringLiteral("ABCabc "), 1);
            break;
        case Mask::Number:
            // The mask rewrites the box and returns the key still to be handled, which the box
            // then treats as if it had been typed.
            key = MASCHERANUMERO(*box, key, 0, 0, 3, 0);
            break;
        case Mask::Date:
            // The date mask writes into the box by itself, so the key is set to 0; otherwise the
            // box would act on it a second time.
            MASCHERADATA(*box, key);
            key = 0;
            break;
        case Mask::UpperCase:
            key = QChar(key).toUpper().unicode();
            break;
        }
    });
    // The text is set before the caret, because setting it moves the caret to the start.
    box->setText(QString::fromUtf8(c.text));
    if (c.edit == Edit::MenuUndo || c.edit == Edit::UndoKeys)
        QTest::keyClicks(box, QStringLiteral("ab")); // something to undo
    if (c.selLength > 0)
        box->setSelection(c.selStart, c.selLength);
    else
        box->setSelStart(c.selStart);
    // Typing the "ab" of the undo rows has already run the handler; the flag is cleared so that it
    // tells only of the edit under test.
    changed = false;

    switch (c.edit) {
    case Edit::Enter:
        QTest::keyClick(box, Qt::Key_Return);
        break;
    case Edit::KeypadEnter:
        QTest::keyClick(box, Qt::Key_Enter, Qt::KeypadModifier);
        break;
    case Edit::Esc:
        QTest::keyClick(box, Qt::Key_Escape);
        break;
    case Edit::Delete:
        QTest::keyClick(box, Qt::Key_Delete);
        break;
    case Edit::CtrlBackspace:
        QTest::keyClick(box, Qt::Key_Backspace, Qt::ControlModifier);
        break;
    case Edit::CtrlDelete:
        QTest::keyClick(box, Qt::Key_Delete, Qt::ControlModifier);
        break;
    case Edit::CutKeys:
        QTest::keySequence(box, QKeySequence::Cut);
        break;
    case Edit::MenuDelete:
        // Menu entries are looked up by their full caption, ampersand included; a false result
        // means that the entry could not be chosen.
        EXPECT_TRUE(txtest::chooseFromBoxMenu(box, "Delete"));
        break;
    case Edit::MenuCut:
        EXPECT_TRUE(txtest::chooseFromBoxMenu(box, "Cu&t"));
        break;
    case Edit::MenuUndo:
        // Both entries must be unavailable, and asking for them must leave "AB" as it is.
        EXPECT_FALSE(txtest::chooseFromBoxMenu(box, "&Undo"));
        EXPECT_FALSE(txtest::chooseFromBoxMenu(box, "&Redo"));
        break;
    case Edit::UndoKeys:
        QTest::keySequence(box, QKeySequence::Undo);
        break;
    }
    EXPECT_EQ(box->text(), QString::fromUtf8(c.after));
    EXPECT_EQ(changed, c.changed);
}

INSTANTIATE_TEST_SUITE_P(Edits, EntryBoxEditTest, ::testing::ValuesIn(EDIT_CASES),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(EntryBoxTest, CutKeepsTheRemovedText)
{
    box->setText(QStringLiteral("ABCD"));
    box->setSelection(1, 2);
    EXPECT_TRUE(txtest::chooseFromBoxMenu(box, "Cu&t"));
    EXPECT_EQ(box->text(), QStringLiteral("AD"));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("BC"));
}

TEST_F(EntryBoxTest, EnterLetThroughByTheHandlerStillReachesTheLineEdit)
{
    // A box in a dialog leaves Enter to the default button: the line edit reports it.
    QSignalSpy returned(box, &QLineEdit::returnPressed);
    // An empty handler leaves the key as it came, so Enter goes on to QLineEdit, which emits
    // returnPressed. With the key set to 0 the signal is not emitted and the count stays at 1.
    box->setKeyPress([](int &) {});
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(returned.count(), 1);
    box->setKeyPress([](int &key) { key = 0; });
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(returned.count(), 1) << "a key the handler drops goes no further";
}

TEST_F(EntryBoxTest, PasteIsTypedThroughTheHandler)
{
    // The filter keeps only figures, and pasted text has to pass it like typed text: of "a1b2", a
    // line break and "3", only 1, 2 and 3 are left.
    box->setKeyPress([](int &key) { FILTRATASTO(key, QStringLiteral("0123456789"), 0); });
    QApplication::clipboard()->setText(QStringLiteral("a1b2\n3"));
    QTest::keySequence(box, QKeySequence::Paste);
    EXPECT_EQ(box->text(), QStringLiteral("123"));
}

TEST_F(EntryBoxTest, ReadOnlyBoxTakesNoKeys)
{
    int calls = 0;
    box->setKeyPress([&](int &) { ++calls; });
    box->setText(QStringLiteral("x"));
    // The text is set first and the box made read-only after; from then on neither letters nor
    // Backspace change the text, and the handler is not called at all.
    box->setReadOnly(true);
    QTest::keyClicks(box, QStringLiteral("ab"));
    QTest::keyClick(box, Qt::Key_Backspace);
    EXPECT_EQ(box->text(), QStringLiteral("x"));
    EXPECT_EQ(calls, 0);
}

TEST_F(EntryBoxTest, TabDoesNotSelectAndFocusIsSignalled)
{
    // A plain QLineEdit selects its whole text when Tab brings the focus. The caret is put at 1,
    // away from both ends, to show that this box keeps both the caret and the lack of a selection.
    next->setText(QStringLiteral("abc"));
    next->setSelStart(1);
    QSignalSpy lost(box, &EntryBox::LostFocus);
    QSignalSpy got(next, &EntryBox::GotFocus);
    QTest::keyClick(box, Qt::Key_Tab);
    ASSERT_TRUE(next->hasFocus());
    EXPECT_EQ(lost.count(), 1);
    EXPECT_EQ(got.count(), 1);
    EXPECT_FALSE(next->hasSelectedText());
    EXPECT_EQ(next->selStart(), 1);
}

TEST_F(EntryBoxTest, BeepsAreCounted)
{
    box->beep();
    box->beep();
    EXPECT_EQ(box->beepCount(), 2);
}

// The masks as the windows run them, inside the box's key-press handler.

TEST_F(EntryBoxTest, AmountBoxTypedRightAligned)
{
    box->setMaxLength(14);
    // The mask right-aligns the amount in the 14 characters of the box. Of "-12.505" the point is
    // shown as a comma and the third decimal is not taken, which gives "-12,50" with the caret at
    // the end.
    box->setKeyPress([this](int &key) { key = MASCHERANUMERO(*box, key, 1, 1, 10, 2); });
    QTest::keyClicks(box, QStringLiteral("-12.505"));
    EXPECT_EQ(box->text(), QStringLiteral("-12,50").rightJustified(14));
    EXPECT_EQ(box->selStart(), 14);
    // Backspace resets the whole amount to 0 instead of removing one figure, and the next figure
    // takes the place of that 0.
    QTest::keyClick(box, Qt::Key_Backspace);
    EXPECT_EQ(box->text(), QStringLiteral("0").rightJustified(14));
    QTest::keyClick(box, Qt::Key_7);
    EXPECT_EQ(box->text(), QStringLiteral("7").rightJustified(14));
}

TEST_F(EntryBoxTest, DateBoxOvertypedByItsMask)
{
    box->setMaxLength(10);
    box->setKeyPress([this](int &key) {
        MASCHERADATA(*box, key);
        key = 0;
    });
    QTest::keyClicks(box, QStringLiteral("351052007")); // the 5 of day 35 is refused
    EXPECT_EQ(box->text(), QStringLiteral("31/05/2007"));
    // Eight figures are accepted and the slashes are stepped over. The caret rests on the last
    // figure, index 9, and not past it.
    EXPECT_EQ(box->selStart(), 9);
    EXPECT_EQ(box->beepCount(), 1);

    // Index 3 is the first figure of the month: a 1 there would turn 05 into 15, so it is refused
    // with a second beep and the date stays whole.
    box->setSelStart(3);
    QTest::keyClick(box, Qt::Key_1); // month 15
    EXPECT_EQ(box->text(), QStringLiteral("31/05/2007"));
    EXPECT_EQ(box->beepCount(), 2);

    QTest::keyClick(box, Qt::Key_Backspace);
    EXPECT_EQ(box->text(), QStringLiteral("00/00/0000"));
    EXPECT_EQ(box->selStart(), 0);
}

TEST_F(EntryBoxTest, MonthBoxOvertypedByItsMask)
{
    box->setMaxLength(7);
    box->setKeyPress([this](int &key) {
        MASCHERAMESEANNO(*box, key);
        key = 0;
    });
    // The first six figures give 12/2007 and leave the caret on the last one, index 6, so the
    // seventh, 8, overtypes the 7 and the year becomes 2008.
    QTest::keyClicks(box, QStringLiteral("1220078"));
    EXPECT_EQ(box->text(), QStringLiteral("12/2008"));
    EXPECT_EQ(box->selStart(), 6);
}

TEST_F(EntryBoxTest, LeavingTheBoxSignalsButAnotherWindowComingForwardDoesNot)
{
    int lost = 0, got = 0;
    QObject::connect(box, &EntryBox::LostFocus, [&] { ++lost; });
    QObject::connect(box, &EntryBox::GotFocus, [&] { ++got; });

    QWidget other;
    other.show();
    // Activating another window takes the focus from the box, and coming back returns it, but
    // neither is a move between boxes, so both counts must stay at 0.
    QApplication::setActiveWindow(&other);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    QApplication::setActiveWindow(window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    EXPECT_EQ(lost, 0) << "a check run on leaving the box must not fire for another window";
    EXPECT_EQ(got, 0);

    // Moving to the other box in the same window is a real leaving. It shows that the zero counts
    // above do not come from signals that were never connected.
    next->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(lost, 1);
}

} // namespace
