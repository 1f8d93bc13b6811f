#pragma once
// The program's state as the tests read and set it: the one place that knows
// which window or view holds what. Controls are found by name (control<T>).

#include "app/main_window.h"
#include "editor/editor_view.h"
#include "gateways/settings_model.h"
#include "gateways/settings_view.h"
#include "phonebook/address_book_model.h"
#include "phonebook/address_book_view.h"
#include "toolkit/program_folder.h"

#include <QDialog>
#include <QString>

inline QWidget* mainWindow()
{
    return programWindow();
}

// A control by name under parent, whatever window it is in.
template <typename T> T* child(const QObject* parent, const char* name)
{
    return parent ? parent->findChild<T*>(QString::fromLatin1(name)) : nullptr;
}

// The dialogs, made with the main window and reused.
inline QDialog* pageDialog()
{
    return child<QDialog>(mainWindow(), "frmaddurl");
}

inline QDialog* splitDialog()
{
    return child<QDialog>(mainWindow(), "frmrozdel");
}

// The modal window if it is the page dialog.
inline QDialog* pageDialogOf(QWidget* modal)
{
    return modal == pageDialog() ? pageDialog() : nullptr;
}

// The main window
inline bool viewFlag(const QWidget* view)
{
    return programWindow()->viewFlag(view);
}
inline void setViewFlag(QWidget* view, bool flag)
{
    programWindow()->setViewFlag(view, flag);
}
inline QWidget* seenView()
{
    return programWindow()->seenView();
}
inline bool isStayOnTop()
{
    return programWindow()->isStayOnTop();
}
inline bool sessionEnding(bool interactionAllowed = true)
{
    return programWindow()->sessionEnding(interactionAllowed);
}

// The editor view
inline bool textModified()
{
    return programWindow()->editorView()->isModified();
}
inline void setTextModified(bool modified)
{
    programWindow()->editorView()->setModified(modified);
}
inline QString currentFileName()
{
    return programWindow()->editorView()->fileName();
}
inline void setCurrentFileName(const QString& fileName)
{
    programWindow()->editorView()->setFileName(fileName);
}
inline bool leftButtonDown()
{
    return programWindow()->editorView()->leftButtonDown();
}
inline void openMessageFile(const QString& fileName)
{
    programWindow()->editorView()->openMessageFile(fileName);
}
// What the text costs as SMS, as the editor view holds it.
inline sms::Cost smsCost()
{
    return programWindow()->editorView()->smsCost();
}
// What "Rozdeľ sms" and "Vymazať" do, run as the program runs them.
// Whether the spell check underlines, once its dictionary is loaded, and the
// document ranges (start, length) it underlines.
inline bool spellCheckReady()
{
    return programWindow()->editorView()->spellCheckReady();
}
inline QList<std::pair<int, int>> misspeltRanges()
{
    return programWindow()->editorView()->misspeltRanges();
}

inline void splitMessage()
{
    programWindow()->editorView()->split();
}
inline void clearMessage()
{
    programWindow()->editorView()->clear();
}

// The address book view
inline int selectedAddressRow()
{
    return programWindow()->addressBookView()->selectedRow();
}
inline void setSelectedAddressRow(int row)
{
    programWindow()->addressBookView()->setSelectedRow(row);
}
inline QString addressBookPath()
{
    return programWindow()->addressBook()->filePath();
}
inline void setAddressBookPath(const QString& path)
{
    programWindow()->addressBook()->setFile(path, [] { makeFilesFolder(); });
}

// The settings view
// The page list's row of the page added last; invalid when there is none.
inline QModelIndex lastAddedPage()
{
    return programWindow()->settingsView()->lastAddedPage();
}
inline int selectedPageIndex()
{
    return programWindow()->settingsView()->selectedPage();
}
inline bool editingPage()
{
    return programWindow()->settingsView()->isEditingPage();
}
inline QString savedPageAddress()
{
    return programWindow()->settings()->savedPageAddress();
}
inline QString settingsPath()
{
    return programWindow()->settings()->path();
}
inline const SettingStates& settingStates()
{
    return programWindow()->settings()->states();
}
