#pragma once
// The Slovak dictionary of hunspell while the spell check is on. hunspell is
// loaded only when the check is first needed (QLibrary, so that a start with
// the check off or on maps no library of it), off the window's thread; one
// thread at a time uses it. Words checked are remembered, so a long text of
// repeated words asks hunspell little. The user's own words live in a plain
// UTF-8 list, one word a line.

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <chrono>
#include <memory>
#include <optional>

class QThread;

class SpellChecker : public QObject {
    Q_OBJECT
public:
    // The user's word list at wordListPath, read as the dictionary loads.
    SpellChecker(const QString& wordListPath, QObject* parent = nullptr);
    // Waits for the loading and a suggestion still running.
    ~SpellChecker() override;

    // Where hunspell's dictionaries are looked for, in order: DICPATH,
    // the user's ~/.local/share/hunspell, then the system's folders.
    static QStringList dictionaryFolders();
    // For the tests: folders in place of those; none, those again.
    static void setDictionaryFolders(const QStringList& folders);
    // The Slovak dictionary's .aff file whose .dic lies beside it, or empty.
    static QString findDictionary();
    // What the settings say when the dictionary is missing.
    static QString missingDictionaryText();

    // Starts loading; ready() or failed() follows.
    void load();
    bool isReady() const { return ready_; }

    // Whether the word is correct; none while the dictionary is busy with a
    // suggestion, so the caller asks again after available().
    std::optional<bool> isCorrect(const QString& word);
    // Up to count suggestions, made off this thread and waited for at most
    // wait; none when they took longer.
    std::optional<QStringList> suggestions(const QString& word, int count,
                                           std::chrono::milliseconds wait);
    // The word is correct from now on, in this run and the next: appended to
    // the word list. Throws Error when the list cannot be written.
    void addWord(const QString& word);

signals:
    void ready();
    void failed(const QString& reason);
    // A suggestion made after its menu had gone freed the dictionary.
    void available();

private:
    struct Dictionary;
    void loaded(const QString& failure);
    void addPendingWords();

    QString wordListPath_;
    std::shared_ptr<Dictionary> dictionary_;
    QList<QThread*> threads_;
    QHash<QString, bool> known_;
    // Added while a suggestion held the dictionary.
    QStringList pendingWords_;
    bool ready_ = false;
};
