#pragma once
// The program as a benchmark runs it: on the offscreen platform unless the
// caller names another, set up as the program sets itself up, with its files
// in a fresh folder that is gone afterwards.

#include "app/program.h"
#include "toolkit/program_folder.h"

#include <QApplication>
#include <QTemporaryDir>

namespace bench {

struct OffscreenUnlessNamed {
    OffscreenUnlessNamed()
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
    }
};

// The platform is chosen (base) before the application is made (member).
struct ProgramRun : OffscreenUnlessNamed {
    ProgramRun(int& argc, char* argv[])
        : application(argc, argv)
    {
        setUpApplication(application);
        setProgramFolder(folder.path());
    }
    ~ProgramRun() { setProgramFolder(QString()); }
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    QApplication application;
    QTemporaryDir folder;
};

} // namespace bench
