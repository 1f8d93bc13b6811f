#include "app/command_line.h"
#include "app/main_window.h"
#include "app/platform_choice.h"
#include "app/program.h"
#include "app/single_instance.h"
#include "toolkit/program_folder.h"

#include <QApplication>
#include <QDir>

int main(int argc, char* argv[])
{
    const CommandLine commandLine = parseCommandLine(argumentList(argc, argv), QDir::currentPath());
    if (commandLine.request != CommandLine::Request::Run)
        return answerInTerminal(commandLine);
    ApplicationArguments arguments(argc, argv, QProcessEnvironment::systemEnvironment());
    QApplication application(arguments.count(), arguments.values());
    // Desktops match the window to its menu entry and icon by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral(ZELVIK_APP_ID));
    const SingleInstance instance(filesFolder(), commandLine.file);
    if (instance.folderInUse()) {
        setUpApplication(application);
        return refuseFolderInUse(filesFolder());
    }
    if (!instance.isFirst())
        return 0;
    // Only the run holding the folder may tell its own saves' leftovers from
    // another run's saves under way.
    if (instance.holdsFolder())
        removeSaveLeftovers(filesFolder());
    setUpApplication(application);
    createProgramWindows();
    QObject::connect(&instance, &SingleInstance::raiseRequested, programWindow(),
                     [] { bringToFront(programWindow()); });
    QObject::connect(&instance, &SingleInstance::openRequested, programWindow(),
                     [](const QString& path) {
                         bringToFront(programWindow());
                         openHandedOverFile(path);
                     });
    programWindow()->show();
    openAtStart(commandLine.file);
    const int result = application.exec();
    destroyProgramWindows();
    return result;
}
