// What a start costs in memory, with the real program in a process of its
// own: the code page comes from a table compiled in, so the start never
// opens the converter, which costs a running copy more than a megabyte (its
// data file's pages among it). hunspell is mapped only once the spell check
// needs it, after the start, and never while the check is off; the numbering
// plan (libphonenumber, protobuf, abseil) once a number is read; Qt SQL once
// the history of sends is first needed.

#include "notify_listener.h"
#include "program_fixture.h"

#include "editor/spell_checker.h"

#include <QLineEdit>
#include <QProcess>

class TestStartMemory : public QObject {
    Q_OBJECT

private slots:
    void startOpensNoConverter();
    void spellCheckerMappedAfterStart_data();
    void spellCheckerMappedAfterStart();
    void numberingPlanMappedOnceNumbersAreRead();
    void historyMappedOnceFirstNeeded();

private:
    // Whether this process maps hunspell's library.
    static bool mapsHunspell();
    // Whether it maps any library the numbering plan module brings.
    static bool mapsNumberingPlan();
    // Whether it maps the history module or Qt SQL.
    static bool mapsHistory();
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

bool TestStartMemory::mapsHunspell()
{
    QFile mappings(QStringLiteral("/proc/self/maps"));
    return mappings.open(QIODevice::ReadOnly) && mappings.readAll().contains("libhunspell");
}

bool TestStartMemory::mapsNumberingPlan()
{
    QFile mappings(QStringLiteral("/proc/self/maps"));
    if (!mappings.open(QIODevice::ReadOnly))
        return false;
    const QByteArray mapped = mappings.readAll();
    return mapped.contains("libzelvik_numbers") || mapped.contains("libphonenumber") ||
           mapped.contains("libprotobuf") || mapped.contains("libabsl_");
}

bool TestStartMemory::mapsHistory()
{
    QFile mappings(QStringLiteral("/proc/self/maps"));
    if (!mappings.open(QIODevice::ReadOnly))
        return false;
    const QByteArray mapped = mappings.readAll();
    return mapped.contains("libzelvik_history") || mapped.contains("libQt6Sql");
}

void TestStartMemory::historyMappedOnceFirstNeeded()
{
    // No test before this one in this process sends or opens the history.
    QVERIFY(!mapsHistory());
    ProgramFixture fixture;
    QObject context;
    std::optional<bool> mappedAtStart;
    whenProgramStarted(&context, [&] { mappedAtStart = mapsHistory(); });
    fixture.start();
    QCOMPARE(mappedAtStart, std::optional(false));
    QVERIFY(!mapsHistory());
    std::optional<bool> mappedInView;
    whenModal([&](QWidget* view) {
        mappedInView = mapsHistory();
        QTest::keyClick(view, Qt::Key_Escape);
    });
    QTest::keyClick(control<QWidget>("Memo1"), Qt::Key_H, Qt::ControlModifier);
    QTRY_VERIFY(mappedInView.has_value());
    QCOMPARE(mappedInView, std::optional(true));
}

void TestStartMemory::numberingPlanMappedOnceNumbersAreRead()
{
    // No test before this one in this process reads a number.
    QVERIFY(!mapsNumberingPlan());
    ProgramFixture fixture;
    QObject context;
    std::optional<bool> mappedAtStart;
    whenProgramStarted(&context, [&] { mappedAtStart = mapsNumberingPlan(); });
    fixture.start();
    QCOMPARE(mappedAtStart, std::optional(false));
    QVERIFY(!mapsNumberingPlan());
    // The send dialog names the number it opens with.
    control<QLineEdit>("Edit1")->setText(QStringLiteral("0905 123 456"));
    std::optional<bool> mappedInDialog;
    whenModal([&](QWidget* dialog) {
        mappedInDialog = mapsNumberingPlan();
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    QTest::keyClicks(control<QWidget>("Memo1"), QStringLiteral("Ahoj"));
    QTest::keyClick(control<QWidget>("Memo1"), Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
    QTRY_VERIFY(mappedInDialog.has_value());
    QCOMPARE(mappedInDialog, std::optional(true));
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
    // In this process, where no test turns the check on before this one: the
    // moment "started" is known here exactly, not only when the notification
    // arrives, by which time a start with the check on may have gone on to
    // load the dictionary.
    QVERIFY(!mapsHunspell());
    ProgramFixture fixture;
    if (!settings.isEmpty())
        fixture.writeFile("zelvik.ini", settings);
    // Asked for before the windows exist, so it runs first at "started".
    QObject context;
    std::optional<bool> mappedAtStart;
    whenProgramStarted(&context, [&] { mappedAtStart = mapsHunspell(); });
    fixture.start();
    QCOMPARE(mappedAtStart, std::optional(false));
    // On, the dictionary follows the start.
    if (checking)
        QTRY_VERIFY_WITH_TIMEOUT(mapsHunspell(), 20'000);
    else
        QVERIFY(!mapsHunspell());
}

void TestStartMemory::startOpensNoConverter()
{
    QTemporaryDir folder;
    const QString copy = folder.filePath(QStringLiteral("zelvik"));
    QVERIFY(QFile::copy(qEnvironmentVariable("ZELVIK_BINARY"), copy));
    NotifyListener listener(QFile::encodeName(folder.filePath(QStringLiteral("notify"))));
    QVERIFY(listener.isBound());
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("NOTIFY_SOCKET"), QString::fromLocal8Bit(listener.name()));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder.path());
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(copy, {});
    QVERIFY(program.waitForStarted());
    QCOMPARE(listener.receive(), QByteArray("READY=1"));

    // Qt itself touches a few pages of it; the converter several hundred.
    const qint64 converterData = residentKilobytes(program.processId(), "libicudata");
    program.kill();
    program.waitForFinished();
    QVERIFY2(converterData >= 0 && converterData < 100,
             qPrintable(QStringLiteral("%1 KB of ICU's data resident").arg(converterData)));
}

ZELVIK_TEST(TestStartMemory)
#include "tst_start_memory.moc"
