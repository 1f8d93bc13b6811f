#pragma once
// The address book view: the address book's entries in a grid, edited in
// place. "OK" confirms the changes, which saves them; "Storno" reverts them,
// which reads the file again if anything changed.

#include "phonebook/address_book_format.h"
#include "sending/kde_connect.h"
#include "toolkit/handler_gate.h"
#include "toolkit/panel.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace contactimport {
class ContactImport;
}
namespace vcard {
struct Contents;
}

class AddressBookModel;
class BitButton;
class SpeedButton;
class StringGrid;

class AddressBookView : public Panel {
    Q_OBJECT
public:
    AddressBookView(QWidget* window, AddressBookModel* book, const HandlerGate& gate);

    // The controls that take the focus, in their order.
    QList<QWidget*> tabOrder() const;
    QPushButton* defaultButton() const override;
    QPushButton* cancelButton() const override;

    // Contacts into the grid as an edit of it, confirmed by "OK": from
    // vCard files the user chooses, or from the copy KDE Connect keeps of a
    // paired phone's contacts. A summary box tells what came in.
    void importContactsFromFiles();
    void importPhoneContacts();

    // The view is about to be shown: the first entry row is current. Gives
    // the control that takes the focus once it shows (the grid).
    QWidget* enter();
    // Unconfirmed changes at close; false keeps the window open.
    bool askToSaveAtClose();

    // The entry row "Vymaž" deletes.
    int selectedRow() const { return selectedRow_; }
    void setSelectedRow(int row) { selectedRow_ = row; }

signals:
    // "OK": the entries are confirmed, before they are saved.
    void confirmed();
    // "Poslať vybraným…": to send the text to these entries, the marked
    // rows' or else the current row's.
    void sendToEntriesRequested(const QList<addressbook::Entry>& entries);
    // Back to the editor view, after "OK" or "Storno".
    void closeRequested();

protected:
    void hideEvent(QHideEvent* event) override;

private:
    // A key for each button's function, as the buttons take no focus.
    void addButtonKeys();
    // The grid's context menu, with a key for each of its actions.
    void addContextActions();
    // The phone's name is asked for when several phones' contacts are there.
    void choosePhone(const QList<KdeConnect::Device>& known);
    void importPhone(const QString& deviceId);
    void importContacts(const QList<vcard::Contents>& contents);
    void sendToSelected();
    void addEntry();
    void deleteEntry();
    void confirm();
    void cancel();

    SpeedButton* addButton_ = nullptr;
    SpeedButton* deleteButton_ = nullptr;
    StringGrid* grid_ = nullptr;
    BitButton* okButton_ = nullptr;
    BitButton* cancelButton_ = nullptr;
    KdeConnect phoneNames_;
    QStringList phonesToChoose_;
    AddressBookModel* book_;
    QString importFolder_;
    int selectedRow_ = 0;
};
