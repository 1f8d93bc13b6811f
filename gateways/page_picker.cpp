// The page field, its first activation, and the browser launch.

#include "app/Zelvik_u.h"
#include "toolkit/combo_edit.h"
#include "toolkit/convert.h"
#include "toolkit/list_view.h"
#include "toolkit/panel.h"
#include "toolkit/shell.h"
#include "toolkit/speed_button.h"
#include "toolkit/spin_edit.h"

#include <QCheckBox>
#include <QLineEdit>

void TForm1::FillPagePicker()
{
    emptyPageField();
    cborun->clearAll();
    QStringList addresses;
    addresses.reserve(ListView1->rowCount());
    for (int i = 0; i < ListView1->rowCount(); ++i)
        addresses.append(ListView1->row(i)->text(0));
    cborun->addEntries(addresses);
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
    setViewFlag(pnlsetup, true);
    SpeedButton7->setEnabled(!cborun->text().isEmpty());
    const int picked = cborun->currentIndex();
    // The entries can outnumber the rows after "Storno"; a pick without a
    // row applies no length.
    if (ListView1->rowCount() > 0 && picked >= 0) {
        if (const QTreeWidgetItem* row = ListView1->row(picked))
            SpinEdit1->setValue(toInteger(row->text(1)));
    }
    setViewFlag(pnlsetup, false);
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
    const QString address = cborun->text();
    // An empty browser command opens the address as the default browser does,
    // rather than running the address as a program.
    const QString command = Editrunbrowser->text();
    if (CheckBox1->isChecked() || command.trimmed().isEmpty()) {
        if (!shell::openAddress(address))
            throw Error(QStringLiteral("Adresu sa nepodarilo otvorit: ") + address);
    } else if (!shell::startCommand(command, address)) {
        throw Error(QStringLiteral("Prehliadac sa nepodarilo spustit: ") + command);
    }
}
