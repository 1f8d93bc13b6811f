#pragma once
// What the last load of the settings file got of each setting, and what the
// user changed since; the close decides from it what to write. The last load
// is the start-up's or the latest "Storno"'s, and a load can stop part-way.

#include <array>

// The settings in the order the load reads them. The page list ("countwww"
// and every page key) is one setting: its keys are read and written together.
// The switches of later features (the SMS count, the spell check) count as
// loaded only when the file holds them, so the file of a user who never
// turned one on never gets it.
enum class Setting {
    StayOnTop,
    BrowserChoice,
    Limit,
    PageAddress,
    BrowserCommand,
    PageList,
    SmsCount,
    SpellCheck
};
inline constexpr std::array kAllSettings = {
    Setting::StayOnTop,      Setting::BrowserChoice, Setting::Limit,    Setting::PageAddress,
    Setting::BrowserCommand, Setting::PageList,      Setting::SmsCount, Setting::SpellCheck};

class SettingStates {
public:
    // What the close does with a setting.
    enum class AtClose {
        Keep,  // its stored bytes stay
        Write, // the control's state is written
        Ask    // the user decides whether it replaces the stored one
    };

    // A load begins: nothing is loaded, failed or changed any more, and the
    // changes reported until endLoad() are the load's own, not the user's.
    void beginLoad();
    void endLoad() { loading_ = false; }

    void setLoaded(Setting setting) { state(setting).loaded = true; }
    // The stored text was no number, so the load stopped there.
    void setConversionFailed(Setting setting) { state(setting).conversionFailed = true; }
    // A change by the user, or by a command the user ran.
    void setChanged(Setting setting);

    bool isLoaded(Setting setting) const { return state(setting).loaded; }
    bool conversionFailed(Setting setting) const { return state(setting).conversionFailed; }
    bool isChanged(Setting setting) const { return state(setting).changed; }

    // A loaded or changed setting is written; so is one whose stored text was
    // no number, which the control's valid value now repairs. The page list is
    // not repaired that way: unloaded, it is written only when the user, who
    // changed it, agrees, so a bad count never costs the stored pages.
    AtClose atClose(Setting setting) const;

private:
    struct State {
        bool loaded = false;
        bool conversionFailed = false;
        bool changed = false;
    };
    State& state(Setting setting) { return states_[static_cast<int>(setting)]; }
    const State& state(Setting setting) const { return states_[static_cast<int>(setting)]; }

    std::array<State, kAllSettings.size()> states_{};
    bool loading_ = false;
};
