#pragma once

// Every program of the suite that a clerk works in through a window of its own, opened on its
// window as the program opens it, for the checks that walk every control of a kind.

#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

namespace txtest::focus {

struct Program
{
    const char *what;
    std::function<std::unique_ptr<QWidget>()> start;
};

const std::vector<Program> &everyProgram();

// Opens the window of every program, each in a child process of its own on the office every
// program opens on (seedProgramOffice), active, and has `look` check it.
void lookAtEveryProgram(const std::function<void(const char *what, QWidget &window)> &look);

} // namespace txtest::focus
