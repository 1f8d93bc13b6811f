#pragma once
// Shared by the test programs: the program started in-process on a program
// folder of its own, controls found by name, modal boxes answered as a user
// would answer them.

#include "app/program.h"
#include "program_state.h"
#include "toolkit/program_folder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>
#include <vector>

// Starts the program's windows on a fresh temporary program folder; the files
// the test puts there first are what the program finds at start.
class ProgramFixture {
public:
    ProgramFixture() { setProgramFolder(folder_.path()); }
    ~ProgramFixture()
    {
        stop();
        setProgramFolder(QString());
    }

    QString folder() const { return folder_.path(); }
    QString path(const QString& name) const { return folder_.filePath(name); }

    void writeFile(const QString& name, const QByteArray& bytes) const
    {
        QFile file(path(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QByteArray readFile(const QString& name) const
    {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Creates the windows and shows the main window, as the start-up does,
    // and waits until the program has started.
    void start()
    {
        createProgramWindows();
        mainWindow()->show();
        QVERIFY(QTest::qWaitForWindowExposed(mainWindow()));
        // Whatever the start builds after the first frame is there by now.
        QTRY_VERIFY(programStarted());
        QApplication::setActiveWindow(mainWindow());
    }

    void stop()
    {
        if (mainWindow())
            destroyProgramWindows();
    }

private:
    QTemporaryDir folder_;
};

// A control of the main window by name. The dialogs are children of the main
// window and reuse names such as BitBtn1, so the main window's own control
// comes first.
template <typename T> T* control(const char* name)
{
    QList<T*> all;
    if (mainWindow())
        all = mainWindow()->findChildren<T*>(QString::fromLatin1(name));
    for (T* found : all)
        if (found->window() == mainWindow())
            return found;
    if (all.isEmpty())
        qWarning("no control %s", name);
    return all.isEmpty() ? nullptr : all.constFirst();
}

// A control of a dialog (or any window), by its object name.
template <typename T> T* inDialog(QWidget* dialog, const char* name)
{
    return dialog->findChild<T*>(QString::fromLatin1(name));
}

// Runs answer on the next modal window, once it is up; the code that opens the
// window runs meanwhile as usual.
inline void whenModal(std::function<void(QWidget*)> answer)
{
    auto* timer = new QTimer;
    timer->setInterval(0);
    QObject::connect(timer, &QTimer::timeout, [timer, answer] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        answer(modal);
    });
    timer->start();
}

// What a modal box showed, kept after it has been answered.
struct SeenBox {
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
    // The text of the button Enter presses.
    QString defaultButton;
};

// Records what the box shows; returns its button with the given text, if any.
inline QAbstractButton* seeBox(QMessageBox* box, SeenBox& seen, const QString& buttonText)
{
    seen.caption = box->windowTitle();
    seen.text = box->text();
    seen.icon = box->icon();
    if (box->defaultButton())
        seen.defaultButton = box->defaultButton()->text();
    QAbstractButton* target = nullptr;
    for (QAbstractButton* button : box->buttons()) {
        seen.buttons << button->text();
        if (button->text() == buttonText)
            target = button;
    }
    return target;
}

// Answers the next message box by clicking the button with the given text
// ("&Yes", "OK", ...) and records what it showed.
inline std::shared_ptr<SeenBox> answerBox(const QString& buttonText)
{
    auto seen = std::make_shared<SeenBox>();
    whenModal([seen, buttonText](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        QVERIFY2(box, "a message box was expected");
        QAbstractButton* target = seeBox(box, *seen, buttonText);
        QVERIFY2(target, qPrintable("no button " + buttonText));
        target->click();
    });
    return seen;
}

// Types text as key presses carrying that text; unlike QTest::keyClicks it
// takes any character, Slovak letters included.
inline void typeText(QWidget* widget, const QString& text)
{
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &release);
    }
}

// Opens the text area's context menu, records its entries ("text\tshortcut")
// and picks the one with the given text.
inline QStringList pickFromContextMenu(QWidget* area, const QString& text)
{
    QStringList entries;
    auto* timer = new QTimer;
    timer->setInterval(0);
    QObject::connect(timer, &QTimer::timeout, [timer, text, &entries] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu || !menu->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        QAction* picked = nullptr;
        for (QAction* action : menu->actions()) {
            if (action->isSeparator())
                continue;
            entries << action->text() + u'\t' + action->shortcut().toString();
            if (action->text() == text)
                picked = action;
        }
        menu->close();
        if (picked)
            picked->trigger();
    });
    timer->start();
    QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(5, 5),
                            area->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(area, &event);
    return entries;
}

// Answers the next modal window with a key (Enter, Esc) sent to it.
inline void answerWithKey(Qt::Key key)
{
    whenModal([key](QWidget* modal) { QTest::keyClick(modal, key); });
}

// The test classes of one test program, each registered by ZELVIK_TEST in
// its own file; tests/test_main.cpp runs them all.
using TestClassFactory = std::function<std::unique_ptr<QObject>()>;
inline std::vector<TestClassFactory>& testClasses()
{
    static std::vector<TestClassFactory> classes;
    return classes;
}

#define ZELVIK_TEST(TestClass)                                                                     \
    static const bool registered##TestClass = [] {                                                 \
        testClasses().push_back([] { return std::make_unique<TestClass>(); });                     \
        return true;                                                                               \
    }();
