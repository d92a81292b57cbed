/*
 * Sets the application title, builds and loads one registry window, then runs the event loop.
 */
#include "fees/anagparc.h"
#include "platform/instance.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    platform::setAppTitle(QStringLiteral("txfees"));
    registries::ANAGPARC window;
    window.load();
    return app.exec();
}
