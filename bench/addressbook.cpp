// Loading and saving an address book of 10,000 entries, against reading and
// writing the same bytes raw. The load is what the start does: the address
// book's load (read, decode, the grid showing it) and the name picker's
// refill (the name field's list); the save is the book's save. The file layer on its own is
// shown beside them. Runs with the heap pinned, see bench::pinHeap.

#include "bench/figures.h"
#include "bench/program_run.h"

#include "app/program.h"
#include "phonebook/address_book_format.h"
#include "phonebook/address_book_io.h"
#include "toolkit/combo_edit.h"
#include "toolkit/string_grid.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr int kEntries = 10000;
constexpr int kRuns = 15;

QList<addressbook::Entry> sampleEntries()
{
    QList<addressbook::Entry> entries;
    for (int i = 0; i < kEntries; ++i)
        entries.append({QStringLiteral("Ľubomíra Šťastná-Kováčová %1").arg(i),
                        QStringLiteral("+421 9%1 %2").arg(i % 100, 2, 10, QChar(u'0')).arg(i)});
    return entries;
}

} // namespace

int main(int argc, char* argv[])
{
    const char* heap = bench::pinHeap(argc, argv);
    bench::ProgramRun run(argc, argv);
    const QTemporaryDir& folder = run.folder;

    const QString path = folder.filePath(QStringLiteral("adrbook.txt"));
    const QByteArray bytes = addressbook::format(sampleEntries());
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return 1;
    }
    const QList<addressbook::Entry> entries = addressbook::parse(bytes);

    // The file layer on its own, before any window exists.
    using bench::measure;
    const bench::Time rawRead = bench::rawRead(kRuns, path);
    const bench::Time rawWrite = bench::rawWrite(kRuns, path, bytes);
    const bench::Time fileLoad = measure(kRuns, [&] {
        const addressbook::FileContents contents = addressbook::readFile(path);
        addressbook::parse(contents.bytes);
    });
    const bench::Time fileSave =
        measure(kRuns, [&] { addressbook::writeFile(path, addressbook::format(entries)); });

    // The program's own routines, file and grid together; each load starts
    // from a grid of one entry row, as at start-up.
    createProgramWindows();
    bench::completeViews();
    const bench::Time load = measure(kRuns, [&] {
        bench::control<StringGrid>("StringGrid1")->setGridRowCount(2);
        bench::loadAddressBook();
        bench::fillNamePicker();
    });
    const bench::Time picker = measure(kRuns, [&] { bench::fillNamePicker(); });
    const bench::Time save = measure(kRuns, [&] { bench::saveAddressBook(); });

    char title[128];
    std::snprintf(title, sizeof title, "address book: %d entries, %lld bytes, %d names, %s",
                  bench::control<StringGrid>("StringGrid1")->gridRowCount() - 1,
                  static_cast<long long>(bytes.size()),
                  bench::control<ComboEdit>("ComboBox1")->count(), heap);
    bench::heading(title);
    bench::row("raw read (QFile::readAll)", rawRead);
    bench::row("raw write (QSaveFile, commit)", rawWrite);
    bench::row("file layer: read, decode, split", fileLoad, rawRead, "raw read");
    bench::row("file layer: format, encode, safe write", fileSave, rawWrite, "raw write");
    bench::row("load: address book + name picker", load, rawRead, "raw read");
    bench::row("  of which the name picker", picker, rawRead, "raw read");
    bench::row("save: address book", save, rawWrite, "raw write");
    bench::row("load + save", bench::sum(load, save), bench::sum(rawRead, rawWrite),
               "raw read + write");

    destroyProgramWindows();
    return 0;
}
