#include "platform/instance.h"
#include "prev/recovery_window.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    platform::setAppTitle(QStringLiteral("txsendprev"));
    utilities::RECMAGN window;
    window.load();
    return app.exec();
}
