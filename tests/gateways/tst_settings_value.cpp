// The settings value and its file, without any window: what a load gets and
// where it stops, and what a save writes.

#include "gateways_helpers.h"

#include "gateways/settings_file.h"

#include <QTemporaryDir>

namespace {

QList<Setting> loadedOf(const SettingStates& states)
{
    QList<Setting> loaded;
    for (Setting setting : kAllSettings)
        if (states.isLoaded(setting))
            loaded.append(setting);
    return loaded;
}

} // namespace

class TestSettingsValue : public QObject {
    Q_OBJECT
private slots:
    void load_data();
    void load();
    void saveWritesWhatTheStatesSay();
    void saveWithNothingToWriteTouchesNothing();

private:
    QTemporaryDir folder_;
};

void TestSettingsValue::load_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<int>("loadedCount");
    QTest::addColumn<bool>("throws");
    QTest::addColumn<int>("limit");
    QTest::addColumn<QString>("pageAddress");
    QTest::addColumn<QStringList>("pages");
    QTest::addColumn<bool>("smsCount");
    QTest::addColumn<bool>("spellCheck");

    const QList<Setting> all(kAllSettings.begin(), kAllSettings.end());
    QTest::newRow("whole") << kTwoPages + "[sms]\r\ncount=true\r\n[spelling]\r\ncheck=true\r\n"
                           << int(all.size()) << false << 160 << "www.a.sk"
                           << QStringList{"www.a.sk|160", "www.b.sk|459"} << true << true;
    // Without the switches' keys the switches are off and not loaded: the
    // close does not add them.
    QTest::newRow("without the switch")
        << kTwoPages << int(all.size()) - 2 << false << 160 << "www.a.sk"
        << QStringList{"www.a.sk|160", "www.b.sk|459"} << false << false;
    QTest::newRow("SMS switch only")
        << kTwoPages + "[sms]\r\ncount=false\r\n"
        << int(all.size()) - 1 << false << 160 << "www.a.sk"
        << QStringList{"www.a.sk|160", "www.b.sk|459"} << false << false;
    // No file: every key is missing, so every setting takes its default.
    QTest::newRow("no file") << QByteArray() << int(all.size()) - 2 << false << 0 << ""
                             << QStringList{} << false << false;
    // A limit that is no number stops the load there: what follows keeps the
    // value it had.
    QTest::newRow("bad limit") << QByteArray(kTwoPages).replace("maxchar=160", "maxchar=x") << 2
                               << true << -1 << "kept" << QStringList{"kept|1"} << false << false;
    QTest::newRow("bad count") << QByteArray(kTwoPages).replace("countwww=2", "countwww=two") << 5
                               << true << 160 << "www.a.sk" << QStringList{"kept|1"} << false
                               << false;
}

void TestSettingsValue::load()
{
    QFETCH(QByteArray, stored);
    QFETCH(int, loadedCount);
    QFETCH(bool, throws);
    QFETCH(int, limit);
    QFETCH(QString, pageAddress);
    QFETCH(QStringList, pages);
    QFETCH(bool, smsCount);
    QFETCH(bool, spellCheck);

    const QString path = folder_.filePath(QString::fromLatin1(QTest::currentDataTag()));
    if (!stored.isEmpty()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(stored);
    }
    Settings settings;
    settings.limit = -1;
    settings.pageAddress = QStringLiteral("kept");
    settings.pages = {{QStringLiteral("kept"), QStringLiteral("1")}};
    bool thrown = false;
    try {
        settingsfile::load(path, settings);
    } catch (const Error&) {
        thrown = true;
    }
    QCOMPARE(thrown, throws);
    const QList<Setting> loaded = loadedOf(settings.states);
    QCOMPARE(loaded.size(), loadedCount);
    for (qsizetype i = 0; i < loaded.size(); ++i)
        QCOMPARE(loaded[i], kAllSettings[i]);
    // The setting the load stopped at is marked, so that the close repairs it.
    if (throws)
        QVERIFY(settings.states.conversionFailed(kAllSettings[loadedCount]));
    QCOMPARE(settings.limit, limit);
    QCOMPARE(settings.pageAddress, pageAddress);
    QStringList rows;
    for (const Page& page : settings.pages)
        rows << page.address + u'|' + page.length;
    QCOMPARE(rows, pages);
    QCOMPARE(settings.smsCount, smsCount);
    QCOMPARE(settings.spellCheck, spellCheck);
}

void TestSettingsValue::saveWritesWhatTheStatesSay()
{
    const QString path = folder_.filePath(QStringLiteral("save.ini"));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(kTwoPages);
    }
    // Only the limit changed since a load that got nothing: every other key
    // keeps its stored bytes.
    Settings settings;
    settings.limit = 70;
    settings.stayOnTop = false;
    settings.states.setChanged(Setting::Limit);
    int hooks = 0;
    settingsfile::save(path, settings, false, [&hooks] { ++hooks; });
    QCOMPARE(hooks, 1);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray(kTwoPages).replace("maxchar=160", "maxchar=70"));
}

void TestSettingsValue::saveWithNothingToWriteTouchesNothing()
{
    // A file that could not be read is no error when nothing is to be
    // written, and the hook that makes the files' folder never runs.
    const QString path = folder_.filePath(QStringLiteral("absent/zelvik.ini"));
    int hooks = 0;
    settingsfile::save(path, Settings(), false, [&hooks] { ++hooks; });
    QCOMPARE(hooks, 0);
    QVERIFY(!QFileInfo::exists(path));
}

ZELVIK_TEST(TestSettingsValue)

#include "tst_settings_value.moc"
