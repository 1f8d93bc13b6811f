#pragma once
// The page dialog: adds a page to the page list or edits the selected one.

#include <QDialog>

class BitButton;
class Panel;
class SpinEdit;
class QLabel;
class QLineEdit;

class Tfrmaddurl : public QDialog {
    Q_OBJECT
public:
    explicit Tfrmaddurl(QWidget* parent = nullptr);

    Panel* Panel1 = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* editurl = nullptr;
    Panel* Panel2 = nullptr;
    QLabel* Label2 = nullptr;
    SpinEdit* spedlzkasms = nullptr;
    BitButton* bitbtnOK = nullptr;
    BitButton* bitbtnStorno = nullptr;

    // Runs each time the dialog is shown.
    void FormActivate();
    void bitbtnOKClick();

protected:
    void showEvent(QShowEvent* event) override;
};

extern Tfrmaddurl* frmaddurl;
