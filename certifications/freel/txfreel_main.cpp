/*
 * Builds the certification window, runs its start-up and then hands control to Qt's event loop.
 */
#include "freel/qualaut.h"
#include "platform/instance.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    platform::setAppTitle(QStringLiteral("txfreel"));
    freel::QUALAUT window;
    window.load();
    return app.exec();
}
