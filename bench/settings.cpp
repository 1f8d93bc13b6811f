// Loading and saving a settings file of 1,000 pages, against reading and
// writing the same bytes raw. The load is what the start does: the settings load
// (read, parse, the page list) and the page picker refill (the page field's list);
// the save is the settings save. The file layer on its own (parse once, read every
// key; write every key, save whole) is shown beside them. Runs with the heap
// pinned, see bench::pinHeap.

#include "bench/figures.h"
#include "bench/program_run.h"

#include "app/program.h"
#include "gateways/settings_file.h"
#include "toolkit/combo_edit.h"
#include "toolkit/convert.h"
#include "toolkit/list_view.h"
#include "toolkit/profile.h"
#include "toolkit/speed_button.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr int kPages = 1000;

QByteArray settingsFile()
{
    Profile profile;
    profile.write(u"formsetup", u"top", u"true");
    profile.write(u"formsetup", u"check1", u"false");
    profile.write(u"formsetup", u"maxchar", u"160");
    profile.write(u"formsetup", u"runbrowser", u"/usr/bin/firefox --new-window");
    profile.write(u"formsetup", u"cborun", u"https://sms.example.sk/brana/0");
    profile.write(u"formsetup", u"countwww", QString::number(kPages));
    for (int i = 0; i < kPages; ++i) {
        const QString key = QString::number(i);
        profile.write(u"www", key, QStringLiteral("https://sms.example.sk/brana/") + key);
        profile.write(u"lengthsms", key, QString::number(100 + i % 400));
    }
    return profile.bytes();
}

// What the settings load reads, as it reads it, without the window.
qsizetype loadFileLayer(const QString& path)
{
    const Profile profile = Profile::load(path);
    qsizetype seen = profile.read(u"formsetup", u"top", QStringLiteral("false")).size();
    seen += profile.read(u"formsetup", u"check1", QStringLiteral("true")).size();
    seen += toInteger(profile.read(u"formsetup", u"maxchar", QStringLiteral("0")));
    seen += profile.read(u"formsetup", u"cborun").size();
    seen += profile.read(u"formsetup", u"runbrowser").size();
    const int count =
        qMin(toInteger(profile.read(u"formsetup", u"countwww", QStringLiteral("0"))), kMaxPages);
    for (int i = 0; i < count; ++i) {
        const QString key = QString::number(i);
        seen += profile.read(u"www", key).size();
        seen += profile.read(u"lengthsms", key, QStringLiteral("0")).size();
    }
    return seen;
}

// What the settings save writes, as it writes it, without the window; the first
// value alternates so that every save writes the file.
void saveFileLayer(const QString& path, const QStringList& pages, const QStringList& lengths,
                   bool top)
{
    Profile profile = Profile::loadForUpdate(path);
    profile.write(u"formsetup", u"top", top ? u"true" : u"false");
    profile.write(u"formsetup", u"check1", u"false");
    profile.write(u"formsetup", u"maxchar", QString::number(160));
    profile.write(u"formsetup", u"runbrowser", u"/usr/bin/firefox --new-window");
    profile.write(u"formsetup", u"cborun", u"https://sms.example.sk/brana/0");
    profile.write(u"formsetup", u"countwww", QString::number(pages.size()));
    for (int i = 0; i < pages.size(); ++i) {
        const QString key = QString::number(i);
        profile.write(u"www", key, pages[i]);
        profile.write(u"lengthsms", key, lengths[i]);
    }
    profile.save(path);
}

} // namespace

int main(int argc, char* argv[])
{
    const char* heap = bench::pinHeap(argc, argv);
    bench::ProgramRun run(argc, argv);
    const QTemporaryDir& folder = run.folder;
    const QString path = folder.filePath("zelvik.ini");
    const QByteArray bytes = settingsFile();
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return 1;
    }
    QStringList pages;
    QStringList lengths;
    for (int i = 0; i < kPages; ++i) {
        pages << QStringLiteral("https://sms.example.sk/brana/") + QString::number(i);
        lengths << QString::number(100 + i % 400);
    }

    using bench::measure;
    qsizetype sink = 0;
    const bench::Time rawRead = bench::rawRead(200, path);
    const bench::Time rawWrite = bench::rawWrite(20, path, bytes);
    const bench::Time load = measure(200, [&] { sink += loadFileLayer(path); });
    bool top = false;
    const bench::Time save = measure(20, [&] {
        top = !top;
        saveFileLayer(path, pages, lengths, top);
    });

    // The whole program: the main window with its page list and page field.
    createProgramWindows();
    // No frame is drawn here: the views the start builds after it, now.
    programWindow()->completeViews();
    const bench::Time windowLoad = measure(20, [&] {
        bench::reloadSettings();
        bench::fillPagePicker();
    });
    const bench::Time windowSave = measure(20, [&] {
        bench::toggleStayOnTop();
        bench::saveSettings();
    });
    const int rows = bench::control<ListView>("ListView1")->rowCount();
    const int entries = bench::control<ComboEdit>("cborun")->count();
    destroyProgramWindows();

    char title[96];
    std::snprintf(title, sizeof title, "settings: %d pages, %lld bytes, %d rows, %d entries, %s",
                  kPages, qlonglong(bytes.size()), rows, entries, heap);
    bench::heading(title);
    bench::row("raw read (QFile::readAll)", rawRead);
    bench::row("raw write (QSaveFile, commit)", rawWrite);
    bench::row("file layer: read, parse, read every key", load, rawRead, "raw read");
    bench::row("file layer: write every key, save", save, rawWrite, "raw write");
    bench::row("load: settings + page picker", windowLoad, rawRead, "raw read");
    bench::row("save: settings", windowSave, rawWrite, "raw write");
    bench::row("load + save", bench::sum(windowLoad, windowSave), bench::sum(rawRead, rawWrite),
               "raw read + write");
    return sink == 0 || rows != kPages || entries != kPages;
}
