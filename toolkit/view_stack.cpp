#include "view_stack.h"

void ViewStack::setViews(QVector<QWidget*> views)
{
    views_ = std::move(views);
    flags_ = QVector<bool>(views_.size(), false);
}

bool ViewStack::flag(const QWidget* view) const
{
    const qsizetype index = views_.indexOf(view);
    return index >= 0 && flags_[index];
}

void ViewStack::setFlag(QWidget* view, bool flag)
{
    const qsizetype index = views_.indexOf(view);
    Q_ASSERT(index >= 0);
    flags_[index] = flag;
}

bool ViewStack::covered(int index) const
{
    const QRect place = views_[index]->geometry();
    for (int above = 0; above < index; ++above)
        if (flags_[above] && views_[above]->geometry().contains(place))
            return true;
    return false;
}

void ViewStack::apply()
{
    if (views_.isEmpty())
        return;
    QWidget* window = views_.front()->window();
    const QWidget* holder = viewOf(window->focusWidget());
    for (int i = int(views_.size()) - 1; i >= 0; --i) {
        views_[i]->setVisible(flags_[i] && !covered(i));
        views_[i]->raise();
    }
    // Qt moves the focus off a widget it hides only to a widget visible at
    // that moment: the view to come is not shown yet, so the focus stays on
    // the hidden control, which takes every key, or lands in a view that is
    // uncovered only between two flag changes.
    const QWidget* focus = window->focusWidget();
    const bool left = holder && !flag(holder);
    if (left || (focus && !focus->isVisible())) {
        if (QWidget* entry = entryOfSeenView())
            entry->setFocus(Qt::OtherFocusReason);
    }
}

QWidget* ViewStack::viewOf(const QWidget* widget) const
{
    for (QWidget* view : views_)
        if (widget && view->isAncestorOf(widget))
            return view;
    return nullptr;
}

QWidget* ViewStack::entryOfSeenView() const
{
    QWidget* view = seenView();
    if (!view)
        return nullptr;
    // The window's tab chain, from its start: each view's controls follow
    // one another in their own order.
    QWidget* window = view->window();
    for (QWidget* widget = window->nextInFocusChain(); widget != window;
         widget = widget->nextInFocusChain()) {
        if (view->isAncestorOf(widget) && widget->isVisible() && widget->isEnabled() &&
            (widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus)
            return widget;
    }
    return nullptr;
}

QWidget* ViewStack::seenView() const
{
    for (int i = 0; i < views_.size(); ++i)
        if (flags_[i] && !covered(i))
            return views_[i];
    return nullptr;
}
