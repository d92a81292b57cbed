#pragma once

#include "scripted_dialogs.h"

#include <functional>

namespace txtest {

// What became of code run in a child process: whether it ended the program (and with what code),
// returned normally, or crashed, and the boxes it showed on the way.
struct ChildResult
{
    bool ended = false;    // the program ended itself
    bool returned = false; // the code ran to its end
    int exitCode = -1;
    QList<Box> boxes;
    QString failures; // test failures inside the child
};

// Runs code in a forked child, for the paths that end the whole program. The child answers boxes
// from the given answers.
ChildResult runInChild(const std::function<void()> &code, const QList<int> &answers = {});

void writeBox(int fd, const Box &box);

} // namespace txtest
