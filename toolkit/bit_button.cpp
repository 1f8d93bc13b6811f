#include "bit_button.h"

#include "button_key.h"

#include <QDialog>
#include <QKeySequence>
#include <QStyle>

BitButton::BitButton(Kind kind, const QString& caption, QWidget* parent)
    : QPushButton(caption, parent)
    , kind_(kind)
{
    setAutoDefault(true);
    setDefault(kind == Kind::Ok);
    if (kind == Kind::Ok)
        setButtonKey(this, QKeySequence(Qt::Key_Return));
    else if (kind == Kind::Cancel)
        setButtonKey(this, QKeySequence(Qt::Key_Escape));
}

void BitButton::showEvent(QShowEvent* event)
{
    // The picture is looked up when the button is first shown: the first
    // look-up searches the icon theme, a cost the start would pay for views
    // and dialogs that are not shown yet.
    if (!pictured_) {
        pictured_ = true;
        if (kind_ == Kind::Ok)
            setIcon(style()->standardIcon(QStyle::SP_DialogOkButton, nullptr, this));
        else if (kind_ == Kind::Cancel)
            setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton, nullptr, this));
    }
    QPushButton::showEvent(event);
}

void BitButton::closesDialogWith(int result)
{
    connect(this, &QPushButton::clicked, this, [this, result] {
        if (auto* dialog = qobject_cast<QDialog*>(window()))
            dialog->done(result);
    });
}

void BitButton::focusOutEvent(QFocusEvent* event)
{
    QPushButton::focusOutEvent(event);
    // Outside a dialog Qt drops the default state of a button that loses the
    // focus; an OK-kind button stays its window's default button.
    if (kind_ == Kind::Ok && !qobject_cast<QDialog*>(window()))
        setDefault(true);
}
