// The text area of the main window with its limit and live counters, driven
// as a user drives it.

#include "program_fixture.h"

#include "toolkit/combo_edit.h"
#include "toolkit/memo.h"
#include "toolkit/speed_button.h"
#include "toolkit/spin_edit.h"
#include "toolkit/status_bar.h"

#include <QLineEdit>

// Starts the whole program anew for each test, drives its text area with keys and mouse events,
// and reads the outcome from the status bar, the buttons and the memo. init() writes no settings
// file and gives the memo the focus; cleanup() drops the fixture, so no text or limit passes from
// one test to the next. The limit field sets the memo's maximum length, and limit, text and
// selection together feed the three panels. A change of the limit also empties the page field,
// which serves as the sign that a change event ran.
class TestTextArea : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup() { fixture.reset(); }

    void layoutTextsUntilFirstCount();
    void typingAndDeletingCount();
    void limitCountsDown();
    void ctrlEnterCountsTwoEnterAddsNothing();
    void lowerLimitKeepsText();
    void clickMarksModifiedAndCounts();
    void dragSelectionCountsLive();
    void keyboardSelectionCountsLive();
    void undoRecountsTheSelection();
    void doubleClickCountsWord();
    void typedLimitAppliesPerKeystroke();
    void emptiedLimitMeansNoLimit();
    void upAtMaximumChangesNothing();
    void limitChangeEmptiesPageField();
    void textButtonsFollowText();

private:
    QString panel(int index) const { return control<StatusBar>("StatusBar1")->panelText(index); }
    void setLimit(int limit) { control<SpinEdit>("SpinEdit1")->setValue(limit); }

    std::unique_ptr<ProgramFixture> fixture;
    Memo* memo = nullptr;
};

void TestTextArea::init()
{
    fixture = std::make_unique<ProgramFixture>();
    fixture->start();
    memo = control<Memo>("Memo1");
    memo->setFocus();
}

void TestTextArea::layoutTextsUntilFirstCount()
{
    // Until something is counted, the panels keep their layout texts with diacritics; the counted
    // texts start with "Vlozene" and "Ostava" without them.
    QCOMPARE(panel(0), QStringLiteral("Vložene :"));
    QCOMPARE(panel(1), QStringLiteral("Ostáva :"));
    QCOMPARE(panel(2), QStringLiteral("Vyznačené : "));
    QCOMPARE(memo->maxLength(), 0);
    QVERIFY(!textModified());
    QVERIFY(!leftButtonDown());
}

void TestTextArea::typingAndDeletingCount()
{
    QTest::keyClicks(memo, "abc");
    QCOMPARE(panel(0), QStringLiteral("Vlozene :  3"));
    // No limit is set, so the room left is 0 - 3, below zero, and shows as 0 after two spaces.
    // Once the text is empty it is exactly 0 and gets three spaces.
    QCOMPARE(panel(1), QStringLiteral("Ostava :  0"));
    QCOMPARE(panel(2), QStringLiteral("Vyznačené :0"));
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(memo, Qt::Key_Backspace);
    QCOMPARE(panel(0), QStringLiteral("Vlozene :  0"));
    QCOMPARE(panel(1), QStringLiteral("Ostava :   0"));
    QCOMPARE(panel(2), QStringLiteral("Vyznačené :0"));
}

void TestTextArea::limitCountsDown()
{
    setLimit(160);
    QTest::keyClicks(memo, QString(150, u'x'));
    QCOMPARE(panel(1), QStringLiteral("Ostava :   10"));
    QTest::keyClicks(memo, QString(10, u'y'));
    QCOMPARE(panel(1), QStringLiteral("Ostava :   0"));
    QTest::keyClicks(memo, "z");
    QCOMPARE(memo->length(), 160);
    QCOMPARE(panel(0), QStringLiteral("Vlozene :  160"));
}

void TestTextArea::ctrlEnterCountsTwoEnterAddsNothing()
{
    QTest::keyClicks(memo, "ab");
    QTest::keyClick(memo, Qt::Key_Return);
    QTest::keyClick(memo, Qt::Key_Return, Qt::ControlModifier);
    QTest::keyClicks(memo, "cd");
    QCOMPARE(memo->text(), QStringLiteral("ab\r\ncd"));
    // Two letters, CR and LF from Ctrl+Enter, and two letters make 6; the plain Enter before it
    // left no trace.
    QCOMPARE(panel(0), QStringLiteral("Vlozene :  6"));
}

void TestTextArea::lowerLimitKeepsText()
{
    QTest::keyClicks(memo, "abcdef");
    setLimit(4);
    QCOMPARE(memo->text(), QStringLiteral("abcdef"));
    QCOMPARE(panel(1), QStringLiteral("Ostava :  0"));
    QTest::keyClicks(memo, "g");
    QCOMPARE(memo->text(), QStringLiteral("abcdef"));
    // Replacing a selection with fewer characters still works.
    memo->setSelStart(0);
    memo->setSelLength(2);
    // Six characters less two plus one make five, still above the limit of 4: an edit that
    // shortens the text is let through, unlike the "g" that would have lengthened it.
    QTest::keyClicks(memo, "Z");
    QCOMPARE(memo->text(), QStringLiteral("Zcdef"));
}

void TestTextArea::clickMarksModifiedAndCounts()
{
    QVERIFY(!textModified());
    // The click changes no text, yet it marks the empty text modified, enables saving and replaces
    // the layout texts with counts.
    QTest::mouseClick(memo->viewport(), Qt::LeftButton, {}, QPoint(20, 10));
    QVERIFY(textModified());
    QVERIFY(control<SpeedButton>("sbsave")->isEnabled());
    QCOMPARE(panel(0), QStringLiteral("Vlozene :  0"));
    QVERIFY(!leftButtonDown());
    QVERIFY(!control<SpeedButton>("sbcopy")->isEnabled());
}

void TestTextArea::dragSelectionCountsLive()
{
    memo->loadText(QStringLiteral("hello wonderful world"));
    QWidget* viewport = memo->viewport();
    // find() leaves its cursor at the end of the match, so the drag starts just behind "hello" and
    // runs to the right.
    const QPoint start = memo->cursorRect(memo->document()->find("hello")).topLeft() + QPoint(0, 4);
    QTest::mousePress(viewport, Qt::LeftButton, {}, start);
    QVERIFY(leftButtonDown());
    QStringList seen;
    for (int x = start.x() + 10; x < start.x() + 60; x += 10) {
        // A move names no button as its cause but lists the left one as held; without that the
        // memo would not extend the selection. sendEvent() returns once the move is handled.
        QMouseEvent move(QEvent::MouseMove, QPointF(x, start.y()),
                         viewport->mapToGlobal(QPointF(x, start.y())), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
        seen << panel(2);
        QCOMPARE(panel(2), QStringLiteral("Vyznačené :") + QString::number(memo->selLength()));
    }
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, QPoint(start.x() + 60, start.y()));
    QVERIFY(!leftButtonDown());
    seen.removeDuplicates();
    // Neighbouring steps may end on the same character, so repeats are dropped; more than two
    // different readings show that the counter moved during the drag.
    QVERIFY2(seen.size() > 2, qPrintable(seen.join(", ")));
}

void TestTextArea::keyboardSelectionCountsLive()
{
    QTest::keyClicks(memo, "abcdef");
    QTest::keyClick(memo, Qt::Key_Left, Qt::ShiftModifier);
    QTest::keyClick(memo, Qt::Key_Left, Qt::ShiftModifier);
    QCOMPARE(panel(2), QStringLiteral("Vyznačené :2"));
    QTest::keyClick(memo, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(panel(2), QStringLiteral("Vyznačené :6"));
    memo->setSelStart(0);
    QCOMPARE(panel(2), QStringLiteral("Vyznačené :0"));
}

void TestTextArea::undoRecountsTheSelection()
{
    // Undo drops the selection with the text it takes back, without Qt's
    // selection signal; the counter must still follow.
    QTest::keyClicks(memo, "abc");
    QTest::keyClick(memo, Qt::Key_Home, Qt::ShiftModifier);
    QCOMPARE(panel(2), QStringLiteral("Vyznačené :3"));
    QTest::keyClick(memo, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(memo->length(), 0);
    QCOMPARE(panel(2), QStringLiteral("Vyznačené :0"));
}

void TestTextArea::doubleClickCountsWord()
{
    memo->loadText(QStringLiteral("hello world"));
    // The rectangle belongs to the end of "ell", so the double click lands inside "hello" and
    // selects its five letters.
    const QPoint onHello = memo->cursorRect(memo->document()->find("ell")).center();
    QTest::mouseDClick(memo->viewport(), Qt::LeftButton, {}, onHello);
    QCOMPARE(panel(2), QStringLiteral("Vyznačené :5"));
}

void TestTextArea::typedLimitAppliesPerKeystroke()
{
    SpinEdit* limit = control<SpinEdit>("SpinEdit1");
    limit->setFocus();
    limit->setTextValue(QString());
    QList<qsizetype> applied;
    // Qt calls slots in the order of connection, so this one, connected last, reads the limit the
    // program has just applied.
    connect(limit, &SpinEdit::changed, this, [&] { applied << memo->maxLength(); });
    QTest::keyClicks(limit, "12345");
    QCOMPARE(applied, QList<qsizetype>({1, 12, 123, 1234, 12345}));
    // 12345 stands while it is typed; when the focus leaves the field, it is brought down to
    // 10000.
    memo->setFocus();
    QCOMPARE(limit->textValue(), QStringLiteral("10000"));
    QCOMPARE(memo->maxLength(), 10000);
    QCOMPARE(panel(1), QStringLiteral("Ostava :   10000"));
}

void TestTextArea::emptiedLimitMeansNoLimit()
{
    setLimit(5);
    SpinEdit* limit = control<SpinEdit>("SpinEdit1");
    limit->setFocus();
    QTest::keyClick(limit, Qt::Key_End);
    QTest::keyClick(limit, Qt::Key_Backspace);
    QCOMPARE(limit->textValue(), QString());
    // An empty field gives the memo length 0, which means no limit: eight characters fit, although
    // the limit was 5 before.
    QCOMPARE(memo->maxLength(), 0);
    memo->setFocus();
    QCOMPARE(limit->textValue(), QString());
    QTest::keyClicks(memo, "abcdefgh");
    QCOMPARE(memo->length(), 8);
}

void TestTextArea::upAtMaximumChangesNothing()
{
    // Has to come before the page field is filled, since this change of the limit itself empties
    // that field.
    setLimit(10000);
    control<ComboEdit>("cborun")->setText(QStringLiteral("www.example.sk"));
    QTest::keyClick(control<SpinEdit>("SpinEdit1"), Qt::Key_Up);
    QCOMPARE(control<SpinEdit>("SpinEdit1")->textValue(), QStringLiteral("10000"));
    // No change event ran: it would have emptied the page field.
    QCOMPARE(control<ComboEdit>("cborun")->text(), QStringLiteral("www.example.sk"));
}

void TestTextArea::limitChangeEmptiesPageField()
{
    control<ComboEdit>("cborun")->setText(QStringLiteral("www.example.sk"));
    control<SpinEdit>("SpinEdit1")->setFocus();
    QTest::keyClicks(control<SpinEdit>("SpinEdit1"), "7");
    QCOMPARE(control<ComboEdit>("cborun")->text(), QString());
}

void TestTextArea::textButtonsFollowText()
{
    QList<SpeedButton*> buttons = {control<SpeedButton>("sbcopy"),
                                   control<SpeedButton>("SpeedButton2"),
                                   control<SpeedButton>("sbtnrozdel")};
    QTest::keyClicks(memo, "a");
    for (SpeedButton* button : buttons)
        QVERIFY(button->isEnabled());
    QTest::keyClick(memo, Qt::Key_Backspace);
    for (SpeedButton* button : buttons)
        QVERIFY(!button->isEnabled());
    // Emptying the text again does not bring back the unmodified state the program started with.
    QVERIFY(textModified());
    QVERIFY(control<SpeedButton>("sbsave")->isEnabled());
}

ZELVIK_TEST(TestTextArea)
#include "tst_text_area.moc"
