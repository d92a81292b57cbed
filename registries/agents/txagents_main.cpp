/*
 * Starts the Qt application with the withholding agents window and runs its event loop.
 */
#include "agents/anagsost.h"
#include "platform/instance.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    platform::setAppTitle(QStringLiteral("txagents"));
    registries::ANAGSOST window;
    window.load();
    return app.exec();
}
