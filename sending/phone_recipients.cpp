#include "phone_recipients.h"

#include "phonebook/phone_contacts.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFileInfo>

namespace {

// What tells one state of the folder from another without reading a card:
// each file's name, size and time of change.
QByteArray folderSignature(const QStringList& paths)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (const QString& path : paths) {
        const QFileInfo file(path);
        hash.addData(path.toUtf8());
        hash.addData(QByteArray::number(file.size()));
        hash.addData(QByteArray::number(
            file.fileTime(QFileDevice::FileModificationTime).toMSecsSinceEpoch()));
    }
    return hash.result();
}

} // namespace

PhoneRecipients::PhoneRecipients(QObject* parent)
    : QObject(parent)
{
    setObjectName(QStringLiteral("sendPhoneRecipients"));
}

PhoneRecipients::~PhoneRecipients()
{
    stop_ = true;
    if (worker_.joinable())
        worker_.join();
}

void PhoneRecipients::request(const QList<addressbook::Entry>& book, const QString& deviceId)
{
    const bool offerDue = book != offerBook_ || deviceId != offerDevice_;
    if (offerDue) {
        // At once, the book alone: merging a phone's contacts is the
        // thread's work.
        offer_ = recipients::offer(recipients::merged(book, QList<addressbook::Entry>()));
        offerBook_ = book;
        offerDevice_.clear();
        emit offerChanged();
    }
    if (deviceId.isEmpty())
        return;
    // One read at a time; the latest request waits for it.
    if (isReading()) {
        next_ = Request{book, deviceId, true};
        return;
    }
    start({book, deviceId, offerDue});
}

void PhoneRecipients::start(const Request& request)
{
    if (worker_.joinable())
        worker_.join();
    reading_ = true;
    stop_ = false;
    const PhoneRead last = last_;
    worker_ = std::thread([this, request, last] {
        const PhoneRead read = readPhone(request.deviceId, last, stop_);
        std::optional<recipients::Offer> offer;
        if (!stop_ && (request.offerDue || read.signature != last.signature))
            offer = recipients::offer(recipients::merged(request.book, read.rows));
        // Delivered in the window's thread, which owns every member; the
        // destructor waits for this thread, so this is still there.
        QMetaObject::invokeMethod(
            this, [this, request, read, offer] { takeResult(request, read, offer); },
            Qt::QueuedConnection);
    });
}

void PhoneRecipients::takeResult(const Request& request, const PhoneRead& read,
                                 const std::optional<recipients::Offer>& offer)
{
    reading_ = false;
    if (!read.deviceId.isEmpty())
        last_ = read;
    // A later request is made next; this offer would show only for a moment.
    if (offer && !next_) {
        offer_ = *offer;
        offerBook_ = request.book;
        offerDevice_ = request.deviceId;
        emit offerChanged();
    }
    emit folderRead(request.deviceId);
    if (next_)
        start(*std::exchange(next_, std::nullopt));
}

PhoneRecipients::PhoneRead PhoneRecipients::readPhone(const QString& deviceId,
                                                      const PhoneRead& last,
                                                      const std::atomic<bool>& stop)
{
    PhoneRead read{deviceId, {}, {}};
    const QStringList paths = phonecontacts::cardPaths(deviceId);
    read.signature = folderSignature(paths);
    if (deviceId == last.deviceId && read.signature == last.signature) {
        read.rows = last.rows;
        return read;
    }
    vcard::Contents contents;
    for (const QString& path : paths) {
        if (stop)
            return {};
        phonecontacts::readCardFile(path, contents);
    }
    read.rows = recipients::phoneRows(contents);
    return read;
}
