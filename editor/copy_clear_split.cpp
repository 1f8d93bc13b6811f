// Copy, clear and split of the whole message.

#include "app/Zelvik_u.h"
#include "editor/frmrozdelsms_u.h"
#include "toolkit/memo.h"
#include "toolkit/speed_button.h"

void TForm1::sbcopyClick()
{
    if (Memo1->selLength() == 0) {
        Memo1->setSelStart(0);
        Memo1->setSelLength(Memo1->length());
    }
    Memo1->copySelection();
}

void TForm1::SpeedButton2Click()
{
    if (!Memo1->isEmpty()) {
        if (askQuestion(this, QStringLiteral("Vymazat vsetko ? "), BoxType::Information,
                        BoxButtons::OkCancel) != Answer::Ok)
            return;
        Memo1->clearText();
    }
    showTextState();
}

void TForm1::sbtnrozdelClick()
{
    frmrozdel->exec();
}
