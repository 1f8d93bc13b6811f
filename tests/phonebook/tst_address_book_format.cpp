// The address book file without any window: the reading and writing rules on
// byte fixtures, the error messages, and reads and saves that fail.

#include "program_fixture.h"

#include "entry_texts.h"

#include "phonebook/address_book_format.h"
#include "phonebook/address_book_io.h"
#include "toolkit/codepage.h"
#include "toolkit/error.h"

#include <algorithm>
#include <cerrno>

using addressbook::Entry;
using addressbook::FileStep;

// FileStep is a column type in the tables below (addColumn, QFETCH), so Qt's meta-type system has
// to know it. The macro belongs at global scope, before the first use of the type in a table,
// hence its place ahead of the unnamed namespace.
Q_DECLARE_METATYPE(addressbook::FileStep)

namespace {

// The file descriptors the process holds open.
int openFileCount()
{
    // Each descriptor appears as one entry in this Linux folder. The count takes in whatever the
    // test program itself holds open, so a single value means nothing; the tests take one before a
    // call and one after it and compare the two.
    return int(QDir(QStringLiteral("/proc/self/fd"))
                   .entryList(QDir::NoDotAndDotDot | QDir::System)
                   .size());
}

// The message of the Error that fn throws, or an empty text.
template <typename Fn> QString errorOf(Fn fn)
{
    // Only Error is caught; any other exception passes through and fails the test. Success gives
    // an empty text, which differs from each message expected below, so a save that wrongly
    // succeeds is noticed as well.
    try {
        fn();
    } catch (const Error& error) {
        return error.message();
    }
    return QString();
}

} // namespace

class TestAddressBookFormat : public QObject {
    Q_OBJECT

private slots:
    // QTest runs this after each test and each data row, also after a failed check, which returns
    // early from the test. The fault hook outlives the test that set it, so without this a
    // simulated error would reach the tests that follow.
    void cleanup() { addressbook::setFaultForTests({}); }

    void reading_data();
    void reading();
    void writing_data();
    void writing();
    void everyByteACellHoldsSurvives();
    void nameWithCarriageReturnShiftsLaterLines();
    void errorMessages_data();
    void errorMessages();
    void systemErrors_data();
    void systemErrors();
    void readingAFile();
    void failedReadKeepsWhatItRead();
    void failedSaves_data();
    void failedSaves();
    void savesInPlaceOfTheFormerFile();

private:
    // One folder serves the whole run, so the tests that use it keep to names of their own:
    // read.txt, partial.txt, adrbook.txt and taken. A test that needs a folder with nothing else
    // in it makes its own.
    QTemporaryDir folder;
};

// The texts column is the flat list name, number, name, number. An odd number of lines is filled
// up with an empty number, so the list has an even length in each row.
void TestAddressBookFormat::reading_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("no bytes") << QByteArray() << QStringList();
    QTest::newRow("end mark first") << QByteArray("\x1a"
                                                  "Jana\r\n")
                                    << QStringList();
    QTest::newRow("two pairs") << QByteArray("Jana\r\n0903\r\nPeter\r\n0911\r\n")
                               << QStringList{"Jana", "0903", "Peter", "0911"};
    QTest::newRow("second without number")
        << QByteArray("A\r\n1\r\nB\r\n\r\nC\r\n3\r\n") << QStringList{"A", "1", "B", "", "C", "3"};
    // Three lines make one full pair and a name alone; B gets the empty number that the file
    // lacks.
    QTest::newRow("odd line count")
        << QByteArray("A\r\n1\r\nB\r\n") << QStringList{"A", "1", "B", ""};
    QTest::newRow("last line unended") << QByteArray("A\r\n1") << QStringList{"A", "1"};
    // The empty third line counts as a name, and its missing number is filled in: three lines give
    // four texts.
    QTest::newRow("empty line after the last pair")
        << QByteArray("A\r\n1\r\n\r\n") << QStringList{"A", "1", "", ""};
    QTest::newRow("two empty lines") << QByteArray("\r\n\r\n") << QStringList{"", ""};
    // Without a CR there is no line end at all, so all six bytes become one name and its number is
    // filled in empty.
    QTest::newRow("LF alone is a character")
        << QByteArray("A\n1\nB\n") << QStringList{"A\n1\nB\n", ""};
    QTest::newRow("CR alone ends a line")
        << QByteArray("A\r1\rB\r2\r") << QStringList{"A", "1", "B", "2"};
    // One LF directly after the CR belongs to the line end. The second LF is already the first
    // character of the next line, so the number is LF followed by 1.
    QTest::newRow("LF after the line end") << QByteArray("A\r\n\n1\r\n") << QStringList{"A", "\n1"};
    // Reading stops at byte 26 wherever it stands. What came before it on the line is kept as an
    // unended last line, so "Ja" is a name without a number and Peter is not seen.
    QTest::newRow("end mark in a name")
        << QByteArray("Ja\x1ana\r\n0903\r\nPeter\r\n") << QStringList{"Ja", ""};
    // Here the end mark follows a finished line, so no third line has begun and no pair with an
    // empty name is added.
    QTest::newRow("end mark after a line end")
        << QByteArray("A\r\n1\r\n\x1a\r\nB\r\n") << QStringList{"A", "1"};
    // The literal is split after \x9d because the next letter, a, is a hex digit and would
    // otherwise be taken into the escape.
    QTest::newRow("Windows-1250 letters")
        << QByteArray("\xbcubom\xedr \x8a\x9d"
                      "astn\xfd\r\n+421 \x9e\r\n")
        << QStringList{QStringLiteral("Ľubomír Šťastný"), QStringLiteral("+421 ž")};
    QTest::newRow("long line") << QByteArray(6000, 'x') + "\r\n1\r\n"
                               << QStringList{QString(6000, u'x'), "1"};
}

void TestAddressBookFormat::reading()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, texts);
    QCOMPARE(flattened(addressbook::parse(bytes)), texts);
}

// The columns mirror reading_data(): texts go in and bytes come out. Rows are compared with exact
// bytes, so a missing line end or a dropped empty number fails.
void TestAddressBookFormat::writing_data()
{
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QByteArray>("bytes");
    // One entry with both texts empty still writes its two line ends, four bytes in all. It is
    // therefore not the same as a file without bytes, which reads as no entries.
    QTest::newRow("empty address book") << QStringList{"", ""} << QByteArray("\r\n\r\n");
    QTest::newRow("second without number")
        << QStringList{"A", "1", "B", "", "C", "3"} << QByteArray("A\r\n1\r\nB\r\n\r\nC\r\n3\r\n");
    QTest::newRow("Windows-1250 letters")
        << QStringList{QStringLiteral("Ľubomír Šťastný"), QStringLiteral("+421 ž")}
        << QByteArray("\xbcubom\xedr \x8a\x9d"
                      "astn\xfd\r\n+421 \x9e\r\n");
    // Never byte 26, which would end the file.
    QTest::newRow("outside the code page") << QStringList{"日本", "1"} << QByteArray("??\r\n1\r\n");
}

void TestAddressBookFormat::writing()
{
    QFETCH(QStringList, texts);
    QFETCH(QByteArray, bytes);
    QCOMPARE(addressbook::format(entriesOf(texts)), bytes);
}

void TestAddressBookFormat::everyByteACellHoldsSurvives()
{
    // Every byte but CR and byte 26, in both columns, LF and NUL included.
    QByteArray all;
    // The counter is an int because a char could not reach 256 to end the loop. The two bytes left
    // out are the ones that reading acts on, a line end and the end mark, which leaves 254.
    for (int byte = 0; byte < 256; ++byte)
        if (byte != '\r' && byte != 26)
            all.append(char(byte));
    // The second column gets the same bytes backwards, so that swapped columns would show in the
    // comparison.
    QByteArray reversed = all;
    std::reverse(reversed.begin(), reversed.end());
    // The second entry has an empty name, which puts an empty line between two full ones. The
    // check also needs codepage::decode to give each byte a character that is written back as the
    // same byte.
    const QList<Entry> entries = {{codepage::decode(all), codepage::decode(reversed)},
                                  {QString(), codepage::decode(all)}};
    const QByteArray bytes = addressbook::format(entries);
    QCOMPARE(bytes, all + "\r\n" + reversed + "\r\n\r\n" + all + "\r\n");
    QCOMPARE(addressbook::parse(bytes), entries);
}

// Four texts are written but five lines are read: A, B, 1, C, 2. From the break on, names and
// numbers trade places, giving the pairs A/B, 1/C and 2 with an empty number.
void TestAddressBookFormat::nameWithCarriageReturnShiftsLaterLines()
{
    // The file holds texts unchanged; a CR in one is a line end on reading.
    const QByteArray bytes = addressbook::format({{"A\rB", "1"}, {"C", "2"}});
    QCOMPARE(bytes, QByteArray("A\rB\r\n1\r\nC\r\n2\r\n"));
    QCOMPARE(flattened(addressbook::parse(bytes)), (QStringList{"A", "B", "1", "C", "2", ""}));
}

// Code 32 has no text of its own and shows the fallback, "I/O error" with the number.
void TestAddressBookFormat::errorMessages_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    QTest::newRow("2") << 2 << "File not found";
    QTest::newRow("3") << 3 << "Invalid filename";
    QTest::newRow("4") << 4 << "Too many open files";
    QTest::newRow("5") << 5 << "File access denied";
    QTest::newRow("100") << 100 << "Read beyond end of file";
    QTest::newRow("101") << 101 << "Disk full";
    QTest::newRow("106") << 106 << "Invalid numeric input";
    QTest::newRow("locked") << 32 << "I/O error 32";
}

void TestAddressBookFormat::errorMessages()
{
    QFETCH(int, code);
    QFETCH(QString, message);
    QCOMPARE(addressbook::ioErrorMessage(code), message);
}

// The same system error can mean different things at different steps. ENOENT at Open is a missing
// file, but creating needs no file to be there, so at Create it points to the folder. System
// numbers are not the codes of errorMessages_data(): EIO is 5 on Linux, while code 5 there reads
// "File access denied".
void TestAddressBookFormat::systemErrors_data()
{
    QTest::addColumn<int>("systemError");
    QTest::addColumn<FileStep>("step");
    QTest::addColumn<QString>("message");
    QTest::newRow("no such file") << ENOENT << FileStep::Open << "File not found";
    QTest::newRow("no such folder") << ENOENT << FileStep::Create << "Invalid filename";
    QTest::newRow("not a folder") << ENOTDIR << FileStep::Open << "Invalid filename";
    QTest::newRow("name too long") << ENAMETOOLONG << FileStep::Create << "Invalid filename";
    QTest::newRow("too many files") << EMFILE << FileStep::Open << "Too many open files";
    QTest::newRow("file table full") << ENFILE << FileStep::Create << "Too many open files";
    QTest::newRow("access denied") << EACCES << FileStep::Create << "File access denied";
    QTest::newRow("not permitted") << EPERM << FileStep::Create << "File access denied";
    QTest::newRow("read-only file system") << EROFS << FileStep::Write << "File access denied";
    QTest::newRow("a folder") << EISDIR << FileStep::Create << "File access denied";
    QTest::newRow("disk full") << ENOSPC << FileStep::Write << "Disk full";
    QTest::newRow("quota") << EDQUOT << FileStep::Close << "Disk full";
    QTest::newRow("file too large") << EFBIG << FileStep::Write << "Disk full";
    // Numbers that collide with the table's codes still name themselves.
    QTest::newRow("input/output") << EIO << FileStep::Read << "I/O error 5";
    QTest::newRow("busy") << EBUSY << FileStep::Close << "I/O error 16";
}

void TestAddressBookFormat::systemErrors()
{
    QFETCH(int, systemError);
    QFETCH(FileStep, step);
    QFETCH(QString, message);
    QCOMPARE(addressbook::systemErrorMessage(systemError, step), message);
}

void TestAddressBookFormat::readingAFile()
{
    const QString path = folder.filePath("read.txt");
    // A missing file is reported through found, neither thrown nor given as an error text.
    QVERIFY(!addressbook::readFile(path).found);
    QVERIFY(QDir(folder.path()).mkdir("read.txt"));
    QVERIFY(!addressbook::readFile(path).found); // a folder is no file
    // The folder has to go before a file of the same name can be created.
    QVERIFY(QDir(folder.path()).rmdir("read.txt"));

    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("A\r\n1\r\n\x1a"
               "B\r\n2\r\n");
    file.close();
    // The count is taken after the writing handle is closed and checked after both reads, so a
    // descriptor left open by the good read or by the refused one would show.
    const int before = openFileCount();
    addressbook::FileContents contents = addressbook::readFile(path);
    QVERIFY(contents.found);
    // The bytes end before the mark: the mark itself and the pair after it are cut off.
    QCOMPARE(contents.bytes, QByteArray("A\r\n1\r\n"));
    QCOMPARE(contents.error, QString());

    // A file that exists but cannot be opened still counts as found. The failure comes back in the
    // error field, which lets a caller tell it from a missing file.
    addressbook::setFaultForTests(
        [](FileStep step) { return step == FileStep::Open ? EACCES : 0; });
    contents = addressbook::readFile(path);
    QVERIFY(contents.found);
    QCOMPARE(contents.error, QStringLiteral("File access denied"));
    QCOMPARE(openFileCount(), before);
}

void TestAddressBookFormat::failedReadKeepsWhatItRead()
{
    const QString path = folder.filePath("partial.txt");
    QByteArray bytes;
    // Each name carries the size reached so far: the first pair takes 14 bytes, so the next name
    // is "Meno 14". No two names are equal, and the file is large enough that one read does not
    // take it all.
    while (bytes.size() < 100000)
        bytes += "Meno " + QByteArray::number(bytes.size()) + "\r\n0900\r\n";
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();

    int reads = 0;
    // The && skips the counter at other steps, so only reads are counted; the first passes and the
    // second gives EIO. The hook holds a reference to the local counter, which cleanup() lets go
    // of before the next test.
    addressbook::setFaultForTests(
        [&reads](FileStep step) { return step == FileStep::Read && ++reads == 2 ? EIO : 0; });
    const int before = openFileCount();
    const addressbook::FileContents contents = addressbook::readFile(path);
    QCOMPARE(openFileCount(), before);
    QCOMPARE(contents.error, QStringLiteral("I/O error 5"));
    // The bytes of the first read are handed back together with the error: more than none, fewer
    // than all, and an exact beginning of the file.
    QVERIFY(contents.bytes.size() > 0 && contents.bytes.size() < bytes.size());
    QVERIFY(bytes.startsWith(contents.bytes));
    // The unfinished last line is left out; every ended line is kept.
    const QStringList lines = addressbook::splitLines(contents.bytes, false);
    // The cut has to fall inside a line, or there would be no unfinished line to leave out. Each
    // CR then stands for one kept line, so the two counts agree.
    QVERIFY(!contents.bytes.endsWith('\n'));
    QCOMPARE(lines.size(), contents.bytes.count('\r'));
}

// The rows fail a save at creating, at writing and at closing. The last matters because a full
// disk may be reported only when the file is closed.
void TestAddressBookFormat::failedSaves_data()
{
    QTest::addColumn<FileStep>("step");
    QTest::addColumn<int>("systemError");
    QTest::addColumn<QString>("message");
    QTest::newRow("read-only file") << FileStep::Create << EACCES << "File access denied";
    QTest::newRow("read-only file system") << FileStep::Create << EROFS << "File access denied";
    QTest::newRow("too many open files") << FileStep::Create << EMFILE << "Too many open files";
    QTest::newRow("disk full while writing") << FileStep::Write << ENOSPC << "Disk full";
    QTest::newRow("disk full at the end") << FileStep::Close << ENOSPC << "Disk full";
    QTest::newRow("input/output at the end") << FileStep::Close << EIO << "I/O error 5";
}

void TestAddressBookFormat::failedSaves()
{
    QFETCH(FileStep, step);
    QFETCH(int, systemError);
    QFETCH(QString, message);
    // Each row gets a fresh folder, so the listing at the end shows just what this one save left
    // behind.
    QTemporaryDir saveFolder;
    const QString path = saveFolder.filePath("adrbook.txt");
    QFile former(path);
    QVERIFY(former.open(QIODevice::WriteOnly));
    former.write("Jana\r\n0903\r\n");
    former.close();

    // The hook returns the error at the chosen step and 0 at the others, which lets those steps
    // run for real.
    addressbook::setFaultForTests(
        [step, systemError](FileStep now) { return now == step ? systemError : 0; });
    const int before = openFileCount();
    const QString error = errorOf([&] { addressbook::writeFile(path, "new\r\n\r\n"); });
    QCOMPARE(error, message);
    QCOMPARE(openFileCount(), before);
    // The former file is opened only after the descriptor count, since its own handle would add
    // one.
    QVERIFY(former.open(QIODevice::ReadOnly));
    QCOMPARE(former.readAll(), QByteArray("Jana\r\n0903\r\n"));
    // No half-written file is left beside it.
    QCOMPARE(QDir(saveFolder.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{"adrbook.txt"});
}

void TestAddressBookFormat::savesInPlaceOfTheFormerFile()
{
    const QString path = folder.filePath("adrbook.txt");
    addressbook::writeFile(path, "A\r\n1\r\n");
    // The second text is shorter than the first, four bytes after six, so remains of the former
    // content would show at the end of the file.
    addressbook::writeFile(path, "\r\n\r\n");
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("\r\n\r\n"));

    // A missing folder and a folder in the file's place, for real.
    QCOMPARE(errorOf([&] { addressbook::writeFile(folder.filePath("none/adrbook.txt"), "x"); }),
             QStringLiteral("Invalid filename"));
    // These last cases set no fault: the file system itself refuses the path.
    QVERIFY(QDir(folder.path()).mkdir("taken"));
    QCOMPARE(errorOf([&] { addressbook::writeFile(folder.filePath("taken"), "x"); }),
             QStringLiteral("File access denied"));
}

ZELVIK_TEST(TestAddressBookFormat)
#include "tst_address_book_format.moc"
