#pragma once
// The SMS line under the status bar: what the text costs as SMS, kept up to
// date from the text area's document change by change, and a link that
// removes the diacritics while the text goes as Unicode.

#include "editor/sms_cost.h"
#include "toolkit/handler_gate.h"

#include <QWidget>

class NoticeLabel;
class QLabel;
class QTextDocument;

class SmsLine : public QWidget {
    Q_OBJECT
public:
    explicit SmsLine(QWidget* parent);

    // The document whose text is counted.
    void follow(const QTextDocument* document, const HandlerGate& gate);
    // Off, the document's changes cost nothing; on, the whole text is
    // counted afresh and every change after it line by line.
    void setCounting(bool on);
    bool isCounting() const { return counting_; }
    sms::Cost cost() const { return tally_.cost(); }

signals:
    // The link "Bez diakritiky".
    void removeDiacriticsRequested();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void documentChanged(int position, int removed, int added);
    void showCost();
    // Whether the cost line fits beside the link, as the label shows it.
    bool fitsBesideLink(QStringView line) const;

    const QTextDocument* document_ = nullptr;
    sms::Tally tally_;
    // The same text with its diacritics removed line by line, for what the
    // removal would save.
    sms::Tally plainTally_;
    int blockCount_ = 1;
    bool counting_ = false;
    NoticeLabel* info_ = nullptr;
    // The cost screen readers were last told of.
    sms::Cost announced_;
    QLabel* removeDiacriticsLink_ = nullptr;
};
