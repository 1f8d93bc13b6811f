// The send dialog's number field completes names, on the running program:
// from the address book and from the contacts KDE Connect copied from the
// chosen phone (a temporary data folder), chosen with the keys as a user
// chooses them, and the number the stand-in for KDE Connect receives.

#include "copied_phone_contacts.h"
#include "kde_connect_stand_in.h"

#include "sending/phone_recipients.h"
#include "toolkit/memo.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QStringEncoder>
#include <QTreeWidget>

namespace {

// Two lines per entry in Windows-1250; the last entry has no number, the
// one before is a fax line.
QByteArray addressBookFile()
{
    return QStringEncoder("windows-1250")
        .encode(QString::fromUtf8("Peter Novák\r\n0903 123 456\r\nEva Malá\r\n0911 222 333\r\n"
                                  "Eva Malá (fax)\r\n02 4444 5555\r\nBez čísla\r\n\r\n"));
}

// KDE Connect's copy: one card per file. Peter's number is in the book too.
const QList<std::pair<const char*, const char*>> kPhoneCards = {
    {"a.vcf", "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Štefan Horváth\r\n"
              "TEL;TYPE=cell:+421 905 111 222\r\nEND:VCARD\r\n"},
    {"b.vcf", "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Jana Kováčová\r\nTEL;TYPE=cell:0907 333 444\r\n"
              "TEL;TYPE=work:0908 555 666\r\nTEL;TYPE=work,fax:02/5555 7777\r\nEND:VCARD\r\n"},
    {"c.vcf", "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Peťo\r\nTEL;TYPE=cell:+421903123456\r\n"
              "END:VCARD\r\n"},
};

// A key as the user presses it: the completion list takes the keys while
// it is open.
void press(QWidget* field, Qt::Key key)
{
    QWidget* popup = QApplication::activePopupWidget();
    QTest::keyClick(popup ? popup : field, key);
}

// Typed one key at a time, letters with accents as a Slovak keyboard gives
// them.
void type(QWidget* field, const QString& text)
{
    for (const QChar c : text) {
        QWidget* popup = QApplication::activePopupWidget();
        QTest::sendKeyEvent(QTest::Click, popup ? popup : field,
                            c.unicode() < 0x80 ? Qt::Key(QChar(c).toUpper().unicode())
                                               : Qt::Key_unknown,
                            QString(c), Qt::NoModifier);
    }
}

} // namespace

class TestSendCompletion : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void chosenNameSends_data();
    void chosenNameSends();
    void phoneWithoutContactsOffersTheBook_data();
    void phoneWithoutContactsOffersTheBook();
    void editedNumberLosesTheName();
    void escapeClosesTheListOnly();
    void completionIsHeard();
    void manyContactsReadOnceWhileTheDialogWorks();

private:
    void writePhoneCards() const;
    // Opens the dialog from the text area, runs the check in it once the
    // phones are listed, and closes it.
    void inSendDialog(const std::function<void(QWidget*)>& check);
    // The entries the completion list offers.
    QStringList offered() const;

    std::unique_ptr<KdeConnectStandIn> standIn;
    std::unique_ptr<ProgramFixture> fixture;
    std::unique_ptr<CopiedPhoneContacts> copiedContacts;
    QLineEdit* field = nullptr;
    QLabel* nameLabel = nullptr;
    QCompleter* completer = nullptr;
};

void TestSendCompletion::init()
{
    standIn = std::make_unique<KdeConnectStandIn>();
    fixture = std::make_unique<ProgramFixture>();
    copiedContacts = std::make_unique<CopiedPhoneContacts>();
    fixture->writeFile("adrbook.txt", addressBookFile());
}

void TestSendCompletion::cleanup()
{
    fixture.reset();
    standIn.reset();
    copiedContacts.reset();
}

void TestSendCompletion::writePhoneCards() const
{
    for (const auto& [name, card] : kPhoneCards)
        copiedContacts->writeCards(QStringLiteral("abc123"), QString::fromLatin1(name), card);
}

void TestSendCompletion::inSendDialog(const std::function<void(QWidget*)>& check)
{
    fixture->start();
    auto* memo = control<Memo>("Memo1");
    memo->setFocus();
    memo->loadText("Ahoj");
    bool checked = false;
    whenModal([&](QWidget* dialog) {
        // Closed however the check ends, so that a failure does not hang.
        const auto close = qScopeGuard([dialog] { dialog->close(); });
        QCOMPARE(dialog->objectName(), QStringLiteral("sendDialog"));
        field = dialog->findChild<QLineEdit*>("sendNumberEdit");
        nameLabel = dialog->findChild<QLabel*>("sendRecipientNameLabel");
        completer = dialog->findChild<QCompleter*>("sendNumberCompleter");
        QVERIFY(field && nameLabel && completer);
        QTRY_VERIFY(dialog->findChild<QPushButton*>("sendButton")->isEnabled());
        QTRY_VERIFY(!dialog->findChild<PhoneRecipients*>("sendPhoneRecipients")->isReading());
        field->setFocus();
        check(dialog);
        checked = !QTest::currentTestFailed();
    });
    QTest::keyClick(memo, Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(checked);
}

QStringList TestSendCompletion::offered() const
{
    QStringList entries;
    if (!completer->popup()->isVisible())
        return entries;
    const QAbstractItemModel* model = completer->popup()->model();
    for (int row = 0; row < model->rowCount(); ++row)
        entries << model->index(row, 0).data().toString();
    return entries;
}

void TestSendCompletion::chosenNameSends_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("offered");
    QTest::addColumn<int>("down"); // presses of the down arrow before Enter
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("sent");
    QTest::newRow("phone's contact, typed without accents")
        << "stef" << QStringList{QString::fromUtf8("Štefan Horváth — +421 905 111 222")} << 1
        << "+421 905 111 222" << QString::fromUtf8("Štefan Horváth") << "+421905111222";
    // No SMS reaches a fax: neither the book's nor the phone's is offered.
    QTest::newRow("book entry, its fax left out")
        << "eva" << QStringList{QString::fromUtf8("Eva Malá — 0911 222 333")} << 1 << "0911 222 333"
        << QString::fromUtf8("Eva Malá") << "+421911222333";
    QTest::newRow("second number of a contact, part of the surname in capitals")
        << QString::fromUtf8("KOVÁČ")
        << QStringList{QString::fromUtf8("Jana Kováčová (mobil) — 0907 333 444"),
                       QString::fromUtf8("Jana Kováčová (práca) — 0908 555 666")}
        << 2 << "0908 555 666" << QString::fromUtf8("Jana Kováčová (práca)") << "+421908555666";
    // The phone's copy of a number in the book is not offered again.
    QTest::newRow("address book entry, the phone's duplicate left out")
        << "pe" << QStringList{QString::fromUtf8("Peter Novák — 0903 123 456")} << 1
        << "0903 123 456" << QString::fromUtf8("Peter Novák") << "+421903123456";
}

void TestSendCompletion::chosenNameSends()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, offered);
    QFETCH(int, down);
    QFETCH(QString, number);
    QFETCH(QString, name);
    QFETCH(QString, sent);
    writePhoneCards();
    inSendDialog([&](QWidget* dialog) {
        field->clear();
        type(field, typed);
        QTRY_COMPARE(this->offered(), offered);
        for (int i = 0; i < down; ++i)
            press(field, Qt::Key_Down);
        press(field, Qt::Key_Return);
        QCOMPARE(field->text(), number);
        QCOMPARE(nameLabel->text(), name);
        // Enter chose the entry and sent nothing.
        QVERIFY(!completer->popup()->isVisible());
        QVERIFY(dialog->isVisible());
        QCOMPARE(standIn->calls().size(), 1);

        // Enter in the field adds the recipient, named, to the list.
        press(field, Qt::Key_Return);
        auto* list = dialog->findChild<QTreeWidget*>("sendRecipientList");
        QVERIFY(list->isVisible());
        QCOMPARE(list->topLevelItemCount(), 1);
        QCOMPARE(list->topLevelItem(0)->text(0), name);
        QCOMPARE(list->topLevelItem(0)->text(1), number);
        QCOMPARE(field->text(), QString());
        QCOMPARE(standIn->calls().size(), 1);

        QTest::mouseClick(dialog->findChild<QPushButton*>("sendButton"), Qt::LeftButton);
        QTRY_VERIFY(standIn->calls().last().contains("--send-sms"));
        QCOMPARE(standIn->calls().last(),
                 (QStringList{"--device", "abc123", "--destination", sent, "--send-sms", "Ahoj"}));
    });
}

void TestSendCompletion::phoneWithoutContactsOffersTheBook_data()
{
    QTest::addColumn<bool>("phoneCards"); // abc123's copy there, xyz789 chosen
    QTest::newRow("other phone chosen") << true;
    QTest::newRow("no copied contacts at all") << false;
}

void TestSendCompletion::phoneWithoutContactsOffersTheBook()
{
    QFETCH(bool, phoneCards);
    if (phoneCards)
        writePhoneCards();
    inSendDialog([&](QWidget*) {
        if (phoneCards) {
            type(field, "stef");
            QTRY_VERIFY(!this->offered().isEmpty());
            press(field, Qt::Key_Escape);
            auto* phones = field->window()->findChild<QComboBox*>("sendDeviceCombo");
            phones->setFocus();
            QTest::keyClick(phones, Qt::Key_Down);
            QCOMPARE(phones->currentData().toString(), QStringLiteral("xyz789"));
            field->setFocus();
        }
        field->clear();
        type(field, "stef");
        QCOMPARE(this->offered(), QStringList());
        field->clear();
        type(field, "a");
        QTRY_COMPARE(this->offered(), (QStringList{QString::fromUtf8("Peter Novák — 0903 123 456"),
                                                   QString::fromUtf8("Eva Malá — 0911 222 333")}));
        press(field, Qt::Key_Down);
        press(field, Qt::Key_Down);
        press(field, Qt::Key_Return);
        QCOMPARE(field->text(), QStringLiteral("0911 222 333"));
        QCOMPARE(nameLabel->text(), QString::fromUtf8("Eva Malá"));
    });
}

void TestSendCompletion::editedNumberLosesTheName()
{
    inSendDialog([&](QWidget*) {
        field->clear();
        type(field, "eva");
        QTRY_VERIFY(!this->offered().isEmpty());
        press(field, Qt::Key_Down);
        press(field, Qt::Key_Return);
        QCOMPARE(nameLabel->text(), QString::fromUtf8("Eva Malá"));
        // A number being typed offers nothing, and a number that is no
        // longer the contact's has no name.
        type(field, "4");
        QCOMPARE(this->offered(), QStringList());
        QCOMPARE(field->text(), QStringLiteral("0911 222 3334"));
        QCOMPARE(nameLabel->text(), QString());
        // Peter's number typed in full is his, however it is written.
        field->clear();
        type(field, "+421 903 123 456");
        QCOMPARE(this->offered(), QStringList());
        QCOMPARE(nameLabel->text(), QString::fromUtf8("Peter Novák"));
    });
}

void TestSendCompletion::escapeClosesTheListOnly()
{
    inSendDialog([&](QWidget* dialog) {
        field->clear();
        type(field, "pet");
        QTRY_VERIFY(!this->offered().isEmpty());
        press(field, Qt::Key_Escape);
        QVERIFY(!completer->popup()->isVisible());
        QVERIFY(dialog->isVisible());
        QCOMPARE(field->text(), QStringLiteral("pet"));
        QCOMPARE(standIn->calls().size(), 1);
    });
}

void TestSendCompletion::completionIsHeard()
{
    // The focus stays in the field: what changes elsewhere is said by a
    // notice that comes into sight (screen readers read it then).
    inSendDialog([&](QWidget* dialog) {
        // In the window under the dialog: Orca reads a notification within a
        // dialog after the dialog's title.
        auto* completion = mainWindow()->findChild<QLabel*>("sendNumberCompletionNotice");
        auto* added = mainWindow()->findChild<QLabel*>("sendRecipientAddedNotice");
        QVERIFY(!dialog->isAncestorOf(completion) && !dialog->isAncestorOf(added));
        QVERIFY(completion && added);
        QVERIFY(!completion->isVisible());
        QVERIFY(!added->isVisible());
        field->clear();
        type(field, "a");
        QTRY_COMPARE(this->offered().size(), 2);
        QVERIFY(completion->isVisible());
        QCOMPARE(completion->text(), QStringLiteral("Ponuka kontaktov: 2"));
        // Narrowed while open, it says nothing more.
        type(field, "l");
        QCOMPARE(this->offered().size(), 1);
        QCOMPARE(completion->text(), QStringLiteral("Ponuka kontaktov: 2"));
        press(field, Qt::Key_Down);
        QCOMPARE(completion->text(), QString::fromUtf8("Eva Malá — 0911 222 333"));
        press(field, Qt::Key_Return);
        QCOMPARE(completion->text(), QString::fromUtf8("Vybraný kontakt: Eva Malá — 0911 222 333"));
        press(field, Qt::Key_Return);
        QVERIFY(added->isVisible());
        QCOMPARE(added->text(), QString::fromUtf8("Pridaný príjemca: Eva Malá"));
        // A number without a name is named by itself.
        type(field, "0905 111 222");
        press(field, Qt::Key_Return);
        QCOMPARE(added->text(), QString::fromUtf8("Pridaný príjemca: 0905 111 222"));
    });
}

void TestSendCompletion::manyContactsReadOnceWhileTheDialogWorks()
{
    // 30,000 contacts, 1,000 to a file: read off the window's thread, the
    // dialog takes a number meanwhile; opened again, it offers them at once;
    // a file added is read at the next opening.
    auto cards = [](int file) {
        QByteArray bytes;
        for (int i = file * 1000; i < (file + 1) * 1000; ++i)
            bytes += "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Kontakt " + QByteArray::number(i) +
                     "\r\nTEL;TYPE=cell:0905" + QByteArray::number(i).rightJustified(6, '0') +
                     "\r\nEND:VCARD\r\n";
        return bytes;
    };
    for (int file = 0; file < 30; ++file)
        copiedContacts->writeCards(QStringLiteral("abc123"), QStringLiteral("%1.vcf").arg(file),
                                   cards(file));
    fixture->start();
    auto* memo = control<Memo>("Memo1");
    memo->loadText("Ahoj");
    auto openDialog = [&](const std::function<void(QWidget*, PhoneRecipients*)>& check) {
        bool checked = false;
        whenModal([&](QWidget* dialog) {
            const auto close = qScopeGuard([dialog] { dialog->close(); });
            field = dialog->findChild<QLineEdit*>("sendNumberEdit");
            completer = dialog->findChild<QCompleter*>("sendNumberCompleter");
            auto* phone = dialog->findChild<PhoneRecipients*>("sendPhoneRecipients");
            QTRY_VERIFY(dialog->findChild<QPushButton*>("sendButton")->isEnabled());
            check(dialog, phone);
            checked = !QTest::currentTestFailed();
        });
        QApplication::setActiveWindow(mainWindow());
        memo->setFocus();
        QTest::keyClick(memo, Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(checked);
    };

    openDialog([&](QWidget* dialog, PhoneRecipients* phone) {
        QVERIFY(phone->isReading());
        type(field, "0903 555 666");
        press(field, Qt::Key_Return);
        auto* list = dialog->findChild<QAbstractItemView*>("sendRecipientList");
        QCOMPARE(list->model()->rowCount(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(!phone->isReading(), 120000);
        field->clear();
        type(field, "kontakt 29999");
        QTRY_COMPARE(offered(), QStringList{QString::fromUtf8("Kontakt 29999 — 0905029999")});
    });
    openDialog([&](QWidget*, PhoneRecipients* phone) {
        QSignalSpy changed(phone, &PhoneRecipients::offerChanged);
        type(field, "kontakt 12345");
        QCOMPARE(offered(), QStringList{QString::fromUtf8("Kontakt 12345 — 0905012345")});
        QTRY_VERIFY_WITH_TIMEOUT(!phone->isReading(), 120000);
        QCOMPARE(changed.count(), 0);
    });
    copiedContacts->writeCards(QStringLiteral("abc123"), QStringLiteral("30.vcf"), cards(30));
    openDialog([&](QWidget*, PhoneRecipients* phone) {
        QTRY_VERIFY_WITH_TIMEOUT(!phone->isReading(), 120000);
        type(field, "kontakt 30001");
        QTRY_COMPARE(offered(), QStringList{QString::fromUtf8("Kontakt 30001 — 0905030001")});
    });
}

ZELVIK_TEST(TestSendCompletion)
#include "tst_send_completion.moc"
