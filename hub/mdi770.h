#pragma once

#include <QMainWindow>
#include <QPointer>

#include "compatta_window.h"

class QLabel;
class QAction;
class CompactionFiles;

// The launcher's main window: its menu starts the task programs, one at a time.
class MDI770 : public QMainWindow
{
    Q_OBJECT
public:
    explicit MDI770(QWidget *parent = nullptr);

    // The load sequence: captions and place, shown, the regional checks, the start-up and the
    // release step. Ends the program where a check or the start-up fails.
    void load();

    void IMPOSTAPOSIZIONIMDI();
    void CHIUDIFORMS();
    // The release step with its status-bar text; a database that cannot be opened or brought up
    // to date ends the program with a message.
    void releaseStep();

    // The menu item of the given name (its objectName).
    QAction *menuItem(const QString &name) const;
    QLabel *panel1() const { return StatusBar1_1; }
    QLabel *panel2() const { return StatusBar1_2; }
    QLabel *picture1() const { return Picture1; }
    COMPATTA *compactionWindow() const { return compatta; }
    // The file work the compaction window will use (tests).
    void setCompactionFiles(CompactionFiles *files) { compactionFiles = files; }

    static constexpr int HEIGHT = 9120;
    static constexpr int WIDTH = 12120;
    static constexpr int PICTURE1_HEIGHT = 7960;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildMenu();
    void showCompaction();
    void loadBackground(const QString &path);

    QLabel *Picture1;
    QLabel *Picture2;
    QLabel *StatusBar1_1;
    QLabel *StatusBar1_2;
    QPointer<COMPATTA> compatta;
    CompactionFiles *compactionFiles = nullptr;
};
