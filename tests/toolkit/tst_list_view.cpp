// The report list view and the edit field with its click event.

#include "program_fixture.h"

#include "toolkit/edit.h"
#include "toolkit/list_view.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QStandardItemModel>

// Clicks and types in a list view of three rows and checks the selection, signals and texts that
// follow. init builds the window, list and model afresh for each run, and cleanup drops the
// window, which takes the list and its model along. Tests change rows through the model and read
// them back through the list, so they also see what a model change does to the selection.
class TestListView : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void rowsAndColumns();
    void clicksSelectAndUnselect();
    void deletingSelectedRowSelectsNoOther();
    void deletingAllRowsRaisesNoSelectionChange();
    void dialogKeysPassOn_data();
    void dialogKeysPassOn();
    void captionEditedInPlace();
    void highlightOnlyWithFocus();
    void editClickAndCodePage();

private:
    QPoint rowCentre(int row) const;

    std::unique_ptr<QWidget> window;
    // Owned by window, and itself the owner of rows, so both pointers are valid only between init
    // and cleanup.
    ListView* list = nullptr;
    QStandardItemModel* rows = nullptr;
};

void TestListView::init()
{
    window = std::make_unique<QWidget>();
    window->resize(320, 200);
    list = new ListView(window.get());
    list->setGeometry(8, 8, 297, 150);
    // Rows as the page list has them: an editable caption and its length.
    rows = new QStandardItemModel(0, 2, list);
    rows->setHorizontalHeaderLabels({"WWW stranka", "Dlzka sms"});
    for (const char* address : {"www.a.sk", "www.b.sk", "www.c.sk"}) {
        auto* length = new QStandardItem("160");
        length->setEditable(false);
        rows->appendRow({new QStandardItem(QString::fromLatin1(address)), length});
    }
    list->setModel(rows);
    list->setColumnWidths({210, 80});
    window->show();
    // The clicks are aimed at row positions, so the window has to be on screen and laid out first.
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
}

void TestListView::cleanup()
{
    window.reset();
}

// The point is in viewport coordinates, so clicks must go to list->viewport() and not to the list,
// where the header would shift them.
QPoint TestListView::rowCentre(int row) const
{
    return list->visualRect(rows->index(row, 0)).center();
}

void TestListView::rowsAndColumns()
{
    QCOMPARE(list->rowCount(), 3);
    QCOMPARE(list->text(1, 0), QStringLiteral("www.b.sk"));
    QCOMPARE(list->text(1, 1), QStringLiteral("160"));
    // Row 3 is one past the last and -1 comes before the first; both read as an empty text.
    QCOMPARE(list->text(3, 0), QString());
    QCOMPARE(list->text(-1, 0), QString());
    QCOMPARE(list->model()->headerData(0, Qt::Horizontal), QStringLiteral("WWW stranka"));
    QCOMPARE(list->header()->sectionSize(0), 210);
    QCOMPARE(list->header()->sectionSize(1), 80);
    QVERIFY(!list->header()->sectionsClickable());
    QCOMPARE(list->selectedRow(), -1);
}

void TestListView::clicksSelectAndUnselect()
{
    QSignalSpy selections(list, &ListView::selectItem);
    QSignalSpy clicks(list, &ListView::listClicked);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rowCentre(1));
    QCOMPARE(list->selectedRow(), 1);
    QCOMPARE(clicks.size(), 1);
    QVERIFY(selections.size() >= 1);
    // A click on the length selects the same whole row.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(list->model()->index(2, 1)).center());
    QCOMPARE(list->selectedRow(), 2);
    // One selected row, with the click on column 1, means that row 2 is selected whole and row 1
    // has been let go.
    QCOMPARE(list->selectionModel()->selectedRows().size(), 1);
    // Beside the rows: nothing selected, still a click.
    selections.clear();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(20, 120));
    QCOMPARE(list->selectedRow(), -1);
    QCOMPARE(selections.size(), 1);
    // One click each for row 1, the length in row 2 and the empty space.
    QCOMPARE(clicks.size(), 3);
}

void TestListView::deletingSelectedRowSelectsNoOther()
{
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rowCentre(1));
    // Qt moves the current index to a neighbouring row when the current one is removed, and the
    // selection must not follow it.
    rows->removeRow(1);
    QCOMPARE(list->rowCount(), 2);
    QCOMPARE(list->text(1, 0), QStringLiteral("www.c.sk"));
    QCOMPARE(list->selectedRow(), -1);
}

void TestListView::deletingAllRowsRaisesNoSelectionChange()
{
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rowCentre(0));
    // Attached after the click, so that only the emptying is counted.
    QSignalSpy selections(list, &ListView::selectItem);
    // As the page list empties itself: one reset.
    rows->clear();
    QCOMPARE(list->rowCount(), 0);
    QCOMPARE(selections.size(), 0);
    QCOMPARE(list->selectedRow(), -1);
}

void TestListView::dialogKeysPassOn_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
    QTest::newRow("Esc") << int(Qt::Key_Escape);
}

void TestListView::dialogKeysPassOn()
{
    QFETCH(int, key);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rowCentre(0));
    // The event is built by hand because keyClick does not give back its accepted flag. Left
    // unaccepted, the key can go on to the window.
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(list, &event);
    QVERIFY(!event.isAccepted());
    QCOMPARE(list->selectedRow(), 0);
}

void TestListView::captionEditedInPlace()
{
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rowCentre(1));
    QTest::keyClick(list, Qt::Key_F2);
    auto* editor = list->findChild<QLineEdit*>();
    QVERIFY(editor);
    QTRY_VERIFY(editor->isVisible());
    editor->selectAll();
    typeText(editor, QStringLiteral("www.new→.sk"));
    QTest::keyClick(editor, Qt::Key_Return);
    // The arrow is stored as a question mark, and the rest of the text is kept.
    QTRY_COMPARE(list->text(1, 0), QStringLiteral("www.new?.sk"));
    QCOMPARE(list->text(1, 1), QStringLiteral("160"));
    // F2 on a row's length edits its caption; the length is not edited in
    // place.
    list->setCurrentIndex(list->model()->index(2, 1));
    QTest::keyClick(list, Qt::Key_F2);
    QTRY_VERIFY(list->findChild<QLineEdit*>() && list->findChild<QLineEdit*>()->isVisible());
    // Looked up again because the view may have deleted the first editor by now, so the old
    // pointer must not be used.
    editor = list->findChild<QLineEdit*>();
    QCOMPARE(editor->text(), QStringLiteral("www.c.sk"));
    editor->selectAll();
    QTest::keyClicks(editor, "x");
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_COMPARE(list->text(2, 0), QStringLiteral("x"));
    QCOMPARE(list->text(2, 1), QStringLiteral("160"));
}

// With the highlight equal to the base colour in the Inactive group, a selected row does not stand
// out there. In the Active group the two must differ.
void TestListView::highlightOnlyWithFocus()
{
    const QPalette colors = list->palette();
    QCOMPARE(colors.color(QPalette::Inactive, QPalette::Highlight),
             colors.color(QPalette::Inactive, QPalette::Base));
    QVERIFY(colors.color(QPalette::Active, QPalette::Highlight) !=
            colors.color(QPalette::Active, QPalette::Base));
}

void TestListView::editClickAndCodePage()
{
    auto* edit = new Edit(window.get());
    edit->setGeometry(8, 160, 200, 21);
    edit->show();
    QSignalSpy clicks(edit, &Edit::clicked);
    // The Czech letters are kept and only the arrow turns into a question mark. Typing sends no
    // clicked signal.
    typeText(edit, QStringLiteral("žluť→"));
    QCOMPARE(clicks.size(), 0);
    QCOMPARE(edit->text(), QStringLiteral("žluť?"));
    QTest::mouseClick(edit, Qt::LeftButton);
    QCOMPARE(clicks.size(), 1);
    // The count stays at 1, since only the left button makes a click.
    QTest::mouseClick(edit, Qt::RightButton);
    QCOMPARE(clicks.size(), 1);
    // Enter and Esc go on to the window.
    for (int key : {int(Qt::Key_Return), int(Qt::Key_Escape)}) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(edit, &event);
        QVERIFY(!event.isAccepted());
    }
}

ZELVIK_TEST(TestListView)
#include "tst_list_view.moc"
