#pragma once

#include "scripted_dialogs.h"

#include <functional>
#include <sys/types.h>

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

// Code run in a forked child that the test meets half-way, as a second program working beside
// the one under test: the child stops at pause() until the test has done its part and resumes
// it, or kills it. The child answers boxes from the given answers.
class Child
{
public:
    explicit Child(const std::function<void(Child &)> &code, const QList<int> &answers = {});
    ~Child();
    Child(const Child &) = delete;
    Child &operator=(const Child &) = delete;

    // In the child: tells the test it is here and waits until the test resumes it.
    void pause();

    // In the test: waits until the child pauses; false when it ended first.
    bool waitForPause();
    void resume();
    // Ends the child at once with SIGKILL: it runs nothing more, as after a crash.
    void kill();
    // Waits for the child's end.
    ChildResult finish();

private:
    // Reads the child's reports until it pauses (true) or closes its end (false).
    bool readReports();

    pid_t pid = -1;
    int fromChild = -1;
    int toChild = -1;
    int reportFd = -1; // in the child
    int resumeFd = -1; // in the child
    ChildResult result;
};

void writeBox(int fd, const Box &box);

} // namespace txtest
