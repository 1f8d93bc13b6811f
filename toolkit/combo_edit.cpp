#include "combo_edit.h"

#include <QLineEdit>
#include <QSignalBlocker>
#include <QStringListModel>

ComboEdit::ComboEdit(QWidget* parent)
    : QComboBox(parent)
    , entries_(new QStringListModel(this))
{
    // Entries as a list of strings: a list of thousands of names goes in at
    // once, where the default model makes an item object for each.
    setModel(entries_);
    // Qt makes an entry that the typed text spells current when the field's
    // editing finishes (Enter, or the focus leaving), and reports it as
    // activated. Typed text is no pick, so those reports are told apart: the
    // flag is raised by a connection made before the box's own.
    auto* field = new QLineEdit(this);
    connect(field, &QLineEdit::editingFinished, this, [this] { finishingEdit_ = true; });
    setLineEdit(field);
    connect(field, &QLineEdit::editingFinished, this, [this] { finishingEdit_ = false; });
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
    if (entries.isEmpty())
        return;
    const QSignalBlocker blocker(this);
    const int current = currentIndex();
    const QString text = currentText();
    // A new list resets the box: it empties the text and makes the first
    // entry current, both put back below.
    if (count() == 0)
        entries_->setStringList(entries);
    else
        addItems(entries);
    if (currentIndex() != current || currentText() != text) {
        setCurrentIndex(current);
        setEditText(text);
    }
}

void ComboEdit::typed()
{
    // Typed text is the user's own: no entry is current, even one it spells,
    // so that typing never acts as a pick.
    unpick();
    emit changed();
}

void ComboEdit::unpick()
{
    if (currentIndex() == -1)
        return;
    const QSignalBlocker blocker(this);
    const QString text = lineEdit()->text();
    const int cursor = lineEdit()->cursorPosition();
    setCurrentIndex(-1);
    setEditText(text);
    lineEdit()->setCursorPosition(cursor);
}

void ComboEdit::picked(int index)
{
    if (finishingEdit_) {
        unpick();
        return;
    }
    emit changed();
    if (index >= 0 && index == currentIndex())
        setText(itemText(index));
}
