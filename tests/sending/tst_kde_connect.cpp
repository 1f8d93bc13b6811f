// Sending through KDE Connect against a stand-in for its command line
// program, first on PATH, which records what it was given: the exact
// arguments, the refused numbers, and every failure.

#include "kde_connect_stand_in.h"

#include "sending/kde_connect.h"
#include "sending/phone_number.h"

#include <QStandardPaths>

namespace {

const QStringList kList = {"--list-available", "--id-name-only"};

} // namespace

class TestKdeConnect : public QObject {
    Q_OBJECT
private slots:
    void numbers_data();
    void numbers();
    void messageTextBreaks();
    void listsDevices();
    void sendsAsArguments();
    void failures_data();
    void failures();
    void notInstalled();
    void textTooLongToStart();
    void realProgramWithoutDaemon();
};

void TestKdeConnect::numbers_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("normalised"); // empty: refused
    QTest::newRow("digits") << "0903123456"
                            << "0903123456";
    QTest::newRow("international with spaces") << "+421 903 123 456"
                                               << "+421903123456";
    QTest::newRow("dashes, slash, brackets") << "(02) 123-45/67"
                                             << "021234567";
    QTest::newRow("three digits") << "112"
                                  << "112";
    QTest::newRow("two digits") << "+12"
                                << "";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("plus inside") << "0903+123"
                                 << "";
    QTest::newRow("two plus signs") << "++421903"
                                    << "";
    QTest::newRow("letters") << "0903 ABC"
                             << "";
    QTest::newRow("semicolon") << "0903;112"
                               << "";
    QTest::newRow("tab inside") << "0903\t123"
                                << "";
}

void TestKdeConnect::numbers()
{
    QFETCH(QString, typed);
    QFETCH(QString, normalised);
    const std::optional<QString> number = phonenumber::normalised(typed);
    QCOMPARE(number.value_or(QString()), normalised);
    QCOMPARE(number.has_value(), !normalised.isEmpty());
}

void TestKdeConnect::messageTextBreaks()
{
    QCOMPARE(KdeConnect::messageText("a\r\nb\rc\nd\r\n\r\n"), QStringLiteral("a\nb\nc\nd\n\n"));
}

void TestKdeConnect::listsDevices()
{
    KdeConnectStandIn standIn;
    KdeConnect connection;
    QSignalSpy listed(&connection, &KdeConnect::devicesListed);
    connection.listDevices();
    QVERIFY(connection.isBusy());
    QVERIFY(listed.wait());
    QVERIFY(!connection.isBusy());
    const auto devices = listed.first().first().value<QList<KdeConnect::Device>>();
    QCOMPARE(devices, (QList<KdeConnect::Device>{{"abc123", "Pixel 7"},
                                                 {"xyz789", QString::fromUtf8("Druhý telefón")}}));
    QCOMPARE(standIn.calls(), QList<QStringList>{kList});
}

void TestKdeConnect::sendsAsArguments()
{
    // Nothing in the text reaches a shell: spaces, quotes, a break, a
    // semicolon and a command substitution arrive as one argument.
    KdeConnectStandIn standIn;
    KdeConnect connection;
    QSignalSpy sent(&connection, &KdeConnect::sent);
    const QString text = QString::fromUtf8("Ahoj \"Jano\" 'x';\r\nzajtra $(rm -rf ~) `id` čaj");
    connection.sendSms("xyz789", "+421903123456", text);
    QVERIFY(sent.wait());
    QCOMPARE(standIn.calls(),
             (QList<QStringList>{
                 kList,
                 {"--device", "xyz789", "--destination", "+421903123456", "--send-sms",
                  QString::fromUtf8("Ahoj \"Jano\" 'x';\nzajtra $(rm -rf ~) `id` čaj")}}));
}

void TestKdeConnect::failures_data()
{
    QTest::addColumn<QByteArray>("listMode");
    QTest::addColumn<QByteArray>("sendMode");
    QTest::addColumn<KdeConnect::Failure>("failure");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("calls");
    QTest::newRow("no phone within reach")
        << QByteArray("none") << QByteArray("ok") << KdeConnect::Failure::NoDevice << "" << 1;
    QTest::newRow("listing fails")
        << QByteArray("error") << QByteArray("ok") << KdeConnect::Failure::CommandFailed
        << "error: the KDE Connect daemon is not running" << 1;
    QTest::newRow("send fails") << QByteArray("devices") << QByteArray("error")
                                << KdeConnect::Failure::CommandFailed
                                << "error: the KDE Connect daemon is not running" << 2;
    QTest::newRow("listing hangs")
        << QByteArray("hang") << QByteArray("ok") << KdeConnect::Failure::TimedOut << "" << 1;
    QTest::newRow("send hangs") << QByteArray("devices") << QByteArray("hang")
                                << KdeConnect::Failure::TimedOut << "" << 2;
}

void TestKdeConnect::failures()
{
    QFETCH(QByteArray, listMode);
    QFETCH(QByteArray, sendMode);
    QFETCH(KdeConnect::Failure, failure);
    QFETCH(QString, message);
    QFETCH(int, calls);
    KdeConnectStandIn standIn;
    standIn.answer(listMode, sendMode);
    KdeConnect connection;
    connection.setTimeout(500);
    QSignalSpy failed(&connection, &KdeConnect::failed);
    QSignalSpy sent(&connection, &KdeConnect::sent);
    connection.sendSms("abc123", "0903123456", "text");
    QVERIFY(failed.wait(5000));
    QCOMPARE(failed.first().at(0).value<KdeConnect::Failure>(), failure);
    QCOMPARE(failed.first().at(1).toString(), message);
    QCOMPARE(sent.size(), 0);
    QCOMPARE(standIn.calls().size(), calls);
    QVERIFY(!connection.isBusy());
}

void TestKdeConnect::notInstalled()
{
    const QByteArray oldPath = qgetenv("PATH");
    QTemporaryDir empty;
    qputenv("PATH", empty.path().toLocal8Bit());
    KdeConnect connection;
    QSignalSpy failed(&connection, &KdeConnect::failed);
    connection.listDevices();
    QVERIFY(failed.wait());
    qputenv("PATH", oldPath);
    QCOMPARE(failed.first().at(0).value<KdeConnect::Failure>(), KdeConnect::Failure::NotInstalled);
}

void TestKdeConnect::textTooLongToStart()
{
    // Above what the system lets one argument hold: the program is there, but
    // the send cannot start.
    KdeConnectStandIn standIn;
    KdeConnect connection;
    QSignalSpy failed(&connection, &KdeConnect::failed);
    connection.sendSms("abc123", "0903123456", QString(200000, u'a'));
    QVERIFY(failed.wait());
    QCOMPARE(failed.first().at(0).value<KdeConnect::Failure>(), KdeConnect::Failure::CommandFailed);
    QVERIFY(!failed.first().at(1).toString().isEmpty()); // the system's reason
    QCOMPARE(standIn.calls().size(), 1);
    QVERIFY(!connection.isBusy());
}

void TestKdeConnect::realProgramWithoutDaemon()
{
    if (QStandardPaths::findExecutable(KdeConnect::kProgram).isEmpty())
        QSKIP("kdeconnect-cli is not installed (Debian package kdeconnect)");
    // A dead session bus: no daemon can start. Whatever the program's exit,
    // the failure comes back as one of ours, never as a hang or a send.
    const QByteArray oldBus = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    QTemporaryDir folder;
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + folder.filePath("no-bus").toLocal8Bit());
    KdeConnect connection;
    QSignalSpy failed(&connection, &KdeConnect::failed);
    QSignalSpy sent(&connection, &KdeConnect::sent);
    connection.sendSms("abc123", "0903123456", "text");
    QVERIFY(failed.wait(KdeConnect::kTimeoutMs + 5000));
    qputenv("DBUS_SESSION_BUS_ADDRESS", oldBus);
    QCOMPARE(sent.size(), 0);
    const auto failure = failed.first().at(0).value<KdeConnect::Failure>();
    QVERIFY(failure == KdeConnect::Failure::NoDevice ||
            failure == KdeConnect::Failure::CommandFailed);
}

ZELVIK_TEST(TestKdeConnect)
#include "tst_kde_connect.moc"
