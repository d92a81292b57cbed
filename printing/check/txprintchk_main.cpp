/*
 * Starts the program by loading its window before the event loop runs, and lets an activation
 * request restore and raise it.
 */
#include "stplasqu_window.h"

#include "platform/instance.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    platform::setAppTitle(QStringLiteral("txprintchk"));
    STPLASQU window;
    window.Form_Load();
    platform::setActivateHandler([&window] {
        window.showNormal();
        window.raise();
        window.activateWindow();
    });
    return app.exec();
}
