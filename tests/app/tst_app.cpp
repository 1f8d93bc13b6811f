// The main window: start-up, layout, views, title bar, stay-on-top, dialog
// keys and the close sequence.

#include "program_fixture.h"

#include "toolkit/bit_button.h"
#include "toolkit/combo_edit.h"
#include "toolkit/memo.h"
#include "toolkit/panel.h"
#include "toolkit/speed_button.h"
#include "toolkit/spin_edit.h"
#include "toolkit/status_bar.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// Drives the program's main window with simulated clicks and keys and compares what it shows with
// fixed values. init() builds and starts a new ProgramFixture before each test function and data
// row, so a test may leave a view open or a button enabled without disturbing the next one.
// Widgets are fetched by object name through control(), which makes those names part of what is
// tested. Two notions of a view run through the tests: viewFlag() tells whether a panel is
// switched on, seenView() which one lies in front. A panel can be flagged while another covers it.
class TestApp : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        fixture = std::make_unique<ProgramFixture>();
        fixture->start();
    }
    void cleanup()
    {
        fixture.reset();
        // With the fixture gone, either no top-level widget is left or mainWindow() is null. A
        // window that outlives its fixture is reported here and not as a puzzling failure in the
        // next test.
        QVERIFY(QApplication::topLevelWidgets().isEmpty() || !mainWindow());
    }

    void windowProperties();
    void editorControls_data();
    void editorControls();
    void statusBarPanels();
    void focusAndTabOrder();
    void programFolder();
    void viewsAtStart();
    void viewSwitches_data();
    void viewSwitches();
    void returnCaptionShowsCurrentFile();
    void coveredSettingsViewTakesNoDialogKeys();
    void seenViewTakesDialogKeys();
    void enterOnFocusedButtonPressesIt();
    void stayOnTopFollowsButton();
    void exitButtonCloses();
    void sessionEndRunsCloseSequence();
    void errorBoxOfFailingHandler();
    void infoViewUncoversAndCovers();

private:
    std::unique_ptr<ProgramFixture> fixture;
};

void TestApp::windowProperties()
{
    QCOMPARE(mainWindow()->objectName(), QStringLiteral("Form1"));
    QCOMPARE(mainWindow()->windowTitle(), QStringLiteral("Zelvik"));
    QCOMPARE(mainWindow()->size(), QSize(418, 280));
    // Equal minimum and maximum sizes are what keep the user from resizing the window; the missing
    // maximize button below goes with that.
    QCOMPARE(mainWindow()->minimumSize(), mainWindow()->maximumSize());
    const Qt::WindowFlags flags = mainWindow()->windowFlags();
    QVERIFY(flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    QCOMPARE(mainWindow()->backgroundRole(), QPalette::Button);
    // Centred with its frame (this platform draws one of 2 pixels).
    const QRect screen = mainWindow()->screen()->geometry();
    const QRect whole = mainWindow()->frameGeometry();
    // The frame adds 2 pixels on each side: 418 + 4 = 422 and 280 + 4 = 284.
    QCOMPARE(whole.size(), QSize(422, 284));
    // Centring counts the frame, not just the client area, and the integer division drops half
    // pixels: on a screen 801 wide, (801 - 422) / 2 gives 189.
    QCOMPARE(whole.topLeft(),
             QPoint((screen.width() - whole.width()) / 2, (screen.height() - whole.height()) / 2));
    // The two further forms are looked up as descendants of the main window, so they must stay its
    // children even though they carry titles of their own.
    QCOMPARE(mainWindow()->findChild<QWidget*>("frmaddurl")->windowTitle(),
             QStringLiteral("Zelvik"));
    QCOMPARE(mainWindow()->findChild<QWidget*>("frmrozdel")->windowTitle(),
             QStringLiteral("ZELvik - Rozdeť SMS"));
}

void TestApp::editorControls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("place");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<bool>("enabled");

    // The object name serves twice, as the tag of the row in the test log and as the key
    // editorControls() uses to find the button.
    auto row = [](const char* name, QRect place, const QString& caption, const QString& hint,
                  bool enabled) {
        QTest::newRow(name) << QString::fromLatin1(name) << place << caption << hint << enabled;
    };
    row("sbnovy", {8, 7, 97, 25}, "Nová sms", "Otvoriť novú sms správu alebo textovy súbor", true);
    row("sbopen", {8, 32, 97, 25}, "Otvoriť sms",
        "Otvoriť existujúcu sms správu alebo textový súbor", true);
    // This button and the next one share the same rectangle. They can do so because "sbsave" is
    // hidden at the start, which editorControls() checks by name. The trailing spaces of the
    // caption are compared too.
    row("sbsave", {8, 56, 97, 25}, "Ulozit text  ", "", false);
    row("sbsaveas", {8, 56, 97, 25}, "Uloziť sms", "Uložit text", true);
    row("sbtop", {8, 80, 97, 25}, "Vždy navrchu", "Okno programu ostane stále navrchu.", true);
    row("SpeedButton6", {8, 104, 97, 25}, "Copy tel.číslo", "Kopíruj telefonne číslo", false);
    row("sbcopy", {8, 128, 97, 25}, "Copy sms",
        "Ak nie je vyznačený žiadny text - kopíruje sa celá sms,inak iba to čo je vyznačené.",
        false);
    row("SpeedButton2", {8, 152, 97, 25}, "Vymazať", "Vymaže všetok text", false);
    row("sbtnrozdel", {8, 176, 97, 25}, "Rozdeľ sms",
        "Rozdelí sms správu na požadovaný počet znakov.", false);
    // The caption is 14 spaces and not empty, and the comparison is exact, so trimming it in the
    // layout would fail this row.
    row("SBEND", {8, 208, 25, 25}, QString(14, u' '), "Koniec", true);
    row("SpeedButton8", {40, 208, 25, 25}, "", "Nastavenia programu", true);
    row("sbtinfo", {72, 208, 33, 25}, "", "Info o programe a autorovi", true);
    row("SpeedButton3", {224, 8, 49, 41}, "Adresár", "Telefonny adresár", true);
    row("SpeedButton7", {225, 7, 48, 22}, "Choď", "Spustí internetový prehliadač", false);
}

void TestApp::editorControls()
{
    QFETCH(QString, name);
    QFETCH(QRect, place);
    QFETCH(QString, caption);
    QFETCH(QString, hint);
    QFETCH(bool, enabled);
    auto* button = control<SpeedButton>(name.toLatin1().constData());
    // A failed QVERIFY returns from the test function, so a misspelt or missing button ends the
    // row here before the pointer is used.
    QVERIFY(button);
    QCOMPARE(button->geometry(), place);
    QCOMPARE(button->text(), caption);
    QCOMPARE(button->toolTip(), hint);
    QCOMPARE(button->isEnabled(), enabled);
    // Without a focus policy a click on one of these buttons leaves the keyboard focus where it
    // was, and Tab passes them by; focusAndTabOrder() relies on the latter.
    QCOMPARE(button->focusPolicy(), Qt::NoFocus);
    QVERIFY(button->autoRaise());
    // isVisible() is true only if the parents are shown as well, so this also proves that the
    // editor view is up at the start.
    QCOMPARE(button->isVisible(), name != u"sbsave");
}

void TestApp::statusBarPanels()
{
    auto* bar = control<StatusBar>("StatusBar1");
    // The bar ends flush with the window: 258 + 22 = 280, at the full width of 418.
    QCOMPARE(bar->geometry(), QRect(0, 258, 418, 22));
    const QList<QLabel*> panels = bar->findChildren<QLabel*>();
    // The count comes first because the lines below index the list; a missing panel fails here and
    // does not read past the end.
    QCOMPARE(panels.size(), 3);
    QCOMPARE(panels[0]->text(), QStringLiteral("Vložene :"));
    QCOMPARE(panels[1]->text(), QStringLiteral("Ostáva :"));
    QCOMPARE(panels[2]->text(), QStringLiteral("Vyznačené : "));
    QCOMPARE(panels[1]->x(), 150);
    QCOMPARE(panels[2]->x(), 300);
    // The last panel has to stretch towards the right edge. QRect::right() is x + width - 1, so
    // from x = 300 it needs a width of at least 111.
    QVERIFY(panels[2]->geometry().right() >= 410);
}

void TestApp::focusAndTabOrder()
{
    auto* memo = control<Memo>("Memo1");
    // Focus arrives through the event loop once the window is active, so this line waits for it.
    // Starting the Tab chain earlier would send the first key to the wrong widget or to none.
    QTRY_COMPARE(QApplication::focusWidget(), memo);
    const QList<const char*> chain = {"SpinEdit1", "ComboBox1", "Edit1", "cborun"};
    for (const char* name : chain) {
        // The key goes to whatever holds the focus now, as a real key press would, so one wrong
        // hop makes the rest of the chain fail too.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* focus = QApplication::focusWidget();
        QWidget* expected = control<QWidget>(name);
        // A composite control may hand the focus to an inner line edit, so a focused descendant of
        // the named widget counts as well.
        QVERIFY2(focus == expected || expected->isAncestorOf(focus), name);
    }
    // The covered settings view takes no focus: Tab comes round to the text
    // area.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), memo);
}

void TestApp::programFolder()
{
    QCOMPARE(addressBookPath(), fixture->path("adrbook.txt"));
    // An empty folder means the fallback: the directory of the executable, with a slash at its end
    // so that file names can be appended directly.
    setProgramFolder(QString());
    // The leading :: is needed because inside this class the plain name finds the test method,
    // which hides the free function.
    QCOMPARE(::programFolder(), QCoreApplication::applicationDirPath() + u'/');
}

void TestApp::viewsAtStart()
{
    QVERIFY(viewFlag(control<Panel>("Panel5")));
    QVERIFY(viewFlag(control<Panel>("pnlsetup")));
    QVERIFY(!viewFlag(control<Panel>("Panel6")));
    QVERIFY(!viewFlag(control<Panel>("Panel4")));
    QCOMPARE(seenView(), control<Panel>("Panel5"));
    QVERIFY(control<Panel>("Panel5")->isVisible());
    // The settings panel is flagged but not visible: the editor view lies over it. Tests that look
    // only at the flag would take it for open.
    QVERIFY(!control<Panel>("pnlsetup")->isVisible());
    // The editor view covers rows 0 to 256, which leaves row 257 free above the status bar at 258.
    QCOMPARE(control<Panel>("Panel5")->geometry(), QRect(0, 0, 417, 257));
    QCOMPARE(control<Panel>("Panel4")->geometry(), QRect(8, 8, 401, 249));
}

// "back" is the button that leaves the view, "ok" the one whose enabled state is checked
// afterwards. In the Storno rows they differ, because there the state of a button that was not
// pressed is of interest.
void TestApp::viewSwitches_data()
{
    QTest::addColumn<QString>("open");
    QTest::addColumn<QString>("view");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("back");
    QTest::addColumn<QString>("ok");
    QTest::addColumn<bool>("okEnabledAfter");
    QTest::newRow("address book, OK") << "SpeedButton3"
                                      << "Panel6"
                                      << "ZELvik - Adresár"
                                      << "BitBtn1"
                                      << "BitBtn1" << false;
    QTest::newRow("address book, Storno") << "SpeedButton3"
                                          << "Panel6"
                                          << "ZELvik - Adresár"
                                          << "BitBtn2"
                                          << "BitBtn1" << false;
    // Of the four ways back, the settings view's "OK" is the one that stays enabled after it has
    // been pressed.
    QTest::newRow("settings, OK") << "SpeedButton8"
                                  << "pnlsetup"
                                  << "ZELvik - Nastavenia programu "
                                  << "BitBtn3"
                                  << "BitBtn3" << true;
    QTest::newRow("settings, Storno") << "SpeedButton8"
                                      << "pnlsetup"
                                      << "ZELvik - Nastavenia programu "
                                      << "BitBtn4"
                                      << "BitBtn3" << false;
}

void TestApp::viewSwitches()
{
    QFETCH(QString, open);
    QFETCH(QString, view);
    QFETCH(QString, caption);
    QFETCH(QString, back);
    QFETCH(QString, ok);
    QFETCH(bool, okEnabledAfter);
    auto* panel = control<QWidget>(view.toLatin1().constData());
    QTest::mouseClick(control<SpeedButton>(open.toLatin1().constData()), Qt::LeftButton);
    QCOMPARE(mainWindow()->windowTitle(), caption);
    QCOMPARE(seenView(), panel);
    QVERIFY(!viewFlag(control<Panel>("Panel5")));

    auto* button = control<QPushButton>(back.toLatin1().constData());
    // A click on a disabled button does nothing, and "OK" can be disabled when its view opens, so
    // the test enables the button it is about to press.
    button->setEnabled(true);
    QTest::mouseClick(button, Qt::LeftButton);
    // The caption on return is "ZELvik " followed by the current file name. With no file open just
    // the prefix and its space remain, which differs from the start caption "Zelvik".
    QCOMPARE(mainWindow()->windowTitle(), QStringLiteral("ZELvik "));
    QCOMPARE(seenView(), control<Panel>("Panel5"));
    // Leaving by these buttons clears the flag of the view, for the settings panel too, although
    // it was flagged at the start.
    QVERIFY(!viewFlag(panel));
    QCOMPARE(control<QPushButton>(ok.toLatin1().constData())->isEnabled(), okEnabledAfter);
}

void TestApp::returnCaptionShowsCurrentFile()
{
    // The name is only set, no file is opened; the caption is built from the stored name.
    setCurrentFileName(QStringLiteral("/home/user/sms.txt"));
    QTest::mouseClick(control<SpeedButton>("SpeedButton8"), Qt::LeftButton);
    QTest::mouseClick(control<BitButton>("BitBtn4"), Qt::LeftButton);
    QCOMPARE(mainWindow()->windowTitle(), QStringLiteral("ZELvik /home/user/sms.txt"));
}

void TestApp::coveredSettingsViewTakesNoDialogKeys()
{
    // The settings view lies flagged under the editor view; Esc and Enter in
    // the text area must not reach its buttons.
    control<BitButton>("BitBtn3")->setEnabled(true);
    // "OK" has just been enabled, so a stray Enter would really press it. The spies count clicks
    // and catch one even if it changed nothing visible.
    QSignalSpy storno(control<BitButton>("BitBtn4"), &QPushButton::clicked);
    QSignalSpy ok(control<BitButton>("BitBtn3"), &QPushButton::clicked);
    QTest::keyClick(control<Memo>("Memo1"), Qt::Key_Escape);
    QTest::keyClick(control<Memo>("Memo1"), Qt::Key_Return);
    QTest::keyClick(control<SpinEdit>("SpinEdit1"), Qt::Key_Escape);
    QCOMPARE(storno.size(), 0);
    QCOMPARE(ok.size(), 0);
    // Any return from a view would have rewritten the caption to "ZELvik ", so the untouched start
    // caption shows that no switch took place.
    QCOMPARE(mainWindow()->windowTitle(), QStringLiteral("Zelvik"));
    QVERIFY(viewFlag(control<Panel>("pnlsetup")));
    // Return was sent to this text area as well, yet its text still reads as empty. A null QString
    // equals an empty one in this comparison.
    QCOMPARE(control<Memo>("Memo1")->text(), QString());
}

void TestApp::seenViewTakesDialogKeys()
{
    QTest::mouseClick(control<SpeedButton>("SpeedButton8"), Qt::LeftButton);
    control<BitButton>("BitBtn3")->setFocus();
    control<BitButton>("BitBtn3")->setEnabled(false);
    // Esc goes to a button that does not act on it itself, so the key has to travel up to the
    // handling of the view.
    QTest::keyClick(control<BitButton>("BitBtn4"), Qt::Key_Escape);
    QCOMPARE(seenView(), control<Panel>("Panel5"));
    QCOMPARE(mainWindow()->windowTitle(), QStringLiteral("ZELvik "));

    // The address book view: Esc presses "Storno", Enter an enabled "OK".
    QTest::mouseClick(control<SpeedButton>("SpeedButton3"), Qt::LeftButton);
    QCOMPARE(seenView(), control<Panel>("Panel6"));
    // The key is sent to the window and not to a button, so only the dialog key handling can
    // answer it.
    QTest::keyClick(mainWindow(), Qt::Key_Return);
    QCOMPARE(seenView(), control<Panel>("Panel6")); // "OK" is disabled
    control<BitButton>("BitBtn1")->setEnabled(true);
    // The spy is created after the first Return, so its count of 1 belongs to the second one
    // alone.
    QSignalSpy ok(control<BitButton>("BitBtn1"), &QPushButton::clicked);
    QTest::keyClick(mainWindow(), Qt::Key_Return);
    QCOMPARE(ok.size(), 1);
    QCOMPARE(seenView(), control<Panel>("Panel5"));
}

void TestApp::enterOnFocusedButtonPressesIt()
{
    QTest::mouseClick(control<SpeedButton>("SpeedButton8"), Qt::LeftButton);
    // Both buttons can be pressed now. Enter must go to the focused "Storno" and not to "OK",
    // which would otherwise answer it.
    control<BitButton>("BitBtn3")->setEnabled(true);
    QSignalSpy ok(control<BitButton>("BitBtn3"), &QPushButton::clicked);
    QSignalSpy storno(control<BitButton>("BitBtn4"), &QPushButton::clicked);
    control<BitButton>("BitBtn4")->setFocus();
    QTest::keyClick(control<BitButton>("BitBtn4"), Qt::Key_Return);
    QCOMPARE(storno.size(), 1);
    QCOMPARE(ok.size(), 0);
}

void TestApp::stayOnTopFollowsButton()
{
    // Without a settings file the button comes up and the window is not on
    // top.
    QVERIFY(!control<SpeedButton>("sbtop")->isChecked());
    QVERIFY(!isStayOnTop());
    // In Qt a change of window flags hides the window and may place it anew. The position is kept
    // here to prove that switching in either direction leaves the window shown where it was.
    const QPoint place = mainWindow()->pos();
    QTest::mouseClick(control<SpeedButton>("sbtop"), Qt::LeftButton);
    QVERIFY(control<SpeedButton>("sbtop")->isChecked());
    QVERIFY(isStayOnTop());
    QVERIFY(mainWindow()->isVisible());
    QCOMPARE(mainWindow()->pos(), place);
    QTest::mouseClick(control<SpeedButton>("sbtop"), Qt::LeftButton);
    QVERIFY(!control<SpeedButton>("sbtop")->isChecked());
    QVERIFY(!isStayOnTop());
    QCOMPARE(mainWindow()->pos(), place);
    QCOMPARE(mainWindow()->windowTitle(), QStringLiteral("Zelvik"));
}

void TestApp::exitButtonCloses()
{
    QTest::mouseClick(control<SpeedButton>("SBEND"), Qt::LeftButton);
    // Closing hides the window but does not delete it, so its widgets can still be inspected.
    QVERIFY(!mainWindow()->isVisible());
    // The close sequence flagged the settings view.
    QVERIFY(viewFlag(control<Panel>("pnlsetup")));
}

void TestApp::sessionEndRunsCloseSequence()
{
    // The session end comes while another view is open, so the close sequence has to cope without
    // a prior return to the editor.
    QTest::mouseClick(control<SpeedButton>("SpeedButton3"), Qt::LeftButton);
    QVERIFY(sessionEnding());
    QVERIFY(viewFlag(control<Panel>("pnlsetup")));
}

void TestApp::errorBoxOfFailingHandler()
{
    // The answer has to be arranged before the handler fails: a modal box blocks its caller until
    // someone presses a button.
    auto seen = answerBox(QStringLiteral("OK"));
    const bool ok =
        guarded(mainWindow(), [] { throw Error(QStringLiteral("Cannot open file x")); });
    // guarded() turns the exception into a message box and reports the failure by returning false,
    // so nothing reaches the event loop.
    QVERIFY(!ok);
    // The box ends the message with a full stop that the thrown text lacks.
    QCOMPARE(seen->text, QStringLiteral("Cannot open file x."));
    QCOMPARE(seen->caption, applicationTitle());
    QCOMPARE(seen->icon, QMessageBox::Critical);
}

void TestApp::infoViewUncoversAndCovers()
{
    QTest::mouseClick(control<SpeedButton>("sbtinfo"), Qt::LeftButton);
    // The editor view is not switched off but narrowed to a strip 3 pixels wide, so it stays
    // flagged beside the info view.
    QCOMPARE(control<Panel>("Panel5")->width(), 3);
    QCOMPARE(mainWindow()->windowTitle(), QStringLiteral("ZELvik - Info o programe a autorovi "));
    QVERIFY(viewFlag(control<Panel>("Panel4")));
    QVERIFY(viewFlag(control<Panel>("Panel5")));
    QVERIFY(!viewFlag(control<Panel>("pnlsetup")));
    QVERIFY(control<Panel>("Panel4")->isVisible());
    QTest::mouseClick(control<QPushButton>("btnOkinfo"), Qt::LeftButton);
    QCOMPARE(control<Panel>("Panel5")->width(), 417);
    QVERIFY(!viewFlag(control<Panel>("Panel4")));
    // The way back flags the settings panel again, which the reveal had cleared.
    QVERIFY(viewFlag(control<Panel>("pnlsetup")));
    QCOMPARE(mainWindow()->windowTitle(), QStringLiteral("ZELvik "));
}

ZELVIK_TEST(TestApp)
#include "tst_app.moc"
