#pragma once
// What a later start tells the running one through its socket. Connecting and
// closing the sending side without a byte only asks the window to come up. To
// open a file, the caller sends its absolute path in UTF-8 (the encoding of
// file names), ended by a NUL, which no path holds; nothing after the NUL is
// read. The running copy answers a request it takes with one byte before it
// closes the connection.
//
// The running copy reads this from any caller of its own user, so the reader
// takes no more than one path's bytes and settles everything else as ignored.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace handover {

// PATH_MAX, the NUL included: no longer path can be opened anyway.
constexpr qsizetype kMaxMessage = 4096;

// The message that asks to open absolutePath.
QByteArray message(const QString& absolutePath);

// What a caller asked for, from the bytes that came as they came.
class MessageReader {
public:
    enum class Request { Pending, Raise, Open, Ignore };

    // Takes the next bytes of the connection; Pending while more may follow.
    Request take(QByteArrayView bytes);
    // The caller closed its end.
    Request closed();
    // The path to open, once the request is Open.
    QString path() const { return path_; }

private:
    Request settle(Request request);
    Request pathReceived();

    QByteArray received_;
    QString path_;
    Request request_ = Request::Pending;
};

} // namespace handover
