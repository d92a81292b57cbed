#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace platform {

// The help of the suite. Its pages are HTML files of our own in the programs folder: the help
// "H" is the folder H holding its pages, the first of them "contenuti.html". The older help
// format of the Windows version has no viewer here.
class HelpViewer
{
public:
    virtual ~HelpViewer() = default;
    // Shows a topic (a page of the help folder) in the help window, owned by the given window.
    virtual void displayTopic(QWidget *owner, const QString &helpFolder, const QString &topic) = 0;
    // The help topics window of a help file of the older format.
    virtual void showFinder(QWidget *owner, const QString &helpFile) = 0;
};

HelpViewer &helpViewer();
void setHelpViewer(HelpViewer *viewer);

// A viewer for tests: keeps what it was asked to show, as "topic <folder> <topic>" and
// "finder <file>".
class RecordingHelpViewer : public HelpViewer
{
public:
    QStringList shown;
    void displayTopic(QWidget *, const QString &helpFolder, const QString &topic) override
    {
        shown << QStringLiteral("topic ") + helpFolder + QLatin1Char(' ') + topic;
    }
    void showFinder(QWidget *, const QString &helpFile) override
    {
        shown << QStringLiteral("finder ") + helpFile;
    }
};

} // namespace platform
