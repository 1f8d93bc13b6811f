#pragma once
// The info view: the program's name, what it is for, and where its makers can
// be reached. The main window uncovers it by narrowing the editor view.

#include "toolkit/handler_gate.h"
#include "toolkit/panel.h"

#include <QList>

class QPlainTextEdit;
class QPushButton;

class InfoView : public Panel {
    Q_OBJECT
public:
    InfoView(QWidget* window, const HandlerGate& gate);

    // The controls that take the focus, in their order.
    QList<QWidget*> tabOrder() const;
    // Shown: the focus on the description, so that keys never reach the
    // covered text area and a screen reader reads the view from its text.
    void enter();

signals:
    // "Ok": back to the editor view.
    void closeRequested();

private:
    QPlainTextEdit* description_ = nullptr;
    QPushButton* okButton_ = nullptr;
};
