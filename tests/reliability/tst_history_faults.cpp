// A history file the program cannot use: a read-only folder, a full disk, a
// corrupt file, another program's SQLite file, a file of a newer Zelvik. The
// user reads one sentence once, the send goes on, and the file stays as it
// was.

#include "fault_makers.h"
#include "sending/history_file.h"
#include "sending/kde_connect_stand_in.h"

#include "sending/send_dialog.h"
#include "sending/send_history.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

const QStringList kSendToA = {"--device",      "abc123",     "--destination",
                              "+421901111111", "--send-sms", "Ahoj"};

enum class Fault { ReadOnlyFolder, FullDisk, Corrupt, Foreign, Newer };

// A round sent earlier, as a history to fail on.
void writeEarlierRound(const QString& path)
{
    SendHistory history;
    history.setFile(path);
    sendhistory::Round round;
    round.time = QDateTime::currentDateTimeUtc();
    round.phone = "Pixel 7";
    round.text = "Predtým";
    sendhistory::Recipient eva;
    eva.name = "Eva";
    eva.number = "0905123456";
    round.recipients = {eva};
    QVERIFY(history.addRound(round));
}

} // namespace

// Lets the test table carry the enum as a column; the macro has to stand at global scope, so it
// comes after the unnamed namespace.
Q_DECLARE_METATYPE(Fault)

class TestHistoryFaults : public QObject {
    Q_OBJECT
private slots:
    void faults_data();
    void faults();
};

void TestHistoryFaults::faults_data()
{
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<QString>("sentence");

    // The %1 stays open here, as the path is known only once the test has made its temporary
    // folder.
    QTest::newRow("read-only folder")
        << Fault::ReadOnlyFolder
        << QString::fromUtf8("Do súboru histórie %1 sa nedá zapisovať, preto je história "
                             "odoslaných správ do ďalšieho spustenia vypnutá; posielanie funguje "
                             "ďalej.");
    QTest::newRow("full disk")
        << Fault::FullDisk
        << QString::fromUtf8("Na disku nie je miesto pre súbor histórie %1, preto je história "
                             "odoslaných správ do ďalšieho spustenia vypnutá; posielanie funguje "
                             "ďalej.");
    const QString notHistory = QString::fromUtf8(
        "Súbor %1 je poškodený alebo nie je história odoslaných správ, preto ho Zelvik nechá "
        "tak, ako je, a históriu do ďalšieho spustenia nevedie; posielanie funguje ďalej.");
    QTest::newRow("corrupt file") << Fault::Corrupt << notHistory;
    QTest::newRow("another program's file") << Fault::Foreign << notHistory;
    QTest::newRow("newer schema")
        << Fault::Newer
        << QString::fromUtf8("Súbor histórie %1 zapísala novšia verzia Zelvika, preto ho táto "
                             "verzia nechá tak, ako je, a históriu do ďalšieho spustenia "
                             "nevedie; posielanie funguje ďalej.");
}

void TestHistoryFaults::faults()
{
    QFETCH(Fault, fault);
    QFETCH(QString, sentence);

    QTemporaryDir folder;
    const QString path = folder.filePath("historia.sqlite");
    // Declared after the folder so that it is destroyed first, on an early return too: the unmount
    // has to come before the folder's removal.
    TestMount mount;
    if (fault == Fault::ReadOnlyFolder || fault == Fault::FullDisk) {
        if (const QString why = TestMount::whyNotPermitted(); !why.isEmpty())
            QSKIP(qPrintable(why));
        QVERIFY2(mount.mountTmpfs(folder.path(), 256 * 1024), qPrintable(mount.error));
    }
    switch (fault) {
    case Fault::ReadOnlyFolder:
        writeEarlierRound(path);
        // Only after the earlier round is written, which a read-only mount would refuse.
        QVERIFY2(mount.setReadOnly(true), qPrintable(mount.error));
        break;
    case Fault::FullDisk: {
        writeEarlierRound(path);
        // Filled to the last byte.
        QFile filler(folder.filePath("filler"));
        // Unbuffered, so that a write reports what the file system took and the loops below see
        // the disk fill.
        QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray block(4096, 'x');
        while (filler.write(block) == block.size()) {
        }
        while (filler.write("x", 1) == 1) {
        }
        break;
    }
    case Fault::Corrupt: {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The 15 characters and their terminating null make the 16 bytes of a genuine SQLite
        // header; with 4080 bytes of junk the file is 4096 long.
        file.write(QByteArray("SQLite format 3", 16) + QByteArray(4080, '\xA5'));
        break;
    }
    case Fault::Foreign:
        QVERIFY(HistoryFile(path).run("CREATE TABLE notes (body TEXT)"));
        break;
    case Fault::Newer:
        writeEarlierRound(path);
        // SQLite leaves user_version to the application, so the database itself stays sound.
        QVERIFY(HistoryFile(path).run("PRAGMA user_version = 99"));
        break;
    }
    // Taken after the fault is made and before the history gets the path, so any later change or
    // added file shows.
    const QMap<QString, QByteArray> before = folderContents(folder.path());

    KdeConnectStandIn standIn;
    SendHistory history;
    history.setFile(path);
    // Records only what is emitted from here on, not during setFile.
    QSignalSpy told(&history, &SendHistory::failed);
    SendDialog dialog;
    dialog.setHistory(&history);
    dialog.setMessage(QString(), "Ahoj", sms::costOf(u"Ahoj"));
    dialog.show();
    auto* sendButton = dialog.findChild<QPushButton*>("sendButton");
    QTRY_VERIFY(sendButton->isEnabled());
    // The second pass shows that the count of sentences stays at one.
    for (int round = 0; round < 2; ++round) {
        // Typed in national form; kSendToA expects +421901111111, the leading 0 replaced by +421.
        dialog.findChild<QLineEdit*>("sendNumberEdit")->setText("0901111111");
        QTest::mouseClick(sendButton, Qt::LeftButton);
        QTRY_VERIFY(sendButton->isEnabled());
        // The send went all the same; the sentence came once, at the first.
        QCOMPARE(standIn.calls().last(), kSendToA);
        QCOMPARE(told.size(), 1);
        QCOMPARE(told.first().first().toString(), sentence.arg(path));
        dialog.setMessage(QString(), "Ahoj", sms::costOf(u"Ahoj"));
    }
    QVERIFY(!history.isWriting());
    QCOMPARE(folderContents(folder.path()), before);
}

ZELVIK_TEST(TestHistoryFaults)
#include "tst_history_faults.moc"
