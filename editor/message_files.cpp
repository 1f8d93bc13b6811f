// New, open and save of message files, and the modified flag.

#include "app/Zelvik_u.h"

bool TForm1::SaveText(const QString&)
{
    return false;
}

bool TForm1::SaveTextAs(QString&)
{
    return false;
}

void TForm1::sbnovyClick() {}

void TForm1::sbopenClick() {}

void TForm1::sbsaveClick() {}

void TForm1::sbsaveasClick() {}

bool TForm1::askToSaveTextAtClose()
{
    return true;
}
