#pragma once
// Start-up and end of the program's windows, apart from the message loop, so
// that tests can start and end the program in-process.

class MainWindow;
class QApplication;

// Style and font that the fixed layouts are drawn for.
void setUpApplication(QApplication& application);

// The main window, with its page dialog and split dialog hidden; it runs its
// creation handler. A read-only copy's files are handed over first.
void createProgramWindows();

// Destroys the three windows without running any handler of the program.
void destroyProgramWindows();

// The main window while the program's windows exist, else null.
MainWindow* programWindow();
