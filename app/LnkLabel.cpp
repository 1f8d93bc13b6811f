#include "LnkLabel.h"

#include "toolkit/shell.h"

#include <QMouseEvent>

TLnkLabel::TLnkLabel(QWidget* AOwner)
    : QLabel(AOwner)
{
    setTextFormat(Qt::PlainText);
    // The font colour is the window-text colour on any background.
    setForegroundRole(QPalette::WindowText);
    setFontColor(Qt::black);
}

QColor TLnkLabel::fontColor() const
{
    return palette().color(QPalette::WindowText);
}

void TLnkLabel::setFontColor(const QColor& color)
{
    QPalette colors = palette();
    colors.setColor(QPalette::WindowText, color);
    setPalette(colors);
}

void TLnkLabel::Click()
{
    // Whether anything could open the link is not reported: the label counts
    // as visited all the same.
    shell::openAddress(Link);
    LeaveFontColor = VisitedColor;
}

void TLnkLabel::enterEvent(QEnterEvent* event)
{
    setFontColor(EnterFontColor);
    QLabel::enterEvent(event);
}

void TLnkLabel::leaveEvent(QEvent* event)
{
    setFontColor(LeaveFontColor);
    QLabel::leaveEvent(event);
}

void TLnkLabel::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QLabel::mousePressEvent(event);
        return;
    }
    // Taken here, so that the release comes back to the label.
    pressed_ = true;
    event->accept();
}

void TLnkLabel::mouseReleaseEvent(QMouseEvent* event)
{
    const bool click = pressed_ && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    if (event->button() == Qt::LeftButton)
        pressed_ = false;
    QLabel::mouseReleaseEvent(event);
    if (click)
        Click();
}
