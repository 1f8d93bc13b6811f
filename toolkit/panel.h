#pragma once
// Panel with an outer and an inner bevel of one pixel each.

#include <QFrame>

class QPushButton;

class Panel : public QFrame {
    Q_OBJECT
public:
    enum class Bevel { None, Raised, Lowered };

    explicit Panel(QWidget* parent = nullptr, Bevel outer = Bevel::Raised,
                   Bevel inner = Bevel::None);

    void setBevels(Bevel outer, Bevel inner);
    void setColor(const QColor& color);

    // A view's buttons that Enter and Esc press while it is shown, if any.
    virtual QPushButton* defaultButton() const { return nullptr; }
    virtual QPushButton* cancelButton() const { return nullptr; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Bevel outer_;
    Bevel inner_;
};
