/*
 * Edits the address and the length limit of one page, held as texts in columns 0 and 1 of a row in
 * the main form's ListView1. Form1->EditingPage chooses between changing the row at
 * SelectedPageIndex and adding a new one. Both are read when the dialog shows and again on OK, so
 * they must be set before showing and stay the same until it closes. The list changes only on OK.
 */
#include "frmaddurl_u.h"

#include "app/Zelvik_u.h"
#include "toolkit/bit_button.h"
#include "toolkit/convert.h"
#include "toolkit/edit.h"
#include "toolkit/layout.h"
#include "toolkit/list_view.h"
#include "toolkit/message_box.h"
#include "toolkit/panel.h"
#include "toolkit/spin_edit.h"

Tfrmaddurl* frmaddurl = nullptr;

Tfrmaddurl::Tfrmaddurl(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmaddurl"));
    setWindowTitle(QStringLiteral("Zelvik"));
    setFixedSize(494, 150);
    move(202, 208);

    Panel1 = placed(new Panel(this, Panel::Bevel::Lowered), "Panel1", 8, 8, 481, 49);
    Label1 = placedLabel(Panel1, "Label1", QStringLiteral("Url"), 8, 16, 13, 13);
    editurl = placed(new Edit(Panel1), "editurl", 56, 16, 409, 21);

    Panel2 = placed(new Panel(this, Panel::Bevel::Lowered), "Panel2", 8, 64, 481, 49);
    Label2 = placedLabel(Panel2, "Label2", QStringLiteral("Maximalny pocet znakov Sms spravy :"), 8,
                         16, 180, 13);
    // Equal bounds: any integer, negative too.
    spedlzkasms = placed(new SpinEdit(Panel2), "spedlzkasms", 224, 8, 65, 22);
    spedlzkasms->setMinValue(0);
    spedlzkasms->setMaxValue(0);

    bitbtnOK = placed(new BitButton(BitButton::Kind::Ok, QStringLiteral("OK"), this), "bitbtnOK",
                      304, 120, 89, 25);
    bitbtnStorno = placed(new BitButton(BitButton::Kind::Cancel, QStringLiteral("Storno"), this),
                          "bitbtnStorno", 400, 120, 89, 25);
    bitbtnStorno->closesDialogWith(QDialog::Rejected);

    // Each call links one pair, so together they give the order OK, address, length, Storno,
    // beginning at the button that has the focus.
    setTabOrder(bitbtnOK, editurl);
    setTabOrder(editurl, spedlzkasms);
    setTabOrder(spedlzkasms, bitbtnStorno);
    bitbtnOK->setFocus();

    connect(bitbtnOK, &BitButton::clicked, this,
            [this] { guarded(this, [this] { bitbtnOKClick(); }); });
}

void Tfrmaddurl::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Once the dialog is up, so that an error box shows over it. The
    // dialog coming back to the front after such a box is no new showing.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // The call waits in the event queue, and the dialog may have been closed again before
            // it runs.
            if (isVisible())
                guarded(this, [this] { FormActivate(); });
        },
        Qt::QueuedConnection);
}

void Tfrmaddurl::FormActivate()
{
    if (Form1->EditingPage) {
        // The page's row; with none there is nothing to show.
        const QTreeWidgetItem* row = Form1->ListView1->row(Form1->SelectedPageIndex);
        if (!row)
            return;
        editurl->setText(row->text(0));
        // The conversion throws when the column holds no integer. The address is already shown by
        // then, and the length field keeps its former value.
        spedlzkasms->setValue(toInteger(row->text(1)));
    } else {
        editurl->clear();
        spedlzkasms->setValue(0);
    }
}

void Tfrmaddurl::bitbtnOKClick()
{
    const QString length = QString::number(spedlzkasms->value());
    if (Form1->EditingPage) {
        // The row is looked up anew, not kept from the showing. With no row at that index nothing
        // is stored, yet the dialog still closes as accepted.
        if (QTreeWidgetItem* row = Form1->ListView1->row(Form1->SelectedPageIndex)) {
            row->setText(0, editurl->text());
            row->setText(1, length);
        }
    } else {
        // The load sets LastAddedPage as well, to the last row it read, so a page added here takes
        // its place.
        Form1->LastAddedPage = Form1->ListView1->addRow(editurl->text(), length);
    }
    accept();
}
