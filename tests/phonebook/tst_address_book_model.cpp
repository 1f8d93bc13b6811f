// The address book without any widget: loads, edits, imports, marks,
// reverts ("Storno") and confirmations ("OK"), each checked by the rows it
// leaves and the exact bytes of the file.

#include "program_fixture.h"

#include "entry_texts.h"

#include "phonebook/address_book_io.h"
#include "phonebook/address_book_model.h"
#include "toolkit/error.h"

#include <QSignalSpy>

#include <cerrno>

namespace {

// The QFile closes when the function returns, so the bytes are on their way to the file before the
// model reads it. A failed check here marks the test as failed but returns only from this helper;
// the caller goes on.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// A file that cannot be opened looks like an empty one, which is why steps() checks separately
// whether the file exists.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Name and number lines as the file holds them.
QByteArray fileOf(const QStringList& texts)
{
    // The expected bytes come from the program's own writer. Rows that test the writing rule
    // itself, such as the odd last line, spell their bytes out instead.
    return addressbook::format(entriesOf(texts));
}

// "name=number;name=number" as entries.
QList<addressbook::Entry> entriesWritten(const QString& written)
{
    // The first "=" parts name and number. "Ola=0903 555 666;Ola (2)=0903 777 888" gives two
    // entries, spaces and brackets kept.
    QList<addressbook::Entry> entries;
    for (const QString& pair : written.split(u';')) {
        const qsizetype equals = pair.indexOf(u'=');
        entries.append({pair.left(equals), pair.mid(equals + 1)});
    }
    return entries;
}

// A step as the view takes it for the user:
//   load | confirm | revert | add
//   edit ROW COLUMN TEXT  (a typed change)
//   remove ROW            (a deletion, asked and answered Yes)
//   import NAME=NUMBER;…
//   mark ROW
void runStep(AddressBookModel& book, const QString& step)
{
    // The first word is the command and the rest stays whole, spaces included. "edit 1 1 0902 000
    // 000" sets row 1, column 1 to "0902 000 000". Rows count from 0 here, without a header.
    const QString command = step.section(u' ', 0, 0);
    const QString rest = step.section(u' ', 1);
    if (command == u"load") {
        book.load();
    } else if (command == u"confirm") {
        book.confirm();
    } else if (command == u"revert") {
        book.revert();
    } else if (command == u"add") {
        book.addEntry();
    } else if (command == u"edit") {
        book.setData(book.index(rest.section(u' ', 0, 0).toInt(), rest.section(u' ', 1, 1).toInt()),
                     rest.section(u' ', 2));
        // The change is flagged here by hand, in the view's role. Steps that flag nothing here,
        // such as add and import, show what the model does with the flag by itself.
        book.setChanged(true);
    } else if (command == u"remove") {
        // Flagged before the removal and whatever the row, as the view does once it starts asking.
        // That is why removing past the end leaves the rows alone but the book changed.
        book.setChanged(true);
        book.removeEntry(rest.toInt());
    } else if (command == u"import") {
        book.appendImported(entriesWritten(rest));
    } else if (command == u"mark") {
        // Select adds to the marks already set instead of replacing them, and Rows widens the one
        // cell to its whole row.
        book.marks()->select(book.index(rest.toInt(), 0),
                             QItemSelectionModel::Select | QItemSelectionModel::Rows);
    } else {
        // This returns from the helper only; the test is marked as failed and the remaining steps
        // still run.
        QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
    }
}

} // namespace

class TestAddressBookModel : public QObject {
    Q_OBJECT

private slots:
    void init();
    void steps_data();
    void steps();
    void missingFileIsNoLoad();
    void failedReadKeepsWhatItRead();
    void failedSaveKeepsTheChanges();

private:
    std::unique_ptr<QTemporaryDir> folder;
    QString path;
};

// Runs before each data row too, so each one starts in a new, empty folder where no address book
// exists yet.
void TestAddressBookModel::init()
{
    folder = std::make_unique<QTemporaryDir>();
    path = folder->filePath(QStringLiteral("adrbook.txt"));
}

void TestAddressBookModel::steps_data()
{
    QTest::addColumn<QByteArray>("file"); // null: no file
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QStringList>("marked");
    QTest::addColumn<bool>("changed");
    QTest::addColumn<QByteArray>("fileAfter");

    // A default-made array is null, which steps() reads as "no file". It is not the same as an
    // array that is empty but not null, which would stand for a file without bytes.
    const QByteArray none;
    const QByteArray two = fileOf({"Ján", "0905 111 222", "Eva", "0902 333 444"});
    const QStringList twoRows{"Ján", "0905 111 222", "Eva", "0902 333 444"};

    // The model starts with one empty row, and a load that finds no file leaves it there.
    QTest::newRow("no file: one empty row, nothing written")
        << none << QStringList{"load"} << QStringList{"", ""} << QStringList{} << false << none;
    QTest::newRow("no file, OK: the empty row is the book")
        << none << QStringList{"load", "confirm"} << QStringList{"", ""} << QStringList{} << false
        << QByteArray("\r\n\r\n");
    QTest::newRow("load, in Windows-1250")
        << two << QStringList{"load"} << twoRows << QStringList{} << false << two;
    QTest::newRow("typed, OK") << two << QStringList{"load", "edit 1 1 0902 000 000", "confirm"}
                               << QStringList{"Ján", "0905 111 222", "Eva", "0902 000 000"}
                               << QStringList{} << false
                               << fileOf({"Ján", "0905 111 222", "Eva", "0902 000 000"});
    QTest::newRow("typed, Storno: the file's rows again")
        << two << QStringList{"load", "edit 0 0 Jano", "add", "revert"} << twoRows << QStringList{}
        << false << two;
    // With no file to read back there is nothing to restore: the typed text stays, yet the book
    // counts as unchanged again.
    QTest::newRow("typed without a file, Storno: the typing stays")
        << none << QStringList{"load", "edit 0 0 Ivan", "revert"} << QStringList{"Ivan", ""}
        << QStringList{} << false << none;
    // addEntry() does not flag a change; only a text typed into the row would.
    QTest::newRow("a row added empty is no change")
        << two << QStringList{"load", "add"}
        << QStringList{"Ján", "0905 111 222", "Eva", "0902 333 444", "", ""} << QStringList{}
        << false << two;
    QTest::newRow("import after the rows, OK")
        << two << QStringList{"load", "import Ola=0903 555 666;Ola (2)=0903 777 888", "confirm"}
        << QStringList{"Ján", "0905 111 222", "Eva",     "0902 333 444",
                       "Ola", "0903 555 666", "Ola (2)", "0903 777 888"}
        << QStringList{} << false
        << fileOf({"Ján", "0905 111 222", "Eva", "0902 333 444", "Ola", "0903 555 666", "Ola (2)",
                   "0903 777 888"});
    QTest::newRow("two imports, Storno: both gone")
        << two
        << QStringList{"load", "import Ola=0903 555 666", "import Ida=0904 000 111", "revert"}
        << twoRows << QStringList{} << false << two;
    // The book's single empty row is filled by the first imported entry instead of staying above
    // it, so there is one row and not two. The import flags the change itself.
    QTest::newRow("import into an empty book takes its row")
        << none << QStringList{"load", "import Ola=0903 555 666"}
        << QStringList{"Ola", "0903 555 666"} << QStringList{} << true << none;
    // Unlike typed text, an import is taken back even where no file exists: the row it filled is
    // empty again.
    QTest::newRow("import into an empty book, Storno: empty again, no file")
        << none << QStringList{"load", "import Ola=0903 555 666", "revert"} << QStringList{"", ""}
        << QStringList{} << false << none;
    // Row 2 is the imported entry. The file written by the confirmation already holds it, so
    // reverting undoes only the later typing.
    QTest::newRow("import confirmed, then typed and Storno: the import stays")
        << two
        << QStringList{"load", "import Ola=0903 555 666", "confirm", "edit 2 0 Olga", "revert"}
        << QStringList{"Ján", "0905 111 222", "Eva", "0902 333 444", "Ola", "0903 555 666"}
        << QStringList{} << false
        << fileOf({"Ján", "0905 111 222", "Eva", "0902 333 444", "Ola", "0903 555 666"});
    QTest::newRow("remove the first row, OK")
        << two << QStringList{"load", "remove 0", "confirm"} << QStringList{"Eva", "0902 333 444"}
        << QStringList{} << false << fileOf({"Eva", "0902 333 444"});
    // The book does not go below one row: the last entry loses its texts, not its row. The file
    // keeps the entry because nothing was confirmed.
    QTest::newRow("remove the only row: emptied")
        << fileOf({"Ján", "0905 111 222"}) << QStringList{"load", "remove 0"} << QStringList{"", ""}
        << QStringList{} << true << fileOf({"Ján", "0905 111 222"});
    // Two entries have the rows 0 and 1, so row 2 is the first one outside.
    QTest::newRow("remove past the end: nothing")
        << two << QStringList{"load", "remove 2"} << twoRows << QStringList{} << true << two;
    // Marked last row first, they come back in the order of the book, not of the marking.
    QTest::newRow("marks in row order")
        << fileOf({"A", "1", "B", "2", "C", "3"}) << QStringList{"load", "mark 2", "mark 0"}
        << QStringList{"A", "1", "B", "2", "C", "3"} << QStringList{"A", "1", "C", "3"} << false
        << fileOf({"A", "1", "B", "2", "C", "3"});
    // Row 0 is marked and row 1 is removed: the marks go even though the marked row itself stays.
    QTest::newRow("a row removed takes the marks")
        << fileOf({"A", "1", "B", "2", "C", "3"}) << QStringList{"load", "mark 0", "remove 1"}
        << QStringList{"A", "1", "C", "3"} << QStringList{} << true
        << fileOf({"A", "1", "B", "2", "C", "3"});
    QTest::newRow("marks survive an edit and OK")
        << two << QStringList{"load", "mark 1", "edit 1 0 Evka", "confirm"}
        << QStringList{"Ján", "0905 111 222", "Evka", "0902 333 444"}
        << QStringList{"Evka", "0902 333 444"} << false
        << fileOf({"Ján", "0905 111 222", "Evka", "0902 333 444"});
    // The starting row and two added ones make rows 0 to 2. The load leaves one row, so the mark
    // on row 2 has nothing to stand on.
    QTest::newRow("a load of fewer rows takes the marks")
        << fileOf({"A", "1"}) << QStringList{"add", "add", "mark 2", "load"}
        << QStringList{"A", "1"} << QStringList{} << false << fileOf({"A", "1"});
    // The edit puts back the same text. The confirmation writes whole pairs, so B's missing number
    // becomes an empty line and the file grows by two bytes.
    QTest::newRow("an odd last line: its number empty")
        << QByteArray("A\r\n1\r\nB\r\n") << QStringList{"load", "edit 0 0 A", "confirm"}
        << QStringList{"A", "1", "B", ""} << QStringList{} << false
        << QByteArray("A\r\n1\r\nB\r\n\r\n");
}

void TestAddressBookModel::steps()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, steps);
    QFETCH(QStringList, rows);
    QFETCH(QStringList, marked);
    QFETCH(bool, changed);
    QFETCH(QByteArray, fileAfter);

    if (!file.isNull())
        writeFile(path, file);
    // The function handed to setFile() is expected to run once for each confirmation and at no
    // other time; the last check compares the two counts.
    int foldersMade = 0;
    AddressBookModel book;
    book.setFile(path, [&] { ++foldersMade; });
    // The spy is set before the first step so that it sees each switch the steps cause.
    QSignalSpy switched(&book, &AddressBookModel::changedSwitched);
    for (const QString& step : std::as_const(steps))
        runStep(book, step);

    QCOMPARE(flattened(book.entries()), rows);
    QCOMPARE(flattened(book.markedEntries()), marked);
    QCOMPARE(book.isChanged(), changed);
    // Steps that never touch the flag may send no signal. Where one was sent, the last must carry
    // the final state, or a button tied to it would be wrong.
    if (!switched.isEmpty())
        QCOMPARE(switched.constLast().constFirst().toBool(), changed);
    // Existence is checked first, because the helper returns empty bytes for a missing file and
    // for an empty one alike.
    QCOMPARE(QFile::exists(path), !fileAfter.isNull());
    if (!fileAfter.isNull())
        QCOMPARE(readFile(path), fileAfter);
    QCOMPARE(foldersMade, int(steps.count(QStringLiteral("confirm"))));
}

// The result of load() says whether a file was there, not whether it gave rows: a file without
// bytes counts as loaded too.
void TestAddressBookModel::missingFileIsNoLoad()
{
    AddressBookModel book;
    book.setFile(path);
    QVERIFY(!book.load());
    writeFile(path, fileOf({"A", "1"}));
    QVERIFY(book.load());
    // A file of no entries keeps the rows there are.
    writeFile(path, QByteArray());
    QVERIFY(book.load());
    QCOMPARE(flattened(book.entries()), (QStringList{"A", "1"}));
}

void TestAddressBookModel::failedReadKeepsWhatItRead()
{
    writeFile(path, fileOf({"A", "1", "B", "2"}));
    // The counter lives in the lambda itself, hence mutable. The EIO comes at the second read.
    addressbook::setFaultForTests([calls = 0](addressbook::FileStep step) mutable {
        // The second read fails: the first got every byte already.
        return step == addressbook::FileStep::Read && ++calls == 2 ? EIO : 0;
    });
    AddressBookModel book;
    book.setFile(path);
    QString message;
    try {
        // The error is thrown only after the rows read so far are in the book, as the last check
        // shows.
        book.load();
    } catch (const Error& error) {
        message = error.message();
    }
    // Cleared before the first check, since a failed check returns at once and this class has no
    // cleanup slot to do it.
    addressbook::setFaultForTests({});
    QCOMPARE(message, QStringLiteral("I/O error 5"));
    QCOMPARE(flattened(book.entries()), (QStringList{"A", "1", "B", "2"}));
}

void TestAddressBookModel::failedSaveKeepsTheChanges()
{
    writeFile(path, fileOf({"A", "1"}));
    AddressBookModel book;
    book.setFile(path);
    book.load();
    // The import flags the change, which gives the failed save something to keep.
    book.appendImported({{QStringLiteral("B"), QStringLiteral("2")}});
    // The save fails at its first step, creating, so the file in place is not touched.
    addressbook::setFaultForTests([](addressbook::FileStep step) {
        return step == addressbook::FileStep::Create ? ENOSPC : 0;
    });
    bool failed = false;
    try {
        book.confirm();
    } catch (const Error&) {
        failed = true;
    }
    // Besides protecting later tests, this lets the revert below read the file without
    // interference.
    addressbook::setFaultForTests({});
    QVERIFY(failed);
    QVERIFY(book.isChanged());
    QCOMPARE(readFile(path), fileOf({"A", "1"}));
    // "Storno" then reads the file's rows back.
    book.revert();
    QCOMPARE(flattened(book.entries()), (QStringList{"A", "1"}));
}

ZELVIK_TEST(TestAddressBookModel)
#include "tst_address_book_model.moc"
