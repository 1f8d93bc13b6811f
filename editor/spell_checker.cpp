/*
 * Checks the spelling of single words against a hunspell dictionary and suggests corrections,
 * without the caller waiting on hunspell longer than it allows. A worker thread resolves the
 * library and reads the dictionary; until ready() is emitted, only words already in known_ get an
 * answer. One mutex guards the hunspell handle: each suggestion request holds it on its own
 * thread, while checks and word additions on the calling thread merely try it and give up when it
 * is taken. A finished suggestion thread therefore hands over waiting words and emits available(),
 * after which an unanswered check can be asked again.
 */
#include "spell_checker.h"

#include "toolkit/error.h"

#include <hunspell/hunspell.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <QMutex>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QThread>
#include <QWaitCondition>

namespace {

// The dictionary's files, sk_SK.aff and sk_SK.dic.
const char kLanguage[] = "sk_SK";

// Unset means the usual search; kept inside a function so that it is built on first use.
std::optional<QStringList>& folderOverride()
{
    static std::optional<QStringList> folders;
    return folders;
}

// One word to a line in UTF-8. Trimming also takes the CR of a CR LF break, and blank lines are
// dropped, so the newline that ends the file adds no empty word. A file that cannot be opened
// gives an empty list.
QStringList readWordList(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList words;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QString word = QString::fromUtf8(line).trimmed();
        if (!word.isEmpty())
            words.append(word);
    }
    return words;
}

} // namespace

// hunspell's C interface, resolved from the library at load; every call made
// with the mutex held.
struct SpellChecker::Dictionary {
    QMutex mutex;
    QLibrary library{QStringLiteral("hunspell-1.7"), 0};
    // decltype takes only the types from the header, so the program needs no link to hunspell and
    // can report a missing library instead of failing to start.
    decltype(&Hunspell_create) create = nullptr;
    decltype(&Hunspell_destroy) destroy = nullptr;
    decltype(&Hunspell_spell) spell = nullptr;
    decltype(&Hunspell_suggest) suggest = nullptr;
    decltype(&Hunspell_free_list) freeList = nullptr;
    decltype(&Hunspell_add) add = nullptr;
    decltype(&Hunspell_get_dic_encoding) encoding = nullptr;
    Hunhandle* handle = nullptr;
    // The dictionary's own encoding when it is not UTF-8.
    QString encodingName;

    // Runs when the last shared pointer goes, so no thread can still be using the handle and no
    // lock is needed. The handle stays null when loading failed.
    ~Dictionary()
    {
        if (handle)
            destroy(handle);
    }

    // Runs on the loading thread; the failure's words, or empty.
    QString load(const QString& affix, const QStringList& ownWords)
    {
        const QMutexLocker locked(&mutex);
        if (!library.load())
            return QStringLiteral("Knižnica hunspell sa nedá načítať: ") + library.errorString();
        create = reinterpret_cast<decltype(create)>(library.resolve("Hunspell_create"));
        destroy = reinterpret_cast<decltype(destroy)>(library.resolve("Hunspell_destroy"));
        spell = reinterpret_cast<decltype(spell)>(library.resolve("Hunspell_spell"));
        suggest = reinterpret_cast<decltype(suggest)>(library.resolve("Hunspell_suggest"));
        freeList = reinterpret_cast<decltype(freeList)>(library.resolve("Hunspell_free_list"));
        add = reinterpret_cast<decltype(add)>(library.resolve("Hunspell_add"));
        encoding =
            reinterpret_cast<decltype(encoding)>(library.resolve("Hunspell_get_dic_encoding"));
        // Checked before the first call, since a name that does not resolve leaves a null pointer.
        if (!create || !destroy || !spell || !suggest || !freeList || !add || !encoding)
            return QStringLiteral("Knižnica hunspell nemá očakávané funkcie.");
        // Cuts the four characters of ".aff": "/usr/share/hunspell/sk_SK.aff" gives
        // "/usr/share/hunspell/sk_SK.dic".
        const QByteArray dic = QFile::encodeName(affix.chopped(4) + QStringLiteral(".dic"));
        handle = create(QFile::encodeName(affix).constData(), dic.constData());
        if (!handle)
            return QStringLiteral("Slovník sa nedá načítať: ") + affix;
        const QString name = QString::fromLatin1(encoding(handle));
        if (name.compare(u"UTF-8", Qt::CaseInsensitive) != 0)
            encodingName = name;
        // Must follow the encoding lookup, because bytes() converts by encodingName.
        for (const QString& word : ownWords)
            add(handle, bytes(word).constData());
        return {};
    }

    // The word as the dictionary spells it in bytes; UTF-8 also when Qt has no converter for the
    // dictionary's encoding.
    QByteArray bytes(const QString& word) const
    {
        if (encodingName.isEmpty())
            return word.toUtf8();
        QStringEncoder encoder(encodingName.toLatin1().constData());
        return encoder.isValid() ? QByteArray(encoder(word)) : word.toUtf8();
    }

    QString text(const char* bytes) const
    {
        if (encodingName.isEmpty())
            return QString::fromUtf8(bytes);
        QStringDecoder decoder(encodingName.toLatin1().constData());
        return decoder.isValid() ? QString(decoder(QByteArrayView(bytes)))
                                 : QString::fromUtf8(bytes);
    }

    QStringList suggestionsFor(const QString& word, int count)
    {
        const QMutexLocker locked(&mutex);
        char** list = nullptr;
        const int made = suggest(handle, &list, bytes(word).constData());
        QStringList words;
        for (int i = 0; i < made && words.size() < count; ++i)
            words.append(text(list[i]));
        // Frees all the entries hunspell made, not just the count copied above.
        freeList(handle, &list, made);
        return words;
    }
};

SpellChecker::SpellChecker(const QString& wordListPath, QObject* parent)
    : QObject(parent)
    , wordListPath_(wordListPath)
    , dictionary_(std::make_shared<Dictionary>())
{}

// A running QThread must not be deleted, so this waits for each one, however long its suggestions
// take. Threads that finished earlier have left the list and are not deleted twice.
SpellChecker::~SpellChecker()
{
    for (QThread* thread : std::as_const(threads_)) {
        thread->wait();
        delete thread;
    }
}

QStringList SpellChecker::dictionaryFolders()
{
    if (folderOverride())
        return *folderOverride();
    // Folders from DICPATH come first and so win over the user's and the system's; "/a::/b" gives
    // just "/a" and "/b".
    QStringList folders = qEnvironmentVariable("DICPATH").split(u':', Qt::SkipEmptyParts);
    folders << QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                   QStringLiteral("/hunspell")
            << QStringLiteral("/usr/local/share/hunspell") << QStringLiteral("/usr/share/hunspell")
            << QStringLiteral("/usr/share/myspell") << QStringLiteral("/usr/share/myspell/dicts");
    return folders;
}

// An empty list brings the usual search back.
void SpellChecker::setDictionaryFolders(const QStringList& folders)
{
    folderOverride() = folders.isEmpty() ? std::nullopt : std::optional(folders);
}

QString SpellChecker::findDictionary()
{
    for (const QString& folder : dictionaryFolders()) {
        const QDir dir(folder);
        const QString name = QString::fromLatin1(kLanguage);
        const QString affix = dir.filePath(name + QStringLiteral(".aff"));
        // A folder holding only one of the two files is passed over.
        if (QFileInfo::exists(affix) &&
            QFileInfo::exists(dir.filePath(name + QStringLiteral(".dic"))))
            return affix;
    }
    return {};
}

QString SpellChecker::missingDictionaryText()
{
    return QStringLiteral("Slovenský slovník na kontrolu pravopisu nie je nainštalovaný. "
                          "Nainštalujte ho príkazom: sudo apt install hunspell-sk");
}

void SpellChecker::load()
{
    const QString affix = findDictionary();
    if (affix.isEmpty()) {
        emit failed(missingDictionaryText());
        return;
    }
    // Shared by the worker, which writes it, and the finished handler, which reads it once the
    // worker has ended.
    auto failure = std::make_shared<QString>();
    QThread* thread =
        QThread::create([dictionary = dictionary_, affix, words = readWordList(wordListPath_),
                         failure] { *failure = dictionary->load(affix, words); });
    threads_.append(thread);
    // With this object as context the handler runs on its thread, so threads_ and ready_ need no
    // lock, and it is dropped if the object is gone.
    connect(thread, &QThread::finished, this, [this, thread, failure] {
        threads_.removeOne(thread);
        thread->deleteLater();
        loaded(*failure);
    });
    thread->start(QThread::LowPriority);
}

void SpellChecker::loaded(const QString& failure)
{
    if (!failure.isEmpty()) {
        emit failed(failure);
        return;
    }
    ready_ = true;
    emit ready();
}

// No value means "not known yet", never "wrong", and is not remembered, so a later call asks
// again.
std::optional<bool> SpellChecker::isCorrect(const QString& word)
{
    if (const auto known = known_.constFind(word); known != known_.cend())
        return *known;
    // ready_ comes first: before it is set the handle may be null. tryLock keeps the caller from
    // waiting behind a slow search for suggestions.
    if (!ready_ || !dictionary_->mutex.tryLock())
        return std::nullopt;
    const bool correct =
        dictionary_->spell(dictionary_->handle, dictionary_->bytes(word).constData()) != 0;
    dictionary_->mutex.unlock();
    known_.insert(word, correct);
    return correct;
}

std::optional<QStringList> SpellChecker::suggestions(const QString& word, int count,
                                                     std::chrono::milliseconds wait)
{
    if (!ready_)
        return std::nullopt;
    struct Outcome {
        QMutex mutex;
        QWaitCondition done;
        bool finished = false;
        QStringList words;
    };
    // Shared, because the worker may outlive this call when the wait runs out.
    auto outcome = std::make_shared<Outcome>();
    QThread* thread = QThread::create([dictionary = dictionary_, outcome, word, count] {
        // Searched before the outcome's mutex is taken; otherwise the caller could be held at that
        // mutex past its deadline.
        const QStringList words = dictionary->suggestionsFor(word, count);
        const QMutexLocker locked(&outcome->mutex);
        outcome->words = words;
        outcome->finished = true;
        outcome->done.wakeAll();
    });
    threads_.append(thread);
    connect(thread, &QThread::finished, this, [this, thread] {
        threads_.removeOne(thread);
        thread->deleteLater();
        addPendingWords();
        emit available();
    });
    thread->start();
    // A fixed deadline, so a wake-up without a result does not start the wait over.
    const QDeadlineTimer deadline(wait, Qt::PreciseTimer);
    const QMutexLocker locked(&outcome->mutex);
    // The flag also covers a worker that finished before the wait began, when its wake-up reached
    // nobody.
    while (!outcome->finished) {
        if (!outcome->done.wait(&outcome->mutex, deadline))
            break;
    }
    if (!outcome->finished)
        return std::nullopt;
    return outcome->words;
}

void SpellChecker::addWord(const QString& word)
{
    QStringList words = readWordList(wordListPath_);
    if (!words.contains(word)) {
        words.append(word);
        // QSaveFile replaces the old list only at commit, so a failed write leaves it whole. The
        // throw comes before known_ and pendingWords_ change.
        QSaveFile file(wordListPath_);
        if (!file.open(QIODevice::WriteOnly) ||
            file.write((words.join(u'\n') + u'\n').toUtf8()) < 0 || !file.commit())
            throw Error(QStringLiteral("Slovo sa nedá uložiť do ") + wordListPath_ +
                        QStringLiteral(": ") + file.errorString());
    }
    // Replaces an earlier "wrong" answer, so the word passes at once even while the dictionary is
    // busy.
    known_.insert(word, true);
    pendingWords_.append(word);
    addPendingWords();
}

// When the mutex is taken the words stay in the list, and the end of a suggestion thread or the
// next addWord() tries again.
void SpellChecker::addPendingWords()
{
    // Only for the suggestions: the check itself knows the word already.
    if (!ready_ || pendingWords_.isEmpty() || !dictionary_->mutex.tryLock())
        return;
    for (const QString& word : std::as_const(pendingWords_))
        dictionary_->add(dictionary_->handle, dictionary_->bytes(word).constData());
    dictionary_->mutex.unlock();
    pendingWords_.clear();
}
