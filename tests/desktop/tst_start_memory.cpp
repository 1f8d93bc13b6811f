// What a start costs in memory, with the real program in a process of its
// own: the code page comes from a table compiled in, so the start never
// opens the converter, which costs a running copy more than a megabyte (its
// data file's pages among it); hunspell is mapped only once the spell check
// needs it, after the start, and never while the check is off.

#include "notify_listener.h"
#include "program_fixture.h"

#include "editor/spell_checker.h"

#include <QProcess>

class TestStartMemory : public QObject {
    Q_OBJECT

private slots:
    void startOpensNoConverter();
    void spellCheckerMappedAfterStart_data();
    void spellCheckerMappedAfterStart();

private:
    // Starts a copy of the program in folder, with the settings file given
    // beside it (where the copy keeps its files), and waits until it reports
    // that it has started.
    static void startCopy(const QTemporaryDir& folder, const QByteArray& settings,
                          QProcess& program);
    // Whether a mapping's file name holds part.
    static bool maps(qint64 pid, const QByteArray& part);
    // Kilobytes resident of the mappings whose file name holds part.
    static qint64 residentKilobytes(qint64 pid, const QByteArray& part);
};

qint64 TestStartMemory::residentKilobytes(qint64 pid, const QByteArray& part)
{
    QFile smaps(QStringLiteral("/proc/%1/smaps").arg(pid));
    if (!smaps.open(QIODevice::ReadOnly))
        return -1;
    qint64 kilobytes = 0;
    bool inPart = false;
    for (const QByteArray& line : smaps.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        // A mapping's line (address range, ..., file name), then its figures
        // ("Rss: 12 kB").
        if (!fields.front().endsWith(':'))
            inPart = fields.size() >= 6 && fields.last().contains(part);
        else if (inPart && fields.front() == "Rss:" && fields.size() >= 2)
            kilobytes += fields.at(1).toLongLong();
    }
    return kilobytes;
}

void TestStartMemory::startCopy(const QTemporaryDir& folder, const QByteArray& settings,
                                QProcess& program)
{
    const QString copy = folder.filePath(QStringLiteral("zelvik"));
    QVERIFY(QFile::copy(qEnvironmentVariable("ZELVIK_BINARY"), copy));
    if (!settings.isEmpty()) {
        QFile file(folder.filePath(QStringLiteral("zelvik.ini")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(settings);
    }
    NotifyListener listener(QFile::encodeName(folder.filePath(QStringLiteral("notify"))));
    QVERIFY(listener.isBound());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("NOTIFY_SOCKET"), QString::fromLocal8Bit(listener.name()));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder.path());
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(copy, {});
    QVERIFY(program.waitForStarted());
    QCOMPARE(listener.receive(), QByteArray("READY=1"));
}

bool TestStartMemory::maps(qint64 pid, const QByteArray& part)
{
    QFile mappings(QStringLiteral("/proc/%1/maps").arg(pid));
    return mappings.open(QIODevice::ReadOnly) && mappings.readAll().contains(part);
}

void TestStartMemory::spellCheckerMappedAfterStart_data()
{
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<bool>("checking");
    QTest::newRow("check off") << QByteArray() << false;
    QTest::newRow("check on") << QByteArray("[spelling]\r\ncheck=true\r\n") << true;
}

void TestStartMemory::spellCheckerMappedAfterStart()
{
    QFETCH(QByteArray, settings);
    QFETCH(bool, checking);
    if (checking && SpellChecker::findDictionary().isEmpty())
        QSKIP("hunspell's Slovak dictionary (hunspell-sk) is not installed");
    QTemporaryDir folder;
    QProcess program;
    startCopy(folder, settings, program);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(!maps(program.processId(), "libhunspell"));
    // On, the dictionary follows the start (the process ends with the test).
    if (checking)
        QTRY_VERIFY_WITH_TIMEOUT(maps(program.processId(), "libhunspell"), 20'000);
}

void TestStartMemory::startOpensNoConverter()
{
    QTemporaryDir folder;
    QProcess program;
    startCopy(folder, {}, program);
    if (QTest::currentTestFailed())
        return;

    // Qt itself touches a few pages of it; the converter several hundred.
    const qint64 converterData = residentKilobytes(program.processId(), "libicudata");
    program.kill();
    program.waitForFinished();
    QVERIFY2(converterData >= 0 && converterData < 100,
             qPrintable(QStringLiteral("%1 KB of ICU's data resident").arg(converterData)));
}

ZELVIK_TEST(TestStartMemory)
#include "tst_start_memory.moc"
