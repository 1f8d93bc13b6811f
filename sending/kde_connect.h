#pragma once
// KDE Connect's command line program, run without a shell and without
// blocking: it lists the paired phones within reach and hands a text message
// to one of them. It reports no delivery; a send it accepted is only handed
// over. Every run has a time limit.

#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

class QProcess;

class KdeConnect : public QObject {
    Q_OBJECT
public:
    static constexpr int kTimeoutMs = 15000;
    static constexpr auto kProgram = "kdeconnect-cli";
    // The most bytes one argument may hold on Linux (MAX_ARG_STRLEN, 32
    // pages), its terminating NUL included.
    static constexpr qsizetype kMaxArgumentBytes = 32 * 4096;

    struct Device {
        QString id;
        QString name;
        bool operator==(const Device&) const = default;
    };

    enum class Failure {
        NotInstalled,    // the program is not there
        CannotStart,     // it is there, but the system would not start it
        NoDevice,        // the phone is not paired or not within reach
        NotRunning,      // KDE Connect's own service does not answer
        NoSessionBus,    // no desktop session bus to reach the service on
        CommandFailed,   // any other failure: see the exit code
        ListingTimedOut, // no list of phones in time: nothing was sent
        SendTimedOut,    // no answer to a send in time: it may still go out
        SendDied         // killed by a signal during a send: it may still go out
    };

    explicit KdeConnect(QObject* parent = nullptr);
    ~KdeConnect() override;

    // Tests shorten it.
    void setTimeout(int milliseconds) { timer_.setInterval(milliseconds); }
    bool isBusy() const { return process_ != nullptr; }
    // Whether the message itself is being handed over (not the phones listed).
    bool isSending() const { return process_ != nullptr && sending_; }

    // The phones within reach: raises devicesListed() or failed().
    void listDevices();
    // Every paired phone, within reach or not: raises devicesListed() or
    // failed().
    void listPairedDevices();
    // Whether that phone is within reach now (a send succeeds even when it
    // is not, and the message then waits unseen): raises reachable() or
    // failed().
    void checkReach(const QString& deviceId);
    // Hands the text over for the phone to send: raises sent() or failed().
    void sendSms(const QString& deviceId, const QString& number, const QString& text);
    // Stops waiting: the program still running is killed, and nothing is
    // raised for it. A send it had begun may still go out.
    void cancel() { finish(); }

    // The text as the phone gets it: every line break one LF.
    static QString messageText(const QString& text);
    // Whether the text can be handed over as one argument of the program.
    static bool fitsOneArgument(const QString& text);
    // "kdeconnect-cli --list-available --id-name-only" output: "<id> <name>".
    static QList<Device> parseDevices(const QByteArray& output);

signals:
    void devicesListed(const QList<KdeConnect::Device>& devices);
    void reachable();
    void sent();
    // detail: the program's own last line of errors, or the system's reason
    // it did not start; exitCode: the program's, when it ended with one.
    void failed(KdeConnect::Failure failure, const QString& detail, int exitCode);

private:
    // Runs the program; done gets its standard output after a clean exit.
    // sending: the run hands the message over.
    void run(const QStringList& arguments, bool sending,
             std::function<void(const QByteArray&)> done);
    // exitCode -1: the program crashed.
    void handleExit(QProcess* process, int exitCode,
                    const std::function<void(const QByteArray&)>& done);
    void finish();
    void fail(Failure failure, const QString& detail, int exitCode = 0);

    QProcess* process_ = nullptr;
    // What the run wrote, at most 64 KiB of each.
    QByteArray output_;
    QByteArray errors_;
    bool sending_ = false;
    QTimer timer_;
};
