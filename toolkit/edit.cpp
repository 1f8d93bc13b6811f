/*
 * Swaps unencodable input for '?' through a validator, and turns a left press and release inside
 * the field into clicked().
 */
#include "edit.h"

#include "codepage.h"

#include <QMouseEvent>

QValidator::State CodePageValidator::validate(QString& input, int&) const
{
    // Each QChar is replaced by one other, so the length stays and the cursor position needs no
    // change.
    if (!codepage::canEncode(input))
        input = codepage::toEncodable(input);
    return Acceptable;
}

Edit::Edit(QWidget* parent)
    : QLineEdit(parent)
{
    setValidator(new CodePageValidator(this));
}

void Edit::mousePressEvent(QMouseEvent* event)
{
    pressedInside_ = event->button() == Qt::LeftButton;
    QLineEdit::mousePressEvent(event);
}

void Edit::mouseReleaseEvent(QMouseEvent* event)
{
    QLineEdit::mouseReleaseEvent(event);
    const bool click = pressedInside_ && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    pressedInside_ = false;
    if (click)
        emit clicked();
}
