/*
 * Shows the stored rounds in a filterable table and lets the user delete some or close the dialog
 * with one chosen. Opening it, typing in the filter, deleting and turning the keep switch lead to
 * showRounds(), which reads the model again and sets the current row, the status line and the
 * buttons. choose() copies the current round and notes the choice before it accepts, so the caller
 * reads choice() and chosenRound() afterwards. The keep switch is not applied here: a signal hands
 * it to the window, and the dialog then shows what history_ reports.
 */
#include "sent_history_dialog.h"

#include "sending/send_history.h"
#include "sending/sent_history_model.h"
#include "toolkit/layout.h"
#include "toolkit/message_box.h"

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableView>
#include <QVBoxLayout>

// The widgets and the model are children of the dialog and go with it. The history is only
// borrowed, and must outlive the dialog.
SentHistoryDialog::SentHistoryDialog(SendHistory* history, QWidget* parent)
    : QDialog(parent, kDialogWindowFlags)
    , history_(history)
    , model_(new SentHistoryModel(history, this))
    , filterEdit_(new QLineEdit(this))
    , roundsView_(new QTableView(this))
    , statusLabel_(new QLabel(this))
    , keepHistoryCheck_(new QCheckBox(QStringLiteral("Uchovávať históriu"), this))
    , toEditorButton_(new QPushButton(QStringLiteral("Do editora"), this))
    , resendButton_(new QPushButton(QStringLiteral("Poslať neodoslaným"), this))
    , removeButton_(new QPushButton(QStringLiteral("Vymazať"), this))
    , closeButton_(new QPushButton(QStringLiteral("Zavrieť"), this))
{
    setObjectName(QStringLiteral("sentHistoryDialog"));
    setWindowTitle(QStringLiteral("Odoslané"));
    filterEdit_->setObjectName(QStringLiteral("sentHistoryFilter"));
    roundsView_->setObjectName(QStringLiteral("sentHistoryList"));
    statusLabel_->setObjectName(QStringLiteral("sentHistoryStatusLabel"));
    keepHistoryCheck_->setObjectName(QStringLiteral("keepHistoryCheck"));
    toEditorButton_->setObjectName(QStringLiteral("sentHistoryToEditorButton"));
    resendButton_->setObjectName(QStringLiteral("sentHistoryResendButton"));
    removeButton_->setObjectName(QStringLiteral("sentHistoryRemoveButton"));
    closeButton_->setObjectName(QStringLiteral("sentHistoryCloseButton"));
    statusLabel_->setTextFormat(Qt::PlainText);
    statusLabel_->setWordWrap(true);
    filterEdit_->setClearButtonEnabled(true);
    filterEdit_->installEventFilter(this);

    // Must come before the connections to selectionModel() below: setModel() gives the view a new
    // selection model, and connections to an earlier one would hear nothing.
    roundsView_->setModel(model_);
    roundsView_->setAccessibleName(QStringLiteral("Odoslané správy"));
    roundsView_->setSelectionBehavior(QAbstractItemView::SelectRows);
    roundsView_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    roundsView_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the table for the next control instead of stepping through the cells.
    roundsView_->setTabKeyNavigation(false);
    roundsView_->setWordWrap(false);
    roundsView_->verticalHeader()->hide();
    // Rows of one height: the view never measures rows it does not show,
    // so a long history scrolls as fast as a short one.
    roundsView_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    roundsView_->verticalHeader()->setDefaultSectionSize(roundsView_->fontMetrics().height() + 6);
    roundsView_->horizontalHeader()->setStretchLastSection(true);
    roundsView_->setColumnWidth(SentHistoryModel::TimeColumn, 120);
    roundsView_->setColumnWidth(SentHistoryModel::TextColumn, 220);

    // Enter chooses the current round's text; Esc closes.
    toEditorButton_->setDefault(true);
    // A push button in a dialog is auto-default unless told otherwise: with the focus on
    // "Vymazať", Enter would then delete. With this off, Enter still goes to the default button.
    for (QPushButton* button : {resendButton_, removeButton_, closeButton_})
        button->setAutoDefault(false);

    auto* filterLabel = new QLabel(QStringLiteral("&Hľadať:"), this);
    filterLabel->setBuddy(filterEdit_);
    auto* filterRow = new QHBoxLayout;
    filterRow->addWidget(filterLabel);
    filterRow->addWidget(filterEdit_);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(keepHistoryCheck_);
    buttons->addStretch();
    for (QPushButton* button : {toEditorButton_, resendButton_, removeButton_, closeButton_})
        buttons->addWidget(button);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(filterRow);
    layout->addWidget(roundsView_);
    layout->addWidget(statusLabel_);
    layout->addLayout(buttons);
    resize(720, 420);

    {
        const QSignalBlocker silent(keepHistoryCheck_);
        keepHistoryCheck_->setChecked(history_->isKept());
    }
    connect(filterEdit_, &QLineEdit::textChanged, this, &SentHistoryDialog::showRounds);
    connect(roundsView_, &QAbstractItemView::doubleClicked, this,
            [this] { choose(Choice::ToEditor); });
    connect(roundsView_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &SentHistoryDialog::showButtonStates);
    connect(roundsView_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &SentHistoryDialog::showButtonStates);
    // A reset clears the selection and the current row without selectionChanged or currentChanged,
    // so the buttons need this signal to be disabled when the list becomes empty.
    connect(model_, &QAbstractItemModel::modelReset, this, &SentHistoryDialog::showButtonStates);
    connect(toEditorButton_, &QPushButton::clicked, this, [this] { choose(Choice::ToEditor); });
    connect(resendButton_, &QPushButton::clicked, this,
            [this] { choose(Choice::SendToNotReached); });
    connect(removeButton_, &QPushButton::clicked, this, &SentHistoryDialog::removeChosen);
    connect(closeButton_, &QPushButton::clicked, this, &QDialog::reject);
    // clicked comes from the user's action and not from setChecked(), so putting the tick back in
    // keepHistoryClicked() does not call it again.
    connect(keepHistoryCheck_, &QCheckBox::clicked, this, &SentHistoryDialog::keepHistoryClicked);
    // Delete in the list deletes, as "Vymazať" does.
    auto* removeAction = new QAction(roundsView_);
    removeAction->setObjectName(QStringLiteral("sentHistoryRemoveAction"));
    removeAction->setShortcut(QKeySequence::Delete);
    // Delete works only while the table itself has the focus; in the filter it still deletes a
    // character.
    removeAction->setShortcutContext(Qt::WidgetShortcut);
    roundsView_->addAction(removeAction);
    connect(removeAction, &QAction::triggered, this, &SentHistoryDialog::removeChosen);
}

void SentHistoryDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, as when a minimized window is restored. The
    // dialog was open all along, so its list and current row stay.
    if (event->spontaneous())
        return;
    // The dialog may be shown again after an earlier choice; closing it without one must then
    // report None.
    choice_ = Choice::None;
    showRounds();
    // Typing finds; Enter or Down goes on to the rounds found.
    filterEdit_->setFocus();
}

bool SentHistoryDialog::eventFilter(QObject* watched, QEvent* event)
{
    // Enter or Down in the filter goes on to the rounds it found.
    if (watched == filterEdit_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Down) {
            roundsView_->setFocus();
            // Swallows the key. Passed on, Enter would reach the dialog and click the default
            // button, closing it with a round the user has not looked at yet.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void SentHistoryDialog::showRounds()
{
    // Loads the first page before it returns, so zero rows below means that nothing matches.
    model_->setFilter(filterEdit_->text());
    if (model_->rowCount() > 0)
        roundsView_->setCurrentIndex(model_->index(0, SentHistoryModel::TimeColumn));
    // The first case that holds wins: a history switched off or not writing is told even when
    // older rounds are listed. A filter of spaces alone counts as no filter when the empty list is
    // explained.
    QString status;
    if (!history_->isKept())
        status = QStringLiteral("História sa neuchováva: zapnite „Uchovávať históriu“.");
    else if (!history_->isWriting())
        status = QStringLiteral("História odoslaných správ je do ďalšieho spustenia vypnutá.");
    else if (model_->rowCount() == 0 && filterEdit_->text().trimmed().isEmpty())
        status = QStringLiteral("Cez telefón zatiaľ nebola poslaná žiadna správa.");
    else if (model_->rowCount() == 0)
        status = QStringLiteral("Nič sa nenašlo.");
    statusLabel_->setText(status);
    statusLabel_->setVisible(!status.isEmpty());
    showButtonStates();
}

// Points into the model's own list, so it holds only until the rows are read again or more are
// fetched. Use it at once or copy the round, as choose() does.
const sendhistory::Round* SentHistoryDialog::currentRound() const
{
    const QModelIndex current = roundsView_->currentIndex();
    return current.isValid() ? &model_->round(current.row()) : nullptr;
}

void SentHistoryDialog::showButtonStates()
{
    const sendhistory::Round* round = currentRound();
    toEditorButton_->setEnabled(round != nullptr);
    resendButton_->setEnabled(round && !SentHistoryModel::notReached(*round).isEmpty());
    // A current row is enough without a selection, as removeChosen() falls back to it.
    removeButton_->setEnabled(roundsView_->selectionModel()->hasSelection() || round);
}

void SentHistoryDialog::choose(Choice choice)
{
    const sendhistory::Round* round = currentRound();
    if (!round)
        return;
    if (choice == Choice::SendToNotReached && SentHistoryModel::notReached(*round).isEmpty())
        return;
    // A copy, so that the round outlives later changes of the model's rows. Both fields are set
    // before accept(), which lets the caller go on and read them.
    chosenRound_ = *round;
    choice_ = choice;
    accept();
}

void SentHistoryDialog::removeChosen()
{
    QList<int> rows;
    for (const QModelIndex& index : roundsView_->selectionModel()->selectedRows())
        rows << index.row();
    // Ctrl+click can deselect the last row and leave it current; that row is then meant.
    if (rows.isEmpty() && roundsView_->currentIndex().isValid())
        rows << roundsView_->currentIndex().row();
    if (rows.isEmpty())
        return;
    const QString question =
        rows.size() == 1
            ? QStringLiteral("Vymazať z histórie vybranú správu?")
            : QStringLiteral("Vymazať z histórie %1 vybraných správ?").arg(rows.size());
    if (askQuestion(this, question, BoxType::Confirmation, BoxButtons::YesNoDefaultNo) !=
        Answer::Yes)
        return;
    // Row numbers mean nothing once the list is read again, so the ids are taken first.
    QList<qint64> ids;
    for (int row : std::as_const(rows))
        ids << model_->round(row).id;
    // The selection comes in no sure order, hence the search for the smallest. rows is not empty
    // here, so there is an element to point to.
    const int firstRow = *std::min_element(rows.cbegin(), rows.cend());
    history_->removeRounds(ids);
    showRounds();
    // showRounds() went to row 0; go back to where the deletion began. With rows 3 and 5 deleted,
    // row 3 is current again, now holding the former row 4. With the last two of 10 deleted,
    // firstRow is 8 but 8 rows are left, so row 7 is taken.
    if (model_->rowCount() > 0)
        roundsView_->setCurrentIndex(
            model_->index(qMin(firstRow, model_->rowCount() - 1), SentHistoryModel::TimeColumn));
    roundsView_->setFocus();
}

// The box has already changed when this runs, and on is its new state. Turning off asks first:
// Cancel puts the tick back and signals nothing, Yes removes the file and goes on, No goes on with
// the file kept.
void SentHistoryDialog::keepHistoryClicked(bool on)
{
    if (!on) {
        const Answer answer = askQuestion(
            this, QStringLiteral("História sa už nebude uchovávať. Vymazať aj to, čo sa uchovalo?"),
            BoxType::Confirmation, BoxButtons::YesNoCancel);
        if (answer == Answer::Cancel) {
            const QSignalBlocker silent(keepHistoryCheck_);
            keepHistoryCheck_->setChecked(true);
            return;
        }
        if (answer == Answer::Yes)
            history_->removeFile();
    }
    // The receiver must have applied the switch by the time this returns, because isKept() is read
    // right after. Through a queued connection the box would jump back to the old state.
    emit keepHistorySwitched(on);
    // What the window made of it: a failed write leaves the switch as it was.
    {
        const QSignalBlocker silent(keepHistoryCheck_);
        keepHistoryCheck_->setChecked(history_->isKept());
    }
    showRounds();
}
