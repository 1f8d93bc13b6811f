#pragma once
// The settings view: how the browser is started, and the page list with each
// page's message length. "OK" confirms the view, "Storno" reads the settings
// file again.

#include "gateways/setting_states.h"
#include "gateways/settings.h"
#include "toolkit/file_dialog.h"
#include "toolkit/handler_gate.h"
#include "toolkit/panel.h"

#include <QList>
#include <QStringList>

#include <functional>
#include <optional>

class BitButton;
class ListView;
class PageDialog;
class QCheckBox;
class QLineEdit;
class QTreeWidgetItem;
class SpeedButton;

class SettingsView : public Panel {
    Q_OBJECT
public:
    SettingsView(QWidget* window, const HandlerGate& gate);

    // The controls that take the focus, in their order.
    QList<QWidget*> tabOrder() const;
    // What "Storno" runs to read the settings again, after emptying the page
    // list; an error it throws shows in the error box before the view closes.
    void setReload(std::function<void()> reload) { reload_ = std::move(reload); }

    bool usesDefaultBrowser() const;
    void setDefaultBrowser(bool useDefault);
    QString browserCommand() const;
    void setBrowserCommand(const QString& command);
    // The switch of the SMS line; set in code it asks for no confirmation.
    bool isSmsCounting() const;
    void setSmsCounting(bool on);
    QList<Page> pages() const;
    // Appended after the rows there are; the last one counts as added last.
    void appendPages(const QList<Page>& pages);
    QStringList pageAddresses() const;
    // The length of the page at that place in the list, if there is one.
    std::optional<QString> pageLength(int index) const;

    // Opens the address in the chosen browser. Throws Error when nothing
    // could be started.
    void openInBrowser(const QString& address) const;

    // For the tests: the page added last, the row "Edituj" edits, and whether
    // the page dialog was last opened to edit.
    QTreeWidgetItem* lastAddedPage() const { return lastAddedPage_; }
    int selectedPage() const { return selectedPage_; }
    bool isEditingPage() const { return editingPage_; }

signals:
    // A change by the user, or by a command the user ran.
    void settingChanged(Setting setting);
    // "OK": the page list is confirmed.
    void confirmed();
    // Back to the editor view, after "OK" or "Storno".
    void closeRequested();

private:
    // A key for each button's function, as the buttons take no focus.
    void addButtonKeys();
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
    FileDialog browserDialog_;
    PageDialog* pageDialog_ = nullptr;
    std::function<void()> reload_;

    bool editingPage_ = false;
    QTreeWidgetItem* lastAddedPage_ = nullptr;
    int selectedPage_ = 0;
};
