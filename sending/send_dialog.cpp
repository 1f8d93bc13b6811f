/*
 * Takes a message from its recipients to the told outcome of a send. showEvent() lists the phones,
 * showDevices() fills the choice and asks for the contacts to offer, and send() checks, asks,
 * writes the round to the history and starts round_. Its signals come back through showState() for
 * a recipient and end in showRoundEnd() or showNotStarted(), while done() cuts a round off.
 * roundRows_ and historyIds_ are read by the round's index, so list rows must keep their places
 * while it runs; setBusy() sees to that. sendWhenListed_ and closeWhenStopped_ carry a user's wish
 * over to the end of a running step.
 */
#include "send_dialog.h"

#include "editor/sms_cost.h"
#include "phonebook/address_book_model.h"
#include "phonebook/contact_import.h"
#include "sending/phone_number.h"
#include "sending/phone_recipients.h"
#include "sending/recipient_completer.h"
#include "sending/recipient_list.h"
#include "sending/recipients.h"
#include "sending/send_history.h"
#include "toolkit/choice_box.h"
#include "toolkit/layout.h"
#include "toolkit/message_box.h"
#include "toolkit/notice_label.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Up to this many SMS go without a question; a text that costs more asks.
constexpr int kPartsWithoutAsking = 3;

// Room for the recipient's name beside the number; a longer name is cut
// short, so the dialog keeps its size as names come and go.
constexpr int kRecipientNameWidth = 150;

// Used for the log when the dialog is destroyed, for the history and for the box after a close, so
// it has to make sense alone in each of them.
const QString kSendStopped = QStringLiteral(
    "Posielanie bolo zastavené. KDE Connect už mohol správu odovzdať telefónu, takže ešte môže "
    "odísť: ak ju pošlete znova, môže prísť dvakrát.");

// What the dialog shows of a program's own words, at most; all of it is on
// hover.
constexpr qsizetype kShownDetailLength = 300;

// Names in a sentence stay a few: the list shows them all.
constexpr qsizetype kNamesInSentence = 5;

QString shortened(const QString& text)
{
    // The ellipsis counts towards the limit: 300 characters stay as they are, 301 become 299 and
    // the ellipsis.
    return text.size() > kShownDetailLength ? text.left(kShownDetailLength - 1) + u'…' : text;
}

// "Eva, Ján, Peter", or the first few and "a 53 ďalších".
QString namesInSentence(const QStringList& names)
{
    if (names.size() <= kNamesInSentence)
        return names.join(QStringLiteral(", "));
    // With 58 names the first five are written out and 58 - 5 = 53 are counted.
    return QStringLiteral("%1 a %2 ďalších")
        .arg(names.first(kNamesInSentence).join(QStringLiteral(", ")))
        .arg(names.size() - kNamesInSentence);
}

QString numberProblem(phonenumber::Problem problem)
{
    using phonenumber::Problem;
    switch (problem) {
    case Problem::Empty:
        return QStringLiteral("Zadajte telefónne číslo príjemcu.");
    case Problem::TooManyDigits:
        return QStringLiteral("Telefónne číslo má viac ako %1 číslic. Zadajte iba jedno číslo.")
            .arg(phonenumber::kMaxDigits);
    case Problem::NotANumber:
        return QStringLiteral("Toto nie je telefónne číslo.");
    case Problem::TooShort:
        return QStringLiteral("Číslo je príliš krátke.");
    case Problem::TooLong:
        return QStringLiteral("Číslo je príliš dlhé.");
    case Problem::InvalidLength:
        return QStringLiteral("Číslo nemá správny počet číslic.");
    case Problem::InvalidCountryCode:
        return QStringLiteral("Neznáma predvoľba krajiny.");
    case Problem::Characters:
    case Problem::None:
        break;
    }
    // The general rule answers for Characters. None would end here too, but typedNumber() asks
    // only when there is a problem.
    return QStringLiteral("Telefónne číslo môže obsahovať iba číslice, jedno „+“ na začiatku, "
                          "medzery a znaky - / ( ), a aspoň 3 číslice.");
}

// Why an SMS to the number named may not arrive.
QString doubtSentence(const QString& named, phonenumber::Doubt doubt)
{
    using phonenumber::Doubt;
    // Each text begins with the verb, as it is put straight after the name or number in the
    // sentence below.
    QString what;
    switch (doubt) {
    case Doubt::NotValid:
        what = QStringLiteral("nepatrí do žiadneho rozsahu čísel, ktorý Zelvik pozná");
        break;
    case Doubt::FixedLine:
        what = QStringLiteral("je pevná linka");
        break;
    case Doubt::TollFree:
        what = QStringLiteral("je bezplatná linka");
        break;
    case Doubt::PremiumRate:
        what = QStringLiteral("je linka so zvýšenou tarifou");
        break;
    case Doubt::SharedCost:
        what = QStringLiteral("je linka so zdieľanými nákladmi");
        break;
    case Doubt::Voip:
        what = QStringLiteral("je internetová linka (VoIP)");
        break;
    case Doubt::None:
        return {};
    }
    return QStringLiteral("%1 %2: SMS tam nemusí prísť.").arg(named, what);
}

// What went wrong and what to do, in the user's words.
QString failureText(KdeConnect::Failure failure, int exitCode)
{
    switch (failure) {
    case KdeConnect::Failure::NotInstalled:
        return QStringLiteral("KDE Connect nie je nainštalovaný. Nainštalujte balík kdeconnect "
                              "(sudo apt install kdeconnect) a spárujte s ním svoj telefón.");
    case KdeConnect::Failure::CannotStart:
        return QStringLiteral("Príkaz kdeconnect-cli sa nepodarilo spustiť. Skúste to znova; ak "
                              "to nepomôže, preinštalujte balík kdeconnect.");
    case KdeConnect::Failure::NoDevice:
        return QStringLiteral("Nenašiel sa žiadny spárovaný telefón v dosahu. Zapnite KDE "
                              "Connect v telefóne a spárujte ho s týmto počítačom.");
    case KdeConnect::Failure::NotRunning:
        return QStringLiteral("KDE Connect na tomto počítači nebeží. Spustite ho (KDE Connect v "
                              "ponuke aplikácií) a skúste to znova.");
    case KdeConnect::Failure::NoSessionBus:
        return QStringLiteral("KDE Connect sa nedá zastihnúť: chýba zbernica D-Bus prihlásenej "
                              "pracovnej plochy. Spustite Zelvik v grafickom prostredí, do "
                              "ktorého ste prihlásený, a skúste to znova.");
    case KdeConnect::Failure::CommandFailed:
        // A negative exit code stands for a crash, which has no error number worth showing; with 1
        // the text names error 1.
        if (exitCode < 0)
            return QStringLiteral("Príkaz kdeconnect-cli neočakávane spadol. Skúste to znova.");
        return QStringLiteral("Príkaz kdeconnect-cli skončil s chybou %1. Skúste to znova; ak "
                              "chyba trvá, reštartujte KDE Connect.")
            .arg(exitCode);
    case KdeConnect::Failure::ListingTimedOut:
        return QStringLiteral("KDE Connect neodpovedal do %1 sekúnd pri hľadaní telefónov. Nič "
                              "nebolo poslané; skúste to znova.")
            .arg(KdeConnect::kTimeoutMs / 1000);
    case KdeConnect::Failure::SendDied:
        return QStringLiteral("Príkaz kdeconnect-cli spadol počas odovzdávania. Správa mu už "
                              "mohla byť odovzdaná: ak ju pošlete znova, môže prísť dvakrát.");
    case KdeConnect::Failure::SendTimedOut:
        break;
    }
    // Reached for SendTimedOut, which only leaves the switch. Like the text for SendDied it warns
    // of a double message, because the message may be out of the dialog's hands by then.
    return QStringLiteral("KDE Connect neodpovedal do %1 sekúnd. Správa mu už mohla byť "
                          "odovzdaná: ak ju pošlete znova, môže prísť dvakrát.")
        .arg(KdeConnect::kTimeoutMs / 1000);
}

// The few words the list shows for a failure; the whole text is on hover.
QString failureReason(KdeConnect::Failure failure, int exitCode)
{
    switch (failure) {
    case KdeConnect::Failure::NotInstalled:
        return QStringLiteral("KDE Connect nie je nainštalovaný");
    case KdeConnect::Failure::CannotStart:
        return QStringLiteral("kdeconnect-cli sa nepodarilo spustiť");
    case KdeConnect::Failure::NoDevice:
        return QStringLiteral("telefón nie je v dosahu");
    case KdeConnect::Failure::NotRunning:
        return QStringLiteral("KDE Connect nebeží");
    case KdeConnect::Failure::NoSessionBus:
        return QStringLiteral("chýba zbernica D-Bus");
    case KdeConnect::Failure::CommandFailed:
        return exitCode < 0 ? QStringLiteral("kdeconnect-cli spadol")
                            : QStringLiteral("kdeconnect-cli skončil s chybou %1").arg(exitCode);
    case KdeConnect::Failure::ListingTimedOut:
        return QStringLiteral("KDE Connect neodpovedal pri hľadaní telefónu");
    case KdeConnect::Failure::SendTimedOut:
    case KdeConnect::Failure::SendDied:
        break;
    }
    // With no reason, setState() shows the bare name of the state.
    return {};
}

QString failureDetail(KdeConnect::Failure failure, const QString& detail, int exitCode)
{
    // The advice comes first and the program's own words after it. The history and the list's
    // hover text get this in full.
    const QString text = failureText(failure, exitCode);
    return detail.isEmpty() ? text : text + QStringLiteral("\nPodrobnosti: ") + detail;
}

// What the status shows of it: a long detail shortened.
QString shownFailureDetail(KdeConnect::Failure failure, const QString& detail, int exitCode)
{
    // Cuts the program's words before they are joined to the advice, so the advice itself is never
    // shortened.
    return failureDetail(failure, shortened(detail), exitCode);
}

// "1 príjemca", "3 príjemcovia", "5 príjemcov".
QString recipientCount(int count)
{
    if (count == 1)
        return QStringLiteral("1 príjemca");
    if (count >= 2 && count <= 4)
        return QStringLiteral("%1 príjemcovia").arg(count);
    // Zero takes this form too, so an empty round would read "0 príjemcov".
    return QStringLiteral("%1 príjemcov").arg(count);
}

} // namespace

// completer_ is given numberEdit_, which must therefore exist first. The order of the members in
// the class decides that, not the order written here.
SendDialog::SendDialog(QWidget* parent)
    : QDialog(parent, kDialogWindowFlags)
    , fields_(new QFormLayout)
    , numberEdit_(new QLineEdit(this))
    , recipientNameLabel_(new QLabel(this))
    , addButton_(new QPushButton(QStringLiteral("Pridať"), this))
    , completer_(new RecipientCompleter(numberEdit_))
    , phoneRecipients_(new PhoneRecipients(this))
    , recipientList_(new RecipientList(this))
    , deviceCombo_(new ChoiceBox(this))
    , costLabel_(new QLabel(this))
    , totalCostLabel_(new QLabel(this))
    , firstLineLabel_(new QLabel(this))
    , statusLabel_(new QLabel(this))
    , sendButton_(new QPushButton(QStringLiteral("Poslať"), this))
    , cancelButton_(new QPushButton(QStringLiteral("Storno"), this))
    , statusNotice_(NoticeLabel::heardOnly(this, QStringLiteral("sendStatusNotice")))
    , addedNotice_(NoticeLabel::heardOnly(this, QStringLiteral("sendRecipientAddedNotice")))
{
    setObjectName(QStringLiteral("sendDialog"));
    setWindowTitle(QStringLiteral("Poslať cez telefón"));
    numberEdit_->setObjectName(QStringLiteral("sendNumberEdit"));
    deviceCombo_->setObjectName(QStringLiteral("sendDeviceCombo"));
    recipientNameLabel_->setObjectName(QStringLiteral("sendRecipientNameLabel"));
    recipientNameLabel_->setAccessibleDescription(QStringLiteral("Meno príjemcu"));
    recipientNameLabel_->setFixedWidth(kRecipientNameWidth);
    addButton_->setObjectName(QStringLiteral("sendAddButton"));
    costLabel_->setObjectName(QStringLiteral("sendCostLabel"));
    totalCostLabel_->setObjectName(QStringLiteral("sendTotalCostLabel"));
    firstLineLabel_->setObjectName(QStringLiteral("sendFirstLineLabel"));
    statusLabel_->setObjectName(QStringLiteral("sendStatusLabel"));
    sendButton_->setObjectName(QStringLiteral("sendButton"));
    cancelButton_->setObjectName(QStringLiteral("sendCancelButton"));
    // Names, message text and a program's output may hold angle brackets; as plain text they show
    // as written and are not taken for markup.
    for (QLabel* label :
         {recipientNameLabel_, costLabel_, totalCostLabel_, firstLineLabel_, statusLabel_})
        label->setTextFormat(Qt::PlainText);
    statusLabel_->setWordWrap(true);
    statusLabel_->setMinimumWidth(320);
    // Enter presses the button that has the focus, and "Poslať" elsewhere.
    sendButton_->setDefault(true);
    // Enter in the number field adds the number; it no longer sends.
    numberEdit_->installEventFilter(this);

    auto* numberLabel = new QLabel(QStringLiteral("Tel.číslo:"), this);
    numberLabel->setBuddy(numberEdit_);
    auto* numberRow = new QHBoxLayout;
    numberRow->addWidget(numberEdit_);
    numberRow->addWidget(recipientNameLabel_);
    numberRow->addWidget(addButton_);
    fields_->addRow(numberLabel, numberRow);
    auto* listLabel = new QLabel(QStringLiteral("Príjemcovia:"), this);
    listLabel->setBuddy(recipientList_);
    fields_->addRow(listLabel, recipientList_);
    fields_->addRow(QStringLiteral("Telefón:"), deviceCombo_);
    fields_->addRow(QStringLiteral("Správa:"), costLabel_);
    fields_->addRow(QStringLiteral("Spolu:"), totalCostLabel_);
    fields_->addRow(QString(), firstLineLabel_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(sendButton_);
    buttons->addWidget(cancelButton_);
    auto* layout = new QVBoxLayout(this);
    // The dialog follows its contents: it shrinks and grows as showRecipientCount() hides and
    // shows rows, and the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addLayout(fields_);
    layout->addWidget(statusLabel_);
    layout->addLayout(buttons);
    // Hides the list and the total from the start, as both stand for an empty list here.
    showRecipientCount();

    connect(sendButton_, &QPushButton::clicked, this, &SendDialog::send);
    connect(cancelButton_, &QPushButton::clicked, this, &SendDialog::cancelClicked);
    connect(addButton_, &QPushButton::clicked, this, &SendDialog::addTypedRecipient);
    connect(completer_, &RecipientCompleter::chosen, this, &SendDialog::showRecipient);
    connect(phoneRecipients_, &PhoneRecipients::offerChanged, this, &SendDialog::showOffer);
    // textChanged rather than textEdited, so a number put in by setMessage() or by the completer
    // gets its name and count as well.
    connect(numberEdit_, &QLineEdit::textChanged, this, &SendDialog::numberEdited);
    connect(recipientList_, &RecipientList::recipientsChanged, this,
            &SendDialog::showRecipientCount);
    connect(deviceCombo_, &QComboBox::currentIndexChanged, this, &SendDialog::offerRecipients);
    connect(&connection_, &KdeConnect::devicesListed, this, &SendDialog::showDevices);
    connect(&connection_, &KdeConnect::failed, this,
            [this](KdeConnect::Failure failure, const QString& detail, int exitCode) {
                // setBusy() overwrites the status, so it has to run before the failure is shown.
                setBusy(Busy::Idle, QString());
                QString status = shownFailureDetail(failure, detail, exitCode);
                // The waiting send is dropped whatever failed, so it cannot go off after some
                // later listing. The sentence is added only where the text lacks it: that of
                // ListingTimedOut already says nothing was sent.
                if (std::exchange(sendWhenListed_, false) &&
                    failure != KdeConnect::Failure::ListingTimedOut)
                    status += QStringLiteral("\nNič nebolo poslané.");
                showStatus(status, true);
            });
    connect(&round_, &SendRound::stateChanged, this, &SendDialog::showState);
    // The outcome is settled before a pending close is taken up, because reject() asks by the
    // states that the list then holds.
    connect(&round_, &SendRound::notStarted, this, [this](auto... why) {
        showNotStarted(why...);
        closeIfAsked();
    });
    connect(&round_, &SendRound::finished, this, [this] {
        showRoundEnd();
        closeIfAsked();
    });
}

SendDialog::~SendDialog()
{
    // No box can show while the program goes; the message may go all the same.
    if (round_.isSending())
        qWarning("%s", qPrintable(kSendStopped));
}

// Begins anew for another message. handedOver_ has to be emptied, as it bars numbers that got the
// text before this one; sendWhenListed_ too, or a listing still running would send the new text
// unasked.
void SendDialog::setMessage(const QString& number, const QString& text, const sms::Cost& cost)
{
    recipientList_->clearRecipients();
    handedOver_.clear();
    sendWhenListed_ = false;
    pendingNotice_.clear();
    numberEdit_->setText(number);
    text_ = text;
    parts_ = cost.parts;
    costLabel_->setText(sms::costLine(cost));
    // Split at either line-end character, so "\r\n" also ends the first line without leaving a
    // stray "\r" in it.
    const QString firstLine = text.section(QRegularExpression(QStringLiteral("[\r\n]")), 0, 0);
    firstLineLabel_->setText(
        firstLineLabel_->fontMetrics().elidedText(firstLine, Qt::ElideRight, 320));
    showStatus(QString(), false);
    // After a round that reached everyone, showRoundEnd() made the cancel button the default.
    sendButton_->setDefault(true);
    // Clearing the list and setting the number have counted already, but while parts_ was still
    // that of the message before.
    showRecipientCount();
}

void SendDialog::setLastDevice(const QString& deviceId)
{
    // Takes effect at the next listing, where showDevices() moves this phone to the top.
    lastDevice_ = deviceId;
}

void SendDialog::setAddressBook(const AddressBookModel* book)
{
    // The book is not owned, and null is allowed: offerRecipients() then asks with an empty book.
    // It has to live as long as it is set here, since the entries are read again at each request.
    addressBook_ = book;
    offerRecipients();
}

void SendDialog::setHistory(SendHistory* history)
{
    history_ = history;
}

// Puts each entry into the list or into one of three groups of those left out, which one notice
// then names. The tests go from fax to invalid number to duplicate, so an entry falls into the
// first group that fits: a fax line with a bad number is told as a fax.
void SendDialog::addRecipients(const QList<addressbook::Entry>& entries)
{
    QStringList withoutNumber;
    QStringList faxes;
    QStringList listedAlready;
    for (const addressbook::Entry& entry : entries) {
        const QString name = entry.name.trimmed();
        const QString shown = entry.number.trimmed();
        // An empty row is no one left out.
        if (name.isEmpty() && shown.isEmpty())
            continue;
        const phonenumber::Checked number = phonenumber::checked(entry.number);
        if (contactimport::isFaxName(name))
            faxes << name;
        else if (number.problem != phonenumber::Problem::None)
            withoutNumber << (name.isEmpty() ? shown : name);
        else if (const int row = recipientList_->rowOf(number.number); row >= 0)
            listedAlready << QStringLiteral("%1 (ako %2)")
                                 .arg(name.isEmpty() ? shown : name, recipientList_->label(row));
        else
            recipientList_->add(entry.name, shown, number.number);
    }
    QStringList notices;
    if (!withoutNumber.isEmpty())
        notices << QStringLiteral("Bez platného telefónneho čísla, vynechaní: %1.")
                       .arg(namesInSentence(withoutNumber));
    if (!faxes.isEmpty())
        notices << QStringLiteral("Faxové čísla, vynechané: %1.").arg(namesInSentence(faxes));
    if (!listedAlready.isEmpty())
        notices << QStringLiteral("S rovnakým číslom ako iný príjemca, vynechaní: %1.")
                       .arg(namesInSentence(listedAlready));
    if (notices.isEmpty())
        return;
    // A listing that ends sets its own status and would wipe the notice. While one runs, or the
    // dialog is hidden, the notice waits here for showDevices().
    pendingNotice_ = notices.join(u'\n');
    if (isVisible() && !connection_.isBusy())
        showStatus(std::exchange(pendingNotice_, QString()), true);
}

void SendDialog::setTimeout(int milliseconds)
{
    // Both take it, as connection_ lists the phones and round_ does the sending.
    connection_.setTimeout(milliseconds);
    round_.setTimeout(milliseconds);
}

void SendDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Opening lists the phones. A restore after minimising keeps the outcome
    // shown, and a new list while something runs would end that run.
    if (event->spontaneous())
        return;
    // Each opening starts at the number, whatever had the focus at the close.
    numberEdit_->setFocus();
    if (!connection_.isBusy() && !round_.isRunning())
        listDevices();
}

void SendDialog::closeEvent(QCloseEvent* event)
{
    // The window system's close is the user's; a close by the program (the
    // session ending) asks nothing.
    closingQuietly_ = !event->spontaneous();
    // QDialog answers a close by calling reject(), which reads closingQuietly_, and ignores the
    // close if the dialog is still visible afterwards. The flag is needed only during this call.
    QDialog::closeEvent(event);
    closingQuietly_ = false;
}

bool SendDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == numberEdit_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // The field is read only while a round runs, when nothing may be added. Returning true
        // keeps Enter from reaching the dialog, which would press its default button.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !numberEdit_->isReadOnly()) {
            addTypedRecipient();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Asks or waits only where something would be lost from sight. A running round of several is
// stopped and reject() comes again from closeIfAsked(), now reaching the question; a round of one,
// or a quiet close, goes straight on to done(), which cancels what runs.
void SendDialog::reject()
{
    if (!closingQuietly_ && round_.isRunning() && roundRows_.size() > 1) {
        // A round of several is stopped first, as "Storno" stops it, so that
        // the question below tells what really became of each recipient.
        closeWhenStopped_ = true;
        stopRound();
        return;
    }
    if (!closingQuietly_ && !round_.isRunning() && partlySent() &&
        askQuestion(this,
                    QStringLiteral("Správa nebola odovzdaná všetkým príjemcom.\n%1\n"
                                   "Zavrieť aj tak ?")
                        .arg(outcomes()),
                    BoxType::Confirmation, BoxButtons::YesNoDefaultNo) != Answer::Yes)
        return;
    QDialog::reject();
}

void SendDialog::closeIfAsked()
{
    // Asked from an event of its own: the round that just ended is still
    // telling its end.
    if (std::exchange(closeWhenStopped_, false))
        QTimer::singleShot(0, this, &SendDialog::reject);
}

bool SendDialog::partlySent() const
{
    // Some got it, or may have; and some did not, or may not have.
    bool someGot = false;
    // A timed-out recipient counts on both sides. Two that timed out are partly sent, as are one
    // handed over and one waiting; two handed over are not, and neither is a single recipient
    // whatever its state.
    bool someNot = false;
    for (int row = 0; row < recipientList_->size(); ++row) {
        const SendRound::State state = recipientList_->state(row);
        someGot =
            someGot || state == SendRound::State::HandedOver || state == SendRound::State::TimedOut;
        someNot = someNot || state != SendRound::State::HandedOver;
    }
    return recipientList_->size() > 1 && someGot && someNot;
}

QString SendDialog::outcomes() const
{
    using State = SendRound::State;
    QStringList lines;
    // The list is gone through once for each state, so the lines come in this order and not in
    // that of the rows: first who got it, then who may have. A state without recipients gets no
    // line.
    for (const State state : {State::HandedOver, State::TimedOut, State::Sending, State::Failed,
                              State::NotReached, State::Waiting}) {
        QStringList names;
        for (int row = 0; row < recipientList_->size(); ++row) {
            if (recipientList_->state(row) == state)
                names << recipientList_->label(row);
        }
        if (!names.isEmpty())
            lines << QStringLiteral("%1: %2.").arg(SendRound::stateName(state),
                                                   namesInSentence(names));
    }
    return lines.join(u'\n');
}

void SendDialog::done(int result)
{
    // Read before the cancels below end what it asks about.
    const bool sendStopped = round_.isSending();
    connection_.cancel();
    round_.cancel();
    sendWhenListed_ = false;
    closeWhenStopped_ = false;
    QString stopped;
    if (sendStopped) {
        // The one being handed over may get it; those after it did not.
        for (qsizetype index = 0; index < roundRows_.size(); ++index) {
            const int row = roundRows_.at(index);
            const SendRound::State state = recipientList_->state(row);
            // Rows handed over, sending and waiting end as handed over, timed out and not reached.
            // The first is unchanged and is written neither to the history nor to the list again.
            SendRound::State now = state;
            if (state == SendRound::State::Sending)
                now = SendRound::State::TimedOut;
            else if (state == SendRound::State::Waiting)
                now = SendRound::State::NotReached;
            if (now == state)
                continue;
            writeState(int(index), now,
                       now == SendRound::State::TimedOut ? kSendStopped : QString());
            recipientList_->setState(row, now);
        }
        // Built after the loop, so that it tells the corrected states, and as a finished text, so
        // that the box shown later does not depend on the list.
        stopped = kSendStopped + u'\n' + outcomes();
    }
    // With no rows left, showState() finds none for its index and showRoundEnd() returns at once,
    // should a signal of the round still come.
    roundRows_.clear();
    // The dialog may be opened again, so its fields and buttons must not stay locked.
    setBusy(Busy::Idle, QString());
    QDialog::done(result);
    // Told from an event of its own once the dialog is gone: the close may
    // be the program's at its end, which no box may hold up.
    if (sendStopped)
        QTimer::singleShot(0, this, [this, stopped] { tellSendStopped(stopped); });
}

void SendDialog::tellSendStopped(const QString& text)
{
    // The dialog itself is closed by now, so the box belongs to its parent.
    askQuestion(parentWidget(), text, BoxType::Information, BoxButtons::Ok);
}

void SendDialog::listDevices()
{
    // Set before the call, so that a handler that might run during it still has the last word on
    // the busy state and the status.
    setBusy(Busy::Listing, QStringLiteral("Hľadám spárované telefóny…"));
    connection_.listDevices();
}

void SendDialog::showDevices(const QList<KdeConnect::Device>& devices)
{
    setBusy(Busy::Idle, QString());
    // Read before the choice is cleared, to find the same phone in the new list.
    const QString chosen = deviceCombo_->currentData().toString();
    // The phone's contacts are read once, for the phone chosen in the end.
    const QSignalBlocker filling(deviceCombo_);
    deviceCombo_->clear();
    for (const KdeConnect::Device& device : devices)
        deviceCombo_->addItem(device.name, device.id);
    // The phone used last first, as the one chosen before stays chosen.
    if (const int last = deviceCombo_->findData(lastDevice_); last > 0) {
        // Inserting first shifts the old entry down by one. From A, B, C with C used last, last is
        // 2: the list becomes C, A, B, C and the entry at 3 is removed. A phone at 0 or not found
        // needs no move.
        deviceCombo_->insertItem(0, deviceCombo_->itemText(last), lastDevice_);
        deviceCombo_->removeItem(last + 1);
    }
    // A phone that is gone gives -1, which becomes 0: the first one, and so the phone used last if
    // it is there.
    deviceCombo_->setCurrentIndex(qMax(0, deviceCombo_->findData(chosen)));
    // Called by hand because the blocker above still holds back currentIndexChanged.
    offerRecipients();
    // Taken and cleared before the branches, so the wish to send is used up even when no phone was
    // found.
    const bool sendNow = std::exchange(sendWhenListed_, false);
    if (devices.isEmpty()) {
        QString status = failureText(KdeConnect::Failure::NoDevice, 0);
        if (sendNow)
            status += QStringLiteral("\nNič nebolo poslané.");
        showStatus(status, true);
    } else if (sendNow) {
        // The user asked to send before the phones were known. From an event
        // of its own: the listing is still telling its end.
        QTimer::singleShot(0, this, [this] {
            if (isVisible())
                send();
        });
    } else if (!pendingNotice_.isEmpty()) {
        showStatus(std::exchange(pendingNotice_, QString()), true);
    }
}

void SendDialog::offerRecipients()
{
    phoneRecipients_->request(addressBook_ ? addressBook_->entries() : QList<addressbook::Entry>(),
                              deviceCombo_->currentData().toString());
}

void SendDialog::showOffer()
{
    completer_->setOffer(phoneRecipients_->offer());
    // The new offer may know the number already in the field, so its name is looked up again.
    numberEdited(numberEdit_->text());
}

void SendDialog::showRecipient(const QString& name, const QString& number)
{
    // The completer puts the number into the field before it reports the choice, so numberEdited()
    // has already run without this name; hence the second call below.
    chosenName_ = name;
    chosenNumber_ = number;
    numberEdited(numberEdit_->text());
}

void SendDialog::numberEdited(const QString& number)
{
    const QString name = nameOf(number);
    recipientNameLabel_->setText(
        recipientNameLabel_->fontMetrics().elidedText(name, Qt::ElideRight, kRecipientNameWidth));
    recipientNameLabel_->setToolTip(name);
    // A valid number in the field counts towards the next round, so typing changes the total.
    showRecipientCount();
}

QString SendDialog::nameOf(const QString& number) const
{
    // The key only picks the few entries worth comparing; sameNumber() decides. Text without a key
    // has no name.
    const QString key = contactimport::numberKey(number);
    if (key.isEmpty())
        return {};
    // The contact the user picked comes before the offer, as several contacts may share one number
    // and the first of them need not be the one picked.
    if (!chosenNumber_.isEmpty() && contactimport::sameNumber(number, chosenNumber_))
        return chosenName_;
    // A number twice in the book is named by its first entry.
    for (const recipients::Recipient& recipient :
         phoneRecipients_->offer().byNumberKey.value(key)) {
        if (contactimport::sameNumber(number, recipient.number))
            return recipient.name;
    }
    return {};
}

// More than a getter: on a bad number it shows the problem and moves the focus to the field. Where
// the number is only to be counted, recipientsOfNextRound() checks it without a word.
std::optional<QString> SendDialog::typedNumber()
{
    const phonenumber::Checked number = phonenumber::checked(numberEdit_->text());
    if (number.problem != phonenumber::Problem::None) {
        showStatus(numberProblem(number.problem), true);
        numberEdit_->setFocus();
        return std::nullopt;
    }
    return number.number;
}

void SendDialog::addTypedRecipient()
{
    const std::optional<QString> number = typedNumber();
    if (!number)
        return;
    const QString typed = numberEdit_->text().trimmed();
    QString refusal;
    // Tested before the list, because handedOver_ outlasts the row: a recipient removed after
    // getting the message is still refused until setMessage() starts another.
    if (handedOver_.contains(*number))
        refusal = QStringLiteral("Číslu %1 už bola správa v tomto okne odovzdaná.").arg(typed);
    else if (const int row = recipientList_->rowOf(*number); row >= 0)
        refusal = QStringLiteral("Číslo %1 už je medzi príjemcami: %2.")
                      .arg(typed, recipientList_->label(row));
    else
        recipientList_->add(nameOf(typed), typed, *number);
    if (!refusal.isEmpty()) {
        showStatus(refusal, true);
        // The next number typed takes its place.
        numberEdit_->selectAll();
        return;
    }
    // Takes away a refusal left from an earlier try.
    showStatus(QString(), false);
    // Nothing else a screen reader follows changes: the focus stays.
    addedNotice_->say(QStringLiteral("Pridaný príjemca: %1")
                          .arg(recipientList_->label(recipientList_->rowOf(*number))));
    // This fires numberEdited(), which empties the name label and counts again without the field.
    numberEdit_->clear();
    numberEdit_->setFocus();
}

// For the total as the user types: it reads the field itself. send() uses the other form with its
// own number, because a number the user chose to leave out stays in the field and would be counted
// here.
int SendDialog::recipientsOfNextRound() const
{
    const phonenumber::Checked typed = phonenumber::checked(numberEdit_->text());
    return recipientsOfNextRound(typed.problem == phonenumber::Problem::None
                                     ? std::optional<QString>(typed.number)
                                     : std::nullopt);
}

int SendDialog::recipientsOfNextRound(const std::optional<QString>& typedNumber) const
{
    // With four rows, one of them handed over and one unticked, and a new number typed, this is 2
    // + 1 = 3.
    return int(recipientList_->rowsToSend().size()) + (isNewRecipient(typedNumber) ? 1 : 0);
}

bool SendDialog::isNewRecipient(const std::optional<QString>& typedNumber) const
{
    // A listed number is counted by its row, or left out there by its tick, so it must not count a
    // second time here.
    return typedNumber && !recipientList_->contains(*typedNumber) &&
           !handedOver_.contains(*typedNumber);
}

void SendDialog::showRecipientCount()
{
    const bool listed = recipientList_->size() > 0;
    fields_->setRowVisible(recipientList_, listed);
    const int recipients = recipientsOfNextRound();
    // Three recipients of a two-part message read "3 príjemcovia × 2 SMS = 6 SMS". The row is
    // hidden below when there is no list or no one to send to.
    totalCostLabel_->setText(QStringLiteral("%1 × %2 SMS = %3 SMS")
                                 .arg(recipientCount(recipients))
                                 .arg(parts_)
                                 .arg(recipients * parts_));
    fields_->setRowVisible(totalCostLabel_, listed && recipients > 0);
}

// Goes from checks that need no one to questions for the user, and only then changes what is sent
// to. Up to the start of the round each step may return; rows unticked by a question stay
// unticked.
void SendDialog::send()
{
    if (text_.isEmpty()) {
        showStatus(QStringLiteral("Správa je prázdna, nie je čo poslať."), true);
        return;
    }
    // The text is handed to the command as a single argument, so its length is checked before any
    // question is asked.
    if (!KdeConnect::fitsOneArgument(text_)) {
        showStatus(QStringLiteral("Text je príliš dlhý na poslanie cez telefón. Skráťte ho alebo "
                                  "ho rozdeľte na viac správ."),
                   true);
        return;
    }
    // A number left typed in the field goes too, once.
    const bool typed = !numberEdit_->text().trimmed().isEmpty();
    std::optional<QString> number;
    // An empty field is fine as long as the list has rows. With neither, typedNumber() fails on
    // the empty text and asks for a number. After this block, number is empty only when nothing
    // was typed.
    if (typed || recipientList_->size() == 0) {
        number = typedNumber();
        if (!number)
            return;
    }
    if (deviceCombo_->count() == 0) {
        // The phone may be back: once it is listed, this send goes on.
        sendWhenListed_ = true;
        // showDevices() calls send() again from the top, so the checks above are repeated then;
        // nothing has been changed so far.
        listDevices();
        return;
    }
    const int recipients = recipientsOfNextRound();
    // Here the typed number was the only hope and has had the message, which deserves a clearer
    // text than the general one below.
    if (recipients == 0 && number && handedOver_.contains(*number)) {
        showStatus(QStringLiteral("Číslu %1 už bola správa v tomto okne odovzdaná.")
                       .arg(numberEdit_->text().trimmed()),
                   true);
        return;
    }
    if (recipients == 0) {
        showStatus(QStringLiteral("Nie je komu poslať: zaškrtnite príjemcov, ktorým má správa ísť "
                                  "znova, alebo zadajte nové číslo."),
                   true);
        return;
    }
    // The recent ones are asked about first, so the question on doubtful numbers covers only who
    // is left. Each method may untick rows and empty number, so the count is taken again after
    // each.
    for (const auto& leaveOut : {&SendDialog::leaveOutRecentUnlessConfirmed,
                                 &SendDialog::leaveOutDoubtfulUnlessConfirmed}) {
        (this->*leaveOut)(number);
        // Counted with number and not from the field, which still shows a number that was just
        // left out.
        if (recipientsOfNextRound(number) == 0) {
            showStatus(QStringLiteral("Nič nebolo poslané."), false);
            return;
        }
    }
    // Asked last, when the number of recipients is final.
    if (!costConfirmed(recipientsOfNextRound(number)))
        return;
    // Into the list, where its state shows, unless it is there already or
    // has had the message.
    if (number) {
        const QString shown = numberEdit_->text().trimmed();
        if (!handedOver_.contains(*number))
            recipientList_->add(nameOf(shown), shown, *number);
        numberEdit_->clear();
    }
    // Taken after the typed number got its row, so that it is part of the round. From here the
    // round's index i means the row roundRows_[i].
    roundRows_ = recipientList_->rowsToSend();
    QStringList numbers;
    for (int row : std::as_const(roundRows_)) {
        // Wipes the reason and warning left from an earlier round.
        recipientList_->setState(row, SendRound::State::Waiting);
        numbers << recipientList_->number(row);
    }
    // The history needs its entries before the start, as showState() writes each outcome to them.
    writeRound();
    roundStopped_ = false;
    roundUsedPhone_ = false;
    sendingTo_ = deviceCombo_->currentData().toString();
    // Locks the list and the field before the round starts, so that no row moves once roundRows_
    // is in use.
    setBusy(Busy::Sending,
            QStringLiteral("Posielam cez telefón %1…").arg(deviceCombo_->currentText()));
    round_.start(sendingTo_, numbers, text_);
}

void SendDialog::leaveOutDoubtfulUnlessConfirmed(std::optional<QString>& typedNumber)
{
    QStringList sentences;
    QList<int> doubtfulRows;
    for (int row : recipientList_->rowsToSend()) {
        // The list keeps no doubt, so each number is checked again.
        const phonenumber::Doubt doubt = phonenumber::checked(recipientList_->number(row)).doubt;
        if (doubt == phonenumber::Doubt::None)
            continue;
        doubtfulRows << row;
        sentences << doubtSentence(recipientList_->label(row), doubt);
    }
    // A typed number that is already listed was judged by its row, and one handed over will not
    // go; neither may be named twice.
    const phonenumber::Doubt typedDoubt = isNewRecipient(typedNumber)
                                              ? phonenumber::checked(*typedNumber).doubt
                                              : phonenumber::Doubt::None;
    if (typedDoubt != phonenumber::Doubt::None)
        sentences << doubtSentence(numberEdit_->text().trimmed(), typedDoubt);
    if (sentences.isEmpty())
        return;
    // A few are named; the list shows the rest once they are unticked.
    const qsizetype named = qMin(sentences.size(), kNamesInSentence);
    // Seven sentences give five lines and then "a 2 ďalších".
    QString question = sentences.first(named).join(u'\n');
    if (sentences.size() > named)
        question += QStringLiteral("\na %1 ďalších.").arg(sentences.size() - named);
    question += sentences.size() == 1 ? QStringLiteral("\n\nPoslať SMS aj na toto číslo?")
                                      : QStringLiteral("\n\nPoslať SMS aj na tieto čísla?");
    if (askQuestion(this, question, BoxType::Confirmation, BoxButtons::YesNoDefaultNo) ==
        Answer::Yes)
        return;
    // The rows stay in the list with an empty box, so the user can tick them again. The list does
    // nothing when only the typed number was doubtful.
    recipientList_->untick(doubtfulRows);
    // It stays in the field, where the user may mend it.
    if (typedDoubt != phonenumber::Doubt::None)
        typedNumber.reset();
}

// Without a history that is being written there is nothing to go by, and the send goes on unasked.
// A no leaves out only those who got the text, and the others still go.
void SendDialog::leaveOutRecentUnlessConfirmed(std::optional<QString>& typedNumber)
{
    if (!history_ || !history_->isWriting())
        return;
    const QList<int> rows = recipientList_->rowsToSend();
    const bool typedIsNew = isNewRecipient(typedNumber);
    QStringList numbers;
    for (int row : rows)
        numbers << recipientList_->number(row);
    if (typedIsNew)
        numbers << *typedNumber;
    // A day back in UTC is exactly 24 hours, whatever the clocks did: a text handed over at 10:00
    // is asked about until 10:00 the next day.
    const QList<sendhistory::Recipient> got =
        history_->gotText(text_, numbers, QDateTime::currentDateTimeUtc().addDays(-1));
    // The history holds numbers as they were shown, and the list gives the form that is sent, so
    // they are matched by sameNumber() and not as text.
    const auto gotIt = [&got](const QString& number) {
        return std::any_of(got.cbegin(), got.cend(), [&number](const auto& recipient) {
            return contactimport::sameNumber(number, recipient.number);
        });
    };
    QStringList names;
    QList<int> gotRows;
    for (int row : rows) {
        if (gotIt(recipientList_->number(row))) {
            gotRows << row;
            names << recipientList_->label(row);
        }
    }
    const bool typedGot = typedIsNew && gotIt(*typedNumber);
    if (typedGot) {
        const QString name = nameOf(numberEdit_->text());
        names << (name.isEmpty() ? numberEdit_->text().trimmed() : name);
    }
    if (names.isEmpty())
        return;
    const QString question =
        QStringLiteral("Tento text už bol za posledných 24 hodín odovzdaný na odoslanie (alebo "
                       "možno odovzdaný) pre: %1.\n\n%2")
            .arg(namesInSentence(names), names.size() == 1 ? QStringLiteral("Poslať ho znova?")
                                                           : QStringLiteral("Poslať ho im znova?"));
    if (askQuestion(this, question, BoxType::Confirmation, BoxButtons::YesNoDefaultNo) ==
        Answer::Yes)
        return;
    // gotRows holds list rows only; a typed number was named in the question but has no row, so it
    // is dropped by emptying typedNumber.
    recipientList_->untick(gotRows);
    if (typedGot)
        typedNumber.reset();
}

void SendDialog::writeRound()
{
    // Emptied first, so that writeState() finds no entry and does nothing when this round is not
    // written, instead of changing those of the round before.
    historyIds_.clear();
    if (!history_ || !history_->isWriting())
        return;
    sendhistory::Round round;
    round.time = QDateTime::currentDateTimeUtc();
    round.phone = deviceCombo_->currentText();
    round.text = text_;
    for (int row : std::as_const(roundRows_)) {
        sendhistory::Recipient recipient;
        recipient.name = recipientList_->name(row);
        recipient.number = recipientList_->shownNumber(row);
        round.recipients << recipient;
    }
    if (!history_->addRound(round))
        return;
    // The ids are read back from the same round object, so addRound() has to fill them in. They
    // follow roundRows_ one by one, which lets one index serve both.
    for (const sendhistory::Recipient& recipient : std::as_const(round.recipients))
        historyIds_ << recipient.id;
}

void SendDialog::writeState(int index, SendRound::State state, const QString& detail)
{
    // An index without an id is passed over, so sending works the same with no history.
    if (history_ && index >= 0 && index < historyIds_.size())
        history_->setState(historyIds_.at(index), state, detail);
}

bool SendDialog::costConfirmed(int recipients)
{
    // Three recipients of one part make 3 and go unasked; two recipients of two parts make 4 and
    // are asked about, as is one recipient of four parts.
    const int total = recipients * parts_;
    if (total <= kPartsWithoutAsking)
        return true;
    const QString question =
        recipients == 1
            ? QStringLiteral("Správa sa pošle ako %1 SMS. Poslať ?").arg(parts_)
            : QStringLiteral("Správa sa pošle %1 príjemcom, každému ako %2 SMS, spolu %3 SMS. "
                             "Poslať ?")
                  .arg(recipients)
                  .arg(parts_)
                  .arg(total);
    return askQuestion(this, question, BoxType::Confirmation, BoxButtons::YesNoDefaultNo) ==
           Answer::Yes;
}

void SendDialog::cancelClicked()
{
    // With more recipients to go, the send that runs ends as it ends (it
    // cannot be taken back), and the others are not reached.
    if (round_.isRunning() && roundRows_.size() > 1 && round_.hasMoreAfterCurrent()) {
        // Stops the round but leaves the dialog open with its outcome. Closing by reject() stops
        // it the same way and asks for the close on top.
        stopRound();
        return;
    }
    reject();
}

void SendDialog::stopRound()
{
    // A second wish to stop changes nothing, so reject() may call this during a stop just to have
    // the dialog closed afterwards.
    if (round_.isStopping())
        return;
    // showRoundEnd() reads this to say that the round was stopped.
    roundStopped_ = true;
    showStatus(QStringLiteral("Zastavujem: čakám na koniec posielania, ktoré beží…"), false);
    round_.stopAfterCurrent();
}

void SendDialog::showState(int index, SendRound::State state, KdeConnect::Failure failure,
                           const QString& detail, int exitCode)
{
    // The signal brings the round's index. An index with no row gives -1 and is dropped, as after
    // done() has emptied roundRows_.
    const int row = roundRows_.value(index, -1);
    if (row < 0 || row >= recipientList_->size())
        return;
    // On disk before it shows: what the user saw is never more than what a
    // crash keeps.
    const bool told = state == SendRound::State::Failed || state == SendRound::State::TimedOut;
    writeState(index, state, told ? failureDetail(failure, detail, exitCode) : QString());
    if (state == SendRound::State::Failed) {
        // Only a failure brings its own reason and detail. For a timeout the list puts in its own
        // warning.
        recipientList_->setState(row, state, failureReason(failure, exitCode),
                                 failureDetail(failure, detail, exitCode));
    } else {
        recipientList_->setState(row, state);
    }
    if (state == SendRound::State::HandedOver) {
        // Kept by number and not by row, so the number stays barred even when its row is removed.
        handedOver_.insert(recipientList_->number(row));
        // Remembered at the first that got it, as a round may be cut short.
        if (!roundUsedPhone_) {
            roundUsedPhone_ = true;
            lastDevice_ = sendingTo_;
            emit sentThrough(sendingTo_);
        }
    }
    // The last outcome of one recipient is the dialog's own.
    if (roundRows_.size() == 1 &&
        (state == SendRound::State::Failed || state == SendRound::State::TimedOut))
        showStatus(shownFailureDetail(failure, detail, exitCode), true);
}

void SendDialog::showNotStarted(KdeConnect::Failure failure, const QString& detail, int exitCode)
{
    // Nothing was sent: the list stays as it was; the history keeps the try.
    for (qsizetype index = 0; index < roundRows_.size(); ++index) {
        writeState(int(index), SendRound::State::Failed, failureDetail(failure, detail, exitCode));
        // The rows were not tried, so they go back to waiting and the next send takes them again,
        // while the history shows the failure.
        recipientList_->setState(roundRows_.at(index), SendRound::State::Waiting);
    }
    roundRows_.clear();
    setBusy(Busy::Idle, QString());
    showStatus(shownFailureDetail(failure, detail, exitCode), true);
}

void SendDialog::showRoundEnd()
{
    // Nothing to tell once showNotStarted() or done() has settled the round and emptied the rows.
    if (roundRows_.isEmpty())
        return;
    const QList<int> rows = std::exchange(roundRows_, {});
    int failed = 0;
    int timedOut = 0;
    int notReached = 0;
    int handedOver = 0;
    for (int row : rows) {
        switch (recipientList_->state(row)) {
        case SendRound::State::HandedOver:
            ++handedOver;
            break;
        case SendRound::State::TimedOut:
            ++timedOut;
            break;
        case SendRound::State::NotReached:
            ++notReached;
            break;
        default:
            // Whatever state is not named above counts as failed, so the four counts add up to the
            // number of rows.
            ++failed;
            break;
        }
    }
    // Saved before setBusy() wipes it: with a single recipient, showState() has already put the
    // full failure here, and it is shown again below.
    const QString status = statusLabel_->text();
    const bool failure = statusLabel_->property("failure").toBool();
    setBusy(Busy::Idle, QString());
    recipientList_->offerRetry();
    // offerRetry() changes ticks with signals blocked, so the total would otherwise still be that
    // of the round before.
    showRecipientCount();
    const QString phone = deviceCombo_->currentText();
    if (handedOver == rows.size()) {
        // KDE Connect tells nothing of the delivery: say no more than it knows.
        showStatus(rows.size() == 1
                       ? QStringLiteral("Správa bola odovzdaná KDE Connect na odoslanie cez "
                                        "telefón %1.")
                             .arg(phone)
                       : QStringLiteral("Správa bola odovzdaná KDE Connect na odoslanie cez "
                                        "telefón %1 všetkým %2 príjemcom.")
                             .arg(phone)
                             .arg(rows.size()),
                   false);
        // Enter now closes: a second press must not send the message again.
        cancelButton_->setDefault(true);
        // This has to follow setBusy(), which may have handed the focus back to the send button.
        cancelButton_->setFocus();
        return;
    }
    if (rows.size() == 1 && !roundStopped_) {
        showStatus(status, failure);
        return;
    }
    // Counts only: the list says who, and the dialog keeps its size.
    QStringList lines;
    if (roundStopped_)
        lines << QStringLiteral("Posielanie bolo zastavené.");
    // Of five recipients with two handed over, one failed, one timed out and one not reached, this
    // reads "2 z 5", and a line for each of the other three states follows.
    lines << QStringLiteral("Odovzdaná na odoslanie cez telefón %1: %2 z %3.")
                 .arg(phone)
                 .arg(handedOver)
                 .arg(rows.size());
    const auto count = [](SendRound::State state, int count) {
        return QStringLiteral("%1: %2.").arg(SendRound::stateName(state)).arg(count);
    };
    if (failed > 0)
        lines << count(SendRound::State::Failed, failed);
    if (timedOut > 0)
        lines << count(SendRound::State::TimedOut, timedOut) +
                     QStringLiteral(" Ak ju pošlete znova, môže prísť dvakrát.");
    if (notReached > 0)
        lines << count(SendRound::State::NotReached, notReached);
    lines << QStringLiteral("„Poslať“ ju pošle iba zaškrtnutým príjemcom.");
    showStatus(lines.join(u'\n'), true);
    sendButton_->setDefault(true);
}

void SendDialog::setBusy(Busy what, const QString& status)
{
    // Listing locks only sending and the choice of phone. Sending also locks the field, the adding
    // and the removing, since the round knows its recipients by row. The status is replaced in
    // each case, so callers show an outcome after this call.
    const bool busy = what != Busy::Idle;
    // Disabled, "Poslať" hands the focus on; it takes it back afterwards, so
    // that Enter does not press the button the focus was handed to.
    if (busy && sendButton_->hasFocus())
        focusBackToSend_ = true;
    sendButton_->setEnabled(!busy);
    deviceCombo_->setEnabled(!busy);
    // While the phones are listed, as the dialog opens, the user may type and
    // add recipients already; a round's recipients stay as they are.
    const bool sending = what == Busy::Sending;
    addButton_->setEnabled(!sending);
    numberEdit_->setReadOnly(sending);
    recipientList_->setRemovable(!sending);
    if (!busy && std::exchange(focusBackToSend_, false))
        sendButton_->setFocus();
    showStatus(status, false);
    setCursor(busy ? Qt::BusyCursor : Qt::ArrowCursor);
}

void SendDialog::showStatus(const QString& status, bool failure)
{
    statusLabel_->setText(status);
    // showRoundEnd() reads this back to restore a saved status in the right colour.
    statusLabel_->setProperty("failure", failure);
    // Starts from the dialog's own palette each time, so the red of an earlier failure goes away
    // with the next plain status.
    QPalette colours = palette();
    if (failure)
        colours.setColor(QPalette::WindowText, QColor(170, 0, 0));
    statusLabel_->setPalette(colours);
    // The outcome comes after the dialog was read out: it is read as it comes.
    if (!status.isEmpty())
        statusNotice_->say(status);
}
