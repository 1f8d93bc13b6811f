#pragma once
// Opening a file for reading only when it is a regular file, without ever
// blocking to find out: opening a FIFO waits for a writer, and a device such
// as /dev/zero never ends. A symlink counts as what it leads to.

#include <QString>

class QFile;

// The descriptor (close-on-exec, blocking reads), or -1 with errno set:
// EINVAL when the path leads to something that is not a regular file.
int openRegularFile(const QString& path);

// The same, as file, which closes the descriptor.
bool openRegularFile(QFile& file, const QString& path);
