#pragma once
// The bytes of the address book file: two lines per entry, the name and then
// the phone number, in Windows-1250. A CR ends a line, together with an LF
// right after it; any other LF is an ordinary character; byte 26 ends the
// file. The lines pair up strictly by position.

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

namespace addressbook {

struct Entry {
    QString name;
    QString number;

    friend bool operator==(const Entry&, const Entry&) = default;
};

// The lines of the file's bytes. The physical end ends the last line, unless
// the bytes are incomplete (a read stopped there on an error): then an
// unfinished last line is left out.
QStringList splitLines(QByteArrayView bytes, bool complete = true);

// Name and number lines by position; an odd last line gets an empty number.
QList<Entry> pairLines(const QStringList& lines);

QList<Entry> parse(QByteArrayView bytes, bool complete = true);

// Every line, the last one included, followed by CR LF.
QByteArray format(const QList<Entry>& entries);

} // namespace addressbook
