#pragma once
// The editor view: the message's text area with its limit and counters, the
// message file commands, copy, clear and split, the recipient's name and
// number, and the page to send from. The buttons that lead to other views
// and to the window's own commands only ask for them.

#include "editor/sms_cost.h"
#include "gateways/setting_states.h"
#include "toolkit/file_dialog.h"
#include "toolkit/handler_gate.h"
#include "toolkit/panel.h"

#include <QList>
#include <QString>
#include <QStringList>

class ComboEdit;
class SettingsModel;
class QAction;
class Memo;
class NoticeLabel;
class QLineEdit;
class QMenu;
class SmsLine;
class SpellChecker;
class SpellHighlighter;
class SpeedButton;
class SpinEdit;
class SplitDialog;
class StatusBar;

class EditorView : public Panel {
    Q_OBJECT
public:
    // The counters show in the window's status bar. The text's cost as SMS
    // shows in the view's own SMS line, a child of the window in the status
    // bar's font, which the window places under the status bar. The view
    // shows the stay-on-top switch, the limit and the page field of the
    // settings, and writes the user's changes into them.
    EditorView(QWidget* window, StatusBar* counters, SettingsModel* settings,
               const HandlerGate& gate);

    // The controls that take the focus, in their order.
    QList<QWidget*> tabOrder() const;
    void focusText();

    // The page field shows the address the settings file holds, at the
    // window's first activation.
    void showSavedPageAddress();
    QWidget* smsLine() const;
    // What the text costs as SMS: the line's count while the switch is on,
    // else counted once now.
    sms::Cost smsCost() const;

    // Builds the split dialog, which nothing shows at start; once. The
    // window runs it after its first frame; a split runs it first.
    void completeDialogs();
    // The spell check follows its switch: on, the dictionary loads off the
    // window's thread and the misspelt words are underlined once it is ready.
    void setSpellChecking(bool on);
    // For the tests: whether the underlines are on, and what they cover as
    // document ranges (start, length).
    bool spellCheckReady() const;
    QList<std::pair<int, int>> misspeltRanges() const;
    // The user's own words: a plain UTF-8 list beside the settings.
    static QString wordListPath();

    // The pickers' entries, replaced; neither picker shows one afterwards.
    void setNames(const QStringList& names);
    // The page field's entries: the page list's addresses at this moment
    // (start-up, "OK" of the settings view), however the list changes later.
    void fillPagePicker();
    // The number of the name picked, unless the field shows it already.
    void showNumber(const QString& number);
    // What "Poslať cez telefón…" sends: the number field as typed and the text.
    QString number() const;
    QString text() const;

    QString fileName() const { return fileName_; }
    void setFileName(const QString& fileName) { fileName_ = fileName; }
    bool isModified() const { return modified_; }
    void setModified(bool modified) { modified_ = modified; }
    bool leftButtonDown() const { return leftButtonDown_; }

    // Open's work once a file is chosen: the text, the name, the caption.
    void openMessageFile(const QString& fileName);
    // Open with the file given in place of the dialog's: unsaved text is
    // asked about first, once the file is known to be one that can be read
    // (else throws Error "Súbor <path> sa nedá otvoriť: <reason>").
    void openGivenFile(const QString& fileName);
    // A file given whose name is no text in the system's encoding, shown as
    // its bytes show: refused as a file that cannot be opened is.
    void refuseUndecodableFile(const QString& shownName);
    // Writes the text to the file; the text is then unmodified.
    void saveText(const QString& fileName);
    // The save question of the close sequence; false keeps the window open.
    bool askToSaveAtClose();
    // A text sent before, back in the text area as a new message (asking
    // first about unsaved text): within the limit and the code page.
    void showSentText(const QString& text);
    // "Rozdeľ sms" and "Vymazať".
    void split();
    void clear();

signals:
    void captionChanged(const QString& caption);
    void stayOnTopClicked(bool onTop);
    void closeRequested();
    void settingsRequested();
    void infoRequested();
    void addressBookRequested();
    // A name picked from the address book's entries, by its place.
    void namePicked(int entry);
    // A pick reads the page's length from the page list: reading is true
    // before, false after the limit took it; a length that is no number
    // stops the pick with its error box between the two.
    void readingPageList(bool reading);
    // "Choď" with an address in the page field.
    void openPageRequested(const QString& address);
    // "Poslať cez telefón…" from the text area's context menu or its key.
    void sendViaPhoneRequested();
    void sentHistoryRequested();

private:
    void connectControls(const HandlerGate& gate);
    // A key for each button's function, as the buttons take no focus.
    void addButtonKeys();
    // The SMS line, following the switch as loaded or confirmed, shows and counts the text, and the
    // text area marks what forces Unicode, while the switch is on.
    void setSmsCounting(bool on);
    // The model's value shown in its control.
    void showSetting(Setting setting);
    // Spelling (editor/editor_spelling.cpp)
    void underlineMisspeltWords();
    void addSpellingActions(QMenu* menu, int position);
    void replaceWord(int start, int length, const QString& replacement);
    void showLimit();
    void updateCounters();
    void textChanged();
    void limitChanged();
    void pickName();
    void copyNumber();
    void pickPage();
    // The picked page's length as the limit.
    void applyPageLength(int page);
    // Empties the page field; a field that held text counts as changed.
    void emptyPageField();
    void copy();

    // Message files (editor/message_files.cpp)
    void newMessage();
    void openMessage();
    void save();
    void saveAs();
    // Save to the current file, or through the dialog when there is none;
    // false when the dialog was cancelled.
    bool saveCurrentText();
    // Through the dialog, filled with fileName; false when it was cancelled.
    bool saveTextAs(QString& fileName);
    // "Uložit zmeny?" when the text is modified; false stops the command.
    bool askToSaveChanges();
    // Counters and the buttons that need text, after the text was replaced
    // without a change event.
    void showTextState();

    SpeedButton* newButton_ = nullptr;
    SpeedButton* openButton_ = nullptr;
    SpeedButton* saveButton_ = nullptr;
    SpeedButton* saveAsButton_ = nullptr;
    SpeedButton* stayOnTopButton_ = nullptr;
    SpeedButton* copyNumberButton_ = nullptr;
    SpeedButton* copyButton_ = nullptr;
    SpeedButton* clearButton_ = nullptr;
    SpeedButton* splitButton_ = nullptr;
    SpeedButton* exitButton_ = nullptr;
    SpeedButton* settingsButton_ = nullptr;
    SpeedButton* infoButton_ = nullptr;
    ComboEdit* namePicker_ = nullptr;
    QLineEdit* numberEdit_ = nullptr;
    SpeedButton* addressBookButton_ = nullptr;
    Memo* text_ = nullptr;
    NoticeLabel* limitNotice_ = nullptr;
    SpinEdit* limitEdit_ = nullptr;
    ComboEdit* pagePicker_ = nullptr;
    SpeedButton* goButton_ = nullptr;
    StatusBar* counters_ = nullptr;
    SmsLine* smsLine_ = nullptr;
    SettingsModel* settings_ = nullptr;
    // For the handlers of the context menu's spelling actions, made as it opens.
    HandlerGate gate_;
    // "Bez diakritiky": in the text area's context menu and its shortcut,
    // and the SMS line's link.
    QAction* removeDiacriticsAction_ = nullptr;
    QAction* sendViaPhoneAction_ = nullptr;
    QAction* sentHistoryAction_ = nullptr;
    FileDialog openDialog_;
    FileDialog saveDialog_;
    SplitDialog* splitDialog_ = nullptr;
    SpellChecker* spellChecker_ = nullptr;
    SpellHighlighter* spellHighlighter_ = nullptr;

    bool modified_ = false;
    QString fileName_;
    bool leftButtonDown_ = false;
};
