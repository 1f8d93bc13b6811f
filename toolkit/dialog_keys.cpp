/*
 * Passes a key press on to a widget's window and reports whether it was taken there.
 */
#include "dialog_keys.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

namespace dialogkeys {

bool isDialogKey(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape;
}

bool offer(QWidget* from, int key)
{
    QWidget* window = from->window();
    if (window == from)
        return false;
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    // A new key event starts out accepted, so an unhandled one would otherwise count as taken.
    event.ignore();
    QCoreApplication::sendEvent(window, &event);
    return event.isAccepted();
}

} // namespace dialogkeys
