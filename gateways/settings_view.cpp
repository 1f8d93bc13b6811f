#include "settings_view.h"

#include "editor/spell_checker.h"
#include "gateways/page_dialog.h"
#include "gateways/page_model.h"
#include "gateways/settings_model.h"
#include "toolkit/bit_button.h"
#include "toolkit/button_key.h"
#include "toolkit/edit.h"
#include "toolkit/layout.h"
#include "toolkit/list_view.h"
#include "toolkit/message_box.h"
#include "toolkit/shell.h"
#include "toolkit/speed_button.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QKeySequence>
#include <QSignalBlocker>

SettingsView::SettingsView(QWidget* window, SettingsModel* settings, const HandlerGate& gate)
    : Panel(window)
    , browserDialog_(FileDialog::Mode::Open, QStringLiteral("exename(*.exe)|*.exe|vsetko(*.*)|*.*"))
    , settings_(settings)
{
    placed(this, "pnlsetup", 0, 0, 417, 257);
    setAccessibleName(QStringLiteral("Nastavenia"));

    auto* browserBox =
        placed(new QGroupBox(QStringLiteral("Spustit internetovy prehliadac "), this), "GroupBox1",
               8, 8, 401, 81);
    defaultBrowserBox_ = placed(
        new QCheckBox(QStringLiteral("Pouzivaj moj predvoleny internetovy prehliadac"), browserBox),
        "CheckBox1", 16, 24, 361, 17);
    auto* browserCommand = placed(new Edit(browserBox), "Editrunbrowser", 8, 48, 345, 21);
    browserCommandEdit_ = browserCommand;
    browseButton_ = placedSpeedButton(browserBox, "sbtfolder", 360, 48, 33, 25);
    // A glyph without caption or hint: named for screen readers alone.
    browseButton_->setAccessibleName(QStringLiteral("Vybrať prehliadač"));

    auto* pagesBox =
        placed(new QGroupBox(QStringLiteral("WWW stranky z ktorych posielas SMS"), this),
               "GroupBox2", 8, 88, 401, 129);
    pageList_ = placed(new ListView(pagesBox), "ListView1", 8, 16, 297, 105);
    pageList_->setModel(settings_->pages());
    pageList_->setColumnWidths({210, 80});
    // Named as its box is titled.
    pageList_->setAccessibleName(pagesBox->title().trimmed());
    addPageButton_ =
        placedSpeedButton(pagesBox, "SpeedButton9", 312, 16, 81, 25, QStringLiteral("Pridaj"));
    editPageButton_ =
        placedSpeedButton(pagesBox, "sbtnEdit", 312, 48, 81, 25, QStringLiteral("Edituj"));
    editPageButton_->setEnabled(false);
    deletePageButton_ =
        placedSpeedButton(pagesBox, "SbtnVymaz", 312, 80, 81, 25, QStringLiteral("Vymaz"));
    deletePageButton_->setEnabled(false);

    okButton_ = placed(new BitButton(BitButton::Kind::Ok, QStringLiteral("OK"), this), "BitBtn3",
                       216, 224, 89, 25);
    cancelButton_ = placed(new BitButton(BitButton::Kind::Cancel, QStringLiteral("Storno"), this),
                           "BitBtn4", 320, 224, 89, 25);
    // In the free space left of "OK", one under the other; captions without
    // a mnemonic, as the view's other controls have none.
    smsCountCheck_ = placed(new QCheckBox(QStringLiteral("Počítať SMS (GSM / Unicode)"), this),
                            "smsCountCheck", 8, 220, 201, 17);
    spellCheckBox_ = placed(new QCheckBox(QStringLiteral("Kontrolovať pravopis"), this),
                            "spellCheckBox", 8, 238, 201, 17);

    // The page dialog, made once and reused; a window of its own.
    pageDialog_ = new PageDialog(window);

    // The check box's click follows every change of its state, also from code.
    gate.bind(this, defaultBrowserBox_, &QCheckBox::toggled,
              [this] { setDefaultBrowserClicked(); });
    gate.bind(this, browserCommand, &Edit::clicked, [this] { okButton_->setEnabled(true); });
    // Only the user's change, by mouse, key or a screen reader's action: a
    // load sets the switch silently, without asking for "OK".
    gate.bind(this, smsCountCheck_, &QCheckBox::toggled, [this] {
        settings_->setSmsCount(smsCountCheck_->isChecked());
        okButton_->setEnabled(true);
    });
    gate.bind(this, spellCheckBox_, &QCheckBox::toggled, [this] { spellCheckClicked(); });
    gate.bind(this, browseButton_, &SpeedButton::clicked, [this] { chooseBrowser(); });
    gate.bind(this, pageList_, &ListView::listClicked, [this] { okButton_->setEnabled(true); });
    gate.bind(this, browserCommand, &QLineEdit::textChanged,
              [this](const QString& command) { settings_->setBrowserCommand(command); });
    gate.bind(this, pageList_, &ListView::selectItem, [this] { selectPage(); });
    gate.bind(this, addPageButton_, &SpeedButton::clicked, [this] { addPage(); });
    gate.bind(this, editPageButton_, &SpeedButton::clicked, [this] { editPage(); });
    gate.bind(this, deletePageButton_, &SpeedButton::clicked, [this] { deletePage(); });
    gate.bind(this, okButton_, &BitButton::clicked, [this] {
        settings_->confirm();
        emit closeRequested();
    });
    gate.bind(this, cancelButton_, &BitButton::clicked, [this] { cancel(); });
    connectSettings(gate);
    addButtonKeys();
    showLoadedSettings();
}

void SettingsView::showLoadedSettings()
{
    // The view is built after the start-up's load and shows what it left,
    // as if the load had set the controls: a check box it turned off asked
    // for "OK", and a load that never got to it left the browser's controls
    // enabled. Silently, as nothing here is the user's change.
    const QSignalBlocker silentChoice(defaultBrowserBox_);
    const QSignalBlocker silentCommand(browserCommandEdit_);
    const QSignalBlocker silentSwitch(smsCountCheck_);
    const QSignalBlocker silentSpelling(spellCheckBox_);
    const bool useDefault = settings_->usesDefaultBrowser();
    defaultBrowserBox_->setChecked(useDefault);
    if (settings_->states().isLoaded(Setting::BrowserChoice)) {
        browserCommandEdit_->setEnabled(!useDefault);
        browseButton_->setEnabled(!useDefault);
    }
    okButton_->setEnabled(!useDefault);
    browserCommandEdit_->setText(settings_->browserCommand());
    smsCountCheck_->setChecked(settings_->smsCount());
    spellCheckBox_->setChecked(settings_->spellCheck());
    // The load appended every row; its last one is the page added last.
    if (const int rows = settings_->pages()->rowCount(); rows > 0)
        lastAddedPage_ = settings_->pages()->index(rows - 1, 0);
}

void SettingsView::connectSettings(const HandlerGate& gate)
{
    gate.bind(this, settings_, &SettingsModel::changed,
              [this](Setting setting) { showSetting(setting); });
    // The page added last: the last row of each insertion, by a load or by
    // "Pridaj". Nothing here can fail.
    connect(settings_->pages(), &PageModel::rowsInserted, this,
            [this](const QModelIndex&, int, int last) {
                lastAddedPage_ = settings_->pages()->index(last, 0);
            });
}

void SettingsView::showSetting(Setting setting)
{
    switch (setting) {
    case Setting::BrowserChoice:
        showDefaultBrowser();
        break;
    case Setting::BrowserCommand:
        if (browserCommandEdit_->text() != settings_->browserCommand())
            browserCommandEdit_->setText(settings_->browserCommand());
        break;
    case Setting::SmsCount: {
        // Set silently: only the user's own change asks for "OK".
        const QSignalBlocker silent(smsCountCheck_);
        smsCountCheck_->setChecked(settings_->smsCount());
        break;
    }
    case Setting::SpellCheck: {
        const QSignalBlocker silent(spellCheckBox_);
        spellCheckBox_->setChecked(settings_->spellCheck());
        break;
    }
    default:
        break;
    }
}

void SettingsView::spellCheckClicked()
{
    // Without the dictionary the box stays off and says why, on it and at
    // once in a box, as a click on it asks for nothing else.
    if (spellCheckBox_->isChecked() && SpellChecker::findDictionary().isEmpty()) {
        const QString missing = SpellChecker::missingDictionaryText();
        {
            const QSignalBlocker silent(spellCheckBox_);
            spellCheckBox_->setChecked(false);
        }
        spellCheckBox_->setToolTip(missing);
        spellCheckBox_->setAccessibleDescription(missing);
        askQuestion(window(), missing, BoxType::Information, BoxButtons::Ok);
        return;
    }
    spellCheckBox_->setToolTip({});
    spellCheckBox_->setAccessibleDescription({});
    settings_->setSpellCheck(spellCheckBox_->isChecked());
    okButton_->setEnabled(true);
}

void SettingsView::showDefaultBrowser()
{
    // A change of the check box runs its click handler, as a click does: a
    // load that changes it asks for "OK".
    const bool useDefault = settings_->usesDefaultBrowser();
    defaultBrowserBox_->setChecked(useDefault);
    browserCommandEdit_->setEnabled(!useDefault);
    browseButton_->setEnabled(!useDefault);
}

QPushButton* SettingsView::defaultButton() const
{
    return okButton_;
}

QPushButton* SettingsView::cancelButton() const
{
    return cancelButton_;
}

void SettingsView::addButtonKeys()
{
    // Choosing the browser opens a file, as Open does in the editor view.
    addButtonKey(this, browseButton_, QKeySequence(Qt::CTRL | Qt::Key_O), "chooseBrowserAction");
    addButtonKey(this, addPageButton_, QKeySequence(Qt::CTRL | Qt::Key_N), "addPageAction");
    addButtonKey(this, editPageButton_, QKeySequence(Qt::CTRL | Qt::Key_E), "editPageAction");
    addButtonKey(this, deletePageButton_, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Delete),
                 "deletePageAction");
}

QList<QWidget*> SettingsView::tabOrder() const
{
    return {okButton_, browserCommandEdit_, defaultBrowserBox_, cancelButton_,
            pageList_, smsCountCheck_,      spellCheckBox_};
}

void SettingsView::openInBrowser(const QString& address) const
{
    // An empty browser command opens the address as the default browser does,
    // rather than running the address as a program.
    const QString command = settings_->browserCommand();
    if (settings_->usesDefaultBrowser() || command.trimmed().isEmpty()) {
        if (!shell::openAddress(address))
            throw Error(QStringLiteral("Adresu sa nepodarilo otvorit: ") + address);
    } else if (!shell::startCommand(command, address)) {
        throw Error(QStringLiteral("Prehliadac sa nepodarilo spustit: ") + command);
    }
}

void SettingsView::setDefaultBrowserClicked()
{
    const bool defaultBrowser = defaultBrowserBox_->isChecked();
    settings_->setDefaultBrowser(defaultBrowser);
    okButton_->setEnabled(true);
    browserCommandEdit_->setEnabled(!defaultBrowser);
    browseButton_->setEnabled(!defaultBrowser);
}

void SettingsView::chooseBrowser()
{
    if (!browserDialog_.execute(window()))
        return;
    browserCommandEdit_->clear();
    browserCommandEdit_->setText(browserDialog_.fileName);
}

void SettingsView::selectPage()
{
    const int selected = pageList_->selectedRow();
    editPageButton_->setEnabled(selected >= 0);
    deletePageButton_->setEnabled(selected >= 0);
    if (selected >= 0)
        selectedPage_ = selected;
}

void SettingsView::addPage()
{
    editingPage_ = false;
    if (const std::optional<Page> page = pageDialog_->choosePage({QString(), QStringLiteral("0")}))
        settings_->pages()->append({*page});
    okButton_->setEnabled(true);
}

void SettingsView::editPage()
{
    // Only the selected row is edited: after "Storno" no row is selected,
    // and the remembered position may hold another page or none.
    if (pageList_->selectedRow() < 0 || pageList_->selectedRow() != selectedPage_) {
        editPageButton_->setEnabled(false);
        deletePageButton_->setEnabled(false);
        return;
    }
    editingPage_ = true;
    PageModel* pages = settings_->pages();
    if (const std::optional<Page> page = pageDialog_->choosePage(*pages->page(selectedPage_)))
        pages->replace(selectedPage_, *page);
    okButton_->setEnabled(true);
}

void SettingsView::deletePage()
{
    // With no selected row there is nothing to ask about.
    if (pageList_->selectedRow() >= 0 &&
        askQuestion(window(), QStringLiteral("Vymazat polozku ? "), BoxType::Confirmation,
                    BoxButtons::YesNo) == Answer::Yes) {
        for (int row = pageList_->selectedRow(); row >= 0; row = pageList_->selectedRow())
            settings_->pages()->remove(row);
    }
    deletePageButton_->setEnabled(false);
    editPageButton_->setEnabled(false);
    okButton_->setEnabled(true);
}

void SettingsView::cancel()
{
    // A bad value stops the reload with its error box, and the view is left
    // all the same: the user is never kept in it. What was read before the
    // bad value stays, as after a start-up that stopped there.
    guarded(window(), [this] { settings_->reload(); });
    emit closeRequested();
    // After the reload, whose check box change asks for a confirmation.
    okButton_->setEnabled(false);
}
