#pragma once
// The main window. All of the program's state lives here: its controls and the
// members after them. The methods are defined in the folder of the part of the
// program they belong to, one file per area.

#include "gateways/settings.h"
#include "toolkit/file_dialog.h"
#include "toolkit/handler_gate.h"
#include "toolkit/view_stack.h"

#include <QHash>
#include <QList>
#include <QWidget>

class BitButton;
class SplitDialog;
class ComboEdit;
class ListView;
class Memo;
class Panel;
class SpeedButton;
class SpinEdit;
class StatusBar;
class StringGrid;
class AddressBookView;
class InfoView;
class SettingsView;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QTreeWidget;
class QTreeWidgetItem;

class TForm1 : public QWidget {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // Editor view (app/Zelvik_u.cpp)
    Panel* Panel5 = nullptr;
    Panel* Panel2 = nullptr;
    SpeedButton* sbnovy = nullptr;
    SpeedButton* sbopen = nullptr;
    SpeedButton* sbsave = nullptr;
    SpeedButton* sbsaveas = nullptr;
    SpeedButton* sbtop = nullptr;
    SpeedButton* SpeedButton6 = nullptr;
    SpeedButton* sbcopy = nullptr;
    SpeedButton* SpeedButton2 = nullptr;
    SpeedButton* sbtnrozdel = nullptr;
    SpeedButton* SBEND = nullptr;
    SpeedButton* SpeedButton8 = nullptr;
    SpeedButton* sbtinfo = nullptr;
    Panel* Panel3 = nullptr;
    QLabel* Label2 = nullptr;
    ComboEdit* ComboBox1 = nullptr;
    QLabel* Label7 = nullptr;
    QLineEdit* Edit1 = nullptr;
    SpeedButton* SpeedButton3 = nullptr;
    Memo* Memo1 = nullptr;
    Panel* Panel1 = nullptr;
    QLabel* Label1 = nullptr;
    SpinEdit* SpinEdit1 = nullptr;
    Panel* Panel7 = nullptr;
    QLabel* Label5 = nullptr;
    ComboEdit* cborun = nullptr;
    SpeedButton* SpeedButton7 = nullptr;
    StatusBar* StatusBar1 = nullptr;

    // File dialogs
    FileDialog OpenDialog1;
    FileDialog SaveDialog1;

    // State
    bool Modified = false;
    QString CurrentFileName;
    QString SavedPageAddress;
    bool LeftButtonDown = false;

    // Views: each has a visible flag; see ViewStack.
    bool viewFlag(const QWidget* view) const { return views_.flag(view); }
    void setViewFlag(QWidget* view, bool flag);
    QWidget* seenView() const { return views_.seenView(); }

    // Start-up, window, close (app/Zelvik_u.cpp)
    void FormCreate();
    void FormActivate();
    void FormCloseQuery(bool& CanClose);
    void SBENDClick();
    void sbtopClick();
    bool isStayOnTop() const;
    // The close sequence as the session's end runs it; false refuses the end.
    // When the session allows no interaction, nothing asks or shows: the text
    // and the address book stay unsaved, as after "No", the settings are
    // saved as far as they can be, and the end is never refused.
    bool sessionEnding(bool interactionAllowed = true);

    // Text area, limit and counters (editor/text_area.cpp)
    void UpdateCounters();
    void Memo1Change();
    void SpinEdit1Change();
    void Memo1MouseDown(Qt::MouseButton Button);
    void Memo1MouseUp(Qt::MouseButton Button);
    void Memo1MouseMove();
    void Memo1DblClick();

    // Message files (editor/message_files.cpp)
    bool SaveText(const QString& FileName);
    bool SaveTextAs(QString& FileName);
    void sbnovyClick();
    void sbopenClick();
    void sbsaveClick();
    void sbsaveasClick();
    // The save question of the close sequence; false keeps the window open.
    bool askToSaveTextAtClose();
    // Open's work once a file is chosen: the text, the name, the caption.
    void openMessageFile(const QString& fileName);

    // Copy, clear and split (editor/copy_clear_split.cpp)
    void sbcopyClick();
    void SpeedButton2Click();
    void sbtnrozdelClick();

    // Address book view and the recipient controls
    void showAddressBook();
    void closeAddressBook();
    // The name picker refilled from the address book.
    void fillNamePicker();
    void ComboBox1Change();
    void Edit1Change();
    void SpeedButton6Click();
    AddressBookView* addressBookView() const { return addressBookView_; }

    // Settings view and page picker (gateways/)
    void showSettings();
    void closeSettings();
    SettingsView* settingsView() const { return settingsView_; }
    // The page picker refilled from the page list.
    void fillPagePicker();
    void cborunChange();
    void SpeedButton7Click();
    // Empties the page field; a field that held text counts as changed.
    void emptyPageField();
    // Writes the settings at close; false keeps the window open. Without
    // interaction nothing asks or shows, and the close goes on.
    bool saveSettingsAtClose(bool interactionAllowed);
    // Reads the settings file into the controls; a load that stops early
    // applies what it got and throws.
    void loadSettings();
    // Writes what the close writes (see settingStates_). mayAsk false
    // answers the page list question No without showing it.
    void saveSettings(bool mayAsk);
    const SettingStates& settingStates() const { return settingStates_; }

    // Info view: uncovered by narrowing the editor view, and covered again.
    void showInfo();
    void closeInfo();

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildEditorView();
    void buildStatusBar();
    void connectEditorView();
    void setTabOrders();
    void setStayOnTop(bool onTop);
    // The frame's margins are those the window manager will draw, if known.
    void placeAtScreenCentre(const QMargins& frame);
    // The button that Enter or Esc presses, if any.
    QPushButton* dialogKeyButton(int key) const;
    // Connects a signal to a handler run inside the error box guard.
    template <typename Sender, typename Signal, typename Handler>
    void bind(Sender* sender, Signal signal, Handler handler)
    {
        gate_.bind(this, sender, signal, handler);
    }

    // Message files, copy, clear and split (editor/)
    // Save to the current file, or through the dialog when there is none;
    // false when the dialog was cancelled.
    bool saveCurrentText();
    // "Uložit zmeny?" when the text is modified; false stops the command.
    bool askToSaveChanges();
    // Counters and the buttons that need text, after the text was replaced
    // without a change event.
    void showTextState();

    SplitDialog* splitDialog_ = nullptr;
    // The settings as the controls show them, with their states.
    Settings currentSettings() const;
    void applySettings(const Settings& settings);

    // What the last loadSettings got of each setting and what the user
    // changed since. The close writes what was loaded or changed, and repairs
    // a limit that was no number; the page list the last load did not get is
    // written only if the user changed it and agrees. What the last load did
    // not reach and nobody changed keeps its stored bytes, so a load that
    // stopped early neither loses the stored settings nor the user's changes.
    SettingStates settingStates_;
    QString settingsPath_;
    // Closed when the window goes: its controls still signal meanwhile.
    HandlerGate gate_;
    AddressBookView* addressBookView_ = nullptr;
    InfoView* infoView_ = nullptr;
    SettingsView* settingsView_ = nullptr;
    ViewStack views_;
    bool activated_ = false;
    bool placed_ = false; // centred on the screen at the first show
};

extern TForm1* Form1;
