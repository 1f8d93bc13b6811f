/*
 * Keeps the misspelt words of each block in the block's user data and draws them as red
 * underlines. An edit passes through noteChange first, which moves the stored ranges and marks
 * what to check again; the base class then calls highlightBlock, which asks the checker about that
 * part and sets the formats. While the checker is busy a block stays marked, and its available
 * signal starts another pass. Cursor moves and forgotten words redraw blocks from the stored
 * ranges.
 */
#include "spell_highlighter.h"

#include "editor/spell_checker.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <climits>

namespace {

using spelling::Word;

// What a block found, and what of it an edit left to check again.
struct BlockSpelling : QTextBlockUserData {
    QList<Word> misspelt;
    // False until the block's whole text has been checked; highlightBlock looks at the dirty range
    // only while this is true.
    bool checked = false;
    // The range to check again, in the block's present text; empty when
    // dirtyFrom > dirtyTo.
    int dirtyFrom = INT_MAX;
    int dirtyTo = INT_MIN;

    // A pure deletion leaves an empty range, say 5 to 5, which still counts as dirty, hence <= and
    // the crossed limits for clean.
    bool isDirty() const { return dirtyFrom <= dirtyTo; }
    void clean()
    {
        dirtyFrom = INT_MAX;
        dirtyTo = INT_MIN;
    }
};

// Null for a block not highlighted yet. The cast is unchecked, so nothing but BlockSpelling may be
// stored as user data in this document.
BlockSpelling* spellingOf(const QTextBlock& block)
{
    return static_cast<BlockSpelling*>(block.userData());
}

} // namespace

// The cast picks the base constructor that only takes a parent. The one for a document would
// connect the base's own handler at once, ahead of noteChange, and slots run in the order they
// were connected.
SpellHighlighter::SpellHighlighter(QTextDocument* document, SpellChecker* checker,
                                   std::function<int()> cursorPosition)
    : QSyntaxHighlighter(static_cast<QObject*>(document))
    , checker_(checker)
    , cursorPosition_(std::move(cursorPosition))
{
    misspeltFormat_.setUnderlineStyle(QTextCharFormat::SpellCheckUnderline);
    misspeltFormat_.setUnderlineColor(Qt::red);
    blockCount_ = document->blockCount();
    // Before the highlighter's own handling of the change, which then
    // highlights the blocks with the ranges already moved.
    connect(document, &QTextDocument::contentsChange, this, &SpellHighlighter::noteChange);
    connect(checker_, &SpellChecker::available, this, [this] {
        if (!retryWhenAvailable_)
            return;
        // Cleared before the pass, since highlightBlock sets it again if the dictionary is busy
        // once more.
        retryWhenAvailable_ = false;
        rehighlight();
    });
    setDocument(document);
}

SpellHighlighter::~SpellHighlighter()
{
    // A later highlighter must not take these ranges for checked ones.
    if (QTextDocument* doc = document()) {
        for (QTextBlock block = doc->begin(); block.isValid(); block = block.next())
            block.setUserData(nullptr);
    }
}

void SpellHighlighter::noteChange(int position, int removed, int added)
{
    const QTextDocument* doc = document();
    const QTextBlock first = doc->findBlock(position);
    QTextBlock last = doc->findBlock(position + added);
    if (!last.isValid())
        last = doc->lastBlock();
    // An unchanged count alone does not prove an edit inside one line, so the first and last block
    // must be the same too.
    const bool sameBlocks = doc->blockCount() == blockCount_;
    blockCount_ = doc->blockCount();
    if (sameBlocks && first == last) {
        BlockSpelling* spelling = spellingOf(first);
        if (!spelling)
            return;
        if (spelling->isDirty()) {
            // Not checked since an earlier edit: rare, checked whole.
            spelling->checked = false;
            return;
        }
        // Offsets within the block. With "x" typed at 2 in "ahoj svte", the word at 5 moves to 6,
        // and the dirty range becomes 2 to 3.
        const int at = position - first.position();
        const int shift = added - removed;
        QList<Word> kept;
        kept.reserve(spelling->misspelt.size());
        for (Word word : std::as_const(spelling->misspelt)) {
            if (word.start >= at + removed) {
                word.start += shift;
                kept.append(word);
            } else if (word.end() <= at) {
                kept.append(word);
            }
            // A word the edit cut into goes; the check finds it again.
        }
        spelling->misspelt = kept;
        spelling->dirtyFrom = at;
        spelling->dirtyTo = at + added;
        return;
    }
    // Lines joined or split: those blocks are checked whole.
    for (QTextBlock block = first; block.isValid(); block = block.next()) {
        if (BlockSpelling* spelling = spellingOf(block))
            spelling->checked = false;
        if (block == last)
            break;
    }
}

// Replaces the ranges inside the checked span and keeps those around it, so the list stays sorted
// by start. On a busy dictionary it returns before touching misspelt, and the caller keeps the
// block marked.
bool SpellHighlighter::check(const QString& text, QList<Word>& misspelt, int from, int to)
{
    const auto [start, end] = spelling::checkedSpan(text, from, to);
    QList<Word> found;
    for (const Word& word : spelling::checkedWords(text, from, to)) {
        const std::optional<bool> correct = checker_->isCorrect(text.mid(word.start, word.length));
        if (!correct)
            return false;
        if (!*correct)
            found.append(word);
    }
    QList<Word> merged;
    merged.reserve(misspelt.size() + found.size());
    auto next = misspelt.cbegin();
    for (; next != misspelt.cend() && next->end() <= start; ++next)
        merged.append(*next);
    merged.append(found);
    for (; next != misspelt.cend(); ++next) {
        if (next->start >= end)
            merged.append(*next);
    }
    misspelt = merged;
    return true;
}

void SpellHighlighter::highlightBlock(const QString& text)
{
    auto* spelling = static_cast<BlockSpelling*>(currentBlockUserData());
    if (!spelling) {
        spelling = new BlockSpelling;
        setCurrentBlockUserData(spelling);
    }
    bool done = true;
    if (!spelling->checked) {
        // The old ranges may belong to other text. If the dictionary is busy, the block shows no
        // underline until the next pass.
        spelling->misspelt.clear();
        done = check(text, spelling->misspelt, 0, int(text.size()));
        spelling->checked = done;
        if (done)
            spelling->clean();
    } else if (spelling->isDirty()) {
        done = check(text, spelling->misspelt, spelling->dirtyFrom, spelling->dirtyTo);
        if (done)
            spelling->clean();
    }
    if (!done)
        retryWhenAvailable_ = true;

    const QTextBlock block = currentBlock();
    const int cursor = cursorPosition_() - block.position();
    // A block's length counts its separator, so a cursor behind the last character still belongs
    // here: "ahoj" has length 5 and the cursor may be at 4.
    const bool holdsCursor = cursor >= 0 && cursor < block.length();
    if (hidden_ && hidden_->first == block.blockNumber())
        hidden_.reset();
    for (const Word& word : std::as_const(spelling->misspelt)) {
        // Both ends count as touching: a word at 5 of length 4 stays plain for cursors 5 to 9.
        // Words have at least one other character between them, so one cursor touches one word at
        // most.
        if (holdsCursor && word.start <= cursor && cursor <= word.end()) {
            hidden_ = {block.blockNumber(), word};
            continue;
        }
        setFormat(word.start, word.length, misspeltFormat_);
    }
}

std::optional<std::pair<QTextBlock, Word>> SpellHighlighter::misspeltAt(int position) const
{
    const QTextBlock block = document()->findBlock(position);
    const BlockSpelling* spelling = spellingOf(block);
    if (!spelling)
        return std::nullopt;
    const int at = position - block.position();
    for (const Word& word : spelling->misspelt) {
        if (word.start <= at && at <= word.end())
            return std::pair{block, word};
    }
    return std::nullopt;
}

std::optional<std::pair<int, Word>> SpellHighlighter::hiddenAtCursor() const
{
    const auto found = misspeltAt(cursorPosition_());
    if (!found)
        return std::nullopt;
    return std::pair{found->first.blockNumber(), found->second};
}

void SpellHighlighter::cursorMoved()
{
    const std::optional<std::pair<int, Word>> now = hiddenAtCursor();
    if (now == hidden_)
        return;
    // A copy, because rehighlightBlock runs highlightBlock, which changes hidden_. The cursor
    // callback must already give the new position here, as highlightBlock reads it too.
    const std::optional<std::pair<int, Word>> before = hidden_;
    if (before) {
        const QTextBlock block = document()->findBlockByNumber(before->first);
        if (block.isValid())
            rehighlightBlock(block);
    }
    // When both words share a block, the pass above has already redrawn it.
    if (now && (!before || before->first != now->first))
        rehighlightBlock(document()->findBlockByNumber(now->first));
    hidden_ = now;
}

std::optional<std::pair<int, int>> SpellHighlighter::misspeltWordAt(int position) const
{
    const auto found = misspeltAt(position);
    if (!found)
        return std::nullopt;
    return std::pair{found->first.position() + found->second.start, found->second.length};
}

// Reads the formats really set in the layouts, not the stored ranges, so the word hidden at the
// cursor is not among them.
QList<std::pair<int, int>> SpellHighlighter::underlinedRanges() const
{
    QList<std::pair<int, int>> ranges;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        for (const QTextLayout::FormatRange& range : block.layout()->formats()) {
            if (range.format.underlineStyle() == QTextCharFormat::SpellCheckUnderline)
                ranges.append({block.position() + range.start, range.length});
        }
    }
    return ranges;
}

void SpellHighlighter::forgetWord(const QString& word)
{
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        BlockSpelling* spelling = spellingOf(block);
        if (!spelling)
            continue;
        const QString text = block.text();
        const qsizetype before = spelling->misspelt.size();
        // Works on the stored ranges without asking the dictionary. The comparison is exact, so
        // the same word in another case keeps its underline.
        spelling->misspelt.removeIf([&](const Word& range) {
            return QStringView(text).mid(range.start, range.length) == word;
        });
        if (spelling->misspelt.size() != before)
            rehighlightBlock(block);
    }
}
