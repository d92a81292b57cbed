#include "platform/instance.h"
#include "prev/recovery_window.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    platform::setAppTitle(QStringLiteral("txfeesprev"));
    utilities::RECPARC window;
    window.load();
    return app.exec();
}
