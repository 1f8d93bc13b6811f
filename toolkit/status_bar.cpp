/*
 * Lays out framed labels from left to right by their stored widths, again after each added panel
 * and each resize.
 */
#include "status_bar.h"

StatusBar::StatusBar(QWidget* parent)
    : QWidget(parent)
{}

QLabel* StatusBar::addPanel(int width, const QString& text)
{
    auto* label = new QLabel(text, this);
    label->setObjectName(QStringLiteral("StatusPanel%1").arg(panels_.size()));
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setIndent(2);
    label->setTextFormat(Qt::PlainText);
    panels_.append(label);
    widths_.append(width);
    // The panel that was last until now falls back to its own stored width.
    placePanels();
    return label;
}

void StatusBar::resizeEvent(QResizeEvent*)
{
    placePanels();
}

void StatusBar::placePanels()
{
    int left = 0;
    for (int i = 0; i < panels_.size(); ++i) {
        const bool last = i == panels_.size() - 1;
        // Widths 100 and 50 in a bar of 400 give 100 and 300.
        const int width = last ? qMax(0, this->width() - left) : widths_[i];
        panels_[i]->setGeometry(left, 2, width - 2, height() - 2);
        left += width;
    }
}
