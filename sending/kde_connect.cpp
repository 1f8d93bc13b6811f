#include "kde_connect.h"

#include <QProcess>
#include <QStandardPaths>

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <initializer_list>
#include <utility>

namespace {

const QStringList kListArguments = {QStringLiteral("--list-available"),
                                    QStringLiteral("--id-name-only")};

// What is kept of each of a run's outputs: a phone list or an error line is
// far shorter, and a program gone wrong may write without end.
constexpr qsizetype kKeptOutputBytes = 64 * 1024;

// Appends what the channel has to what is kept, up to the cap; the rest is
// read and dropped, so the pipe never fills.
void keepOutput(QProcess* process, QProcess::ProcessChannel channel, QByteArray& kept)
{
    process->setReadChannel(channel);
    char chunk[16 * 1024];
    qint64 read = 0;
    while ((read = process->read(chunk, sizeof chunk)) > 0) {
        if (kept.size() < kKeptOutputBytes)
            kept.append(chunk, qMin(read, kKeptOutputBytes - kept.size()));
    }
}

bool saysAnyOf(const QString& errors, std::initializer_list<const char*> phrases)
{
    return std::any_of(phrases.begin(), phrases.end(), [&](const char* phrase) {
        return errors.contains(QLatin1String(phrase), Qt::CaseInsensitive);
    });
}

// What the program's own words say went wrong, as far as we know them.
KdeConnect::Failure failureSaid(const QString& errors)
{
    if (saysAnyOf(errors, {"not connected to d-bus", "dbus_session_bus_address",
                           "autolaunch a dbus-daemon"}))
        return KdeConnect::Failure::NoSessionBus;
    if (saysAnyOf(errors, {"not running", "serviceunknown", "not provided by any"}))
        return KdeConnect::Failure::NotRunning;
    return KdeConnect::Failure::CommandFailed;
}

} // namespace

KdeConnect::KdeConnect(QObject* parent)
    : QObject(parent)
{
    timer_.setSingleShot(true);
    // The user is told the limit in seconds: a coarse timer may end it early.
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(kTimeoutMs);
    connect(&timer_, &QTimer::timeout, this, [this] {
        fail(sending_ ? Failure::SendTimedOut : Failure::ListingTimedOut, QString());
    });
}

KdeConnect::~KdeConnect()
{
    finish();
}

QString KdeConnect::messageText(const QString& text)
{
    QString message = text;
    message.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    message.replace(u'\r', u'\n');
    return message;
}

bool KdeConnect::fitsOneArgument(const QString& text)
{
    return messageText(text).toUtf8().size() < kMaxArgumentBytes;
}

QList<KdeConnect::Device> KdeConnect::parseDevices(const QByteArray& output)
{
    QList<Device> devices;
    for (const QByteArray& line : output.split('\n')) {
        const QString text = QString::fromUtf8(line).trimmed();
        if (text.isEmpty())
            continue;
        const qsizetype space = text.indexOf(u' ');
        if (space < 0)
            devices.append({text, text});
        else
            devices.append({text.left(space), text.mid(space + 1).trimmed()});
    }
    return devices;
}

void KdeConnect::listDevices()
{
    run(kListArguments, false,
        [this](const QByteArray& output) { emit devicesListed(parseDevices(output)); });
}

void KdeConnect::listPairedDevices()
{
    run({QStringLiteral("--list-devices"), QStringLiteral("--id-name-only")}, false,
        [this](const QByteArray& output) { emit devicesListed(parseDevices(output)); });
}

void KdeConnect::checkReach(const QString& deviceId)
{
    run(kListArguments, false, [this, deviceId](const QByteArray& output) {
        const QList<Device> devices = parseDevices(output);
        if (std::any_of(devices.cbegin(), devices.cend(),
                        [&](const Device& device) { return device.id == deviceId; }))
            emit reachable();
        else
            emit failed(Failure::NoDevice, QString(), 0);
    });
}

void KdeConnect::sendSms(const QString& deviceId, const QString& number, const QString& text)
{
    run({QStringLiteral("--device"), deviceId, QStringLiteral("--destination"), number,
         QStringLiteral("--send-sms"), messageText(text)},
        true, [this](const QByteArray&) { emit sent(); });
}

void KdeConnect::run(const QStringList& arguments, bool sending,
                     std::function<void(const QByteArray&)> done)
{
    finish();
    sending_ = sending;
    auto* process = new QProcess(this);
    process_ = process;
    output_.clear();
    errors_.clear();
    // A group of its own, so that ending it ends whatever it started too.
    process->setChildProcessModifier([] { ::setpgid(0, 0); });
    connect(process, &QProcess::readyReadStandardOutput, this, [this, process] {
        if (process == process_)
            keepOutput(process, QProcess::StandardOutput, output_);
    });
    connect(process, &QProcess::readyReadStandardError, this, [this, process] {
        if (process == process_)
            keepOutput(process, QProcess::StandardError, errors_);
    });
    connect(process, &QProcess::errorOccurred, this, [this, process](QProcess::ProcessError error) {
        if (process != process_)
            return;
        // A program that is there may still fail to start, as with a text
        // longer than one argument may be.
        if (error == QProcess::FailedToStart)
            fail(QStandardPaths::findExecutable(QString::fromLatin1(kProgram)).isEmpty()
                     ? Failure::NotInstalled
                     : Failure::CannotStart,
                 process->errorString());
    });
    connect(process, &QProcess::finished, this,
            [this, process, done](int exitCode, QProcess::ExitStatus status) {
                if (process != process_)
                    return;
                handleExit(process, status == QProcess::NormalExit ? exitCode : -1, done);
            });
    timer_.start();
    process->start(QString::fromLatin1(kProgram), arguments);
}

void KdeConnect::handleExit(QProcess* process, int exitCode,
                            const std::function<void(const QByteArray&)>& done)
{
    keepOutput(process, QProcess::StandardOutput, output_);
    keepOutput(process, QProcess::StandardError, errors_);
    const QByteArray output = std::exchange(output_, {});
    // Its last line says why; the lines before are Qt's and D-Bus's warnings
    // on the way.
    const QString errors =
        QString::fromUtf8(std::exchange(errors_, {})).trimmed().section(u'\n', -1).trimmed();
    // Killed during a send, it may have handed the message over first.
    if (exitCode == -1 && sending_) {
        fail(Failure::SendDied, errors, exitCode);
        return;
    }
    if (exitCode != 0) {
        fail(failureSaid(errors), errors, exitCode);
        return;
    }
    finish();
    done(output);
}

void KdeConnect::finish()
{
    timer_.stop();
    sending_ = false;
    QProcess* process = std::exchange(process_, nullptr);
    if (!process)
        return;
    if (process->state() != QProcess::NotRunning) {
        if (const qint64 group = process->processId(); group > 0)
            ::kill(pid_t(-group), SIGKILL);
        process->kill();
        process->waitForFinished(1000);
    }
    process->deleteLater();
}

void KdeConnect::fail(Failure failure, const QString& detail, int exitCode)
{
    finish();
    emit failed(failure, detail, exitCode);
}
