// The page field, its first activation, picks with their lengths, and the
// browser launch.

#include "gateways_helpers.h"

#include "toolkit/codepage.h"
#include "toolkit/memo.h"
#include "toolkit/shell.h"

#include <QCheckBox>
#include <QClipboard>

namespace {

// Builds settings files in memory, starts the program on them and follows the page field: what it
// shows at the start, which ways of filling it count as a pick, and what its launch button hands
// to the browser. settingsWith() writes the pages under numbers, and that position links an entry
// of the field, a row of the page list and a length. Every test goes through start(), which writes
// the file before the program comes up. The launch tests put their own function in place of the
// launcher, so they see the request without starting a browser.
QByteArray settingsWith(const QByteArray& formsetup, const QList<QByteArray>& pages)
{
    QByteArray file = "[formsetup]\r\n" + formsetup +
                      "countwww=" + QByteArray::number(pages.size()) + "\r\n[www]\r\n";
    QByteArray lengths = "[lengthsms]\r\n";
    for (qsizetype i = 0; i < pages.size(); ++i) {
        const QList<QByteArray> parts = pages[i].split('|');
        file += QByteArray::number(i) + '=' + parts[0] + "\r\n";
        lengths += QByteArray::number(i) + '=' + parts[1] + "\r\n";
    }
    return file + lengths;
}

// The order matters, as the tests pick by position: 0 has the limit that the pick tests start
// with, 1 another one, 2 and 3 lie above and below the limit's range, and 4 is no number.
const QList<QByteArray> kPages = {"www.a.sk|160", "www.b.sk|459", "www.big.sk|20000",
                                  "www.neg.sk|-5", "www.bad.sk|abc"};

} // namespace

class TestPagePicker : public QObject {
    Q_OBJECT
private slots:
    void init() { fixture = std::make_unique<ProgramFixture>(); }
    void cleanup()
    {
        // The launcher is not part of the fixture, and the one set in launch() refers to a list
        // local to that test. cleanup() runs even after a failed check, so the next test does not
        // inherit it.
        shell::setLauncherForTests({});
        fixture.reset();
    }

    void filledAtStart();
    void activationOnlyOnce();
    void emptySavedAddress();
    void pick_data();
    void pick();
    void pickWithBadLength();
    void typingAndClearing();
    void typedAddressIsNoPick_data();
    void typedAddressIsNoPick();
    void pageFieldTakesOnlyTheCodePage();
    void pickWithoutRowAfterStorno();
    void launch_data();
    void launch();
    void launchFailureReported_data();
    void launchFailureReported();

private:
    void start(const QByteArray& formsetup, const QList<QByteArray>& pages = kPages)
    {
        fixture->writeFile("zelvik.ini", settingsWith(formsetup, pages));
        fixture->start();
    }

    std::unique_ptr<ProgramFixture> fixture;
};

void TestPagePicker::filledAtStart()
{
    // A page without an address and a repeated page keep their places, so the position of an entry
    // stays that of its row.
    start("cborun=www.elsewhere.sk\r\n", {"www.a.sk|1", "|2", "www.a.sk|3", "www.b.sk|4"});
    QCOMPARE(pickerEntries(), (QStringList{"www.a.sk", "", "www.a.sk", "www.b.sk"}));
    // The saved address is not among the entries, and still comes back.
    QTRY_COMPARE(control<ComboEdit>("cborun")->text(), QStringLiteral("www.elsewhere.sk"));
    QCOMPARE(control<ComboEdit>("cborun")->currentIndex(), -1);
    QVERIFY(control<SpeedButton>("SpeedButton7")->isEnabled());
}

void TestPagePicker::activationOnlyOnce()
{
    start("cborun=www.a.sk\r\n");
    // The saved address may come back only some time after the start; typing before that could let
    // it overwrite the typed text.
    QTRY_COMPARE(control<ComboEdit>("cborun")->text(), QStringLiteral("www.a.sk"));
    retype(control<ComboEdit>("cborun"), "www.typed.sk");

    // Dialogs, boxes and activating the window again leave the field alone.
    QTest::mouseClick(control<SpeedButton>("SpeedButton8"), Qt::LeftButton);
    // Set up before the click, which does not return until the dialog is closed.
    whenModal([](QWidget* modal) { qobject_cast<QDialog*>(modal)->reject(); });
    QTest::mouseClick(control<SpeedButton>("SpeedButton9"), Qt::LeftButton);
    QTest::mouseClick(control<BitButton>("BitBtn4"), Qt::LeftButton);
    answerBox("OK");
    showErrorBox(mainWindow(), "x");
    QApplication::setActiveWindow(nullptr);
    QApplication::setActiveWindow(mainWindow());
    QCoreApplication::processEvents();
    QCOMPARE(control<ComboEdit>("cborun")->text(), QStringLiteral("www.typed.sk"));
}

void TestPagePicker::emptySavedAddress()
{
    start("");
    QCOMPARE(control<ComboEdit>("cborun")->text(), QString());
    QVERIFY(!control<SpeedButton>("SpeedButton7")->isEnabled());
}

void TestPagePicker::pick_data()
{
    QTest::addColumn<int>("entry");
    QTest::addColumn<int>("limit");
    QTest::newRow("same length as now") << 0 << 160;
    QTest::newRow("another length") << 1 << 459;
    // 20000 is brought down to 10000 and, in the next row, -5 up to 0, the ends of the limit's
    // range.
    QTest::newRow("above the range") << 2 << 10000;
    QTest::newRow("below the range") << 3 << 0;
}

void TestPagePicker::pick()
{
    QFETCH(int, entry);
    QFETCH(int, limit);
    start("maxchar=160\r\n");
    QSignalSpy limitChanges(control<SpinEdit>("SpinEdit1"), &SpinEdit::changed);
    pickEntry(entry);
    QCOMPARE(control<SpinEdit>("SpinEdit1")->value(), limit);
    QCOMPARE(control<Memo>("Memo1")->maxLength(), qsizetype(limit));
    // Page 0 has length 160, the limit already set, so nothing changes and no signal comes; the
    // other rows send exactly one.
    QCOMPARE(limitChanges.size(), limit == 160 ? 0 : 1);
    // A change of the limit empties the page field, so the picked address has to be there after
    // that change.
    QCOMPARE(control<ComboEdit>("cborun")->text(), pickerEntries().at(entry));
    QVERIFY(control<SpeedButton>("SpeedButton7")->isEnabled());
    QVERIFY(!viewFlag(control<Panel>("pnlsetup")));
    QCOMPARE(seenView(), control<Panel>("Panel5"));
}

void TestPagePicker::pickWithBadLength()
{
    start("maxchar=160\r\n");
    auto seen = answerBox("OK");
    pickEntry(4);
    QCOMPARE(seen->text, QStringLiteral("'abc' is not a valid integer value."));
    QCOMPARE(control<SpinEdit>("SpinEdit1")->value(), 160);
    // The step that hides the settings view did not run; the editor view
    // still covers it.
    QVERIFY(viewFlag(control<Panel>("pnlsetup")));
    QCOMPARE(seenView(), control<Panel>("Panel5"));
    QVERIFY(control<SpeedButton>("SpeedButton7")->isEnabled());
}

void TestPagePicker::typingAndClearing()
{
    start("maxchar=160\r\n");
    QVERIFY(viewFlag(control<Panel>("pnlsetup")));
    control<ComboEdit>("cborun")->setFocus();
    QTest::keyClicks(control<ComboEdit>("cborun"), "www.x.sk");
    QVERIFY(control<SpeedButton>("SpeedButton7")->isEnabled());
    QCOMPARE(control<SpinEdit>("SpinEdit1")->value(), 160);
    QVERIFY(!viewFlag(control<Panel>("pnlsetup")));
    retype(control<ComboEdit>("cborun"), "");
    QCOMPARE(control<ComboEdit>("cborun")->text(), QString());
    QVERIFY(!control<SpeedButton>("SpeedButton7")->isEnabled());
}

void TestPagePicker::typedAddressIsNoPick_data()
{
    QTest::addColumn<QString>("typed"); // empty: the restored saved address
    QTest::addColumn<Qt::Key>("finish");
    QTest::newRow("typed entry, Tab") << "www.b.sk" << Qt::Key_Tab;
    QTest::newRow("typed entry, Enter") << "www.b.sk" << Qt::Key_Return;
    QTest::newRow("restored address, Enter") << "" << Qt::Key_Return;
    QTest::newRow("restored address, Tab") << "" << Qt::Key_Tab;
}

void TestPagePicker::typedAddressIsNoPick()
{
    // Only a choice from the list applies a page's length; a typed text stays
    // typed text, whatever entry it spells.
    QFETCH(QString, typed);
    QFETCH(Qt::Key, finish);
    start("maxchar=160\r\ncborun=www.b.sk\r\n");
    auto* field = control<ComboEdit>("cborun");
    QTRY_COMPARE(field->text(), QStringLiteral("www.b.sk"));
    if (!typed.isEmpty())
        retype(field, typed);
    field->setFocus();
    QSignalSpy limitChanges(control<SpinEdit>("SpinEdit1"), &SpinEdit::changed);
    QTest::keyClick(field, finish);
    QCOMPARE(limitChanges.size(), 0);
    QCOMPARE(control<SpinEdit>("SpinEdit1")->value(), 160);
    QCOMPARE(field->text(), QStringLiteral("www.b.sk"));
    QCOMPARE(field->currentIndex(), -1);

    // Choosing it from the list is a pick.
    field->setFocus();
    // From no entry, Down goes to entry 0, whose 160 is already the limit, and then to entry 1,
    // where the limit becomes 459.
    QTest::keyClick(field, Qt::Key_Down);
    QCOMPARE(control<SpinEdit>("SpinEdit1")->value(), 160); // www.a.sk
    QTest::keyClick(field, Qt::Key_Down);
    QCOMPARE(control<SpinEdit>("SpinEdit1")->value(), 459);
}

void TestPagePicker::pageFieldTakesOnlyTheCodePage()
{
    // The address goes to the settings file: what is shown is what is kept.
    start("");
    auto* field = control<ComboEdit>("cborun");
    field->setFocus();
    typeText(field, QString::fromUtf8("жč.sk"));
    QCOMPARE(field->text(), QString::fromUtf8("?č.sk"));
    field->lineEdit()->selectAll();
    QGuiApplication::clipboard()->setText(QString::fromUtf8("www.😀.sk"));
    // Pasting enters the text in one piece, not key by key. The emoji takes two UTF-16 units, so
    // the check names only the first "?" and leaves their number open.
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    QVERIFY(codepage::canEncode(field->text()));
    QVERIFY(field->text().startsWith(QStringLiteral("www.?")));
}

void TestPagePicker::pickWithoutRowAfterStorno()
{
    // The entries outnumber the rows once "Storno" has reloaded a shorter
    // list: the last entry has no row, and its pick applies no length.
    start("maxchar=160\r\n", {"www.a.sk|100", "www.b.sk|200"});
    QTest::mouseClick(control<SpeedButton>("SpeedButton8"), Qt::LeftButton);
    addPage("www.c.sk", "300");
    QTest::mouseClick(control<BitButton>("BitBtn3"), Qt::LeftButton);
    QTest::mouseClick(control<SpeedButton>("SpeedButton8"), Qt::LeftButton);
    QTest::mouseClick(control<BitButton>("BitBtn4"), Qt::LeftButton);
    // The list is back at the two rows of the file, while the field still offers the added page at
    // position 2.
    QCOMPARE(control<ListView>("ListView1")->rowCount(), 2);
    QCOMPARE(pickerEntries().size(), 3);

    // Closes any modal window the pick might bring up, which would otherwise block the test, and
    // keeps its class name; an empty list shows that none came.
    ModalGuard guard;
    pickEntry(2);
    QCOMPARE(guard.seen(), QStringList());
    QCOMPARE(control<SpinEdit>("SpinEdit1")->value(), 160);
    QCOMPARE(control<ComboEdit>("cborun")->text(), QStringLiteral("www.c.sk"));
    QVERIFY(control<SpeedButton>("SpeedButton7")->isEnabled());
    QVERIFY(!viewFlag(control<Panel>("pnlsetup")));

    // An entry whose position has a row takes that row's length.
    pickEntry(1);
    QCOMPARE(control<SpinEdit>("SpinEdit1")->value(), 200);
}

void TestPagePicker::launch_data()
{
    QTest::addColumn<QByteArray>("formsetup");
    QTest::addColumn<QString>("address");
    QTest::addColumn<int>("kind"); // -1: nothing launched
    QTest::addColumn<QString>("target");
    QTest::addColumn<QStringList>("arguments");
    const int open = int(shell::Launch::Kind::OpenAddress);
    const int start = int(shell::Launch::Kind::StartProgram);

    QTest::newRow("default browser")
        << QByteArray("check1=true\r\nrunbrowser=firefox\r\n") << "www.a.sk" << open
        << shell::addressLaunch("www.a.sk").target << QStringList();
    QTest::newRow("default browser, address with spaces")
        << QByteArray("check1=true\r\n") << "https://sms.example.sk/a b" << open
        << shell::addressLaunch("https://sms.example.sk/a b").target << QStringList();
    // The command is split at the space: "firefox" is the program, "--new-window" its first
    // argument, and the address comes last.
    QTest::newRow("browser command")
        << QByteArray("check1=false\r\nrunbrowser=firefox --new-window\r\n") << "www.a.sk" << start
        << "firefox" << QStringList{"--new-window", "www.a.sk"};
    // Spaces, quotes and the semicolon reach the program as they are, in a single argument, so the
    // address is neither split nor read as a command.
    QTest::newRow("address stays one argument")
        << QByteArray("check1=false\r\nrunbrowser=firefox\r\n") << "a b;rm -rf ~ \"x\"" << start
        << "firefox" << QStringList{"a b;rm -rf ~ \"x\""};
    // launch() puts the path of its "my browser" file here; it has a space and no quotes, and
    // still has to be taken whole as the program.
    QTest::newRow("program path with spaces")
        << QByteArray("check1=false\r\nrunbrowser=<program>\r\n") << "www.a.sk" << start
        << "<program>" << QStringList{"www.a.sk"};
    // With no command to run, the address is opened as with the default browser, even though
    // check1 is false.
    QTest::newRow("empty browser command")
        << QByteArray("check1=false\r\nrunbrowser=\r\n") << "www.a.sk" << open
        << shell::addressLaunch("www.a.sk").target << QStringList();
    QTest::newRow("blank browser command")
        << QByteArray("check1=false\r\nrunbrowser=\"  \"\r\n") << "www.a.sk" << open
        << shell::addressLaunch("www.a.sk").target << QStringList();
    QTest::newRow("empty field") << QByteArray("check1=true\r\n") << "" << -1 << ""
                                 << QStringList();
}

void TestPagePicker::launch()
{
    QFETCH(QByteArray, formsetup);
    QFETCH(QString, address);
    QFETCH(int, kind);
    QFETCH(QString, target);
    QFETCH(QStringList, arguments);
    const QString program = fixture->path("my browser");
    fixture->writeFile("my browser", "#!/bin/sh\n");
    start(formsetup.replace("<program>", program.toUtf8()) + "cborun=" + address.toUtf8() + "\r\n");
    target.replace("<program>", program);
    QTRY_COMPARE(control<ComboEdit>("cborun")->text(), address);
    // The row with the empty field would leave the button disabled, and a disabled button ignores
    // clicks. Enabling it makes sure that the click handler itself declines to launch.
    control<SpeedButton>("SpeedButton7")->setEnabled(true);

    QList<shell::Launch> launches;
    // Returning true reports success, so the program has no failure to show in a box.
    shell::setLauncherForTests([&](const shell::Launch& what) {
        launches << what;
        return true;
    });
    QTest::mouseClick(control<SpeedButton>("SpeedButton7"), Qt::LeftButton);
    if (kind < 0) {
        QCOMPARE(launches.size(), 0);
        return;
    }
    QCOMPARE(launches.size(), 1);
    QCOMPARE(int(launches[0].kind), kind);
    QCOMPARE(launches[0].target, target);
    QCOMPARE(launches[0].arguments, arguments);
}

void TestPagePicker::launchFailureReported_data()
{
    QTest::addColumn<QByteArray>("formsetup");
    QTest::addColumn<QString>("message");
    QTest::newRow("browser command")
        << QByteArray("check1=false\r\nrunbrowser=nosuchbrowser -x\r\n")
        << "Prehliadac sa nepodarilo spustit: nosuchbrowser -x.";
    QTest::newRow("default browser")
        << QByteArray("check1=true\r\n") << "Adresu sa nepodarilo otvorit: www.a.sk.";
}

void TestPagePicker::launchFailureReported()
{
    QFETCH(QByteArray, formsetup);
    QFETCH(QString, message);
    start(formsetup + "cborun=www.a.sk\r\n");
    // The button is enabled once the saved address is back, which may be after start() returns.
    QTRY_VERIFY(control<SpeedButton>("SpeedButton7")->isEnabled());
    shell::setLauncherForTests([](const shell::Launch&) { return false; });
    // The answer has to be waiting before the click, because the box holds up the click until it
    // is closed.
    auto seen = answerBox("OK");
    QTest::mouseClick(control<SpeedButton>("SpeedButton7"), Qt::LeftButton);
    QCOMPARE(seen->text, message);
    QCOMPARE(seen->icon, QMessageBox::Critical);
}

ZELVIK_TEST(TestPagePicker)
#include "tst_page_picker.moc"
