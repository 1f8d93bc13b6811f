#include "program.h"

#include "app/main_window.h"
#include "editor/editor_view.h"
#include "resources/glyphs.h"
#include "toolkit/program_folder.h"

#include <QApplication>
#include <QFont>
#include <QIcon>
#include <QPointer>
#include <QSessionManager>
#include <QStyleFactory>
#include <QTimer>

namespace {

// Null once the window is gone, however it went.
QPointer<MainWindow> mainWindow;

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

void destroyProgramWindows()
{
    // The dialogs are children of the main window and go with it.
    delete mainWindow;
    mainWindow = nullptr;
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

void openHandedOverFile(const QString& path)
{
    if (!mainWindow || QApplication::activeModalWidget() || QApplication::activePopupWidget() ||
        !mainWindow->showsMessageView())
        return;
    openGivenFile(path);
}
