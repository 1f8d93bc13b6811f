#pragma once
// The split dialog.

#include <QDialog>

class Tfrmrozdel : public QDialog {
    Q_OBJECT
public:
    explicit Tfrmrozdel(QWidget* parent = nullptr);
};

extern Tfrmrozdel* frmrozdel;
