#include "app/command_line.h"
#include "app/end_signals.h"
#include "app/main_window.h"
#include "app/platform_choice.h"
#include "app/program.h"
#include "app/single_instance.h"
#include "toolkit/program_folder.h"

#include <QApplication>
#include <QDir>

#include <cstdio>

namespace {

// Everything the run made is gone when it returns, the hand-over socket
// included. endSignal is set to the signal that ended the run, if one did.
int runProgram(int argc, char* argv[], const CommandLine& commandLine, int& endSignal)
{
    ApplicationArguments arguments(argc, argv, QProcessEnvironment::systemEnvironment());
    QApplication application(arguments.count(), arguments.values());
    ignoreFileSizeLimitSignal();
    EndSignals endSignals;
    // Desktops match the window to its menu entry and icon by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral(ZELVIK_APP_ID));
    const SingleInstance instance(filesFolder(), commandLine.file);
    if (instance.folderInUse()) {
        setUpApplication(application);
        return refuseFolderInUse(filesFolder());
    }
    if (!instance.isFirst()) {
        QString error = instance.handOverError();
        if (error.isEmpty() && !commandLine.undecodableFile.isEmpty())
            error = QStringLiteral("the file's name is no text in the system's encoding: ") +
                    commandLine.undecodableFile;
        if (error.isEmpty())
            return 0;
        std::fputs(qPrintable(QStringLiteral("zelvik: ") + error + u'\n'), stderr);
        return 1;
    }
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
    QObject::connect(&endSignals, &EndSignals::endRequested, programWindow(),
                     [] { endProgramAtSignal(); });
    programWindow()->show();
    openAtStart(commandLine.file);
    if (!commandLine.undecodableFile.isEmpty())
        refuseUndecodableAtStart(commandLine.undecodableFile);
    const int result = application.exec();
    destroyProgramWindows();
    endSignal = endSignals.received();
    return result;
}

} // namespace

int main(int argc, char* argv[])
{
    const CommandLine commandLine = parseCommandLine(argumentList(argc, argv), QDir::currentPath());
    if (commandLine.request != CommandLine::Request::Run)
        return answerInTerminal(commandLine);
    int endSignal = 0;
    const int result = runProgram(argc, argv, commandLine, endSignal);
    reraiseEndSignal(endSignal);
    return result;
}
