/*
 * Keeps the rounds loaded so far in one list and serves them to the view as time, text and
 * recipients. A new filter or a reload empties the list and fetches the first page; later pages
 * are appended when the view asks through canFetchMore() and fetchMore(). The id of the last
 * loaded round tells where the next page begins, and complete_ stops the asking. Row numbers
 * therefore count loaded rounds, not all that the history holds.
 */
#include "sent_history_model.h"

#include "sending/send_history.h"

#include <QLocale>
#include <QRegularExpression>

namespace {

// "Eva: Odovzdaná, 0905 123 456: Zlyhala".
QString recipientsText(const sendhistory::Round& round)
{
    QStringList parts;
    for (const sendhistory::Recipient& recipient : round.recipients) {
        const QString who = recipient.name.isEmpty() ? recipient.number : recipient.name;
        // Both values go into one arg() call: with two chained calls, a "%2" inside a name would
        // be taken for the place of the state.
        parts << QStringLiteral("%1: %2").arg(who, SendRound::stateName(recipient.state));
    }
    return parts.join(QStringLiteral(", "));
}

// Who, with number and state, a line each: for the hover and screen readers.
QString recipientsDetail(const sendhistory::Round& round)
{
    QStringList lines;
    for (const sendhistory::Recipient& recipient : round.recipients) {
        QString line = recipient.name.isEmpty()
                           ? recipient.number
                           : QStringLiteral("%1 (%2)").arg(recipient.name, recipient.number);
        line += QStringLiteral(": ") + SendRound::stateName(recipient.state);
        if (!recipient.detail.isEmpty())
            line += QStringLiteral(" – ") + recipient.detail;
        lines << line;
    }
    return lines.join(u'\n');
}

// Cuts at the first CR or LF, so "ahoj\r\nsvet" becomes "ahoj …" with neither left over. A text
// without a break comes back unchanged.
QString firstLine(const QString& text)
{
    static const QRegularExpression lineBreak(QStringLiteral("[\r\n]"));
    const qsizetype end = text.indexOf(lineBreak);
    return end < 0 ? text : text.left(end) + QStringLiteral(" …");
}

} // namespace

SentHistoryModel::SentHistoryModel(SendHistory* history, QObject* parent)
    : QAbstractTableModel(parent)
    , history_(history)
{}

void SentHistoryModel::setFilter(const QString& filter)
{
    filter_ = filter;
    reload();
}

void SentHistoryModel::reload()
{
    beginResetModel();
    rounds_.clear();
    // Cleared before fetchMore(), which would otherwise return at once after a list that had been
    // read to its end.
    complete_ = false;
    // The reset ends with no rows, as the insertion in fetchMore() is a change of its own and must
    // not begin inside it.
    endResetModel();
    fetchMore(QModelIndex());
}

// TimedOut is left out along with HandedOver, since such a message may have gone and a resend
// could deliver it twice. Of Failed, TimedOut and HandedOver, just the Failed one is returned.
QList<sendhistory::Recipient> SentHistoryModel::notReached(const sendhistory::Round& round)
{
    QList<sendhistory::Recipient> left;
    for (const sendhistory::Recipient& recipient : round.recipients) {
        if (recipient.state != SendRound::State::HandedOver &&
            recipient.state != SendRound::State::TimedOut)
            left << recipient;
    }
    return left;
}

int SentHistoryModel::rowCount(const QModelIndex& parent) const
{
    // A table's cells have no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : int(rounds_.size());
}

int SentHistoryModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant SentHistoryModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rounds_.size())
        return {};
    const sendhistory::Round& round = rounds_.at(index.row());
    if (role == Qt::DisplayRole) {
        switch (index.column()) {
        case TimeColumn:
            return QLocale().toString(round.time.toLocalTime(), QLocale::ShortFormat);
        case TextColumn:
            return firstLine(round.text);
        case RecipientsColumn:
            return recipientsText(round);
        default:
            return {};
        }
    }
    if (role == Qt::ToolTipRole) {
        switch (index.column()) {
        case TextColumn:
            return round.text;
        case RecipientsColumn:
            return recipientsDetail(round);
        default:
            return {};
        }
    }
    return {};
}

QVariant SentHistoryModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case TimeColumn:
        return QStringLiteral("Čas");
    case TextColumn:
        return QStringLiteral("Text");
    case RecipientsColumn:
        return QStringLiteral("Príjemcovia");
    default:
        return {};
    }
}

bool SentHistoryModel::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && !complete_;
}

void SentHistoryModel::fetchMore(const QModelIndex& parent)
{
    if (parent.isValid() || complete_)
        return;
    // 0 stands for the start, when nothing is loaded yet.
    const qint64 before = rounds_.isEmpty() ? 0 : rounds_.last().id;
    const QList<sendhistory::Round> page = history_->rounds(filter_, before, kPageSize);
    // A short page is the last. 250 rounds come as 100, 100 and 50; 200 come as 100, 100 and an
    // empty page, which is why this is set before the return below.
    complete_ = page.size() < kPageSize;
    if (page.isEmpty())
        return;
    // The last row is inclusive: 50 rounds after 100 loaded ones are rows 100 to 149. An empty
    // page would give a last row before the first, so it must not get here.
    beginInsertRows(QModelIndex(), int(rounds_.size()), int(rounds_.size() + page.size() - 1));
    rounds_.append(page);
    endInsertRows();
}
