/*
 * Takes a socket's name from the environment, builds the Unix address for it by hand and sends it
 * one datagram, without waiting for an answer.
 */
#include "started.h"

#include <QByteArray>
#include <QtGlobal>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

namespace {

bool sendDatagram(const QByteArray& socketName, const QByteArray& message)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // A name that fills sun_path exactly still passes: its length is handed over separately, so no
    // closing zero is needed.
    if (socketName.size() < 2 || size_t(socketName.size()) > sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, socketName.constData(), size_t(socketName.size()));
    // An abstract name is written with a leading '@' and begins with a zero
    // byte on the socket.
    if (address.sun_path[0] == '@')
        address.sun_path[0] = '\0';
    // Counts the name's own bytes alone: trailing zeros would turn an abstract name into a
    // different one.
    const socklen_t length = socklen_t(offsetof(sockaddr_un, sun_path) + socketName.size());
    const int socket = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (socket < 0)
        return false;
    const ssize_t sent = ::sendto(socket, message.constData(), size_t(message.size()), MSG_NOSIGNAL,
                                  reinterpret_cast<const sockaddr*>(&address), length);
    ::close(socket);
    return sent == message.size();
}

} // namespace

bool notifyReady()
{
    const QByteArray socketName = qgetenv("NOTIFY_SOCKET");
    if (socketName.isEmpty())
        return false;
    // Removed before the send, so a second call returns false even when this one fails.
    qunsetenv("NOTIFY_SOCKET");
    return sendDatagram(socketName, QByteArrayLiteral("READY=1"));
}
