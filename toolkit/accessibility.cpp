#include "accessibility.h"

#include "accessible_field.h"
#include "accessible_grid.h"
#include "button_key.h"
#include "choice_box.h"
#include "notice_label.h"
#include "status_bar.h"
#include "string_grid.h"

#include <QAbstractScrollArea>
#include <QAccessibleWidget>
#include <QApplication>
#include <QLineEdit>
#include <QMetaClassInfo>
#include <QPushButton>

namespace {

// A widget whose name, unless one is set, comes from what it shows.
class ShownNameAccessible : public QAccessibleWidget {
public:
    using QAccessibleWidget::QAccessibleWidget;

    QString text(QAccessible::Text kind) const override
    {
        if (kind != QAccessible::Name || !widget()->accessibleName().isEmpty())
            return QAccessibleWidget::text(kind);
        return shownName();
    }

protected:
    virtual QString shownName() const = 0;
};

// Named by its caption, or by its hint when the caption is blank (a glyph
// only); Press and Toggle click it, so that they do what the mouse does, and
// report the key that clicks it.
class ButtonAccessible : public ShownNameAccessible {
public:
    explicit ButtonAccessible(QAbstractButton* button)
        : ShownNameAccessible(button, QAccessible::Button)
    {}

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.checkable = button()->isCheckable();
        state.checked = button()->isChecked();
        state.pressed = button()->isDown();
        if (const auto* pushButton = qobject_cast<const QPushButton*>(button()))
            state.defaultButton = pushButton->isDefault();
        return state;
    }

    QStringList actionNames() const override
    {
        QStringList names{pressAction()};
        if (button()->isCheckable())
            names.append(toggleAction());
        return names;
    }

    void doAction(const QString& name) override
    {
        if (actionNames().contains(name) && button()->isEnabled())
            button()->click();
    }

    // The bridge joins the list with ";", which Orca reads as mnemonic, then
    // shortcut (or accelerator, when only two): the captions have no
    // mnemonic, so the first stays empty and the key is the accelerator that
    // Orca reads with the button.
    QStringList keyBindingsForAction(const QString& name) const override
    {
        const QKeySequence key = buttonKey(button());
        if (key.isEmpty() || !actionNames().contains(name))
            return {};
        return {QString(), key.toString(QKeySequence::PortableText)};
    }

protected:
    QString shownName() const override
    {
        const QString caption = button()->text().trimmed();
        return caption.isEmpty() ? button()->toolTip() : caption;
    }

private:
    QAbstractButton* button() const { return static_cast<QAbstractButton*>(widget()); }
};

// The counters of all panels in one name, read when the user asks for the
// status bar; each panel stays readable on its own as a child.
class StatusBarAccessible : public ShownNameAccessible {
public:
    explicit StatusBarAccessible(StatusBar* bar)
        : ShownNameAccessible(bar, QAccessible::StatusBar)
    {}

protected:
    QString shownName() const override
    {
        const auto* bar = static_cast<const StatusBar*>(widget());
        QStringList texts;
        for (int i = 0; i < bar->panelCount(); ++i)
            texts.append(bar->panelText(i).trimmed());
        return texts.join(QStringLiteral(", "));
    }
};

class NoticeAccessible : public ShownNameAccessible {
public:
    // Its role stays as it was first read: screen readers keep it, and a
    // notice first met empty (a plain text then) was never heard again.
    explicit NoticeAccessible(NoticeLabel* label)
        : ShownNameAccessible(label, QAccessible::Notification)
    {}

protected:
    QString shownName() const override { return static_cast<const QLabel*>(widget())->text(); }
};

// A choice whose chosen entry is its name, as Qt has it on Linux (its label
// is a relation), and the one text it shows, which Orca reads as its value.
// Press opens its list.
class ChoiceAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit ChoiceAccessible(ChoiceBox* box)
        : QAccessibleWidget(box, QAccessible::ComboBox)
    {
        addControllingSignal(QStringLiteral("currentIndexChanged(int)"));
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text kind) const override
    {
        // Nothing to choose from: named by its label, as Qt does.
        if ((kind == QAccessible::Name || kind == QAccessible::Value) && !chosen().isEmpty())
            return chosen();
        return QAccessibleWidget::text(kind);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.expandable = true;
        state.expanded = box()->view()->isVisible();
        state.collapsed = !state.expanded;
        return state;
    }

    QStringList actionNames() const override
    {
        return {QAccessibleActionInterface::showMenuAction(), pressAction()};
    }
    void doAction(const QString& name) override
    {
        if ((name == showMenuAction() || name == pressAction()) && box()->isEnabled())
            box()->showPopup();
    }
    QStringList keyBindingsForAction(const QString& name) const override
    {
        return name == showMenuAction() ? QStringList{QStringLiteral("Alt+Down")} : QStringList{};
    }

    // The chosen entry, read only.
    QString text(int start, int end) const override { return chosen().mid(start, end - start); }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* start,
                         int* end) const override
    {
        return QAccessibleTextInterface::textAtOffset(
            readableOffset(offset, characterCount(), boundary), boundary, start, end);
    }
    int characterCount() const override { return int(chosen().size()); }
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    void selection(int, int* start, int* end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int* start, int* end) const override
    {
        *start = 0;
        *end = characterCount();
        return {};
    }

private:
    ChoiceBox* box() const { return static_cast<ChoiceBox*>(widget()); }
    QString chosen() const { return box()->currentText(); }
};

// A scroll area's viewport passes its focus on to the area, and Qt's
// interface then reports it focused beside the area: the text area's
// unnamed viewport was a second focus. Only the area has it.
class ViewportAccessible : public QAccessibleWidget {
public:
    explicit ViewportAccessible(QWidget* viewport)
        : QAccessibleWidget(viewport, QAccessible::Client)
    {}

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.focused = false;
        return state;
    }
};

bool isViewport(const QString& className, const QWidget* widget)
{
    const auto* area = qobject_cast<const QAbstractScrollArea*>(widget->parentWidget());
    return className == QLatin1String("QWidget") && area && area->viewport() == widget;
}

// A window built on a plain widget would be a "filler" to screen readers,
// which then take no focus change in it for the active window's. Only a
// class that asks for it is one: Qt's own top-levels on a plain widget (a
// menu) have interfaces of their own, which ours would hide.
bool isPlainWindow(const QString& className, const QWidget* widget)
{
    const QMetaObject* type = widget->metaObject();
    const int asked = type->indexOfClassInfo(kWindowClassInfo);
    return widget->isWindow() && className == QLatin1String(type->className()) &&
           type->superClass() == &QWidget::staticMetaObject && asked >= type->classInfoOffset() &&
           qstrcmp(type->classInfo(asked).value(), "true") == 0;
}

QAccessibleInterface* interfaceFor(const QString& className, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget)
        return nullptr;
    if (className == QLatin1String("SpeedButton") || className == QLatin1String("BitButton"))
        return new ButtonAccessible(static_cast<QAbstractButton*>(widget));
    if (className == QLatin1String("StatusBar"))
        return new StatusBarAccessible(static_cast<StatusBar*>(widget));
    if (className == QLatin1String("StringGrid"))
        return new GridAccessible(static_cast<StringGrid*>(widget));
    if (className == QLatin1String("ChoiceBox"))
        return new ChoiceAccessible(static_cast<ChoiceBox*>(widget));
    if (className == QLatin1String("QLineEdit"))
        return new FieldAccessible(static_cast<QLineEdit*>(widget));
    if (className == QLatin1String("SpinEdit"))
        if (auto* field = widget->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly))
            return new SpinAccessible(widget, field);
    if (className == QLatin1String("NoticeLabel"))
        return new NoticeAccessible(static_cast<NoticeLabel*>(widget));
    // A Panel is a frame to Qt, and a frame a window to screen readers.
    if (className == QLatin1String("Panel"))
        return new QAccessibleWidget(widget, QAccessible::Grouping);
    if (isViewport(className, widget))
        return new ViewportAccessible(widget);
    if (isPlainWindow(className, widget))
        return new QAccessibleWidget(widget, QAccessible::Window);
    return nullptr;
}

// Qt tells screen readers of the focus only after the widget took it, and
// a field takes it by moving its caret and selecting its text: Orca heard
// "Text unselected" for the field it had not yet been told of. A field is
// announced focused first; Qt's own event after it repeats the same focus,
// which screen readers pass over. The text area selects nothing as it takes
// the focus, and is left to Qt alone.
class FocusFirst : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn && QAccessible::isActive() && watched->isWidgetType())
            announceFocus(static_cast<QWidget*>(watched));
        return false;
    }

private:
    static void announceFocus(QWidget* widget)
    {
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
        if (!dynamic_cast<FieldAccessible*>(iface) || widget != QApplication::focusWidget())
            return;
        QAccessibleEvent focus(widget, QAccessible::Focus);
        QAccessible::updateAccessibility(&focus);
    }
};

} // namespace

void installAccessibleInterfaces()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(interfaceFor);
    qApp->installEventFilter(new FocusFirst(qApp));
}
