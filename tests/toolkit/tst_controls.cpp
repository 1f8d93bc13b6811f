// The small controls of the toolkit on their own: spin edit, speed buttons,
// OK and Cancel buttons, the view stack, the editable combo box, the Question
// and error boxes, the file dialog filters and the program folder.

#include "program_fixture.h"

#include "toolkit/bit_button.h"
#include "toolkit/combo_edit.h"
#include "toolkit/dialog_keys.h"
#include "toolkit/file_dialog.h"
#include "toolkit/message_box.h"
#include "toolkit/speed_button.h"
#include "toolkit/spin_edit.h"
#include "toolkit/view_stack.h"

#include <QLineEdit>
#include <QPainter>

// Drives toolkit controls with simulated keys, clicks and direct calls, and reads back their
// values, texts, indexes and signal counts. init and cleanup make and delete a window around every
// run, one run for each data row, so controls created as its children never reach the next run.
// The spin edit tests mostly get their field from makeSpin, which puts a line edit beside it to
// take the focus. A method ending in _data fills the table from which the method of the same name
// fetches its row.
class TestControls : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void spinTypingAppliesEachKeystrokeUnclamped();
    void spinLeavingClamps();
    void spinValueReading_data();
    void spinValueReading();
    void spinSetValueClampsAndSignalsOnChange();
    void spinBoundsAsGiven_data();
    void spinBoundsAsGiven();
    void spinArrowsStepWithinBounds();
    void spinRefusesOtherKeysAndCapsInput();
    void spinOffersEnterToWindow();
    void spinIgnoresWheelAndPageKeys_data();
    void spinIgnoresWheelAndPageKeys();

    void speedButtonToggleGroup();
    void speedButtonGlyphStates();
    void bitButtonKinds();

    void viewStackShowsWhatIsNotCovered();

    void comboSignalsOnlyForUser();
    void comboKeepsPickAfterHandlerEmptiesIt();
    void comboEndOfEditingIsNoPick_data();
    void comboEndOfEditingIsNoPick();
    void comboAddsEntriesKeepingTextAndPick_data();
    void comboAddsEntriesKeepingTextAndPick();

    void questionBoxAnswers_data();
    void questionBoxAnswers();
    void fullStopRule_data();
    void fullStopRule();

    void fileDialogFilters();

private:
    QWidget* window = nullptr;
};

void TestControls::init()
{
    window = new QWidget;
    window->resize(300, 200);
}

void TestControls::cleanup()
{
    // Deleting the window deletes the controls made under it, so the tests use plain new and free
    // nothing themselves.
    delete window;
    window = nullptr;
}

namespace {

// Builds a spin edit with the given bounds and a line edit named "other", which tests look up by
// that name when the focus has to leave the spin edit. The focus request takes full effect only
// once the window is active, so tests that depend on a change of focus wait for that after the
// call.
SpinEdit* makeSpin(QWidget* window, int min, int max)
{
    auto* spin = new SpinEdit(window);
    spin->setMinValue(min);
    spin->setMaxValue(max);
    spin->setGeometry(10, 10, 60, 22);
    auto* other = new QLineEdit(window);
    other->setObjectName("other");
    other->setGeometry(10, 50, 60, 22);
    window->show();
    spin->setFocus();
    return spin;
}

} // namespace

void TestControls::spinTypingAppliesEachKeystrokeUnclamped()
{
    SpinEdit* spin = makeSpin(window, 0, 10000);
    // Start from an empty field, so that the first key gives 1 and does not join digits already
    // there.
    spin->setTextValue(QString());
    QList<int> applied;
    // Reading value() inside the handler records what a receiver sees at each key, not just the
    // end state. The fifth key takes the value to 12345, past the maximum of 10000, and it still
    // arrives whole.
    connect(spin, &SpinEdit::changed, this, [&] { applied << spin->value(); });
    QTest::keyClicks(spin, "12345");
    QCOMPARE(applied, QList<int>({1, 12, 123, 1234, 12345}));
    QCOMPARE(spin->textValue(), QStringLiteral("12345"));
}

void TestControls::spinLeavingClamps()
{
    SpinEdit* spin = makeSpin(window, 0, 10000);
    // The clamp hangs on the loss of focus, and focus changes are delivered only in an active
    // window.
    QVERIFY(QTest::qWaitForWindowActive(window));
    spin->setTextValue("12345");
    // Attached after the text is set, so the one signal counted below is that of the clamp from
    // 12345 to 10000.
    QSignalSpy changes(spin, &SpinEdit::changed);
    window->findChild<QLineEdit*>("other")->setFocus();
    QCOMPARE(spin->textValue(), QStringLiteral("10000"));
    QCOMPARE(changes.size(), 1);

    // An empty field reads as the minimum, which is in range: it stays empty.
    spin->setFocus();
    spin->setTextValue(QString());
    // Forget the earlier signals, so that the zero below speaks for the change of focus alone.
    changes.clear();
    window->findChild<QLineEdit*>("other")->setFocus();
    QCOMPARE(spin->textValue(), QString());
    QCOMPARE(spin->value(), 0);
    QCOMPARE(changes.size(), 0);
}

// The rows that expect 3 hold text that does not read as an int; 3 is the minimum that
// spinValueReading sets, so they show the fallback to it. Text that does read as an int comes back
// as it is, even outside the bounds of 3 and 10000, as -5 and 2147483647 do.
void TestControls::spinValueReading_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");
    QTest::newRow("digits") << "160" << 160;
    QTest::newRow("plus") << "+7" << 7;
    QTest::newRow("minus") << "-5" << -5;
    QTest::newRow("empty") << "" << 3;
    QTest::newRow("lone sign") << "-" << 3;
    QTest::newRow("decimal separator") << "1.5" << 3;
    QTest::newRow("double sign") << "+-5" << 3;
    // The number is above 2147483647, the largest int, so it counts as unreadable and is not cut
    // down to fit.
    QTest::newRow("beyond int") << "99999999999" << 3;
    QTest::newRow("largest int") << "2147483647" << 2147483647;
}

void TestControls::spinValueReading()
{
    QFETCH(QString, text);
    QFETCH(int, value);
    // A minimum other than 0 matters here: a failed conversion often yields 0, which could not be
    // told from a fallback to a minimum of 0.
    SpinEdit* spin = makeSpin(window, 3, 10000);
    spin->setTextValue(text);
    QCOMPARE(spin->value(), value);
}

// Of the three calls the first changes nothing and sends nothing. 20000 is cut to 10000 and -3 is
// raised to 0, with one signal each, which makes the two counted at the end.
void TestControls::spinSetValueClampsAndSignalsOnChange()
{
    SpinEdit* spin = makeSpin(window, 0, 10000);
    QSignalSpy changes(spin, &SpinEdit::changed);
    spin->setValue(0); // shows "0" already
    QCOMPARE(changes.size(), 0);
    spin->setValue(20000);
    QCOMPARE(spin->textValue(), QStringLiteral("10000"));
    spin->setValue(-3);
    QCOMPARE(spin->textValue(), QStringLiteral("0"));
    QCOMPARE(changes.size(), 2);
}

// Equal bounds switch the limits off: with 0 and 0 the value -5 stays -5, and with 1 and 1 the
// value 7 stays 7. Crossed bounds still limit, and the maximum wins: with a minimum of 1 and a
// maximum of 0, setting 1 shows 0.
void TestControls::spinBoundsAsGiven_data()
{
    QTest::addColumn<int>("min");
    QTest::addColumn<int>("max");
    QTest::addColumn<int>("set");
    QTest::addColumn<QString>("shown");
    QTest::newRow("no bounds, negative") << 0 << 0 << -5 << "-5";
    QTest::newRow("no bounds, large") << 0 << 0 << 123456 << "123456";
    QTest::newRow("minimum above maximum") << 1 << 0 << 1 << "0";
    QTest::newRow("one value") << 1 << 1 << 7 << "7";
}

void TestControls::spinBoundsAsGiven()
{
    QFETCH(int, min);
    QFETCH(int, max);
    QFETCH(int, set);
    QFETCH(QString, shown);
    SpinEdit* spin = makeSpin(window, min, max);
    spin->setValue(set);
    QCOMPARE(spin->textValue(), shown);
}

void TestControls::spinArrowsStepWithinBounds()
{
    SpinEdit* spin = makeSpin(window, 0, 10000);
    // One below the maximum, so the first Up reaches 10000 and the second has nowhere to go. The
    // second must leave the text alone and send no signal, which is why one change is counted for
    // two presses.
    spin->setValue(9999);
    QSignalSpy changes(spin, &SpinEdit::changed);
    QTest::keyClick(spin, Qt::Key_Up);
    QCOMPARE(spin->textValue(), QStringLiteral("10000"));
    QTest::keyClick(spin, Qt::Key_Up);
    QCOMPARE(spin->textValue(), QStringLiteral("10000"));
    QCOMPARE(changes.size(), 1);
    QTest::keyClick(spin, Qt::Key_Down);
    QCOMPARE(spin->value(), 9999);
}

void TestControls::spinRefusesOtherKeysAndCapsInput()
{
    SpinEdit* spin = makeSpin(window, 1, 9);
    spin->setTextValue(QString());
    // Of these five characters only the 1 gets in; the letters and the space leave the field as it
    // was.
    QTest::keyClicks(spin, "a1b x");
    QCOMPARE(spin->textValue(), QStringLiteral("1"));
    QTest::keyClick(spin, Qt::Key_A, Qt::ControlModifier); // select all is no typing
    // The 5 replaces the selected 1. Had the key filter swallowed Ctrl+A, the 5 would have joined
    // the 1 instead.
    QTest::keyClicks(spin, "5");
    QCOMPARE(spin->textValue(), QStringLiteral("5"));
    spin->setMaxInputLength(1);
    spin->setTextValue(QString());
    // The maximum of 9 would not stop a typed 78, since typing is not clamped. It is the input
    // length of 1 that drops the 8 and the 9.
    QTest::keyClicks(spin, "789");
    QCOMPARE(spin->textValue(), QStringLiteral("7"));
}

void TestControls::spinOffersEnterToWindow()
{
    // A window that takes Enter: the spin edit hands it on.
    class KeyWindow : public QWidget {
    public:
        int enters = 0;

    protected:
        // Accepts Return and ignores the other keys, so that both outcomes of an offered key can
        // be seen from outside.
        void keyPressEvent(QKeyEvent* event) override
        {
            if (event->key() == Qt::Key_Return) {
                ++enters;
                event->accept();
            } else {
                event->ignore();
            }
        }
    };
    KeyWindow keyWindow;
    auto* spin = new SpinEdit(&keyWindow);
    keyWindow.show();
    QTest::keyClick(spin, Qt::Key_Return);
    QCOMPARE(keyWindow.enters, 1);
    // The result tells whether the window took the key: true for Return, which keyPressEvent
    // accepts, and false for Escape, which it ignores.
    QVERIFY(dialogkeys::offer(spin, Qt::Key_Return));
    QVERIFY(!dialogkeys::offer(spin, Qt::Key_Escape));
}

// A wheel event goes to the widget under the pointer whether or not that has the focus, so the
// wheel is tried both ways. Keys go to the focused widget, so one row is enough for the page keys.
void TestControls::spinIgnoresWheelAndPageKeys_data()
{
    QTest::addColumn<bool>("focused");
    QTest::addColumn<bool>("wheel"); // else PageUp and PageDown
    QTest::newRow("wheel, focused") << true << true;
    QTest::newRow("wheel, focus elsewhere") << false << true;
    QTest::newRow("page keys") << true << false;
}

void TestControls::spinIgnoresWheelAndPageKeys()
{
    // Only the arrow keys and the buttons step the value: scrolling near the
    // field or paging must not change a limit the user set.
    QFETCH(bool, focused);
    QFETCH(bool, wheel);
    SpinEdit* spin = makeSpin(window, 0, 10000);
    QVERIFY(QTest::qWaitForWindowActive(window));
    // 160 lies well inside 0 to 10000, so a step in either direction would show and not be hidden
    // by a bound.
    spin->setValue(160);
    auto* other = window->findChild<QLineEdit*>("other");
    if (!focused)
        other->setFocus();
    QSignalSpy changes(spin, &SpinEdit::changed);
    if (wheel) {
        // The wheel is sent to the child at the centre of the spin edit, where a real scroll would
        // arrive. An ignored wheel event travels on to the parent, so neither the child nor the
        // spin edit may step the value.
        QWidget* under = spin->childAt(spin->rect().center());
        QVERIFY(under);
        // Two notches up and one down, so that steps wrongly taken could not cancel out and leave
        // 160. The page keys below are uneven for the same reason, with one press up and two down.
        for (int notch : {120, 120, -120}) {
            const QPointF at = under->rect().center();
            QWheelEvent turn(at, under->mapToGlobal(at), {}, {0, notch}, Qt::NoButton,
                             Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(under, &turn);
        }
    } else {
        QTest::keyClick(spin, Qt::Key_PageUp);
        QTest::keyClick(spin, Qt::Key_PageDown);
        QTest::keyClick(spin, Qt::Key_PageDown);
    }
    QCOMPARE(spin->value(), 160);
    QCOMPARE(changes.size(), 0);
    // The line edit has the focus exactly in the row that gave it the focus, so scrolling over the
    // spin edit does not pull the focus there.
    QCOMPARE(QApplication::focusWidget() == other, !focused);
}

void TestControls::speedButtonToggleGroup()
{
    auto* a = new SpeedButton(window);
    auto* b = new SpeedButton(window);
    // Buttons with the same group index exclude each other, so pressing one releases the other.
    // The third button below has index 2 and forms a group of its own.
    a->setGroupIndex(1);
    b->setGroupIndex(1);
    window->show();
    QSignalSpy clicks(a, &SpeedButton::clicked);
    a->setChecked(true); // from code: no click
    QCOMPARE(clicks.size(), 0);
    QTest::mouseClick(b, Qt::LeftButton);
    QVERIFY(b->isChecked());
    QVERIFY(!a->isChecked());
    QTest::mouseClick(b, Qt::LeftButton); // the group may not be all up
    QVERIFY(b->isChecked());

    auto* alone = new SpeedButton(window);
    alone->setGroupIndex(2);
    // With all up allowed, a second click releases the button; without it, as in group 1 above,
    // the pressed button stays down.
    alone->setAllowAllUp(true);
    alone->show();
    QTest::mouseClick(alone, Qt::LeftButton);
    QVERIFY(alone->isChecked());
    QTest::mouseClick(alone, Qt::LeftButton);
    QVERIFY(!alone->isChecked());
    // Without a focus policy a click on the button leaves the focus in the field the user was
    // working in.
    QCOMPARE(alone->focusPolicy(), Qt::NoFocus);
}

void TestControls::speedButtonGlyphStates()
{
    // A strip of four images, each a plain colour: up, disabled, pressed, down.
    const QList<QColor> colours = {Qt::red, Qt::gray, Qt::green, Qt::blue};
    // Four squares of 16 by 16 side by side: image i begins at x = 16 * i, so the blue one covers
    // 48 to 63.
    QPixmap strip(64, 16);
    QPainter painter(&strip);
    for (int i = 0; i < 4; ++i)
        painter.fillRect(i * 16, 0, 16, 16, colours[i]);
    // Painting has to be finished before the pixmap is handed on as a glyph and copied from.
    painter.end();

    auto* button = new SpeedButton(window);
    button->setGroupIndex(1);
    button->setAllowAllUp(true);
    button->setGlyph(strip, 4);
    QCOMPARE(button->glyphCount(), 4);
    // Pixel (8, 8) is well inside a 16 by 16 image, so its colour tells which of the four is
    // shown.
    auto shown = [&] { return button->currentGlyph().toImage().pixelColor(8, 8); };
    QCOMPARE(shown(), QColor(Qt::red));
    // From here on the button stays checked, and the later states take precedence over that: held
    // down shows the third image and not the fourth, and disabled shows the second.
    button->setChecked(true);
    QCOMPARE(shown(), QColor(Qt::blue));
    button->setDown(true);
    QCOMPARE(shown(), QColor(Qt::green));
    button->setDown(false);
    button->setEnabled(false);
    QCOMPARE(shown(), QColor(Qt::gray));

    // With one image the disabled look is derived from it.
    button->setGlyph(strip.copy(0, 0, 16, 16), 1);
    // The check asks only that the red has changed, not which colour the derived image has.
    QVERIFY(shown() != QColor(Qt::red));
    button->setEnabled(true);
    // The button is still checked here, so with one image the checked state shows that same image.
    QCOMPARE(shown(), QColor(Qt::red));
}

void TestControls::bitButtonKinds()
{
    // These buttons have no parent, so the roles read below come from the kind alone and not from
    // a dialog around them.
    BitButton ok(BitButton::Kind::Ok, "OK");
    BitButton cancel(BitButton::Kind::Cancel, "Storno");
    QVERIFY(ok.isDefault());
    QVERIFY(!ok.isCancel());
    QVERIFY(cancel.isCancel());
    QVERIFY(!cancel.isDefault());
    // Qt turns autoDefault on by itself only for buttons inside a QDialog, so without a parent it
    // has to come from BitButton.
    QVERIFY(ok.autoDefault());
    // The pictures are there once the buttons are seen.
    ok.show();
    cancel.show();
    QVERIFY(!ok.icon().isNull());
    QVERIFY(!cancel.icon().isNull());
}

// The flags say which views are wanted, and apply turns them into visibility: a flagged view that
// lies wholly behind another flagged one is hidden. Visibility and seenView are therefore read
// after apply, which follows each batch of flag changes.
void TestControls::viewStackShowsWhatIsNotCovered()
{
    auto view = [&](QRect place) {
        auto* widget = new QWidget(window);
        widget->setGeometry(place);
        return widget;
    };
    QWidget* editor = view({0, 0, 417, 257});
    QWidget* book = view({0, 0, 417, 257});
    QWidget* settings = view({0, 0, 417, 257});
    // Spans 8 to 408 across and 8 to 256 down, which is wholly inside the 417 by 257 of the other
    // views, so any of them at full size covers it.
    QWidget* info = view({8, 8, 401, 249});
    window->show();
    ViewStack stack;
    // The list runs from front to back: with editor and settings both flagged, editor is seen and
    // settings is hidden.
    stack.setViews({editor, book, settings, info});
    stack.setFlag(editor, true);
    stack.setFlag(settings, true);
    stack.apply();
    QVERIFY(editor->isVisible());
    QVERIFY(!settings->isVisible());
    QCOMPARE(stack.seenView(), editor);

    stack.setFlag(editor, false);
    stack.apply();
    QVERIFY(settings->isVisible());
    QCOMPARE(stack.seenView(), settings);

    // A narrowed editor view no longer covers the info view below it.
    stack.setFlag(editor, true);
    stack.setFlag(settings, false);
    stack.setFlag(info, true);
    // The editor view now ends at x = 2 and info begins at x = 8, so they do not overlap and both
    // stay visible. seenView still names the one in front.
    editor->resize(3, 257);
    stack.apply();
    QVERIFY(editor->isVisible());
    QVERIFY(info->isVisible());
    QCOMPARE(stack.seenView(), editor);
}

void TestControls::comboSignalsOnlyForUser()
{
    auto* combo = new ComboEdit(window);
    window->show();
    QSignalSpy changes(combo, &ComboEdit::changed);
    combo->addEntry("alpha");
    combo->addEntry("beta");
    // Text set from code picks no entry, so the index stays at -1, and neither this nor adding
    // entries sends a signal.
    combo->setText("typed by code");
    QCOMPARE(changes.size(), 0);
    QCOMPARE(combo->text(), QStringLiteral("typed by code"));
    QCOMPARE(combo->currentIndex(), -1);

    combo->setText(QString());
    combo->setFocus();
    QTest::keyClicks(combo, "bet");
    // One signal for each of the three letters; emptying the text from code just before added
    // none.
    QCOMPARE(changes.size(), 3);
    QCOMPARE(combo->currentIndex(), -1);
    QTest::keyClicks(combo, "a");
    QCOMPARE(combo->currentIndex(), -1); // typing is no pick, even of an entry it spells
    // Although the text spells beta, the index was still -1, so Down begins at entry 0, alpha.
    QTest::keyClick(combo, Qt::Key_Down);
    QCOMPARE(combo->currentIndex(), 0);
    // A letter typed after a pick turns the entry into free text and drops the index back to -1.
    QTest::keyClicks(combo, "x");
    QCOMPARE(combo->currentIndex(), -1);
    QCOMPARE(combo->text(), QStringLiteral("alphax"));

    combo->clearAll();
    QCOMPARE(combo->count(), 0);
    QCOMPARE(combo->text(), QString());
    // The four letters of beta, the pick with Down and the x make six; clearAll adds none.
    QCOMPARE(changes.size(), 6);
}

void TestControls::comboKeepsPickAfterHandlerEmptiesIt()
{
    auto* combo = new ComboEdit(window);
    combo->addEntry("www.example.sk");
    combo->addEntry("www.example.org");
    window->show();
    QString seenText;
    // The combo box reports -1 for no entry, so -2 marks that the handler has not run.
    int seenIndex = -2;
    connect(combo, &ComboEdit::changed, this, [&] {
        seenText = combo->text();
        seenIndex = combo->currentIndex();
        // Setting the text from code sends no signal, so this does not call the handler again.
        combo->setText(QString()); // as a handler of the pick may do
    });
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Down);
    QCOMPARE(seenIndex, 0);
    QCOMPARE(seenText, QStringLiteral("www.example.sk"));
    // The handler left the field empty, yet the picked text is there again once the key has been
    // dealt with: a pick outlasts what its handler does to the text.
    QCOMPARE(combo->text(), QStringLiteral("www.example.sk"));
}

void TestControls::comboEndOfEditingIsNoPick_data()
{
    QTest::addColumn<bool>("typed"); // else set from code
    QTest::addColumn<Qt::Key>("finish");
    QTest::newRow("typed, Enter") << true << Qt::Key_Return;
    QTest::newRow("typed, Tab") << true << Qt::Key_Tab;
    QTest::newRow("set by code, Enter") << false << Qt::Key_Return;
    QTest::newRow("set by code, Tab") << false << Qt::Key_Tab;
}

void TestControls::comboEndOfEditingIsNoPick()
{
    // Qt makes an entry the text spells current when editing ends; that is no
    // pick, and no entry becomes current.
    QFETCH(bool, typed);
    QFETCH(Qt::Key, finish);
    auto* combo = new ComboEdit(window);
    auto* other = new QLineEdit(window);
    other->move(0, 40);
    combo->addEntries({"alpha", "beta"});
    window->show();
    // Tab can hand the focus to the line edit, and focusWidget can report it, only in an active
    // window.
    QVERIFY(QTest::qWaitForWindowActive(window));
    combo->setFocus();
    if (typed)
        QTest::keyClicks(combo, "beta");
    else
        combo->setText("beta");
    // Attached once the text is in place, so the signals of typing beta are left out and the zero
    // below speaks for the finishing key alone.
    QSignalSpy changes(combo, &ComboEdit::changed);
    QTest::keyClick(combo, finish);
    QCOMPARE(changes.size(), 0);
    QCOMPARE(combo->currentIndex(), -1);
    QCOMPARE(combo->text(), QStringLiteral("beta"));
    QCOMPARE(QApplication::focusWidget() == other, finish == Qt::Key_Tab);
}

void TestControls::comboAddsEntriesKeepingTextAndPick_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<int>("picks"); // Down presses before the addition
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("added");
    QTest::addColumn<int>("current");
    QTest::addColumn<QString>("text");
    QTest::newRow("into an empty box")
        << QStringList() << 0 << "" << QStringList({"a", "b"}) << -1 << "";
    QTest::newRow("typed text stays")
        << QStringList() << 0 << "own" << QStringList({"a", "b"}) << -1 << "own";
    QTest::newRow("nothing added") << QStringList() << 0 << "own" << QStringList() << -1 << "own";
    // Two presses go from -1 over a to b at index 1, and adding c must leave that pick and its
    // text as they are.
    QTest::newRow("after a pick") << QStringList({"a", "b"}) << 2 << "" << QStringList({"c"}) << 1
                                  << "b";
}

void TestControls::comboAddsEntriesKeepingTextAndPick()
{
    QFETCH(QStringList, before);
    QFETCH(int, picks);
    QFETCH(QString, typed);
    QFETCH(QStringList, added);
    QFETCH(int, current);
    QFETCH(QString, text);
    auto* combo = new ComboEdit(window);
    window->show();
    combo->addEntries(before);
    combo->setFocus();
    // The picks come before the typing because a typed letter would drop the index to -1.
    for (int i = 0; i < picks; ++i)
        QTest::keyClick(combo, Qt::Key_Down);
    QTest::keyClicks(combo, typed);
    // Picking and typing send signals of their own, so counting starts just before the addition.
    QSignalSpy changes(combo, &ComboEdit::changed);
    combo->addEntries(added);
    QCOMPARE(changes.size(), 0);
    QCOMPARE(combo->count(), before.size() + added.size());
    for (int i = 0; i < combo->count(); ++i)
        QCOMPARE(combo->itemText(i), (before + added).at(i));
    QCOMPARE(combo->currentIndex(), current);
    QCOMPARE(combo->text(), text);
    // The first new entry is the next pick.
    if (!added.isEmpty()) {
        QTest::keyClick(combo, Qt::Key_Down);
        // The next pick goes on from the current one: after b at index 1 it is index 2, the size
        // of the old list. In a box that was empty it goes from -1 to 0, again the old size.
        QCOMPARE(combo->currentIndex(), before.size());
        QCOMPARE(combo->text(), added.front());
    }
}

// The enums travel as int and are cast back in questionBoxAnswers, so the columns need no meta
// type of their own. The press column holds either a button's full text with its & mark or one of
// the words Enter, Esc and close.
void TestControls::questionBoxAnswers_data()
{
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("press");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("caption");
    const int ync = int(BoxButtons::YesNoCancel);
    const int oc = int(BoxButtons::OkCancel);
    const int yn = int(BoxButtons::YesNo);
    const int info = int(BoxType::Information);
    const int confirm = int(BoxType::Confirmation);
    QTest::newRow("yes") << ync << confirm << "&Yes" << int(Answer::Yes) << "Confirm";
    QTest::newRow("no") << ync << confirm << "&No" << int(Answer::No) << "Confirm";
    QTest::newRow("enter answers yes")
        << ync << info << "Enter" << int(Answer::Yes) << "Information";
    QTest::newRow("esc answers cancel")
        << ync << info << "Esc" << int(Answer::Cancel) << "Information";
    QTest::newRow("close answers cancel")
        << ync << info << "close" << int(Answer::Cancel) << "Information";
    QTest::newRow("enter answers OK") << oc << info << "Enter" << int(Answer::Ok) << "Information";
    QTest::newRow("esc, OK/Cancel") << oc << info << "Esc" << int(Answer::Cancel) << "Information";
    // Without a Cancel button, Esc and closing the box answer No. With OK alone, as in the last
    // row, Esc can only answer OK.
    QTest::newRow("esc answers no") << yn << confirm << "Esc" << int(Answer::No) << "Confirm";
    QTest::newRow("close answers no") << yn << confirm << "close" << int(Answer::No) << "Confirm";
    const int ynNo = int(BoxButtons::YesNoDefaultNo);
    // Enter follows the default button, so this set of buttons answers No where the others with a
    // Yes button answer Yes.
    QTest::newRow("enter answers no, no the default")
        << ynNo << confirm << "Enter" << int(Answer::No) << "Confirm";
    QTest::newRow("yes, no the default") << ynNo << confirm << "&Yes" << int(Answer::Yes)
                                         << "Confirm";
    const int ok = int(BoxButtons::Ok);
    QTest::newRow("OK alone: enter") << ok << info << "Enter" << int(Answer::Ok) << "Information";
    QTest::newRow("OK alone: esc") << ok << info << "Esc" << int(Answer::Ok) << "Information";
}

void TestControls::questionBoxAnswers()
{
    QFETCH(int, buttons);
    QFETCH(int, type);
    QFETCH(QString, press);
    QFETCH(int, answer);
    QFETCH(QString, caption);
    QString seenCaption;
    // askQuestion does not return until the box is answered, so the reaction has to be set up
    // before the call.
    whenModal([&](QWidget* box) {
        // Read while the box is up, since the call hands back nothing but the answer.
        seenCaption = box->windowTitle();
        if (press == u"Enter")
            QTest::keyClick(box, Qt::Key_Return);
        else if (press == u"Esc")
            QTest::keyClick(box, Qt::Key_Escape);
        else if (press == u"close")
            box->close();
        else
            for (auto* button : box->findChildren<QAbstractButton*>())
                if (button->text() == press)
                    button->click();
    });
    const Answer given =
        askQuestion(nullptr, "Ulozit zmeny ? ", BoxType(type), BoxButtons(buttons));
    QCOMPARE(int(given), answer);
    QCOMPARE(seenCaption, caption);
}

// A stop is added after a letter, a digit, a quote and also a question mark, so "Really?" ends in
// both marks. Nothing is added after a full stop, a space or a comma, nor to an empty message.
void TestControls::fullStopRule_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("letter") << "Disk full"
                            << "Disk full.";
    QTest::newRow("digit") << "I/O error 32"
                           << "I/O error 32.";
    QTest::newRow("quote") << "'x' is not a valid integer value"
                           << "'x' is not a valid integer value.";
    QTest::newRow("full stop") << "Done."
                               << "Done.";
    QTest::newRow("question mark") << "Really?"
                                   << "Really?.";
    QTest::newRow("space") << "a "
                           << "a ";
    QTest::newRow("comma") << "a,"
                           << "a,";
    QTest::newRow("empty") << ""
                           << "";
}

void TestControls::fullStopRule()
{
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QCOMPARE(withFullStop(message), shown);
}

void TestControls::fileDialogFilters()
{
    // The input holds pairs of label and pattern split by bars, and each pair becomes the label
    // followed by the pattern in brackets, the form Qt's file dialogs read. Brackets already in a
    // label stay, so both can appear. The pattern *.* turns into *, which also matches names
    // without a dot.
    QCOMPARE(FileDialog::nameFilters("textove subory (txt)|*.txt|vsetky(*.*)|*.*"),
             QStringList({"textove subory (txt) (*.txt)", "vsetky(*.*) (*)"}));
    QCOMPARE(FileDialog::nameFilters("exename(*.exe)|*.exe|vsetko(*.*)|*.*"),
             QStringList({"exename(*.exe) (*.exe)", "vsetko(*.*) (*)"}));
}

ZELVIK_TEST(TestControls)
#include "tst_controls.moc"
