// The text area's live counters, the limit and the mouse tracking.

#include "app/Zelvik_u.h"
#include "editor/counters.h"
#include "toolkit/combo_edit.h"
#include "toolkit/memo.h"
#include "toolkit/speed_button.h"
#include "toolkit/spin_edit.h"
#include "toolkit/status_bar.h"

void TForm1::UpdateCounters()
{
    const qsizetype length = Memo1->length();
    StatusBar1->setPanelText(0, counters::typedText(length));
    StatusBar1->setPanelText(1, counters::remainingText(SpinEdit1->value(), length));
    StatusBar1->setPanelText(2, counters::selectedText(Memo1->selLength()));
}

void TForm1::Memo1Change()
{
    UpdateCounters();
    // Set whatever the length, since emptying the text is a change to save too; only the three
    // buttons below need some text.
    Modified = true;
    sbsave->setEnabled(true);
    const bool hasText = Memo1->length() > 0;
    sbtnrozdel->setEnabled(hasText);
    sbcopy->setEnabled(hasText);
    SpeedButton2->setEnabled(hasText);
}

void TForm1::SpinEdit1Change()
{
    settingStates_.setChanged(Setting::Limit);
    Memo1->setMaxLength(SpinEdit1->value());
    UpdateCounters();
    emptyPageField();
}

void TForm1::Memo1MouseDown(Qt::MouseButton Button)
{
    if (Button == Qt::LeftButton)
        LeftButtonDown = true;
}

void TForm1::Memo1MouseUp(Qt::MouseButton Button)
{
    if (Button == Qt::LeftButton)
        LeftButtonDown = false;
}

// Dragging with the left button changes the selection but not the text, so Memo1Change does not
// refresh the selected count; the flag kept by the two handlers above limits this to a drag.
void TForm1::Memo1MouseMove()
{
    if (LeftButtonDown)
        UpdateCounters();
}

// A double click can select a word with neither an edit nor a drag.
void TForm1::Memo1DblClick()
{
    UpdateCounters();
}
