#pragma once
// The Question box, the error box, and the guard that ends a failing event
// handler with the error box.

#include "error.h"

#include <QString>

#include <exception>

class QWidget;

enum class BoxType { Information, Confirmation };
// YesNoDefaultNo: Enter answers No, for a step that costs the user money.
enum class BoxButtons { YesNoCancel, OkCancel, YesNo, YesNoDefaultNo, Ok };
enum class Answer { Yes, No, Ok, Cancel };

// Modal box with the caption "Information" or "Confirm". Enter answers OK when
// the box has it, else Yes (No where the buttons say so); Esc and the close
// button answer Cancel when the box has it, else No, else OK.
Answer askQuestion(QWidget* parent, const QString& text, BoxType type, BoxButtons buttons);

// The program file's name up to its first full stop, the first letter as it
// is and the rest in lower case.
QString applicationTitle();

void showErrorBox(QWidget* parent, const QString& message);

// Runs an event handler; an error that leaves it is shown in the error box and
// ends it there. Exceptions never cross Qt's frames. True when no error came.
template <typename Handler> bool guarded(QWidget* parent, Handler&& handler) noexcept
{
    try {
        handler();
        return true;
    } catch (const Error& error) {
        showErrorBox(parent, error.message());
    } catch (const std::exception& error) {
        showErrorBox(parent, QString::fromLocal8Bit(error.what()));
    }
    return false;
}
