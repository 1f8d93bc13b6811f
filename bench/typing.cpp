// Per-keystroke cost of typing into the main window's text area, at 10,000
// and at 1,000,000 characters of text (limit 0): the key press with its
// change handling and counter update. Prints medians and their ratio; then
// the same with the SMS switch on, at the start, in the middle and at the
// end of a text holding extension characters, whose two septets move every
// later part boundary. Then "Bez diakritiky" over a whole Slovak text and its
// undo, each replaced letter an edit of its own that moves the cursors. Last,
// a keystroke with the spell check off and on, in 1,000,000 characters of
// Slovak in lines of 70 and in one line of 10,000 characters.

#include "bench/program_run.h"

#include "app/program.h"
#include "toolkit/bit_button.h"
#include "toolkit/memo.h"
#include "toolkit/speed_button.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QStringList>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// A message-like text of about length characters: words in lines of 700
// characters with their break. Whole lines of one length, so that a
// keystroke at the start, in the middle or at the end lands in a line as
// long at every text length: laying out the line typed into costs by its
// length (a shorter last line made the end of a 10,000-character text look
// twice as fast as that of a longer one).
QString sampleText(qsizetype length, const QString& words, qsizetype kLine = 698)
{
    const QString line = words.repeated(kLine / words.size() + 1).left(kLine);
    const qsizetype lines = qMax<qsizetype>(1, (length + 2) / (kLine + 2));
    QStringList text(lines, line);
    return text.join(QStringLiteral("\r\n"));
}

double medianMicroseconds(std::vector<qint64> nanoseconds)
{
    std::sort(nanoseconds.begin(), nanoseconds.end());
    return double(nanoseconds[nanoseconds.size() / 2]) / 1000.0;
}

const QString kWords = QStringLiteral("Ahoj, zajtra o piatej pri fontáne. ");
// GSM 7-bit with extension characters: the SMS line counts parts of 153.
const QString kGsmWords = QStringLiteral("Cena 5€ {vstup} o piatej pri fontane. ");

enum class At { Start, Middle, End };

// Slovak with misspelt words among the correct ones.
const QString kSlovakWords =
    QStringLiteral("Ahoj, dakujem za pozvanie, prídem zajtra o piatej ku fontáne. ");

double keystrokeMedian(qsizetype length, const QString& words = kWords, At at = At::Middle,
                       qsizetype line = 698)
{
    Memo* memo = bench::control<Memo>("Memo1");
    const QString text = sampleText(length, words, line);
    memo->loadText(text);
    QTextCursor cursor = memo->textCursor();
    const int last = memo->document()->characterCount() - 1;
    cursor.setPosition(at == At::Start ? 0 : at == At::End ? last : last / 2);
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
    if (memo->length() != text.size())
        std::fprintf(stderr, "text area holds %lld characters, not %lld\n",
                     qlonglong(memo->length()), qlonglong(text.size()));
    return medianMicroseconds(times);
}

// Milliseconds of "Bez diakritiky" over the whole text, and of its undo.
std::pair<double, double> removeDiacriticsMilliseconds(qsizetype length)
{
    Memo* memo = bench::control<Memo>("Memo1");
    memo->loadText(sampleText(length, kWords));
    QApplication::processEvents();
    QElapsedTimer timer;
    timer.start();
    bench::control<QAction>("removeDiacriticsAction")->trigger();
    const double removal = double(timer.nsecsElapsed()) / 1e6;
    timer.start();
    memo->undo();
    const double undo = double(timer.nsecsElapsed()) / 1e6;
    return {removal, undo};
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

    // The SMS switch turned on as a user does: settings, the switch, "OK".
    bench::control<SpeedButton>("SpeedButton8")->click();
    bench::control<QCheckBox>("smsCountCheck")->click();
    bench::control<BitButton>("BitBtn3")->click();
    bench::control<Memo>("Memo1")->setFocus();
    std::printf("%-40s %12s\n", "typing with the SMS line", "microseconds");
    const std::pair<At, const char*> places[] = {
        {At::Start, "start"}, {At::Middle, "middle"}, {At::End, "end"}};
    for (const auto& [at, name] : places) {
        const double smsSmall = keystrokeMedian(10'000, kGsmWords, at);
        const double smsLarge = keystrokeMedian(1'000'000, kGsmWords, at);
        std::printf("  %-6s at 10,000 / 1,000,000 %11.1f %12.1f  ratio %.2f (goal <= 2)\n", name,
                    smsSmall, smsLarge, smsLarge / smsSmall);
    }
    std::printf("%-40s %12s %8s\n", "Bez diakritiky", "ms", "undo ms");
    for (const qsizetype length : {10'000, 1'000'000}) {
        const auto [removal, undo] = removeDiacriticsMilliseconds(length);
        std::printf("  over %-9lld characters %21.1f %8.1f\n", qlonglong(length), removal, undo);
    }

    // The spell check, off then on, in the same texts; the SMS line off.
    const auto settingsClick = [](const char* box) {
        bench::control<SpeedButton>("SpeedButton8")->click();
        bench::control<QCheckBox>(box)->click();
        bench::control<BitButton>("BitBtn3")->click();
        bench::control<Memo>("Memo1")->setFocus();
    };
    settingsClick("smsCountCheck");
    const std::pair<qsizetype, qsizetype> texts[] = {{1'000'000, 70}, {10'000, 10'000}};
    double off[2];
    for (int i = 0; i < 2; ++i)
        off[i] = keystrokeMedian(texts[i].first, kSlovakWords, At::Middle, texts[i].second);
    QElapsedTimer loading;
    loading.start();
    settingsClick("spellCheckBox");
    while (!bench::spellCheckReady())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    const double loaded = double(loading.nsecsElapsed()) / 1e6;
    std::printf("%-40s %12s %8s %8s\n", "typing with the spell check", "off µs", "on µs", "ratio");
    const char* names[] = {"1,000,000 characters, lines of 70", "one line of 10,000 characters"};
    for (int i = 0; i < 2; ++i) {
        const double on =
            keystrokeMedian(texts[i].first, kSlovakWords, At::Middle, texts[i].second);
        std::printf("  %-38s %12.1f %8.1f %8.2f (goal <= 1.3)\n", names[i], off[i], on,
                    on / off[i]);
    }
    std::printf("  %-38s %12.1f ms\n", "dictionary loaded after", loaded);
    destroyProgramWindows();
    return 0;
}
