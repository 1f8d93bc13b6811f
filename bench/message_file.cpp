// Opening and saving a 1 MB message file through the main window, against
// reading, decoding and writing the same bytes without the text area.

#include "app/Zelvik_u.h"
#include "app/program.h"
#include "editor/message_format.h"
#include "toolkit/memo.h"
#include "toolkit/program_folder.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr qsizetype kFileSize = 1024 * 1024;
constexpr int kRounds = 21;

// Slovak words in Windows-1250, in lines of about 70 characters.
QByteArray sampleMessage()
{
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
    quint32 seed = 12345;
    qsizetype lineLength = 0;
    while (text.size() < kFileSize) {
        seed = seed * 1103515245u + 12345u;
        const QByteArray& word = words[(seed >> 16) % words.size()];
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
    text.truncate(kFileSize);
    if (text.endsWith('\r'))
        text.back() = '.';
    return text;
}

// Times of one run, in milliseconds: the median, and the best, which is less
// disturbed by other work on the machine.
struct Time {
    double median;
    double best;
};

Time measure(const std::function<void()>& run)
{
    std::vector<double> times;
    for (int i = 0; i < kRounds; ++i) {
        QElapsedTimer timer;
        timer.start();
        run();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2], times.front()};
}

void print(const char* what, Time time, Time base, const char* baseName)
{
    std::printf("  %-12s median %7.2f ms = %5.2f x %s   best %7.2f ms = %5.2f x\n", what,
                time.median, time.median / base.median, baseName, time.best, time.best / base.best);
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    setUpApplication(application);
    QTemporaryDir folder;
    setProgramFolder(folder.path());
    createProgramWindows();
    Form1->show();
    QCoreApplication::processEvents();

    const QString input = folder.filePath(QStringLiteral("in.txt"));
    const QString output = folder.filePath(QStringLiteral("out.txt"));
    {
        QFile file(input);
        if (!file.open(QIODevice::WriteOnly) || file.write(sampleMessage()) != kFileSize)
            return 1;
    }

    // Without the text area: the bytes read and decoded, encoded and written.
    QString text;
    const Time read = measure([&] { text = messageformat::readFile(input, Memo::kCapacity); });
    const Time write = measure([&] { messageformat::writeFile(output, text); });
    const Time base = {read.median + write.median, read.best + write.best};

    // Through the main window: each open replaces the whole text and shows
    // it, each save writes it.
    const Time open = measure([&] {
        Form1->openMessageFile(input);
        QCoreApplication::processEvents();
    });
    const Time save = measure([&] { Form1->SaveText(output); });
    const Time both = {open.median + save.median, open.best + save.best};

    QFile saved(output);
    if (!saved.open(QIODevice::ReadOnly) || saved.readAll() != sampleMessage()) {
        std::fprintf(stderr, "the saved file differs from the opened one\n");
        return 1;
    }

    std::printf("Message file of %lld bytes, %d runs each\n", qlonglong(kFileSize), kRounds);
    std::printf("  without the text area: read and decode %.2f ms, encode and write %.2f ms"
                " (medians)\n",
                read.median, write.median);
    print("open", open, read, "read and decode ");
    print("save", save, write, "encode and write");
    print("open", open, base, "all of them     ");
    print("save", save, base, "all of them     ");
    print("open + save", both, base, "all of them     ");
    std::printf("  goal: open and save under 3 x reading, decoding and writing without the"
                " text area\n");
    destroyProgramWindows();
    return 0;
}
