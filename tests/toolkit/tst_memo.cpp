// The text area on its own: CR LF counting, the maximum length, what input it
// accepts, loading, appending, the keys and the order of mouse events.

#include "program_fixture.h"

#include "toolkit/codepage.h"
#include "toolkit/memo.h"
#include "toolkit/memo_text.h"

#include <QClipboard>
#include <QMimeData>
#include <QScrollBar>
#include <QStringDecoder>
#include <QTextBlock>

// Drives a Memo widget with key, mouse, clipboard, drop and input-method events, as well as direct
// calls, and compares its text, counts and signals with expected values. Text is compared in its
// CR LF form, where a line break counts as two characters, while the document underneath holds a
// break as one position. A fresh window and memo are made before a test function or data row runs,
// and the memo's signals are written as short words into one shared list, so a test can check both
// their number and their order. Loading text signals a change too, so tests that load first empty
// that list before the step they measure.
class TestMemo : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void lineBreakConversions_data();
    void lineBreakConversions();
    void fittingLength_data();
    void fittingLength();
    void codePageRoundTripsEveryByte();

    void typingCountsAndSignals();
    void ctrlEnterBreaksLineEnterAndEscAreNotTaken();
    void maximumLengthCutsTyping();
    void pasteIsFittedAndCut_data();
    void pasteIsFittedAndCut();
    void characterOutsideCodePageIsRefused();
    void typedKeyTextObeysLimitAndCodePage_data();
    void typedKeyTextObeysLimitAndCodePage();
    void inputMethodCommitObeysLimitAndCodePage_data();
    void inputMethodCommitObeysLimitAndCodePage();
    void dropIsFittedLikePaste();
    void loadNormalisesAndSignalsOnlyOnChange();
    void loadIgnoresLimitButNotCapacity();
    void loadReplacesTextAsOneStepAtStart();
    void appendLine_data();
    void appendLine();
    void appendLineIsCutByLimit();
    void clearRaisesNoChange();
    void selectionCountsLineBreaksAsTwo();
    void copyPutsCrLfTextOnClipboard();
    void noBreakSpaceSurvives();
    void transformTextIsOneStep_data();
    void transformTextIsOneStep();
    void markingIsDisplayOnly();
    void markedInvisibleCharacterShows_data();
    void markedInvisibleCharacterShows();
    void markingCoversOnlyWhatIsShown();
    void mouseEventOrder();
    void doubleClickSelectsWordWithoutClick();
    void rightButtonGivesNoClick();

private:
    // Owned by the test: made in init() and deleted in cleanup(), which takes the memo along as
    // its child.
    QWidget* window = nullptr;
    Memo* memo = nullptr;
    // Filled by the lambdas connected in init(). The test object outlives a single test function,
    // so the list has to be emptied by hand.
    QStringList events;
};

// Qt Test runs this before a test function, and again before each row of one that has data, so no
// row sees text, limit or selection left by another. If the QVERIFY fails, the test function is
// not run.
void TestMemo::init()
{
    window = new QWidget;
    window->resize(300, 200);
    memo = new Memo(window);
    memo->setGeometry(0, 0, 281, 113);
    window->show();
    // Key and focus handling need a window that is really shown, hence the wait before the focus
    // is set.
    QVERIFY(QTest::qWaitForWindowExposed(window));
    memo->setFocus();
    // Words from the test before are still in the list; without this the first comparison would
    // count them.
    events.clear();
    connect(memo, &Memo::changed, this, [this] { events << "change"; });
    connect(memo, &Memo::clicked, this, [this] { events << "click"; });
    connect(memo, &Memo::doubleClicked, this, [this] { events << "dblclick"; });
    // Two words cover the buttons: the left one gives "down", anything else "rdown". The same
    // split holds for "up" and "rup" below.
    connect(memo, &Memo::mouseDown, this,
            [this](Qt::MouseButton b) { events << (b == Qt::LeftButton ? "down" : "rdown"); });
    connect(memo, &Memo::mouseUp, this,
            [this](Qt::MouseButton b) { events << (b == Qt::LeftButton ? "up" : "rup"); });
}

// Deleting the memo with its window also ends the signal connections, so nothing is added to
// events between two tests.
void TestMemo::cleanup()
{
    delete window;
}

void TestMemo::lineBreakConversions_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("crlf");
    QTest::newRow("crlf stays") << "a\r\nb"
                                << "a\r\nb";
    QTest::newRow("lone lf") << "a\nb"
                             << "a\r\nb";
    // A lone CR is as much a break as a lone LF, so three characters become four.
    QTest::newRow("lone cr") << "a\rb"
                             << "a\r\nb";
    // Just CR followed by LF makes one break. In the reverse order the two stand alone and give a
    // break each, so four characters become six.
    QTest::newRow("lf cr") << "a\n\rb"
                           << "a\r\n\r\nb";
    // The first CR has no LF right after it and becomes a break of its own; the second pairs up
    // with the LF. Three characters become four, not six.
    QTest::newRow("cr cr lf") << "\r\r\n"
                              << "\r\n\r\n";
    QTest::newRow("none") << "abc"
                          << "abc";
}

void TestMemo::lineBreakConversions()
{
    QFETCH(QString, text);
    QFETCH(QString, crlf);
    QCOMPARE(memotext::withCrLfBreaks(text), crlf);
    // Whatever the text holds, the document form gives it back unchanged.
    const QString document = memotext::toDocument(text);
    // A text document separates its blocks with U+2029 in its raw text. Swapping the line feeds
    // for it imitates what a document would hand back, so the round trip can be tested without a
    // widget.
    QString raw = document;
    raw.replace(u'\n', QChar::ParagraphSeparator);
    QCOMPARE(memotext::fromDocument(raw), text);
}

// room is the number of characters still free, and fits is how many from the start of the text may
// be taken.
void TestMemo::fittingLength_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("room");
    QTest::addColumn<int>("fits");
    QTest::newRow("all") << "abc" << 5 << 3;
    QTest::newRow("cut") << "abc" << 2 << 2;
    QTest::newRow("none") << "abc" << 0 << 0;
    // A text already over its limit leaves negative room; the answer is then 0, never a negative
    // length.
    QTest::newRow("negative") << "abc" << -4 << 0;
    // Two places would hold "a" and the CR, but that would split the break, so the cut falls
    // before it and one character fits. With a room of 3, as in the next row, the break goes in
    // whole.
    QTest::newRow("break kept whole") << "a\r\nb" << 2 << 1;
    QTest::newRow("break fits") << "a\r\nb" << 3 << 3;
}

void TestMemo::fittingLength()
{
    QFETCH(QString, text);
    QFETCH(int, room);
    QFETCH(int, fits);
    QCOMPARE(memotext::fittingLength(text, room), qsizetype(fits));
}

// The round trip can hold only if the 256 bytes decode to 256 different characters: two bytes
// sharing one character could not both come back.
void TestMemo::codePageRoundTripsEveryByte()
{
    // The array starts with undefined content, so the loop has to fill all 256 places before it is
    // decoded.
    QByteArray all(256, Qt::Uninitialized);
    for (int i = 0; i < 256; ++i)
        all[i] = char(i);
    const QString text = codepage::decode(all);
    // One byte must give exactly one QChar, or counts in the text would not match counts in bytes.
    QCOMPARE(text.size(), 256);
    // The table compiled in is the converter's, byte for byte.
    QCOMPARE(text, QStringDecoder("windows-1250").decode(all));
    QVERIFY(codepage::canEncode(text));
    QCOMPARE(codepage::encode(text), all);
    QCOMPARE(codepage::encode(QString::fromUtf8("čšžťľ€")), QByteArray("\xe8\x9a\x9e\x9d\xbe\x80"));
    QVERIFY(!codepage::canEncode(QString::fromUtf8("ж")));
    // toEncodable() works by QChar: the Cyrillic letter gives one question mark and the emoji, a
    // surrogate pair, gives two. The result is as long as the input, five. Pasting differs: there
    // an emoji becomes a single question mark.
    QCOMPARE(codepage::toEncodable(QString::fromUtf8("aж😀b")), QStringLiteral("a???b"));
}

void TestMemo::typingCountsAndSignals()
{
    QTest::keyClicks(memo, "abc");
    QCOMPARE(memo->text(), QStringLiteral("abc"));
    QCOMPARE(memo->length(), 3);
    // A change is signalled for each key and not once for the run, so three letters give three
    // words; the backspace below adds the fourth.
    QCOMPARE(events, QStringList({"change", "change", "change"}));
    QTest::keyClick(memo, Qt::Key_Backspace);
    QCOMPARE(memo->length(), 2);
    QCOMPARE(events.size(), 4);
}

void TestMemo::ctrlEnterBreaksLineEnterAndEscAreNotTaken()
{
    QTest::keyClicks(memo, "ab");
    // The break adds two to the length: 2 + 2 + 2 = 6 for "ab", the break and "cd".
    QTest::keyClick(memo, Qt::Key_Return, Qt::ControlModifier);
    QTest::keyClicks(memo, "cd");
    QCOMPARE(memo->text(), QStringLiteral("ab\r\ncd"));
    QCOMPARE(memo->length(), 6);

    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
        // A key event starts out accepted, so it must have been ignored on its way to end up
        // otherwise. An ignored key press goes on to the parent widget, which is how a window
        // around the memo can use Enter and Esc for itself.
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(memo, &press);
        QVERIFY(!press.isAccepted());
    }
    // Here just the text is checked: Shift+Enter must not slip in a line break.
    QKeyEvent shiftEnter(QEvent::KeyPress, Qt::Key_Return, Qt::ShiftModifier);
    QApplication::sendEvent(memo, &shiftEnter);
    QCOMPARE(memo->text(), QStringLiteral("ab\r\ncd"));
}

// The steps build on each other: each goes on from the text the one before has left, so their
// order matters.
void TestMemo::maximumLengthCutsTyping()
{
    memo->setMaxLength(4);
    QTest::keyClicks(memo, "abcdef");
    QCOMPARE(memo->text(), QStringLiteral("abcd"));
    // A line break needs two characters of room.
    memo->setSelStart(1);
    memo->setSelLength(1);
    // The selected "b" frees one place, and 4 - 1 + 2 = 5 is over the limit of 4. The key must
    // then do nothing at all: the selection is not deleted either.
    QTest::keyClick(memo, Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(memo->text(), QStringLiteral("abcd"));
    // Replacing a selection frees its room.
    memo->setSelStart(1);
    memo->setSelLength(2);
    // Now "bc" is selected, and 4 - 2 + 2 = 4 just fits.
    QTest::keyClick(memo, Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(memo->text(), QStringLiteral("a\r\nd"));
    // A limit below the length keeps the text; nothing more goes in.
    memo->setMaxLength(2);
    QTest::keyClicks(memo, "x");
    QCOMPARE(memo->text(), QStringLiteral("a\r\nd"));
}

// A limit of 0 stands for no limit, as the rows using it let longer text in. Pasted text is made
// fit for the code page first and cut to the limit afterwards.
void TestMemo::pasteIsFittedAndCut_data()
{
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<int>("limit");
    QTest::addColumn<QString>("text");
    QTest::newRow("line breaks become CR LF") << "x\ny\rz" << 0 << "x\r\ny\r\nz";
    QTest::newRow("cut at the limit") << "abcdef" << 4 << "abcd";
    // After "abc" one place is free, too little for the break. The text ends there; the "d" behind
    // the break is not pulled forward to fill the gap.
    QTest::newRow("break that does not fit") << "abc\r\nd" << 4 << "abc";
    QTest::newRow("outside the code page")
        << QString::fromUtf8("ažж€") << 0 << QString::fromUtf8("až?€");
    // The length of 5 is given because a plain literal would already end at the NUL when the
    // QString is made, and the memo would never see it.
    QTest::newRow("ends at NUL") << QString::fromUtf8("ab\0cd", 5) << 0 << "ab";
    // A letter followed by a combining mark is joined into one character before the code page is
    // asked. Taken apart, the mark has no place in the code page, and the accent would be lost.
    QTest::newRow("composed first")
        << QString::fromUtf8("e\u0301c\u030C") << 0 << QString::fromUtf8("éč");
    QTest::newRow("emoji is one character")
        << QString::fromUtf8("a😀b") << 0 << QStringLiteral("a?b");
    // The flag is two code points, four QChars, yet is seen as one character, so it gives one
    // question mark.
    QTest::newRow("flag") << QString::fromUtf8("🇸🇰!") << 0 << QStringLiteral("?!");
    QTest::newRow("skin tone") << QString::fromUtf8("👍🏽") << 0 << QStringLiteral("?");
    QTest::newRow("variation selector") << QString::fromUtf8("\u263A\uFE0F.") << 0 << "?.";
    // Three emoji held together by two joiners take eight QChars and still give one question mark,
    // as the replacement goes by what the reader sees as a character.
    QTest::newRow("joined family") << QString::fromUtf8("👨\u200D👩\u200D👧") << 0 << "?";
    // No single character exists for x with an acute accent, so letter and mark are replaced
    // together: "?" and not "x?".
    QTest::newRow("letter with a mark it cannot hold")
        << QString::fromUtf8("x\u0301y") << 0 << QStringLiteral("?y");
    // The soft hyphen is invisible in most places but has its own byte in Windows-1250, so it must
    // not be dropped with the invisible characters the code page lacks.
    QTest::newRow("soft hyphen is a character")
        << QString::fromUtf8("a\u00ADb") << 0 << QString::fromUtf8("a\u00ADb");
    // The limit is applied to the question marks, not to the six QChars of the emoji: three marks
    // are cut to two.
    QTest::newRow("replacement counts at the limit")
        << QString::fromUtf8("😀😀😀") << 2 << QStringLiteral("??");
}

void TestMemo::pasteIsFittedAndCut()
{
    QFETCH(QString, pasted);
    QFETCH(int, limit);
    QFETCH(QString, text);
    memo->setMaxLength(limit);
    QGuiApplication::clipboard()->setText(pasted);
    QTest::keyClick(memo, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(memo->text(), text);
    // However much is replaced or cut, one paste is one change.
    QCOMPARE(events, QStringList({"change"}));
}

// Typing treats a character outside the code page differently from pasting: it is left out and no
// question mark takes its place. It signals nothing either, hence two changes for three
// characters.
void TestMemo::characterOutsideCodePageIsRefused()
{
    typeText(memo, QString::fromUtf8("aжč"));
    QCOMPARE(memo->text(), QString::fromUtf8("ač"));
    QCOMPARE(events.size(), 2);
}

void TestMemo::typedKeyTextObeysLimitAndCodePage_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<int>("limit");
    QTest::addColumn<QString>("text");
    const auto ctrlAlt = Qt::ControlModifier | Qt::AltModifier;
    // On Windows the AltGr key arrives as Ctrl+Alt, so text typed with both modifiers down is
    // ordinary input and not a shortcut.
    QTest::newRow("Ctrl+Alt letter")
        << QString::fromUtf8("ž") << ctrlAlt << 0 << QString::fromUtf8("abž");
    QTest::newRow("Ctrl+Alt outside the code page")
        << QString::fromUtf8("ж") << ctrlAlt << 0 << QStringLiteral("ab");
    QTest::newRow("Ctrl+Alt at the limit") << QStringLiteral("x") << ctrlAlt << 2 << "ab";
    QTest::newRow("zero-width joiner")
        << QString::fromUtf8("\u200D") << Qt::KeyboardModifiers() << 0 << QStringLiteral("ab");
    QTest::newRow("left-to-right mark")
        << QString::fromUtf8("\u200E") << Qt::KeyboardModifiers() << 0 << "ab";
    QTest::newRow("Ctrl+Shift joiner")
        << QString::fromUtf8("\u200C") << (Qt::ControlModifier | Qt::ShiftModifier) << 0 << "ab";
    // Unlike the joiner and the direction mark above, this invisible character exists in the code
    // page and therefore goes in, as long as there is room for it.
    QTest::newRow("soft hyphen") << QString::fromUtf8("\u00AD") << Qt::KeyboardModifiers() << 0
                                 << QString::fromUtf8("ab\u00AD");
    QTest::newRow("soft hyphen at the limit")
        << QString::fromUtf8("\u00AD") << Qt::KeyboardModifiers() << 2 << "ab";
    QTest::newRow("emoji") << QString::fromUtf8("😀") << Qt::KeyboardModifiers() << 0 << "ab";
    QTest::newRow("private use") << QString::fromUtf8("\uE000") << Qt::KeyboardModifiers() << 0
                                 << "ab";
    // One place is free, but the text of one key event goes in whole or not at all. An input
    // method commit is handled differently and is cut to what fits.
    QTest::newRow("two characters, one left")
        << QStringLiteral("xy") << Qt::KeyboardModifiers() << 3 << "ab";
}

void TestMemo::typedKeyTextObeysLimitAndCodePage()
{
    // Whatever the modifiers, and visible or not: key text goes in only as
    // characters the code page holds and only within the limit.
    QFETCH(QString, typed);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(int, limit);
    QFETCH(QString, text);
    memo->loadText(QStringLiteral("ab"));
    memo->moveCursor(QTextCursor::End);
    // The limit is set after loading, and events is emptied last, so the change signalled by
    // loadText() is not taken for one caused by the key.
    memo->setMaxLength(limit);
    events.clear();
    // The key code is 0, so the memo has nothing but the text and the modifiers to go by.
    QKeyEvent press(QEvent::KeyPress, 0, modifiers, typed);
    QApplication::sendEvent(memo, &press);
    QCOMPARE(memo->text(), text);
    QCOMPARE(memo->length(), text.size());
    // The rows end either with the former "ab", two characters and no signal, or with one
    // character more and one signal.
    QCOMPARE(events.size(), text.size() == 2 ? 0 : 1);
}

void TestMemo::inputMethodCommitObeysLimitAndCodePage_data()
{
    QTest::addColumn<QString>("commit");
    QTest::addColumn<int>("limit");
    QTest::addColumn<QString>("text");
    QTest::newRow("letters") << QString::fromUtf8("čo") << 0 << QString::fromUtf8("abčo");
    // One character outside the code page refuses the whole commit: the "ž" could be stored but
    // does not go in alone. Nothing turns into a question mark, unlike in a paste.
    QTest::newRow("outside the code page") << QString::fromUtf8("žж") << 0 << "ab";
    QTest::newRow("joiner") << QString::fromUtf8("a\u200Db") << 0 << "ab";
    // Commits are cut: one place is free after "ab", so "x" goes in and "yz" is lost.
    QTest::newRow("cut at the limit") << QStringLiteral("xyz") << 3 << "abx";
}

void TestMemo::inputMethodCommitObeysLimitAndCodePage()
{
    QFETCH(QString, commit);
    QFETCH(int, limit);
    QFETCH(QString, text);
    memo->loadText(QStringLiteral("ab"));
    memo->moveCursor(QTextCursor::End);
    memo->setMaxLength(limit);
    QInputMethodEvent event;
    event.setCommitString(commit);
    QApplication::sendEvent(memo, &event);
    QCOMPARE(memo->text(), text);
}

void TestMemo::dropIsFittedLikePaste()
{
    memo->setMaxLength(4);
    memo->loadText(QStringLiteral("ab"));
    memo->moveCursor(QTextCursor::End);
    QMimeData data;
    // This becomes "?ëd": one question mark for the emoji, and e with its mark composed into one
    // letter. Two places are free after "ab", so "d" is cut off.
    data.setText(QString::fromUtf8("😀e\u0308d"));
    // cursorRect() is in viewport coordinates, and the viewport is where the drag events are sent,
    // so the point needs no conversion.
    const QPoint at = memo->cursorRect(memo->textCursor()).center();
    // As in a real drag, the enter comes before the drop.
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(memo->viewport(), &enter);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(memo->viewport(), &drop);
    QCOMPARE(memo->length(), 4);
    QVERIFY(codepage::canEncode(memo->text()));
    QCOMPARE(memo->text(), QString::fromUtf8("ab?ë"));
}

void TestMemo::loadNormalisesAndSignalsOnlyOnChange()
{
    memo->loadText(QStringLiteral("a\nb\rc"));
    QCOMPARE(memo->text(), QStringLiteral("a\r\nb\r\nc"));
    QCOMPARE(memo->length(), 7);
    QCOMPARE(events, QStringList({"change"}));
    // Written differently from the first load, but the same once its breaks are CR LF. The
    // comparison is made on the converted text, so no change is signalled.
    memo->loadText(QStringLiteral("a\r\nb\nc"));
    QCOMPARE(events.size(), 1);
    // Loading a null string empties the memo and counts as a change, in contrast to clearText().
    memo->loadText(QString());
    QCOMPARE(events.size(), 2);
    QVERIFY(memo->isEmpty());
}

void TestMemo::loadIgnoresLimitButNotCapacity()
{
    memo->setMaxLength(2);
    memo->loadText(QStringLiteral("abcdef"));
    QCOMPARE(memo->length(), 6);
    bool failed = false;
    try {
        // One character over the capacity is the smallest text that must be refused. The check has
        // to come before the old text is touched, as the last comparison expects it intact.
        memo->loadText(QString(Memo::kCapacity + 1, u'x'));
    } catch (const Error& error) {
        failed = true;
        QCOMPARE(error.message(), QStringLiteral("Text exceeds memo capacity"));
    }
    // Without the flag, a load that threw nothing would pass unnoticed, since the message is
    // checked only in the catch block.
    QVERIFY(failed);
    QCOMPARE(memo->text(), QStringLiteral("abcdef"));
}

void TestMemo::loadReplacesTextAsOneStepAtStart()
{
    // Leaves a step in the undo history and some text for the load to replace; otherwise the
    // checks on undo below would prove nothing.
    typeText(memo, QStringLiteral("typed"));
    QString text;
    for (int i = 0; i < 200; ++i)
        text += QStringLiteral("line %1\r\n").arg(i);
    text += QStringLiteral("last line");
    QTextCursor end = memo->textCursor();
    end.movePosition(QTextCursor::End);
    // With the cursor moved off the start, its position of 0 after the load must come from
    // loadText().
    memo->setTextCursor(end);
    memo->loadText(text);

    QCOMPARE(memo->text(), text);
    QCOMPARE(memo->length(), text.size());
    // One block per line, no marks: every break was a CR LF.
    QCOMPARE(memo->document()->blockCount(), 201);
    QCOMPARE(memo->document()->findBlockByNumber(7).text(), QStringLiteral("line 7"));
    QVERIFY(!memo->document()->toPlainText().contains(memotext::kLoneCrMark));
    // The view shows the start with the cursor there, and the typed text is
    // no step to go back to.
    QCOMPARE(memo->selStart(), 0);
    QCOMPARE(memo->selLength(), 0);
    QCOMPARE(memo->verticalScrollBar()->value(), 0);
    QVERIFY(!memo->document()->isUndoAvailable());
    QTest::keyClick(memo, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(memo->text(), text);
    // Typing after the load is undone again.
    QTest::keyClick(memo, Qt::Key_X);
    // The letter lands in front of the text, which also shows that typing starts where the load
    // put the cursor.
    QCOMPARE(memo->text(), u'x' + text);
    QTest::keyClick(memo, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(memo->text(), text);
}

// The rule behind the rows: if the text is empty or ends in a break, the line is added with a
// break after it; otherwise a break is put before the line and none after it.
void TestMemo::appendLine_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("after");
    QTest::newRow("empty text") << ""
                                << "ab"
                                << "ab\r\n";
    QTest::newRow("after a break") << "x\r\n"
                                   << "ab"
                                   << "x\r\nab\r\n";
    QTest::newRow("no break at the end") << "x"
                                         << "ab"
                                         << "x\r\nab";
    QTest::newRow("empty line") << "x\r\n"
                                << ""
                                << "x\r\n\r\n";
    // appendLine() does not turn lone breaks into CR LF as loadText() does: the CR stays, and the
    // line's own break follows it.
    QTest::newRow("lone CR kept") << ""
                                  << "ab\r"
                                  << "ab\r\r\n";
    QTest::newRow("lone LF kept") << "x\r\n"
                                  << "\ncd"
                                  << "x\r\n\ncd\r\n";
}

void TestMemo::appendLine()
{
    QFETCH(QString, before);
    QFETCH(QString, line);
    QFETCH(QString, after);
    memo->loadText(before);
    events.clear();
    memo->appendLine(line);
    QCOMPARE(memo->text(), after);
    QCOMPARE(memo->length(), after.size());
    QCOMPARE(events, QStringList({"change"}));
    // A lone CR or LF shows as a mark of its own.
    const QString shown = memo->document()->toPlainText();
    // The rows put a lone CR only at the end of the line and a lone LF only at its start, so these
    // two tests tell exactly when a mark is due.
    QCOMPARE(shown.contains(memotext::kLoneCrMark), line.endsWith(u'\r'));
    QCOMPARE(shown.contains(memotext::kLoneLfMark), line.startsWith(u'\n'));
}

void TestMemo::appendLineIsCutByLimit()
{
    memo->setMaxLength(5);
    // "abc" and its break take exactly the five places, so the second line finds no room. It is
    // left out without an error.
    memo->appendLine(QStringLiteral("abc"));
    QCOMPARE(memo->text(), QStringLiteral("abc\r\n"));
    memo->appendLine(QStringLiteral("def"));
    QCOMPARE(memo->text(), QStringLiteral("abc\r\n"));
}

void TestMemo::clearRaisesNoChange()
{
    QTest::keyClicks(memo, "abc");
    // Typing has signalled three changes; without this the check below could not tell whether
    // clearText() added one.
    events.clear();
    memo->clearText();
    QVERIFY(memo->isEmpty());
    QVERIFY(events.isEmpty());
}

void TestMemo::selectionCountsLineBreaksAsTwo()
{
    memo->loadText(QStringLiteral("ab\r\ncd\r\nef"));
    memo->setSelStart(1);
    // Four characters from 1 are "b", CR, LF and "c", though the document counts only three
    // positions for them. Selection start and length have to be converted in both directions.
    memo->setSelLength(4);
    QCOMPARE(memo->selectedText(), QStringLiteral("b\r\nc"));
    QCOMPARE(memo->selStart(), 1);
    QCOMPARE(memo->selLength(), 4);
    memo->setSelStart(0);
    memo->setSelLength(memo->length());
    QCOMPARE(memo->selLength(), 10);
    // Counted with two per break, 8 is the "e". Setting the start also drops the selection of ten
    // made before.
    memo->setSelStart(8);
    QCOMPARE(memo->selStart(), 8);
    QCOMPARE(memo->selLength(), 0);
}

void TestMemo::copyPutsCrLfTextOnClipboard()
{
    memo->loadText(QStringLiteral("ab\r\ncd"));
    memo->selectAll();
    // With the clipboard empty, the text found next can come only from copySelection().
    QGuiApplication::clipboard()->clear();
    memo->copySelection();
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("ab\r\ncd"));
    QTest::keyClick(memo, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("ab\r\ncd"));
}

void TestMemo::noBreakSpaceSurvives()
{
    // QTextDocument::toPlainText() turns a no-break space into a plain one, so text() has to read
    // the document in a way that keeps it.
    memo->loadText(QStringLiteral("a\u00a0b"));
    QCOMPARE(memo->text(), QStringLiteral("a\u00a0b"));
}

// With nothing selected the whole text is transformed, otherwise just the selection. room is what
// the callback is told it may add: the limit, or the capacity if the limit is 0, less the six
// characters present.
void TestMemo::transformTextIsOneStep_data()
{
    QTest::addColumn<int>("selStart");
    QTest::addColumn<int>("selLength");
    QTest::addColumn<int>("limit");
    QTest::addColumn<QString>("transformed");
    QTest::addColumn<int>("room");
    QTest::newRow("whole text") << 0 << 0 << 0 << "AB\r\nCD" << int(Memo::kCapacity - 6);
    QTest::newRow("selection across a break")
        << 1 << 4 << 0 << "aB\r\nCd" << int(Memo::kCapacity - 6);
    QTest::newRow("room under the limit") << 0 << 0 << 10 << "AB\r\nCD" << 4;
    // Six characters under a limit of 3 give a room of 0, not -3. The letters are still replaced,
    // as the text does not grow.
    QTest::newRow("text over the limit") << 0 << 0 << 3 << "AB\r\nCD" << 0;
}

void TestMemo::transformTextIsOneStep()
{
    QFETCH(int, selStart);
    QFETCH(int, selLength);
    QFETCH(int, limit);
    QFETCH(QString, transformed);
    QFETCH(int, room);
    memo->loadText(QStringLiteral("ab\r\ncd"));
    memo->setMaxLength(limit);
    memo->setSelStart(selStart);
    memo->setSelLength(selLength);
    events.clear();
    // No real room is negative, so -1 would show that the callback was never called.
    qsizetype roomSeen = -1;
    // The callback changes nothing itself. It returns replacements as offset, length and new text,
    // with offsets counted from the start of the view it was given, which is the selection if
    // there is one.
    memo->transformText([&](QStringView text, qsizetype roomLeft) {
        roomSeen = roomLeft;
        QList<memotext::Replacement> upper;
        for (qsizetype i = 0; i < text.size(); ++i)
            if (text[i].isLower())
                upper.append({i, 1, text[i].toUpper()});
        return upper;
    });
    QCOMPARE(memo->text(), transformed);
    QCOMPARE(roomSeen, qsizetype(room));
    // Up to four separate replacements are made, yet they are signalled as one change and, below,
    // taken back by one undo.
    QCOMPARE(events, QStringList({"change"}));
    QCOMPARE(memo->selLength(), qsizetype(selLength));
    QTest::keyClick(memo, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(memo->text(), QStringLiteral("ab\r\ncd"));

    // Nothing to rewrite: no change, no step.
    events.clear();
    memo->transformText([](QStringView, qsizetype) { return QList<memotext::Replacement>(); });
    QCOMPARE(events, QStringList());
}

namespace {

// Paints the widget into an image and stops at the first pixel of exactly this colour. An evenly
// filled background gives such pixels, while smoothed glyph edges may be blended.
bool paintsColour(QWidget* widget, QColor colour)
{
    const QImage image = widget->grab().toImage();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == colour)
                return true;
    return false;
}

} // namespace

void TestMemo::markingIsDisplayOnly()
{
    const QColor markColour(255, 214, 102);
    memo->loadText(QString::fromUtf8("ač b€č\r\nž"));
    memo->appendLine(QStringLiteral("\rx")); // a lone CR, as a split leaves it
    // Loading and appending may have set the flag; cleared here, it can be set again only by the
    // marking, which must not do so.
    memo->document()->setModified(false);
    const int undoSteps = memo->document()->availableUndoSteps();
    events.clear();
    memo->setCharacterMark([](QChar c) { return c == u'č' || c == u'ž' || c == u'\r'; });
    // Paints the memo at once, so that the ranges are read after a paint with the new mark in
    // place.
    memo->grab();
    using Ranges = QList<std::pair<int, int>>;
    // Block breaks are never marked; the lone CR is, as the text has it.
    QCOMPARE(memo->text(), QString::fromUtf8("ač b€č\r\nž\r\n\rx"));
    // The ranges are document positions, where a break counts one: "ž" is at 7 here though at 8 in
    // text(). The lone CR is at 9, since it takes a position of its own after the second break.
    QCOMPARE(memo->markedRanges(), (Ranges{{1, 1}, {5, 1}, {7, 1}, {9, 1}}));
    QVERIFY(paintsColour(memo->viewport(), markColour));
    QCOMPARE(events, QStringList());
    QVERIFY(!memo->document()->isModified());
    QCOMPARE(memo->document()->availableUndoSteps(), undoSteps);

    // Typing marks as it goes; one undo takes back the typing, not a mark.
    memo->moveCursor(QTextCursor::End);
    typeText(memo, QString::fromUtf8("č"));
    memo->grab();
    QCOMPARE(memo->markedRanges(), (Ranges{{1, 1}, {5, 1}, {7, 1}, {9, 1}, {11, 1}}));
    QCOMPARE(events, QStringList({"change"}));
    QTest::keyClick(memo, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(memo->document()->availableUndoSteps(), undoSteps);
    memo->grab();
    QCOMPARE(memo->markedRanges(), (Ranges{{1, 1}, {5, 1}, {7, 1}, {9, 1}}));

    // An empty function switches marking off, and the colour must be gone from the view as well as
    // from the ranges.
    memo->setCharacterMark({});
    memo->grab();
    QCOMPARE(memo->markedRanges(), Ranges());
    QVERIFY(!paintsColour(memo->viewport(), markColour));
}

// These characters draw no ink of their own, so a mark that only coloured the glyph would stay
// unseen.
void TestMemo::markedInvisibleCharacterShows_data()
{
    QTest::addColumn<QChar>("invisible");
    QTest::newRow("tab") << QChar(u'\t');
    QTest::newRow("no-break space") << QChar(0x00A0);
    QTest::newRow("soft hyphen") << QChar(0x00AD);
    QTest::newRow("control character") << QChar(0x0001);
}

void TestMemo::markedInvisibleCharacterShows()
{
    QFETCH(QChar, invisible);
    memo->loadText(QStringLiteral("ab") + invisible + QStringLiteral("cd"));
    memo->setCharacterMark([invisible](QChar c) { return c == invisible; });
    QVERIFY(paintsColour(memo->viewport(), QColor(255, 214, 102)));
}

void TestMemo::markingCoversOnlyWhatIsShown()
{
    // A line has two marks and ten document positions, so the whole text would give 40,000 marks
    // over 200,000 positions. The bound of 100 below shows that work depends on the view and not
    // on the length of the text.
    memo->loadText(QString::fromUtf8("čaj a čaj\r\n").repeated(20000));
    memo->setCharacterMark([](QChar c) { return c == u'č'; });
    memo->grab();
    const auto firstShown = memo->markedRanges();
    QVERIFY(!firstShown.isEmpty());
    QVERIFY2(firstShown.size() < 100, qPrintable(QString::number(firstShown.size())));
    QCOMPARE(firstShown.front(), std::make_pair(0, 1));
    memo->verticalScrollBar()->setValue(memo->verticalScrollBar()->maximum());
    memo->grab();
    const auto lastShown = memo->markedRanges();
    QVERIFY(!lastShown.isEmpty() && lastShown.size() < 100);
    // With the end in view, the first range lies far into the text, so the marks from the start
    // have been dropped and not just added to.
    QVERIFY(lastShown.front().first > 100000);
}

void TestMemo::mouseEventOrder()
{
    memo->loadText(QStringLiteral("hello world"));
    events.clear();
    QTest::mouseClick(memo->viewport(), Qt::LeftButton, {}, QPoint(10, 5));
    // The click is signalled before the button-up, so whoever handles it must not expect "up" to
    // have come already.
    QCOMPARE(events, QStringList({"down", "click", "up"}));
}

void TestMemo::doubleClickSelectsWordWithoutClick()
{
    memo->loadText(QStringLiteral("hello world"));
    events.clear();
    // A point inside the first word, in viewport coordinates; the selected text below depends on
    // it.
    const QPoint onHello(8, 6);
    QTest::mousePress(memo->viewport(), Qt::LeftButton, {}, onHello);
    QTest::mouseRelease(memo->viewport(), Qt::LeftButton, {}, onHello);
    QTest::mouseDClick(memo->viewport(), Qt::LeftButton, {}, onHello);
    QTest::mouseRelease(memo->viewport(), Qt::LeftButton, {}, onHello);
    // The second press gives "dblclick" and then "down", and its release just "up": no second
    // click follows a double click.
    QCOMPARE(events, QStringList({"down", "click", "up", "dblclick", "down", "up"}));
    QCOMPARE(memo->selectedText(), QStringLiteral("hello"));
}

void TestMemo::rightButtonGivesNoClick()
{
    QTest::mousePress(memo->viewport(), Qt::RightButton, {}, QPoint(10, 5));
    QTest::mouseRelease(memo->viewport(), Qt::RightButton, {}, QPoint(10, 5));
    // Looks for single words and not the full list, so it leaves open what else the right button
    // signals.
    QVERIFY(!events.contains("click"));
    QVERIFY(events.contains("rdown"));
}

ZELVIK_TEST(TestMemo)
#include "tst_memo.moc"
