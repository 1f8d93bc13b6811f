// Draws the main window's editor view and info view into PNG files, for a
// person to hold against the wireframes. Run it on the offscreen platform:
//   QT_QPA_PLATFORM=offscreen zelvik_shots FOLDER

#include "program_fixture.h"

#include "toolkit/speed_button.h"

#include <QDir>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    if (argc != 2) {
        qWarning("usage: zelvik_shots FOLDER");
        return 2;
    }
    setUpApplication(application);
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    ProgramFixture fixture;
    fixture.start();

    bool saved =
        mainWindow()->grab().save(folder.filePath(QStringLiteral("editor-view-offscreen.png")));
    QTest::mouseClick(control<SpeedButton>("sbtinfo"), Qt::LeftButton);
    saved = mainWindow()->grab().save(folder.filePath(QStringLiteral("info-view.png"))) && saved;
    return saved ? 0 : 1;
}
