#include "button_key.h"

#include "notice_label.h"

#include <QAbstractButton>
#include <QAction>
#include <QKeySequence>
#include <QTimer>

namespace {

constexpr char kKeyProperty[] = "zelvikButtonKey";

// Enabled and not wholly clipped away or covered by the views around it.
bool inSight(const QAbstractButton* button)
{
    return button->isEnabled() && !button->visibleRegion().isEmpty();
}

// Heard, not seen: no room of the fixed layout is taken.
NoticeLabel* switchNotice(QWidget* view, const char* actionName)
{
    auto* notice = new NoticeLabel(view);
    notice->setObjectName(QString::fromLatin1(actionName) + QStringLiteral("Notice"));
    notice->setGeometry(0, 0, 0, 0);
    notice->hide();
    return notice;
}

// Coming into sight is what is read. It goes out of sight again soon, so
// that the window shown anew (stay-on-top rebuilds it) does not repeat it.
void sayState(NoticeLabel* notice, const QString& what, bool on)
{
    notice->setText(what + (on ? QStringLiteral(": zapnuté") : QStringLiteral(": vypnuté")));
    if (notice->isVisible())
        notice->announce();
    else
        notice->show();
    QTimer::singleShot(2000, notice, &QWidget::hide);
}

} // namespace

QAction* addButtonKey(QWidget* view, QAbstractButton* button, const QKeySequence& key,
                      const char* name)
{
    const QString caption = button->text().trimmed();
    auto* action = new QAction(caption.isEmpty() ? button->toolTip() : caption, view);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcut(key);
    // Only a shown view's actions are live: a hidden view answers no key.
    action->setShortcutContext(Qt::WindowShortcut);
    // A key that switches a state says the new one: the button it clicks
    // takes no focus, so nothing else would.
    NoticeLabel* notice = button->isCheckable() ? switchNotice(view, name) : nullptr;
    QObject::connect(action, &QAction::triggered, button, [button, action, notice] {
        if (!inSight(button))
            return;
        button->click();
        if (notice)
            sayState(notice, action->text(), button->isChecked());
    });
    view->addAction(action);
    setButtonKey(button, key);
    return action;
}

void setButtonKey(QAbstractButton* button, const QKeySequence& key)
{
    button->setProperty(kKeyProperty, key);
}

QKeySequence buttonKey(const QAbstractButton* button)
{
    return button->property(kKeyProperty).value<QKeySequence>();
}
