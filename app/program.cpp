#include "program.h"

#include "app/main_window.h"
#include "app/started.h"
#include "editor/editor_view.h"
#include "resources/glyphs.h"
#include "toolkit/message_box.h"
#include "toolkit/program_folder.h"

#include <QApplication>
#include <QDir>
#include <QFont>
#include <QIcon>
#include <QPointer>
#include <QSessionManager>
#include <QStyleFactory>
#include <QTimer>

#include <cstdio>
#include <utility>
#include <vector>

namespace {

// Null once the window is gone, however it went.
QPointer<MainWindow> mainWindow;

bool started = false;

struct StartedCallback {
    QPointer<QObject> context;
    std::function<void()> callback;
};
std::vector<StartedCallback> startedCallbacks;

// Completes the views and reports the start once the main window's first
// frame is on screen: its paint event comes while the frame is drawn, and a
// zero-delay timer runs after the frame has been handed to the screen, from
// the message loop.
class FirstFrameWatch : public QObject {
public:
    explicit FirstFrameWatch(QWidget* window)
        : QObject(window)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] {
                if (mainWindow)
                    mainWindow->completeViews();
                reportStarted();
                deleteLater();
            });
        }
        return false;
    }
};

} // namespace

void setUpApplication(QApplication& application)
{
    application.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(11);
    application.setFont(font);
    // Every window of the program, the main window first, shows the icon.
    application.setWindowIcon(programWindowIcon());
}

void createProgramWindows()
{
    // The start is the only run on its files' folder by now.
    handOverFiles();
    mainWindow = new MainWindow;
    new FirstFrameWatch(mainWindow);
#if QT_CONFIG(sessionmanager)
    // Logging out runs the close sequence; its Cancel refuses the logout.
    // A logout that allows no interaction still saves the settings, silently.
    QObject::connect(qApp, &QGuiApplication::commitDataRequest, mainWindow,
                     [](QSessionManager& manager) {
                         const bool interactionAllowed = manager.allowsInteraction();
                         const bool canEnd = mainWindow->sessionEnding(interactionAllowed);
                         if (!interactionAllowed)
                             return;
                         manager.release();
                         if (!canEnd)
                             manager.cancel();
                     });
#endif
}

void endProgramAtSignal()
{
    mainWindow->sessionEnding(false);
    QEvent quit(QEvent::Quit);
    QCoreApplication::sendEvent(qApp, &quit);
    // A box that no close answers must not keep the program alive.
    QCoreApplication::exit(0);
}

void destroyProgramWindows()
{
    // The dialogs are children of the main window and go with it.
    delete mainWindow;
    mainWindow = nullptr;
    started = false;
    startedCallbacks.clear();
}

bool programStarted()
{
    return started;
}

void whenProgramStarted(QObject* context, std::function<void()> callback)
{
    if (started)
        callback();
    else
        startedCallbacks.push_back({context, std::move(callback)});
}

void reportStarted()
{
    if (started)
        return;
    started = true;
    notifyReady();
    const std::vector<StartedCallback> waiting = std::exchange(startedCallbacks, {});
    for (const StartedCallback& waiter : waiting)
        if (waiter.context)
            waiter.callback();
}

int refuseFolderInUse(const QString& filesFolder)
{
    const QString folder = QDir::toNativeSeparators(filesFolder);
    std::fputs(QStringLiteral("zelvik: another Zelvik already uses the files in %1; it could not "
                              "be brought up, so this one ends and leaves them alone\n")
                   .arg(folder)
                   .toLocal8Bit()
                   .constData(),
               stderr);
    std::fflush(stderr);
    showErrorBox(nullptr, QStringLiteral("Súbory v priečinku %1 už používa iný bežiaci Zelvik. "
                                         "Tento sa ukončí, aby si navzájom neprepísali zmeny")
                              .arg(folder));
    return 1;
}

MainWindow* programWindow()
{
    return mainWindow;
}

void openGivenFile(const QString& path)
{
    guarded(mainWindow, [&] { mainWindow->editorView()->openGivenFile(path); });
}

void openAtStart(const QString& path)
{
    if (!path.isEmpty())
        QTimer::singleShot(0, mainWindow, [path] { openGivenFile(path); });
}

void refuseUndecodableAtStart(const QString& shownName)
{
    QTimer::singleShot(0, mainWindow, [shownName] {
        guarded(mainWindow, [&] { mainWindow->editorView()->refuseUndecodableFile(shownName); });
    });
}

void openHandedOverFile(const QString& path)
{
    if (!mainWindow || QApplication::activeModalWidget() || QApplication::activePopupWidget() ||
        !mainWindow->showsMessageView())
        return;
    openGivenFile(path);
}
