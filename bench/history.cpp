// The history of sends with 100,000 rounds: opening the view ("Odoslané…")
// until its first rows are painted, the first time in a run (the module and
// Qt's SQLite driver loaded then) and again; every frame of scrolling it
// through to the last round, a page fetched as the end comes into view; and
// a recipient's state written, against SQLite's own insert of the same row
// in a transaction of its own, both as the history writes (full sync, a
// rollback journal).

#include "bench/figures.h"
#include "bench/program_run.h"

#include "sending/send_history.h"
#include "sending/sent_history_dialog.h"

#include <QAbstractItemModel>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableView>
#include <QVariant>

#include <cstdio>

namespace {

sendhistory::Recipient eva()
{
    sendhistory::Recipient recipient;
    recipient.name = QStringLiteral("Eva");
    recipient.number = QStringLiteral("0905111111");
    return recipient;
}

// The rounds inserted by the loop in fill; the one it adds first through SendHistory makes the
// file hold kRounds + 1.
constexpr int kRounds = 100000;
constexpr int kOpenRuns = 10;
constexpr int kWriteRuns = 200;

// The rounds written straight into the file, in one transaction: the
// program would take each in a transaction of its own.
bool fill(const QString& path)
{
    // The inserts below create no tables, so a round is first added through the program's own
    // history, which leaves the file with the tables they need.
    SendHistory history;
    history.setFile(path);
    sendhistory::Round first;
    first.time = QDateTime::currentDateTimeUtc();
    first.text = QStringLiteral("Prvá");
    first.recipients = {eva()};
    if (!history.addRound(first))
        return false;
    QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "fill");
    database.setDatabaseName(path);
    if (!database.open() || !database.transaction())
        return false;
    // Both statements are prepared once and run again for each row. addBindValue fills the
    // placeholders from left to right and starts over after each exec, so the order of the calls
    // must follow the column list.
    QSqlQuery round(database);
    round.prepare("INSERT INTO rounds (sent_at, phone, text, text_key, search) "
                  "VALUES (?, 'Pixel 7', ?, ?, ?)");
    QSqlQuery recipient(database);
    recipient.prepare("INSERT INTO recipients (round_id, position, name, number, number_key, "
                      "state, detail, changed_at) VALUES (?, ?, ?, ?, ?, ?, '', ?)");
    // Indexed by a recipient's position, so each round gets one recipient in each of the three
    // states.
    const char* const states[] = {"handed-over", "failed", "maybe-handed-over"};
    for (int i = 0; i < kRounds; ++i) {
        const QString time = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
        const QString text = QStringLiteral("Stretnutie č. %1 zajtra o piatej v kaviarni").arg(i);
        round.addBindValue(time);
        round.addBindValue(text);
        // Both keys come from SendHistory's own functions, so these rows carry the same keys the
        // program would work out for the text.
        round.addBindValue(QString::fromLatin1(SendHistory::textKey(text)));
        round.addBindValue(SendHistory::searchKey(text));
        if (!round.exec())
            return false;
        // Read straight after the round's insert, as the three recipient rows refer to their round
        // by it.
        const qint64 id = round.lastInsertId().toLongLong();
        for (int position = 0; position < 3; ++position) {
            // Ten digits, different for each recipient: i = 42 at position 1 gives 0910000042, and
            // the key below swaps the leading zero for the prefix, +421910000042.
            const QString number =
                QStringLiteral("09%1%2").arg(position).arg(i, 7, 10, QChar(u'0'));
            recipient.addBindValue(id);
            recipient.addBindValue(position);
            recipient.addBindValue(QStringLiteral("Ľubomíra %1").arg(i));
            recipient.addBindValue(number);
            recipient.addBindValue(QStringLiteral("+421") + number.mid(1));
            recipient.addBindValue(QString::fromLatin1(states[position]));
            recipient.addBindValue(time);
            if (!recipient.exec())
                return false;
        }
    }
    const bool committed = database.commit();
    database.close();
    return committed;
}

// Waits until the list has painted, and a little more: the frame is done.
void waitForPaint(QWidget* viewport)
{
    // The filter sees the paint event before the viewport does and returns false, so that the
    // viewport still handles it. By the time processEvents returns to the loop, the painting has
    // been done.
    struct PaintSeen : QObject {
        bool seen = false;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Paint)
                seen = true;
            return false;
        }
    } paints;
    viewport->installEventFilter(&paints);
    // Polls without sleeping, so no wake-up delay enters the times. It ends only with a paint, so
    // call it when the viewport is due one: after a show or a scroll.
    while (!paints.seen)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    viewport->removeEventFilter(&paints);
    QCoreApplication::processEvents();
}

// The clock starts before the dialog is built, so its construction counts as part of opening. The
// returned time is taken before the dialog is destroyed; a caller that times the whole call
// includes the destruction too.
double openUntilPainted(SendHistory& history)
{
    QElapsedTimer timer;
    timer.start();
    SentHistoryDialog dialog(&history);
    dialog.show();
    auto* view = dialog.findChild<QTableView*>(QStringLiteral("sentHistoryList"));
    waitForPaint(view->viewport());
    return double(timer.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char* argv[])
{
    const char* heap = bench::pinHeap(argc, argv);
    bench::ProgramRun run(argc, argv);
    const QString path = run.folder.filePath(QStringLiteral("historia.sqlite"));
    if (!fill(path)) {
        std::fprintf(stderr, "could not fill %s\n", qPrintable(path));
        return 1;
    }
    SendHistory history;
    history.setFile(path);

    // Must come before any other opening of the view: a first time can be had only once in a
    // process, and measure below already opens it twice to warm up.
    const double cold = openUntilPainted(history);
    const bench::Time warm = bench::measure(kOpenRuns, [&] { openUntilPainted(history); });

    // Scrolled to the end again and again until every round is listed.
    std::vector<double> frames;
    int listed = 0;
    {
        SentHistoryDialog dialog(&history);
        dialog.show();
        auto* view = dialog.findChild<QTableView*>(QStringLiteral("sentHistoryList"));
        waitForPaint(view->viewport());
        // One dialog serves the whole scroll, as the rows fetched so far belong to its model. Each
        // pass jumps to the present end, which makes the view fetch more rows and so moves the end
        // further down for the next pass.
        while (view->model()->rowCount() < kRounds + 1) {
            const int before = view->model()->rowCount();
            QElapsedTimer timer;
            timer.start();
            view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
            waitForPaint(view->viewport());
            frames.push_back(double(timer.nsecsElapsed()) / 1e6);
            // A pass that brought no rows would be followed by others just like it, so the loop
            // stops; the heading then shows how many rounds were reached.
            if (view->model()->rowCount() == before)
                break;
        }
        listed = view->model()->rowCount();
    }
    // Both figures need at least one frame. The loop gives one as long as the view opens with
    // fewer than kRounds + 1 rows.
    const bench::Time frame = bench::summary(frames);
    const double worstFrame = *std::max_element(frames.begin(), frames.end());

    // A state written as a round writes it, against a plain insert.
    sendhistory::Round round;
    round.time = QDateTime::currentDateTimeUtc();
    round.text = QStringLiteral("Zápis");
    round.recipients = {eva()};
    history.addRound(round);
    // Read after addRound, which sets the id in the round handed to it; setState finds the
    // recipient by this id.
    const qint64 recipientId = round.recipients.first().id;
    int step = 0;
    const bench::Time stateWrite = bench::measure(kWriteRuns, [&] {
        // Odd steps write Sending and even ones HandedOver, so each call changes the stored state
        // instead of repeating it.
        history.setState(recipientId,
                         ++step % 2 ? SendRound::State::Sending : SendRound::State::HandedOver);
    });
    // A file and a connection of its own keep the plain inserts apart from the history. No
    // transaction is opened on it, so SQLite commits each insert by itself.
    QSqlDatabase raw = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "raw");
    raw.setDatabaseName(run.folder.filePath(QStringLiteral("raw.sqlite")));
    raw.open();
    QSqlQuery(raw).exec("PRAGMA journal_mode = DELETE");
    // This setting belongs to the connection, not to the file, so the inserts measured have to go
    // through the same one.
    QSqlQuery(raw).exec("PRAGMA synchronous = FULL");
    QSqlQuery(raw).exec("CREATE TABLE recipients (id INTEGER PRIMARY KEY, round_id INTEGER, "
                        "position INTEGER, name TEXT, number TEXT, number_key TEXT, state TEXT, "
                        "detail TEXT, changed_at TEXT)");
    QSqlQuery insert(raw);
    insert.prepare("INSERT INTO recipients (round_id, position, name, number, number_key, state, "
                   "detail, changed_at) VALUES (1, 0, 'Eva', '0905111111', '+421905111111', "
                   "'handed-over', '', ?)");
    const bench::Time rawInsert = bench::measure(kWriteRuns, [&] {
        insert.addBindValue(QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs));
        insert.exec();
    });

    char title[160];
    std::snprintf(title, sizeof title, "history of sends: %d rounds, %d listed by scrolling, %s",
                  kRounds + 1, listed, heap);
    bench::heading(title);
    // A single sample, so it stands as both the median and the best.
    bench::row("open the view, first time in the run", {cold, cold});
    bench::row("open the view again", warm);
    bench::row("a frame of scrolling to the end", frame);
    std::printf("  %-44s %10.3f  over %zu frames\n", "the slowest frame", worstFrame,
                frames.size());
    bench::row("a recipient's state written", stateWrite, rawInsert, "SQLite insert");
    bench::row("SQLite's insert in its own transaction", rawInsert);
    return 0;
}
