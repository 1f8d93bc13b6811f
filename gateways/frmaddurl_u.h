#pragma once
// The page dialog: adds a page or edits the selected one.

#include <QDialog>

class Tfrmaddurl : public QDialog {
    Q_OBJECT
public:
    explicit Tfrmaddurl(QWidget* parent = nullptr);
};

extern Tfrmaddurl* frmaddurl;
