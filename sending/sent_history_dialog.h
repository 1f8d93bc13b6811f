#pragma once
// "Odoslané…": the rounds sent through a phone, newest first, with who got
// each text and who did not; a filter by name, number or text; a round's
// text back into the editor, a round finished for those it did not reach,
// rounds deleted; and the switch that keeps the history or not.

#include "sending/history_store.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class SendHistory;
class SentHistoryModel;

class SentHistoryDialog : public QDialog {
    Q_OBJECT
public:
    enum class Choice { None, ToEditor, SendToNotReached };

    SentHistoryDialog(SendHistory* history, QWidget* parent = nullptr);

    // What the user chose to do with chosenRound() when the dialog closed.
    Choice choice() const { return choice_; }
    const sendhistory::Round& chosenRound() const { return chosenRound_; }

signals:
    // The switch turned: the window writes it and applies it.
    void keepHistorySwitched(bool on);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showRounds();
    void showButtonStates();
    // The round of the current row, if one is current.
    const sendhistory::Round* currentRound() const;
    void choose(Choice choice);
    void removeChosen();
    void keepHistoryClicked(bool on);

    SendHistory* history_;
    SentHistoryModel* model_;
    QLineEdit* filterEdit_;
    QTableView* roundsView_;
    QLabel* statusLabel_;
    QCheckBox* keepHistoryCheck_;
    QPushButton* toEditorButton_;
    QPushButton* resendButton_;
    QPushButton* removeButton_;
    QPushButton* closeButton_;
    Choice choice_ = Choice::None;
    sendhistory::Round chosenRound_;
};
