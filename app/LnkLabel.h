#pragma once
// A label that opens its link when clicked. Its font takes EnterFontColor while
// the mouse is over it and LeaveFontColor when the mouse leaves; after the
// first click the leave colour is VisitedColor for the rest of the run.
// A new label has an empty link and black colours: the window layout sets them.

#include <QColor>
#include <QLabel>
#include <QString>

class TLnkLabel : public QLabel {
    Q_OBJECT
    Q_PROPERTY(QString Link MEMBER Link)
    Q_PROPERTY(QColor EnterFontColor MEMBER EnterFontColor)
    Q_PROPERTY(QColor LeaveFontColor MEMBER LeaveFontColor)
    Q_PROPERTY(QColor VisitedColor MEMBER VisitedColor)
public:
    explicit TLnkLabel(QWidget* AOwner);

    QString Link;
    QColor EnterFontColor = Qt::black;
    QColor LeaveFontColor = Qt::black;
    QColor VisitedColor = Qt::black;

    QColor fontColor() const;
    void setFontColor(const QColor& color);

    // Opens the link and marks the label visited.
    void Click();

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool pressed_ = false;
};
