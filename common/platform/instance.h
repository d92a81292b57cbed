#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace platform {

// Each program runs under a title equal to its file name; the programs find one another by it.
void setAppTitle(const QString &title);
QString appTitle();

// The local socket by which a running program of the given title is found: in the temporary
// folder, or in /tmp when that folder's path leaves no room for it.
QString programSocket(const QString &programTitle);

// Becomes the one running instance of this program. When another instance already runs, it is
// asked to come to the front and false is returned.
bool claimInstance();
// Brings a running program of the suite to the front; false when it does not run.
bool activateProgram(const QString &title);
// Starts a program without waiting for it; false when it cannot be started.
bool startProgram(const QString &path, const QStringList &arguments = {});
// What this program does when another start asks it to come to the front (its main window).
void setActivateHandler(std::function<void()> handler);
// Lets the instance go before the program ends, so that the next program can start at once, and
// removes the listener's socket file. A listener the process only inherited from the process it
// was forked from stays with that process.
void releaseInstance();

// Ends the program at once, as the Windows version's End statement: no further code runs and no
// window's close-down either. Tests put a hook in place to see it happen in a child process.
[[noreturn]] void endProgram(int code = 0);
void setEndHook(std::function<void(int)> hook);

} // namespace platform
