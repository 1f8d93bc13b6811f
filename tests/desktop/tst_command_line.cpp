// The command line, with the real program in processes of its own: help and
// the version answer in the terminal without a display, a file given opens
// at start as "Otvoriť sms" opens it, Qt's own options pass, and a later
// start hands its file, made absolute in its own folder, to the running copy.
// What a run shows is read from a virtual X server, as a user sees it.

#include "program_fixture.h"

#include "app/single_instance.h"

#include <QLocalSocket>
#include <QProcess>
#include <QRegularExpression>

namespace {

// A virtual X server of the test's own; it picks a free display itself. It
// never resets: a reset when a row's last program ends would refuse the next
// row's program, which may connect just then.
class VirtualDisplay {
public:
    VirtualDisplay()
    {
        server_.start(QStringLiteral("Xvfb"),
                      {QStringLiteral("-displayfd"), QStringLiteral("1"),
                       QStringLiteral("-noreset"), QStringLiteral("-screen"), QStringLiteral("0"),
                       QStringLiteral("1024x768x24"), QStringLiteral("-nolisten"),
                       QStringLiteral("tcp")});
        // The server writes its display number once it takes clients.
        if (server_.waitForReadyRead(30000))
            name_ = u':' + QString::fromLatin1(server_.readLine().trimmed());
    }
    ~VirtualDisplay()
    {
        server_.kill();
        server_.waitForFinished();
    }
    QString name() const { return name_; }

    // Output of an X tool run on this display; empty when it fails.
    QString run(const QString& tool, const QStringList& arguments) const
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), name_);
        process.setProcessEnvironment(environment);
        process.start(tool, arguments);
        process.waitForFinished();
        return QString::fromUtf8(process.readAllStandardOutput());
    }

    // The shown windows whose caption is exactly caption.
    QStringList windows(const QString& caption) const
    {
        const QString pattern = u'^' + QRegularExpression::escape(caption) + u'$';
        return run(QStringLiteral("xdotool"),
                   {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                    QStringLiteral("--name"), pattern})
            .split(u'\n', Qt::SkipEmptyParts);
    }

    // A shown window with that caption is a modal box.
    bool showsModalBox(const QString& caption) const
    {
        for (const QString& window : windows(caption))
            if (run(QStringLiteral("xprop"),
                    {QStringLiteral("-id"), window, QStringLiteral("_NET_WM_STATE")})
                    .contains(QLatin1String("_NET_WM_STATE_MODAL")))
                return true;
        return false;
    }

private:
    QProcess server_;
    QString name_;
};

// Where a run stands, and what it said, for a failure's message.
QString stateOf(QProcess& process)
{
    return QStringLiteral("the program's state %1, exit code %2, said: %3")
        .arg(int(process.state()))
        .arg(process.exitCode())
        .arg(QString::fromLocal8Bit(process.readAllStandardOutput() +
                                    process.readAllStandardError()));
}

} // namespace

class TestCommandLine : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void commandLine_data();
    void commandLine();

private:
    // The program copied into a folder of its own, where it keeps its files,
    // started in workingFolder with no display unless onDisplay.
    QProcess* start(const QStringList& arguments, const QString& workingFolder, bool onDisplay);

    std::unique_ptr<VirtualDisplay> display_;
    std::unique_ptr<QTemporaryDir> runtime_;
    std::unique_ptr<QTemporaryDir> programFolder_;
    std::unique_ptr<QTemporaryDir> workingFolder_;
    std::vector<std::unique_ptr<QProcess>> started_;
};

void TestCommandLine::initTestCase()
{
    display_ = std::make_unique<VirtualDisplay>();
    QVERIFY2(!display_->name().isEmpty(), "the virtual X server did not start");
}

void TestCommandLine::cleanupTestCase()
{
    display_.reset();
}

void TestCommandLine::init()
{
    runtime_ = std::make_unique<QTemporaryDir>();
    programFolder_ = std::make_unique<QTemporaryDir>();
    workingFolder_ = std::make_unique<QTemporaryDir>();
    QVERIFY(QFile::copy(qEnvironmentVariable("ZELVIK_BINARY"),
                        programFolder_->filePath(QStringLiteral("zelvik"))));
    QFile message(workingFolder_->filePath(QStringLiteral("message.txt")));
    QVERIFY(message.open(QIODevice::WriteOnly));
    message.write("Ahoj, d\xE1me si k\xE1vu?");
}

void TestCommandLine::cleanup()
{
    for (const auto& process : started_) {
        process->kill();
        process->waitForFinished();
    }
    started_.clear();
}

QProcess* TestCommandLine::start(const QStringList& arguments, const QString& workingFolder,
                                 bool onDisplay)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    if (onDisplay)
        environment.insert(QStringLiteral("DISPLAY"), display_->name());
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime_->path());
    auto& process = started_.emplace_back(std::make_unique<QProcess>());
    process->setProcessEnvironment(environment);
    process->setWorkingDirectory(workingFolder);
    process->start(programFolder_->filePath(QStringLiteral("zelvik")), arguments);
    if (!process->waitForStarted())
        qWarning("cannot start the program");
    return process.get();
}

void TestCommandLine::commandLine_data()
{
    // In the captions, %1 stands for the folder the row's start runs in.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("onDisplay");
    // A copy already runs on the same files, started in another folder.
    QTest::addColumn<bool>("alreadyRunning");
    // -1: the start runs on.
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("output");
    // The caption of the window, its own or the running copy's.
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("errorBox");

    const QString usage = QStringLiteral("^Usage: zelvik \\[options\\] \\[file\\]\n(.*\n)*"
                                         "  -v, --version +Shows the version and ends\\.\n");
    QTest::newRow("--help, no display")
        << QStringList{"--help"} << false << false << 0 << usage << QString() << false;
    QTest::newRow("-h, no display")
        << QStringList{"-h"} << false << false << 0 << usage << QString() << false;
    QTest::newRow("--version, no display")
        << QStringList{"--version"} << false << false << 0
        << QStringLiteral("^zelvik \\d+\\.\\d+\n$") << QString() << false;
    QTest::newRow("unknown option, no display")
        << QStringList{"--send"} << false << false << 2
        << QStringLiteral("^zelvik: Unknown option 'send'\\.\nTry 'zelvik --help'\\.\n$")
        << QString() << false;
    QTest::newRow("two files") << QStringList{"message.txt", "other.txt"} << true << false << 2
                               << QStringLiteral("^zelvik: one file at most, not 2\\.\n")
                               << QString() << false;
    QTest::newRow("a file") << QStringList{"message.txt"} << true << false << -1 << QString()
                            << QStringLiteral("Zelvik - %1/message.txt") << false;
    QTest::newRow("a file given through ./")
        << QStringList{"./message.txt"} << true << false << -1 << QString()
        << QStringLiteral("Zelvik - %1/message.txt") << false;
    QTest::newRow("a missing file") << QStringList{"missing.txt"} << true << false << -1
                                    << QString() << QStringLiteral("Zelvik") << true;
    // Without a display Qt would abort, unless it got the platform; the
    // parser must not take the platform's name for a second file.
    QTest::newRow("-platform offscreen, no display")
        << QStringList{"-platform", "offscreen", "message.txt"} << false << false << -1 << QString()
        << QString() << false;
    QTest::newRow("--style=Windows and a file")
        << QStringList{"--style=Windows", "message.txt"} << true << false << -1 << QString()
        << QStringLiteral("Zelvik - %1/message.txt") << false;
    QTest::newRow("second start with a relative path")
        << QStringList{"message.txt"} << true << true << 0 << QString()
        << QStringLiteral("Zelvik - %1/message.txt") << false;
    QTest::newRow("second start with a missing file")
        << QStringList{"missing.txt"} << true << true << 0 << QString() << QStringLiteral("Zelvik")
        << true;
}

void TestCommandLine::commandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, onDisplay);
    QFETCH(bool, alreadyRunning);
    QFETCH(int, exitCode);
    QFETCH(QString, output);
    QFETCH(QString, caption);
    QFETCH(bool, errorBox);

    const QString folder = programFolder_->path();
    // The sockets of this test apart from any real run.
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime_->path()));
    auto serves = [&folder] {
        QLocalSocket socket;
        socket.connectToServer(SingleInstance::socketName(folder));
        return socket.waitForConnected(1000);
    };
    if (alreadyRunning) {
        QProcess* running = start({}, folder, true);
        QTRY_VERIFY2_WITH_TIMEOUT(!display_->windows(QStringLiteral("Zelvik")).isEmpty(),
                                  qPrintable(stateOf(*running)), 60000);
    }

    QProcess* run = start(arguments, workingFolder_->path(), onDisplay);
    if (exitCode >= 0) {
        QVERIFY(run->waitForFinished(30000));
        QCOMPARE(run->exitStatus(), QProcess::NormalExit);
        QCOMPARE(run->exitCode(), exitCode);
        const QString said = QString::fromUtf8(run->readAllStandardOutput()) +
                             QString::fromUtf8(run->readAllStandardError());
        QVERIFY2(QRegularExpression(output).match(said).hasMatch(), qPrintable(said));
    } else {
        QTRY_VERIFY_WITH_TIMEOUT(serves(), 30000);
        QCOMPARE(run->state(), QProcess::Running);
    }

    if (!caption.isEmpty()) {
        const QString shown =
            caption.contains(QLatin1String("%1")) ? caption.arg(workingFolder_->path()) : caption;
        QTRY_VERIFY2_WITH_TIMEOUT(!display_->windows(shown).isEmpty(), qPrintable(stateOf(*run)),
                                  60000);
    }
    if (errorBox)
        QTRY_VERIFY_WITH_TIMEOUT(display_->showsModalBox(QStringLiteral("Zelvik")), 30000);
    else if (onDisplay)
        QVERIFY(!display_->showsModalBox(QStringLiteral("Zelvik")));
    // Help, the version and a mistake answer in the terminal alone.
    if (exitCode > 0 || (exitCode == 0 && !alreadyRunning))
        QVERIFY(!serves());
    qunsetenv("XDG_RUNTIME_DIR");
}

ZELVIK_TEST(TestCommandLine)
#include "tst_command_line.moc"
