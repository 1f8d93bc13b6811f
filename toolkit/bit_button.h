#pragma once
// Push button of the OK or Cancel kind, with the style's standard picture
// from its first showing on.
// An OK-kind button is its window's default button (Enter), a Cancel-kind
// button its cancel button (Esc). A focused button takes Enter itself.

#include <QPushButton>

class BitButton : public QPushButton {
    Q_OBJECT
public:
    enum class Kind { Custom, Ok, Cancel };

    BitButton(Kind kind, const QString& caption, QWidget* parent = nullptr);

    Kind kind() const { return kind_; }
    bool isCancel() const { return kind_ == Kind::Cancel; }

    // In a dialog: closes it with the result after the click handlers
    // connected so far have run.
    void closesDialogWith(int result);

protected:
    void focusOutEvent(QFocusEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    Kind kind_;
    bool pictured_ = false;
};
