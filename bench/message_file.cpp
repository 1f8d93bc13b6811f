// Opening and saving a 1 MB message file through the main window, against
// reading and writing the same bytes raw. Reading and decoding, encoding and
// writing without the text area are shown beside them. Runs with the heap
// pinned, see bench::pinHeap.

#include "bench/figures.h"
#include "bench/program_run.h"

#include "app/program.h"
#include "editor/message_format.h"
#include "toolkit/memo.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr qsizetype kFileSize = 1024 * 1024;
// Odd, so the median is a run that took place: of 21 sorted times summary picks index 10, with ten
// on either side.
constexpr int kRuns = 21;

// Slovak words in Windows-1250, in lines of about 70 characters.
QByteArray sampleMessage()
{
    // Some words are split into two literals because a hex escape takes in every hex digit after
    // it: "\xed" followed directly by "dem" would be read as \xedde, too big for a char.
    const QList<QByteArray> words = {"ahoj",
                                     "zajtra",
                                     "pr\xed"
                                     "dem",
                                     "o",
                                     "p\xe4\x9d",
                                     "hod\xedn",
                                     "ve\xe8"
                                     "er",
                                     "\x9ek"
                                     "\xf4lka",
                                     "mesto",
                                     "\xe8"
                                     "akaj",
                                     "pros\xedm",
                                     "\x9a"
                                     "tvrtok",
                                     "nie",
                                     "\xe1no",
                                     "ko\x9e"
                                     "u\x9a"
                                     "ka",
                                     "\xd8"
                                     "ad",
                                     "v\xfdlet",
                                     "\xbe"
                                     "ad",
                                     "2024"};
    QByteArray text;
    text.reserve(kFileSize + 100);
    // A fixed seed makes each call return the same bytes. main relies on this, as it writes one
    // call's result to the input file and compares the saved file with another's.
    quint32 seed = 12345;
    qsizetype lineLength = 0;
    while (text.size() < kFileSize) {
        // The product wraps at 32 bits by design. The word is picked by the upper half, since the
        // low bits of such a generator repeat after short periods. The first step gives
        // 3554416254, whose upper half is 54236, and 54236 % 19 picks word 10.
        seed = seed * 1103515245u + 12345u;
        const QByteArray& word = words[(seed >> 16) % words.size()];
        // The space to come is not counted: at 66 bytes a word of 4 still fits, and the line ends
        // up 71 long.
        if (lineLength + word.size() > 70) {
            text += "\r\n";
            lineLength = 0;
        } else if (lineLength > 0) {
            text += ' ';
            ++lineLength;
        }
        text += word;
        lineLength += word.size();
    }
    // The loop overshoots by part of a word or a line break, and the cut may fall between "\r" and
    // "\n". A lone "\r" left at the end is replaced by a dot, which keeps the size and leaves no
    // half line break.
    text.truncate(kFileSize);
    if (text.endsWith('\r'))
        text.back() = '.';
    return text;
}

} // namespace

int main(int argc, char* argv[])
{
    const char* heap = bench::pinHeap(argc, argv);
    bench::ProgramRun run(argc, argv);
    const QTemporaryDir& folder = run.folder;
    createProgramWindows();
    bench::mainWindow()->show();
    QCoreApplication::processEvents();

    const QString input = folder.filePath(QStringLiteral("in.txt"));
    const QString output = folder.filePath(QStringLiteral("out.txt"));
    {
        // The block closes the file, and so flushes it, before anything reads it.
        QFile file(input);
        if (!file.open(QIODevice::WriteOnly) || file.write(sampleMessage()) != kFileSize)
            return 1;
    }

    using bench::measure;
    const QByteArray bytes = sampleMessage();
    const bench::Time rawRead = bench::rawRead(kRuns, input);
    const bench::Time rawWrite = bench::rawWrite(kRuns, output, bytes);
    const bench::Time raw = bench::sum(rawRead, rawWrite);

    // Without the text area: the bytes read and decoded, encoded and written.
    QString text;
    // Leaves the decoded text in `text`, which the encoding below writes, so this has to run
    // first.
    const bench::Time decode =
        measure(kRuns, [&] { text = messageformat::readFile(input, Memo::kCapacity); });
    const bench::Time encode = measure(kRuns, [&] { messageformat::writeFile(output, text); });

    // Through the main window: each open replaces the whole text and shows
    // it, each save writes it.
    const bench::Time open = measure(kRuns, [&] {
        bench::openMessageFile(input);
        // Runs inside the timed work, so that the events the new text has queued, such as
        // repaints, count towards the opening.
        QCoreApplication::processEvents();
    });
    // Saves what the last open left in the text area, so it must follow the opens.
    const bench::Time save = measure(kRuns, [&] { bench::saveText(output); });

    // Figures are printed only if the text came through opening and saving byte for byte;
    // otherwise the run fails.
    QFile saved(output);
    if (!saved.open(QIODevice::ReadOnly) || saved.readAll() != bytes) {
        std::fprintf(stderr, "the saved file differs from the opened one\n");
        return 1;
    }

    char title[96];
    std::snprintf(title, sizeof title, "message file: %lld bytes, %d runs each, %s",
                  qlonglong(kFileSize), kRuns, heap);
    bench::heading(title);
    bench::row("raw read (QFile::readAll)", rawRead);
    bench::row("raw write (QSaveFile, commit)", rawWrite);
    bench::row("read and decode, no text area", decode, rawRead, "raw read");
    bench::row("encode and write, no text area", encode, rawWrite, "raw write");
    bench::row("open (read, decode, show in the text area)", open, rawRead, "raw read");
    bench::row("save (text area to file)", save, rawWrite, "raw write");
    // Adds the two medians and the two best times, so it is not the time of any one open and save
    // done together.
    bench::row("open + save", bench::sum(open, save), raw, "raw read + write");
    destroyProgramWindows();
    return 0;
}
