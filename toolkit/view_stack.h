#pragma once
// Views that share one place of a window, in a fixed stacking order. Each has
// a visible flag; a flagged view is shown unless a flagged view above it
// covers it whole. Covered views are hidden from Qt too, so only what the user
// sees takes the focus and the dialog keys. A view that has been left keeps
// no focus: it goes to the view shown.

#include <QVector>
#include <QWidget>

class ViewStack {
public:
    // Top first.
    void setViews(QVector<QWidget*> views);

    bool flag(const QWidget* view) const;
    void setFlag(QWidget* view, bool flag);

    // Shows and raises the views as their flags and places say; call it after
    // flags or places change, once for all the flags of one switch. The focus
    // goes to entry when one is given (a control of a view shown). Otherwise,
    // when the view that held the focus is hidden, it goes to the first
    // control of the view shown, or of the next view flagged when none is.
    // It moves once, straight to a control in sight.
    void apply(QWidget* entry = nullptr);

    // The topmost view that is shown.
    QWidget* seenView() const;

private:
    bool covered(int index) const;
    bool isShown(int index) const;
    // The view that holds the widget, if any.
    QWidget* viewOf(const QWidget* widget) const;
    // The first control of the view shown that takes the focus by Tab.
    QWidget* entryOfSeenView() const;

    QVector<QWidget*> views_;
    QVector<bool> flags_;
    // The focus left a hidden view while no view was flagged to take it.
    bool focusOwed_ = false;
};
