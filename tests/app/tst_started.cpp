// The moment the program has started: after the main window's first frame,
// with every control in place, reported once to the waiting callbacks and to
// the service manager's socket named in NOTIFY_SOCKET.

#include "program_fixture.h"

#include <QSocketNotifier>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// A datagram socket as a service manager listens on, by path or by abstract
// name ('@' first, as NOTIFY_SOCKET writes it).
class NotifyListener {
public:
    explicit NotifyListener(const QByteArray& name)
        : name_(name)
    {
        socket_ = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
        if (address.sun_path[0] == '@')
            address.sun_path[0] = '\0';
        const auto length = socklen_t(offsetof(sockaddr_un, sun_path) + name.size());
        bound_ = ::bind(socket_, reinterpret_cast<sockaddr*>(&address), length) == 0;
    }
    ~NotifyListener() { ::close(socket_); }

    bool isBound() const { return bound_; }
    QByteArray name() const { return name_; }

    // The next message, or empty when none comes in time.
    QByteArray receive()
    {
        QSocketNotifier readable(socket_, QSocketNotifier::Read);
        QSignalSpy arrived(&readable, &QSocketNotifier::activated);
        if (!arrived.wait(10000))
            return {};
        char buffer[256];
        const ssize_t size = ::recv(socket_, buffer, sizeof buffer, MSG_DONTWAIT);
        return size > 0 ? QByteArray(buffer, size) : QByteArray();
    }

private:
    QByteArray name_;
    int socket_ = -1;
    bool bound_ = false;
};

} // namespace

class TestStarted : public QObject {
    Q_OBJECT

private slots:
    void cleanup()
    {
        fixture.reset();
        qunsetenv("NOTIFY_SOCKET");
    }

    void startedAfterFirstFrameWithEveryControl();
    void startedAgainAfterRestart();
    void readinessSentToNotifySocket_data();
    void readinessSentToNotifySocket();

private:
    std::unique_ptr<ProgramFixture> fixture;
};

void TestStarted::startedAfterFirstFrameWithEveryControl()
{
    fixture = std::make_unique<ProgramFixture>();
    QVERIFY(!programStarted());
    createProgramWindows();
    QStringList missingAtStart;
    int calls = 0;
    whenProgramStarted(mainWindow(), [&] {
        ++calls;
        // Tests and tools find these by name once the program has started,
        // whatever the start builds late.
        for (const char* name : {"Memo1", "StringGrid1", "ListView1", "cborun", "frmaddurl",
                                 "frmrozdel", "StatusBar1"})
            if (!mainWindow()->findChild<QWidget*>(QString::fromLatin1(name)))
                missingAtStart << QString::fromLatin1(name);
    });
    QCoreApplication::processEvents();
    QVERIFY2(!programStarted(), "started before the window was shown");
    QCOMPARE(calls, 0);

    mainWindow()->show();
    QTRY_VERIFY(programStarted());
    QCOMPARE(calls, 1);
    QCOMPARE(missingAtStart, QStringList());
    // Later frames report nothing again.
    mainWindow()->repaint();
    QCoreApplication::processEvents();
    QCOMPARE(calls, 1);
    // A late waiter is answered at once.
    bool late = false;
    whenProgramStarted(mainWindow(), [&] { late = true; });
    QVERIFY(late);
}

void TestStarted::startedAgainAfterRestart()
{
    fixture = std::make_unique<ProgramFixture>();
    fixture->start();
    QTRY_VERIFY(programStarted());
    fixture->stop();
    QVERIFY(!programStarted());

    // A waiter whose context went with the old windows is not called.
    auto* gone = new QObject;
    bool goneCalled = false;
    whenProgramStarted(gone, [&] { goneCalled = true; });
    delete gone;
    fixture->start();
    QTRY_VERIFY(programStarted());
    QVERIFY(!goneCalled);
}

void TestStarted::readinessSentToNotifySocket_data()
{
    QTest::addColumn<bool>("abstract");
    QTest::newRow("path") << false;
    QTest::newRow("abstract name") << true;
}

void TestStarted::readinessSentToNotifySocket()
{
    QFETCH(bool, abstract);
    fixture = std::make_unique<ProgramFixture>();
    const QByteArray path = QFile::encodeName(fixture->path(QStringLiteral("notify")));
    NotifyListener listener(abstract ? "@zelvik-test-" + QByteArray::number(getpid()) : path);
    QVERIFY(listener.isBound());
    qputenv("NOTIFY_SOCKET", listener.name());

    fixture->start();
    QCOMPARE(listener.receive(), QByteArray("READY=1"));
    QVERIFY(programStarted());
    // Programs started from Zelvik do not inherit the variable.
    QVERIFY(!qEnvironmentVariableIsSet("NOTIFY_SOCKET"));
}

ZELVIK_TEST(TestStarted)
#include "tst_started.moc"
