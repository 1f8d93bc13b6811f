#include "main_window.h"

#include "app/info_view.h"
#include "app/program.h"
#include "editor/editor_view.h"
#include "gateways/settings_model.h"
#include "gateways/settings_view.h"
#include "phonebook/address_book_model.h"
#include "phonebook/address_book_view.h"
#include "resources/glyphs.h"
#include "sending/phone_number.h"
#include "sending/send_dialog.h"
#include "sending/send_history.h"
#include "sending/sent_history_dialog.h"
#include "sending/sent_history_model.h"
#include "toolkit/accessibility.h"
#include "toolkit/dialog_keys.h"
#include "toolkit/error.h"
#include "toolkit/layout.h"
#include "toolkit/message_box.h"
#include "toolkit/panel.h"
#include "toolkit/program_folder.h"
#include "toolkit/status_bar.h"
#include "toolkit/window_frame.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <exception>
#include <functional>

namespace {

constexpr int kClientWidth = 418;
constexpr int kClientHeight = 280;
constexpr int kSmsLineHeight = 22;

// Runs a write that no box may report: a failure leaves the former file
// whole and is only logged.
void writeOrLog(const std::function<void()>& write)
{
    try {
        write();
    } catch (const Error& error) {
        qWarning("%s", qPrintable(withFullStop(error.message())));
    } catch (const std::exception& error) {
        qWarning("%s", error.what());
    }
}

} // namespace

MainWindow::MainWindow(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint)
{
    installAccessibleInterfaces();
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Zelvik"));
    setFixedSize(kClientWidth, kClientHeight);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Button);

    // Below the views; the editor view's counters show in it.
    statusBar_ = placed(new StatusBar(this), "StatusBar1", 0, 258, 418, 22);
    statusBar_->addPanel(150, QStringLiteral("Vložene :"));
    statusBar_->addPanel(150, QStringLiteral("Ostáva :"));
    statusBar_->addPanel(50, QStringLiteral("Vyznačené : "));
    settings_ = new SettingsModel(this);
    addressBook_ = new AddressBookModel(this);
    history_ = new SendHistory(this);
    // Each view lies over the ones below it. The address book, settings and
    // info views, which nothing shows at start, are built once the first
    // frame is on screen (completeViews).
    editorView_ = new EditorView(this, statusBar_, settings_, gate_);
    editorView_->smsLine()->setGeometry(0, kClientHeight, kClientWidth, kSmsLineHeight);
    connectViews();
    setTabOrders();
    applyGlyphs(this);

    views_.setViews({editorView_});
    views_.setFlag(editorView_, true);
    views_.apply();

    guarded(this, [this] { start(); });
    // The style follows the stay-on-top button even when the creation stopped
    // early, so that the window and the button never disagree.
    setStayOnTop(settings_->stayOnTop());
    editorView_->focusText();
}

MainWindow::~MainWindow()
{
    gate_.close();
}

void MainWindow::connectViews()
{
    // Every connection is direct: a handler and what it sets off run to their
    // end before the user's action returns.
    bind(editorView_, &EditorView::captionChanged,
         [this](const QString& caption) { setWindowTitle(caption); });
    // Only a click moves the window on top or off: a "Storno" that reads
    // another value back sets the button alone, as it always did.
    bind(editorView_, &EditorView::stayOnTopClicked, [this](bool onTop) { setStayOnTop(onTop); });
    bind(editorView_, &EditorView::closeRequested, [this] { close(); });
    bind(editorView_, &EditorView::settingsRequested, [this] { showSettings(); });
    bind(editorView_, &EditorView::infoRequested, [this] { showInfo(); });
    bind(editorView_, &EditorView::addressBookRequested, [this] { showAddressBook(); });
    bind(editorView_, &EditorView::namePicked,
         [this](int entry) { editorView_->showNumber(addressBook_->number(entry)); });
    // Kept as it always was: the settings view is flagged while a pick reads
    // the page list, and a length that is no number leaves it flagged.
    bind(editorView_, &EditorView::readingPageList, [this](bool reading) {
        completeViews();
        setViewFlag(settingsView_, reading);
    });
    bind(editorView_, &EditorView::openPageRequested, [this](const QString& address) {
        completeViews();
        settingsView_->openInBrowser(address);
    });
    bind(editorView_, &EditorView::sendViaPhoneRequested, [this] { sendViaPhone(); });
    bind(editorView_, &EditorView::sentHistoryRequested, [this] { showSentHistory(); });
    // Told from an event of its own: the failure may come amid a send.
    connect(history_, &SendHistory::failed, this, [this](const QString& sentence) {
        QTimer::singleShot(0, this, [this, sentence] { tellHistoryFailure(sentence); });
    });
    bind(settings_, &SettingsModel::confirmed, [this] { fillPagePicker(); });
    // The editor view shows its SMS line; the window makes room for it.
    bind(settings_, &SettingsModel::smsLineSwitched, [this](bool on) { makeRoomForSmsLine(on); });
    // Once the window is on screen: a start with the spell check on shows it
    // as soon as one with the check off, and maps no library more.
    bind(settings_, &SettingsModel::spellCheckSwitched, [this](bool on) {
        whenProgramStarted(this, [this, on] { editorView_->setSpellChecking(on); });
    });
}

void MainWindow::completeViews()
{
    if (settingsView_)
        return;
    // Below the editor view, in the order they always had among the
    // window's children, which is the order screen readers walk them in.
    editorView_->completeDialogs();
    addressBookView_ = new AddressBookView(this, addressBook_, gate_);
    addressBookView_->stackUnder(editorView_);
    settingsView_ = new SettingsView(this, settings_, gate_);
    settingsView_->stackUnder(addressBookView_);
    infoView_ = new InfoView(this, gate_);
    infoView_->stackUnder(settingsView_);
    editorView_->smsLine()->stackUnder(infoView_);
    applyGlyphs(addressBookView_);
    applyGlyphs(settingsView_);
    applyGlyphs(infoView_);
    bind(addressBookView_, &AddressBookView::sendToEntriesRequested,
         [this](const QList<addressbook::Entry>& entries) { sendViaPhone(entries); });
    bind(addressBookView_, &AddressBookView::confirmed, [this] { fillNamePicker(); });
    bind(addressBookView_, &AddressBookView::closeRequested, [this] { closeAddressBook(); });
    bind(settingsView_, &SettingsView::closeRequested, [this] { closeSettings(); });
    bind(infoView_, &InfoView::closeRequested, [this] { closeInfo(); });
    setTabOrders();

    // Nothing has moved a view yet: the settings view starts flagged under
    // the editor view, as it always did.
    const bool editorFlag = views_.flag(editorView_);
    views_.setViews({editorView_, addressBookView_, settingsView_, infoView_});
    views_.setFlag(editorView_, editorFlag);
    views_.setFlag(settingsView_, true);
    views_.apply();
}

void MainWindow::setTabOrders()
{
    // The editor view first, then the info view, the address book view and the
    // settings view; within each as laid out.
    QList<QWidget*> chain = editorView_->tabOrder();
    if (infoView_)
        chain.append(infoView_->tabOrder());
    if (addressBookView_)
        chain.append(addressBookView_->tabOrder());
    if (settingsView_)
        chain.append(settingsView_->tabOrder());
    for (qsizetype i = 0; i + 1 < chain.size(); ++i)
        QWidget::setTabOrder(chain[i], chain[i + 1]);
}

void MainWindow::setViewFlag(QWidget* view, bool flag)
{
    switchViews({{view, flag}});
}

void MainWindow::switchViews(std::initializer_list<std::pair<QWidget*, bool>> flags, QWidget* entry)
{
    // One switch, one focus change: applied flag by flag, the focus passed
    // through the views uncovered between them, and screen readers heard it.
    for (const auto& [view, flag] : flags)
        views_.setFlag(view, flag);
    views_.apply(entry);
}

void MainWindow::placeAtScreenCentre(const QMargins& frame)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    const QSize whole = size().grownBy(frame);
    const QPoint frameCorner(area.x() + qMax(0, (area.width() - whole.width()) / 2),
                             area.y() + qMax(0, (area.height() - whole.height()) / 2));
    // Placed by its inside, which means the same before and after Qt learns
    // of the frame.
    setGeometry(QRect(frameCorner + QPoint(frame.left(), frame.top()), size()));
}

void MainWindow::showEvent(QShowEvent* event)
{
    // Centred once, frame included, while the window is created but not yet
    // on the screen: it appears in its place and never moves in sight.
    // Without a frame to expect the inside is centred.
    if (!placed_) {
        placed_ = true;
        placeAtScreenCentre(expectedFrameMargins(this));
    }
    QWidget::showEvent(event);
}

bool MainWindow::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate && !activated_) {
        activated_ = true;
        const bool result = QWidget::event(event);
        guarded(this, [this] { firstActivation(); });
        return result;
    }
    return QWidget::event(event);
}

bool MainWindow::isStayOnTop() const
{
    return windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

void MainWindow::setStayOnTop(bool onTop)
{
    if (isStayOnTop() == onTop)
        return;
    // Changing the flag rebuilds the native window and hides it; the window
    // keeps its place and is shown again at once.
    const QPoint place = pos();
    const bool shown = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    move(place);
    if (shown)
        show();
    // Hiding the window cleared the widgets' active window, but the window
    // system kept it focused and sends no new activation: without this no
    // focus change in it reached the screen readers any more.
    if (shown && QGuiApplication::focusWindow() == windowHandle() && !isActiveWindow())
        QApplication::setActiveWindow(this);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    bool canClose = false;
    guarded(this, [&] { canClose = closeQuery(); });
    event->setAccepted(canClose);
}

bool MainWindow::sessionEnding(bool interactionAllowed)
{
    completeViews();
    bool canEnd = false;
    if (!interactionAllowed) {
        setViewFlag(settingsView_, true);
        canEnd = saveSettingsAtClose(false);
    } else {
        guarded(this, [&] { canEnd = closeQuery(); });
    }
    // The session manager follows its end with the application's quit, whose
    // close would ask and write once more; watched for until it comes. A
    // logout cancelled elsewhere sends no quit, so a later close of the
    // user's asks as ever.
    if (canEnd)
        qApp->installEventFilter(this);
    return canEnd;
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == qApp && event->type() == QEvent::Quit) {
        qApp->removeEventFilter(this);
        sessionEnded_ = true;
    }
    return QWidget::eventFilter(watched, event);
}

QPushButton* MainWindow::dialogKeyButton(int key) const
{
    // Only the view the user sees answers.
    const auto* view = qobject_cast<const Panel*>(views_.seenView());
    if (!view)
        return nullptr;
    QPushButton* button = key == Qt::Key_Escape ? view->cancelButton() : view->defaultButton();
    return button && button->isEnabled() && button->isVisible() ? button : nullptr;
}

void MainWindow::keyPressEvent(QKeyEvent* event)
{
    if (dialogkeys::isDialogKey(event->key()) &&
        !(event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier))) {
        if (QPushButton* button = dialogKeyButton(event->key())) {
            event->accept();
            button->click();
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

bool MainWindow::saveSettingsAtClose(bool interactionAllowed)
{
    if (!interactionAllowed) {
        // No box may show, and the session ends all the same.
        writeOrLog([this] { saveSettings(false); });
        return true;
    }
    try {
        saveSettings(true);
        return true;
    } catch (const Error& error) {
        showErrorBox(this, error.message());
    }
    // A settings file that cannot be written must not keep the window from
    // ever closing.
    return askQuestion(this,
                       QStringLiteral("Nastavenia sa nepodarilo ulozit. Zavriet program bez "
                                      "ulozenia nastaveni ? "),
                       BoxType::Confirmation, BoxButtons::YesNo) == Answer::Yes;
}

void MainWindow::saveSettings(bool mayAsk)
{
    using AtClose = SettingStates::AtClose;
    bool writePages = settings_->pagesAtClose() == AtClose::Write;
    if (settings_->pagesAtClose() == AtClose::Ask && mayAsk)
        writePages =
            askQuestion(this,
                        QStringLiteral("Ulozeny zoznam stranok sa nepodarilo nacitat. Nahradit "
                                       "ho zoznamom zobrazenym v nastaveniach ? "),
                        BoxType::Confirmation, BoxButtons::YesNo) == Answer::Yes;
    settings_->save(writePages);
}

bool MainWindow::showsMessageView() const
{
    return views_.seenView() == editorView_ && !views_.flag(infoView_);
}

void MainWindow::showInfo()
{
    completeViews();
    switchViews({{infoView_, true}, {settingsView_, false}, {addressBookView_, false}});
    // The handler keeps control until the editor view is narrow: every step
    // is painted at once, and no input is handled meanwhile.
    do {
        editorView_->resize(editorView_->width() - 3, editorView_->height());
        views_.apply();
        repaint();
    } while (editorView_->width() > 4);
    setWindowTitle(QStringLiteral("ZELvik - Info o programe a autorovi "));
    infoView_->enter();
}

void MainWindow::closeInfo()
{
    completeViews();
    do {
        editorView_->resize(editorView_->width() + 3, editorView_->height());
        views_.apply();
        repaint();
    } while (editorView_->width() < 418);
    editorView_->resize(417, editorView_->height());
    switchViews({{infoView_, false}, {settingsView_, true}});
    showEditorCaption();
}

void MainWindow::showAddressBook()
{
    completeViews();
    switchViews({{editorView_, false}, {addressBookView_, true}}, addressBookView_->enter());
    setWindowTitle(QStringLiteral("ZELvik - Adresár"));
}

void MainWindow::closeAddressBook()
{
    completeViews();
    switchViews({{addressBookView_, false}, {editorView_, true}});
    showEditorCaption();
}

void MainWindow::showSettings()
{
    completeViews();
    switchViews({{settingsView_, true}, {editorView_, false}});
    setWindowTitle(QStringLiteral("ZELvik - Nastavenia programu "));
}

void MainWindow::closeSettings()
{
    completeViews();
    switchViews({{settingsView_, false}, {editorView_, true}});
    showEditorCaption();
}

void MainWindow::start()
{
    addressBook_->setFile(filesFolder() + QStringLiteral("adrbook.txt"), [] { makeFilesFolder(); });
    settings_->setFile(filesFolder() + QStringLiteral("zelvik.ini"), [] { makeFilesFolder(); });
    editorView_->setModified(false);
    addressBook_->load();
    // The views follow; a load that stops early applies what it got and
    // throws.
    settings_->load();
    fillNamePicker();
    fillPagePicker();
    applyNumberRegion();
    // Nothing is opened here: the file is read when the history is first
    // needed, and made at the first send.
    history_->setFile(filesFolder() + QStringLiteral("historia.sqlite"), [] { makeFilesFolder(); });
    history_->setKept(settings_->keepHistory());
}

void MainWindow::applyNumberRegion()
{
    const QString region = settings_->numberRegion();
    if (region.isEmpty() || phonenumber::isRegion(region)) {
        phonenumber::setRegion(region.isEmpty() ? QString::fromLatin1(phonenumber::kDefaultRegion)
                                                : region);
        return;
    }
    phonenumber::setRegion(QString::fromLatin1(phonenumber::kDefaultRegion));
    showErrorBox(this, QStringLiteral("V súbore zelvik.ini je v časti [numbers] neplatná krajina "
                                      "region=%1 (čakajú sa dve písmená kódu krajiny, napríklad "
                                      "SK alebo CZ). Čísla bez predvoľby krajiny sa čítajú ako "
                                      "slovenské.")
                           .arg(region));
}

void MainWindow::firstActivation()
{
    editorView_->showSavedPageAddress();
}

bool MainWindow::closeQuery()
{
    completeViews();
    // The session's end has asked and written already.
    if (sessionEnded_)
        return true;
    if (!editorView_->askToSaveAtClose() || !addressBookView_->askToSaveAtClose())
        return false;
    setViewFlag(settingsView_, true);
    return saveSettingsAtClose(true);
}

void MainWindow::showEditorCaption()
{
    setWindowTitle(QStringLiteral("ZELvik ") + editorView_->fileName());
}

void MainWindow::fillNamePicker()
{
    editorView_->setNames(addressBook_->names());
}

void MainWindow::fillPagePicker()
{
    editorView_->fillPagePicker();
}

void MainWindow::makeRoomForSmsLine(bool on)
{
    setFixedSize(kClientWidth, kClientHeight + (on ? kSmsLineHeight : 0));
}

void MainWindow::sendViaPhone(const QList<addressbook::Entry>& recipients)
{
    openSendDialog(recipients.isEmpty() ? editorView_->number() : QString(), editorView_->text(),
                   editorView_->smsCost(), recipients);
}

void MainWindow::sendAgain(const QString& text, const QList<addressbook::Entry>& recipients)
{
    openSendDialog(QString(), text, sms::costOf(text), recipients);
}

void MainWindow::openSendDialog(const QString& number, const QString& text, const sms::Cost& cost,
                                const QList<addressbook::Entry>& recipients)
{
    if (!sendDialog_) {
        sendDialog_ = new SendDialog(this);
        sendDialog_->setHistory(history_);
        bind(sendDialog_, &SendDialog::sentThrough,
             [this](const QString& deviceId) { settings_->rememberPhone(deviceId); });
    }
    sendDialog_->setMessage(number, text, cost);
    sendDialog_->setLastDevice(settings_->lastPhone());
    sendDialog_->setAddressBook(addressBook_);
    sendDialog_->addRecipients(recipients);
    const QPointer<QWidget> focused = QApplication::focusWidget();
    sendDialog_->exec();
    // A box over the dialog may have taken the activation with it: the
    // window takes it back, and the focus goes where it was.
    activateWindow();
    if (focused && focused->isVisible())
        focused->setFocus();
}

void MainWindow::showSentHistory()
{
    SentHistoryDialog dialog(history_, this);
    bind(&dialog, &SentHistoryDialog::keepHistorySwitched, [this](bool on) { keepHistory(on); });
    const QPointer<QWidget> focused = QApplication::focusWidget();
    dialog.exec();
    activateWindow();
    if (focused && focused->isVisible())
        focused->setFocus();
    const sendhistory::Round& round = dialog.chosenRound();
    switch (dialog.choice()) {
    case SentHistoryDialog::Choice::ToEditor:
        editorView_->showSentText(round.text);
        break;
    case SentHistoryDialog::Choice::SendToNotReached: {
        QList<addressbook::Entry> recipients;
        for (const sendhistory::Recipient& recipient : SentHistoryModel::notReached(round))
            recipients << addressbook::Entry{recipient.name, recipient.number};
        sendAgain(round.text, recipients);
        break;
    }
    case SentHistoryDialog::Choice::None:
        break;
    }
}

void MainWindow::keepHistory(bool on)
{
    settings_->setKeepHistory(on);
    history_->setKept(on);
}

void MainWindow::tellHistoryFailure(const QString& sentence)
{
    QWidget* over = QApplication::activeModalWidget();
    showErrorBox(over ? over : this, sentence);
}
