#include "quadrost_window.h"

#include "platform/dialogs.h"
#include "platform/instance.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    platform::setAppTitle(QStringLiteral("txsheetst"));
    QUADROST window;
    try {
        window.Form_Load();
    } catch (const std::exception &e) {
        // The tables could not be read (a damaged or locked database): say so and give the
        // workstation back to the hub.
        platform::MsgBox(QString::fromLocal8Bit(e.what()),
                         platform::vbCritical + platform::vbOKOnly, window.windowTitle());
        returnToHub();
    }
    platform::setActivateHandler([&window] {
        window.showNormal();
        window.raise();
        window.activateWindow();
    });
    window.show();
    return app.exec();
}
