#pragma once
// Single-line edit field that raises clicked() when the mouse clicks in it,
// and takes only what the code page can hold: other characters, typed or
// pasted, become '?'. Enter and Esc are left to the window as dialog keys.

#include <QLineEdit>
#include <QValidator>

// Replaces the characters the code page cannot hold with '?'.
class CodePageValidator : public QValidator {
    Q_OBJECT
public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override;
};

class Edit : public QLineEdit {
    Q_OBJECT
public:
    explicit Edit(QWidget* parent = nullptr);

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool pressedInside_ = false;
};
