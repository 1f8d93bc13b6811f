// The signals that ask the real program to end (a shutdown without a session
// manager, a closed terminal, Ctrl+C), sent to it in a process of its own: it
// ends as at the session's end, its settings written as that end writes them,
// and then by the same signal. Under a file size limit the write fails and
// the program still ends by that signal, not by the limit's.

#include "desktop_fixtures.h"
#include "notify_listener.h"
#include "program_fixture.h"

#include <QProcess>

#include <csignal>
#include <sys/resource.h>

namespace {

const QByteArray kSettings = "[formsetup]\r\ntop=true\r\nmaxchar=0\r\n";

} // namespace

class TestEndSignals : public QObject {
    Q_OBJECT

private slots:
    void endsAsTheSessionEnds_data();
    void endsAsTheSessionEnds();
    void fileSizeLimitFailsOnlyTheWrite();

private:
    // The settings file as the session's end leaves it, in-process.
    static QByteArray settingsAfterSessionEnd();
    // The program copied into folder, which keeps its files, started on the
    // offscreen platform, with a file size limit unless it is 0; returns once
    // it has started.
    static void startCopy(QProcess& program, const QString& folder, rlim_t fileSizeLimit = 0);
    static void endBySignal(QProcess& program, int signal);
};

QByteArray TestEndSignals::settingsAfterSessionEnd()
{
    ProgramFixture fixture;
    fixture.writeFile("zelvik.ini", kSettings);
    fixture.start();
    sessionEnding(false);
    return fixture.readFile("zelvik.ini");
}

void TestEndSignals::startCopy(QProcess& program, const QString& folder, rlim_t fileSizeLimit)
{
    const QString copy = folder + QStringLiteral("/zelvik");
    QVERIFY(QFile::copy(qEnvironmentVariable("ZELVIK_BINARY"), copy));
    writeBytes(folder + QStringLiteral("/zelvik.ini"), kSettings);
    NotifyListener listener(QFile::encodeName(folder + QStringLiteral("/notify")));
    QVERIFY(listener.isBound());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("NOTIFY_SOCKET"), QString::fromLocal8Bit(listener.name()));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder);
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.setChildProcessModifier([fileSizeLimit] {
        // As a terminal starts it, whatever this test was started by
        // ignores.
        for (const int signal : {SIGTERM, SIGHUP, SIGINT})
            std::signal(signal, SIG_DFL);
        if (fileSizeLimit != 0) {
            const rlimit limit{fileSizeLimit, fileSizeLimit};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
    });
    program.start(copy, {});
    QVERIFY(program.waitForStarted());
    QCOMPARE(listener.receive(), QByteArray("READY=1"));
}

void TestEndSignals::endBySignal(QProcess& program, int signal)
{
    QCOMPARE(::kill(pid_t(program.processId()), signal), 0);
    QVERIFY(program.waitForFinished(30000));
    // Ended by the signal, as whoever sent it expects.
    QCOMPARE(program.exitStatus(), QProcess::CrashExit);
    QCOMPARE(program.exitCode(), signal);
}

void TestEndSignals::endsAsTheSessionEnds_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("shutdown") << SIGTERM;
    QTest::newRow("terminal closed") << SIGHUP;
    QTest::newRow("Ctrl+C") << SIGINT;
}

void TestEndSignals::endsAsTheSessionEnds()
{
    QFETCH(int, signal);
    const QByteArray expected = settingsAfterSessionEnd();
    QVERIFY(expected != kSettings);
    QTemporaryDir folder;
    QProcess program;
    startCopy(program, folder.path());
    endBySignal(program, signal);
    QCOMPARE(readBytes(folder.filePath(QStringLiteral("zelvik.ini"))), expected);
}

void TestEndSignals::fileSizeLimitFailsOnlyTheWrite()
{
    QTemporaryDir folder;
    QProcess program;
    // Room for none of the settings file.
    startCopy(program, folder.path(), 16);
    endBySignal(program, SIGTERM);
    QCOMPARE(readBytes(folder.filePath(QStringLiteral("zelvik.ini"))), kSettings);
    // No half-written temporary left either.
    QCOMPARE(QDir(folder.path()).entryList({QStringLiteral("zelvik.ini*")}, QDir::Files),
             QStringList{QStringLiteral("zelvik.ini")});
}

ZELVIK_TEST(TestEndSignals)
#include "tst_end_signals.moc"
