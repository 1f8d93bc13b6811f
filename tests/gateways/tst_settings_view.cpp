// The settings view, the page list and the page dialog.

#include "gateways_helpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>

namespace {

// Three pages; the default browser not chosen, so every field is enabled.
const QByteArray kThreePages = "[formsetup]\r\n"
                               "check1=false\r\n"
                               "runbrowser=firefox\r\n"
                               "countwww=3\r\n"
                               "[www]\r\n"
                               "0=www.a.sk\r\n"
                               "1=www.b.sk\r\n"
                               "2=www.c.sk\r\n"
                               "[lengthsms]\r\n"
                               "0=160\r\n"
                               "1=459\r\n"
                               "2=abc\r\n";

// Gives the caption that layout() compares. The casts run from group box to button to line edit,
// and the button case serves the push, speed and check buttons alike. Anything else, such as a
// panel or the list, yields an empty string, so those rows of the table state "" as their text.
QString shownText(QWidget* widget)
{
    if (auto* box = qobject_cast<QGroupBox*>(widget))
        return box->title();
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        return button->text();
    if (auto* line = qobject_cast<QLineEdit*>(widget))
        return line->text();
    return {};
}

} // namespace

// Each test starts the program itself, directly or through startWith(), because the settings file
// has to be in place before that. After the start the tests find widgets by object name, work them
// with simulated clicks and keys, and read the state back. Qt Test runs init() and cleanup()
// around each data row too, so no row sees settings or pages left by another.
class TestSettingsView : public QObject {
    Q_OBJECT
private slots:
    void init() { fixture = std::make_unique<ProgramFixture>(); }
    // Reset here and not left to the next init(): that assignment would build the new fixture
    // while the old one still existed.
    void cleanup() { fixture.reset(); }

    void layout_data();
    void layout();
    void tabOrder();
    void okEnabledBy_data();
    void okEnabledBy();
    void browserChoice();
    void browseForBrowser();
    void pageDialogLayout();
    void addPage_data();
    void addPage();
    void editPage();
    void pageDialogCancelled_data();
    void pageDialogCancelled();
    void editRowWithBadLength();
    void deletePage_data();
    void deletePage();
    void clickBesideRowsUnselects();
    void editOrDeleteWithoutSelectedRow_data();
    void editOrDeleteWithoutSelectedRow();
    void okRefillsPicker();
    void dialogKeysOfTheView_data();
    void dialogKeysOfTheView();
    void coveredViewTakesNoDialogKeys();
    void rowsSurviveStayOnTopSwitch();

private:
    // Writes the settings, starts the program and opens the settings view with SpeedButton8. The
    // file must come before start(), which already fills the page list:
    // coveredViewTakesNoDialogKeys() finds three rows without opening the view.
    void startWith(const QByteArray& settings)
    {
        fixture->writeFile("zelvik.ini", settings);
        fixture->start();
        QTest::mouseClick(control<SpeedButton>("SpeedButton8"), Qt::LeftButton);
    }

    std::unique_ptr<ProgramFixture> fixture;
};

void TestSettingsView::layout_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("place");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("enabled");
    // The object name doubles as the tag of the data row, so a failure names its widget. Places
    // are relative to the parent widget, as geometry() reports them. The text goes through
    // fromUtf8 because the last two captions hold Slovak letters.
    auto row = [](const char* name, const char* parent, QRect place, const char* text,
                  bool enabled) {
        QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(parent) << place
                            << QString::fromUtf8(text) << enabled;
    };
    row("pnlsetup", "Form1", {0, 0, 417, 257}, "", true);
    row("GroupBox1", "pnlsetup", {8, 8, 401, 81}, "Spustit internetovy prehliadac ", true);
    row("CheckBox1", "GroupBox1", {16, 24, 361, 17},
        "Pouzivaj moj predvoleny internetovy prehliadac", true);
    // The command field and its browse button are disabled as long as CheckBox1 is checked, which
    // it is in a start without settings; browserChoice() switches them both ways.
    row("Editrunbrowser", "GroupBox1", {8, 48, 345, 21}, "", false);
    row("sbtfolder", "GroupBox1", {360, 48, 33, 25}, "", false);
    row("GroupBox2", "pnlsetup", {8, 88, 401, 129}, "WWW stranky z ktorych posielas SMS", true);
    row("ListView1", "GroupBox2", {8, 16, 297, 105}, "", true);
    row("SpeedButton9", "GroupBox2", {312, 16, 81, 25}, "Pridaj", true);
    row("sbtnEdit", "GroupBox2", {312, 48, 81, 25}, "Edituj", false);
    row("SbtnVymaz", "GroupBox2", {312, 80, 81, 25}, "Vymaz", false);
    row("BitBtn3", "pnlsetup", {216, 224, 89, 25}, "OK", false);
    row("BitBtn4", "pnlsetup", {320, 224, 89, 25}, "Storno", true);
    // The two check boxes are stacked in the corner left of "OK". The first ends at 220 + 17 =
    // 237, one pixel above the second at 238, which ends at 255 inside the 257 high panel. Both
    // end at x = 8 + 201 = 209, short of "OK" at 216.
    row("smsCountCheck", "pnlsetup", {8, 220, 201, 17}, "Počítať SMS (GSM / Unicode)", true);
    row("spellCheckBox", "pnlsetup", {8, 238, 201, 17}, "Kontrolovať pravopis", true);
}

void TestSettingsView::layout()
{
    QFETCH(QString, name);
    QFETCH(QString, parent);
    QFETCH(QRect, place);
    QFETCH(QString, text);
    QFETCH(bool, enabled);
    // No settings are written first, so the enabled column describes the program's defaults. Rows
    // of the table would change with startWith(kThreePages), where "OK" and the browser field are
    // enabled.
    fixture->start();
    auto* widget = control<QWidget>(name.toLatin1().constData());
    QVERIFY(widget);
    QCOMPARE(widget->parentWidget()->objectName(), parent);
    QCOMPARE(widget->geometry(), place);
    QCOMPARE(shownText(widget), text);
    QCOMPARE(widget->isEnabled(), enabled);
    // A speed button takes the focus neither by click nor by Tab, which is why tabOrder() meets
    // none of them.
    if (auto* button = qobject_cast<SpeedButton*>(widget))
        QCOMPARE(button->focusPolicy(), Qt::NoFocus);
    if (name == u"ListView1") {
        const QAbstractItemModel* pages = control<ListView>("ListView1")->model();
        QCOMPARE(pages->headerData(0, Qt::Horizontal), QStringLiteral("WWW stranka"));
        QCOMPARE(pages->headerData(1, Qt::Horizontal), QStringLiteral("Dlzka sms"));
        // The two columns take 210 + 80 = 290 pixels of the 297 pixel wide list.
        QCOMPARE(control<ListView>("ListView1")->header()->sectionSize(0), 210);
        QCOMPARE(control<ListView>("ListView1")->header()->sectionSize(1), 80);
    }
    if (name == u"BitBtn3")
        QVERIFY(control<BitButton>("BitBtn3")->isDefault());
    if (name == u"BitBtn4")
        QVERIFY(control<BitButton>("BitBtn4")->isCancel());
    // The caption is whole and takes no mnemonic.
    if (auto* box = qobject_cast<QCheckBox*>(widget))
        QVERIFY(box->width() >= box->sizeHint().width());
}

void TestSettingsView::tabOrder()
{
    // These settings matter to the order: check1=false enables "OK" and the browser command. With
    // them disabled, setFocus() on "OK" would have no effect and Tab would pass over the command
    // field.
    startWith(kThreePages);
    control<BitButton>("BitBtn3")->setFocus();
    // The casts give the braced list one element type; without them the differing widget pointers
    // would not form a list to loop over.
    for (QWidget* next : {static_cast<QWidget*>(control<QLineEdit>("Editrunbrowser")),
                          static_cast<QWidget*>(control<QCheckBox>("CheckBox1")),
                          static_cast<QWidget*>(control<BitButton>("BitBtn4")),
                          static_cast<QWidget*>(control<ListView>("ListView1")),
                          static_cast<QWidget*>(control<QCheckBox>("smsCountCheck")),
                          static_cast<QWidget*>(control<QCheckBox>("spellCheckBox"))}) {
        // The key goes to whichever widget has the focus now, so each step continues from the one
        // before, and the first wrong stop ends the test.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), next);
    }
}

void TestSettingsView::okEnabledBy_data()
{
    // The action is a keyword that okEnabledBy() matches in its chain of ifs. A word without a
    // branch there does nothing, which is how the empty action of the last row tests opening the
    // view alone. A new row therefore needs a branch of its own. The second column is the state of
    // "OK" afterwards.
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("click in the browser command") << "click command" << true;
    QTest::newRow("typing in the browser command") << "type command" << false;
    QTest::newRow("click in the list") << "click list" << true;
    QTest::newRow("selecting a row by key") << "key list" << false;
    QTest::newRow("the check box") << "check box" << true;
    QTest::newRow("the SMS switch") << "sms switch" << true;
    QTest::newRow("browsing for a browser") << "browse" << false;
    QTest::newRow("page dialog cancelled") << "add cancelled" << true;
    QTest::newRow("delete answered No") << "delete no" << true;
    QTest::newRow("opening the view") << "" << false;
}

void TestSettingsView::okEnabledBy()
{
    QFETCH(QString, action);
    QFETCH(bool, enabled);
    // OK starts enabled with check1 false; "Storno" disables it.
    startWith(kThreePages);
    QVERIFY(control<BitButton>("BitBtn3")->isEnabled());
    // Brings "OK" to a known disabled state, then the view is opened again. Opening leaves "OK"
    // disabled, so if it is enabled at the end, the action did it.
    QTest::mouseClick(control<BitButton>("BitBtn4"), Qt::LeftButton);
    QVERIFY(!control<BitButton>("BitBtn3")->isEnabled());
    QTest::mouseClick(control<SpeedButton>("SpeedButton8"), Qt::LeftButton);

    if (action == u"click command") {
        QTest::mouseClick(control<QLineEdit>("Editrunbrowser"), Qt::LeftButton);
    } else if (action == u"type command") {
        // The focus is set by code because a click in this field enables "OK" by itself, as the
        // row "click command" shows, and would hide that typing does not.
        control<QLineEdit>("Editrunbrowser")->setFocus();
        QTest::keyClicks(control<QLineEdit>("Editrunbrowser"), " -x");
        // Proves that the keys arrived behind the command from the settings. Otherwise a disabled
        // "OK" could simply mean that nothing was typed.
        QCOMPARE(control<QLineEdit>("Editrunbrowser")->text(), QStringLiteral("firefox -x"));
    } else if (action == u"click list") {
        clickRow(1);
    } else if (action == u"key list") {
        control<ListView>("ListView1")->setFocus();
        QTest::keyClick(control<ListView>("ListView1"), Qt::Key_Down);
        // Makes sure the key really selected a row and enabled "Edituj", so that the disabled "OK"
        // expected for this action is not just the result of a lost key.
        QVERIFY(control<ListView>("ListView1")->selectedRow() >= 0);
        QVERIFY(control<SpeedButton>("sbtnEdit")->isEnabled());
    } else if (action == u"check box") {
        QTest::mouseClick(control<QCheckBox>("CheckBox1"), Qt::LeftButton);
    } else if (action == u"sms switch") {
        QTest::mouseClick(control<QCheckBox>("smsCountCheck"), Qt::LeftButton);
    } else if (action == u"browse") {
        // The handler is set before the click because the click does not return while the dialog
        // is open. The same order holds wherever a test here opens a modal window.
        whenModal([](QWidget* modal) { qobject_cast<QDialog*>(modal)->reject(); });
        QTest::mouseClick(control<SpeedButton>("sbtfolder"), Qt::LeftButton);
    } else if (action == u"add cancelled") {
        whenModal([](QWidget* modal) { qobject_cast<QDialog*>(modal)->reject(); });
        QTest::mouseClick(control<SpeedButton>("SpeedButton9"), Qt::LeftButton);
    } else if (action == u"delete no") {
        // The row is selected by key and not by clickRow(): a key leaves "OK" disabled, so its
        // change to enabled can only come from the delete button and the answer No.
        control<ListView>("ListView1")->setFocus();
        QTest::keyClick(control<ListView>("ListView1"), Qt::Key_Down);
        answerBox("&No");
        QTest::mouseClick(control<SpeedButton>("SbtnVymaz"), Qt::LeftButton);
    }
    QCOMPARE(control<BitButton>("BitBtn3")->isEnabled(), enabled);
}

void TestSettingsView::browserChoice()
{
    fixture->start();
    QTest::mouseClick(control<SpeedButton>("SpeedButton8"), Qt::LeftButton);
    // Without settings the box starts checked, so the first click clears it and enables the field,
    // the browse button and "OK". The space key further down checks it again, covering mouse and
    // keyboard.
    QTest::mouseClick(control<QCheckBox>("CheckBox1"), Qt::LeftButton);
    QVERIFY(!control<QCheckBox>("CheckBox1")->isChecked());
    QVERIFY(control<QLineEdit>("Editrunbrowser")->isEnabled());
    QVERIFY(control<SpeedButton>("sbtfolder")->isEnabled());
    QVERIFY(control<BitButton>("BitBtn3")->isEnabled());
    QTest::keyClick(control<QCheckBox>("CheckBox1"), Qt::Key_Space);
    QVERIFY(control<QCheckBox>("CheckBox1")->isChecked());
    QVERIFY(!control<QLineEdit>("Editrunbrowser")->isEnabled());
    QVERIFY(!control<SpeedButton>("sbtfolder")->isEnabled());
}

void TestSettingsView::browseForBrowser()
{
    // A browser program's name has no dot and its folder may hold spaces.
    fixture->writeFile("my browser", "#!/bin/sh\n");
    startWith(kThreePages);
    QStringList filters;
    // The captures by reference are sound because the handler runs during the click below, while
    // filters is still alive. The filters are only collected here and compared after the dialog
    // has closed.
    whenModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        QVERIFY(dialog);
        filters = dialog->nameFilters();
        // "fileNameEdit" and "buttonBox" are object names inside Qt's own file dialog. They can be
        // found only while Qt draws the dialog itself; a native platform dialog has no such
        // children.
        auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
        QVERIFY(name);
        name->setText(fixture->path("my browser")); // pasted
        auto* buttons = dialog->findChild<QDialogButtonBox*>("buttonBox");
        QVERIFY(buttons);
        QTest::mouseClick(buttons->button(QDialogButtonBox::Open), Qt::LeftButton);
        if (dialog->isVisible())
            dialog->reject(); // never leave a test waiting
    });
    QTest::mouseClick(control<SpeedButton>("sbtfolder"), Qt::LeftButton);
    // Qt takes the pattern from the last pair of parentheses, so the second filter works with *
    // although its label says *.*. A name without a dot, like "my browser", matches * but not *.*.
    QCOMPARE(filters, (QStringList{"exename(*.exe) (*.exe)", "vsetko(*.*) (*)"}));
    QCOMPARE(control<QLineEdit>("Editrunbrowser")->text(), fixture->path("my browser"));

    // Cancelled: nothing changes.
    whenModal([](QWidget* modal) { QTest::keyClick(modal, Qt::Key_Escape); });
    // The second round starts with the path chosen in the first, so an unchanged field shows that
    // path and no longer "firefox" from the settings.
    QTest::mouseClick(control<SpeedButton>("sbtfolder"), Qt::LeftButton);
    QCOMPARE(control<QLineEdit>("Editrunbrowser")->text(), fixture->path("my browser"));
}

void TestSettingsView::pageDialogLayout()
{
    fixture->start();
    // The dialog object exists before it is first shown, so its layout can be checked without
    // opening it.
    QDialog* dialog = pageDialog();
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Zelvik"));
    QCOMPARE(dialog->size(), QSize(494, 150));
    // Equal minimum and maximum sizes mean that the user cannot resize the dialog.
    QCOMPARE(dialog->minimumSize(), dialog->maximumSize());
    QVERIFY(!dialog->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!dialog->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    // Places count from each widget's own parent, which is why both labels can stand at (8, 16).
    const QList<std::pair<QWidget*, QRect>> places = {

        {static_cast<QWidget*>(child<Panel>(dialog, "Panel1")), {8, 8, 481, 49}},
        {static_cast<QWidget*>(child<QLineEdit>(dialog, "editurl")), {56, 16, 409, 21}},
        {static_cast<QWidget*>(child<Panel>(dialog, "Panel2")), {8, 64, 481, 49}},
        {static_cast<QWidget*>(child<SpinEdit>(dialog, "spedlzkasms")), {224, 8, 65, 22}},
        {static_cast<QWidget*>(child<BitButton>(dialog, "bitbtnOK")), {304, 120, 89, 25}},
        {static_cast<QWidget*>(child<BitButton>(dialog, "bitbtnStorno")), {400, 120, 89, 25}},
        {static_cast<QWidget*>(child<QLabel>(dialog, "Label1")), {8, 16, 13, 13}},
        {static_cast<QWidget*>(child<QLabel>(dialog, "Label2")), {8, 16, 180, 13}}};
    for (const auto& [widget, place] : places) {
        QCOMPARE(widget->pos(), place.topLeft());
        // Labels are compared by position only; the sizes given for them in the list take no part
        // in the test.
        if (!qobject_cast<QLabel*>(widget))
            QCOMPARE(widget->size(), place.size());
    }
    QCOMPARE(child<QLabel>(dialog, "Label1")->text(), QStringLiteral("Url"));
    QCOMPARE(child<QLabel>(dialog, "Label2")->text(),
             QStringLiteral("Maximalny pocet znakov Sms spravy :"));
    QCOMPARE(child<BitButton>(dialog, "bitbtnOK")->text(), QStringLiteral("OK"));
    QCOMPARE(child<BitButton>(dialog, "bitbtnStorno")->text(), QStringLiteral("Storno"));
    QVERIFY(child<BitButton>(dialog, "bitbtnOK")->isDefault());
    QVERIFY(child<BitButton>(dialog, "bitbtnStorno")->isCancel());

    // Shown modally where laid out, OK with the focus; Tab goes to the
    // address, the length and "Storno".
    QTest::mouseClick(control<SpeedButton>("SpeedButton8"), Qt::LeftButton);
    // The handler fills these three and the comparisons follow after the click. A failed check
    // inside the handler would leave only the handler, not the test function.
    QList<QWidget*> order;
    QPoint place;
    bool modal = false;
    whenModal([&](QWidget* shown) {
        modal = shown == dialog && dialog->isModal();
        place = dialog->pos();
        // Notes the focus first and presses Tab second. The first entry is therefore the widget
        // focused on opening, and the fourth is reached by the third Tab; where the last Tab leads
        // is not recorded.
        for (int i = 0; i < 4; ++i) {
            order << dialog->focusWidget();
            QTest::keyClick(dialog->focusWidget(), Qt::Key_Tab);
        }
        dialog->reject();
    });
    QTest::mouseClick(control<SpeedButton>("SpeedButton9"), Qt::LeftButton);
    QVERIFY(modal);
    QCOMPARE(place, QPoint(202, 208));
    QCOMPARE(order.size(), 4);
    QCOMPARE(order[0], child<BitButton>(dialog, "bitbtnOK"));
    QCOMPARE(order[1], child<QLineEdit>(dialog, "editurl"));
    // A spin box may hand the focus to the line edit inside it, so either the box or one of its
    // descendants counts as the length field.
    QVERIFY(order[2] == child<SpinEdit>(dialog, "spedlzkasms") ||
            child<SpinEdit>(dialog, "spedlzkasms")->isAncestorOf(order[2]));
    QCOMPARE(order[3], child<BitButton>(dialog, "bitbtnStorno"));
}

void TestSettingsView::addPage_data()
{
    // The first two columns are typed into the dialog. The third is the list row expected from
    // them, written as pageRows() gives it: address, a bar, length.
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("length");
    QTest::addColumn<QString>("row");
    QTest::newRow("page") << "https://sms.example.sk/?a=1"
                          << "160"
                          << "https://sms.example.sk/?a=1|160";
    QTest::newRow("empty address, length 0") << ""
                                             << "0"
                                             << "|0";
    QTest::newRow("negative length") << "www.x.sk"
                                     << "-5"
                                     << "www.x.sk|-5";
    // The length passes through a number, so the sign and the leading zeros are lost: "+0070"
    // comes back as 70. In the same way an empty field becomes 0 in the next row, while "-5" above
    // keeps its minus.
    QTest::newRow("length with a sign") << "www.x.sk"
                                        << "+0070"
                                        << "www.x.sk|70";
    QTest::newRow("length left empty") << "www.x.sk"
                                       << ""
                                       << "www.x.sk|0";
    QTest::newRow("Slovak address") << "www.žaba.sk"
                                    << "459"
                                    << "www.žaba.sk|459";
    // The smiley is replaced by one question mark, whereas the ž of the row before comes through
    // unchanged.
    QTest::newRow("characters beyond the code page") << "www.☺.sk"
                                                     << "1"
                                                     << "www.?.sk|1";
}

void TestSettingsView::addPage()
{
    QFETCH(QString, address);
    QFETCH(QString, length);
    QFETCH(QString, row);
    startWith(kThreePages);
    // "Storno" and reopening leave "OK" disabled, as in okEnabledBy(), so the check at the end
    // shows that adding a page enables it.
    QTest::mouseClick(control<BitButton>("BitBtn4"), Qt::LeftButton);
    QTest::mouseClick(control<SpeedButton>("SpeedButton8"), Qt::LeftButton);
    // The dialog opens empty with the length 0, whatever it showed last.
    const SeenPageDialog first =
        fillPageDialog(control<SpeedButton>("SpeedButton9"), "www.first.sk", "77");
    QCOMPARE(first.address, QString());
    QCOMPARE(first.length, QStringLiteral("0"));
    QCOMPARE(first.focus, child<BitButton>(pageDialog(), "bitbtnOK"));

    const SeenPageDialog seen =
        fillPageDialog(control<SpeedButton>("SpeedButton9"), address, length);
    QCOMPARE(seen.address, QString());
    QCOMPARE(seen.length, QStringLiteral("0"));
    QVERIFY(!pageDialog()->isVisible());
    // mid(3) skips the three pages from the settings. The page of the first round is row 3 and the
    // page under test row 4, the row that the last added page must point to.
    QCOMPARE(pageRows().mid(3), (QStringList{"www.first.sk|77", row}));
    QCOMPARE(lastAddedPage(), control<ListView>("ListView1")->model()->index(4, 0));
    QVERIFY(control<BitButton>("BitBtn3")->isEnabled());
}

void TestSettingsView::editPage()
{
    startWith(kThreePages);
    clickRow(1);
    QCOMPARE(selectedPageIndex(), 1);
    QVERIFY(control<SpeedButton>("sbtnEdit")->isEnabled());
    QVERIFY(control<SpeedButton>("SbtnVymaz")->isEnabled());
    // A persistent index follows its row when the model changes. If it still equals
    // lastAddedPage() after the edit, editing did not count as adding a page.
    const QPersistentModelIndex lastAdded = lastAddedPage();
    const SeenPageDialog seen =
        fillPageDialog(control<SpeedButton>("sbtnEdit"), "www.bb.sk", "-12");
    QCOMPARE(seen.address, QStringLiteral("www.b.sk"));
    QCOMPARE(seen.length, QStringLiteral("459"));
    // Only row 1 changes. The length "abc" of the third row stays as text, since editing another
    // row does not convert it.
    QCOMPARE(pageRows(), (QStringList{"www.a.sk|160", "www.bb.sk|-12", "www.c.sk|abc"}));
    QCOMPARE(lastAddedPage(), lastAdded);
    // The editing state outlasts the dialog: it is still set after its OK, and the next "Pridaj"
    // clears it.
    QVERIFY(editingPage());

    // "Pridaj" afterwards adds again.
    ::addPage("www.d.sk", "1");
    QVERIFY(!editingPage());
    // Four rows show that the new page was appended and not written over the row edited before.
    QCOMPARE(pageRows().size(), 4);
}

void TestSettingsView::pageDialogCancelled_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Storno") << "Storno";
    QTest::newRow("Esc") << "Esc";
    QTest::newRow("close box") << "close";
}

void TestSettingsView::pageDialogCancelled()
{
    QFETCH(QString, how);
    startWith(kThreePages);
    QTest::mouseClick(control<BitButton>("BitBtn4"), Qt::LeftButton);
    QTest::mouseClick(control<SpeedButton>("SpeedButton8"), Qt::LeftButton);
    clickRow(0);
    // Clicking a row has just enabled "OK". It is disabled by hand so that the last check can tell
    // whether the cancelled dialog enables it again.
    control<BitButton>("BitBtn3")->setEnabled(false);
    whenModal([how](QWidget* modal) {
        auto* dialog = pageDialogOf(modal);
        // Both fields are changed before leaving, so a way out that still stored them would turn
        // the first row into "changed|5".
        retype(child<QLineEdit>(dialog, "editurl"), "changed");
        retype(child<SpinEdit>(dialog, "spedlzkasms"), "5");
        if (how == u"Storno")
            QTest::mouseClick(child<BitButton>(dialog, "bitbtnStorno"), Qt::LeftButton);
        else if (how == u"Esc")
            QTest::keyClick(child<QLineEdit>(dialog, "editurl"), Qt::Key_Escape);
        else
            dialog->close();
    });
    QTest::mouseClick(control<SpeedButton>("sbtnEdit"), Qt::LeftButton);
    QVERIFY(!pageDialog()->isVisible());
    QCOMPARE(pageRows(), (QStringList{"www.a.sk|160", "www.b.sk|459", "www.c.sk|abc"}));
    QVERIFY(control<BitButton>("BitBtn3")->isEnabled());
}

namespace {

// What the page dialog showed after the error box its activation raised.
struct AfterError {
    // Also serves as a marker: as long as it is empty, the error box has not been met yet.
    QString error;
    QString address;
    QString length;
};

// Answers the error box with OK, then the page dialog with Enter.
void answerErrorThenDialog(std::shared_ptr<AfterError> seen)
{
    // Each handler deals with one sighting of a modal window and sets up the next. The usual
    // course is: the dialog alone, so wait again; the error box, so note its text and press OK;
    // the dialog once more, so read its fields and press Enter. The shared pointer keeps the
    // record alive from one handler to the next.
    whenModal([seen](QWidget* modal) {
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            seen->error = box->text();
            // Set up before the OK click, so that a handler is already waiting when the box closes
            // and the dialog is in front again.
            answerErrorThenDialog(seen);
            box->button(QMessageBox::Ok)->click();
            return;
        }
        if (seen->error.isEmpty()) { // the dialog is up, its error box not yet
            answerErrorThenDialog(seen);
            return;
        }
        QCOMPARE(modal, pageDialog());
        // Both fields are read before Enter, because Enter accepts the dialog and closes it.
        seen->address = child<QLineEdit>(pageDialog(), "editurl")->text();
        seen->length = child<SpinEdit>(pageDialog(), "spedlzkasms")->textValue();
        QTest::keyClick(child<QLineEdit>(pageDialog(), "editurl"), Qt::Key_Return);
    });
}

} // namespace

void TestSettingsView::editRowWithBadLength()
{
    // The error shows over the open dialog, which keeps the address and the
    // length of its last use; its OK repairs the row.
    startWith(kThreePages);
    ::addPage("www.d.sk", "77");
    clickRow(2);
    auto seen = std::make_shared<AfterError>();
    answerErrorThenDialog(seen);
    QTest::mouseClick(control<SpeedButton>("sbtnEdit"), Qt::LeftButton);
    QCOMPARE(seen->error, QStringLiteral("'abc' is not a valid integer value."));
    QCOMPARE(seen->address, QStringLiteral("www.c.sk"));
    QCOMPARE(seen->length, QStringLiteral("77"));
    QVERIFY(!pageDialog()->isVisible());
    QCOMPARE(pageRows().at(2), QStringLiteral("www.c.sk|77"));
}

void TestSettingsView::deletePage_data()
{
    // The answer is the caption of a button, with the & that marks its mnemonic, or the word "Esc"
    // for the key. deletePage() tells the two kinds apart by that word.
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QStringList>("rows");
    const QStringList all = {"www.a.sk|160", "www.b.sk|459", "www.c.sk|abc"};
    QTest::newRow("Yes") << "&Yes" << QStringList{"www.a.sk|160", "www.c.sk|abc"};
    QTest::newRow("No") << "&No" << all;
    QTest::newRow("Esc") << "Esc" << all;
}

void TestSettingsView::deletePage()
{
    QFETCH(QString, answer);
    QFETCH(QStringList, rows);
    startWith(kThreePages);
    clickRow(1);
    // clickRow() enabled "OK"; disabling it by hand lets the last check show that the delete
    // button enables it whatever the answer.
    control<BitButton>("BitBtn3")->setEnabled(false);
    // Stays null for Esc, which goes through answerWithKey() and yields no record, so the caption,
    // text and buttons of the box are checked only for Yes and No.
    std::shared_ptr<SeenBox> seen;
    if (answer == u"Esc")
        answerWithKey(Qt::Key_Escape);
    else
        seen = answerBox(answer);
    QTest::mouseClick(control<SpeedButton>("SbtnVymaz"), Qt::LeftButton);
    if (seen) {
        QCOMPARE(seen->caption, QStringLiteral("Confirm"));
        QCOMPARE(seen->text, QStringLiteral("Vymazat polozku ? "));
        QCOMPARE(seen->buttons, (QStringList{"&Yes", "&No"}));
    }
    QCOMPARE(pageRows(), rows);
    // A row kept stays selected, yet the buttons are disabled.
    QCOMPARE(control<ListView>("ListView1")->selectedRow(), answer == u"&Yes" ? -1 : 1);
    QVERIFY(!control<SpeedButton>("sbtnEdit")->isEnabled());
    QVERIFY(!control<SpeedButton>("SbtnVymaz")->isEnabled());
    QVERIFY(control<BitButton>("BitBtn3")->isEnabled());
}

void TestSettingsView::clickBesideRowsUnselects()
{
    startWith(kThreePages);
    clickRow(2);
    QCOMPARE(selectedPageIndex(), 2);
    // The point has to lie below the last of the three rows. With more pages in the settings or
    // taller rows it could hit a row and select it.
    QTest::mouseClick(control<ListView>("ListView1")->viewport(), Qt::LeftButton, {},
                      QPoint(40, 75));
    QCOMPARE(control<ListView>("ListView1")->selectedRow(), -1);
    QVERIFY(!control<SpeedButton>("sbtnEdit")->isEnabled());
    QVERIFY(!control<SpeedButton>("SbtnVymaz")->isEnabled());
    // The program remembers the position of the last selected page apart from the selection in the
    // list. Here the list has none, yet the position is still 2; editOrDeleteWithoutSelectedRow()
    // builds on this.
    QCOMPARE(selectedPageIndex(), 2);
}

void TestSettingsView::editOrDeleteWithoutSelectedRow_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("rowsAfterStorno");
    QTest::newRow("Edituj, the position still has a row") << "sbtnEdit" << 3;
    // The remembered position is 2, but only one row is left after "Storno", so the position
    // points past the end of the list.
    QTest::newRow("Edituj, no row at the position") << "sbtnEdit" << 1;
    QTest::newRow("Vymaz") << "SbtnVymaz" << 3;
}

void TestSettingsView::editOrDeleteWithoutSelectedRow()
{
    // After "Storno" no row is selected, yet the buttons keep their state.
    QFETCH(QString, button);
    QFETCH(int, rowsAfterStorno);
    startWith(kThreePages);
    clickRow(2);
    // The file is rewritten while the program runs, and "Storno" reads it again. With countwww=1
    // only the first page is loaded, although the entries of the other two are still in the file.
    if (rowsAfterStorno != 3)
        fixture->writeFile("zelvik.ini",
                           QByteArray(kThreePages).replace("countwww=3", "countwww=1"));
    QTest::mouseClick(control<BitButton>("BitBtn4"), Qt::LeftButton);
    QTest::mouseClick(control<SpeedButton>("SpeedButton8"), Qt::LeftButton);
    QCOMPARE(control<ListView>("ListView1")->rowCount(), rowsAfterStorno);
    QCOMPARE(control<ListView>("ListView1")->selectedRow(), -1);
    QVERIFY(control<SpeedButton>("sbtnEdit")->isEnabled());
    QVERIFY(control<SpeedButton>("SbtnVymaz")->isEnabled());
    const QStringList rows = pageRows();

    // Watches for modal windows during the click. Its list must stay empty: with no selected row
    // neither the page dialog nor the delete question may open. All the click does is disable both
    // buttons.
    ModalGuard guard;
    QTest::mouseClick(control<SpeedButton>(button.toLatin1().constData()), Qt::LeftButton);
    QCOMPARE(guard.seen(), QStringList());
    QCOMPARE(pageRows(), rows);
    QVERIFY(!control<SpeedButton>("sbtnEdit")->isEnabled());
    QVERIFY(!control<SpeedButton>("SbtnVymaz")->isEnabled());
}

void TestSettingsView::okRefillsPicker()
{
    startWith(kThreePages);
    ::addPage("", "0");
    ::addPage("www.a.sk", "1");
    QTest::mouseClick(control<BitButton>("BitBtn3"), Qt::LeftButton);
    QCOMPARE(pickerEntries(), (QStringList{"www.a.sk", "www.b.sk", "www.c.sk", "", "www.a.sk"}));
    QCOMPARE(control<ComboEdit>("cborun")->text(), QString());
    QCOMPARE(seenView(), control<Panel>("Panel5"));
    QCOMPARE(mainWindow()->windowTitle(), QStringLiteral("ZELvik "));
    QVERIFY(control<BitButton>("BitBtn3")->isEnabled());
}

void TestSettingsView::dialogKeysOfTheView_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("key");
    // Names the button that the key must press: "BitBtn4" for Esc and "BitBtn3" for Enter,
    // whichever field has the focus.
    QTest::addColumn<QString>("pressed");
    QTest::newRow("Esc in the browser command")
        << "Editrunbrowser" << int(Qt::Key_Escape) << "BitBtn4";
    QTest::newRow("Enter in the browser command")
        << "Editrunbrowser" << int(Qt::Key_Return) << "BitBtn3";
    QTest::newRow("Esc in the list") << "ListView1" << int(Qt::Key_Escape) << "BitBtn4";
    QTest::newRow("Enter in the list") << "ListView1" << int(Qt::Key_Return) << "BitBtn3";
    QTest::newRow("Enter on the check box") << "CheckBox1" << int(Qt::Key_Return) << "BitBtn3";
}

void TestSettingsView::dialogKeysOfTheView()
{
    QFETCH(QString, field);
    QFETCH(int, key);
    QFETCH(QString, pressed);
    startWith(kThreePages);
    // The spies are created after the view is open, so they count only what the key causes. Both
    // are checked each time, since the wrong button reacting would be as much an error as the
    // right one staying silent.
    QSignalSpy ok(control<BitButton>("BitBtn3"), &QPushButton::clicked);
    QSignalSpy storno(control<BitButton>("BitBtn4"), &QPushButton::clicked);
    auto* widget = control<QWidget>(field.toLatin1().constData());
    // The focus passes by OK first: it stays the default button.
    control<BitButton>("BitBtn3")->setFocus();
    widget->setFocus();
    QVERIFY(control<BitButton>("BitBtn3")->isDefault());
    QTest::keyClick(widget, Qt::Key(key));
    QCOMPARE(ok.size(), pressed == u"BitBtn3" ? 1 : 0);
    QCOMPARE(storno.size(), pressed == u"BitBtn4" ? 1 : 0);
    QCOMPARE(seenView(), control<Panel>("Panel5"));
}

void TestSettingsView::coveredViewTakesNoDialogKeys()
{
    // Right after start the settings view lies flagged under the editor
    // view: Esc in the page field leaves it alone.
    fixture->writeFile("zelvik.ini", kThreePages);
    // Started without startWith(), whose click on SpeedButton8 would bring the settings view to
    // the front.
    fixture->start();
    QVERIFY(viewFlag(control<Panel>("pnlsetup")));
    QSignalSpy storno(control<BitButton>("BitBtn4"), &QPushButton::clicked);
    QSignalSpy ok(control<BitButton>("BitBtn3"), &QPushButton::clicked);
    control<ComboEdit>("cborun")->setFocus();
    QTest::keyClick(control<ComboEdit>("cborun"), Qt::Key_Escape);
    QTest::keyClick(control<ComboEdit>("cborun"), Qt::Key_Return);
    QCOMPARE(storno.size(), 0);
    QCOMPARE(ok.size(), 0);
    // A press of "OK" would have changed the title to "ZELvik ", as okRefillsPicker() shows, so
    // the unchanged title confirms what the spies report.
    QCOMPARE(mainWindow()->windowTitle(), QStringLiteral("Zelvik"));
    QCOMPARE(pageRows().size(), 3);
}

void TestSettingsView::rowsSurviveStayOnTopSwitch()
{
    startWith(kThreePages);
    // Leaves the settings view first, so the switch happens while the list is out of sight.
    // Reopened, the list must show each row once, with the odd length "abc" intact.
    QTest::mouseClick(control<BitButton>("BitBtn3"), Qt::LeftButton);
    QTest::mouseClick(control<SpeedButton>("sbtop"), Qt::LeftButton);
    QVERIFY(isStayOnTop());
    QTest::mouseClick(control<SpeedButton>("SpeedButton8"), Qt::LeftButton);
    QCOMPARE(pageRows(), (QStringList{"www.a.sk|160", "www.b.sk|459", "www.c.sk|abc"}));
    QVERIFY(control<ListView>("ListView1")->isVisible());
}

// The test class is declared in a source file, so the moc file has to be included after it;
// without that its meta-object would be missing when the program is linked.
ZELVIK_TEST(TestSettingsView)
#include "tst_settings_view.moc"
