// vCard files as phones write them, and the rows their import adds: each
// fixture shows one rule of the reader or of the rows, checked by the exact
// rows and the summary's counts.

#include "program_fixture.h"

#include "entry_texts.h"

#include "phonebook/contact_import.h"
#include "phonebook/vcard.h"
#include "sending/phone_number.h"

using addressbook::Entry;

namespace {

// added, already there, without number, names changed, incomplete files.
QList<int> counts(const contactimport::Summary& summary)
{
    return {summary.added, summary.alreadyThere, summary.withoutNumber, summary.namesChanged,
            summary.incompleteFiles};
}

// Each line passed in must end with its own CRLF, because END:VCARD is appended directly behind
// it. Rows that test version 2.1 or 4.0 or a broken card write the frame themselves.
QByteArray card(const QByteArray& lines)
{
    return "BEGIN:VCARD\r\nVERSION:3.0\r\n" + lines + "END:VCARD\r\n";
}

// The text as UTF-16 with its byte order mark, as some Windows tools write it.
QByteArray utf16(const QString& text, QSysInfo::Endian order)
{
    QByteArray bytes = order == QSysInfo::LittleEndian ? "\xFF\xFE" : "\xFE\xFF";
    // Goes by UTF-16 code unit: Ľ, U+013D, becomes 3D 01 in little endian and 01 3D in big endian.
    // The bytes are appended one by one as char, so the zero high byte of an ASCII letter is kept
    // and does not end a string.
    for (QChar c : text) {
        const char high = char(c.unicode() >> 8);
        const char low = char(c.unicode() & 0xFF);
        bytes.append(order == QSysInfo::LittleEndian ? low : high);
        bytes.append(order == QSysInfo::LittleEndian ? high : low);
    }
    return bytes;
}

} // namespace

// Each test has a _data function that fills a table, and Qt Test runs the test once per row. The
// first two tests go through reader and import together, the other three call the number and name
// rules of contactimport directly.
class TestVCard : public QObject {
    Q_OBJECT

private slots:
    void importedRows_data();
    void importedRows();
    void duplicates_data();
    void duplicates();
    void numberKey_data();
    void numberKey();
    void sameNumber_data();
    void sameNumber();
    void faxNames_data();
    void faxNames();
};

void TestVCard::importedRows_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // The expected rows as one flat list, name and number in turn. A card with several numbers
    // gives several pairs, while the counts go by card, not by row.
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QList<int>>("counts");

    // The two bytes of í, C3 and AD, stand on either side of the soft break, so the lines must be
    // joined before the bytes are decoded as UTF-8. FN also wins over N here, and a single mobile
    // number gets no "(mobil)".
    QTest::newRow("2.1 quoted-printable, a soft break inside a letter")
        << QByteArray("BEGIN:VCARD\r\nVERSION:2.1\r\n"
                      "N;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:=C5=A0=C5=A5astn=C3=BD;Jano;;;\r\n"
                      "FN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:=C4=BDubom=C3=\r\n"
                      "=ADr =C5=A0=C5=A5astn=C3=BD\r\n"
                      "TEL;CELL;PREF:+421900123456\r\nEND:VCARD\r\n")
        << QStringList{QStringLiteral("Ľubomír Šťastný"), "+421900123456"}
        << QList<int>{1, 0, 0, 0, 0};
    // N holds family name, given name, further names, prefix and suffix in that order. Without an
    // FN the name is put together as prefix, given, family, suffix, and the empty third part
    // leaves no double space.
    QTest::newRow("2.1 N in spoken order, bare QUOTED-PRINTABLE")
        << QByteArray("BEGIN:VCARD\r\nVERSION:2.1\r\n"
                      "N;CHARSET=UTF-8;QUOTED-PRINTABLE:=C5=A0=C5=A5astn=C3=BD;=C4=BDubom=C3=\r\n"
                      "=ADr;;Ing.;PhD.\r\nTEL:0900111222\r\nEND:VCARD\r\n")
        << QStringList{QStringLiteral("Ing. Ľubomír Šťastný PhD."), "0900111222"}
        << QList<int>{1, 0, 0, 0, 0};
    // A9 and BB are Š and ť in ISO-8859-2 but © and » in Windows-1250, so the row fails if the
    // named charset is passed over for the fallback.
    QTest::newRow("a charset other than UTF-8")
        << QByteArray("BEGIN:VCARD\r\nVERSION:2.1\r\n"
                      "FN;CHARSET=ISO-8859-2;ENCODING=QUOTED-PRINTABLE:=A9=BBastn=FD\r\n"
                      "TEL:0900\r\nEND:VCARD\r\n")
        << QStringList{QStringLiteral("Šťastný"), "0900"} << QList<int>{1, 0, 0, 0, 0};
    // The fallback in three forms: raw bytes, quoted-printable bytes, and a charset name that is
    // not known. 8A, BC and 9D are Š, Ľ and ť in Windows-1250, and none of these values is valid
    // UTF-8.
    QTest::newRow("8-bit values without a charset: Windows-1250 where they are no UTF-8")
        << QByteArray("BEGIN:VCARD\r\nVERSION:2.1\r\nN:\x8Aimkov\xE1;\xBCudmila\r\n"
                      "FN:\xBCudmila \x8Aimkov\xE1\r\nTEL;CELL:0902 123 456\r\nEND:VCARD\r\n"
                      "BEGIN:VCARD\r\nVERSION:2.1\r\n"
                      "N;ENCODING=QUOTED-PRINTABLE:=8Eilinsk=FD;=C8estm=EDr\r\n"
                      "TEL:0902 123 457\r\nEND:VCARD\r\n"
                      "BEGIN:VCARD\r\nVERSION:2.1\r\nFN;CHARSET=X-UNKNOWN:Pe\x9Do\r\n"
                      "TEL:0902 123 458\r\nEND:VCARD\r\n")
        << QStringList{QStringLiteral("Ľudmila Šimková"),
                       "0902 123 456",
                       QStringLiteral("Čestmír Žilinský"),
                       "0902 123 457",
                       QStringLiteral("Peťo"),
                       "0902 123 458"}
        << QList<int>{3, 0, 0, 0, 0};
    QTest::newRow("UTF-16 LE with a byte order mark")
        << utf16(QStringLiteral("BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Ján Kováč\r\n"
                                "TEL;TYPE=cell:0903 111 222\r\nEND:VCARD\r\n"),
                 QSysInfo::LittleEndian)
        << QStringList{QStringLiteral("Ján Kováč"), "0903 111 222"} << QList<int>{1, 0, 0, 0, 0};
    // The byte order mark settles the encoding of the whole file. Decoding the name once more as
    // Windows-1250 would spoil letters that are already right.
    QTest::newRow("UTF-16 BE with a byte order mark: a charset named does not apply")
        << utf16(QStringLiteral("BEGIN:VCARD\r\nVERSION:2.1\r\n"
                                "FN;CHARSET=Windows-1250:Ľudmila Šimková\r\n"
                                "TEL;CELL:0903 111 333\r\nEND:VCARD\r\n"),
                 QSysInfo::BigEndian)
        << QStringList{QStringLiteral("Ľudmila Šimková"), "0903 111 333"}
        << QList<int>{1, 0, 0, 0, 0};
    // The bytes are the no-break, narrow no-break and figure spaces, and the one at the end is
    // trimmed. The literal is split because a hex escape takes in all hex digits that follow, so
    // "\xA0905" would be read as one escape.
    QTest::newRow("Unicode spaces in a number become plain spaces")
        << card("FN:Web\r\nTEL;TYPE=cell:+421\xC2\xA0"
                "905\xE2\x80\xAF"
                "123\xE2\x80\x87"
                "456\xC2\xA0\r\n")
        << QStringList{"Web", "+421 905 123 456"} << QList<int>{1, 0, 0, 0, 0};
    // Jenny's two texts without digits are dropped before her numbers are counted, so the one left
    // gets no "(mobil)". Len SIP has nothing left and counts as a card without a number.
    QTest::newRow("a TEL without a digit is no number")
        << card("FN:Jenny\r\nTEL;TYPE=work:BusinessPhone\r\nTEL:ask Jenny\r\n"
                "TEL;TYPE=cell:0904 111 222\r\n") +
               card("FN:Len SIP\r\nTEL;VALUE=uri:sip:jenny@example.org\r\nTEL:-\r\n")
        << QStringList{"Jenny", "0904 111 222"} << QList<int>{1, 0, 1, 0, 0};
    // The agent's card may start on the AGENT line or on the line after it, and may hold an agent
    // of its own. The reader has to match each END to its BEGIN: 0906 2 and 0906 3 belong to the
    // deputy, while the FN:Veduci after them still names the outer card. Three cards are added
    // although they give four rows.
    QTest::newRow("a 2.1 agent's card skipped, the outer card read on")
        << QByteArray("BEGIN:VCARD\r\nVERSION:2.1\r\nFN:Riaditel\r\nTEL;WORK:02 111\r\n"
                      "AGENT:BEGIN:VCARD\r\nVERSION:2.1\r\nFN:Sekretarka\r\n"
                      "TEL;WORK:02 222\r\nEND:VCARD\r\nTEL;CELL:0905 333\r\nEND:VCARD\r\n"
                      "BEGIN:VCARD\r\nVERSION:2.1\r\nTEL:0906 1\r\nAGENT:\r\n"
                      "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Zastupca\r\nTEL:0906 2\r\n"
                      "AGENT:BEGIN:VCARD\r\nFN:Jeho zastupca\r\nEND:VCARD\r\n"
                      "TEL:0906 3\r\nEND:VCARD\r\nFN:Veduci\r\nEND:VCARD\r\n") +
               card("FN:Dalsi\r\nTEL:0907 1\r\n")
        << QStringList{QStringLiteral("Riaditel (práca)"),
                       "02 111",
                       "Riaditel (mobil)",
                       "0905 333",
                       "Veduci",
                       "0906 1",
                       "Dalsi",
                       "0907 1"}
        << QList<int>{3, 0, 0, 0, 0};
    // Unfolding removes the line break and one space, so the second space before "z Nitry" stays,
    // while "111" and "222" join into 111222. The escaped backslash ends up as a single one.
    QTest::newRow("3.0 folding and escapes")
        << card("FN:Kov\xC3\xA1\xC4\x8D\\, Peter \\; Anna\\\\\r\n  z Nitry\r\n"
                "TEL;TYPE=cell:0905 111\r\n 222\r\n")
        << QStringList{QStringLiteral("Kováč, Peter ; Anna\\ z Nitry"), "0905 111222"}
        << QList<int>{1, 0, 0, 0, 0};
    // The parts must be split at bare semicolons before the escapes are undone, or
    // "Nováková\;Horná" would fall into two parts. A comma inside a part separates several names,
    // which are joined with a space.
    QTest::newRow("3.0 N: lists, an escaped semicolon, empty parts")
        << card("N:Nov\xC3\xA1kov\xC3\xA1\\;Horn\xC3\xA1;Jana,M\xC3\xA1ria;;Mgr.;\r\nTEL:0906\r\n")
        << QStringList{QStringLiteral("Mgr. Jana Mária Nováková;Horná"), "0906"}
        << QList<int>{1, 0, 0, 0, 0};
    // The scheme is cut off in either case and so is ";ext=12", while the dashes stay as written.
    // PREF=1 on the second number does not move it to the front.
    QTest::newRow("4.0 tel: URIs, quoted type list")
        << QByteArray("BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Jana\r\n"
                      "TEL;VALUE=uri;TYPE=\"cell,voice\":tel:+421-900-123-456;ext=12\r\n"
                      "TEL;VALUE=uri;PREF=1;TYPE=work:TEL:+421-2-5555-0000\r\nEND:VCARD\r\n")
        << QStringList{"Jana (mobil)", "+421-900-123-456", QStringLiteral("Jana (práca)"),
                       "+421-2-5555-0000"}
        << QList<int>{1, 0, 0, 0, 0};
    // HOME with FAX is named a fax, because the fax kind is looked at first. The second mobile
    // becomes "mobil 2". A type such as voice gives no kind, so the sixth and seventh numbers are
    // named by their place in the card.
    QTest::newRow("several kinds: fax first, same kind counted, no kind by place")
        << card("FN:Eva\r\nTEL;TYPE=CELL:0901000001\r\nitem1.TEL;type=HOME;type=FAX:0901000002\r\n"
                "TEL;TYPE=home:0901000003\r\nTEL;TYPE=work,voice:0901000004\r\n"
                "TEL;TYPE=cell:0901000005\r\nTEL;TYPE=voice:0901000006\r\nTEL:0901000007\r\n")
        << QStringList{"Eva (mobil)",
                       "0901000001",
                       "Eva (fax)",
                       "0901000002",
                       "Eva (domov)",
                       "0901000003",
                       QStringLiteral("Eva (práca)"),
                       "0901000004",
                       "Eva (mobil 2)",
                       "0901000005",
                       "Eva (6)",
                       "0901000006",
                       "Eva (7)",
                       "0901000007"}
        << QList<int>{1, 0, 0, 0, 0};
    // A lone fax is named as one, so that no SMS is offered to it.
    QTest::newRow("a lone fax") << card("FN:Firma\r\nTEL;TYPE=FAX,WORK:02 123 456\r\n")
                                << QStringList{"Firma (fax)", "02 123 456"}
                                << QList<int>{1, 0, 0, 0, 0};
    // A card with no TEL line and a card with an empty one count the same, which makes two.
    QTest::newRow("cards without a number")
        << card("FN:Ivan\r\nTEL:0902\r\n") + card("FN:Nikto\r\nEMAIL:n@example.org\r\n") +
               card("FN:Pr\xC3\xA1zdny\r\nTEL:\r\n")
        << QStringList{"Ivan", "0902"} << QList<int>{1, 0, 2, 0, 0};
    // The parts of ORG are joined with a comma. The second card has an empty FN and no ORG, so its
    // number serves as its name too. The literal is split before "ctvo" because c is a hex digit
    // and would be taken into the escape \xAD.
    QTest::newRow("no name: ORG, then the number")
        << card("ORG:Firma s.r.o.;\xC3\x9A\xC4\x8Dtovn\xC3\xAD"
                "ctvo\r\nTEL:0902 111\r\n") +
               card("FN:\r\nTEL;TYPE=cell:0902 333 444\r\n")
        << QStringList{QStringLiteral("Firma s.r.o., Účtovníctvo"), "0902 111", "0902 333 444",
                       "0902 333 444"}
        << QList<int>{2, 0, 0, 0, 0};
    // The lines that look like TEL and FN start with a space, so they continue the photo's value.
    // Read as properties, they would add a false number and change the name.
    QTest::newRow("a folded photo between the lines")
        << card("FN:Fero\r\nPHOTO;ENCODING=b;TYPE=JPEG:/9j/4AAQSkZJRgABAQ\r\n"
                " AAAQABAAD/2wBDAAgGBgcGBQgHBwcJCQgKDBQNDAsLDBkSEw8U\r\n"
                " TEL:+421 999\r\n FN:Nie\r\nTEL;TYPE=cell:0903 444 555\r\n")
        << QStringList{"Fero", "0903 444 555"} << QList<int>{1, 0, 0, 0, 0};
    // The indented TEL:0900 is still part of the photo's data, which the empty line ends. The TEL
    // after that line belongs to the card again.
    QTest::newRow("a 2.1 photo ended by an empty line")
        << QByteArray("BEGIN:VCARD\r\nVERSION:2.1\r\nFN:Dana\r\n"
                      "PHOTO;ENCODING=BASE64;JPEG:/9j/4AAQSkZJRgABAQAAAQABAAD\r\n"
                      "    2wBDAAgGBgcGBQgHBwcJCQgKDBQNDAsLDBkSEw8U\r\n"
                      "    TEL:0900\r\n\r\nTEL;CELL:0904 555 666\r\nEND:VCARD\r\n")
        << QStringList{"Dana", "0904 555 666"} << QList<int>{1, 0, 0, 0, 0};
    // The last line has no line end, so its number may be cut: "0905 00" must not become a row. It
    // is not counted among Druhý's numbers either, so the mobile one gets no kind. The card itself
    // is kept, and the file counts as incomplete.
    QTest::newRow("cut off mid-card: the whole lines read")
        << card("FN:Prv\xC3\xBD\r\nTEL:0905 000 001\r\n") +
               "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Druh\xC3\xBD\r\nTEL;TYPE=cell:0905 000 002\r\n"
               "TEL;TYPE=home:0905 00"
        << QStringList{QStringLiteral("Prvý"), "0905 000 001", QStringLiteral("Druhý"),
                       "0905 000 002"}
        << QList<int>{2, 0, 0, 0, 1};
    // A BEGIN that does not follow an AGENT closes the open card instead of nesting in it. Both
    // cards are kept, and the missing END makes the file incomplete.
    QTest::newRow("a card begun inside another")
        << QByteArray("BEGIN:VCARD\r\nFN:Prvy\r\nTEL:0905 1\r\n") +
               card("FN:Druhy\r\nTEL:0905 2\r\n")
        << QStringList{"Prvy", "0905 1", "Druhy", "0905 2"} << QList<int>{2, 0, 0, 0, 1};
    QTest::newRow("byte order mark")
        << "\xEF\xBB\xBF" + card("FN:J\xC3\xA1n\r\nTEL:0906\r\n")
        << QStringList{QStringLiteral("Ján"), "0906"} << QList<int>{1, 0, 0, 0, 0};
    // An END without a line end still closes the card, so the file counts as complete, unlike one
    // that stops inside a TEL line.
    QTest::newRow("LF line ends, lower-case names, no end of the last line")
        << QByteArray("begin:vcard\nversion:3.0\nfn:Marek\n  Nov\xC3\xA1k\ntel;type=cell:0907 1\n"
                      "end:vcard")
        << QStringList{QStringLiteral("Marek Novák"), "0907 1"} << QList<int>{1, 0, 0, 0, 0};
    // "e" with a combining diaeresis is first composed to ë, which Windows-1250 has, so that alone
    // is no changed name. The thumb with its skin tone is two code points but one character seen,
    // hence one "?". Two of the three names count as changed.
    QTest::newRow("names outside Windows-1250: one ? per character seen")
        << card("FN:Zoe\xCC\x88 \xF0\x9F\x98\x80\r\nTEL:0908 1\r\n") +
               card("FN:\xE7\x8E\x8B\xE5\xB0\x8F\xE6\x98\x8E \xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD\r\n"
                    "TEL:0908 2\r\n") +
               card("FN:Zoe\xCC\x88\r\nTEL:0908 3\r\n")
        << QStringList{QStringLiteral("Zoë ?"), "0908 1", "??? ?", "0908 2",
                       QStringLiteral("Zoë"),   "0908 3"}
        << QList<int>{3, 0, 0, 2, 0};
    // A line break, CR LF included, becomes one space, and so does each other control character:
    // 1A, 0D and U+0085 give the three spaces before x. The "=" that ends TEL:0909= is no soft
    // break, since that line is not quoted-printable.
    QTest::newRow("escaped line break, line breaks and control characters")
        << card("FN:Anna\\nM\xC3\xA1ria\\N\r\nTEL:0909\x1a 1\r\n") +
               "BEGIN:VCARD\r\nVERSION:2.1\r\n"
               "FN;ENCODING=QUOTED-PRINTABLE:Jozef=0D=0AMak=1A=0D=C2=85x=7F\r\n"
               "TEL:0909=\r\nEND:VCARD\r\n"
        << QStringList{QStringLiteral("Anna Mária"), "0909  1", "Jozef Mak   x ", "0909="}
        << QList<int>{2, 0, 0, 0, 0};
    // Without any BEGIN there is nothing to add, yet the file is reported as incomplete, so the
    // user does not see five zeros. The empty file below is treated alike.
    QTest::newRow("not vCard at all") << QByteArray("Meno;Telef\xC3\xB3n\r\nJano;0900\r\n")
                                      << QStringList() << QList<int>{0, 0, 0, 0, 1};
    QTest::newRow("no bytes") << QByteArray() << QStringList() << QList<int>{0, 0, 0, 0, 1};
}

void TestVCard::importedRows()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, rows);
    QFETCH(QList<int>, counts);

    // An empty phone book, so no number can be there already except through the same file.
    contactimport::ContactImport import({});
    import.add(vcard::read(bytes));
    QCOMPARE(flattened(import.rows()), rows);
    // The leading :: is needed because QFETCH has declared a local variable named counts, which
    // hides the function.
    QCOMPARE(::counts(import.summary()), counts);
}

void TestVCard::duplicates_data()
{
    // The phone book before the import, as a flat list of name and number in turn. The expected
    // rows hold just what is added, so the book's own entries do not appear in them.
    QTest::addColumn<QStringList>("book");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QList<int>>("counts");

    // Both forms of the first number come to +421900123456, so it is left out although the names
    // differ. The second keeps the "(2)" of its place in the card. One new number is enough for
    // the card to count as added.
    QTest::newRow("last 9 digits agree")
        << QStringList{"Mama", "+421 900 123 456"}
        << card("FN:Jano\r\nTEL:0900123456\r\nTEL:0900 654 321\r\n")
        << QStringList{"Jano (2)", "0900 654 321"} << QList<int>{1, 0, 0, 0, 0};
    // Numbers this short are compared whole: 16111 is in the book, and 116111 is another number
    // although it ends in the same five digits.
    QTest::newRow("short numbers: all their digits")
        << QStringList{"Taxi", "16 111"}
        << card("FN:Taxi 1\r\nTEL:16111\r\n") + card("FN:Taxi 2\r\nTEL:116111\r\n")
        << QStringList{"Taxi 2", "116111"} << QList<int>{1, 1, 0, 0, 0};
    // Numbers taken in from a card are checked against as well. Ema 3 has the known number twice
    // but counts once, as the count goes by card.
    QTest::newRow("earlier in the same import")
        << QStringList()
        << card("FN:Ema\r\nTEL:0905 123 456\r\n") + card("FN:Ema 2\r\nTEL:+421905123456\r\n") +
               card("FN:Ema 3\r\nTEL;TYPE=cell:0905123456\r\nTEL;TYPE=cell:0905123456\r\n")
        << QStringList{"Ema", "0905 123 456"} << QList<int>{1, 2, 0, 0, 0};
    // The first card's text equals the number in the book, yet it counts as without a number,
    // because the check for digits comes before the one for duplicates. A single 0 is enough to be
    // a number.
    QTest::newRow("numbers without digits: without number, not already there")
        << QStringList{"Stary", "nezname"}
        << card("FN:A\r\nTEL:nezname\r\n") + card("FN:B\r\nTEL:Nezname\r\n") +
               card("FN:C\r\nTEL:Nezname\r\n") + card("FN:D\r\nTEL:0\r\n")
        << QStringList{"D", "0"} << QList<int>{1, 0, 3, 0, 0};
    // A Czech and a Slovak number that end alike are two people.
    QTest::newRow("other country codes, same last 9 digits")
        << QStringList{"Jana", "+421 905 123 456"}
        << card("FN:Petr\r\nTEL:+420 905 123 456\r\n") +
               card("FN:Jana 2\r\nTEL:00421905123456\r\n") +
               card("FN:Jana 3\r\nTEL:0905 123 456\r\n")
        << QStringList{"Petr", "+420 905 123 456"} << QList<int>{1, 2, 0, 0, 0};
    // The spaces, the brackets, the 00 and the trunk zero all fall away, leaving +421905123456 for
    // each of them. No card brings anything new, so there are no rows.
    QTest::newRow("one number in every form")
        << QStringList{"Ema", "0905 123 456"}
        << card("FN:Ema 2\r\nTEL:+421 (0)905 123 456\r\n") +
               card("FN:Ema 3\r\nTEL:905123456\r\nTEL:00421 905 123 456\r\n") +
               card("FN:Ema 4\r\nTEL:(0905) 123-456\r\n")
        << QStringList() << QList<int>{0, 3, 0, 0, 0};
    // Written without its country code, a number is Slovak.
    QTest::newRow("a national number is no foreign one")
        << QStringList{"Petr", "+420 601 123 456"} << card("FN:Jozef\r\nTEL:0601 123 456\r\n")
        << QStringList{"Jozef", "0601 123 456"} << QList<int>{1, 0, 0, 0, 0};
    // The numbers come to +431234567 and +4312345670. The first is in the book in its other form,
    // the second is one digit longer and therefore someone else's.
    QTest::newRow("Vienna, seven digits, written abroad and at home")
        << QStringList{"Anna", "+43 1 234567"}
        << card("FN:Anna 2\r\nTEL:0043 (0)1 234567\r\n") + card("FN:Eva\r\nTEL:+43 1 2345670\r\n")
        << QStringList{"Eva", "+43 1 2345670"} << QList<int>{1, 1, 0, 0, 0};
    // An entry with neither name nor number matches nothing, so the import goes on as with an
    // empty book.
    QTest::newRow("the book's single empty entry")
        << QStringList{"", ""} << card("FN:Jano\r\nTEL:0910\r\n") << QStringList{"Jano", "0910"}
        << QList<int>{1, 0, 0, 0, 0};
}

void TestVCard::duplicates()
{
    QFETCH(QStringList, book);
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, rows);
    QFETCH(QList<int>, counts);

    contactimport::ContactImport import(entriesOf(book));
    import.add(vcard::read(bytes));
    QCOMPARE(flattened(import.rows()), rows);
    QCOMPARE(::counts(import.summary()), counts);
}

void TestVCard::numberKey_data()
{
    // The key is what two spellings of one number have in common. A number without a country code
    // gets +421 here, so these rows rely on the region being Slovakia.
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("key");
    QTest::newRow("international") << "+421 900 123 456"
                                   << "+421900123456";
    QTest::newRow("national") << "0900/123-456"
                              << "+421900123456";
    QTest::newRow("nine digits") << "900123456"
                                 << "+421900123456";
    QTest::newRow("short: its digits") << "16 111"
                                       << "16111";
    // With 15 digits this is neither a short number nor one that fits the country's plan, so the
    // key falls back to the end of its digits.
    QTest::newRow("too long: its last 9 digits") << "+421 905 123 456 789"
                                                 << "123456789";
    // With no digits to go by, the text itself is the key, with its letter case unchanged.
    QTest::newRow("no digits") << "Nezname"
                               << "Nezname";
    QTest::newRow("empty") << QString() << QString();
}

void TestVCard::numberKey()
{
    QFETCH(QString, number);
    QFETCH(QString, key);
    QCOMPARE(contactimport::numberKey(number), key);
}

void TestVCard::sameNumber_data()
{
    // The region decides which country code a number written without one gets: 0905 123 456 is
    // +421905123456 under SK and so differs from the Czech number with the same last nine digits.
    QTest::addColumn<QString>("region");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<bool>("same");
    QTest::newRow("same country, written apart") << "SK"
                                                 << "+421 905 123 456"
                                                 << "00421905123456" << true;
    QTest::newRow("trunk prefix after the country code") << "SK"
                                                         << "+421 (0)905 123 456"
                                                         << "+421905123456" << true;
    QTest::newRow("national and international") << "SK"
                                                << "0905 123 456"
                                                << "+421 905 123 456" << true;
    QTest::newRow("without the trunk prefix") << "SK"
                                              << "905 123 456"
                                              << "0905/123-456" << true;
    QTest::newRow("national is Slovak, not Czech") << "SK"
                                                   << "0905 123 456"
                                                   << "+420 905 123 456" << false;
    // Czech numbers are written at home without a leading zero, so the country code goes straight
    // in front: +420601123456.
    QTest::newRow("national is Czech in Czechia") << "CZ"
                                                  << "601 123 456"
                                                  << "+420 601 123 456" << true;
    QTest::newRow("Czech and Slovak") << "SK"
                                      << "+420 905 123 456"
                                      << "+421 905 123 456" << false;
    QTest::newRow("00 and + of other countries") << "SK"
                                                 << "00420905123456"
                                                 << "+421905123456" << false;
    QTest::newRow("other last digits") << "SK"
                                       << "+421 905 123 456"
                                       << "+421 905 123 457" << false;
    // Not 9 digits long: the last 9 digits told these apart wrongly.
    QTest::newRow("Vienna, seven digits, at home") << "AT"
                                                   << "01 234567"
                                                   << "+43 1 234567" << true;
    QTest::newRow("Vienna and Vienna with one more digit") << "AT"
                                                           << "+43 1 234567"
                                                           << "+43 1 2345670" << false;
    // The leading zero is dropped and 49 put in front, which gives +4915123456789 for both.
    QTest::newRow("German mobile, eleven digits") << "DE"
                                                  << "01512 3456789"
                                                  << "0049 1512 3456789" << true;
    QTest::newRow("short numbers, by their digits") << "SK"
                                                    << "16 111"
                                                    << "16111" << true;
}

void TestVCard::sameNumber()
{
    QFETCH(QString, region);
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(bool, same);
    phonenumber::setRegion(region);
    // The region is shared by the whole program. A failed QCOMPARE returns from the function at
    // once, so the guard sets it back on that path too, or the tests that expect +421 would run
    // under another country.
    const auto slovak = qScopeGuard([] { phonenumber::setRegion(u"SK"); });
    QCOMPARE(contactimport::sameNumber(first, second), same);
    // The result must not depend on which number comes first.
    QCOMPARE(contactimport::sameNumber(second, first), same);
    // The set has to agree with sameNumber(). insert() tells whether the number was new, and
    // contains() must be asked before the second insert, which would put the number in and make
    // the answer true in any case.
    contactimport::NumberSet numbers;
    QVERIFY(numbers.insert(first));
    QCOMPARE(numbers.contains(second), same);
    QCOMPARE(numbers.insert(second), !same);
}

void TestVCard::faxNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("fax");
    // The names are those the import gives to fax numbers, such as "Eva (fax)" and "Eva (fax 2)".
    // The mark counts at the end of the name, where a space may follow it, and not elsewhere.
    QTest::newRow("fax") << "Eva (fax)" << true;
    QTest::newRow("second fax") << "Eva (fax 2)" << true;
    QTest::newRow("trailing space") << "Firma (fax) " << true;
    QTest::newRow("mobile") << "Eva (mobil)" << false;
    QTest::newRow("the word in the name") << "Fax Eva" << false;
    QTest::newRow("not at the end") << "Eva (fax) doma" << false;
}

void TestVCard::faxNames()
{
    QFETCH(QString, name);
    QFETCH(bool, fax);
    QCOMPARE(contactimport::isFaxName(name), fax);
}

// Adds a factory for the class to testClasses() during static initialisation. The moc file is
// included after it because a class with Q_OBJECT defined in a .cpp file needs its generated code
// in the same file.
ZELVIK_TEST(TestVCard)
#include "tst_vcard.moc"
