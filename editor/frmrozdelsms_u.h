#pragma once
// The split dialog: cuts the message into pieces of a chosen length, each on
// its own line followed by an empty line.

#include <QDialog>

class BitButton;
class QGroupBox;
class QLabel;
class SpinEdit;

class Tfrmrozdel : public QDialog {
    Q_OBJECT
public:
    explicit Tfrmrozdel(QWidget* parent = nullptr);

    QGroupBox* GroupBox1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* lbldlzkasms = nullptr;
    QGroupBox* GroupBox2 = nullptr;
    QLabel* Label2 = nullptr;
    SpinEdit* Sperozdel = nullptr;
    QLabel* Label3 = nullptr;
    BitButton* BitBtn2 = nullptr;
    BitButton* BitBtn1 = nullptr;

    // Runs once each time the dialog is shown.
    void FormActivate();
    void BitBtn2Click();
    void BitBtn1Click();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

extern Tfrmrozdel* frmrozdel;
