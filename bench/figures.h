#pragma once
// Timing and printing shared by the file benchmarks, so that their figures
// read alike and gather into one table: every row is a median and the best
// run in milliseconds, and, where it has one, its ratio to a raw figure.
//
// "Raw" is always the same bytes read (QFile::readAll) or written (as the
// program writes them: QSaveFile, committed) with plain Qt file calls, and
// nothing else.

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QSaveFile>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <utility>
#include <vector>

#include <malloc.h>

namespace bench {

// Keeps the heap mapped (no trimming, no separate mappings for big blocks)
// unless "--default-malloc" is given: on some virtual machines and sandboxes a
// page fault costs a hundred times what it does on a plain kernel, and the
// allocator's returning and fetching the same pages at each run would then
// outweigh the work measured, by chance of where the blocks lie. Returns the
// name of the heap's mode for the heading.
inline const char* pinHeap(int argc, char* argv[])
{
    if (argc > 1 && qstrcmp(argv[1], "--default-malloc") == 0)
        return "default heap";
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    return "pinned heap";
}

struct Time {
    double median = 0; // ms
    double best = 0;   // ms
};

// The median and the best of times in milliseconds, at least one.
inline Time summary(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2], times.front()};
}

// Runs work twice to warm up, then `runs` times; each run is timed alone.
inline Time measure(int runs, const std::function<void()>& work)
{
    for (int i = 0; i < 2; ++i)
        work();
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    return summary(std::move(times));
}

inline Time sum(Time a, Time b)
{
    return {a.median + b.median, a.best + b.best};
}

// Keeps the raw read from being optimized away: every byte is looked at once.
inline volatile qsizetype rawSink = 0;

inline Time rawRead(int runs, const QString& path)
{
    return measure(runs, [&] {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) {
            const QByteArray data = file.readAll();
            rawSink = std::count(data.begin(), data.end(), '\n');
        }
    });
}

inline Time rawWrite(int runs, const QString& path, const QByteArray& bytes)
{
    return measure(runs, [&] {
        QSaveFile file(path);
        if (file.open(QIODevice::WriteOnly)) {
            file.write(bytes);
            rawSink = file.commit();
        }
    });
}

inline void heading(const char* title)
{
    std::printf("%s\n", title);
    std::printf("  %-44s %10s %10s %8s %8s\n", "", "median ms", "best ms", "x raw", "(best)");
}

inline void row(const char* what, Time time)
{
    std::printf("  %-44s %10.3f %10.3f\n", what, time.median, time.best);
}

inline void row(const char* what, Time time, Time raw, const char* rawName)
{
    std::printf("  %-44s %10.3f %10.3f %8.2f %8.2f  of %s\n", what, time.median, time.best,
                time.median / raw.median, time.best / raw.best, rawName);
}

} // namespace bench
