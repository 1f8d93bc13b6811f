// The text area and the limit field driven by seeded random sequences of what
// a user does: typing of every kind, pasting, dropping, cutting, undoing,
// "Bez diakritiky" and its undo, selecting by keys and mouse, and changing the
// limit by typing, arrows, wheel and page keys. After every step the
// counters, the SMS line, the limit, the code page and the page field must
// agree with the text. A failure names its seed
// and lists the steps, so that it can be replayed.
//
// ZELVIK_RANDOM_EDIT_SECONDS=N also runs fresh seeds for N seconds (make fuzz
// does); ZELVIK_RANDOM_EDIT_SEED=S runs seed S alone in place of the fixed ones, to
// replay it.

#include "program_fixture.h"

#include "editor/sms_cost.h"
#include "toolkit/codepage.h"
#include "toolkit/combo_edit.h"
#include "toolkit/memo.h"
#include "toolkit/spin_edit.h"
#include "toolkit/status_bar.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMimeData>
#include <QRandomGenerator>
#include <QTextBlock>

namespace {

// Sends key, mouse, drop and wheel events to the running program and compares what its widgets
// show with what follows from the text. runSeed starts a new program and gives the seed to a
// RandomEditor, whose run calls runStep until a step returns a non-empty description of a broken
// rule. That description goes back up with the log of actions and becomes the failure message. The
// random choices come from one generator, so the order in which they are drawn is part of what a
// seed means: an added or moved draw changes the sequences of existing seeds. randomEdits runs a
// short list of seeds, forAWhile counts up from a random one until its time is over.
constexpr int kStepsPerSeed = 300;
// Put into the page field before each step. A change of the limit empties that field, so the
// address shows afterwards whether one took place.
const QString kPageAddress = QStringLiteral("www.page.sk");

// What a step may type or paste: plain and Slovak letters, characters the
// code page cannot hold, emoji alone and in sequences, invisible format
// characters, the soft hyphen and the no-break space, and what "Bez
// diakritiky" makes longer.
const QStringList kPieces = {
    QStringLiteral("a"),
    QStringLiteral("Z"),
    QStringLiteral(" "),
    QStringLiteral("7"),
    QString::fromUtf8("č"),
    QString::fromUtf8("Ľ"),
    QString::fromUtf8("ô"),
    QString::fromUtf8("ž"),
    QString::fromUtf8("€"),
    QString::fromUtf8("ж"),
    QString::fromUtf8("😀"),
    QString::fromUtf8("👍🏽"),
    QString::fromUtf8("🇸🇰"),
    QString::fromUtf8("\u263A\uFE0F"),
    QString::fromUtf8("e\u0301"),
    QString::fromUtf8("\u200D"),
    QString::fromUtf8("\u200B"),
    QString::fromUtf8("\u00AD"),
    QString::fromUtf8("\u00A0"),
    QString::fromUtf8("…"),
    QString::fromUtf8("©"),
    QString::fromUtf8("´"),
};
// Kept apart from the pieces because only pasted and dropped text contains them; at the keyboard a
// break is Ctrl+Enter.
const QStringList kBreaks = {QStringLiteral("\r\n"), QStringLiteral("\n"), QStringLiteral("\r")};

// Steps are drawn as numbers from 0 to Count - 1, so Count must stay last and the values must have
// no gaps. A new or moved entry gives existing seeds other steps.
enum class Step {
    Type,
    CtrlEnter,
    Paste,
    Drop,
    Cut,
    Undo,
    Redo,
    RemoveDiacritics,
    RemoveDiacriticsUndone,
    KeySelect,
    MouseSelect,
    LimitTyped,
    LimitArrow,
    LimitWheel,
    LimitPageKey,
    Count
};

// Acts on the widgets of a program that is already running: the constructor looks them up, so the
// fixture must have been started before. It does not own them and must not outlive the fixture.
class RandomEditor {
public:
    explicit RandomEditor(quint32 seed)
        : random_(seed)
        , memo_(control<Memo>("Memo1"))
        , limit_(control<SpinEdit>("SpinEdit1"))
        , pageField_(control<ComboEdit>("cborun"))
        , counters_(control<StatusBar>("StatusBar1"))
    {
    }

    // Runs the steps; the first broken rule, or an empty string.
    QString run(int steps)
    {
        memo_->setFocus();
        // A click counts, so every panel shows a count from here on.
        QTest::mouseClick(memo_->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        for (int i = 0; i < steps; ++i) {
            // The upper bound is exclusive, so Count itself is never drawn.
            const QString broken = runStep(Step(random_.bounded(int(Step::Count))));
            if (!broken.isEmpty())
                return broken;
        }
        return {};
    }

    // An action is logged once its events have been sent, so after a failure the last entry is the
    // action that broke the rule.
    QStringList log() const { return log_; }

private:
    // Gives 0 to count - 1, so pick(2) tosses a coin; count must be above zero.
    int pick(int count) { return int(random_.bounded(count)); }
    QString anyPiece() { return kPieces[pick(int(kPieces.size()))]; }

    // Takes the values from before the step, performs it, then checks the state and after that the
    // limit field. The first broken rule is returned and hides later ones.
    QString runStep(Step step)
    {
        // Filled again for each step, since an earlier change of the limit may have emptied it.
        pageField_->setText(kPageAddress);
        const QString limitBefore = limit_->textValue();
        // Made before the step and gone after it, so it records only the changes this step raises.
        QSignalSpy limitChanges(limit_, &SpinEdit::changed);
        const qsizetype lengthBefore = memo_->length();
        QWidget* focusBefore = QApplication::focusWidget();
        switch (step) {
        case Step::Type: type(); break;
        case Step::CtrlEnter: onMemo(Qt::Key_Return, Qt::ControlModifier, "Ctrl+Enter"); break;
        case Step::Paste: paste(); break;
        case Step::Drop: drop(); break;
        case Step::Cut: onMemo(Qt::Key_X, Qt::ControlModifier, "cut"); break;
        case Step::Undo: onMemo(Qt::Key_Z, Qt::ControlModifier, "undo"); break;
        case Step::Redo: onMemo(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, "redo"); break;
        case Step::RemoveDiacritics: removeDiacritics(); break;
        case Step::RemoveDiacriticsUndone: {
            const QString before = memo_->text();
            removeDiacritics();
            // Checked here as well as at the end, because the undo below would hide a wrong state
            // left by the replacement.
            const QString broken = checkState(step, lengthBefore);
            if (!broken.isEmpty())
                return broken;
            // Nothing replaced is no step: an undo would take back the one
            // before.
            if (memo_->text() == before)
                break;
            onMemo(Qt::Key_Z, Qt::ControlModifier, "undo");
            // The whole text is compared, not its length: one accented letter replaced by one
            // plain letter leaves the length alone.
            if (memo_->text() != before)
                return QStringLiteral("undo gave %1, not %2").arg(shown(memo_->text()), shown(before));
            break;
        }
        case Step::KeySelect: selectByKeys(); break;
        case Step::MouseSelect: selectByMouse(); break;
        case Step::LimitTyped: typeLimit(); break;
        case Step::LimitArrow: pressInLimit(Qt::Key_Up, Qt::Key_Down); break;
        case Step::LimitWheel: turnWheelOverLimit(); break;
        case Step::LimitPageKey: pressInLimit(Qt::Key_PageUp, Qt::Key_PageDown); break;
        // Never reached; it only completes the switch.
        case Step::Count: break;
        }
        QString broken = checkState(step, lengthBefore);
        if (broken.isEmpty())
            broken = checkLimitField(step, limitBefore, !limitChanges.isEmpty(), focusBefore);
        return broken;
    }

    void onMemo(Qt::Key key, Qt::KeyboardModifiers modifiers, const char* what)
    {
        // An earlier step may have left the focus in the limit field.
        memo_->setFocus();
        QTest::keyClick(memo_, key, modifiers);
        log_ << QString::fromLatin1(what);
    }

    void removeDiacritics()
    {
        onMemo(Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier, "Bez diakritiky");
    }

    void type()
    {
        memo_->setFocus();
        const QString text = anyPiece();
        // Text can arrive with modifiers held; on Windows, for one, AltGr is reported as Ctrl+Alt.
        // The pick below must match the number of entries.
        const Qt::KeyboardModifiers modifiers[] = {
            Qt::NoModifier, Qt::ShiftModifier, Qt::ControlModifier | Qt::AltModifier,
            Qt::ControlModifier | Qt::ShiftModifier};
        const Qt::KeyboardModifiers modifier = modifiers[pick(4)];
        // Built by hand because QTest::keyClick takes one key or char, while a piece may be
        // several UTF-16 units, such as an emoji, that must arrive in one key press.
        QKeyEvent press(QEvent::KeyPress, 0, modifier, text);
        QApplication::sendEvent(memo_, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, modifier, text);
        QApplication::sendEvent(memo_, &release);
        log_ << QStringLiteral("type %1 with modifiers %2").arg(shown(text)).arg(int(modifier));
    }

    QString anyText()
    {
        QString text;
        // The count is drawn once, from 0 to 11, so the text may be empty. About one part in five
        // is a line break, and a lone CR may happen to meet a lone LF and form a pair.
        for (int n = pick(12); n > 0; --n)
            text += pick(5) == 0 ? kBreaks[pick(int(kBreaks.size()))] : anyPiece();
        return text;
    }

    void paste()
    {
        memo_->setFocus();
        const QString text = anyText();
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(memo_, Qt::Key_V, Qt::ControlModifier);
        log_ << QStringLiteral("paste %1").arg(shown(text));
    }

    QPoint anyPointInText()
    {
        QWidget* viewport = memo_->viewport();
        // The braces matter: they fix the order of the two draws, x before y. As arguments of an
        // ordinary call they could be drawn in either order, and a seed would not give the same
        // point everywhere. The point may lie beyond the last character.
        return {pick(viewport->width()), pick(viewport->height())};
    }

    void drop()
    {
        const QString text = anyText();
        const QPoint at = anyPointInText();
        QMimeData data;
        data.setText(text);
        // The enter event must come first, because Qt hands a drop only to a widget that has
        // accepted the drag. Both events are sent at once, so the data on the stack outlives their
        // use.
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(memo_->viewport(), &enter);
        QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(memo_->viewport(), &dropped);
        log_ << QStringLiteral("drop %1 at %2,%3").arg(shown(text)).arg(at.x()).arg(at.y());
    }

    void selectByKeys()
    {
        memo_->setFocus();
        const Qt::Key keys[] = {Qt::Key_Left, Qt::Key_Right, Qt::Key_Home, Qt::Key_End,
                                Qt::Key_Up, Qt::Key_Down};
        // Drawn even when select all follows and does not use it; moving the draw would change
        // existing seeds.
        const Qt::Key key = keys[pick(6)];
        if (pick(8) == 0) {
            QTest::keyClick(memo_, Qt::Key_A, Qt::ControlModifier);
            log_ << QStringLiteral("select all");
            return;
        }
        const Qt::KeyboardModifiers modifier = pick(2) ? Qt::ShiftModifier : Qt::NoModifier;
        QTest::keyClick(memo_, key, modifier);
        log_ << QStringLiteral("key %1 with modifiers %2").arg(int(key)).arg(int(modifier));
    }

    void selectByMouse()
    {
        QWidget* viewport = memo_->viewport();
        const QPoint from = anyPointInText();
        const QPoint to = anyPointInText();
        QTest::mousePress(viewport, Qt::LeftButton, {}, from);
        // No button caused this move, but the left one is held, and that makes it a drag that
        // extends the selection.
        QMouseEvent move(QEvent::MouseMove, QPointF(to), viewport->mapToGlobal(QPointF(to)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, to);
        log_ << QStringLiteral("mouse from %1,%2 to %3,%4")
                    .arg(from.x())
                    .arg(from.y())
                    .arg(to.x())
                    .arg(to.y());
    }

    void typeLimit()
    {
        limit_->setFocus();
        // After select all the digits replace the old limit; otherwise they go in where the cursor
        // stands.
        if (pick(2)) {
            QTest::keyClick(limit_, Qt::Key_A, Qt::ControlModifier);
            log_ << QStringLiteral("limit: select all");
        }
        // Two times in three the number is below 40, so that short texts also reach the limit;
        // otherwise it is below 400. Digits are sent one by one, so 123 typed over a selection
        // passes through 1 and 12.
        const QString typed = QString::number(pick(3) == 0 ? pick(400) : pick(40));
        QTest::keyClicks(limit_, typed);
        log_ << QStringLiteral("limit: type %1").arg(typed);
    }

    // One of two keys pressed in the limit field.
    void pressInLimit(Qt::Key one, Qt::Key other)
    {
        limit_->setFocus();
        // checkLimitField lets the arrows change the limit, but not the page keys.
        const Qt::Key key = pick(2) ? one : other;
        QTest::keyClick(limit_, key);
        log_ << QStringLiteral("limit: ") + QKeySequence(key).toString();
    }

    void turnWheelOverLimit()
    {
        // A real wheel event goes to the innermost widget under the pointer, so the event is sent
        // to that child, with the position in its own coordinates.
        QWidget* under = limit_->childAt(limit_->rect().center());
        const QPointF at = under->rect().center();
        // One notch is 120 in Qt, in either direction.
        const int notch = pick(2) ? 120 : -120;
        QWheelEvent turn(at, under->mapToGlobal(at), {}, {0, notch}, Qt::NoButton, Qt::NoModifier,
                         Qt::NoScrollPhase, false);
        QApplication::sendEvent(under, &turn);
        log_ << QStringLiteral("wheel %1 over the limit").arg(notch);
    }

    QString checkState(Step step, qsizetype lengthBefore) const
    {
        const QString text = memo_->text();
        // Comes first because the byte counts below mean something only for a text the code page
        // can hold.
        if (!codepage::canEncode(text))
            return QStringLiteral("the text holds a character the code page cannot: %1")
                .arg(shown(text));
        const qsizetype bytes = codepage::encode(text).size();
        if (memo_->length() != bytes)
            return QStringLiteral("length %1, but %2 bytes").arg(memo_->length()).arg(bytes);

        const QString selected = memo_->textCursor().selectedText();
        // Qt gives a line break in a selection as one paragraph separator, while the text counts
        // it as two bytes. "ab", a break and "c" are four characters here but five bytes.
        const qsizetype selectedBytes = selected.size() + selected.count(QChar::ParagraphSeparator);
        const int limit = limit_->value();
        const qsizetype remaining = limit - bytes;
        // The spacing is part of the check. With a limit of 10, a text of 12 bytes shows 0 after
        // two spaces, while a text of exactly 10 shows its 0 after three.
        const QStringList expected = {
            QStringLiteral("Vlozene :  %1").arg(bytes),
            remaining < 0 ? QStringLiteral("Ostava :  0")
                          : QStringLiteral("Ostava :   %1").arg(remaining),
            QStringLiteral("Vyznačené :%1").arg(selectedBytes)};
        for (int panel = 0; panel < 3; ++panel)
            if (counters_->panelText(panel) != expected[panel])
                return QStringLiteral("panel %1 shows \"%2\", expected \"%3\"")
                    .arg(panel)
                    .arg(counters_->panelText(panel), expected[panel]);

        // The cost on display must equal one worked out afresh from the whole text, so a count
        // that missed an edit shows up here.
        const sms::Cost cost = smsCost();
        if (!(cost == sms::costOf(text)))
            return QStringLiteral("the SMS line counts \"%1\", the text costs \"%2\"")
                .arg(sms::costLine(cost), sms::costLine(sms::costOf(text)));

        // A text over the limit may not grow, but undo and redo may bring
        // back what was there before the limit came down.
        const bool restoring = step == Step::Undo || step == Step::Redo;
        // A limit of 0 sets no bound. If the limit falls to 5 under a text of 12 bytes, the text
        // may stay at 12 or shrink to 11, but a step that makes it 13 breaks the rule.
        if (limit > 0 && bytes > limit && bytes > lengthBefore && !restoring)
            return QStringLiteral("the text grew from %1 to %2 past the limit %3")
                .arg(lengthBefore)
                .arg(bytes)
                .arg(limit);
        return {};
    }

    // The limit field raises its change for every edit of its text, also
    // one that leaves the same text (a digit typed over itself).
    QString checkLimitField(Step step, const QString& limitBefore, bool limitChanged,
                            QWidget* focusBefore) const
    {
        // Neither the wheel nor a page key may raise a change, even one that would leave the same
        // number.
        if ((step == Step::LimitWheel || step == Step::LimitPageKey) && limitChanged)
            return QStringLiteral("the limit changed from %1 to %2")
                .arg(limitBefore, limit_->textValue());
        if (step == Step::LimitWheel && QApplication::focusWidget() != focusBefore)
            return QStringLiteral("the wheel moved the focus");
        // The field must be empty exactly when a change was raised. This catches both an address
        // that survived a change and one that vanished without any.
        if (pageField_->text().isEmpty() != limitChanged)
            return QStringLiteral("the limit went from \"%1\" to \"%2\" %3, the page field shows "
                                  "\"%4\"")
                .arg(limitBefore, limit_->textValue(),
                     limitChanged ? QStringLiteral("with a change") : QStringLiteral("unchanged"),
                     pageField_->text());
        return {};
    }

    static QString shown(const QString& text)
    {
        QString out;
        for (QChar c : text)
            out += c.unicode() >= 0x20 && c.unicode() < 0x7F
                       ? QString(c)
                       : QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        return u'"' + out + u'"';
    }

    QRandomGenerator random_;
    Memo* memo_;
    SpinEdit* limit_;
    ComboEdit* pageField_;
    StatusBar* counters_;
    QStringList log_;
};

} // namespace

class TestRandomEdits : public QObject {
    Q_OBJECT
private slots:
    void randomEdits_data();
    void randomEdits();
    void forAWhile();

private:
    // The first broken rule for this seed with its steps, or an empty string.
    static QString runSeed(quint32 seed, int steps);
};

QString TestRandomEdits::runSeed(quint32 seed, int steps)
{
    // Each seed gets a program of its own, so no text, undo history or limit carries over from
    // another seed. Declared before the editor, it is also destroyed after it.
    ProgramFixture fixture;
    // Must be written before start, so that the program finds the setting as it comes up.
    fixture.writeFile("zelvik.ini", "[sms]\r\ncount=true\r\n");
    fixture.start();
    RandomEditor editor(seed);
    const QString broken = editor.run(steps);
    if (broken.isEmpty())
        return {};
    const QStringList log = editor.log();
    // The last two texts go in with a single arg call, so a percent sign and digit inside the
    // first are not taken for a placeholder of the second.
    return QStringLiteral("seed %1, step %2: %3\nsteps:\n  %4")
        .arg(seed)
        .arg(log.size())
        .arg(broken, log.join(QStringLiteral("\n  ")));
}

void TestRandomEdits::randomEdits_data()
{
    QTest::addColumn<quint32>("seed");
    QList<quint32> seeds = {1, 2, 3, 20261216};
    bool given = false;
    // The flag, not the number, tells whether a seed was given, so 0 can be replayed too. An unset
    // or unreadable value leaves the fixed seeds in place.
    const quint32 replayed = qEnvironmentVariable("ZELVIK_RANDOM_EDIT_SEED").toUInt(&given);
    if (given)
        seeds = {replayed};
    for (quint32 seed : seeds)
        QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(seed))) << seed;
}

void TestRandomEdits::randomEdits()
{
    QFETCH(quint32, seed);
    const QString broken = runSeed(seed, kStepsPerSeed);
    QVERIFY2(broken.isEmpty(), qPrintable(broken));
}

void TestRandomEdits::forAWhile()
{
    // An unset variable or one that is not a number reads as 0, and the test is skipped.
    const int seconds = qEnvironmentVariableIntValue("ZELVIK_RANDOM_EDIT_SECONDS");
    if (seconds <= 0)
        QSKIP("runs with ZELVIK_RANDOM_EDIT_SECONDS set (make fuzz)");
    QElapsedTimer clock;
    clock.start();
    quint32 seed = QRandomGenerator::global()->generate();
    int seeds = 0;
    // The time is checked only between seeds, so the last one runs to its end and may overrun. The
    // 1000LL makes the product 64 bits wide.
    for (; clock.elapsed() < seconds * 1000LL; ++seed, ++seeds) {
        const QString broken = runSeed(seed, kStepsPerSeed);
        QVERIFY2(broken.isEmpty(), qPrintable(broken));
    }
    // The seed has gone up once per finished run, so the difference is the first one: starting at
    // 7, three runs end at 10, and 10 - 3 is 7.
    qInfo("%d seeds of %d steps, from seed %u", seeds, kStepsPerSeed, seed - seeds);
}

ZELVIK_TEST(TestRandomEdits)
#include "tst_random_edits.moc"
