// The address book view and the recipient controls of the editor view.

#include "app/Zelvik_u.h"
#include "toolkit/bit_button.h"
#include "toolkit/layout.h"
#include "toolkit/panel.h"

void TForm1::buildAddressBookView()
{
    Panel6 = placed(new Panel(this), "Panel6", 0, 0, 417, 257);
    BitBtn1 = placed(new BitButton(BitButton::Kind::Ok, QStringLiteral("OK"), Panel6), "BitBtn1",
                     200, 224, 97, 25);
    BitBtn1->setEnabled(false);
    BitBtn2 = placed(new BitButton(BitButton::Kind::Cancel, QStringLiteral("Storno"), Panel6),
                     "BitBtn2", 312, 224, 89, 25);
    setViewTabOrder(Panel6, {BitBtn1, BitBtn2});
    bind(BitBtn1, &BitButton::clicked, [this] { BitBtn1Click(); });
    bind(BitBtn2, &BitButton::clicked, [this] { BitBtn2Click(); });
}

void TForm1::SpeedButton3Click()
{
    setViewFlag(Panel5, false);
    setViewFlag(Panel6, true);
    setWindowTitle(QStringLiteral("ZELvik - Adresár"));
}

void TForm1::BitBtn1Click()
{
    FillNamePicker();
    SaveAddressBook();
    setViewFlag(Panel6, false);
    setViewFlag(Panel5, true);
    BitBtn1->setEnabled(false);
    setWindowTitle(QStringLiteral("ZELvik ") + CurrentFileName);
}

void TForm1::BitBtn2Click()
{
    if (BitBtn1->isEnabled())
        LoadAddressBook();
    setViewFlag(Panel6, false);
    setViewFlag(Panel5, true);
    BitBtn1->setEnabled(false);
    setWindowTitle(QStringLiteral("ZELvik ") + CurrentFileName);
}

void TForm1::FillNamePicker() {}

void TForm1::SpeedButton4Click() {}

void TForm1::sbtndeladresClick() {}

void TForm1::ComboBox1Change() {}

void TForm1::Edit1Change() {}

void TForm1::SpeedButton6Click() {}

bool TForm1::askToSaveAddressBookAtClose()
{
    return true;
}
