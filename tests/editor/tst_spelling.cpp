// The spell check as a user meets it: the switch in the settings, the red
// underline under misspelt Slovak words, and the context menu that corrects
// them or keeps them as the user's own. Needs hunspell's Slovak dictionary
// (hunspell-sk), which `make test` installs.

#include "program_fixture.h"

#include "editor/spell_checker.h"
#include "toolkit/bit_button.h"
#include "toolkit/memo.h"
#include "toolkit/speed_button.h"

#include <QCheckBox>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

const QByteArray kCheckOn = "[spelling]\r\ncheck=true\r\n";

} // namespace

class TestSpelling : public QObject {
    Q_OBJECT
private slots:
    void init() { fixture = std::make_unique<ProgramFixture>(); }
    void cleanup()
    {
        fixture.reset();
        SpellChecker::setDictionaryFolders({});
    }

    void switchWritesItsSection_data();
    void switchWritesItsSection();
    void missingDictionaryKeepsSwitchOff();
    void underlines_data();
    void underlines();
    void cursorLeavingWordUnderlinesIt();
    void editsInLongLine();
    void suggestionReplacesAsOneStep();
    void addedWordStaysCorrect();

private:
    // Starts with the check on and waits for the dictionary.
    void startChecking();
    void openSettings() { QTest::mouseClick(control<SpeedButton>("SpeedButton8"), Qt::LeftButton); }
    // The underlined words, as the text shows them.
    QStringList underlinedWords() const;
    // Every word the pattern finds in the text, except the one the cursor is in
    // or touches.
    QList<std::pair<int, int>> expectedRanges(const QRegularExpression& misspelt) const;

    std::unique_ptr<ProgramFixture> fixture;
    Memo* memo = nullptr;
};

void TestSpelling::startChecking()
{
    if (SpellChecker::findDictionary().isEmpty())
        QSKIP("hunspell's Slovak dictionary (hunspell-sk) is not installed");
    fixture->writeFile("zelvik.ini", kCheckOn);
    fixture->start();
    memo = control<Memo>("Memo1");
    memo->setFocus();
    QTRY_VERIFY(spellCheckReady());
}

QStringList TestSpelling::underlinedWords() const
{
    const QString text = memo->document()->toRawText();
    QStringList words;
    for (const auto& [start, length] : misspeltRanges())
        words << text.mid(start, length);
    return words;
}

QList<std::pair<int, int>> TestSpelling::expectedRanges(const QRegularExpression& misspelt) const
{
    const QString text = memo->document()->toPlainText();
    const int cursor = memo->textCursor().position();
    QList<std::pair<int, int>> ranges;
    for (const QRegularExpressionMatch& match : misspelt.globalMatch(text)) {
        const int start = int(match.capturedStart());
        const int end = int(match.capturedEnd());
        if (cursor < start || cursor > end)
            ranges.append({start, end - start});
    }
    return ranges;
}

void TestSpelling::switchWritesItsSection_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("written");
    QTest::newRow("no file") << QByteArray() << kCheckOn;
    // After the SMS switch, before the sections of later features.
    QTest::newRow("between sections")
        << QByteArray("[sms]\r\ncount=true\r\n[history]\r\nkeep=1\r\n")
        << QByteArray("[sms]\r\ncount=true\r\n[spelling]\r\ncheck=true\r\n[history]\r\nkeep=1\r\n");
}

void TestSpelling::switchWritesItsSection()
{
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, written);
    if (SpellChecker::findDictionary().isEmpty())
        QSKIP("hunspell's Slovak dictionary (hunspell-sk) is not installed");
    if (!file.isEmpty())
        fixture->writeFile("zelvik.ini", file);
    fixture->start();
    openSettings();
    auto* box = control<QCheckBox>("spellCheckBox");
    // Off by default, and off it loads nothing.
    QVERIFY(!box->isChecked());
    QVERIFY(!spellCheckReady());
    QCOMPARE(box->text(), QStringLiteral("Kontrolovať pravopis"));
    QTest::mouseClick(box, Qt::LeftButton);
    QVERIFY(box->isChecked());
    // The section is written at "OK", not before.
    QCOMPARE(fixture->readFile("zelvik.ini"), file);
    QTest::mouseClick(control<BitButton>("BitBtn3"), Qt::LeftButton);
    QCOMPARE(fixture->readFile("zelvik.ini"), written);
    QTRY_VERIFY(spellCheckReady());
}

void TestSpelling::missingDictionaryKeepsSwitchOff()
{
    QTemporaryDir noDictionaries;
    SpellChecker::setDictionaryFolders({noDictionaries.path()});
    fixture->start();
    openSettings();
    auto* box = control<QCheckBox>("spellCheckBox");
    const auto seen = answerBox(QStringLiteral("OK"));
    QTest::mouseClick(box, Qt::LeftButton);
    QVERIFY(seen->text.contains(QStringLiteral("sudo apt install hunspell-sk")));
    QVERIFY(!box->isChecked());
    QCOMPARE(box->toolTip(), seen->text);
    QCOMPARE(box->accessibleDescription(), seen->text);
    // Nothing asks for "OK", and nothing is written.
    QVERIFY(!control<BitButton>("BitBtn3")->isEnabled());
    QTest::mouseClick(control<BitButton>("BitBtn4"), Qt::LeftButton);
    QVERIFY(!fixture->readFile("zelvik.ini").contains("spelling"));
    QVERIFY(!spellCheckReady());
}

void TestSpelling::underlines_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("underlined");
    QTest::newRow("misspelt") << QStringLiteral("Ahoj, dakujem za pozvanie, pridem zajtra. ")
                              << QStringList{QStringLiteral("dakujem"), QStringLiteral("pridem")};
    QTest::newRow("every diacritic")
        << QStringLiteral("Ďakujem, že môžeš ísť s ňou ďaleko. Päť ľudí, vŕba, kĺb, éra, "
                          "šťastný kôň, úloha, bývať, áno, čaj, móda. ")
        << QStringList();
    QTest::newRow("words with digits")
        << QStringLiteral("3ks dakujem2 A4 2dakujem ") << QStringList();
    QTest::newRow("numbers") << QStringLiteral("0905 123 456, 12,50 ") << QStringList();
    QTest::newRow("addresses")
        << QStringLiteral("www.dakujem.sk http://priklad.sk/dakujem (https://dakujem.sk) ")
        << QStringList();
    QTest::newRow("e-mail address")
        << QStringLiteral("jano.dakujem@priklad.sk <dakujem@x.sk> ") << QStringList();
    // The word at the cursor is being typed.
    QTest::newRow("word at the cursor") << QStringLiteral("Ahoj dakujem") << QStringList();
}

void TestSpelling::underlines()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, underlined);
    startChecking();
    typeText(memo, typed);
    QCOMPARE(underlinedWords(), underlined);
}

void TestSpelling::cursorLeavingWordUnderlinesIt()
{
    startChecking();
    typeText(memo, QStringLiteral("pridem zajtra"));
    QCOMPARE(underlinedWords(), QStringList{QStringLiteral("pridem")});
    // Back into the word: its underline goes while the cursor is in it.
    QTest::keyClick(memo, Qt::Key_Home);
    QTest::keyClick(memo, Qt::Key_Right);
    QCOMPARE(underlinedWords(), QStringList());
    typeText(memo, QStringLiteral("r"));
    QCOMPARE(underlinedWords(), QStringList());
    QTest::keyClick(memo, Qt::Key_End);
    QCOMPARE(underlinedWords(), QStringList{QStringLiteral("prridem")});
}

void TestSpelling::editsInLongLine()
{
    startChecking();
    // One line of 10,000 characters and more: only the words near each edit
    // are checked again, and every underline after it moves with the text.
    const QString words = QStringLiteral("ahoj dakujem pekne ");
    memo->loadText(words.repeated(10'000 / words.size() + 1));
    const QRegularExpression misspelt(QStringLiteral("\\b(dakujem|pridem|pekneahoj)\\b"));
    QTRY_COMPARE(misspeltRanges(), expectedRanges(misspelt));
    QVERIFY(misspeltRanges().size() > 500);

    const auto moveTo = [this](int position) {
        QTextCursor cursor = memo->textCursor();
        cursor.setPosition(position);
        memo->setTextCursor(cursor);
    };
    // Before the "dakujem" of the 264th group of words.
    moveTo(263 * 19 + 5);
    typeText(memo, QStringLiteral(" pridem "));
    QCOMPARE(misspeltRanges(), expectedRanges(misspelt));
    // Two words joined at the start of the 101st group, then split again.
    moveTo(100 * 19);
    QTest::keyClick(memo, Qt::Key_Backspace);
    QCOMPARE(misspeltRanges(), expectedRanges(misspelt));
    moveTo(0);
    QCOMPARE(misspeltRanges(), expectedRanges(misspelt));
    moveTo(100 * 19 - 1);
    typeText(memo, QStringLiteral(" "));
    QCOMPARE(misspeltRanges(), expectedRanges(misspelt));
    // A misspelt word deleted whole, and back by undo.
    QTextCursor selection = memo->textCursor();
    selection.setPosition(24);
    selection.setPosition(32, QTextCursor::KeepAnchor);
    memo->setTextCursor(selection);
    QTest::keyClick(memo, Qt::Key_Delete);
    QCOMPARE(misspeltRanges(), expectedRanges(misspelt));
    memo->undo();
    QCOMPARE(misspeltRanges(), expectedRanges(misspelt));
}

void TestSpelling::suggestionReplacesAsOneStep()
{
    startChecking();
    typeText(memo, QStringLiteral("Ahoj, dakujem"));
    const QString before = memo->text();
    QTest::keyClick(memo, Qt::Key_Left);
    const QStringList entries = pickFromContextMenu(memo, QStringLiteral("ďakujem"));
    QVERIFY2(entries.contains(QStringLiteral("ďakujem\t")), qPrintable(entries.join(u'|')));
    // Suggestions first, at most five, then the word list's entry.
    const qsizetype added = entries.indexOf(QStringLiteral("Pridať do slovníka\t"));
    QVERIFY(added >= 1 && added <= 5);
    QCOMPARE(entries.indexOf(QStringLiteral("ďakujem\t")) < added, true);
    QCOMPARE(memo->text(), QStringLiteral("Ahoj, ďakujem"));
    QVERIFY(textModified());
    QCOMPARE(underlinedWords(), QStringList());
    memo->undo();
    QCOMPARE(memo->text(), before);
}

void TestSpelling::addedWordStaysCorrect()
{
    startChecking();
    typeText(memo, QStringLiteral("Zelvikom pridem "));
    QCOMPARE(underlinedWords(),
             (QStringList{QStringLiteral("Zelvikom"), QStringLiteral("pridem")}));
    QTextCursor cursor = memo->textCursor();
    cursor.setPosition(2);
    memo->setTextCursor(cursor);
    pickFromContextMenu(memo, QStringLiteral("Pridať do slovníka"));
    QCOMPARE(underlinedWords(), QStringList{QStringLiteral("pridem")});
    QCOMPARE(fixture->readFile("slovnik.txt"), QByteArray("Zelvikom\n"));

    // The next start knows it too.
    fixture->stop();
    fixture->start();
    memo = control<Memo>("Memo1");
    memo->setFocus();
    QTRY_VERIFY(spellCheckReady());
    typeText(memo, QStringLiteral("Zelvikom pridem "));
    QCOMPARE(underlinedWords(), QStringList{QStringLiteral("pridem")});
}

ZELVIK_TEST(TestSpelling)
#include "tst_spelling.moc"
