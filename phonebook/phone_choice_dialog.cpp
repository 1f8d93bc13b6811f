#include "phone_choice_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QString phoneName(const QString& deviceId, const QList<KdeConnect::Device>& known)
{
    const auto device = std::find_if(known.cbegin(), known.cend(),
                                     [&](const auto& device) { return device.id == deviceId; });
    return device == known.cend() || device->name.isEmpty() ? deviceId : device->name;
}

} // namespace

PhoneChoiceDialog::PhoneChoiceDialog(const QStringList& deviceIds,
                                     const QList<KdeConnect::Device>& known, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("phoneChoiceDialog"));
    setWindowTitle(QStringLiteral("Importovať kontakty z telefónu"));
    auto* label = new QLabel(QStringLiteral("&Telefón:"), this);
    phones_ = new QComboBox(this);
    phones_->setObjectName(QStringLiteral("phoneChoiceCombo"));
    for (const QString& id : deviceIds)
        phones_->addItem(phoneName(id, known), id);
    label->setBuddy(phones_);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    ok->setObjectName(QStringLiteral("phoneChoiceOkButton"));
    ok->setText(QStringLiteral("OK"));
    QPushButton* cancel = buttons->button(QDialogButtonBox::Cancel);
    cancel->setObjectName(QStringLiteral("phoneChoiceCancelButton"));
    cancel->setText(QStringLiteral("Storno"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    // A question, not a window to arrange: no resizing, no maximizing.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(label);
    layout->addWidget(phones_);
    layout->addWidget(buttons);
}

QString PhoneChoiceDialog::chosenDeviceId() const
{
    return phones_->currentData().toString();
}
