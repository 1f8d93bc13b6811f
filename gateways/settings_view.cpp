// The settings view: browser choice and the page list.

#include "app/Zelvik_u.h"
#include "gateways/frmaddurl_u.h"
#include "toolkit/bit_button.h"
#include "toolkit/edit.h"
#include "toolkit/layout.h"
#include "toolkit/list_view.h"
#include "toolkit/panel.h"
#include "toolkit/speed_button.h"

#include <QCheckBox>
#include <QGroupBox>

void TForm1::buildSettingsView()
{
    pnlsetup = placed(new Panel(this), "pnlsetup", 0, 0, 417, 257);

    GroupBox1 = placed(new QGroupBox(QStringLiteral("Spustit internetovy prehliadac "), pnlsetup),
                       "GroupBox1", 8, 8, 401, 81);
    CheckBox1 = placed(
        new QCheckBox(QStringLiteral("Pouzivaj moj predvoleny internetovy prehliadac"), GroupBox1),
        "CheckBox1", 16, 24, 361, 17);
    CheckBox1->setChecked(true);
    auto* browserCommand = placed(new Edit(GroupBox1), "Editrunbrowser", 8, 48, 345, 21);
    Editrunbrowser = browserCommand;
    sbtfolder = placedSpeedButton(GroupBox1, "sbtfolder", 360, 48, 33, 25);

    GroupBox2 =
        placed(new QGroupBox(QStringLiteral("WWW stranky z ktorych posielas SMS"), pnlsetup),
               "GroupBox2", 8, 88, 401, 129);
    ListView1 = placed(new ListView(GroupBox2), "ListView1", 8, 16, 297, 105);
    ListView1->addColumn(QStringLiteral("WWW stranka"), 210);
    ListView1->addColumn(QStringLiteral("Dlzka sms"), 80);
    SpeedButton9 =
        placedSpeedButton(GroupBox2, "SpeedButton9", 312, 16, 81, 25, QStringLiteral("Pridaj"));
    sbtnEdit = placedSpeedButton(GroupBox2, "sbtnEdit", 312, 48, 81, 25, QStringLiteral("Edituj"));
    sbtnEdit->setEnabled(false);
    SbtnVymaz = placedSpeedButton(GroupBox2, "SbtnVymaz", 312, 80, 81, 25, QStringLiteral("Vymaz"));
    SbtnVymaz->setEnabled(false);

    BitBtn3 = placed(new BitButton(BitButton::Kind::Ok, QStringLiteral("OK"), pnlsetup), "BitBtn3",
                     216, 224, 89, 25);
    BitBtn3->setEnabled(false);
    BitBtn4 = placed(new BitButton(BitButton::Kind::Cancel, QStringLiteral("Storno"), pnlsetup),
                     "BitBtn4", 320, 224, 89, 25);
    setViewTabOrder(pnlsetup, {BitBtn3, Editrunbrowser, CheckBox1, BitBtn4, ListView1});

    // The check box's click follows every change of its state, also from code.
    bind(CheckBox1, &QCheckBox::toggled, [this] { CheckBox1Click(); });
    bind(browserCommand, &Edit::clicked, [this] { ListView1Click(); });
    bind(sbtfolder, &SpeedButton::clicked, [this] { sbtfolderClick(); });
    bind(ListView1, &ListView::listClicked, [this] { ListView1Click(); });
    // What the close may write; a load's own changes do not count.
    connect(browserCommand, &QLineEdit::textChanged, this,
            [this] { settingStates_.setChanged(Setting::BrowserCommand); });
    // Rows added, edited, renamed in place or deleted, by any command.
    const QAbstractItemModel* pages = ListView1->model();
    const auto pagesChanged = [this] { settingStates_.setChanged(Setting::PageList); };
    connect(pages, &QAbstractItemModel::rowsInserted, this, pagesChanged);
    connect(pages, &QAbstractItemModel::rowsRemoved, this, pagesChanged);
    connect(pages, &QAbstractItemModel::dataChanged, this, pagesChanged);
    connect(pages, &QAbstractItemModel::modelReset, this, pagesChanged);
    bind(ListView1, &ListView::selectItem, [this] { ListView1SelectItem(); });
    bind(SpeedButton9, &SpeedButton::clicked, [this] { SpeedButton9Click(); });
    bind(sbtnEdit, &SpeedButton::clicked, [this] { sbtnEditClick(); });
    bind(SbtnVymaz, &SpeedButton::clicked, [this] { SbtnVymazClick(); });
    bind(BitBtn3, &BitButton::clicked, [this] { BitBtn3Click(); });
    bind(BitBtn4, &BitButton::clicked, [this] { BitBtn4Click(); });
}

void TForm1::SpeedButton8Click()
{
    setViewFlag(pnlsetup, true);
    setViewFlag(Panel5, false);
    setWindowTitle(QStringLiteral("ZELvik - Nastavenia programu "));
}

void TForm1::CheckBox1Click()
{
    settingStates_.setChanged(Setting::BrowserChoice);
    BitBtn3->setEnabled(true);
    const bool defaultBrowser = CheckBox1->isChecked();
    Editrunbrowser->setEnabled(!defaultBrowser);
    sbtfolder->setEnabled(!defaultBrowser);
}

void TForm1::sbtfolderClick()
{
    if (!OpenDialog2.execute(this))
        return;
    Editrunbrowser->clear();
    Editrunbrowser->setText(OpenDialog2.fileName);
}

void TForm1::ListView1Click()
{
    BitBtn3->setEnabled(true);
}

void TForm1::ListView1SelectItem()
{
    const int selected = ListView1->selectedRow();
    sbtnEdit->setEnabled(selected >= 0);
    SbtnVymaz->setEnabled(selected >= 0);
    if (selected >= 0)
        SelectedPageIndex = selected;
}

void TForm1::SpeedButton9Click()
{
    EditingPage = false;
    if (const std::optional<Page> page = pageDialog_->choosePage({QString(), QStringLiteral("0")}))
        LastAddedPage = ListView1->addRow(page->address, page->length);
    BitBtn3->setEnabled(true);
}

void TForm1::sbtnEditClick()
{
    // Only the selected row is edited: after "Storno" no row is selected,
    // and the remembered position may hold another page or none.
    if (ListView1->selectedRow() < 0 || ListView1->selectedRow() != SelectedPageIndex) {
        sbtnEdit->setEnabled(false);
        SbtnVymaz->setEnabled(false);
        return;
    }
    EditingPage = true;
    const QTreeWidgetItem* shown = ListView1->row(SelectedPageIndex);
    if (const std::optional<Page> page = pageDialog_->choosePage({shown->text(0), shown->text(1)})) {
        if (QTreeWidgetItem* row = ListView1->row(SelectedPageIndex)) {
            row->setText(0, page->address);
            row->setText(1, page->length);
        }
    }
    BitBtn3->setEnabled(true);
}

void TForm1::SbtnVymazClick()
{
    // With no selected row there is nothing to ask about.
    if (ListView1->selectedRow() >= 0 &&
        askQuestion(this, QStringLiteral("Vymazat polozku ? "), BoxType::Confirmation,
                    BoxButtons::YesNo) == Answer::Yes) {
        for (int row = ListView1->selectedRow(); row >= 0; row = ListView1->selectedRow()) {
            if (ListView1->row(row) == LastAddedPage)
                LastAddedPage = nullptr;
            ListView1->deleteRow(row);
        }
    }
    SbtnVymaz->setEnabled(false);
    sbtnEdit->setEnabled(false);
    BitBtn3->setEnabled(true);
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
    ListView1->deleteAllRows();
    LastAddedPage = nullptr;
    loadSettings();
    setViewFlag(pnlsetup, false);
    setViewFlag(Panel5, true);
    setWindowTitle(QStringLiteral("ZELvik ") + CurrentFileName);
    BitBtn3->setEnabled(false);
}
