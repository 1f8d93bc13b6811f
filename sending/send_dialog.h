#pragma once
// Sends the prepared message through the user's own phone, paired with this
// computer through KDE Connect. It lists the phones within reach, checks the
// number and the text, hands the text over without blocking the window, and
// tells every outcome in place: the dialog stays open to try again, and the
// text is never touched.

#include "editor/sms_cost.h"
#include "phonebook/address_book_format.h"
#include "sending/kde_connect.h"

#include <QDialog>
#include <QHash>

class QComboBox;
class NoticeLabel;
class QLabel;
class QLineEdit;
class QPushButton;
class RecipientCompleter;

class SendDialog : public QDialog {
    Q_OBJECT
public:
    explicit SendDialog(QWidget* parent = nullptr);
    // The program going away ends a running send too.
    ~SendDialog() override;

    // What the dialog shows: the recipient's number as typed, the text with
    // what it costs, and the phone used last, offered first.
    void setMessage(const QString& number, const QString& text, const sms::Cost& cost);
    void setLastDevice(const QString& deviceId);
    // The names the number field completes, with those copied from the
    // chosen phone.
    void setAddressBook(const QList<addressbook::Entry>& entries);
    // Tests shorten it.
    void setTimeout(int milliseconds) { connection_.setTimeout(milliseconds); }

signals:
    // A send was handed over to KDE Connect through that phone.
    void sentThrough(const QString& deviceId);

protected:
    void showEvent(QShowEvent* event) override;
    // Closing stops waiting for KDE Connect; a send stopped so may still go
    // out, and the user is told so.
    void done(int result) override;

private:
    void listDevices();
    void showDevices(const QList<KdeConnect::Device>& devices);
    // Reads the chosen phone's copied contacts (never while typing) and
    // completes from them and from the address book.
    void offerRecipients();
    void showRecipient(const QString& name, const QString& number);
    void numberEdited(const QString& number);
    void send();
    // A text of more SMS than usual goes only when the user confirms its cost.
    bool costConfirmed();
    void showSent();
    void showFailure(KdeConnect::Failure failure, const QString& detail, int exitCode);
    void tellSendStopped();
    void setBusy(bool busy, const QString& status);
    void showStatus(const QString& status, bool failure);

    KdeConnect connection_;
    QLineEdit* numberEdit_;
    QLabel* recipientNameLabel_;
    RecipientCompleter* completer_;
    QComboBox* deviceCombo_;
    QLabel* costLabel_;
    QLabel* firstLineLabel_;
    NoticeLabel* statusLabel_;
    QPushButton* sendButton_;
    QPushButton* cancelButton_;
    QString text_;
    // How many SMS the text goes as.
    int parts_ = 0;
    QString lastDevice_;
    QString sendingTo_;
    QList<addressbook::Entry> addressBook_;
    // The names of the numbers offered, by number key, for a number typed
    // in full; the one chosen wins while its number stays.
    QHash<QString, QString> namesByNumber_;
    QString chosenName_;
    QString chosenNumberKey_;
};
