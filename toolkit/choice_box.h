#pragma once
// A drop-down list to choose one of its entries from, whose choice screen
// readers read as its value: Orca reads a Qt combo box's value only from a
// text it shows, which Qt's own interface has none of, so "Telefón:" never
// said which phone was chosen.

#include <QComboBox>

class NoticeLabel;

class ChoiceBox : public QComboBox {
    Q_OBJECT
public:
    explicit ChoiceBox(QWidget* parent = nullptr);

protected:
    // Orca hears no new choice of a closed box (Down, Up): it is told as a
    // notice, once; a choice in the open list is heard as the list is walked.
    void keyPressEvent(QKeyEvent* event) override;

private:
    NoticeLabel* choiceNotice_ = nullptr;
};
