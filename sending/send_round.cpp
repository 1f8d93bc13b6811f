/*
 * Walks through the numbers one at a time, driven by the answers of connection_: each answer
 * reports the state of number current_, then next() moves on or ends the round. step_ tells which
 * command an answer belongs to, and checkFirst_ puts a check of the phone before the send that
 * follows a failure.
 */
#include "send_round.h"

QString SendRound::stateName(State state)
{
    switch (state) {
    case SendRound::State::Waiting:
        return QStringLiteral("Čaká");
    case SendRound::State::Sending:
        return QStringLiteral("Posiela sa…");
    case SendRound::State::HandedOver:
        return QStringLiteral("Odovzdaná");
    case SendRound::State::Failed:
        return QStringLiteral("Zlyhala");
    case SendRound::State::TimedOut:
        return QStringLiteral("Bez odpovede, možno odovzdaná");
    case SendRound::State::NotReached:
        return QStringLiteral("Neposlaná");
    }
    return {};
}

SendRound::SendRound(QObject* parent)
    : QObject(parent)
{
    connect(&connection_, &KdeConnect::reachable, this, &SendRound::reached);
    connect(&connection_, &KdeConnect::sent, this, &SendRound::handedOver);
    connect(&connection_, &KdeConnect::failed, this, &SendRound::failed);
}

// current_ starts before the first number because next() advances it first. With no numbers the
// phone is still checked, then the round ends.
void SendRound::start(const QString& deviceId, const QStringList& numbers, const QString& text)
{
    deviceId_ = deviceId;
    numbers_ = numbers;
    text_ = text;
    current_ = -1;
    running_ = true;
    stopping_ = false;
    checkFirst_ = false;
    step_ = Step::CheckingFirst;
    connection_.checkReach(deviceId_);
}

void SendRound::stopAfterCurrent()
{
    if (!running_)
        return;
    stopping_ = true;
    // next() sees stopping_ once the answer to this send has come.
    if (step_ == Step::Sending)
        return;
    // Only the phone is being checked: nothing is on its way, so there is
    // nothing to wait for, and the number checked is not reached either.
    connection_.cancel();
    // Steps back because next() advances before it tells: stopped while checking for index 2 of 4,
    // current_ becomes 1 and indexes 2 and 3 are told NotReached.
    if (step_ == Step::CheckingAgain)
        --current_;
    next();
}

// Unlike a stop, this does not emit finished().
void SendRound::cancel()
{
    connection_.cancel();
    running_ = false;
    step_ = Step::Idle;
}

void SendRound::next()
{
    if (stopping_) {
        while (++current_ < numbers_.size())
            tell(State::NotReached);
        end();
        return;
    }
    if (++current_ >= numbers_.size()) {
        end();
        return;
    }
    tell(State::Sending);
    if (checkFirst_) {
        step_ = Step::CheckingAgain;
        connection_.checkReach(deviceId_);
        return;
    }
    sendCurrent();
}

void SendRound::reached()
{
    // Before a repeated check next() has already chosen the number, so calling it again would skip
    // one.
    if (step_ == Step::CheckingFirst)
        next();
    else
        sendCurrent();
}

void SendRound::sendCurrent()
{
    step_ = Step::Sending;
    connection_.sendSms(deviceId_, numbers_.at(current_), text_);
}

void SendRound::handedOver()
{
    checkFirst_ = false;
    tell(State::HandedOver);
    next();
}

void SendRound::failed(KdeConnect::Failure failure, const QString& detail, int exitCode)
{
    if (step_ == Step::CheckingFirst) {
        // The state is cleared before the signals, so a slot already finds the round over.
        running_ = false;
        step_ = Step::Idle;
        emit notStarted(failure, detail, exitCode);
        emit finished();
        return;
    }
    // A failed repeated check lands here too: its number is told Failed without a send, and the
    // next one is checked again.
    checkFirst_ = true;
    // No clean answer: the message may have gone all the same.
    const bool mayHaveGone =
        failure == KdeConnect::Failure::SendTimedOut || failure == KdeConnect::Failure::SendDied;
    tell(mayHaveGone ? State::TimedOut : State::Failed, failure, detail, exitCode);
    next();
}

// Reports for current_, so it must come before next() moves on.
void SendRound::tell(State state, KdeConnect::Failure failure, const QString& detail, int exitCode)
{
    emit stateChanged(current_, state, failure, detail, exitCode);
}

void SendRound::end()
{
    running_ = false;
    step_ = Step::Idle;
    emit finished();
}
