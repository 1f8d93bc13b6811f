// The running copy's reader of a later start's message: the bytes after the
// first are the message, read in pieces as long as the first byte says. In
// whatever pieces they come, the reader settles the same; it opens only an
// absolute path that it was sent whole, ended by a NUL, and asks the window
// up only when nothing came.

#include "fuzz_check.h"

#include "app/hand_over.h"

#include <cstddef>
#include <cstdint>

using fuzzcheck::check;
using fuzzcheck::checkEqual;
using handover::MessageReader;
using Request = MessageReader::Request;

namespace {

// Feeds the bytes in pieces of the given length, then closes.
MessageReader read(QByteArrayView bytes, qsizetype piece, Request& request)
{
    MessageReader reader;
    request = Request::Pending;
    for (qsizetype at = 0; at < bytes.size() && request == Request::Pending; at += piece)
        request = reader.take(bytes.sliced(at, qMin(piece, bytes.size() - at)));
    if (request == Request::Pending)
        request = reader.closed();
    check(reader.take("/x") == request, "a settled request takes no more bytes");
    return reader;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const qsizetype piece = 1 + data[0];
    const QByteArrayView bytes(reinterpret_cast<const char*>(data) + 1, qsizetype(size) - 1);

    Request whole;
    const MessageReader atOnce = read(bytes, qMax<qsizetype>(1, bytes.size()), whole);
    Request pieced;
    const MessageReader inPieces = read(bytes, piece, pieced);
    check(whole == pieced, "the pieces do not change the request");
    checkEqual(inPieces.path(), atOnce.path(), "the pieces do not change the path");

    check(whole != Request::Pending, "a closed caller's request is settled");
    check((whole == Request::Raise) == bytes.isEmpty(), "only nothing at all asks the window up");
    if (whole == Request::Open) {
        const QByteArray sent = handover::message(atOnce.path());
        check(sent.size() <= handover::kMaxMessage, "the path fits the bound");
        check(atOnce.path().startsWith(u'/'), "the path is absolute");
        checkEqual(bytes.first(sent.size()).toByteArray(), sent, "the path is the bytes sent");
    } else {
        check(atOnce.path().isEmpty(), "no path unless one is opened");
    }
    return 0;
}
