// What a screen reader sees of the program, through Qt's accessibility
// interfaces as the AT-SPI bridge reads them: roles, names, focus, values,
// actions and announcements.

#include "app/link_label.h"
#include "phonebook/phone_choice_dialog.h"
#include "program_fixture.h"
#include "sending/recipient_list.h"
#include "sending/send_dialog.h"
#include "toolkit/accessible_grid.h"
#include "toolkit/choice_box.h"
#include "toolkit/memo.h"
#include "toolkit/shell.h"
#include "toolkit/spin_edit.h"
#include "toolkit/string_grid.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>

#include <climits>

// Qt passes accessibility events on only while the platform's accessibility
// is switched on, which a screen reader's bridge does; offscreen nothing does.
// The switch is Qt's private interface, as Qt's own accessibility tests use it.
#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

namespace {

// The accessibility events the program sends while it lives, as a screen
// reader's bridge gets them.
class HeardEvents {
public:
    struct Event {
        QAccessible::Event type;
        QPointer<QObject> object;
        int child;
        // The object was a widget in sight when it was sent.
        bool shown;
        // What a state change changed.
        QAccessible::State changed;
        // The name of what it is for, when it was sent.
        QString name;
    };

    HeardEvents()
    {
        platform()->setActive(true);
        heard_ = this;
        QAccessible::installUpdateHandler(&HeardEvents::hear);
    }
    ~HeardEvents()
    {
        QAccessible::installUpdateHandler(nullptr);
        heard_ = nullptr;
        platform()->setActive(false);
    }
    HeardEvents(const HeardEvents&) = delete;
    HeardEvents& operator=(const HeardEvents&) = delete;

    QList<Event> events;

    QList<Event> ofType(QAccessible::Event type) const
    {
        QList<Event> found;
        for (const Event& event : events)
            if (event.type == type)
                found.append(event);
        return found;
    }

private:
    static QPlatformAccessibility* platform()
    {
        return QGuiApplicationPrivate::platform_integration->accessibility();
    }
    static void hear(QAccessibleEvent* event)
    {
        auto* widget = qobject_cast<QWidget*>(event->object());
        QAccessible::State changed;
        if (event->type() == QAccessible::StateChanged)
            changed = static_cast<QAccessibleStateChangeEvent*>(event)->changedStates();
        QAccessibleInterface* iface = event->accessibleInterface();
        heard_->events.append({event->type(), event->object(), event->child(),
                               widget && widget->isVisible(), changed,
                               iface ? iface->text(QAccessible::Name) : QString()});
    }

    static inline HeardEvents* heard_ = nullptr;
};

// How a focus event names what it is for, in a failure's message.
QString describe(const HeardEvents::Event& event)
{
    if (!event.object)
        return QStringLiteral("(gone)");
    QString name = event.object->objectName();
    if (name.isEmpty())
        name = QString::fromLatin1(event.object->metaObject()->className());
    if (event.child >= 0)
        name += QStringLiteral("[%1]").arg(event.child);
    return event.shown ? name : name + QStringLiteral(" (hidden)");
}

QAccessibleInterface* accessible(QObject* object)
{
    return object ? QAccessible::queryAccessibleInterface(object) : nullptr;
}

// Where the tree below an interface holds items (cells, rows, entries) and
// no further controls.
bool holdsItems(const QAccessibleInterface* iface)
{
    switch (iface->role()) {
    case QAccessible::Table:
    case QAccessible::List:
    case QAccessible::Tree:
    case QAccessible::ComboBox:
    case QAccessible::SpinBox:
        return true;
    default:
        return false;
    }
}

// Every interface below root, root included, as a screen reader walks them.
void walk(QAccessibleInterface* root, const std::function<void(QAccessibleInterface*)>& visit)
{
    visit(root);
    for (int i = 0; i < root->childCount(); ++i)
        if (QAccessibleInterface* child = root->child(i))
            walk(child, visit);
}

// A user can act on it: it takes the focus, or a press or a toggle.
bool actsOn(QAccessibleInterface* iface)
{
    if (iface->state().focusable)
        return true;
    const QAccessibleActionInterface* actions = iface->actionInterface();
    if (!actions)
        return false;
    const QStringList names = actions->actionNames();
    return names.contains(QAccessibleActionInterface::pressAction()) ||
           names.contains(QAccessibleActionInterface::toggleAction());
}

QString nameOf(QAccessibleInterface* iface)
{
    return iface->object() ? iface->object()->objectName() : QStringLiteral("(item)");
}

// The controls below root that a user can act on and that have no name.
QStringList namelessControls(QObject* root)
{
    QStringList nameless;
    std::function<void(QAccessibleInterface*)> visit = [&](QAccessibleInterface* iface) {
        if (actsOn(iface) && iface->text(QAccessible::Name).trimmed().isEmpty())
            nameless << nameOf(iface);
        if (holdsItems(iface))
            return;
        for (int i = 0; i < iface->childCount(); ++i)
            if (QAccessibleInterface* child = iface->child(i))
                visit(child);
    };
    visit(accessible(root));
    return nameless;
}

QWidget* view(const char* name)
{
    if (qstrcmp(name, "editor") == 0)
        return programWindow()->editorView();
    if (qstrcmp(name, "address book") == 0)
        return programWindow()->addressBookView();
    if (qstrcmp(name, "settings") == 0)
        return programWindow()->settingsView();
    return control<QWidget>("Panel4");
}

} // namespace

class TestAccessibility : public QObject {
    Q_OBJECT
private slots:
    void init() { program.start(); }
    void cleanup() { program.stop(); }

    void windowAndViewsHaveTheirRoles();
    void everyControlHasAName_data();
    void everyControlHasAName();
    void onlyTheFocusedControlReportsFocus_data();
    void onlyTheFocusedControlReportsFocus();
    void gridCellsFollowTheGrid();
    void gridMarksAreSelectedRows();
    void spinFieldsReportTheirValues_data();
    void spinFieldsReportTheirValues();
    void actionsDoWhatClicksDo();
    void changingTextsAreNotifications();
    void closedChoiceSteppedIsHeard();
    void infoViewTakesTheFocus();
    void contextMenusListTheirItems_data();
    void contextMenusListTheirItems();
    void recipientTicksAreCheckBoxes();
    void phoneChoiceTellsThePhone();
    void switchKeySaysTheNewState();
    void ctrlTabLeavesTheGrid_data();
    void ctrlTabLeavesTheGrid();
    void buttonsReportTheirKeys_data();
    void buttonsReportTheirKeys();
    void typingPastTheLimitIsHeardOncePerRun();
    void fieldsReadWhole_data();
    void fieldsReadWhole();
    void dialogTabChainsFollowTheLayout_data();
    void dialogTabChainsFollowTheLayout();
    void infoLinksAreLinks_data();
    void infoLinksAreLinks();
    void viewSwitchFocusesOnlyTheHolder_data();
    void viewSwitchFocusesOnlyTheHolder();
    void menuKeyStartsOnTheFirstItem_data();
    void menuKeyStartsOnTheFirstItem();

private:
    void showView(const char* name);

    ProgramFixture program;
};

void TestAccessibility::showView(const char* name)
{
    const char* button = qstrcmp(name, "address book") == 0 ? "SpeedButton3"
                         : qstrcmp(name, "settings") == 0   ? "SpeedButton8"
                         : qstrcmp(name, "info") == 0       ? "sbtinfo"
                                                            : nullptr;
    if (button)
        QTest::mouseClick(control<QWidget>(button), Qt::LeftButton);
}

void TestAccessibility::windowAndViewsHaveTheirRoles()
{
    QAccessibleInterface* window = accessible(mainWindow());
    QCOMPARE(window->role(), QAccessible::Window);
    QCOMPARE(window->text(QAccessible::Name), mainWindow()->windowTitle());
    const QList<std::pair<const char*, QString>> views{{"editor", QStringLiteral("Editor SMS")},
                                                       {"address book", QStringLiteral("Adresár")},
                                                       {"settings", QStringLiteral("Nastavenia")},
                                                       {"info", QStringLiteral("Info")}};
    for (const auto& [name, title] : views) {
        QAccessibleInterface* iface = accessible(view(name));
        QCOMPARE(iface->role(), QAccessible::Grouping);
        QCOMPARE(iface->text(QAccessible::Name), title);
    }
    QAccessibleInterface* statusBar = accessible(control<QWidget>("StatusBar1"));
    QCOMPARE(statusBar->role(), QAccessible::StatusBar);
    QVERIFY2(statusBar->text(QAccessible::Name).startsWith(QStringLiteral("Vložene :")),
             qPrintable(statusBar->text(QAccessible::Name)));
    // Each counter readable on its own too.
    QCOMPARE(statusBar->childCount(), 3);
    QCOMPARE(statusBar->child(1)->text(QAccessible::Name), control<QLabel>("StatusPanel1")->text());
}

void TestAccessibility::everyControlHasAName_data()
{
    QTest::addColumn<QString>("window");
    QTest::newRow("main window and its views") << QStringLiteral("Form1");
    QTest::newRow("split dialog") << QStringLiteral("frmrozdel");
    QTest::newRow("page dialog") << QStringLiteral("frmaddurl");
    QTest::newRow("send dialog") << QStringLiteral("sendDialog");
}

void TestAccessibility::everyControlHasAName()
{
    QFETCH(QString, window);
    QObject* root = window == mainWindow()->objectName()
                        ? mainWindow()
                        : mainWindow()->findChild<QObject*>(window);
    SendDialog sendDialog;
    if (!root)
        root = &sendDialog;
    const QStringList nameless = namelessControls(root);
    QVERIFY2(nameless.isEmpty(), qPrintable("without a name: " + nameless.join(u' ')));
}

void TestAccessibility::onlyTheFocusedControlReportsFocus_data()
{
    QTest::addColumn<QString>("shown");
    QTest::newRow("editor") << QStringLiteral("editor");
    QTest::newRow("address book") << QStringLiteral("address book");
    QTest::newRow("settings") << QStringLiteral("settings");
    QTest::newRow("info") << QStringLiteral("info");
}

void TestAccessibility::onlyTheFocusedControlReportsFocus()
{
    QFETCH(QString, shown);
    showView(qPrintable(shown));
    QStringList focusedControls;
    QStringList focusedItems;
    walk(accessible(mainWindow()), [&](QAccessibleInterface* iface) {
        if (!iface->state().focused)
            return;
        // A text area's viewport passes its focus to the text area: the
        // viewport does not report it as well.
        auto* widget = qobject_cast<QWidget*>(iface->object());
        if (!widget)
            focusedItems << iface->text(QAccessible::Name);
        else if (widget != QApplication::focusWidget())
            focusedControls << nameOf(iface);
    });
    QVERIFY2(focusedControls.isEmpty(),
             qPrintable("focused without the focus: " + focusedControls.join(u' ')));
    // The address book's grid has the focus once its view is shown; its
    // current cell is then the one focused item.
    const QStringList expectedItems =
        shown == u"address book" ? QStringList{control<StringGrid>("StringGrid1")->cellText(0, 1)}
                                 : QStringList{};
    QCOMPARE(focusedItems, expectedItems);
}

namespace {

// Which cells of the table report the focus, by their names.
QStringList focusedCells(QAccessibleTableInterface* table)
{
    QStringList focused;
    for (int row = 0; row < table->rowCount(); ++row)
        for (int column = 0; column < table->columnCount(); ++column)
            if (QAccessibleInterface* cell = table->cellAt(row, column); cell->state().focused)
                focused << cell->text(QAccessible::Name);
    return focused;
}

} // namespace

void TestAccessibility::gridCellsFollowTheGrid()
{
    auto* grid = control<StringGrid>("StringGrid1");
    grid->setGridRowCount(3);
    const QStringList texts{QStringLiteral("Ján"), QStringLiteral("0905 111 222"),
                            QStringLiteral("Mária"), QStringLiteral("0911 333 444")};
    for (int i = 0; i < texts.size(); ++i)
        grid->setCellText(i % 2, i / 2 + 1, texts[i]);
    QAccessibleInterface* iface = accessible(grid);
    QCOMPARE(iface->role(), QAccessible::Table);
    QAccessibleTableInterface* table = iface->tableInterface();
    QVERIFY(table);
    QCOMPARE(table->rowCount(), 2);
    QCOMPARE(table->columnCount(), 2);
    QCOMPARE(table->columnDescription(1), QStringLiteral("Telefon "));

    // Hidden with its view: nothing of it shows, nothing has the focus.
    QAccessibleInterface* first = table->cellAt(0, 0);
    QVERIFY(first->state().invisible);
    QVERIFY(focusedCells(table).isEmpty());

    showView("address book");
    QTRY_VERIFY(grid->hasFocus());
    for (int i = 0; i < texts.size(); ++i) {
        QAccessibleInterface* cell = table->cellAt(i / 2, i % 2);
        QCOMPARE(cell->role(), QAccessible::Cell);
        QCOMPARE(cell->text(QAccessible::Name), texts[i]);
        QVERIFY(!cell->state().invisible);
        QCOMPARE(cell->tableCellInterface()->rowIndex(), i / 2);
        QCOMPARE(cell->tableCellInterface()->columnIndex(), i % 2);
        // The index Qt's own focus and selection events give for the cell.
        QCOMPARE(iface->child(GridAccessible::childIndex(grid, i / 2, i % 2)), cell);
        QCOMPARE(iface->indexOfChild(cell), GridAccessible::childIndex(grid, i / 2, i % 2));
    }
    QCOMPARE(table->cellAt(0, 1)->tableCellInterface()->columnHeaderCells().value(0)->text(
                 QAccessible::Name),
             QStringLiteral("Telefon "));
    QCOMPARE(focusedCells(table), QStringList{texts[0]});
    QCOMPARE(iface->focusChild(), table->cellAt(0, 0));
    // The current cell is focused, not selected: only marks are.
    QVERIFY(!table->cellAt(0, 0)->tableCellInterface()->isSelected());

    QTest::keyClick(grid, Qt::Key_Tab);
    QTest::keyClick(grid, Qt::Key_Down);
    QCOMPARE(focusedCells(table), QStringList{texts[3]});
    QVERIFY(!table->cellAt(1, 1)->state().selected);
    QVERIFY(!table->cellAt(0, 0)->tableCellInterface()->isSelected());

    // The focus elsewhere: the current cell is no longer focused.
    control<QWidget>("BitBtn2")->setFocus();
    QTRY_VERIFY(!grid->hasFocus());
    QVERIFY(focusedCells(table).isEmpty());

    // Fewer rows: cells beyond them are gone.
    const QAccessible::Id last = QAccessible::uniqueId(table->cellAt(1, 1));
    grid->setGridRowCount(2);
    QCOMPARE(table->rowCount(), 1);
    QAccessibleInterface* gone = QAccessible::accessibleInterface(last);
    QVERIFY(!gone || !gone->isValid());
    QVERIFY(!table->cellAt(1, 1));
}

void TestAccessibility::gridMarksAreSelectedRows()
{
    auto* grid = control<StringGrid>("StringGrid1");
    grid->setGridRowCount(4);
    showView("address book");
    QTRY_VERIFY(grid->hasFocus());
    QAccessibleTableInterface* table = accessible(grid)->tableInterface();
    QCOMPARE(table->selectedRowCount(), 0);

    // Moving the current cell selects nothing.
    QTest::keyClick(grid, Qt::Key_Down);
    QTest::keyClick(grid, Qt::Key_Right);
    QCOMPARE(table->selectedCellCount(), 0);
    QVERIFY(!table->cellAt(1, 1)->state().selected);

    // Ctrl+Space marks the current row, all of it; the events screen readers
    // hear of it are checked through the real stack (screen_reader.py).
    QTest::keyClick(grid, Qt::Key_Space, Qt::ControlModifier);
    QCOMPARE(table->selectedRows(), QList<int>{1});
    QVERIFY(table->isRowSelected(1));
    QVERIFY(table->cellAt(1, 1)->state().selected);
    QVERIFY(table->cellAt(1, 1)->state().focused);
    QCOMPARE(table->selectedCellCount(), 2);
    QVERIFY(!table->cellAt(0, 0)->state().selected);

    // Shift+click marks the rows from it; a plain click clears them all.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                      grid->visualRect(grid->model()->index(2, 0)).center());
    QCOMPARE(table->selectedRows(), (QList<int>{1, 2}));
    QVERIFY(table->cellAt(2, 0)->state().selected);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualRect(grid->model()->index(0, 0)).center());
    QCOMPARE(table->selectedRowCount(), 0);
    QVERIFY(!table->cellAt(0, 0)->state().selected);
}

void TestAccessibility::spinFieldsReportTheirValues_data()
{
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("reportedMinimum");
    QTest::addColumn<int>("reportedMaximum");
    QTest::newRow("bounded") << 0 << 10000 << QStringLiteral("20") << 0 << 10000;
    QTest::newRow("equal bounds bound nothing")
        << 0 << 0 << QStringLiteral("-7") << INT_MIN << INT_MAX;
    QTest::newRow("minimum above maximum, as given") << 1 << 0 << QStringLiteral("1") << 1 << 0;
}

void TestAccessibility::spinFieldsReportTheirValues()
{
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(QString, text);
    QFETCH(int, reportedMinimum);
    QFETCH(int, reportedMaximum);
    auto* field = control<SpinEdit>("SpinEdit1");
    field->setMinValue(minimum);
    field->setMaxValue(maximum);
    field->setTextValue(text);
    QAccessibleValueInterface* value = accessible(field)->valueInterface();
    QVERIFY(value);
    QCOMPARE(value->currentValue().toInt(), text.toInt());
    QCOMPARE(value->minimumValue().toInt(), reportedMinimum);
    QCOMPARE(value->maximumValue().toInt(), reportedMaximum);
    // Set by a screen reader, as the program would set it.
    value->setCurrentValue(reportedMinimum + 1);
    QCOMPARE(field->value(), field->clamped(reportedMinimum + 1));
}

void TestAccessibility::actionsDoWhatClicksDo()
{
    // The stay-on-top button, toggled and pressed.
    QAccessibleActionInterface* top = accessible(control<QWidget>("sbtop"))->actionInterface();
    const bool onTop = isStayOnTop();
    top->doAction(QAccessibleActionInterface::toggleAction());
    QCOMPARE(isStayOnTop(), !onTop);
    QCOMPARE(accessible(control<QWidget>("sbtop"))->state().checked, !onTop);
    top->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(isStayOnTop(), onTop);

    // A glyph-only button opens its view.
    accessible(control<QWidget>("SpeedButton8"))
        ->actionInterface()
        ->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(seenView(), programWindow()->settingsView());

    // The SMS switch toggled asks for "OK", as a click does.
    auto* okButton = control<QWidget>("BitBtn3");
    QVERIFY(!okButton->isEnabled());
    accessible(control<QCheckBox>("smsCountCheck"))
        ->actionInterface()
        ->doAction(QAccessibleActionInterface::toggleAction());
    QVERIFY(control<QCheckBox>("smsCountCheck")->isChecked());
    QVERIFY(okButton->isEnabled());
}

void TestAccessibility::changingTextsAreNotifications()
{
    // When they are announced is seen through the real stack (tests/smoke),
    // as Qt passes events on only to a live bridge.
    showView("settings");
    QTest::mouseClick(control<QCheckBox>("smsCountCheck"), Qt::LeftButton, {}, QPoint(5, 8));
    QTest::mouseClick(control<QWidget>("BitBtn3"), Qt::LeftButton);
    typeText(control<QWidget>("Memo1"), QStringLiteral("ahoj"));
    QAccessibleInterface* smsLine = accessible(control<QLabel>("smsInfoLabel"));
    QCOMPARE(smsLine->role(), QAccessible::Notification);
    QCOMPARE(smsLine->text(QAccessible::Name), control<QLabel>("smsInfoLabel")->text());
    // The send dialog's status is plain text; each new one is heard through
    // a notification, from the start one (screen readers keep the role they
    // first read), in the window under the dialog: Orca reads a notification
    // within a dialog after the dialog's title, every time.
    HeardEvents heard;
    SendDialog sendDialog(mainWindow());
    auto* status = sendDialog.findChild<QLabel*>(QStringLiteral("sendStatusLabel"));
    auto* notice = mainWindow()->findChild<QLabel*>(QStringLiteral("sendStatusNotice"));
    QVERIFY(notice);
    QVERIFY(!sendDialog.isAncestorOf(notice));
    QCOMPARE(accessible(status)->role(), QAccessible::StaticText);
    QCOMPARE(accessible(notice)->role(), QAccessible::Notification);
    // Opening lists the phones (here none, as KDE Connect is missing): each
    // status comes into sight once, to be read; nothing empty does.
    sendDialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&sendDialog));
    QTRY_VERIFY(sendDialog.findChild<QWidget*>(QStringLiteral("sendButton"))->isEnabled());
    QStringList shown;
    for (const HeardEvents::Event& event : heard.ofType(QAccessible::ObjectShow))
        if (event.object == notice)
            shown << event.name;
    QVERIFY(!status->text().isEmpty());
    QCOMPARE(shown, (QStringList{QStringLiteral("Hľadám spárované telefóny…"), status->text()}));
    QCOMPARE(accessible(notice)->role(), QAccessible::Notification);
}

void TestAccessibility::closedChoiceSteppedIsHeard()
{
    // Orca 43 hears a closed combo box's new choice from no event Qt sends.
    QWidget window;
    auto* phones = new ChoiceBox(&window);
    phones->setObjectName(QStringLiteral("phones"));
    phones->addItems({QStringLiteral("Pixel 7"), QString::fromUtf8("Druhý telefón")});
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    HeardEvents heard;
    QTest::keyClick(phones, Qt::Key_Down);
    QTest::keyClick(phones, Qt::Key_Down); // past the last: no change, nothing said
    QTest::keyClick(phones, Qt::Key_Up);
    auto* notice = window.findChild<QLabel*>(QStringLiteral("phonesChoiceNotice"));
    QVERIFY(notice);
    QCOMPARE(accessible(notice)->role(), QAccessible::Notification);
    QStringList said;
    for (const HeardEvents::Event& event : heard.ofType(QAccessible::ObjectShow))
        if (event.object == notice)
            said << event.name;
    QCOMPARE(said, (QStringList{QString::fromUtf8("Druhý telefón"), QStringLiteral("Pixel 7")}));
}

void TestAccessibility::infoViewTakesTheFocus()
{
    auto* memo = control<QWidget>("Memo1");
    QTRY_VERIFY(memo->hasFocus());
    QTest::keyClick(memo, Qt::Key_F1);
    auto* description = control<QPlainTextEdit>("Memo2");
    QCOMPARE(QApplication::focusWidget(), description);
    QAccessibleInterface* focused = accessible(description);
    QCOMPARE(focused->text(QAccessible::Name), QStringLiteral("O programe"));
    QVERIFY(focused->state().focused);
    // Read with the view's name: the nearest named group above it.
    QAccessibleInterface* group = focused->parent();
    while (group &&
           (group->role() != QAccessible::Grouping || group->text(QAccessible::Name).isEmpty()))
        group = group->parent();
    QVERIFY(group);
    QCOMPARE(group->text(QAccessible::Name), QStringLiteral("Info"));

    // Typed keys change nothing, and Esc and Enter press no button there.
    const QString text = programWindow()->editorView()->text();
    QTest::keyClicks(description, QStringLiteral("xy"));
    QTest::keyClick(description, Qt::Key_Escape);
    QTest::keyClick(description, Qt::Key_Return);
    QCOMPARE(programWindow()->editorView()->text(), text);
    QCOMPARE(description->toPlainText().contains(u"xy"), false);
    QCOMPARE(mainWindow()->windowTitle(), QStringLiteral("ZELvik - Info o programe a autorovi "));
    QCOMPARE(QApplication::focusWidget(), description);

    // Tab goes on to "Ok", which takes the view back to the message.
    QTest::keyClick(description, Qt::Key_Tab);
    auto* okButton = control<QPushButton>("btnOkinfo");
    QCOMPARE(QApplication::focusWidget(), okButton);
    QTest::keyClick(okButton, Qt::Key_Return);
    QTRY_COMPARE(QApplication::focusWidget(), memo);
}

void TestAccessibility::contextMenusListTheirItems_data()
{
    QTest::addColumn<QString>("owner");
    QTest::addColumn<QString>("item");
    QTest::newRow("text area") << QStringLiteral("Memo1") << QStringLiteral("Bez diakritiky");
    QTest::newRow("grid") << QStringLiteral("StringGrid1") << QStringLiteral("Poslať vybraným…");
    QTest::newRow("recipient list")
        << QStringLiteral("sendRecipientList") << QStringLiteral("Odstrániť z príjemcov");
}

void TestAccessibility::contextMenusListTheirItems()
{
    QFETCH(QString, owner);
    QFETCH(QString, item);
    SendDialog sendDialog;
    QWidget* widget = owner == u"sendRecipientList" ? sendDialog.findChild<QWidget*>(owner)
                                                    : control<QWidget>(qPrintable(owner));
    if (owner == u"StringGrid1")
        showView("address book");
    QAccessible::Role role = QAccessible::NoRole;
    QStringList items;
    QStringList expectedItems;
    // Read while it is open, then closed as Esc closes it.
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        QAccessibleInterface* iface = accessible(menu);
        role = iface->role();
        for (int i = 0; i < iface->childCount(); ++i)
            if (iface->child(i)->role() == QAccessible::MenuItem)
                items << iface->child(i)->text(QAccessible::Name);
        for (const QAction* action : menu->actions())
            if (!action->isSeparator())
                expectedItems << action->text().remove(u'&');
        menu->close();
    });
    QContextMenuEvent opening(QContextMenuEvent::Keyboard, QPoint(4, 4),
                              widget->mapToGlobal(QPoint(4, 4)));
    QCoreApplication::sendEvent(widget, &opening);
    QCOMPARE(role, QAccessible::PopupMenu);
    QVERIFY(items.contains(item));
    QCOMPARE(items, expectedItems);
}

void TestAccessibility::recipientTicksAreCheckBoxes()
{
    SendDialog sendDialog;
    auto* list = sendDialog.findChild<RecipientList*>(QStringLiteral("sendRecipientList"));
    list->add(QStringLiteral("Ján"), QStringLiteral("0905 111 222"), QStringLiteral("0905111222"));
    list->add(QString(), QStringLiteral("0911 333 444"), QStringLiteral("0911333444"));
    list->add(QStringLiteral("Eva"), QStringLiteral("0944 555 666"), QStringLiteral("0944555666"));
    sendDialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&sendDialog));
    QAccessibleInterface* iface = accessible(list);
    QCOMPARE(iface->role(), QAccessible::List);
    QCOMPARE(iface->childCount(), 3);
    // Before a round: plain items, nothing to tick.
    QCOMPARE(iface->child(0)->role(), QAccessible::ListItem);
    QVERIFY(!iface->child(0)->state().checkable);
    QCOMPARE(iface->child(1)->text(QAccessible::Name), QStringLiteral("0911 333 444, Čaká"));

    list->setState(0, SendRound::State::Failed, QStringLiteral("odmietnuté"),
                   QStringLiteral("Telefón správu odmietol."));
    list->setState(1, SendRound::State::TimedOut);
    list->setState(2, SendRound::State::HandedOver);
    list->offerRetry();
    QAccessibleInterface* failed = iface->child(0);
    QCOMPARE(failed->role(), QAccessible::CheckBox);
    QCOMPARE(failed->text(QAccessible::Name),
             QStringLiteral("Ján, 0905 111 222, Zlyhala: odmietnuté"));
    QCOMPARE(failed->text(QAccessible::Description), QStringLiteral("Telefón správu odmietol."));
    QVERIFY(failed->state().checkable);
    QVERIFY(failed->state().checked);
    QAccessibleInterface* timedOut = iface->child(1);
    QCOMPARE(timedOut->role(), QAccessible::CheckBox);
    QVERIFY(!timedOut->state().checked);
    QVERIFY2(timedOut->text(QAccessible::Description).contains(u"mohla odísť"),
             qPrintable(timedOut->text(QAccessible::Description)));
    // Handed over: never again, so nothing to tick.
    QCOMPARE(iface->child(2)->role(), QAccessible::ListItem);
    QVERIFY(!iface->child(2)->state().checkable);

    // Toggled by a screen reader's action and by Space, as a click ticks it.
    QSignalSpy changes(list, &RecipientList::recipientsChanged);
    timedOut->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    QVERIFY(timedOut->state().checked);
    QCOMPARE(list->rowsToSend(), (QList<int>{0, 1}));
    list->setFocus();
    list->setCurrentItem(list->topLevelItem(0));
    QTRY_VERIFY(list->hasFocus());
    QTest::keyClick(list, Qt::Key_Space);
    QVERIFY(!failed->state().checked);
    QCOMPARE(list->rowsToSend(), QList<int>{1});
    QCOMPARE(changes.size(), 2);

    // Only the list's current row reports the focus, and only while the list
    // has it.
    QCOMPARE(iface->focusChild(), failed);
    QVERIFY(failed->state().focused);
    QVERIFY(!timedOut->state().focused);
    sendDialog.findChild<QWidget*>(QStringLiteral("sendCancelButton"))->setFocus();
    QTRY_VERIFY(!list->hasFocus());
    QVERIFY(!failed->state().focused);
    QVERIFY(!iface->focusChild());
}

void TestAccessibility::phoneChoiceTellsThePhone()
{
    SendDialog sendDialog;
    auto* phones = sendDialog.findChild<QComboBox*>(QStringLiteral("sendDeviceCombo"));
    phones->addItem(QStringLiteral("Pixel 7"), QStringLiteral("a1"));
    phones->addItem(QStringLiteral("Moto g"), QStringLiteral("b2"));
    QAccessibleInterface* iface = accessible(phones);
    QCOMPARE(iface->role(), QAccessible::ComboBox);
    // Named by its label through the relation, as Qt does on Linux.
    const auto labels = iface->relations(QAccessible::Label);
    QCOMPARE(labels.size(), 1);
    QCOMPARE(labels.first().first->text(QAccessible::Name), QStringLiteral("Telefón:"));
    // The chosen phone is the text a screen reader reads as its value.
    for (const QString& phone : {QStringLiteral("Pixel 7"), QStringLiteral("Moto g")}) {
        phones->setCurrentText(phone);
        QCOMPARE(iface->text(QAccessible::Value), phone);
        QAccessibleTextInterface* text = iface->textInterface();
        QVERIFY(text);
        QCOMPARE(text->text(0, text->characterCount()), phone);
    }
    QVERIFY(iface->state().collapsed);
    QVERIFY(iface->actionInterface()->actionNames().contains(
        QAccessibleActionInterface::showMenuAction()));
}

void TestAccessibility::switchKeySaysTheNewState()
{
    auto* notice = control<QLabel>("stayOnTopActionNotice");
    const bool onTop = isStayOnTop();
    for (const bool turnedOn : {!onTop, onTop}) {
        QTest::keySequence(QApplication::focusWidget(), QKeySequence(Qt::CTRL | Qt::Key_T));
        QCOMPARE(isStayOnTop(), turnedOn);
        QCOMPARE(accessible(notice)->role(), QAccessible::Notification);
        QCOMPARE(accessible(notice)->text(QAccessible::Name),
                 turnedOn ? QStringLiteral("Vždy navrchu: zapnuté")
                          : QStringLiteral("Vždy navrchu: vypnuté"));
    }
    // A click is seen; it says nothing more.
    QTest::mouseClick(control<QWidget>("sbtop"), Qt::LeftButton);
    QCOMPARE(isStayOnTop(), !onTop);
    QCOMPARE(accessible(notice)->text(QAccessible::Name),
             onTop ? QStringLiteral("Vždy navrchu: zapnuté")
                   : QStringLiteral("Vždy navrchu: vypnuté"));
}

void TestAccessibility::ctrlTabLeavesTheGrid_data()
{
    QTest::addColumn<bool>("editing");
    QTest::addColumn<bool>("backwards");
    QTest::addColumn<QString>("reached");
    // "OK" waits for a change; the typed cell is one.
    QTest::newRow("Ctrl+Tab") << false << false << QStringLiteral("BitBtn2");
    QTest::newRow("Ctrl+Tab while editing") << true << false << QStringLiteral("BitBtn1");
    QTest::newRow("Ctrl+Shift+Tab") << false << true << QStringLiteral("BitBtn2");
    QTest::newRow("Ctrl+Shift+Tab while editing") << true << true << QStringLiteral("BitBtn2");
}

void TestAccessibility::ctrlTabLeavesTheGrid()
{
    QFETCH(bool, editing);
    QFETCH(bool, backwards);
    QFETCH(QString, reached);
    auto* grid = control<StringGrid>("StringGrid1");
    showView("address book");
    QTRY_VERIFY(grid->hasFocus());
    if (editing) {
        QTest::keyClicks(grid, QStringLiteral("Jan"));
        QVERIFY(grid->cellEditor());
    }
    QWidget* typedInto = editing ? static_cast<QWidget*>(grid->cellEditor()) : grid;
    QTest::keyClick(typedInto, Qt::Key_Tab,
                    backwards ? Qt::ControlModifier | Qt::ShiftModifier : Qt::ControlModifier);
    QCOMPARE(QApplication::focusWidget()->objectName(), reached);
    QVERIFY(!grid->cellEditor());
    QCOMPARE(grid->cellText(0, 1), editing ? QStringLiteral("Jan") : QString());
    // Plain Tab still moves between cells.
    grid->setFocus();
    const int column = grid->currentGridColumn();
    QTest::keyClick(grid, Qt::Key_Tab);
    QVERIFY(grid->hasFocus());
    QCOMPARE(grid->currentGridColumn(), 1 - column);
}

void TestAccessibility::buttonsReportTheirKeys_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("key");
    const struct {
        const char* window;
        const char* button;
        const char* key;
    } keys[] = {
        {"Form1", "sbnovy", "Ctrl+N"},
        {"Form1", "sbopen", "Ctrl+O"},
        {"Form1", "sbsaveas", "Ctrl+S"},
        {"Form1", "sbtop", "Ctrl+T"},
        {"Form1", "SpeedButton6", "Ctrl+Shift+N"},
        {"Form1", "sbcopy", "Ctrl+Shift+C"},
        {"Form1", "SpeedButton2", "Ctrl+Shift+Del"},
        {"Form1", "sbtnrozdel", "Ctrl+Shift+R"},
        {"Form1", "SBEND", "Ctrl+Q"},
        {"Form1", "SpeedButton8", "Ctrl+,"},
        {"Form1", "sbtinfo", "F1"},
        {"Form1", "SpeedButton3", "Ctrl+B"},
        {"Form1", "SpeedButton7", "Ctrl+G"},
        {"Form1", "sbtfolder", "Ctrl+O"},
        {"Form1", "SpeedButton9", "Ctrl+N"},
        {"Form1", "sbtnEdit", "Ctrl+E"},
        {"Form1", "SbtnVymaz", "Ctrl+Shift+Del"},
        {"Form1", "SpeedButton4", "Ctrl+N"},
        {"Form1", "sbtndeladres", "Ctrl+Shift+Del"},
        {"Form1", "BitBtn1", "Return"},
        {"Form1", "BitBtn2", "Esc"},
        {"Form1", "BitBtn3", "Return"},
        {"Form1", "BitBtn4", "Esc"},
        {"frmrozdel", "BitBtn2", "Return"},
        {"frmrozdel", "BitBtn1", "Esc"},
        {"frmaddurl", "bitbtnOK", "Return"},
        {"frmaddurl", "bitbtnStorno", "Esc"},
        // Never in sight, so no key clicks it.
        {"Form1", "sbsave", ""},
    };
    for (const auto& row : keys)
        QTest::addRow("%s %s", row.window, row.button)
            << QString::fromLatin1(row.window) << QString::fromLatin1(row.button)
            << QString::fromLatin1(row.key);
}

void TestAccessibility::buttonsReportTheirKeys()
{
    QFETCH(QString, window);
    QFETCH(QString, button);
    QFETCH(QString, key);
    // The dialogs' buttons share names with the window's own.
    QAbstractButton* widget = nullptr;
    for (auto* candidate : mainWindow()->findChildren<QAbstractButton*>(button))
        if (candidate->window()->objectName() == window)
            widget = candidate;
    QVERIFY(widget);
    QAccessibleActionInterface* actions = accessible(widget)->actionInterface();
    // The first action's bindings are what Orca reads: no mnemonic, then
    // the key; a toggle reports the same key.
    const QStringList expected = key.isEmpty() ? QStringList{} : QStringList{QString(), key};
    for (const QString& action : actions->actionNames())
        QCOMPARE(actions->keyBindingsForAction(action), expected);
}

void TestAccessibility::typingPastTheLimitIsHeardOncePerRun()
{
    control<SpinEdit>("SpinEdit1")->setValue(5);
    auto* memo = control<Memo>("Memo1");
    auto* notice = control<QLabel>("limitReachedNotice");
    QSignalSpy heard(memo, &Memo::limitReached);
    QTest::keyClicks(memo, QStringLiteral("ahojxyz"));
    QCOMPARE(memo->text(), QStringLiteral("ahojx"));
    QCOMPARE(heard.count(), 1);
    QVERIFY(notice->isVisible());
    QAccessibleInterface* iface = accessible(notice);
    QCOMPARE(iface->role(), QAccessible::Notification);
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Dosiahnutý maximálny počet znakov"));

    // Shift and Ctrl+Enter refused go on with the same run.
    QTest::keyClick(memo, Qt::Key_Shift);
    QTest::keyClick(memo, Qt::Key_B, Qt::ShiftModifier);
    QTest::keyClick(memo, Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(heard.count(), 1);
    // A key that moves ends the run; so does a key that goes in.
    QTest::keyClick(memo, Qt::Key_Left);
    QTest::keyClick(memo, Qt::Key_Y);
    QCOMPARE(heard.count(), 2);
    QTest::keyClick(memo, Qt::Key_Backspace);
    QTest::keyClicks(memo, QStringLiteral("yz"));
    QCOMPARE(memo->text(), QStringLiteral("ahoyx"));
    QCOMPARE(heard.count(), 3);
}

void TestAccessibility::fieldsReadWhole_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("boundary");
    QTest::addColumn<QString>("atEnd");
    // What a screen reader asks for at the caret after the last character.
    QTest::newRow("number, line") << "Edit1" << int(QAccessible::LineBoundary) << "0905 111 222";
    QTest::newRow("number, word") << "Edit1" << int(QAccessible::WordBoundary) << "222";
    QTest::newRow("number, sentence")
        << "Edit1" << int(QAccessible::SentenceBoundary) << "0905 111 222";
    QTest::newRow("number, character") << "Edit1" << int(QAccessible::CharBoundary) << "";
    QTest::newRow("limit, word") << "SpinEdit1" << int(QAccessible::WordBoundary) << "160";
    QTest::newRow("limit, line") << "SpinEdit1" << int(QAccessible::LineBoundary) << "160";
}

void TestAccessibility::fieldsReadWhole()
{
    QFETCH(QString, field);
    QFETCH(int, boundary);
    QFETCH(QString, atEnd);
    auto* widget = control<QWidget>(field.toLatin1());
    widget->setFocus();
    if (auto* edit = qobject_cast<QLineEdit*>(widget))
        typeText(edit, QStringLiteral("0905 111 222"));
    else
        control<SpinEdit>("SpinEdit1")->setValue(160);
    QAccessibleTextInterface* text = accessible(widget)->textInterface();
    QVERIFY(text);
    const int count = text->characterCount();
    QCOMPARE(text->text(0, count), field == u"Edit1" ? QStringLiteral("0905 111 222") : "160");
    int start = -1;
    int end = -1;
    QCOMPARE(text->textAtOffset(count, QAccessible::TextBoundaryType(boundary), &start, &end),
             atEnd);
    if (!atEnd.isEmpty()) {
        QCOMPARE(end, count);
        QCOMPARE(start, count - atEnd.size());
    }
}

void TestAccessibility::dialogTabChainsFollowTheLayout_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::newRow("send dialog") << "send";
    QTest::newRow("phone choice") << "phone choice";
}

void TestAccessibility::dialogTabChainsFollowTheLayout()
{
    QFETCH(QString, dialog);
    std::unique_ptr<QDialog> window;
    if (dialog == u"send")
        window = std::make_unique<SendDialog>(mainWindow());
    else
        window = std::make_unique<PhoneChoiceDialog>(
            QStringList{QStringLiteral("abc"), QStringLiteral("xyz")}, QList<KdeConnect::Device>{},
            mainWindow());
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QApplication::setActiveWindow(window.get());
    // Every control Tab can reach, by its place: top to bottom, then left to
    // right within a row.
    QList<QWidget*> placed;
    for (QWidget* widget : window->findChildren<QWidget*>())
        if ((widget->focusPolicy() & Qt::TabFocus) && widget->isVisibleTo(window.get()) &&
            widget->isEnabled() && !widget->focusProxy())
            placed.append(widget);
    // One row while their middles lie a few pixels apart at most.
    const auto place = [&](const QWidget* widget) {
        const QRect rect(widget->mapTo(window.get(), QPoint()), widget->size());
        return std::pair(rect.center().y() / 8, rect.left());
    };
    std::sort(placed.begin(), placed.end(),
              [&](const QWidget* a, const QWidget* b) { return place(a) < place(b); });
    QStringList expected;
    for (const QWidget* widget : placed)
        expected << widget->objectName();
    placed.first()->setFocus(Qt::TabFocusReason);
    QStringList reached;
    for (qsizetype i = 0; i < placed.size(); ++i) {
        reached << QApplication::focusWidget()->objectName();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    QCOMPARE(reached, expected);
    QCOMPARE(QApplication::focusWidget(), placed.first());
}

void TestAccessibility::infoLinksAreLinks_data()
{
    QTest::addColumn<QString>("link");
    QTest::newRow("www") << "LnkLabel1";
    QTest::newRow("first mailbox") << "LnkLabel3";
    QTest::newRow("second mailbox") << "LnkLabel2";
}

void TestAccessibility::infoLinksAreLinks()
{
    QFETCH(QString, link);
    QStringList opened;
    shell::setLauncherForTests([&](const shell::Launch& launch) {
        opened << launch.target;
        return true;
    });
    const auto restore = qScopeGuard([] { shell::setLauncherForTests({}); });
    showView("info");
    auto* label = control<LinkLabel>(link.toLatin1());
    QAccessibleInterface* iface = accessible(label);
    QCOMPARE(iface->role(), QAccessible::Link);
    QCOMPARE(iface->text(QAccessible::Name), label->text());
    const QString address = iface->text(QAccessible::Value);
    QCOMPARE(address, label->link());
    QVERIFY(!address.isEmpty());
    QVERIFY(iface->state().linked);
    QVERIFY(!iface->state().traversed);
    // Not in the Tab chain: Tab from the text still goes to "Ok".
    QVERIFY(!iface->state().focusable);
    iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // As a click opens it (a bare www address as a web page).
    QCOMPARE(opened.size(), 1);
    QVERIFY2(opened.first().endsWith(address), qPrintable(opened.first()));
    QVERIFY(iface->state().traversed);
}

void TestAccessibility::viewSwitchFocusesOnlyTheHolder_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("to");
    QTest::newRow("address book") << "editor"
                                  << "Ctrl+B"
                                  << "address book";
    QTest::newRow("address book, Storno") << "address book"
                                          << "Esc"
                                          << "editor";
    QTest::newRow("settings") << "editor"
                              << "Ctrl+,"
                              << "settings";
    QTest::newRow("settings, Storno") << "settings"
                                      << "Esc"
                                      << "editor";
    QTest::newRow("info") << "editor"
                          << "F1"
                          << "info";
    QTest::newRow("info, Ok") << "info"
                              << "Return"
                              << "editor";
}

void TestAccessibility::viewSwitchFocusesOnlyTheHolder()
{
    QFETCH(QString, from);
    QFETCH(QString, key);
    QFETCH(QString, to);
    // A visit of the address book starts on its first row.
    auto* grid = control<StringGrid>("StringGrid1");
    grid->setGridRowCount(3);
    grid->setCurrentGridRow(2);
    showView(qPrintable(from));
    if (from == u"info")
        control<QWidget>("btnOkinfo")->setFocus();
    QTRY_VERIFY(view(qPrintable(from))->isAncestorOf(QApplication::focusWidget()));

    HeardEvents heard;
    QTest::keySequence(QApplication::focusWidget(), QKeySequence(key));
    QWidget* holder = QApplication::focusWidget();
    QVERIFY(holder);
    QVERIFY2(view(qPrintable(to))->isAncestorOf(holder), qPrintable(holder->objectName()));
    // A screen reader hears the focus move once, to where it stays, and
    // never of a control out of sight.
    QStringList wrong;
    const QList<HeardEvents::Event> focus = heard.ofType(QAccessible::Focus);
    for (const HeardEvents::Event& event : focus)
        if (event.object != holder || !event.shown)
            wrong << describe(event);
    QVERIFY2(wrong.isEmpty(), qPrintable(QStringLiteral("focus events for ") + wrong.join(u' ')));
    QVERIFY(!focus.isEmpty());
}

void TestAccessibility::menuKeyStartsOnTheFirstItem_data()
{
    QTest::addColumn<bool>("byKey");
    QTest::newRow("menu key") << true;
    QTest::newRow("mouse") << false;
}

void TestAccessibility::menuKeyStartsOnTheFirstItem()
{
    QFETCH(bool, byKey);
    auto* memo = control<Memo>("Memo1");
    QTRY_VERIFY(memo->hasFocus());
    typeText(memo, QStringLiteral("ahoj"));
    HeardEvents heard;
    // The menu and its actions are gone once it closes: kept by their texts.
    QString firstItem;
    QString current;
    QStringList heardFocused;
    // Read once the menu's own start has run, then closed as Esc closes it.
    QTimer::singleShot(0, [&] {
        QTimer::singleShot(0, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            for (QAction* action : menu->actions())
                if (firstItem.isEmpty() && !action->isSeparator() && action->isEnabled())
                    firstItem = action->text().remove(u'&');
            if (menu->activeAction())
                current = menu->activeAction()->text().remove(u'&');
            for (const HeardEvents::Event& event : heard.ofType(QAccessible::Focus))
                if (event.object == menu) {
                    QAccessibleInterface* item = accessible(menu)->child(event.child);
                    const QString name =
                        item ? item->text(QAccessible::Name) : QStringLiteral("menu");
                    heardFocused << (event.shown ? name : name + QStringLiteral(" (hidden)"));
                }
            menu->close();
        });
    });
    // A click comes to the text area's viewport, a key to the text area.
    QWidget* target = byKey ? memo : memo->viewport();
    QContextMenuEvent opening(byKey ? QContextMenuEvent::Keyboard : QContextMenuEvent::Mouse,
                              QPoint(4, 4), target->mapToGlobal(QPoint(4, 4)));
    QCoreApplication::sendEvent(target, &opening);
    QVERIFY(!firstItem.isEmpty());
    if (byKey) {
        // A screen reader hears the menu's first item it can act on.
        QCOMPARE(current, firstItem);
        QCOMPARE(heardFocused, QStringList{firstItem});
    } else {
        QCOMPARE(current, QString());
        QCOMPARE(heardFocused, QStringList{});
    }
    // Closed, the menu gives the focus back to the text, and says so.
    const QList<HeardEvents::Event> focus = heard.ofType(QAccessible::Focus);
    QVERIFY(!focus.isEmpty());
    QCOMPARE(focus.last().object.data(), static_cast<QObject*>(memo));
    QVERIFY(memo->hasFocus());
}

ZELVIK_TEST(TestAccessibility)
#include "tst_accessibility.moc"
