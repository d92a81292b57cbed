#pragma once

// txfeedin's one window: the check-list of the seven import steps, the button that runs them and
// the way back to the hub.

#include "full_import.h"

#include "ui/task_window.h"

#include <QColor>
#include <array>

class QGroupBox;
class QLabel;
class QFrame;
class QPushButton;

class ACQUISIZ : public TaskWindow, private payroll::ImportListener
{
    Q_OBJECT
public:
    explicit ACQUISIZ(QWidget *parent = nullptr);

    // The load: captions, the common start-up, the check-list, the year database.
    void Form_Load();

    void cmdconferma_Click();
    void cmduscita_Click(int index);

    void APRITAB();
    void CHIUDITAB();
    void IMPOSTAFRAME();

    // The status label of step row `row` (0 to 6): Label2(row + 8).
    QLabel *statusLabel(int row) const { return Label2[row + 8]; }

    static const QColor RED;
    static const QColor GREEN;

protected:
    void closeTables() override;

private:
    void stepStarted(int step) override;
    void stepFinished(int step, payroll::StepStatus status) override;
    void setStatus(int row, const QString &text, const QColor &colour);

    QGroupBox *FrmACQUISIZIONE;
    std::array<QLabel *, 3> Label1{};
    std::array<QLabel *, 15> Label2{};
    QLabel *Label3;
    std::array<QFrame *, 2> Shape1{};
    QPushButton *cmduscita_1;
    QPushButton *cmdconferma;
};
