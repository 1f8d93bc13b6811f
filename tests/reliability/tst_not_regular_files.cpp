// Every file the program reads, met as something other than a regular file:
// a FIFO (which blocks its open until a writer comes), a symlink to one, and
// a device. Each reader refuses it at once, without waiting, as it refuses a
// file it cannot open.

#include "copied_phone_contacts.h"
#include "program_fixture.h"

#include "editor/message_format.h"
#include "phonebook/address_book_io.h"
#include "phonebook/phone_contacts.h"
#include "toolkit/error.h"
#include "toolkit/profile.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Opens the FIFO for writing once a reader has waited on it for a second,
// so that a reader that blocks lets the test go on, and tells whether one
// did. A reader that only looks at the FIFO is gone by then.
class FifoWatch {
public:
    explicit FifoWatch(const QByteArray& fifo)
        : thread_([this, fifo] { watch(fifo); })
    {}
    ~FifoWatch() { stop(); }

    // Whether a reader waited.
    bool stop()
    {
        stopped_ = true;
        if (thread_.joinable())
            thread_.join();
        return readerWaited_;
    }

private:
    void watch(const QByteArray& fifo)
    {
        using namespace std::chrono_literals;
        for (auto waited = 0ms; !stopped_ && waited < 30s; waited += 50ms) {
            std::this_thread::sleep_for(50ms);
            if (waited < 1s)
                continue;
            // Succeeds only while a reader has it open.
            const int fd = ::open(fifo.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                readerWaited_ = true;
                ::close(fd);
                return;
            }
        }
    }

    std::atomic<bool> stopped_ = false;
    bool readerWaited_ = false;
    std::thread thread_;
};

// Reads the path as one of the program's readers does; true when it read
// something, false when it refused the path.
using Reader = std::function<bool(const QString& path)>;

bool readAddressBook(const QString& path)
{
    const addressbook::FileContents contents = addressbook::readFile(path);
    return contents.found && contents.error.isEmpty();
}

bool readSettings(const QString& path)
{
    try {
        Profile::loadForUpdate(path);
        return true;
    } catch (const Error&) {
        return false;
    }
}

bool readMessage(const QString& path)
{
    try {
        messageformat::readFile(path, 1000);
        return true;
    } catch (const Error&) {
        return false;
    }
}

} // namespace

Q_DECLARE_METATYPE(Reader)

class TestNotRegularFiles : public QObject {
    Q_OBJECT

private slots:
    void refusedWithoutWaiting_data();
    void refusedWithoutWaiting();
    void phoneCardsReadPastThem_data();
    void phoneCardsReadPastThem();

private:
    // Puts what kind names at path: "FIFO", "link to a FIFO" (the FIFO
    // beside it) or "device" (a link to /dev/null, which reads as empty at
    // once). Returns the FIFO to watch, if any.
    static QByteArray makeOdd(const QString& kind, const QString& path);
};

QByteArray TestNotRegularFiles::makeOdd(const QString& kind, const QString& path)
{
    const QByteArray target = QFile::encodeName(path);
    if (kind == QStringLiteral("device")) {
        if (::symlink("/dev/null", target.constData()) != 0)
            qWarning("cannot link %s", target.constData());
        return {};
    }
    const QByteArray fifo = kind == QStringLiteral("FIFO") ? target : target + ".fifo";
    if (::mkfifo(fifo.constData(), 0600) != 0)
        qWarning("cannot make the FIFO %s", fifo.constData());
    if (fifo != target && ::symlink(fifo.constData(), target.constData()) != 0)
        qWarning("cannot link %s", target.constData());
    return fifo;
}

void TestNotRegularFiles::refusedWithoutWaiting_data()
{
    QTest::addColumn<Reader>("reader");
    QTest::addColumn<QString>("kind");
    const QList<QPair<const char*, Reader>> readers = {
        {"address book", readAddressBook},
        {"settings", readSettings},
        {"message", readMessage},
    };
    for (const auto& [name, reader] : readers) {
        for (const char* kind : {"FIFO", "link to a FIFO", "device"})
            QTest::addRow("%s, %s", name, kind) << reader << QString::fromLatin1(kind);
    }
}

void TestNotRegularFiles::refusedWithoutWaiting()
{
    QFETCH(Reader, reader);
    QFETCH(QString, kind);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("odd"));
    const QByteArray fifo = makeOdd(kind, path);
    FifoWatch watch(fifo);
    const bool read = reader(path);
    QVERIFY2(!watch.stop(), "the reader waited for a writer");
    QVERIFY(!read);

    // The same reader reads a regular file there.
    QVERIFY(QFile::remove(path));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[a]\r\nb=c\r\n");
    file.close();
    QVERIFY(reader(path));
}

void TestNotRegularFiles::phoneCardsReadPastThem_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("FIFO") << QStringLiteral("FIFO");
    QTest::newRow("link to a FIFO") << QStringLiteral("link to a FIFO");
    QTest::newRow("device") << QStringLiteral("device");
}

void TestNotRegularFiles::phoneCardsReadPastThem()
{
    QFETCH(QString, kind);
    CopiedPhoneContacts phone;
    phone.writeCards(QStringLiteral("pixel"), QStringLiteral("a.vcf"),
                     "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Eva\r\nTEL:0905111222\r\nEND:VCARD\r\n");
    const QByteArray fifo =
        makeOdd(kind, phone.cardPath(QStringLiteral("pixel"), QStringLiteral("b.vcf")));
    FifoWatch watch(fifo);
    const vcard::Contents contents = phonecontacts::read(QStringLiteral("pixel"));
    QVERIFY2(!watch.stop(), "the reader waited for a writer");
    QCOMPARE(contents.cards.size(), 1);
    QCOMPARE(contents.cards.constFirst().name, QStringLiteral("Eva"));
}

ZELVIK_TEST(TestNotRegularFiles)
#include "tst_not_regular_files.moc"
