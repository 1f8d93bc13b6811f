#include "settings_model.h"

#include "gateways/page_model.h"
#include "gateways/settings_file.h"
#include "toolkit/error.h"

#include <optional>

namespace {

// Runs a write that no box may report: a failure leaves the former file
// whole and is only logged.
void writeOrLog(const std::function<void()>& write)
{
    try {
        write();
    } catch (const Error& error) {
        qWarning("%s", qPrintable(withFullStop(error.message())));
    }
}

} // namespace

SettingsModel::SettingsModel(QObject* parent)
    : QObject(parent)
    , pages_(new PageModel(this))
{
    const auto pagesChanged = [this] { states_.setChanged(Setting::PageList); };
    connect(pages_, &PageModel::rowsInserted, this, pagesChanged);
    connect(pages_, &PageModel::rowsRemoved, this, pagesChanged);
    connect(pages_, &PageModel::dataChanged, this, pagesChanged);
    connect(pages_, &PageModel::modelReset, this, pagesChanged);
}

void SettingsModel::setFile(const QString& path, std::function<void()> beforeWrite)
{
    path_ = path;
    beforeWrite_ = std::move(beforeWrite);
}

template <typename T> void SettingsModel::change(T& value, const T& changedValue, Setting setting)
{
    states_.setChanged(setting);
    if (value == changedValue)
        return;
    value = changedValue;
    emit changed(setting);
}

void SettingsModel::setStayOnTop(bool onTop)
{
    change(stayOnTop_, onTop, Setting::StayOnTop);
}

void SettingsModel::setDefaultBrowser(bool useDefault)
{
    change(defaultBrowser_, useDefault, Setting::BrowserChoice);
}

void SettingsModel::setLimit(int limit)
{
    change(limit_, limit, Setting::Limit);
}

void SettingsModel::setPageAddress(const QString& address)
{
    change(pageAddress_, address, Setting::PageAddress);
}

void SettingsModel::showSavedPageAddress()
{
    if (pageAddress_ == savedPageAddress_)
        return;
    pageAddress_ = savedPageAddress_;
    emit changed(Setting::PageAddress);
}

void SettingsModel::setBrowserCommand(const QString& command)
{
    change(browserCommand_, command, Setting::BrowserCommand);
}

void SettingsModel::setSmsCount(bool on)
{
    change(smsCount_, on, Setting::SmsCount);
}

void SettingsModel::setSpellCheck(bool on)
{
    change(spellCheck_, on, Setting::SpellCheck);
}

void SettingsModel::load()
{
    Settings read;
    std::optional<Error> failure;
    try {
        settingsfile::load(path_, read);
    } catch (const Error& error) {
        failure = error;
    }
    states_.beginLoad();
    apply(read);
    states_ = read.states;
    if (failure)
        throw *failure;
}

void SettingsModel::apply(const Settings& read)
{
    // In the order of the file; each loaded value is reported even when it
    // is the same, as the views set their controls from it. The marks their
    // handlers set off are replaced by the load's own states after.
    const SettingStates& got = read.states;
    if (got.isLoaded(Setting::StayOnTop))
        assign(stayOnTop_, read.stayOnTop, Setting::StayOnTop);
    if (got.isLoaded(Setting::BrowserChoice))
        assign(defaultBrowser_, read.defaultBrowser, Setting::BrowserChoice);
    if (got.isLoaded(Setting::Limit))
        assign(limit_, read.limit, Setting::Limit);
    // The page field itself is not touched.
    if (got.isLoaded(Setting::PageAddress))
        savedPageAddress_ = read.pageAddress;
    if (got.isLoaded(Setting::BrowserCommand))
        assign(browserCommand_, read.browserCommand, Setting::BrowserCommand);
    if (got.isLoaded(Setting::PageList)) {
        pages_->append(read.pages);
        // The load got past the page list to the switch, whose missing key
        // means off.
        assign(smsCount_, read.smsCount, Setting::SmsCount);
        emit smsLineSwitched(read.smsCount);
        assign(spellCheck_, read.spellCheck, Setting::SpellCheck);
        emit spellCheckSwitched(read.spellCheck);
        numberRegion_ = read.numberRegion;
        keepHistory_ = read.keepHistory;
    }
}

template <typename T> void SettingsModel::assign(T& value, const T& loaded, Setting setting)
{
    value = loaded;
    emit changed(setting);
}

void SettingsModel::reload()
{
    pages_->clear();
    load();
}

void SettingsModel::confirm()
{
    emit confirmed();
    emit smsLineSwitched(smsCount_);
    emit spellCheckSwitched(spellCheck_);
    // Only a switch the user turned or the file holds: a user who never
    // turned it on gets no section.
    if (states_.atClose(Setting::SmsCount) == SettingStates::AtClose::Write)
        writeOrLog([this] { settingsfile::saveSmsCount(path_, smsCount_, beforeWrite_); });
    if (states_.atClose(Setting::SpellCheck) == SettingStates::AtClose::Write)
        writeOrLog([this] { settingsfile::saveSpellCheck(path_, spellCheck_, beforeWrite_); });
}

void SettingsModel::save(bool writePages) const
{
    Settings settings;
    settings.stayOnTop = stayOnTop_;
    settings.defaultBrowser = defaultBrowser_;
    settings.limit = limit_;
    settings.pageAddress = pageAddress_;
    settings.browserCommand = browserCommand_;
    settings.pages = pages_->pages();
    settings.smsCount = smsCount_;
    settings.spellCheck = spellCheck_;
    settings.states = states_;
    settingsfile::save(path_, settings, writePages, beforeWrite_);
}

QString SettingsModel::lastPhone() const
{
    return settingsfile::loadPhoneDevice(path_);
}

void SettingsModel::setKeepHistory(bool on)
{
    settingsfile::saveKeepHistory(path_, on, beforeWrite_);
    keepHistory_ = on;
}

void SettingsModel::rememberPhone(const QString& deviceId) const
{
    writeOrLog([&] { settingsfile::savePhoneDevice(path_, deviceId, beforeWrite_); });
}
