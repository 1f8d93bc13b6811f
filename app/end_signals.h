#pragma once
// The signals that ask a program to end (SIGTERM at a shutdown without a
// session manager, SIGHUP when its terminal closes, SIGINT on Ctrl+C), taken
// into the message loop, so that the program ends as at the session's end
// instead of at once. A second one while it ends ends it at once. Once the
// program has ended, reraiseEndSignal() ends the process by the same signal,
// so that whoever sent it sees it obeyed.

#include <QObject>

class QSocketNotifier;

class EndSignals : public QObject {
    Q_OBJECT

public:
    explicit EndSignals(QObject* parent = nullptr);
    ~EndSignals() override;

    // The signal received, or 0.
    int received() const { return received_; }

signals:
    void endRequested(int signal);

private:
    void takeSignal();
    static void restoreDefaults();

    QSocketNotifier* notifier_ = nullptr;
    int received_ = 0;
};

// Ends the process by the signal, with its default action; does nothing for
// 0.
void reraiseEndSignal(int signal);

// A file size limit makes a write fail instead of killing the program, so
// that the user hears of a full disk and keeps the text.
void ignoreFileSizeLimitSignal();
