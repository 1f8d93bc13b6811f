#pragma once
// Shared by the tests that wait for the program's readiness notification.

#include <QByteArray>
#include <QSignalSpy>
#include <QSocketNotifier>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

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
