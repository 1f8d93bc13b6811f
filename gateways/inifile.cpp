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

QString SettingsPath;

namespace {

constexpr QStringView kFormSetup = u"formsetup";
constexpr QStringView kPages = u"www";
constexpr QStringView kLengths = u"lengthsms";

QString boolText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

} // namespace

void LoadSettings()
{
    using Loaded = TForm1::SettingsLoaded;
    TForm1& form = *Form1;
    form.settingsLoaded = Loaded::Nothing;
    const Profile profile = Profile::load(SettingsPath);

    form.sbtop->setChecked(profile.read(kFormSetup, u"top", QStringLiteral("false")) == u"true");
    form.settingsLoaded = Loaded::StayOnTop;

    // A change of the check box runs its click handler.
    const bool defaultBrowser =
        profile.read(kFormSetup, u"check1", QStringLiteral("true")) == u"true";
    form.CheckBox1->setChecked(defaultBrowser);
    form.Editrunbrowser->setEnabled(!defaultBrowser);
    form.sbtfolder->setEnabled(!defaultBrowser);
    form.settingsLoaded = Loaded::BrowserChoice;

    form.SpinEdit1->setValue(toInteger(profile.read(kFormSetup, u"maxchar", QStringLiteral("0"))));
    form.settingsLoaded = Loaded::Limit;

    form.SavedPageAddress = profile.read(kFormSetup, u"cborun");
    form.settingsLoaded = Loaded::PageAddress;

    form.Editrunbrowser->setText(profile.read(kFormSetup, u"runbrowser"));
    form.settingsLoaded = Loaded::BrowserCommand;

    const int count =
        qMin(toInteger(profile.read(kFormSetup, u"countwww", QStringLiteral("0"))), kMaxPages);
    QStringList addresses;
    QStringList lengths;
    addresses.reserve(count);
    lengths.reserve(count);
    for (int i = 0; i < count; ++i) {
        const QString key = QString::number(i);
        addresses.append(profile.read(kPages, key));
        lengths.append(profile.read(kLengths, key, QStringLiteral("0")));
    }
    // All rows in one insertion; the last one is the page added last.
    if (QTreeWidgetItem* last = form.ListView1->addRows(addresses, lengths))
        form.LastAddedPage = last;
    form.settingsLoaded = Loaded::Everything;
}

void SaveSettings()
{
    using Loaded = TForm1::SettingsLoaded;
    const TForm1& form = *Form1;
    const Loaded loaded = form.settingsLoaded;
    if (loaded == Loaded::Nothing)
        return;
    // What the last load did not reach stays in the file as it is.
    Profile profile = Profile::loadForUpdate(SettingsPath);
    profile.write(kFormSetup, u"top", boolText(form.sbtop->isChecked()));
    if (loaded >= Loaded::BrowserChoice)
        profile.write(kFormSetup, u"check1", boolText(form.CheckBox1->isChecked()));
    if (loaded >= Loaded::Limit)
        profile.write(kFormSetup, u"maxchar", QString::number(form.SpinEdit1->value()));
    if (loaded >= Loaded::BrowserCommand)
        profile.write(kFormSetup, u"runbrowser", form.Editrunbrowser->text());
    if (loaded >= Loaded::PageAddress)
        profile.write(kFormSetup, u"cborun", form.cborun->text());
    if (loaded >= Loaded::Everything) {
        const int count = form.ListView1->rowCount();
        profile.write(kFormSetup, u"countwww", QString::number(count));
        for (int i = 0; i < form.ListView1->rowCount(); ++i) {
            const QString key = QString::number(i);
            const QTreeWidgetItem* row = form.ListView1->row(i);
            profile.write(kPages, key, row->text(0));
            profile.write(kLengths, key, row->text(1));
        }
    }
    if (profile.isModified()) {
        makeFilesFolder();
        profile.save(SettingsPath);
    }
}

bool TForm1::saveSettingsAtClose()
{
    try {
        SaveSettings();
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
