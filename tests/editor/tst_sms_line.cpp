// The SMS line under the status bar: the switch shows and hides it, and its
// count follows every kind of edit of the text area.

#include "program_fixture.h"

#include "editor/counters.h"
#include "editor/sms_cost.h"
#include "editor/sms_line.h"
#include "toolkit/bit_button.h"
#include "toolkit/memo.h"
#include "toolkit/speed_button.h"
#include "toolkit/spin_edit.h"
#include "toolkit/status_bar.h"

#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QSignalSpy>

namespace {

// Has to be in zelvik.ini before the program starts to have the SMS line on from the beginning.
const QByteArray kSwitchOn = "[sms]\r\ncount=true\r\n";

} // namespace

class TestSmsLine : public QObject {
    Q_OBJECT
private slots:
    // QtTest calls init() and cleanup() around every row, so each row runs with a program and
    // files of its own and no setting carries over.
    void init() { fixture = std::make_unique<ProgramFixture>(); }
    void cleanup() { fixture.reset(); }

    void lineShowsCost_data();
    void lineShowsCost();
    void switchSizesWindow();
    void causesFitTheLine();
    void countFollowsEdits_data();
    void countFollowsEdits();
    void markingFollowsSwitch();
    void removeDiacritics_data();
    void removeDiacritics();

private:
    // The order matters: the settings are written before the start, and the memo can be looked up
    // only once the program runs. The focus is for the keys the tests send.
    void startWithSwitchOn()
    {
        fixture->writeFile("zelvik.ini", kSwitchOn);
        fixture->start();
        memo = control<Memo>("Memo1");
        memo->setFocus();
    }
    // The click on the check box flips it, so the first call turns the count on and a second one
    // turns it off again.
    void clickSwitchAndConfirm()
    {
        QTest::mouseClick(control<SpeedButton>("SpeedButton8"), Qt::LeftButton);
        QTest::mouseClick(control<QCheckBox>("smsCountCheck"), Qt::LeftButton);
        QTest::mouseClick(control<BitButton>("BitBtn3"), Qt::LeftButton);
    }
    // The user's edits, each a word and its argument: "type Ahoj", "break"
    // (Ctrl+Enter), "paste a\nb", "undo", "redo", "top", "end",
    // "select-down", "backspace", "split 3", "open name".
    void edit(const QString& action);

    // Starting the program is left to each test, because some write files first.
    std::unique_ptr<ProgramFixture> fixture;
    // Set again by each test that uses it, after the program has started, since cleanup() drops
    // the fixture it was looked up in.
    Memo* memo = nullptr;
};

// "link" tells whether the offer to remove diacritics is shown. It depends on whether Unicode is
// forced, not on whether the removal would save a message.
void TestSmsLine::lineShowsCost_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("link");
    QTest::newRow("empty") << "" << QStringLiteral("SMS: 0 · GSM 7-bit · ostáva 160") << false;
    // € { } take two septets each.
    QTest::newRow("extension characters")
        << QStringLiteral("Cena 5€ {x}") << QStringLiteral("SMS: 1 · GSM 7-bit · ostáva 146")
        << false;
    // One SMS either way: the removal would save nothing, and the line says
    // nothing of it.
    QTest::newRow("Slovak letters")
        << QStringLiteral("Ahoj čau ž")
        << QStringLiteral("SMS: 1 · Unicode · ostáva 60 · kvôli: č ž") << true;
    // The link is offered without any accented letter too: the removal turns a no-break space into
    // a plain one.
    QTest::newRow("no-break space")
        << QStringLiteral("a\u00A0b")
        << QStringLiteral("SMS: 1 · Unicode · ostáva 67 · kvôli: nezlomiteľná medzera") << true;
    // 150 characters: one "ľ" makes them three Unicode parts, without it
    // they fit one GSM 7-bit message.
    const QString long150 = QStringLiteral("ľ") + QString(149, u'a');
    // As Unicode 3 × 67 − 150 = 51 units are left. Without the "ľ" the 150 characters are below
    // 160, hence the "1 SMS" in the line.
    QTest::newRow("diacritics cost parts")
        << long150
        << QStringLiteral("SMS: 3 · Unicode · ostáva 51 · bez diakritiky 1 SMS · kvôli: ľ") << true;
    // The removal keeps the degree sign, so the text stays Unicode: nothing
    // saved.
    QTest::newRow("another cause stays")
        << long150.chopped(1) + QStringLiteral("°")
        << QStringLiteral("SMS: 3 · Unicode · ostáva 51 · kvôli: ľ °") << true;
}

void TestSmsLine::lineShowsCost()
{
    QFETCH(QString, typed);
    QFETCH(QString, line);
    QFETCH(bool, link);
    startWithSwitchOn();
    typeText(memo, typed);
    auto* info = control<QLabel>("smsInfoLabel");
    QCOMPARE(info->text(), line);
    QVERIFY(info->isVisible());
    // The line is meant to look like the status bar above it, so the label must have the font of
    // its first panel.
    QCOMPARE(info->font(), control<StatusBar>("StatusBar1")->panel(0)->font());
    QCOMPARE(control<QLabel>("removeDiacriticsLink")->isVisible(), link);
    // Whole, the link beside it, once the layout has followed the text.
    QTRY_VERIFY(info->width() >= info->sizeHint().width());
    // The window is 418 pixels wide and right() is the last column covered, so the link must end
    // at 417 or before.
    if (link)
        QVERIFY(control<QLabel>("removeDiacriticsLink")->geometry().right() < 418);
}

// Follows the window's height through the switch: 280 without the line, 280 + 22 = 302 with it,
// both when switched at run time and when read from the settings.
void TestSmsLine::switchSizesWindow()
{
    fixture->start();
    QCOMPARE(mainWindow()->size(), QSize(418, 280));
    QVERIFY(!control<SmsLine>("smsLine")->isVisible());

    // "OK" shows the line at once, one status bar's height under it.
    clickSwitchAndConfirm();
    QCOMPARE(mainWindow()->size(), QSize(418, 302));
    QVERIFY(control<QLabel>("smsInfoLabel")->isVisible());
    // The line starts at 280, where the window ended before, so nothing above it has moved.
    QCOMPARE(control<SmsLine>("smsLine")->geometry(), QRect(0, 280, 418, 22));
    QCOMPARE(control<QLabel>("smsInfoLabel")->text(),
             QStringLiteral("SMS: 0 · GSM 7-bit · ostáva 160"));

    // The same clicks flip the check box back, and the window must return to its exact former
    // size.
    clickSwitchAndConfirm();
    QCOMPARE(mainWindow()->size(), QSize(418, 280));
    QVERIFY(!control<SmsLine>("smsLine")->isVisible());

    // Stored on, the window starts one line taller.
    fixture->stop();
    // Written between stop and start, so that the new run reads this setting.
    fixture->writeFile("zelvik.ini", kSwitchOn);
    fixture->start();
    QCOMPARE(mainWindow()->size(), QSize(418, 302));
    QVERIFY(control<QLabel>("smsInfoLabel")->isVisible());
}

// The names of invisible causes are long, so this text makes the label and the link compete for
// the width of the line.
void TestSmsLine::causesFitTheLine()
{
    startWithSwitchOn();
    // What a paste from elsewhere can bring: no cause can be seen.
    memo->loadText(QStringLiteral("Ahoj\t\u00A0\u00AD\u0001\u0002"));
    // Four letters and five invisible characters are nine units, and 70 − 9 = 61.
    const QString head = QStringLiteral("SMS: 1 · Unicode · ostáva 61 · kvôli: ");
    const QStringList names = {"tabulátor", "nezlomiteľná medzera", "mäkký spojovník",
                               "riadiaci znak U+0001", "riadiaci znak U+0002"};
    auto* info = control<QLabel>("smsInfoLabel");
    auto* link = control<QLabel>("removeDiacriticsLink");
    // Not all of them fit beside the link: the first few whole, then how
    // many more there are.
    QStringList cutLines;
    // How many names fit depends on the font, so each cut from one name with "+4" to four names
    // with "+1" is accepted. The full list is not among them, nor a line with no name at all.
    for (qsizetype shown = 1; shown < names.size(); ++shown)
        cutLines << head + names.first(shown).join(QStringLiteral(", ")) + QStringLiteral(" +") +
                        QString::number(names.size() - shown);
    QVERIFY2(cutLines.contains(info->text()), qPrintable(info->text()));
    // The layout settles through the event loop, so the width is polled. Once it is at least the
    // size hint, the label shows its text uncut, and the positions below can be checked directly.
    QTRY_VERIFY(info->width() >= info->sizeHint().width());
    QVERIFY(link->isVisible());
    QVERIFY(info->geometry().right() < link->geometry().left());
    QVERIFY(link->width() >= link->sizeHint().width());
    QVERIFY(link->geometry().right() < control<SmsLine>("smsLine")->width());
}

void TestSmsLine::edit(const QString& action)
{
    const qsizetype space = action.indexOf(u' ');
    // An action without an argument has no space, and left(-1) returns the whole string, so "undo"
    // works as its own word.
    const QString word = action.left(space);
    // Only the first space separates, so later and trailing spaces belong to the argument and are
    // typed.
    const QString argument = space < 0 ? QString() : action.mid(space + 1);
    if (word == u"type") {
        typeText(memo, argument);
    } else if (word == u"break") {
        QTest::keyClick(memo, Qt::Key_Return, Qt::ControlModifier);
    } else if (word == u"paste") {
        // The text goes through the real clipboard and Ctrl+V, so pasted line breaks take the path
        // they take for a user.
        QGuiApplication::clipboard()->setText(argument);
        QTest::keyClick(memo, Qt::Key_V, Qt::ControlModifier);
    } else if (word == u"undo") {
        QTest::keyClick(memo, Qt::Key_Z, Qt::ControlModifier);
    } else if (word == u"redo") {
        QTest::keyClick(memo, Qt::Key_Y, Qt::ControlModifier);
    } else if (word == u"top") {
        QTest::keyClick(memo, Qt::Key_Home, Qt::ControlModifier);
    } else if (word == u"end") {
        QTest::keyClick(memo, Qt::Key_End, Qt::ControlModifier);
    } else if (word == u"select-down") {
        QTest::keyClick(memo, Qt::Key_Down, Qt::ShiftModifier);
    } else if (word == u"backspace") {
        QTest::keyClick(memo, Qt::Key_Backspace);
    } else if (word == u"split") {
        // The handler is set up before the click, because it has to work inside the dialog which
        // that click opens.
        whenModal([argument](QWidget*) {
            auto* spin = splitDialog()->findChild<SpinEdit*>(QStringLiteral("Sperozdel"));
            spin->setFocus();
            // Selecting the old number makes the typed digits replace it instead of joining it.
            spin->selectAll();
            QTest::keyClicks(spin, argument);
            QTest::keyClick(spin, Qt::Key_Return);
        });
        QTest::mouseClick(control<SpeedButton>("sbtnrozdel"), Qt::LeftButton);
    } else if (word == u"open") {
        openMessageFile(fixture->path(argument));
    } else {
        // A misspelt action fails the row; otherwise the row would pass with an edit missing.
        QFAIL(qPrintable("no action " + action));
    }
}

void TestSmsLine::countFollowsEdits_data()
{
    QTest::addColumn<QStringList>("actions");
    QTest::newRow("typing and line breaks")
        << QStringList{"type Ahoj {x}", "break", "type č€", "break", "break",
                       "type z",        "top",   "type ^",  "undo",  "undo"};
    // Past one Unicode part: the line tells what the removal would save, as
    // the lines change one by one.
    QTest::newRow("what diacritics cost")
        << QStringList{"type " + QStringLiteral("Ahoj čau ").repeated(8),
                       "break",
                       "type ž",
                       "top",
                       "type ď",
                       "undo",
                       "end",
                       "backspace",
                       "backspace"};
    QTest::newRow("pasted lines, undo and redo") << QStringList{
        "paste a€\r\nb\r\nc{", "top", "paste x\ny\rz", "end", "paste ž", "undo", "undo", "redo"};
    // From the top, two steps down select the first two lines with their breaks, so one backspace
    // removes several lines at once and the undo brings them back.
    QTest::newRow("lines deleted")
        << QStringList{"type ab", "break",       "type c€d",    "break",     "type ef",
                       "top",     "select-down", "select-down", "backspace", "undo"};
    // A split can cut a CR LF pair: its halves stay lone characters.
    QTest::newRow("split") << QStringList{"type ab", "break",  "type cd", "split 3",
                                          "end",     "type x", "undo"};
    // Opening a file replaces the whole text. The final backspace at the very start has nothing to
    // delete, and the count must stay right.
    QTest::newRow("message file opened")
        << QStringList{"type old", "open msg.txt", "end", "type {", "top", "backspace"};
}

void TestSmsLine::countFollowsEdits()
{
    QFETCH(QStringList, actions);
    // Lone CR and LF, an extension character and a letter of the code page.
    fixture->writeFile("msg.txt", "a\rb\nc\x80\r\n\xe8");
    startWithSwitchOn();
    for (const QString& action : actions) {
        edit(action);
        // The expected cost is counted afresh from the memo's text after every action, so an error
        // shows at the edit that causes it and not only at the end.
        const QString text = memo->text();
        QCOMPARE(smsCost(), sms::costOf(text));
        const sms::Cost cost = sms::costOf(text);
        const sms::Cost plain = sms::costOf(sms::withoutDiacritics(text, Memo::kCapacity));
        // The empty second argument sets no limit on the width, so the rows must keep their causes
        // few enough to fit the real line.
        QCOMPARE(control<QLabel>("smsInfoLabel")->text(),
                 sms::costLine(cost, {}, sms::savingWithoutDiacritics(cost, plain)));
    }
}

// Marking is only a matter of display: switching it must not count as an edit, add an undo step or
// make the text look modified.
void TestSmsLine::markingFollowsSwitch()
{
    using Ranges = QList<std::pair<int, int>>;
    // The literal is split after each \xe8 because "a" is a hex digit and would be read as part of
    // the escape.
    fixture->writeFile("msg.txt", "\xe8"
                                  "aj {a} \xe8"
                                  "aj\r\n\x9e");
    fixture->start();
    memo = control<Memo>("Memo1");
    openMessageFile(fixture->path("msg.txt"));
    QVERIFY(!textModified());
    const int undoSteps = memo->document()->availableUndoSteps();
    QSignalSpy changes(memo, &Memo::changed);
    // Painting the memo first makes sure the ranges are those of a drawn view, here with the
    // switch still off.
    memo->grab();
    QCOMPARE(memo->markedRanges(), Ranges());

    // Only what forces Unicode: č and ž, not the extension characters.
    clickSwitchAndConfirm();
    memo->grab();
    // Positions are those of the document, where a line break counts one: "čaj {a} čaj" takes 0 to
    // 10, the break 11, and "ž" is at 12.
    QCOMPARE(memo->markedRanges(), (Ranges{{0, 1}, {8, 1}, {12, 1}}));
    QCOMPARE(changes.count(), 0);
    QCOMPARE(memo->document()->availableUndoSteps(), undoSteps);
    QVERIFY(!textModified());
    QVERIFY(!control<SpeedButton>("sbsave")->isEnabled());

    clickSwitchAndConfirm();
    memo->grab();
    QCOMPARE(memo->markedRanges(), Ranges());
    QCOMPARE(changes.count(), 0);
    QVERIFY(!textModified());
}

// A limit of 0 means none: the long text grows by two characters when its "…" becomes "...", and
// still has to be changed in full.
void TestSmsLine::removeDiacritics_data()
{
    QTest::addColumn<bool>("switchOn");
    QTest::addColumn<QString>("via"); // "shortcut", "menu" or "link"
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("selStart"); // -1: nothing selected
    QTest::addColumn<int>("selLength");
    QTest::addColumn<int>("limit");
    QTest::addColumn<QString>("result");
    const QString slovak = QStringLiteral("Ďaleko, žltý kôň „beží“ – ďalej…");
    const QString plain = QStringLiteral("Daleko, zlty kon \"bezi\" - dalej...");
    QTest::newRow("whole text, shortcut") << true << "shortcut" << slovak << -1 << 0 << 0 << plain;
    QTest::newRow("whole text, switch off")
        << false << "shortcut" << slovak << -1 << 0 << 0 << plain;
    QTest::newRow("context menu") << false << "menu" << slovak << -1 << 0 << 0 << plain;
    QTest::newRow("link of the SMS line") << true << "link" << slovak << -1 << 0 << 0 << plain;
    // Here CR LF counts two, so the second line starts at 5 and the three selected characters are
    // its first "čaj".
    QTest::newRow("selection only") << true << "shortcut" << QStringLiteral("čaj\r\nčaj čaj") << 5
                                    << 3 << 0 << QStringLiteral("čaj\r\ncaj čaj");
    // Room for one "..." of two: the later "…" stays.
    QTest::newRow("limit") << true << "shortcut" << QStringLiteral("ž…a…") << -1 << 0 << 7
                           << QStringLiteral("z...a…");
}

void TestSmsLine::removeDiacritics()
{
    QFETCH(bool, switchOn);
    QFETCH(QString, via);
    QFETCH(QString, text);
    QFETCH(int, selStart);
    QFETCH(int, selLength);
    QFETCH(int, limit);
    QFETCH(QString, result);
    if (switchOn)
        fixture->writeFile("zelvik.ini", kSwitchOn);
    fixture->start();
    memo = control<Memo>("Memo1");
    memo->setFocus();
    memo->loadText(text);
    // Set after loading, and before the removal, which has to keep to it.
    control<SpinEdit>("SpinEdit1")->setValue(limit);
    if (selStart >= 0) {
        memo->setSelStart(selStart);
        memo->setSelLength(selLength);
    }
    // Loading and setting up may have marked the text as modified. With the flag and the save
    // button cleared, the checks at the end show that the removal itself sets them.
    setTextModified(false);
    control<SpeedButton>("sbsave")->setEnabled(false);

    if (via == u"shortcut") {
        QTest::keyClick(memo, Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
    } else if (via == u"menu") {
        const QStringList entries = pickFromContextMenu(memo, QStringLiteral("Bez diakritiky"));
        // The entry's text carries its shortcut after a tab, so this also checks that the menu
        // shows the right keys.
        QVERIFY(entries.contains(QStringLiteral("Bez diakritiky\tCtrl+Shift+D")));
    } else {
        auto* link = control<QLabel>("removeDiacriticsLink");
        QVERIFY(link->isVisible());
        QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(link->width() / 2, link->height() / 2));
    }
    QCOMPARE(memo->text(), result);
    // The changed text stays selected. Letters are replaced one for one in this row, so start and
    // length still fit the result.
    if (selStart >= 0)
        QCOMPARE(memo->selectedText(), result.mid(selStart, selLength));
    QVERIFY(textModified());
    QVERIFY(control<SpeedButton>("sbsave")->isEnabled());
    // The status bar's count must follow as well; result.size() counts a line break as two
    // characters.
    QCOMPARE(control<StatusBar>("StatusBar1")->panelText(0), counters::typedText(result.size()));
    // No saving is passed for the expected line, since after the removal there is none left to
    // offer.
    if (switchOn)
        QCOMPARE(control<QLabel>("smsInfoLabel")->text(), sms::costLine(sms::costOf(result)));

    // One step to undo.
    QTest::keyClick(memo, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(memo->text(), text);
}

ZELVIK_TEST(TestSmsLine)

#include "tst_sms_line.moc"
