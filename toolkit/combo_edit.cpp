#include "combo_edit.h"

#include <QLineEdit>
#include <QSignalBlocker>

ComboEdit::ComboEdit(QWidget* parent)
    : QComboBox(parent)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);
    setMaxVisibleItems(8);
    connect(lineEdit(), &QLineEdit::textEdited, this, &ComboEdit::typed);
    connect(this, &QComboBox::activated, this, &ComboEdit::picked);
}

void ComboEdit::setText(const QString& text)
{
    const QSignalBlocker blocker(this);
    setEditText(text);
}

void ComboEdit::clearAll()
{
    const QSignalBlocker blocker(this);
    clear();
    setEditText(QString());
}

void ComboEdit::addEntry(const QString& entry)
{
    addEntries({entry});
}

void ComboEdit::addEntries(const QStringList& entries)
{
    const QSignalBlocker blocker(this);
    const int current = currentIndex();
    const QString text = currentText();
    addItems(entries);
    if (currentIndex() != current) {
        setCurrentIndex(current);
        setEditText(text);
    }
}

void ComboEdit::typed(const QString& text)
{
    // Typed text is the user's own: no entry is current, even one it spells,
    // so that typing never acts as a pick.
    if (currentIndex() != -1) {
        const QSignalBlocker blocker(this);
        const int cursor = lineEdit()->cursorPosition();
        setCurrentIndex(-1);
        setEditText(text);
        lineEdit()->setCursorPosition(cursor);
    }
    emit changed();
}

void ComboEdit::picked(int index)
{
    emit changed();
    if (index >= 0 && index == currentIndex())
        setText(itemText(index));
}
