/*
 * Sets up Qt and the system locale, then loads the one window and runs the event loop.
 */
#include "platform/instance.h"
#include "supricar_window.h"

#include <QApplication>
#include <clocale>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    std::setlocale(LC_ALL, "");
    platform::setAppTitle(QStringLiteral("txreload"));
    SUPRICAR window;
    window.load();
    return app.exec();
}
