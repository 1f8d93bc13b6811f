#include "choice_box.h"

#include "accessibility.h"
#include "notice_label.h"

#include <QAbstractItemView>

ChoiceBox::ChoiceBox(QWidget* parent)
    : QComboBox(parent)
{
    installAccessibleInterfaces();
    setEditable(false);
}

void ChoiceBox::keyPressEvent(QKeyEvent* event)
{
    const int before = currentIndex();
    QComboBox::keyPressEvent(event);
    if (currentIndex() == before || view()->isVisible())
        return;
    // Made at the first choice: the window the box ends up in is known then.
    if (!choiceNotice_)
        choiceNotice_ = NoticeLabel::heardOnly(this, objectName() + QStringLiteral("ChoiceNotice"));
    choiceNotice_->say(currentText());
}
