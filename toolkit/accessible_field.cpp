/*
 * Answers a screen reader's questions about a one-line field by asking the QLineEdit in field_
 * anew each time, so no copy of its text, caret or selection can go stale. Role, name and other
 * general answers come from QAccessibleWidget for the owner, which is the field itself or the spin
 * box around it. Methods that hand out text first ask readable(). SpinAccessible reuses all this
 * and adds a value interface, read through the owner's properties.
 */
#include "accessible_field.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QValidator>

int readableOffset(int offset, int count, QAccessible::TextBoundaryType boundary)
{
    // Only words and sentences step back: in "one two" (count 7) offset 7 becomes 6, inside "two".
    // Other boundaries keep 7, and an empty text keeps 0.
    const bool item =
        boundary == QAccessible::WordBoundary || boundary == QAccessible::SentenceBoundary;
    return item && offset == count && count > 0 ? offset - 1 : offset;
}

FieldAccessible::FieldAccessible(QLineEdit* field)
    : FieldAccessible(field, field, QAccessible::EditableText)
{
    // Objects connected to these signals are reported as controlled by the field. A spin box goes
    // straight to the other constructor and registers neither.
    addControllingSignal(QStringLiteral("textChanged(const QString&)"));
    addControllingSignal(QStringLiteral("returnPressed()"));
}

// The field is only pointed to, not owned, and must live as long as this interface is asked about
// it.
FieldAccessible::FieldAccessible(QWidget* owner, QLineEdit* field, QAccessible::Role role)
    : QAccessibleWidget(owner, role)
    , field_(field)
{}

bool FieldAccessible::readable() const
{
    return field()->echoMode() == QLineEdit::Normal;
}

void* FieldAccessible::interface_cast(QAccessible::InterfaceType type)
{
    // The result is a bare void*, so the cast must pick the right base first: each interface lies
    // at its own address within the object.
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    if (type == QAccessible::EditableTextInterface)
        return static_cast<QAccessibleEditableTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QString FieldAccessible::text(QAccessible::Text kind) const
{
    QString text;
    if (kind == QAccessible::Value) {
        // A starred field gives one star for each character, "abc" as "***"; with NoEcho nothing
        // is filled in here.
        if (readable())
            text = field()->text();
        else if (field()->echoMode() != QLineEdit::NoEcho)
            text = QString(field()->text().size(), u'*');
    }
    if (text.isEmpty())
        text = QAccessibleWidget::text(kind);
    // The placeholder serves as description only when the base class has none to give.
    if (text.isEmpty() && kind == QAccessible::Description)
        text = field()->placeholderText();
    return text;
}

void FieldAccessible::setText(QAccessible::Text kind, const QString& text)
{
    if (kind != QAccessible::Value) {
        QAccessibleWidget::setText(kind, text);
        return;
    }
    QString newText = text;
    int position = 0;
    // An intermediate input is refused as well as an invalid one. The validator may rewrite
    // newText, so that is what gets set, not the caller's text.
    if (field()->validator() &&
        field()->validator()->validate(newText, position) != QValidator::Acceptable)
        return;
    field()->setText(newText);
}

QAccessible::State FieldAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.editable = !field()->isReadOnly();
    state.readOnly = field()->isReadOnly();
    state.passwordEdit = !readable();
    state.selectableText = true;
    return state;
}

QString FieldAccessible::text(int startOffset, int endOffset) const
{
    if (startOffset > endOffset || !readable())
        return {};
    return field()->text().mid(startOffset, endOffset - startOffset);
}

QString FieldAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundary,
                                      int* startOffset, int* endOffset) const
{
    *startOffset = *endOffset = -1;
    if (!readable())
        return {};
    // An offset of -2 means the caret. It is resolved before readableOffset, so that a caret at
    // the very end steps back too.
    if (offset == -2)
        offset = cursorPosition();
    return QAccessibleTextInterface::textAtOffset(
        readableOffset(offset, characterCount(), boundary), boundary, startOffset, endOffset);
}

QString FieldAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary,
                                          int* startOffset, int* endOffset) const
{
    *startOffset = *endOffset = -1;
    if (!readable())
        return {};
    if (offset == -2)
        offset = cursorPosition();
    // The offset goes on unchanged even at the end of the text; only textAtOffset steps back.
    return QAccessibleTextInterface::textBeforeOffset(offset, boundary, startOffset, endOffset);
}

QString FieldAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundary,
                                         int* startOffset, int* endOffset) const
{
    *startOffset = *endOffset = -1;
    if (!readable())
        return {};
    if (offset == -2)
        offset = cursorPosition();
    return QAccessibleTextInterface::textAfterOffset(offset, boundary, startOffset, endOffset);
}

int FieldAccessible::characterCount() const
{
    return int(field()->text().size());
}

int FieldAccessible::cursorPosition() const
{
    return field()->cursorPosition();
}

void FieldAccessible::setCursorPosition(int position)
{
    field()->setCursorPosition(position);
}

void FieldAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const
{
    *startOffset = *endOffset = 0;
    // A line edit has at most one selection, so index 0 is the only one; otherwise both offsets
    // stay 0.
    if (selectionIndex != 0 || !field()->hasSelectedText())
        return;
    *startOffset = field()->selectionStart();
    *endOffset = field()->selectionEnd();
}

int FieldAccessible::selectionCount() const
{
    return field()->hasSelectedText() ? 1 : 0;
}

void FieldAccessible::addSelection(int startOffset, int endOffset)
{
    // With room for one selection, adding replaces the present one.
    setSelection(0, startOffset, endOffset);
}

void FieldAccessible::removeSelection(int selectionIndex)
{
    if (selectionIndex == 0)
        field()->deselect();
}

void FieldAccessible::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    // QLineEdit wants a length, not an end: 2 and 5 select three characters.
    if (selectionIndex == 0)
        field()->setSelection(startOffset, endOffset - startOffset);
}

QRect FieldAccessible::characterRect(int offset) const
{
    // Measured from the text's left edge as the field lays it out unscrolled:
    // close enough for a magnifier to follow, which is what asks for it.
    const QString text = field()->text();
    // The caret's place after the last character has no character, hence no rectangle.
    if (offset < 0 || offset >= text.size())
        return {};
    const QFontMetrics metrics = field()->fontMetrics();
    const QRect inside = field()->contentsRect().marginsRemoved(field()->textMargins());
    const int left = inside.left() + 2 + metrics.horizontalAdvance(text.left(offset));
    const QRect rect(left, inside.top() + (inside.height() - metrics.height()) / 2,
                     metrics.horizontalAdvance(text.at(offset)), metrics.height());
    // Accessibility works in screen coordinates, while the sum above is in the field's own.
    return QRect(field()->mapToGlobal(rect.topLeft()), rect.size());
}

int FieldAccessible::offsetAtPoint(const QPoint& point) const
{
    return field()->cursorPositionAt(field()->mapFromGlobal(point));
}

void FieldAccessible::scrollToSubstring(int startIndex, int endIndex)
{
    // The end comes first and the start last, so the caret rests at the start and that is surely
    // in view.
    field()->setCursorPosition(endIndex);
    field()->setCursorPosition(startIndex);
}

QString FieldAccessible::attributes(int offset, int* startOffset, int* endOffset) const
{
    *startOffset = 0;
    Q_UNUSED(offset);
    *endOffset = characterCount();
    // The whole text is one run without attributes, whatever the offset.
    return {};
}

void FieldAccessible::deleteText(int startOffset, int endOffset)
{
    // The end is exclusive: 1 and 3 turn "abcdef" into "adef". Setting the whole text also moves
    // the caret to the end and clears the undo history, as in the two edits below.
    field()->setText(field()->text().remove(startOffset, endOffset - startOffset));
}

void FieldAccessible::insertText(int offset, const QString& text)
{
    field()->setText(field()->text().insert(offset, text));
}

void FieldAccessible::replaceText(int startOffset, int endOffset, const QString& text)
{
    field()->setText(field()->text().replace(startOffset, endOffset - startOffset, text));
}

SpinAccessible::SpinAccessible(QWidget* spin, QLineEdit* field)
    : FieldAccessible(spin, field, QAccessible::SpinBox)
{}

void* SpinAccessible::interface_cast(QAccessible::InterfaceType type)
{
    // Only the value interface is new; the text ones are left to the base class.
    if (type == QAccessible::ValueInterface)
        return static_cast<QAccessibleValueInterface*>(this);
    return FieldAccessible::interface_cast(type);
}

QVariant SpinAccessible::currentValue() const
{
    return widget()->property("value");
}

void SpinAccessible::setCurrentValue(const QVariant& value)
{
    // The spin widget must declare this property, or Qt merely stores a dynamic one of that name.
    widget()->setProperty("value", value);
}

QVariant SpinAccessible::maximumValue() const
{
    return widget()->property("maximum");
}

QVariant SpinAccessible::minimumValue() const
{
    return widget()->property("minimum");
}

QVariant SpinAccessible::minimumStepSize() const
{
    // Fixed, unlike the bounds, which are read from the widget.
    return 1;
}
