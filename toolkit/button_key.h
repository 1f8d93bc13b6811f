#pragma once
// A key for a button that takes no focus, so that its function is reached
// from the keyboard. The key clicks the button as the mouse would: it does
// nothing while the button is disabled, and nothing while the button is not
// in sight (its view hidden or covered), as the mouse could not reach it.
// The key of a button that switches a state has screen readers hear the new
// state ("Vždy navrchu: zapnuté"), through a notice named after the action.

class QAbstractButton;
class QAction;
class QKeySequence;
class QWidget;

// The key works wherever the focus is in the window; view holds the action,
// which is named name and reads as the button's caption or else its hint.
QAction* addButtonKey(QWidget* view, QAbstractButton* button, const QKeySequence& key,
                      const char* name);

// The key that clicks the button, which screen readers report with it; none
// unless given here (addButtonKey gives it too).
void setButtonKey(QAbstractButton* button, const QKeySequence& key);
QKeySequence buttonKey(const QAbstractButton* button);
