/*
 * Carries the settings between the main form's controls and the profile file at SettingsPath. The
 * load marks each setting as loaded once its value is in place, and the save asks the same
 * SettingStates, setting by setting, what to do at close. A load that stops part-way thus leaves a
 * record of how far it came. Closing the window goes through saveSettingsAtClose, which turns a
 * failed save into a log line or a question. Form1 and SettingsPath must be set before any of this
 * runs.
 */
#include "inifile.h"

#include "app/Zelvik_u.h"
#include "toolkit/combo_edit.h"
#include "toolkit/convert.h"
#include "toolkit/list_view.h"
#include "toolkit/message_box.h"
#include "toolkit/profile.h"
#include "toolkit/program_folder.h"
#include "toolkit/speed_button.h"
#include "toolkit/spin_edit.h"

#include <QCheckBox>
#include <QLineEdit>

#include <algorithm>

QString SettingsPath;

namespace {

constexpr QStringView kFormSetup = u"formsetup";
// This section and the next run in parallel: key i holds the address in one and the length in the
// other. With countwww at 2, the keys are 0 and 1.
constexpr QStringView kPages = u"www";
constexpr QStringView kLengths = u"lengthsms";

// The load compares with exactly "true", case included, so these spellings must stay as they are;
// any other text, such as "True" or "1", reads as off.
QString boolText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// The load's part of the states: begun and ended with the load, also with one
// that stops part-way.
class LoadScope {
public:
    explicit LoadScope(SettingStates& states)
        : states_(states)
    {
        states_.beginLoad();
    }
    // A copy would end the same load a second time.
    LoadScope(const LoadScope&) = delete;
    LoadScope& operator=(const LoadScope&) = delete;
    ~LoadScope() { states_.endLoad(); }

private:
    SettingStates& states_;
};

// Notes which setting failed, then lets the error go on and end the load. With maxchar=abc, Limit
// is marked as failed, the two settings before it stay loaded, and those after it are never
// reached.
int toSettingInteger(SettingStates& states, Setting setting, const QString& text)
{
    try {
        return toInteger(text);
    } catch (const Error&) {
        states.setConversionFailed(setting);
        throw;
    }
}

} // namespace

void LoadSettings()
{
    TForm1& form = *Form1;
    SettingStates& states = form.settingStates;
    // The controls' change handlers run as the load sets them; that is no
    // change of the user's.
    const LoadScope scope(states);
    const Profile profile = Profile::load(SettingsPath);

    form.sbtop->setChecked(profile.read(kFormSetup, u"top", QStringLiteral("false")) == u"true");
    states.setLoaded(Setting::StayOnTop);

    // A change of the check box runs its click handler.
    const bool defaultBrowser =
        profile.read(kFormSetup, u"check1", QStringLiteral("true")) == u"true";
    form.CheckBox1->setChecked(defaultBrowser);
    // Set here as well as by the handler: when the box already has the loaded state, setChecked
    // changes nothing and no handler runs.
    form.Editrunbrowser->setEnabled(!defaultBrowser);
    form.sbtfolder->setEnabled(!defaultBrowser);
    states.setLoaded(Setting::BrowserChoice);

    form.SpinEdit1->setValue(toSettingInteger(
        states, Setting::Limit, profile.read(kFormSetup, u"maxchar", QStringLiteral("0"))));
    states.setLoaded(Setting::Limit);

    // Kept aside and not put into cborun here, though the save takes the address from cborun's
    // text.
    form.SavedPageAddress = profile.read(kFormSetup, u"cborun");
    states.setLoaded(Setting::PageAddress);

    form.Editrunbrowser->setText(profile.read(kFormSetup, u"runbrowser"));
    states.setLoaded(Setting::BrowserCommand);

    // The cap keeps a huge count in the file from filling the list without end. A count of zero or
    // less reads no pages.
    const int count =
        qMin(toSettingInteger(states, Setting::PageList,
                              profile.read(kFormSetup, u"countwww", QStringLiteral("0"))),
             kMaxPages);
    QStringList addresses;
    QStringList lengths;
    addresses.reserve(count);
    lengths.reserve(count);
    for (int i = 0; i < count; ++i) {
        const QString key = QString::number(i);
        addresses.append(profile.read(kPages, key));
        // The length stays text, so one that is no number does not stop the load; it is converted
        // only when the page dialog shows that row.
        lengths.append(profile.read(kLengths, key, QStringLiteral("0")));
    }
    // All rows in one insertion; the last one is the page added last.
    if (QTreeWidgetItem* last = form.ListView1->addRows(addresses, lengths))
        form.LastAddedPage = last;
    states.setLoaded(Setting::PageList);
}

// With mayAsk false no box shows, and a page list that would need the question is left as the file
// has it.
void SaveSettings(bool mayAsk)
{
    const TForm1& form = *Form1;
    const SettingStates& states = form.settingStates;
    using AtClose = SettingStates::AtClose;
    // Ask counts as no here; only the page list has a question that can turn it into a yes.
    const auto writes = [&states](Setting setting) {
        return states.atClose(setting) == AtClose::Write;
    };

    bool pagesWritten = writes(Setting::PageList);
    if (states.atClose(Setting::PageList) == AtClose::Ask && mayAsk)
        pagesWritten =
            askQuestion(Form1,
                        QStringLiteral("Ulozeny zoznam stranok sa nepodarilo nacitat. Nahradit "
                                       "ho zoznamom zobrazenym v nastaveniach ? "),
                        BoxType::Confirmation, BoxButtons::YesNo) == Answer::Yes;
    // With nothing to write, a file that cannot be read is no error.
    if (!pagesWritten && std::ranges::none_of(kAllSettings, writes))
        return;

    // The file is read again and changed in place, so the settings not written below keep the
    // values it holds.
    Profile profile = Profile::loadForUpdate(SettingsPath);
    if (writes(Setting::StayOnTop))
        profile.write(kFormSetup, u"top", boolText(form.sbtop->isChecked()));
    if (writes(Setting::BrowserChoice))
        profile.write(kFormSetup, u"check1", boolText(form.CheckBox1->isChecked()));
    if (writes(Setting::Limit))
        profile.write(kFormSetup, u"maxchar", QString::number(form.SpinEdit1->value()));
    if (writes(Setting::BrowserCommand))
        profile.write(kFormSetup, u"runbrowser", form.Editrunbrowser->text());
    if (writes(Setting::PageAddress))
        profile.write(kFormSetup, u"cborun", form.cborun->text());
    if (pagesWritten) {
        const int count = form.ListView1->rowCount();
        // Keys beyond the count are not removed. Going from 5 pages to 3 leaves keys 3 and 4 in
        // the file, but the load stops at the count and does not read them.
        profile.write(kFormSetup, u"countwww", QString::number(count));
        for (int i = 0; i < form.ListView1->rowCount(); ++i) {
            const QString key = QString::number(i);
            const QTreeWidgetItem* row = form.ListView1->row(i);
            profile.write(kPages, key, row->text(0));
            profile.write(kLengths, key, row->text(1));
        }
    }
    // When each value equals what the file already holds, neither the folder nor the file is
    // touched. Otherwise the folder must be there before the save.
    if (profile.isModified()) {
        makeFilesFolder();
        profile.save(SettingsPath);
    }
}

// Returns whether the window may close, not whether the settings were saved.
bool TForm1::saveSettingsAtClose(bool interactionAllowed)
{
    if (!interactionAllowed) {
        // No box may show: a save that fails leaves the former file whole,
        // and the session ends all the same.
        try {
            SaveSettings(false);
        } catch (const Error& error) {
            qWarning("%s", qPrintable(withFullStop(error.message())));
        } catch (const std::exception& error) {
            qWarning("%s", error.what());
        }
        return true;
    }
    try {
        SaveSettings(true);
        return true;
    } catch (const Error& error) {
        // The error shows first, then the question: Yes closes without saving, and any other
        // answer keeps the window open so the user can try again.
        showErrorBox(this, error.message());
    }
    // A settings file that cannot be written must not keep the window from
    // ever closing.
    return askQuestion(this,
                       QStringLiteral("Nastavenia sa nepodarilo ulozit. Zavriet program bez "
                                      "ulozenia nastaveni ? "),
                       BoxType::Confirmation, BoxButtons::YesNo) == Answer::Yes;
}
