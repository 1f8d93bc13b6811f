#pragma once
// The folder of the running program file, ending in a slash. It holds the
// settings and the address book. Tests point it at a folder of their own.

#include <QString>

QString programFolder();
void setProgramFolder(const QString& folder);
