// One main for every test program: window tests need a QApplication, and the offscreen platform
// lets them run without a display. Settings are pointed away from the user's own file before
// anything can read it.
#include <QApplication>
#include <QDir>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/instance.h"
#include "platform/printer.h"

int main(int argc, char **argv)
{
    // The offscreen platform, with the options a run gives it (a screen of another size).
    if (!qEnvironmentVariable("QT_QPA_PLATFORM").startsWith(QLatin1String("offscreen:")))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir configHome;
    qputenv("XDG_CONFIG_HOME", configHome.path().toUtf8());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, configHome.path());
    QApplication app(argc, argv);
    // Test programs run side by side: each takes a title of its own, so that none of them is
    // taken for a second instance of another.
    platform::setAppTitle(QStringLiteral("%1-%2").arg(app.applicationName()).arg(::getpid()));
    // The test program listens under that title from the start, so the processes it forks to
    // play a program share its listener instead of each making a socket file of the same name;
    // the application removes it when it ends.
    platform::claimInstance();
    // Nothing a test prints reaches a queue of the machine: a test that puts no printer of its
    // own in place prints to the PDF printer, into the printing folder of its office.
    platform::setFallbackPrinter(platform::makePdfPrinter());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
