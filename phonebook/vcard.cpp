#include "vcard.h"

#include "toolkit/codepage.h"

#include <QStringDecoder>

#include <algorithm>
#include <cstring>

namespace vcard {

namespace {

// The properties a card's name and numbers come from; every other one is
// only stepped over.
enum class Property {
    Other,
    Begin,
    End,
    Version,
    FormattedName,
    Name,
    Organization,
    Telephone,
    Agent
};

bool equalsNoCase(QByteArrayView a, QByteArrayView b)
{
    return a.size() == b.size() && qstrnicmp(a.data(), a.size(), b.data(), b.size()) == 0;
}

Property propertyOf(QByteArrayView name)
{
    // A group prefix ("item1.TEL") names no other property.
    const qsizetype dot = name.lastIndexOf('.');
    if (dot >= 0)
        name = name.sliced(dot + 1);
    static constexpr struct {
        const char* name;
        Property property;
    } known[] = {{"BEGIN", Property::Begin},     {"END", Property::End},
                 {"VERSION", Property::Version}, {"FN", Property::FormattedName},
                 {"N", Property::Name},          {"ORG", Property::Organization},
                 {"TEL", Property::Telephone},   {"AGENT", Property::Agent}};
    for (const auto& entry : known)
        if (equalsNoCase(name, entry.name))
            return entry.property;
    return Property::Other;
}

bool isBlank(QByteArrayView line)
{
    for (char c : line)
        if (c != ' ' && c != '\t')
            return false;
    return true;
}

bool isCardBoundary(QByteArrayView line)
{
    const QByteArrayView trimmed = line.trimmed();
    return equalsNoCase(trimmed, "BEGIN:VCARD") || equalsNoCase(trimmed, "END:VCARD");
}

// Where the name ends: at the first ";" (parameters follow) or ":" (the value
// follows); -1 for a line that is no property.
qsizetype nameEnd(QByteArrayView line)
{
    for (qsizetype i = 0; i < line.size(); ++i)
        if (line[i] == ';' || line[i] == ':')
            return i;
    return -1;
}

// The ":" that starts the value, skipping those inside quoted parameter
// values; an unclosed quote falls back to the first ":".
qsizetype valueColon(QByteArrayView line, qsizetype from)
{
    bool quoted = false;
    for (qsizetype i = from; i < line.size(); ++i) {
        if (line[i] == '"')
            quoted = !quoted;
        else if (line[i] == ':' && !quoted)
            return i;
    }
    return line.indexOf(':', from);
}

char asciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

bool containsNoCase(QByteArrayView haystack, QByteArrayView needle)
{
    // Only where the first letter matches is the whole compared: parameter
    // lists are short, but every line of a photo has one.
    const char first = asciiLower(needle.front());
    for (qsizetype i = 0; i + needle.size() <= haystack.size(); ++i)
        if (asciiLower(haystack[i]) == first &&
            equalsNoCase(haystack.sliced(i, needle.size()), needle))
            return true;
    return false;
}

bool isQuotedPrintable(QByteArrayView parameters)
{
    return containsNoCase(parameters, "QUOTED-PRINTABLE");
}

// The parameters' meaning for the values we read.
struct Parameters {
    bool quotedPrintable = false;
    QByteArray charset;
    QStringList types;
};

// A type list: "cell,voice", quoted or not, each type lower case.
void addTypes(QByteArrayView list, QStringList& types)
{
    qsizetype start = 0;
    for (qsizetype i = 0; i <= list.size(); ++i) {
        if (i < list.size() && list[i] != ',')
            continue;
        QByteArrayView type = list.sliced(start, i - start).trimmed();
        while (type.startsWith('"'))
            type = type.sliced(1);
        while (type.endsWith('"'))
            type.chop(1);
        if (!type.isEmpty())
            types.append(QString::fromLatin1(type).toLower());
        start = i + 1;
    }
}

void addParameter(QByteArrayView parameter, Parameters& parameters)
{
    const qsizetype equals = parameter.indexOf('=');
    if (equals < 0) {
        // vCard 2.1 names a type or the encoding alone ("TEL;CELL:").
        const QByteArrayView bare = parameter.trimmed();
        if (equalsNoCase(bare, "QUOTED-PRINTABLE"))
            parameters.quotedPrintable = true;
        else if (!equalsNoCase(bare, "BASE64") && !equalsNoCase(bare, "8BIT") &&
                 !equalsNoCase(bare, "7BIT"))
            addTypes(bare, parameters.types);
        return;
    }
    const QByteArrayView name = parameter.first(equals).trimmed();
    const QByteArrayView value = parameter.sliced(equals + 1).trimmed();
    if (equalsNoCase(name, "TYPE"))
        addTypes(value, parameters.types);
    else if (equalsNoCase(name, "ENCODING"))
        parameters.quotedPrintable = equalsNoCase(value, "QUOTED-PRINTABLE");
    else if (equalsNoCase(name, "CHARSET"))
        parameters.charset = value.toByteArray().replace('"', QByteArray());
}

// The parameters between the name and the value, split at ";" outside quotes.
Parameters parametersOf(QByteArrayView text)
{
    Parameters parameters;
    bool quoted = false;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] == '"')
            quoted = !quoted;
        if (i == text.size() || (text[i] == ';' && !quoted)) {
            if (i > start)
                addParameter(text.sliced(start, i - start), parameters);
            start = i + 1;
        }
    }
    return parameters;
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Soft line breaks are gone already (the lines were joined); an "=" that
// starts no hexadecimal pair stays as written.
QByteArray decodeQuotedPrintable(QByteArrayView value)
{
    QByteArray bytes;
    bytes.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] == '=' && i + 2 < value.size() && hexDigit(value[i + 1]) >= 0 &&
            hexDigit(value[i + 2]) >= 0) {
            bytes.append(char(hexDigit(value[i + 1]) * 16 + hexDigit(value[i + 2])));
            i += 2;
        } else {
            bytes.append(value[i]);
        }
    }
    return bytes;
}

// Bytes of no known charset: UTF-8 when they are, else Windows-1250, which
// older Windows programs write without naming it.
QString decodeUnnamed(QByteArrayView bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    return utf8.hasError() ? codepage::decode(bytes) : text;
}

// The value's text in its charset; the program's own table stands for
// Windows-1250, so that the converter is opened only for other code pages.
QString decodeCharset(QByteArrayView bytes, const QByteArray& charset)
{
    if (charset.isEmpty())
        return decodeUnnamed(bytes);
    if (equalsNoCase(charset, "UTF-8") || equalsNoCase(charset, "UTF8"))
        return QString::fromUtf8(bytes);
    if (equalsNoCase(charset, "WINDOWS-1250") || equalsNoCase(charset, "CP1250"))
        return codepage::decode(bytes);
    QStringDecoder decoder(charset.constData());
    if (!decoder.isValid())
        return decodeUnnamed(bytes);
    return decoder.decode(bytes);
}

// A file read from UTF-16 (unicodeFile) holds Unicode text whatever charset
// a value names; only quoted-printable bytes are still in theirs.
QString decodeValue(QByteArrayView value, const Parameters& parameters, bool unicodeFile)
{
    if (parameters.quotedPrintable)
        return decodeCharset(decodeQuotedPrintable(value), parameters.charset);
    if (unicodeFile)
        return QString::fromUtf8(value);
    return decodeCharset(value, parameters.charset);
}

// The parts of a text value between the unescaped separators; a backslash
// and the character after it are never a separator.
QList<QStringView> splitUnescaped(QStringView text, QChar separator)
{
    QList<QStringView> parts;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\\')
            ++i;
        else if (text[i] == separator) {
            parts.append(text.sliced(start, i - start));
            start = i + 1;
        }
    }
    parts.append(text.sliced(start));
    return parts;
}

// vCard 2.1 escapes only ";"; 3.0 and 4.0 also "," "\\" and line breaks. An
// escape of any other character is kept as written.
QString unescaped(QStringView text, bool version21)
{
    if (!text.contains(u'\\'))
        return text.toString();
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar next = i + 1 < text.size() ? text[i + 1] : QChar();
        if (text[i] != u'\\' || next.isNull()) {
            result.append(text[i]);
            continue;
        }
        if (next == u';')
            result.append(next);
        else if (version21)
            result.append(text[i]).append(next);
        else if (next == u'n' || next == u'N')
            result.append(u'\n');
        else if (next == u',' || next == u'\\')
            result.append(next);
        else
            result.append(text[i]).append(next);
        ++i;
    }
    return result;
}

QString joinedParts(const QStringList& parts, QStringView separator)
{
    QString joined;
    for (const QString& part : parts) {
        const QString trimmed = part.trimmed();
        if (trimmed.isEmpty())
            continue;
        if (!joined.isEmpty())
            joined += separator;
        joined += trimmed;
    }
    return joined;
}

// N is family;given;additional;prefix;suffix, each a list in 3.0 and 4.0.
QString spokenName(QStringView value, bool version21)
{
    const QList<QStringView> components = splitUnescaped(value, u';');
    QStringList spoken;
    for (const int index : {3, 1, 2, 0, 4}) {
        if (index >= components.size())
            continue;
        if (version21) {
            spoken.append(unescaped(components[index], true));
            continue;
        }
        for (const QStringView item : splitUnescaped(components[index], u','))
            spoken.append(unescaped(item, false));
    }
    return joinedParts(spoken, u" ");
}

// ORG is the organization and its units, joined as "Firm, Unit" reads.
QString organizationName(QStringView value, bool version21)
{
    QStringList parts;
    for (const QStringView component : splitUnescaped(value, u';'))
        parts.append(unescaped(component, version21));
    return joinedParts(parts, u", ");
}

// No-break, narrow and other Unicode spaces (pasted from web pages) as
// plain spaces: the number check and the code page take only those.
QString withPlainSpaces(QString number)
{
    for (QChar& c : number)
        if (c.category() == QChar::Separator_Space)
            c = u' ';
    return number;
}

// A 4.0 "tel:" URI gives the number without its scheme and its parameters.
QString telephoneNumber(QStringView value, bool version21)
{
    const QStringView trimmed = value.trimmed();
    if (trimmed.startsWith(u"tel:", Qt::CaseInsensitive)) {
        const QStringView number = trimmed.sliced(4);
        return withPlainSpaces(number.left(number.indexOf(u';')).trimmed().toString());
    }
    return withPlainSpaces(unescaped(trimmed, version21).trimmed());
}

// A TEL that is a word ("BusinessPhone", "ask Jenny") or an address
// ("sip:jenny@example.org") is no number to send to.
bool hasDigit(QStringView number)
{
    return std::any_of(number.begin(), number.end(),
                       [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// One logical line: the property's name, parameters and value.
struct Line {
    Property property = Property::Other;
    Parameters parameters;
    QByteArrayView value;
};

Line parsedLine(QByteArrayView text)
{
    Line line;
    const qsizetype end = nameEnd(text);
    line.property = propertyOf(text.first(end));
    const qsizetype colon = text[end] == ':' ? end : valueColon(text, end);
    if (colon < 0) {
        line.property = Property::Other;
        return line;
    }
    if (colon > end)
        line.parameters = parametersOf(text.sliced(end + 1, colon - end - 1));
    line.value = text.sliced(colon + 1);
    return line;
}

// What one card gave so far; the name's lines are decoded only when needed.
struct CardLines {
    bool version21 = false;
    QByteArray formattedName;
    QByteArray name;
    QByteArray organization;
    QList<Phone> phones;
};

QString decodedText(const QByteArray& logicalLine, bool unicodeFile)
{
    const Line line = parsedLine(logicalLine);
    return decodeValue(line.value, line.parameters, unicodeFile);
}

QString cardName(const CardLines& card, bool unicodeFile)
{
    if (!card.formattedName.isEmpty()) {
        const QString name =
            unescaped(decodedText(card.formattedName, unicodeFile), card.version21).trimmed();
        if (!name.isEmpty())
            return name;
    }
    if (!card.name.isEmpty()) {
        const QString name = spokenName(decodedText(card.name, unicodeFile), card.version21);
        if (!name.isEmpty())
            return name;
    }
    if (!card.organization.isEmpty()) {
        const QString name =
            organizationName(decodedText(card.organization, unicodeFile), card.version21);
        if (!name.isEmpty())
            return name;
    }
    return card.phones.isEmpty() ? QString() : card.phones.first().number;
}

class Reader {
public:
    Reader(QByteArrayView bytes, bool unicodeFile)
        : bytes_(bytes)
        , unicodeFile_(unicodeFile)
    {}

    Contents read();

private:
    void readPhysicalLine(QByteArrayView line);
    void readLastLine(QByteArrayView line);
    void startProperty(QByteArrayView line);
    void finishProperty();
    void takeProperty(const QByteArray& logicalLine);
    void takeCardProperty(const Line& line, const QByteArray& logicalLine);
    void takeAgentCardProperty(const Line& line, bool isVCard);
    void beginCard();
    void endCard();

    QByteArrayView bytes_;
    bool unicodeFile_;
    Contents contents_;
    bool inCard_ = false;
    bool sawCard_ = false;
    CardLines card_;

    // A 2.1 AGENT holds a card of its own, written whole on the lines after
    // it ("AGENT:BEGIN:VCARD", or "AGENT:" and then "BEGIN:VCARD"); it is no
    // contact, and the card around it goes on after its END.
    bool agentAwaitsCard_ = false;
    int agentCardDepth_ = 0;

    // The property whose lines are being read.
    bool pending_ = false;
    bool pendingKept_ = false;
    bool pendingQuotedPrintable_ = false;
    bool softBreak_ = false;
    QByteArray pendingLine_;
};

Contents Reader::read()
{
    QByteArrayView rest = bytes_;
    if (rest.startsWith("\xEF\xBB\xBF"))
        rest = rest.sliced(3);
    while (!rest.isEmpty()) {
        const char* newline = static_cast<const char*>(std::memchr(rest.data(), '\n', rest.size()));
        const qsizetype length = newline ? newline - rest.data() : rest.size();
        QByteArrayView line = rest.first(length);
        rest = rest.sliced(newline ? length + 1 : length);
        if (line.endsWith('\r'))
            line.chop(1);
        if (newline)
            readPhysicalLine(line);
        else
            readLastLine(line);
    }
    finishProperty();
    if (inCard_) {
        contents_.complete = false;
        if (!card_.phones.isEmpty())
            endCard();
    }
    if (!sawCard_)
        contents_.complete = false;
    return contents_;
}

void Reader::readPhysicalLine(QByteArrayView line)
{
    const bool continues = pending_ && ((softBreak_ && !isCardBoundary(line)) ||
                                        line.startsWith(' ') || line.startsWith('\t'));
    if (continues) {
        if (pendingKept_) {
            if (softBreak_) {
                pendingLine_.chop(1);
                pendingLine_.append(line);
            } else {
                // 2.1 folds at white space, which stays; 3.0 and 4.0 insert it.
                pendingLine_.append(card_.version21 ? line : line.sliced(1));
            }
        }
        softBreak_ = pendingQuotedPrintable_ && line.endsWith('=');
        return;
    }
    finishProperty();
    if (isBlank(line))
        return;
    startProperty(line);
}

// A last line without its line end inside a card may have been cut: it is
// left out, and so is the property it continues.
void Reader::readLastLine(QByteArrayView line)
{
    const bool continues =
        pending_ && (softBreak_ || line.startsWith(' ') || line.startsWith('\t'));
    if (!continues)
        finishProperty();
    if (!inCard_ || isCardBoundary(line))
        readPhysicalLine(line);
    else if (continues)
        pending_ = false;
}

void Reader::startProperty(QByteArrayView line)
{
    const qsizetype end = nameEnd(line);
    if (end < 0) {
        // No property: noise inside a card, no vCard outside one.
        if (!inCard_)
            contents_.complete = false;
        return;
    }
    const Property property = propertyOf(line.first(end));
    if (property != Property::Begin)
        agentAwaitsCard_ = false;
    pending_ = true;
    pendingKept_ = property != Property::Other;
    pendingQuotedPrintable_ = false;
    if (line[end] == ';') {
        const qsizetype colon = valueColon(line, end);
        pendingQuotedPrintable_ = colon > end && isQuotedPrintable(line.sliced(end, colon - end));
    }
    softBreak_ = pendingQuotedPrintable_ && line.endsWith('=');
    if (pendingKept_)
        pendingLine_ = line.toByteArray();
    else if (!inCard_)
        contents_.complete = false;
}

void Reader::finishProperty()
{
    if (pending_ && pendingKept_)
        takeProperty(pendingLine_);
    pending_ = false;
    pendingKept_ = false;
    softBreak_ = false;
}

void Reader::takeProperty(const QByteArray& logicalLine)
{
    const Line line = parsedLine(logicalLine);
    const bool isVCard = equalsNoCase(line.value.trimmed(), "VCARD");
    if (agentCardDepth_ > 0) {
        takeAgentCardProperty(line, isVCard);
        return;
    }
    if (line.property == Property::Begin && isVCard) {
        if (agentAwaitsCard_) {
            agentAwaitsCard_ = false;
            agentCardDepth_ = 1;
            return;
        }
        beginCard();
        return;
    }
    if (line.property == Property::End && isVCard) {
        if (inCard_)
            endCard();
        else
            contents_.complete = false;
        return;
    }
    if (!inCard_) {
        contents_.complete = false;
        return;
    }
    takeCardProperty(line, logicalLine);
}

void Reader::takeCardProperty(const Line& line, const QByteArray& logicalLine)
{
    switch (line.property) {
    case Property::Version:
        card_.version21 = line.value.trimmed().startsWith("2.");
        break;
    case Property::FormattedName:
        if (card_.formattedName.isEmpty())
            card_.formattedName = logicalLine;
        break;
    case Property::Name:
        if (card_.name.isEmpty())
            card_.name = logicalLine;
        break;
    case Property::Organization:
        if (card_.organization.isEmpty())
            card_.organization = logicalLine;
        break;
    case Property::Telephone: {
        Phone phone{telephoneNumber(decodeValue(line.value, line.parameters, unicodeFile_),
                                    card_.version21),
                    line.parameters.types};
        if (hasDigit(phone.number))
            card_.phones.append(std::move(phone));
        break;
    }
    case Property::Agent: {
        // A 3.0 or 4.0 agent's card is one escaped value, or a URI: skipped
        // with the line.
        const QByteArrayView value = line.value.trimmed();
        if (value.isEmpty())
            agentAwaitsCard_ = true;
        else if (equalsNoCase(value, "BEGIN:VCARD"))
            agentCardDepth_ = 1;
        break;
    }
    default:
        break;
    }
}

// Inside an agent's card only its own BEGIN and END count, and those of an
// agent's card in it.
void Reader::takeAgentCardProperty(const Line& line, bool isVCard)
{
    if (line.property == Property::End && isVCard)
        --agentCardDepth_;
    else if ((line.property == Property::Begin && isVCard) ||
             (line.property == Property::Agent &&
              equalsNoCase(line.value.trimmed(), "BEGIN:VCARD")))
        ++agentCardDepth_;
}

void Reader::beginCard()
{
    // A card begun inside another: the first one was cut short.
    if (inCard_) {
        contents_.complete = false;
        if (!card_.phones.isEmpty())
            endCard();
    }
    inCard_ = true;
    sawCard_ = true;
    agentAwaitsCard_ = false;
    card_ = CardLines();
}

void Reader::endCard()
{
    inCard_ = false;
    if (card_.phones.isEmpty()) {
        ++contents_.cardsWithoutNumber;
        return;
    }
    contents_.cards.append({cardName(card_, unicodeFile_).normalized(QString::NormalizationForm_C),
                            std::move(card_.phones)});
    card_ = CardLines();
}

} // namespace

Contents read(QByteArrayView bytes)
{
    // UTF-16 with its byte order mark, as some Windows tools write: read as
    // the same text in UTF-8.
    const bool littleEndian = bytes.startsWith("\xFF\xFE");
    if (littleEndian || bytes.startsWith("\xFE\xFF")) {
        const QByteArrayView units = bytes.sliced(2);
        QString text(units.size() / 2, Qt::Uninitialized);
        for (qsizetype i = 0; i < text.size(); ++i) {
            const auto first = uchar(units[2 * i]);
            const auto second = uchar(units[2 * i + 1]);
            text[i] = littleEndian ? QChar(char16_t(second << 8 | first))
                                   : QChar(char16_t(first << 8 | second));
        }
        const QByteArray utf8 = text.toUtf8();
        return Reader(utf8, true).read();
    }
    return Reader(bytes, false).read();
}

} // namespace vcard
