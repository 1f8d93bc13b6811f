// The INI file reader and writer, and the integer conversion of settings.

#include "program_fixture.h"

#include "toolkit/convert.h"
#include "toolkit/error.h"
#include "toolkit/profile.h"

// Gives Profile the bytes of INI files and checks what it reads from them and, byte for byte, what
// it writes back. Most tests stay in memory: a Profile is built from bytes, changed with write()
// and compared through bytes(). Others go through real files in a temporary folder and check that
// a save that fails reports its path. Lines that were not written to must come back untouched,
// with their spaces, case and line ends. The conversion of setting texts to integers is tested
// apart from that, with no Profile involved.
class TestProfile : public QObject {
    Q_OBJECT
private slots:
    // The fault function is static and would stay in force for the tests that follow. The one set
    // in failedSaveKeepsFormerFile() also refers to a local variable of that test, so it must be
    // gone before anything else saves.
    void cleanup() { Profile::setSaveFaultForTests({}); }

    void read_data();
    void read();
    void write_data();
    void write();
    void fromScratch();
    void newSectionInItsPlace_data();
    void newSectionInItsPlace();
    void unchangedValueIsNoChange_data();
    void unchangedValueIsNoChange();
    void saveAndLoad();
    void failedSaveKeepsFormerFile();
    void unreadableFile();
    void saveIntoMissingFolder();
    void toInteger_data();
    void toInteger();
};

void TestProfile::read_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");

    const QByteArray plain = "[formsetup]\r\ntop=true\r\nempty=\r\n[www]\r\n0=www.a.sk\r\n";
    QTest::newRow("present") << plain << "formsetup"
                             << "top"
                             << "true";
    QTest::newRow("missing key gives default") << plain << "formsetup"
                                               << "check1"
                                               << "<default>";
    QTest::newRow("missing section gives default") << plain << "lengthsms"
                                                   << "0"
                                                   << "<default>";
    // A key that is there with nothing after the equals sign has the empty text as its value; the
    // default is for missing keys.
    QTest::newRow("present empty is empty") << plain << "formsetup"
                                            << "empty"
                                            << "";
    QTest::newRow("names ignore case") << plain << "FormSetup"
                                       << "TOP"
                                       << "true";
    QTest::newRow("file names ignore case") << QByteArray("[WWW]\r\nKey=v\r\n") << "www"
                                            << "key"
                                            << "v";
    // Spaces are trimmed around the section name, the key and the value, but the one inside "a b"
    // stays.
    QTest::newRow("spaces around") << QByteArray(" [ www ] \r\n  0  =  a b  \r\n") << "www"
                                   << "0"
                                   << "a b";
    QTest::newRow("double quotes") << QByteArray("[s]\r\nk=\"C:\\a b\\x.exe\"\r\n") << "s"
                                   << "k"
                                   << "C:\\a b\\x.exe";
    QTest::newRow("single quotes") << QByteArray("[s]\r\nk='x'\r\n") << "s"
                                   << "k"
                                   << "x";
    // Of the two quotes on either side, one is taken off and the inner ones belong to the value.
    QTest::newRow("one pair only") << QByteArray("[s]\r\nk=\"\"x\"\"\r\n") << "s"
                                   << "k"
                                   << "\"x\"";
    QTest::newRow("unmatched quotes stay") << QByteArray("[s]\r\nk=\"x'\r\n") << "s"
                                           << "k"
                                           << "\"x'";
    // A single quote character is both the first and the last of the value, but it is no pair, so
    // it must not be stripped.
    QTest::newRow("lone quote stays") << QByteArray("[s]\r\nk=\"\r\n") << "s"
                                      << "k"
                                      << "\"";
    QTest::newRow("first key of a name") << QByteArray("[s]\r\nk=1\r\nK=2\r\n") << "s"
                                         << "k"
                                         << "1";
    // Names ignore case, so [S] is a second section of the same name and is not searched, even
    // though the key stands only there.
    QTest::newRow("first section of a name") << QByteArray("[s]\r\na=1\r\n[S]\r\nk=2\r\n") << "s"
                                             << "k"
                                             << "<default>";
    QTest::newRow("LF line ends") << QByteArray("[s]\nk=lf\n") << "s"
                                  << "k"
                                  << "lf";
    QTest::newRow("no final line end") << QByteArray("[s]\r\nk=end") << "s"
                                       << "k"
                                       << "end";
    QTest::newRow("before any section") << QByteArray("k=1\r\n[s]\r\n") << "s"
                                        << "k"
                                        << "<default>";
    // The line is split at its first equals sign; later ones are part of the value.
    QTest::newRow("equals in value") << QByteArray("[s]\r\nk=a=b\r\n") << "s"
                                     << "k"
                                     << "a=b";
    QTest::newRow("line without equals") << QByteArray("[s]\r\nk\r\n") << "s"
                                         << "k"
                                         << "<default>";
    // The bytes 9E, E4 and 8A are ž, ä and Š in Windows-1250.
    QTest::newRow("Windows-1250") << QByteArray("[s]\r\nk=\x9e\xe4\x8a\r\n") << "s"
                                  << "k"
                                  << "žäŠ";
    // The section name is decoded to ŠÁ and still found as "šá", so ignoring case has to work
    // beyond ASCII, on characters and not on bytes.
    QTest::newRow("Windows-1250 names ignore case") << QByteArray("[\x8a\xc1]\r\nk=1\r\n") << "šá"
                                                    << "K"
                                                    << "1";
    // A longer value is shortened without an error: of 3000 characters the first 2047 are
    // returned.
    QTest::newRow("cut at 2047") << "[s]\r\nk=" + QByteArray(3000, 'x') + "\r\n"
                                 << "s"
                                 << "k" << QString(2047, u'x');
    QTest::newRow("empty file") << QByteArray() << "s"
                                << "k"
                                << "<default>";
}

void TestProfile::read()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    const Profile profile(file);
    // The default is a text found in none of the files, so a default can be told from a value that
    // was read.
    QCOMPARE(profile.read(section, key, QStringLiteral("<default>")), expected);
}

void TestProfile::write_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("writes"); // section, key, value, ...
    QTest::addColumn<QByteArray>("expected");

    // Holds what a rewrite could easily lose: a comment, a line without an equals sign, a blank
    // line, spaces around a key and a section with LF line ends.
    const QByteArray kept = "; comment\r\n[formsetup]\r\n Top = true \r\nother\r\n\r\n[www]\n0=a\n";
    // The line is kept up to and including its equals sign, with the file's own "Top" and not the
    // "top" asked for. What follows is replaced, so the spaces around the old value go.
    QTest::newRow("in place, other lines kept")
        << kept << QStringList{"FORMSETUP", "top", "false"}
        << QByteArray("; comment\r\n[formsetup]\r\n Top =false\r\nother\r\n\r\n[www]\n0=a\n");
    // The key goes after "other", the last line with content, so the blank line still separates
    // the two sections.
    QTest::newRow("new key before blank lines")
        << kept << QStringList{"formsetup", "check1", "true"}
        << QByteArray("; comment\r\n[formsetup]\r\n Top = true "
                      "\r\nother\r\ncheck1=true\r\n\r\n[www]\n0=a\n");
    // An added line ends in CR LF even where the lines around it end in LF; those are not
    // converted.
    QTest::newRow("new key in the last section")
        << kept << QStringList{"www", "1", "b"}
        << QByteArray(
               "; comment\r\n[formsetup]\r\n Top = true \r\nother\r\n\r\n[www]\n0=a\n1=b\r\n");
    QTest::newRow("new section at the end")
        << kept << QStringList{"lengthsms", "0", "160"} << kept + "[lengthsms]\r\n0=160\r\n";
    // The last line lacks a line end and has to get one before anything is added, or the result
    // would read "k=1n=2".
    QTest::newRow("no final line end")
        << QByteArray("[s]\r\nk=1") << QStringList{"s", "n", "2", "t", "m", "3"}
        << QByteArray("[s]\r\nk=1\r\nn=2\r\n[t]\r\nm=3\r\n");
    // Here nothing follows the line, so replacing its value does not add a line end the file never
    // had.
    QTest::newRow("replace keeps a missing line end")
        << QByteArray("[s]\r\nk=1") << QStringList{"s", "k", "2"} << QByteArray("[s]\r\nk=2");
    QTest::newRow("empty section gets its key")
        << QByteArray("[s]\r\n[t]\r\n") << QStringList{"s", "k", "v"}
        << QByteArray("[s]\r\nk=v\r\n[t]\r\n");
    // read() takes the first of two equal keys, so write() must change that one, or the new value
    // would never be read.
    QTest::newRow("first of two keys replaced")
        << QByteArray("[s]\r\nk=1\r\nk=2\r\n") << QStringList{"s", "K", "3"}
        << QByteArray("[s]\r\nk=3\r\nk=2\r\n");
    // CR and LF each become a space, so the pair gives two spaces and the lone LF one. Written as
    // they are, they would break the value into lines of their own.
    QTest::newRow("value stays one line")
        << QByteArray() << QStringList{"s", "k", "a\r\nb\nc"} << QByteArray("[s]\r\nk=a  b c\r\n");
    QTest::newRow("Windows-1250 bytes") << QByteArray() << QStringList{"s", "k", "žäŠ€"}
                                        << QByteArray("[s]\r\nk=\x9e\xe4\x8a\x80\r\n");
    QTest::newRow("characters the code page lacks")
        << QByteArray() << QStringList{"s", "k", "a→b"} << QByteArray("[s]\r\nk=a?b\r\n");
    QTest::newRow("empty value") << QByteArray("[s]\r\nk=1\r\n") << QStringList{"s", "k", ""}
                                 << QByteArray("[s]\r\nk=\r\n");
}

void TestProfile::write()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, writes);
    QFETCH(QByteArray, expected);
    Profile profile(file);
    // The list holds section, key and value in turn; the bound on i + 2 keeps an incomplete last
    // group from being read past the end.
    for (qsizetype i = 0; i + 2 < writes.size(); i += 3)
        profile.write(writes[i], writes[i + 1], writes[i + 2]);
    QCOMPARE(profile.bytes(), expected);
    QVERIFY(profile.isModified());
    // What was written reads back.
    const Profile again(profile.bytes());
    // Values with a line break or the arrow are passed over, as they are changed on writing and
    // cannot come back as given.
    for (qsizetype i = 0; i + 2 < writes.size(); i += 3)
        if (!writes[i + 2].contains(u'\n') && !writes[i + 2].contains(u'→'))
            QCOMPARE(again.read(writes[i], writes[i + 1]), writes[i + 2]);
}

void TestProfile::fromScratch()
{
    Profile profile;
    const QList<std::pair<const char*, const char*>> settings = {
        {"top", "true"},           {"check1", "false"},    {"maxchar", "160"},
        {"runbrowser", "firefox"}, {"cborun", "www.a.sk"}, {"countwww", "2"}};
    for (const auto& [key, value] : settings)
        profile.write(u"formsetup", QString::fromLatin1(key), QString::fromLatin1(value));
    // From here on writes alternate between two sections. The second key of www is written when
    // lengthsms already exists and must still go to the end of its own section, not to the end of
    // the file.
    profile.write(u"www", u"0", u"www.a.sk");
    profile.write(u"lengthsms", u"0", u"160");
    profile.write(u"www", u"1", u"www.b.sk");
    profile.write(u"lengthsms", u"1", u"459");
    QCOMPARE(profile.bytes(), QByteArray("[formsetup]\r\n"
                                         "top=true\r\n"
                                         "check1=false\r\n"
                                         "maxchar=160\r\n"
                                         "runbrowser=firefox\r\n"
                                         "cborun=www.a.sk\r\n"
                                         "countwww=2\r\n"
                                         "[www]\r\n"
                                         "0=www.a.sk\r\n"
                                         "1=www.b.sk\r\n"
                                         "[lengthsms]\r\n"
                                         "0=160\r\n"
                                         "1=459\r\n"));
}

void TestProfile::newSectionInItsPlace_data()
{
    // Each row writes k=v to one new section; a, b, c trail in that order.
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QByteArray>("expected");

    // b comes before c in the trailing order, so the new section goes right in front of [c].
    QTest::newRow("between two") << QByteArray("[a]\r\nx=1\r\n[c]\r\nz=3\r\n") << "b"
                                 << QByteArray("[a]\r\nx=1\r\n[b]\r\nk=v\r\n[c]\r\nz=3\r\n");
    QTest::newRow("first, after the lines before any section")
        << QByteArray("; Zelvik\n[C]\nz=3\n") << "a"
        << QByteArray("; Zelvik\n[a]\r\nk=v\r\n[C]\nz=3\n");
    QTest::newRow("last, after a missing line end")
        << QByteArray("[b]\r\ny=2") << "c" << QByteArray("[b]\r\ny=2\r\n[c]\r\nk=v\r\n");
    QTest::newRow("other sections passed over")
        << QByteArray("[a]\r\n[x]\r\n[c]\r\n[y]\r\n") << "b"
        << QByteArray("[a]\r\n[x]\r\n[b]\r\nk=v\r\n[c]\r\n[y]\r\n");
    // The file has c before a, against the given order. The new b goes before the first section
    // that should follow it, here c at the very start; sections already present are not moved.
    QTest::newRow("the file's order kept")
        << QByteArray("[c]\r\n[a]\r\n") << "b" << QByteArray("[b]\r\nk=v\r\n[c]\r\n[a]\r\n");
    // y is not among the trailing sections, so it goes in front of the first of them and leaves
    // them at the end.
    QTest::newRow("another before the trailing ones")
        << QByteArray("[x]\r\n[b]\r\n[c]\r\n") << "y"
        << QByteArray("[x]\r\n[y]\r\nk=v\r\n[b]\r\n[c]\r\n");
    QTest::newRow("another at the end of a file without trailing ones")
        << QByteArray("[x]\r\n[y]\r\n") << "z" << QByteArray("[x]\r\n[y]\r\n[z]\r\nk=v\r\n");
}

void TestProfile::newSectionInItsPlace()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, section);
    QFETCH(QByteArray, expected);
    constexpr QStringView order[] = {u"a", u"b", u"c"};
    Profile profile(file);
    // The order is set before write(), since that is when a new section gets its place.
    profile.setTrailingSections(order);
    profile.write(section, u"k", u"v");
    QCOMPARE(profile.bytes(), expected);
    // A section that moved is still found: written to where it stands, not
    // made again.
    profile.write(u"c", u"z", u"4");
    // toLower() is for the row that spells its section [C]. In the row without any such section,
    // the write just above makes the first one, so the count is 1 there too.
    QCOMPARE(profile.bytes().toLower().count("[c]"), 1);
    QCOMPARE(Profile(profile.bytes()).read(u"c", u"z"), QStringLiteral("4"));
}

void TestProfile::unchangedValueIsNoChange_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("value");
    QTest::newRow("plain") << QByteArray("[s]\nk=v\n") << "v";
    QTest::newRow("spaces around") << QByteArray("[s]\r\n k = v \r\n") << "v";
    QTest::newRow("quoted") << QByteArray("[s]\r\nk=\"C:\\a b.exe\"\r\n") << "C:\\a b.exe";
    QTest::newRow("empty") << QByteArray("[s]\r\nk=\r\n") << "";
}

// write() has to compare with the value as read() would give it, trimmed and without quotes. A
// comparison with the raw line would rewrite it and lose the spaces or quotes the user had in the
// file.
void TestProfile::unchangedValueIsNoChange()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, value);
    Profile profile(file);
    profile.write(u"S", u"K", value);
    QVERIFY(!profile.isModified());
    QCOMPARE(profile.bytes(), file);
}

void TestProfile::saveAndLoad()
{
    QTemporaryDir folder;
    const QString path = folder.filePath("zelvik.ini");
    // A missing file is no error: reading gives defaults, and loadForUpdate() below starts from an
    // empty profile, so the first save can create the file.
    QCOMPARE(Profile::load(path).read(u"s", u"k", QStringLiteral("d")), QStringLiteral("d"));
    Profile profile = Profile::loadForUpdate(path);
    profile.write(u"s", u"k", u"v");
    profile.save(path);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("[s]\r\nk=v\r\n"));
    QCOMPARE(Profile::load(path).read(u"s", u"k"), QStringLiteral("v"));
}

void TestProfile::failedSaveKeepsFormerFile()
{
    QTemporaryDir folder;
    const QString path = folder.filePath("zelvik.ini");
    const QByteArray former = "[s]\r\nk=old\r\n";
    {
        // The block ends the life of this QFile, which closes it, so the former content is on disk
        // before it is loaded.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(former);
    }
    QStringList faulted;
    // Called with the path about to be saved; returning true makes that save fail.
    Profile::setSaveFaultForTests([&](const QString& where) {
        faulted << where;
        return true;
    });
    Profile profile = Profile::loadForUpdate(path);
    profile.write(u"s", u"k", u"new");
    try {
        profile.save(path);
        QFAIL("the save should have failed");
    } catch (const Error& error) {
        QCOMPARE(error.message(), QStringLiteral("Unable to write to ") + path);
    }
    // Asked once, and with the real target path: a failed save is not tried again behind the
    // caller's back.
    QCOMPARE(faulted, QStringList{path});
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), former);
    // Whatever the save may have written on the side, nothing but the former file is left in the
    // folder.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{"zelvik.ini"});
}

void TestProfile::unreadableFile()
{
    // A folder in the file's place cannot be read: reads give defaults, and
    // an update refuses to save over it.
    QTemporaryDir folder;
    const QString path = folder.filePath("zelvik.ini");
    QVERIFY(QDir(folder.path()).mkdir("zelvik.ini"));
    // load() hides the failure, as defaults are enough for reading. loadForUpdate() must report
    // it, since what it loads is meant to be written back.
    QCOMPARE(Profile::load(path).read(u"s", u"k", QStringLiteral("d")), QStringLiteral("d"));
    QVERIFY_THROWS_EXCEPTION(Error, Profile::loadForUpdate(path));
}

void TestProfile::saveIntoMissingFolder()
{
    QTemporaryDir folder;
    // The folder "gone" is never made, and save() does not make it: the write fails with the same
    // message as any other.
    const QString path = folder.filePath("gone/zelvik.ini");
    Profile profile;
    profile.write(u"s", u"k", u"v");
    try {
        profile.save(path);
        QFAIL("the save should have failed");
    } catch (const Error& error) {
        QCOMPARE(error.message(), QStringLiteral("Unable to write to ") + path);
    }
}

// Rows with valid set to false expect an error, so their value of 0 is a filler.
void TestProfile::toInteger_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("value");
    QTest::newRow("digits") << "160" << true << 160;
    QTest::newRow("negative") << "-5" << true << -5;
    QTest::newRow("plus") << "+7" << true << 7;
    QTest::newRow("leading zeros") << "007" << true << 7;
    QTest::newRow("largest") << "2147483647" << true << 2147483647;
    // Written as a subtraction because 2147483648 on its own does not fit an int; the minus sign
    // is applied only after the number has been read.
    QTest::newRow("smallest") << "-2147483648" << true << int(-2147483647 - 1);
    QTest::newRow("too large") << "2147483648" << false << 0;
    QTest::newRow("far too large") << "99999999999999999999" << false << 0;
    QTest::newRow("empty") << "" << false << 0;
    QTest::newRow("sign only") << "-" << false << 0;
    QTest::newRow("letters") << "abc" << false << 0;
    QTest::newRow("space") << "1 2" << false << 0;
    QTest::newRow("decimal point") << "1.5" << false << 0;
    // Arabic-Indic digits count as digits in Unicode, but just 0 to 9 are accepted.
    QTest::newRow("other digits") << "١٢" << false << 0;
}

void TestProfile::toInteger()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(int, value);
    try {
        // The leading colons are needed: inside this class, plain toInteger means the test
        // function itself.
        QCOMPARE(::toInteger(text), value);
        // Catches a bad text that was converted to 0 instead of being refused: it would pass the
        // comparison above but stops here.
        QVERIFY(valid);
    } catch (const Error& error) {
        QVERIFY(!valid);
        // The message quotes the text as it was given, also when that is empty: '' is not a valid
        // integer value.
        QCOMPARE(error.message(), "'" + text + "' is not a valid integer value");
    }
}

ZELVIK_TEST(TestProfile)
#include "tst_profile.moc"
