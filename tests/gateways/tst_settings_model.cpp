// The settings model without any window: loads, the user's edits and saves,
// with the file's bytes and the states they leave.

#include "gateways_helpers.h"

#include "gateways/page_model.h"
#include "gateways/settings_model.h"
#include "toolkit/error.h"

#include <QSignalSpy>
#include <QTemporaryDir>

#include <functional>

namespace {

using ModelEdit = std::function<void(SettingsModel&)>;

// The two pages' file with one line replaced.
QByteArray twoPagesWith(const char* line, const char* replacement)
{
    return QByteArray(kTwoPages).replace(line, replacement);
}

} // namespace

Q_DECLARE_METATYPE(ModelEdit)

class TestSettingsModel : public QObject {
    Q_OBJECT
private slots:
    void loadEditSave_data();
    void loadEditSave();
    void loadReportsEveryValueItGot();
    void storno();

private:
    QString writeSettings(const QByteArray& bytes);

    QTemporaryDir folder_;
};

QString TestSettingsModel::writeSettings(const QByteArray& bytes)
{
    const QString path = folder_.filePath(QStringLiteral("zelvik.ini"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        qFatal("cannot write the settings fixture");
    return path;
}

void TestSettingsModel::loadEditSave_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("loadFails");
    QTest::addColumn<ModelEdit>("edit");
    QTest::addColumn<int>("pagesAtClose");
    QTest::addColumn<bool>("writePages");
    QTest::addColumn<QList<int>>("changed");
    QTest::addColumn<QByteArray>("saved");

    const auto shown = [](SettingsModel& model) { model.showSavedPageAddress(); };
    const int write = int(SettingStates::AtClose::Write);
    const int ask = int(SettingStates::AtClose::Ask);

    QTest::newRow("loaded, nothing changed")
        << kTwoPages << false << ModelEdit(shown) << write << true << QList<int>() << kTwoPages;
    // The field shows the stored address only from the first activation on.
    QTest::newRow("loaded, the address never shown")
        << kTwoPages << false << ModelEdit([](SettingsModel&) {}) << write << true << QList<int>()
        << twoPagesWith("cborun=www.a.sk", "cborun=");
    QTest::newRow("limit and pages edited")
        << kTwoPages << false << ModelEdit([&](SettingsModel& model) {
               shown(model);
               model.setLimit(70);
               model.pages()->append({{QStringLiteral("www.c.sk"), QStringLiteral("70")}});
               model.pages()->remove(0);
           })
        << write << true << QList<int>{int(Setting::Limit), int(Setting::PageList)}
        << twoPagesWith("maxchar=160", "maxchar=70")
               .replace("0=www.a.sk\r\n1=www.b.sk", "0=www.b.sk\r\n1=www.c.sk")
               .replace("0=160\r\n1=459", "0=459\r\n1=70");
    // A value set to what it was is still the user's change: a pick of the
    // address the field shows is written.
    QTest::newRow("a setting set to its own value")
        << kTwoPages << false << ModelEdit([&](SettingsModel& model) {
               shown(model);
               model.setPageAddress(QStringLiteral("www.a.sk"));
           })
        << write << true << QList<int>{int(Setting::PageAddress)} << kTwoPages;
    // The load stops at the limit: what it did not reach keeps its bytes
    // unless the user changed it, and the limit is repaired.
    QTest::newRow("load stopped at a bad limit")
        << twoPagesWith("maxchar=160", "maxchar=abc") << true
        << ModelEdit([](SettingsModel& model) {
               model.setBrowserCommand(QStringLiteral("chromium"));
           })
        << int(SettingStates::AtClose::Keep) << false << QList<int>{int(Setting::BrowserCommand)}
        << twoPagesWith("maxchar=160", "maxchar=0")
               .replace("runbrowser=firefox", "runbrowser=chromium");
    // The pages the load did not get are replaced only when the user agrees.
    const QByteArray badCount = twoPagesWith("countwww=2", "countwww=x");
    const ModelEdit addPage = [&](SettingsModel& model) {
        shown(model);
        model.pages()->append({{QStringLiteral("www.c.sk"), QStringLiteral("70")}});
    };
    QTest::newRow("unloaded pages changed, kept")
        << badCount << true << addPage << ask << false << QList<int>{int(Setting::PageList)}
        << badCount;
    QTest::newRow("unloaded pages changed, replaced")
        << badCount << true << addPage << ask << true << QList<int>{int(Setting::PageList)}
        << QByteArray(
               "[formsetup]\r\ntop=true\r\ncheck1=false\r\nmaxchar=160\r\nrunbrowser=firefox\r\n"
               "cborun=www.a.sk\r\ncountwww=1\r\n[www]\r\n0=www.c.sk\r\n1=www.b.sk\r\n"
               "[lengthsms]\r\n0=70\r\n1=459\r\n");
    // "OK" writes a switch the user turned at once, in its own section.
    QTest::newRow("SMS switch confirmed")
        << kTwoPages << false << ModelEdit([&](SettingsModel& model) {
               shown(model);
               model.setSmsCount(true);
               model.confirm();
           })
        << write << true << QList<int>{int(Setting::SmsCount)}
        << kTwoPages + "[sms]\r\ncount=true\r\n";
}

void TestSettingsModel::loadEditSave()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, loadFails);
    QFETCH(ModelEdit, edit);
    QFETCH(int, pagesAtClose);
    QFETCH(bool, writePages);
    QFETCH(QList<int>, changed);
    QFETCH(QByteArray, saved);

    SettingsModel model;
    model.setFile(writeSettings(file));
    bool failed = false;
    try {
        model.load();
    } catch (const Error&) {
        failed = true;
    }
    QCOMPARE(failed, loadFails);
    for (Setting setting : kAllSettings)
        QVERIFY(!model.states().isChanged(setting));

    edit(model);
    QList<int> changedNow;
    for (Setting setting : kAllSettings)
        if (model.states().isChanged(setting))
            changedNow << int(setting);
    QCOMPARE(changedNow, changed);
    QCOMPARE(int(model.pagesAtClose()), pagesAtClose);

    model.save(writePages);
    QFile written(model.path());
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), saved);
}

void TestSettingsModel::loadReportsEveryValueItGot()
{
    // The views set their controls from each value the load got, the same
    // or not; the switch comes only with the page list, the SMS line with it.
    SettingsModel model;
    model.setFile(writeSettings(kTwoPages));
    QSignalSpy changes(&model, &SettingsModel::changed);
    QSignalSpy lines(&model, &SettingsModel::smsLineSwitched);
    model.load();
    QList<Setting> reported;
    for (const QList<QVariant>& change : changes)
        reported << change.at(0).value<Setting>();
    QCOMPARE(reported,
             (QList<Setting>{Setting::StayOnTop, Setting::BrowserChoice, Setting::Limit,
                             Setting::BrowserCommand, Setting::SmsCount, Setting::SpellCheck}));
    QCOMPARE(lines.size(), 1);
    QCOMPARE(model.savedPageAddress(), QStringLiteral("www.a.sk"));
    QCOMPARE(model.pageAddress(), QString());

    changes.clear();
    lines.clear();
    model.setFile(writeSettings(twoPagesWith("countwww=2", "countwww=x")));
    QVERIFY_THROWS_EXCEPTION(Error, model.reload());
    QCOMPARE(lines.size(), 0);
    QCOMPARE(model.pages()->rowCount(), 0);
}

void TestSettingsModel::storno()
{
    // "Storno" empties the list and reads the file again; the user's changes
    // before it are forgotten with their marks.
    SettingsModel model;
    model.setFile(writeSettings(kTwoPages));
    model.load();
    model.setLimit(5);
    model.pages()->remove(1);
    model.reload();
    QCOMPARE(model.limit(), 160);
    QCOMPARE(model.pages()->addresses(), (QStringList{"www.a.sk", "www.b.sk"}));
    QCOMPARE(model.pages()->page(1)->length, QStringLiteral("459"));
    for (Setting setting : kAllSettings)
        QVERIFY(!model.states().isChanged(setting));
}

ZELVIK_TEST(TestSettingsModel)

#include "tst_settings_model.moc"
