#include "child_process.h"

#include "platform/instance.h"

#include <QByteArray>
#include <QDataStream>
#include <QIODevice>
#include <QThreadPool>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace txtest {

namespace {

enum Tag : quint8 { TagBox = 1, TagEnded = 2, TagReturned = 3, TagFailure = 4 };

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

} // namespace

void writeBox(int fd, const Box &box)
{
    QByteArray payload;
    QDataStream out(&payload, QIODevice::WriteOnly);
    out << box.title << box.text << qint32(box.icon) << qint32(box.buttons) << box.isInput;
    writeRecord(fd, TagBox, payload);
}

ChildResult runInChild(const std::function<void()> &code, const QList<int> &answers)
{
    int fds[2];
    // Close-on-exec: a program the child starts must not keep the pipe open after the child ends.
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        ADD_FAILURE() << "pipe failed";
        return {};
    }
    // Only the forking thread survives in the child: let the pool's threads finish their work
    // first, or the child may wait forever on a lock one of them held (painting uses them).
    QThreadPool::globalInstance()->waitForDone();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        const int fd = fds[1];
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
        code();
        writeRecord(fd, TagReturned, QByteArray());
        ::close(fd);
        std::_Exit(0);
    }
    ::close(fds[1]);
    ChildResult result;
    for (;;) {
        quint32 size = 0;
        if (!readAll(fds[0], reinterpret_cast<char *>(&size), sizeof size))
            break;
        QByteArray record(int(size), Qt::Uninitialized);
        if (!readAll(fds[0], record.data(), size))
            break;
        QDataStream in(record);
        quint8 tag = 0;
        QByteArray payload;
        in >> tag >> payload;
        switch (tag) {
        case TagBox: {
            QDataStream b(payload);
            Box box;
            qint32 icon = 0, buttons = 0;
            b >> box.title >> box.text >> icon >> buttons >> box.isInput;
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
        default:
            break;
        }
    }
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (WIFEXITED(status))
        result.exitCode = WEXITSTATUS(status);
    if (!result.failures.isEmpty())
        ADD_FAILURE() << "in the child process:\n" << result.failures.toStdString();
    return result;
}

} // namespace txtest
