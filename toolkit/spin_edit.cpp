/*
 * The line edit's text is the only store of the value: value() parses it and setValue() writes it
 * back. Steps and setValue() go through clamped(), while typing and setTextValue() bypass it until
 * the focus leaves. Each text change reaches changed() through the line edit's own signal.
 */
#include "spin_edit.h"

#include "dialog_keys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWheelEvent>
#include <QLineEdit>
#include <QLocale>

#include <limits>
#include <optional>

SpinEdit::SpinEdit(QWidget* parent)
    : QAbstractSpinBox(parent)
{
    setKeyboardTracking(true);
    setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
    // The wheel neither steps the value nor takes the focus.
    setFocusPolicy(Qt::StrongFocus);
    // Set before the connection below, so this first text raises no changed().
    lineEdit()->setText(QStringLiteral("0"));
    connect(lineEdit(), &QLineEdit::textChanged, this, &SpinEdit::changed);
}

QString SpinEdit::textValue() const
{
    return lineEdit()->text();
}

namespace {

// An optional sign and decimal digits within the range of int.
std::optional<int> parseInteger(QStringView text)
{
    const QStringView digits = text.startsWith(u'+') || text.startsWith(u'-') ? text.mid(1) : text;
    // Ten digits hold 2147483647 and cannot overflow qlonglong. Leading zeros count, so
    // 00000000005 is refused.
    if (digits.isEmpty() || digits.size() > 10)
        return std::nullopt;
    for (QChar c : digits)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    // Negated in 64 bits, so -2147483648 passes the range test although 2147483648 fails it.
    const qlonglong value = digits.toLongLong() * (text.startsWith(u'-') ? -1 : 1);
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(value);
}

} // namespace

int SpinEdit::value() const
{
    return parseInteger(lineEdit()->text()).value_or(min_);
}

void SpinEdit::setTextValue(const QString& text)
{
    lineEdit()->setText(text);
}

int SpinEdit::clamped(int value) const
{
    if (min_ == max_)
        return value;
    if (value < min_)
        return min_;
    if (value > max_)
        return max_;
    return value;
}

int SpinEdit::accessibleMinimum() const
{
    return min_ == max_ ? std::numeric_limits<int>::min() : min_;
}

int SpinEdit::accessibleMaximum() const
{
    return min_ == max_ ? std::numeric_limits<int>::max() : max_;
}

void SpinEdit::setValue(int value)
{
    const QString text = QString::number(clamped(value));
    // Compares texts, not numbers: setValue(7) over 007 rewrites it as 7 and raises changed().
    if (text != lineEdit()->text())
        lineEdit()->setText(text);
}

void SpinEdit::setMaxInputLength(int length)
{
    lineEdit()->setMaxLength(length > 0 ? length : 32767);
}

void SpinEdit::stepBy(int steps)
{
    // Text that is no integer counts from the minimum: with bounds 1 to 10, an empty field stepped
    // by 1 shows 2.
    setValue(value() + steps);
}

QValidator::State SpinEdit::validate(QString&, int&) const
{
    return QValidator::Acceptable; // keys are filtered as they are typed
}

QAbstractSpinBox::StepEnabled SpinEdit::stepEnabled() const
{
    return StepUpEnabled | StepDownEnabled;
}

void SpinEdit::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (dialogkeys::isDialogKey(key)) {
        event->accept();
        if (!dialogkeys::offer(this, key) && key != Qt::Key_Escape)
            QApplication::beep();
        return;
    }
    if (key == Qt::Key_PageUp || key == Qt::Key_PageDown) {
        event->accept();
        QApplication::beep();
        return;
    }
    const QString typed = event->text();
    const bool shortcut = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
    if (!typed.isEmpty() && typed.front().isPrint() && !shortcut) {
        const QChar c = typed.front();
        // The locale's decimal point can be typed although parseInteger() refuses it, so 1.5 reads
        // as the minimum.
        const bool accepted =
            c.isDigit() || c == u'+' || c == u'-' || QLocale().decimalPoint() == QString(c);
        if (!accepted) {
            event->accept();
            QApplication::beep();
            return;
        }
    }
    QAbstractSpinBox::keyPressEvent(event);
}

void SpinEdit::wheelEvent(QWheelEvent* event)
{
    // Left to the parent, as over a plain label.
    event->ignore();
}

void SpinEdit::focusOutEvent(QFocusEvent* event)
{
    QAbstractSpinBox::focusOutEvent(event);
    // With bounds 1 to 10, a typed 50 becomes 10 here. Text that is no integer reads as the
    // minimum, so with ordered bounds it stays as typed.
    const int current = value();
    if (clamped(current) != current)
        setValue(current);
}
