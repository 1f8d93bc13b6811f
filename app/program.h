#pragma once
// Start-up and end of the program's windows, apart from the message loop, so
// that tests can start and end the program in-process.

#include <functional>

class MainWindow;
class QApplication;
class QObject;
class QString;

// Style and font that the fixed layouts are drawn for.
void setUpApplication(QApplication& application);

// The main window, with its page dialog and split dialog hidden; it runs its
// creation handler. A read-only copy's files are handed over first.
void createProgramWindows();

// Destroys the three windows without running any handler of the program.
// The program counts as not started again.
void destroyProgramWindows();

// Whether the program has started: its windows exist with every control, the
// main window's first frame is painted and the message loop runs. Tests and
// the start-up bench wait for this moment.
bool programStarted();

// Runs callback once the program has started, at once if it has; not after
// context is gone, nor for a start after the windows were destroyed.
void whenProgramStarted(QObject* context, std::function<void()> callback);

// Marks the program started: runs the waiting callbacks and sends the
// readiness notification (see started.h). createProgramWindows() calls it
// once the main window's first frame is painted; whatever the start adds
// after that frame comes before this call.
void reportStarted();

// A start that finds another run holding the files' folder, but cannot reach
// it to bring it up (a bind mount, another runtime folder): says so on
// stderr and in the error box, touching no file, and gives the exit code.
int refuseFolderInUse(const QString& filesFolder);

// The main window while the program's windows exist, else null.
MainWindow* programWindow();

// Ends the program as the session's end without interaction does: the
// settings written without a box, a running send stopped, every window
// closed and the message loop left.
void endProgramAtSignal();

// A message file given on the command line, opened as "Otvoriť sms" opens a
// file chosen, with its questions and its error box.
void openGivenFile(const QString& path);

// The file given at start, if any, opened once the message loop runs, so that
// an error box shows over the window.
void openAtStart(const QString& path);

// A file given at start whose name is no text, named as its bytes show in
// the error box, once the message loop runs.
void refuseUndecodableAtStart(const QString& shownName);

// A file handed over by a later start, opened unless the user is busy with a
// dialog, a box, a menu or another view than the editor's.
void openHandedOverFile(const QString& path);
