#include "split_dialog.h"

#include "toolkit/bit_button.h"
#include "toolkit/dialog_keys.h"
#include "toolkit/layout.h"
#include "toolkit/message_box.h"
#include "toolkit/spin_edit.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QShowEvent>

SplitDialog::SplitDialog(QWidget* parent)
    : QDialog(parent, kDialogWindowFlags)
{
    setObjectName(QStringLiteral("frmrozdel"));
    setWindowTitle(QStringLiteral("ZELvik - Rozdeť SMS"));
    setFixedSize(304, 127);
    move(261, 205);

    auto* lengthBox = placed(new QGroupBox(this), "GroupBox1", 8, 8, 289, 41);
    placedLabel(lengthBox, "Label1", QStringLiteral("Momentálna dížka sms :"), 16, 16, 114, 13);
    messageLengthLabel_ = placedLabel(lengthBox, "lbldlzkasms", QString(), 160, 16, 3, 13);

    auto* pieceBox = placed(new QGroupBox(this), "GroupBox2", 8, 48, 289, 41);
    QLabel* pieceLabel =
        placedLabel(pieceBox, "Label2", QStringLiteral("Rozdel  SMS na : "), 16, 16, 86, 13);
    pieceLengthEdit_ = placed(new SpinEdit(pieceBox), "Sperozdel", 120, 11, 65, 22);
    pieceLabel->setBuddy(pieceLengthEdit_);
    // The value first, while the bounds are still equal and clamp nothing.
    pieceLengthEdit_->setValue(1);
    pieceLengthEdit_->setMinValue(1);
    pieceLengthEdit_->setMaxValue(0);
    placedLabel(pieceBox, "Label3", QStringLiteral("znaky"), 200, 16, 28, 13);

    splitButton_ = placed(new BitButton(BitButton::Kind::Ok, QStringLiteral("Rozdel"), this),
                          "BitBtn2", 8, 96, 105, 25);
    // "Zavrieť" only closes the dialog: the split is the editor view's, after
    // "Rozdel".
    closeButton_ = placed(new BitButton(BitButton::Kind::Cancel, QStringLiteral("Zavrieť"), this),
                          "BitBtn1", 192, 96, 105, 25);
    // Taken before the dialog closes: a value typed and confirmed with Enter
    // has not been clamped yet, and leaving the field would clamp it.
    connect(splitButton_, &BitButton::clicked, this,
            [this] { chosen_ = pieceLengthEdit_->value(); });
    splitButton_->closesDialogWith(QDialog::Accepted);
    closeButton_->closesDialogWith(QDialog::Rejected);

    setTabOrder(closeButton_, splitButton_);
    setTabOrder(splitButton_, pieceLengthEdit_);
    // No control is named to take the focus first, so it starts on the first
    // of the tab order, and Enter then presses "Zavrieť".
    closeButton_->setFocus();
}

std::optional<int> SplitDialog::choosePieceLength(qsizetype messageLength)
{
    messageLength_ = messageLength;
    chosen_.reset();
    exec();
    return result() == QDialog::Accepted ? chosen_ : std::nullopt;
}

void SplitDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        guarded(this, [this] { showMessageLength(); });
}

void SplitDialog::keyPressEvent(QKeyEvent* event)
{
    QDialog::keyPressEvent(event);
    // Enter and Esc that a field passes on always find "Rozdel" or "Zavrieť",
    // both always enabled: the key is taken and the field does not beep.
    if (dialogkeys::isDialogKey(event->key()) && !(event->modifiers() & ~Qt::KeypadModifier))
        event->accept();
}

void SplitDialog::showMessageLength()
{
    messageLengthLabel_->setText(QString::number(messageLength_));
    messageLengthLabel_->adjustSize();
    pieceLengthEdit_->setMaxValue(int(messageLength_));
    pieceLengthEdit_->setMaxInputLength(int(QString::number(messageLength_).size()));
    pieceLengthEdit_->setValue(pieceLengthEdit_->minValue());
}
