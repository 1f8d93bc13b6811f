#include "page_dialog.h"

#include "toolkit/bit_button.h"
#include "toolkit/convert.h"
#include "toolkit/edit.h"
#include "toolkit/layout.h"
#include "toolkit/message_box.h"
#include "toolkit/panel.h"
#include "toolkit/spin_edit.h"

PageDialog::PageDialog(QWidget* parent)
    : QDialog(parent, kDialogWindowFlags)
{
    setObjectName(QStringLiteral("frmaddurl"));
    setWindowTitle(QStringLiteral("Zelvik"));
    setFixedSize(494, 150);
    move(202, 208);

    auto* addressPanel = placed(new Panel(this, Panel::Bevel::Lowered), "Panel1", 8, 8, 481, 49);
    QLabel* addressLabel =
        placedLabel(addressPanel, "Label1", QStringLiteral("Url"), 8, 16, 13, 13);
    addressEdit_ = placed(new Edit(addressPanel), "editurl", 56, 16, 409, 21);
    addressLabel->setBuddy(addressEdit_);

    auto* lengthPanel = placed(new Panel(this, Panel::Bevel::Lowered), "Panel2", 8, 64, 481, 49);
    QLabel* lengthLabel =
        placedLabel(lengthPanel, "Label2", QStringLiteral("Maximalny pocet znakov Sms spravy :"), 8,
                    16, 180, 13);
    // Equal bounds: any integer, negative too.
    lengthEdit_ = placed(new SpinEdit(lengthPanel), "spedlzkasms", 224, 8, 65, 22);
    lengthEdit_->setMinValue(0);
    lengthEdit_->setMaxValue(0);
    lengthLabel->setBuddy(lengthEdit_);

    okButton_ = placed(new BitButton(BitButton::Kind::Ok, QStringLiteral("OK"), this), "bitbtnOK",
                       304, 120, 89, 25);
    cancelButton_ = placed(new BitButton(BitButton::Kind::Cancel, QStringLiteral("Storno"), this),
                           "bitbtnStorno", 400, 120, 89, 25);
    cancelButton_->closesDialogWith(QDialog::Rejected);

    setTabOrder(okButton_, addressEdit_);
    setTabOrder(addressEdit_, lengthEdit_);
    setTabOrder(lengthEdit_, cancelButton_);
    okButton_->setFocus();

    connect(okButton_, &BitButton::clicked, this, &QDialog::accept);
}

std::optional<Page> PageDialog::choosePage(const Page& shown)
{
    shown_ = shown;
    if (exec() != QDialog::Accepted)
        return std::nullopt;
    // The fields as confirmed: closing the dialog changes neither, and the
    // length field has no bounds to clamp to.
    return Page{addressEdit_->text(), QString::number(lengthEdit_->value())};
}

void PageDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Once the dialog is up, so that an error box shows over it. The
    // dialog coming back to the front after such a box is no new showing.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (isVisible())
                guarded(this, [this] { showPage(); });
        },
        Qt::QueuedConnection);
}

void PageDialog::showPage()
{
    addressEdit_->setText(shown_.address);
    lengthEdit_->setValue(toInteger(shown_.length));
}
