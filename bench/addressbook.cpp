// Loading and saving an address book of 10,000 entries, against reading and
// writing the same bytes raw, and filling the grid and the name picker.
// Each figure is the best and the median of several runs.
//
// The heap is kept mapped (no trimming, no separate mappings for big blocks)
// unless "--default-malloc" is given: on some virtual machines and sandboxes a
// page fault costs a hundred times what it does on a plain kernel, and the
// allocator's returning and fetching the same pages at each run would then
// outweigh the work measured.

#include "app/Zelvik_u.h"
#include "app/program.h"
#include "phonebook/address_book_format.h"
#include "phonebook/address_book_io.h"
#include "toolkit/program_folder.h"
#include "toolkit/string_grid.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include <malloc.h>

namespace {

constexpr int kEntries = 10000;
constexpr int kRuns = 15;

// Keeps the raw read's scan from being optimized away.
volatile qsizetype lineEnds = 0;

// The best and the median of several runs, after two that warm up the
// caches and the allocator.
struct Timing {
    double best = 0;
    double median = 0;
};

Timing measure(const std::function<void()>& work)
{
    for (int run = 0; run < 2; ++run)
        work();
    std::vector<double> times;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer timer;
        timer.start();
        work();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return {times.front(), times[times.size() / 2]};
}

QList<addressbook::Entry> sampleEntries()
{
    QList<addressbook::Entry> entries;
    for (int i = 0; i < kEntries; ++i)
        entries.append({QStringLiteral("Ľubomíra Šťastná-Kováčová %1").arg(i),
                        QStringLiteral("+421 9%1 %2").arg(i % 100, 2, 10, QChar(u'0')).arg(i)});
    return entries;
}

void report(const char* what, Timing time, Timing raw = {})
{
    std::printf("%-36s best %8.3f ms  median %8.3f ms", what, time.best, time.median);
    if (raw.best > 0)
        std::printf("  (%5.2f x raw best, %5.2f x raw median)", time.best / raw.best,
                    time.median / raw.median);
    std::printf("\n");
}

} // namespace

int main(int argc, char* argv[])
{
    const bool defaultMalloc = argc > 1 && qstrcmp(argv[1], "--default-malloc") == 0;
    if (!defaultMalloc) {
        mallopt(M_TRIM_THRESHOLD, 1 << 30);
        mallopt(M_MMAP_THRESHOLD, 1 << 30);
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    setUpApplication(application);
    QTemporaryDir folder;
    setProgramFolder(folder.path());

    const QString path = folder.filePath(QStringLiteral("adrbook.txt"));
    const QByteArray bytes = addressbook::format(sampleEntries());
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return 1;
    }
    const QList<addressbook::Entry> entries = addressbook::parse(bytes);

    // The file layer on its own, before any window exists.
    // A raw read looks at every byte once (it counts the line ends): bytes
    // read and never looked at cost nothing on some kernels, which would make
    // the read look free.
    const Timing rawRead = measure([&] {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) {
            const QByteArray data = file.readAll();
            lineEnds = std::count(data.begin(), data.end(), '\r');
        }
    });
    const Timing rawWrite = measure([&] {
        QSaveFile file(path);
        if (file.open(QIODevice::WriteOnly)) {
            file.write(bytes);
            file.commit();
        }
    });
    const Timing plainWrite = measure([&] {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
    });
    const Timing fileLoad = measure([&] {
        const addressbook::FileContents contents = addressbook::readFile(path);
        addressbook::parse(contents.bytes);
    });
    const Timing fileSave =
        measure([&] { addressbook::writeFile(path, addressbook::format(entries)); });
    const Timing splitOnly = measure([&] { addressbook::parse(bytes); });
    const Timing formatOnly = measure([&] { addressbook::format(entries); });

    // The program's own routines, file and grid together; each load starts
    // from a grid of one entry row, as at start-up.
    createProgramWindows();
    const Timing gridLoad = measure([&] {
        Form1->StringGrid1->setGridRowCount(2);
        Form1->LoadAddressBook();
    });
    const Timing gridSave = measure([&] { Form1->SaveAddressBook(); });
    const Timing picker = measure([&] { Form1->FillNamePicker(); });

    std::printf("%d entries, %lld bytes, %s heap\n", Form1->StringGrid1->gridRowCount() - 1,
                static_cast<long long>(bytes.size()), defaultMalloc ? "default" : "pinned");
    report("raw read (QFile::readAll, one scan)", rawRead);
    report("raw write (QSaveFile, commit)", rawWrite);
    report("plain write (QFile, no sync)", plainWrite);
    report("load: read, decode, split", fileLoad, rawRead);
    report("  of which decode and split", splitOnly, rawRead);
    report("save: format, encode, safe write", fileSave, rawWrite);
    report("  of which format and encode", formatOnly, rawWrite);
    report("LoadAddressBook (file to grid)", gridLoad, rawRead);
    report("SaveAddressBook (grid to file)", gridSave, rawWrite);
    report("FillNamePicker", picker);

    destroyProgramWindows();
    setProgramFolder(QString());
    return 0;
}
