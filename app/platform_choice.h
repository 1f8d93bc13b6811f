#pragma once
// Which of Qt's platforms Zelvik asks for. Keeping the window on top,
// centring it and raising the running copy work only on X11, so a Wayland
// session that also offers X11 (XWayland) runs Zelvik there, with Wayland as
// the fall-back. The choice goes to Qt as an argument and never into the
// environment, which the browser and kdeconnect-cli inherit.

#include <QByteArray>
#include <QByteArrayList>
#include <QProcessEnvironment>

#include <vector>

// The platform list to ask Qt for, or empty to leave Qt's own choice: the
// user's QT_QPA_PLATFORM or -platform always wins.
QByteArray chosenPlatform(const QProcessEnvironment& environment, const QByteArrayList& arguments);

// The program's arguments, with the chosen platform added, kept alive for as
// long as the application that takes them.
class ApplicationArguments {
public:
    ApplicationArguments(int argc, char** argv, const QProcessEnvironment& environment);
    ApplicationArguments(const ApplicationArguments&) = delete;
    ApplicationArguments& operator=(const ApplicationArguments&) = delete;

    int& count() { return count_; }
    char** values() { return values_.data(); }

private:
    QByteArray platformOption_ = "-platform";
    QByteArray platform_;
    std::vector<char*> values_;
    int count_ = 0;
};
