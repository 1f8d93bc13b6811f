// The message a later start sends to the running copy, as the running copy
// reads it: in whatever pieces it comes, one absolute UTF-8 path ended by a
// NUL is a file to open, nothing at all asks the window up, and everything
// else is ignored.

#include "program_fixture.h"

#include "app/command_line.h"
#include "app/hand_over.h"
#include "editor/modal_answers.h"
#include "toolkit/memo.h"
#include "toolkit/speed_button.h"

#include <sys/stat.h>

using handover::MessageReader;
using Request = MessageReader::Request;
Q_DECLARE_METATYPE(Request)

class TestHandOver : public QObject {
    Q_OBJECT

private slots:
    void reader_data();
    void reader();
};

void TestHandOver::reader_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // The caller closes its end after the bytes.
    QTest::addColumn<bool>("closes");
    QTest::addColumn<Request>("request");
    QTest::addColumn<QString>("path");

    const QByteArray longest = '/' + QByteArray(handover::kMaxMessage - 2, 'a');
    QTest::newRow("nothing") << QByteArray() << true << Request::Raise << QString();
    QTest::newRow("a path") << handover::message(QStringLiteral("/home/jana/správa.txt")) << false
                            << Request::Open << QStringLiteral("/home/jana/správa.txt");
    QTest::newRow("bytes after the NUL are not read")
        << QByteArray("/tmp/a.txt\0/etc/b.txt\0", 23) << true << Request::Open
        << QStringLiteral("/tmp/a.txt");
    QTest::newRow("longest path") << longest + '\0' << false << Request::Open
                                  << QString::fromLatin1(longest);
    QTest::newRow("one byte too long") << longest + "a" << false << Request::Ignore << QString();
    QTest::newRow("silent, still open") << QByteArray() << false << Request::Pending << QString();
    QTest::newRow("cut short") << QByteArray("/tmp/a.t") << true << Request::Ignore << QString();
    QTest::newRow("relative path")
        << QByteArray("a.txt\0", 6) << false << Request::Ignore << QString();
    QTest::newRow("empty path") << QByteArray(1, '\0') << false << Request::Ignore << QString();
    QTest::newRow("not UTF-8") << QByteArray("/tmp/spr\xE1va.txt\0", 16) << false << Request::Ignore
                               << QString();
}

void TestHandOver::reader()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, closes);
    QFETCH(Request, request);
    QFETCH(QString, path);

    // At once, and a byte at a time as a slow caller sends it.
    for (const qsizetype piece : {qMax<qsizetype>(1, bytes.size()), qsizetype(1)}) {
        MessageReader reader;
        Request got = Request::Pending;
        for (qsizetype at = 0; at < bytes.size() && got == Request::Pending; at += piece)
            got = reader.take(QByteArrayView(bytes).sliced(at, qMin(piece, bytes.size() - at)));
        if (closes && got == Request::Pending)
            got = reader.closed();
        QCOMPARE(got, request);
        QCOMPARE(reader.path(), path);
    }
}

ZELVIK_TEST(TestHandOver)

// A file handed to the running window: opened as "Otvoriť sms" opens it,
// unsaved text asked about first, unless the user is busy elsewhere.
class TestHandedOverFile : public QObject {
    Q_OBJECT

private slots:
    void init() { fixture_ = std::make_unique<ProgramFixture>(); }
    void cleanup() { fixture_.reset(); }
    void handedOverFile_data();
    void handedOverFile();
    void fileThatCannotOpen_data();
    void fileThatCannotOpen();
    void undecodableNameShownAsItsBytes();

private:
    std::unique_ptr<ProgramFixture> fixture_;
};

void TestHandedOverFile::handedOverFile_data()
{
    // The answer to "Uložit zmeny?", if asked.
    QTest::addColumn<QString>("answer");
    // The speed button that shows another view first, if any.
    QTest::addColumn<QString>("otherView");
    QTest::addColumn<bool>("boxOpen");
    QTest::addColumn<bool>("opens");
    QTest::newRow("unsaved text, No") << "&No" << QString() << false << true;
    QTest::newRow("unsaved text, Cancel") << "Cancel" << QString() << false << false;
    QTest::newRow("address book shown") << QString() << "SpeedButton3" << false << false;
    QTest::newRow("info shown") << QString() << "sbtinfo" << false << false;
    QTest::newRow("a box open") << QString() << QString() << true << false;
}

void TestHandedOverFile::handedOverFile()
{
    QFETCH(QString, answer);
    QFETCH(QString, otherView);
    QFETCH(bool, boxOpen);
    QFETCH(bool, opens);
    fixture_->writeFile(QStringLiteral("správa.txt"), "Ahoj");
    const QString path = fixture_->path(QStringLiteral("správa.txt"));
    fixture_->start();
    auto* text = control<Memo>("Memo1");
    typeText(text, QStringLiteral("rozpísané"));
    if (!otherView.isEmpty())
        QTest::mouseClick(control<SpeedButton>(qPrintable(otherView)), Qt::LeftButton);

    std::shared_ptr<SeenBox> question;
    if (!answer.isEmpty())
        question = answerBox(answer);
    if (boxOpen) {
        // Handed over while the user answers another question.
        whenModal([path](QWidget* box) {
            openHandedOverFile(path);
            QTest::keyClick(box, Qt::Key_Escape);
        });
        QCOMPARE(askQuestion(mainWindow(), QStringLiteral("?"), BoxType::Confirmation,
                             BoxButtons::OkCancel),
                 Answer::Cancel);
    } else {
        openHandedOverFile(path);
    }

    if (question)
        QCOMPARE(question->text, QStringLiteral("Uložit zmeny?"));
    QCOMPARE(text->text(), opens ? QStringLiteral("Ahoj") : QStringLiteral("rozpísané"));
    if (otherView.isEmpty())
        QCOMPARE(mainWindow()->windowTitle(),
                 opens ? QStringLiteral("Zelvik - ") + path : QStringLiteral("Zelvik"));
}

void TestHandedOverFile::fileThatCannotOpen_data()
{
    QTest::addColumn<QString>("kind"); // what the path names
    QTest::addColumn<bool>("atStart"); // given at start, not handed over
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing, handed over") << "missing" << false << "neexistuje";
    QTest::newRow("folder, handed over") << "folder" << false << "je to priečinok";
    // Opening a FIFO would wait for a writer.
    QTest::newRow("FIFO, handed over") << "fifo" << false << "nie je to obyčajný súbor";
    QTest::newRow("missing, given at start") << "missing" << true << "neexistuje";
    // A device that never ends.
    QTest::newRow("device, given at start") << "device" << true << "nie je to obyčajný súbor";
}

void TestHandedOverFile::fileThatCannotOpen()
{
    // Said at once, in the program's words: unsaved text is not asked about
    // for a file that cannot come.
    QFETCH(QString, kind);
    QFETCH(bool, atStart);
    QFETCH(QString, reason);
    const QString path = fixture_->path(QStringLiteral("správa.txt"));
    if (kind == u"folder")
        QVERIFY(QDir().mkdir(path));
    else if (kind == u"fifo")
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else if (kind == u"device")
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
    fixture_->start();
    auto* text = control<Memo>("Memo1");
    const QString typed = atStart ? QString() : QStringLiteral("rozpísané");
    typeText(text, typed);

    ModalAnswers modals;
    const auto error = modals.expectBox(QStringLiteral("OK"));
    if (atStart)
        openAtStart(path);
    else
        openHandedOverFile(path);
    QTRY_VERIFY(modals.allAnswered() || !modals.unexpected.isEmpty());
    QVERIFY2(modals.unexpected.isEmpty(), qPrintable(modals.unexpected.join(u"; ")));
    QCOMPARE(error->text, QStringLiteral("Súbor ") + path + QStringLiteral(" sa nedá otvoriť: ") +
                              reason + u'.');
    QCOMPARE(error->icon, QMessageBox::Critical);
    QCOMPARE(text->text(), typed);
    QCOMPARE(mainWindow()->windowTitle(), QStringLiteral("Zelvik"));
}

void TestHandedOverFile::undecodableNameShownAsItsBytes()
{
    // A name in another encoding than the system's: no name Qt gives a file
    // reaches it, so it is refused, named by its bytes, not with a
    // replacement character.
    QByteArray program("zelvik");
    QByteArray file("/tmp/spr\xE1va \\ \xC5\xA1.txt");
    char* argv[] = {program.data(), file.data()};
    const CommandLine commandLine = parseCommandLine(argumentList(2, argv), QDir::rootPath());
    QCOMPARE(commandLine.request, CommandLine::Request::Run);
    QCOMPARE(commandLine.file, QString());
    const QString shown = QStringLiteral("/tmp/spr\\xE1va \\x5C \\xC5\\xA1.txt");
    QCOMPARE(commandLine.undecodableFile, shown);

    fixture_->start();
    ModalAnswers modals;
    const auto error = modals.expectBox(QStringLiteral("OK"));
    refuseUndecodableAtStart(commandLine.undecodableFile);
    QTRY_VERIFY(modals.allAnswered() || !modals.unexpected.isEmpty());
    QVERIFY2(modals.unexpected.isEmpty(), qPrintable(modals.unexpected.join(u"; ")));
    QCOMPARE(error->text, QStringLiteral("Súbor ") + shown +
                              QStringLiteral(" sa nedá otvoriť: jeho názov nie je platný text v "
                                             "kódovaní systému."));
}

ZELVIK_TEST(TestHandedOverFile)
#include "tst_hand_over.moc"
