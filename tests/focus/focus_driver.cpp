/*
 * Plays a clerk's mouse and keys on a program's window and checks where the focus lands. Functions
 * such as click and press only describe steps as data; runCases carries them out in a child
 * process on an office seeded for that case. There it plays the steps that reach the state, then
 * the gesture, checks the focus, and plays the following keys one by one. The failures and the
 * boxes shown are judged back in the parent. The seeding functions must run before the child
 * starts.
 */
#include "focus_driver.h"

#include "common.h"
#include "import_fixture.h"
#include "tests/support/child_process.h"
#include "tests/support/focus_mark.h"
#include "tests/support/layout_check.h"
#include "tests/support/list_driver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include <string>

namespace txtest::focus {

// Fills the code up with blanks on the right: an 11-digit code gets five, a code of 16 characters
// stays as it is, and a longer one is not cut.
QString pad16(const char *code)
{
    return QString::fromLatin1(code).leftJustified(16, u' ');
}

// Works on the shared DATABASE, so the year database must already be open, as the seeding
// functions see to first.
void insert(const char *sql, const QVariantList &values)
{
    DATABASE.execute(QString::fromLatin1(sql), values);
}

void seedRegistryOffice(TempArchive &office)
{
    office.openYearDatabase();
    insert("INSERT INTO FRONTESPIZIO (CODAZI, CFD, FR_3) VALUES (?, ?, ?)",
           {QStringLiteral("001"), pad16("01234567897"), QStringLiteral("ALFA SRL")});
    insert("INSERT INTO ANAGSOSTITUTI (CODAZI, CFS, ASOST_1, ASOST_10) VALUES (?, ?, ?, ?)",
           {QStringLiteral("010"), pad16("12345678903"), QStringLiteral("BETA SRL"),
            QStringLiteral("001")});
    for (const char *company : {"001", "010"})
        insert("INSERT INTO PERCETTORI (CODAZI, CFP, PERC_1, PERC_2) VALUES (?, ?, ?, ?)",
               {QString::fromLatin1(company), pad16("RSSMRA70E21F205F"), QStringLiteral("ROSSI"),
                QStringLiteral("MARIO")});
    insert("INSERT INTO PERCPARCELLE (CFP, APARC_1, APARC_2) VALUES (?, ?, ?)",
           {pad16("VRDLGU60A01H501X"), QStringLiteral("VERDI"), QStringLiteral("LUIGI")});
    insert("INSERT INTO ANAFORNMAGNETICO (CODFORNITORE, FORN_1, FORN_2) VALUES (?, ?, ?)",
           {QStringLiteral("001"), QStringLiteral("1"), QStringLiteral("ROSSI")});
    // Closed again before any window starts; a caller that wants to insert more rows has to open
    // it anew.
    CHIUDIDATABASE();
}

void seedProgramOffice(TempArchive &office)
{
    seedRegistryOffice(office);
    writeSampleExport(office.archive());
    const QDir images(QStringLiteral(TX_PROGRAMS_DIR "/MODULI770"));
    const QString target = office.programs() + QStringLiteral("/MODULI770");
    QDir().mkpath(target);
    // QFile::copy does not overwrite, so the target folder must not hold these files yet.
    for (const QString &file : images.entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(images.filePath(file), target + u'/' + file));
}

// Changes the window for the sake of looking at a control, and may leave it in a state the program
// itself never shows.
void bringIntoSight(QWidget *control, QWidget *window)
{
    QList<QWidget *> chain;
    // Prepending puts the outermost parent first, for instance page, frame, control. The order
    // matters: a child cannot be enabled or seen while its parent is disabled or hidden.
    for (QWidget *w = control; w && w != window; w = w->parentWidget())
        chain.prepend(w);
    for (QWidget *w : chain) {
        w->setEnabled(true);
        w->show();
        w->raise();
    }
}

// A step keeps the pointers it is given, not copies of the text, so the strings must live until
// the case has run; literals and strings at file scope do.
Step click(const char *control)
{
    return {Step::Click, control};
}

Step clickLine(const char *list, const char *start)
{
    return {Step::ClickLine, list, start};
}

Step doubleClickLine(const char *list, const char *start)
{
    return {Step::DoubleClickLine, list, start};
}

Step type(const char *box, const char *text)
{
    return {Step::Type, box, text};
}

// Names no control: the key goes to whatever holds the focus when the step is played, which is
// what most focus cases are about.
Step press(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    return {Step::Key, nullptr, nullptr, key, modifiers};
}

// Sends the key to the named control whether or not it holds the focus.
Step pressOn(const char *control, Qt::Key key)
{
    return {Step::KeyOn, control, nullptr, key};
}

namespace {

// EXPECT, not ASSERT, because ASSERT cannot be used in a function that returns a value; a miss is
// recorded and the null still goes back to the caller.
template <class T> T *control(QWidget &window, const char *name)
{
    T *found = window.findChild<T *>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

std::string nameOf(const QWidget *w)
{
    return w ? w->objectName().toStdString() : std::string("(none)");
}

// The focus after a step: on a control in sight and open to the clerk, or on none at all while a
// box of the program is up; never on something he cannot see.
void expectFocusInSight(const char *after)
{
    QWidget *focus = QApplication::focusWidget();
    if (focus) {
        EXPECT_TRUE(focus->isVisible() && focus->isEnabled())
            << "after " << after << " the focus is on " << nameOf(focus) << ", out of sight";
    }
}

// A failed ASSERT gives up the rest of this list of steps only. runCases still goes on to its next
// call, so later failures of the same case may just follow from the first.
void run(QWidget &window, const std::vector<Step> &steps)
{
    for (const Step &step : steps) {
        switch (step.kind) {
        case Step::Click: {
            auto *button = control<QWidget>(window, step.control);
            ASSERT_TRUE(button && button->isVisible() && button->isEnabled())
                << step.control << (button && !button->isVisible() ? " is hidden" : " is disabled");
            // An option or tick box answers a click on its mark or caption, not on the blank
            // width beyond a short caption.
            const bool boxed =
                qobject_cast<QRadioButton *>(button) || qobject_cast<QCheckBox *>(button);
            // A tick box 200 wide and 20 high is clicked at 8, 10; its centre, at about 99, could
            // lie past a short caption.
            QTest::mouseClick(button, Qt::LeftButton, {},
                              boxed ? QPoint(8, button->height() / 2) : button->rect().center());
            break;
        }
        case Step::ClickLine:
        case Step::DoubleClickLine: {
            auto *list = control<QListWidget>(window, step.control);
            ASSERT_TRUE(list && list->isVisible()) << step.control;
            const int row = lineStarting(list, QString::fromLatin1(step.text));
            ASSERT_GE(row, 0);
            // The txtest:: prefix is needed: in this namespace the bare names are the functions
            // that build steps, not those that click.
            if (step.kind == Step::ClickLine)
                txtest::clickLine(list, row);
            else
                txtest::doubleClickLine(list, row);
            break;
        }
        case Step::Type: {
            auto *box = control<QWidget>(window, step.control);
            ASSERT_TRUE(box && box->isVisible() && box->isEnabled()) << step.control;
            // The click puts the focus in the box as the clerk would; nothing here clears text
            // that is already there.
            QTest::mouseClick(box, Qt::LeftButton);
            QTest::keyClicks(box, QString::fromLatin1(step.text));
            break;
        }
        case Step::Key: {
            // Looked up anew for each key, since the key before may have moved the focus.
            QWidget *focus = QApplication::focusWidget();
            ASSERT_NE(focus, nullptr) << "no control holds the focus";
            QTest::keyClick(focus, step.key, step.modifiers);
            break;
        }
        case Step::KeyOn: {
            auto *target = control<QWidget>(window, step.control);
            ASSERT_TRUE(target && target->isVisible()) << step.control;
            QTest::keyClick(target, step.key, step.modifiers);
            break;
        }
        }
    }
}

// Judges the state right after the gesture, before any of the following keys is played.
void check(const FocusCase &row, QWidget &window)
{
    QWidget *focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr) << "no control holds the focus";
    EXPECT_EQ(nameOf(focus), row.focus);
    EXPECT_TRUE(focus->isVisible() && focus->isEnabled()) << nameOf(focus) << " is out of sight";
    EXPECT_TRUE(focus->window() == &window) << nameOf(focus) << " is in another window";
    // A list shows the line worked on as current; with no line chosen it has none, and marks
    // its focus as a whole.
    auto *list = qobject_cast<QListWidget *>(focus);
    if (list && !row.current) {
        // The message is evaluated only when the check fails, that is, when there is a current
        // item to read.
        EXPECT_EQ(list->currentItem(), nullptr)
            << "current: " << list->currentItem()->text().toStdString();
        EXPECT_TRUE(txtest::framesTheWholeList(list)) << nameOf(list) << " marks its focus faintly";
    }
    if (list && row.current) {
        ASSERT_NE(list->currentItem(), nullptr) << "no current line in " << nameOf(list);
        EXPECT_TRUE(list->currentItem()->text().startsWith(QString::fromLatin1(row.current)))
            << "current: " << list->currentItem()->text().toStdString();
    }
    // This takes the focus away and gives it back, which the control notices, so it comes after
    // the current line has been read.
    EXPECT_TRUE(showsFocus(focus)) << nameOf(focus) << " shows no focus";
    if (qobject_cast<QPushButton *>(focus)) {
        EXPECT_TRUE(txtest::marksFocusPlainly(focus))
            << nameOf(focus) << " marks its focus faintly";
    }
    if (qobject_cast<QCheckBox *>(focus) || qobject_cast<QRadioButton *>(focus)) {
        EXPECT_TRUE(txtest::framesFocusPlainly(focus))
            << nameOf(focus) << " marks its focus faintly";
    }
}

} // namespace

// Looks at the selected lines, not the current one: a list can have a current line with none
// chosen. Exactly one line must be selected.
std::function<void(QWidget &)> chosen(const char *list, const char *start)
{
    return [list, start](QWidget &window) {
        const QList<QListWidgetItem *> lines = control<QListWidget>(window, list)->selectedItems();
        ASSERT_EQ(lines.size(), 1);
        EXPECT_TRUE(lines.first()->text().startsWith(QString::fromLatin1(start)))
            << lines.first()->text().toStdString();
    };
}

std::function<void(QWidget &)> looksDisabled(const char *area)
{
    return [area](QWidget &window) {
        auto *frame = control<QWidget>(window, area);
        ASSERT_NE(frame, nullptr);
        // Compared below by name, "#808080", so the opacity of the text colour plays no part.
        const QColor grey(0x80, 0x80, 0x80);
        int seen = 0;
        for (QWidget *w : frame->findChildren<QWidget *>()) {
            // The parts of a control (a list's viewport, its scroll bars) go with it.
            if (!w->isVisible() || w->objectName().isEmpty() || w->isEnabled())
                continue;
            // Counted so that an area with no disabled control fails instead of passing with
            // nothing looked at.
            ++seen;
            const QColor text = w->palette().color(QPalette::Disabled, w->foregroundRole());
            EXPECT_EQ(text.name().toStdString(), grey.name().toStdString())
                << nameOf(w) << " in " << area << " draws its text as if in use";
            // The lines of a list are painted with the Text role, which need not be the list's own
            // foreground role, so it is checked as well.
            if (auto *list = qobject_cast<QListWidget *>(w)) {
                EXPECT_EQ(list->palette().color(QPalette::Disabled, QPalette::Text), grey)
                    << nameOf(w) << "'s lines look in use";
            }
        }
        EXPECT_GT(seen, 0) << "no control in " << area;
    };
}

// Compares two pictures of the control, with and without the focus. The control must hold the
// focus when this is called, or the first picture is not the focused one; it has it back on
// return.
bool showsFocus(QWidget *control)
{
    const QImage focused = control->grab().toImage();
    control->clearFocus();
    const QImage unfocused = control->grab().toImage();
    control->setFocus(Qt::OtherFocusReason);
    return focused != unfocused;
}

void runCases(const std::vector<FocusCase> &cases, const std::function<void(TempArchive &)> &seed)
{
    for (const FocusCase &row : cases) {
        SCOPED_TRACE(row.what);
        TempArchive office;
        seed(office);
        const ChildResult r = runInChild(
            [&row] {
                std::unique_ptr<QWidget> window = row.start();
                ASSERT_NE(window, nullptr);
                QApplication::setActiveWindow(window.get());
                ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
                run(*window, row.reach);
                run(*window, row.gesture);
                check(row, *window);
                // Played one at a time, so that a focus lost on the way is caught at the step that
                // lost it, even if a later key brings it back.
                for (const Step &step : row.next) {
                    run(*window, {step});
                    expectFocusInSight(step.control ? step.control : "a key");
                }
                EXPECT_TRUE(window->isVisible()) << "the window closed";
                // Optional, and last, so it sees the window as the following keys left it.
                if (row.after)
                    row.after(*window);
            },
            row.answers);
        EXPECT_FALSE(r.ended) << "the program ended";
        EXPECT_TRUE(r.returned);
        EXPECT_TRUE(r.failures.isEmpty()) << r.failures.toStdString();
        // Each box is told by the start of its text.
        std::vector<std::string> shown;
        for (const Box &box : r.boxes)
            shown.push_back(box.text.toStdString());
        // Equal sizes are settled first, which keeps the index within row.boxes; the loop then
        // stops at the first box that differs. Order counts.
        bool same = shown.size() == row.boxes.size();
        // rfind from position 0 can match only at the start: "Vuoi cancellare la riga corrente"
        // accepts a box whose text goes on after those words, but not one that has them further
        // in.
        for (size_t i = 0; same && i < shown.size(); ++i)
            same = shown[i].rfind(row.boxes[i], 0) == 0;
        EXPECT_TRUE(same) << "boxes shown: " << ::testing::PrintToString(shown);
    }
}

} // namespace txtest::focus
