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

    struct Device {
        QString id;
        QString name;
        bool operator==(const Device&) const = default;
    };

    enum class Failure {
        NotInstalled,  // the program is not there
        NoDevice,      // the phone is not paired or not within reach
        CommandFailed, // the program said why; see the message
        TimedOut       // no answer in time: a send may still have gone out
    };

    explicit KdeConnect(QObject* parent = nullptr);
    ~KdeConnect() override;

    // Tests shorten it.
    void setTimeout(int milliseconds) { timer_.setInterval(milliseconds); }
    bool isBusy() const { return process_ != nullptr; }

    // Raises devicesListed() or failed().
    void listDevices();
    // Lists the devices again (the send itself succeeds even when the phone
    // is out of reach), then sends: raises sent() or failed().
    void sendSms(const QString& deviceId, const QString& number, const QString& text);
    // Stops waiting: the program still running is killed, and nothing is
    // raised for it. A send it had begun may still go out.
    void cancel() { finish(); }

    // The text as the phone gets it: every line break one LF.
    static QString messageText(const QString& text);
    // "kdeconnect-cli --list-available --id-name-only" output: "<id> <name>".
    static QList<Device> parseDevices(const QByteArray& output);

signals:
    void devicesListed(const QList<KdeConnect::Device>& devices);
    void sent();
    void failed(KdeConnect::Failure failure, const QString& message);

private:
    // Runs the program; done gets its standard output after a clean exit.
    void run(const QStringList& arguments, std::function<void(const QByteArray&)> done);
    void finish();
    void fail(Failure failure, const QString& message);

    QProcess* process_ = nullptr;
    QTimer timer_;
};
