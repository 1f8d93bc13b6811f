/*
 * Works out whether a painted item shows on the screen, and keeps the map from index to accessible
 * id by which a widget's items are found again, numbered and dropped.
 */
#include "accessible_item.h"

QAccessibleInterface* AccessibleItem::parent() const
{
    return owner_ ? QAccessible::queryAccessibleInterface(owner_.data()) : nullptr;
}

QAccessible::State AccessibleItem::placeState() const
{
    QAccessible::State state;
    if (!isValid()) {
        state.invalid = true;
        return state;
    }
    const bool showing = owner_->isVisible() && rect().intersects(shownArea());
    state.invisible = !showing;
    state.offscreen = !showing;
    return state;
}

QRect AccessibleItem::onScreen(const QWidget* widget, const QRect& area)
{
    return QRect(widget->mapToGlobal(area.topLeft()), area.size());
}

int AccessibleItems::indexOf(const QAccessibleInterface* item) const
{
    const QAccessible::Id id = QAccessible::uniqueId(const_cast<QAccessibleInterface*>(item));
    return ids_.key(id, -1);
}

void AccessibleItems::forget()
{
    // The ids are copied and the map emptied first, so that the map never lists an interface that
    // is being deleted.
    const QList<QAccessible::Id> ids = ids_.values();
    ids_.clear();
    for (const QAccessible::Id id : ids)
        QAccessible::deleteAccessibleInterface(id);
}
