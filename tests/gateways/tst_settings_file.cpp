// The settings file: read at start and at "Storno", written at close.

#include "gateways_helpers.h"

#include "editor/modal_answers.h"

#include "gateways/settings_file.h"
#include "phonebook/address_book_io.h"
#include "sending/phone_number.h"
#include "toolkit/memo.h"
#include "toolkit/profile.h"
#include "toolkit/string_grid.h"

#include <QCheckBox>
#include <QFileDialog>

#include <cerrno>

namespace {

QByteArray withLine(QByteArray file, const QByteArray& line, const QByteArray& replacement)
{
    // In a debug build a pattern that no longer occurs stops the test here. Otherwise the
    // unchanged file would be used as if it were the variant, and the row would test something
    // else.
    Q_ASSERT(file.contains(line));
    return file.replace(line, replacement);
}

// What the close writes without a file, when nothing was changed.
const QByteArray kFromScratch = "[formsetup]\r\ntop=false\r\ncheck1=true\r\nmaxchar=0\r\n"
                                "runbrowser=\r\ncborun=\r\ncountwww=0\r\n";

} // namespace

// Each test writes zelvik.ini into the fixture's folder, starts the program on it, works the
// controls as a user would, closes, and compares the file byte for byte. Many then stop and start
// again on the same folder to see what the next run reads. Three things matter throughout: whether
// the load reached a setting, whether the user changed it since, and what the file on disk holds
// at the moment of writing. The *_data functions supply the rows, usually one altered line per
// row, so that a failing row points to one rule.
class TestSettingsFile : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before every test function and again before every data row, so no row
    // sees the files or the window of another.
    void init() { fixture = std::make_unique<ProgramFixture>(); }
    void cleanup()
    {
        // Region and fault hooks are set through static functions and outlive the fixture. They
        // are put back here rather than at the end of a test because a failed QVERIFY or QCOMPARE
        // returns from the test at once, while cleanup() still runs.
        phonenumber::setRegion(u"SK");
        Profile::setSaveFaultForTests({});
        addressbook::setFaultForTests({});
        // The old program has to be gone before the next one is made. Left to the assignment in
        // init(), the new fixture would be constructed first and the old one destroyed after it.
        fixture.reset();
    }

    void noSettingsFile();
    void load_data();
    void load();
    void writtenFromScratchAndReadBack();
    void closeUpdatesInPlace();
    void shorterListKeepsHigherKeys();
    void hugeCountIsCapped();
    void conversionErrorAtStart_data();
    void conversionErrorAtStart();
    void stornoReloadsFromFile();
    void stornoStopsAtConversionError_data();
    void stornoStopsAtConversionError();
    void closeAfterStoppedLoad_data();
    void closeAfterStoppedLoad();
    void logoutWithoutInteraction_data();
    void logoutWithoutInteraction();
    void failedSaveAtClose_data();
    void failedSaveAtClose();
    void unreadableSettingsFile();
    void smsSwitch_data();
    void smsSwitch();
    void smsSwitchWrittenAtOk_data();
    void smsSwitchWrittenAtOk();
    void sectionsInTheirOrder_data();
    void sectionsInTheirOrder();
    void numberRegion_data();
    void numberRegion();

private:
    // Closes by the program's own button, so the questions and error boxes of an ordinary close
    // can appear. The window may still be open afterwards, which is why callers check isVisible().
    void close() { QTest::mouseClick(control<SpeedButton>("SBEND"), Qt::LeftButton); }
    // The user's commands, each a word and its arguments: "top", "limit 300",
    // "settings", "command opera", "browse /bin/sh", "page www.c.sk 70",
    // "click Editrunbrowser", "ok", "phone abc123" (the phone a send went
    // through, written at once as the send writes it).
    void runActions(const QStringList& actions);

    // Lives from init() to cleanup(). stop() and start() within one test run the program a second
    // time on the same files.
    std::unique_ptr<ProgramFixture> fixture;
};

// Carries out the commands in their order, through the same widgets a user would use, except for
// "phone", which writes to the file directly. The views matter: "page", "sms" and "ok" belong
// after "settings".
void TestSettingsFile::runActions(const QStringList& actions)
{
    // A failed check in this function returns only from here. The calling test goes on, but Qt
    // Test has already recorded the failure.
    for (const QString& action : actions) {
        const QStringList words = action.split(u' ');
        // A toggle, not a setter: on a file with top=true the click ends in top=false.
        if (words[0] == u"top") {
            QTest::mouseClick(control<SpeedButton>("sbtop"), Qt::LeftButton);
        } else if (words[0] == u"limit") {
            retype(control<SpinEdit>("SpinEdit1"), words[1]);
        } else if (words[0] == u"settings") {
            QTest::mouseClick(control<SpeedButton>("SpeedButton8"), Qt::LeftButton);
        } else if (words[0] == u"command") {
            retype(control<QLineEdit>("Editrunbrowser"), words[1]);
        } else if (words[0] == u"page") {
            addPage(words[1], words[2]);
        } else if (words[0] == u"browse") {
            // The handler has to be in place before the click below, because the click opens a
            // modal dialog and does not return until that is closed.
            whenModal([program = words[1]](QWidget* modal) {
                auto* dialog = qobject_cast<QFileDialog*>(modal);
                // Any other modal window gives a null pointer here and fails the test, instead of
                // being taken for the file dialog.
                QVERIFY(dialog);
                // "fileNameEdit" is the object name inside Qt's own file dialog. A native platform
                // dialog has no such child, so this step depends on the Qt one being used.
                dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(program);
                // QFileDialog declares accept() protected, while it is public in QDialog. The cast
                // gets past that, and as the function is virtual, the file dialog's own version
                // still runs.
                static_cast<QDialog*>(dialog)->accept();
            });
            QTest::mouseClick(control<SpeedButton>("sbtfolder"), Qt::LeftButton);
        } else if (words[0] == u"ok") {
            QTest::mouseClick(control<BitButton>("BitBtn3"), Qt::LeftButton);
        } else if (words[0] == u"storno") {
            QTest::mouseClick(control<BitButton>("BitBtn4"), Qt::LeftButton);
        } else if (words[0] == u"click") {
            // Takes any widget by its object name, for rows that need nothing but the click
            // itself, such as the one that makes "OK" available again.
            QTest::mouseClick(control<QWidget>(qPrintable(words[1])), Qt::LeftButton);
        } else if (words[0] == u"sms") {
            // Also a toggle, so "sms" twice ends where it began but still counts as a change by
            // the user.
            QTest::mouseClick(control<QCheckBox>("smsCountCheck"), Qt::LeftButton);
        } else if (words[0] == u"phone") {
            // Goes to the disk while the program is running. The rows that use it therefore show
            // that later writes take in what the file holds by then, not what it held at start.
            settingsfile::savePhoneDevice(fixture->path("zelvik.ini"), words[1]);
        } else {
            // A misspelt command must not pass as doing nothing, or its row would check an
            // unchanged program.
            QFAIL(qPrintable("no action " + action));
        }
    }
}

// With no file each setting takes its default: stay on top off, default browser on, limit 0, no
// pages. The load counts as complete all the same, so the close writes these defaults out.
void TestSettingsFile::noSettingsFile()
{
    fixture->start();
    QVERIFY(!control<SpeedButton>("sbtop")->isChecked());
    QVERIFY(!isStayOnTop());
    QVERIFY(control<QCheckBox>("CheckBox1")->isChecked());
    // The command field and its browse button are usable only while the default browser is not
    // chosen.
    QVERIFY(!control<QLineEdit>("Editrunbrowser")->isEnabled());
    QVERIFY(!control<SpeedButton>("sbtfolder")->isEnabled());
    QCOMPARE(control<SpinEdit>("SpinEdit1")->textValue(), QStringLiteral("0"));
    QCOMPARE(savedPageAddress(), QString());
    QCOMPARE(control<QLineEdit>("Editrunbrowser")->text(), QString());
    QCOMPARE(control<ListView>("ListView1")->rowCount(), 0);
    // "OK" stays disabled because the check box already had the state the load asked for, so its
    // click handler did not run.
    QVERIFY(!control<BitButton>("BitBtn3")->isEnabled());
    QCOMPARE(control<ComboEdit>("cborun")->count(), 0);

    close();
    QVERIFY(!mainWindow()->isVisible());
    // An empty list leaves countwww=0 and no [www] or [lengthsms] section. No [sms] section
    // appears either, since the switch was neither loaded nor touched.
    QCOMPARE(fixture->readFile("zelvik.ini"), QByteArray("[formsetup]\r\n"
                                                         "top=false\r\n"
                                                         "check1=true\r\n"
                                                         "maxchar=0\r\n"
                                                         "runbrowser=\r\n"
                                                         "cborun=\r\n"
                                                         "countwww=0\r\n"));
}

// Most rows alter one line of kTwoPages, so that the expected values differ from the first row
// only where that line matters. Each entry of "rows" is a page's address and its length, joined by
// "|".
void TestSettingsFile::load_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("top");
    QTest::addColumn<bool>("defaultBrowser");
    QTest::addColumn<int>("limit");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("saved");
    QTest::addColumn<QStringList>("rows");

    const QStringList two = {"www.a.sk|160", "www.b.sk|459"};
    QTest::newRow("two pages") << kTwoPages << true << false << 160 << "firefox"
                               << "www.a.sk" << two;
    // Section and key names are found whatever their case. The keys missing from this short file
    // give the defaults: limit 0, an empty command, no pages.
    QTest::newRow("names in capitals")
        << QByteArray("[FormSetup]\r\nTOP=true\r\nCheck1=false\r\n") << true << false << 0 << ""
        << "" << QStringList();
    // Values, unlike names, are compared exactly: only "true" in small letters turns the setting
    // on. "TRUE" and, in the next row, "1" both count as off.
    QTest::newRow("top in capitals")
        << withLine(kTwoPages, "top=true", "top=TRUE") << false << false << 160 << "firefox"
        << "www.a.sk" << two;
    QTest::newRow("top as a digit")
        << withLine(kTwoPages, "top=true", "top=1") << false << false << 160 << "firefox"
        << "www.a.sk" << two;
    // The quotes keep the space at the end, so the value read is "true " and does not equal
    // "true".
    QTest::newRow("top with a space")
        << withLine(kTwoPages, "top=true", "top=\"true \"") << false << false << 160 << "firefox"
        << "www.a.sk" << two;
    // An empty value is not a missing key. Here the key is present and is not "true", so the
    // default browser is off; in the next row the key is gone and the default, on, applies.
    QTest::newRow("check1 empty") << withLine(kTwoPages, "check1=false", "check1=") << true << false
                                  << 160 << "firefox"
                                  << "www.a.sk" << two;
    // The line end is part of the pattern, so the whole line disappears and leaves no blank one
    // behind.
    QTest::newRow("check1 missing")
        << withLine(kTwoPages, "check1=false\r\n", "") << true << true << 160 << "firefox"
        << "www.a.sk" << two;
    // A limit out of range is brought to the nearest bound without an error: 20000 becomes 10000,
    // and in the next row -3 becomes 0.
    QTest::newRow("limit clamped high") << withLine(kTwoPages, "maxchar=160", "maxchar=20000")
                                        << true << false << 10000 << "firefox"
                                        << "www.a.sk" << two;
    QTest::newRow("limit clamped low")
        << withLine(kTwoPages, "maxchar=160", "maxchar=-3") << true << false << 0 << "firefox"
        << "www.a.sk" << two;
    // The surrounding quotes are removed and the space inside the path stays.
    QTest::newRow("quoted command")
        << withLine(kTwoPages, "runbrowser=firefox", "runbrowser=\"/opt/my browser/run\"") << true
        << false << 160 << "/opt/my browser/run"
        << "www.a.sk" << two;
    // Of the 3000 characters, 2047 are kept; the rest is dropped without a message.
    QTest::newRow("long address cut")
        << withLine(kTwoPages, "cborun=www.a.sk", "cborun=" + QByteArray(3000, 'w')) << true
        << false << 160 << "firefox" << QString(2047, u'w') << two;
    // Byte 9E is "ž" in Windows-1250, which shows the encoding the file is read in. The literal is
    // split in two because a hex escape takes in every hex digit that follows, and "aba" would be
    // read as part of the number.
    QTest::newRow("Windows-1250") << withLine(kTwoPages, "0=www.a.sk",
                                              "0=www.\x9e"
                                              "aba.sk")
                                  << true << false << 160 << "firefox"
                                  << "www.a.sk" << QStringList{"www.žaba.sk|160", "www.b.sk|459"};
    // The count decides how many rows there are, not the keys. Key 2 does not exist, so the third
    // row gets an empty address and the length 0.
    QTest::newRow("count above the keys")
        << withLine(kTwoPages, "countwww=2", "countwww=3") << true << false << 160 << "firefox"
        << "www.a.sk" << QStringList{"www.a.sk|160", "www.b.sk|459", "|0"};
    // The page lines are still in the file, but a count of 0 leaves them unread. The next row
    // shows that a negative count does the same.
    QTest::newRow("count 0") << withLine(kTwoPages, "countwww=2", "countwww=0") << true << false
                             << 160 << "firefox"
                             << "www.a.sk" << QStringList();
    QTest::newRow("count -1") << withLine(kTwoPages, "countwww=2", "countwww=-1") << true << false
                              << 160 << "firefox"
                              << "www.a.sk" << QStringList();
    // A page's length is carried as text and not converted, so "abc" arrives in the list as it is.
    // The limit and the count are converted, and there such a value stops the load.
    QTest::newRow("length not a number")
        << withLine(kTwoPages, "1=459", "1=abc") << true << false << 160 << "firefox"
        << "www.a.sk" << QStringList{"www.a.sk|160", "www.b.sk|abc"};
}

// Checks one loaded file from several sides: the controls, the window's style, the length limit of
// the text field, and the bookkeeping of what was loaded and changed.
void TestSettingsFile::load()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, top);
    QFETCH(bool, defaultBrowser);
    QFETCH(int, limit);
    QFETCH(QString, command);
    QFETCH(QString, saved);
    QFETCH(QStringList, rows);
    // The file has to be there before start(), which is when the settings are read.
    fixture->writeFile("zelvik.ini", file);
    fixture->start();

    QCOMPARE(control<SpeedButton>("sbtop")->isChecked(), top);
    QCOMPARE(isStayOnTop(), top);
    QCOMPARE(control<QCheckBox>("CheckBox1")->isChecked(), defaultBrowser);
    QCOMPARE(control<QLineEdit>("Editrunbrowser")->isEnabled(), !defaultBrowser);
    QCOMPARE(control<SpeedButton>("sbtfolder")->isEnabled(), !defaultBrowser);
    // The check box's click ran only when its state changed.
    QCOMPARE(control<BitButton>("BitBtn3")->isEnabled(), !defaultBrowser);
    QCOMPARE(control<SpinEdit>("SpinEdit1")->value(), limit);
    // The limit must reach the text field too, not just the spin box that shows it.
    QCOMPARE(control<Memo>("Memo1")->maxLength(), qsizetype(limit));
    QCOMPARE(control<QLineEdit>("Editrunbrowser")->text(), command);
    QCOMPARE(savedPageAddress(), saved);
    QCOMPARE(pageRows(), rows);
    // The last row counts as the last added page. With three rows that is index 2; with none it is
    // an invalid index.
    QCOMPARE(lastAddedPage(),
             rows.isEmpty()
                 ? QModelIndex()
                 : control<ListView>("ListView1")->model()->index(int(rows.size()) - 1, 0));
    // The picker's text may arrive only after start() has returned, so this check waits for it,
    // while the saved address above is there at once.
    QTRY_COMPARE(control<ComboEdit>("cborun")->text(), saved);
    // The handlers the load ran changed nothing of the user's; the files
    // hold no switch of a later feature, so none is loaded.
    for (Setting setting : kAllSettings) {
        // "Loaded" means that the load got as far as the setting, not that its key was found: the
        // row with only two keys still expects the limit and the pages to be loaded.
        QCOMPARE(settingStates().isLoaded(setting),
                 setting != Setting::SmsCount && setting != Setting::SpellCheck);
        QVERIFY(!settingStates().isChanged(setting));
    }
}

// Makes by hand the very state that kTwoPages describes, so the written file can be compared with
// it byte for byte, and then reads it back in a second run.
void TestSettingsFile::writtenFromScratchAndReadBack()
{
    fixture->start();
    QTest::mouseClick(control<SpeedButton>("sbtop"), Qt::LeftButton);
    QTest::mouseClick(control<SpeedButton>("SpeedButton8"), Qt::LeftButton);
    // Comes before typing the command, because the command field is disabled while the default
    // browser is chosen.
    QTest::mouseClick(control<QCheckBox>("CheckBox1"), Qt::LeftButton);
    QTest::mouseClick(control<QLineEdit>("Editrunbrowser"), Qt::LeftButton);
    QTest::keyClicks(control<QLineEdit>("Editrunbrowser"), "firefox");
    addPage("www.a.sk", "160");
    addPage("www.b.sk", "459");
    QTest::mouseClick(control<BitButton>("BitBtn3"), Qt::LeftButton);
    // An entry is picked only after "OK", which refills the picker and clears its field. Picking
    // the first page also sets the limit to that page's length, 160.
    pickEntry(0);
    QCOMPARE(control<SpinEdit>("SpinEdit1")->value(), 160);
    QCOMPARE(control<ComboEdit>("cborun")->text(), QStringLiteral("www.a.sk"));

    close();
    QVERIFY(!mainWindow()->isVisible());
    QCOMPARE(fixture->readFile("zelvik.ini"), kTwoPages);

    // The folder stays, so the second start reads what the close has just written.
    fixture->stop();
    fixture->start();
    QVERIFY(control<SpeedButton>("sbtop")->isChecked());
    QVERIFY(!control<QCheckBox>("CheckBox1")->isChecked());
    QCOMPARE(control<SpinEdit>("SpinEdit1")->value(), 160);
    QCOMPARE(control<QLineEdit>("Editrunbrowser")->text(), QStringLiteral("firefox"));
    QCOMPARE(pageRows(), (QStringList{"www.a.sk|160", "www.b.sk|459"}));
    QCOMPARE(pickerEntries(), (QStringList{"www.a.sk", "www.b.sk"}));
    QTRY_COMPARE(control<ComboEdit>("cborun")->text(), QStringLiteral("www.a.sk"));
}

// The first run changes nothing and must leave every byte as it was, including the mixed line ends
// and the last line without one. The second run changes one value and must touch only that.
void TestSettingsFile::closeUpdatesInPlace()
{
    // Comments, blank lines, LF ends, spacing, quotes and unknown keys stay;
    // only the changed value is rewritten where it stands.
    const QByteArray file = "; Zelvik\n"
                            "[other]\n"
                            "x=1\n"
                            "\n"
                            "[FORMSETUP]\r\n"
                            "Top = false \r\n"
                            "check1=true\r\n"
                            "maxchar = 160\r\n"
                            "runbrowser=\"firefox\"\r\n"
                            "cborun=www.a.sk\r\n"
                            "countwww=1\r\n"
                            "extra=kept\r\n"
                            "\r\n"
                            "[www]\r\n"
                            "0=www.a.sk\r\n"
                            "[lengthsms]\r\n"
                            "0=160";
    fixture->writeFile("zelvik.ini", file);
    fixture->start();
    // The page field may be filled a moment after the start, so this close happens with the field
    // settled. The second run closes without waiting, and the stored address stays there too.
    QTRY_COMPARE(control<ComboEdit>("cborun")->text(), QStringLiteral("www.a.sk"));
    close();
    QCOMPARE(fixture->readFile("zelvik.ini"), file);

    fixture->stop();
    fixture->start();
    QTest::mouseClick(control<SpeedButton>("sbtop"), Qt::LeftButton);
    close();
    // The key keeps its spelling and the space before "=". The new value follows the "=" directly,
    // and the spaces around the old value go with it.
    QCOMPARE(fixture->readFile("zelvik.ini"), withLine(file, "Top = false ", "Top =true"));
}

// Five pages are stored and the first three deleted. The close writes the two left over keys 0 and
// 1 and sets the count to 2; keys 2 to 4 keep their old lines, which the next start does not read.
void TestSettingsFile::shorterListKeepsHigherKeys()
{
    QByteArray file = "[formsetup]\r\ncountwww=5\r\n";
    // Collected apart from the pages, since one loop fills both sections and [lengthsms] has to
    // follow the whole of [www].
    QByteArray lengths = "[lengthsms]\r\n";
    file += "[www]\r\n";
    for (int i = 0; i < 5; ++i) {
        file += QByteArray::number(i) + "=www." + char('a' + i) + ".sk\r\n";
        lengths += QByteArray::number(i) + '=' + QByteArray::number(100 + i) + "\r\n";
    }
    file += lengths;
    fixture->writeFile("zelvik.ini", file);
    fixture->start();
    QTest::mouseClick(control<SpeedButton>("SpeedButton8"), Qt::LeftButton);
    for (int i = 0; i < 3; ++i) {
        // Always the first row: the others move up after each deletion, so the three rounds remove
        // a, b and c.
        clickRow(0);
        // The answer is prepared before the click, which asks for confirmation and waits for it.
        answerBox("&Yes");
        QTest::mouseClick(control<SpeedButton>("SbtnVymaz"), Qt::LeftButton);
    }
    QCOMPARE(pageRows(), (QStringList{"www.d.sk|103", "www.e.sk|104"}));
    close();

    const Profile saved = Profile::load(fixture->path("zelvik.ini"));
    QCOMPARE(saved.read(u"formsetup", u"countwww"), QStringLiteral("2"));
    // Keys 0 and 1 hold the two remaining pages and keys 2 to 4 the old ones, so d and e occur
    // twice. The lengths in the same order are 103, 104, 102, 103, 104.
    const QStringList pages = {"www.d.sk", "www.e.sk", "www.c.sk", "www.d.sk", "www.e.sk"};
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(saved.read(u"www", QString::number(i)), pages[i]);
        QCOMPARE(saved.read(u"lengthsms", QString::number(i)),
                 QString::number(i < 2 ? 103 + i : 100 + i));
    }

    fixture->stop();
    fixture->start();
    QCOMPARE(pageRows(), (QStringList{"www.d.sk|103", "www.e.sk|104"}));
}

// 2147483647 is the largest 32-bit signed integer, so it converts without an error and it is the
// cap that limits the list. The rows past the two stored pages are filled with "|0".
void TestSettingsFile::hugeCountIsCapped()
{
    fixture->writeFile("zelvik.ini", withLine(kTwoPages, "countwww=2", "countwww=2147483647"));
    fixture->start();
    QCOMPARE(control<ListView>("ListView1")->rowCount(), kMaxPages);
    QCOMPARE(pageRows().mid(0, 3), (QStringList{"www.a.sk|160", "www.b.sk|459", "|0"}));
    QCOMPARE(pageRows().constLast(), QStringLiteral("|0"));
}

// The settings are read in a fixed order, the limit before the command, the page address and the
// count. limitLoaded tells on which side of the limit the load stopped.
void TestSettingsFile::conversionErrorAtStart_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("limitLoaded");

    const QByteArray file = withLine(kTwoPages, "top=true", "top=false");
    // An empty limit is an error, whereas a missing maxchar key gives 0.
    QTest::newRow("limit empty") << withLine(file, "maxchar=160", "maxchar=")
                                 << "'' is not a valid integer value." << false;
    QTest::newRow("limit not a number") << withLine(file, "maxchar=160", "maxchar=abc")
                                        << "'abc' is not a valid integer value." << false;
    // The whole text has to be a number; the leading 2 of "2x" is not taken.
    QTest::newRow("count not a number") << withLine(file, "countwww=2", "countwww=2x")
                                        << "'2x' is not a valid integer value." << true;
}

void TestSettingsFile::conversionErrorAtStart()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, message);
    QFETCH(bool, limitLoaded);
    fixture->writeFile("zelvik.ini", file);
    // Set up before start(), because the error box appears during it and would otherwise wait for
    // an answer.
    auto seen = answerBox("OK");
    fixture->start();
    QCOMPARE(seen->text, message);
    QCOMPARE(seen->icon, QMessageBox::Critical);

    // What came before the error is applied; the window's style follows the
    // button all the same.
    QVERIFY(!control<SpeedButton>("sbtop")->isChecked());
    QVERIFY(!isStayOnTop());
    QVERIFY(!control<QCheckBox>("CheckBox1")->isChecked());
    QVERIFY(control<BitButton>("BitBtn3")->isEnabled());
    QCOMPARE(control<SpinEdit>("SpinEdit1")->value(), limitLoaded ? 160 : 0);
    QCOMPARE(savedPageAddress(), limitLoaded ? QStringLiteral("www.a.sk") : QString());
    QCOMPARE(control<QLineEdit>("Editrunbrowser")->text(),
             limitLoaded ? QStringLiteral("firefox") : QString());
    // In each row the load stopped before the first page, so the list and the picker are both
    // empty.
    QCOMPARE(control<ListView>("ListView1")->rowCount(), 0);
    QCOMPARE(control<ComboEdit>("cborun")->count(), 0);
}

// Changes are made in two ways, some confirmed by "OK" and some outside the settings view.
// "Storno" drops both kinds, because it reads the file, and "OK" had not written these settings
// there.
void TestSettingsFile::stornoReloadsFromFile()
{
    fixture->writeFile("zelvik.ini", kTwoPages);
    fixture->start();
    QVERIFY(isStayOnTop());
    QTest::mouseClick(control<SpeedButton>("SpeedButton8"), Qt::LeftButton);
    QTest::mouseClick(control<QCheckBox>("CheckBox1"), Qt::LeftButton);
    addPage("www.c.sk", "70");
    // Puts the new page into the picker, which is why the picker still shows three entries after
    // the reload has taken the list back to two.
    QTest::mouseClick(control<BitButton>("BitBtn3"), Qt::LeftButton);
    QTest::mouseClick(control<SpeedButton>("sbtop"), Qt::LeftButton);
    QVERIFY(!isStayOnTop());
    control<SpinEdit>("SpinEdit1")->setValue(300);

    // "OK" left the settings view, so it is opened again to get at "Storno".
    QTest::mouseClick(control<SpeedButton>("SpeedButton8"), Qt::LeftButton);
    QTest::mouseClick(control<BitButton>("BitBtn4"), Qt::LeftButton);
    QCOMPARE(pageRows(), (QStringList{"www.a.sk|160", "www.b.sk|459"}));
    QVERIFY(!control<QCheckBox>("CheckBox1")->isChecked());
    QVERIFY(control<QLineEdit>("Editrunbrowser")->isEnabled());
    QCOMPARE(control<SpinEdit>("SpinEdit1")->value(), 160);
    // The button shows the stored state; the window keeps its style.
    QVERIFY(control<SpeedButton>("sbtop")->isChecked());
    QVERIFY(!isStayOnTop());
    // The picker keeps the entries of its last filling.
    QCOMPARE(pickerEntries(), (QStringList{"www.a.sk", "www.b.sk", "www.c.sk"}));
    QCOMPARE(seenView(), control<Panel>("Panel5"));
    QCOMPARE(mainWindow()->windowTitle(), QStringLiteral("ZELvik "));
    // The reload changes the check box, which by itself makes "OK" available as it does at start,
    // yet after "Storno" it has to be disabled.
    QVERIFY(!control<BitButton>("BitBtn3")->isEnabled());
    // What was changed before the reload counts no more.
    for (Setting setting : kAllSettings)
        QVERIFY(!settingStates().isChanged(setting));
}

void TestSettingsFile::stornoStopsAtConversionError_data()
{
    QTest::addColumn<bool>("byKey");
    QTest::newRow("Storno clicked") << false;
    QTest::newRow("Esc") << true;
}

void TestSettingsFile::stornoStopsAtConversionError()
{
    // The error box shows, and the view is left as after any "Storno": what
    // was read before the bad value is shown, the rest is as after a
    // start-up that stopped there.
    QFETCH(bool, byKey);
    fixture->writeFile("zelvik.ini", kTwoPages);
    fixture->start();
    // The file is spoiled only after a clean start, so that the error comes from the reload and
    // there are earlier values on screen to compare with.
    const QByteArray broken = withLine(kTwoPages, "maxchar=160", "maxchar=x");
    fixture->writeFile("zelvik.ini", broken);
    QTest::mouseClick(control<SpeedButton>("SpeedButton8"), Qt::LeftButton);
    QTest::mouseClick(control<QCheckBox>("CheckBox1"), Qt::LeftButton);
    QTest::mouseClick(control<SpeedButton>("sbtop"), Qt::LeftButton);
    // Prepared last, just before the step that shows the error.
    auto seen = answerBox("OK");
    if (byKey)
        QTest::keyClick(control<ListView>("ListView1"), Qt::Key_Escape);
    else
        QTest::mouseClick(control<BitButton>("BitBtn4"), Qt::LeftButton);
    QCOMPARE(seen->text, QStringLiteral("'x' is not a valid integer value."));
    QCOMPARE(seen->icon, QMessageBox::Critical);
    QCOMPARE(seenView(), control<Panel>("Panel5"));
    QCOMPARE(mainWindow()->windowTitle(), QStringLiteral("ZELvik "));
    QVERIFY(!control<BitButton>("BitBtn3")->isEnabled());
    // Stay on top and the browser choice were changed above and are back as stored, because the
    // reload reads them before the limit.
    QVERIFY(control<SpeedButton>("sbtop")->isChecked());
    QVERIFY(!control<QCheckBox>("CheckBox1")->isChecked());
    // The bad value is not applied, so the 160 from the clean start remains. The list, however,
    // was emptied before the reading began and stays empty.
    QCOMPARE(control<SpinEdit>("SpinEdit1")->value(), 160);
    QCOMPARE(control<ListView>("ListView1")->rowCount(), 0);

    // Back in the settings view, "Storno" and Esc are as ever: the file,
    // mended meanwhile, is read whole.
    fixture->writeFile("zelvik.ini", kTwoPages);
    QTest::mouseClick(control<SpeedButton>("SpeedButton8"), Qt::LeftButton);
    // Nothing is expected here, so any box that shows up is noted in "unexpected" and fails the
    // check below.
    ModalAnswers modals;
    if (byKey)
        QTest::keyClick(control<ListView>("ListView1"), Qt::Key_Escape);
    else
        QTest::mouseClick(control<BitButton>("BitBtn4"), Qt::LeftButton);
    QVERIFY2(modals.unexpected.isEmpty(), qPrintable(modals.unexpected.join(u"; ")));
    QCOMPARE(seenView(), control<Panel>("Panel5"));
    QCOMPARE(pageRows(), (QStringList{"www.a.sk|160", "www.b.sk|459"}));
}

// Each row goes through the same stages: a load that stops, at start or at "Storno"; the user's
// actions; a close; a second start. What the load did not reach is kept in the file unless the
// user changed it, and a stored page list that was not loaded is replaced only after a Yes.
void TestSettingsFile::closeAfterStoppedLoad_data()
{
    QTest::addColumn<QByteArray>("file");       // at start; empty: none
    QTest::addColumn<bool>("addressBookFails"); // the start-up stops before the settings
    QTest::addColumn<QByteArray>("stornoFile"); // put in place for a "Storno" after start
    QTest::addColumn<QString>("error");         // of the load that stopped
    QTest::addColumn<QStringList>("actions");   // the user's, after it
    QTest::addColumn<QString>("answer");        // to the page list question; empty: none
    QTest::addColumn<QByteArray>("afterClose"); // empty: no file
    QTest::addColumn<QString>("errorAtNextStart");
    QTest::addColumn<QStringList>("pagesAtNextStart");

    const QStringList two = {"www.a.sk|160", "www.b.sk|459"};
    // Just the added page: the stored ones were never loaded, so a Yes writes a list of one with
    // the count 1.
    const QStringList added = {"www.c.sk|70"};
    const QStringList addPage = {"settings", "page www.c.sk 70"};

    const QByteArray badLimit = withLine(kTwoPages, "maxchar=160", "maxchar=x");
    const QString badLimitError = "'x' is not a valid integer value.";
    // The field's value repairs the limit; what the load did not reach stays.
    QTest::newRow("bad limit, nothing touched")
        << badLimit << false << QByteArray() << badLimitError << QStringList() << ""
        << withLine(kTwoPages, "maxchar=160", "maxchar=0") << "" << two;
    // The stopped load left the page field empty, so changing the limit clears nothing there, and
    // the stored cborun line stays.
    QTest::newRow("bad limit, limit and command changed")
        << badLimit << false << QByteArray() << badLimitError
        << QStringList{"limit 300", "settings", "command opera"} << ""
        << withLine(withLine(kTwoPages, "maxchar=160", "maxchar=300"), "runbrowser=firefox",
                    "runbrowser=opera")
        << "" << two;
    // A program chosen in the dialog counts as the user's change just as a typed one does.
    QTest::newRow("bad limit, browse button")
        << badLimit << false << QByteArray() << badLimitError
        << QStringList{"settings", "browse /bin/sh"} << ""
        << withLine(withLine(kTwoPages, "maxchar=160", "maxchar=0"), "runbrowser=firefox",
                    "runbrowser=/bin/sh")
        << "" << two;
    // One page written over a list of two: the count becomes 1, key 0 changes in both sections,
    // and the lines of key 1 stay. The pattern "0=160" matches the page's length and not
    // "maxchar=160".
    const QByteArray pagesReplaced = withLine(
        withLine(withLine(kTwoPages, "countwww=2", "countwww=1"), "0=www.a.sk", "0=www.c.sk"),
        "0=160", "0=70");
    QTest::newRow("bad limit, page added, Yes")
        << badLimit << false << QByteArray() << badLimitError << addPage << "&Yes"
        << withLine(pagesReplaced, "maxchar=160", "maxchar=0") << "" << added;

    // The stored pages are not thrown away for a bad count.
    const QByteArray badCount = withLine(kTwoPages, "countwww=2", "countwww=2x");
    const QString badCountError = "'2x' is not a valid integer value.";
    // Unlike a bad limit, a bad count is not repaired by the close, so the next start stops at it
    // again with the same message.
    QTest::newRow("bad count, nothing touched")
        << badCount << false << QByteArray() << badCountError << QStringList() << "" << badCount
        << badCountError << QStringList();
    // OK fills the page picker anew, which empties the page field.
    QTest::newRow("bad count, page added and confirmed, Yes")
        << badCount << false << QByteArray() << badCountError << addPage + QStringList{"ok"}
        << "&Yes" << withLine(pagesReplaced, "cborun=www.a.sk", "cborun=") << "" << added;
    // Every way of leaving the question other than Yes keeps the stored list, and the program
    // closes all the same.
    for (const char* answer : {"&No", "Esc", "close button"})
        QTest::addRow("bad count, page added, %s", answer)
            << badCount << false << QByteArray() << badCountError << addPage << answer << badCount
            << badCountError << QStringList();

    // The spoiled file says maxchar=x, but the field still shows 160 from the clean start. Writing
    // that gives kTwoPages again, and the pages the reload did not get to are untouched.
    QTest::newRow("clean start, Storno stops at a bad limit")
        << kTwoPages << false << badLimit << badLimitError << QStringList() << "" << kTwoPages << ""
        << two;

    // OK empties the page field, which the reload did not reach. The view
    // was left, so the user comes back and enables OK by a click.
    QTest::newRow("clean start, Storno stops at a bad limit, OK")
        << kTwoPages << false << badLimit << badLimitError
        << QStringList{"settings", "click Editrunbrowser", "ok"} << ""
        << withLine(kTwoPages, "cborun=www.a.sk", "cborun=") << "" << two;
    // Emptying the list before the reload is no change of the user's.
    QTest::newRow("clean start, Storno stops at a bad count")
        << kTwoPages << false << badCount << badCountError << QStringList() << "" << badCount
        << badCountError << QStringList();

    // No setting was loaded, so only the one the user clicked is written; the other lines keep
    // their stored values.
    QTest::newRow("unreadable address book, stay on top clicked")
        << kTwoPages << true << QByteArray() << "File access denied." << QStringList{"top"} << ""
        << withLine(kTwoPages, "top=true", "top=false") << "" << two;
    // Nothing loaded and nothing changed means nothing to write, so no file is made. After a
    // complete load without a file, the close does write one.
    QTest::newRow("unreadable address book, no settings file")
        << QByteArray() << true << QByteArray() << "File access denied." << QStringList() << ""
        << QByteArray() << "" << QStringList();
}

void TestSettingsFile::closeAfterStoppedLoad()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, addressBookFails);
    QFETCH(QByteArray, stornoFile);
    QFETCH(QString, error);
    QFETCH(QStringList, actions);
    QFETCH(QString, answer);
    QFETCH(QByteArray, afterClose);
    QFETCH(QString, errorAtNextStart);
    QFETCH(QStringList, pagesAtNextStart);

    // An empty column stands for no file at all, not for a file without content.
    if (!file.isEmpty())
        fixture->writeFile("zelvik.ini", file);
    if (addressBookFails) {
        // The address book has to exist for its opening to be tried and refused. The hook answers
        // with an error number for that step and with 0, no error, for the others.
        fixture->writeFile("adrbook.txt", "Jana\r\n0905\r\n");
        addressbook::setFaultForTests([](addressbook::FileStep step) {
            return step == addressbook::FileStep::Open ? EACCES : 0;
        });
    }
    // The answer is prepared right before the step that should stop, which differs between the
    // branches. In the second the start must be clean, so it gets no answer and the bad file is
    // put in place afterwards.
    std::shared_ptr<SeenBox> stopped;
    if (stornoFile.isEmpty()) {
        stopped = answerBox("OK");
        fixture->start();
    } else {
        fixture->start();
        fixture->writeFile("zelvik.ini", stornoFile);
        QTest::mouseClick(control<SpeedButton>("SpeedButton8"), Qt::LeftButton);
        stopped = answerBox("OK");
        QTest::mouseClick(control<BitButton>("BitBtn4"), Qt::LeftButton);
    }
    QCOMPARE(stopped->text, error);
    // Lifted before the close and the second start, so that the next load can get past the address
    // book to the settings.
    addressbook::setFaultForTests({});

    runActions(actions);

    // From here on every box is one the test expects.
    ModalAnswers modals;
    // Shared between the test and the handler, which fills it while close() is running. For a
    // named button it is replaced by the record that expectBox() returns.
    auto question = std::make_shared<SeenBox>();
    if (answer == u"Esc" || answer == u"close button") {
        modals.expect([question, answer](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            QVERIFY(box);
            // The contents are noted before the box is closed, because the checks after close()
            // need them when the box is gone.
            seeBox(box, *question, {});
            if (answer == u"Esc")
                QTest::keyClick(box, Qt::Key_Escape);
            else
                box->close();
        });
    } else if (!answer.isEmpty()) {
        // Yes and No are pressed by their labels. With no answer given no box is expected, and one
        // that came would be found by the check of "unexpected" at the end.
        question = modals.expectBox(answer);
    }
    close();
    QVERIFY(!mainWindow()->isVisible());
    if (!answer.isEmpty()) {
        QCOMPARE(question->caption, QStringLiteral("Confirm"));
        QCOMPARE(question->icon, QMessageBox::Question);
        QCOMPARE(question->text,
                 QStringLiteral("Ulozeny zoznam stranok sa nepodarilo nacitat. "
                                "Nahradit ho zoznamom zobrazenym v nastaveniach ? "));
        QCOMPARE(question->buttons, (QStringList{"&Yes", "&No"}));
    }
    // Checked apart from the contents, so that an empty file cannot pass for no file.
    QCOMPARE(QFile::exists(fixture->path("zelvik.ini")), !afterClose.isEmpty());
    QCOMPARE(fixture->readFile("zelvik.ini"), afterClose);

    fixture->stop();
    // Stays null when the next start should be quiet; a box would then count as unexpected.
    std::shared_ptr<SeenBox> again;
    if (!errorAtNextStart.isEmpty())
        again = modals.expectBox("OK");
    fixture->start();
    if (again)
        QCOMPARE(again->text, errorAtNextStart);
    QCOMPARE(pageRows(), pagesAtNextStart);
    QVERIFY2(modals.unexpected.isEmpty(), qPrintable(modals.unexpected.join(u"; ")));
    // The counterpart of the check above: a box that was expected but never came fails here.
    QVERIFY(modals.allAnswered());
}

// The rows cover an ordinary change, a page list that would need a question, and a save that
// fails. All have to pass without a single box.
void TestSettingsFile::logoutWithoutInteraction_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("error"); // of the start-up's load
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<bool>("saveFails");
    QTest::addColumn<QByteArray>("afterClose");

    // The changed limit empties the page field.
    QTest::newRow("limit changed") << kTwoPages << "" << QStringList{"limit 300"} << false
                                   << withLine(withLine(kTwoPages, "maxchar=160", "maxchar=300"),
                                               "cborun=www.a.sk", "cborun=");
    // The page list question takes its No.
    const QByteArray badCount = withLine(kTwoPages, "countwww=2", "countwww=2x");
    // The load reached stay on top before it stopped at the count, so that change is written. The
    // stored list and its bad count stay, and the added page is given up.
    QTest::newRow("bad count, page added, stay on top clicked")
        << badCount << "'2x' is not a valid integer value."
        << QStringList{"top", "settings", "page www.c.sk 70"} << false
        << withLine(badCount, "top=true", "top=false");
    QTest::newRow("save fails") << kTwoPages << "" << QStringList{"top"} << true << kTwoPages;
}

// Puts the program into a state in which an ordinary close would ask several questions, then ends
// the session and checks that no box came and which files were written.
void TestSettingsFile::logoutWithoutInteraction()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, error);
    QFETCH(QStringList, actions);
    QFETCH(bool, saveFails);
    QFETCH(QByteArray, afterClose);
    const QByteArray addressBook = "Jana\r\n0905\r\n";
    fixture->writeFile("zelvik.ini", file);
    fixture->writeFile("adrbook.txt", addressBook);
    if (!error.isEmpty())
        answerBox("OK");
    fixture->start();
    runActions(actions);
    // A modified text and unconfirmed address book changes, whose questions
    // would come first at an ordinary close.
    typeText(control<Memo>("Memo1"), QStringLiteral("Ahoj"));
    // Makes sure that there really is something to ask about; without it the test could pass for
    // the wrong reason.
    QVERIFY(textModified());
    QTest::mouseClick(control<SpeedButton>("SpeedButton3"), Qt::LeftButton);
    StringGrid* grid = control<StringGrid>("StringGrid1");
    // Back from a dialog, the window takes the keys again.
    QApplication::setActiveWindow(mainWindow());
    // Focus and click open the first cell for typing. The keys then go to whichever widget has the
    // focus, which need not be the grid itself.
    grid->setFocus();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualRect(grid->model()->index(0, 0)).center());
    QTest::keyClicks(QApplication::focusWidget(), "Eva");
    // Shows that the typing counted as an unconfirmed change in the address book.
    QVERIFY(control<BitButton>("BitBtn1")->isEnabled());

    if (saveFails) {
        Profile::setSaveFaultForTests([](const QString&) { return true; });
        // Not just silence for the log: Qt Test fails the test if the announced warning does not
        // come, so this also checks that the failed save is reported there.
        QTest::ignoreMessage(QtWarningMsg, qPrintable(QStringLiteral("Unable to write to ") +
                                                      fixture->path("zelvik.ini") + u'.'));
    }
    ModalAnswers modals;
    // Has to succeed in every row, even when the settings could not be saved.
    QVERIFY(sessionEnding(false));
    QVERIFY2(modals.unexpected.isEmpty(), qPrintable(modals.unexpected.join(u"; ")));
    QCOMPARE(fixture->readFile("zelvik.ini"), afterClose);
    // The unconfirmed edit must not reach the address book, as no one confirmed it.
    QCOMPARE(fixture->readFile("adrbook.txt"), addressBook);
    // Comparing the whole folder shows that nothing else was left behind. The names come sorted,
    // so the order in the list matters.
    QCOMPARE(QDir(fixture->folder()).entryList(QDir::Files),
             (QStringList{"adrbook.txt", "zelvik.ini"}));
}

void TestSettingsFile::failedSaveAtClose_data()
{
    QTest::addColumn<bool>("closeWithoutSaving");
    QTest::newRow("stay") << false;
    QTest::newRow("close without saving") << true;
}

// A failed save shows the error and then asks whether to close anyway. No keeps the window open
// with the change still pending, Yes closes and loses it; in both cases the old file stays whole.
void TestSettingsFile::failedSaveAtClose()
{
    QFETCH(bool, closeWithoutSaving);
    fixture->writeFile("zelvik.ini", kTwoPages);
    fixture->start();
    // Returns true for every path, so each save fails until the hook is cleared.
    Profile::setSaveFaultForTests([](const QString&) { return true; });
    QTest::mouseClick(control<SpeedButton>("sbtop"), Qt::LeftButton);

    // The two boxes come one after the other within a single close(), so both answers have to be
    // ready beforehand.
    auto seen = answerBoxes({"OK", closeWithoutSaving ? "&Yes" : "&No"});
    close();
    QCOMPARE(seen->size(), 2);
    QCOMPARE(seen->at(0).text,
             QStringLiteral("Unable to write to ") + fixture->path("zelvik.ini") + u'.');
    QCOMPARE(seen->at(0).icon, QMessageBox::Critical);
    QCOMPARE(seen->at(1).caption, QStringLiteral("Confirm"));
    QCOMPARE(seen->at(1).text,
             QStringLiteral("Nastavenia sa nepodarilo ulozit. Zavriet program bez ulozenia "
                            "nastaveni ? "));
    QCOMPARE(seen->at(1).buttons, (QStringList{"&Yes", "&No"}));
    QCOMPARE(mainWindow()->isVisible(), !closeWithoutSaving);
    QCOMPARE(fixture->readFile("zelvik.ini"), kTwoPages);

    if (!closeWithoutSaving) {
        // A later close tries again, and succeeds once the file can be written.
        Profile::setSaveFaultForTests({});
        close();
        QVERIFY(!mainWindow()->isVisible());
        // The change made before the failed save was not forgotten: the second close writes it
        // without the user doing anything more.
        QCOMPARE(fixture->readFile("zelvik.ini"), withLine(kTwoPages, "top=true", "top=false"));
    }
}

// Reading fails quietly, as no box is prepared for the start. The failure becomes visible at the
// close, with the same two boxes as for any save that fails.
void TestSettingsFile::unreadableSettingsFile()
{
    // A folder in the file's place: every setting has its default, and the
    // close cannot write.
    QVERIFY(QDir(fixture->path(".")).mkdir("zelvik.ini"));
    fixture->start();
    QVERIFY(!control<SpeedButton>("sbtop")->isChecked());
    QVERIFY(control<QCheckBox>("CheckBox1")->isChecked());
    auto seen = answerBoxes({"OK", "&Yes"});
    close();
    QCOMPARE(seen->size(), 2);
    QCOMPARE(seen->at(0).text,
             QStringLiteral("Unable to write to ") + fixture->path("zelvik.ini") + u'.');
    QVERIFY(!mainWindow()->isVisible());
    // The folder must still be there: the failed save has not replaced it with a file.
    QVERIFY(QFileInfo(fixture->path("zelvik.ini")).isDir());
}

// The switch has its own [sms] section, which appears once the user has touched the switch and
// confirmed. A file that never had it gets no such section from confirming other settings.
void TestSettingsFile::smsSwitch_data()
{
    QTest::addColumn<QByteArray>("file"); // at start; empty: none
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<QByteArray>("written");

    // "OK" empties the page field, so the files hold no page address.
    const QByteArray stored = withLine(kTwoPages, "cborun=www.a.sk", "cborun=");
    const QByteArray on = stored + "[sms]\r\ncount=true\r\n";
    const QByteArray off = stored + "[sms]\r\ncount=false\r\n";
    // A user who never turned it on keeps the file as it was, byte for byte.
    QTest::newRow("untouched") << kTwoPages << QStringList() << kTwoPages;
    // The command is changed and changed back, so "OK" has something to confirm although the
    // values equal the stored ones. The file must come out the same, without an [sms] section.
    QTest::newRow("untouched, settings confirmed")
        << stored << QStringList{"settings", "command opera", "command firefox", "ok"} << stored;
    QTest::newRow("turned on") << stored << QStringList{"settings", "sms", "ok"} << on;
    // "OK" writes the switch into a file of its own; the close puts the rest
    // before it.
    QTest::newRow("turned on without a file")
        << QByteArray() << QStringList{"settings", "sms", "ok"}
        << kFromScratch + "[sms]\r\ncount=true\r\n";
    // Ending where it began still writes count=false, because the user has used the switch.
    QTest::newRow("turned on and off again")
        << stored << QStringList{"settings", "sms", "sms", "ok"} << off;
    // "Storno" withdraws the click before it was confirmed, so no section is written.
    QTest::newRow("turned on, Storno")
        << kTwoPages << QStringList{"settings", "sms", "storno"} << kTwoPages;
    QTest::newRow("stored on, turned off") << on << QStringList{"settings", "sms", "ok"} << off;
    // Once the file holds it, it is always written.
    QTest::newRow("stored off, untouched") << off << QStringList() << off;
    QTest::newRow("stored on, untouched") << on << QStringList() << on;
    // "Storno" reads back what "OK" confirmed.
    const QStringList confirmThenStorno = {"settings", "sms", "ok", "settings", "storno"};
    QTest::newRow("turned on, OK, Storno") << stored << confirmThenStorno << on;
    QTest::newRow("stored on, turned off, OK, Storno") << on << confirmThenStorno << off;
    // The first "OK" has already put count=true into the file. The later switching off was not
    // confirmed, and "Storno" brings back the stored state.
    QTest::newRow("turned on, OK, turned off, Storno")
        << stored << QStringList{"settings", "sms", "ok", "settings", "sms", "storno"} << on;
}

// Follows the switch through a whole round: its state at start, its effect on the line in the main
// view, the written file, and the state after the next start.
void TestSettingsFile::smsSwitch()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, actions);
    QFETCH(QByteArray, written);
    if (!file.isEmpty())
        fixture->writeFile("zelvik.ini", file);
    fixture->start();
    // [sms] comes last in the files of these rows, so the file's end tells whether the switch is
    // stored as on.
    QCOMPARE(control<QCheckBox>("smsCountCheck")->isChecked(), file.endsWith("count=true\r\n"));
    // The switch's load asks for no "OK"; the browser choice's does, as it
    // always did.
    QCOMPARE(control<BitButton>("BitBtn3")->isEnabled(),
             !control<QCheckBox>("CheckBox1")->isChecked());
    runActions(actions);
    // Looked at before the close, so it shows that the switch works at once and does not wait for
    // the file.
    QCOMPARE(control<QWidget>("smsLine")->isVisible(), written.contains("count=true\r\n"));
    close();
    QVERIFY(!mainWindow()->isVisible());
    QCOMPARE(fixture->readFile("zelvik.ini"), written);

    fixture->stop();
    fixture->start();
    QCOMPARE(control<QCheckBox>("smsCountCheck")->isChecked(), written.contains("count=true\r\n"));
}

// The expected files show what "OK" alone writes, before the close adds the rest.
void TestSettingsFile::smsSwitchWrittenAtOk_data()
{
    QTest::addColumn<QByteArray>("file"); // at start; empty: none
    QTest::addColumn<QString>("error");   // of the start-up's load
    QTest::addColumn<bool>("saveFails");
    QTest::addColumn<QByteArray>("afterOk"); // empty: no file

    const QByteArray others = "; Zelvik\n"
                              "[formsetup]\n"
                              "Top = true \n"
                              "extra=kept\r\n"
                              "[phone]\r\n"
                              "device=abc123\r\n";
    QTest::newRow("no file") << QByteArray() << "" << false
                             << QByteArray("[sms]\r\ncount=true\r\n");
    // The new section goes before the phone's, which comes after it.
    QTest::newRow("other lines kept as they are")
        << others << "" << false << withLine(others, "[phone]", "[sms]\r\ncount=true\r\n[phone]");
    // An existing [sms] section is edited where it stands, even ahead of [formsetup]; it is not
    // moved to its usual place.
    QTest::newRow("stored off, replaced where it stands")
        << "[sms]\r\ncount=false\r\n" + others << "" << false << "[sms]\r\ncount=true\r\n" + others;
    // The bad limit stays in the file at this point. Its repair belongs to the close, and "OK"
    // adds nothing but the switch.
    const QByteArray badLimit = withLine(kTwoPages, "maxchar=160", "maxchar=x");
    QTest::newRow("start-up stopped by a bad limit")
        << badLimit << "'x' is not a valid integer value." << false
        << badLimit + "[sms]\r\ncount=true\r\n";
    QTest::newRow("file cannot be written") << kTwoPages << "" << true << kTwoPages;
}

void TestSettingsFile::smsSwitchWrittenAtOk()
{
    // Only the switch is written, before any close; a write that fails is
    // logged and shows no box.
    QFETCH(QByteArray, file);
    QFETCH(QString, error);
    QFETCH(bool, saveFails);
    QFETCH(QByteArray, afterOk);
    if (!file.isEmpty())
        fixture->writeFile("zelvik.ini", file);
    if (!error.isEmpty())
        answerBox("OK");
    fixture->start();
    // The switch is set before the fault is in place and confirmed after it, so the only write
    // that can fail is the one made by "OK".
    runActions({"settings", "sms"});
    if (saveFails) {
        Profile::setSaveFaultForTests([](const QString&) { return true; });
        QTest::ignoreMessage(QtWarningMsg, qPrintable(QStringLiteral("Unable to write to ") +
                                                      fixture->path("zelvik.ini") + u'.'));
    }
    // Created after the start, whose own error box is already answered, so any box noted here
    // comes from "OK".
    ModalAnswers modals;
    runActions({"ok"});
    QVERIFY2(modals.unexpected.isEmpty(), qPrintable(modals.unexpected.join(u"; ")));
    // A failed write changes nothing for the user: the settings view closes and the switch takes
    // effect, as in the other rows.
    QCOMPARE(seenView(), control<Panel>("Panel5"));
    QVERIFY(control<QWidget>("smsLine")->isVisible());
    QCOMPARE(QFile::exists(fixture->path("zelvik.ini")), !afterOk.isEmpty());
    QCOMPARE(fixture->readFile("zelvik.ini"), afterOk);
}

void TestSettingsFile::sectionsInTheirOrder_data()
{
    QTest::addColumn<QByteArray>("file"); // at start; empty: none
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<QByteArray>("written");

    const QByteArray sms = "[sms]\r\ncount=true\r\n";
    const QByteArray phone = "[phone]\r\ndevice=abc123\r\n";
    // Written from nothing, whichever section came first: the settings'
    // sections, then [sms], then [phone].
    QTest::newRow("phone first") << QByteArray() << QStringList{"phone abc123"}
                                 << kFromScratch + phone;
    // The phone's section is in the file first, then [sms] is put before it, and the close puts
    // [formsetup] before both. The next row does it the other way round and must give the same
    // bytes.
    QTest::newRow("phone, then the switch")
        << QByteArray() << QStringList{"phone abc123", "settings", "sms", "ok"}
        << kFromScratch + sms + phone;
    QTest::newRow("the switch, then phone")
        << QByteArray() << QStringList{"settings", "sms", "ok", "phone abc123"}
        << kFromScratch + sms + phone;
    // The page sections belong to the settings too, so they also go before the phone's section
    // that was already there.
    QTest::newRow("phone, then pages")
        << QByteArray() << QStringList{"phone abc123", "settings", "page www.a.sk 160", "ok"}
        << withLine(kFromScratch, "countwww=0", "countwww=1") +
               "[www]\r\n0=www.a.sk\r\n[lengthsms]\r\n0=160\r\n" + phone;
    // A file keeps its lines in their order; a new section goes before the
    // first one that comes after it, and one the program does not know of
    // stays where it is.
    const QByteArray phoneFirst = phone + "[other]\r\nx=1\r\n" + kFromScratch;
    QTest::newRow("phone first in the file") << phoneFirst << QStringList() << phoneFirst;
    // [phone] stands first in this file, so [sms] goes to the very top. [formsetup] is not moved
    // up, though in a new file it would come first.
    QTest::newRow("phone first in the file, then the switch")
        << phoneFirst << QStringList{"settings", "sms", "ok"} << sms + phoneFirst;
}

// The sections are written at different times, by "phone", by "OK" and by the close, so each write
// has to fit into what the earlier ones left in the file.
void TestSettingsFile::sectionsInTheirOrder()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, actions);
    QFETCH(QByteArray, written);
    if (!file.isEmpty())
        fixture->writeFile("zelvik.ini", file);
    fixture->start();
    runActions(actions);
    close();
    QVERIFY(!mainWindow()->isVisible());
    QCOMPARE(fixture->readFile("zelvik.ini"), written);
}

ZELVIK_TEST(TestSettingsFile)
void TestSettingsFile::numberRegion_data()
{
    QTest::addColumn<QByteArray>("section"); // empty: none
    QTest::addColumn<QString>("region");
    QTest::addColumn<QString>("told"); // the box at start; empty: none
    // The end shared by both messages about a wrong region. It begins with a space because it is
    // joined directly to the quoted value.
    const QString slovak = QStringLiteral(" (čakajú sa dve písmená kódu krajiny, napríklad SK "
                                          "alebo CZ). Čísla bez predvoľby krajiny sa čítajú ako "
                                          "slovenské.");
    QTest::newRow("absent") << QByteArray() << "SK" << QString();
    QTest::newRow("Czechia") << QByteArray("[numbers]\r\nregion=CZ\r\n") << "CZ" << QString();
    // Small letters are accepted and the region is kept in capitals, so "at" gives "AT".
    QTest::newRow("small letters") << QByteArray("[numbers]\r\nregion=at\r\n") << "AT" << QString();
    // An empty value counts as not set: SK applies and no box is shown.
    QTest::newRow("empty") << QByteArray("[numbers]\r\nregion=\r\n") << "SK" << QString();
    // Two letters are not enough, as they must also name a country that is known. Otherwise the
    // box tells the user and SK is used.
    QTest::newRow("no such country")
        << QByteArray("[numbers]\r\nregion=XY\r\n") << "SK"
        << QStringLiteral("V súbore zelvik.ini je v časti [numbers] neplatná krajina region=XY") +
               slovak;
    QTest::newRow("a country's name")
        << QByteArray("[numbers]\r\nregion=Slovensko\r\n") << "SK"
        << QStringLiteral("V súbore zelvik.ini je v časti [numbers] neplatná krajina "
                          "region=Slovensko") +
               slovak;
}

// Appends the section to a complete settings file, checks the message and the region in use, and
// then makes sure that saving other settings leaves the section alone.
void TestSettingsFile::numberRegion()
{
    QFETCH(QByteArray, section);
    QFETCH(QString, region);
    QFETCH(QString, told);
    const QByteArray file = kTwoPages + section;
    fixture->writeFile("zelvik.ini", file);
    // Set up in every row, so that a box in a row that expects none is noticed as well.
    ModalAnswers answers;
    std::shared_ptr<SeenBox> seen;
    if (!told.isEmpty())
        seen = answers.expectBox("OK");
    fixture->start();
    // The message may come after start() has returned, so the test waits for it. Where none is
    // expected this passes at once.
    QTRY_VERIFY(answers.allAnswered());
    QCOMPARE(answers.unexpected, QStringList());
    if (seen)
        QCOMPARE(seen->text, told);
    QCOMPARE(phonenumber::region(), region);
    // Set by hand only: a close that writes the settings keeps it as it was.
    runActions({"top"});
    close();
    // Even a value that was refused stays as the user wrote it: "XY" is reported and passed over,
    // but not replaced by SK in the file.
    QCOMPARE(fixture->readFile("zelvik.ini"), withLine(file, "top=true", "top=false"));
}

#include "tst_settings_file.moc"
