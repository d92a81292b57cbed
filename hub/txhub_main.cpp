#include "mdi770.h"

#include "platform/instance.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    platform::setAppTitle(QStringLiteral("txhub"));
    MDI770 window;
    // A second start brings this window to the front.
    platform::setActivateHandler([&window] {
        window.showNormal();
        window.raise();
        window.activateWindow();
    });
    window.load();
    return app.exec();
}
