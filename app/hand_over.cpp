#include "hand_over.h"

#include <QStringDecoder>

namespace handover {

QByteArray message(const QString& absolutePath)
{
    return absolutePath.toUtf8() + '\0';
}

MessageReader::Request MessageReader::settle(Request request)
{
    request_ = request;
    received_.clear();
    return request_;
}

MessageReader::Request MessageReader::pathReceived()
{
    // Only an absolute path in valid UTF-8 is a file the caller meant: the
    // running copy's folder is not the caller's, and a path with bytes
    // replaced would name another file.
    if (!received_.startsWith('/'))
        return settle(Request::Ignore);
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString path = decoder.decode(received_);
    if (decoder.hasError())
        return settle(Request::Ignore);
    path_ = path;
    return settle(Request::Open);
}

MessageReader::Request MessageReader::take(QByteArrayView bytes)
{
    if (request_ != Request::Pending)
        return request_;
    const qsizetype end = bytes.indexOf('\0');
    const QByteArrayView part = end < 0 ? bytes : bytes.first(end);
    if (received_.size() + part.size() >= kMaxMessage)
        return settle(Request::Ignore);
    received_.append(part);
    return end < 0 ? Request::Pending : pathReceived();
}

MessageReader::Request MessageReader::closed()
{
    if (request_ != Request::Pending)
        return request_;
    // Nothing at all is the plain request; a path cut short is no path.
    return settle(received_.isEmpty() ? Request::Raise : Request::Ignore);
}

} // namespace handover
