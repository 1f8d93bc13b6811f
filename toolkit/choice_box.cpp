#include "choice_box.h"

#include "accessibility.h"

ChoiceBox::ChoiceBox(QWidget* parent)
    : QComboBox(parent)
{
    installAccessibleInterfaces();
    setEditable(false);
}
