// Settings and address book files that no one would write by hand, met at
// start-up: the start finishes with what the files' rules make of them, and
// the close after it rewrites no more than those rules rewrite.

#include "editor/modal_answers.h"

#include "gateways/settings_file.h"
#include "phonebook/address_book_format.h"
#include "toolkit/bit_button.h"
#include "toolkit/combo_edit.h"
#include "toolkit/list_view.h"
#include "toolkit/panel.h"
#include "toolkit/speed_button.h"
#include "toolkit/spin_edit.h"
#include "toolkit/string_grid.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QRandomGenerator>

namespace {

const QByteArray kSettings = "[formsetup]\r\n"
                             "top=false\r\n"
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
                             "1=459\r\n";

QByteArray randomBytes(qsizetype size, quint32 seed)
{
    QRandomGenerator random(seed);
    QByteArray bytes(size, Qt::Uninitialized);
    random.fillRange(reinterpret_cast<quint32*>(bytes.data()), size / 4);
    return bytes;
}

QByteArray replaced(QByteArray bytes, const QByteArray& before, const QByteArray& after)
{
    Q_ASSERT(bytes.contains(before));
    return bytes.replace(before, after);
}

// What a user sees of the stored settings.
QStringList shownSettings()
{
    QStringList pages;
    for (int i = 0; i < control<ListView>("ListView1")->rowCount(); ++i)
        pages << control<ListView>("ListView1")->text(i, 0) + u'|' +
                     control<ListView>("ListView1")->text(i, 1);
    QString browser = control<QLineEdit>("Editrunbrowser")->text();
    if (browser.size() > 20)
        browser = QString::number(browser.size()) + u'×' + browser.front();
    return {QStringLiteral("top ") +
                QLatin1String(control<SpeedButton>("sbtop")->isChecked() ? "down" : "up"),
            QStringLiteral("default browser ") +
                QLatin1String(control<QCheckBox>("CheckBox1")->isChecked() ? "yes" : "no"),
            QStringLiteral("limit ") + QString::number(control<SpinEdit>("SpinEdit1")->value()),
            QStringLiteral("browser ") + browser,
            QStringLiteral("pages ") + QString::number(pages.size()) + u' ' +
                pages.mid(0, 3).join(u' ')};
}

// The address book as the grid shows it: the number of entries and the
// first few, long texts by their length.
QStringList shownEntries(const QList<addressbook::Entry>& entries)
{
    const auto brief = [](const QString& text) {
        return text.size() > 20 ? QString::number(text.size()) + QStringLiteral(" chars") : text;
    };
    QStringList shown{QString::number(entries.size())};
    for (const addressbook::Entry& entry : entries.mid(0, 3))
        shown << brief(entry.name) + u'|' + brief(entry.number);
    return shown;
}

QStringList shownGrid()
{
    QList<addressbook::Entry> entries;
    StringGrid* grid = control<StringGrid>("StringGrid1");
    for (int row = 1; row < grid->gridRowCount(); ++row)
        entries.append({grid->cellText(0, row), grid->cellText(1, row)});
    return shownEntries(entries);
}

} // namespace

class TestBadFiles : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        fixture = std::make_unique<ProgramFixture>();
        modals = std::make_unique<ModalAnswers>();
    }
    void cleanup()
    {
        const QStringList unexpected = modals->unexpected;
        const bool allAnswered = modals->allAnswered();
        modals.reset();
        fixture.reset();
        QVERIFY2(unexpected.isEmpty(), qPrintable("unexpected: " + unexpected.join(u"; ")));
        QVERIFY2(allAnswered, "an expected modal window never came");
    }

    void settingsFile_data();
    void settingsFile();
    void addressBook_data();
    void addressBook();

private:
    void startTimed(const char* what);
    void close()
    {
        QTest::mouseClick(control<SpeedButton>("SBEND"), Qt::LeftButton);
        QVERIFY(!mainWindow()->isVisible());
    }

    std::unique_ptr<ProgramFixture> fixture;
    std::unique_ptr<ModalAnswers> modals;
};

void TestBadFiles::startTimed(const char* what)
{
    QElapsedTimer timer;
    timer.start();
    fixture->start();
    qInfo("start-up with %s: %lld ms", what, timer.elapsed());
}

void TestBadFiles::settingsFile_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QByteArray>("afterClose");

    const QStringList defaults{"top up", "default browser yes", "limit 0", "browser ", "pages 0 "};
    const QStringList stored{"top up", "default browser no", "limit 160", "browser firefox",
                             "pages 2 www.a.sk|160 www.b.sk|459"};
    const QByteArray writtenFromScratch = "[formsetup]\r\n"
                                          "top=false\r\n"
                                          "check1=true\r\n"
                                          "maxchar=0\r\n"
                                          "runbrowser=\r\n"
                                          "cborun=\r\n"
                                          "countwww=0\r\n";

    // Its keys mean nothing to the program and stay as they are; the
    // settings go after them.
    const QByteArray garbage = randomBytes(64 * 1024, 7);
    QTest::newRow("binary garbage")
        << garbage << "" << defaults
        << garbage + (garbage.endsWith('\n') ? "" : "\r\n") + writtenFromScratch;

    // A value comes back as its first 2047 characters, and the close writes
    // it so; a line the program does not read stays whole.
    const QByteArray megabyte(1024 * 1024, 'x');
    const QByteArray longLines =
        replaced(kSettings, "runbrowser=firefox\r\n",
                 "runbrowser=" + megabyte + "\r\nnote=" + megabyte + "\r\n");
    QStringList cut = stored;
    cut[3] = QStringLiteral("browser 2047×x");
    QTest::newRow("lines of 1 MB") << longLines << "" << cut
                                   << replaced(longLines, "runbrowser=" + megabyte + "\r\n",
                                               "runbrowser=" + megabyte.first(2047) + "\r\n");

    // Nothing changed, so nothing is written.
    QByteArray manySections;
    for (int i = 0; i < 20000; ++i)
        manySections += "[section" + QByteArray::number(i) + "]\r\nkey=value\r\n";
    manySections += kSettings;
    QTest::newRow("20000 sections") << manySections << "" << stored << manySections;

    // The count is what the list holds; the pages' keys stay.
    QStringList none = stored;
    none[4] = QStringLiteral("pages 0 ");
    QTest::newRow("count -1") << replaced(kSettings, "countwww=2", "countwww=-1") << "" << none
                              << replaced(kSettings, "countwww=2", "countwww=0");

    // The load stops at its cap, and the close writes the pages it made.
    QByteArray capped =
        replaced(kSettings, "countwww=2", "countwww=" + QByteArray::number(kMaxPages));
    QByteArray emptyAddresses;
    QByteArray zeroLengths;
    for (int i = 2; i < kMaxPages; ++i) {
        emptyAddresses += QByteArray::number(i) + "=\r\n";
        zeroLengths += QByteArray::number(i) + "=0\r\n";
    }
    capped = replaced(capped, "1=www.b.sk\r\n", "1=www.b.sk\r\n" + emptyAddresses);
    capped += zeroLengths;
    QStringList many = stored;
    many[4] = QStringLiteral("pages %1 www.a.sk|160 www.b.sk|459 |0").arg(kMaxPages);
    QTest::newRow("count 2147483647")
        << replaced(kSettings, "countwww=2", "countwww=2147483647") << "" << many << capped;

    // Each page is looked up past all those sections, at start and at close.
    const QByteArray sections = manySections.first(manySections.size() - kSettings.size());
    QTest::newRow("20000 sections, count 2147483647")
        << sections + replaced(kSettings, "countwww=2", "countwww=2147483647") << "" << many
        << sections + capped;

    // The error stops the load after the browser choice; the close repairs
    // the limit with the field's value and keeps what the load did not reach.
    const QByteArray repaired = replaced(kSettings, "maxchar=160", "maxchar=0");
    const QByteArray noNumber = replaced(kSettings, "maxchar=160", "maxchar=99999999999");
    QStringList stopped{"top up", "default browser no", "limit 0", "browser ", "pages 0 "};
    QTest::newRow("limit beyond the integers")
        << noNumber << "'99999999999' is not a valid integer value." << stopped << repaired;
    const QByteArray controlBytes =
        replaced(kSettings, "maxchar=160", QByteArray("maxchar=1\x01\x1a\x7f", 12));
    QTest::newRow("limit of control bytes")
        << controlBytes << QString::fromLatin1("'1\x01\x1a\x7f' is not a valid integer value.")
        << stopped << repaired;
}

void TestBadFiles::settingsFile()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, error);
    QFETCH(QStringList, shown);
    QFETCH(QByteArray, afterClose);
    fixture->writeFile("zelvik.ini", file);
    std::shared_ptr<SeenBox> box;
    if (!error.isEmpty())
        box = modals->expectBox("OK");
    startTimed(QTest::currentDataTag());
    if (box)
        QCOMPARE(box->text, error);
    QCOMPARE(shownSettings(), shown);
    close();
    QCOMPARE(fixture->readFile("zelvik.ini"), afterClose);
}

void TestBadFiles::addressBook_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("shown");

    // One name of every byte of the file, LF included, and no number.
    QByteArray oneLine(10 * 1024 * 1024, Qt::Uninitialized);
    for (qsizetype i = 0; i < oneLine.size(); ++i)
        oneLine[i] = char('a' + i % 26);
    QTest::newRow("10 MB without line ends")
        << oneLine << QStringList{"1", QStringLiteral("%1 chars|").arg(oneLine.size())};

    // The end mark first: no line to read, the empty entry stays.
    QTest::newRow("only byte 26") << QByteArray(4096, '\x1a') << QStringList{"1", "|"};

    // Whatever lines come before the first end mark.
    const QByteArray random = randomBytes(1024 * 1024, 26);
    QList<addressbook::Entry> entries = addressbook::parse(random);
    if (entries.isEmpty())
        entries.append(addressbook::Entry());
    QTest::newRow("random bytes") << random << shownEntries(entries);
}

void TestBadFiles::addressBook()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, shown);
    fixture->writeFile("adrbook.txt", file);
    startTimed(QTest::currentDataTag());
    QCOMPARE(shownGrid(), shown);
    QCOMPARE(control<ComboEdit>("ComboBox1")->count(),
             control<StringGrid>("StringGrid1")->gridRowCount() - 1);
    // The view paints the rows, however long their texts.
    QTest::mouseClick(control<SpeedButton>("SpeedButton3"), Qt::LeftButton);
    QCOMPARE(seenView(), control<Panel>("Panel6"));
    QVERIFY(!mainWindow()->grab().isNull());
    QTest::mouseClick(control<BitButton>("BitBtn2"), Qt::LeftButton);
    // So does the name picker's list, which holds the start of a huge name.
    ComboEdit* picker = control<ComboEdit>("ComboBox1");
    picker->showPopup();
    QTRY_VERIFY(picker->view()->isVisible());
    QVERIFY(!picker->view()->grab().isNull());
    picker->hidePopup();
    QCOMPARE(picker->itemText(0), control<StringGrid>("StringGrid1")->cellText(0, 1).left(10000));
    // The close does not write the address book.
    close();
    QCOMPARE(fixture->readFile("adrbook.txt"), file);
}

ZELVIK_TEST(TestBadFiles)
#include "tst_bad_files.moc"
