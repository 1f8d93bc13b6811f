#pragma once
// What screen readers see of a one-line field (a QLineEdit, or a spin edit by
// the field inside it): Qt's own interfaces, with one fault mended.
// Qt 6.4 finds the word or sentence at the end of a text by walking on past
// the end, forever: a screen reader asking for the word at the caret after
// the last character froze the program. Here the end reads the item that
// ends there, as other toolkits do.

#include <QAccessibleWidget>

class QLineEdit;

// The offset whose item is read for offset: at the very end of a text of
// count characters, a word or sentence is the one before it.
int readableOffset(int offset, int count, QAccessible::TextBoundaryType boundary);

class FieldAccessible : public QAccessibleWidget,
                        public QAccessibleTextInterface,
                        public QAccessibleEditableTextInterface {
public:
    explicit FieldAccessible(QLineEdit* field);
    // The text of field, shown inside owner, which screen readers see.
    FieldAccessible(QWidget* owner, QLineEdit* field, QAccessible::Role role);

    void* interface_cast(QAccessible::InterfaceType type) override;
    QString text(QAccessible::Text kind) const override;
    void setText(QAccessible::Text kind, const QString& text) override;
    QAccessible::State state() const override;

    QString text(int startOffset, int endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                         int* endOffset) const override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                             int* endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                            int* endOffset) const override;
    int characterCount() const override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

    void deleteText(int startOffset, int endOffset) override;
    void insertText(int offset, const QString& text) override;
    void replaceText(int startOffset, int endOffset, const QString& text) override;

private:
    QLineEdit* field() const { return field_; }
    // What may be read: nothing of a hidden or starred text.
    bool readable() const;

    QLineEdit* field_;
};

// A spin box: its value and bounds as the widget's properties "value",
// "minimum" and "maximum" give them, its text that of its field.
class SpinAccessible : public FieldAccessible, public QAccessibleValueInterface {
public:
    SpinAccessible(QWidget* spin, QLineEdit* field);

    void* interface_cast(QAccessible::InterfaceType type) override;
    QVariant currentValue() const override;
    void setCurrentValue(const QVariant& value) override;
    QVariant maximumValue() const override;
    QVariant minimumValue() const override;
    QVariant minimumStepSize() const override;
};
