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

    // A notice that is heard, not seen: it takes no room of the fixed layout
    // and shows only while say() has it read. It belongs to owner and lives
    // beside it, except in a dialog over a window: there it lives in that
    // window, as Orca reads a notification within a dialog after the
    // dialog's title, every time.
    static NoticeLabel* heardOnly(QWidget* owner, const QString& name);
    // Has text read now. Coming into sight is what is read; it goes out of
    // sight again soon, so that a window shown anew does not repeat it.
    void say(const QString& text);
};
