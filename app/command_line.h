#pragma once
// The command line, read before QApplication exists, so that help and the
// version need no display: a message file to open, or a request that the
// terminal answers and that ends the start.

#include <QString>
#include <QStringList>

struct CommandLine {
    enum class Request { Run, Help, Version, Mistake };
    Request request = Request::Run;
    // The message file to open, absolute; empty when none was given.
    QString file;
    // What the terminal shows for every request but Run.
    QString output;
    // The file's name as its bytes show ("\\xE9" for a byte that is no
    // text), when they are not text in the system's encoding: no name Qt
    // gives a file can reach it. file is empty then.
    QString undecodableFile;
};

// Qt's own options (-platform, -display, -style...) are accepted and left to
// QApplication. A relative file is taken from workingFolder.
CommandLine parseCommandLine(const QStringList& arguments, const QString& workingFolder);

// The arguments as QCoreApplication would read them, before it exists; one
// that is no text in the system's encoding comes as its bytes show, after a
// NUL, which no argument can hold.
QStringList argumentList(int argc, char* argv[]);

// Shows the output of a request that ends the start: help and the version on
// standard output, a mistake on standard error. Returns the exit code.
int answerInTerminal(const CommandLine& commandLine);
