#pragma once
// Status bar of text panels side by side; the last one takes the room left.

#include <QLabel>
#include <QVector>
#include <QWidget>

class StatusBar : public QWidget {
    Q_OBJECT
public:
    explicit StatusBar(QWidget* parent = nullptr);

    QLabel* addPanel(int width, const QString& text);
    int panelCount() const { return int(panels_.size()); }
    QLabel* panel(int index) const { return panels_.at(index); }
    QString panelText(int index) const { return panels_.at(index)->text(); }
    void setPanelText(int index, const QString& text) { panels_.at(index)->setText(text); }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void placePanels();

    QVector<QLabel*> panels_;
    QVector<int> widths_;
};
