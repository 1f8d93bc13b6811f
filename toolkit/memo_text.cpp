#include "memo_text.h"

namespace memotext {

QString withCrLfBreaks(QStringView text)
{
    QString result;
    result.reserve(text.size() + text.size() / 32);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r') {
            result += u"\r\n";
            if (i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
        } else if (c == u'\n') {
            result += u"\r\n";
        } else {
            result += c;
        }
    }
    return result;
}

QString toDocument(QStringView text)
{
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r') {
            if (i + 1 < text.size() && text[i + 1] == u'\n') {
                result += u'\n';
                ++i;
            } else {
                result += kLoneCrMark;
            }
        } else if (c == u'\n') {
            result += kLoneLfMark;
        } else {
            result += c;
        }
    }
    return result;
}

QString fromDocument(QStringView raw)
{
    QString result;
    result.reserve(raw.size() + raw.size() / 32);
    for (QChar c : raw) {
        switch (c.unicode()) {
        case QChar::ParagraphSeparator:
        case QChar::LineSeparator:
            result += u"\r\n";
            break;
        case 0x240D:
            result += u'\r';
            break;
        case 0x240A:
            result += u'\n';
            break;
        default:
            result += c;
        }
    }
    return result;
}

qsizetype fittingLength(QStringView text, qsizetype room)
{
    if (room <= 0)
        return 0;
    if (room >= text.size())
        return text.size();
    if (text[room - 1] == u'\r' && text[room] == u'\n')
        return room - 1;
    return room;
}

} // namespace memotext
