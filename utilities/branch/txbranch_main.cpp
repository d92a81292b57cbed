/*
 * Runs the branch merging window as a program, its title set before loading.
 */
#include "branch/branch_window.h"
#include "platform/instance.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    platform::setAppTitle(QStringLiteral("txbranch"));
    utilities::FILIALI window;
    window.load();
    return app.exec();
}
