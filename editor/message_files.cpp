// The editor view's message file commands: new, open, save and save as, and
// the modified flag.

#include "editor/editor_view.h"
#include "editor/message_format.h"
#include "toolkit/codepage.h"
#include "toolkit/error.h"
#include "toolkit/memo.h"
#include "toolkit/speed_button.h"

void EditorView::saveText(const QString& fileName)
{
    messageformat::writeFile(fileName, text_->text());
    modified_ = false;
    saveButton_->setEnabled(false);
}

bool EditorView::saveTextAs(QString& fileName)
{
    saveDialog_.fileName = fileName;
    if (!saveDialog_.execute(window()))
        return false;
    // The name is taken only once the file is written: after a failed save a
    // later Save must not write silently to a file the caption does not show.
    const QString chosen = saveDialog_.fileName;
    saveText(chosen);
    fileName = chosen;
    emit captionChanged(QStringLiteral("Zelvik - ") + fileName);
    return true;
}

bool EditorView::saveCurrentText()
{
    if (!fileName_.isEmpty()) {
        saveText(fileName_);
        return true;
    }
    return saveTextAs(fileName_);
}

bool EditorView::askToSaveChanges()
{
    if (!modified_)
        return true;
    switch (askQuestion(window(), QStringLiteral("Uložit zmeny?"), BoxType::Confirmation,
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

void EditorView::showTextState()
{
    updateCounters();
    const bool hasText = !text_->isEmpty();
    copyButton_->setEnabled(hasText);
    clearButton_->setEnabled(hasText);
    splitButton_->setEnabled(hasText);
}

void EditorView::newMessage()
{
    if (!askToSaveChanges())
        return;
    text_->clearText();
    modified_ = false;
    fileName_.clear();
    emit captionChanged(QStringLiteral("Zelvik"));
    showTextState();
}

void EditorView::openMessage()
{
    if (!askToSaveChanges())
        return;
    if (!openDialog_.execute(window()))
        return;
    openMessageFile(openDialog_.fileName);
}

namespace {

Error cannotOpenGiven(const QString& name, const QString& reason)
{
    return Error(QStringLiteral("Súbor ") + name + QStringLiteral(" sa nedá otvoriť: ") + reason);
}

} // namespace

void EditorView::openGivenFile(const QString& fileName)
{
    // Checked before the save question: unsaved text is not to be asked about
    // for a file that cannot come.
    const QString reason = messageformat::unopenableReason(fileName);
    if (!reason.isEmpty())
        throw cannotOpenGiven(fileName, reason);
    if (!askToSaveChanges())
        return;
    openMessageFile(fileName);
}

void EditorView::refuseUndecodableFile(const QString& shownName)
{
    throw cannotOpenGiven(shownName,
                          QStringLiteral("jeho názov nie je platný text v kódovaní systému"));
}

void EditorView::openMessageFile(const QString& fileName)
{
    // Read and checked in full before the text area is touched, so a failed
    // Open keeps the text.
    const QString text = messageformat::readFile(fileName, Memo::kCapacity);
    text_->clearText();
    text_->loadText(text);
    fileName_ = fileName;
    modified_ = false;
    emit captionChanged(QStringLiteral("Zelvik - ") + fileName_);
    saveButton_->setEnabled(false);
    showTextState();
}

void EditorView::showSentText(const QString& text)
{
    if (!askToSaveChanges())
        return;
    QString shown = codepage::toEncodableCharacters(text);
    if (text_->maxLength() > 0 && shown.size() > text_->maxLength())
        shown.truncate(text_->maxLength());
    text_->clearText();
    text_->loadText(shown);
    fileName_.clear();
    // In no file yet: the close asks about it.
    modified_ = true;
    emit captionChanged(QStringLiteral("Zelvik"));
    saveButton_->setEnabled(true);
    showTextState();
    text_->setFocus();
}

void EditorView::save()
{
    saveCurrentText();
}

void EditorView::saveAs()
{
    saveTextAs(fileName_);
}

bool EditorView::askToSaveAtClose()
{
    if (!modified_)
        return true;
    switch (askQuestion(window(), QStringLiteral("Ulozit zmeny ? "), BoxType::Information,
                        BoxButtons::YesNoCancel)) {
    case Answer::Yes:
        // Always through the dialog, filled with the current name; cancelling
        // it keeps the window open rather than losing the text.
        return saveTextAs(fileName_);
    case Answer::No:
        return true;
    default:
        return false;
    }
}
