#include "send_dialog.h"

#include "editor/sms_cost.h"
#include "phonebook/contact_import.h"
#include "phonebook/phone_contacts.h"
#include "sending/phone_number.h"
#include "sending/recipient_completer.h"
#include "sending/recipients.h"
#include "toolkit/layout.h"
#include "toolkit/message_box.h"
#include "toolkit/notice_label.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Up to this many SMS go without a question; a text that costs more asks.
constexpr int kPartsWithoutAsking = 3;

// Room for the recipient's name beside the number; a longer name is cut
// short, so the dialog keeps its size as names come and go.
constexpr int kRecipientNameWidth = 150;

const QString kSendStopped = QStringLiteral(
    "Posielanie bolo zastavené. KDE Connect už mohol správu odovzdať telefónu, takže ešte môže "
    "odísť: ak ju pošlete znova, môže prísť dvakrát.");

QString numberProblem(phonenumber::Problem problem)
{
    switch (problem) {
    case phonenumber::Problem::Empty:
        return QStringLiteral("Zadajte telefónne číslo príjemcu.");
    case phonenumber::Problem::TooManyDigits:
        return QStringLiteral("Telefónne číslo má viac ako %1 číslic. Zadajte iba jedno číslo.")
            .arg(phonenumber::kMaxDigits);
    case phonenumber::Problem::Characters:
    case phonenumber::Problem::None:
        break;
    }
    return QStringLiteral("Telefónne číslo môže obsahovať iba číslice, jedno „+“ na začiatku, "
                          "medzery a znaky - / ( ), a aspoň 3 číslice.");
}

// What went wrong and what to do, in the user's words.
QString failureText(KdeConnect::Failure failure, int exitCode)
{
    switch (failure) {
    case KdeConnect::Failure::NotInstalled:
        return QStringLiteral("KDE Connect nie je nainštalovaný. Nainštalujte balík kdeconnect "
                              "(sudo apt install kdeconnect) a spárujte s ním svoj telefón.");
    case KdeConnect::Failure::CannotStart:
        return QStringLiteral("Príkaz kdeconnect-cli sa nepodarilo spustiť. Skúste to znova; ak "
                              "to nepomôže, preinštalujte balík kdeconnect.");
    case KdeConnect::Failure::NoDevice:
        return QStringLiteral("Nenašiel sa žiadny spárovaný telefón v dosahu. Zapnite KDE "
                              "Connect v telefóne a spárujte ho s týmto počítačom.");
    case KdeConnect::Failure::NotRunning:
        return QStringLiteral("KDE Connect na tomto počítači nebeží. Spustite ho (KDE Connect v "
                              "ponuke aplikácií) a skúste to znova.");
    case KdeConnect::Failure::NoSessionBus:
        return QStringLiteral("KDE Connect sa nedá zastihnúť: chýba zbernica D-Bus prihlásenej "
                              "pracovnej plochy. Spustite Zelvik v grafickom prostredí, do "
                              "ktorého ste prihlásený, a skúste to znova.");
    case KdeConnect::Failure::CommandFailed:
        if (exitCode < 0)
            return QStringLiteral("Príkaz kdeconnect-cli neočakávane spadol. Skúste to znova.");
        return QStringLiteral("Príkaz kdeconnect-cli skončil s chybou %1. Skúste to znova; ak "
                              "chyba trvá, reštartujte KDE Connect.")
            .arg(exitCode);
    case KdeConnect::Failure::ListingTimedOut:
        return QStringLiteral("KDE Connect neodpovedal do %1 sekúnd pri hľadaní telefónov. Nič "
                              "nebolo poslané; skúste to znova.")
            .arg(KdeConnect::kTimeoutMs / 1000);
    case KdeConnect::Failure::SendTimedOut:
        break;
    }
    return QStringLiteral("KDE Connect neodpovedal do %1 sekúnd. Správa mu už mohla byť "
                          "odovzdaná: ak ju pošlete znova, môže prísť dvakrát.")
        .arg(KdeConnect::kTimeoutMs / 1000);
}

} // namespace

SendDialog::SendDialog(QWidget* parent)
    : QDialog(parent, kDialogWindowFlags)
    , numberEdit_(new QLineEdit(this))
    , recipientNameLabel_(new QLabel(this))
    , completer_(new RecipientCompleter(numberEdit_))
    , deviceCombo_(new QComboBox(this))
    , costLabel_(new QLabel(this))
    , firstLineLabel_(new QLabel(this))
    , statusLabel_(new NoticeLabel(this))
    , sendButton_(new QPushButton(QStringLiteral("Poslať"), this))
    , cancelButton_(new QPushButton(QStringLiteral("Storno"), this))
{
    setObjectName(QStringLiteral("sendDialog"));
    setWindowTitle(QStringLiteral("Poslať cez telefón"));
    numberEdit_->setObjectName(QStringLiteral("sendNumberEdit"));
    deviceCombo_->setObjectName(QStringLiteral("sendDeviceCombo"));
    recipientNameLabel_->setObjectName(QStringLiteral("sendRecipientNameLabel"));
    recipientNameLabel_->setAccessibleDescription(QStringLiteral("Meno príjemcu"));
    recipientNameLabel_->setFixedWidth(kRecipientNameWidth);
    costLabel_->setObjectName(QStringLiteral("sendCostLabel"));
    firstLineLabel_->setObjectName(QStringLiteral("sendFirstLineLabel"));
    statusLabel_->setObjectName(QStringLiteral("sendStatusLabel"));
    sendButton_->setObjectName(QStringLiteral("sendButton"));
    cancelButton_->setObjectName(QStringLiteral("sendCancelButton"));
    for (QLabel* label :
         {recipientNameLabel_, costLabel_, firstLineLabel_, static_cast<QLabel*>(statusLabel_)})
        label->setTextFormat(Qt::PlainText);
    statusLabel_->setWordWrap(true);
    statusLabel_->setMinimumWidth(320);
    sendButton_->setDefault(true);
    // The focus lands on it while "Poslať" is disabled during a run; Enter
    // must still mean "Poslať" afterwards, not close the dialog.
    cancelButton_->setAutoDefault(false);

    auto* fields = new QFormLayout;
    auto* numberLabel = new QLabel(QStringLiteral("Tel.číslo:"), this);
    numberLabel->setBuddy(numberEdit_);
    auto* numberRow = new QHBoxLayout;
    numberRow->addWidget(numberEdit_);
    numberRow->addWidget(recipientNameLabel_);
    fields->addRow(numberLabel, numberRow);
    fields->addRow(QStringLiteral("Telefón:"), deviceCombo_);
    fields->addRow(QStringLiteral("Správa:"), costLabel_);
    fields->addRow(QString(), firstLineLabel_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(sendButton_);
    buttons->addWidget(cancelButton_);
    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addLayout(fields);
    layout->addWidget(statusLabel_);
    layout->addLayout(buttons);

    connect(sendButton_, &QPushButton::clicked, this, &SendDialog::send);
    connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
    connect(completer_, &RecipientCompleter::chosen, this, &SendDialog::showRecipient);
    connect(numberEdit_, &QLineEdit::textChanged, this, &SendDialog::numberEdited);
    connect(deviceCombo_, &QComboBox::currentIndexChanged, this, &SendDialog::offerRecipients);
    connect(&connection_, &KdeConnect::devicesListed, this, &SendDialog::showDevices);
    connect(&connection_, &KdeConnect::sent, this, &SendDialog::showSent);
    connect(&connection_, &KdeConnect::failed, this, &SendDialog::showFailure);
}

SendDialog::~SendDialog()
{
    // No box can show while the program goes; the message may go all the same.
    if (connection_.isSending())
        qWarning("%s", qPrintable(kSendStopped));
}

void SendDialog::setMessage(const QString& number, const QString& text, const sms::Cost& cost)
{
    numberEdit_->setText(number);
    text_ = text;
    parts_ = cost.parts;
    costLabel_->setText(sms::costLine(cost));
    const QString firstLine = text.section(QRegularExpression(QStringLiteral("[\r\n]")), 0, 0);
    firstLineLabel_->setText(
        firstLineLabel_->fontMetrics().elidedText(firstLine, Qt::ElideRight, 320));
    showStatus(QString(), false);
    sendButton_->setDefault(true);
}

void SendDialog::setLastDevice(const QString& deviceId)
{
    lastDevice_ = deviceId;
}

void SendDialog::setAddressBook(const QList<addressbook::Entry>& entries)
{
    addressBook_ = entries;
    offerRecipients();
}

void SendDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Opening lists the phones. A restore after minimising keeps the outcome
    // shown, and a new list while something runs would end that run.
    if (!event->spontaneous() && !connection_.isBusy())
        listDevices();
}

void SendDialog::done(int result)
{
    const bool sendStopped = connection_.isSending();
    connection_.cancel();
    setBusy(false, QString());
    QDialog::done(result);
    // Told from an event of its own once the dialog is gone: the close may
    // be the program's at its end, which no box may hold up.
    if (sendStopped)
        QTimer::singleShot(0, this, &SendDialog::tellSendStopped);
}

void SendDialog::tellSendStopped()
{
    askQuestion(parentWidget(), kSendStopped, BoxType::Information, BoxButtons::Ok);
}

void SendDialog::listDevices()
{
    setBusy(true, QStringLiteral("Hľadám spárované telefóny…"));
    connection_.listDevices();
}

void SendDialog::showDevices(const QList<KdeConnect::Device>& devices)
{
    setBusy(false, QString());
    const QString chosen = deviceCombo_->currentData().toString();
    // The phone's contacts are read once, for the phone chosen in the end.
    const QSignalBlocker filling(deviceCombo_);
    deviceCombo_->clear();
    for (const KdeConnect::Device& device : devices)
        deviceCombo_->addItem(device.name, device.id);
    // The phone used last first, as the one chosen before stays chosen.
    if (const int last = deviceCombo_->findData(lastDevice_); last > 0) {
        deviceCombo_->insertItem(0, deviceCombo_->itemText(last), lastDevice_);
        deviceCombo_->removeItem(last + 1);
    }
    deviceCombo_->setCurrentIndex(qMax(0, deviceCombo_->findData(chosen)));
    offerRecipients();
    if (devices.isEmpty())
        showFailure(KdeConnect::Failure::NoDevice, QString(), 0);
}

void SendDialog::offerRecipients()
{
    const QString phone = deviceCombo_->currentData().toString();
    const QList<recipients::Recipient> all = recipients::merged(
        addressBook_, phone.isEmpty() ? vcard::Contents() : phonecontacts::read(phone));
    completer_->setRecipients(all);
    namesByNumber_.clear();
    // A number twice in the book is named by its first entry.
    for (const recipients::Recipient& recipient : all) {
        const QString key = contactimport::numberKey(recipient.number);
        if (!namesByNumber_.contains(key))
            namesByNumber_.insert(key, recipient.name);
    }
    numberEdited(numberEdit_->text());
}

void SendDialog::showRecipient(const QString& name, const QString& number)
{
    chosenName_ = name;
    chosenNumberKey_ = contactimport::numberKey(number);
    numberEdited(numberEdit_->text());
}

void SendDialog::numberEdited(const QString& number)
{
    const QString key = contactimport::numberKey(number);
    QString name;
    if (!key.isEmpty())
        name = key == chosenNumberKey_ ? chosenName_ : namesByNumber_.value(key);
    recipientNameLabel_->setText(
        recipientNameLabel_->fontMetrics().elidedText(name, Qt::ElideRight, kRecipientNameWidth));
    recipientNameLabel_->setToolTip(name);
}

void SendDialog::send()
{
    const phonenumber::Checked number = phonenumber::checked(numberEdit_->text());
    if (number.problem != phonenumber::Problem::None) {
        showStatus(numberProblem(number.problem), true);
        numberEdit_->setFocus();
        return;
    }
    if (text_.isEmpty()) {
        showStatus(QStringLiteral("Správa je prázdna, nie je čo poslať."), true);
        return;
    }
    if (!KdeConnect::fitsOneArgument(text_)) {
        showStatus(QStringLiteral("Text je príliš dlhý na poslanie cez telefón. Skráťte ho alebo "
                                  "ho rozdeľte na viac správ."),
                   true);
        return;
    }
    if (deviceCombo_->count() == 0) {
        listDevices();
        return;
    }
    if (!costConfirmed())
        return;
    sendingTo_ = deviceCombo_->currentData().toString();
    setBusy(true, QStringLiteral("Posielam cez telefón %1…").arg(deviceCombo_->currentText()));
    connection_.sendSms(sendingTo_, number.number, text_);
}

bool SendDialog::costConfirmed()
{
    if (parts_ <= kPartsWithoutAsking)
        return true;
    return askQuestion(this, QStringLiteral("Správa sa pošle ako %1 SMS. Poslať ?").arg(parts_),
                       BoxType::Confirmation, BoxButtons::YesNoDefaultNo) == Answer::Yes;
}

void SendDialog::showSent()
{
    lastDevice_ = sendingTo_;
    setBusy(false, QString());
    // KDE Connect tells nothing of the delivery: say no more than it knows.
    showStatus(QStringLiteral("Správa bola odovzdaná KDE Connect na odoslanie cez telefón %1.")
                   .arg(deviceCombo_->currentText()),
               false);
    // Enter now closes: a second press must not send the message again.
    cancelButton_->setDefault(true);
    cancelButton_->setFocus();
    emit sentThrough(sendingTo_);
}

void SendDialog::showFailure(KdeConnect::Failure failure, const QString& detail, int exitCode)
{
    setBusy(false, QString());
    // The program's own line, for whoever helps the user further.
    const QString text = failureText(failure, exitCode);
    showStatus(detail.isEmpty() ? text : text + QStringLiteral("\nPodrobnosti: ") + detail, true);
}

void SendDialog::setBusy(bool busy, const QString& status)
{
    sendButton_->setEnabled(!busy);
    numberEdit_->setReadOnly(busy);
    deviceCombo_->setEnabled(!busy);
    showStatus(status, false);
    setCursor(busy ? Qt::BusyCursor : Qt::ArrowCursor);
}

void SendDialog::showStatus(const QString& status, bool failure)
{
    statusLabel_->setText(status);
    statusLabel_->setProperty("failure", failure);
    QPalette colours = palette();
    if (failure)
        colours.setColor(QPalette::WindowText, QColor(170, 0, 0));
    statusLabel_->setPalette(colours);
    // The outcome comes after the dialog was read out: it is read as it comes.
    if (!status.isEmpty())
        statusLabel_->announce();
}
