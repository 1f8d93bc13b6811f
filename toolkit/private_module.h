#pragma once
// The program's private modules: libraries it loads with QLibrary the first
// time it needs what they bring (libphonenumber, Qt SQL), so that no start
// maps them. Installed in the program's private library folder; in the build
// tree beside the program, or one folder up from the tests.

#include <QFunctionPointer>
#include <QString>

// The function named by symbol in the module fileName ("libzelvik_x.so"),
// when the module loads and its versionSymbol (a function returning int)
// gives version; otherwise null, with a line on stderr that says what is
// missing. A module once loaded stays loaded.
QFunctionPointer moduleFunction(const QString& fileName, const char* versionSymbol, int version,
                                const char* symbol);
