#include "notice_label.h"

#include <QAccessible>
#include <QDialog>
#include <QTimer>

NoticeLabel::NoticeLabel(QWidget* parent)
    : QLabel(parent)
{}

void NoticeLabel::announce()
{
    // Qt 6.4 has no announcement event. Over AT-SPI a notification coming
    // into sight is what screen readers read out of turn. Its name change is
    // the label's own, at every new text: one more here was heard twice.
    if (!isVisible())
        return;
    QAccessibleEvent shown(this, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}

NoticeLabel* NoticeLabel::heardOnly(QWidget* owner, const QString& name)
{
    QWidget* host = owner;
    if (QWidget* window = owner->window(); qobject_cast<QDialog*>(window) && window->parentWidget())
        host = window->parentWidget()->window();
    auto* notice = new NoticeLabel(host);
    notice->setObjectName(name);
    notice->setGeometry(0, 0, 0, 0);
    notice->hide();
    if (host != owner)
        QObject::connect(owner, &QObject::destroyed, notice, [notice] { delete notice; });
    return notice;
}

void NoticeLabel::say(const QString& text)
{
    setText(text);
    if (isVisible())
        announce();
    else
        show();
    QTimer::singleShot(2000, this, &QWidget::hide);
}
