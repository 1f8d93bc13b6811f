#pragma once
// The settings view: how the browser is started, and the page list with each
// page's message length. It shows the settings model and writes the user's
// changes into it; "OK" confirms the view, "Storno" has the model read the
// settings file again, and the view follows.

#include "gateways/setting_states.h"
#include "toolkit/file_dialog.h"
#include "toolkit/handler_gate.h"
#include "toolkit/panel.h"

#include <QList>
#include <QPersistentModelIndex>

class BitButton;
class ListView;
class PageDialog;
class QCheckBox;
class QLineEdit;
class SettingsModel;
class SpeedButton;

class SettingsView : public Panel {
    Q_OBJECT
public:
    SettingsView(QWidget* window, SettingsModel* settings, const HandlerGate& gate);

    // The controls that take the focus, in their order.
    QList<QWidget*> tabOrder() const;
    // The buttons that Enter and Esc press while the view is shown.
    QPushButton* defaultButton() const override;
    QPushButton* cancelButton() const override;

    // Opens the address in the chosen browser. Throws Error when nothing
    // could be started.
    void openInBrowser(const QString& address) const;

    // For the tests: the page added last, the row "Edituj" edits, and whether
    // the page dialog was last opened to edit.
    QPersistentModelIndex lastAddedPage() const { return lastAddedPage_; }
    int selectedPage() const { return selectedPage_; }
    bool isEditingPage() const { return editingPage_; }

signals:
    // Back to the editor view, after "OK" or "Storno".
    void closeRequested();

private:
    // A key for each button's function, as the buttons take no focus.
    void addButtonKeys();
    void connectSettings(const HandlerGate& gate);
    void showLoadedSettings();
    // The model's value shown in its control.
    void showSetting(Setting setting);
    void showDefaultBrowser();
    // The spell check's box clicked: on only where the dictionary is.
    void spellCheckClicked();
    void setDefaultBrowserClicked();
    void chooseBrowser();
    void selectPage();
    void addPage();
    void editPage();
    void deletePage();
    void cancel();

    QCheckBox* defaultBrowserBox_ = nullptr;
    QLineEdit* browserCommandEdit_ = nullptr;
    SpeedButton* browseButton_ = nullptr;
    ListView* pageList_ = nullptr;
    SpeedButton* addPageButton_ = nullptr;
    SpeedButton* editPageButton_ = nullptr;
    SpeedButton* deletePageButton_ = nullptr;
    BitButton* okButton_ = nullptr;
    BitButton* cancelButton_ = nullptr;
    QCheckBox* smsCountCheck_ = nullptr;
    QCheckBox* spellCheckBox_ = nullptr;
    FileDialog browserDialog_;
    PageDialog* pageDialog_ = nullptr;
    SettingsModel* settings_ = nullptr;

    bool editingPage_ = false;
    QPersistentModelIndex lastAddedPage_;
    int selectedPage_ = 0;
};
