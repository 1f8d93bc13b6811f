/*
 * Makes a text label act as a link for both the mouse and screen readers. A left press and release
 * inside the label, or the press action of its accessible interface, ends in click(), which opens
 * the address and turns the leave colour into the visited one. Hovering only swaps the font
 * colour, which is kept in the label's palette and nowhere else.
 */
#include "link_label.h"

#include "toolkit/shell.h"

#include <QAccessibleWidget>
#include <QMouseEvent>

namespace {

class LinkAccessible : public QAccessibleWidget {
public:
    explicit LinkAccessible(LinkLabel* label)
        : QAccessibleWidget(label, QAccessible::Link)
    {}

    QString text(QAccessible::Text kind) const override
    {
        // A name set by the view wins over the caption; the base class returns it below.
        if (kind == QAccessible::Name && label()->accessibleName().isEmpty())
            return label()->text();
        if (kind == QAccessible::Value)
            return label()->link();
        return QAccessibleWidget::text(kind);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.linked = true;
        state.traversed = label()->isVisited();
        return state;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override
    {
        if (name == pressAction() && label()->isEnabled())
            label()->click();
    }

private:
    LinkLabel* label() const { return static_cast<LinkLabel*>(widget()); }
};

// Qt asks each installed factory by class name; null lets it try other factories or a base class.
// The name check is what makes the casts to LinkLabel valid.
QAccessibleInterface* linkInterface(const QString& className, QObject* object)
{
    if (className == QLatin1String("LinkLabel"))
        return new LinkAccessible(static_cast<LinkLabel*>(object));
    return nullptr;
}

} // namespace

LinkLabel::LinkLabel(QWidget* parent)
    : QLabel(parent)
{
    // A static local is initialised once, so the factory is installed with the first label and not
    // again for later ones.
    static const bool installed = [] {
        QAccessible::installFactory(linkInterface);
        return true;
    }();
    Q_UNUSED(installed);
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
    // The font colour stays as it is: under the mouse the label keeps its enter colour, and the
    // next leaveEvent() shows the visited one.
    leaveColor_ = visitedColor_;
    visited_ = true;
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
    // Worked out before pressed_ is cleared. A release outside the label does not count as a
    // click, so a press can be taken back by dragging away.
    const bool clicked = pressed_ && event->button() == Qt::LeftButton &&
                         rect().contains(event->position().toPoint());
    if (event->button() == Qt::LeftButton)
        pressed_ = false;
    QLabel::mouseReleaseEvent(event);
    if (clicked)
        click();
}
