#pragma once
// The address book view: the entries in a grid, edited in place, and the
// address book file they come from and go to. "OK" saves them, "Storno"
// reads the file again if anything changed.

#include "phonebook/address_book_format.h"
#include "sending/kde_connect.h"
#include "toolkit/handler_gate.h"
#include "toolkit/panel.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace contactimport {
class ContactImport;
}
namespace vcard {
struct Contents;
}

class BitButton;
class SpeedButton;
class StringGrid;

class AddressBookView : public Panel {
    Q_OBJECT
public:
    AddressBookView(QWidget* window, const HandlerGate& gate);

    // The controls that take the focus, in their order.
    QList<QWidget*> tabOrder() const;
    QPushButton* defaultButton() const override;
    QPushButton* cancelButton() const override;

    QString filePath() const { return filePath_; }
    void setFilePath(const QString& path) { filePath_ = path; }
    // Fills the grid from the file; a missing file changes nothing, and
    // gives false. Throws Error when the read failed, after showing what it
    // read.
    bool load();
    // Throws Error when the file could not be written.
    void save() const;

    // The entries in their order, as the grid shows them.
    QList<addressbook::Entry> entries() const;
    // The entries' names in their order, and the number of one of them.
    QStringList names() const;
    QString number(int entry) const;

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
    void appendRows(const QList<addressbook::Entry>& rows);
    // The entries into the grid, in place of all its rows.
    void showEntries(const QList<addressbook::Entry>& entries);
    // The entries into the rows from firstRow on, which are there.
    void setEntryTexts(int firstRow, const QList<addressbook::Entry>& entries);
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
    QString importFolder_;
    // The entries before the first unconfirmed import, for a "Storno" that
    // has no file to read them back from.
    std::optional<QList<addressbook::Entry>> beforeImport_;
    QString filePath_;
    int selectedRow_ = 0;
};
