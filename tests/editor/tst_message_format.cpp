// Message file bytes and the split rule, without any window.

#include "program_fixture.h"

#include "editor/message_format.h"
#include "toolkit/error.h"

#include <QSaveFile>

using messageformat::SaveFault;

// Checks how message text turns into file bytes and back, both in memory and through real files in
// a temporary folder. Most checks are table driven: a slot ending in _data fills rows, and the
// slot of the same name then runs once for each row. The rows share one folder and one file
// counter, so a check can tell how many files the folder ought to hold. Errors arrive as thrown
// Error objects, which errorOf turns into plain strings, so that a row can state success as an
// empty string.
class TestMessageFormat : public QObject {
    Q_OBJECT
private slots:
    // Qt runs this after each row, a failed one too, so a fault set for one write cannot reach the
    // next.
    void cleanup() { messageformat::setSaveFaultForTests(SaveFault::None); }

    void everyByteValue_data();
    void everyByteValue();
    void codePageLetters();
    void lineBreaksAndNul_data();
    void lineBreaksAndNul();
    void readErrors_data();
    void readErrors();
    void writeReplacesWholeFile();
    void writeFailuresKeepFormerFile_data();
    void writeFailuresKeepFormerFile();
    void splitPieces_data();
    void splitPieces();

private:
    // The counter goes up before the name is made, so the first file is m1.txt and files_ equals
    // the number of names given out. The QFile is closed when the function returns, so the bytes
    // are on disk before the caller opens the path.
    QString writeTemp(const QByteArray& bytes)
    {
        const QString path = folder_.filePath(QStringLiteral("m%1.txt").arg(++files_));
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
        return path;
    }
    // A file that cannot be opened gives "<missing>", not an empty array, so a comparison can tell
    // an empty file from one that is gone.
    static QByteArray read(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    // Runs the callable and returns the message of the Error it throws. No throw gives a null
    // string, which compares equal to "" in the rows. Exceptions of other types pass through.
    template <typename Fn> static QString errorOf(Fn&& fn)
    {
        try {
            fn();
        } catch (const Error& error) {
            return error.message();
        }
        return QString();
    }

    // Deleted with its contents when the test object goes; until then it gathers the files of all
    // rows.
    QTemporaryDir folder_;
    int files_ = 0;
};

void TestMessageFormat::everyByteValue_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("savedBack");
    for (int value = 0; value < 256; ++value) {
        // Adding a char keeps a zero byte, where a string literal would end at it.
        const QByteArray file = QByteArray("a") + char(value) + "z";
        QByteArray savedBack = file;
        // The text ends at a zero byte, so "a", 0, "z" comes back as "a". A lone CR or LF grows
        // into a pair, three bytes becoming four; the other 253 values come back unchanged.
        if (value == 0)
            savedBack = "a";
        else if (value == '\r' || value == '\n')
            savedBack = "a\r\nz";
        QTest::addRow("0x%02x", value) << file << savedBack;
    }
}

void TestMessageFormat::everyByteValue()
{
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, savedBack);
    // The capacity of 100 below is far above the longest text of four characters, so no row meets
    // the limit.
    const QString path = writeTemp(file);
    const QString text = messageformat::readFile(path, 100);
    // One character per byte, a line break two.
    QCOMPARE(text.size(), savedBack.size());
    messageformat::writeFile(path, text);
    QCOMPARE(read(path), savedBack);
}

void TestMessageFormat::codePageLetters()
{
    const QByteArray bytes("\x8a\x9a\xe8\xc8\xbe\xbc\xe1\xf4\xf2\xe0\xa0\x81\x83\x88\x90\x98");
    const QString text = messageformat::decode(bytes);
    // Eleven bytes become letters and the no-break space. The last five become characters of the
    // same number, 0x81 giving U+0081, so that they too survive the way back.
    QCOMPARE(text.left(11), QStringLiteral("ŠščČľĽáôňŕ\u00a0"));
    QCOMPARE(text.mid(11), QStringLiteral("\u0081\u0083\u0088\u0090\u0098"));
    QCOMPARE(messageformat::encode(text), bytes);
    // A character the code page cannot hold never reaches the file as byte 26.
    QCOMPARE(messageformat::encode(u"a\u4e00b"), QByteArray("a?b"));
}

void TestMessageFormat::lineBreaksAndNul_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QByteArray() << "";
    QTest::newRow("CR LF stays") << QByteArray("ab\r\ncd") << "ab\r\ncd";
    QTest::newRow("lone LF") << QByteArray("ab\ncd\n") << "ab\r\ncd\r\n";
    QTest::newRow("lone CR") << QByteArray("\rab\rcd") << "\r\nab\r\ncd";
    // Only CR followed by LF is a pair; in the other order they are two breaks.
    QTest::newRow("LF CR") << QByteArray("a\n\rb") << "a\r\n\r\nb";
    // The first CR stands alone and the second pairs with the LF: two breaks, not three.
    QTest::newRow("CR CR LF") << QByteArray("a\r\r\nb") << "a\r\n\r\nb";
    // The length is given because the constructor would otherwise stop at the zero byte.
    QTest::newRow("NUL ends the text") << QByteArray("ab\0cd\r", 6) << "ab";
    QTest::newRow("NUL first") << QByteArray("\0abc", 4) << "";
}

void TestMessageFormat::lineBreaksAndNul()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(messageformat::decode(bytes), text);
}

void TestMessageFormat::readErrors_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("error");
    const QString exceeds = QStringLiteral("Text exceeds memo capacity");
    // The capacity is 10 and a text of exactly 10 still fits.
    QTest::newRow("full") << QByteArray(10, 'x') << "";
    QTest::newRow("one byte over") << QByteArray(11, 'x') << exceeds;
    QTest::newRow("NUL within the capacity")
        << QByteArray(10, 'x') + '\0' + QByteArray(100, 'y') << "";
    QTest::newRow("NUL past the capacity") << QByteArray(11, 'x') + '\0' << exceeds;
    // The limit applies after line breaks are completed: six bytes become twelve characters.
    QTest::newRow("lone LFs grow past it") << QByteArray(6, '\n') << exceeds;
}

void TestMessageFormat::readErrors()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, error);
    const QString path = writeTemp(bytes);
    QCOMPARE(errorOf([&] { messageformat::readFile(path, 10); }), error);

    // writeTemp names its files m1.txt, m2.txt and so on, so this name is never taken.
    const QString missing = folder_.filePath(QStringLiteral("none.txt"));
    QCOMPARE(errorOf([&] { messageformat::readFile(missing, 10); }),
             QStringLiteral("Cannot open file ") + missing);
    // A folder in place of a file must fail with the same message.
    QCOMPARE(errorOf([&] { messageformat::readFile(folder_.path(), 10); }),
             QStringLiteral("Cannot open file ") + folder_.path());
}

void TestMessageFormat::writeReplacesWholeFile()
{
    const QString path = writeTemp("a much longer former text\r\n");
    // Six bytes replace 27, so a write that did not cut the file would leave the old tail behind.
    messageformat::writeFile(path, u"ab\r\ncd");
    QCOMPARE(read(path), QByteArray("ab\r\ncd"));
    messageformat::writeFile(path, u"");
    QCOMPARE(read(path), QByteArray());
    QVERIFY(QFileInfo::exists(path));
    // Each file here came from writeTemp, so one more would be a leftover of writeFile.
    QCOMPARE(QDir(folder_.path()).entryList(QDir::Files).size(), files_);
}

void TestMessageFormat::writeFailuresKeepFormerFile_data()
{
    QTest::addColumn<SaveFault>("fault");
    QTest::addColumn<bool>("missingFolder");
    QTest::addColumn<QString>("error");
    QTest::newRow("missing folder") << SaveFault::None << true << "Cannot create file ";
    QTest::newRow("read-only") << SaveFault::CannotCreate << false << "Cannot create file ";
    QTest::newRow("disk full") << SaveFault::WriteFails << false << "Stream write error";
}

void TestMessageFormat::writeFailuresKeepFormerFile()
{
    QFETCH(SaveFault, fault);
    QFETCH(bool, missingFolder);
    QFETCH(QString, error);
    const QByteArray former("former text\r\n");
    QString path = writeTemp(former);
    if (missingFolder)
        path = folder_.filePath(QStringLiteral("missing/sms.txt"));
    // Counted after writeTemp, so the former file is included.
    const int filesBefore = int(QDir(folder_.path()).entryList(QDir::Files).size());
    messageformat::setSaveFaultForTests(fault);
    // The new text is longer than the former one and unlike it, so even a partial overwrite would
    // show.
    const QString message = errorOf([&] { messageformat::writeFile(path, QString(4096, u'n')); });
    // An expected message ending in a space is a prefix that the path completes.
    QCOMPARE(message, error.endsWith(u' ') ? error + path : error);
    if (!missingFolder)
        QCOMPARE(read(path), former);
    // No temporary file is left behind.
    QCOMPARE(QDir(folder_.path()).entryList(QDir::Files).size(), filesBefore);
}

void TestMessageFormat::splitPieces_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("length");
    QTest::addColumn<QStringList>("pieces");
    QTest::newRow("pieces of 4") << "abcdefghij" << 4 << QStringList{"abcd", "efgh", "ij"};
    QTest::newRow("exact pieces") << "abcdef" << 3 << QStringList{"abc", "def"};
    QTest::newRow("length of the text") << "abc" << 3 << QStringList{"abc"};
    QTest::newRow("longer than the text") << "abc" << 99 << QStringList{"abc"};
    // The length counts characters and a line break gets no special care, so its two halves may
    // land in different pieces.
    QTest::newRow("CR LF cut in two") << "ab\r\ncd" << 3 << QStringList{"ab\r", "\ncd"};
    // An empty text still gives one piece, not an empty list.
    QTest::newRow("empty text") << "" << 1 << QStringList{""};
    QTest::newRow("0 counts as 1") << "abc" << 0 << QStringList{"a", "b", "c"};
    QTest::newRow("negative counts as 1") << "ab" << -7 << QStringList{"a", "b"};
}

void TestMessageFormat::splitPieces()
{
    QFETCH(QString, text);
    QFETCH(int, length);
    QFETCH(QStringList, pieces);
    // The namespace is needed: inside this class the bare name would find the slot itself.
    QCOMPARE(messageformat::splitPieces(text, length), pieces);
}

ZELVIK_TEST(TestMessageFormat)
#include "tst_message_format.moc"
