#include "memo.h"

#include "codepage.h"
#include "error.h"
#include "memo_text.h"

#include <QAccessible>
#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>

#include <memory>

Memo::Memo(QWidget* parent)
    : QPlainTextEdit(parent)
{
    setTabChangesFocus(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (!quiet_)
            emit changed();
    });
    connect(this, &QPlainTextEdit::selectionChanged, this, &Memo::noteSelection);
    connect(this, &QPlainTextEdit::cursorPositionChanged, this, &Memo::noteSelection);
    connect(this, &QPlainTextEdit::textChanged, this, &Memo::noteSelection);
    connect(this, &QPlainTextEdit::textChanged, this, [this] { refusingAtLimit_ = false; });
}

void Memo::noteSelection()
{
    const qsizetype length = selLength();
    if (length == lastSelLength_)
        return;
    lastSelLength_ = length;
    emit selectionLengthChanged();
}

QString Memo::text() const
{
    QString raw = document()->toRawText();
    return memotext::fromDocument(raw);
}

qsizetype Memo::length() const
{
    // Each block break stands for CR LF, one character more than the document
    // counts for it; both counts are kept by the document, so this costs
    // nothing however long the text is.
    const QTextDocument* doc = document();
    return qsizetype(doc->characterCount() - 1) + (doc->blockCount() - 1);
}

void Memo::loadText(const QString& text)
{
    const QString normalized = memotext::withCrLfBreaks(text);
    if (normalized.size() > kCapacity)
        throw Error(QStringLiteral("Text exceeds memo capacity"));
    // The lengths differ far more often than the texts are equal, and the
    // length costs nothing where the whole text costs a copy.
    if (normalized.size() == length() && normalized == this->text())
        return;
    quiet_ = true;
    replaceWhole(normalized);
    quiet_ = false;
    emit changed();
}

void Memo::replaceWhole(const QString& crLfText)
{
    // What setPlainText does, without its second pass over the whole text to
    // set a character format the text has anyway. The text has no lone CR or
    // LF, and the cursor takes each CR LF as one block break, so it goes in
    // as it is, without a converted copy. Loading is no step to undo.
    QTextDocument* doc = document();
    const bool undo = doc->isUndoRedoEnabled();
    doc->setUndoRedoEnabled(false);
    {
        QTextCursor cursor(doc);
        cursor.beginEditBlock();
        cursor.select(QTextCursor::Document);
        cursor.insertText(crLfText);
        cursor.endEditBlock();
    }
    doc->setUndoRedoEnabled(undo);
    doc->setModified(false);
    setTextCursor(QTextCursor(doc));
    ensureCursorVisible();
}

void Memo::appendLine(const QString& line)
{
    const QTextDocument* doc = document();
    const bool endsWithBreak = doc->blockCount() > 1 && doc->lastBlock().length() == 1;
    const QString lineBreak = QStringLiteral("\r\n");
    QString insertion = isEmpty() || endsWithBreak ? line + lineBreak : lineBreak + line;
    const qsizetype limit = maxLength_ > 0 ? maxLength_ : kCapacity;
    insertion.truncate(memotext::fittingLength(insertion, qMax<qsizetype>(0, limit - length())));

    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    quiet_ = true;
    cursor.insertText(memotext::toDocument(insertion));
    quiet_ = false;
    emit changed();
}

void Memo::clearText()
{
    quiet_ = true;
    clear();
    quiet_ = false;
}

qsizetype Memo::offsetOf(int position) const
{
    return position + document()->findBlock(position).blockNumber();
}

int Memo::positionOf(qsizetype offset) const
{
    // The last block whose first character lies at or before the offset.
    const QTextDocument* doc = document();
    int low = 0;
    int high = doc->blockCount() - 1;
    while (low < high) {
        const int middle = (low + high + 1) / 2;
        if (doc->findBlockByNumber(middle).position() + middle <= offset)
            low = middle;
        else
            high = middle - 1;
    }
    const qsizetype position = offset - low;
    return int(qBound(qsizetype(0), position, qsizetype(doc->characterCount() - 1)));
}

qsizetype Memo::selStart() const
{
    return offsetOf(textCursor().selectionStart());
}

void Memo::setSelStart(qsizetype start)
{
    QTextCursor cursor = textCursor();
    cursor.setPosition(positionOf(start));
    setTextCursor(cursor);
}

qsizetype Memo::selLength() const
{
    const QTextCursor cursor = textCursor();
    return offsetOf(cursor.selectionEnd()) - offsetOf(cursor.selectionStart());
}

void Memo::setSelLength(qsizetype length)
{
    QTextCursor cursor = textCursor();
    const int start = cursor.selectionStart();
    cursor.setPosition(start);
    cursor.setPosition(positionOf(offsetOf(start) + length), QTextCursor::KeepAnchor);
    setTextCursor(cursor);
    ensureCursorVisible();
}

QString Memo::selectedText() const
{
    return memotext::fromDocument(textCursor().selectedText());
}

void Memo::copySelection() const
{
    const QString selection = selectedText();
    if (!selection.isEmpty())
        QGuiApplication::clipboard()->setText(selection);
}

qsizetype Memo::room() const
{
    // A text already over the limit may not grow, but a selection can still be
    // replaced by as much as it frees.
    const qsizetype limit = maxLength_ > 0 ? maxLength_ : kCapacity;
    return qMax<qsizetype>(0, limit - length()) + selLength();
}

QString Memo::fittingInput(const QString& input) const
{
    QString text = codepage::toEncodableCharacters(input);
    // The text ends at a NUL, as everywhere in the program's files.
    const qsizetype nul = text.indexOf(QChar(0));
    if (nul >= 0)
        text.truncate(nul);
    text = memotext::withCrLfBreaks(text);
    text.truncate(memotext::fittingLength(text, room()));
    return text;
}

void Memo::insertInput(const QString& text)
{
    QTextCursor cursor = textCursor();
    cursor.insertText(memotext::toDocument(text));
    // A drop inserts inside an edit block of Qt's, whose layout is not done
    // yet: moving to the cursor there crashes, and the drop scrolls to it
    // itself once the block is closed.
    if (dropping_)
        return;
    setTextCursor(cursor);
    ensureCursorVisible();
}

void Memo::dropEvent(QDropEvent* event)
{
    dropping_ = true;
    QPlainTextEdit::dropEvent(event);
    dropping_ = false;
}

namespace {

// Whether the text editor would insert the key's text: the same rule as Qt's
// own, so that every key that types goes through the checks below, whatever
// its modifiers (Ctrl+Alt types on many layouts) and whether it is visible.
bool typesText(const QKeyEvent& event)
{
    const QString text = event.text();
    if (text.isEmpty())
        return false;
    const QChar first = text.front();
    if (first.category() == QChar::Other_Format)
        return true;
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    if (modifiers == Qt::ControlModifier || modifiers == (Qt::ControlModifier | Qt::ShiftModifier))
        return false;
    return first.isPrint() || first.category() == QChar::Other_PrivateUse ||
           first.isHighSurrogate();
}

// Typed text goes in only whole, as characters the code page holds; a line
// break is typed as Ctrl+Enter, never as key text.
bool isTypeable(QStringView text)
{
    if (!codepage::canEncode(text))
        return false;
    for (QChar c : text)
        if (c.category() == QChar::Other_Control)
            return false;
    return true;
}

// Pressed with other keys, never a key of its own to a user.
bool isModifierKey(int key)
{
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_CapsLock:
        return true;
    default:
        return false;
    }
}

} // namespace

bool Memo::fitsTyped(qsizetype length)
{
    if (length <= room()) {
        refusingAtLimit_ = false;
        return true;
    }
    if (!refusingAtLimit_) {
        refusingAtLimit_ = true;
        emit limitReached();
    }
    return false;
}

void Memo::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (event->modifiers() & Qt::ControlModifier) {
            if (fitsTyped(2))
                insertInput(QStringLiteral("\r\n"));
            event->accept();
        } else {
            event->ignore(); // a dialog key for the window
        }
        return;
    }
    if (key == Qt::Key_Escape) {
        event->ignore();
        return;
    }
    if (typesText(*event)) {
        event->accept();
        // Refused whole when the code page cannot hold it or it does not fit.
        if (isTypeable(event->text()) && fitsTyped(event->text().size()))
            QPlainTextEdit::keyPressEvent(event);
        return;
    }
    if (!isModifierKey(key))
        refusingAtLimit_ = false;
    QPlainTextEdit::keyPressEvent(event);
    // Undo and redo can drop the selection without any signal of Qt's.
    noteSelection();
}

QAction* Memo::addContextAction(const QString& text, const char* name, const QKeySequence& key)
{
    auto* action = new QAction(text, this);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcut(key);
    action->setShortcutContext(Qt::WidgetShortcut);
    action->setShortcutVisibleInContextMenu(true);
    contextActions_.append(action);
    addAction(action);
    return action;
}

void Memo::contextMenuEvent(QContextMenuEvent* event)
{
    std::unique_ptr<QMenu> menu(createStandardContextMenu(event->pos()));
    if (!contextActions_.isEmpty()) {
        menu->addSeparator();
        menu->addActions(contextActions_);
    }
    const int position = event->reason() == QContextMenuEvent::Mouse
                             ? cursorForPosition(event->pos()).position()
                             : textCursor().position();
    emit contextMenuOpening(menu.get(), position);
    if (event->reason() == QContextMenuEvent::Keyboard) {
        // Opened by a key, it starts on its first item, as desktop menus do:
        // a screen reader heard nothing of it until a further key. Once it
        // shows: made current before, the item is announced out of sight.
        QTimer::singleShot(0, menu.get(), [menu = menu.get()] {
            for (QAction* action : menu->actions())
                if (!action->isSeparator() && action->isVisible() && action->isEnabled()) {
                    menu->setActiveAction(action);
                    return;
                }
        });
    }
    menu->exec(event->globalPos());
    // Qt hands the focus back from a menu without a word to screen readers,
    // which followed it onto the menu's items: they hear it come back.
    if (hasFocus()) {
        QAccessibleEvent back(this, QAccessible::Focus);
        QAccessible::updateAccessibility(&back);
    }
    noteSelection(); // its Undo and Redo, as above
}

void Memo::transformText(const Transform& transform)
{
    const QTextCursor current = textCursor();
    QTextCursor range(document());
    if (current.hasSelection()) {
        range.setPosition(current.selectionStart());
        range.setPosition(current.selectionEnd(), QTextCursor::KeepAnchor);
    } else {
        range.select(QTextCursor::Document);
    }
    const qsizetype base = offsetOf(range.selectionStart());
    const qsizetype limit = maxLength_ > 0 ? maxLength_ : kCapacity;
    const QList<memotext::Replacement> replacements = transform(
        memotext::fromDocument(range.selectedText()), qMax<qsizetype>(0, limit - length()));
    if (replacements.isEmpty())
        return;
    // Last first, so that the offsets before stay where they were. Each new
    // text goes in just after the character it replaces, which then goes:
    // every cursor before the character stays before the new text, every one
    // after it stays after, the text area's cursor and selection included.
    // The step thus ends with a removal, and Qt merges no typing after it
    // into the step (it merges an insertion that follows an insertion).
    QTextCursor edit(document());
    edit.beginEditBlock();
    for (auto it = replacements.crbegin(); it != replacements.crend(); ++it) {
        const int start = positionOf(base + it->position);
        const int end = positionOf(base + it->position + it->length);
        edit.setPosition(end);
        edit.insertText(memotext::toDocument(it->text));
        edit.setPosition(start);
        edit.setPosition(end, QTextCursor::KeepAnchor);
        edit.removeSelectedText();
    }
    edit.endEditBlock();
    ensureCursorVisible();
}

void Memo::inputMethodEvent(QInputMethodEvent* event)
{
    if (event->commitString().isEmpty()) {
        QPlainTextEdit::inputMethodEvent(event);
        return;
    }
    QString commit = event->commitString();
    if (!isTypeable(commit))
        commit.clear();
    if (!fitsTyped(commit.size()))
        commit.truncate(room());
    QInputMethodEvent fitted(event->preeditString(), event->attributes());
    fitted.setCommitString(commit, event->replacementStart(), event->replacementLength());
    QPlainTextEdit::inputMethodEvent(&fitted);
}

void Memo::insertFromMimeData(const QMimeData* source)
{
    if (!source || !source->hasText())
        return;
    const QString text = fittingInput(source->text());
    if (text.isEmpty())
        return;
    insertInput(text);
}

QMimeData* Memo::createMimeDataFromSelection() const
{
    auto* data = new QMimeData;
    data->setText(selectedText());
    return data;
}

void Memo::setCharacterMark(std::function<bool(QChar)> marked)
{
    marked_ = std::move(marked);
    viewport()->update();
}

QList<std::pair<int, int>> Memo::markedRanges() const
{
    QList<std::pair<int, int>> ranges;
    for (const QTextEdit::ExtraSelection& mark : extraSelections())
        ranges.append({mark.cursor.selectionStart(),
                       mark.cursor.selectionEnd() - mark.cursor.selectionStart()});
    return ranges;
}

namespace {

const QColor kMarkColour(255, 214, 102);
// How wide a marked character shows at the least, in pixels.
constexpr int kNarrowestMark = 4;

// A character of the document as the program's text has it; a block break
// (CR LF) is never marked.
QChar textCharacter(QChar shown)
{
    if (shown == memotext::kLoneCrMark)
        return u'\r';
    if (shown == memotext::kLoneLfMark)
        return u'\n';
    return shown;
}

} // namespace

void Memo::markVisibleCharacters()
{
    QList<std::pair<int, int>> ranges;
    if (marked_) {
        const QTextDocument* doc = document();
        const auto isMarked = [&](int position) {
            const QChar c = doc->characterAt(position);
            return c != QChar::ParagraphSeparator && marked_(textCharacter(c));
        };
        const QRect shown = viewport()->rect();
        const int first = cursorForPosition(shown.topLeft()).position();
        const int last = cursorForPosition(shown.bottomRight()).position();
        for (int position = first; position <= last; ++position) {
            if (!isMarked(position))
                continue;
            int end = position + 1;
            while (end <= last && isMarked(end))
                ++end;
            ranges.append({position, end - position});
            position = end;
        }
    }
    // Setting them asks for another paint: only when they differ.
    if (ranges == markedRanges())
        return;
    QTextCharFormat light;
    light.setBackground(kMarkColour);
    QList<QTextEdit::ExtraSelection> marks;
    for (const auto& [position, length] : ranges) {
        QTextEdit::ExtraSelection mark;
        mark.cursor = QTextCursor(document());
        mark.cursor.setPosition(position);
        mark.cursor.setPosition(position + length, QTextCursor::KeepAnchor);
        mark.format = light;
        marks.append(mark);
    }
    setExtraSelections(marks);
}

void Memo::markNarrowCharacters()
{
    // A marked character that takes next to no room (a soft hyphen, a
    // control character) would show no background: it gets a bar of the
    // mark's colour where it stands.
    QPainter painter(viewport());
    QTextCursor cursor(document());
    for (const auto& [position, length] : markedRanges()) {
        for (int at = position; at < position + length; ++at) {
            const QTextBlock block = document()->findBlock(at);
            const int inBlock = at - block.position();
            const QTextLine line = block.layout()->lineForTextPosition(inBlock);
            if (!line.isValid() ||
                qAbs(line.cursorToX(inBlock + 1) - line.cursorToX(inBlock)) >= kNarrowestMark)
                continue;
            cursor.setPosition(at);
            const QRect shown = cursorRect(cursor);
            painter.fillRect(QRect(shown.left() - kNarrowestMark / 2, shown.top(), kNarrowestMark,
                                   shown.height()),
                             kMarkColour);
        }
    }
}

void Memo::paintEvent(QPaintEvent* event)
{
    // Marked as painted, so the marks follow typing, scrolling and resizing
    // without any work on the text that is not in sight.
    markVisibleCharacters();
    QPlainTextEdit::paintEvent(event);
    markNarrowCharacters();
}

void Memo::mousePressEvent(QMouseEvent* event)
{
    QPlainTextEdit::mousePressEvent(event);
    if (event->button() == Qt::LeftButton) {
        pressedInside_ = true;
        skipNextClick_ = false;
    }
    emit mouseDown(event->button());
}

void Memo::mouseMoveEvent(QMouseEvent* event)
{
    QPlainTextEdit::mouseMoveEvent(event);
    emit mouseMoved();
}

void Memo::mouseReleaseEvent(QMouseEvent* event)
{
    QPlainTextEdit::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton) {
        const bool click = pressedInside_ && !skipNextClick_ &&
                           viewport()->rect().contains(event->position().toPoint());
        pressedInside_ = false;
        skipNextClick_ = false;
        if (click)
            emit clicked();
    }
    emit mouseUp(event->button());
}

void Memo::mouseDoubleClickEvent(QMouseEvent* event)
{
    QPlainTextEdit::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton) {
        pressedInside_ = true;
        skipNextClick_ = true;
        emit doubleClicked();
    }
    emit mouseDown(event->button());
}
