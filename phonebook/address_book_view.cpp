// The address book view and the recipient controls of the editor view.

#include "app/Zelvik_u.h"
#include "toolkit/bit_button.h"
#include "toolkit/combo_edit.h"
#include "toolkit/layout.h"
#include "toolkit/panel.h"
#include "toolkit/speed_button.h"
#include "toolkit/string_grid.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>

void TForm1::buildAddressBookView()
{
    Panel6 = placed(new Panel(this), "Panel6", 0, 0, 417, 257);
    auto* buttons = placed(new Panel(Panel6), "", 8, 8, 401, 38);
    SpeedButton4 =
        placedSpeedButton(buttons, "SpeedButton4", 5, 3, 137, 33, QStringLiteral("Pridaj"));
    sbtndeladres =
        placedSpeedButton(buttons, "sbtndeladres", 144, 3, 137, 33, QStringLiteral("Vymaž"));
    sbtndeladres->setEnabled(false);

    StringGrid1 = placed(new StringGrid(2, Panel6), "StringGrid1", 8, 48, 401, 169);
    StringGrid1->setCellSize(190, 15);

    BitBtn1 = placed(new BitButton(BitButton::Kind::Ok, QStringLiteral("OK"), Panel6), "BitBtn1",
                     200, 224, 97, 25);
    BitBtn1->setEnabled(false);
    BitBtn2 = placed(new BitButton(BitButton::Kind::Cancel, QStringLiteral("Storno"), Panel6),
                     "BitBtn2", 312, 224, 89, 25);
    // The grid is no tab stop: it takes the focus by a click or from the
    // program.
    setViewTabOrder(Panel6, {BitBtn1, BitBtn2});

    bind(SpeedButton4, &SpeedButton::clicked, [this] { SpeedButton4Click(); });
    bind(sbtndeladres, &SpeedButton::clicked, [this] { sbtndeladresClick(); });
    // An open cell editor also closes while the window is being destroyed,
    // after its destructor has run; the grid's events then reach no handler.
    bind(StringGrid1, &StringGrid::gridClicked, [this] {
        if (Form1 == this)
            StringGrid1Click();
    });
    bind(StringGrid1, &StringGrid::selectingCell, [this](int column, int row) {
        if (Form1 == this)
            StringGrid1SelectCell(column, row);
    });
    bind(StringGrid1, &StringGrid::editTextSet, [this](int column, int row, const QString& text) {
        if (Form1 == this)
            StringGrid1SetEditText(column, row, text);
    });
    bind(BitBtn1, &BitButton::clicked, [this] { BitBtn1Click(); });
    bind(BitBtn2, &BitButton::clicked, [this] { BitBtn2Click(); });
}

void TForm1::SpeedButton3Click()
{
    setViewFlag(Panel5, false);
    setViewFlag(Panel6, true);
    StringGrid1->setCurrentGridRow(1);
    SelectedAddressRow = 1;
    StringGrid1->setFocus();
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
    sbtndeladres->setEnabled(false);
    setWindowTitle(QStringLiteral("ZELvik ") + CurrentFileName);
}

void TForm1::StringGrid1SelectCell(int, int row)
{
    SelectedAddressRow = row;
}

void TForm1::StringGrid1Click()
{
    sbtndeladres->setEnabled(true);
}

void TForm1::StringGrid1SetEditText(int, int, const QString&)
{
    BitBtn1->setEnabled(true);
}

void TForm1::FillNamePicker()
{
    ComboBox1->clearAll();
    const int rows = StringGrid1->gridRowCount();
    QStringList names;
    names.reserve(rows - 1);
    // A name of millions of characters, from a file no one wrote by hand,
    // would keep the list from opening for minutes: the picker holds the
    // start of such a name, more than its field can show.
    constexpr qsizetype kPickerNameLength = 10000;
    for (int row = 1; row < rows; ++row)
        names.append(StringGrid1->cellText(0, row).left(kPickerNameLength));
    // All names in one insertion, far faster than one at a time for a long
    // list; the picker shows no name, as it was cleared.
    ComboBox1->addEntries(names);
}

void TForm1::SpeedButton4Click()
{
    const int added = StringGrid1->gridRowCount();
    StringGrid1->setGridRowCount(added + 1);
    StringGrid1->setCurrentGridRow(added);
    StringGrid1->setCurrentGridColumn(0);
}

void TForm1::sbtndeladresClick()
{
    // Only an entry row can be deleted; row 0 is the header and a row past
    // the end holds nothing.
    const int rows = StringGrid1->gridRowCount();
    const int doomed = SelectedAddressRow;
    if (doomed < 1 || doomed >= rows)
        return;
    BitBtn1->setEnabled(true);
    const QString question = QStringLiteral("Vymazat polozku ") + StringGrid1->cellText(0, doomed) +
                             QStringLiteral(" z adresara ? ");
    // Only a clear yes deletes; closing the box is a no.
    if (askQuestion(this, question, BoxType::Information, BoxButtons::YesNo) != Answer::Yes)
        return;
    // Checked again after the modal box, so that no path deletes past the end.
    const int count = StringGrid1->gridRowCount();
    if (doomed >= count)
        return;
    if (count == 2) {
        StringGrid1->setCellText(0, 1, QString());
        StringGrid1->setCellText(1, 1, QString());
        return;
    }
    // Each row below moves up one place; the last row goes.
    QStringList names;
    QStringList numbers;
    for (int row = doomed + 1; row < count; ++row) {
        names.append(StringGrid1->cellText(0, row));
        numbers.append(StringGrid1->cellText(1, row));
    }
    StringGrid1->setColumnTexts(0, doomed, names);
    StringGrid1->setColumnTexts(1, doomed, numbers);
    StringGrid1->setGridRowCount(count - 1);
}

void TForm1::ComboBox1Change()
{
    const int index = ComboBox1->currentIndex();
    if (index < 0)
        return;
    const QString number = StringGrid1->cellText(1, index + 1);
    if (Edit1->text() != number)
        Edit1->setText(number);
}

void TForm1::Edit1Change()
{
    SpeedButton6->setEnabled(!Edit1->text().isEmpty());
}

void TForm1::SpeedButton6Click()
{
    Edit1->selectAll();
    if (Edit1->hasSelectedText())
        QGuiApplication::clipboard()->setText(Edit1->selectedText());
}

bool TForm1::askToSaveAddressBookAtClose()
{
    if (!BitBtn1->isEnabled())
        return true;
    switch (askQuestion(this, QStringLiteral("Ulozit zmeny v adresari ? "), BoxType::Information,
                        BoxButtons::YesNoCancel)) {
    case Answer::Yes:
        BitBtn1Click();
        return true;
    case Answer::No:
        return true;
    default:
        return false;
    }
}
