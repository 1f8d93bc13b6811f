#pragma once
// Opening an address with the desktop's handler, and starting a program with
// an address as its one last argument. Never through a shell.

#include <QString>
#include <QStringList>

#include <functional>

namespace shell {

// What would be started: an address opened by the desktop's handler, or a
// program with its arguments.
struct Launch {
    enum class Kind { OpenAddress, StartProgram } kind = Kind::OpenAddress;
    QString target; // the address, or the program
    QStringList arguments;
};

// Opens the address as the desktop opens it. An address without a scheme
// ("www.example.sk") opens as a web address; "mailto:..." in the mail program.
// False when nothing could open it.
bool openAddress(const QString& address);

// Starts the command with the address appended as one argument. The command is
// one program file when it names an existing file (spaces and all), otherwise
// it is split into a program and arguments, quotes grouping words.
// False when the program could not be started.
bool startCommand(const QString& command, const QString& address);

// The launch openAddress or startCommand would make, without making it.
Launch addressLaunch(const QString& address);
Launch commandLaunch(const QString& command, const QString& address);

// Tests put a recorder here: launches go to it instead of the system, and its
// result is the launch's success.
void setLauncherForTests(std::function<bool(const Launch&)> launcher);

} // namespace shell
