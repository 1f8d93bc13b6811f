// Loading and saving a settings file of 1,000 pages, against reading and
// writing the same bytes raw. The settings file layer (parse once, read every
// key; write every key, save whole) should stay under 3 times the raw figure.
// The whole LoadSettings and SaveSettings on the main window, page list
// included, are shown beside it.

#include "app/Zelvik_u.h"
#include "app/program.h"
#include "gateways/inifile.h"
#include "toolkit/convert.h"
#include "toolkit/list_view.h"
#include "toolkit/profile.h"
#include "toolkit/program_folder.h"
#include "toolkit/speed_button.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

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

// Microseconds per run: the median of several rounds of many runs.
double timed(int runs, const std::function<void()>& run)
{
    std::vector<double> rounds;
    for (int round = 0; round < 7; ++round) {
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < runs; ++i)
            run();
        rounds.push_back(double(timer.nsecsElapsed()) / 1000.0 / runs);
    }
    std::sort(rounds.begin(), rounds.end());
    return rounds[rounds.size() / 2];
}

// What LoadSettings reads, as it reads it, without the window.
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

// What SaveSettings writes, as it writes it, without the window; the first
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
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QTemporaryDir folder;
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

    qsizetype sink = 0;
    const double rawRead = timed(400, [&] {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            sink += file.readAll().size();
    });
    const double rawWrite = timed(20, [&] {
        QSaveFile file(path);
        if (file.open(QIODevice::WriteOnly)) {
            file.write(bytes);
            sink += file.commit();
        }
    });
    const double load = timed(400, [&] { sink += loadFileLayer(path); });
    bool top = false;
    const double save = timed(20, [&] {
        top = !top;
        saveFileLayer(path, pages, lengths, top);
    });

    // The whole program: the main window with its page list.
    setProgramFolder(folder.path());
    createProgramWindows();
    const double windowLoad = timed(10, [&] {
        Form1->ListView1->deleteAllRows();
        LoadSettings();
    });
    const double windowSave = timed(10, [&] {
        Form1->sbtop->setChecked(!Form1->sbtop->isChecked());
        SaveSettings();
    });
    const int rows = Form1->ListView1->rowCount();
    destroyProgramWindows();

    std::printf("settings file of %d pages, %lld bytes\n", kPages, qlonglong(bytes.size()));
    std::printf("raw read            %9.1f us\n", rawRead);
    std::printf("load (file layer)   %9.1f us   %.2f x raw read\n", load, load / rawRead);
    std::printf("raw write           %9.1f us   (QSaveFile, as the save)\n", rawWrite);
    std::printf("save (file layer)   %9.1f us   %.2f x raw write\n", save, save / rawWrite);
    std::printf("load and save       %9.1f us   %.2f x raw read and write\n", load + save,
                (load + save) / (rawRead + rawWrite));
    std::printf("LoadSettings        %9.1f us   %.2f x raw read (window, %d rows)\n", windowLoad,
                windowLoad / rawRead, rows);
    std::printf("SaveSettings        %9.1f us   %.2f x raw write (window)\n", windowSave,
                windowSave / rawWrite);
    return sink == 0;
}
