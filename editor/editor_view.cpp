#include "editor_view.h"

#include "editor/counters.h"
#include "editor/message_format.h"
#include "editor/sms_cost.h"
#include "editor/sms_line.h"
#include "editor/split_dialog.h"
#include "gateways/page_model.h"
#include "gateways/settings_model.h"
#include "toolkit/button_key.h"
#include "toolkit/combo_edit.h"
#include "toolkit/convert.h"
#include "toolkit/edit.h"
#include "toolkit/layout.h"
#include "toolkit/memo.h"
#include "toolkit/notice_label.h"
#include "toolkit/speed_button.h"
#include "toolkit/spin_edit.h"
#include "toolkit/status_bar.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>

EditorView::EditorView(QWidget* window, StatusBar* counters, SettingsModel* settings,
                       const HandlerGate& gate)
    : Panel(window, Panel::Bevel::Lowered)
    , counters_(counters)
    , smsLine_(new SmsLine(window))
    , settings_(settings)
    , gate_(gate)
    , openDialog_(FileDialog::Mode::Open,
                  QStringLiteral("textove subory (txt)|*.txt|vsetky(*.*)|*.*"))
    , saveDialog_(FileDialog::Mode::Save, QStringLiteral("textove subory(txt)|*.txt"),
                  QStringLiteral("txt"), true)
{
    placed(this, "Panel5", 0, 0, 417, 257);
    setAccessibleName(QStringLiteral("Editor SMS"));
    smsLine_->setObjectName(QStringLiteral("smsLine"));
    smsLine_->setFont(counters_->panel(0)->font());
    smsLine_->setVisible(false);

    auto* commands = placed(new Panel(this), "Panel2", 8, 8, 113, 241);
    newButton_ = placedSpeedButton(commands, "sbnovy", 8, 7, 97, 25, QStringLiteral("Nová sms"),
                                   QStringLiteral("Otvoriť novú sms správu alebo textovy súbor"));
    openButton_ =
        placedSpeedButton(commands, "sbopen", 8, 32, 97, 25, QStringLiteral("Otvoriť sms"),
                          QStringLiteral("Otvoriť existujúcu sms správu alebo textový súbor"));
    saveButton_ =
        placedSpeedButton(commands, "sbsave", 8, 56, 97, 25, QStringLiteral("Ulozit text  "));
    saveButton_->setSpacing(10);
    saveButton_->setEnabled(false);
    // Hidden at the save-as button's place, as the old form had it; its
    // enabled state still follows the unsaved changes.
    saveButton_->setVisible(false);
    saveAsButton_ = placedSpeedButton(commands, "sbsaveas", 8, 56, 97, 25,
                                      QStringLiteral("Uloziť sms"), QStringLiteral("Uložit text"));
    stayOnTopButton_ =
        placedSpeedButton(commands, "sbtop", 8, 80, 97, 25, QStringLiteral("Vždy navrchu"),
                          QStringLiteral("Okno programu ostane stále navrchu."));
    stayOnTopButton_->setGroupIndex(1);
    stayOnTopButton_->setAllowAllUp(true);
    stayOnTopButton_->setChecked(settings_->stayOnTop());
    copyNumberButton_ = placedSpeedButton(commands, "SpeedButton6", 8, 104, 97, 25,
                                          QStringLiteral("Copy tel.číslo"),
                                          QStringLiteral("Kopíruj telefonne číslo"));
    copyNumberButton_->setEnabled(false);
    copyButton_ = placedSpeedButton(
        commands, "sbcopy", 8, 128, 97, 25, QStringLiteral("Copy sms"),
        QStringLiteral("Ak nie je vyznačený žiadny text - kopíruje sa celá sms,inak iba to čo "
                       "je vyznačené."));
    copyButton_->setEnabled(false);
    clearButton_ =
        placedSpeedButton(commands, "SpeedButton2", 8, 152, 97, 25, QStringLiteral("Vymazať"),
                          QStringLiteral("Vymaže všetok text"));
    clearButton_->setEnabled(false);
    splitButton_ =
        placedSpeedButton(commands, "sbtnrozdel", 8, 176, 97, 25, QStringLiteral("Rozdeľ sms"),
                          QStringLiteral("Rozdelí sms správu na požadovaný počet znakov."));
    splitButton_->setEnabled(false);
    exitButton_ = placedSpeedButton(commands, "SBEND", 8, 208, 25, 25, QString(14, u' '),
                                    QStringLiteral("Koniec"));
    exitButton_->setMargin(2);
    settingsButton_ = placedSpeedButton(commands, "SpeedButton8", 40, 208, 25, 25, {},
                                        QStringLiteral("Nastavenia programu"));
    infoButton_ = placedSpeedButton(commands, "sbtinfo", 72, 208, 33, 25, {},
                                    QStringLiteral("Info o programe a autorovi"));
    for (SpeedButton* button :
         {newButton_, openButton_, saveButton_, saveAsButton_, stayOnTopButton_, copyNumberButton_,
          copyButton_, clearButton_, splitButton_})
        button->setMargin(0);

    auto* recipient = placed(new Panel(this), "Panel3", 128, 8, 281, 57);
    QLabel* nameLabel = placedLabel(recipient, "Label2", QStringLiteral("Meno"), 16, 8, 27, 13);
    namePicker_ = placed(new ComboEdit(recipient), "ComboBox1", 56, 8, 161, 21);
    nameLabel->setBuddy(namePicker_);
    QLabel* numberLabel =
        placedLabel(recipient, "Label7", QStringLiteral("Tel.číslo"), 8, 32, 40, 13);
    numberEdit_ = placed(new QLineEdit(recipient), "Edit1", 56, 32, 161, 21);
    numberLabel->setBuddy(numberEdit_);
    addressBookButton_ =
        placedSpeedButton(recipient, "SpeedButton3", 224, 8, 49, 41, QStringLiteral("Adresár"),
                          QStringLiteral("Telefonny adresár"));
    addressBookButton_->setGlyphLayout(SpeedButton::GlyphLayout::Bottom);
    addressBookButton_->setSpacing(2);

    text_ = placed(new Memo(this), "Memo1", 128, 64, 281, 113);
    // No label on the form: the text area says what it holds.
    text_->setAccessibleName(QStringLiteral("Text SMS"));
    QPalette memoColors = text_->palette();
    memoColors.setColor(QPalette::Base, QColor(128, 255, 255));
    text_->setPalette(memoColors);
    smsLine_->follow(text_->document(), gate);
    // Keys of the text area's own, no standard editing keys.
    removeDiacriticsAction_ =
        text_->addContextAction(QStringLiteral("Bez diakritiky"), "removeDiacriticsAction",
                                QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D));
    sendViaPhoneAction_ =
        text_->addContextAction(QStringLiteral("Poslať cez telefón…"), "sendViaPhoneAction",
                                QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P));
    sentHistoryAction_ = text_->addContextAction(QStringLiteral("Odoslané…"), "sentHistoryAction",
                                                 QKeySequence(Qt::CTRL | Qt::Key_H));
    // Their keys work wherever the focus is in the view, not only in the text.
    for (QAction* action : {removeDiacriticsAction_, sendViaPhoneAction_, sentHistoryAction_}) {
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(action);
    }

    auto* limitPanel = placed(new Panel(this), "Panel1", 128, 176, 281, 33);
    QLabel* limitLabel = placedLabel(limitPanel, "Label1", QStringLiteral("Maximálny počet znakov"),
                                     16, 8, 129, 17, true);
    limitEdit_ = placed(new SpinEdit(limitPanel), "SpinEdit1", 192, 3, 57, 22);
    limitLabel->setBuddy(limitEdit_);
    limitEdit_->setMinValue(0);
    limitEdit_->setMaxValue(10000);
    limitEdit_->setToolTip(
        QStringLiteral("Zadaj maximálny počet znakov sms správy, 0 = maximálne 61225 znakov"));

    auto* pagePanel = placed(new Panel(this), "Panel7", 128, 216, 281, 33);
    QLabel* pageLabel =
        placedLabel(pagePanel, "Label5", QStringLiteral("Spusť"), 8, 8, 33, 17, true);
    pagePicker_ = placed(new ComboEdit(pagePanel), "cborun", 40, 7, 177, 21);
    pageLabel->setBuddy(pagePicker_);
    // The address goes to the settings file: what it shows is what is stored.
    pagePicker_->setValidator(new CodePageValidator(pagePicker_));
    pagePicker_->setToolTip(QStringLiteral("Zadaj url adresu stránky,z ktorej posielaš sms."));
    goButton_ = placedSpeedButton(pagePanel, "SpeedButton7", 225, 7, 48, 22, QStringLiteral("Choď"),
                                  QStringLiteral("Spustí internetový prehliadač"));
    goButton_->setSpacing(1);
    goButton_->setEnabled(false);

    // A refused key shows nothing a blind user could notice.
    limitNotice_ = NoticeLabel::heardOnly(this, QStringLiteral("limitReachedNotice"));
    connectControls(gate);
    addButtonKeys();
}

void EditorView::addButtonKeys()
{
    // The desktop's keys where there is one, the others with Ctrl+Shift,
    // none of them a key the text area or the fields edit with.
    addButtonKey(this, newButton_, QKeySequence(Qt::CTRL | Qt::Key_N), "newMessageAction");
    addButtonKey(this, openButton_, QKeySequence(Qt::CTRL | Qt::Key_O), "openMessageAction");
    // The visible save button, the hidden one never being in sight.
    addButtonKey(this, saveAsButton_, QKeySequence(Qt::CTRL | Qt::Key_S), "saveMessageAction");
    addButtonKey(this, stayOnTopButton_, QKeySequence(Qt::CTRL | Qt::Key_T), "stayOnTopAction");
    addButtonKey(this, copyNumberButton_, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N),
                 "copyNumberAction");
    addButtonKey(this, copyButton_, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C),
                 "copyMessageAction");
    addButtonKey(this, clearButton_, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Delete),
                 "clearMessageAction");
    addButtonKey(this, splitButton_, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R),
                 "splitMessageAction");
    addButtonKey(this, exitButton_, QKeySequence(Qt::CTRL | Qt::Key_Q), "endProgramAction");
    addButtonKey(this, settingsButton_, QKeySequence(Qt::CTRL | Qt::Key_Comma),
                 "showSettingsAction");
    addButtonKey(this, infoButton_, QKeySequence(Qt::Key_F1), "showInfoAction");
    addButtonKey(this, addressBookButton_, QKeySequence(Qt::CTRL | Qt::Key_B),
                 "showAddressBookAction");
    addButtonKey(this, goButton_, QKeySequence(Qt::CTRL | Qt::Key_G), "openPageAction");
}

void EditorView::connectControls(const HandlerGate& gate)
{
    gate.bind(this, newButton_, &SpeedButton::clicked, [this] { newMessage(); });
    gate.bind(this, openButton_, &SpeedButton::clicked, [this] { openMessage(); });
    gate.bind(this, saveButton_, &SpeedButton::clicked, [this] { save(); });
    gate.bind(this, saveAsButton_, &SpeedButton::clicked, [this] { saveAs(); });
    gate.bind(this, stayOnTopButton_, &SpeedButton::clicked, [this] {
        settings_->setStayOnTop(stayOnTopButton_->isChecked());
        emit stayOnTopClicked(stayOnTopButton_->isChecked());
    });
    gate.bind(this, copyNumberButton_, &SpeedButton::clicked, [this] { copyNumber(); });
    gate.bind(this, copyButton_, &SpeedButton::clicked, [this] { copy(); });
    gate.bind(this, clearButton_, &SpeedButton::clicked, [this] { clear(); });
    gate.bind(this, splitButton_, &SpeedButton::clicked, [this] { split(); });
    gate.bind(this, exitButton_, &SpeedButton::clicked, [this] { emit closeRequested(); });
    gate.bind(this, settingsButton_, &SpeedButton::clicked, [this] { emit settingsRequested(); });
    gate.bind(this, infoButton_, &SpeedButton::clicked, [this] { emit infoRequested(); });
    gate.bind(this, addressBookButton_, &SpeedButton::clicked,
              [this] { emit addressBookRequested(); });
    gate.bind(this, goButton_, &SpeedButton::clicked, [this] {
        if (!pagePicker_->text().isEmpty())
            emit openPageRequested(pagePicker_->text());
    });
    gate.bind(this, namePicker_, &ComboEdit::changed, [this] { pickName(); });
    gate.bind(this, numberEdit_, &QLineEdit::textChanged,
              [this] { copyNumberButton_->setEnabled(!numberEdit_->text().isEmpty()); });
    gate.bind(this, pagePicker_, &ComboEdit::changed, [this] { pickPage(); });
    // After a pick the box shows the picked entry again, once the pick's
    // handler has emptied the field; the close writes what the field shows.
    // Connected after the box's own handling of the pick.
    gate.bind(this, pagePicker_, &QComboBox::activated,
              [this] { settings_->setPageAddress(pagePicker_->text()); });
    gate.bind(this, settings_, &SettingsModel::changed,
              [this](Setting setting) { showSetting(setting); });
    gate.bind(this, settings_, &SettingsModel::smsLineSwitched,
              [this](bool on) { setSmsCounting(on); });

    gate.bind(this, text_, &Memo::contextMenuOpening,
              [this](QMenu* menu, int position) { addSpellingActions(menu, position); });
    gate.bind(this, text_, &Memo::changed, [this] { textChanged(); });
    gate.bind(this, text_, &Memo::limitReached,
              [this] { limitNotice_->say(QStringLiteral("Dosiahnutý maximálny počet znakov")); });
    // Whether the switch is on or not; the change event follows as after
    // any edit.
    gate.bind(this, removeDiacriticsAction_, &QAction::triggered,
              [this] { text_->transformText(sms::diacriticReplacements); });
    gate.bind(this, smsLine_, &SmsLine::removeDiacriticsRequested,
              [this] { removeDiacriticsAction_->trigger(); });
    gate.bind(this, sendViaPhoneAction_, &QAction::triggered,
              [this] { emit sendViaPhoneRequested(); });
    gate.bind(this, sentHistoryAction_, &QAction::triggered,
              [this] { emit sentHistoryRequested(); });
    gate.bind(this, text_, &Memo::clicked, [this] { textChanged(); });
    gate.bind(this, text_, &Memo::doubleClicked, [this] { updateCounters(); });
    gate.bind(this, text_, &Memo::mouseDown, [this](Qt::MouseButton button) {
        if (button == Qt::LeftButton)
            leftButtonDown_ = true;
    });
    gate.bind(this, text_, &Memo::mouseMoved, [this] {
        if (leftButtonDown_)
            updateCounters();
    });
    gate.bind(this, text_, &Memo::mouseUp, [this](Qt::MouseButton button) {
        if (button == Qt::LeftButton)
            leftButtonDown_ = false;
    });
    // The selection counter follows every change of the selection, whatever
    // made it: keyboard, select all, undo, or the program.
    gate.bind(this, text_, &Memo::selectionLengthChanged, [this] { updateCounters(); });
    gate.bind(this, limitEdit_, &SpinEdit::changed, [this] { limitChanged(); });
}

QString EditorView::number() const
{
    return numberEdit_->text();
}

QString EditorView::text() const
{
    return text_->text();
}

QList<QWidget*> EditorView::tabOrder() const
{
    return {text_, limitEdit_, namePicker_, numberEdit_, pagePicker_};
}

void EditorView::focusText()
{
    text_->setFocus();
}

void EditorView::showSetting(Setting setting)
{
    switch (setting) {
    case Setting::StayOnTop:
        // Set without a click: the window's place on top follows clicks.
        stayOnTopButton_->setChecked(settings_->stayOnTop());
        break;
    case Setting::Limit:
        showLimit();
        break;
    case Setting::PageAddress:
        if (pagePicker_->text() != settings_->pageAddress())
            pagePicker_->setText(settings_->pageAddress());
        break;
    default:
        break;
    }
}

void EditorView::showLimit()
{
    // A value typed into the field applies unclamped, or is empty: the field
    // is set only when the setting came from elsewhere. Its change handler
    // runs when its text changes, as when the user types; the field clamps
    // the value, and the setting is what it shows.
    if (limitEdit_->value() == settings_->limit())
        return;
    limitEdit_->setValue(settings_->limit());
    settings_->setLimit(limitEdit_->value());
}

void EditorView::showSavedPageAddress()
{
    settings_->showSavedPageAddress();
    if (!pagePicker_->text().isEmpty())
        goButton_->setEnabled(true);
}

QWidget* EditorView::smsLine() const
{
    return smsLine_;
}

void EditorView::setSmsCounting(bool on)
{
    smsLine_->setVisible(on);
    smsLine_->setCounting(on);
    // What forces Unicode gets a light background where it is shown.
    if (on)
        text_->setCharacterMark([](QChar c) { return sms::gsmSeptets(c) == 0; });
    else
        text_->setCharacterMark({});
}

sms::Cost EditorView::smsCost() const
{
    // Off, the line keeps no count, so that typing costs nothing for it.
    return smsLine_->isCounting() ? smsLine_->cost() : sms::costOf(text_->text());
}

void EditorView::setNames(const QStringList& names)
{
    namePicker_->clearAll();
    // A name of millions of characters, from a file no one wrote by hand,
    // would keep the list from opening for minutes: the picker holds the
    // start of such a name, more than its field can show.
    constexpr qsizetype kPickerNameLength = 10000;
    QStringList entries = names;
    for (QString& entry : entries)
        if (entry.size() > kPickerNameLength)
            entry = entry.left(kPickerNameLength);
    // All names in one insertion, far faster than one at a time for a long
    // list; the picker shows no name, as it was cleared.
    namePicker_->addEntries(entries);
}

void EditorView::fillPagePicker()
{
    emptyPageField();
    pagePicker_->clearAll();
    pagePicker_->addEntries(settings_->pages()->addresses());
}

void EditorView::showNumber(const QString& number)
{
    if (numberEdit_->text() != number)
        numberEdit_->setText(number);
}

void EditorView::updateCounters()
{
    const qsizetype length = text_->length();
    counters_->setPanelText(0, counters::typedText(length));
    counters_->setPanelText(1, counters::remainingText(limitEdit_->value(), length));
    counters_->setPanelText(2, counters::selectedText(text_->selLength()));
}

void EditorView::textChanged()
{
    updateCounters();
    modified_ = true;
    saveButton_->setEnabled(true);
    const bool hasText = text_->length() > 0;
    splitButton_->setEnabled(hasText);
    copyButton_->setEnabled(hasText);
    clearButton_->setEnabled(hasText);
}

void EditorView::limitChanged()
{
    settings_->setLimit(limitEdit_->value());
    text_->setMaxLength(limitEdit_->value());
    updateCounters();
    emptyPageField();
}

void EditorView::pickName()
{
    const int entry = namePicker_->currentIndex();
    if (entry >= 0)
        emit namePicked(entry);
}

void EditorView::copyNumber()
{
    numberEdit_->selectAll();
    if (numberEdit_->hasSelectedText())
        QGuiApplication::clipboard()->setText(numberEdit_->selectedText());
}

void EditorView::pickPage()
{
    // Typed or picked, even the address the field showed already.
    settings_->setPageAddress(pagePicker_->text());
    goButton_->setEnabled(!pagePicker_->text().isEmpty());
    applyPageLength(pagePicker_->currentIndex());
}

void EditorView::applyPageLength(int page)
{
    emit readingPageList(true);
    // The entries can outnumber the rows after "Storno"; a pick without a
    // row applies no length. A length that is no number throws here.
    if (const std::optional<Page> picked = settings_->pages()->page(page))
        limitEdit_->setValue(toInteger(picked->length));
    emit readingPageList(false);
}

void EditorView::emptyPageField()
{
    // An empty field that stays empty is no change: a start-up that never
    // got the stored address writes none over it.
    if (!pagePicker_->text().isEmpty())
        settings_->setPageAddress(QString());
    pagePicker_->setText(QString());
}

void EditorView::copy()
{
    if (text_->selLength() == 0) {
        text_->setSelStart(0);
        text_->setSelLength(text_->length());
    }
    text_->copySelection();
}

void EditorView::clear()
{
    if (!text_->isEmpty()) {
        if (askQuestion(window(), QStringLiteral("Vymazat vsetko ? "), BoxType::Information,
                        BoxButtons::OkCancel) != Answer::Ok)
            return;
        text_->clearText();
    }
    showTextState();
}

void EditorView::completeDialogs()
{
    // Made once and reused; a window of its own.
    if (!splitDialog_)
        splitDialog_ = new SplitDialog(window());
}

void EditorView::split()
{
    completeDialogs();
    const std::optional<int> pieceLength = splitDialog_->choosePieceLength(text_->length());
    if (!pieceLength)
        return;
    emptyPageField();
    limitEdit_->setValue(0);
    const QString text = text_->text();
    text_->clearText();
    for (const QString& piece : messageformat::splitPieces(text, *pieceLength)) {
        text_->appendLine(piece);
        text_->appendLine(QString());
    }
}
