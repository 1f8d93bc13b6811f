/*
 * Draws a panel whose background Qt fills from the Button palette role, which setColor() changes,
 * and over which paintEvent() puts up to two nested bevels.
 */
#include "panel.h"

#include <QPainter>

Panel::Panel(QWidget* parent, Bevel outer, Bevel inner)
    : QFrame(parent)
    , outer_(outer)
    , inner_(inner)
{
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Button);
}

void Panel::setBevels(Bevel outer, Bevel inner)
{
    outer_ = outer;
    inner_ = inner;
    update();
}

void Panel::setColor(const QColor& color)
{
    QPalette colors = palette();
    colors.setColor(QPalette::Button, color);
    setPalette(colors);
}

namespace {

// Moves rect in by one pixel when it draws, so that the next bevel nests: at width 100 the outer
// one has its sides in columns 0 and 99, the inner one in 1 and 98. With no outer bevel the inner
// one sits at the edge.
void drawBevel(QPainter& painter, QRect& rect, Panel::Bevel bevel, const QPalette& colors)
{
    if (bevel == Panel::Bevel::None)
        return;
    const bool raised = bevel == Panel::Bevel::Raised;
    const QColor topLeft = raised ? colors.color(QPalette::Light) : colors.color(QPalette::Dark);
    const QColor bottomRight =
        raised ? colors.color(QPalette::Dark) : colors.color(QPalette::Light);
    painter.setPen(topLeft);
    painter.drawLine(rect.topLeft(), rect.topRight());
    painter.drawLine(rect.topLeft(), rect.bottomLeft());
    // Drawn last, so the bottom left and top right corner pixels take this color.
    painter.setPen(bottomRight);
    painter.drawLine(rect.bottomLeft(), rect.bottomRight());
    painter.drawLine(rect.topRight(), rect.bottomRight());
    rect.adjust(1, 1, -1, -1);
}

} // namespace

void Panel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QRect rect = this->rect();
    drawBevel(painter, rect, outer_, palette());
    drawBevel(painter, rect, inner_, palette());
}
