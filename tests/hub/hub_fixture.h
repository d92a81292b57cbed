#pragma once

#include "platform/help_viewer.h"
#include "platform/instance.h"
#include "platform/printer.h"
#include "platform/regional.h"
#include "tests/support/temp_archive.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QThread>
#include <gtest/gtest.h>
#include <unistd.h>

namespace hubtest {

// A recording printer that also writes every ended job's lines to a file, so a test can see what
// a child process printed before it ended.
class FilePrinter : public platform::RecordingPrinter
{
public:
    QString file;
    void endDoc() override
    {
        const bool holds = !current().pages.isEmpty();
        const Job ended = current();
        RecordingPrinter::endDoc();
        if (!holds || file.isEmpty())
            return;
        QFile out(file);
        if (out.open(QIODevice::Append)) {
            for (const Page &page : ended.pages)
                for (const Item &item : page.items)
                    out.write((QStringLiteral("%1|%2|%3|%4\n")
                                   .arg(item.fontName)
                                   .arg(item.fontSize)
                                   .arg(item.bold ? 1 : 0)
                                   .arg(item.text))
                                  .toUtf8());
            out.write("--end--\n");
        }
    }
};

// An office with the launcher's stand-ins in place: Italian settings on a 1024 x 768 screen, the
// recording printer and help viewer.
class HubTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Programs find one another by sockets in the temporary folder: a folder of this test's
        // own keeps the programs it starts apart from those of tests running beside it.
        savedTmp = qgetenv("TMPDIR");
        QDir().mkpath(office.root() + QStringLiteral("/tmp"));
        qputenv("TMPDIR", (office.root() + QStringLiteral("/tmp")).toUtf8());
        platform::setRegional(&regional);
        platform::setPrinter(&printer);
        platform::setHelpViewer(&help);
        printer.file = office.root() + QStringLiteral("/printed.txt");
    }
    void TearDown() override
    {
        platform::setRegional(nullptr);
        platform::setPrinter(nullptr);
        platform::setHelpViewer(nullptr);
        if (savedTmp.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", savedTmp);
    }

    // The socket by which a program of the given title is found, while this test's temporary
    // folder is in force.
    QString programSocket(const QString &title) const { return platform::programSocket(title); }

    // A stand-in for a program of the suite: a script that writes its name and arguments, one a
    // line, to <name>.args in the office.
    QString writeStandIn(const QString &name) const
    {
        const QString path = office.programs() + QLatin1Char('/') + name;
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            return {};
        f.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$0\" \"$@\" > \"%1.args.tmp\" && mv "
                               "\"%1.args.tmp\" \"%1.args\"\n")
                    .arg(office.root() + QLatin1Char('/') + name)
                    .toUtf8());
        f.close();
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser);
        return path;
    }
    // What the stand-in recorded, waiting for it a while: it runs apart from the test.
    QStringList standInArguments(const QString &name, int waitMs = 5000) const
    {
        const QString path = office.root() + QLatin1Char('/') + name + QStringLiteral(".args");
        for (int waited = 0; waited < waitMs && !QFile::exists(path); waited += 20)
            QThread::msleep(20);
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return {QStringLiteral("<not started>")};
        QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        return lines;
    }
    QStringList printedLines() const
    {
        QFile f(printer.file);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        return lines;
    }

    txtest::TempArchive office;
    QByteArray savedTmp;
    platform::FixedRegional regional;
    FilePrinter printer;
    platform::RecordingHelpViewer help;
};

} // namespace hubtest
