#pragma once
// Whom the send dialog offers, with the contacts copied from the chosen phone
// read off the window's thread: a phone may hold a hundred thousand contacts
// or more, and the dialog must work while they are read. The phone's folder
// is read again only when it changed (a card file added, removed, resized or
// rewritten), so a dialog opened again has them at once.

#include "phonebook/address_book_format.h"
#include "sending/recipients.h"

#include <QByteArray>
#include <QObject>

#include <atomic>
#include <memory>
#include <optional>
#include <thread>

class PhoneRecipients : public QObject {
    Q_OBJECT
public:
    explicit PhoneRecipients(QObject* parent = nullptr);
    // Stops a read that runs and waits for it.
    ~PhoneRecipients() override;

    // Makes the offer for the book and the phone (none when deviceId is
    // empty). The book's entries are offered at once, with the phone's
    // contacts last read when they are that phone's; the full offer follows
    // with offerChanged() unless nothing in it changed.
    void request(const QList<addressbook::Entry>& book, const QString& deviceId);

    const recipients::Offer& offer() const { return offer_; }
    // Whether the phone's folder is being read, until what was read is
    // taken into the offer.
    bool isReading() const { return reading_; }

signals:
    void offerChanged();
    // After each read of the phone's folder (for tests and benchmarks).
    void folderRead(const QString& deviceId);

private:
    struct Request {
        QList<addressbook::Entry> book;
        QString deviceId;
        // The offer must be made anew even when the folder is as it was.
        bool offerDue = true;
    };
    // What the last read of a phone's folder found.
    struct PhoneRead {
        QString deviceId;
        QByteArray signature;
        QList<addressbook::Entry> rows;
    };

    void start(const Request& request);
    void takeResult(const Request& request, const PhoneRead& read,
                    const std::optional<recipients::Offer>& offer);
    // Runs on the worker thread.
    static PhoneRead readPhone(const QString& deviceId, const PhoneRead& last,
                               const std::atomic<bool>& stop);

    recipients::Offer offer_;
    // What offer_ was made of: the book and the phone whose rows it holds.
    QList<addressbook::Entry> offerBook_;
    QString offerDevice_;
    PhoneRead last_;
    std::optional<Request> next_;
    std::thread worker_;
    std::atomic<bool> stop_ = false;
    bool reading_ = false;
};
