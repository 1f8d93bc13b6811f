// Copy, clear and split of the whole message.

#include "app/Zelvik_u.h"
#include "editor/frmrozdelsms_u.h"
#include "editor/message_format.h"
#include "toolkit/memo.h"
#include "toolkit/speed_button.h"
#include "toolkit/spin_edit.h"

void TForm1::sbcopyClick()
{
    // With nothing selected, the whole text becomes the selection first, so one copy call serves
    // both cases.
    if (Memo1->selLength() == 0) {
        Memo1->setSelStart(0);
        Memo1->setSelLength(Memo1->length());
    }
    Memo1->copySelection();
}

void TForm1::SpeedButton2Click()
{
    // An empty memo skips the question but still reaches showTextState; a refusal returns before
    // it.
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
    const std::optional<int> pieceLength = splitDialog_->choosePieceLength(Memo1->length());
    if (!pieceLength)
        return;
    emptyPageField();
    SpinEdit1->setValue(0);
    // The pieces are cut from this copy, as the memo is emptied before they are appended.
    const QString text = Memo1->text();
    Memo1->clearText();
    for (const QString& piece : messageformat::splitPieces(text, *pieceLength)) {
        Memo1->appendLine(piece);
        // The last piece gets an empty line after it too.
        Memo1->appendLine(QString());
    }
}
