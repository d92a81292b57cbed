#include "ui/drive_lists.h"

#include "ui/kit.h"
#include "vb.h"

#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QVBoxLayout>

DirListBox::DirListBox(QWidget *parent) : QWidget(parent)
{
    entries = new QListWidget(this);
    entries->setObjectName(QStringLiteral("Dir1_list"));
    // The folder's line shows chosen with the focus and without.
    kit::markFocusRoundTheLines(entries);
    // A folder's name wider than the list loses its middle, as a long path does in the labels
    // beside it; the whole path is in the line's tooltip. Scrolling sideways would carry the
    // folders above out of sight with it.
    entries->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    entries->setTextElideMode(Qt::ElideMiddle);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(entries);
    connect(entries, &QListWidget::itemActivated, this,
            [this](QListWidgetItem *item) { setPath(item->data(Qt::UserRole).toString()); });
}

void DirListBox::setPath(const QString &path)
{
    const QString clean = QDir::cleanPath(QDir(path).absolutePath());
    entries->clear();
    // The folders above, each indented one step more, then the folders inside.
    QStringList chain;
    for (QDir d(clean);;) {
        chain.prepend(d.absolutePath());
        if (d.isRoot() || !d.cdUp())
            break;
    }
    int depth = 0;
    for (const QString &folder : chain) {
        const QString name = QDir(folder).isRoot() ? folder : QFileInfo(folder).fileName();
        auto *item = new QListWidgetItem(QString(depth * 2, QLatin1Char(' ')) + name, entries);
        item->setData(Qt::UserRole, folder);
        item->setToolTip(folder);
        ++depth;
    }
    entries->setCurrentRow(entries->count() - 1);
    const QStringList inside =
        QDir(clean).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QString &sub : inside) {
        auto *item = new QListWidgetItem(QString(depth * 2, QLatin1Char(' ')) + sub, entries);
        item->setData(Qt::UserRole, QDir(clean).filePath(sub));
        item->setToolTip(QDir(clean).filePath(sub));
    }
    const bool changed = clean != current;
    current = clean;
    if (changed)
        emit Change();
}

DriveListBox::DriveListBox(const QList<Diskette> &diskettes, QWidget *parent) : QComboBox(parent)
{
    addItem(QDir::rootPath());
    for (const Diskette &d : diskettes)
        addItem(d.drive + QStringLiteral("  (") + d.folder + QStringLiteral(")"));
    kit::markDropDownFocus(this);
}

QString DriveListBox::drive() const
{
    return vb::UCase(vb::Left(currentText(), 2));
}

int DriveListBox::indexOfDrive(const QString &drive) const
{
    for (int i = 0; i < count(); ++i)
        if (vb::UCase(vb::Left(itemText(i), 2)) == vb::UCase(drive))
            return i;
    return 0;
}
