// Contacts imported into the address book on the running program: from vCard
// files through the file dialog, and from the copy KDE Connect keeps of a
// paired phone's contacts, with the summary box, "OK", "Storno" and the close.

#include "copied_phone_contacts.h"
#include "program_fixture.h"

#include "editor/modal_answers.h"
#include "sending/kde_connect_stand_in.h"
#include "toolkit/bit_button.h"
#include "toolkit/speed_button.h"
#include "toolkit/string_grid.h"

#include <QComboBox>
#include <QDialog>

namespace {

// One contact with two numbers, which the tests expect as two rows marked "(mobil)" and "(domov)"
// yet count as one contact. The letter a is written \x61 because a plain a after \xa5 would be
// read as one more hex digit of that escape.
const QByteArray kSlovakCard = "BEGIN:VCARD\r\nVERSION:3.0\r\n"
                               "FN:\xc4\xbd"
                               "ubom\xc3\xadr \xc5\xa0\xc5\xa5\x61stn\xc3\xbd\r\n"
                               "TEL;TYPE=CELL:+421 905 123 456\r\n"
                               "TEL;TYPE=HOME:02 1234 5678\r\n"
                               "END:VCARD\r\n";
// Has an e-mail address but no TEL line, so it yields no row and is counted only in the third
// figure of the summary.
const QByteArray kNoNumberCard = "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Bez cisla\r\n"
                                 "EMAIL:a@b.sk\r\nEND:VCARD\r\n";
// Anna's number of the book below, written the international way.
const QByteArray kAnnaCard = "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Anna Nov\xc3\xa1\r\n"
                             "TEL:+421 900 111 222\r\nEND:VCARD\r\n";
// The book's 8-bit encoding has ë but no emoji, so the name arrives as "Zoë ?" and counts as a
// name that lost characters.
const QByteArray kEmojiCard = "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Zo\xc3\xab \xf0\x9f\x98\x80\r\n"
                              "TEL:0911 000 111\r\nEND:VCARD\r\n";
// An entry takes two CRLF lines, the name and then the number. 0900 111 222 is the same number as
// +421 900 111 222 on Anna's card, which is how the tests get a match across notations.
const QByteArray kBook = "Anna\r\n0900 111 222\r\n";

const QString kSlovakName = QStringLiteral("Ľubomír Šťastný");

// The figures count contacts, not rows or numbers: a card with two new numbers adds 1. Each arg()
// fills the lowest place marker still left, so the order of the calls has to follow %1 to %4.
QString summary(int added, int there, int withoutNumber, int namesChanged)
{
    return QStringLiteral("Pridané kontakty: %1\nUž boli v adresári: %2\n"
                          "Bez telefónneho čísla: %3\nMená so stratenými znakmi: %4")
        .arg(added)
        .arg(there)
        .arg(withoutNumber)
        .arg(namesChanged);
}

using Files = QList<QPair<QString, QByteArray>>;

} // namespace

// Each test writes its input first, then calls start() and openView(), because the grid and
// buttons belong to the running program. An import is then set off by a shortcut on the grid, with
// the answers to its modal windows queued beforehand in modals. Results are read from the grid,
// from the state of the buttons and from the bytes of adrbook.txt.
class TestContactImportView : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void contextMenuOffersTheImports();
    void importedRows_data();
    void importedRows();
    void okSavesTheImport();
    void stornoDropsTheImport_data();
    void stornoDropsTheImport();
    void closingAsksAboutTheImport();
    void phoneImport_data();
    void phoneImport();
    void noPhoneContactsSaysHow();

private:
    // A null book means that no adrbook.txt is written, while an empty but non-null one creates a
    // file of zero length.
    void start(const QByteArray& book);
    StringGrid* grid() const { return control<StringGrid>("StringGrid1"); }
    QStringList rows() const;
    void openView() { QTest::mouseClick(control<SpeedButton>("SpeedButton3"), Qt::LeftButton); }
    // Writes the files beside the program and imports them all through the
    // file dialog; returns the summary box's text.
    QString importFiles(const Files& files);

    // These three are made anew by init() for every test function and every data row, so no book,
    // queued answer or copied contact carries over to the next one.
    std::unique_ptr<ProgramFixture> fixture;
    std::unique_ptr<ModalAnswers> modals;
    std::unique_ptr<CopiedPhoneContacts> copiedContacts;
};

void TestContactImportView::init()
{
    fixture = std::make_unique<ProgramFixture>();
    modals = std::make_unique<ModalAnswers>();
    copiedContacts = std::make_unique<CopiedPhoneContacts>();
}

void TestContactImportView::cleanup()
{
    // The program goes first, while modals still exists, and only then is modals checked for
    // windows nobody expected and for queued answers nobody used. A test therefore also fails when
    // an expected window never appeared.
    fixture.reset();
    QVERIFY2(modals->unexpected.isEmpty(), qPrintable(modals->unexpected.join(u'\n')));
    QVERIFY(modals->allAnswered());
    modals.reset();
    copiedContacts.reset();
}

void TestContactImportView::start(const QByteArray& book)
{
    // isNull() and not isEmpty(): QByteArray("") has to reach writeFile(), or the "empty book
    // file" row would repeat the "no book file yet" one.
    if (!book.isNull())
        fixture->writeFile(QStringLiteral("adrbook.txt"), book);
    fixture->start();
}

QStringList TestContactImportView::rows() const
{
    QStringList texts;
    // Starts at 1 to leave out the grid's top row. A blank entry comes out as " | ", which is what
    // an empty book shows.
    for (int row = 1; row < grid()->gridRowCount(); ++row)
        texts << grid()->cellText(0, row) + QStringLiteral(" | ") + grid()->cellText(1, row);
    return texts;
}

QString TestContactImportView::importFiles(const Files& files)
{
    QStringList names;
    for (const auto& [name, bytes] : files) {
        fixture->writeFile(name, bytes);
        // The file name field takes several files as quoted names parted by spaces, for example
        // "a.vcf" "b.vcf".
        names << u'"' + name + u'"';
    }
    // Both answers are queued before the key press, in the order the windows come up: the file
    // dialog, then the summary box. Queued later, they would be missing when the modal windows
    // open.
    auto dialog = modals->expectFileDialog(names.join(u' '), fixture->folder());
    auto box = modals->expectBox(QStringLiteral("OK"));
    QTest::keyClick(grid(), Qt::Key_I, Qt::ControlModifier | Qt::ShiftModifier);
    // The check macros leave the enclosing function with a bare return, which a function returning
    // QString can't have, so each sits in a lambda of its own. A failure is still recorded, but
    // only the lambda ends and importFiles() carries on.
    [&] { QTRY_VERIFY(modals->allAnswered()); }();
    [&] { QCOMPARE(dialog->nameFilters.value(0), QStringLiteral("vCard (*.vcf *.VCF)")); }();
    return box->text;
}

void TestContactImportView::contextMenuOffersTheImports()
{
    start({});
    openView();
    QStringList offered;
    // sendEvent() below returns only after the event is handled, so the open menu has to be read
    // from a timer that fires in the menu's own event loop. If no popup is open by then, offered
    // stays empty and the comparison fails.
    QTimer::singleShot(0, grid(), [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (QAction* action : menu->actions())
            offered << action->objectName() + u' ' + action->text() + u' ' +
                           action->shortcut().toString();
        // Ends the menu, so that sendEvent() can return and the test can go on.
        menu->close();
    });
    QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(20, 20),
                            grid()->viewport()->mapToGlobal(QPoint(20, 20)));
    QApplication::sendEvent(grid()->viewport(), &event);
    // The whole list is compared, each entry as object name, text and shortcut, so an action
    // added, renamed or moved in this menu needs a change here too.
    QCOMPARE(offered,
             QStringList({"importContactsAction Importovať kontakty zo súboru… Ctrl+Shift+I",
                          "importPhoneContactsAction Importovať kontakty z telefónu "
                          "Ctrl+Shift+T",
                          "sendToSelectedAction Poslať vybraným… Ctrl+Shift+P"}));
}

void TestContactImportView::importedRows_data()
{
    QTest::addColumn<QByteArray>("book");
    QTest::addColumn<Files>("files");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QString>("summaryText");
    QTest::addColumn<bool>("okEnabled");

    // Without a book the grid holds one blank entry. The import takes its place, so two rows are
    // expected and not a blank one followed by two.
    QTest::newRow("an empty book's single entry replaced")
        << QByteArray() << Files{{"a.vcf", kSlovakCard}}
        << QStringList{kSlovakName + " (mobil) | +421 905 123 456",
                       kSlovakName + " (domov) | 02 1234 5678"}
        << summary(1, 0, 0, 0) << true;
    // One summary covers both files: Zoë is added, Anna is already there, "Bez cisla" has no
    // number and Zoë's name changed, hence 1, 1, 1, 1.
    QTest::newRow("after the book, a number already there skipped, a name losing characters")
        << kBook << Files{{"a.vcf", kAnnaCard + kNoNumberCard}, {"b.vcf", kEmojiCard}}
        << QStringList{"Anna | 0900 111 222", "Zoë ? | 0911 000 111"} << summary(1, 1, 1, 1)
        << true;
    // Duplicates are looked for among the contacts just imported as well as in the book. The
    // second file repeats both numbers but counts as one contact already there.
    QTest::newRow("the same number in two files added once")
        << kBook << Files{{"a.vcf", kSlovakCard}, {"b.vcf", kSlovakCard}}
        << QStringList{"Anna | 0900 111 222", kSlovakName + " (mobil) | +421 905 123 456",
                       kSlovakName + " (domov) | 02 1234 5678"}
        << summary(1, 1, 0, 0) << true;
    // When no contact is added, "OK" stays disabled, since there is nothing to save.
    QTest::newRow("nothing new: no edit")
        << kBook << Files{{"a.vcf", kAnnaCard + kNoNumberCard}}
        << QStringList{"Anna | 0900 111 222"} << summary(0, 1, 1, 0) << false;
    // The complete card ahead of the cut is still imported, while the unfinished one gives no row
    // and enters none of the four counts. Both files are counted as faulty, hence the 2.
    QTest::newRow("no vCard, and one cut short")
        << kBook
        << Files{{"notes.vcf", "just some notes\n"},
                 {"cut.vcf", kEmojiCard + "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Cut\r\nTEL:0944"}}
        << QStringList{"Anna | 0900 111 222", "Zoë ? | 0911 000 111"}
        << summary(1, 0, 0, 1) +
               "\n\nSúbory, ktoré nie sú celé vo formáte vCard alebo sa nedali čítať: 2. "
               "Načítalo sa z nich, čo sa dalo."
        << true;
}

void TestContactImportView::importedRows()
{
    QFETCH(QByteArray, book);
    QFETCH(Files, files);
    QFETCH(QStringList, expected);
    QFETCH(QString, summaryText);
    QFETCH(bool, okEnabled);
    start(book);
    openView();
    // Comes before the other checks because this call performs the import whose rows and button
    // state they look at.
    QCOMPARE(importFiles(files), summaryText);
    QCOMPARE(rows(), expected);
    QCOMPARE(control<BitButton>("BitBtn1")->isEnabled(), okEnabled);
    // Nothing is saved before "OK".
    QCOMPARE(fixture->readFile("adrbook.txt"), book);
}

void TestContactImportView::okSavesTheImport()
{
    start(kBook);
    openView();
    importFiles({{"a.vcf", kSlovakCard + kEmojiCard}});
    QTest::mouseClick(control<BitButton>("BitBtn1"), Qt::LeftButton);
    // The file is written in Windows-1250, not in the UTF-8 of the cards: Ľ is the single byte
    // \xbc here. Each number becomes an entry of its own, so the contact with two numbers is saved
    // under two names.
    QCOMPARE(fixture->readFile("adrbook.txt"),
             kBook + "\xbcubom\xedr \x8a\x9d\x61stn\xfd (mobil)\r\n+421 905 123 456\r\n"
                     "\xbcubom\xedr \x8a\x9d\x61stn\xfd (domov)\r\n02 1234 5678\r\n"
                     "Zo\xeb ?\r\n0911 000 111\r\n");
    // Saving leaves no pending change, which disables "OK" again.
    QVERIFY(!control<BitButton>("BitBtn1")->isEnabled());
}

void TestContactImportView::stornoDropsTheImport_data()
{
    QTest::addColumn<QByteArray>("book");
    QTest::addColumn<QStringList>("rowsAfter");

    QTest::newRow("book file") << kBook << QStringList{"Anna | 0900 111 222"};
    // With no file to go back to, "Storno" has to restore the single blank entry that the import
    // replaced.
    QTest::newRow("no book file yet") << QByteArray() << QStringList{" | "};
    // An empty file reads no rows back: the imported ones go all the same.
    QTest::newRow("empty book file") << QByteArray("") << QStringList{" | "};
}

void TestContactImportView::stornoDropsTheImport()
{
    QFETCH(QByteArray, book);
    QFETCH(QStringList, rowsAfter);
    start(book);
    openView();
    importFiles({{"a.vcf", kSlovakCard}});
    QTest::mouseClick(control<BitButton>("BitBtn2"), Qt::LeftButton);
    // A null QByteArray compares equal to an empty one, so the same check serves the row without a
    // book file.
    QCOMPARE(fixture->readFile("adrbook.txt"), book);
    QCOMPARE(rows(), rowsAfter);
    QVERIFY(!control<BitButton>("BitBtn1")->isEnabled());
}

void TestContactImportView::closingAsksAboutTheImport()
{
    start(kBook);
    openView();
    importFiles({{"a.vcf", kEmojiCard}});
    // Queued before close(), because the question is modal and comes up while the window is
    // closing. Answering yes has to save the import just as "OK" does.
    auto question = modals->expectBox(QStringLiteral("&Yes"));
    mainWindow()->close();
    QTRY_VERIFY(modals->allAnswered());
    QCOMPARE(question->text, QStringLiteral("Ulozit zmeny v adresari ? "));
    QCOMPARE(fixture->readFile("adrbook.txt"), kBook + "Zo\xeb ?\r\n0911 000 111\r\n");
}

void TestContactImportView::phoneImport_data()
{
    QTest::addColumn<QStringList>("phones");
    QTest::addColumn<QByteArray>("listMode");
    QTest::addColumn<QStringList>("offered");
    // An index into offered, or -1 when no choice dialog may appear.
    QTest::addColumn<int>("chosen");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QList<QStringList>>("calls");

    // The single call expected when names are needed to tell phones apart. With one phone there is
    // nothing to ask, so its row expects no call at all.
    const QList<QStringList> listed = {{"--list-devices", "--id-name-only"}};
    QTest::newRow("one phone: no question")
        << QStringList{"abc123"} << QByteArray("devices") << QStringList() << -1
        << QStringList{"Anna | 0900 111 222", "Zoë ? | 0911 000 111"} << QList<QStringList>();
    // Index 1 is the second phone, xyz789, which was given the Slovak card, so the expected rows
    // show that the name picked leads back to the right folder.
    QTest::newRow("two phones: chosen by name")
        << QStringList{"abc123", "xyz789"} << QByteArray("devices")
        << QStringList{"Pixel 7", "Druhý telefón"} << 1
        << QStringList{"Anna | 0900 111 222", kSlovakName + " (mobil) | +421 905 123 456",
                       kSlovakName + " (domov) | 02 1234 5678"}
        << listed;
    // Without names from KDE Connect the ids are offered instead, and the import still works:
    // index 0 is abc123 with the emoji card.
    QTest::newRow("two phones, KDE Connect not answering: by id")
        << QStringList{"abc123", "xyz789"} << QByteArray("error") << QStringList{"abc123", "xyz789"}
        << 0 << QStringList{"Anna | 0900 111 222", "Zoë ? | 0911 000 111"} << listed;
}

void TestContactImportView::phoneImport()
{
    QFETCH(QStringList, phones);
    QFETCH(QByteArray, listMode);
    QFETCH(QStringList, offered);
    QFETCH(int, chosen);
    QFETCH(QStringList, expected);
    QFETCH(QList<QStringList>, calls);
    KdeConnectStandIn kdeConnect;
    kdeConnect.answer(listMode, "ok");
    // Cards are paired with phones by index, so a data row with a third phone would need a third
    // card here.
    const QList<QByteArray> cards = {kEmojiCard, kSlovakCard};
    for (qsizetype i = 0; i < phones.size(); ++i)
        copiedContacts->writeCards(phones[i], QStringLiteral("contact.vcf"), cards[i]);
    // An empty folder of a third phone is no phone to choose.
    copiedContacts->addEmptyPhone(QStringLiteral("empty"));
    start(kBook);
    openView();
    QStringList shown;
    QString caption;
    bool fixedSize = false;
    int width = 0;
    int captionNeeds = 0;
    // Queued only for rows that expect a choice. In the one-phone row a choice dialog would be an
    // unexpected window, which cleanup() reports. The values are copied out to locals because they
    // are checked after the dialog has closed.
    if (chosen >= 0)
        modals->expect([&](QWidget* modal) {
            QCOMPARE(modal->objectName(), QStringLiteral("phoneChoiceDialog"));
            caption = modal->windowTitle();
            // Equal minimum and maximum sizes mean that the user can't resize the dialog.
            fixedSize = modal->minimumSize() == modal->maximumSize();
            width = modal->width();
            // Its whole caption in a 10 pt bold title font beside an icon
            // and a close button.
            QFont titleFont = modal->font();
            titleFont.setBold(true);
            // 10 pt at 96 dpi is 13.3 pixels, rounded to 13. A caption 200 pixels wide would then
            // need 200 + 48 = 248.
            titleFont.setPixelSize(13);
            captionNeeds = QFontMetrics(titleFont).horizontalAdvance(caption) + 2 * 24;
            auto* combo = modal->findChild<QComboBox*>(QStringLiteral("phoneChoiceCombo"));
            QVERIFY(combo);
            for (int i = 0; i < combo->count(); ++i)
                shown << combo->itemText(i);
            combo->setCurrentIndex(chosen);
            QTest::keyClick(combo, Qt::Key_Return);
        });
    auto box = modals->expectBox(QStringLiteral("OK"));
    QTest::keyClick(grid(), Qt::Key_T, Qt::ControlModifier | Qt::ShiftModifier);
    QTRY_VERIFY(modals->allAnswered());
    QCOMPARE(shown, offered);
    if (chosen >= 0) {
        QCOMPARE(caption, QStringLiteral("Importovať kontakty z telefónu"));
        QVERIFY(fixedSize);
        QVERIFY2(width >= captionNeeds,
                 qPrintable(QStringLiteral("%1 < %2").arg(width).arg(captionNeeds)));
    }
    // Each phone's card holds one contact, so 1 is right for every row, even where that contact
    // fills two grid rows.
    QVERIFY(box->text.startsWith(QStringLiteral("Pridané kontakty: 1\n")));
    QCOMPARE(rows(), expected);
    QCOMPARE(kdeConnect.calls(), calls);
    QVERIFY(control<BitButton>("BitBtn1")->isEnabled());
}

void TestContactImportView::noPhoneContactsSaysHow()
{
    // A phone folder without any cards counts as no phone, so one box with advice is expected and
    // no choice dialog.
    copiedContacts->addEmptyPhone(QStringLiteral("empty"));
    start(kBook);
    openView();
    auto box = modals->expectBox(QStringLiteral("OK"));
    QTest::keyClick(grid(), Qt::Key_T, Qt::ControlModifier | Qt::ShiftModifier);
    QTRY_VERIFY(modals->allAnswered());
    QVERIFY2(box->text.contains(QStringLiteral("Kontakty (Contacts)")), qPrintable(box->text));
    // The book stays as it was and "OK" stays disabled, so the failed import has not turned into
    // an edit.
    QCOMPARE(rows(), QStringList{"Anna | 0900 111 222"});
    QVERIFY(!control<BitButton>("BitBtn1")->isEnabled());
}

ZELVIK_TEST(TestContactImportView)
#include "tst_contact_import_view.moc"
