#pragma once
// The program as a benchmark runs it: on the offscreen platform unless the
// caller names another, set up as the program sets itself up, with its files
// in a fresh folder that is gone afterwards.

#include "app/main_window.h"
#include "app/program.h"
#include "editor/editor_view.h"
#include "gateways/settings_file.h"
#include "gateways/settings_model.h"
#include "phonebook/address_book_model.h"
#include "toolkit/program_folder.h"

#include <QApplication>
#include <QTemporaryDir>

namespace bench {

struct OffscreenUnlessNamed {
    OffscreenUnlessNamed()
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
    }
};

// The platform is chosen (base) before the application is made (member).
struct ProgramRun : OffscreenUnlessNamed {
    ProgramRun(int& argc, char* argv[])
        : application(argc, argv)
    {
        setUpApplication(application);
        setProgramFolder(folder.path());
    }
    ~ProgramRun() { setProgramFolder(QString()); }
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    QApplication application;
    QTemporaryDir folder;
};

// The main window and its controls by name, and the program's routines a
// benchmark times: the one place that knows which window or view holds them.
inline QWidget* mainWindow()
{
    return programWindow();
}

template <typename T> T* control(const char* name)
{
    return programWindow() ? programWindow()->findChild<T*>(QString::fromLatin1(name)) : nullptr;
}

inline bool spellCheckReady()
{
    return programWindow()->editorView()->spellCheckReady();
}

inline void completeViews()
{
    programWindow()->completeViews();
}
inline void loadAddressBook()
{
    programWindow()->addressBook()->load();
}
inline void fillNamePicker()
{
    programWindow()->fillNamePicker();
}
inline void saveAddressBook()
{
    programWindow()->addressBook()->save();
}
inline void openMessageFile(const QString& fileName)
{
    programWindow()->editorView()->openMessageFile(fileName);
}
inline void saveText(const QString& fileName)
{
    programWindow()->editorView()->saveText(fileName);
}
// "Storno": the page list emptied and the settings read again.
inline void reloadSettings()
{
    programWindow()->settings()->reload();
}
// A change of the user's that the save writes.
inline void toggleStayOnTop()
{
    SettingsModel* settings = programWindow()->settings();
    settings->setStayOnTop(!settings->stayOnTop());
}
inline void fillPagePicker()
{
    programWindow()->fillPagePicker();
}
inline void saveSettings()
{
    programWindow()->saveSettings(false);
}

} // namespace bench
