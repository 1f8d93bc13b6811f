#include "address_book_view.h"

#include "phonebook/address_book_model.h"
#include "phonebook/contact_import.h"
#include "phonebook/phone_choice_dialog.h"
#include "phonebook/phone_contacts.h"
#include "toolkit/bit_button.h"
#include "toolkit/button_key.h"
#include "toolkit/layout.h"
#include "toolkit/regular_file.h"
#include "toolkit/speed_button.h"
#include "toolkit/string_grid.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHideEvent>
#include <QKeySequence>

namespace {

// Waiting for the phones' names is the only wait of an import; when KDE
// Connect does not answer soon, the phones are shown by their ids.
constexpr int kPhoneNamesTimeoutMs = 3000;

QString importSummary(const contactimport::Summary& summary)
{
    QString text = QStringLiteral("Pridané kontakty: %1\nUž boli v adresári: %2\n"
                                  "Bez telefónneho čísla: %3\nMená so stratenými znakmi: %4")
                       .arg(summary.added)
                       .arg(summary.alreadyThere)
                       .arg(summary.withoutNumber)
                       .arg(summary.namesChanged);
    if (summary.incompleteFiles > 0)
        text += QStringLiteral("\n\nSúbory, ktoré nie sú celé vo formáte vCard alebo sa nedali "
                               "čítať: %1. Načítalo sa z nich, čo sa dalo.")
                    .arg(summary.incompleteFiles);
    return text;
}

const QString kNoPhoneContacts = QStringLiteral(
    "V počítači nie sú kontakty skopírované z telefónu.\n\n"
    "Zapnite doplnok Kontakty (Contacts) v aplikácii KDE Connect v telefóne aj v počítači "
    "a nechajte telefón pripojený, kým svoje kontakty neskopíruje. Potom skúste znova.");

} // namespace

AddressBookView::AddressBookView(QWidget* window, AddressBookModel* book, const HandlerGate& gate)
    : Panel(window)
    , book_(book)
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
    grid_->setTextModel(book_);
    grid_->setAccessibleName(QStringLiteral("Mená a telefónne čísla"));

    okButton_ = placed(new BitButton(BitButton::Kind::Ok, QStringLiteral("OK"), this), "BitBtn1",
                       200, 224, 97, 25);
    okButton_->setEnabled(book_->isChanged());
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
              [this](int, int, const QString&) { book_->setChanged(true); });
    // "OK" is there while there are changes to confirm.
    gate.bind(this, book_, &AddressBookModel::changedSwitched,
              [this](bool changed) { okButton_->setEnabled(changed); });
    gate.bind(this, okButton_, &BitButton::clicked, [this] { confirm(); });
    gate.bind(this, cancelButton_, &BitButton::clicked, [this] { cancel(); });
    addButtonKeys();
    addContextActions();
    phoneNames_.setTimeout(kPhoneNamesTimeoutMs);
    gate.bind(this, &phoneNames_, &KdeConnect::devicesListed,
              [this](const QList<KdeConnect::Device>& devices) { choosePhone(devices); });
    gate.bind(this, &phoneNames_, &KdeConnect::failed, [this] { choosePhone({}); });
}

void AddressBookView::addButtonKeys()
{
    // The same keys as for adding and deleting in the settings view.
    addButtonKey(this, addButton_, QKeySequence(Qt::CTRL | Qt::Key_N), "addEntryAction");
    addButtonKey(this, deleteButton_, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Delete),
                 "deleteEntryAction");
}

void AddressBookView::addContextActions()
{
    const auto addContextAction = [this](const QString& text, const char* name,
                                         const QKeySequence& key, void (AddressBookView::*slot)()) {
        auto* action = new QAction(text, this);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcut(key);
        // The key works wherever the focus is in the view.
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        action->setShortcutVisibleInContextMenu(true);
        connect(action, &QAction::triggered, this,
                [this, slot] { guarded(window(), [&] { (this->*slot)(); }); });
        addAction(action);
        grid_->addAction(action);
    };
    addContextAction(QStringLiteral("Importovať kontakty zo súboru…"), "importContactsAction",
                     QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_I),
                     &AddressBookView::importContactsFromFiles);
    addContextAction(QStringLiteral("Importovať kontakty z telefónu"), "importPhoneContactsAction",
                     QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_T),
                     &AddressBookView::importPhoneContacts);
    addContextAction(QStringLiteral("Poslať vybraným…"), "sendToSelectedAction",
                     QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P),
                     &AddressBookView::sendToSelected);
    grid_->setContextMenuPolicy(Qt::ActionsContextMenu);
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

void AddressBookView::sendToSelected()
{
    QList<addressbook::Entry> chosen = book_->markedEntries();
    if (chosen.isEmpty())
        chosen = {book_->entry(grid_->currentGridRow() - 1)};
    // The marks were for this send: the next one starts from none.
    book_->marks()->clearSelection();
    emit sendToEntriesRequested(chosen);
}

void AddressBookView::importContactsFromFiles()
{
    QFileDialog dialog(window());
    dialog.setObjectName(QStringLiteral("importContactsDialog"));
    dialog.setWindowTitle(QStringLiteral("Importovať kontakty"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setNameFilters(
        {QStringLiteral("vCard (*.vcf *.VCF)"), QStringLiteral("Všetky súbory (*)")});
    dialog.setDirectory(importFolder_.isEmpty() ? QDir::homePath() : importFolder_);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    importFolder_ = dialog.directory().absolutePath();
    QList<vcard::Contents> contents;
    for (const QString& path : dialog.selectedFiles()) {
        QFile file;
        if (!openRegularFile(file, path)) {
            vcard::Contents unread;
            unread.complete = false;
            contents.append(unread);
            continue;
        }
        contents.append(vcard::read(file.readAll()));
    }
    importContacts(contents);
}

void AddressBookView::importPhoneContacts()
{
    const QStringList deviceIds = phonecontacts::deviceIds();
    if (deviceIds.isEmpty()) {
        askQuestion(window(), kNoPhoneContacts, BoxType::Information, BoxButtons::Ok);
        return;
    }
    if (deviceIds.size() == 1) {
        importPhone(deviceIds.constFirst());
        return;
    }
    // The choice waits for the phones' names; a second request meanwhile is
    // the same request.
    const bool listing = !phonesToChoose_.isEmpty();
    phonesToChoose_ = deviceIds;
    if (!listing) {
        QApplication::setOverrideCursor(Qt::BusyCursor);
        phoneNames_.listPairedDevices();
    }
}

void AddressBookView::choosePhone(const QList<KdeConnect::Device>& known)
{
    QApplication::restoreOverrideCursor();
    const QStringList deviceIds = std::exchange(phonesToChoose_, {});
    // The user has left the address book while the names were asked for.
    if (deviceIds.isEmpty() || !isVisible())
        return;
    PhoneChoiceDialog dialog(deviceIds, known, window());
    if (dialog.exec() == QDialog::Accepted)
        importPhone(dialog.chosenDeviceId());
}

void AddressBookView::importPhone(const QString& deviceId)
{
    importContacts({phonecontacts::read(deviceId)});
}

void AddressBookView::importContacts(const QList<vcard::Contents>& contents)
{
    contactimport::ContactImport import(book_->entries());
    for (const vcard::Contents& one : contents)
        import.add(one);
    if (!import.rows().isEmpty()) {
        // An open editor's text goes into its cell first, so that nothing
        // written later lands in a moved row.
        grid_->closeCellEditor();
        book_->appendImported(import.rows());
    }
    askQuestion(window(), importSummary(import.summary()), BoxType::Information, BoxButtons::Ok);
}

QWidget* AddressBookView::enter()
{
    grid_->setCurrentGridRow(1);
    selectedRow_ = 1;
    return grid_;
}

void AddressBookView::confirm()
{
    emit confirmed();
    book_->confirm();
    emit closeRequested();
    // An editor closed by leaving the view has told its text once more.
    book_->setChanged(false);
    okButton_->setEnabled(false);
}

void AddressBookView::cancel()
{
    book_->revert();
    emit closeRequested();
    book_->setChanged(false);
    okButton_->setEnabled(false);
    deleteButton_->setEnabled(false);
}

void AddressBookView::hideEvent(QHideEvent* event)
{
    // Marks are for one send from this view; leaving it drops them. A
    // minimised window keeps them.
    if (!event->spontaneous())
        book_->marks()->clearSelection();
    Panel::hideEvent(event);
}

void AddressBookView::addEntry()
{
    const int added = book_->addEntry() + 1;
    grid_->setCurrentGridRow(added);
    grid_->setCurrentGridColumn(0);
}

void AddressBookView::deleteEntry()
{
    // Only an entry row can be deleted; row 0 is the header and a row past
    // the end holds nothing.
    const int doomed = selectedRow_;
    if (doomed < 1 || doomed >= grid_->gridRowCount())
        return;
    book_->setChanged(true);
    const QString question = QStringLiteral("Vymazat polozku ") + grid_->cellText(0, doomed) +
                             QStringLiteral(" z adresara ? ");
    // Only a clear yes deletes; closing the box is a no. The row is checked
    // again after the modal box, so that no path deletes past the end.
    if (askQuestion(window(), question, BoxType::Information, BoxButtons::YesNo) == Answer::Yes)
        book_->removeEntry(doomed - 1);
}

bool AddressBookView::askToSaveAtClose()
{
    if (!book_->isChanged())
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
