#pragma once

// Driving a window from the keyboard and the mouse as the clerk does, to see where the focus goes
// when the program hides, disables or empties what holds it. Each case starts a program's window
// on a small office, reaches a state, makes the gesture that ends it and checks that the focus is
// on a control in sight, open to the clerk and marked, then makes the clerk's next moves and
// checks that they act on what is shown.

#include "platform/printer.h"
#include "tests/support/temp_archive.h"

#include <QString>
#include <QVariantList>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

namespace txtest::focus {

// One thing the clerk does.
struct Step
{
    enum Kind { Click, ClickLine, DoubleClickLine, Type, Key, KeyOn } kind;
    // The control clicked, typed into or pressed on, or the list whose line is clicked.
    const char *control = nullptr;
    // The start of the line clicked, or the text typed.
    const char *text = nullptr;
    // The key pressed (where the focus is, or on the control).
    Qt::Key key = Qt::Key_unknown;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};

Step click(const char *control);
Step clickLine(const char *list, const char *start);
Step doubleClickLine(const char *list, const char *start);
Step type(const char *box, const char *text);
// A key pressed where the focus is.
Step press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// A key pressed on a control, wherever the focus is (a list's Space, say).
Step pressOn(const char *control, Qt::Key key);

struct FocusCase
{
    const char *what;
    // The program's window, loaded as the program loads it and shown.
    std::function<std::unique_ptr<QWidget>()> start;
    std::vector<Step> reach;   // from the program's start to the state
    std::vector<Step> gesture; // what ends it
    const char *focus;         // the control that then holds the focus
    // The start of the current line of a list that holds it (the line worked on); null: none,
    // no line being chosen.
    const char *current;
    std::vector<Step> next;            // what the clerk does next
    std::vector<const char *> boxes{}; // the starts of the boxes shown, in order
    QList<int> answers{};              // the answers to them
    // A last look at the window after the next moves (what they changed), run in the child.
    std::function<void(QWidget &)> after{};
};

// Every insertion banner of the lists begins with dashes, and no other line does.
inline constexpr const char *BANNER = "-";

// A fiscal code as the tables key it: blank-padded to 16.
QString pad16(const char *code);
// A row of the office the cases start on.
void insert(const char *sql, const QVariantList &values);

// A declaration (001) presenting an agent (010), with an employee payee of each, a self-employed
// payee and a sender: a line for every list of the registries and the cover page.
void seedRegistryOffice(TempArchive &office);

// An office every program opens on: the registry office, the payroll export, the page images.
void seedProgramOffice(TempArchive &office);

// Brings a control into sight and reach as some state of its window shows it: the pages and
// frames it lies on shown and enabled, from the window down.
void bringIntoSight(QWidget *control, QWidget *window);

// A program's window loaded as its program loads it, and shown. The print programs print on a
// recording printer: nothing leaves the machine.
template <class Window> std::unique_ptr<QWidget> loaded()
{
    auto window = std::make_unique<Window>();
    window->load();
    window->show();
    return window;
}

template <class Window> std::unique_ptr<QWidget> formLoaded()
{
    static platform::RecordingPrinter printer;
    platform::setPrinter(&printer);
    auto window = std::make_unique<Window>();
    window->Form_Load();
    window->show();
    return window;
}

// A look at a window after the next moves: every control out of use that `area` (a frame the
// window disables, or whose controls it disables) holds in sight draws its text in the grey of a
// control out of use, so that nothing the clerk cannot use looks as if he could.
std::function<void(QWidget &)> looksDisabled(const char *area);

// A look at a window after the next moves: the line chosen in `list` is the one that begins with
// `start`, and no other.
std::function<void(QWidget &)> chosen(const char *list, const char *start);

// Whether the clerk can see where the focus is: the control looks otherwise with it than without.
bool showsFocus(QWidget *control);

// Runs every case in a child process of its own, on an office that `seed` fills.
void runCases(const std::vector<FocusCase> &cases, const std::function<void(TempArchive &)> &seed);

} // namespace txtest::focus
