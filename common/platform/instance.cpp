#include "platform/instance.h"

#include "platform/application.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <sys/un.h>
#include <unistd.h>

namespace platform {

namespace {

QString title;
QLocalServer *server = nullptr;
QString claimedTitle;
// The process that made the listener: a process forked from it shares the listener but not its
// socket file, which only its maker removes.
pid_t serverOwner = 0;
std::function<void()> activateHandler;
std::function<void(int)> endHook;

void defaultActivate()
{
    QWidget *w = QApplication::activeWindow();
    if (!w) {
        for (QWidget *top : QApplication::topLevelWidgets())
            if (top->isVisible() && top->isWindow()) {
                w = top;
                break;
            }
    }
    if (w) {
        w->showNormal();
        w->raise();
        w->activateWindow();
    }
}

bool sendActivate(const QString &programTitle)
{
    QLocalSocket socket;
    socket.connectToServer(programSocket(programTitle));
    if (!socket.waitForConnected(1000))
        return false;
    socket.write("activate\n");
    socket.waitForBytesWritten(1000);
    socket.disconnectFromServer();
    return true;
}

} // namespace

QString programSocket(const QString &programTitle)
{
    const QString name = QStringLiteral("tx770-%1-%2").arg(programTitle.toLower()).arg(::getuid());
    const QString folder = QDir::tempPath();
    const QString inTemporaryFolder = folder + QLatin1Char('/') + name;
    // A local socket's path has about a hundred bytes, the folder Qt makes beside the socket while
    // it sets who may reach it included: past them the program could not be found. It then goes
    // to /tmp, under a name that still keeps the programs of one temporary folder apart from those
    // of another.
    constexpr qsizetype besideTheSocket = 16;
    if (QFile::encodeName(inTemporaryFolder).size() + besideTheSocket <
        qsizetype(sizeof(sockaddr_un::sun_path)))
        return inTemporaryFolder;
    const QByteArray folderKey =
        QCryptographicHash::hash(QFile::encodeName(folder), QCryptographicHash::Sha1).toHex();
    return QStringLiteral("/tmp/") + name + QLatin1Char('-') +
           QString::fromLatin1(folderKey.left(16));
}

void setAppTitle(const QString &t)
{
    // Every program names itself right after making its application object: the place where
    // each of them also takes the suite's application defaults.
    applyApplicationDefaults();
    title = t;
}

QString appTitle()
{
    return title.isEmpty() ? QCoreApplication::applicationName() : title;
}

bool claimInstance()
{
    if (server && claimedTitle == appTitle())
        return true;
    // A listener under another title belongs to a program this process no longer is (a test
    // process taking another program's part): leave it as it is.
    server = nullptr;
    const QString name = programSocket(appTitle());
    if (sendActivate(appTitle()))
        return false;
    // Nobody answered: a socket left by a program that stopped abnormally is stale.
    QLocalServer::removeServer(name);
    server = new QLocalServer(qApp);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(name)) {
        delete server;
        server = nullptr;
        return true; // without a listener the program still works; it just cannot be found
    }
    claimedTitle = appTitle();
    serverOwner = ::getpid();
    QObject::connect(server, &QLocalServer::newConnection, server, [] {
        while (QLocalSocket *socket = server->nextPendingConnection()) {
            QObject::connect(socket, &QLocalSocket::readyRead, socket, [socket] {
                if (socket->readAll().startsWith("activate"))
                    (activateHandler ? activateHandler : defaultActivate)();
            });
            QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
    return true;
}

void releaseInstance()
{
    if (!server)
        return;
    // Closing removes the socket file: a listener this process only inherited is left to the
    // process that made it, which still listens on it.
    if (serverOwner == ::getpid()) {
        server->close();
        delete server;
    }
    server = nullptr;
    claimedTitle.clear();
}

bool activateProgram(const QString &programTitle)
{
    if (server && programTitle.compare(appTitle(), Qt::CaseInsensitive) == 0) {
        (activateHandler ? activateHandler : defaultActivate)();
        return true;
    }
    return sendActivate(programTitle);
}

bool startProgram(const QString &path, const QStringList &arguments)
{
    return QProcess::startDetached(path, arguments);
}

void setActivateHandler(std::function<void()> handler)
{
    activateHandler = std::move(handler);
}

void endProgram(int code)
{
    // The listener goes first, so that no way of ending leaves its socket file behind.
    releaseInstance();
    if (endHook)
        endHook(code);
    std::fflush(nullptr);
    // Like the End statement: the process stops here; open files and locks go with it.
    std::_Exit(code);
}

void setEndHook(std::function<void(int)> hook)
{
    endHook = std::move(hook);
}

} // namespace platform
