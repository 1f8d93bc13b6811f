// The counters' panel texts.

#include "program_fixture.h"

#include "editor/counters.h"

// Pins the exact panel texts built from a limit and a text length. The table covers the
// remaining-room text, while the typed and selected texts are compared with fixed patterns for the
// same rows.
class TestCounters : public QObject {
    Q_OBJECT
private slots:
    void panelTexts_data();
    void panelTexts();
};

void TestCounters::panelTexts_data()
{
    QTest::addColumn<int>("limit");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("remaining");
    QTest::newRow("no limit, empty") << 0 << 0 << "Ostava :   0";
    QTest::newRow("no limit, text") << 0 << 3 << "Ostava :  0";
    QTest::newRow("room left") << 160 << 150 << "Ostava :   10";
    QTest::newRow("full") << 160 << 160 << "Ostava :   0";
    // The spacing tells the cases apart: 160 and 150 leave 10 after three spaces, while 100 and
    // 150 would give -50, shown as 0 after two.
    QTest::newRow("over") << 100 << 150 << "Ostava :  0";
    QTest::newRow("negative limit") << -5 << 0 << "Ostava :  0";
}

void TestCounters::panelTexts()
{
    QFETCH(int, limit);
    QFETCH(int, length);
    QFETCH(QString, remaining);
    QCOMPARE(counters::remainingText(limit, length), remaining);
    QCOMPARE(counters::typedText(length), QStringLiteral("Vlozene :  ") + QString::number(length));
    QCOMPARE(counters::selectedText(7), QStringLiteral("Vyznačené :7"));
}

ZELVIK_TEST(TestCounters)
#include "tst_counters.moc"
