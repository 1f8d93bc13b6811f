#pragma once
// Flat button with a glyph that never takes the focus. Its border shows while
// the mouse is over it. With a group index it toggles: clicking it sets its
// checked ("down") state, which raises other buttons of the same group and
// parent, and a second click raises it again only when the group may be all
// up. Checking it from code raises no click.

#include <QPixmap>
#include <QToolButton>
#include <QVector>

class SpeedButton : public QToolButton {
    Q_OBJECT
public:
    enum class GlyphLayout { Left, Bottom };

    explicit SpeedButton(QWidget* parent = nullptr);

    void setGroupIndex(int index);
    int groupIndex() const { return groupIndex_; }
    void setAllowAllUp(bool allow) { allowAllUp_ = allow; }

    // A strip of count images of equal width: up, disabled, pressed, down.
    void setGlyph(const QPixmap& strip, int count);
    int glyphCount() const { return int(glyphs_.size()); }
    // The image shown for the button's present state.
    QPixmap currentGlyph() const;

    // -1 centres glyph and caption together; otherwise the glyph's distance
    // from the edge.
    void setMargin(int margin) { margin_ = margin; }
    // Between glyph and caption; -1 centres the caption in the room left.
    void setSpacing(int spacing) { spacing_ = spacing; }
    void setGlyphLayout(GlyphLayout layout) { layout_ = layout; }

    QSize sizeHint() const override;

protected:
    void nextCheckState() override;
    void paintEvent(QPaintEvent* event) override;

private:
    struct Placement {
        QPoint glyph;
        QPoint text;
    };
    Placement placement(QSize glyphSize, QSize textSize) const;

    QVector<QPixmap> glyphs_;
    int groupIndex_ = 0;
    bool allowAllUp_ = false;
    int margin_ = -1;
    int spacing_ = 4;
    GlyphLayout layout_ = GlyphLayout::Left;
};

SpeedButton* placedSpeedButton(QWidget* parent, const char* name, int left, int top, int width,
                               int height, const QString& caption = {}, const QString& hint = {});
