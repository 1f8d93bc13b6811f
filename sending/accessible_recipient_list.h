#pragma once
// What screen readers see of the send dialog's recipients: a list with one
// item per row, named by the row's name, number and state, described by the
// failure's detail or the warning that it may have got the message. A row
// with a tick is a check box, checked or not, that Toggle ticks.
//
// Qt's own interface would be a tree of cells: Orca never heard a tick's
// state, and the current cell reported the focus while another control had
// it. The list sends its own events in the items' terms (RecipientList).

#include "toolkit/accessible_item.h"

#include <QAccessibleWidget>

class RecipientList;

class RecipientListAccessible : public QAccessibleWidget {
public:
    explicit RecipientListAccessible(RecipientList* list);

    // Puts the interface in place for every RecipientList; once is enough.
    static void install();

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* focusChild() const override;

    // Rows came or went: the items a screen reader holds are made anew.
    void forgetRows();

private:
    RecipientList* list() const;

    mutable AccessibleItems rows_;
};
