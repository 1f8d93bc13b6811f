#pragma once
// The main window: composes the four views in one place and switches between
// them, and keeps what is the window's own: the caption, stay-on-top, the
// close sequence, the dialog keys and the tab chain, the start-up order, and
// the settings file with what the last load got of it.

#include "editor/sms_cost.h"
#include "gateways/setting_states.h"
#include "phonebook/address_book_format.h"
#include "toolkit/handler_gate.h"
#include "toolkit/view_stack.h"

#include <QString>
#include <QWidget>

#include <initializer_list>
#include <utility>

class AddressBookModel;
class AddressBookView;
class EditorView;
class InfoView;
class QPushButton;
class SendDialog;
class SendHistory;
class SettingsModel;
class SettingsView;
class StatusBar;

class MainWindow : public QWidget {
    Q_OBJECT
    // A window to screen readers (toolkit/accessibility).
    Q_CLASSINFO("zelvikAccessibleWindow", "true")
public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    EditorView* editorView() const { return editorView_; }
    AddressBookView* addressBookView() const { return addressBookView_; }
    AddressBookModel* addressBook() const { return addressBook_; }
    SettingsView* settingsView() const { return settingsView_; }
    SettingsModel* settings() const { return settings_; }

    // Views: each has a visible flag; see ViewStack.
    bool viewFlag(const QWidget* view) const { return views_.flag(view); }
    void setViewFlag(QWidget* view, bool flag);
    // The flags of one switch, set together and shown in one go; the focus
    // goes to entry when given (see ViewStack::apply).
    void switchViews(std::initializer_list<std::pair<QWidget*, bool>> flags,
                     QWidget* entry = nullptr);
    QWidget* seenView() const { return views_.seenView(); }
    // The message's view in front: the info view leaves it flagged as a
    // narrow strip beside itself.
    bool showsMessageView() const;

    bool isStayOnTop() const;
    // Builds the views that nothing shows at start, once: the address book,
    // info and settings views with the page dialog. The start runs it after the first
    // frame; whatever needs them earlier runs it first. Once done, every
    // control exists.
    void completeViews();
    // The close sequence as the session's end runs it; false refuses the end.
    // When the session allows no interaction, nothing asks or shows: the text
    // and the address book stay unsaved, as after "No", the settings are
    // saved as far as they can be, and the end is never refused. The
    // application's quit that follows an end closes the window without
    // asking or writing again.
    bool sessionEnding(bool interactionAllowed = true);

    // Writes what the close writes (see SettingStates). mayAsk false
    // answers the page list question No without showing it.
    void saveSettings(bool mayAsk);

    // The pickers refilled from the address book and from the page list.
    void fillNamePicker();
    void fillPagePicker();

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // Watches the application for the quit that follows a session's end.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void connectViews();
    void setTabOrders();
    // The files' places, the address book, the settings and the pickers.
    void start();
    // Numbers without a country code take the region the settings file
    // names; an invalid one is told once, and Slovakia stands.
    void applyNumberRegion();
    // The page field shows the stored address at the first activation.
    void firstActivation();
    void setStayOnTop(bool onTop);
    // The frame's margins are those the window manager will draw, if known.
    void placeAtScreenCentre(const QMargins& frame);
    // The questions of the close sequence and the settings' save; false
    // keeps the window open.
    bool closeQuery();
    // Writes the settings at close; false keeps the window open. Without
    // interaction nothing asks or shows, and the close goes on.
    bool saveSettingsAtClose(bool interactionAllowed);
    // The button that Enter or Esc presses, if any.
    QPushButton* dialogKeyButton(int key) const;
    // Connects a signal to a handler run inside the error box guard.
    template <typename Sender, typename Signal, typename Handler>
    void bind(Sender* sender, Signal signal, Handler handler)
    {
        gate_.bind(this, sender, signal, handler);
    }

    void showAddressBook();
    void closeAddressBook();
    void showSettings();
    void closeSettings();
    // The info view is uncovered by narrowing the editor view, and covered
    // again by widening it.
    void showInfo();
    void closeInfo();
    // "ZELvik " and the message file's name, as the views leave it.
    void showEditorCaption();
    // The window one line taller for the SMS line under the status bar while
    // the switch is on; off, the window is as laid out.
    void makeRoomForSmsLine(bool on);
    // The send dialog with the editor's number and text, the phone used
    // last offered first; a phone that took a message is remembered at once.
    // To the number in the editor, or to these recipients.
    void sendViaPhone(const QList<addressbook::Entry>& recipients = {});
    // The send dialog with a text sent before, to those it did not reach.
    void sendAgain(const QString& text, const QList<addressbook::Entry>& recipients);
    void openSendDialog(const QString& number, const QString& text, const sms::Cost& cost,
                        const QList<addressbook::Entry>& recipients);
    // "Odoslané…": the history of sends, and what the user chose there.
    void showSentHistory();
    void keepHistory(bool on);
    void tellHistoryFailure(const QString& sentence);

    // Closed when the window goes: its controls still signal meanwhile.
    HandlerGate gate_;
    // Made before the views, which show it.
    SettingsModel* settings_ = nullptr;
    // Read at start; its view is built with the others after the first frame.
    AddressBookModel* addressBook_ = nullptr;
    InfoView* infoView_ = nullptr;
    SettingsView* settingsView_ = nullptr;
    AddressBookView* addressBookView_ = nullptr;
    EditorView* editorView_ = nullptr;
    StatusBar* statusBar_ = nullptr;
    // Made when first asked for: most users never send through a phone.
    SendDialog* sendDialog_ = nullptr;
    // Opened when first needed: the send dialog, the history view.
    SendHistory* history_ = nullptr;
    ViewStack views_;
    // The quit after a session's end came: the close asks and writes nothing.
    bool sessionEnded_ = false;
    bool activated_ = false;
    bool placed_ = false; // centred on the screen at the first show
};
