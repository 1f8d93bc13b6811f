#pragma once
// Multi-line text area. Its text uses CR LF line breaks and every length,
// selection start and selection length counts a break as two characters.
// All input is cut at the maximum length. Typed text the code page cannot hold
// is refused; pasted or dropped text has each such character replaced by '?'.
// Enter and Esc are left to the window as dialog keys;
// Ctrl+Enter breaks the line and Tab moves the focus on.

#include "memo_text.h"

#include <QKeySequence>
#include <QMenu>
#include <QPlainTextEdit>

#include <functional>
#include <utility>

class Memo : public QPlainTextEdit {
    Q_OBJECT
public:
    // What the text area can hold when no maximum length is set.
    static constexpr qsizetype kCapacity = 16 * 1024 * 1024;

    explicit Memo(QWidget* parent = nullptr);

    QString text() const;
    qsizetype length() const;
    bool isEmpty() const { return length() == 0; }

    // Replaces the whole text; lone CR and LF become CR LF. The maximum length
    // does not cut it. Raises changed() once, only when the text differs.
    // Throws Error when the text does not fit the capacity.
    void loadText(const QString& text);
    // Adds a line at the end, after a line break if the text does not already
    // end with one; the maximum length cuts it like typed input.
    void appendLine(const QString& line);
    // Empties the text without raising changed().
    void clearText();

    qsizetype selStart() const;
    void setSelStart(qsizetype start);
    qsizetype selLength() const;
    void setSelLength(qsizetype length);
    QString selectedText() const;
    void copySelection() const;

    // 0 or less: no limit of its own, the capacity applies.
    qsizetype maxLength() const { return maxLength_; }
    void setMaxLength(qsizetype maxLength) { maxLength_ = maxLength; }

    // Rewrites characters of the selection, or of the whole text when nothing
    // is selected, as one step to undo that no typing before or after joins.
    // The transform gets the text and how many characters it may add within
    // the maximum length, and gives what to replace in it, in order of
    // position; each replacement replaces at least one character. The cursor
    // and the selection stay on the same characters. Raises changed() once,
    // only when something is replaced.
    using Transform = std::function<QList<memotext::Replacement>(QStringView text, qsizetype room)>;
    void transformText(const Transform& transform);

    // An action shown after the standard ones in the context menu, named
    // name; its key works while the text area has the focus.
    QAction* addContextAction(const QString& text, const char* name, const QKeySequence& key);

    // Characters the predicate picks get a light background where they are
    // visible; an empty predicate marks nothing. Marking is display only: no
    // change event, no undo step, and it costs only what is on the screen.
    void setCharacterMark(std::function<bool(QChar)> marked);
    // The document ranges marked as last painted, as (position, length).
    QList<std::pair<int, int>> markedRanges() const;

signals:
    void changed();
    // The selection's length may differ from the last time this was raised:
    // after keys, the mouse, code, and also after undo and redo, which move
    // the cursor without Qt's selectionChanged().
    void selectionLengthChanged();
    void clicked();
    void doubleClicked();
    void mouseDown(Qt::MouseButton button);
    void mouseMoved();
    void mouseUp(Qt::MouseButton button);
    // The context menu is about to open over the document position (under
    // the pointer, or the cursor's when a key opened it); actions put at its
    // top come before the standard ones.
    void contextMenuOpening(QMenu* menu, int position);
    // Typed input did not fit the maximum length and went in not at all
    // (or, from an input method, cut): raised at the first refused key of a
    // run, which any key that goes in, or a change of the text, ends.
    void limitReached();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
    QMimeData* createMimeDataFromSelection() const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    qsizetype offsetOf(int position) const;
    int positionOf(qsizetype offset) const;
    // Characters that input may still add, the selection it replaces included.
    qsizetype room() const;
    // Input made fit: encodable, line breaks as CR LF, cut to the room left.
    QString fittingInput(const QString& input) const;
    void insertInput(const QString& text);
    // Replaces the whole text, given with CR LF breaks only, as one load.
    void replaceWhole(const QString& crLfText);

    void noteSelection();
    // Whether typed input of the given length fits, noting a refusal.
    bool fitsTyped(qsizetype length);
    // The marks of what the viewport shows now, as extra selections.
    void markVisibleCharacters();
    // Bars over marked characters too narrow to show their background.
    void markNarrowCharacters();

    qsizetype maxLength_ = 0;
    qsizetype lastSelLength_ = 0;
    bool quiet_ = false;
    bool dropping_ = false;
    bool refusingAtLimit_ = false;
    std::function<bool(QChar)> marked_;
    QList<QAction*> contextActions_;
    bool pressedInside_ = false;
    bool skipNextClick_ = false;
};
