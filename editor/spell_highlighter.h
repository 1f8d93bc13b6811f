#pragma once
// The red wavy underline under misspelt words of the text area. Each block
// keeps the ranges it found; an edit inside one block checks again only the
// words around it and moves the ranges after it, so a keystroke in a line of
// 10,000 characters costs what one in a short line does. The word at the
// cursor is not underlined until the cursor leaves it.

#include "editor/spelling_words.h"

#include <QSyntaxHighlighter>
#include <QTextBlock>
#include <QTextCharFormat>

#include <functional>
#include <optional>

class SpellChecker;

class SpellHighlighter : public QSyntaxHighlighter {
    Q_OBJECT
public:
    // cursorPosition gives the text area's cursor in the document.
    SpellHighlighter(QTextDocument* document, SpellChecker* checker,
                     std::function<int()> cursorPosition);
    // Takes the underlines and what the blocks kept with it.
    ~SpellHighlighter() override;

    // The misspelt word that holds or touches the document position, as a
    // document range (start, length).
    std::optional<std::pair<int, int>> misspeltWordAt(int position) const;
    // The document ranges underlined now, for the tests.
    QList<std::pair<int, int>> underlinedRanges() const;

    // The cursor moved: the word it left is underlined, the one it entered
    // is not.
    void cursorMoved();
    // A word became correct: its underlines go.
    void forgetWord(const QString& word);

protected:
    void highlightBlock(const QString& text) override;

private:
    void noteChange(int position, int removed, int added);
    // Checks again the words of [from, to); false when the dictionary was
    // busy, so the block stays to be checked.
    bool check(const QString& text, QList<spelling::Word>& misspelt, int from, int to);
    // The misspelt word that holds or touches the position, with its block.
    std::optional<std::pair<QTextBlock, spelling::Word>> misspeltAt(int position) const;
    // The range hidden at the cursor, if any, with its block's number.
    std::optional<std::pair<int, spelling::Word>> hiddenAtCursor() const;

    SpellChecker* checker_ = nullptr;
    std::function<int()> cursorPosition_;
    QTextCharFormat misspeltFormat_;
    int blockCount_ = 0;
    // The block and range left without its underline at the last highlight.
    std::optional<std::pair<int, spelling::Word>> hidden_;
    bool retryWhenAvailable_ = false;
};
