#include "address_book_view.h"

#include "phonebook/address_book_format.h"
#include "phonebook/address_book_io.h"
#include "toolkit/bit_button.h"
#include "toolkit/button_key.h"
#include "toolkit/error.h"
#include "toolkit/layout.h"
#include "toolkit/program_folder.h"
#include "toolkit/speed_button.h"
#include "toolkit/string_grid.h"

#include <QKeySequence>

AddressBookView::AddressBookView(QWidget* window, const HandlerGate& gate)
    : Panel(window)
{
    placed(this, "Panel6", 0, 0, 417, 257);
    setAccessibleName(QStringLiteral("Adresár"));
    auto* buttons = placed(new Panel(this), "", 8, 8, 401, 38);
    addButton_ =
        placedSpeedButton(buttons, "SpeedButton4", 5, 3, 137, 33, QStringLiteral("Pridaj"));
    deleteButton_ =
        placedSpeedButton(buttons, "sbtndeladres", 144, 3, 137, 33, QStringLiteral("Vymaž"));
    deleteButton_->setEnabled(false);

    grid_ = placed(new StringGrid(2, this), "StringGrid1", 8, 48, 401, 169);
    grid_->setCellSize(190, 15);
    grid_->setCellText(0, 0, QStringLiteral("Meno "));
    grid_->setCellText(1, 0, QStringLiteral("Telefon "));
    grid_->setAccessibleName(QStringLiteral("Mená a telefónne čísla"));

    okButton_ = placed(new BitButton(BitButton::Kind::Ok, QStringLiteral("OK"), this), "BitBtn1",
                       200, 224, 97, 25);
    okButton_->setEnabled(false);
    cancelButton_ = placed(new BitButton(BitButton::Kind::Cancel, QStringLiteral("Storno"), this),
                           "BitBtn2", 312, 224, 89, 25);

    gate.bind(this, addButton_, &SpeedButton::clicked, [this] { addEntry(); });
    gate.bind(this, deleteButton_, &SpeedButton::clicked, [this] { deleteEntry(); });
    // An open cell editor also closes while the window is being destroyed;
    // the gate, closed by then, keeps its events from every handler.
    gate.bind(this, grid_, &StringGrid::gridClicked, [this] { deleteButton_->setEnabled(true); });
    gate.bind(this, grid_, &StringGrid::selectingCell,
              [this](int, int row) { selectedRow_ = row; });
    gate.bind(this, grid_, &StringGrid::editTextSet,
              [this](int, int, const QString&) { okButton_->setEnabled(true); });
    gate.bind(this, okButton_, &BitButton::clicked, [this] { confirm(); });
    gate.bind(this, cancelButton_, &BitButton::clicked, [this] { cancel(); });
    addButtonKeys();
}

void AddressBookView::addButtonKeys()
{
    // The same keys as for adding and deleting in the settings view.
    addButtonKey(this, addButton_, QKeySequence(Qt::CTRL | Qt::Key_N), "addEntryAction");
    addButtonKey(this, deleteButton_, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Delete),
                 "deleteEntryAction");
}

QPushButton* AddressBookView::defaultButton() const
{
    return okButton_;
}

QPushButton* AddressBookView::cancelButton() const
{
    return cancelButton_;
}

QList<QWidget*> AddressBookView::tabOrder() const
{
    // The grid is no tab stop: it takes the focus by a click or from the
    // program.
    return {okButton_, cancelButton_};
}

void AddressBookView::load()
{
    const addressbook::FileContents file = addressbook::readFile(filePath_);
    if (!file.found)
        return;
    // A read that failed part-way still leaves what it read in the rows.
    const QList<addressbook::Entry> entries = addressbook::parse(file.bytes, file.error.isEmpty());
    if (!entries.isEmpty()) {
        // The first pair shrinks the grid to one entry row, each further one
        // adds a row: the rows left over from before are gone.
        grid_->setGridRowCount(2);
        grid_->setGridRowCount(int(entries.size()) + 1);
        QStringList names;
        QStringList numbers;
        names.reserve(entries.size());
        numbers.reserve(entries.size());
        for (const addressbook::Entry& entry : entries) {
            names.append(entry.name);
            numbers.append(entry.number);
        }
        grid_->setColumnTexts(0, 1, names);
        grid_->setColumnTexts(1, 1, numbers);
    }
    if (!file.error.isEmpty())
        throw Error(file.error);
}

void AddressBookView::save() const
{
    QList<addressbook::Entry> entries;
    const int rows = grid_->gridRowCount();
    entries.reserve(rows - 1);
    for (int row = 1; row < rows; ++row)
        entries.append({grid_->cellText(0, row), grid_->cellText(1, row)});
    makeFilesFolder();
    addressbook::writeFile(filePath_, addressbook::format(entries));
}

QStringList AddressBookView::names() const
{
    const int rows = grid_->gridRowCount();
    QStringList names;
    names.reserve(rows - 1);
    for (int row = 1; row < rows; ++row)
        names.append(grid_->cellText(0, row));
    return names;
}

QString AddressBookView::number(int entry) const
{
    return grid_->cellText(1, entry + 1);
}

void AddressBookView::enter()
{
    grid_->setCurrentGridRow(1);
    selectedRow_ = 1;
    grid_->setFocus();
}

void AddressBookView::confirm()
{
    emit confirmed();
    save();
    emit closeRequested();
    okButton_->setEnabled(false);
}

void AddressBookView::cancel()
{
    if (okButton_->isEnabled())
        load();
    emit closeRequested();
    okButton_->setEnabled(false);
    deleteButton_->setEnabled(false);
}

void AddressBookView::addEntry()
{
    const int added = grid_->gridRowCount();
    grid_->setGridRowCount(added + 1);
    grid_->setCurrentGridRow(added);
    grid_->setCurrentGridColumn(0);
}

void AddressBookView::deleteEntry()
{
    // Only an entry row can be deleted; row 0 is the header and a row past
    // the end holds nothing.
    const int rows = grid_->gridRowCount();
    const int doomed = selectedRow_;
    if (doomed < 1 || doomed >= rows)
        return;
    okButton_->setEnabled(true);
    const QString question = QStringLiteral("Vymazat polozku ") + grid_->cellText(0, doomed) +
                             QStringLiteral(" z adresara ? ");
    // Only a clear yes deletes; closing the box is a no.
    if (askQuestion(window(), question, BoxType::Information, BoxButtons::YesNo) != Answer::Yes)
        return;
    // Checked again after the modal box, so that no path deletes past the end.
    const int count = grid_->gridRowCount();
    if (doomed >= count)
        return;
    if (count == 2) {
        grid_->setCellText(0, 1, QString());
        grid_->setCellText(1, 1, QString());
        return;
    }
    // Each row below moves up one place; the last row goes.
    QStringList names;
    QStringList numbers;
    for (int row = doomed + 1; row < count; ++row) {
        names.append(grid_->cellText(0, row));
        numbers.append(grid_->cellText(1, row));
    }
    grid_->setColumnTexts(0, doomed, names);
    grid_->setColumnTexts(1, doomed, numbers);
    grid_->setGridRowCount(count - 1);
}

bool AddressBookView::askToSaveAtClose()
{
    if (!okButton_->isEnabled())
        return true;
    switch (askQuestion(window(), QStringLiteral("Ulozit zmeny v adresari ? "),
                        BoxType::Information, BoxButtons::YesNoCancel)) {
    case Answer::Yes:
        confirm();
        return true;
    case Answer::No:
        return true;
    default:
        return false;
    }
}
