/*
 * Sets up Qt, loads one window and runs the event loop.
 */
#include "fieldmap/frm_mappatura.h"
#include "platform/instance.h"

#include <QApplication>

int main(int argc, char **argv)
{
    // Qt requires this object before any widget is constructed.
    QApplication app(argc, argv);
    platform::setAppTitle(QStringLiteral("txfieldmap"));
    fieldmap::FrmMappatura window;
    window.Form_Load();
    return app.exec();
}
