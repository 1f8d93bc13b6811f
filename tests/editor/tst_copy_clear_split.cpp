// Copy, clear and the split dialog, driven through the real buttons.

#include "modal_answers.h"

#include "toolkit/bit_button.h"
#include "toolkit/combo_edit.h"
#include "toolkit/memo.h"
#include "toolkit/speed_button.h"
#include "toolkit/spin_edit.h"
#include "toolkit/status_bar.h"

#include <QClipboard>
#include <QGroupBox>

// Starts a fresh program for each test row, types into its editor and works the copy, clear and
// split controls, then checks the text, the selection, the clipboard, the status panels and the
// buttons' state. A test that expects a modal window queues its answer first and triggers the
// action second, because the checks right after the click already count on the window being
// closed. Checks inside an answer run from the event loop while the window is open; those after
// the click see the finished result. What the answers recorded is judged at the end, in cleanup.
class TestCopyClearSplit : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void copy_data();
    void copy();
    void clear_data();
    void clear();
    void splitDialogLayout_data();
    void splitDialogLayout();
    void splitDialogWindow();
    void splitDialogShowsText_data();
    void splitDialogShowsText();
    void split_data();
    void split();
    void splitOfEmptyText();
    void closingSplitsNothing_data();
    void closingSplitsNothing();

private:
    // Types the text key by key; each CR LF as Ctrl+Enter.
    static void type(const QString& text)
    {
        // "ab\r\ncd" splits into "ab" and "cd" and is typed as a, b, Ctrl+Enter, c, d. An empty
        // text gives one empty line, so no key is pressed.
        const QStringList lines = text.split(QStringLiteral("\r\n"));
        for (qsizetype i = 0; i < lines.size(); ++i) {
            // The break goes in front of each line but the first, so n lines get n - 1 breaks and
            // the text does not end in one it never had.
            if (i > 0)
                QTest::keyClick(control<Memo>("Memo1"), Qt::Key_Return, Qt::ControlModifier);
            for (QChar c : lines[i]) {
                // The char form of keyClick maps ASCII characters to keys. A letter such as "á"
                // has no place there, so it is sent as a key event that carries the letter as its
                // text, with an unknown key code.
                if (c.unicode() < 0x80)
                    QTest::keyClick(control<Memo>("Memo1"), char(c.unicode()));
                else
                    QTest::sendKeyEvent(QTest::Click, control<Memo>("Memo1"), Qt::Key_unknown,
                                        QString(c), Qt::NoModifier);
            }
        }
    }
    // A real mouse event, which a disabled button ignores. Tests that need the action over an
    // empty text therefore call clearMessage or splitMessage directly.
    static void click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
    // The tests read the length of the text from panel 0, what remains ("Ostava") from panel 1 and
    // the length of the selection from panel 2.
    static QString panel(int index) { return control<StatusBar>("StatusBar1")->panelText(index); }
    template <typename T> static T* dialogControl(const char* name)
    {
        // The child must match both the name and T. With QWidget as T it is found whatever its
        // class, which is all the focus checks need.
        return splitDialog()->findChild<T*>(QString::fromLatin1(name));
    }
    // True only if all three buttons are in the given state. With false it asks for all three to
    // be disabled, so a mixed state fails either way.
    static bool textButtons(bool enabled)
    {
        return control<SpeedButton>("sbcopy")->isEnabled() == enabled &&
               control<SpeedButton>("SpeedButton2")->isEnabled() == enabled &&
               control<SpeedButton>("sbtnrozdel")->isEnabled() == enabled;
    }

    // Declared before modals, so it would also be destroyed after it: the polling timer has to be
    // gone before the program's windows go.
    std::unique_ptr<ProgramFixture> fixture;
    std::unique_ptr<ModalAnswers> modals;
};

void TestCopyClearSplit::init()
{
    fixture = std::make_unique<ProgramFixture>();
    fixture->start();
    // Created after the start, so its polling begins only when the program is up and the test is
    // about to act.
    modals = std::make_unique<ModalAnswers>();
}

void TestCopyClearSplit::cleanup()
{
    // Both findings live in modals, so they are copied out before the reset. The verdict comes
    // last because a failing QVERIFY2 returns at once: placed higher, it would leave the old
    // fixture alive while the next init builds a new one.
    const QStringList unexpected = modals->unexpected;
    const bool allAnswered = modals->allAnswered();
    modals.reset();
    fixture.reset();
    QVERIFY2(unexpected.isEmpty(), qPrintable("unexpected: " + unexpected.join(u"; ")));
    QVERIFY2(allAnswered, "an expected modal window never came");
}

void TestCopyClearSplit::copy_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("selStart");
    QTest::addColumn<int>("selLength");
    QTest::addColumn<QString>("copied");
    QTest::addColumn<int>("selectedAfter");
    // The caret stands at 3 with nothing selected, which must not matter: all 17 characters are
    // copied and end up selected.
    QTest::newRow("no selection: all")
        << "Ahoj, ako sa máš?" << 3 << 0 << "Ahoj, ako sa máš?" << 17;
    // CR LF counts as two characters, so two lines of two letters make 6.
    QTest::newRow("two lines: all") << "ab\r\ncd" << 6 << 0 << "ab\r\ncd" << 6;
    // Start 1 and length 4 cover b, CR, LF and c: a selection across the break keeps both its
    // characters.
    QTest::newRow("selection only") << "ab\r\ncd" << 1 << 4 << "b\r\nc" << 4;
}

void TestCopyClearSplit::copy()
{
    QFETCH(QString, text);
    QFETCH(int, selStart);
    QFETCH(int, selLength);
    QFETCH(QString, copied);
    QFETCH(int, selectedAfter);
    type(text);
    control<Memo>("Memo1")->setSelStart(selStart);
    control<Memo>("Memo1")->setSelLength(selLength);
    // A known other text, so a Copy that does nothing fails the comparison instead of passing on
    // what an earlier row left behind.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    // Recorded after the typing, so the last check shows that Copy itself leaves the flag as it
    // was.
    const bool modified = textModified();

    click(control<SpeedButton>("sbcopy"));
    QCOMPARE(QGuiApplication::clipboard()->text(), copied);
    QCOMPARE(control<Memo>("Memo1")->selectedText(), copied);
    QCOMPARE(control<Memo>("Memo1")->selLength(), selectedAfter);
    if (selLength == 0) { // the whole text selected, the caret at its end
        QCOMPARE(control<Memo>("Memo1")->selStart(), 0);
        // An anchor at 0 with the cursor at the end means the selection runs forwards. selStart
        // and selLength alone would look the same for one made backwards.
        QCOMPARE(control<Memo>("Memo1")->textCursor().anchor(), 0);
        QVERIFY(control<Memo>("Memo1")->textCursor().atEnd());
    }
    // The selection counter follows the selection Copy made.
    QCOMPARE(panel(2), QStringLiteral("Vyznačené :") + QString::number(selectedAfter));
    QCOMPARE(control<Memo>("Memo1")->text(), text);
    QCOMPARE(textModified(), modified);
}

void TestCopyClearSplit::clear_data()
{
    QTest::addColumn<QString>("text");
    // Both the flag set before clearing and the one expected after it: clearing must not change it
    // in either direction.
    QTest::addColumn<bool>("modified");
    QTest::addColumn<QString>("answer"); // empty: no question
    QTest::addColumn<bool>("emptied");
    QTest::newRow("empty text: no question") << "" << false << "" << true;
    QTest::newRow("OK") << "abc" << true << "OK" << true;
    QTest::newRow("OK keeps Modified clear") << "abc" << false << "OK" << true;
    QTest::newRow("Cancel") << "abc" << true << "Cancel" << false;
    // An answer in angle brackets is a key pressed on the box, not the text of a button. Esc has
    // to act as Cancel and Enter as OK.
    QTest::newRow("Esc") << "abc" << true << "<Esc>" << false;
    QTest::newRow("Enter") << "abc" << true << "<Enter>" << true;
}

void TestCopyClearSplit::clear()
{
    QFETCH(QString, text);
    QFETCH(bool, modified);
    QFETCH(QString, answer);
    QFETCH(bool, emptied);
    if (!text.isEmpty()) {
        type(text);
        // The 3 here and in the counter check below fits only because every row with a text uses
        // "abc".
        QCOMPARE(panel(0), QStringLiteral("Vlozene :  3"));
    }
    // Set after the typing, so the row's value stands when the button is clicked, whatever the
    // typing made of the flag.
    setTextModified(modified);

    // The key answers fill only the text of this box. expectBox puts its own, fully filled SeenBox
    // in its place, which is why caption, icon and buttons are compared for button answers alone.
    auto seen = std::make_shared<SeenBox>();
    if (answer.startsWith(u'<')) {
        modals->expect([seen, answer](QWidget* modal) {
            seen->text = qobject_cast<QMessageBox*>(modal)->text();
            QTest::keyClick(modal, answer == u"<Esc>" ? Qt::Key_Escape : Qt::Key_Return);
        });
    } else if (!answer.isEmpty()) {
        seen = modals->expectBox(answer);
    }
    if (text.isEmpty()) // The button is disabled over an empty text.
        clearMessage();
    else
        click(control<SpeedButton>("SpeedButton2"));

    // If no box came, the text is still empty and this comparison fails.
    if (!answer.isEmpty())
        QCOMPARE(seen->text, QStringLiteral("Vymazat vsetko ? "));
    if (!answer.isEmpty() && !answer.startsWith(u'<')) {
        QCOMPARE(seen->caption, QStringLiteral("Information"));
        QCOMPARE(seen->icon, QMessageBox::Information);
        QCOMPARE(seen->buttons, (QStringList{"OK", "Cancel"}));
    }
    QCOMPARE(control<Memo>("Memo1")->text(), emptied ? QString() : text);
    QVERIFY(textButtons(!emptied));
    QCOMPARE(panel(0), QStringLiteral("Vlozene :  ") + QString::number(emptied ? 0 : 3));
    QCOMPARE(textModified(), modified);
}

// Places are relative to the named parent: Label1 at (16, 16) in GroupBox1, itself at (8, 8), lies
// at (24, 24) in the dialog. A width of 0 means the width is not compared. The "5" of lbldlzkasms
// is the length of "hello", which the test types.
void TestCopyClearSplit::splitDialogLayout_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("place");
    QTest::addColumn<QString>("text");
    QTest::newRow("GroupBox1") << "GroupBox1"
                               << "frmrozdel" << QRect(8, 8, 289, 41) << "";
    QTest::newRow("Label1") << "Label1"
                            << "GroupBox1" << QRect(16, 16, 0, 13) << "Momentálna dížka sms :";
    QTest::newRow("lbldlzkasms") << "lbldlzkasms"
                                 << "GroupBox1" << QRect(160, 16, 0, 13) << "5";
    QTest::newRow("GroupBox2") << "GroupBox2"
                               << "frmrozdel" << QRect(8, 48, 289, 41) << "";
    QTest::newRow("Label2") << "Label2"
                            << "GroupBox2" << QRect(16, 16, 0, 13) << "Rozdel  SMS na : ";
    QTest::newRow("Sperozdel") << "Sperozdel"
                               << "GroupBox2" << QRect(120, 11, 65, 22) << "1";
    QTest::newRow("Label3") << "Label3"
                            << "GroupBox2" << QRect(200, 16, 0, 13) << "znaky";
    QTest::newRow("BitBtn2") << "BitBtn2"
                             << "frmrozdel" << QRect(8, 96, 105, 25) << "Rozdel";
    QTest::newRow("BitBtn1") << "BitBtn1"
                             << "frmrozdel" << QRect(192, 96, 105, 25) << "Zavrieť";
}

void TestCopyClearSplit::splitDialogLayout()
{
    QFETCH(QString, name);
    QFETCH(QString, parent);
    QFETCH(QRect, place);
    QFETCH(QString, text);
    type("hello");
    modals->expect([=](QWidget* modal) {
        // A failed check returns from this answer only, with the dialog still open. ModalAnswers
        // then closes it and records it as left open, so the click below still returns.
        QCOMPARE(modal, static_cast<QWidget*>(splitDialog()));
        // The search goes through all descendants, so controls inside the group boxes are found
        // from the dialog too; the parent is checked separately.
        QWidget* widget = modal->findChild<QWidget*>(name);
        QVERIFY(widget);
        QCOMPARE(widget->parentWidget()->objectName(), parent);
        QCOMPARE(widget->pos(), place.topLeft());
        QCOMPARE(widget->height(), place.height());
        if (place.width() > 0) // labels are sized to their text
            QCOMPARE(widget->width(), place.width());
        // Stays empty for a widget of any other type, which matches only the rows of the two group
        // boxes.
        QString shown;
        if (auto* label = qobject_cast<QLabel*>(widget))
            shown = label->text();
        else if (auto* button = qobject_cast<QPushButton*>(widget))
            shown = button->text();
        else if (auto* spin = qobject_cast<SpinEdit*>(widget))
            shown = spin->textValue();
        else if (auto* group = qobject_cast<QGroupBox*>(widget))
            shown = group->title();
        QCOMPARE(shown, text);
        if (auto* label = qobject_cast<QLabel*>(widget))
            QVERIFY(label->width() >= label->sizeHint().width());
        splitDialog()->reject();
    });
    click(control<SpeedButton>("sbtnrozdel"));
    QCOMPARE(control<Memo>("Memo1")->text(), QStringLiteral("hello"));
}

void TestCopyClearSplit::splitDialogWindow()
{
    type("hello");
    modals->expect([](QWidget* modal) {
        QCOMPARE(modal->windowTitle(), QStringLiteral("ZELvik - Rozdeť SMS"));
        QCOMPARE(modal->size(), QSize(304, 127));
        // Equal minimum and maximum sizes mean the user cannot resize the window.
        QCOMPARE(modal->minimumSize(), modal->maximumSize());
        QCOMPARE(modal->pos(), QPoint(261, 205));
        QVERIFY(!modal->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!modal->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
        QVERIFY(modal->windowFlags().testFlag(Qt::WindowCloseButtonHint));
        QCOMPARE(dialogControl<BitButton>("BitBtn2")->kind(), BitButton::Kind::Ok);
        QCOMPARE(dialogControl<BitButton>("BitBtn1")->kind(), BitButton::Kind::Cancel);
        // The focus starts on "Zavrieť"; Tab goes on to "Rozdel", then the field.
        QTRY_COMPARE(QApplication::focusWidget(), dialogControl<QWidget>("BitBtn1"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), dialogControl<QWidget>("BitBtn2"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* field = dialogControl<QWidget>("Sperozdel");
        // The spin field may pass the focus on to a child widget of its own, so either one counts.
        QVERIFY(QApplication::focusWidget() == field ||
                field->isAncestorOf(QApplication::focusWidget()));
        splitDialog()->reject();
    });
    click(control<SpeedButton>("sbtnrozdel"));
}

// Each row types one digit more than the length has and expects the last one to be dropped.
void TestCopyClearSplit::splitDialogShowsText_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("field");
    QTest::newRow("1 character") << 1 << "77"
                                 << "7";
    QTest::newRow("9 characters") << 9 << "12"
                                  << "1";
    // 12 is above the maximum of 10 and still stays in the field: typing is limited by the number
    // of digits, not by the value.
    QTest::newRow("10 characters") << 10 << "123"
                                   << "12";
    QTest::newRow("160 characters") << 160 << "1234"
                                    << "123";
}

void TestCopyClearSplit::splitDialogShowsText()
{
    QFETCH(int, length);
    QFETCH(QString, typed);
    QFETCH(QString, field);
    type(QString(length, u'x'));
    modals->expect([=](QWidget*) {
        auto* spin = dialogControl<SpinEdit>("Sperozdel");
        QCOMPARE(dialogControl<QLabel>("lbldlzkasms")->text(), QString::number(length));
        QCOMPARE(spin->minValue(), 1);
        QCOMPARE(spin->maxValue(), length);
        QCOMPARE(spin->textValue(), QStringLiteral("1"));
        // No more digits than the length has.
        spin->setFocus();
        // The typed digits must replace the "1" shown. With a text of 1 character, that "1" would
        // already take up the only digit allowed.
        spin->selectAll();
        QTest::keyClicks(spin, typed);
        QCOMPARE(spin->textValue(), field);
        // Esc leaves without splitting, so the text must keep its length below.
        QTest::keyClick(spin, Qt::Key_Escape);
    });
    click(control<SpeedButton>("sbtnrozdel"));
    QCOMPARE(control<Memo>("Memo1")->length(), length);
}

void TestCopyClearSplit::split_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("typed"); // empty: the value shown
    QTest::addColumn<QString>("press"); // "Rozdel" clicked, or Enter in the field
    QTest::addColumn<QString>("result");
    const QString brk = QStringLiteral("\r\n\r\n");
    // A break follows each piece, the last and shorter one included: abcd, efgh and ij make 10
    // characters plus 3 breaks of 4, so 22.
    QTest::newRow("pieces of 4") << "abcdefghij"
                                 << "4"
                                 << "Rozdel"
                                 << "abcd" + brk + "efgh" + brk + "ij" + brk;
    QTest::newRow("pieces of 1 as shown") << "abc"
                                          << ""
                                          << "Rozdel"
                                          << "a" + brk + "b" + brk + "c" + brk;
    QTest::newRow("length of the text") << "abcde"
                                        << "5"
                                        << "Enter"
                                        << "abcde" + brk;
    // The cut goes by characters and does not spare a line break: the third character is the CR,
    // so the LF opens the second piece.
    QTest::newRow("CR LF cut in two") << "ab\r\ncd"
                                      << "3"
                                      << "Rozdel"
                                      << "ab\r" + brk + "\ncd" + brk;
    QTest::newRow("typed 0 counts as 1") << "abc"
                                         << "0"
                                         << "Enter"
                                         << "a" + brk + "b" + brk + "c" + brk;
    // The field takes the 9, as it is one digit, but the value comes down to the length, 1.
    QTest::newRow("1 character, typed 9") << "x"
                                          << "9"
                                          << "Enter"
                                          << "x" + brk;
    // 99 has as many digits as the length, 11, so it can be typed; the split then uses 11 and
    // gives one piece. This row confirms from the field and the next one with the button, and both
    // must limit the value.
    QTest::newRow("typed above the length, Enter") << "abcdefghijk"
                                                   << "99"
                                                   << "Enter"
                                                   << "abcdefghijk" + brk;
    QTest::newRow("typed above the length, clicked") << "abcdefghijk"
                                                     << "99"
                                                     << "Rozdel"
                                                     << "abcdefghijk" + brk;
}

void TestCopyClearSplit::split()
{
    QFETCH(QString, text);
    QFETCH(QString, typed);
    QFETCH(QString, press);
    QFETCH(QString, result);
    // The spin value, address, modified flag and save button all start out opposite to what the
    // split should leave, so each check below shows a real change.
    control<SpinEdit>("SpinEdit1")->setValue(160);
    type(text);
    control<ComboEdit>("cborun")->setText(QStringLiteral("http://sms.example.sk"));
    setTextModified(false);
    control<SpeedButton>("sbsave")->setEnabled(false);

    modals->expect([=](QWidget*) {
        auto* spin = dialogControl<SpinEdit>("Sperozdel");
        if (!typed.isEmpty()) {
            spin->setFocus();
            spin->selectAll();
            QTest::keyClicks(spin, typed);
        }
        if (press == u"Enter")
            QTest::keyClick(spin, Qt::Key_Return);
        else
            QTest::mouseClick(dialogControl<QPushButton>("BitBtn2"), Qt::LeftButton);
    });
    click(control<SpeedButton>("sbtnrozdel"));

    QVERIFY(!splitDialog()->isVisible());
    QCOMPARE(splitDialog()->result(), int(QDialog::Accepted));
    QCOMPARE(control<Memo>("Memo1")->text(), result);
    // The inserted breaks count as well: 22 for the pieces of 4.
    QCOMPARE(panel(0), QStringLiteral("Vlozene :  ") + QString::number(result.size()));
    QCOMPARE(panel(1), QStringLiteral("Ostava :  0"));
    QCOMPARE(control<SpinEdit>("SpinEdit1")->textValue(), QStringLiteral("0"));
    QCOMPARE(control<ComboEdit>("cborun")->text(), QString());
    QVERIFY(textModified());
    QVERIFY(control<SpeedButton>("sbsave")->isEnabled());
    QVERIFY(textButtons(true));
}

void TestCopyClearSplit::splitOfEmptyText()
{
    // Over an empty text the button is disabled; the dialog still copes.
    modals->expect([](QWidget*) {
        QCOMPARE(dialogControl<QLabel>("lbldlzkasms")->text(), QStringLiteral("0"));
        QCOMPARE(dialogControl<SpinEdit>("Sperozdel")->textValue(), QStringLiteral("0"));
        QTest::mouseClick(dialogControl<QPushButton>("BitBtn2"), Qt::LeftButton);
    });
    splitMessage();
    // An empty text still gives one empty piece with its break after it, hence 4 characters.
    QCOMPARE(control<Memo>("Memo1")->text(), QStringLiteral("\r\n\r\n"));
    QCOMPARE(panel(0), QStringLiteral("Vlozene :  4"));
}

void TestCopyClearSplit::closingSplitsNothing_data()
{
    QTest::addColumn<QString>("how");
    // The program is fresh, so the focus is on "Zavrieť" and Enter presses that button. In the
    // spin field the same key would split.
    QTest::newRow("Enter on the first showing") << "Enter";
    QTest::newRow("Zavrieť") << "Zavrieť";
    QTest::newRow("Esc") << "Esc";
    QTest::newRow("close box") << "close";
}

void TestCopyClearSplit::closingSplitsNothing()
{
    QFETCH(QString, how);
    // A split would set this to 0 and empty the address, so both get values whose survival shows
    // that nothing was done.
    control<SpinEdit>("SpinEdit1")->setValue(160);
    type("abcdef");
    control<ComboEdit>("cborun")->setText(QStringLiteral("http://sms.example.sk"));
    // Both panels are joined, so one comparison after the closing covers the two counters.
    const QString counters = panel(0) + panel(1);

    modals->expect([how](QWidget* modal) {
        if (how == u"Enter")
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        else if (how == u"Esc")
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        else if (how == u"close")
            modal->close();
        else
            QTest::mouseClick(dialogControl<QPushButton>("BitBtn1"), Qt::LeftButton);
    });
    click(control<SpeedButton>("sbtnrozdel"));
    QVERIFY(!splitDialog()->isVisible());
    QCOMPARE(splitDialog()->result(), int(QDialog::Rejected));
    QCOMPARE(control<Memo>("Memo1")->text(), QStringLiteral("abcdef"));
    QCOMPARE(panel(0) + panel(1), counters);
    QCOMPARE(control<SpinEdit>("SpinEdit1")->textValue(), QStringLiteral("160"));
    QCOMPARE(control<ComboEdit>("cborun")->text(), QStringLiteral("http://sms.example.sk"));
}

ZELVIK_TEST(TestCopyClearSplit)
#include "tst_copy_clear_split.moc"
