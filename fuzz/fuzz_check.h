#pragma once
// What a fuzz target does when a property fails: tell what differs and abort,
// so libFuzzer keeps the input as a crash.

#include <QByteArray>
#include <QString>

#include <cstdio>
#include <cstdlib>

namespace fuzzcheck {

// Bytes shown with C escapes, short enough to read.
inline QByteArray shown(const QByteArray& bytes)
{
    QByteArray out;
    for (qsizetype i = 0; i < bytes.size() && i < 200; ++i) {
        const uchar c = uchar(bytes[i]);
        if (c >= 0x20 && c < 0x7f && c != '\\')
            out += char(c);
        else
            out += "\\x" + QByteArray::number(c, 16).rightJustified(2, '0');
    }
    if (bytes.size() > 200)
        out += "... (" + QByteArray::number(bytes.size()) + " bytes)";
    return out;
}

inline QByteArray shown(const QString& text)
{
    QByteArray out;
    for (qsizetype i = 0; i < text.size() && i < 200; ++i) {
        const char16_t c = text[i].unicode();
        if (c >= 0x20 && c < 0x7f && c != '\\')
            out += char(c);
        else
            out += "\\u" + QByteArray::number(c, 16).rightJustified(4, '0');
    }
    if (text.size() > 200)
        out += "... (" + QByteArray::number(text.size()) + " characters)";
    return out;
}

inline QByteArray shown(qsizetype number)
{
    return QByteArray::number(number);
}

// What the target is at, shown with a failure.
inline QByteArray& context()
{
    static QByteArray text;
    return text;
}

[[noreturn]] inline void fail(const char* what, const QByteArray& detail)
{
    std::fprintf(stderr, "\nProperty failed: %s\n%s\n  at: %s\n", what, detail.constData(),
                 context().constData());
    std::abort();
}

inline void check(bool holds, const char* what)
{
    if (!holds)
        fail(what, {});
}

template <typename T> void checkEqual(const T& actual, const T& expected, const char* what)
{
    if (!(actual == expected))
        fail(what, "  actual:   " + shown(actual) + "\n  expected: " + shown(expected));
}

} // namespace fuzzcheck
