#include "button_key.h"

#include "notice_label.h"

#include <QAbstractButton>
#include <QAction>
#include <QKeySequence>

namespace {

constexpr char kKeyProperty[] = "zelvikButtonKey";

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
    // A key that switches a state says the new one: the button it clicks
    // takes no focus, so nothing else would.
    NoticeLabel* notice =
        button->isCheckable()
            ? NoticeLabel::heardOnly(view, QString::fromLatin1(name) + QStringLiteral("Notice"))
            : nullptr;
    QObject::connect(action, &QAction::triggered, button, [button, action, notice] {
        if (!inSight(button))
            return;
        button->click();
        if (notice)
            notice->say(action->text() + (button->isChecked() ? QStringLiteral(": zapnuté")
                                                              : QStringLiteral(": vypnuté")));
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
