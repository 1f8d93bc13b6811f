// One run per files' folder, with the real program in processes of its own:
// started on the folder that this test serves, it asks this test to come up
// and ends; on another folder it runs; a socket left by a crash stops no
// start.

#include "program_fixture.h"

#include "app/single_instance.h"

#include <QLocalSocket>
#include <QProcess>

class TestSingleInstance : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void secondStartAsksTheFirstToComeUp();
    void otherFolderRunsBeside();
    void socketLeftByACrashStopsNoStart();

private:
    // The program copied into a folder of its own, so that it keeps its files
    // there, and started on the offscreen platform.
    QProcess* startCopy(const QString& folder);
    static bool serves(const QString& folder);

    std::unique_ptr<QTemporaryDir> runtime_;
    std::vector<std::unique_ptr<QProcess>> started_;
};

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
    qunsetenv("XDG_RUNTIME_DIR");
}

QProcess* TestSingleInstance::startCopy(const QString& folder)
{
    const QString binary = qEnvironmentVariable("ZELVIK_BINARY");
    const QString copy = folder + QStringLiteral("/zelvik");
    if (!QFileInfo::exists(copy) && !QFile::copy(binary, copy))
        qWarning("cannot copy the program %s", qPrintable(binary));
    auto& process = started_.emplace_back(std::make_unique<QProcess>());
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->start(copy, {});
    if (!process->waitForStarted())
        qWarning("cannot start %s", qPrintable(copy));
    return process.get();
}

bool TestSingleInstance::serves(const QString& folder)
{
    QLocalSocket socket;
    socket.connectToServer(SingleInstance::socketName(folder));
    return socket.waitForConnected(1000);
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
    QVERIFY(second->waitForFinished(30000));
    QCOMPARE(second->exitStatus(), QProcess::NormalExit);
    QCOMPARE(second->exitCode(), 0);
    QVERIFY(comeUp.wait());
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

ZELVIK_TEST(TestSingleInstance)
#include "tst_single_instance.moc"
