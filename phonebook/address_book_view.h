#pragma once
// The address book view: the entries in a grid, edited in place, and the
// address book file they come from and go to. "OK" saves them, "Storno"
// reads the file again if anything changed.

#include "toolkit/handler_gate.h"
#include "toolkit/panel.h"

#include <QList>
#include <QString>
#include <QStringList>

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
    // Fills the grid from the file; a missing file changes nothing. Throws
    // Error when the read failed, after showing what it read.
    void load();
    // Throws Error when the file could not be written.
    void save() const;

    // The entries' names in their order, and the number of one of them.
    QStringList names() const;
    QString number(int entry) const;

    // The view is shown: the first entry row is current and has the focus.
    void enter();
    // Unconfirmed changes at close; false keeps the window open.
    bool askToSaveAtClose();

    // The entry row "Vymaž" deletes.
    int selectedRow() const { return selectedRow_; }
    void setSelectedRow(int row) { selectedRow_ = row; }

signals:
    // "OK": the entries are confirmed, before they are saved.
    void confirmed();
    // Back to the editor view, after "OK" or "Storno".
    void closeRequested();

private:
    // A key for each button's function, as the buttons take no focus.
    void addButtonKeys();
    void addEntry();
    void deleteEntry();
    void confirm();
    void cancel();

    SpeedButton* addButton_ = nullptr;
    SpeedButton* deleteButton_ = nullptr;
    StringGrid* grid_ = nullptr;
    BitButton* okButton_ = nullptr;
    BitButton* cancelButton_ = nullptr;
    QString filePath_;
    int selectedRow_ = 0;
};
