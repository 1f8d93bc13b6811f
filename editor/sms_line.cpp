#include "sms_line.h"

#include "toolkit/memo.h"
#include "toolkit/memo_text.h"
#include "toolkit/notice_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QTextBlock>
#include <QTextDocument>

SmsLine::SmsLine(QWidget* parent)
    : QWidget(parent)
{
    info_ = new NoticeLabel(this);
    info_->setObjectName(QStringLiteral("smsInfoLabel"));
    info_->setTextFormat(Qt::PlainText);
    info_->setIndent(2);
    // Its text comes when it is first shown: laying out a rich text loads the
    // font, which the start would otherwise do before the window shows.
    removeDiacriticsLink_ = new QLabel(this);
    removeDiacriticsLink_->setObjectName(QStringLiteral("removeDiacriticsLink"));
    removeDiacriticsLink_->setTextFormat(Qt::RichText);
    // Taken by the mouse only: the link is no stop of the tab chain.
    removeDiacriticsLink_->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    removeDiacriticsLink_->setVisible(false);
    connect(removeDiacriticsLink_, &QLabel::linkActivated, this,
            &SmsLine::removeDiacriticsRequested);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 2, 2, 2);
    layout->setSpacing(6);
    layout->addWidget(info_);
    layout->addWidget(removeDiacriticsLink_);
    layout->addStretch();
}

void SmsLine::follow(const QTextDocument* document, const HandlerGate& gate)
{
    document_ = document;
    gate.bind(this, document, &QTextDocument::contentsChange,
              [this](int position, int removed, int added) {
                  documentChanged(position, removed, added);
              });
}

void SmsLine::setCounting(bool on)
{
    counting_ = on;
    if (!on || !document_)
        return;
    const QString text = memotext::fromDocument(document_->toRawText());
    tally_.reset(text);
    plainTally_.reset(sms::withoutDiacritics(text, Memo::kCapacity));
    blockCount_ = document_->blockCount();
    showCost();
}

void SmsLine::documentChanged(int position, int /*removed*/, int added)
{
    if (!counting_)
        return;
    // The blocks from the one the change begins in to the one it ends in
    // now stand where the old ones stood; the change of the block count says
    // how many old ones they replace.
    const QTextBlock firstBlock = document_->findBlock(position);
    QTextBlock lastBlock = document_->findBlock(position + added);
    if (!lastBlock.isValid())
        lastBlock = document_->lastBlock();
    const int first = firstBlock.blockNumber();
    const int count = lastBlock.blockNumber() - first + 1;
    const int removedLines = count + (blockCount_ - document_->blockCount());
    blockCount_ = document_->blockCount();

    QList<QString> texts;
    texts.reserve(count);
    for (QTextBlock block = firstBlock;; block = block.next()) {
        texts.append(memotext::fromDocument(block.text()));
        if (block == lastBlock)
            break;
    }
    const QList<QStringView> lines(texts.cbegin(), texts.cend());
    tally_.replaceLines(first, removedLines, lines);
    // Line by line, as much as the text area can hold: near the limit the
    // removal may keep a character whose plain form is longer ("…").
    for (QString& text : texts)
        text = sms::withoutDiacritics(text, Memo::kCapacity);
    const QList<QStringView> plainLines(texts.cbegin(), texts.cend());
    plainTally_.replaceLines(first, removedLines, plainLines);
    showCost();
}

void SmsLine::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (counting_)
        showCost();
}

bool SmsLine::fitsBesideLink(QStringView line) const
{
    const QMargins margins = layout()->contentsMargins();
    int room = width() - margins.left() - margins.right();
    if (removeDiacriticsLink_->isVisibleTo(this))
        room -= layout()->spacing() + removeDiacriticsLink_->sizeHint().width();
    // As the label measures its text for its size.
    const QRect text =
        info_->fontMetrics().boundingRect(QRect(0, 0, 4000, 200), Qt::AlignLeft, line.toString());
    return text.width() + info_->indent() <= room;
}

void SmsLine::showCost()
{
    const sms::Cost cost = tally_.cost();
    const bool unicode = cost.encoding == sms::Encoding::Unicode;
    if (unicode && removeDiacriticsLink_->text().isEmpty())
        removeDiacriticsLink_->setText(QStringLiteral("<a href=\"#\">Bez diakritiky</a>"));
    removeDiacriticsLink_->setVisible(unicode);
    const std::optional<sms::Cost> saving =
        cost.encoding == sms::Encoding::Unicode
            ? sms::savingWithoutDiacritics(cost, plainTally_.cost())
            : std::nullopt;
    info_->setText(sms::costLine(
        cost, [this](QStringView line) { return fitsBesideLink(line); }, saving));
    // Read out when the text costs another number of SMS or changes its
    // encoding, not at every character typed.
    const bool newMeaning = cost.parts != announced_.parts || cost.encoding != announced_.encoding;
    announced_ = cost;
    if (newMeaning)
        info_->announce();
}
