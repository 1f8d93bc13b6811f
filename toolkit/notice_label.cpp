#include "notice_label.h"

#include <QAccessible>
#include <QTimer>

NoticeLabel::NoticeLabel(QWidget* parent)
    : QLabel(parent)
{
    QSizePolicy policy = sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    setSizePolicy(policy);
}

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

void NoticeLabel::showNotice(const QString& text)
{
    setText(text);
    if (text.isEmpty())
        hide();
    else if (isVisible())
        announce();
    else
        show();
}

NoticeLabel* NoticeLabel::heardOnly(QWidget* parent, const QString& name)
{
    auto* notice = new NoticeLabel(parent);
    notice->setObjectName(name);
    notice->setGeometry(0, 0, 0, 0);
    notice->hide();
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
