// What a text costs as SMS (GSM 7-bit or Unicode, parts, room left, the
// characters that force Unicode) and the removal of diacritics.

#include "program_fixture.h"

#include "editor/sms_cost.h"

#include <numeric>

namespace {

// The piece is taken as UTF-16, so a character beyond the BMP repeats as a whole pair: times(35,
// u"😀") is 70 units long.
QString times(qsizetype count, QStringView piece)
{
    return piece.toString().repeated(count);
}

// Parts and room left counted the plain way, character by character, as a
// phone fills its messages: a character that does not fit the part goes
// whole into the next one.
std::pair<int, int> plainCount(const QString& text)
{
    QList<int> septets;
    QList<int> units;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // CR LF counts as one character, so the CR is stepped over and the LF stands for both. A
        // CR with no LF after it is counted on its own.
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        // Both halves must be there. A lone surrogate is no pair, so it goes through gsmSeptets()
        // like other single units and is one unit wide.
        const bool pair = text[i].isHighSurrogate() && i + 1 < text.size() &&
                          text[i + 1].isLowSurrogate();
        // Width 0 means the character has no place in GSM 7-bit. gsmSeptets() takes one QChar, so
        // a pair gets its 0 here without asking.
        septets << (pair ? 0 : sms::gsmSeptets(text[i]));
        units << (pair ? 2 : 1);
        i += pair ? 1 : 0;
    }
    // A single 0 anywhere switches the whole text to Unicode, also the characters before it.
    const bool unicode = septets.contains(0);
    const QList<int>& widths = unicode ? units : septets;
    // The plain sum decides only whether one message is enough. Past that it cannot give the
    // number of parts, because a character moved whole leaves a gap behind it.
    const int total = std::accumulate(widths.cbegin(), widths.cend(), 0);
    const int single = unicode ? sms::kUnicodeSingle : sms::kGsmSingle;
    // A single message holds more than a part of a longer text, so this case comes first. Empty
    // text ends here too, with 0 parts and the full 160 left.
    if (total <= single)
        return {total > 0 ? 1 : 0, single - total};
    const int part = unicode ? sms::kUnicodePart : sms::kGsmPart;
    int parts = 1;
    int used = 0;
    for (int width : widths) {
        // With 152 "a", a "€" and 10 more "a", the first part has 152 septets used and 152 + 2 >
        // 153, so "€" opens the second part, which ends with 2 + 10 = 12 used and 141 left.
        if (used + width > part) {
            ++parts;
            used = 0;
        }
        used += width;
    }
    // Only the last part's room is reported; septets or units left free in earlier parts are lost.
    return {parts, part - used};
}

} // namespace

// QtTest runs the private slots as tests, and a slot ending in _data supplies the rows for the
// slot named before the suffix. A new test with rows therefore needs both names to match.
class TestSmsCost : public QObject {
    Q_OBJECT
private slots:
    void cost_data();
    void cost();
    void gsmAlphabetOfTheCodePage();
    void tallyFollowsLineEdits_data();
    void tallyFollowsLineEdits();
    void tallyFollowsEditsOfLongText_data();
    void tallyFollowsEditsOfLongText();
    void costLine_data();
    void costLine();
    void withoutDiacritics_data();
    void withoutDiacritics();
};

// The rows sit on both sides of the limits: 160 septets for one GSM message and 153 for each part,
// 70 and 67 units in Unicode. "left" is counted in septets or units, whichever the encoding uses.
void TestSmsCost::cost_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("unicode");
    QTest::addColumn<int>("parts");
    QTest::addColumn<int>("left");
    QTest::addColumn<QString>("causes");
    QTest::newRow("empty") << "" << false << 0 << 160 << "";
    QTest::newRow("160 plain") << times(160, u"a") << false << 1 << 0 << "";
    // One character over the single message changes the limit for all of it: 2 × 153 − 161 = 145
    // left, not 159.
    QTest::newRow("161 plain") << times(161, u"a") << false << 2 << 145 << "";
    QTest::newRow("306 plain") << times(306, u"a") << false << 2 << 0 << "";
    QTest::newRow("307 plain") << times(307, u"a") << false << 3 << 152 << "";
    QTest::newRow("extension character in one message")
        << times(158, u"a") + QChar(u'€') << false << 1 << 0 << "";
    // 159 + 2 = 161 septets are too many for one message. Split, the first part takes 153 "a" and
    // the second 6 "a" and the "€", so 153 − 8 = 145 are left.
    QTest::newRow("extension character does not fit one message")
        << times(159, u"a") + QChar(u'€') << false << 2 << 145 << "";
    // The 153rd septet cannot hold a two-septet character: it moves whole.
    QTest::newRow("extension character at the 153rd septet")
        << times(152, u"a") + QChar(u'€') + times(10, u"a") << false << 2 << 141 << "";
    // 151 + 2 fills the first part exactly, so nothing is lost and the ten "a" leave 153 − 10 =
    // 143.
    QTest::newRow("extension character ending a part")
        << times(151, u"a") + QChar(u'€') + times(10, u"a") << false << 2 << 143 << "";
    QTest::newRow("70 with one č") << QChar(u'č') + times(69, u"a") << true << 1 << 0 << "č";
    // 2 × 67 − 71 = 63: the limit drops from 70 to 67 as soon as a second part is needed.
    QTest::newRow("71 with one č") << QChar(u'č') + times(70, u"a") << true << 2 << 63 << "č";
    QTest::newRow("134 with one č") << QChar(u'č') + times(133, u"a") << true << 2 << 0 << "č";
    QTest::newRow("135 with one č") << QChar(u'č') + times(134, u"a") << true << 3 << 66 << "č";
    // Two CR LF pairs, a lone LF and a lone CR make four characters, and 160 − 4 = 156.
    QTest::newRow("only line breaks") << "\r\n\r\n\n\r" << false << 1 << 156 << "";
    QTest::newRow("line break counts one in Unicode")
        << QString::fromUtf8("ž\r\n") + times(68, u"a") << true << 1 << 0 << "ž";
    // The text is 49 units long, so 70 − 49 = 21 are left. "ä" and "é" are no causes, being in the
    // default alphabet, and "ť", "ú" and "ý" come after the twelfth cause and are not listed.
    QTest::newRow("Slovak alphabet")
        << QString::fromUtf8("aáäbcčdďdzdžeéfghchiíjklĺľmnňoóôpqrŕsštťuúvwxyýzž") << true << 1 << 21
        << QString::fromUtf8("áčďžíĺľňóôŕš");
    // Causes stand in the order of first appearance: the second "č" adds nothing, and "ď" and "ŕ",
    // the 13th and 14th different ones, are left out.
    QTest::newRow("twelve causes at most, each once")
        << QString::fromUtf8("ččšťžľňáíóúýôďŕ") << true << 1 << 55
        << QString::fromUtf8("čšťžľňáíóúýô");
    QTest::newRow("backtick") << "a`b" << true << 1 << 67 << "`";
    // Only the small letter forces Unicode; the capital "Ç" is in the default alphabet, as
    // gsmAlphabetOfTheCodePage() checks.
    QTest::newRow("small c cedilla")
        << QString::fromUtf8("ç") << true << 1 << 69 << QString::fromUtf8("ç");
    QTest::newRow("no-break space and tab")
        << QString::fromUtf8("a\u00A0\tb") << true << 1 << 66 << QString::fromUtf8("\u00A0\t");
    // A character beyond the BMP takes two units, and a part never ends
    // between them: a part holds 33 such characters and a unit stays free.
    QTest::newRow("35 emoji in one message") << times(35, u"😀") << true << 1 << 0 << "😀";
    // Dividing 134 units by 67 would give two full parts. Pairs stay whole, so each part takes 33
    // emoji and the last one opens a third part, with 67 − 2 = 65 left.
    QTest::newRow("67 emoji") << times(67, u"😀") << true << 3 << 65 << "😀";
    // After 66 "č" one unit is free, too little for the pair. The second part then holds 2 + 3
    // units and has 62 left.
    QTest::newRow("emoji moved whole to the next part")
        << times(66, u"č") + "😀xxx" << true << 2 << 62 << "č😀";
    // Here 65 + 2 fills the first part to the last unit, so only the four "x" are in the second.
    QTest::newRow("emoji ending a part")
        << times(65, u"č") + "😀xxxx" << true << 2 << 63 << "č😀";
    QTest::newRow("a lone surrogate is one unit")
        << "a" + QString(QChar(0xD83D)) << true << 1 << 68 << QString(QChar(0xD83D));
}

void TestSmsCost::cost()
{
    QFETCH(QString, text);
    QFETCH(bool, unicode);
    QFETCH(int, parts);
    QFETCH(int, left);
    QFETCH(QString, causes);
    const sms::Cost cost = sms::costOf(text);
    QCOMPARE(cost.encoding == sms::Encoding::Unicode, unicode);
    QCOMPARE(cost.parts, parts);
    QCOMPARE(cost.left, left);
    // Joined without a separator, the causes are checked for content and order in one comparison.
    QCOMPARE(cost.causes.join(QString()), causes);
}

// Checks the three answers of gsmSeptets(): 1 for the default alphabet, 2 for the extension
// characters and 0 for what forces Unicode.
void TestSmsCost::gsmAlphabetOfTheCodePage()
{
    // Of the code page's characters beyond ASCII, these are in the default
    // alphabet; all else beyond ASCII forces Unicode.
    const QString inDefault = QString::fromUtf8("¤§ÄÇÉÖÜßäéöü");
    for (QChar c : inDefault)
        QCOMPARE(sms::gsmSeptets(c), 1);
    for (QChar c : QStringLiteral("\f^{}\\[~]|") + QString::fromUtf8("€"))
        QCOMPARE(sms::gsmSeptets(c), 2);
    for (QChar c : QString::fromUtf8("`çáčďľňôŕšťúýžĄŁ„“…\u00A0\u00AD\t"))
        QCOMPARE(sms::gsmSeptets(c), 0);
    // Covers printable ASCII from space to "~". The characters skipped here are the ones the loops
    // above expect to take two septets, and the backtick, which takes none.
    for (char16_t c = u' '; c < 0x7F; ++c)
        if (!QStringLiteral("`^{}\\[~]|").contains(QChar(c)))
            QCOMPARE(sms::gsmSeptets(QChar(c)), 1);
}

// Each piece is drawn with equal chance, so the repeated "a" makes plain letters more frequent,
// and the long run of "a" moves a line across part boundaries quickly.
void TestSmsCost::tallyFollowsLineEdits_data()
{
    QTest::addColumn<QStringList>("pieces");
    const QStringList gsm = {"a",  "a", "a", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa",
                             "€",  "^", "{", "\r", " "};
    QTest::newRow("GSM 7-bit, parts shifted by two-septet characters") << gsm;
    // One piece in ten is now "č", and the encoding switches when the last "č" leaves the text or
    // the first one arrives.
    QTest::newRow("now and then Unicode") << gsm + QStringList{QString::fromUtf8("č")};
    QTest::newRow("Unicode, parts shifted by emoji")
        << QStringList{"a", "č", "čččččččččččččččččččč", "😀", "👍🏽", "\r", " "};
}

void TestSmsCost::tallyFollowsLineEdits()
{
    // Lines replaced one edit at a time give the cost of the whole text
    // counted afresh, through every part boundary and encoding change.
    QFETCH(QStringList, pieces);
    // The fixed seed gives the same edits on every run, so a step number in a failure message can
    // be reached again.
    QRandomGenerator random(20261216);
    const auto anyLine = [&] {
        QString line;
        for (int n = int(random.bounded(30)); n > 0; --n)
            line += pieces[random.bounded(int(pieces.size()))];
        return line;
    };
    sms::Tally tally;
    // The tally gets no reset() here, so the list starts as what a fresh tally has to stand for:
    // one empty line.
    QStringList lines = {QString()};
    for (int step = 0; step < 2000; ++step) {
        // The position may equal the number of lines, which appends. The count to remove is then
        // cut to what exists from there on, here 0.
        const qsizetype first = random.bounded(int(lines.size()) + 1);
        const qsizetype removed = qMin<qsizetype>(random.bounded(3), lines.size() - first);
        QStringList added;
        for (int n = int(random.bounded(3)); n > 0; --n)
            added << anyLine();
        // A text has at least one line, even if empty, so an edit that would remove all of them
        // gets a new one.
        if (lines.size() - removed + added.size() == 0)
            added << anyLine();
        lines.remove(first, removed);
        for (qsizetype i = 0; i < added.size(); ++i)
            lines.insert(first + i, added[i]);
        tally.replaceLines(first, removed, {added.cbegin(), added.cend()});
        QCOMPARE(tally.lineCount(), lines.size());
        const QString text = lines.join(QStringLiteral("\r\n"));
        const sms::Cost expected = sms::costOf(text);
        // costOf() is itself checked against the plain count before the tally is compared with it,
        // so a mistake they share does not pass unnoticed.
        QCOMPARE(std::make_pair(expected.parts, expected.left), plainCount(text));
        // Compared by hand instead of with QCOMPARE, so that the message can name the step and
        // show both costs as readable lines.
        if (!(tally.cost() == expected))
            QFAIL(qPrintable(QStringLiteral("step %1: %2, expected %3")
                                 .arg(step)
                                 .arg(sms::costLine(tally.cost()), sms::costLine(expected))));
    }
}

void TestSmsCost::tallyFollowsEditsOfLongText_data()
{
    QTest::addColumn<QString>("words");
    QTest::addColumn<QString>("place"); // "start", "middle" or "end"
    // Two-septet characters and surrogate pairs: every edit shifts the part
    // boundaries of all the lines after it.
    const QString gsm = QString::fromUtf8("Cena 5€ {vstup} o piatej. ");
    const QString unicode = QString::fromUtf8("Čau 😀, príď o piatej. ");
    for (const char* place : {"start", "middle", "end"}) {
        QTest::addRow("GSM 7-bit, %s", place) << gsm << QString::fromLatin1(place);
        QTest::addRow("Unicode, %s", place) << unicode << QString::fromLatin1(place);
    }
}

void TestSmsCost::tallyFollowsEditsOfLongText()
{
    // A text of many lines edited at one place as a user types there, and
    // once elsewhere, gives after every edit the cost counted afresh.
    QFETCH(QString, words);
    QFETCH(QString, place);
    QStringList lines;
    // Lines of one to seven repeats of the words differ in length, so part boundaries fall at
    // different places in them.
    for (int i = 0; i < 300; ++i)
        lines << words.repeated(1 + i % 7);
    sms::Tally tally;
    tally.reset(lines.join(QStringLiteral("\r\n")));
    // Makes the same edit in the list and in the tally, then compares the tally with both costOf()
    // and plainCount() on the joined text.
    const auto replace = [&](qsizetype first, qsizetype removed, const QStringList& added) {
        lines.remove(first, removed);
        for (qsizetype i = 0; i < added.size(); ++i)
            lines.insert(first + i, added[i]);
        tally.replaceLines(first, removed, {added.cbegin(), added.cend()});
        const QString text = lines.join(QStringLiteral("\r\n"));
        QCOMPARE(tally.lineCount(), lines.size());
        QCOMPARE(tally.cost(), sms::costOf(text));
        const sms::Cost cost = tally.cost();
        QCOMPARE(std::make_pair(cost.parts, cost.left), plainCount(text));
    };
    // Typing is passed on as the editor's line would be: the one line is replaced by itself with
    // the new text at its end.
    const auto typeAt = [&](qsizetype line, const QString& typed) {
        replace(line, 1, {lines[line] + typed});
    };
    const qsizetype at = place == u"start" ? 0 : place == u"middle" ? lines.size() / 2 : 299;
    typeAt(at, QStringLiteral("a"));
    typeAt(at, QString::fromUtf8("€"));
    typeAt(at, QString::fromUtf8("č"));
    typeAt(at, QString::fromUtf8("😀"));
    // Takes back the last three units, the two of "😀" and the "č". In the GSM rows nothing else
    // forces Unicode, so the encoding falls back to 7-bit.
    replace(at, 1, {lines[at].chopped(3)});
    // A line break typed, and taken back.
    replace(at, 1, {lines[at].left(5), lines[at].mid(5)});
    // The line at + 1 exists even for the last line, because the break has just made it. In the
    // Unicode rows the break after 5 units cuts "😀" in two, leaving a lone half on each line, and
    // this join makes them a pair again.
    replace(at, 2, {lines[at] + lines[at + 1]});
    // Two lines joined, the edited one and the one before it (after it at
    // the start), and broken again elsewhere.
    const qsizetype before = qMax<qsizetype>(at, 1) - 1;
    replace(before, 2, {lines[before] + lines[before + 1]});
    replace(before, 1, {lines[before].left(10), lines[before].mid(10)});
    // For the middle and end rows this edit is far from the others, so whatever the tally keeps
    // about the text between must follow.
    typeAt(0, QStringLiteral("{"));
    typeAt(at, QStringLiteral("x"));
}

void TestSmsCost::costLine_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("room"); // characters the line may take; 0 for any
    QTest::addColumn<QString>("line");
    QTest::newRow("empty") << "" << 0 << QString::fromUtf8("SMS: 0 · GSM 7-bit · ostáva 160");
    QTest::newRow("GSM") << times(161, u"a") << 0
                         << QString::fromUtf8("SMS: 2 · GSM 7-bit · ostáva 145");
    QTest::newRow("Unicode") << QString::fromUtf8("čaj a šálka") << 0
                             << QString::fromUtf8("SMS: 1 · Unicode · ostáva 59 · kvôli: č š á");
    QTest::newRow("invisible causes in words")
        << QString::fromUtf8("a\u00A0b\tc\u00ADd") << 0
        << QString::fromUtf8("SMS: 1 · Unicode · ostáva 63 · kvôli: nezlomiteľná medzera, "
                             "tabulátor, mäkký spojovník");
    // Five characters that would show as nothing, in this order: the tab and the two others with a
    // name of their own, then two that are named by code point.
    const QString invisible = QString::fromUtf8("\t\u00A0\u00AD\u0001\u0002");
    QTest::newRow("control characters")
        << invisible << 0
        << QString::fromUtf8("SMS: 1 · Unicode · ostáva 65 · kvôli: tabulátor, nezlomiteľná "
                             "medzera, mäkký spojovník, riadiaci znak U+0001, riadiaci znak "
                             "U+0002");
    const QString cut = QString::fromUtf8("SMS: 1 · Unicode · ostáva 65 · kvôli: tabulátor +4");
    QTest::newRow("cut to what fits") << invisible << int(cut.size()) << cut;
    // Twelve more characters are too few for ", nezlomiteľná medzera", which needs 22, so the line
    // stays as in the row above.
    QTest::newRow("cut between names, never inside one")
        << invisible << int(cut.size() + 12) << cut;
    // The limit governs only the causes: even when the line is longer than the room, its head and
    // the count of causes stay.
    QTest::newRow("no cause fits") << invisible << 10
                                   << QString::fromUtf8("SMS: 1 · Unicode · ostáva 65 · kvôli: +5");
    // Fourteen causes but twelve listed: the "+2" needs a count of the different causes beyond the
    // list.
    QTest::newRow("more causes than listed")
        << QString::fromUtf8("áčďíĺľňóôŕšťúý") << 0
        << QString::fromUtf8("SMS: 1 · Unicode · ostáva 56 · kvôli: á č ď í ĺ ľ ň ó ô ŕ š ť +2");
    QTest::newRow("emoji whole") << QString::fromUtf8("a😀b😀") << 0
                                 << QString::fromUtf8("SMS: 1 · Unicode · ostáva 64 · kvôli: 😀");
}

void TestSmsCost::costLine()
{
    QFETCH(QString, text);
    QFETCH(int, room);
    QFETCH(QString, line);
    // The limit reaches costLine() as a question about a finished line, so a caller can answer by
    // length, as here, or by some other measure.
    const auto fits = [room](QStringView shown) { return room == 0 || shown.size() <= room; };
    QCOMPARE(sms::costLine(sms::costOf(text), fits), line);
}

// "room" is how many characters the result may be longer than the text, not its greatest length:
// "…" with room 2 becomes "...", which is 3 long.
void TestSmsCost::withoutDiacritics_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("room");
    QTest::addColumn<QString>("plain");
    const int plenty = 1000;
    QTest::newRow("small letters")
        << QString::fromUtf8("áäčďéěíĺľňóôőöŕřšťúůűüýž") << plenty << "aacdeeillnoooorrstuuuuyz";
    QTest::newRow("capitals") << QString::fromUtf8("ÁÄČĎÉĚÍĹĽŇÓÔŐÖŔŘŠŤÚŮŰÜÝŽ") << plenty
                              << "AACDEEILLNOOOORRSTUUUUYZ";
    QTest::newRow("other letters of the code page")
        << QString::fromUtf8("ąćęńśźżăâîşţçÇ") << plenty << "acenszzaaistcC";
    QTest::newRow("no decomposition") << QString::fromUtf8("łŁđĐ") << plenty << "lLdD";
    QTest::newRow("quotes") << QString::fromUtf8("„a“ ”b« »‚c‘ ’‹d›") << plenty
                            << "\"a\" \"b\" \"'c' ''d'";
    QTest::newRow("dashes") << QString::fromUtf8("a–b—c") << plenty << "a-b-c";
    QTest::newRow("no-break space") << QString::fromUtf8("a\u00A0b") << plenty << "a b";
    QTest::newRow("soft hyphen and lone accents dropped")
        << QString::fromUtf8("a\u00ADbˇ˘˛¨¸˝˙c") << plenty << "abc";
    QTest::newRow("spacing accents as apostrophes")
        << QString::fromUtf8("It´s `on`") << plenty << "It's 'on'";
    // Combining marks are removed wherever they follow a letter, also two in a row as after the
    // last "e".
    QTest::newRow("decomposed letters")
        << QString::fromUtf8("c\u030Ca\u0301 Z\u030Ce\u0301\u0301") << plenty << "ca Ze";
    QTest::newRow("symbols with a plain form")
        << QString::fromUtf8("2×3 • a·b ™ © ® ±1") << plenty << "2x3 * a.b TM (c) (R) +/-1";
    QTest::newRow("emoji stay whole") << QString::fromUtf8("😀é👍🏽") << plenty
                                      << QString::fromUtf8("😀e👍🏽");
    QTest::newRow("ellipsis") << QString::fromUtf8("no…") << plenty << "no...";
    QTest::newRow("others stay") << QString::fromUtf8("ß€÷§¤@¶\r\n") << plenty
                                 << QString::fromUtf8("ß€÷§¤@¶\r\n");
    QTest::newRow("ellipsis past the limit stays")
        << QString::fromUtf8("š…") << 1 << QString::fromUtf8("s…");
    QTest::newRow("ellipsis just fits") << QString::fromUtf8("…") << 2 << "...";
    // Dropping the soft hyphen frees one character, which with the room of 1 pays for the two that
    // "..." adds.
    QTest::newRow("a dropped character makes room") << QString::fromUtf8("\u00AD…") << 1 << "...";
    // Replacing one letter by one needs no room, so "ž" is changed even after an ellipsis that had
    // to stay.
    QTest::newRow("no room at all") << QString::fromUtf8("…ž") << 0 << QString::fromUtf8("…z");
    // "(c)" uses up both spare characters, and "TM" would need one more.
    QTest::newRow("symbol past the limit stays")
        << QString::fromUtf8("©™") << 2 << QString::fromUtf8("(c)™");
}

void TestSmsCost::withoutDiacritics()
{
    QFETCH(QString, text);
    QFETCH(int, room);
    QFETCH(QString, plain);
    QCOMPARE(sms::withoutDiacritics(text, room), plain);
}

ZELVIK_TEST(TestSmsCost)
#include "tst_sms_cost.moc"
