// OK and Cancel buttons keep their roles when the focus passes by.

#include "program_fixture.h"

#include "toolkit/bit_button.h"

#include <QLineEdit>

// Runs one check twice, once in a plain window and once in a QDialog, where Qt itself moves the
// default role between buttons as the focus changes. The check builds the three widgets, sends the
// focus through them and reads the roles back.
class TestBitButton : public QObject {
    Q_OBJECT
private slots:
    void okStaysDefaultAfterFocus_data();
    void okStaysDefaultAfterFocus();
};

void TestBitButton::okStaysDefaultAfterFocus_data()
{
    QTest::addColumn<bool>("inDialog");
    QTest::newRow("window") << false;
    QTest::newRow("dialog") << true;
}

void TestBitButton::okStaysDefaultAfterFocus()
{
    QFETCH(bool, inDialog);
    std::unique_ptr<QWidget> window(inDialog ? new QDialog : new QWidget);
    auto* field = new QLineEdit(window.get());
    auto* ok = new BitButton(BitButton::Kind::Ok, "OK", window.get());
    auto* cancel = new BitButton(BitButton::Kind::Cancel, "Storno", window.get());
    ok->move(0, 30);
    cancel->move(100, 30);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QApplication::setActiveWindow(window.get());
    QVERIFY(ok->isDefault());
    // Cancel gets the focus after OK and the field comes last, so the checks below run after
    // another button has held the focus and lost it.
    for (QWidget* next :
         {static_cast<QWidget*>(ok), static_cast<QWidget*>(cancel), static_cast<QWidget*>(field)}) {
        next->setFocus();
        QTRY_VERIFY(next->hasFocus());
    }
    QVERIFY(ok->isDefault());
    QVERIFY(!cancel->isDefault());
}

ZELVIK_TEST(TestBitButton)
#include "tst_bit_button.moc"
