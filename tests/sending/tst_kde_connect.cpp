// Sending through KDE Connect against a stand-in for its command line
// program, first on PATH, which records what it was given: the exact
// arguments, the refused numbers, and every failure.

#include "kde_connect_stand_in.h"

#include "sending/kde_connect.h"
#include "sending/phone_number.h"

#include <QStandardPaths>

Q_DECLARE_METATYPE(phonenumber::Problem)
Q_DECLARE_METATYPE(phonenumber::Doubt)

namespace {

// The arguments of a device listing; checkReach is held to the same ones as listDevices.
const QStringList kList = {"--list-available", "--id-name-only"};

} // namespace

class TestKdeConnect : public QObject {
    Q_OBJECT
private slots:
    void numbers_data();
    void numbers();
    void regions_data();
    void regions();
    void messageTextBreaks();
    void listsDevices();
    void sendsAsArguments();
    void failures_data();
    void failures();
    void checksReach_data();
    void checksReach();
    void sendTimeLimit_data();
    void sendTimeLimit();
    void timeOutEndsWhatItStarted();
    void outputKeptBounded_data();
    void outputKeptBounded();
    void notInstalled();
    void oneArgumentLimit_data();
    void oneArgumentLimit();
    void realProgramWithoutDaemon();
};

// Three kinds of rows: accepted numbers, accepted numbers with a doubt, and refused ones. A doubt
// still gives a full number and no problem; a refusal gives a problem, an empty number and no
// doubt.
void TestKdeConnect::numbers_data()
{
    using phonenumber::Doubt;
    using phonenumber::Problem;
    QTest::addColumn<QString>("region");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("e164"); // empty: refused
    QTest::addColumn<Problem>("problem");
    QTest::addColumn<Doubt>("doubt");
    // Slovak mobiles in every form they are written in.
    QTest::newRow("national") << "SK"
                              << "0905 123 456"
                              << "+421905123456" << Problem::None << Doubt::None;
    // The nine digits are the same with or without the leading zero, so both forms must end as one
    // number.
    QTest::newRow("without the trunk prefix") << "SK"
                                              << "905123456"
                                              << "+421905123456" << Problem::None << Doubt::None;
    QTest::newRow("international") << "SK"
                                   << "+421 905 123 456"
                                   << "+421905123456" << Problem::None << Doubt::None;
    QTest::newRow("00 for +") << "SK"
                              << "00421 905 123 456"
                              << "+421905123456" << Problem::None << Doubt::None;
    // The zero in brackets is dropped although a country code stands before it, where it does not
    // belong when dialling.
    QTest::newRow("trunk prefix after +421") << "SK"
                                             << "+421 (0)905 123 456"
                                             << "+421905123456" << Problem::None << Doubt::None;
    QTest::newRow("dashes, slash, brackets") << "SK"
                                             << "(0905) 123-45/6"
                                             << "+421905123456" << Problem::None << Doubt::None;
    // Pasted from a web page: no-break, narrow no-break and thin spaces.
    QTest::newRow("Unicode spaces")
        << "SK" << QString::fromUtf8("+421\u00a0905\u202f123\u2009456\u00a0") << "+421905123456"
        << Problem::None << Doubt::None;
    // Joins the two cases above: the spaces must be gone before the bracketed zero can be
    // recognised.
    QTest::newRow("no-break spaces around the trunk prefix")
        << "SK" << QString::fromUtf8("+421\u00a0(0)\u00a0905 123 456") << "+421905123456"
        << Problem::None << Doubt::None;
    // Other countries, written at home and abroad.
    QTest::newRow("Czech mobile") << "SK"
                                  << "+420 601 123 456"
                                  << "+420601123456" << Problem::None << Doubt::None;
    // The region decides the country code of a number typed without one: the same digits would not
    // become +420 under SK.
    QTest::newRow("Czech mobile at home") << "CZ"
                                          << "601 123 456"
                                          << "+420601123456" << Problem::None << Doubt::None;
    // Eleven digits follow +49, where a Slovak number has nine, so the permitted length has to
    // come from the country.
    QTest::newRow("German mobile, eleven digits")
        << "SK"
        << "+49 1512 3456789"
        << "+4915123456789" << Problem::None << Doubt::None;
    QTest::newRow("German mobile at home") << "DE"
                                           << "01512 3456789"
                                           << "+4915123456789" << Problem::None << Doubt::None;
    QTest::newRow("Austrian mobile") << "SK"
                                     << "0043 664 1234567"
                                     << "+436641234567" << Problem::None << Doubt::None;
    QTest::newRow("trunk prefix after 0043, spaced")
        << "SK"
        << "0043 ( 0 ) 664 1234567"
        << "+436641234567" << Problem::None << Doubt::None;
    QTest::newRow("US number, mobile or landline")
        << "SK"
        << "+1 650 253 0000"
        << "+16502530000" << Problem::None << Doubt::None;
    // Numbers an SMS may not reach: asked about.
    QTest::newRow("Slovak landline") << "SK"
                                     << "02/5930 1111"
                                     << "+421259301111" << Problem::None << Doubt::FixedLine;
    // One digit short, yet the zero and the eight other digits still make nine, the length of a
    // full number. So the zero is kept, giving +421 090512345, and the number is doubted, not
    // refused.
    QTest::newRow("a digit missing") << "SK"
                                     << "0905 12 345"
                                     << "+421090512345" << Problem::None << Doubt::NotValid;
    QTest::newRow("toll-free") << "SK"
                               << "0800 123 456"
                               << "+421800123456" << Problem::None << Doubt::TollFree;
    QTest::newRow("premium rate") << "SK"
                                  << "+421 900 123 456"
                                  << "+421900123456" << Problem::None << Doubt::PremiumRate;
    QTest::newRow("shared cost") << "SK"
                                 << "0850 111 222"
                                 << "+421850111222" << Problem::None << Doubt::SharedCost;
    // 905 is a mobile range in Slovakia, but the doubt has to follow the country code that was
    // typed, not the region set.
    QTest::newRow("Slovak mobile range, Czech premium")
        << "SK"
        << "+420 905 123 456"
        << "+420905123456" << Problem::None << Doubt::PremiumRate;
    // No number at all.
    QTest::newRow("short number") << "SK"
                                  << "112"
                                  << "" << Problem::TooShort << Doubt::None;
    // Five digits after the country code are too few for a number at all, unlike the row with a
    // digit missing, which is just doubted.
    QTest::newRow("short international") << "SK"
                                         << "+421 2 1234"
                                         << "" << Problem::TooShort << Doubt::None;
    // Ten digits remain once the zero is dropped, one more than a Slovak number has.
    QTest::newRow("one digit too many") << "SK"
                                        << "0905 123 4567"
                                        << "" << Problem::TooLong << Doubt::None;
    QTest::newRow("no such country") << "SK"
                                     << "+999 123 456"
                                     << "" << Problem::InvalidCountryCode << Doubt::None;
    // An international number has at most 15 digits with its country code, so this is one over,
    // whatever the country.
    QTest::newRow("16 digits") << "SK"
                               << "+1234567890123456"
                               << "" << Problem::TooManyDigits << Doubt::None;
    // The slash is accepted as a separator, so the two numbers join into 20 digits. The count is
    // what keeps them from going out as one number.
    QTest::newRow("two numbers run together") << "SK"
                                              << "0905 123 456 / 0911 222 333"
                                              << "" << Problem::TooManyDigits << Doubt::None;
    // Two digits are reported as Characters, while the three digits of 112 above are TooShort.
    QTest::newRow("two digits") << "SK"
                                << "+12"
                                << "" << Problem::Characters << Doubt::None;
    QTest::newRow("empty") << "SK"
                           << ""
                           << "" << Problem::Empty << Doubt::None;
    QTest::newRow("spaces only") << "SK"
                                 << "   "
                                 << "" << Problem::Empty << Doubt::None;
    QTest::newRow("plus inside") << "SK"
                                 << "0903+123"
                                 << "" << Problem::Characters << Doubt::None;
    QTest::newRow("two plus signs") << "SK"
                                    << "++421903"
                                    << "" << Problem::Characters << Doubt::None;
    QTest::newRow("letters") << "SK"
                             << "0903 ABC"
                             << "" << Problem::Characters << Doubt::None;
    QTest::newRow("semicolon") << "SK"
                               << "0903;112"
                               << "" << Problem::Characters << Doubt::None;
    // A tab is refused, although several kinds of Unicode space are skipped.
    QTest::newRow("tab inside") << "SK"
                                << "0903\t123"
                                << "" << Problem::Characters << Doubt::None;
}

void TestKdeConnect::numbers()
{
    QFETCH(QString, region);
    QFETCH(QString, typed);
    QFETCH(QString, e164);
    QFETCH(phonenumber::Problem, problem);
    QFETCH(phonenumber::Doubt, doubt);
    phonenumber::setRegion(region);
    const phonenumber::Checked checked = phonenumber::checked(typed);
    // Put back before the comparisons, because a failed one returns at once and would leave CZ or
    // DE set for the tests that follow.
    phonenumber::setRegion(u"SK");
    QCOMPARE(checked.problem, problem);
    QCOMPARE(checked.number, e164);
    QCOMPARE(checked.doubt, doubt);
    // byPlan is true for every accepted number, doubtful ones included, and false for the refused.
    QCOMPARE(checked.byPlan, !e164.isEmpty());
}

void TestKdeConnect::regions_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("region");
    QTest::newRow("Slovakia") << "SK" << true;
    QTest::newRow("small letters") << "cz" << true;
    // Well formed but assigned to no country, so checking for two letters would not be enough.
    QTest::newRow("no such country") << "XY" << false;
    QTest::newRow("three letters") << "SVK" << false;
    QTest::newRow("a number") << "42" << false;
    // Two characters long and both letters, but one lies outside A to Z.
    QTest::newRow("accented") << QString::fromUtf8("SÁ") << false;
    QTest::newRow("empty") << "" << false;
}

void TestKdeConnect::regions()
{
    QFETCH(QString, code);
    QFETCH(bool, region);
    QCOMPARE(phonenumber::isRegion(code), region);
}

void TestKdeConnect::messageTextBreaks()
{
    // CR LF, a lone CR and a lone LF each become one LF. The two breaks at the end stay two, so
    // empty lines and trailing breaks are kept.
    QCOMPARE(KdeConnect::messageText("a\r\nb\rc\nd\r\n\r\n"), QStringLiteral("a\nb\nc\nd\n\n"));
}

void TestKdeConnect::listsDevices()
{
    KdeConnectStandIn standIn;
    KdeConnect connection;
    QSignalSpy listed(&connection, &KdeConnect::devicesListed);
    connection.listDevices();
    // The command runs in the background: the connection is busy as soon as the call returns, and
    // free again by the time its answer has arrived.
    QVERIFY(connection.isBusy());
    QVERIFY(listed.wait());
    QVERIFY(!connection.isBusy());
    const auto devices = listed.first().first().value<QList<KdeConnect::Device>>();
    // Both names contain a space and the second has accented letters, so cutting a name at its
    // first space or reading the output in the wrong encoding would fail here.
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
    // The list holds a single call, so sending does not list the devices first. The CR LF of the
    // text arrives as one LF.
    QCOMPARE(standIn.calls(),
             (QList<QStringList>{
                 {"--device", "xyz789", "--destination", "+421903123456", "--send-sms",
                  QString::fromUtf8("Ahoj \"Jano\" 'x';\nzajtra $(rm -rf ~) `id` čaj")}}));
}

// The detail is what the command reported, and the exit code is 0 where the command succeeded or
// was cut off by the time limit.
void TestKdeConnect::failures_data()
{
    using Failure = KdeConnect::Failure;
    QTest::addColumn<QString>("step"); // the phone checked, or the text sent
    QTest::addColumn<QByteArray>("mode");
    QTest::addColumn<KdeConnect::Failure>("failure");
    QTest::addColumn<QString>("detail");
    QTest::addColumn<int>("exitCode");
    // The listing itself succeeds here; finding no phone in it is what makes the failure.
    QTest::newRow("no phone within reach")
        << "check" << QByteArray("none") << Failure::NoDevice << "" << 0;
    QTest::newRow("check: KDE Connect not running")
        << "check" << QByteArray("error") << Failure::NotRunning
        << "error: the KDE Connect daemon is not running" << 1;
    QTest::newRow("send: KDE Connect not running")
        << "send" << QByteArray("error") << Failure::NotRunning
        << "error: the KDE Connect daemon is not running" << 1;
    // Ends with exit code 1, just like a daemon that is not running, so the two can be told apart
    // by the error text alone.
    QTest::newRow("no session bus") << "send" << QByteArray("nobus") << Failure::NoSessionBus
                                    << "error: Not connected to D-Bus server" << 1;
    // With no output the exit code is all there is to report, so it must come through as 3.
    QTest::newRow("exit code without a word")
        << "send" << QByteArray("exit3") << Failure::CommandFailed << "" << 3;
    // The same hang is reported differently by step: after a listing that timed out nothing was
    // sent, while after a send the text may or may not have gone.
    QTest::newRow("check hangs") << "check" << QByteArray("hang") << Failure::ListingTimedOut << ""
                                 << 0;
    QTest::newRow("send hangs") << "send" << QByteArray("hang") << Failure::SendTimedOut << "" << 0;
}

void TestKdeConnect::failures()
{
    QFETCH(QString, step);
    QFETCH(QByteArray, mode);
    QFETCH(KdeConnect::Failure, failure);
    QFETCH(QString, detail);
    QFETCH(int, exitCode);
    KdeConnectStandIn standIn;
    standIn.answer(mode, mode);
    KdeConnect connection;
    // Half a second keeps the hanging rows short; the wait of five seconds below leaves room for a
    // slow machine.
    connection.setTimeout(500);
    QSignalSpy failed(&connection, &KdeConnect::failed);
    // Watches the success signal of the step under test, which must stay silent when the failure
    // is reported.
    QSignalSpy succeeded(&connection,
                         step == u"check" ? &KdeConnect::reachable : &KdeConnect::sent);
    if (step == u"check")
        connection.checkReach("abc123");
    else
        connection.sendSms("abc123", "0903123456", "text");
    QVERIFY(failed.wait(5000));
    QCOMPARE(failed.first().at(0).value<KdeConnect::Failure>(), failure);
    QCOMPARE(failed.first().at(1).toString(), detail);
    QCOMPARE(failed.first().at(2).toInt(), exitCode);
    QCOMPARE(succeeded.size(), 0);
    // One recorded call means a failed command is not tried again, which for a send could deliver
    // the text twice.
    QCOMPARE(standIn.calls().size(), 1);
    QVERIFY(!connection.isBusy());
}

void TestKdeConnect::sendTimeLimit_data()
{
    QTest::addColumn<QByteArray>("sendMode");
    QTest::addColumn<bool>("handedOver");
    // 1.4 and 2.6 seconds lie 0.6 on either side of the two-second limit set below, so a somewhat
    // slow start does not change the outcome.
    QTest::newRow("answered before the limit") << QByteArray("sleep-1.4") << true;
    QTest::newRow("answered after the limit") << QByteArray("sleep-2.6") << false;
}

void TestKdeConnect::sendTimeLimit()
{
    QFETCH(QByteArray, sendMode);
    QFETCH(bool, handedOver);
    KdeConnectStandIn standIn;
    standIn.answer("devices", sendMode);
    KdeConnect connection;
    connection.setTimeout(2000);
    QSignalSpy sent(&connection, &KdeConnect::sent);
    QSignalSpy failed(&connection, &KdeConnect::failed);
    connection.sendSms("abc123", "0903123456", "Ahoj");
    // Waits for whichever signal comes first, so a wrong outcome is reported at once instead of
    // after a full wait.
    QTRY_VERIFY_WITH_TIMEOUT(!sent.isEmpty() || !failed.isEmpty(), 5000);
    QCOMPARE(sent.size(), handedOver ? 1 : 0);
    // Nothing was sent, yet the wait above ended, so failed has an entry and first() is valid.
    if (!handedOver)
        QCOMPARE(failed.first().at(0).value<KdeConnect::Failure>(),
                 KdeConnect::Failure::SendTimedOut);
}

void TestKdeConnect::timeOutEndsWhatItStarted()
{
    KdeConnectStandIn standIn;
    standIn.answer("devices", "hangchild");
    KdeConnect connection;
    connection.setTimeout(500);
    QSignalSpy failed(&connection, &KdeConnect::failed);
    connection.sendSms("abc123", "0903123456", "Ahoj");
    QVERIFY(failed.wait(5000));
    QCOMPARE(failed.first().at(0).value<KdeConnect::Failure>(), KdeConnect::Failure::SendTimedOut);
    QFile childFile(standIn.path("child-pid"));
    QVERIFY(childFile.open(QIODevice::ReadOnly));
    const QByteArray child = childFile.readAll().trimmed();
    // Gone, or only a zombie waiting for a reaper.
    const auto running = [&] {
        // The third field of the stat line is the process state: "812 (sleep) S 1" gives "S". This
        // holds while the program's name has no space in it. A file that cannot be opened means
        // the process is gone.
        QFile stat("/proc/" + child + "/stat");
        return stat.open(QIODevice::ReadOnly) && stat.readAll().split(' ').value(2) != "Z";
    };
    // Tried repeatedly, because a killed process can take a moment to disappear after the failure
    // was signalled.
    QTRY_VERIFY(!running());
    QVERIFY(!standIn.hungCallRuns());
}

namespace {

// Reads the memory this process holds from its status file. "VmRSS:   20480 kB" loses its
// six-character label, is trimmed and cut at the space, and gives 20480. The result is 0 when
// there is no such line.
qint64 residentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    status.open(QIODevice::ReadOnly);
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return 0;
}

} // namespace

void TestKdeConnect::outputKeptBounded_data()
{
    QTest::addColumn<QByteArray>("sendMode");
    QTest::addColumn<KdeConnect::Failure>("failure");
    // The command ends by itself after its long line, so this is a failed command; the endless one
    // has to be stopped by the time limit.
    QTest::newRow("an error line of a mebibyte")
        << QByteArray("flood") << KdeConnect::Failure::CommandFailed;
    QTest::newRow("output without end")
        << QByteArray("endless") << KdeConnect::Failure::SendTimedOut;
}

void TestKdeConnect::outputKeptBounded()
{
    QFETCH(QByteArray, sendMode);
    QFETCH(KdeConnect::Failure, failure);
    KdeConnectStandIn standIn;
    standIn.answer("devices", sendMode);
    KdeConnect connection;
    // Gives the endless output a second and a half to pour in, long enough for an unbounded buffer
    // to show in the memory measured below.
    connection.setTimeout(1500);
    QSignalSpy failed(&connection, &KdeConnect::failed);
    const qint64 before = residentKiB();
    connection.sendSms("abc123", "0903123456", "Ahoj");
    QVERIFY(failed.wait(10000));
    QCOMPARE(failed.first().at(0).value<KdeConnect::Failure>(), failure);
    // 64 * 1024 is 65536 characters, a sixteenth of the mebibyte line, so the detail must have
    // been cut.
    QVERIFY(failed.first().at(1).toString().size() <= 64 * 1024);
    // Unbounded, the endless output alone would be hundreds of megabytes.
    // The address sanitizer holds freed memory back, so it is not measured
    // there.
#ifndef __SANITIZE_ADDRESS__
    const qint64 grown = residentKiB() - before;
    // The measure is in KiB, so the bound is 32 MiB: far above the text that may be kept, leaving
    // room for the allocator's own growth.
    QVERIFY2(grown < 32 * 1024, qPrintable(QString::number(grown) + " KiB"));
#else
    // The measure is not used in this branch, and the compiler would otherwise warn about it.
    Q_UNUSED(before);
#endif
    QVERIFY(!standIn.hungCallRuns());
}

void TestKdeConnect::checksReach_data()
{
    QTest::addColumn<QString>("deviceId");
    QTest::addColumn<bool>("reachable");
    QTest::newRow("listed") << "xyz789" << true;
    QTest::newRow("not listed") << "def456" << false;
    // The id has to match as a whole; searching the output for the text would find this word in
    // the name "Pixel 7".
    QTest::newRow("a listed name is no id") << "Pixel" << false;
}

void TestKdeConnect::checksReach()
{
    QFETCH(QString, deviceId);
    QFETCH(bool, reachable);
    KdeConnectStandIn standIn;
    KdeConnect connection;
    QSignalSpy reached(&connection, &KdeConnect::reachable);
    QSignalSpy failed(&connection, &KdeConnect::failed);
    // A reach check is a listing in which the id is then looked for, so a phone that is not in it
    // comes back as NoDevice although the command succeeded.
    connection.checkReach(deviceId);
    QTRY_VERIFY(!reached.isEmpty() || !failed.isEmpty());
    QCOMPARE(reached.size(), reachable ? 1 : 0);
    if (!reachable)
        QCOMPARE(failed.first().at(0).value<KdeConnect::Failure>(), KdeConnect::Failure::NoDevice);
    QCOMPARE(standIn.calls(), QList<QStringList>{kList});
}

void TestKdeConnect::notInstalled()
{
    const QByteArray oldPath = qgetenv("PATH");
    QTemporaryDir empty;
    // With an empty folder as the whole of PATH, a kdeconnect-cli installed on the machine is
    // hidden too.
    qputenv("PATH", empty.path().toLocal8Bit());
    KdeConnect connection;
    QSignalSpy failed(&connection, &KdeConnect::failed);
    connection.listDevices();
    QVERIFY(failed.wait());
    qputenv("PATH", oldPath);
    QCOMPARE(failed.first().at(0).value<KdeConnect::Failure>(), KdeConnect::Failure::NotInstalled);
}

void TestKdeConnect::oneArgumentLimit_data()
{
    // The limit is on the UTF-8 bytes of the text as it is sent, not on its characters, so the
    // rows come at it with one-byte letters, two-byte letters and breaks.
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("fits");
    const qsizetype most = KdeConnect::kMaxArgumentBytes - 1; // and its NUL
    QTest::newRow("at the limit") << QString(most, u'a') << true;
    QTest::newRow("one byte over") << QString(most + 1, u'a') << false;
    QTest::newRow("far over") << QString(200000, u'a') << false;
    // The letter U+010D takes two bytes, and one more a fills an odd limit: if most were 9, four
    // letters and one a would make exactly 9 bytes.
    QTest::newRow("two-byte letters at the limit")
        << QString(most / 2, QChar(0x10D)) + QString(most % 2, u'a') << true;
    // In characters this is just at the limit, but the last letter's second byte makes it one
    // over, so counting characters would let it through.
    QTest::newRow("two-byte letter over the limit")
        << QString(most - 1, u'a') + QChar(0x10D) << false;
    // The phone gets one LF for a CR LF.
    QTest::newRow("CR LF counts once")
        << QString(most - 1, u'a').insert(10, QStringLiteral("\r\n")) << true;
}

void TestKdeConnect::oneArgumentLimit()
{
    QFETCH(QString, text);
    QFETCH(bool, fits);
    // First the program's own forecast; the send below then tries the same text for real, so a
    // wrong constant cannot pass by agreeing with itself.
    QCOMPARE(KdeConnect::fitsOneArgument(text), fits);

    // The system draws the line at the same place: what fits starts, what
    // does not is refused as the program starts.
    KdeConnectStandIn standIn;
    KdeConnect connection;
    QSignalSpy sent(&connection, &KdeConnect::sent);
    QSignalSpy failed(&connection, &KdeConnect::failed);
    connection.sendSms("abc123", "0903123456", text);
    QTRY_VERIFY(!sent.isEmpty() || !failed.isEmpty());
    QCOMPARE(sent.isEmpty(), !fits);
    if (!fits) {
        QCOMPARE(failed.first().at(0).value<KdeConnect::Failure>(),
                 KdeConnect::Failure::CannotStart);
        QVERIFY(!failed.first().at(1).toString().isEmpty()); // the system's reason
    } else {
        // The text is the last argument of a send. It is compared in full, with its breaks
        // converted, so a shortened text would show.
        QCOMPARE(standIn.calls().last().last(), KdeConnect::messageText(text));
    }
    // A command that could not be started must not leave the connection busy either, or it would
    // block the next send.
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
    // The address names a socket in a new, empty folder, where nothing listens.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + folder.filePath("no-bus").toLocal8Bit());
    KdeConnect connection;
    QSignalSpy failed(&connection, &KdeConnect::failed);
    QSignalSpy reached(&connection, &KdeConnect::reachable);
    connection.checkReach("abc123");
    // Waits longer than the connection's own time limit, so a hang would arrive here as a failure
    // signal and be turned down by the check of its kind below.
    QVERIFY(failed.wait(KdeConnect::kTimeoutMs + 5000));
    qputenv("DBUS_SESSION_BUS_ADDRESS", oldBus);
    QCOMPARE(reached.size(), 0);
    const auto failure = failed.first().at(0).value<KdeConnect::Failure>();
    // Either is accepted because it depends on the installed program: an empty list with a
    // successful exit gives the first, an exit with an error the second.
    QVERIFY(failure == KdeConnect::Failure::NoDevice ||
            failure == KdeConnect::Failure::CommandFailed);
}

ZELVIK_TEST(TestKdeConnect)
#include "tst_kde_connect.moc"
