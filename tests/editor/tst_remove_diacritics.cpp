// "Bez diakritiky" as the user meets it at the keyboard: its key and the
// send key from anywhere in the editor view, the cursor and the selection
// kept on their characters, and one step of its own to undo.

#include "program_fixture.h"

#include "toolkit/memo.h"
#include "toolkit/speed_button.h"

#include <QLineEdit>

#include <tuple>

// Sends key clicks to a running program and reads the text area back. init starts a new program
// before each row and cleanup ends it, so neither text nor undo history passes from one row to the
// next. The rows hold the text to type, the keys to press and the outcome; cursor movements are
// recorded as event lists and played into the text area later. A character typed after the
// replacement shows where the cursor ended up.
class TestRemoveDiacritics : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup() { fixture.reset(); }

    void keysWorkAnywhereInTheView_data();
    void keysWorkAnywhereInTheView();
    void cursorAndSelectionStay_data();
    void cursorAndSelectionStay();
    void ownStepToUndo_data();
    void ownStepToUndo();

private:
    // Types lines into the text area, Ctrl+Enter between them.
    void typeLines(const QString& text) const;
    // Sent straight to the text area, wherever the focus is; keysWorkAnywhereInTheView covers the
    // other places.
    void removeDiacritics() const
    {
        QTest::keyClick(memo, Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
    }

    std::unique_ptr<ProgramFixture> fixture;
    // Looked up again in init, since each row has a new program; not to be used after cleanup.
    Memo* memo = nullptr;
};

void TestRemoveDiacritics::init()
{
    fixture = std::make_unique<ProgramFixture>();
    // Must come before the lookup below, which needs the program's widgets.
    fixture->start();
    memo = control<Memo>("Memo1");
    memo->setFocus();
}

void TestRemoveDiacritics::typeLines(const QString& text) const
{
    // Two lines need one Ctrl+Enter, sent before each line but the first. Only CR LF separates
    // lines here.
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            QTest::keyClick(memo, Qt::Key_Return, Qt::ControlModifier);
        typeText(memo, lines[i]);
    }
}

void TestRemoveDiacritics::keysWorkAnywhereInTheView_data()
{
    QTest::addColumn<QString>("field"); // empty: a field of the settings view
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<bool>("works");
    QTest::newRow("number, Bez diakritiky") << "Edit1" << Qt::Key_D << true;
    QTest::newRow("name picker, Bez diakritiky") << "ComboBox1" << Qt::Key_D << true;
    QTest::newRow("limit, Bez diakritiky") << "SpinEdit1" << Qt::Key_D << true;
    QTest::newRow("page field, Bez diakritiky") << "cborun" << Qt::Key_D << true;
    QTest::newRow("number, send") << "Edit1" << Qt::Key_P << true;
    QTest::newRow("limit, send") << "SpinEdit1" << Qt::Key_P << true;
    // A view that is not shown answers no key.
    QTest::newRow("settings view, Bez diakritiky") << "" << Qt::Key_D << false;
    QTest::newRow("settings view, send") << "" << Qt::Key_P << false;
}

void TestRemoveDiacritics::keysWorkAnywhereInTheView()
{
    QFETCH(QString, field);
    QFETCH(Qt::Key, key);
    QFETCH(bool, works);
    // One accented letter is enough to show whether the key worked: Č becomes C or stays.
    memo->loadText(QStringLiteral("Čaj o piatej"));
    control<QLineEdit>("Edit1")->setText(QStringLiteral("0903123456"));
    if (field.isEmpty())
        QTest::mouseClick(control<SpeedButton>("SpeedButton8"), Qt::LeftButton);
    else
        control<QWidget>(qPrintable(field))->setFocus();
    // The key goes to the widget that really has the focus, which may be an inner part of the
    // named field.
    QWidget* focused = QApplication::focusWidget();
    // With the focus still in the text area the row would prove nothing about other fields.
    QVERIFY(focused && focused != memo);

    // The send dialog is modal: answered by Esc, if it comes up.
    auto dialogSeen = std::make_shared<QString>();
    // Set up before the key click, because the dialog appears during it. The callback holds its
    // own share of the string, which therefore lives as long as the callback does.
    if (key == Qt::Key_P && works) {
        whenModal([dialogSeen](QWidget* modal) {
            *dialogSeen = modal->objectName();
            QTest::keyClick(modal, Qt::Key_Escape);
        });
    }
    QTest::keyClick(focused, key, Qt::ControlModifier | Qt::ShiftModifier);
    // Whether or not a dialog was expected, none may still be open.
    QVERIFY(!QApplication::activeModalWidget());
    // A row that opens no dialog leaves the string empty.
    QCOMPARE(*dialogSeen, key == Qt::Key_P && works ? QStringLiteral("sendDialog") : QString());
    const QString expected = key == Qt::Key_D && works ? QStringLiteral("Caj o piatej")
                                                       : QStringLiteral("Čaj o piatej");
    QCOMPARE(memo->text(), expected);
    // The key typed nothing into the field.
    QCOMPARE(control<QLineEdit>("Edit1")->text(), QStringLiteral("0903123456"));
}

namespace {

// Key clicks, each given times times.
QTestEventList clicks(std::initializer_list<std::tuple<Qt::Key, Qt::KeyboardModifiers, int>> keys)
{
    QTestEventList list;
    // Entries keep their order, and each repeat is a full press and release: {Qt::Key_Right, none,
    // 5} adds five clicks.
    for (const auto& [key, modifiers, times] : keys)
        for (int i = 0; i < times; ++i)
            list.addKeyClick(key, modifiers);
    return list;
}

} // namespace

void TestRemoveDiacritics::cursorAndSelectionStay_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QTestEventList>("moves");
    QTest::addColumn<QTestEventList>("movesAfter"); // after "Bez diakritiky"
    QTest::addColumn<QString>("selected"); // then
    QTest::addColumn<QString>("typedAfter");
    QTest::addColumn<QString>("result");
    const QString greeting = QStringLiteral("Ahoj… vidíme sa");
    // A default-constructed flag set is empty, meaning no modifier.
    const Qt::KeyboardModifiers none;
    const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
    const QTestEventList noMoves;

    QTest::newRow("cursor at the end") << greeting << clicks({{Qt::Key_End, none, 1}}) << noMoves
                                       << "" << "!" << "Ahoj... vidime sa!";
    // The cursor stands at 5, just behind the ellipsis. One character becomes three, so it must
    // move to 7.
    QTest::newRow("cursor after a longer replacement")
        << greeting << clicks({{Qt::Key_Home, none, 1}, {Qt::Key_Right, none, 5}}) << noMoves
        << "" << "!" << "Ahoj...! vidime sa";
    // At 4 the cursor is in front of the ellipsis and must stay there, although the text behind it
    // grows.
    QTest::newRow("cursor before a longer replacement")
        << greeting << clicks({{Qt::Key_Home, none, 1}, {Qt::Key_Right, none, 4}}) << noMoves
        << "" << "!" << "Ahoj!... vidime sa";
    // The soft hyphen disappears, so the cursor moves back from 2 to 1.
    QTest::newRow("cursor after a dropped character")
        << QStringLiteral("a\u00ADb") << clicks({{Qt::Key_Home, none, 1}, {Qt::Key_Right, none, 2}})
        << noMoves << "" << "X" << "aXb";
    // The ellipsis on the second line grows too, but lies behind the cursor and must not shift it.
    QTest::newRow("cursor on the first of two lines")
        << QStringLiteral("čaj…\r\nkáva…")
        << clicks({{Qt::Key_Home, Qt::ControlModifier, 1}, {Qt::Key_End, none, 1}}) << noMoves
        << "" << "!" << "caj...!\r\nkava...";
    // Only the selection is rewritten; typing replaces it, as rewritten.
    QTest::newRow("selection made forwards")
        << greeting
        << clicks({{Qt::Key_Home, none, 1}, {Qt::Key_Right, none, 3}, {Qt::Key_Right, shift, 4}})
        << noMoves << "j... v" << "X" << "AhoXidíme sa";
    // Selects the last seven characters with the cursor at their start. The accent inside goes,
    // while the ellipsis outside the selection stays.
    const QTestEventList backwards = clicks({{Qt::Key_End, none, 1}, {Qt::Key_Left, shift, 7}});
    QTest::newRow("selection made backwards")
        << greeting << backwards << noMoves << "dime sa" << "X" << "Ahoj… viX";
    // The cursor stays at the selection's start: Shift+Left takes one more.
    QTest::newRow("selection made backwards keeps its direction")
        << greeting << backwards << clicks({{Qt::Key_Left, shift, 1}}) << "idime sa" << "X"
        << "Ahoj… vX";
}

void TestRemoveDiacritics::cursorAndSelectionStay()
{
    QFETCH(QString, typed);
    QFETCH(QTestEventList, moves);
    QFETCH(QTestEventList, movesAfter);
    QFETCH(QString, selected);
    QFETCH(QString, typedAfter);
    QFETCH(QString, result);
    typeLines(typed);
    moves.simulate(memo);
    removeDiacritics();
    movesAfter.simulate(memo);
    // Checked before typing, which would replace the selection.
    QCOMPARE(memo->selectedText(), selected);
    typeText(memo, typedAfter);
    QCOMPARE(memo->text(), result);
}

void TestRemoveDiacritics::ownStepToUndo_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("typedAfter");
    // The text after each Ctrl+Z, one after the other.
    QTest::addColumn<QStringList>("undone");
    // The text goes from čaj to caj to cajX. Three undos take back the X, the replacement and the
    // first typing one at a time, so the replacement merges with neither typing.
    QTest::newRow("typing after it") << "čaj" << "X" << QStringList{"caj", "čaj", ""};
    QTest::newRow("typing after a longer replacement at the end")
        << "káva…" << "!" << QStringList{"kava...", "káva…", ""};
    // With nothing typed afterwards the first undo already brings the accents back.
    QTest::newRow("nothing typed after it") << "čaj" << "" << QStringList{"čaj", ""};
}

void TestRemoveDiacritics::ownStepToUndo()
{
    QFETCH(QString, typed);
    QFETCH(QString, typedAfter);
    QFETCH(QStringList, undone);
    typeText(memo, typed);
    removeDiacritics();
    typeText(memo, typedAfter);
    // The undos build on each other, so the order of the list matters.
    for (const QString& text : undone) {
        QTest::keyClick(memo, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(memo->text(), text);
    }
}

ZELVIK_TEST(TestRemoveDiacritics)
#include "tst_remove_diacritics.moc"
