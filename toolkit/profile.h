#pragma once
// An INI file ("profile") held in memory, read and written by the rules the
// settings file has always followed:
// - section and key names match without regard to case; the first section and
//   the first key of a name count;
// - a missing key gives the default, a present empty value is empty;
// - a value loses the spaces around it and one pair of surrounding single or
//   double quotes, and at most kMaxValueLength characters come back;
// - a write replaces one key's value in place and keeps every other line
//   byte for byte; a new key goes at the end of its section, a new section at
//   the end of the file (or before the trailing sections, setTrailingSections), each line ended
//   by CR LF;
// - the bytes are Windows-1250.
// The file is parsed once when loaded and written whole when saved.

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringView>

#include <functional>
#include <span>

class Profile {
public:
    static constexpr qsizetype kMaxValueLength = 2047;

    Profile()
        : Profile(QByteArray())
    {}
    explicit Profile(const QByteArray& bytes);

    // The file's profile; a missing or unreadable file gives an empty one.
    static Profile load(const QString& path);
    // The same for a profile that is to be saved back: a file that exists but
    // cannot be read throws Error "Unable to write to <path>", since saving
    // over it would lose what it holds.
    static Profile loadForUpdate(const QString& path);

    QString read(QStringView section, QStringView key, const QString& defaultValue = {}) const;
    bool contains(QStringView section, QStringView key) const;
    // A value is one line: line breaks in it become spaces, and characters
    // the code page cannot hold become '?'.
    void write(QStringView section, QStringView key, QStringView value);

    // Sections that stay after all others, in this order: a new one goes
    // before the first of them in the file that the order puts later, any
    // other new section before the first of them; else at the end. A file
    // without them gets its new sections at its end, as always.
    void setTrailingSections(std::span<const QStringView> order);

    // Whether a write changed the bytes.
    bool isModified() const { return modified_; }
    QByteArray bytes() const;

    // Writes the whole file at once through a temporary file, so a failed save
    // leaves the former file whole. Throws Error "Unable to write to <path>".
    void save(const QString& path) const;

    // Tests make saves fail here: when fault(path) is true, the save fails
    // after the new bytes were written to the temporary file.
    static void setSaveFaultForTests(std::function<bool(const QString& path)> fault);

private:
    enum class End : quint8 { None, Lf, CrLf };
    // Bytes of the file, or of the profile's own store for what was written.
    struct Span {
        qsizetype at = 0;
        qsizetype size = 0;
        bool stored = false;
    };
    struct Line {
        Span text;             // without its end
        Span name;             // the key's name folded to lower case; empty if no key
        qsizetype valueAt = 0; // in text, just after the '='
        End end = End::None;
    };
    struct Section {
        Span name;              // folded
        bool hasHeader = false; // false only for what precedes the first section
        Line header;
        QList<Line> lines;
        // Open addressing on the folded names: index of the first line of a
        // name plus one, 0 where free.
        QList<qsizetype> buckets;
    };

    QByteArrayView view(Span span) const;
    Span stored(QByteArrayView bytes);
    void parse();
    void index(Section& section) const;
    bool insertKey(Section& section, qsizetype line) const;
    qsizetype findKey(const Section& section, QByteArrayView folded) const;
    qsizetype findSection(QByteArrayView folded) const;
    const Line* findLine(QStringView section, QStringView key) const;
    void indexSections();
    qsizetype placeOfNewSection(QByteArrayView folded) const;
    void appendLine(QByteArray& out, const Line& line) const;

    QByteArray data_;  // the file's bytes
    QByteArray store_; // written texts and names
    QList<Section> sections_;
    // The first section of each folded name, by its index in sections_: a
    // file of many sections is searched once per read, not section by section.
    QHash<QByteArray, qsizetype> sectionIndex_;
    QList<QByteArray> trailingSections_; // folded
    bool modified_ = false;
};
