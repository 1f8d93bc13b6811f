#pragma once
// Screen readers' view of the items a widget paints itself (a grid's cells, a
// list's rows): leaves that stand for a place in the widget, not for what it
// holds, so that one stays right while texts and states change; valid while
// the widget lives and the place is in it.
//
// AccessibleItems keeps the items made for one widget registered, so that a
// screen reader asking again finds the same one, and drops them when the
// places move.

#include <QAccessible>
#include <QHash>
#include <QPointer>
#include <QWidget>

class AccessibleItem : public QAccessibleInterface {
public:
    explicit AccessibleItem(QWidget* owner)
        : owner_(owner)
    {}

    QObject* object() const override { return nullptr; }
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    void setText(QAccessible::Text, const QString&) override {}

protected:
    // Null once the widget is gone.
    QWidget* owner() const { return owner_; }

    // Where the widget shows its items, in global coordinates; asked only
    // while the item is valid.
    virtual QRect shownArea() const = 0;

    // Invalid once the place is gone; otherwise showing only while the widget
    // is visible and the item's rect lies in its shown area.
    QAccessible::State placeState() const;

    // A rect of a widget, in global coordinates.
    static QRect onScreen(const QWidget* widget, const QRect& area);

private:
    QPointer<QWidget> owner_;
};

class AccessibleItems {
public:
    AccessibleItems() = default;
    ~AccessibleItems() { forget(); }
    AccessibleItems(const AccessibleItems&) = delete;
    AccessibleItems& operator=(const AccessibleItems&) = delete;

    // The item at index; make() makes it the first time it is asked for.
    template <typename Make> QAccessibleInterface* item(int index, Make make)
    {
        if (const auto known = ids_.constFind(index); known != ids_.cend())
            return QAccessible::accessibleInterface(*known);
        QAccessibleInterface* made = make();
        ids_.insert(index, QAccessible::registerAccessibleInterface(made));
        return made;
    }

    // The index of an item made here, or -1.
    int indexOf(const QAccessibleInterface* item) const;

    // The places moved: the items made so far are invalid to screen readers,
    // and made anew when asked for.
    void forget();

private:
    QHash<int, QAccessible::Id> ids_;
};
