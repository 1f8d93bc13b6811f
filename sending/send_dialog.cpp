#include "send_dialog.h"

#include "sending/phone_number.h"
#include "toolkit/layout.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

SendDialog::SendDialog(QWidget* parent)
    : QDialog(parent, kDialogWindowFlags)
    , numberEdit_(new QLineEdit(this))
    , deviceCombo_(new QComboBox(this))
    , costLabel_(new QLabel(this))
    , firstLineLabel_(new QLabel(this))
    , statusLabel_(new QLabel(this))
    , sendButton_(new QPushButton(QStringLiteral("Poslať"), this))
    , cancelButton_(new QPushButton(QStringLiteral("Storno"), this))
{
    setObjectName(QStringLiteral("sendDialog"));
    setWindowTitle(QStringLiteral("Poslať cez telefón"));
    numberEdit_->setObjectName(QStringLiteral("sendNumberEdit"));
    deviceCombo_->setObjectName(QStringLiteral("sendDeviceCombo"));
    costLabel_->setObjectName(QStringLiteral("sendCostLabel"));
    firstLineLabel_->setObjectName(QStringLiteral("sendFirstLineLabel"));
    statusLabel_->setObjectName(QStringLiteral("sendStatusLabel"));
    sendButton_->setObjectName(QStringLiteral("sendButton"));
    cancelButton_->setObjectName(QStringLiteral("sendCancelButton"));
    for (QLabel* label : {costLabel_, firstLineLabel_, statusLabel_})
        label->setTextFormat(Qt::PlainText);
    statusLabel_->setWordWrap(true);
    statusLabel_->setMinimumWidth(320);
    sendButton_->setDefault(true);
    // The focus lands on it while "Poslať" is disabled during a run; Enter
    // must still mean "Poslať" afterwards, not close the dialog.
    cancelButton_->setAutoDefault(false);

    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("Tel.číslo:"), numberEdit_);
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
    connect(&connection_, &KdeConnect::devicesListed, this, &SendDialog::showDevices);
    connect(&connection_, &KdeConnect::sent, this, &SendDialog::showSent);
    connect(&connection_, &KdeConnect::failed, this, &SendDialog::showFailure);
}

void SendDialog::setMessage(const QString& number, const QString& text, const QString& costLine)
{
    numberEdit_->setText(number);
    text_ = text;
    costLabel_->setText(costLine);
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

void SendDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    listDevices();
}

void SendDialog::done(int result)
{
    connection_.cancel();
    setBusy(false, QString());
    QDialog::done(result);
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
    deviceCombo_->clear();
    for (const KdeConnect::Device& device : devices)
        deviceCombo_->addItem(device.name, device.id);
    // The phone used last first, as the one chosen before stays chosen.
    if (const int last = deviceCombo_->findData(lastDevice_); last > 0) {
        deviceCombo_->insertItem(0, deviceCombo_->itemText(last), lastDevice_);
        deviceCombo_->removeItem(last + 1);
    }
    deviceCombo_->setCurrentIndex(qMax(0, deviceCombo_->findData(chosen)));
    if (devices.isEmpty())
        showFailure(KdeConnect::Failure::NoDevice, QString());
}

void SendDialog::send()
{
    const std::optional<QString> number = phonenumber::normalised(numberEdit_->text());
    if (!number) {
        showStatus(QStringLiteral("Telefónne číslo môže obsahovať iba číslice, jedno „+“ na "
                                  "začiatku, medzery a znaky - / ( ), a aspoň 3 číslice."),
                   true);
        numberEdit_->setFocus();
        return;
    }
    if (text_.isEmpty()) {
        showStatus(QStringLiteral("Správa je prázdna, nie je čo poslať."), true);
        return;
    }
    if (deviceCombo_->count() == 0) {
        listDevices();
        return;
    }
    sendingTo_ = deviceCombo_->currentData().toString();
    setBusy(true, QStringLiteral("Posielam cez telefón %1…").arg(deviceCombo_->currentText()));
    connection_.sendSms(sendingTo_, *number, text_);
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

void SendDialog::showFailure(KdeConnect::Failure failure, const QString& message)
{
    setBusy(false, QString());
    switch (failure) {
    case KdeConnect::Failure::NotInstalled:
        showStatus(QStringLiteral("KDE Connect nie je nainštalovaný. Nainštalujte balík kdeconnect "
                                  "(sudo apt install kdeconnect) a spárujte s ním svoj telefón."),
                   true);
        break;
    case KdeConnect::Failure::NoDevice:
        showStatus(QStringLiteral("Nenašiel sa žiadny spárovaný telefón v dosahu. Zapnite KDE "
                                  "Connect v telefóne a spárujte ho s týmto počítačom."),
                   true);
        break;
    case KdeConnect::Failure::CommandFailed:
        showStatus(QStringLiteral("KDE Connect hlási chybu: %1").arg(message), true);
        break;
    case KdeConnect::Failure::TimedOut:
        showStatus(QStringLiteral("KDE Connect neodpovedal do %1 sekúnd. Správa mu už mohla byť "
                                  "odovzdaná: ak ju pošlete znova, môže prísť dvakrát.")
                       .arg(KdeConnect::kTimeoutMs / 1000),
                   true);
        break;
    }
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
}
