// The keys of the speed buttons' functions: each does what a click on its
// button does, in the view where the button is in sight, and nothing where
// the click could not be made. The text area's own editing keys keep their
// work.

#include "program_fixture.h"

#include "toolkit/list_view.h"
#include "toolkit/memo.h"
#include "toolkit/shell.h"
#include "toolkit/speed_button.h"
#include "toolkit/string_grid.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>

namespace {

// Lines alternate between a name and its number, so this holds two entries, Jana and Peter. The
// "entry" step clicks row 1, counted from zero, which is Peter, and the delete row then expects
// "entries: Jana". Changing the order or the names breaks those expectations.
const QByteArray kAddressBook = "Jana\r\n0903\r\nPeter\r\n0905\r\n";
const QByteArray kSettings = "[formsetup]\r\n"
                             "check1=false\r\n"
                             "runbrowser=firefox\r\n"
                             "countwww=2\r\n"
                             "[www]\r\n"
                             "0=www.a.sk\r\n"
                             "1=www.b.sk\r\n"
                             "[lengthsms]\r\n"
                             "0=160\r\n"
                             "1=459\r\n";

// Answers every modal window as it comes up: a message box with the button
// of the given text, any other window by closing it. Records what came up.
class ModalRecorder {
public:
    // The text must equal the button's text in full, mnemonic ampersand included, as in "&No".
    // With an empty text, boxes fall through to reject().
    explicit ModalRecorder(const QString& boxButton)
        : boxButton_(boxButton)
    {
        // A zero interval fires on each turn of whatever event loop is running, including the
        // nested loop of a modal window. That is how a window gets its answer while the code that
        // opened it is still blocked inside the key press.
        timer_.setInterval(0);
        QObject::connect(&timer_, &QTimer::timeout, [this] { answer(); });
        timer_.start();
    }
    // Entries read "box: " plus the message, or "window: " plus object name and class name, such
    // as "window: openDialog QFileDialog". They stand in the order in which the windows came up.
    QStringList seen;

private:
    void answer()
    {
        QWidget* modal = QApplication::activeModalWidget();
        // The timer may tick again between the scheduling of an answer and the window's closing.
        // Without the comparison with answering_, the same window would be recorded and answered
        // twice.
        if (!modal || !modal->isVisible() || modal == answering_)
            return;
        answering_ = modal;
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            seen << QStringLiteral("box: ") + box->text();
            for (QAbstractButton* button : box->buttons())
                if (button->text() == boxButton_) {
                    // The click is posted rather than made here, so answer() returns to the event
                    // loop before the box closes. The button is the context object, so the call is
                    // dropped if the button is gone by then.
                    QTimer::singleShot(0, button, &QAbstractButton::click);
                    return;
                }
            // No button has the wanted text, so the box is dismissed. The test then goes on to
            // compare what was seen instead of hanging in the box's loop.
            QTimer::singleShot(0, box, &QDialog::reject);
            return;
        }
        seen << QStringLiteral("window: ") + modal->objectName() + u' ' +
                    QString::fromLatin1(modal->metaObject()->className());
        // Rejecting acts like Cancel, so a file dialog or page dialog leaves the program's state
        // as it was and the effect holds just the "window: " entry.
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            QTimer::singleShot(0, dialog, &QDialog::reject);
        else
            QTimer::singleShot(0, modal, &QWidget::close);
    }

    QString boxButton_;
    // A QPointer turns null when the window is destroyed, so a later window created at the same
    // address is not mistaken for the one already answered.
    QPointer<QWidget> answering_;
    QTimer timer_;
};

// Gives the name back if the view's flag is set and an empty string if not; snapshot() drops the
// empty ones before joining.
QString viewName(const char* name)
{
    return viewFlag(control<QWidget>(name)) ? QString::fromLatin1(name) : QString();
}

// What the user can see of the program and what it did outside it.
QMap<QString, QString> snapshot(const QStringList& launches)
{
    // QMap keeps its keys sorted, which fixes the order of the changes in the expected effects:
    // "caption" comes before "views", and "shown" before "text".
    QMap<QString, QString> state;
    state[QStringLiteral("shown")] =
        mainWindow()->isVisible() ? QStringLiteral("yes") : QStringLiteral("no");
    // With the window gone, "shown" is the single key left. The comparison walks the later
    // snapshot, so ending the program yields "shown: no" and no list of lost values.
    if (!mainWindow()->isVisible())
        return state;
    state[QStringLiteral("caption")] = mainWindow()->windowTitle();
    // The order here is the order in the expected strings: the info view over the editor reads
    // "Panel5 Panel4", the address book "Panel6 pnlsetup".
    QStringList views = {viewName("Panel5"), viewName("Panel6"), viewName("pnlsetup"),
                         viewName("Panel4")};
    views.removeAll(QString());
    state[QStringLiteral("views")] = views.join(u' ');
    state[QStringLiteral("onTop")] = isStayOnTop() ? QStringLiteral("yes") : QStringLiteral("no");
    state[QStringLiteral("clipboard")] = QGuiApplication::clipboard()->text();
    state[QStringLiteral("text")] = control<Memo>("Memo1")->text();
    // An entry with an empty name still adds its comma, so a newly added one turns "Jana,Peter"
    // into "Jana,Peter,".
    state[QStringLiteral("entries")] = programWindow()->addressBook()->names().join(u',');
    QStringList pages;
    const ListView* list = control<ListView>("ListView1");
    for (int i = 0; i < list->rowCount(); ++i)
        pages << list->text(i, 0);
    state[QStringLiteral("pages")] = pages.join(u',');
    state[QStringLiteral("launched")] = launches.join(u',');
    return state;
}

void typeInto(QWidget* field, const QString& text)
{
    // The click comes first to give the field the focus, as a user would. The shortcut test later
    // sends its key to whichever widget has the focus.
    QTest::mouseClick(field, Qt::LeftButton);
    QTest::keyClicks(field, text);
}

} // namespace

// Qt Test calls init() and cleanup() around each data row, so a row starts with a freshly started
// program and its own files. The main test runs a row's steps, takes a snapshot, presses the key
// while a ModalRecorder answers what comes up, takes a second snapshot and compares the difference
// with the expected effect. The other two tests guard the opposite side: no action claims an
// editing key, and the text area still reacts to those keys.
class TestKeys : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void keyDoesWhatItsButtonDoes_data();
    void keyDoesWhatItsButtonDoes();
    void noKeyTakesAnEditingKey();
    void editingKeysKeepTheirWork_data();
    void editingKeysKeepTheirWork();

private:
    void prepare(const QString& step);

    std::unique_ptr<ProgramFixture> fixture_;
    // Filled by the launcher set in init(), with the target and its arguments joined by spaces.
    QStringList launches_;
};

void TestKeys::init()
{
    // The files, the launcher and the clipboard are all set before start(), so the program finds
    // them in place from its first moment.
    fixture_ = std::make_unique<ProgramFixture>();
    fixture_->writeFile(QStringLiteral("adrbook.txt"), kAddressBook);
    fixture_->writeFile(QStringLiteral("zelvik.ini"), kSettings);
    launches_.clear();
    shell::setLauncherForTests([this](const shell::Launch& launch) {
        launches_ << (QStringList{launch.target} + launch.arguments).join(u' ');
        // Reports the launch as successful.
        return true;
    });
    // A known text that no row copies, so a copying key shows up as a change of the clipboard.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    fixture_->start();
}

void TestKeys::cleanup()
{
    // The program goes first, while the launcher that captures this object is still set; after
    // that the launcher is cleared so that it cannot outlive the test.
    fixture_.reset();
    shell::setLauncherForTests({});
}

// A step of the user's before the key, by mouse and typing.
void TestKeys::prepare(const QString& step)
{
    // A real mouse click, not a call of the button's slot, so a step goes through the same path as
    // the user's.
    const auto click = [](const char* button) {
        QTest::mouseClick(control<SpeedButton>(button), Qt::LeftButton);
    };
    if (step == u"text") {
        typeInto(control<Memo>("Memo1"), QStringLiteral("Ahoj"));
    } else if (step == u"number") {
        typeInto(control<QLineEdit>("Edit1"), QStringLiteral("0905"));
    } else if (step == u"page") {
        // The typing goes to the combo box's inner line edit, which is the widget that takes the
        // text.
        typeInto(control<QComboBox>("cborun")->lineEdit(), QStringLiteral("www.x.sk"));
    } else if (step == u"address book") {
        click("SpeedButton3");
    } else if (step == u"entry") {
        StringGrid* grid = control<StringGrid>("StringGrid1");
        // Item views receive their mouse events on the viewport, and visualRect() is in viewport
        // coordinates, so the click has to go there. Row 1 is Peter.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualRect(grid->model()->index(1, 0)).center());
    } else if (step == u"settings") {
        click("SpeedButton8");
    } else if (step == u"page row") {
        ListView* list = control<ListView>("ListView1");
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualRect(list->model()->index(1, 0)).center());
    } else if (step == u"info") {
        click("sbtinfo");
    } else {
        // A misspelt step fails the row instead of silently leaving the program unprepared.
        QFAIL(qPrintable("no step " + step));
    }
}

void TestKeys::keyDoesWhatItsButtonDoes_data()
{
    // Column names and types must match the QFETCH lines in the test function. Steps run in list
    // order before the first snapshot, so their own changes do not belong in the effect.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QKeySequence>("key");
    QTest::addColumn<QString>("boxButton");
    // What changed, as "what: now", and the modal windows that came up.
    QTest::addColumn<QStringList>("effect");

    const QString editorCaption = QStringLiteral("caption: ZELvik ");
    const QStringList editorShown = {QStringLiteral("views: Panel5"), editorCaption};

    // The editor view
    QTest::newRow("Ctrl+N: new message, after the save question")
        << QStringList{"text"} << QKeySequence("Ctrl+N") << "&No"
        << QStringList{"box: Uložit zmeny?", "text: "};
    // No message box is expected, so the button text is empty. The dialog is cancelled and nothing
    // else may change.
    QTest::newRow("Ctrl+O: the open dialog") << QStringList{} << QKeySequence("Ctrl+O") << ""
                                             << QStringList{"window: openDialog QFileDialog"};
    QTest::newRow("Ctrl+S: the save dialog") << QStringList{"text"} << QKeySequence("Ctrl+S") << ""
                                             << QStringList{"window: saveDialog QFileDialog"};
    // The settings file has no stay-on-top value: off.
    QTest::newRow("Ctrl+T: stay on top, from off to on")
        << QStringList{} << QKeySequence("Ctrl+T") << "" << QStringList{"onTop: yes"};
    QTest::newRow("Ctrl+Shift+N: the number copied")
        << QStringList{"number"} << QKeySequence("Ctrl+Shift+N") << ""
        << QStringList{"clipboard: 0905"};
    // An empty effect demands both that no modal window came up and that no value of the snapshot
    // changed.
    QTest::newRow("Ctrl+Shift+N: no number, disabled")
        << QStringList{} << QKeySequence("Ctrl+Shift+N") << "" << QStringList{};
    QTest::newRow("Ctrl+Shift+C: the message copied")
        << QStringList{"text"} << QKeySequence("Ctrl+Shift+C") << ""
        << QStringList{"clipboard: Ahoj"};
    QTest::newRow("Ctrl+Shift+C: no text, disabled")
        << QStringList{} << QKeySequence("Ctrl+Shift+C") << "" << QStringList{};
    QTest::newRow("Ctrl+Shift+Del: cleared after the question")
        << QStringList{"text"} << QKeySequence("Ctrl+Shift+Del") << "OK"
        << QStringList{"box: Vymazat vsetko ? ", "text: "};
    QTest::newRow("Ctrl+Shift+Del: no text, disabled")
        << QStringList{} << QKeySequence("Ctrl+Shift+Del") << "OK" << QStringList{};
    QTest::newRow("Ctrl+Shift+R: the split dialog")
        << QStringList{"text"} << QKeySequence("Ctrl+Shift+R") << ""
        << QStringList{"window: frmrozdel SplitDialog"};
    QTest::newRow("Ctrl+Shift+R: no text, disabled")
        << QStringList{} << QKeySequence("Ctrl+Shift+R") << "" << QStringList{};
    QTest::newRow("Ctrl+Q: the end")
        << QStringList{} << QKeySequence("Ctrl+Q") << "" << QStringList{"shown: no"};
    // The question's wording differs from the one after Ctrl+N. The texts are compared exactly,
    // down to the space at the end.
    QTest::newRow("Ctrl+Q: the end, after the save question")
        << QStringList{"text"} << QKeySequence("Ctrl+Q") << "&No"
        << QStringList{"box: Ulozit zmeny ? ", "shown: no"};
    // A comma normally separates the chords of a key sequence, but one at the very end of the
    // string is read as the comma key itself.
    QTest::newRow("Ctrl+,: the settings view")
        << QStringList{} << QKeySequence("Ctrl+,") << ""
        << QStringList{"caption: ZELvik - Nastavenia programu ", "views: pnlsetup"};
    QTest::newRow("F1: the info view")
        << QStringList{} << QKeySequence("F1") << ""
        << QStringList{"caption: ZELvik - Info o programe a autorovi ", "views: Panel5 Panel4"};
    QTest::newRow("Ctrl+B: the address book view")
        << QStringList{} << QKeySequence("Ctrl+B") << ""
        << QStringList{"caption: ZELvik - Adresár", "views: Panel6 pnlsetup"};
    QTest::newRow("Ctrl+G: the page in the browser")
        << QStringList{"page"} << QKeySequence("Ctrl+G") << ""
        << QStringList{"launched: firefox www.x.sk"};
    QTest::newRow("Ctrl+G: no page, disabled")
        << QStringList{} << QKeySequence("Ctrl+G") << "" << QStringList{};

    // The address book view: its own keys, and none of the editor view's.
    QTest::newRow("address book, Ctrl+N: an entry added")
        << QStringList{"address book"} << QKeySequence("Ctrl+N") << ""
        << QStringList{"entries: Jana,Peter,"};
    // Needs both steps: the first opens the view, the second clicks Peter, which enables the
    // deletion and puts the name into the question.
    QTest::newRow("address book, Ctrl+Shift+Del: the entry deleted")
        << QStringList{"address book", "entry"} << QKeySequence("Ctrl+Shift+Del") << "&Yes"
        << QStringList{"box: Vymazat polozku Peter z adresara ? ", "entries: Jana"};
    QTest::newRow("address book, Ctrl+Shift+Del: no entry clicked, disabled")
        << QStringList{"address book"} << QKeySequence("Ctrl+Shift+Del") << "&Yes" << QStringList{};
    QTest::newRow("address book, Ctrl+Shift+I: the contacts import's file dialog")
        << QStringList{"address book"} << QKeySequence("Ctrl+Shift+I") << ""
        << QStringList{"window: importContactsDialog QFileDialog"};
    // Unlike the deletion, this key works without the "entry" step.
    QTest::newRow("address book, Ctrl+Shift+P: the send dialog for the entry")
        << QStringList{"address book"} << QKeySequence("Ctrl+Shift+P") << ""
        << QStringList{"window: sendDialog SendDialog"};
    QTest::newRow("Ctrl+Shift+I: the address book's key, not here")
        << QStringList{} << QKeySequence("Ctrl+Shift+I") << "" << QStringList{};
    QTest::newRow("address book, Ctrl+O: the editor view's key, not here")
        << QStringList{"address book"} << QKeySequence("Ctrl+O") << "" << QStringList{};
    QTest::newRow("address book, Ctrl+T: the editor view's key, not here")
        << QStringList{"address book"} << QKeySequence("Ctrl+T") << "" << QStringList{};

    // The settings view
    QTest::newRow("settings, Ctrl+O: the browser's file dialog")
        << QStringList{"settings"} << QKeySequence("Ctrl+O") << ""
        << QStringList{"window: openDialog QFileDialog"};
    QTest::newRow("settings, Ctrl+N: the page dialog for a new page")
        << QStringList{"settings"} << QKeySequence("Ctrl+N") << ""
        << QStringList{"window: frmaddurl PageDialog"};
    // "page row" must follow "settings", since the list it clicks lies in the settings view.
    QTest::newRow("settings, Ctrl+E: the page dialog for the page clicked")
        << QStringList{"settings", "page row"} << QKeySequence("Ctrl+E") << ""
        << QStringList{"window: frmaddurl PageDialog"};
    QTest::newRow("settings, Ctrl+E: no page clicked, disabled")
        << QStringList{"settings"} << QKeySequence("Ctrl+E") << "" << QStringList{};
    QTest::newRow("settings, Ctrl+Shift+Del: the page deleted")
        << QStringList{"settings", "page row"} << QKeySequence("Ctrl+Shift+Del") << "&Yes"
        << QStringList{"box: Vymazat polozku ? ", "pages: www.a.sk"};
    QTest::newRow("settings, Ctrl+Q: the editor view's key, not here")
        << QStringList{"settings"} << QKeySequence("Ctrl+Q") << "" << QStringList{};

    // The info view covers the editor view's buttons, which no click reaches.
    QTest::newRow("info, Ctrl+O: not here")
        << QStringList{"info"} << QKeySequence("Ctrl+O") << "" << QStringList{};
    QTest::newRow("info, Ctrl+Q: not here")
        << QStringList{"info"} << QKeySequence("Ctrl+Q") << "" << QStringList{};
    QTest::newRow("info, Ctrl+,: not here")
        << QStringList{"info"} << QKeySequence("Ctrl+,") << "" << QStringList{};
}

void TestKeys::keyDoesWhatItsButtonDoes()
{
    QFETCH(QStringList, steps);
    QFETCH(QKeySequence, key);
    QFETCH(QString, boxButton);
    QFETCH(QStringList, effect);

    for (const QString& step : steps)
        prepare(step);
    // Taken after the steps, so just the key's own effect is measured.
    const QMap<QString, QString> before = snapshot(launches_);
    QStringList seen;
    {
        // The recorder lives for this block alone: it is running before the key is pressed and
        // gone before the second snapshot.
        ModalRecorder modals(boxButton);
        QWidget* focus = QApplication::focusWidget();
        // Without a focus widget in the main window there would be nothing to send the key to, and
        // a row with an empty effect could pass for the wrong reason.
        QVERIFY2(focus && focus->window() == mainWindow(), "the focus is in the window");
        QTest::keySequence(focus, key);
        // Read as soon as the key has been handled, so it holds the windows whose modal loop ran
        // inside that handling.
        seen = modals.seen;
    }
    const QMap<QString, QString> after = snapshot(launches_);
    QStringList changed = seen;
    // Windows come first, then the changed values in key order. Ctrl+Shift+Del on "Ahoj" gives
    // "box: Vymazat vsetko ? " and then "text: ".
    for (auto it = after.cbegin(); it != after.cend(); ++it)
        if (before.value(it.key()) != it.value())
            changed << it.key() + QStringLiteral(": ") + it.value();
    QCOMPARE(changed, effect);
}

void TestKeys::noKeyTakesAnEditingKey()
{
    // The keys the text area and the fields edit with, and the dialog keys.
    const QList<QKeySequence::StandardKey> editing = {QKeySequence::Copy,
                                                      QKeySequence::Cut,
                                                      QKeySequence::Paste,
                                                      QKeySequence::Undo,
                                                      QKeySequence::Redo,
                                                      QKeySequence::SelectAll,
                                                      QKeySequence::Deselect,
                                                      QKeySequence::Delete,
                                                      QKeySequence::Backspace,
                                                      QKeySequence::DeleteStartOfWord,
                                                      QKeySequence::DeleteEndOfWord,
                                                      QKeySequence::DeleteEndOfLine,
                                                      QKeySequence::DeleteCompleteLine,
                                                      QKeySequence::InsertParagraphSeparator,
                                                      QKeySequence::InsertLineSeparator,
                                                      QKeySequence::Cancel,
                                                      QKeySequence::MoveToStartOfLine,
                                                      QKeySequence::MoveToEndOfLine,
                                                      QKeySequence::MoveToStartOfDocument,
                                                      QKeySequence::MoveToEndOfDocument,
                                                      QKeySequence::MoveToNextWord,
                                                      QKeySequence::MoveToPreviousWord,
                                                      QKeySequence::SelectNextWord,
                                                      QKeySequence::SelectPreviousWord,
                                                      QKeySequence::SelectStartOfDocument,
                                                      QKeySequence::SelectEndOfDocument};
    QList<QKeySequence> taken;
    // One standard key can have several bindings, and they depend on the platform, so the list is
    // asked for at run time rather than written out.
    for (QKeySequence::StandardKey standard : editing)
        taken << QKeySequence::keyBindings(standard);
    // Added by hand: Ctrl+Return makes the text area's line break, as the last row of the editing
    // test shows, and Tab moves between fields.
    taken << QKeySequence(Qt::CTRL | Qt::Key_Return) << QKeySequence(Qt::Key_Tab);

    // The search is recursive, so actions owned by child widgets of the main window are checked
    // too, whichever view they belong to.
    const QList<QAction*> actions = mainWindow()->findChildren<QAction*>();
    // Clashes are gathered rather than failing at the first, so one run names them all with action
    // and key.
    QStringList clashes;
    for (const QAction* action : actions)
        for (const QKeySequence& key : action->shortcuts())
            if (taken.contains(key))
                clashes << action->objectName() + u' ' + key.toString();
    QVERIFY2(clashes.isEmpty(), qPrintable(clashes.join(u'\n')));
}

void TestKeys::editingKeysKeepTheirWork_data()
{
    // One QKeySequence holds up to four chords, so "Ctrl+A, Ctrl+C" is two presses in a row. The
    // other columns give the text and the clipboard afterwards; a clipboard of "X" means the keys
    // left it alone.
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("clipboard");

    // Typed "ab cd" with the cursor after it; the clipboard holds "X".
    QTest::newRow("Ctrl+A, Ctrl+C") << QKeySequence("Ctrl+A, Ctrl+C") << "ab cd"
                                    << "ab cd";
    QTest::newRow("Ctrl+A, Ctrl+Ins") << QKeySequence("Ctrl+A, Ctrl+Ins") << "ab cd"
                                      << "ab cd";
    QTest::newRow("Ctrl+A, Ctrl+X") << QKeySequence("Ctrl+A, Ctrl+X") << ""
                                    << "ab cd";
    // Shift+Left selects the "d" before the cursor and Shift+Del cuts it, so the text loses one
    // letter and the clipboard gains it.
    QTest::newRow("Shift+Left, Shift+Del") << QKeySequence("Shift+Left, Shift+Del") << "ab c"
                                           << "d";
    QTest::newRow("Ctrl+V") << QKeySequence("Ctrl+V") << "ab cdX"
                            << "X";
    QTest::newRow("Shift+Ins") << QKeySequence("Shift+Ins") << "ab cdX"
                               << "X";
    // The typed letters are undone as one step, back to the empty text.
    QTest::newRow("Ctrl+Z") << QKeySequence("Ctrl+Z") << ""
                            << "X";
    QTest::newRow("Ctrl+Z, Ctrl+Y") << QKeySequence("Ctrl+Z, Ctrl+Y") << "ab cd"
                                    << "X";
    QTest::newRow("Ctrl+Z, Ctrl+Shift+Z") << QKeySequence("Ctrl+Z, Ctrl+Shift+Z") << "ab cd"
                                          << "X";
    // The E shows where the cursor landed: at the start it gives "eab cd". Without Shift it types
    // a small letter.
    QTest::newRow("Home") << QKeySequence("Home, E") << "eab cd"
                          << "X";
    QTest::newRow("Ctrl+Home, End") << QKeySequence("Ctrl+Home, End, E") << "ab cde"
                                    << "X";
    QTest::newRow("Ctrl+Backspace") << QKeySequence("Ctrl+Backspace") << "ab "
                                    << "X";
    // Ctrl+Left puts the cursor before "cd" and Ctrl+Del removes the word after it, leaving "ab "
    // with its space.
    QTest::newRow("Ctrl+Left, Ctrl+Del") << QKeySequence("Ctrl+Left, Ctrl+Del") << "ab "
                                         << "X";
    QTest::newRow("Enter: no line break") << QKeySequence("Return") << "ab cd"
                                          << "X";
    QTest::newRow("Esc") << QKeySequence("Esc") << "ab cd"
                         << "X";
    // Memo's text() gives a line break as "\r\n".
    QTest::newRow("Ctrl+Enter: a line break") << QKeySequence("Ctrl+Return") << "ab cd\r\n"
                                              << "X";
}

void TestKeys::editingKeysKeepTheirWork()
{
    QFETCH(QKeySequence, keys);
    QFETCH(QString, text);
    QFETCH(QString, clipboard);

    Memo* memo = control<Memo>("Memo1");
    typeInto(memo, QStringLiteral("ab cd"));
    // Set after the typing and in place of the text from init(), so paste has a known letter to
    // insert.
    QGuiApplication::clipboard()->setText(QStringLiteral("X"));
    // No box is expected here. The recorder is present so that a window opened by mistake is
    // dismissed and reported by the next check instead of blocking the test.
    ModalRecorder modals{QString()};
    QTest::keySequence(memo, keys);
    QCOMPARE(modals.seen, QStringList());
    QCOMPARE(memo->text(), text);
    QCOMPARE(QGuiApplication::clipboard()->text(), clipboard);
    // The keys, Esc and Return among them, must not move the focus out of the text area.
    QVERIFY(memo->hasFocus());
}

ZELVIK_TEST(TestKeys)
#include "tst_keys.moc"
