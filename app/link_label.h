#pragma once
// A label that opens its link when clicked. Its font takes the enter colour
// while the mouse is over it and the leave colour when the mouse leaves; after
// the first click the leave colour is the visited colour for the rest of the
// run. A new label has an empty link and black colours: the view sets them.
// Screen readers see a link named by its caption, its address the value and
// its action the click; it takes no focus, so the view's Tab chain stays.

#include <QColor>
#include <QLabel>
#include <QString>

class LinkLabel : public QLabel {
    Q_OBJECT
public:
    explicit LinkLabel(QWidget* parent);

    QString link() const { return link_; }
    void setLink(const QString& link) { link_ = link; }
    QColor enterColor() const { return enterColor_; }
    void setEnterColor(const QColor& color) { enterColor_ = color; }
    QColor leaveColor() const { return leaveColor_; }
    void setLeaveColor(const QColor& color) { leaveColor_ = color; }
    QColor visitedColor() const { return visitedColor_; }
    void setVisitedColor(const QColor& color) { visitedColor_ = color; }

    QColor fontColor() const;
    void setFontColor(const QColor& color);

    // Opens the link and marks the label visited.
    void click();
    bool isVisited() const { return visited_; }

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QString link_;
    QColor enterColor_ = Qt::black;
    QColor leaveColor_ = Qt::black;
    QColor visitedColor_ = Qt::black;
    bool pressed_ = false;
    bool visited_ = false;
};
