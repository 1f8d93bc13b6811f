// New, open and save of message files, and the modified flag.

#include "app/Zelvik_u.h"
#include "editor/message_format.h"
#include "toolkit/memo.h"
#include "toolkit/speed_button.h"

bool TForm1::SaveText(const QString& FileName)
{
    messageformat::writeFile(FileName, Memo1->text());
    Modified = false;
    sbsave->setEnabled(false);
    return true;
}

bool TForm1::SaveTextAs(QString& FileName)
{
    SaveDialog1.fileName = FileName;
    if (!SaveDialog1.execute(this))
        return false;
    // The name is taken only once the file is written: after a failed save a
    // later Save must not write silently to a file the caption does not show.
    const QString chosen = SaveDialog1.fileName;
    SaveText(chosen);
    FileName = chosen;
    setWindowTitle(QStringLiteral("Zelvik - ") + FileName);
    return true;
}

bool TForm1::saveCurrentText()
{
    if (!CurrentFileName.isEmpty())
        return SaveText(CurrentFileName);
    return SaveTextAs(CurrentFileName);
}

bool TForm1::askToSaveChanges()
{
    if (!Modified)
        return true;
    switch (askQuestion(this, QStringLiteral("Uložit zmeny?"), BoxType::Confirmation,
                        BoxButtons::YesNoCancel)) {
    case Answer::Yes:
        // A cancelled save dialog cancels the whole command, so the text is
        // never lost unasked.
        return saveCurrentText();
    case Answer::No:
        return true;
    default:
        return false;
    }
}

void TForm1::showTextState()
{
    UpdateCounters();
    const bool hasText = !Memo1->isEmpty();
    sbcopy->setEnabled(hasText);
    SpeedButton2->setEnabled(hasText);
    sbtnrozdel->setEnabled(hasText);
}

void TForm1::sbnovyClick()
{
    if (!askToSaveChanges())
        return;
    Memo1->clearText();
    Modified = false;
    CurrentFileName.clear();
    setWindowTitle(QStringLiteral("Zelvik"));
    showTextState();
}

void TForm1::sbopenClick()
{
    if (!askToSaveChanges())
        return;
    if (!OpenDialog1.execute(this))
        return;
    openMessageFile(OpenDialog1.fileName);
}

void TForm1::openMessageFile(const QString& fileName)
{
    // Read and checked in full before the text area is touched, so a failed
    // Open keeps the text.
    const QString text = messageformat::readFile(fileName, Memo::kCapacity);
    Memo1->clearText();
    Memo1->loadText(text);
    CurrentFileName = fileName;
    Modified = false;
    setWindowTitle(QStringLiteral("Zelvik - ") + CurrentFileName);
    sbsave->setEnabled(false);
    showTextState();
}

void TForm1::sbsaveClick()
{
    saveCurrentText();
}

void TForm1::sbsaveasClick()
{
    SaveTextAs(CurrentFileName);
}

bool TForm1::askToSaveTextAtClose()
{
    if (!Modified)
        return true;
    switch (askQuestion(this, QStringLiteral("Ulozit zmeny ? "), BoxType::Information,
                        BoxButtons::YesNoCancel)) {
    case Answer::Yes:
        // Always through the dialog, filled with the current name; cancelling
        // it keeps the window open rather than losing the text.
        return SaveTextAs(CurrentFileName);
    case Answer::No:
        return true;
    default:
        return false;
    }
}
