// txfeedin: the full import of the payroll program's export files.
#include "acquisiz_window.h"

#include "platform/instance.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    platform::setAppTitle(QStringLiteral("txfeedin"));
    if (!platform::claimInstance())
        return 0;
    ACQUISIZ window;
    platform::setActivateHandler([&window] {
        window.show();
        window.raise();
        window.activateWindow();
    });
    window.Form_Load();
    window.show();
    return app.exec();
}
