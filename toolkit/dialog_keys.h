#pragma once
// Enter and Esc that a control does not take itself go to its window, which
// presses its default or cancel button.

class QWidget;

namespace dialogkeys {

// Offers the key to the widget's window; true when a button took it.
bool offer(QWidget* from, int key);

bool isDialogKey(int key);

} // namespace dialogkeys
