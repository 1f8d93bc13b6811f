// The settings file: any bytes are read, and what was read survives being
// written, into a new profile and in place, and read again from the saved
// bytes.

#include "fuzz_check.h"

#include "toolkit/codepage.h"
#include "toolkit/convert.h"
#include "toolkit/error.h"
#include "toolkit/profile.h"

#include <QList>
#include <QSet>

#include <cstddef>
#include <cstdint>
#include <cstring>

using fuzzcheck::check;
using fuzzcheck::checkEqual;

namespace {

struct Name {
    QString section;
    QString key;
};

// No value read from a file can hold this character, so it marks a key the
// profile did not find.
const QString kMissing = QStringLiteral("\uffff");

// Bounds the work per input: every name is written once and then every other
// name read again.
constexpr qsizetype kMaxNames = 24;

bool isBlank(char16_t c)
{
    return c == u' ' || c == u'\t';
}

QString trimmed(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin].unicode()))
        ++begin;
    while (end > begin && isBlank(text[end - 1].unicode()))
        --end;
    return text.sliced(begin, end - begin);
}

// What reading gives back for a value that was written.
QString readBack(const QString& written)
{
    QString value = codepage::toEncodable(written);
    value.replace(u'\r', u' ').replace(u'\n', u' ');
    value = trimmed(value);
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') &&
        value.back() == value.front())
        value = value.sliced(1, value.size() - 2);
    return value.first(qMin(value.size(), Profile::kMaxValueLength));
}

struct FileLine {
    QByteArray text;
    QByteArray end;
    friend bool operator==(const FileLine&, const FileLine&) = default;
};

// Lines end at LF, a CR just before it belonging to the end.
QList<FileLine> linesOf(const QByteArray& bytes)
{
    QList<FileLine> lines;
    qsizetype at = 0;
    while (at < bytes.size()) {
        const qsizetype lf = bytes.indexOf('\n', at);
        if (lf < 0) {
            lines.append({bytes.mid(at), {}});
            break;
        }
        const bool crlf = lf > at && bytes[lf - 1] == '\r';
        lines.append({bytes.mid(at, lf - at - (crlf ? 1 : 0)), crlf ? "\r\n" : "\n"});
        at = lf + 1;
    }
    return lines;
}

// The section and key names the bytes hold, in file order, each once. The
// bytes are decoded once: a character per byte, so positions stay.
QList<Name> namesIn(const QByteArray& bytes)
{
    const QString text = codepage::decode(bytes);
    QList<Name> names;
    QSet<QString> seen;
    QString section;
    bool inSection = false;
    qsizetype at = 0;
    for (const FileLine& line : linesOf(bytes)) {
        const QString lineText = text.sliced(at, line.text.size());
        at += line.text.size() + line.end.size();
        const QString content = trimmed(lineText);
        if (content.startsWith(u'[')) {
            QString inside = content.sliced(1);
            const qsizetype close = inside.indexOf(u']');
            if (close >= 0)
                inside.truncate(close);
            section = trimmed(inside);
            inSection = true;
            continue;
        }
        const qsizetype equals = lineText.indexOf(u'=');
        if (!inSection || equals <= 0)
            continue;
        const QString key = trimmed(lineText.first(equals));
        if (key.isEmpty())
            continue;
        const QString folded = section.toLower() + u'\n' + key.toLower();
        if (!seen.contains(folded)) {
            seen.insert(folded);
            names.append({section, key});
        }
    }
    return names;
}

// A name is written as one line, as a value is: a lone CR, which a name in a
// file can hold, becomes a space. The saved file then holds another name, or
// none, or a section header where the key was (" [s]k" from "\r[s]k"); the
// program's own names never hold a CR, so such names are only checked in
// memory and for the values they leave alone.
QString asWritten(const QString& name)
{
    return trimmed(QString(name).replace(u'\r', u' ').replace(u'\n', u' '));
}

bool writesAsItself(const Name& name)
{
    return asWritten(name.section) == name.section && asWritten(name.key) == name.key;
}

// The names the program itself reads and writes.
QList<Name> programNames(const Profile& profile)
{
    QList<Name> names;
    for (const char16_t* key :
         {u"top", u"check1", u"maxchar", u"cborun", u"runbrowser", u"countwww"})
        names.append({QStringLiteral("formsetup"), QString::fromUtf16(key)});
    const int count = qBound(2, profile.read(u"formsetup", u"countwww").toInt(), 4);
    for (int i = 0; i < count; ++i) {
        names.append({QStringLiteral("www"), QString::number(i)});
        names.append({QStringLiteral("lengthsms"), QString::number(i)});
    }
    names.append({QStringLiteral("sms"), QStringLiteral("count")});
    names.append({QStringLiteral("phone"), QStringLiteral("device")});
    names.append({QStringLiteral("spelling"), QStringLiteral("check")});
    return names;
}

// The later features' sections, kept last in this order; any other new
// section goes before them.
constexpr QStringView kFeatureSections[] = {u"sms", u"phone", u"spelling"};

bool sameName(const Name& a, const Name& b)
{
    return a.section.compare(b.section, Qt::CaseInsensitive) == 0 &&
           a.key.compare(b.key, Qt::CaseInsensitive) == 0;
}

// A write into an existing key changes at most its own line; a new key or
// section only adds lines (a section maybe before others), ending a last line
// that had no end.
void checkOtherLinesKept(const QByteArray& before, const QByteArray& after, bool keyExisted)
{
    const QList<FileLine> old = linesOf(before);
    const QList<FileLine> now = linesOf(after);
    if (keyExisted) {
        checkEqual(now.size(), old.size(), "a write in place keeps the line count");
        int changed = 0;
        for (qsizetype i = 0; i < old.size(); ++i)
            if (!(old[i] == now[i])) {
                ++changed;
                checkEqual(now[i].end, old[i].end, "a write in place keeps the line end");
            }
        check(changed <= 1, "a write in place changes one line at most");
        return;
    }
    check(now.size() == old.size() + 1 || now.size() == old.size() + 2,
          "a new key adds its line, and its section's when new");
    qsizetype j = 0;
    for (qsizetype i = 0; i < old.size(); ++i) {
        while (j < now.size() && now[j].text != old[i].text)
            ++j;
        check(j < now.size(), "a new key keeps every line in order");
        if (old[i].end.isEmpty() && i == old.size() - 1)
            check(now[j].end.isEmpty() || now[j].end == "\r\n", "a last line gets CR LF");
        else
            checkEqual(now[j].end, old[i].end, "a new key keeps every line end");
        ++j;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    const Profile profile(input);
    check(!profile.isModified(), "a profile just read is unmodified");
    checkEqual(profile.bytes(), input, "an unmodified profile gives back its bytes");

    QList<Name> names = namesIn(input);
    if (names.size() > kMaxNames)
        names.resize(kMaxNames);
    for (const Name& name : programNames(profile)) {
        bool known = false;
        for (const Name& other : names)
            known = known || sameName(name, other);
        if (!known)
            names.append(name);
    }
    QList<QString> values;
    for (const Name& name : names) {
        values.append(profile.read(name.section, name.key, kMissing));
        const QString& value = values.back();
        if (value != kMissing)
            check(value.size() <= Profile::kMaxValueLength, "a value is at most 2047 long");
    }

    // Each value read, written into a profile of its own and read back.
    for (qsizetype i = 0; i < names.size(); ++i) {
        const Name& name = names[i];
        const QString value = values[i] == kMissing ? QStringLiteral("0") : values[i];
        fuzzcheck::context() = "[" + fuzzcheck::shown(name.section) + "] " +
                               fuzzcheck::shown(name.key) + " = " + fuzzcheck::shown(value);
        Profile fresh;
        fresh.write(name.section, name.key, value);
        const QString expected = readBack(value);
        if (!writesAsItself(name))
            continue;
        checkEqual(fresh.read(name.section, name.key, kMissing), expected,
                   "a value written reads back");
        checkEqual(Profile(fresh.bytes()).read(name.section, name.key, kMissing), expected,
                   "a value written reads back from the saved bytes");
    }

    // The numbers the program takes from the file: a number or the error.
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (values[i] == kMissing)
            continue;
        fuzzcheck::context() = "number: " + fuzzcheck::shown(values[i]);
        try {
            const int number = toInteger(values[i]);
            checkEqual(toInteger(QString::number(number)), number, "a number converts back");
        } catch (const Error& error) {
            checkEqual(error.message(),
                       u'\'' + values[i] + QStringLiteral("' is not a valid integer value"),
                       "a value that is no number tells so");
        }
    }

    // Any text as a value, as typed into the program: the input taken as
    // UTF-16, with line breaks and characters the code page cannot hold.
    QString typed(qsizetype(size / 2), Qt::Uninitialized);
    std::memcpy(typed.data(), data, size_t(typed.size()) * 2);
    Profile typedInto(input);
    typedInto.write(u"formsetup", u"runbrowser", typed);
    checkEqual(typedInto.read(u"formsetup", u"runbrowser", kMissing), readBack(typed),
               "any text written reads back by the reading rules");
    checkEqual(Profile(typedInto.bytes()).read(u"formsetup", u"runbrowser", kMissing),
               readBack(typed), "any text written reads back from the saved bytes");

    // Every value read written back in place: the bytes stay as they were
    // where reading did not change the value.
    Profile same(input);
    bool canStay = true;
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (values[i] == kMissing)
            continue;
        canStay = canStay && values[i].size() < Profile::kMaxValueLength &&
                  !values[i].contains(u'\r') && !values[i].contains(u'\n');
        same.write(names[i].section, names[i].key, values[i]);
    }
    if (canStay) {
        check(!same.isModified(), "writing back the values read changes nothing");
        checkEqual(same.bytes(), input, "writing back the values read keeps the bytes");
    }

    // A new value in place, and every other value as it was.
    const QString newValue = QStringLiteral("new value");
    for (qsizetype i = 0; i < names.size(); ++i) {
        const Name& name = names[i];
        fuzzcheck::context() =
            "in place: [" + fuzzcheck::shown(name.section) + "] " + fuzzcheck::shown(name.key);
        Profile changed(input);
        changed.setTrailingSections(kFeatureSections);
        changed.write(name.section, name.key, newValue);
        const QByteArray saved = changed.bytes();
        const Profile reloaded(saved);
        checkEqual(changed.read(name.section, name.key, kMissing), newValue,
                   "a value written in place reads back");
        // A key that was there keeps its name as the file wrote it.
        const bool savedAsGiven = values[i] != kMissing || writesAsItself(name);
        if (savedAsGiven)
            checkEqual(reloaded.read(name.section, name.key, kMissing), newValue,
                       "a value written in place reads back from the saved bytes");
        for (qsizetype j = 0; j < names.size(); ++j) {
            if (sameName(names[j], name))
                continue;
            checkEqual(changed.read(names[j].section, names[j].key, kMissing), values[j],
                       "a write keeps the other values");
            if (savedAsGiven)
                checkEqual(reloaded.read(names[j].section, names[j].key, kMissing), values[j],
                           "a write keeps the other values in the saved bytes");
        }
        checkOtherLinesKept(input, saved, values[i] != kMissing);
    }
    return 0;
}
