#include "frmrozdelsms_u.h"

#include "app/Zelvik_u.h"
#include "editor/message_format.h"
#include "toolkit/bit_button.h"
#include "toolkit/combo_edit.h"
#include "toolkit/dialog_keys.h"
#include "toolkit/layout.h"
#include "toolkit/memo.h"
#include "toolkit/message_box.h"
#include "toolkit/spin_edit.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QShowEvent>

Tfrmrozdel* frmrozdel = nullptr;

Tfrmrozdel::Tfrmrozdel(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmrozdel"));
    setWindowTitle(QStringLiteral("ZELvik - Rozdeť SMS"));
    setFixedSize(304, 127);
    move(261, 205);

    GroupBox1 = placed(new QGroupBox(this), "GroupBox1", 8, 8, 289, 41);
    Label1 =
        placedLabel(GroupBox1, "Label1", QStringLiteral("Momentálna dížka sms :"), 16, 16, 114, 13);
    lbldlzkasms = placedLabel(GroupBox1, "lbldlzkasms", QString(), 160, 16, 3, 13);

    GroupBox2 = placed(new QGroupBox(this), "GroupBox2", 8, 48, 289, 41);
    Label2 = placedLabel(GroupBox2, "Label2", QStringLiteral("Rozdel  SMS na : "), 16, 16, 86, 13);
    Sperozdel = placed(new SpinEdit(GroupBox2), "Sperozdel", 120, 11, 65, 22);
    // The value first, while the bounds are still equal and clamp nothing.
    Sperozdel->setValue(1);
    Sperozdel->setMinValue(1);
    Sperozdel->setMaxValue(0);
    Label3 = placedLabel(GroupBox2, "Label3", QStringLiteral("znaky"), 200, 16, 28, 13);

    BitBtn2 = placed(new BitButton(BitButton::Kind::Ok, QStringLiteral("Rozdel"), this), "BitBtn2",
                     8, 96, 105, 25);
    BitBtn1 = placed(new BitButton(BitButton::Kind::Cancel, QStringLiteral("Zavrieť"), this),
                     "BitBtn1", 192, 96, 105, 25);
    connect(BitBtn2, &BitButton::clicked, this,
            [this] { guarded(this, [this] { BitBtn2Click(); }); });
    connect(BitBtn1, &BitButton::clicked, this,
            [this] { guarded(this, [this] { BitBtn1Click(); }); });
    BitBtn2->closesDialogWith(QDialog::Accepted);
    BitBtn1->closesDialogWith(QDialog::Rejected);

    setTabOrder(BitBtn1, BitBtn2);
    setTabOrder(BitBtn2, Sperozdel);
    // No control is named to take the focus first, so it starts on the first
    // of the tab order, and Enter then presses "Zavrieť".
    BitBtn1->setFocus();
}

void Tfrmrozdel::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        guarded(this, [this] { FormActivate(); });
}

void Tfrmrozdel::keyPressEvent(QKeyEvent* event)
{
    QDialog::keyPressEvent(event);
    // Enter and Esc that a field passes on always find "Rozdel" or "Zavrieť",
    // both always enabled: the key is taken and the field does not beep.
    if (dialogkeys::isDialogKey(event->key()) && !(event->modifiers() & ~Qt::KeypadModifier))
        event->accept();
}

void Tfrmrozdel::FormActivate()
{
    const qsizetype length = Form1->Memo1->length();
    lbldlzkasms->setText(QString::number(length));
    lbldlzkasms->adjustSize();
    Sperozdel->setMaxValue(int(length));
    Sperozdel->setMaxInputLength(int(QString::number(length).size()));
    Sperozdel->setValue(Sperozdel->minValue());
}

void Tfrmrozdel::BitBtn2Click()
{
    Form1->emptyPageField();
    Form1->SpinEdit1->setValue(0);
    const QString text = Form1->Memo1->text();
    Form1->Memo1->clearText();
    // A value typed and confirmed with Enter has not been clamped yet.
    const int pieceLength = Sperozdel->value();
    for (const QString& piece : messageformat::splitPieces(text, pieceLength)) {
        Form1->Memo1->appendLine(piece);
        Form1->Memo1->appendLine(QString());
    }
}

void Tfrmrozdel::BitBtn1Click() {}
