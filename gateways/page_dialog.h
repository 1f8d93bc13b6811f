#pragma once
// The page dialog: shows a page of the page list, or an empty one to add, and
// hands back the page as the user confirmed it; the settings view does the
// adding and editing.

#include "gateways/settings.h"

#include <QDialog>

#include <optional>

class BitButton;
class QLineEdit;
class SpinEdit;

class PageDialog : public QDialog {
    Q_OBJECT
public:
    explicit PageDialog(QWidget* parent = nullptr);

    // Shows the page; its length, as text, is converted once the dialog is
    // up, so a length that is no number shows the error box over the open
    // dialog, whose length field keeps what it showed last. The page as
    // confirmed with OK, none after "Storno".
    std::optional<Page> choosePage(const Page& shown);

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Runs each time the dialog is shown.
    void showPage();

    QLineEdit* addressEdit_ = nullptr;
    SpinEdit* lengthEdit_ = nullptr;
    BitButton* okButton_ = nullptr;
    BitButton* cancelButton_ = nullptr;
    Page shown_;
};
