// The address book file: two lines per entry, name then number, moved between
// the file and the grid's entry rows.

#include "app/Zelvik_u.h"
#include "phonebook/address_book_format.h"
#include "phonebook/address_book_io.h"
#include "toolkit/error.h"
#include "toolkit/program_folder.h"
#include "toolkit/string_grid.h"

void TForm1::LoadAddressBook()
{
    const addressbook::FileContents file = addressbook::readFile(AddressBookPath);
    if (!file.found)
        return;
    // A read that failed part-way still leaves what it read in the rows.
    const QList<addressbook::Entry> entries = addressbook::parse(file.bytes, file.error.isEmpty());
    if (!entries.isEmpty()) {
        // The first pair shrinks the grid to one entry row, each further one
        // adds a row: the rows left over from before are gone.
        StringGrid1->setGridRowCount(2);
        StringGrid1->setGridRowCount(int(entries.size()) + 1);
        QStringList names;
        QStringList numbers;
        names.reserve(entries.size());
        numbers.reserve(entries.size());
        for (const addressbook::Entry& entry : entries) {
            names.append(entry.name);
            numbers.append(entry.number);
        }
        StringGrid1->setColumnTexts(0, 1, names);
        StringGrid1->setColumnTexts(1, 1, numbers);
    }
    if (!file.error.isEmpty())
        throw Error(file.error);
}

void TForm1::SaveAddressBook()
{
    QList<addressbook::Entry> entries;
    const int rows = StringGrid1->gridRowCount();
    entries.reserve(rows - 1);
    for (int row = 1; row < rows; ++row)
        entries.append({StringGrid1->cellText(0, row), StringGrid1->cellText(1, row)});
    makeFilesFolder();
    addressbook::writeFile(AddressBookPath, addressbook::format(entries));
}
