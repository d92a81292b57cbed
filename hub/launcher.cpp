#include "launcher.h"

#include "common.h"
#include "platform/dialogs.h"
#include "platform/help_viewer.h"
#include "platform/instance.h"

using namespace platform;

void launchProgram(const QString &program)
{
    CHIUDIDATABASE();
    // From here on nothing may stop the hand-over: a program that cannot be started leaves the
    // workstation without a suite program, and the user starts txhub again.
    try {
        if (!activateProgram(program))
            startProgram(tx::joinPath(DIRPROGRAMMI, program), {tx::RELEASELABEL});
    } catch (...) {
    }
    endProgram(0);
}

void openHelp(QWidget *owner, const QString &help)
{
    const QString topic = QStringLiteral("contenuti.html");
    const QString folder = tx::joinPath(DIRPROGRAMMI, help);
    try {
        if (ESISTEFILE(tx::joinPath(folder, topic)))
            helpViewer().displayTopic(owner, folder, topic);
        else
            helpViewer().showFinder(owner,
                                    tx::joinPath(DIRPROGRAMMI, help + QStringLiteral(".hlp")));
    } catch (...) {
    }
}

void showAbout()
{
    // The captions are in capitals as they always were; the folders stay as they are on disk,
    // because on this system a path in other letters names another folder.
    const QString text =
        (tx::MODELLO + QStringLiteral(" Semplificato - Versione ") + tx::RELEASELABEL).toUpper() +
        CR + CR + QStringLiteral("DIRECTORY PROGRAMMI:") + DIRPROGRAMMI + CR + CR +
        QStringLiteral("DIRECTORY ARCHIVI:") + DIRARCHIVI;
    MsgBox(text, vbInformation + vbOKOnly,
           QStringLiteral("Informazioni ") + tx::MODELLO + QStringLiteral(" Semplificato"));
}
