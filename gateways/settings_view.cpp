// The settings view: browser choice and the page list.

#include "app/Zelvik_u.h"
#include "gateways/inifile.h"
#include "toolkit/bit_button.h"
#include "toolkit/layout.h"
#include "toolkit/panel.h"

void TForm1::buildSettingsView()
{
    pnlsetup = placed(new Panel(this), "pnlsetup", 0, 0, 417, 257);
    BitBtn3 = placed(new BitButton(BitButton::Kind::Ok, QStringLiteral("OK"), pnlsetup), "BitBtn3",
                     216, 224, 89, 25);
    BitBtn3->setEnabled(false);
    BitBtn4 = placed(new BitButton(BitButton::Kind::Cancel, QStringLiteral("Storno"), pnlsetup),
                     "BitBtn4", 320, 224, 89, 25);
    setViewTabOrder(pnlsetup, {BitBtn3, BitBtn4});
    bind(BitBtn3, &BitButton::clicked, [this] { BitBtn3Click(); });
    bind(BitBtn4, &BitButton::clicked, [this] { BitBtn4Click(); });
}

void TForm1::SpeedButton8Click()
{
    setViewFlag(pnlsetup, true);
    setViewFlag(Panel5, false);
    setWindowTitle(QStringLiteral("ZELvik - Nastavenia programu "));
}

void TForm1::BitBtn3Click()
{
    FillPagePicker();
    setViewFlag(pnlsetup, false);
    setViewFlag(Panel5, true);
    setWindowTitle(QStringLiteral("ZELvik ") + CurrentFileName);
}

void TForm1::BitBtn4Click()
{
    LoadSettings();
    setViewFlag(pnlsetup, false);
    setViewFlag(Panel5, true);
    setWindowTitle(QStringLiteral("ZELvik ") + CurrentFileName);
    BitBtn3->setEnabled(false);
}
