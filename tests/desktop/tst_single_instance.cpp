// One run per files' folder, with the real program in processes of its own:
// started on the folder that this test serves, it asks this test to come up
// and ends, and touches no file there; on another folder it runs; a socket
// left by a crash stops no start; a folder reached through a link is found
// whether it exists yet or not. The running copy reads a caller's message
// without ever waiting on it: a silent caller is dropped after a while and
// stops no other, and a malformed message is ignored whole, as is a message
// from another user. The folder itself is locked: a start that reaches it
// another way (a bind mount, another runtime folder) finds no socket, says
// so and ends without touching a file. The run holding the folder removes
// what its saves left when killed midway.

#include "desktop_fixtures.h"
#include "program_fixture.h"

#include "app/program.h"
#include "app/single_instance.h"
#include "toolkit/folder_lock.h"

#include <QLocalSocket>
#include <QProcess>
#include <QStandardPaths>

#include <sys/stat.h>
#include <unistd.h>

class TestSingleInstance : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void secondStartAsksTheFirstToComeUp();
    void otherFolderRunsBeside();
    void socketLeftByACrashStopsNoStart();
    void readOnlyCopyLeavesTheRunsFolderAlone();
    void linkedFolderFoundBeforeAndAfterItIsMade_data();
    void linkedFolderFoundBeforeAndAfterItIsMade();
    void silentCallerStopsNoOtherAndIsDropped();
    void malformedMessageIsIgnored();
    void otherUsersCallerIsIgnored();
    void unheardStartSaysSo_data();
    void unheardStartSaysSo();
    void folderLockedUntilTheRunEnds_data();
    void folderLockedUntilTheRunEnds();
    void startReachingTheFolderOtherwiseIsRefused_data();
    void startReachingTheFolderOtherwiseIsRefused();
    void refusalSaysSoAndFails();
    void startRemovesItsSavesLeftovers_data();
    void startRemovesItsSavesLeftovers();

private:
    // The program copied into a folder of its own, so that it keeps its files
    // there unless the folder is read-only or an installed tree's bin/, and
    // started on the offscreen platform.
    // A start whose stderr the test reads takes ForwardedOutputChannel.
    QProcess*
    startCopy(const QString& folder, const QStringList& arguments = {},
              const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment(),
              QProcess::ProcessChannelMode channels = QProcess::ForwardedChannels);
    // Waits for the process to end while this test's own run answers it.
    static void waitUntilEnded(QProcess* process);
    static bool serves(const QString& folder);
    // A caller of the run serving folder, connected.
    static void call(QLocalSocket& caller, const QString& folder);

    std::unique_ptr<QTemporaryDir> runtime_;
    std::vector<std::unique_ptr<QProcess>> started_;
};

void TestSingleInstance::initTestCase()
{
    // Before any thread: the mounts need a namespace of this process's own.
    TestMount::whyNotPermitted();
}

void TestSingleInstance::init()
{
    // The sockets of this test apart from any real run; the started copies
    // inherit it.
    runtime_ = std::make_unique<QTemporaryDir>();
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime_->path()));
}

void TestSingleInstance::cleanup()
{
    for (const auto& process : started_) {
        process->kill();
        process->waitForFinished();
    }
    started_.clear();
    setProgramFolder(QString());
    qunsetenv("XDG_RUNTIME_DIR");
    qunsetenv("XDG_CONFIG_HOME");
}

QProcess* TestSingleInstance::startCopy(const QString& folder, const QStringList& arguments,
                                        const QProcessEnvironment& environment,
                                        QProcess::ProcessChannelMode channels)
{
    const QString binary = qEnvironmentVariable("ZELVIK_BINARY");
    const QString copy = folder + QStringLiteral("/zelvik");
    if (!QFileInfo::exists(copy) && !QFile::copy(binary, copy))
        qWarning("cannot copy the program %s", qPrintable(binary));
    auto& process = started_.emplace_back(std::make_unique<QProcess>());
    process->setProcessChannelMode(channels);
    process->setProcessEnvironment(environment);
    process->start(copy, arguments);
    if (!process->waitForStarted())
        qWarning("cannot start %s", qPrintable(copy));
    return process.get();
}

void TestSingleInstance::waitUntilEnded(QProcess* process)
{
    QTRY_VERIFY_WITH_TIMEOUT(process->state() == QProcess::NotRunning, 30000);
}

bool TestSingleInstance::serves(const QString& folder)
{
    QLocalSocket socket;
    socket.connectToServer(SingleInstance::socketName(folder));
    return socket.waitForConnected(1000);
}

void TestSingleInstance::call(QLocalSocket& caller, const QString& folder)
{
    caller.connectToServer(SingleInstance::socketName(folder));
    QVERIFY(caller.waitForConnected(1000));
}

void TestSingleInstance::secondStartAsksTheFirstToComeUp()
{
    QTemporaryDir folder;
    SingleInstance first(folder.path());
    QVERIFY(first.isFirst());
    // In the user's runtime folder, for the user only.
    const QFileInfo socket(SingleInstance::socketName(folder.path()));
    QCOMPARE(socket.absolutePath(), runtime_->path());
    QVERIFY(socket.exists());
    QCOMPARE(socket.permissions() & (QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                     QFileDevice::ReadOther | QFileDevice::WriteOther),
             QFileDevice::Permissions());

    QSignalSpy comeUp(&first, &SingleInstance::raiseRequested);
    QProcess* second = startCopy(folder.path());
    waitUntilEnded(second);
    QCOMPARE(second->exitStatus(), QProcess::NormalExit);
    QCOMPARE(second->exitCode(), 0);
    QVERIFY(comeUp.count() == 1 || comeUp.wait());
    // The second start wrote no file of its own.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"zelvik"});
}

void TestSingleInstance::otherFolderRunsBeside()
{
    QTemporaryDir folder;
    QTemporaryDir other;
    SingleInstance first(folder.path());
    QProcess* beside = startCopy(other.path());
    QTRY_VERIFY_WITH_TIMEOUT(serves(other.path()), 30000);
    QCOMPARE(beside->state(), QProcess::Running);
}

void TestSingleInstance::socketLeftByACrashStopsNoStart()
{
    QTemporaryDir folder;
    QProcess* crashing = startCopy(folder.path());
    QTRY_VERIFY_WITH_TIMEOUT(serves(folder.path()), 30000);
    crashing->kill();
    QVERIFY(crashing->waitForFinished());
    QVERIFY(QFileInfo::exists(SingleInstance::socketName(folder.path())));
    QVERIFY(!serves(folder.path()));

    QProcess* next = startCopy(folder.path());
    QTRY_VERIFY_WITH_TIMEOUT(serves(folder.path()), 30000);
    QCOMPARE(next->state(), QProcess::Running);
}

void TestSingleInstance::readOnlyCopyLeavesTheRunsFolderAlone()
{
    // A run on the user's folder, which has no files yet: the hand-over of a
    // read-only copy would be due, and the run's close would save over it.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    const QString user = config.filePath(QStringLiteral("zelvik"));
    SingleInstance running(user);
    QVERIFY(running.isFirst());

    QTemporaryDir medium;
    writeBytes(medium.filePath(QStringLiteral("zelvik.ini")), "[formsetup]\r\nmaxchar=160\r\n");
    writeBytes(medium.filePath(QStringLiteral("adrbook.txt")), "Cyril\r\n0915 555 666\r\n");
    QVERIFY(QFile::copy(qEnvironmentVariable("ZELVIK_BINARY"),
                        medium.filePath(QStringLiteral("zelvik"))));
    const ReadOnlyFolder readOnly(medium.path());
    if (!readOnly.isMade())
        QSKIP(qPrintable(QStringLiteral("no read-only folder: ") + readOnly.error()));

    QSignalSpy comeUp(&running, &SingleInstance::raiseRequested);
    QProcess* copy = startCopy(medium.path());
    waitUntilEnded(copy);
    QCOMPARE(copy->exitCode(), 0);
    QVERIFY(comeUp.count() == 1 || comeUp.wait());
    QVERIFY(!QFileInfo::exists(user));
}

void TestSingleInstance::linkedFolderFoundBeforeAndAfterItIsMade_data()
{
    // The configuration folder as the user's environment names it, below a
    // link to the real folder; the first run sees it without zelvik/.
    QTest::addColumn<QString>("configBelowLink");
    QTest::newRow("configuration folder there") << QString();
    QTest::newRow("configuration folder made later too") << QStringLiteral("later/config");
}

void TestSingleInstance::linkedFolderFoundBeforeAndAfterItIsMade()
{
    QFETCH(QString, configBelowLink);
    QTemporaryDir place;
    const QDir root(place.path());
    QVERIFY(root.mkdir(QStringLiteral("real")));
    QVERIFY(
        QFile::link(root.filePath(QStringLiteral("real")), root.filePath(QStringLiteral("link"))));
    const QString config =
        QDir::cleanPath(root.filePath(QStringLiteral("link/")) + configBelowLink);
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config));
    const QString user = config + QStringLiteral("/zelvik");
    makeInstalledTree(root.filePath(QStringLiteral("tree")));
    const QString bin = root.filePath(QStringLiteral("tree/bin"));

    QProcess* first = startCopy(bin);
    QTRY_VERIFY_WITH_TIMEOUT(serves(user), 30000);
    // As the first run's first save makes it.
    QVERIFY(QDir().mkpath(user));

    QProcess* second = startCopy(bin);
    QVERIFY(second->waitForFinished(30000));
    QCOMPARE(second->exitCode(), 0);
    QCOMPARE(first->state(), QProcess::Running);
}

void TestSingleInstance::silentCallerStopsNoOtherAndIsDropped()
{
    QTemporaryDir folder;
    SingleInstance first(folder.path());
    QSignalSpy comeUp(&first, &SingleInstance::raiseRequested);
    QSignalSpy open(&first, &SingleInstance::openRequested);

    QLocalSocket silent;
    call(silent, folder.path());
    QLocalSocket slow;
    call(slow, folder.path());
    slow.write("/tmp/sp");
    QVERIFY(slow.waitForBytesWritten(1000));

    // A later start's message comes through meanwhile.
    QProcess* later = startCopy(folder.path(), {QStringLiteral("/tmp/správa.txt")});
    waitUntilEnded(later);
    QCOMPARE(later->exitCode(), 0);
    QVERIFY(open.count() == 1 || open.wait());
    QCOMPARE(open.constFirst().constFirst().toString(), QStringLiteral("/tmp/správa.txt"));

    // Both are let go in the end, having asked for nothing.
    QSignalSpy silentGone(&silent, &QLocalSocket::disconnected);
    QSignalSpy slowGone(&slow, &QLocalSocket::disconnected);
    QVERIFY(silentGone.wait(30000));
    QVERIFY(slowGone.count() == 1 || slowGone.wait(30000));
    QCOMPARE(open.count(), 1);
    QCOMPARE(comeUp.count(), 0);
}

void TestSingleInstance::malformedMessageIsIgnored()
{
    QTemporaryDir folder;
    SingleInstance first(folder.path());
    QSignalSpy comeUp(&first, &SingleInstance::raiseRequested);
    QSignalSpy open(&first, &SingleInstance::openRequested);

    QLocalSocket caller;
    call(caller, folder.path());
    QSignalSpy gone(&caller, &QLocalSocket::disconnected);
    // A path of the caller's folder means nothing to the running copy.
    caller.write(QByteArray("message.txt\0", 12));
    QVERIFY(gone.wait());
    QCOMPARE(open.count(), 0);
    QCOMPARE(comeUp.count(), 0);
}

// The socket opened to everyone on purpose: only the peer's credentials then
// keep another user's caller out.
void TestSingleInstance::otherUsersCallerIsIgnored()
{
    if (::getuid() != 0)
        QSKIP("only root can run a caller as another user (nobody)");
    const QString python = QStringLiteral("/usr/bin/python3");
    if (!QFileInfo::exists(python) || QStandardPaths::findExecutable("setpriv").isEmpty())
        QSKIP("the caller needs /usr/bin/python3 and setpriv (util-linux)");
    QTemporaryDir folder;
    SingleInstance first(folder.path());
    QSignalSpy comeUp(&first, &SingleInstance::raiseRequested);
    QSignalSpy open(&first, &SingleInstance::openRequested);
    const QString socket = SingleInstance::socketName(folder.path());
    QVERIFY(QFile::setPermissions(runtime_->path(), QFile::ReadOwner | QFile::WriteOwner |
                                                        QFile::ExeOwner | QFile::ExeGroup |
                                                        QFile::ExeOther));
    QVERIFY(::chmod(QFile::encodeName(socket).constData(), 0666) == 0);

    const QString send = QStringLiteral("import socket, sys\n"
                                        "s = socket.socket(socket.AF_UNIX)\n"
                                        "s.connect(sys.argv[1])\n"
                                        "s.sendall(sys.argv[2].encode() + b'\\0')\n"
                                        "s.close()\n");
    QProcess stranger;
    stranger.start(QStringLiteral("setpriv"),
                   {QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                    QStringLiteral("--clear-groups"), python, QStringLiteral("-c"), send, socket,
                    QStringLiteral("/tmp/from-nobody.txt")});
    QVERIFY(stranger.waitForFinished());
    // Connected and sent: only the credentials can have kept it out.
    QCOMPARE(stranger.exitCode(), 0);

    // The user's own caller, which comes next, is the only one heard.
    QProcess own;
    own.start(python, {QStringLiteral("-c"), send, socket, QStringLiteral("/tmp/own.txt")});
    QVERIFY(own.waitForFinished());
    QCOMPARE(own.exitCode(), 0);
    QVERIFY(open.wait());
    QCOMPARE(open.count(), 1);
    QCOMPARE(open.constFirst().constFirst().toString(), QStringLiteral("/tmp/own.txt"));
    QCOMPARE(comeUp.count(), 0);
}

void TestSingleInstance::unheardStartSaysSo_data()
{
    QTest::addColumn<int>("silentCallers"); // taking the running copy's places
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("said");
    QTest::addColumn<int>("raised"); // times the running copy was asked up

    QTest::newRow("turned away with a file")
        << 8 << QStringLiteral("/tmp/správa.txt")
        << QStringLiteral("zelvik: the Zelvik running on these files did not take the file "
                          "/tmp/správa.txt\n")
        << 0;
    QTest::newRow("turned away")
        << 8 << QString()
        << QStringLiteral("zelvik: the Zelvik running on these files did not answer\n") << 0;
    const QString tooLong = QStringLiteral("/tmp/") + QString(4100, u'a');
    QTest::newRow("path too long") << 0 << tooLong
                                   << QStringLiteral("zelvik: the path of the file is too long "
                                                     "to open: ") +
                                          tooLong + u'\n'
                                   << 1;
}

void TestSingleInstance::unheardStartSaysSo()
{
    QFETCH(int, silentCallers);
    QFETCH(QString, file);
    QFETCH(QString, said);
    QFETCH(int, raised);
    QTemporaryDir folder;
    SingleInstance first(folder.path());
    QSignalSpy comeUp(&first, &SingleInstance::raiseRequested);
    QSignalSpy open(&first, &SingleInstance::openRequested);
    std::vector<std::unique_ptr<QLocalSocket>> silent;
    for (int i = 0; i < silentCallers; ++i) {
        call(*silent.emplace_back(std::make_unique<QLocalSocket>()), folder.path());
        QTest::qWait(20);
    }

    QProcess* later =
        startCopy(folder.path(), file.isEmpty() ? QStringList() : QStringList{file},
                  QProcessEnvironment::systemEnvironment(), QProcess::ForwardedOutputChannel);
    waitUntilEnded(later);
    QCOMPARE(later->exitStatus(), QProcess::NormalExit);
    QCOMPARE(later->exitCode(), 1);
    QCOMPARE(QString::fromUtf8(later->readAllStandardError()), said);
    QTest::qWait(100);
    QCOMPARE(comeUp.count(), raised);
    QCOMPARE(open.count(), 0);
}

void TestSingleInstance::folderLockedUntilTheRunEnds_data()
{
    // The user's folder before the first save does not exist yet: its lock
    // is held above it, and moves onto it when the save makes it.
    QTest::addColumn<bool>("exists");
    QTest::newRow("folder there") << true;
    QTest::newRow("folder made by the first save") << false;
}

void TestSingleInstance::folderLockedUntilTheRunEnds()
{
    QFETCH(bool, exists);
    QTemporaryDir tree;
    makeInstalledTree(QDir(tree.path()));
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    const QString user = config.filePath(QStringLiteral("zelvik"));
    if (exists)
        QVERIFY(QDir().mkpath(user));
    setProgramFolder(tree.filePath(QStringLiteral("bin")));
    QCOMPARE(filesFolder(), user + u'/');

    {
        const FolderLock run(filesFolder());
        QCOMPARE(run.state(), FolderLock::State::Held);
        QCOMPARE(FolderLock(filesFolder()).state(), FolderLock::State::InUse);
        makeFilesFolder();
        QVERIFY(QFileInfo(user).isDir());
        QCOMPARE(FolderLock(filesFolder()).state(), FolderLock::State::InUse);
    }
    QCOMPARE(FolderLock(filesFolder()).state(), FolderLock::State::Held);
}

void TestSingleInstance::startReachingTheFolderOtherwiseIsRefused_data()
{
    QTest::addColumn<bool>("throughBindMount");
    QTest::addColumn<bool>("otherRuntimeFolder");
    QTest::newRow("another runtime folder") << false << true;
    QTest::newRow("through a bind mount") << true << false;
    QTest::newRow("through a bind mount, another runtime folder") << true << true;
}

void TestSingleInstance::startReachingTheFolderOtherwiseIsRefused()
{
    QFETCH(bool, throughBindMount);
    QFETCH(bool, otherRuntimeFolder);
    QTemporaryDir folder;
    const QDir files(folder.path());
    QProcess* first = startCopy(folder.path());
    QTRY_VERIFY_WITH_TIMEOUT(serves(folder.path()), 30000);

    // The first run's files, and a save's leftover it might still be
    // writing: the refused start reads and removes nothing.
    writeBytes(files.filePath(QStringLiteral("zelvik.ini")), "[formsetup]\r\nmaxchar=160\r\n");
    writeBytes(files.filePath(QStringLiteral("adrbook.txt")), "Cyril\r\n0915 555 666\r\n");
    writeBytes(files.filePath(QStringLiteral("adrbook.txt.AbCdEf")), "Dana\r\n");
    const QStringList before = files.entryList(QDir::AllEntries | QDir::Hidden);

    QTemporaryDir mountPoint;
    TestMount mount;
    QString secondFolder = folder.path();
    if (throughBindMount) {
        const QString why = TestMount::whyNotPermitted();
        if (!why.isEmpty())
            QSKIP(qPrintable(why));
        QVERIFY2(mount.bind(folder.path(), mountPoint.path()), qPrintable(mount.error));
        secondFolder = mountPoint.path();
    }
    QTemporaryDir otherRuntime;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (otherRuntimeFolder)
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), otherRuntime.path());
    QProcess* second = startCopy(secondFolder, {}, environment, QProcess::ForwardedOutputChannel);

    // It says so, and then waits only for the user to read its box.
    QByteArray said;
    QTRY_VERIFY_WITH_TIMEOUT(
        (said += second->readAllStandardError()).contains("another Zelvik already uses"), 30000);
    QVERIFY2(said.contains(QFile::encodeName(secondFolder)), said.constData());
    // No socket served there, only the start lock's file.
    for (const QString& name :
         QDir(otherRuntime.path())
             .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
        QVERIFY2(name.endsWith(QStringLiteral(".lock")), qPrintable(name));
    if (throughBindMount)
        QVERIFY(!serves(secondFolder));
    QCOMPARE(first->state(), QProcess::Running);
    QVERIFY(serves(folder.path()));
    QCOMPARE(files.entryList(QDir::AllEntries | QDir::Hidden), before);
    QCOMPARE(readBytes(files.filePath(QStringLiteral("zelvik.ini"))),
             QByteArray("[formsetup]\r\nmaxchar=160\r\n"));
    QCOMPARE(readBytes(files.filePath(QStringLiteral("adrbook.txt"))),
             QByteArray("Cyril\r\n0915 555 666\r\n"));
    second->kill();
    QVERIFY(second->waitForFinished());
}

// The refusal as the program gives it, its box answered.
void TestSingleInstance::refusalSaysSoAndFails()
{
    const QString folder = QStringLiteral("/srv/zelvik/");
    const std::shared_ptr<SeenBox> box = answerBox(QStringLiteral("OK"));
    StderrCapture stderrText;
    QCOMPARE(refuseFolderInUse(folder), 1);
    QCOMPARE(box->icon, QMessageBox::Critical);
    QCOMPARE(box->text, QStringLiteral("Súbory v priečinku /srv/zelvik/ už používa iný bežiaci "
                                       "Zelvik. Tento sa ukončí, aby si navzájom neprepísali "
                                       "zmeny."));
    QCOMPARE(stderrText.text(),
             QStringLiteral("zelvik: another Zelvik already uses the files in /srv/zelvik/; it "
                            "could not be brought up, so this one ends and leaves them alone\n"));
}

void TestSingleInstance::startRemovesItsSavesLeftovers_data()
{
    // A folder everyone may write is not the run's: the files there, and
    // names like its saves', may be anyone's.
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("removed");
    QTest::newRow("the program's own folder") << 0700 << true;
    QTest::newRow("a folder everyone may write") << 0777 << false;
}

void TestSingleInstance::startRemovesItsSavesLeftovers()
{
    QFETCH(int, mode);
    QFETCH(bool, removed);
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    QTemporaryDir folder;
    const QDir files(folder.path());
    // The save file's names: the file's name, a dot and six letters.
    const QStringList leftovers = {QStringLiteral("adrbook.txt.AbCdEf"),
                                   QStringLiteral("zelvik.ini.qwErty")};
    QStringList kept = {QStringLiteral("adrbook.txt.AbCdE"),  QStringLiteral("adrbook.txt.AbCdEfG"),
                        QStringLiteral("adrbook.txt.Ab1dEf"), QStringLiteral("adrbook.txt-AbCdEf"),
                        QStringLiteral("ADRBOOK.TXT.AbCdEf"), QStringLiteral("zelvik.ini.bak"),
                        QStringLiteral("sprava.txt.AbCdEf"),  QStringLiteral("target.txt")};
    for (const QString& name : leftovers + kept)
        writeBytes(files.filePath(name), "Dana\r\n");
    // A link with such a name, to a file that must stay, and a folder.
    const QString link = QStringLiteral("zelvik.ini.LinKed");
    QVERIFY(QFile::link(files.filePath(QStringLiteral("target.txt")), files.filePath(link)));
    QVERIFY(files.mkdir(QStringLiteral("adrbook.txt.FoLder")));
    kept << link << QStringLiteral("adrbook.txt.FoLder");
    // Another user's, where one can be had.
    writeBytes(files.filePath(QStringLiteral("zelvik.ini.NoBody")), "Fero\r\n");
    if (giveToNobody(files.filePath(QStringLiteral("zelvik.ini.NoBody"))))
        kept << QStringLiteral("zelvik.ini.NoBody");
    else
        QVERIFY(QFile::remove(files.filePath(QStringLiteral("zelvik.ini.NoBody"))));
    setMode(folder.path(), mode_t(mode));

    QProcess* run = startCopy(folder.path());
    const QString user = config.filePath(QStringLiteral("zelvik"));
    QTRY_VERIFY_WITH_TIMEOUT(serves(removed ? folder.path() : user), 30000);
    QCOMPARE(run->state(), QProcess::Running);
    for (const QString& name : leftovers)
        QCOMPARE(QFileInfo::exists(files.filePath(name)), !removed);
    for (const QString& name : std::as_const(kept))
        QVERIFY2(QFileInfo(files.filePath(name)).exists(), qPrintable(name));
    QVERIFY(QFileInfo(files.filePath(link)).isSymLink());
    setMode(folder.path(), 0700);
}

ZELVIK_TEST(TestSingleInstance)
#include "tst_single_instance.moc"
