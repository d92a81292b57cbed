#pragma once

// The drive and folder lists of the windows that choose a folder for telematic files. Linux has
// one tree of folders: the drive list offers its root and the diskette drives that a setting maps
// to a folder; the folder list shows the chosen folder, the folders above it and those inside it.

#include <QComboBox>
#include <QString>
#include <QStringList>
#include <QWidget>

class QListWidget;

// The folder list: the folder, the folders above it and the folders inside it; a double click
// opens a folder. Change is signalled whenever the folder changes.
class DirListBox : public QWidget
{
    Q_OBJECT
public:
    explicit DirListBox(QWidget *parent = nullptr);
    QString path() const { return current; }
    void setPath(const QString &path);
    QListWidget *list() const { return entries; }
signals:
    void Change();

private:
    QListWidget *entries;
    QString current;
};

// The drive list: line 0 the root of the tree, then one line per mapped diskette drive, shown as
// "A:  (folder)".
class DriveListBox : public QComboBox
{
    Q_OBJECT
public:
    struct Diskette
    {
        QString drive;  // "A:" or "B:"
        QString folder; // the folder the drive is mapped to
    };

    explicit DriveListBox(const QList<Diskette> &diskettes, QWidget *parent = nullptr);

    // The drive of the current line in upper case: "A:", "B:", or the root's first two characters.
    QString drive() const;
    // The line of a diskette drive ("A:" or "B:"); 0, the root, when the list does not offer it.
    int indexOfDrive(const QString &drive) const;
};
