#pragma once
// Sends the prepared message through the user's own phone, paired with this
// computer through KDE Connect, to one recipient or to several: a separate
// SMS to each, one after another. It lists the phones within reach, checks
// the numbers and the text, states the total cost, hands the text over
// without blocking the window, and keeps each recipient's outcome in its
// list: the dialog stays open to send again to those not reached, and never
// to one that got it. The text is never touched.

#include "editor/sms_cost.h"
#include "phonebook/address_book_format.h"
#include "phonebook/contact_import.h"
#include "sending/kde_connect.h"
#include "sending/recipients.h"
#include "sending/send_round.h"

#include <QDialog>
#include <QHash>

#include <optional>

class AddressBookModel;
class QComboBox;
class QFormLayout;
class NoticeLabel;
class QLabel;
class QLineEdit;
class QPushButton;
class PhoneRecipients;
class RecipientCompleter;
class RecipientList;
class SendHistory;

class SendDialog : public QDialog {
    Q_OBJECT
public:
    explicit SendDialog(QWidget* parent = nullptr);
    // The program going away ends a running send too.
    ~SendDialog() override;

    // What the dialog shows: the recipient's number as typed, the text with
    // what it costs, and the phone used last, offered first. A new message
    // starts with no recipients in the list.
    void setMessage(const QString& number, const QString& text, const sms::Cost& cost);
    void setLastDevice(const QString& deviceId);
    // The names the number field completes, with those copied from the
    // chosen phone; read from the book at each offer.
    void setAddressBook(const AddressBookModel* book);
    // Where each round and each recipient's outcome is written as it comes,
    // and what is asked before a text goes again to whom it went.
    void setHistory(SendHistory* history);
    // Recipients into the list; those without a valid number are named in
    // the dialog and left out.
    void addRecipients(const QList<addressbook::Entry>& entries);
    // Tests shorten it.
    void setTimeout(int milliseconds);

signals:
    // A round handed the message over through that phone, to one recipient
    // at least; told once a round, at the first.
    void sentThrough(const QString& deviceId);

public slots:
    // Asks first when some recipients got the message and others did not.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Closing stops waiting for KDE Connect; a send stopped so may still go
    // out, and the user is told so.
    void done(int result) override;

private:
    void listDevices();
    void showDevices(const QList<KdeConnect::Device>& devices);
    // Reads the chosen phone's copied contacts (never while typing) and
    // completes from them and from the address book.
    void offerRecipients();
    void showOffer();
    void showRecipient(const QString& name, const QString& number);
    void numberEdited(const QString& number);
    // The name the typed number is known by, if any.
    QString nameOf(const QString& number) const;
    // The typed number into the list: Enter or "Pridať".
    void addTypedRecipient();
    // The typed number, checked; a problem is shown and gives no number.
    std::optional<QString> typedNumber();
    void showRecipientCount();
    int recipientsOfNextRound() const;
    int recipientsOfNextRound(const std::optional<QString>& typedNumber) const;
    // A number typed that is neither listed nor handed over.
    bool isNewRecipient(const std::optional<QString>& typedNumber) const;
    // Names the numbers of the next round an SMS may never reach (a landline,
    // a number in no known range) and asks (default No); No unticks them and
    // leaves a typed one in the field (typedNumber reset).
    void leaveOutDoubtfulUnlessConfirmed(std::optional<QString>& typedNumber);
    // Names the recipients of the next round who got the same text in the
    // last 24 hours, or may have (the history tells, across dialogs and
    // starts), and asks (default No); No unticks them and leaves a typed
    // one in the field.
    void leaveOutRecentUnlessConfirmed(std::optional<QString>& typedNumber);
    // The round into the history before its first hand-over.
    void writeRound();
    // A recipient's state into the history, before the list shows it.
    void writeState(int index, SendRound::State state, const QString& detail = QString());
    void send();
    // A round of more SMS than usual goes only when the user confirms its
    // cost.
    bool costConfirmed(int recipients);
    // "Storno" while a round runs stops it after the send that runs;
    // otherwise it closes.
    void cancelClicked();
    void stopRound();
    // A close asked for during a round comes once the round has stopped.
    void closeIfAsked();
    void showState(int index, SendRound::State state, KdeConnect::Failure failure,
                   const QString& detail, int exitCode);
    void showNotStarted(KdeConnect::Failure failure, const QString& detail, int exitCode);
    void showRoundEnd();
    // Some recipients got the message, or may have, and others not: closing
    // loses track.
    bool partlySent() const;
    // Who got it, who may have got it and who did not, a line for each state.
    QString outcomes() const;
    void tellSendStopped(const QString& text);
    enum class Busy { Idle, Listing, Sending };
    void setBusy(Busy what, const QString& status);
    void showStatus(const QString& status, bool failure);

    KdeConnect connection_;
    SendRound round_;
    QFormLayout* fields_;
    QLineEdit* numberEdit_;
    QLabel* recipientNameLabel_;
    QPushButton* addButton_;
    RecipientCompleter* completer_;
    // Whom the completion offers and names numbers by.
    PhoneRecipients* phoneRecipients_;
    RecipientList* recipientList_;
    QComboBox* deviceCombo_;
    QLabel* costLabel_;
    QLabel* totalCostLabel_;
    QLabel* firstLineLabel_;
    // The status shown; each new one is heard through statusNotice_.
    QLabel* statusLabel_;
    QPushButton* sendButton_;
    QPushButton* cancelButton_;
    NoticeLabel* statusNotice_;
    NoticeLabel* addedNotice_;
    QString text_;
    // How many SMS the text goes as.
    int parts_ = 0;
    QString lastDevice_;
    QString sendingTo_;
    // The list's rows in the round that runs, by the round's index.
    QList<int> roundRows_;
    SendHistory* history_ = nullptr;
    // The round's recipients in the history, by the round's index; empty
    // when the history is off.
    QList<qint64> historyIds_;
    // The numbers the message was handed over to in this dialog.
    contactimport::NumberSet handedOver_;
    bool roundStopped_ = false;
    // The user closed during a round of several: the dialog closes once the
    // round has stopped.
    bool closeWhenStopped_ = false;
    // "Poslať" found no phone listed: it sends once the phones are.
    bool sendWhenListed_ = false;
    bool focusBackToSend_ = false;
    // sentThrough() was told in this round.
    bool roundUsedPhone_ = false;
    // Said once the phones are listed, which the opening dialog shows first.
    QString pendingNotice_;
    // A close by the program, not by the user, asks nothing.
    bool closingQuietly_ = false;
    const AddressBookModel* addressBook_ = nullptr;
    // The names and numbers offered, by number key, to name a number typed
    // in full; the one chosen wins while its number stays.
    QString chosenName_;
    QString chosenNumber_;
};
