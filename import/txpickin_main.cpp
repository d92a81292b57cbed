// txpickin: the selective import of the payroll program's export files.
#include "pickin_window.h"

#include "platform/instance.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    platform::setAppTitle(QStringLiteral("txpickin"));
    if (!platform::claimInstance())
        return 0;
    ACQUISIZSEL window;
    platform::setActivateHandler([&window] {
        window.show();
        window.raise();
        window.activateWindow();
    });
    window.Form_Load();
    window.show();
    return app.exec();
}
