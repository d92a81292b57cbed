/*
 * Creates the certification window, loads its data and returns the event loop's exit code.
 */
#include "empl/qualadip.h"
#include "platform/instance.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    platform::setAppTitle(QStringLiteral("txempl"));
    empl::QUALADIP window;
    window.load();
    return app.exec();
}
