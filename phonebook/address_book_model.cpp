/*
 * Keeps a two-column table of names and numbers in step with a file, and can undo edits not yet
 * confirmed. Loading reads bytes, parses them to entries and writes these into the rows; saving
 * runs the same path backwards. The rows themselves are the only store of entries, so each query
 * builds its result from the cell texts. A changed flag and a snapshot taken at the first import
 * decide what a revert has to restore.
 */
#include "address_book_model.h"

#include "phonebook/address_book_io.h"
#include "toolkit/error.h"

#include <utility>

AddressBookModel::AddressBookModel(QObject* parent)
    : TextTableModel(2, parent)
{
    setHeaderData(NameColumn, Qt::Horizontal, QStringLiteral("Meno "));
    setHeaderData(NumberColumn, Qt::Horizontal, QStringLiteral("Telefon "));
}

void AddressBookModel::setFile(const QString& path, std::function<void()> beforeWrite)
{
    filePath_ = path;
    beforeWrite_ = std::move(beforeWrite);
}

bool AddressBookModel::load()
{
    // The path must have been set by setFile before this runs.
    const addressbook::FileContents file = addressbook::readFile(filePath_);
    if (!file.found)
        return false;
    // A read that failed part-way still leaves what it read in the rows.
    const QList<addressbook::Entry> entries = addressbook::parse(file.bytes, file.error.isEmpty());
    if (!entries.isEmpty())
        showEntries(entries);
    // Thrown only after the rows are filled, so the caller gets the error and the partial entries
    // stay visible.
    if (!file.error.isEmpty())
        throw Error(file.error);
    return true;
}

void AddressBookModel::save() const
{
    // Calling an empty std::function throws, and setFile leaves this one empty by default.
    if (beforeWrite_)
        beforeWrite_();
    addressbook::writeFile(filePath_, addressbook::format(entries()));
}

void AddressBookModel::showEntries(const QList<addressbook::Entry>& entries)
{
    // The first pair shrinks the book to one row, each further one adds a
    // row: the rows left over from before are gone.
    setRows(1);
    setRows(int(entries.size()));
    setEntryTexts(0, entries);
}

// Overwrites texts from firstRow on; the callers see to it that the rows exist first.
void AddressBookModel::setEntryTexts(int firstRow, const QList<addressbook::Entry>& entries)
{
    QStringList names;
    QStringList numbers;
    names.reserve(entries.size());
    numbers.reserve(entries.size());
    for (const addressbook::Entry& entry : entries) {
        names.append(entry.name);
        numbers.append(entry.number);
    }
    setColumnTexts(NameColumn, firstRow, names);
    setColumnTexts(NumberColumn, firstRow, numbers);
}

QList<addressbook::Entry> AddressBookModel::entries() const
{
    QList<addressbook::Entry> entries;
    const int rows = rowCount();
    entries.reserve(rows);
    for (int row = 0; row < rows; ++row)
        entries.append(entry(row));
    return entries;
}

addressbook::Entry AddressBookModel::entry(int row) const
{
    return {text(row, NameColumn), text(row, NumberColumn)};
}

QStringList AddressBookModel::names() const
{
    QStringList names;
    const int rows = rowCount();
    names.reserve(rows);
    for (int row = 0; row < rows; ++row)
        names.append(text(row, NameColumn));
    return names;
}

QString AddressBookModel::number(int row) const
{
    return text(row, NumberColumn);
}

QList<addressbook::Entry> AddressBookModel::markedEntries() const
{
    QList<addressbook::Entry> marked;
    for (const int row : markedRows())
        marked.append(entry(row));
    return marked;
}

void AddressBookModel::appendImported(const QList<addressbook::Entry>& rows)
{
    if (rows.isEmpty())
        return;
    // Only the first import since the last confirm or revert takes the snapshot; a later one would
    // otherwise record rows already imported.
    if (!beforeImport_)
        beforeImport_ = entries();
    const int count = rowCount();
    const bool empty =
        count == 1 && text(0, NameColumn).isEmpty() && text(0, NumberColumn).isEmpty();
    // With 3 imported rows, a blank book gives first 0 and ends with 3 rows; a book of 5 gives
    // first 5 and ends with 8.
    const int first = empty ? 0 : count;
    setRows(first + int(rows.size()));
    setEntryTexts(first, rows);
    setChanged(true);
}

int AddressBookModel::addEntry()
{
    const int added = rowCount();
    setRows(added + 1);
    return added;
}

void AddressBookModel::removeEntry(int row)
{
    const int count = rowCount();
    if (row < 0 || row >= count)
        return;
    if (count == 1) {
        setText(0, NameColumn, QString());
        setText(0, NumberColumn, QString());
        return;
    }
    // Each row below moves up one place; the last row goes.
    QList<addressbook::Entry> below;
    // Removing row 1 of 4 copies rows 2 and 3 into rows 1 and 2, then cuts the count to 3. For the
    // last row nothing is copied.
    for (int moved = row + 1; moved < count; ++moved)
        below.append(entry(moved));
    setEntryTexts(row, below);
    setRows(count - 1);
}

void AddressBookModel::setChanged(bool changed)
{
    if (changed_ == changed)
        return;
    // Set before the signal, so a slot that asks isChanged() sees the new state.
    changed_ = changed;
    emit changedSwitched(changed);
}

void AddressBookModel::confirm()
{
    beforeImport_.reset();
    save();
    setChanged(false);
}

void AddressBookModel::revert()
{
    // Takes the snapshot and clears it in one step, so it is gone even if load() throws below.
    const std::optional<QList<addressbook::Entry>> beforeImport = std::exchange(beforeImport_, {});
    if (changed_) {
        // Imported rows go first: a missing or empty file replaces no rows,
        // and typed changes stay then.
        if (beforeImport)
            showEntries(*beforeImport);
        load();
    }
    setChanged(false);
}
