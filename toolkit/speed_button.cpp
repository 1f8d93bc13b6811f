/*
 * Draws a flat tool button whose picture comes from a strip of glyphs and whose checked state can
 * be shared within a group. A click reaches nextCheckState, which settles the group among the
 * siblings under the same parent. Painting lets the style draw the bare button, then picks a glyph
 * for the current state and places it and the caption through placement.
 */
#include "speed_button.h"

#include <QStyleOptionToolButton>
#include <QStylePainter>

SpeedButton::SpeedButton(QWidget* parent)
    : QToolButton(parent)
{
    setAutoRaise(true);
    setFocusPolicy(Qt::NoFocus);
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
}

void SpeedButton::setGroupIndex(int index)
{
    // Index 0 means no group: the button is not checkable and nextCheckState leaves it alone.
    groupIndex_ = index;
    setCheckable(index != 0);
}

void SpeedButton::setGlyph(const QPixmap& strip, int count)
{
    glyphs_.clear();
    if (strip.isNull() || count < 1)
        return;
    // The division rounds down: a strip 70 wide with 4 glyphs gives 17 each, and the last 2
    // columns are dropped.
    const int width = strip.width() / count;
    for (int i = 0; i < count; ++i)
        glyphs_.append(strip.copy(i * width, 0, width, strip.height()));
    update();
}

QPixmap SpeedButton::currentGlyph() const
{
    if (glyphs_.isEmpty())
        return {};
    // The order of the tests matters: disabled wins over pressed, and pressed over checked. A
    // strip too short for a state falls back to the first glyph, greyed by the style when
    // disabled.
    if (!isEnabled()) {
        if (glyphs_.size() >= 2)
            return glyphs_[1];
        QStyleOption option;
        option.initFrom(this);
        return style()->generatedIconPixmap(QIcon::Disabled, glyphs_[0], &option);
    }
    if (isDown() && glyphs_.size() >= 3)
        return glyphs_[2];
    if (isChecked() && glyphs_.size() >= 4)
        return glyphs_[3];
    return glyphs_[0];
}

void SpeedButton::nextCheckState()
{
    if (!isCheckable())
        return;
    // Clicking the button that is already down releases it only if the group may have none down.
    if (isChecked()) {
        if (allowAllUp_)
            setChecked(false);
        return;
    }
    // setChecked does not come back through nextCheckState, so releasing the siblings starts no
    // further round.
    setChecked(true);
    if (!parentWidget())
        return;
    for (auto* sibling : parentWidget()->findChildren<SpeedButton*>(Qt::FindDirectChildrenOnly))
        if (sibling != this && sibling->groupIndex_ == groupIndex_)
            sibling->setChecked(false);
}

SpeedButton::Placement SpeedButton::placement(QSize glyphSize, QSize textSize) const
{
    const QSize client = size();
    const bool horizontal = layout_ == GlyphLayout::Left;
    int margin = margin_;
    // With only a glyph or only a caption there is nothing to separate, so even an automatic
    // spacing of -1 becomes 0.
    int spacing = glyphSize.isEmpty() || textSize.width() == 0 ? 0 : spacing_;
    Placement at;
    if (horizontal) {
        at.glyph.ry() = (client.height() - glyphSize.height() + 1) / 2;
        at.text.ry() = (client.height() - textSize.height() + 1) / 2;
    } else {
        at.glyph.rx() = (client.width() - glyphSize.width() + 1) / 2;
        at.text.rx() = (client.width() - textSize.width() + 1) / 2;
    }
    const int clientExtent = horizontal ? client.width() : client.height();
    const int glyphExtent = horizontal ? glyphSize.width() : glyphSize.height();
    const int textExtent = horizontal ? textSize.width() : textSize.height();
    // A value of -1 is worked out from the free room. For a client 100 wide, a glyph of 16 and a
    // text of 40, both automatic give 44 / 3 = 14 each; a spacing of 4 gives a margin of 41 / 2 =
    // 20; a margin of 4 gives a spacing of 40 / 2 = 20.
    if (margin == -1) {
        if (spacing == -1) {
            margin = (clientExtent - glyphExtent - textExtent) / 3;
            spacing = margin;
        } else {
            margin = (clientExtent - glyphExtent - spacing - textExtent + 1) / 2;
        }
    } else if (spacing == -1) {
        spacing = (clientExtent - margin - glyphExtent - textExtent) / 2;
    }
    if (horizontal) {
        at.glyph.rx() = margin;
        at.text.rx() = margin + glyphExtent + spacing;
    } else {
        // The margin counts from the bottom edge here, with the text above the glyph: height 60,
        // margin 4, glyph 16, spacing 2 and text 14 put the glyph at 40 and the text at 24.
        at.glyph.ry() = client.height() - margin - glyphSize.height();
        at.text.ry() = at.glyph.y() - spacing - textSize.height();
    }
    return at;
}

QSize SpeedButton::sizeHint() const
{
    const QSize text = fontMetrics().size(Qt::TextSingleLine, this->text());
    return {text.width() + 24, qMax(text.height(), 16) + 8};
}

void SpeedButton::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    // Emptied so that the style draws only the button itself; glyph and caption would otherwise
    // appear twice.
    option.text.clear();
    option.icon = QIcon();
    painter.drawComplexControl(QStyle::CC_ToolButton, option);

    const QPixmap glyph = currentGlyph();
    const QSize glyphSize = glyph.isNull() ? QSize() : glyph.deviceIndependentSize().toSize();
    const QString caption = text();
    const QSize textSize =
        caption.isEmpty() ? QSize(0, 0) : fontMetrics().size(Qt::TextSingleLine, caption);
    Placement at = placement(glyphSize, textSize);
    if (isDown() || isChecked()) {
        at.glyph += QPoint(1, 1);
        at.text += QPoint(1, 1);
    }
    if (!glyph.isNull())
        painter.drawPixmap(at.glyph, glyph);
    if (!caption.isEmpty())
        painter.drawItemText(QRect(at.text, textSize), Qt::AlignLeft | Qt::TextSingleLine,
                             palette(), isEnabled(), caption, QPalette::ButtonText);
}

SpeedButton* placedSpeedButton(QWidget* parent, const char* name, int left, int top, int width,
                               int height, const QString& caption, const QString& hint)
{
    auto* button = new SpeedButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(left, top, width, height);
    button->setText(caption);
    button->setToolTip(hint);
    return button;
}
