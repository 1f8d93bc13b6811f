// The editor view's spell check: the dictionary loaded when the switch is on,
// the underlines, and the suggestions and "Pridať do slovníka" at the top of
// the text area's context menu.

#include "editor/editor_view.h"
#include "editor/spell_checker.h"
#include "editor/spell_highlighter.h"
#include "toolkit/codepage.h"
#include "toolkit/memo.h"
#include "toolkit/program_folder.h"

#include <QAction>
#include <QMenu>
#include <QTextCursor>

using namespace std::chrono_literals;

namespace {

// Beside the settings and the address book.
const QString kWordListName = QStringLiteral("slovnik.txt");
constexpr int kMaxSuggestions = 5;
// How long the menu waits for the suggestions.
constexpr auto kSuggestionWait = 200ms;

} // namespace

QString EditorView::wordListPath()
{
    return filesFolder() + kWordListName;
}

void EditorView::setSpellChecking(bool on)
{
    if (!on) {
        delete spellHighlighter_;
        spellHighlighter_ = nullptr;
        // The dictionary's memory goes with the check.
        delete spellChecker_;
        spellChecker_ = nullptr;
        return;
    }
    if (spellChecker_)
        return;
    spellChecker_ = new SpellChecker(wordListPath(), this);
    gate_.bind(this, spellChecker_, &SpellChecker::ready, [this] { underlineMisspeltWords(); });
    gate_.bind(this, spellChecker_, &SpellChecker::failed,
               [](const QString& reason) { qWarning("%s", qPrintable(reason)); });
    spellChecker_->load();
}

void EditorView::underlineMisspeltWords()
{
    spellHighlighter_ = new SpellHighlighter(text_->document(), spellChecker_,
                                             [this] { return text_->textCursor().position(); });
    connect(text_, &QPlainTextEdit::cursorPositionChanged, spellHighlighter_,
            &SpellHighlighter::cursorMoved);
}

bool EditorView::spellCheckReady() const
{
    return spellHighlighter_ != nullptr;
}

QList<std::pair<int, int>> EditorView::misspeltRanges() const
{
    return spellHighlighter_ ? spellHighlighter_->underlinedRanges() : QList<std::pair<int, int>>{};
}

void EditorView::addSpellingActions(QMenu* menu, int position)
{
    if (!spellHighlighter_)
        return;
    const std::optional<std::pair<int, int>> range = spellHighlighter_->misspeltWordAt(position);
    if (!range)
        return;
    const auto [start, length] = *range;
    QTextCursor selection(text_->document());
    selection.setPosition(start);
    selection.setPosition(start + length, QTextCursor::KeepAnchor);
    const QString word = selection.selectedText();

    QList<QAction*> actions;
    const std::optional<QStringList> suggestions =
        spellChecker_->suggestions(word, kMaxSuggestions, kSuggestionWait);
    if (!suggestions) {
        // Still being made: the menu does not wait for them.
        auto* late = new QAction(QStringLiteral("…"), menu);
        late->setObjectName(QStringLiteral("spellSuggestionsLateAction"));
        late->setEnabled(false);
        actions.append(late);
    } else {
        const qsizetype limit = text_->maxLength() > 0 ? text_->maxLength() : Memo::kCapacity;
        const qsizetype room = limit - text_->length();
        for (const QString& suggestion : *suggestions) {
            // Only what the code page holds and the limit takes.
            if (!codepage::canEncode(suggestion) || suggestion.size() - length > room)
                continue;
            auto* replace = new QAction(suggestion, menu);
            replace->setObjectName(QStringLiteral("spellSuggestionAction"));
            gate_.bind(this, replace, &QAction::triggered,
                       [this, start = start, length = length, suggestion] {
                           replaceWord(start, length, suggestion);
                       });
            actions.append(replace);
        }
    }
    auto* add = new QAction(QStringLiteral("Pridať do slovníka"), menu);
    add->setObjectName(QStringLiteral("addToDictionaryAction"));
    gate_.bind(this, add, &QAction::triggered, [this, word] {
        spellChecker_->addWord(word);
        spellHighlighter_->forgetWord(word);
    });
    actions.append(add);
    QAction* standard = menu->actions().value(0);
    menu->insertActions(standard, actions);
    menu->insertSeparator(standard);
}

void EditorView::replaceWord(int start, int length, const QString& replacement)
{
    QTextCursor word = text_->textCursor();
    word.setPosition(start);
    word.setPosition(start + length, QTextCursor::KeepAnchor);
    text_->setTextCursor(word);
    // One step to undo, cut to nothing where the limit has no room for it.
    text_->transformText([&](QStringView text, qsizetype room) {
        if (replacement.size() - text.size() > room)
            return QList<memotext::Replacement>{};
        return QList<memotext::Replacement>{{0, text.size(), replacement}};
    });
    QTextCursor after = text_->textCursor();
    after.setPosition(start + int(replacement.size()));
    text_->setTextCursor(after);
}
