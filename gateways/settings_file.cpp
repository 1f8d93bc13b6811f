/*
 * Moves settings between an ini profile and a Settings value. load() reads the keys in a fixed
 * order and sets marks as it goes, so an Error leaves a record of how far it got. save() consults
 * those marks to choose the keys to write, while the single-key functions go through saveValue().
 * Both ways of writing read the file first, change keys in memory and save only a modified
 * profile.
 */
#include "settings_file.h"

#include "toolkit/convert.h"
#include "toolkit/error.h"
#include "toolkit/profile.h"

#include <algorithm>

namespace settingsfile {

namespace {

constexpr QStringView kFormSetup = u"formsetup";
constexpr QStringView kPages = u"www";
constexpr QStringView kLengths = u"lengthsms";
constexpr QStringView kSms = u"sms";
constexpr QStringView kSmsCount = u"count";
constexpr QStringView kSpelling = u"spelling";
constexpr QStringView kSpellCheck = u"check";
constexpr QStringView kNumbers = u"numbers";
constexpr QStringView kNumberRegion = u"region";
constexpr QStringView kHistory = u"history";
constexpr QStringView kKeepHistory = u"keep";
constexpr QStringView kPhone = u"phone";
constexpr QStringView kPhoneDevice = u"device";

// The sections of later features, after those the settings always had and
// in this order, whichever is written first. A file of the old program gets
// them at its end; a section the settings always had, written into a file
// that holds some of these, goes before them.
constexpr QStringView kFeatureSections[] = {
    kSms, kPhone, kSpelling, kNumbers, kHistory,
};

QString boolText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

int toSettingInteger(SettingStates& states, Setting setting, const QString& text)
{
    try {
        return toInteger(text);
    } catch (const Error&) {
        // The mark must be set before the rethrow, which ends load(); atClose() later relies on it
        // to choose Write for a limit that was no number.
        states.setConversionFailed(setting);
        throw;
    }
}

Profile loadForUpdate(const QString& path)
{
    Profile profile = Profile::loadForUpdate(path);
    profile.setTrailingSections(kFeatureSections);
    return profile;
}

// Writes one value at once, every other byte of the file kept.
void saveValue(const QString& path, QStringView section, QStringView key, const QString& value,
               const std::function<void()>& beforeWrite)
{
    Profile profile = loadForUpdate(path);
    profile.write(section, key, value);
    if (!profile.isModified())
        return;
    // Calling an empty std::function throws, and empty is the default argument, so it is tested
    // first.
    if (beforeWrite)
        beforeWrite();
    profile.save(path);
}

} // namespace

void load(const QString& path, Settings& settings)
{
    SettingStates& states = settings.states;
    const Profile profile = Profile::load(path);

    settings.stayOnTop = profile.read(kFormSetup, u"top", QStringLiteral("false")) == u"true";
    states.setLoaded(Setting::StayOnTop);

    settings.defaultBrowser =
        profile.read(kFormSetup, u"check1", QStringLiteral("true")) == u"true";
    states.setLoaded(Setting::BrowserChoice);

    // Text that is no number leaves load() here: the two settings above stay marked as loaded, and
    // everything below keeps the value it came with.
    settings.limit = toSettingInteger(states, Setting::Limit,
                                      profile.read(kFormSetup, u"maxchar", QStringLiteral("0")));
    states.setLoaded(Setting::Limit);

    settings.pageAddress = profile.read(kFormSetup, u"cborun");
    states.setLoaded(Setting::PageAddress);

    settings.browserCommand = profile.read(kFormSetup, u"runbrowser");
    states.setLoaded(Setting::BrowserCommand);

    // A count of 25000 is cut to 10000. A negative one such as -3 reserves 0, skips the loop and
    // still marks an empty list as loaded.
    const int count =
        qMin(toSettingInteger(states, Setting::PageList,
                              profile.read(kFormSetup, u"countwww", QStringLiteral("0"))),
             kMaxPages);
    settings.pages.clear();
    settings.pages.reserve(qMax(count, 0));
    for (int i = 0; i < count; ++i) {
        // The same number is the key in both sections, so key 2 of each makes the third page. The
        // length is not converted here, so a bad one cannot stop the load.
        const QString key = QString::number(i);
        settings.pages.append(
            {profile.read(kPages, key), profile.read(kLengths, key, QStringLiteral("0"))});
    }
    states.setLoaded(Setting::PageList);

    settings.smsCount = profile.read(kSms, kSmsCount, QStringLiteral("false")) == u"true";
    if (profile.contains(kSms, kSmsCount))
        states.setLoaded(Setting::SmsCount);

    settings.spellCheck = profile.read(kSpelling, kSpellCheck, QStringLiteral("false")) == u"true";
    if (profile.contains(kSpelling, kSpellCheck))
        states.setLoaded(Setting::SpellCheck);

    settings.numberRegion = profile.read(kNumbers, kNumberRegion).trimmed();
    // Anything but "false", in whatever letter case, keeps the history on, while the switches
    // above need exactly "true" to be on.
    settings.keepHistory =
        profile.read(kHistory, kKeepHistory).trimmed().compare(u"false", Qt::CaseInsensitive) != 0;
}

void save(const QString& path, const Settings& settings, bool writePages,
          const std::function<void()>& beforeWrite)
{
    const SettingStates& states = settings.states;
    // Ask counts as no write here. For the page list this answer only affects the early return
    // below; writePages alone decides whether its rows are written.
    const auto writes = [&states](Setting setting) {
        return states.atClose(setting) == SettingStates::AtClose::Write;
    };
    // With nothing to write, a file that cannot be read is no error.
    if (!writePages && std::ranges::none_of(kAllSettings, writes))
        return;

    // Starts from the file as it is now, so a phone id or history switch stored since the load is
    // kept.
    Profile profile = loadForUpdate(path);
    if (writes(Setting::StayOnTop))
        profile.write(kFormSetup, u"top", boolText(settings.stayOnTop));
    if (writes(Setting::BrowserChoice))
        profile.write(kFormSetup, u"check1", boolText(settings.defaultBrowser));
    if (writes(Setting::Limit))
        profile.write(kFormSetup, u"maxchar", QString::number(settings.limit));
    if (writes(Setting::BrowserCommand))
        profile.write(kFormSetup, u"runbrowser", settings.browserCommand);
    if (writes(Setting::PageAddress))
        profile.write(kFormSetup, u"cborun", settings.pageAddress);
    if (writePages) {
        profile.write(kFormSetup, u"countwww", QString::number(settings.pages.size()));
        // Only keys below the new count are written. After going from 5 pages to 3, keys 3 and 4
        // are left alone, and load() does not read them because it stops at "countwww".
        for (qsizetype i = 0; i < settings.pages.size(); ++i) {
            const QString key = QString::number(i);
            profile.write(kPages, key, settings.pages[i].address);
            profile.write(kLengths, key, settings.pages[i].length);
        }
    }
    if (writes(Setting::SmsCount))
        profile.write(kSms, kSmsCount, boolText(settings.smsCount));
    if (writes(Setting::SpellCheck))
        profile.write(kSpelling, kSpellCheck, boolText(settings.spellCheck));
    if (profile.isModified()) {
        if (beforeWrite)
            beforeWrite();
        profile.save(path);
    }
}

QString loadPhoneDevice(const QString& path)
{
    return Profile::load(path).read(kPhone, kPhoneDevice);
}

void savePhoneDevice(const QString& path, const QString& deviceId,
                     const std::function<void()>& beforeWrite)
{
    saveValue(path, kPhone, kPhoneDevice, deviceId, beforeWrite);
}

void saveSmsCount(const QString& path, bool on, const std::function<void()>& beforeWrite)
{
    saveValue(path, kSms, kSmsCount, boolText(on), beforeWrite);
}

void saveSpellCheck(const QString& path, bool on, const std::function<void()>& beforeWrite)
{
    saveValue(path, kSpelling, kSpellCheck, boolText(on), beforeWrite);
}

// The history switch has no entry in Setting, so save() does not write it and this call is what
// stores it.
void saveKeepHistory(const QString& path, bool on, const std::function<void()>& beforeWrite)
{
    saveValue(path, kHistory, kKeepHistory, boolText(on), beforeWrite);
}

} // namespace settingsfile
