/*
 * Runs txsender: titles the application, loads the ANAGFORN window, then enters Qt's event loop.
 */
#include "platform/instance.h"
#include "sender/anagforn.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    platform::setAppTitle(QStringLiteral("txsender"));
    registries::ANAGFORN window;
    window.load();
    return app.exec();
}
