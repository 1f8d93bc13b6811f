#include "phone_choice_dialog.h"

#include "toolkit/choice_box.h"
#include "toolkit/layout.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontMetrics>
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

// A window manager titles a window in a bold font, often larger than the
// program's, beside the window's icon and its buttons, and cuts a caption
// that does not fit; a fixed-size window cannot be widened to read it.
int captionWidth(const QString& caption, const QFont& font)
{
    QFont titleFont(font);
    titleFont.setBold(true);
    titleFont.setPixelSize(15);
    constexpr int kIconAndButtons = 4 * 24;
    return QFontMetrics(titleFont).horizontalAdvance(caption) + kIconAndButtons;
}

} // namespace

PhoneChoiceDialog::PhoneChoiceDialog(const QStringList& deviceIds,
                                     const QList<KdeConnect::Device>& known, QWidget* parent)
    : QDialog(parent, kDialogWindowFlags)
{
    setObjectName(QStringLiteral("phoneChoiceDialog"));
    setWindowTitle(QStringLiteral("Importovať kontakty z telefónu"));
    auto* label = new QLabel(QStringLiteral("&Telefón:"), this);
    phones_ = new ChoiceBox(this);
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
    // A question, not a window to arrange: no resizing, no maximizing; as
    // wide as its whole caption needs, which the list makes up.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    const QMargins margins = layout->contentsMargins();
    phones_->setMinimumWidth(captionWidth(windowTitle(), font()) - margins.left() -
                             margins.right());
    layout->addWidget(label);
    layout->addWidget(phones_);
    layout->addWidget(buttons);
}

QString PhoneChoiceDialog::chosenDeviceId() const
{
    return phones_->currentData().toString();
}
