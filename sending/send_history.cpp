/*
 * Records rounds of sent messages and finds them again through a store object that a loadable
 * module makes. The methods that read or write rounds ask store() for it, which opens the file at
 * first need, and they give up quietly when it returns null. A store call that fails ends in
 * fail(), which turns the history off and tells the user one sentence, so sending goes on without
 * it. Successful writes emit changed(). removeFile() works on the path directly and so also serves
 * when the history is off.
 */
#include "send_history.h"

#include "phonebook/contact_import.h"
#include "sending/recipients.h"
#include "toolkit/private_module.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cstdio>

namespace {

using sendhistory::Failure;

// The path is named in each sentence but the one for a missing module, which names the module from
// detail instead. Other and None leave the switch for the general sentence below it.
QString failureSentence(Failure failure, const QString& path, const QString& detail)
{
    const QString file = QDir::toNativeSeparators(path);
    switch (failure) {
    case Failure::Unwritable:
        return QStringLiteral("Do súboru histórie %1 sa nedá zapisovať, preto je história "
                              "odoslaných správ do ďalšieho spustenia vypnutá; posielanie funguje "
                              "ďalej.")
            .arg(file);
    case Failure::DiskFull:
        return QStringLiteral("Na disku nie je miesto pre súbor histórie %1, preto je história "
                              "odoslaných správ do ďalšieho spustenia vypnutá; posielanie funguje "
                              "ďalej.")
            .arg(file);
    case Failure::NotHistory:
        return QStringLiteral("Súbor %1 je poškodený alebo nie je história odoslaných správ, preto "
                              "ho Zelvik nechá tak, ako je, a históriu do ďalšieho spustenia "
                              "nevedie; posielanie funguje ďalej.")
            .arg(file);
    case Failure::Newer:
        return QStringLiteral("Súbor histórie %1 zapísala novšia verzia Zelvika, preto ho táto "
                              "verzia nechá tak, ako je, a históriu do ďalšieho spustenia "
                              "nevedie; posielanie funguje ďalej.")
            .arg(file);
    case Failure::NoModule:
        return QStringLiteral("Zelvik nenašiel svoj modul histórie odoslaných správ (%1), preto je "
                              "história do ďalšieho spustenia vypnutá; posielanie funguje ďalej.")
            .arg(detail);
    case Failure::Other:
    case Failure::None:
        break;
    }
    // Both values go in with one arg() call, so a "%2" inside the path is not taken for the place
    // of the detail.
    return QStringLiteral("Súbor histórie %1 sa nepodarilo použiť (%2), preto je história "
                          "odoslaných správ do ďalšieho spustenia vypnutá; posielanie funguje "
                          "ďalej.")
        .arg(file, detail);
}

// Keeps the digits in order and drops the rest: "+421 900 000 001" gives "421900000001".
QString digitsOf(const QString& text)
{
    QString digits;
    for (QChar c : text) {
        if (c.isDigit())
            digits += c;
    }
    return digits;
}

// What the filter finds a round by: its text, its recipients' names and
// their numbers' digits.
QString searchText(const sendhistory::Round& round)
{
    // The text comes first, then a line for each recipient with the name, a space and the digits.
    // Text and names pass through the same recipients::searchKey as the filter does in
    // searchKey(), so the two sides stay comparable; a change to one needs the other.
    QStringList parts{recipients::searchKey(round.text)};
    for (const sendhistory::Recipient& recipient : round.recipients)
        parts << recipients::searchKey(recipient.name) + u' ' + digitsOf(recipient.number);
    return parts.join(u'\n');
}

} // namespace

SendHistory::SendHistory(QObject* parent)
    : QObject(parent)
{}

SendHistory::~SendHistory() = default;

// Dropping the store makes the next call open the new path. A failure before this still counts:
// broken_ is not cleared here.
void SendHistory::setFile(const QString& path, std::function<void()> beforeCreate)
{
    path_ = path;
    beforeCreate_ = std::move(beforeCreate);
    store_.reset();
}

void SendHistory::setKept(bool kept)
{
    kept_ = kept;
    // Turning the history on again needs nothing more, since store() opens the file at the next
    // call.
    if (!kept)
        store_.reset();
}

QByteArray SendHistory::textKey(const QString& text)
{
    // The pair must stand first in the pattern: otherwise "\r\n" would match as two breaks and
    // become two line feeds. As it is, "a\r\nb", "a\rb" and "a\nb" all get the same key.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    QString lines = text;
    lines.replace(lineBreak, QStringLiteral("\n"));
    return QCryptographicHash::hash(lines.toUtf8(), QCryptographicHash::Sha256).toHex();
}

QString SendHistory::searchKey(const QString& filter)
{
    const QString trimmed = filter.trimmed();
    // The second check keeps a filter without a digit from turning into an empty key, which would
    // filter nothing out. With digits, "+421 900" looks for "421900", the form searchText()
    // stores.
    if (recipients::looksLikeNumber(trimmed) && !digitsOf(trimmed).isEmpty())
        return digitsOf(trimmed);
    return recipients::searchKey(trimmed);
}

sendhistory::Store* SendHistory::store(bool create)
{
    if (!kept_ || broken_ || path_.isEmpty())
        return nullptr;
    if (store_ && store_->isOpen())
        return store_.get();
    // A store may exist and still not be open, after a read that found no file. It is kept, so the
    // module is asked for a new one only after a reset.
    if (!store_) {
        const auto make = reinterpret_cast<sendhistory::CreateFunction>(
            moduleFunction(QStringLiteral("libzelvik_history.so"), sendhistory::kVersionSymbol,
                           sendhistory::kInterfaceVersion, sendhistory::kCreateSymbol));
        if (!make) {
            fail(Failure::NoModule, QStringLiteral("libzelvik_history.so"));
            return nullptr;
        }
        store_.reset(make());
    }
    // This has to run before open(), which needs the folder to be there, and is skipped when the
    // file exists or the caller only reads.
    if (create && !QFileInfo::exists(path_) && beforeCreate_)
        beforeCreate_();
    if (const Failure failure = store_->open(path_, create); failure != Failure::None) {
        fail(failure, store_->failureDetail());
        return nullptr;
    }
    // No failure and yet not open means there is no file and none was to be made: the caller sees
    // an empty history, not an error.
    return store_->isOpen() ? store_.get() : nullptr;
}

// Destroys the store, so a caller must not use its store pointer afterwards; the callers here
// return at once. broken_ is set before the signal, so a slot that asks the history again gets
// nothing instead of a second failure.
void SendHistory::fail(Failure failure, const QString& detail)
{
    broken_ = true;
    store_.reset();
    std::fprintf(stderr, "zelvik: the history of sends is off until the next start: %s\n",
                 qPrintable(detail));
    emit failed(failureSentence(failure, path_, detail));
}

bool SendHistory::addRound(sendhistory::Round& round)
{
    // The one call that may create the file.
    sendhistory::Store* history = store(true);
    if (!history)
        return false;
    for (sendhistory::Recipient& recipient : round.recipients) {
        recipient.numberKey = contactimport::numberKey(recipient.number);
        // A recipient without a time of its own takes the round's; one already set stays.
        if (!recipient.changed.isValid())
            recipient.changed = round.time;
    }
    if (!history->addRound(round, textKey(round.text), searchText(round))) {
        fail(history->failure(), history->failureDetail());
        return false;
    }
    emit changed();
    return true;
}

void SendHistory::setState(qint64 recipientId, SendRound::State state, const QString& detail)
{
    // An id of zero or below belongs to no recorded recipient and is passed over without opening
    // the file.
    sendhistory::Store* history = recipientId > 0 ? store(false) : nullptr;
    if (!history)
        return;
    if (!history->setState(recipientId, state, detail, QDateTime::currentDateTimeUtc())) {
        fail(history->failure(), history->failureDetail());
        return;
    }
    emit changed();
}

QList<sendhistory::Recipient> SendHistory::gotText(const QString& text, const QStringList& numbers,
                                                   const QDateTime& since)
{
    sendhistory::Store* history = store(false);
    if (!history || numbers.isEmpty())
        return {};
    // TimedOut counts as well, because such a message may have gone out.
    const std::optional<QList<sendhistory::Recipient>> sent = history->recipientsOfText(
        textKey(text), {SendRound::State::HandedOver, SendRound::State::TimedOut}, since);
    // No value means the query failed; an empty list means nobody got the text.
    if (!sent) {
        fail(history->failure(), history->failureDetail());
        return {};
    }
    // Keys are made anew: the stored one is what an older program made.
    contactimport::NumberSet asked;
    for (const QString& number : numbers)
        asked.insert(number);
    QList<sendhistory::Recipient> got;
    contactimport::NumberSet named;
    for (const sendhistory::Recipient& recipient : *sent) {
        // The order of the tests matters: a number not asked about never enters named. Asked about
        // A and B, with A, C and A found, the result holds the first A alone.
        if (asked.contains(recipient.number) && named.insert(recipient.number))
            got << recipient;
    }
    return got;
}

QList<sendhistory::Round> SendHistory::rounds(const QString& filter, qint64 beforeId, int count)
{
    sendhistory::Store* history = store(false);
    if (!history)
        return {};
    const std::optional<QList<sendhistory::Round>> found =
        history->rounds(searchKey(filter), beforeId, count);
    if (!found) {
        fail(history->failure(), history->failureDetail());
        return {};
    }
    return *found;
}

bool SendHistory::removeFile()
{
    // The store lets go of the file before it is deleted.
    store_.reset();
    // The journal first: without it, the file is whole as last committed.
    QFile::remove(path_ + QStringLiteral("-journal"));
    // A file that is already missing counts as removed.
    const bool removed = !QFileInfo::exists(path_) || QFile::remove(path_);
    emit changed();
    return removed;
}

bool SendHistory::removeRounds(const QList<qint64>& ids)
{
    // An empty list returns false without opening the file, and changed() is not emitted.
    sendhistory::Store* history = ids.isEmpty() ? nullptr : store(false);
    if (!history)
        return false;
    if (!history->removeRounds(ids)) {
        fail(history->failure(), history->failureDetail());
        return false;
    }
    emit changed();
    return true;
}
