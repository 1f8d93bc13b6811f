// Per-keystroke cost of typing into the main window's text area, at 10,000
// and at 1,000,000 characters of text (limit 0): the key press with its
// change handling and counter update. Prints medians and their ratio.

#include "bench/program_run.h"

#include "app/program.h"
#include "toolkit/memo.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// A message-like text: words and a line break now and then.
QString sampleText(qsizetype length)
{
    const QString words = QStringLiteral("Ahoj, zajtra o piatej pri fontáne. ");
    QString text;
    text.reserve(length);
    while (text.size() < length) {
        text += words;
        if (text.size() % 700 < words.size())
            text += QStringLiteral("\r\n");
    }
    text.truncate(length);
    return text;
}

double medianMicroseconds(std::vector<qint64> nanoseconds)
{
    std::sort(nanoseconds.begin(), nanoseconds.end());
    return double(nanoseconds[nanoseconds.size() / 2]) / 1000.0;
}

double keystrokeMedian(qsizetype length)
{
    Memo* memo = bench::control<Memo>("Memo1");
    memo->loadText(sampleText(length));
    QTextCursor cursor = memo->textCursor();
    cursor.setPosition(memo->document()->characterCount() / 2);
    memo->setTextCursor(cursor);
    QApplication::processEvents();

    std::vector<qint64> times;
    QElapsedTimer timer;
    for (int i = 0; i < 400; ++i) {
        timer.start();
        if (i % 2 == 0)
            QTest::keyClick(memo, Qt::Key_A);
        else
            QTest::keyClick(memo, Qt::Key_Backspace);
        times.push_back(timer.nsecsElapsed());
    }
    if (memo->length() != length)
        std::fprintf(stderr, "text area holds %lld characters, not %lld\n",
                     qlonglong(memo->length()), qlonglong(length));
    return medianMicroseconds(times);
}

} // namespace

int main(int argc, char* argv[])
{
    bench::ProgramRun run(argc, argv);
    createProgramWindows();
    bench::mainWindow()->show();
    bench::control<Memo>("Memo1")->setFocus();

    const double small = keystrokeMedian(10'000);
    const double large = keystrokeMedian(1'000'000);
    std::printf("%-40s %12s\n", "typing: keystroke median", "microseconds");
    std::printf("%-40s %12.1f\n", "  at 10,000 characters", small);
    std::printf("%-40s %12.1f\n", "  at 1,000,000 characters", large);
    std::printf("%-40s %12.2f  (goal < 2)\n", "  ratio", large / small);
    destroyProgramWindows();
    return 0;
}
