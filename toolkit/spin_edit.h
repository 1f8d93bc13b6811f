#pragma once
// Integer edit field with up and down buttons. Its value is its text read as
// an integer; typed values apply at once, unclamped, and are clamped only when
// the field is left. Equal bounds mean no bounds; a minimum above the maximum
// is kept as given. Only the Up and Down keys and the two buttons step it: the
// mouse wheel and PageUp/PageDown do not, so scrolling near it changes nothing.

#include <QAbstractSpinBox>

class SpinEdit : public QAbstractSpinBox {
    Q_OBJECT
    // Read by Qt's accessibility for the field's value interface; equal
    // bounds, which bound nothing, read as the whole range of int.
    Q_PROPERTY(int value READ value WRITE setValue)
    Q_PROPERTY(int minimum READ accessibleMinimum)
    Q_PROPERTY(int maximum READ accessibleMaximum)
public:
    explicit SpinEdit(QWidget* parent = nullptr);

    int minValue() const { return min_; }
    int maxValue() const { return max_; }
    void setMinValue(int value) { min_ = value; }
    void setMaxValue(int value) { max_ = value; }

    // The text as an integer, or the minimum when it is none.
    int value() const;
    // Clamps, and raises changed() only when the text changes.
    void setValue(int value);
    QString textValue() const;
    // Sets the text as it stands, unclamped, as typing would.
    void setTextValue(const QString& text);

    // 0: no cap on typed characters.
    void setMaxInputLength(int length);

    int clamped(int value) const;
    int accessibleMinimum() const;
    int accessibleMaximum() const;

    void stepBy(int steps) override;
    QValidator::State validate(QString& input, int& pos) const override;

signals:
    // After every change of the text, typed or set.
    void changed();

protected:
    StepEnabled stepEnabled() const override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    int min_ = 0;
    int max_ = 0;
};
