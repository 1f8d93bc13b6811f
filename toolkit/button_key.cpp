#include "button_key.h"

#include <QAbstractButton>
#include <QAction>
#include <QKeySequence>

namespace {

// Enabled and not wholly clipped away or covered by the views around it.
bool inSight(const QAbstractButton* button)
{
    return button->isEnabled() && !button->visibleRegion().isEmpty();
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
    QObject::connect(action, &QAction::triggered, button, [button] {
        if (inSight(button))
            button->click();
    });
    view->addAction(action);
    return action;
}
