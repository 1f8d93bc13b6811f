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

void ViewStack::apply(QWidget* entry)
{
    if (views_.isEmpty())
        return;
    // Qt moves the focus off a widget it hides only to a widget visible at
    // that moment, and screen readers hear every step: a control cleared of
    // the focus is announced focused once more, and one focused while its
    // view is hidden is announced out of sight. So the views to show come
    // into sight first, the focus moves straight to its place among them,
    // and only then are the others hidden.
    QWidget* window = views_.front()->window();
    QWidget* focus = window->focusWidget();
    const qsizetype holder = views_.indexOf(viewOf(focus));
    const bool focusLeaves = holder >= 0 && !isShown(int(holder));
    if (focusLeaves)
        focusOwed_ = true;
    for (int i = int(views_.size()) - 1; i >= 0; --i) {
        if (isShown(i))
            views_[i]->show();
        views_[i]->raise();
    }
    if (entry && entry->isVisible()) {
        entry->setFocus(Qt::OtherFocusReason);
        focusOwed_ = false;
    } else if (focusOwed_) {
        // A control the program gave the focus meanwhile keeps it.
        if (!focusLeaves && focus && focus->isVisible()) {
            focusOwed_ = false;
        } else if (QWidget* first = entryOfSeenView()) {
            first->setFocus(Qt::OtherFocusReason);
            focusOwed_ = false;
        } else if (focusLeaves) {
            // No view takes it yet: the next one flagged will.
            focus->clearFocus();
        }
    }
    for (int i = 0; i < views_.size(); ++i)
        if (!isShown(i))
            views_[i]->hide();
}

bool ViewStack::isShown(int index) const
{
    return flags_[index] && !covered(index);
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
        if (isShown(i))
            return views_[i];
    return nullptr;
}
