// Where the settings and the address book live: beside a copy that is not
// installed and can write its folder; else in the user's configuration
// folder, into which a read-only copy hands its files over once.

#include "desktop_fixtures.h"
#include "program_fixture.h"

#include "toolkit/bit_button.h"
#include "toolkit/speed_button.h"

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

ZELVIK_TEST(TestFilesFolder)
#include "tst_files_folder.moc"
