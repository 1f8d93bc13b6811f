// Every save meets every way a save fails: the message file, the address
// book and the settings at close, each with its file read-only, its folder
// read-only, its folder gone and its disk full. Each time the user is told
// why, the files stay as they were, the program goes on, and once the cause
// is gone the save works and the window closes.

#include "editor/modal_answers.h"
#include "fault_makers.h"

#include "editor/message_format.h"
#include "phonebook/address_book_format.h"
#include "phonebook/address_book_io.h"
#include "toolkit/bit_button.h"
#include "toolkit/memo.h"
#include "toolkit/message_box.h"
#include "toolkit/panel.h"
#include "toolkit/profile.h"
#include "toolkit/speed_button.h"
#include "toolkit/string_grid.h"

#include <cerrno>

namespace {

// Runs one table-driven test that crosses the three files the program saves with the ways a save
// can fail. Each row lays down a former file, starts the program, makes an unsaved change, brings
// in the fault, checks the failed save, then lifts the fault and saves again. The stages hand the
// row's values and the live fault on through the test object's members. Their order matters: a
// folder mount must exist before the former file is written, the edit comes before the fault, and
// the folder is recorded after it.
enum class Target { MessageFile, AddressBook, Settings };

enum class Fault {
    ReadOnlyFile,
    ReadOnlyFolder,
    MissingFolder,
    FullDisk,       // writes beyond a file size limit fail with EFBIG
    FullFileSystem, // a small file system filled up: ENOSPC
};

// Real: the fault is made for real (a mount where it needs one). Seam: the
// file layer is told to fail as that fault would, for where mounting is not
// permitted.
enum class How { Real, Seam };

const QByteArray kFormerText = "former text";
// Two entries, each a name line and a number line. The edits turn Anna into Cyril and the second
// number into 0911, so the bytes expected in saveOnceLifted depend on this text.
const QByteArray kFormerBook = "Anna\r\n0905 111 222\r\nBoris\r\n0905 333 444\r\n";
// maxchar, cborun and countwww differ here from what the program writes when it finds no file, so
// a saved file shows whether these settings were read. The line top=false is the one the sbtop
// click flips.
const QByteArray kFormerSettings = "[formsetup]\r\n"
                                   "top=false\r\n"
                                   "check1=true\r\n"
                                   "maxchar=160\r\n"
                                   "runbrowser=\r\n"
                                   "cborun=www.a.sk\r\n"
                                   "countwww=1\r\n"
                                   "[www]\r\n"
                                   "0=www.a.sk\r\n"
                                   "[lengthsms]\r\n"
                                   "0=160\r\n";

// Small enough that each new file passes it.
constexpr rlim_t kSizeLimit = 16;
// Goes to mountTmpfs for the read-only folder as well as for the full file system. It has to hold
// the former file, and a small size leaves fillUp little to write.
constexpr qint64 kSmallFileSystem = 64 * 1024;

} // namespace

// Qt Test uses one object for all rows, so members outlive a row. saveFaults sets the row's values
// anew at its start, and cleanup drops the fixtures and the fault.
class TestSaveFaults : public QObject {
    Q_OBJECT

private slots:
    // Before the program's windows and their threads are made.
    void initTestCase() { TestMount::whyNotPermitted(); }
    void init();
    void cleanup();

    void saveFaults_data();
    void saveFaults();

private:
    // Seam rows, the missing folder and the size limit run without mounting rights; the other real
    // faults are skipped where those are not granted.
    bool needsMount() const
    {
        return how == How::Real &&
               (fault == Fault::ReadOnlyFile || fault == Fault::ReadOnlyFolder ||
                fault == Fault::FullFileSystem);
    }
    void prepare();
    void makeFault();
    void liftFault();

    void editBeforeSave();
    void failedSave();
    void stillUsable();
    void saveOnceLifted();
    void verifyFilesAsBefore();
    QMap<QString, QByteArray> filesInFolder() const;

    void expectTextSavedAtClose();
    void typeIntoCell(int column, int row, const QString& text);
    // The click is delivered at once, so the modal windows it brings up have come and gone when
    // this returns. Callers therefore queue the answers first and read the seen boxes right after.
    static void click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

    std::unique_ptr<ProgramFixture> fixture;
    std::unique_ptr<ModalAnswers> modals;
    // Made in prepare for a fault on the folder, but in makeFault for the read-only file. It stays
    // null in the other rows, seam rows included.
    std::unique_ptr<TestMount> mount;
    std::unique_ptr<FileSizeLimit> sizeLimit;

    Target target = Target::MessageFile;
    Fault fault = Fault::ReadOnlyFile;
    How how = How::Real;
    QString folder; // holds the target file
    QString file;
    QString message; // the error box's text
    // Recorded with the fault already in place; verifyFilesAsBefore compares against it.
    QMap<QString, QByteArray> contents;
};

// Makes the fixture without starting the program, because prepare still has to put the former file
// where the program will look for it.
void TestSaveFaults::init()
{
    fixture = std::make_unique<ProgramFixture>();
    modals = std::make_unique<ModalAnswers>();
}

// Qt Test calls this after a failed or skipped row too, so it undoes every kind of fault whatever
// stage the row reached. Otherwise one failure would spread to the rows after it.
void TestSaveFaults::cleanup()
{
    // Taken before modals is destroyed, and checked at the very end: a failed QVERIFY2 returns at
    // once and would leave the seams and the mount in place.
    const QStringList unexpected = modals->unexpected;
    const bool allAnswered = modals->allAnswered();
    modals.reset();
    fixture->stop();
    // The limit and the mount go while the fixture still exists, since the mount lies on or inside
    // the fixture's folder.
    sizeLimit.reset();
    mount.reset();
    messageformat::setSaveFaultForTests(messageformat::SaveFault::None);
    addressbook::setFaultForTests({});
    Profile::setSaveFaultForTests({});
    fixture.reset();
    QVERIFY2(unexpected.isEmpty(), qPrintable("unexpected: " + unexpected.join(u"; ")));
    QVERIFY2(allAnswered, "an expected modal window never came");
}

// Gives 21 rows, seven for each of the three targets, with names such as "address book, missing
// folder".
void TestSaveFaults::saveFaults_data()
{
    QTest::addColumn<Target>("target");
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<How>("how");
    QTest::addColumn<QString>("message"); // %1 the file's path

    // The wording depends on the target: the address book's messages carry no path, and the
    // settings use one message for every fault. A missing folder has its own column because the
    // address book tells it apart from denied access.
    const struct {
        const char* name;
        Target target;
        QString cannotCreate;
        QString cannotWrite;
        QString missingFolder;
    } targets[] = {
        {"message file", Target::MessageFile, "Cannot create file %1.", "Stream write error.",
         "Cannot create file %1."},
        {"address book", Target::AddressBook, "File access denied.", "Disk full.",
         "Invalid filename."},
        {"settings", Target::Settings, "Unable to write to %1.", "Unable to write to %1.",
         "Unable to write to %1."},
    };
    for (const auto& t : targets) {
        // Returns a pointer because a lambda with a deduced return type would drop the reference,
        // and the row object cannot be copied.
        const auto row = [&](const char* fault) {
            return &QTest::newRow(
                qPrintable(QLatin1String(t.name) + QLatin1String(", ") + QLatin1String(fault)));
        };
        *row("read-only file") << t.target << Fault::ReadOnlyFile << How::Real << t.cannotCreate;
        *row("read-only file, seam")
            << t.target << Fault::ReadOnlyFile << How::Seam << t.cannotCreate;
        *row("read-only folder") << t.target << Fault::ReadOnlyFolder << How::Real
                                 << t.cannotCreate;
        *row("read-only folder, seam")
            << t.target << Fault::ReadOnlyFolder << How::Seam << t.cannotCreate;
        *row("missing folder") << t.target << Fault::MissingFolder << How::Real << t.missingFolder;
        *row("full disk, size limit") << t.target << Fault::FullDisk << How::Real << t.cannotWrite;
        *row("full disk, file system full")
            << t.target << Fault::FullFileSystem << How::Real << t.cannotWrite;
    }
}

void TestSaveFaults::saveFaults()
{
    QFETCH(Target, target);
    QFETCH(Fault, fault);
    QFETCH(How, how);
    QFETCH(QString, message);
    // QFETCH declares locals that hide the members of the same names, so the members need this->
    // to be set for the later stages.
    this->target = target;
    this->fault = fault;
    this->how = how;
    if (needsMount() && !TestMount::whyNotPermitted().isEmpty())
        QSKIP(qPrintable(TestMount::whyNotPermitted()));

    // The message file gets a subfolder of its own, so a fault on its folder leaves alone the one
    // that holds the address book and the settings.
    folder = target == Target::MessageFile ? fixture->path("texts") : fixture->folder();
    file = QDir(folder).filePath(target == Target::MessageFile   ? "cur.txt"
                                 : target == Target::AddressBook ? "adrbook.txt"
                                                                 : "zelvik.ini");
    // QString::arg warns when the text has no place marker, as in "Disk full.", so those messages
    // pass through unchanged.
    this->message = message.contains(u"%1") ? message.arg(file) : message;

    prepare();
    // A failed check inside a helper returns from that helper alone. Without this test the row
    // would run on with half its setup.
    if (QTest::currentTestFailed())
        return;
    fixture->start();
    editBeforeSave();
    if (QTest::currentTestFailed())
        return;
    makeFault();
    if (QTest::currentTestFailed())
        return;
    contents = filesInFolder();

    failedSave();
    if (QTest::currentTestFailed())
        return;
    stillUsable();
    if (QTest::currentTestFailed())
        return;
    liftFault();
    saveOnceLifted();
}

void TestSaveFaults::prepare()
{
    QVERIFY(QDir().mkpath(folder));
    // The mount comes before the file is written, since a file system mounted later would hide it.
    // A read-only mount also stops root, which permission bits do not.
    if (how == How::Real && (fault == Fault::ReadOnlyFolder || fault == Fault::FullFileSystem)) {
        mount = std::make_unique<TestMount>();
        QVERIFY2(mount->mountTmpfs(folder, kSmallFileSystem), qPrintable(mount->error));
    }
    switch (target) {
    case Target::MessageFile:
        fixture->writeFile("texts/cur.txt", kFormerText);
        break;
    case Target::AddressBook:
        fixture->writeFile("adrbook.txt", kFormerBook);
        break;
    case Target::Settings:
        fixture->writeFile("zelvik.ini", kFormerSettings);
        break;
    }
}

void TestSaveFaults::makeFault()
{
    // The message file and the settings get the same injected failure for both read-only faults;
    // the address book alone tells them apart, by the error code.
    if (how == How::Seam) {
        switch (target) {
        case Target::MessageFile:
            messageformat::setSaveFaultForTests(messageformat::SaveFault::CannotCreate);
            break;
        case Target::AddressBook: {
            // A user without the rights is denied; root meets a read-only
            // file system.
            const int error = fault == Fault::ReadOnlyFile ? EACCES : EROFS;
            // The number returned is the error for that step, and 0 lets the step go through, so
            // the creation of the file is what fails. The code is captured by value because the
            // local ends with this block.
            addressbook::setFaultForTests([error](addressbook::FileStep step) {
                return step == addressbook::FileStep::Create ? error : 0;
            });
            break;
        }
        case Target::Settings:
            Profile::setSaveFaultForTests([](const QString&) { return true; });
            break;
        }
        return;
    }
    switch (fault) {
    case Fault::ReadOnlyFile:
        // Makes the file alone read-only; the folder around it stays writable, unlike in the next
        // case.
        mount = std::make_unique<TestMount>();
        QVERIFY2(mount->bindFile(file), qPrintable(mount->error));
        QVERIFY2(mount->setReadOnly(true), qPrintable(mount->error));
        break;
    case Fault::ReadOnlyFolder:
        // Uses the tmpfs from prepare, which already holds the former file.
        QVERIFY2(mount->setReadOnly(true), qPrintable(mount->error));
        break;
    case Fault::MissingFolder:
        // The target file goes with the folder, so no question about replacing it is expected
        // afterwards.
        QVERIFY(QDir(folder).removeRecursively());
        break;
    case Fault::FullDisk:
        // The edited message is 26 bytes long, for example, and so runs past the limit of 16.
        sizeLimit = std::make_unique<FileSizeLimit>(kSizeLimit);
        QVERIFY(sizeLimit->isActive());
        break;
    case Fault::FullFileSystem:
        QVERIFY(fillUp(folder, "filler"));
        break;
    }
}

void TestSaveFaults::liftFault()
{
    messageformat::setSaveFaultForTests(messageformat::SaveFault::None);
    addressbook::setFaultForTests({});
    Profile::setSaveFaultForTests({});
    sizeLimit.reset();
    // A seam row for the read-only folder has no mount, so going on to the switch would
    // dereference a null pointer.
    if (how == How::Seam)
        return;
    switch (fault) {
    case Fault::ReadOnlyFile:
        mount.reset();
        break;
    case Fault::ReadOnlyFolder:
        QVERIFY2(mount->setReadOnly(false), qPrintable(mount->error));
        break;
    case Fault::MissingFolder:
        // The folder comes back empty, without the former file, which is why saveOnceLifted
        // expects other settings for this fault.
        QVERIFY(QDir().mkpath(folder));
        break;
    case Fault::FullDisk:
        // The limit was already dropped above, before the switch.
        break;
    case Fault::FullFileSystem:
        QVERIFY(QFile::remove(QDir(folder).filePath("filler")));
        break;
    }
}

void TestSaveFaults::editBeforeSave()
{
    switch (target) {
    case Target::MessageFile:
        modals->expectFileDialog(file);
        click(control<SpeedButton>("sbopen"));
        QCOMPARE(control<Memo>("Memo1")->text(), QString::fromLatin1(kFormerText));
        // Moves the caret to the end so that the typed words follow the former text instead of
        // landing inside it.
        QTest::keyClick(control<Memo>("Memo1"), Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(control<Memo>("Memo1"), " and more words");
        QVERIFY(textModified());
        break;
    case Target::AddressBook:
        click(control<SpeedButton>("SpeedButton3"));
        // Replaces the name Anna, which makes the book differ from the file on disk.
        typeIntoCell(0, 1, "Cyril");
        QVERIFY(control<BitButton>("BitBtn1")->isEnabled());
        break;
    case Target::Settings:
        click(control<SpeedButton>("sbtop"));
        QVERIFY(control<SpeedButton>("sbtop")->isChecked());
        break;
    }
}

// The save fails with the error box naming the cause; nothing on disk
// changes and the window stays as it was.
void TestSaveFaults::failedSave()
{
    std::shared_ptr<SeenBox> error;
    std::shared_ptr<SeenBox> question;
    switch (target) {
    case Target::MessageFile:
        modals->expectBox("&Yes"); // "Ulozit zmeny ? "
        modals->expectFileDialog(file);
        // Looked up with the fault in place: the question comes when there is a file to replace,
        // and with the folder gone there is none.
        if (QFileInfo::exists(file))
            modals->expectBox("&Yes"); // replace it
        error = modals->expectBox("OK");
        click(control<SpeedButton>("SBEND"));
        break;
    case Target::AddressBook:
        error = modals->expectBox("OK");
        click(control<BitButton>("BitBtn1"));
        break;
    case Target::Settings:
        error = modals->expectBox("OK");
        // No to closing without the settings keeps the window open, so the row can go on using the
        // program.
        question = modals->expectBox("&No");
        click(control<SpeedButton>("SBEND"));
        break;
    }
    // Comes before the checks on the box, so a damaged file is reported even if the message is
    // wrong too.
    verifyFilesAsBefore();
    QCOMPARE(error->text, message);
    QCOMPARE(error->icon, QMessageBox::Critical);
    QCOMPARE(error->caption, applicationTitle());
    QVERIFY(mainWindow()->isVisible());
    switch (target) {
    case Target::MessageFile:
        QVERIFY(textModified());
        QCOMPARE(control<Memo>("Memo1")->text(), QStringLiteral("former text and more words"));
        break;
    case Target::AddressBook:
        QCOMPARE(seenView(), control<Panel>("Panel6"));
        QVERIFY(control<BitButton>("BitBtn1")->isEnabled());
        break;
    case Target::Settings:
        QCOMPARE(question->text, QStringLiteral("Nastavenia sa nepodarilo ulozit. Zavriet program "
                                                "bez ulozenia nastaveni ? "));
        QVERIFY(control<SpeedButton>("sbtop")->isChecked());
        break;
    }
}

void TestSaveFaults::verifyFilesAsBefore()
{
    // The failed save must not bring the folder back either.
    if (fault == Fault::MissingFolder)
        QVERIFY(!QFileInfo::exists(folder));
    else
        QCOMPARE(filesInFolder(), contents);
}

// Maps each file name to its bytes, so a temporary file left behind by a failed save shows up as
// an extra entry.
QMap<QString, QByteArray> TestSaveFaults::filesInFolder() const
{
    // The filler of a full file system is no file of the program's.
    QMap<QString, QByteArray> files = folderContents(folder);
    files.remove(QStringLiteral("filler"));
    return files;
}

// The program takes input, and closing follows its rules while the fault
// lasts.
void TestSaveFaults::stillUsable()
{
    switch (target) {
    case Target::MessageFile:
        // The mark stays in the text and is part of what saveOnceLifted expects in the file.
        QTest::keyClicks(control<Memo>("Memo1"), "!");
        QCOMPARE(control<Memo>("Memo1")->text(), QStringLiteral("former text and more words!"));
        break;
    case Target::AddressBook: {
        // Replaces the second entry's number, so the book holds two unsaved changes when the fault
        // is lifted.
        typeIntoCell(1, 2, "0911");
        // Confirming the changes at close meets the same fault.
        modals->expectBox("&Yes"); // "Ulozit zmeny v adresari ? "
        auto error = modals->expectBox("OK");
        click(control<SpeedButton>("SBEND"));
        QCOMPARE(error->text, message);
        QVERIFY(mainWindow()->isVisible());
        QCOMPARE(seenView(), control<Panel>("Panel6"));
        break;
    }
    // The typed text makes closing ask about the message first. No to that leads on to the
    // settings error and then to the question whether to close without them.
    case Target::Settings: {
        QTest::keyClicks(control<Memo>("Memo1"), "abc");
        QCOMPARE(control<Memo>("Memo1")->text(), QStringLiteral("abc"));
        // Yes to closing without the settings ends the program.
        modals->expectBox("&No"); // "Ulozit zmeny ? "
        auto error = modals->expectBox("OK");
        modals->expectBox("&Yes");
        click(control<SpeedButton>("SBEND"));
        QCOMPARE(error->text, message);
        QVERIFY(!mainWindow()->isVisible());
        break;
    }
    }
    verifyFilesAsBefore();
}

// Queues the same answers as failedSave but no error box, so an error here would count as
// unexpected in cleanup. Call it just before the click that closes the program.
void TestSaveFaults::expectTextSavedAtClose()
{
    modals->expectBox("&Yes");
    modals->expectFileDialog(file);
    if (QFileInfo::exists(file))
        modals->expectBox("&Yes");
}

void TestSaveFaults::saveOnceLifted()
{
    switch (target) {
    case Target::MessageFile:
        expectTextSavedAtClose();
        click(control<SpeedButton>("SBEND"));
        QVERIFY(!mainWindow()->isVisible());
        QCOMPARE(fixture->readFile("texts/cur.txt"), QByteArray("former text and more words!"));
        break;
    case Target::AddressBook:
        // The changes are still unsaved after two failed attempts, so closing asks about them
        // again.
        modals->expectBox("&Yes");
        click(control<SpeedButton>("SBEND"));
        QVERIFY(!mainWindow()->isVisible());
        QCOMPARE(fixture->readFile("adrbook.txt"),
                 QByteArray("Cyril\r\n0905 111 222\r\nBoris\r\n0911\r\n"));
        break;
    case Target::Settings: {
        // The next run reads the settings as they were and saves its own.
        fixture->stop();
        // stillUsable closed the program without saving, so the changed setting is lost and sbtop
        // has to be clicked again.
        fixture->start();
        click(control<SpeedButton>("sbtop"));
        click(control<SpeedButton>("SBEND"));
        QVERIFY(!mainWindow()->isVisible());
        // With the folder gone there was no file to read, so the program writes its own defaults
        // plus the clicked setting. Otherwise the former file must come back with one word
        // changed. The copy is needed because replace works in place on a constant.
        const QByteArray expected =
            fault == Fault::MissingFolder
                ? QByteArray("[formsetup]\r\ntop=true\r\ncheck1=true\r\nmaxchar=0\r\n"
                             "runbrowser=\r\ncborun=\r\ncountwww=0\r\n")
                : QByteArray(kFormerSettings).replace("top=false", "top=true");
        QCOMPARE(fixture->readFile("zelvik.ini"), expected);
        break;
    }
    }
}

// Rows count from 1 and columns from 0, while the model counts both from 0: column 1, row 2
// becomes index(1, 1), the second entry's number.
void TestSaveFaults::typeIntoCell(int column, int row, const QString& text)
{
    StringGrid* grid = control<StringGrid>("StringGrid1");
    // Back from a box, the window takes the keys again.
    QApplication::setActiveWindow(mainWindow());
    grid->setFocus();
    const QRect cell = grid->visualRect(grid->model()->index(row - 1, column));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    // The keys go to whatever has the focus after the click, be it the grid or an editor the click
    // opened in the cell.
    QTest::keyClicks(QApplication::focusWidget(), text);
}

ZELVIK_TEST(TestSaveFaults)
#include "tst_save_faults.moc"
