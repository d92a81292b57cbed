#include "child_process.h"

#include "platform/instance.h"

#include <QByteArray>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QIODevice>
#include <QThreadPool>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace txtest {

namespace {

enum Tag : quint8 { TagBox = 1, TagEnded = 2, TagReturned = 3, TagFailure = 4, TagPaused = 5 };

void writeRecord(int fd, quint8 tag, const QByteArray &payload)
{
    QByteArray record;
    QDataStream out(&record, QIODevice::WriteOnly);
    out << tag << payload;
    const quint32 size = quint32(record.size());
    [[maybe_unused]] auto a = ::write(fd, &size, sizeof size);
    [[maybe_unused]] auto b = ::write(fd, record.constData(), record.size());
}

bool readAll(int fd, char *data, size_t size)
{
    while (size > 0) {
        const ssize_t n = ::read(fd, data, size);
        if (n <= 0)
            return false;
        data += n;
        size -= size_t(n);
    }
    return true;
}

// Reports assertion failures in the child to the parent, which fails the test with them.
class FailureForwarder : public ::testing::EmptyTestEventListener
{
public:
    explicit FailureForwarder(int fd) : fd(fd) {}
    void OnTestPartResult(const ::testing::TestPartResult &result) override
    {
        if (result.failed())
            writeRecord(fd, TagFailure, QByteArray(result.message()));
    }

private:
    int fd;
};

// The pool lets its threads go when told to wait for them, but a thread that has left the pool
// still runs its own clean-up for a moment, holding the locks of the libraries it frees into: a
// fork then would hand the child those locks held for ever.
void waitForPoolThreadsGone()
{
    for (int attempt = 0; attempt < 200; ++attempt) {
        bool pooled = false;
        const QDir tasks(QStringLiteral("/proc/self/task"));
        for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QFile name(tasks.filePath(task) + QStringLiteral("/comm"));
            if (name.open(QIODevice::ReadOnly) && name.readAll().startsWith("Thread (pooled)"))
                pooled = true;
        }
        if (!pooled)
            return;
        ::usleep(5000);
    }
}

} // namespace

void writeBox(int fd, const Box &box)
{
    QByteArray payload;
    QDataStream out(&payload, QIODevice::WriteOnly);
    out << box.title << box.text << qint32(box.icon) << qint32(box.buttons) << box.isInput
        << box.isRows;
    writeRecord(fd, TagBox, payload);
}

ChildResult runInChild(const std::function<void()> &code, const QList<int> &answers)
{
    Child child([&code](Child &) { code(); }, answers);
    return child.finish();
}

Child::Child(const std::function<void(Child &)> &code, const QList<int> &answers)
{
    int reports[2], resumes[2];
    // Close-on-exec: a program the child starts must not keep the pipes open after the child ends.
    if (::pipe2(reports, O_CLOEXEC) != 0 || ::pipe2(resumes, O_CLOEXEC) != 0) {
        ADD_FAILURE() << "pipe failed";
        return;
    }
    // Only the forking thread survives in the child: let the pool's threads finish their work
    // first, or the child may wait forever on a lock one of them held (painting uses them).
    QThreadPool::globalInstance()->waitForDone();
    waitForPoolThreadsGone();
    pid = ::fork();
    if (pid == 0) {
        ::close(reports[0]);
        ::close(resumes[1]);
        reportFd = reports[1];
        resumeFd = resumes[0];
        const int fd = reportFd;
        ::testing::UnitTest::GetInstance()->listeners().Append(new FailureForwarder(fd));
        ScriptedDialogs dialogs;
        dialogs.mirrorTo(fd);
        for (int a : answers)
            dialogs.answer(a);
        platform::setEndHook([fd](int exitCode) {
            writeRecord(fd, TagEnded, QByteArray::number(exitCode));
            ::close(fd);
            std::_Exit(exitCode);
        });
        code(*this);
        // A program part that ran to its end leaves no socket file of its own behind either.
        platform::releaseInstance();
        writeRecord(fd, TagReturned, QByteArray());
        ::close(fd);
        std::_Exit(0);
    }
    ::close(reports[1]);
    ::close(resumes[0]);
    fromChild = reports[0];
    toChild = resumes[1];
}

Child::~Child()
{
    if (pid > 0)
        kill();
}

void Child::pause()
{
    writeRecord(reportFd, TagPaused, QByteArray());
    char go = 0;
    [[maybe_unused]] auto n = ::read(resumeFd, &go, 1);
}

bool Child::readReports()
{
    for (;;) {
        quint32 size = 0;
        if (!readAll(fromChild, reinterpret_cast<char *>(&size), sizeof size))
            return false;
        QByteArray record(int(size), Qt::Uninitialized);
        if (!readAll(fromChild, record.data(), size))
            return false;
        QDataStream in(record);
        quint8 tag = 0;
        QByteArray payload;
        in >> tag >> payload;
        switch (tag) {
        case TagBox: {
            QDataStream b(payload);
            Box box;
            qint32 icon = 0, buttons = 0;
            b >> box.title >> box.text >> icon >> buttons >> box.isInput >> box.isRows;
            box.icon = icon;
            box.buttons = buttons;
            result.boxes.append(box);
            break;
        }
        case TagEnded:
            result.ended = true;
            break;
        case TagReturned:
            result.returned = true;
            break;
        case TagFailure:
            result.failures += QString::fromUtf8(payload) + QLatin1Char('\n');
            break;
        case TagPaused:
            return true;
        default:
            break;
        }
    }
}

bool Child::waitForPause()
{
    return pid > 0 && readReports();
}

void Child::resume()
{
    const char go = 1;
    [[maybe_unused]] auto n = ::write(toChild, &go, 1);
}

void Child::kill()
{
    if (pid <= 0)
        return;
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    pid = -1;
    ::close(fromChild);
    ::close(toChild);
}

ChildResult Child::finish()
{
    if (pid <= 0)
        return result;
    // A child still paused goes on to its end.
    ::close(toChild);
    while (readReports()) {
    }
    ::close(fromChild);
    int status = 0;
    ::waitpid(pid, &status, 0);
    pid = -1;
    if (WIFEXITED(status))
        result.exitCode = WEXITSTATUS(status);
    if (!result.failures.isEmpty())
        ADD_FAILURE() << "in the child process:\n" << result.failures.toStdString();
    return result;
}

} // namespace txtest
