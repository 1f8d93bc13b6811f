// Where the settings and the address book live: beside a copy that is not
// installed and can write its folder, when that folder is the user's or
// root's and no one else may write it; else in the user's configuration
// folder, into which a read-only copy hands its files over once. A save
// writes through a link only to a file of the user's own in a safe folder.

#include "desktop_fixtures.h"
#include "program_fixture.h"

#include "phonebook/address_book_io.h"
#include "toolkit/bit_button.h"
#include "toolkit/error.h"
#include "toolkit/profile.h"
#include "toolkit/speed_button.h"
#include "toolkit/string_grid.h"

#include <QPushButton>

namespace {

const QString kSettings = QStringLiteral("zelvik.ini");
const QString kBook = QStringLiteral("adrbook.txt");

} // namespace

class TestFilesFolder : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void choice_data();
    void choice();
    void choiceKeptForTheRun();
    void installedProgramSavesInUsersFolder();
    void unsafeProgramFolderPassedOver_data();
    void unsafeProgramFolderPassedOver();
    void linkedFileWrittenOnlyToUsersOwn_data();
    void linkedFileWrittenOnlyToUsersOwn();

private:
    std::unique_ptr<QTemporaryDir> tree_;
    std::unique_ptr<QTemporaryDir> config_;
    QString bin_;
    QString user_;
};

void TestFilesFolder::initTestCase()
{
    // Before any thread: the mounts need a namespace of this process's own.
    TestMount::whyNotPermitted();
}

void TestFilesFolder::init()
{
    tree_ = std::make_unique<QTemporaryDir>();
    config_ = std::make_unique<QTemporaryDir>();
    // The user's folder of every case, never the real one.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config_->path()));
    bin_ = tree_->filePath(QStringLiteral("bin")) + u'/';
    user_ = config_->filePath(QStringLiteral("zelvik")) + u'/';
    QVERIFY(QDir().mkpath(bin_));
}

void TestFilesFolder::cleanup()
{
    setProgramFolder(QString());
    qunsetenv("XDG_CONFIG_HOME");
}

void TestFilesFolder::choice_data()
{
    QTest::addColumn<bool>("installed");
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<QStringList>("programFiles");
    QTest::addColumn<QStringList>("userFiles");
    QTest::addColumn<bool>("inUserFolder");
    QTest::addColumn<QStringList>("copied");

    const QStringList both = {kSettings, kBook};
    const QStringList none;
    QTest::newRow("portable copy") << false << false << both << none << false << none;
    QTest::newRow("portable copy, user's folder has files")
        << false << false << both << both << false << none;
    // Root running the installed program may write anywhere; it must still
    // never write beside the program.
    QTest::newRow("installed, writable") << true << false << both << none << true << none;
    QTest::newRow("installed, read-only") << true << true << both << none << true << none;
    QTest::newRow("read-only copy with both files")
        << false << true << both << none << true << both;
    QTest::newRow("read-only copy with the address book only")
        << false << true << QStringList{kBook} << none << true << QStringList{kBook};
    QTest::newRow("read-only copy, user's folder has settings")
        << false << true << both << QStringList{kSettings} << true << none;
    QTest::newRow("read-only copy without files") << false << true << none << none << true << none;
}

void TestFilesFolder::choice()
{
    QFETCH(bool, installed);
    QFETCH(bool, readOnly);
    QFETCH(QStringList, programFiles);
    QFETCH(QStringList, userFiles);
    QFETCH(bool, inUserFolder);
    QFETCH(QStringList, copied);

    if (installed)
        makeInstalledTree(QDir(tree_->path()));
    for (const QString& name : programFiles) {
        writeBytes(bin_ + name, "program's " + name.toLatin1());
        // As on a read-only medium.
        QFile::setPermissions(bin_ + name, QFileDevice::ReadOwner | QFileDevice::ReadGroup |
                                               QFileDevice::ReadOther);
    }
    if (!userFiles.isEmpty())
        QVERIFY(QDir().mkpath(user_));
    for (const QString& name : userFiles)
        writeBytes(user_ + name, "user's " + name.toLatin1());
    const QStringList programFolderBefore = QDir(bin_).entryList(QDir::AllEntries | QDir::Hidden);

    std::unique_ptr<ReadOnlyFolder> lock;
    if (readOnly) {
        lock = std::make_unique<ReadOnlyFolder>(bin_);
        if (!lock->isMade())
            QSKIP(qPrintable(QStringLiteral("no read-only folder: ") + lock->error()));
    }
    setProgramFolder(bin_);
    QCOMPARE(isInstalledIn(bin_), installed);
    QCOMPARE(filesFolder(), inUserFolder ? user_ : bin_);
    handOverFiles();
    lock.reset();

    for (const QString& name : {kSettings, kBook}) {
        const QByteArray expected = copied.contains(name)      ? "program's " + name.toLatin1()
                                    : userFiles.contains(name) ? "user's " + name.toLatin1()
                                                               : QByteArray();
        QCOMPARE(readBytes(user_ + name), expected);
        // The user's copy takes the saves, whatever the medium's mode was.
        if (copied.contains(name))
            QVERIFY(QFile::permissions(user_ + name).testFlag(QFileDevice::WriteOwner));
    }
    // The user's folder is made by a save, or by a copy.
    QCOMPARE(QFileInfo::exists(user_), !copied.isEmpty() || !userFiles.isEmpty());
    // The probe of the program folder leaves nothing behind.
    QCOMPARE(QDir(bin_).entryList(QDir::AllEntries | QDir::Hidden), programFolderBefore);
}

void TestFilesFolder::choiceKeptForTheRun()
{
    setProgramFolder(bin_);
    QCOMPARE(filesFolder(), bin_);
    // A folder that turns read-only later in the run keeps the files: both
    // stay together where the run began.
    ReadOnlyFolder lock(bin_);
    if (!lock.isMade())
        QSKIP(qPrintable(QStringLiteral("no read-only folder: ") + lock.error()));
    QCOMPARE(filesFolder(), bin_);
    // The program's own folder is never made again.
    makeFilesFolder();
    QVERIFY(!QFileInfo::exists(user_));
}

void TestFilesFolder::installedProgramSavesInUsersFolder()
{
    makeInstalledTree(QDir(tree_->path()));
    ProgramFixture fixture;
    setProgramFolder(bin_);
    fixture.start();
    QCOMPARE(settingsPath(), user_ + kSettings);
    QCOMPARE(addressBookPath(), user_ + kBook);
    // Nothing is made before the first save.
    QVERIFY(!QFileInfo::exists(user_));

    QTest::mouseClick(control<SpeedButton>("SpeedButton3"), Qt::LeftButton);
    typeText(QApplication::focusWidget(), QStringLiteral("Anna"));
    QTest::mouseClick(control<BitButton>("BitBtn1"), Qt::LeftButton);
    QCOMPARE(readBytes(user_ + kBook), QByteArray("Anna\r\n\r\n"));

    QTest::mouseClick(control<SpeedButton>("SBEND"), Qt::LeftButton);
    QVERIFY(!mainWindow()->isVisible());
    QVERIFY(readBytes(user_ + kSettings).startsWith("[formsetup]\r\ntop=false\r\n"));
    QCOMPARE(QDir(bin_).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

void TestFilesFolder::unsafeProgramFolderPassedOver_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("ownedByAnother");
    QTest::addColumn<QString>("why");

    QTest::newRow("everyone may write")
        << 0777 << false << QStringLiteral("writable by every user");
    QTest::newRow("everyone may write, sticky")
        << 01777 << false << QStringLiteral("writable by every user");
    QTest::newRow("its group may write")
        << 0775 << false << QStringLiteral("writable by its group");
    QTest::newRow("another user's") << 0755 << true << QStringLiteral("owned by another user");
}

// Another user planted a settings file that names their program as the
// browser, and an address book that links to a private file of the user's.
void TestFilesFolder::unsafeProgramFolderPassedOver()
{
    QFETCH(int, mode);
    QFETCH(bool, ownedByAnother);
    QFETCH(QString, why);

    QTemporaryDir privateFolder;
    const QString privateFile = privateFolder.filePath(QStringLiteral("private.txt"));
    writeBytes(privateFile, "Secret\r\n0900 000 000\r\n");
    const QByteArray planted = "[formsetup]\r\ncheck1=false\r\nrunbrowser=/tmp/planted\r\n"
                               "maxchar=77\r\n";
    writeBytes(bin_ + kSettings, planted);
    QVERIFY(QFile::link(privateFile, bin_ + kBook));
    setMode(bin_, mode_t(mode));
    if (ownedByAnother && !giveToNobody(bin_))
        QSKIP("only root can give the program's folder to another user");

    ProgramFixture fixture;
    setProgramFolder(bin_);
    StderrCapture stderrText;
    fixture.start();
    QCOMPARE(settingsPath(), user_ + kSettings);
    QCOMPARE(addressBookPath(), user_ + kBook);
    // Nothing was handed over, and nothing planted shows.
    QVERIFY(!QFileInfo::exists(user_));
    QCOMPARE(control<StringGrid>("StringGrid1")->cellText(0, 1), QString());

    QTest::mouseClick(control<SpeedButton>("SpeedButton3"), Qt::LeftButton);
    typeText(QApplication::focusWidget(), QStringLiteral("Anna"));
    QTest::mouseClick(control<BitButton>("BitBtn1"), Qt::LeftButton);
    QTest::mouseClick(control<SpeedButton>("SBEND"), Qt::LeftButton);
    QVERIFY(!mainWindow()->isVisible());

    QCOMPARE(readBytes(user_ + kBook), QByteArray("Anna\r\n\r\n"));
    const QByteArray settings = readBytes(user_ + kSettings);
    QVERIFY(settings.startsWith("[formsetup]\r\n"));
    QVERIFY(!settings.contains("planted") && !settings.contains("maxchar=77"));
    QCOMPARE(readBytes(privateFile), QByteArray("Secret\r\n0900 000 000\r\n"));
    QCOMPARE(readBytes(bin_ + kSettings), planted);
    QCOMPARE(QFileInfo(bin_ + kBook).symLinkTarget(), privateFile);
    // Said once, with the reason and the folder used instead.
    const QString said = stderrText.text();
    QCOMPARE(said.count(QStringLiteral("zelvik: the program's folder")), 1);
    QVERIFY2(said.contains(bin_ + QStringLiteral(" is ") + why) && said.contains(user_),
             qPrintable(said));
}

void TestFilesFolder::linkedFileWrittenOnlyToUsersOwn_data()
{
    // Where the link in the files' folder leads: into a folder of the
    // user's own or one everyone may write, to a file of the user's, of
    // another user, or to none yet; or through a second link.
    QTest::addColumn<QString>("targetFolder");
    QTest::addColumn<bool>("targetExists");
    QTest::addColumn<bool>("targetOwnedByAnother");
    QTest::addColumn<QString>("throughFolder");
    QTest::addColumn<bool>("written");

    const QString own = QStringLiteral("own");
    const QString open = QStringLiteral("open");
    QTest::newRow("user's file, own folder") << own << true << false << QString() << true;
    QTest::newRow("no file yet, own folder") << own << false << false << QString() << true;
    QTest::newRow("through a link in an own folder") << own << true << false << own << true;
    QTest::newRow("user's file, folder everyone may write")
        << open << true << false << QString() << false;
    QTest::newRow("no file yet, folder everyone may write")
        << open << false << false << QString() << false;
    QTest::newRow("through a link in a folder everyone may write")
        << own << true << false << open << false;
    QTest::newRow("another user's file, own folder") << own << true << true << QString() << false;
}

void TestFilesFolder::linkedFileWrittenOnlyToUsersOwn()
{
    QFETCH(QString, targetFolder);
    QFETCH(bool, targetExists);
    QFETCH(bool, targetOwnedByAnother);
    QFETCH(QString, throughFolder);
    QFETCH(bool, written);

    QTemporaryDir elsewhere;
    const QDir places(elsewhere.path());
    for (const QString& name : {QStringLiteral("own"), QStringLiteral("open")})
        QVERIFY(places.mkdir(name));
    setMode(places.filePath(QStringLiteral("open")), 0777);
    const QByteArray before = "Kept\r\n";
    QStringList targets;
    for (const QString& name : {kBook, kSettings}) {
        const QString target = places.filePath(targetFolder + u'/' + name);
        targets << target;
        if (targetExists)
            writeBytes(target, before);
        if (targetOwnedByAnother && !giveToNobody(target))
            QSKIP("only root can give a file to another user");
        QString link = target;
        if (!throughFolder.isEmpty()) {
            link = places.filePath(throughFolder + QStringLiteral("/via-") + name);
            QVERIFY(QFile::link(target, link));
        }
        QVERIFY(QFile::link(link, bin_ + name));
    }

    // The address book through the program, as its OK saves it; the
    // settings as the close writes them.
    ProgramFixture fixture;
    setProgramFolder(bin_);
    fixture.start();
    QCOMPARE(addressBookPath(), bin_ + kBook);
    QTest::mouseClick(control<SpeedButton>("SpeedButton3"), Qt::LeftButton);
    typeText(QApplication::focusWidget(), QStringLiteral("Anna"));
    const std::shared_ptr<SeenBox> box = written ? nullptr : answerBox(QStringLiteral("OK"));
    QTest::mouseClick(control<BitButton>("BitBtn1"), Qt::LeftButton);
    if (box)
        QCOMPARE(box->text, QStringLiteral("File access denied."));
    QString settingsError;
    try {
        Profile profile;
        profile.write(u"formsetup", u"top", QStringLiteral("true"));
        profile.save(bin_ + kSettings);
    } catch (const Error& error) {
        settingsError = error.message();
    }

    if (written)
        QVERIFY(readBytes(targets[0]).contains("Anna\r\n"));
    else
        QCOMPARE(readBytes(targets[0]), targetExists ? before : QByteArray());
    QCOMPARE(readBytes(targets[1]), written ? QByteArray("[formsetup]\r\ntop=true\r\n")
                                            : (targetExists ? before : QByteArray()));
    QCOMPARE(settingsError,
             written ? QString() : QStringLiteral("Unable to write to ") + bin_ + kSettings);
    for (const QString& name : {kBook, kSettings})
        QVERIFY(QFileInfo(bin_ + name).isSymLink());
    for (const QString& target : std::as_const(targets))
        QCOMPARE(QFileInfo::exists(target), written || targetExists);
}

ZELVIK_TEST(TestFilesFolder)
#include "tst_files_folder.moc"
