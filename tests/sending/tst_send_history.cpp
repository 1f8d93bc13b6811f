// The history of sends against the stand-in for KDE Connect: the exact rows
// each round leaves in the file, the question before a text goes again to
// whom it went (from a new dialog and from a new start), a program killed
// while a hand-over runs, and the switch that keeps no history.

#include "history_file.h"
#include "kde_connect_stand_in.h"

#include "editor/modal_answers.h"
#include "sending/send_dialog.h"
#include "sending/send_history.h"

#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTreeWidget>

namespace {

const QStringList kList = {"--list-available", "--id-name-only"};
const QString kA = QStringLiteral("0901111111");
const QString kB = QStringLiteral("0902222222");

QString international(const QString& national)
{
    return QStringLiteral("+421") + national.mid(1);
}

// KDE Connect gets the text's line breaks as LF.
QStringList sendTo(const QString& number, const QString& text = QStringLiteral("Ahoj"))
{
    return {"--device",      "abc123",
            "--destination", international(number),
            "--send-sms",    QString(text).replace("\r\n", "\n")};
}

// What the file says of a recipient typed without a name.
QString row(const QString& number, const char* state)
{
    return QStringLiteral("|%1|%2|%3").arg(number, international(number), QLatin1String(state));
}

// The child that plays the program killed mid-send finds its folder here.
const char kChildFolder[] = "ZELVIK_HISTORY_CHILD_FOLDER";

} // namespace

class TestSendHistory : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void rounds_data();
    void rounds();
    void sameTextAskedBeforeGoingAgain_data();
    void sameTextAskedBeforeGoingAgain();
    void killedWhileHandingOver();
    void offKeepsNoFile();
    void openedFromEveryEarlierVersion_data();
    void openedFromEveryEarlierVersion();

private:
    template <typename T> T* find(const char* name) const
    {
        return dialog->findChild<T*>(QString::fromLatin1(name));
    }
    QString historyPath() const { return folder.filePath("historia.sqlite"); }
    // A dialog of its own on the history, as a new opening makes it.
    void newDialog();
    void open(const QString& text);
    void add(const QString& number);
    void sendAndWait();

    std::unique_ptr<KdeConnectStandIn> standIn;
    QTemporaryDir folder;
    std::unique_ptr<SendHistory> history;
    std::unique_ptr<SendDialog> dialog;
};

// Not a test of its own: the program that is killed while a hand-over runs,
// started by killedWhileHandingOver.
class TestSendHistoryKilledChild : public QObject {
    Q_OBJECT
private slots:
    void sendUntilKilled();
};

void TestSendHistory::init()
{
    standIn = std::make_unique<KdeConnectStandIn>();
    history = std::make_unique<SendHistory>();
    history->setFile(historyPath());
    newDialog();
}

void TestSendHistory::cleanup()
{
    dialog.reset();
    history.reset();
    standIn->release();
    standIn.reset();
    QFile::remove(historyPath());
}

void TestSendHistory::newDialog()
{
    dialog = std::make_unique<SendDialog>();
    dialog->setTimeout(500);
    dialog->setHistory(history.get());
}

void TestSendHistory::open(const QString& text)
{
    dialog->setMessage(QString(), text, sms::costOf(text));
    dialog->show();
    QTRY_VERIFY(find<QPushButton>("sendButton")->isEnabled());
}

void TestSendHistory::add(const QString& number)
{
    find<QLineEdit>("sendNumberEdit")->setText(number);
    QTest::keyClick(find<QLineEdit>("sendNumberEdit"), Qt::Key_Return);
}

void TestSendHistory::sendAndWait()
{
    QTest::mouseClick(find<QPushButton>("sendButton"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(find<QPushButton>("sendButton")->isEnabled(), 10000);
}

void TestSendHistory::rounds_data()
{
    QTest::addColumn<QByteArray>("listMode");
    QTest::addColumn<QString>("modeOfB");
    QTest::addColumn<QStringList>("rows");

    QTest::newRow("all handed over")
        << QByteArray("devices") << "ok"
        << QStringList{"Eva" + row(kA, "handed-over"), row(kB, "handed-over")};
    QTest::newRow("one failing") << QByteArray("devices") << "exit3"
                                 << QStringList{"Eva" + row(kA, "handed-over"), row(kB, "failed")};
    QTest::newRow("one hanging past the time limit")
        << QByteArray("devices") << "hang"
        << QStringList{"Eva" + row(kA, "handed-over"), row(kB, "maybe-handed-over")};
    // The phone is listed as the dialog opens, and gone before the round.
    QTest::newRow("phone gone before the round")
        << QByteArray("error") << "ok" << QStringList{"Eva" + row(kA, "failed"), row(kB, "failed")};
}

void TestSendHistory::rounds()
{
    QFETCH(QByteArray, listMode);
    QFETCH(QString, modeOfB);
    QFETCH(QStringList, rows);

    standIn->answerSendsTo(international(kB), modeOfB.toLatin1());
    open("Ahoj");
    QVERIFY(!QFile::exists(historyPath()));
    dialog->addRecipients({{"Eva", kA}});
    add(kB);
    standIn->answer(listMode, "ok");
    sendAndWait();

    const HistoryFile file(historyPath());
    QCOMPARE(file.recipients(), rows);
    QCOMPARE(file.rounds(), QStringList{"Pixel 7|Ahoj"});
    // The user's own: nobody else reads whom they wrote to.
    QCOMPARE(QFile::permissions(historyPath()),
             QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
}

void TestSendHistory::sameTextAskedBeforeGoingAgain_data()
{
    QTest::addColumn<QString>("again");            // "dialog" or "start": what is new
    QTest::addColumn<QString>("text");             // sent the second time
    QTest::addColumn<QString>("typedA");           // A as typed the second time
    QTest::addColumn<QString>("earlier");          // SQL run on the file between
    QTest::addColumn<QString>("answer");           // to the question, or "" when none comes
    QTest::addColumn<QList<QStringList>>("sends"); // the second time

    const QString text = QStringLiteral("Ahoj\r\nEva");
    const QString sameLines = QStringLiteral("Ahoj\nEva");
    QTest::newRow("new dialog, No") << "dialog" << text << kA << ""
                                    << "&No" << QList<QStringList>{sendTo(kB, text)};
    QTest::newRow("new start, No") << "start" << text << kA << ""
                                   << "&No" << QList<QStringList>{sendTo(kB, text)};
    QTest::newRow("new start, Yes")
        << "start" << text << kA << ""
        << "&Yes" << QList<QStringList>{sendTo(kA, text), sendTo(kB, text)};
    QTest::newRow("line breaks written otherwise")
        << "start" << sameLines << kA << ""
        << "&No" << QList<QStringList>{sendTo(kB, sameLines)};
    QTest::newRow("number written otherwise") << "start" << text << "+421 901 111 111"
                                              << ""
                                              << "&No" << QList<QStringList>{sendTo(kB, text)};
    // Keys are made anew: a key an older program stored is not trusted.
    QTest::newRow("stored key of another program")
        << "start" << text << kA << "UPDATE recipients SET number_key = '901111111'"
        << "&No" << QList<QStringList>{sendTo(kB, text)};
    QTest::newRow("may have got it")
        << "start" << text << kA << "UPDATE recipients SET state = 'maybe-handed-over'"
        << "&No" << QList<QStringList>{sendTo(kB, text)};
    QTest::newRow("another text") << "start"
                                  << "Ahoj Eva" << kA << ""
                                  << ""
                                  << QList<QStringList>{sendTo(kA, "Ahoj Eva"),
                                                        sendTo(kB, "Ahoj Eva")};
    QTest::newRow("more than a day ago")
        << "start" << text << kA << "UPDATE recipients SET changed_at = '2000-01-01T00:00:00.000Z'"
        << "" << QList<QStringList>{sendTo(kA, text), sendTo(kB, text)};
    QTest::newRow("failed before")
        << "start" << text << kA << "UPDATE recipients SET state = 'failed'"
        << "" << QList<QStringList>{sendTo(kA, text), sendTo(kB, text)};
}

void TestSendHistory::sameTextAskedBeforeGoingAgain()
{
    QFETCH(QString, again);
    QFETCH(QString, text);
    QFETCH(QString, typedA);
    QFETCH(QString, earlier);
    QFETCH(QString, answer);
    QFETCH(QList<QStringList>, sends);

    open("Ahoj\r\nEva");
    add(kA);
    sendAndWait();
    dialog->close();
    if (!earlier.isEmpty())
        QVERIFY(HistoryFile(historyPath()).run(earlier));
    if (again == "start") {
        history = std::make_unique<SendHistory>();
        history->setFile(historyPath());
    }
    newDialog();
    open(text);
    add(typedA);
    add(kB);
    const int callsBefore = int(standIn->calls().size());
    ModalAnswers answers;
    std::shared_ptr<SeenBox> question;
    if (!answer.isEmpty())
        question = answers.expectBox(answer);
    sendAndWait();
    QVERIFY(answers.allAnswered());
    if (question) {
        QCOMPARE(question->text,
                 QString::fromUtf8("Tento text už bol za posledných 24 hodín odovzdaný na "
                                   "odoslanie (alebo možno odovzdaný) pre: %1.\n\nPoslať ho "
                                   "znova?")
                     .arg(typedA));
        QCOMPARE(question->defaultButton, QStringLiteral("&No"));
    }
    QList<QStringList> handedOver;
    for (const QStringList& call : standIn->calls().mid(callsBefore)) {
        if (call.contains("--send-sms"))
            handedOver << call;
    }
    QCOMPARE(handedOver, sends);
}

void TestSendHistory::killedWhileHandingOver()
{
    standIn->answerSendsTo(international(kB), "wait");
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("ZELVIK_TEST_CLASS", "TestSendHistoryKilledChild");
    environment.insert(kChildFolder, folder.path());
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), {});
    QVERIFY(child.waitForStarted());
    // B's hand-over runs once the stand-in holds it.
    QTRY_VERIFY_WITH_TIMEOUT(standIn->hungCallRuns(), 20000);
    child.kill();
    QVERIFY(child.waitForFinished());
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);
    QCOMPARE(HistoryFile(historyPath()).recipients(),
             (QStringList{row(kA, "handed-over"), row(kB, "sending")}));
    standIn->release();

    // The next start shows B as one who may have got it, and asks before
    // sending to either again.
    const QList<sendhistory::Round> kept = history->rounds(QString(), 0, 10);
    QCOMPARE(kept.size(), 1);
    QCOMPARE(kept.first().recipients.at(1).state, SendRound::State::TimedOut);
    QCOMPARE(HistoryFile(historyPath()).recipients(),
             (QStringList{row(kA, "handed-over"), row(kB, "maybe-handed-over")}));
    open("Ahoj");
    add(kA);
    add(kB);
    const int callsBefore = int(standIn->calls().size());
    ModalAnswers answers;
    const auto question = answers.expectBox("&No");
    QTest::mouseClick(find<QPushButton>("sendButton"), Qt::LeftButton);
    QTRY_VERIFY(answers.allAnswered());
    QVERIFY(question->text.contains(kA + ", " + kB));
    QCOMPARE(find<QLabel>("sendStatusLabel")->text(), QString::fromUtf8("Nič nebolo poslané."));
    QCOMPARE(standIn->calls().size(), callsBefore);
}

void TestSendHistory::offKeepsNoFile()
{
    history->setKept(false);
    open("Ahoj");
    add(kA);
    sendAndWait();
    QVERIFY(!QFile::exists(historyPath()));
    // The open dialog alone remembers: a new one sends again unasked.
    newDialog();
    open("Ahoj");
    add(kA);
    const int callsBefore = int(standIn->calls().size());
    sendAndWait();
    QCOMPARE(standIn->calls().mid(callsBefore), (QList<QStringList>{kList, sendTo(kA)}));
    QVERIFY(!QFile::exists(historyPath()));
    // On again, it writes as before.
    history->setKept(true);
    newDialog();
    open("Ahoj");
    add(kB);
    sendAndWait();
    QCOMPARE(HistoryFile(historyPath()).recipients(), QStringList{row(kB, "handed-over")});
}

void TestSendHistory::openedFromEveryEarlierVersion_data()
{
    QTest::addColumn<QString>("made"); // how the file of that version is made

    // Version 0: what SQLite leaves of a file before its first table.
    QTest::newRow("0, an empty file") << "";
    QTest::newRow("0, SQLite's header alone") << "PRAGMA user_version = 0";
}

void TestSendHistory::openedFromEveryEarlierVersion()
{
    QFETCH(QString, made);

    {
        QFile file(historyPath());
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    if (!made.isEmpty())
        QVERIFY(HistoryFile(historyPath()).run(made));
    QSignalSpy told(history.get(), &SendHistory::failed);
    open("Ahoj");
    add(kA);
    sendAndWait();
    QCOMPARE(told.size(), 0);
    const HistoryFile file(historyPath());
    QCOMPARE(file.recipients(), QStringList{row(kA, "handed-over")});
    QCOMPARE(file.column("PRAGMA user_version"), QStringList{"1"});
    // "ZELV": the file says whose it is.
    QCOMPARE(file.column("PRAGMA application_id"), QStringList{"1514490966"});
}

void TestSendHistoryKilledChild::sendUntilKilled()
{
    const QString folder = qEnvironmentVariable(kChildFolder);
    if (folder.isEmpty())
        QSKIP("started only by TestSendHistory::killedWhileHandingOver");
    SendHistory history;
    history.setFile(folder + "/historia.sqlite");
    SendDialog dialog;
    dialog.setHistory(&history);
    dialog.setMessage(QString(), "Ahoj", sms::costOf(u"Ahoj"));
    dialog.show();
    auto* sendButton = dialog.findChild<QPushButton*>("sendButton");
    QTRY_VERIFY(sendButton->isEnabled());
    auto* field = dialog.findChild<QLineEdit*>("sendNumberEdit");
    for (const QString& number : {kA, kB}) {
        field->setText(number);
        QTest::keyClick(field, Qt::Key_Return);
    }
    QTest::mouseClick(sendButton, Qt::LeftButton);
    // Runs until the test kills it.
    QEventLoop().exec();
}

ZELVIK_TEST(TestSendHistory)
ZELVIK_TEST(TestSendHistoryKilledChild)
#include "tst_send_history.moc"
