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
    for (int i = int(views_.size()) - 1; i >= 0; --i) {
        views_[i]->setVisible(flags_[i] && !covered(i));
        views_[i]->raise();
    }
}

QWidget* ViewStack::seenView() const
{
    for (int i = 0; i < views_.size(); ++i)
        if (flags_[i] && !covered(i))
            return views_[i];
    return nullptr;
}
