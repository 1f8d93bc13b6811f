#pragma once
// A label whose text screen readers hear when it means something new: it is
// exposed as a notification, and announce() tells them to read it. Call it
// only when the meaning changes, not at every new figure.

#include <QLabel>

class NoticeLabel : public QLabel {
    Q_OBJECT
public:
    explicit NoticeLabel(QWidget* parent = nullptr);

    // Screen readers read the present text once, without taking the focus.
    void announce();
};
