/*
 * Shows the recipients' list to screen readers as a list whose children are its rows. Once
 * install() has handed the factory function to Qt, Qt gets the list's interface from it, and that
 * interface makes row items by index and keeps them in rows_. An item stores little but its row
 * number and asks the widget for name, tick and selection at each call, so ticks need no update
 * here, but rows that come or go need forgetRows().
 */
#include "accessible_recipient_list.h"

#include "recipient_list.h"

#include <QAccessibleActionInterface>

namespace {

// One row of the list, valid while its place is in the list.
class RecipientRowAccessible : public AccessibleItem, public QAccessibleActionInterface {
public:
    RecipientRowAccessible(RecipientList* list, int row)
        : AccessibleItem(list)
        , row_(row)
    {}

    bool isValid() const override { return list() && row_ < list()->size(); }

    // The cast has to come before the conversion to a void pointer: the action interface is the
    // second base and lies at another address than the object's start.
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface*>(this);
        return nullptr;
    }

    QAccessible::Role role() const override
    {
        return isValid() && list()->isTickable(row_) ? QAccessible::CheckBox
                                                     : QAccessible::ListItem;
    }

    QString text(QAccessible::Text kind) const override
    {
        if (!isValid())
            return {};
        if (kind == QAccessible::Name)
            return list()->spokenRow(row_);
        if (kind == QAccessible::Description)
            return list()->rowDetail(row_);
        return {};
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = placeState();
        if (state.invalid)
            return state;
        state.focusable = true;
        state.selectable = true;
        state.multiSelectable = true;
        state.selected = list()->isRowSelected(row_);
        // Qt's current row alone would be "focused" while "Storno" has it.
        state.focused = list()->hasFocus() && list()->currentRow() == row_;
        state.checkable = list()->isTickable(row_);
        state.checked = list()->isTicked(row_);
        return state;
    }

    QRect rect() const override
    {
        return isValid() ? onScreen(list()->viewport(), list()->rowRect(row_)) : QRect();
    }

    QStringList actionNames() const override
    {
        return isValid() && list()->isTickable(row_) ? QStringList{toggleAction()} : QStringList{};
    }
    void doAction(const QString& name) override
    {
        // A screen reader may act on a name it fetched earlier, so the row is checked again.
        if (name == toggleAction() && isValid() && list()->isEnabled())
            list()->toggleTick(row_);
    }
    QStringList keyBindingsForAction(const QString& name) const override
    {
        return name == toggleAction() ? QStringList{QStringLiteral("Space")} : QStringList{};
    }

protected:
    QRect shownArea() const override
    {
        return onScreen(list()->viewport(), list()->viewport()->rect());
    }

private:
    RecipientList* list() const { return static_cast<RecipientList*>(owner()); }

    // Fixed at construction: once a row above is removed, an item with row 3 would speak for what
    // was row 4.
    int row_;
};

QAccessibleInterface* recipientListInterface(const QString& className, QObject* object)
{
    // Qt tries a widget's own class name, then those of its base classes; null lets it go on. The
    // match on the name is what makes the static_cast valid.
    if (className == QLatin1String("RecipientList"))
        return new RecipientListAccessible(static_cast<RecipientList*>(object));
    return nullptr;
}

} // namespace

RecipientListAccessible::RecipientListAccessible(RecipientList* list)
    : QAccessibleWidget(list, QAccessible::List)
{}

void RecipientListAccessible::install()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(recipientListInterface);
}

RecipientList* RecipientListAccessible::list() const
{
    return static_cast<RecipientList*>(widget());
}

int RecipientListAccessible::childCount() const
{
    return list()->size();
}

QAccessibleInterface* RecipientListAccessible::child(int index) const
{
    if (index < 0 || index >= childCount())
        return nullptr;
    return rows_.item(index, [&] { return new RecipientRowAccessible(list(), index); });
}

int RecipientListAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    return rows_.indexOf(child);
}

QAccessibleInterface* RecipientListAccessible::focusChild() const
{
    // The same two conditions as a row's focused state, so that the list and its items agree.
    if (!list()->hasFocus() || list()->currentRow() < 0)
        return nullptr;
    return child(list()->currentRow());
}

void RecipientListAccessible::forgetRows()
{
    rows_.forget();
}
