#pragma once
// One text sent to several numbers through one phone: a separate SMS to each,
// one hand-over to KDE Connect after another, never two at once. The phone is
// checked once before the round, and again before a send only after a
// failure, when it may have gone out of reach. A failure does not stop the
// others. Each number's outcome is told as it comes.

#include "sending/kde_connect.h"

#include <QObject>
#include <QStringList>

class SendRound : public QObject {
    Q_OBJECT
public:
    enum class State {
        Waiting,    // not yet tried in this round
        Sending,    // its hand-over runs now
        HandedOver, // KDE Connect took it: the phone sends it
        Failed,     // not handed over, for the reason told
        TimedOut,   // no answer in time: it may have been handed over all the same
        NotReached  // the round was stopped before its turn
    };
    Q_ENUM(State)
    // The words the user reads for a state.
    static QString stateName(State state);

    explicit SendRound(QObject* parent = nullptr);

    // Tests shorten it.
    void setTimeout(int milliseconds) { connection_.setTimeout(milliseconds); }

    // Sends the text to each number in turn; numbers are as KDE Connect
    // takes them (checked digits).
    void start(const QString& deviceId, const QStringList& numbers, const QString& text);
    // Stops once the hand-over that runs now has ended (a check of the phone
    // stops at once): the numbers after it are not reached.
    void stopAfterCurrent();
    // Stops at once: the command that runs is killed, and nothing more is
    // told. A hand-over it had begun may still go out.
    void cancel();

    bool isRunning() const { return running_; }
    bool isStopping() const { return running_ && stopping_; }
    // Whether a hand-over runs now (not a check of the phone).
    bool isSending() const { return connection_.isSending(); }
    // Whether numbers wait after the one being tried now.
    bool hasMoreAfterCurrent() const { return running_ && current_ + 1 < numbers_.size(); }

signals:
    // The phone was not within reach before the round, or could not be
    // checked: nothing was sent, and the round is over.
    void notStarted(KdeConnect::Failure failure, const QString& detail, int exitCode);
    // numbers[index] has a new state; failure, detail and exitCode tell why
    // when it is Failed or TimedOut.
    void stateChanged(int index, SendRound::State state, KdeConnect::Failure failure,
                      const QString& detail, int exitCode);
    void finished();

private:
    enum class Step { Idle, CheckingFirst, CheckingAgain, Sending };

    void next();
    void reached();
    void sendCurrent();
    void handedOver();
    void failed(KdeConnect::Failure failure, const QString& detail, int exitCode);
    void tell(SendRound::State state, KdeConnect::Failure failure = KdeConnect::Failure::NoDevice,
              const QString& detail = QString(), int exitCode = 0);
    void end();

    KdeConnect connection_;
    QString deviceId_;
    QStringList numbers_;
    QString text_;
    int current_ = -1;
    Step step_ = Step::Idle;
    bool running_ = false;
    bool stopping_ = false;
    // The last try failed: the phone is checked before the next.
    bool checkFirst_ = false;
};
