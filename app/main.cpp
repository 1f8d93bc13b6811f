#include "app/Zelvik_u.h"
#include "app/program.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    setUpApplication(application);
    createProgramWindows();
    Form1->show();
    const int result = application.exec();
    destroyProgramWindows();
    return result;
}
