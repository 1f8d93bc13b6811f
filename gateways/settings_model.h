#pragma once
// The program's settings while it runs: one object that the views show and
// write the user's changes into, loaded from the settings file and saved to
// it. Each setting is a typed value with its state (what the last load got,
// what the user changed since), which the close uses to decide what to write.

#include "gateways/setting_states.h"
#include "gateways/settings.h"

#include <QObject>
#include <QString>

#include <functional>

class PageModel;

class SettingsModel : public QObject {
    Q_OBJECT
public:
    explicit SettingsModel(QObject* parent = nullptr);

    // The settings file, and what runs just before it is written (making its
    // folder).
    void setFile(const QString& path, std::function<void()> beforeWrite = {});
    QString path() const { return path_; }

    // The setters are the user's changes, or those of a command the user
    // ran: each marks its setting changed (unless a load sets it off) and
    // emits changed() when the value differs. Before any load each value is
    // what its control shows when the window is built.
    bool stayOnTop() const { return stayOnTop_; }
    void setStayOnTop(bool onTop);
    bool usesDefaultBrowser() const { return defaultBrowser_; }
    void setDefaultBrowser(bool useDefault);
    int limit() const { return limit_; }
    void setLimit(int limit);
    // What the page field shows, which the close writes.
    QString pageAddress() const { return pageAddress_; }
    void setPageAddress(const QString& address);
    // The address the last load read; the page field shows it once, at the
    // window's first activation, which is no change of the user's.
    QString savedPageAddress() const { return savedPageAddress_; }
    void showSavedPageAddress();
    QString browserCommand() const { return browserCommand_; }
    void setBrowserCommand(const QString& command);
    // Rows added, edited or deleted count as changes of the page list.
    PageModel* pages() const { return pages_; }
    // The switch as the settings view shows it; the SMS line follows it only
    // when a load gets it or "OK" confirms it (smsLineSwitched).
    bool smsCount() const { return smsCount_; }
    void setSmsCount(bool on);
    // The spell check's switch, as the SMS switch: the text area follows it
    // when a load gets it or "OK" confirms it (spellCheckSwitched).
    bool spellCheck() const { return spellCheck_; }
    void setSpellCheck(bool on);
    // "region" of [numbers] as the file has it, set by hand only; empty when absent.
    QString numberRegion() const { return numberRegion_; }
    // "keep" of [history]: on unless the user turned it off.
    bool keepHistory() const { return keepHistory_; }
    // Written at once, only this key; throws Error when it cannot be.
    void setKeepHistory(bool on);

    const SettingStates& states() const { return states_; }

    // Reads the file in the order of Setting. What was read is applied, a
    // changed() for each, even when the load stops early; then the error is
    // thrown (Error). The changes the load sets off in the views are not the
    // user's.
    void load();
    // "Storno": the page list emptied, then loaded again.
    void reload();
    // "OK" of the settings view: the page field takes the list's addresses
    // (confirmed()), the SMS line and the spell check follow their switches,
    // and a switch the user turned or the file holds is written at once, so that a later "Storno"
    // reads back what was confirmed. A failed write is left to the close.
    void confirm();

    // Writes what the states say the close writes; the page list only when
    // writePages, which the caller decides when pagesAtClose() is Ask.
    // Throws Error when the file cannot be written.
    void save(bool writePages) const;
    SettingStates::AtClose pagesAtClose() const { return states_.atClose(Setting::PageList); }

    // The phone the last message went through, kept apart from the rest.
    QString lastPhone() const;
    // Written at once; a failure is only logged, as the message went out.
    void rememberPhone(const QString& deviceId) const;

signals:
    // A value changed; the page list reports its changes through its model.
    void changed(Setting setting);
    void confirmed();
    void smsLineSwitched(bool on);
    void spellCheckSwitched(bool on);

private:
    // Marks the setting changed and reports a different value.
    template <typename T> void change(T& value, const T& changedValue, Setting setting);
    // A loaded value, reported whether it differs or not.
    template <typename T> void assign(T& value, const T& loaded, Setting setting);
    void apply(const Settings& read);

    QString path_;
    std::function<void()> beforeWrite_;
    bool stayOnTop_ = true;
    bool defaultBrowser_ = true;
    int limit_ = 0;
    QString pageAddress_;
    QString savedPageAddress_;
    QString browserCommand_;
    PageModel* pages_ = nullptr;
    bool smsCount_ = false;
    bool spellCheck_ = false;
    QString numberRegion_;
    bool keepHistory_ = true;
    SettingStates states_;
};
