#pragma once

#include <QMainWindow>
#include <QString>

class QLabel;

// What every task program's window shares: its caption, fixed size and place on the screen, the
// two panels of the status bar, and the close-down that hands the workstation back to txhub.
class TaskWindow : public QMainWindow
{
    Q_OBJECT
public:
    // The caption is the suite's title followed by the program's own.
    explicit TaskWindow(const QString &title, QWidget *parent = nullptr);

    // The common load: the start-up of the shared library (it may end the program), then the
    // fixed size of the task windows, centred; panel 1 shows the release from the command line.
    void commonStartUp();

    // Fixed size in twips, as the windows were designed.
    void setSizeTwips(int width, int height);
    void centre();

    QLabel *panel1() const { return statusPanel1; }
    QLabel *panel2() const { return statusPanel2; }

    // The release label the hub passed on the command line.
    static QString releaseLabel();

    static int twipsToPixelsX(int twips);
    static int twipsToPixelsY(int twips);

    static constexpr int TASK_WIDTH = 12120;
    static constexpr int TASK_HEIGHT = 9120;

protected:
    // The program's own close of its tables, before the database is closed.
    virtual void closeTables() {}
    // False keeps the window open (the program asked and the user chose to stay).
    virtual bool queryUnload() { return true; }

    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QLabel *statusPanel1;
    QLabel *statusPanel2;
};

// The question every window asks before leaving a record with unsaved changes; the answer is
// vbYes (store), vbNo (discard) or vbCancel (stay).
int askToSaveChanges(const QString &caption);

// The return path: closes the database, brings txhub to the front or starts it, and ends the
// program. Errors on the way are ignored: the workstation must always get its hub back.
[[noreturn]] void returnToHub();
