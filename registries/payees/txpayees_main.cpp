/*
 * Starts the employee payees' window and hands control to the Qt event loop.
 */
#include "payees/anagperc.h"
#include "platform/instance.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    platform::setAppTitle(QStringLiteral("txpayees"));
    registries::ANAGPERC window;
    window.load();
    return app.exec();
}
