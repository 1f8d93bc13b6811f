#include "link_label.h"

#include "toolkit/shell.h"

#include <QMouseEvent>

LinkLabel::LinkLabel(QWidget* parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    // The font colour is the window-text colour on any background.
    setForegroundRole(QPalette::WindowText);
    setFontColor(Qt::black);
}

QColor LinkLabel::fontColor() const
{
    return palette().color(QPalette::WindowText);
}

void LinkLabel::setFontColor(const QColor& color)
{
    QPalette colors = palette();
    colors.setColor(QPalette::WindowText, color);
    setPalette(colors);
}

void LinkLabel::click()
{
    // Whether anything could open the link is not reported: the label counts
    // as visited all the same.
    shell::openAddress(link_);
    leaveColor_ = visitedColor_;
}

void LinkLabel::enterEvent(QEnterEvent* event)
{
    setFontColor(enterColor_);
    QLabel::enterEvent(event);
}

void LinkLabel::leaveEvent(QEvent* event)
{
    setFontColor(leaveColor_);
    QLabel::leaveEvent(event);
}

void LinkLabel::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QLabel::mousePressEvent(event);
        return;
    }
    // Taken here, so that the release comes back to the label.
    pressed_ = true;
    event->accept();
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event)
{
    const bool clicked = pressed_ && event->button() == Qt::LeftButton &&
                         rect().contains(event->position().toPoint());
    if (event->button() == Qt::LeftButton)
        pressed_ = false;
    QLabel::mouseReleaseEvent(event);
    if (clicked)
        click();
}
