#pragma once

#include <QWidget>

class QLabel;
class QPushButton;
class QFrame;
class CompactionFiles;

// The compaction window of the launcher.
class COMPATTA : public QWidget
{
    Q_OBJECT
public:
    // The file work is the system's unless a test passes its own.
    explicit COMPATTA(QWidget *parent = nullptr, CompactionFiles *files = nullptr);

    // The load: folders, template and year database tested (the program ends when one is
    // missing), size and place, shown, captions set.
    void load();

    void CONTROLLINDIRIZZI();
    void IMPOSTAFRAME();

    void cmdconferma_Click();
    void cmduscita_Click();

    static const QString DESIGN_CAPTION;

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QFrame *Frmcompatta;
    QLabel *Label1_0, *Label1_1, *Label1_2, *Label3;
    QFrame *Shape1_1, *Line1;
    QPushButton *cmduscita_1, *cmdconferma;
    CompactionFiles *files;
};
