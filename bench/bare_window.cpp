// The anchor of the start-up benchmark: a bare Qt window of about Zelvik's
// kind (a main window with a plain text editor and a status bar of three
// labels), with nothing else.

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QStatusBar>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QMainWindow window;
    window.resize(800, 600);
    window.setCentralWidget(new QPlainTextEdit);
    for (int i = 0; i < 3; ++i)
        window.statusBar()->addWidget(new QLabel(QStringLiteral("Panel %1").arg(i)));
    window.show();
    return application.exec();
}
