// New, Open, Save and Save as through the real buttons, file dialogs and
// Question boxes; the modified flag and the save question at close.

#include "modal_answers.h"

#include "editor/message_format.h"
#include "toolkit/memo.h"
#include "toolkit/speed_button.h"
#include "toolkit/spin_edit.h"
#include "toolkit/status_bar.h"

using messageformat::SaveFault;

// Runs the file commands of a started program by pressing its buttons and checks the files, text,
// caption, file name and modified flag that result. A test first puts its files in the fixture's
// folder, then queues the answers for the modal windows in the order the windows will come, and
// only then clicks, because the windows open during the click. The records handed back by the
// queue are read after it. Before and after each test the program and the queue are built and torn
// down, and a window that was not expected, or never came, fails the test.
class TestMessageFiles : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void fileDialogsAsLaidOut();
    void newCommand_data();
    void newCommand();
    void openCommand_data();
    void openCommand();
    void openedBytes_data();
    void openedBytes();
    void openEmptyFileShowsEmptyText();
    void openLongerThanLimitShowsItWhole();
    void openFailureKeepsText_data();
    void openFailureKeepsText();
    void everyByteSurvivesOpenAndSave();
    void saveAsAddsExtensionAndSetsCaption();
    void saveAsAsksBeforeReplacing();
    void hiddenSave();
    void saveFailureKeepsState_data();
    void saveFailureKeepsState();
    void clickMarksTextModified();
    void closeQuestion_data();
    void closeQuestion();

private:
    QString path(const QString& name) const { return fixture->path(name); }
    QByteArray bytesOf(const QString& name) const { return fixture->readFile(name); }
    // Opens a file without the dialog: text, name and caption as after Open.
    void openQuietly(const QString& name, const QByteArray& bytes)
    {
        // The bytes have to be on disk before openMessageFile reads them, so a second call with
        // the same name also replaces the former content.
        fixture->writeFile(name, bytes);
        openMessageFile(path(name));
    }
    // Typed at the end of the text.
    static void type(const QString& text)
    {
        // Ctrl+End comes first because opening a file or an earlier step may leave the caret
        // elsewhere, and the expected texts count on appending: "old" and "abc" must give
        // "oldabc".
        QTest::keyClick(control<Memo>("Memo1"), Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(control<Memo>("Memo1"), text);
    }
    // Sends mouse events to the button, as a user would. The hidden sbsave cannot be reached this
    // way and is pressed with its own click() instead.
    static void click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
    // Panel 0 shows the typed count, panel 1 the remaining room and panel 2 the selected count.
    static QString panel(int index) { return control<StatusBar>("StatusBar1")->panelText(index); }
    // Answers with the state of sbcopy for all three buttons. A disagreement is reported as a
    // warning because QVERIFY returns without a value and cannot be used in a function that
    // returns bool.
    static bool textButtonsEnabled()
    {
        const bool copy = control<SpeedButton>("sbcopy")->isEnabled();
        if (control<SpeedButton>("SpeedButton2")->isEnabled() != copy ||
            control<SpeedButton>("sbtnrozdel")->isEnabled() != copy)
            qWarning("the three text buttons disagree");
        return copy;
    }
    // The counters and the text buttons show the text as it is.
    static void verifyShowsText(const QString& text)
    {
        QCOMPARE(control<Memo>("Memo1")->text(), text);
        QCOMPARE(panel(0), QStringLiteral("Vlozene :  ") + QString::number(text.size()));
        QCOMPARE(panel(2), QStringLiteral("Vyznačené :0"));
        QCOMPARE(textButtonsEnabled(), !text.isEmpty());
    }

    // Members are destroyed in reverse order, so the modal answers go before the program they
    // serve, the same order that cleanup() uses.
    std::unique_ptr<ProgramFixture> fixture;
    std::unique_ptr<ModalAnswers> modals;
};

// Qt Test calls this before every test function and again for every data row, so a row starts with
// no current file, an unmodified text and its own answer queue.
void TestMessageFiles::init()
{
    fixture = std::make_unique<ProgramFixture>();
    fixture->start();
    modals = std::make_unique<ModalAnswers>();
}

void TestMessageFiles::cleanup()
{
    // The results are copied out before the queue is destroyed, and checked only at the end: a
    // failing QVERIFY2 returns at once and would skip the teardown below it.
    const QStringList unexpected = modals->unexpected;
    const bool allAnswered = modals->allAnswered();
    modals.reset();
    fixture.reset();
    // The fault is set through a free function and outlives the fixture, so without this reset a
    // failing save would carry over into the next test.
    messageformat::setSaveFaultForTests(SaveFault::None);
    QVERIFY2(unexpected.isEmpty(), qPrintable("unexpected: " + unexpected.join(u"; ")));
    QVERIFY2(allAnswered, "an expected modal window never came");
}

void TestMessageFiles::fileDialogsAsLaidOut()
{
    // An empty path cancels the dialog. The returned record is filled while the dialog is up, so
    // it means nothing before the click.
    auto open = modals->expectFileDialog({});
    click(control<SpeedButton>("sbopen"));
    QCOMPARE(open->acceptMode, QFileDialog::AcceptOpen);
    QCOMPARE(open->nameFilters.size(), 2);
    QVERIFY(open->nameFilters[0].startsWith(u"textove subory (txt) (*.txt)"));
    // "*.*" stands for every file, names without a dot too.
    QVERIFY(open->nameFilters[1].startsWith(u"vsetky(*.*) (*)"));
    QVERIFY(open->nameFilters[0].startsWith(open->selectedNameFilter));
    QCOMPARE(open->defaultSuffix, QString());
    QCOMPARE(open->fileNameField, QString());

    // The open dialog starts with the name last chosen in it.
    fixture->writeFile("a.txt", "a");
    // This time the dialog is accepted, which makes a.txt both the current file and the name the
    // next dialogs should offer.
    modals->expectFileDialog(path("a.txt"));
    click(control<SpeedButton>("sbopen"));
    auto again = modals->expectFileDialog({});
    click(control<SpeedButton>("sbopen"));
    QCOMPARE(again->fileNameField, QStringLiteral("a.txt"));
    // Comparing QDir objects instead of strings keeps a trailing slash from mattering.
    QCOMPARE(QDir(again->directory), QDir(fixture->path({})));

    auto save = modals->expectFileDialog({});
    click(control<SpeedButton>("sbsaveas"));
    QCOMPARE(save->acceptMode, QFileDialog::AcceptSave);
    QCOMPARE(save->nameFilters, QStringList{"textove subory(txt) (*.txt)"});
    QCOMPARE(save->defaultSuffix, QStringLiteral("txt"));
    QVERIFY(save->confirmsOverwrite);
    // Filled with the current file's name.
    QCOMPARE(save->fileNameField, QStringLiteral("a.txt"));
    // Two dialogs were cancelled since a.txt was opened, and neither may have touched the caption.
    QCOMPARE(mainWindow()->windowTitle(), QStringLiteral("Zelvik - ") + path("a.txt"));
}

// Answers of a Question box: a button's text, or a key.
static void expectAnswer(ModalAnswers& modals, const QString& answer,
                         std::shared_ptr<SeenBox>& seen)
{
    // An empty answer queues nothing and leaves seen null, which callers read as "no question
    // expected". For a key only the text of the box is recorded, so callers skip the caption, icon
    // and button checks when the answer starts with '<'.
    if (answer.startsWith(u'<')) {
        seen = std::make_shared<SeenBox>();
        // Anything in angle brackets other than <Esc> is pressed as Return, which triggers the
        // default button of the box.
        const Qt::Key key = answer == u"<Esc>" ? Qt::Key_Escape : Qt::Key_Return;
        // The lambda holds its own copy of the shared pointer, so the record lives until the box
        // appears, whatever the caller does with its copy.
        modals.expect([seen, key](QWidget* modal) {
            seen->text = qobject_cast<QMessageBox*>(modal)->text();
            QTest::keyClick(modal, key);
        });
    } else if (!answer.isEmpty()) {
        seen = modals.expectBox(answer);
    }
}

void TestMessageFiles::newCommand_data()
{
    QTest::addColumn<bool>("hasFile");
    QTest::addColumn<bool>("modified");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("saveAs");  // "-": no save dialog; "": cancelled
    QTest::addColumn<QString>("written"); // the file that holds the text afterwards
    QTest::addColumn<bool>("emptied");
    auto row = [](const char* name, bool hasFile, bool modified, const char* answer,
                  const char* saveAs, const char* written, bool emptied) {
        QTest::newRow(name) << hasFile << modified << answer << saveAs << written << emptied;
    };
    row("unmodified", false, false, "", "-", "", true);
    row("unmodified file", true, false, "", "-", "", true);
    row("No", true, true, "&No", "-", "", true);
    row("Cancel", false, true, "Cancel", "-", "", false);
    row("Esc", true, true, "<Esc>", "-", "", false);
    // Enter has to act as Yes: the text goes to cur.txt with no dialog, since there is a current
    // file.
    row("Enter saves", true, true, "<Enter>", "-", "cur.txt", true);
    row("Yes, saved through the dialog", false, true, "&Yes", "new.txt", "new.txt", true);
    // Cancelling the save dialog cancels the whole command, so the text is kept and still counts
    // as modified.
    row("Yes, dialog cancelled", false, true, "&Yes", "", "", false);
    row("Yes, saved to the current file", true, true, "&Yes", "-", "cur.txt", true);
}

void TestMessageFiles::newCommand()
{
    QFETCH(bool, hasFile);
    QFETCH(bool, modified);
    QFETCH(QString, answer);
    QFETCH(QString, saveAs);
    QFETCH(QString, written);
    QFETCH(bool, emptied);
    // Written in every row, even when it is not opened, so that a save into the wrong file shows
    // up as a change to "old".
    fixture->writeFile("cur.txt", "old");
    if (hasFile)
        openMessageFile(path("cur.txt"));
    if (modified)
        type("abc");
    // Taken before the click, as the rows that cancel must find exactly this state again. With a
    // file and typing the text is "oldabc", without a file "abc".
    const QString text = control<Memo>("Memo1")->text();
    const QString caption = mainWindow()->windowTitle();
    const QString fileName = currentFileName();

    std::shared_ptr<SeenBox> seen;
    // The save question is queued before the save dialog because the program asks first and needs
    // a name only after Yes.
    expectAnswer(*modals, answer, seen);
    if (saveAs != u"-")
        modals->expectFileDialog(saveAs, path({}));
    click(control<SpeedButton>("sbnovy"));

    if (seen) {
        QCOMPARE(seen->text, QStringLiteral("Uložit zmeny?"));
        if (!answer.startsWith(u'<')) {
            QCOMPARE(seen->caption, QStringLiteral("Confirm"));
            QCOMPARE(seen->icon, QMessageBox::Question);
            // The order of buttons in a message box depends on the platform's style, so the list
            // is sorted before it is compared.
            seen->buttons.sort();
            QCOMPARE(seen->buttons, (QStringList{"&No", "&Yes", "Cancel"}));
        }
    }
    // The folder listing proves that no stray file was created. When the text went to cur.txt the
    // name would stand twice, hence removeDuplicates(); for new.txt the list is already in the
    // name order that entryList() gives.
    QStringList files = {"cur.txt"};
    if (!written.isEmpty()) {
        QCOMPARE(bytesOf(written), text.toLatin1());
        files = QStringList{"cur.txt", written};
        files.removeDuplicates();
    }
    QCOMPARE(QDir(path({})).entryList(QDir::Files), files);
    // Unless the text was saved into it, cur.txt must still hold its first content, also after No.
    if (written != u"cur.txt")
        QCOMPARE(bytesOf("cur.txt"), QByteArray("old"));

    // A finished New forgets the current file as well as the text, so the caption falls back to
    // the bare program name.
    if (emptied) {
        verifyShowsText(QString());
        QVERIFY(!textModified());
        QCOMPARE(currentFileName(), QString());
        QCOMPARE(mainWindow()->windowTitle(), QStringLiteral("Zelvik"));
    } else {
        QCOMPARE(control<Memo>("Memo1")->text(), text);
        QVERIFY(textModified());
        QCOMPARE(currentFileName(), fileName);
        QCOMPARE(mainWindow()->windowTitle(), caption);
    }
}

void TestMessageFiles::openCommand_data()
{
    QTest::addColumn<bool>("modified");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("saveAs"); // "-": no save dialog; "": cancelled
    QTest::addColumn<QString>("open");   // "-": no open dialog; "": cancelled
    QTest::newRow("unmodified") << false << ""
                                << "-"
                                << "msg.txt";
    QTest::newRow("open dialog cancelled") << false << ""
                                           << "-"
                                           << "";
    QTest::newRow("No") << true << "&No"
                        << "-"
                        << "msg.txt";
    // Answering No does not drop the text by itself. With the open dialog cancelled afterwards,
    // the text stays and is still modified.
    QTest::newRow("No, open dialog cancelled") << true << "&No"
                                               << "-"
                                               << "";
    // Cancel at the question ends the command, so an open dialog would count as an unexpected
    // window.
    QTest::newRow("Cancel") << true << "Cancel"
                            << "-"
                            << "-";
    // Two dialogs follow each other here: the typed text is saved to saved.txt, then msg.txt
    // replaces it in the memo.
    QTest::newRow("Yes, saved") << true << "&Yes"
                                << "saved.txt"
                                << "msg.txt";
    QTest::newRow("Yes, save dialog cancelled") << true << "&Yes"
                                                << ""
                                                << "-";
}

void TestMessageFiles::openCommand()
{
    QFETCH(bool, modified);
    QFETCH(QString, answer);
    QFETCH(QString, saveAs);
    QFETCH(QString, open);
    fixture->writeFile("msg.txt", "hello\nworld");
    if (modified)
        type("typed");
    const QString text = control<Memo>("Memo1")->text();

    // Question, save dialog and open dialog are queued in the order the command shows them. Each
    // is left out when the row says that it will not come.
    std::shared_ptr<SeenBox> seen;
    expectAnswer(*modals, answer, seen);
    if (saveAs != u"-")
        modals->expectFileDialog(saveAs, path({}));
    std::shared_ptr<SeenFileDialog> openDialog;
    if (open != u"-")
        openDialog = modals->expectFileDialog(open.isEmpty() ? open : path(open));
    click(control<SpeedButton>("sbopen"));

    if (seen)
        QCOMPARE(seen->text, QStringLiteral("Uložit zmeny?"));
    if (!saveAs.isEmpty() && saveAs != u"-")
        QCOMPARE(bytesOf(saveAs), QByteArray("typed"));
    // Nothing was opened, either because the dialog was cancelled or because it never came, so the
    // text and the modified flag must be as they were before the click.
    if (open.isEmpty() || open == u"-") {
        QCOMPARE(control<Memo>("Memo1")->text(), text);
        QCOMPARE(textModified(), modified);
        QCOMPARE(mainWindow()->windowTitle(), saveAs.isEmpty() || saveAs == u"-"
                                                  ? QStringLiteral("Zelvik")
                                                  : QStringLiteral("Zelvik - ") + path(saveAs));
        return;
    }
    // The file has a bare LF, the memo holds CR LF: 11 bytes on disk become 12 characters, and
    // panel 0 counts 12.
    verifyShowsText(QStringLiteral("hello\r\nworld"));
    QVERIFY(!textModified());
    QVERIFY(!control<SpeedButton>("sbsave")->isEnabled());
    QCOMPARE(currentFileName(), path(open));
    QCOMPARE(mainWindow()->windowTitle(), QStringLiteral("Zelvik - ") + path(open));
}

// Each row gives the bytes on disk, the text shown for them and the bytes a later Save as writes.
// The last two differ from the first where line breaks are normalised or the text is cut.
void TestMessageFiles::openedBytes_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("savedBack");
    QTest::newRow("CR LF kept, no break added") << QByteArray("abc\r\n") << "abc\r\n"
                                                << QByteArray("abc\r\n");
    QTest::newRow("no final break") << QByteArray("abc") << "abc" << QByteArray("abc");
    // Every bare LF becomes CR LF, so 6 bytes are shown as 8 characters and saved as 8 bytes.
    QTest::newRow("LF lines") << QByteArray("ab\ncd\n") << "ab\r\ncd\r\n"
                              << QByteArray("ab\r\ncd\r\n");
    QTest::newRow("CR lines") << QByteArray("ab\rcd") << "ab\r\ncd" << QByteArray("ab\r\ncd");
    // The length 5 is given explicitly because QByteArray would otherwise stop at the NUL itself
    // and the row would test nothing. Only the 2 bytes before the NUL are shown and saved.
    QTest::newRow("NUL ends the text") << QByteArray("ab\0cd", 5) << "ab" << QByteArray("ab");
    // One byte stands for one letter, so five bytes give five characters and come back unchanged.
    QTest::newRow("Slovak letters")
        << QByteArray("\xd8\x9d\xe1\x9e\xe8") << "Řťážč" << QByteArray("\xd8\x9d\xe1\x9e\xe8");
}

void TestMessageFiles::openedBytes()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, text);
    QFETCH(QByteArray, savedBack);
    fixture->writeFile("in.txt", file);
    modals->expectFileDialog(path("in.txt"));
    click(control<SpeedButton>("sbopen"));
    verifyShowsText(text);
    QTest::qWait(0); // let the dialog go
    // The name is given without an extension; the dialog's default suffix makes it out.txt, which
    // is read below.
    modals->expectFileDialog(QStringLiteral("out"), path({}));
    click(control<SpeedButton>("sbsaveas"));
    QCOMPARE(bytesOf("out.txt"), savedBack);
}

void TestMessageFiles::openEmptyFileShowsEmptyText()
{
    openQuietly("full.txt", "former text");
    type("!");
    // The 11 characters of the file and the typed one. A full memo and a count above zero are
    // needed first, to show that opening an empty file clears both.
    QCOMPARE(panel(0), QStringLiteral("Vlozene :  12"));
    fixture->writeFile("empty.txt", {});
    modals->expectBox("&No");
    modals->expectFileDialog(path("empty.txt"));
    click(control<SpeedButton>("sbopen"));
    verifyShowsText(QString());
    QVERIFY(!textModified());
    QCOMPARE(mainWindow()->windowTitle(), QStringLiteral("Zelvik - ") + path("empty.txt"));
}

void TestMessageFiles::openLongerThanLimitShowsItWhole()
{
    // The limit is set below the file's 200 characters before opening, so the load itself has to
    // ignore it.
    control<SpinEdit>("SpinEdit1")->setValue(160);
    modals->expectFileDialog(path("long.txt"));
    fixture->writeFile("long.txt", QByteArray(200, 'x'));
    click(control<SpeedButton>("sbopen"));
    QCOMPARE(control<Memo>("Memo1")->length(), 200);
    QCOMPARE(panel(0), QStringLiteral("Vlozene :  200"));
    // 160 less 200 is negative, and the panel shows that as 0 after two spaces.
    QCOMPARE(panel(1), QStringLiteral("Ostava :  0"));
    // The limit still holds for typing.
    type("y");
    QCOMPARE(control<Memo>("Memo1")->length(), 200);
}

void TestMessageFiles::openFailureKeepsText_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("file"); // written when not empty
    QTest::addColumn<QString>("message"); // empty: "Cannot open file " and the path
    QTest::newRow("missing file") << "missing.txt" << QByteArray() << "";
    // One byte over the capacity is the smallest file that has to be refused.
    QTest::newRow("over the capacity")
        << "huge.txt" << QByteArray(Memo::kCapacity + 1, 'x') << "Text exceeds memo capacity.";
}

void TestMessageFiles::openFailureKeepsText()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, file);
    QFETCH(QString, message);
    // The row for the missing file has no bytes, so nothing is written and the path stays free.
    if (!file.isEmpty())
        fixture->writeFile(name, file);
    openQuietly("cur.txt", "kept");
    type("!");
    const QString caption = mainWindow()->windowTitle();

    // No gives leave to drop the text, but the open then fails. The text must survive even so,
    // still modified and with saving enabled, because nothing has replaced it.
    modals->expectBox("&No");
    modals->expectFileDialog(path(name));
    // The error box comes last, after the dialog has handed over the name.
    auto error = modals->expectBox("OK");
    click(control<SpeedButton>("sbopen"));

    QCOMPARE(error->text, message.isEmpty() ? "Cannot open file " + path(name) + u'.' : message);
    QCOMPARE(error->icon, QMessageBox::Critical);
    verifyShowsText(QStringLiteral("kept!"));
    QVERIFY(textModified());
    QVERIFY(control<SpeedButton>("sbsave")->isEnabled());
    QCOMPARE(currentFileName(), path("cur.txt"));
    QCOMPARE(mainWindow()->windowTitle(), caption);
}

void TestMessageFiles::everyByteSurvivesOpenAndSave()
{
    QByteArray bytes;
    // Values 1 to 255 without CR and LF give 253 bytes. NUL is left out because it ends the text,
    // and lone CR or LF because opening turns them into CR LF. The counter is an int, as an 8-bit
    // one could never reach 256.
    for (int value = 1; value < 256; ++value)
        if (value != '\r' && value != '\n')
            bytes += char(value);
    // The line break goes in as the pair that is kept as it is, which brings the total to 258
    // bytes and as many characters in the memo.
    bytes += "\r\nend";
    fixture->writeFile("all.txt", bytes);
    modals->expectFileDialog(path("all.txt"));
    click(control<SpeedButton>("sbopen"));
    QCOMPARE(control<Memo>("Memo1")->length(), bytes.size());
    QTest::qWait(0);
    modals->expectFileDialog(path("back.txt"));
    click(control<SpeedButton>("sbsaveas"));

    const QByteArray back = bytesOf("back.txt");
    QStringList changed;
    // Stops at the shorter of the two, so a cut file is not read past its end. The sizes are
    // compared last, so that changed bytes are named first.
    for (qsizetype i = 0; i < qMin(bytes.size(), back.size()); ++i)
        if (bytes[i] != back[i])
            changed << QStringLiteral("0x%1").arg(uchar(bytes[i]), 2, 16, QChar(u'0'));
    QVERIFY2(changed.isEmpty(), qPrintable("changed bytes: " + changed.join(u' ')));
    QCOMPARE(back.size(), bytes.size());
}

void TestMessageFiles::saveAsAddsExtensionAndSetsCaption()
{
    type("ab");
    // The line break is entered with Ctrl+Return, and the saved file must hold it as CR LF between
    // "ab" and "cd".
    QTest::keyClick(control<Memo>("Memo1"), Qt::Key_Return, Qt::ControlModifier);
    type("cd");
    QVERIFY(control<SpeedButton>("sbsave")->isEnabled());
    auto seen = modals->expectFileDialog(QStringLiteral("abc"), path({}));
    click(control<SpeedButton>("sbsaveas"));
    QCOMPARE(seen->fileNameField, QString()); // no current file yet
    QCOMPARE(bytesOf("abc.txt"), QByteArray("ab\r\ncd"));
    QCOMPARE(currentFileName(), path("abc.txt"));
    QCOMPARE(mainWindow()->windowTitle(), QStringLiteral("Zelvik - ") + path("abc.txt"));
    QVERIFY(!textModified());
    QVERIFY(!control<SpeedButton>("sbsave")->isEnabled());
}

void TestMessageFiles::saveAsAsksBeforeReplacing()
{
    fixture->writeFile("there.txt", "former");
    type("new");
    modals->expectFileDialog(path("there.txt"));
    // Refusing to replace the file does not end the save dialog but leads back to it, which is why
    // a second dialog answer is queued after this one.
    auto replace = modals->expectBox("&No");
    modals->expectFileDialog({}, {}, true); // back in the dialog: cancel it
    click(control<SpeedButton>("sbsaveas"));
    QVERIFY(replace->text.contains(u"there.txt"));
    QCOMPARE(bytesOf("there.txt"), QByteArray("former"));
    // The save was given up, so the text stays modified and the refused name must not reach the
    // caption.
    QVERIFY(textModified());
    QCOMPARE(mainWindow()->windowTitle(), QStringLiteral("Zelvik"));

    modals->expectFileDialog(path("there.txt"));
    modals->expectBox("&Yes");
    click(control<SpeedButton>("sbsaveas"));
    // The shorter text replaces the file completely: 3 bytes remain, with nothing left over from
    // "former".
    QCOMPARE(bytesOf("there.txt"), QByteArray("new"));
    QVERIFY(!textModified());
}

void TestMessageFiles::hiddenSave()
{
    // With no current file the hidden save asks for a name.
    type("one");
    modals->expectFileDialog(QStringLiteral("first"), path({}));
    // QAbstractButton::click() works on a hidden button but does nothing on a disabled one, so
    // typing must have enabled it first.
    control<SpeedButton>("sbsave")->click();
    QCOMPARE(bytesOf("first.txt"), QByteArray("one"));

    // With one it writes there without a dialog; the caption stays.
    type(" two");
    QVERIFY(control<SpeedButton>("sbsave")->isEnabled());
    const QString caption = mainWindow()->windowTitle();
    control<SpeedButton>("sbsave")->click();
    QCOMPARE(bytesOf("first.txt"), QByteArray("one two"));
    QVERIFY(!textModified());
    QVERIFY(!control<SpeedButton>("sbsave")->isEnabled());
    QCOMPARE(mainWindow()->windowTitle(), caption);
    // The second save must have reused first.txt instead of creating another file.
    QCOMPARE(QDir(path({})).entryList(QDir::Files), QStringList{"first.txt"});
}

void TestMessageFiles::saveFailureKeepsState_data()
{
    QTest::addColumn<QString>("how"); // "save as" or "save"
    QTest::addColumn<QString>("name");
    QTest::addColumn<SaveFault>("fault");
    QTest::addColumn<QString>("message"); // empty: "Cannot create file " and the path
    // This failure is real, since the folder does not exist, so it needs no injected fault.
    QTest::newRow("missing folder") << "save as"
                                    << "nowhere/x.txt" << SaveFault::None << "";
    QTest::newRow("read-only, save as") << "save as"
                                        << "cur.txt" << SaveFault::CannotCreate << "";
    QTest::newRow("disk full, save as")
        << "save as"
        << "cur.txt" << SaveFault::WriteFails << "Stream write error.";
    QTest::newRow("read-only, save") << "save"
                                     << "cur.txt" << SaveFault::CannotCreate << "";
    QTest::newRow("disk full, save") << "save"
                                     << "cur.txt" << SaveFault::WriteFails << "Stream write error.";
}

void TestMessageFiles::saveFailureKeepsState()
{
    QFETCH(QString, how);
    QFETCH(QString, name);
    QFETCH(SaveFault, fault);
    QFETCH(QString, message);
    fixture->writeFile("other.txt", "other");
    openQuietly("other.txt", "other");
    // For "save as" the current file is other.txt and the target another one, so a name taken over
    // too early would show. For "save" the target itself is opened as the current file.
    fixture->writeFile("cur.txt", "former");
    if (how == u"save")
        openQuietly("cur.txt", "former");
    type(QString(3000, u'x'));
    const QString caption = mainWindow()->windowTitle();
    const QString fileName = currentFileName();

    // Set only after the files are prepared and opened, so that the fault meets nothing but the
    // save under test.
    messageformat::setSaveFaultForTests(fault);
    if (how == u"save as") {
        modals->expectFileDialog(path(name));
        if (QFileInfo::exists(path(name)))
            modals->expectBox("&Yes");
    }
    auto error = modals->expectBox("OK");
    if (how == u"save")
        control<SpeedButton>("sbsave")->click(); // hidden: only ever clicked from code
    else
        click(control<SpeedButton>("sbsaveas"));

    QCOMPARE(error->text, message.isEmpty() ? "Cannot create file " + path(name) + u'.' : message);
    // Holds for the write error too: a save that breaks off midway must leave the former content,
    // not an empty or partial file.
    QCOMPARE(bytesOf("cur.txt"), QByteArray("former"));
    QVERIFY(textModified());
    QVERIFY(control<SpeedButton>("sbsave")->isEnabled());
    // 3000 typed characters follow "former" with 6 or "other" with 5, so the text must be complete
    // after the failure.
    QCOMPARE(control<Memo>("Memo1")->length(), (how == u"save" ? 6 : 5) + 3000);
    // The name stays the one the caption shows, so a later Save cannot write
    // to another file unseen.
    QCOMPARE(currentFileName(), fileName);
    QCOMPARE(mainWindow()->windowTitle(), caption);
}

void TestMessageFiles::clickMarksTextModified()
{
    openQuietly("msg.txt", "text");
    QVERIFY(!textModified());
    // The click goes to the viewport, the child widget that receives mouse events in a Qt scroll
    // area. It changes no text, yet it raises the modified flag and so brings the save question.
    QTest::mouseClick(control<Memo>("Memo1")->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(textModified());
    auto seen = modals->expectBox("Cancel");
    click(control<SpeedButton>("sbnovy"));
    QCOMPARE(seen->text, QStringLiteral("Uložit zmeny?"));
    QCOMPARE(control<Memo>("Memo1")->text(), QStringLiteral("text"));
}

void TestMessageFiles::closeQuestion_data()
{
    QTest::addColumn<bool>("modified");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("saveAs"); // "-": no save dialog; "": cancelled
    QTest::addColumn<SaveFault>("fault");
    QTest::addColumn<bool>("closes");
    QTest::newRow("unmodified") << false << ""
                                << "-" << SaveFault::None << true;
    QTest::newRow("Cancel") << true << "Cancel"
                            << "-" << SaveFault::None << false;
    QTest::newRow("Esc") << true << "<Esc>"
                         << "-" << SaveFault::None << false;
    QTest::newRow("No") << true << "&No"
                        << "-" << SaveFault::None << true;
    // Yes at closing leads to the dialog even with a current file, so choosing that file again
    // also brings the replace question.
    QTest::newRow("Yes, saved over the current file") << true << "&Yes"
                                                      << "cur.txt" << SaveFault::None << true;
    QTest::newRow("Yes, saved elsewhere") << true << "&Yes"
                                          << "new.txt" << SaveFault::None << true;
    QTest::newRow("Yes, dialog cancelled") << true << "&Yes"
                                           << "" << SaveFault::None << false;
    // A failed save must keep the window open, otherwise the text would be lost.
    QTest::newRow("Yes, save fails") << true << "&Yes"
                                     << "cur.txt" << SaveFault::CannotCreate << false;
}

void TestMessageFiles::closeQuestion()
{
    QFETCH(bool, modified);
    QFETCH(QString, answer);
    QFETCH(QString, saveAs);
    QFETCH(SaveFault, fault);
    QFETCH(bool, closes);
    openQuietly("cur.txt", "former");
    if (modified)
        type("+");
    // The fault is in place before the click on SBEND, which runs the question, the dialog and the
    // save in one go.
    messageformat::setSaveFaultForTests(fault);

    std::shared_ptr<SeenBox> seen;
    expectAnswer(*modals, answer, seen);
    std::shared_ptr<SeenFileDialog> dialog;
    if (saveAs != u"-") {
        // Always the dialog, filled with the current file's name.
        dialog = modals->expectFileDialog(saveAs.isEmpty() ? saveAs : path(saveAs));
        // cur.txt exists, so the replace question follows the dialog and has to be queued before a
        // possible error box.
        if (saveAs == u"cur.txt")
            modals->expectBox("&Yes");
    }
    std::shared_ptr<SeenBox> error;
    if (fault != SaveFault::None)
        error = modals->expectBox("OK");
    click(control<SpeedButton>("SBEND"));

    if (seen) {
        // The wording, caption and icon differ from the question that New and Open ask.
        QCOMPARE(seen->text, QStringLiteral("Ulozit zmeny ? "));
        if (!answer.startsWith(u'<')) {
            QCOMPARE(seen->caption, QStringLiteral("Information"));
            QCOMPARE(seen->icon, QMessageBox::Information);
            seen->buttons.sort();
            QCOMPARE(seen->buttons, (QStringList{"&No", "&Yes", "Cancel"}));
        }
    }
    if (dialog)
        QCOMPARE(dialog->fileNameField, QStringLiteral("cur.txt"));
    if (error)
        QCOMPARE(error->text, "Cannot create file " + path("cur.txt") + u'.');
    QCOMPARE(mainWindow()->isVisible(), !closes);
    // A successful save leaves "former+" in the chosen file. In all other rows, No included,
    // cur.txt keeps "former".
    if (!saveAs.isEmpty() && saveAs != u"-" && fault == SaveFault::None)
        QCOMPARE(bytesOf(saveAs), QByteArray("former+"));
    else
        QCOMPARE(bytesOf("cur.txt"), QByteArray("former"));
    // When closing is called off the text is still unsaved, and zelvik.ini must not have been
    // written yet.
    if (!closes) {
        QVERIFY(textModified());
        QVERIFY(!QFileInfo::exists(path("zelvik.ini")));
    }
}

ZELVIK_TEST(TestMessageFiles)
#include "tst_message_files.moc"
