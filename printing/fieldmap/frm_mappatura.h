#pragma once

#include "ui/task_window.h"

#include <QImage>

#include <array>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace fieldmap {

// The field correspondence window: the forms to print, the printer, the compilation
// specifications, and the print run. It opens no database.
class FrmMappatura : public TaskWindow
{
    Q_OBJECT
public:
    explicit FrmMappatura(QWidget *parent = nullptr);

    void Form_Load();

    QCheckBox *Check1(int i) const { return check1.at(std::size_t(i)); }
    QPushButton *CmdTutti() const { return cmdTutti; }
    QLabel *Label1() const { return label1; }
    QLabel *Label7() const { return label7; }
    QGroupBox *Frame2() const { return frame2; }
    QGroupBox *Frame6() const { return frame6; }
    const std::array<QImage, 10> &images() const { return image1; }

    void CmdTutti_Click();
    void Command1_Click(); // "Stampa mappatura"
    void Command3_Click(); // "Seleziona Stampante"
    void Command4_Click(); // "Monografia 770/2007"

protected:
    // The window stays open while a run prints.
    bool queryUnload() override { return !running; }

private:
    void showPrinter();

    std::array<QCheckBox *, 5> check1{};
    QPushButton *cmdTutti = nullptr;
    QLabel *label1 = nullptr;
    QLabel *label7 = nullptr;
    QGroupBox *frame1 = nullptr;
    QGroupBox *frame2 = nullptr;
    QGroupBox *frame6 = nullptr;
    QGroupBox *frame3 = nullptr; // the buttons
    QGroupBox *frame4 = nullptr; // the boxes and their toggle
    bool running = false;
    std::array<QImage, 10> image1;
};

} // namespace fieldmap
