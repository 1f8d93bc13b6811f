#pragma once
// The split dialog: shows the message's length and asks for the length of the
// pieces to cut it into; the editor view does the cutting.

#include <QDialog>

#include <optional>

class BitButton;
class QLabel;
class SpinEdit;

class SplitDialog : public QDialog {
    Q_OBJECT
public:
    explicit SplitDialog(QWidget* parent = nullptr);

    // Shows the dialog for a message of that length. The piece length chosen
    // with "Rozdel", none when the dialog was closed otherwise.
    std::optional<int> choosePieceLength(qsizetype messageLength);

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Runs once each time the dialog is shown.
    void showMessageLength();

    QLabel* messageLengthLabel_ = nullptr;
    SpinEdit* pieceLengthEdit_ = nullptr;
    BitButton* splitButton_ = nullptr;
    BitButton* closeButton_ = nullptr;
    qsizetype messageLength_ = 0;
    std::optional<int> chosen_;
};
