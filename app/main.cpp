#include "app/main_window.h"
#include "app/platform_choice.h"
#include "app/program.h"
#include "app/single_instance.h"
#include "toolkit/program_folder.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    ApplicationArguments arguments(argc, argv, QProcessEnvironment::systemEnvironment());
    QApplication application(arguments.count(), arguments.values());
    // Desktops match the window to its menu entry and icon by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral(ZELVIK_APP_ID));
    const SingleInstance instance(filesFolder());
    if (!instance.isFirst())
        return 0;
    setUpApplication(application);
    createProgramWindows();
    QObject::connect(&instance, &SingleInstance::raiseRequested, programWindow(),
                     [] { bringToFront(programWindow()); });
    programWindow()->show();
    const int result = application.exec();
    destroyProgramWindows();
    return result;
}
