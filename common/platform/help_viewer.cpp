/*
 * Shows help pages in one browser window per help folder, and reports in a message box what it
 * cannot show. A topic's page is checked first, then the folder's window is found or built, the
 * page loaded and the window brought to the front. Callers get their viewer from helpViewer(),
 * which prefers the one set through setHelpViewer over the built-in one.
 */
#include "platform/help_viewer.h"

#include "platform/dialogs.h"
#include "ui/kit.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHash>
#include <QPointer>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidget>

namespace platform {

namespace {

const QString HELP_TITLE = QStringLiteral("Guida");

class QtHelpViewer : public HelpViewer
{
public:
    void displayTopic(QWidget *owner, const QString &helpFolder, const QString &topic) override
    {
        const QString page = QDir(helpFolder).filePath(topic);
        if (!QFileInfo(page).isFile()) {
            MsgBox(QStringLiteral("Impossibile trovare la pagina della Guida") + CR + page,
                   vbExclamation + vbOKOnly, HELP_TITLE);
            return;
        }
        // One help window per help, brought forward when it is already open.
        QPointer<QWidget> &window = windows[QDir(helpFolder).absolutePath()];
        QTextBrowser *browser = nullptr;
        if (window) {
            // A window already open keeps its first owner, size and place; only its page changes.
            browser = window->findChild<QTextBrowser *>();
        } else {
            window = new QWidget(owner, Qt::Window);
            window->setObjectName(QStringLiteral("HelpWindow"));
            // Closing deletes the window, which turns its QPointer null, so the next request
            // builds a new one.
            window->setAttribute(Qt::WA_DeleteOnClose);
            auto *layout = new QVBoxLayout(window);
            layout->setContentsMargins(0, 0, 0, 0);
            browser = new QTextBrowser(window);
            browser->setObjectName(QStringLiteral("HelpBrowser"));
            browser->setSearchPaths({helpFolder});
            browser->setOpenExternalLinks(true);
            // A page reached through a link must lead back to where the reader came from.
            auto *back = new QPushButton(QStringLiteral("< Indietro"), window);
            back->setObjectName(QStringLiteral("HelpBack"));
            back->setEnabled(false);
            kit::markButtonFocus(back);
            QObject::connect(back, &QPushButton::clicked, browser, &QTextBrowser::backward);
            QObject::connect(browser, &QTextBrowser::backwardAvailable, back,
                             &QPushButton::setEnabled);
            auto *bar = new QHBoxLayout;
            bar->setContentsMargins(4, 4, 4, 0);
            bar->addWidget(back);
            bar->addStretch();
            layout->addLayout(bar);
            layout->addWidget(browser);
            window->resize(720, 600);
            // Over the program that asked, not in a corner behind it.
            if (owner) {
                // The owner may be a widget inside a window, hence window(). With the frame's
                // centre at (500, 400), the 720 by 600 help window goes to (140, 100).
                const QRect over = owner->window()->frameGeometry();
                window->move(over.center() - QPoint(window->width() / 2, window->height() / 2));
            }
            // Keeps the title in step when the reader follows a link or goes back, since
            // displayTopic does not run then.
            QObject::connect(browser, &QTextBrowser::sourceChanged, window,
                             [w = window.data(), browser] {
                                 const QString title = browser->documentTitle();
                                 w->setWindowTitle(title.isEmpty() ? HELP_TITLE : title);
                             });
        }
        browser->setSource(QUrl::fromLocalFile(QFileInfo(page).absoluteFilePath()));
        const QString title = browser->documentTitle();
        window->setWindowTitle(title.isEmpty() ? HELP_TITLE : title);
        window->show();
        window->raise();
        window->activateWindow();
    }

    void showFinder(QWidget *, const QString &helpFile) override
    {
        // Help files of the older format cannot be shown on this system; say so rather than
        // leave the menu item silent.
        MsgBox((QFileInfo::exists(helpFile)
                    ? QStringLiteral("Impossibile aprire il file della Guida")
                    : QStringLiteral("Impossibile trovare il file della Guida")) +
                   CR + helpFile,
               vbExclamation + vbOKOnly, HELP_TITLE);
    }

private:
    // Keyed by absolute folder path, so relative and absolute spellings share a window. A closed
    // window leaves its key with a null pointer.
    QHash<QString, QPointer<QWidget>> windows;
};

HelpViewer *current = nullptr;

} // namespace

HelpViewer &helpViewer()
{
    static QtHelpViewer system;
    return current ? *current : system;
}

void setHelpViewer(HelpViewer *viewer)
{
    // The viewer is not owned: it must outlive its use here, and null brings the built-in one
    // back.
    current = viewer;
}

} // namespace platform
