#pragma once
// Windows here are laid out in fixed pixels, as at 96 dots per inch.

#include <QLabel>
#include <QWidget>

// A dialog's frame: a title and a close button, nothing to minimise or
// maximise.
inline constexpr Qt::WindowFlags kDialogWindowFlags =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
    Qt::WindowCloseButtonHint;

template <typename Widget>
Widget* placed(Widget* widget, const char* name, int left, int top, int width, int height)
{
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(left, top, width, height);
    return widget;
}

// A label that sizes itself to its text unless it is of fixed size.
inline QLabel* placedLabel(QWidget* parent, const char* name, const QString& text, int left,
                           int top, int width, int height, bool fixedSize = false)
{
    auto* label = placed(new QLabel(text, parent), name, left, top, width, height);
    label->setTextFormat(Qt::PlainText);
    if (!fixedSize)
        label->resize(label->sizeHint().width(), height);
    return label;
}
