// The page field, its first activation, and the browser launch.

#include "app/Zelvik_u.h"
#include "gateways/settings_view.h"
#include "toolkit/combo_edit.h"
#include "toolkit/convert.h"
#include "toolkit/speed_button.h"
#include "toolkit/spin_edit.h"

#include <QLineEdit>

void TForm1::fillPagePicker()
{
    emptyPageField();
    cborun->clearAll();
    cborun->addEntries(settingsView_->pageAddresses());
}

void TForm1::FormActivate()
{
    cborun->setText(SavedPageAddress);
    if (!cborun->text().isEmpty())
        SpeedButton7->setEnabled(true);
}

void TForm1::cborunChange()
{
    settingStates_.setChanged(Setting::PageAddress);
    // Kept as it always was: the settings view's flag is set while the pick
    // reads the page list, and a length that is no number leaves it set.
    setViewFlag(settingsView_, true);
    SpeedButton7->setEnabled(!cborun->text().isEmpty());
    // The entries can outnumber the rows after "Storno"; a pick without a
    // row applies no length.
    if (const std::optional<QString> length = settingsView_->pageLength(cborun->currentIndex()))
        SpinEdit1->setValue(toInteger(*length));
    setViewFlag(settingsView_, false);
}

void TForm1::emptyPageField()
{
    // An empty field that stays empty is no change: a start-up that never
    // got the stored address writes none over it.
    if (!cborun->text().isEmpty())
        settingStates_.setChanged(Setting::PageAddress);
    cborun->setText(QString());
}

void TForm1::SpeedButton7Click()
{
    if (cborun->text().isEmpty())
        return;
    settingsView_->openInBrowser(cborun->text());
}
