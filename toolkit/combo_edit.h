#pragma once
// Editable combo box with a drop-down list. changed() comes only from the user:
// typing (which leaves no entry current), or picking an entry (by mouse or
// arrow keys). A typed text stays typed, whatever entry it spells, also when
// the editing ends with Enter or leaving the field. Text and entries set
// from code raise nothing. After a pick the field shows the picked entry, even
// when a handler of the pick emptied it.

#include <QComboBox>

class QStringListModel;

class ComboEdit : public QComboBox {
    Q_OBJECT
public:
    explicit ComboEdit(QWidget* parent = nullptr);

    QString text() const { return currentText(); }
    void setText(const QString& text);
    // Empties the text and the entries.
    void clearAll();
    // Adds an entry at the end; the text and the current entry stay.
    void addEntry(const QString& entry);
    // Adds the entries at the end in one insertion, as addEntry each would.
    void addEntries(const QStringList& entries);

signals:
    void changed();

private:
    void typed();
    void picked(int index);
    // Makes no entry current, keeping the text and the cursor.
    void unpick();

    QStringListModel* entries_;
    bool finishingEdit_ = false;
};
