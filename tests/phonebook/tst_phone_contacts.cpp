// The phones' contacts as KDE Connect copies them under the user's data
// folder: which phones have any, and that an id never reads outside them.

#include "copied_phone_contacts.h"
#include "program_fixture.h"

#include "phonebook/phone_contacts.h"

namespace {

// A whole card with a name and a number, so that whether a test sees it depends on the folder and
// file name it is written to.
const QByteArray kCard =
    "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Jana\r\nTEL:0903 111 222\r\nEND:VCARD\r\n";

} // namespace

class TestPhoneContacts : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void phonesWithCards();
    void cardsOfOnePhone();
    void idNeverLeavesTheFolder_data();
    void idNeverLeavesTheFolder();

private:
    void write(const QString& relativePath, const QByteArray& bytes) const
    {
        copiedContacts->write(relativePath, bytes);
    }

    // init() makes a new one and cleanup() drops it around each test function and each data row,
    // so no row works on the object of the row before.
    std::unique_ptr<CopiedPhoneContacts> copiedContacts;
};

void TestPhoneContacts::init()
{
    copiedContacts = std::make_unique<CopiedPhoneContacts>();
}

void TestPhoneContacts::cleanup()
{
    copiedContacts.reset();
}

void TestPhoneContacts::phonesWithCards()
{
    QCOMPARE(phonecontacts::deviceIds(), QStringList());
    // Written in reverse so that the sorted result shows. The id is the folder's name without
    // "kdeconnect-", and .vcard counts like .vcf.
    write("kpeoplevcard/kdeconnect-xyz789/a.vcf", kCard);
    write("kpeoplevcard/kdeconnect-abc123/b.vcard", kCard);
    // No card: a phone whose plugin copied nothing, a folder of someone else.
    write("kpeoplevcard/kdeconnect-empty/notes.txt", "x");
    write("kpeoplevcard/other-abc/a.vcf", kCard);
    QCOMPARE(phonecontacts::deviceIds(), QStringList({"abc123", "xyz789"}));
}

void TestPhoneContacts::cardsOfOnePhone()
{
    write("kpeoplevcard/kdeconnect-abc123/1.vcf", kCard);
    // Three cards in one file: Peter's is whole, the next has no number and is just counted, the
    // last is cut before its END, so its name is left out and the contents are marked incomplete.
    write("kpeoplevcard/kdeconnect-abc123/2.vcf",
          "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Peter\r\nTEL:0904 000 111\r\nEND:VCARD\r\n"
          "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Bez cisla\r\nEND:VCARD\r\n"
          "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Cut");
    const vcard::Contents contents = phonecontacts::read(QStringLiteral("abc123"));
    QStringList names;
    for (const vcard::Card& card : contents.cards)
        names << card.name;
    QCOMPARE(names, QStringList({"Jana", "Peter"}));
    QCOMPARE(contents.cardsWithoutNumber, 1);
    QVERIFY(!contents.complete);
}

void TestPhoneContacts::idNeverLeavesTheFolder_data()
{
    QTest::addColumn<QString>("deviceId");
    QTest::newRow("up one folder") << "../elsewhere";
    QTest::newRow("a folder below") << "abc123/inner";
    QTest::newRow("the parent") << "..";
    QTest::newRow("empty") << "";
}

void TestPhoneContacts::idNeverLeavesTheFolder()
{
    QFETCH(QString, deviceId);
    // Each id, put after "kdeconnect-", names a folder that does hold a card, so an empty result
    // cannot be put down to a missing file. The empty id, for example, leads to
    // "kdeconnect-/a.vcf".
    write("kpeoplevcard/kdeconnect-../elsewhere/a.vcf", kCard);
    write("kpeoplevcard/kdeconnect-abc123/inner/a.vcf", kCard);
    write("kpeoplevcard/kdeconnect-/a.vcf", kCard);
    write("kpeoplevcard/kdeconnect-../a.vcf", kCard);
    QVERIFY(phonecontacts::read(deviceId).cards.isEmpty());
}

ZELVIK_TEST(TestPhoneContacts)
#include "tst_phone_contacts.moc"
