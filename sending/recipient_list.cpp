/*
 * Keeps the send dialog's recipients as top-level tree items: the texts sit in the columns, while
 * the number to compare, the state and its detail are data roles of the name column. A row is
 * known by its position, so a position held elsewhere goes stale once a row is removed. The dialog
 * takes rowsToSend(), reports each outcome through setState(), and then offerRetry() or untick()
 * brings tick boxes that narrow the next rowsToSend(). Signals are blocked during bulk changes, as
 * itemChanged would otherwise report each one like a user's tick. The rest turns Qt's cell events
 * into row events for screen readers.
 */
#include "recipient_list.h"

#include "phonebook/contact_import.h"
#include "sending/accessible_recipient_list.h"

#include <QAction>
#include <QHeaderView>
#include <QStyle>
#include <QStyledItemDelegate>

namespace {

// The order matches the header labels, and spokenRow() walks from NameColumn to StateColumn, so a
// column put outside that span would not be spoken.
enum Column { NameColumn, NumberColumn, StateColumn };
// These are kept on the name column, whichever column shows the matter. NumberRole is the form
// that is compared and sent; the text in the number column may be written differently.
enum Role { NumberRole = Qt::UserRole + 1, StateRole, DetailRole };

// Rows shown before the list scrolls.
constexpr int kVisibleRows = 6;

// It says the recipient is not ticked, so offerRetry() has to leave timed-out rows unticked for it
// to stay true.
const QString kMayHaveGot = QStringLiteral(
    "KDE Connect neodpovedal včas, správa už mohla odísť. Ak ju pošlete znova, môže prísť "
    "dvakrát; preto nie je zaškrtnutý.");

// A state and its reason wrap within their column: a row grows by the lines
// its text takes, so no state is cut off.
class WrappingDelegate : public QStyledItemDelegate {
public:
    explicit WrappingDelegate(QTreeWidget* list)
        : QStyledItemDelegate(list)
        , list_(list)
    {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem wrapped(option);
        initStyleOption(&wrapped, index);
        // The style wraps only within a valid rectangle: as wide as the
        // column, and as high as the text may need.
        wrapped.rect = QRect(0, 0, list_->header()->sectionSize(index.column()), QWIDGETSIZE_MAX);
        wrapped.features |= QStyleOptionViewItem::WrapText;
        const QWidget* widget = list_;
        return widget->style()->sizeFromContents(QStyle::CT_ItemViewItem, &wrapped, QSize(),
                                                 widget);
    }

private:
    // The delegate is this list's child, so the pointer needs no check here.
    QTreeWidget* list_;
};

} // namespace

RecipientList::RecipientList(QWidget* parent)
    : QTreeWidget(parent)
    , removeAction_(new QAction(QStringLiteral("Odstrániť z príjemcov"), this))
{
    RecipientListAccessible::install();
    setObjectName(QStringLiteral("sendRecipientList"));
    setAccessibleName(QStringLiteral("Príjemcovia"));
    setHeaderLabels({QStringLiteral("Meno"), QStringLiteral("Tel.číslo"), QStringLiteral("Stav")});
    setRootIsDecorated(false);
    setWordWrap(true);
    setItemDelegateForColumn(StateColumn, new WrappingDelegate(this));
    setSelectionMode(ExtendedSelection);
    setAllColumnsShowFocus(true);
    header()->setStretchLastSection(true);
    header()->setSectionsMovable(false);
    setColumnWidth(NameColumn, 150);
    setColumnWidth(NumberColumn, 110);
    // The name and number columns take 260 of these pixels, which leaves the stretched state
    // column about 190, less the frame and a scroll bar.
    setMinimumWidth(450);
    // Measured on a row, as the list is empty now.
    addTopLevelItem(new QTreeWidgetItem({QStringLiteral("Ag")}));
    const int rowHeight = sizeHintForRow(0);
    clear();
    // Header, six one-line rows and both frame edges: with a header of 24, rows of 20 and a frame
    // of 1 that is 24 + 120 + 2 = 146 pixels. Wrapped rows are higher, so fewer of them fit.
    setFixedHeight(header()->sizeHint().height() + kVisibleRows * rowHeight + 2 * frameWidth());
    // Rows take their wrapped height anew at every width of the state column.
    connect(header(), &QHeaderView::sectionResized, this, [this] { scheduleDelayedItemsLayout(); });

    removeAction_->setObjectName(QStringLiteral("removeRecipientAction"));
    removeAction_->setShortcut(QKeySequence::Delete);
    // Delete removes rows only while the list itself has the focus; in the number field it goes on
    // deleting text.
    removeAction_->setShortcutContext(Qt::WidgetShortcut);
    removeAction_->setShortcutVisibleInContextMenu(true);
    connect(removeAction_, &QAction::triggered, this, &RecipientList::removeSelected);
    addAction(removeAction_);
    setContextMenuPolicy(Qt::ActionsContextMenu);

    // Reacts to a change in the name column's data, which includes the state and detail that
    // setState() keeps there. So a new state also emits recipientsChanged(), unless signals are
    // blocked.
    connect(this, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
        if (column != NameColumn)
            return;
        announceTick(indexOfTopLevelItem(item));
        emit recipientsChanged();
    });
    // The places of the rows a screen reader holds have other recipients now.
    connect(model(), &QAbstractItemModel::rowsRemoved, this, [this] {
        if (!QAccessible::isActive())
            return;
        if (auto* list =
                dynamic_cast<RecipientListAccessible*>(QAccessible::queryAccessibleInterface(this)))
            list->forgetRows();
    });
}

// A number already listed leaves the list untouched, whatever the name. Once ticks are in use the
// new row comes ticked, so it goes with the next round.
bool RecipientList::add(const QString& name, const QString& shown, const QString& number)
{
    if (rowOf(number) >= 0)
        return false;
    auto* item = new QTreeWidgetItem({name, shown, QString()});
    item->setData(NameColumn, NumberRole, number);
    // A fresh QTreeWidgetItem is user checkable by default. That flag is what isTickable() and
    // rowsToSend() take for having a tick box, so it is left out until ticks are in use.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    if (ticking_) {
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(NameColumn, Qt::Checked);
    }
    {
        // One change for the new row, told below.
        const QSignalBlocker quiet(this);
        addTopLevelItem(item);
        setState(size() - 1, SendRound::State::Waiting);
    }
    scrollToItem(item);
    emit recipientsChanged();
    return true;
}

// Goes through the rows with sameNumber() rather than comparing texts, so the first row that
// counts as the same number answers for it.
int RecipientList::rowOf(const QString& number) const
{
    for (int row = 0; row < size(); ++row) {
        if (contactimport::sameNumber(this->number(row), number))
            return row;
    }
    return -1;
}

void RecipientList::clearRecipients()
{
    clear();
    ticking_ = false;
    emit recipientsChanged();
}

// This and the other row accessors need a row from 0 to size() - 1, as topLevelItem() gives null
// beyond that.
QString RecipientList::number(int row) const
{
    return topLevelItem(row)->data(NameColumn, NumberRole).toString();
}

QString RecipientList::name(int row) const
{
    return topLevelItem(row)->text(NameColumn);
}

QString RecipientList::shownNumber(int row) const
{
    return topLevelItem(row)->text(NumberColumn);
}

QString RecipientList::label(int row) const
{
    const QTreeWidgetItem* item = topLevelItem(row);
    return item->text(NameColumn).isEmpty() ? item->text(NumberColumn) : item->text(NameColumn);
}

SendRound::State RecipientList::state(int row) const
{
    return static_cast<SendRound::State>(topLevelItem(row)->data(NameColumn, StateRole).toInt());
}

void RecipientList::setState(int row, SendRound::State state, const QString& reason,
                             const QString& detail)
{
    QTreeWidgetItem* item = topLevelItem(row);
    item->setData(NameColumn, StateRole, static_cast<int>(state));
    const QString shown = reason.isEmpty()
                              ? SendRound::stateName(state)
                              : SendRound::stateName(state) + QStringLiteral(": ") + reason;
    item->setText(StateColumn, shown);
    // All of it on hover and for a screen reader, however long.
    const QString more = state == SendRound::State::TimedOut ? kMayHaveGot : detail;
    const QString whole = more.isEmpty() ? shown : shown + u'\n' + more;
    item->setToolTip(StateColumn, whole);
    item->setData(StateColumn, Qt::AccessibleDescriptionRole, whole);
    // Kept without the shown words, because spokenRow() already has those and rowDetail() is to
    // add only what they leave out.
    item->setData(NameColumn, DetailRole, more);
    item->setIcon(StateColumn, state == SendRound::State::TimedOut
                                   ? style()->standardIcon(QStyle::SP_MessageBoxWarning)
                                   : QIcon());
    if (state == SendRound::State::Sending)
        scrollToItem(item);
}

// Before ticks are in use no row is checkable, so a row goes unless it was handed over. Later,
// with row 0 handed over, row 1 ticked and row 2 unticked, the result is {1}.
QList<int> RecipientList::rowsToSend() const
{
    QList<int> rows;
    for (int row = 0; row < size(); ++row) {
        const QTreeWidgetItem* item = topLevelItem(row);
        if (state(row) == SendRound::State::HandedOver)
            continue;
        if (item->flags().testFlag(Qt::ItemIsUserCheckable) &&
            item->checkState(NameColumn) != Qt::Checked)
            continue;
        rows << row;
    }
    return rows;
}

// Handed over, failed, timed out and not reached become no box, ticked, unticked and ticked. No
// recipientsChanged() comes from here, so the caller has to refresh what it counts.
void RecipientList::offerRetry()
{
    const QSignalBlocker quiet(this);
    ticking_ = true;
    for (int row = 0; row < size(); ++row) {
        QTreeWidgetItem* item = topLevelItem(row);
        const SendRound::State state = this->state(row);
        if (state == SendRound::State::HandedOver) {
            // Never again in this dialog: nothing to tick.
            item->setFlags(item->flags() & ~Qt::ItemIsUserCheckable);
            // Dropping the flag only stops the user from ticking; the box is drawn as long as the
            // role holds a value, so the value goes too.
            item->setData(NameColumn, Qt::CheckStateRole, QVariant());
            continue;
        }
        // Still waiting, it was left out of the round unticked: it stays so.
        const bool leftOut = state == SendRound::State::Waiting &&
                             item->flags().testFlag(Qt::ItemIsUserCheckable) &&
                             item->checkState(NameColumn) != Qt::Checked;
        // The flag goes on after leftOut was worked out: a waiting row that never had a box must
        // not pass for one the user unticked.
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(NameColumn, state == SendRound::State::TimedOut || leftOut
                                            ? Qt::Unchecked
                                            : Qt::Checked);
        item->setToolTip(NameColumn, state == SendRound::State::TimedOut ? kMayHaveGot : QString());
    }
    viewport()->update();
}

void RecipientList::untick(const QList<int>& rows)
{
    if (rows.isEmpty())
        return;
    {
        const QSignalBlocker quiet(this);
        ticking_ = true;
        for (int row = 0; row < size(); ++row) {
            QTreeWidgetItem* item = topLevelItem(row);
            if (state(row) == SendRound::State::HandedOver)
                continue;
            // A row without a box was due to be sent to, so it counts as ticked. With three such
            // rows and rows = {1}, the ticks become on, off, on; a row unticked earlier stays off.
            const bool ticked = !item->flags().testFlag(Qt::ItemIsUserCheckable) ||
                                item->checkState(NameColumn) == Qt::Checked;
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(NameColumn,
                                ticked && !rows.contains(row) ? Qt::Checked : Qt::Unchecked);
        }
    }
    emit recipientsChanged();
}

void RecipientList::setRemovable(bool removable)
{
    // A disabled action takes its Delete shortcut with it, so the positions a running round relies
    // on cannot shift.
    removeAction_->setEnabled(removable);
}

void RecipientList::removeSelected()
{
    const QList<QTreeWidgetItem*> chosen = selectedItems();
    if (chosen.isEmpty())
        return;
    // Read before the items are deleted. If the last of five rows goes, firstRow is 4 and four
    // rows remain, so qMin(4, 3) makes row 3 current.
    const int firstRow = indexOfTopLevelItem(chosen.first());
    // Deleting a top-level item also takes it out of the tree.
    qDeleteAll(chosen);
    if (size() > 0)
        setCurrentItem(topLevelItem(qMin(firstRow, size() - 1)));
    emit recipientsChanged();
}

QString RecipientList::spokenRow(int row) const
{
    const QTreeWidgetItem* item = topLevelItem(row);
    QStringList texts;
    for (int column = NameColumn; column <= StateColumn; ++column)
        if (!item->text(column).isEmpty())
            texts << item->text(column);
    return texts.join(QStringLiteral(", "));
}

QString RecipientList::rowDetail(int row) const
{
    return topLevelItem(row)->data(NameColumn, DetailRole).toString();
}

bool RecipientList::isTickable(int row) const
{
    return topLevelItem(row)->flags().testFlag(Qt::ItemIsUserCheckable);
}

bool RecipientList::isTicked(int row) const
{
    return isTickable(row) && topLevelItem(row)->checkState(NameColumn) == Qt::Checked;
}

void RecipientList::toggleTick(int row)
{
    if (isTickable(row))
        topLevelItem(row)->setCheckState(NameColumn, isTicked(row) ? Qt::Unchecked : Qt::Checked);
}

bool RecipientList::isRowSelected(int row) const
{
    return topLevelItem(row)->isSelected();
}

int RecipientList::currentRow() const
{
    return currentIndex().isValid() ? currentIndex().row() : -1;
}

QRect RecipientList::rowRect(int row) const
{
    return visualItemRect(topLevelItem(row));
}

void RecipientList::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    // QTreeView's own work here is the full rows' repaint and its cell's
    // focus event, which the row's takes the place of.
    QAbstractItemView::currentChanged(current, previous);
    viewport()->update();
    // Moving between cells of one row says nothing new, so only a change of row is announced.
    if (current.isValid() && hasFocus() && current.row() != previous.row())
        announceRow(current.row(), QAccessible::Focus);
}

void RecipientList::selectionChanged(const QItemSelection& selected,
                                     const QItemSelection& deselected)
{
    QAbstractItemView::selectionChanged(selected, deselected);
    if (!QAccessible::isActive())
        return;
    // A selected row arrives as one index per column; two rows of three cells come as six indexes
    // and leave as two rows.
    const auto rowsOf = [](const QItemSelection& cells) {
        QList<int> rows;
        for (const QModelIndex& cell : cells.indexes())
            if (!rows.contains(cell.row()))
                rows << cell.row();
        return rows;
    };
    for (const int row : rowsOf(selected))
        announceRow(row, QAccessible::SelectionAdd);
    for (const int row : rowsOf(deselected))
        announceRow(row, QAccessible::SelectionRemove);
}

void RecipientList::focusInEvent(QFocusEvent* event)
{
    QTreeWidget::focusInEvent(event);
    // The list's own focus event names the list; the row the user lands on
    // comes after it.
    if (QAccessible::isActive())
        QMetaObject::invokeMethod(this, &RecipientList::announceCurrentRow, Qt::QueuedConnection);
}

void RecipientList::announceCurrentRow()
{
    // Asked again because the call was queued: the focus may have moved on, or the list been
    // emptied, in the meantime.
    if (hasFocus() && currentRow() >= 0)
        announceRow(currentRow(), QAccessible::Focus);
}

void RecipientList::announceRow(int row, QAccessible::Event kind)
{
    if (!QAccessible::isActive() || row < 0 || row >= size())
        return;
    QAccessibleEvent event(this, kind);
    // The row number serves as the child index, as it does for child(row) in announceTick(), so
    // the accessible list has to number its children by row.
    event.setChild(row);
    QAccessible::updateAccessibility(&event);
}

void RecipientList::announceTick(int row)
{
    if (!QAccessible::isActive() || row < 0 || row >= size())
        return;
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(this);
    QAccessibleInterface* item = list ? list->child(row) : nullptr;
    if (!item)
        return;
    QAccessible::State changed;
    // The event names which state changed, not its new value; a screen reader asks the item for
    // that.
    changed.checked = true;
    QAccessibleStateChangeEvent event(item, changed);
    QAccessible::updateAccessibility(&event);
}
