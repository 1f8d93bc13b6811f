#pragma once
// The address book: its entries (a name and a number per row, always at
// least one row), the rows marked for a send, and the file they come from
// and go to. The address book view shows and edits it; the name picker, the
// send dialog and its completion read it.
//
// Changes are kept until they are confirmed, which saves them, or reverted,
// which reads the file again. Which edits count as changes is the view's
// word (setChanged), as a typed edit, a deletion asked for and an import do
// while a row added empty does not.

#include "phonebook/address_book_format.h"
#include "toolkit/text_table_model.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class AddressBookModel : public TextTableModel {
    Q_OBJECT
public:
    enum Column { NameColumn, NumberColumn };

    explicit AddressBookModel(QObject* parent = nullptr);

    // beforeWrite runs before each save (it makes the file's folder).
    void setFile(const QString& path, std::function<void()> beforeWrite = {});
    QString filePath() const { return filePath_; }

    // The file's entries in place of all rows; a missing file, or one of no
    // entries, changes nothing. False when no file is there. Throws Error when
    // the read failed, after taking what it read.
    bool load();
    // Throws Error when the file could not be written; it is then unchanged.
    void save() const;

    QList<addressbook::Entry> entries() const;
    addressbook::Entry entry(int row) const;
    QStringList names() const;
    QString number(int row) const;
    // The marked rows' entries, in their order.
    QList<addressbook::Entry> markedEntries() const;

    // Rows of an import after the entries, as one change: a book of one
    // empty row is an empty book, which the rows replace. Revert takes back
    // every import since the last confirmation.
    void appendImported(const QList<addressbook::Entry>& rows);
    // An empty row after the others; gives its row.
    int addEntry();
    // The rows below move up one place; the only row is emptied instead.
    void removeEntry(int row);

    bool isChanged() const { return changed_; }
    void setChanged(bool changed);
    // The changes are the book now: saved, and no longer to be reverted.
    // Throws Error when the save failed; the changes are kept then.
    void confirm();
    // Changes undone: imports taken back, then the file read again (typed
    // changes stay when there is no file). Throws Error as load does.
    void revert();

signals:
    void changedSwitched(bool changed);

private:
    void showEntries(const QList<addressbook::Entry>& entries);
    void setEntryTexts(int firstRow, const QList<addressbook::Entry>& entries);

    QString filePath_;
    std::function<void()> beforeWrite_;
    bool changed_ = false;
    // The entries before the first unconfirmed import, for a revert that has
    // no file to read them back from.
    std::optional<QList<addressbook::Entry>> beforeImport_;
};
