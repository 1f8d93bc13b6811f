#include "app/main_window.h"
#include "app/program.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    setUpApplication(application);
    createProgramWindows();
    programWindow()->show();
    const int result = application.exec();
    destroyProgramWindows();
    return result;
}
