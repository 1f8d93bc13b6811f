#pragma once
// The program's settings as one plain value, apart from the file they are
// kept in and from the controls that show them.

#include <QString>

// A row of the page list: the address and its message length, as text; a
// length that is no number is kept as it is until something converts it.
struct Page {
    QString address;
    QString length;
};
