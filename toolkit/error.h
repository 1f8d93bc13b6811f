#pragma once
// An error that ends the running event handler and is shown in the error box.
// It carries the message text the user sees.

#include <QString>

#include <exception>

class Error : public std::exception {
public:
    explicit Error(QString message)
        : message_(std::move(message))
    {}
    const QString& message() const noexcept { return message_; }
    const char* what() const noexcept override { return "Zelvik error"; }

private:
    QString message_;
};

// A full stop is added when the last character sorts after it.
inline QString withFullStop(const QString& message)
{
    if (!message.isEmpty() && message.back() > u'.')
        return message + u'.';
    return message;
}
