/*
 * Sets up Qt, loads one window and returns the event loop's exit code.
 */
#include "platform/instance.h"
#include "supmagne_window.h"

#include <QApplication>
#include <clocale>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    std::setlocale(LC_ALL, "");
    platform::setAppTitle(QStringLiteral("txsend"));
    // Declared after app, so it is destroyed before it.
    SUPMAGNE window;
    window.load();
    return app.exec();
}
