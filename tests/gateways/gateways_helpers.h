#pragma once
// Shared by the tests of the settings, the page list and the page picker: the
// user's ways with the page list, the page dialog and the page field.

#include "program_fixture.h"

#include "toolkit/bit_button.h"
#include "toolkit/combo_edit.h"
#include "toolkit/list_view.h"
#include "toolkit/panel.h"
#include "toolkit/speed_button.h"
#include "toolkit/spin_edit.h"

#include <QAbstractItemView>
#include <QLineEdit>

// Replaces a field's text as a user would: select it all, then type.
inline void retype(QWidget* field, const QString& text)
{
    field->setFocus();
    QTest::keyClick(field, Qt::Key_Home);
    QTest::keyClick(field, Qt::Key_End, Qt::ShiftModifier);
    if (text.isEmpty())
        QTest::keyClick(field, Qt::Key_Delete);
    else
        typeText(field, text);
}

// A settings file with every key and two pages.
inline const QByteArray kTwoPages = "[formsetup]\r\n"
                                    "top=true\r\n"
                                    "check1=false\r\n"
                                    "maxchar=160\r\n"
                                    "runbrowser=firefox\r\n"
                                    "cborun=www.a.sk\r\n"
                                    "countwww=2\r\n"
                                    "[www]\r\n"
                                    "0=www.a.sk\r\n"
                                    "1=www.b.sk\r\n"
                                    "[lengthsms]\r\n"
                                    "0=160\r\n"
                                    "1=459\r\n";

// The page list as "address|length" rows.
inline QStringList pageRows()
{
    QStringList rows;
    for (int i = 0; i < control<ListView>("ListView1")->rowCount(); ++i)
        rows << control<ListView>("ListView1")->text(i, 0) + u'|' +
                    control<ListView>("ListView1")->text(i, 1);
    return rows;
}

inline QStringList pickerEntries()
{
    QStringList entries;
    for (int i = 0; i < control<ComboEdit>("cborun")->count(); ++i)
        entries << control<ComboEdit>("cborun")->itemText(i);
    return entries;
}

inline void clickRow(int row)
{
    ListView* list = control<ListView>("ListView1");
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(list->model()->index(row, 0)).center());
}

// What the page dialog showed when it came up.
struct SeenPageDialog {
    QString address;
    QString length;
    QWidget* focus = nullptr;
};

// Presses the button that opens the page dialog and fills the dialog in;
// an empty length leaves the length field as it is.
inline SeenPageDialog fillPageDialog(SpeedButton* button, const QString& address,
                                     const QString& length)
{
    auto seen = std::make_shared<SeenPageDialog>();
    whenModal([seen, address, length](QWidget* modal) {
        auto* dialog = pageDialogOf(modal);
        QVERIFY2(dialog, "the page dialog was expected");
        seen->address = child<QLineEdit>(dialog, "editurl")->text();
        seen->length = child<SpinEdit>(dialog, "spedlzkasms")->textValue();
        seen->focus = dialog->focusWidget();
        retype(child<QLineEdit>(dialog, "editurl"), address);
        if (!length.isEmpty())
            retype(child<SpinEdit>(dialog, "spedlzkasms"), length);
        QTest::mouseClick(child<BitButton>(dialog, "bitbtnOK"), Qt::LeftButton);
    });
    QTest::mouseClick(button, Qt::LeftButton);
    return *seen;
}

inline void addPage(const QString& address, const QString& length)
{
    fillPageDialog(control<SpeedButton>("SpeedButton9"), address, length);
}

// Picks an entry of the page field from its drop-down list.
inline void pickEntry(int index)
{
    ComboEdit* field = control<ComboEdit>("cborun");
    field->showPopup();
    QAbstractItemView* list = field->view();
    QTRY_VERIFY(list->isVisible());
    const QRect place = list->visualRect(list->model()->index(index, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, place.center());
    QTRY_VERIFY(!list->isVisible());
}

inline void answerBoxesFrom(std::shared_ptr<QList<SeenBox>> seen, QStringList buttons,
                            qsizetype index)
{
    if (index >= buttons.size())
        return;
    whenModal([seen, buttons, index](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        QVERIFY2(box, "a message box was expected");
        SeenBox shown;
        shown.caption = box->windowTitle();
        shown.text = box->text();
        shown.icon = box->icon();
        QAbstractButton* target = nullptr;
        for (QAbstractButton* button : box->buttons()) {
            shown.buttons << button->text();
            if (button->text() == buttons[index])
                target = button;
        }
        seen->append(shown);
        QVERIFY2(target, qPrintable("no button " + buttons[index]));
        answerBoxesFrom(seen, buttons, index + 1);
        target->click();
    });
}

// Answers the coming message boxes one after the other, each with the
// button of that text, and records what each showed.
inline std::shared_ptr<QList<SeenBox>> answerBoxes(const QStringList& buttons)
{
    auto seen = std::make_shared<QList<SeenBox>>();
    answerBoxesFrom(seen, buttons, 0);
    return seen;
}

// Records and closes every modal window that comes up while it lives.
class ModalGuard {
public:
    ModalGuard()
    {
        timer_.setInterval(0);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (QWidget* modal = QApplication::activeModalWidget(); modal && modal->isVisible()) {
                seen_ << modal->metaObject()->className();
                if (auto* dialog = qobject_cast<QDialog*>(modal))
                    dialog->reject();
                else
                    modal->close();
            }
        });
        timer_.start();
    }
    QStringList seen() const { return seen_; }

private:
    QTimer timer_;
    QStringList seen_;
};
