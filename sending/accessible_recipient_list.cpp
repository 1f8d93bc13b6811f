#include "accessible_recipient_list.h"

#include "recipient_list.h"

#include <QAccessibleActionInterface>
#include <QPointer>

namespace {

// One row of the list. It stands for a place, not for a recipient, so that
// it stays right while the states change; it is valid while the place is in
// the list.
class RecipientRowAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    RecipientRowAccessible(RecipientList* list, int row)
        : list_(list)
        , row_(row)
    {}

    bool isValid() const override { return list_ && row_ < list_->size(); }
    QObject* object() const override { return nullptr; }
    QAccessibleInterface* parent() const override
    {
        return list_ ? QAccessible::queryAccessibleInterface(list_.data()) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    void setText(QAccessible::Text, const QString&) override {}

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface*>(this);
        return nullptr;
    }

    QAccessible::Role role() const override
    {
        return isValid() && list_->isTickable(row_) ? QAccessible::CheckBox : QAccessible::ListItem;
    }

    QString text(QAccessible::Text kind) const override
    {
        if (!isValid())
            return {};
        if (kind == QAccessible::Name)
            return list_->spokenRow(row_);
        if (kind == QAccessible::Description)
            return list_->rowDetail(row_);
        return {};
    }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        const bool showing = list_->isVisible() && rect().intersects(visibleArea());
        state.invisible = !showing;
        state.offscreen = !showing;
        state.focusable = true;
        state.selectable = true;
        state.multiSelectable = true;
        state.selected = list_->isRowSelected(row_);
        // Qt's current row alone would be "focused" while "Storno" has it.
        state.focused = list_->hasFocus() && list_->currentRow() == row_;
        state.checkable = list_->isTickable(row_);
        state.checked = list_->isTicked(row_);
        return state;
    }

    QRect rect() const override
    {
        if (!isValid())
            return {};
        const QRect area = list_->rowRect(row_);
        return QRect(list_->viewport()->mapToGlobal(area.topLeft()), area.size());
    }

    QStringList actionNames() const override
    {
        return isValid() && list_->isTickable(row_) ? QStringList{toggleAction()} : QStringList{};
    }
    void doAction(const QString& name) override
    {
        if (name == toggleAction() && isValid() && list_->isEnabled())
            list_->toggleTick(row_);
    }
    QStringList keyBindingsForAction(const QString& name) const override
    {
        return name == toggleAction() ? QStringList{QStringLiteral("Space")} : QStringList{};
    }

private:
    QRect visibleArea() const
    {
        const QWidget* viewport = list_->viewport();
        return QRect(viewport->mapToGlobal(QPoint(0, 0)), viewport->size());
    }

    QPointer<RecipientList> list_;
    int row_;
};

QAccessibleInterface* recipientListInterface(const QString& className, QObject* object)
{
    if (className == QLatin1String("RecipientList"))
        return new RecipientListAccessible(static_cast<RecipientList*>(object));
    return nullptr;
}

} // namespace

RecipientListAccessible::RecipientListAccessible(RecipientList* list)
    : QAccessibleWidget(list, QAccessible::List)
{}

RecipientListAccessible::~RecipientListAccessible()
{
    forgetRows();
}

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
    if (const auto known = rows_.constFind(index); known != rows_.cend())
        return QAccessible::accessibleInterface(*known);
    auto* made = new RecipientRowAccessible(list(), index);
    rows_.insert(index, QAccessible::registerAccessibleInterface(made));
    return made;
}

int RecipientListAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    const QAccessible::Id id = QAccessible::uniqueId(const_cast<QAccessibleInterface*>(child));
    return rows_.key(id, -1);
}

QAccessibleInterface* RecipientListAccessible::focusChild() const
{
    if (!list()->hasFocus() || list()->currentRow() < 0)
        return nullptr;
    return child(list()->currentRow());
}

void RecipientListAccessible::forgetRows()
{
    const QList<QAccessible::Id> ids = rows_.values();
    rows_.clear();
    for (const QAccessible::Id id : ids)
        QAccessible::deleteAccessibleInterface(id);
}
