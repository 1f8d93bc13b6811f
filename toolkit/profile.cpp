/*
 * Holds a settings file of [section] headers and name=value lines in memory, answers lookups and
 * takes changes, keeping the text of lines it does not change. parse() cuts the loaded bytes into
 * lines held as spans into data_; text made later goes into store_. Lookups fold the names asked
 * for through the code tables, then go from findSection() to findKey() in that section's hash
 * buckets, and write() takes the same path and keeps both indexes in step. Changes reach the disk
 * when save() writes what bytes() puts together. The order given to setTrailingSections() counts
 * for sections added after it.
 */
#include "profile.h"

#include "codepage.h"
#include "error.h"
#include "regular_file.h"
#include "safe_folder.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QVarLengthArray>

#include <array>
#include <cstring>
#include <optional>

namespace {

// The code page as two tables, taken from the converter once: a settings file
// is thousands of short names and values, too many for a converter each.
struct CodeTables {
    std::array<char16_t, 256> toChar{};
    QHash<char16_t, uchar> toByte; // the characters above ASCII
    std::array<uchar, 256> folded{};

    // The order of the loops matters: byteOf() reads toByte, so folding can start only when that
    // map is full. The decoded string must have one character per byte, since chars[i] is taken
    // for byte i.
    CodeTables()
    {
        QByteArray all(256, Qt::Uninitialized);
        for (int i = 0; i < 256; ++i)
            all[i] = char(i);
        const QString chars = codepage::decode(all);
        for (int i = 0; i < 256; ++i) {
            toChar[i] = chars[i].unicode();
            if (i >= 0x80)
                toByte.insert(chars[i].unicode(), uchar(i));
        }
        // 'A' (0x41) folds to 0x61; a byte whose lower case the code page lacks folds to itself.
        for (int i = 0; i < 256; ++i)
            folded[i] = byteOf(QChar(toChar[i]).toLower()).value_or(uchar(i));
    }

    std::optional<uchar> byteOf(QChar c) const
    {
        if (c.unicode() < 0x80)
            return uchar(c.unicode());
        const auto found = toByte.constFind(c.unicode());
        if (found == toByte.cend())
            return std::nullopt;
        return *found;
    }
};

const CodeTables& tables()
{
    // Built at the first call; the language makes this happen once even when several threads
    // arrive together.
    static const CodeTables instance;
    return instance;
}

QString decoded(QByteArrayView bytes)
{
    // Pure ASCII needs no table, as those bytes mean the same in Latin-1.
    bool ascii = true;
    for (char b : bytes)
        if (uchar(b) >= 0x80) {
            ascii = false;
            break;
        }
    if (ascii)
        return QString::fromLatin1(bytes);
    const auto& toChar = tables().toChar;
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (char b : bytes)
        *out++ = QChar(toChar[uchar(b)]);
    return text;
}

// One line of the file's bytes; line breaks would make it more.
QByteArray encodedLine(QStringView text)
{
    const CodeTables& codes = tables();
    QByteArray bytes(text.size(), Qt::Uninitialized);
    char* out = bytes.data();
    // One byte goes out per QChar, which is why the size is known beforehand. A CR LF in the text
    // therefore becomes two spaces.
    for (QChar c : text) {
        if (c == u'\r' || c == u'\n')
            *out++ = ' ';
        else
            *out++ = char(codes.byteOf(c).value_or(uchar('?')));
    }
    return bytes;
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

QByteArrayView trimmed(QByteArrayView bytes)
{
    qsizetype begin = 0;
    qsizetype end = bytes.size();
    while (begin < end && isBlank(bytes[begin]))
        ++begin;
    while (end > begin && isBlank(bytes[end - 1]))
        --end;
    return bytes.sliced(begin, end - begin);
}

// Without one pair of surrounding single or double quotes.
QByteArrayView unquoted(QByteArrayView value)
{
    // The length check keeps a single quote character from counting as both ends. Both ends must
    // be of the same kind, and only the outermost pair goes.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        return value.sliced(1, value.size() - 2);
    return value;
}

// Tells whether a name is in folded form already, so that parse() can point into the file's bytes
// instead of storing a copy.
bool isFolded(QByteArrayView name)
{
    const auto& folded = tables().folded;
    for (char b : name)
        if (folded[uchar(b)] != uchar(b))
            return false;
    return true;
}

QByteArray folded(QByteArrayView name)
{
    const auto& table = tables().folded;
    QByteArray copy(name.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < name.size(); ++i)
        copy[i] = char(table[uchar(name[i])]);
    return copy;
}

// insertKey() and findKey() start their probes from this value, so both must pass folded names.
// The unsigned products are meant to wrap.
size_t hashOf(QByteArrayView bytes)
{
    quint64 hash = 14695981039346656037u;
    for (char b : bytes)
        hash = (hash ^ uchar(b)) * 1099511628211u;
    // The low bits pick the bucket; mix the high ones into them.
    hash ^= hash >> 33;
    hash *= 0xff51afd7ed558ccdu;
    hash ^= hash >> 33;
    return size_t(hash);
}

// A name asked for, folded as the file's names are; false when it holds a
// character the code page cannot, which no name in the file can match.
using FoldedBuffer = QVarLengthArray<char, 64>;
bool foldQuery(QStringView name, FoldedBuffer& out)
{
    const CodeTables& codes = tables();
    out.resize(name.size());
    for (qsizetype i = 0; i < name.size(); ++i) {
        const std::optional<uchar> byte = codes.byteOf(name[i]);
        // out is only partly filled here, so its content counts only after a true result.
        if (!byte)
            return false;
        out[i] = char(codes.folded[*byte]);
    }
    return true;
}

QByteArrayView endBytes(int end)
{
    // Indexed by the numeric value of End, so the order here must match the enum: none, LF, CR LF.
    static constexpr QByteArrayView kEnds[] = {"", "\n", "\r\n"};
    return kEnds[end];
}

std::function<bool(const QString&)>& saveFault()
{
    // Empty until a test sets it, which save() checks before calling it.
    static std::function<bool(const QString&)> fault;
    return fault;
}

QString unableToWrite(const QString& path)
{
    return QStringLiteral("Unable to write to ") + path;
}

} // namespace

Profile::Profile(const QByteArray& bytes)
    : data_(bytes)
{
    parse();
}

Profile Profile::load(const QString& path)
{
    QFile file;
    if (!openRegularFile(file, path))
        return Profile();
    return Profile(file.readAll());
}

Profile Profile::loadForUpdate(const QString& path)
{
    QFile file;
    if (!openRegularFile(file, path)) {
        // A file that is there but cannot be opened must not pass for an empty one: a later save
        // could replace it with just the newly written keys. With no file at all, an empty profile
        // is the right start.
        if (QFileInfo::exists(path))
            throw Error(unableToWrite(path));
        return Profile();
    }
    return Profile(file.readAll());
}

// Spans hold offsets, not pointers, so they outlast a reallocation of store_. The view given back
// does not: one into store_ must not be used after the next stored().
QByteArrayView Profile::view(Span span) const
{
    return QByteArrayView(span.stored ? store_ : data_).sliced(span.at, span.size);
}

Profile::Span Profile::stored(QByteArrayView bytes)
{
    const Span span{store_.size(), bytes.size(), true};
    store_.append(bytes);
    return span;
}

void Profile::parse()
{
    sections_.clear();
    sections_.append(Section()); // what precedes the first section
    const char* const begin = data_.constData();
    const qsizetype size = data_.size();
    auto spanOf = [begin](QByteArrayView bytes) {
        return Span{bytes.data() - begin, bytes.size(), false};
    };
    qsizetype at = 0;
    while (at < size) {
        // For a=1 CR LF b=2 the newline is at 4; the CR before it moves stop back to 3, and at
        // goes on to 5. No newline follows b=2, so that line gets End::None.
        const auto* newline = static_cast<const char*>(std::memchr(begin + at, '\n', size - at));
        qsizetype stop = newline ? newline - begin : size;
        Line line;
        if (!newline)
            line.end = End::None;
        else if (stop > at && begin[stop - 1] == '\r')
            line.end = End::CrLf, --stop;
        else
            line.end = End::Lf;
        const QByteArrayView text(begin + at, stop - at);
        line.text = spanOf(text);
        at = newline ? newline - begin + 1 : size;

        const QByteArrayView content = trimmed(text);
        // "[ Main ] x" gives the name "main"; without a closing bracket the rest of the line is
        // the name. The header line itself is kept whole for writing back.
        if (content.startsWith('[')) {
            const QByteArrayView inside = content.sliced(1);
            const qsizetype close = inside.indexOf(']');
            const QByteArrayView name = trimmed(close < 0 ? inside : inside.first(close));
            Section section;
            section.name = isFolded(name) ? spanOf(name) : stored(folded(name));
            section.hasHeader = true;
            section.header = line;
            sections_.append(std::move(section));
            continue;
        }
        const qsizetype equals = text.indexOf('=');
        // A sign at 0 has no name before it. Such a line, like one with no equals sign, is kept as
        // text without a name, so lookups do not find it.
        if (equals > 0) {
            const QByteArrayView name = trimmed(text.first(equals));
            if (!name.isEmpty()) {
                line.name = isFolded(name) ? spanOf(name) : stored(folded(name));
                line.valueAt = equals + 1;
            }
        }
        sections_.back().lines.append(line);
    }
    // Done when all lines are in, so that each bucket table gets its size at once.
    for (Section& section : sections_)
        index(section);
    indexSections();
}

void Profile::indexSections()
{
    sectionIndex_.clear();
    // Section 0 has no header and is left out, so lookups do not reach its lines. Of sections with
    // the same name the first counts; later ones stay in the file but are not searched.
    for (qsizetype i = 1; i < sections_.size(); ++i) {
        const QByteArray name = view(sections_[i].name).toByteArray();
        if (!sectionIndex_.contains(name))
            sectionIndex_.insert(name, i);
    }
}

void Profile::setTrailingSections(std::span<const QStringView> order)
{
    trailingSections_.clear();
    for (QStringView section : order) {
        FoldedBuffer name;
        // Stored folded, to compare directly with section names; a name the code page cannot hold
        // is skipped.
        if (foldQuery(section, name))
            trailingSections_.append(QByteArray(name.constData(), name.size()));
    }
}

qsizetype Profile::placeOfNewSection(QByteArrayView folded) const
{
    // With the trailing order x, y and the sections a, y in the file, a new x (rank 0) goes before
    // y (rank 1), and so does a new b, which has no rank. A new y finds nothing of higher rank and
    // goes to the end.
    const qsizetype rank = trailingSections_.indexOf(folded);
    // What precedes the first section stays first.
    for (qsizetype i = 1; i < sections_.size(); ++i) {
        const qsizetype held = trailingSections_.indexOf(view(sections_[i].name));
        if (held >= 0 && (rank < 0 || held > rank))
            return i;
    }
    return sections_.size();
}

void Profile::index(Section& section) const
{
    // A power of two, so that size - 1 works as a mask, and at least twice the line count plus
    // one, so that an empty bucket is left to end each probe. 20 lines need 42 and get 64 buckets.
    qsizetype capacity = 16;
    while (capacity < 2 * (section.lines.size() + 1))
        capacity *= 2;
    section.buckets.fill(0, capacity);
    for (qsizetype i = 0; i < section.lines.size(); ++i)
        if (section.lines[i].name.size > 0)
            insertKey(section, i);
}

// Indexes the line's name unless an earlier line has it; false then.
bool Profile::insertKey(Section& section, qsizetype line) const
{
    const QByteArrayView name = view(section.lines[line].name);
    const qsizetype mask = section.buckets.size() - 1;
    for (qsizetype bucket = qsizetype(hashOf(name)) & mask;; bucket = (bucket + 1) & mask) {
        // A bucket holds the line's number plus one, which leaves 0 to mean empty.
        const qsizetype held = section.buckets[bucket];
        if (held == 0) {
            section.buckets[bucket] = line + 1;
            return true;
        }
        if (view(section.lines[held - 1].name) == name)
            return false;
    }
}

// Must step through the buckets exactly as insertKey() does. An empty bucket proves the name
// absent, because names are not taken out of a table one by one.
qsizetype Profile::findKey(const Section& section, QByteArrayView folded) const
{
    const qsizetype mask = section.buckets.size() - 1;
    for (qsizetype bucket = qsizetype(hashOf(folded)) & mask;; bucket = (bucket + 1) & mask) {
        const qsizetype held = section.buckets[bucket];
        if (held == 0)
            return -1;
        if (view(section.lines[held - 1].name) == folded)
            return held - 1;
    }
}

qsizetype Profile::findSection(QByteArrayView folded) const
{
    return sectionIndex_.value(folded.toByteArray(), -1);
}

// The pointer leads into sections_ and holds until a write() moves the lines. The name buffer
// serves twice: the section's search is over before the key overwrites it.
const Profile::Line* Profile::findLine(QStringView section, QStringView key) const
{
    FoldedBuffer name;
    if (!foldQuery(section, name))
        return nullptr;
    const qsizetype found = findSection(QByteArrayView(name.constData(), name.size()));
    if (found < 0 || !foldQuery(key, name))
        return nullptr;
    const Section& where = sections_[found];
    const qsizetype line = findKey(where, QByteArrayView(name.constData(), name.size()));
    return line < 0 ? nullptr : &where.lines[line];
}

QString Profile::read(QStringView section, QStringView key, const QString& defaultValue) const
{
    const Line* entry = findLine(section, key);
    // The default stands in for a missing key only; a key with nothing after its equals sign reads
    // as empty text.
    if (!entry)
        return defaultValue;
    // Blanks are trimmed before the quotes come off, so blanks inside quotes survive. The length
    // limit then counts the bytes without the quotes.
    const QByteArrayView value = unquoted(trimmed(view(entry->text).sliced(entry->valueAt)));
    return decoded(value.first(qMin(value.size(), kMaxValueLength)));
}

bool Profile::contains(QStringView section, QStringView key) const
{
    return findLine(section, key) != nullptr;
}

// Finds or adds the section, then replaces the key's value or adds a line for it. Inserting can
// move sections and lines, so a reference taken before an insertion must not be used after it.
void Profile::write(QStringView section, QStringView key, QStringView value)
{
    const QByteArray valueBytes = encodedLine(value);
    FoldedBuffer name;
    const bool sectionCanMatch = foldQuery(section, name);
    qsizetype target =
        sectionCanMatch ? findSection(QByteArrayView(name.constData(), name.size())) : -1;
    if (target < 0) {
        // A name the code page cannot hold is written with '?' and never
        // matches, as in the file.
        const QByteArrayView folded =
            sectionCanMatch ? QByteArrayView(name.constData(), name.size()) : QByteArrayView("\n");
        // At least 1, because parse() puts section 0 in place even for empty data, so target - 1
        // below is valid.
        target = placeOfNewSection(folded);
        // The line before it gets a line end: only the file's last line can
        // lack one.
        Section& before = sections_[target - 1];
        Line* lastLine = before.lines.isEmpty() ? (before.hasHeader ? &before.header : nullptr)
                                                : &before.lines.back();
        if (lastLine && lastLine->end == End::None)
            lastLine->end = End::CrLf;
        Section added;
        added.hasHeader = true;
        added.header.text = stored('[' + encodedLine(section) + ']');
        added.header.end = End::CrLf;
        added.name = stored(folded);
        index(added);
        // Taken before the insertion changes the size. At the end no other section's number
        // shifts, so one new index entry is enough.
        const bool atEnd = target == sections_.size();
        sections_.insert(target, std::move(added));
        if (!atEnd)
            indexSections(); // the sections after it moved
        else if (!sectionIndex_.contains(folded.toByteArray()))
            sectionIndex_.insert(folded.toByteArray(), target);
    }
    Section& where = sections_[target];

    const bool keyCanMatch = foldQuery(key, name);
    const qsizetype found =
        keyCanMatch ? findKey(where, QByteArrayView(name.constData(), name.size())) : -1;
    if (found >= 0) {
        // A value that reads back as the one written stays as it is written,
        // spaces and quotes included.
        Line& line = where.lines[found];
        const QByteArrayView old = view(line.text);
        if (unquoted(trimmed(old.sliced(line.valueAt))) == QByteArrayView(valueBytes))
            return;
        // Everything up to the equals sign stays as spelled: "Key =1" set to 2 becomes "Key =2".
        // The new line is put together in its own array first, since old may look into store_,
        // which stored() can move.
        line.text = stored(old.first(line.valueAt).toByteArray() + valueBytes);
        modified_ = true;
        return;
    }

    // A new key after the last line of its section that is not blank.
    qsizetype at = where.lines.size();
    // After a=1 and two blank lines, at ends as 1, so the blank lines go on separating this
    // section from the next.
    while (at > 0 && trimmed(view(where.lines[at - 1].text)).isEmpty())
        --at;
    // The header can stand in because target is never section 0, the one section without a header.
    Line& before = at > 0 ? where.lines[at - 1] : where.header;
    if (before.end == End::None)
        before.end = End::CrLf;
    const QByteArray keyBytes = encodedLine(key);
    Line line;
    line.text = stored(keyBytes + '=' + valueBytes);
    // The value begins right after the equals sign: for the key "ab" at 3.
    line.valueAt = keyBytes.size() + 1;
    line.end = End::CrLf;
    // A line whose key cannot match gets no name and stays out of the index, so writing that key
    // again adds another line.
    if (keyCanMatch && !name.isEmpty())
        line.name = stored(QByteArrayView(name.constData(), name.size()));
    where.lines.insert(at, line);
    // Only blank lines followed the new one, so the index holds; it grows
    // before it gets crowded.
    if (2 * (where.lines.size() + 1) > where.buckets.size())
        index(where);
    else if (line.name.size > 0)
        insertKey(where, at);
    modified_ = true;
}

void Profile::appendLine(QByteArray& out, const Line& line) const
{
    out.append(view(line.text));
    out.append(endBytes(int(line.end)));
}

QByteArray Profile::bytes() const
{
    qsizetype size = 0;
    for (const Section& section : sections_) {
        // 2 is the length of the longest line end, so the sum is an upper bound and the appends
        // below need no reallocation.
        size += section.header.text.size + 2;
        for (const Line& line : section.lines)
            size += line.text.size + 2;
    }
    QByteArray out;
    out.reserve(size);
    for (const Section& section : sections_) {
        if (section.hasHeader)
            appendLine(out, section.header);
        for (const Line& line : section.lines)
            appendLine(out, line);
    }
    return out;
}

void Profile::save(const QString& path) const
{
    // The save writes through a link to its target: one that is not the
    // user's own, or lies in a folder that others may change, is refused.
    if (!mayWriteThrough(path))
        throw Error(unableToWrite(path));
    // QSaveFile writes to a temporary file and replaces the target at commit(), so a failure
    // before that leaves the old file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw Error(unableToWrite(path));
    const QByteArray content = bytes();
    // The save file commits a file whose last bytes never reached the disk
    // unless a failed flush is caught first.
    if (file.write(content) != content.size() || !file.flush()) {
        file.cancelWriting();
        throw Error(unableToWrite(path));
    }
    // commit() returns false after cancelWriting(), so a fault set by a test ends in the same
    // Error as a real failure.
    if (saveFault() && saveFault()(path))
        file.cancelWriting();
    if (!file.commit())
        throw Error(unableToWrite(path));
}

void Profile::setSaveFaultForTests(std::function<bool(const QString& path)> fault)
{
    saveFault() = std::move(fault);
}
