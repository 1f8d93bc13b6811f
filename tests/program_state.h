#pragma once
// The program's state as the tests read and set it: the one place that knows
// which window or view holds what. Controls are found by name (control<T>).

#include "app/Zelvik_u.h"
#include "editor/editor_view.h"
#include "gateways/settings_view.h"
#include "phonebook/address_book_view.h"

#include <QDialog>
#include <QString>

class QTreeWidgetItem;

inline QWidget* mainWindow()
{
    return Form1;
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
    return Form1->viewFlag(view);
}
inline void setViewFlag(QWidget* view, bool flag)
{
    Form1->setViewFlag(view, flag);
}
inline QWidget* seenView()
{
    return Form1->seenView();
}
inline bool isStayOnTop()
{
    return Form1->isStayOnTop();
}
inline bool sessionEnding(bool interactionAllowed = true)
{
    return Form1->sessionEnding(interactionAllowed);
}

// The editor view
inline bool textModified()
{
    return Form1->editorView()->isModified();
}
inline void setTextModified(bool modified)
{
    Form1->editorView()->setModified(modified);
}
inline QString currentFileName()
{
    return Form1->editorView()->fileName();
}
inline void setCurrentFileName(const QString& fileName)
{
    Form1->editorView()->setFileName(fileName);
}
inline bool leftButtonDown()
{
    return Form1->editorView()->leftButtonDown();
}
inline void openMessageFile(const QString& fileName)
{
    Form1->editorView()->openMessageFile(fileName);
}
// What "Rozdeľ sms" and "Vymazať" do, run as the program runs them.
inline void splitMessage()
{
    Form1->editorView()->split();
}
inline void clearMessage()
{
    Form1->editorView()->clear();
}

// The address book view
inline int selectedAddressRow()
{
    return Form1->addressBookView()->selectedRow();
}
inline void setSelectedAddressRow(int row)
{
    Form1->addressBookView()->setSelectedRow(row);
}
inline QString addressBookPath()
{
    return Form1->addressBookView()->filePath();
}
inline void setAddressBookPath(const QString& path)
{
    Form1->addressBookView()->setFilePath(path);
}

// The settings view
inline QTreeWidgetItem* lastAddedPage()
{
    return Form1->settingsView()->lastAddedPage();
}
inline int selectedPageIndex()
{
    return Form1->settingsView()->selectedPage();
}
inline bool editingPage()
{
    return Form1->settingsView()->isEditingPage();
}
inline QString savedPageAddress()
{
    return Form1->editorView()->savedPageAddress();
}
inline const SettingStates& settingStates()
{
    return Form1->settingStates();
}
