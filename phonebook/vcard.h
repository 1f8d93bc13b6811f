#pragma once
// The names and phone numbers of vCard files (versions 2.1, 3.0 and 4.0), as
// phones export them and as KDE Connect copies a phone's contacts. Every other
// property, photos included, is skipped without being decoded, and so is an
// agent's card nested in a card.
//
// Files are UTF-8, or UTF-16 with a byte order mark. A value that names no
// charset and is no valid UTF-8 is Windows-1250, as older Windows programs
// write it.

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

namespace vcard {

struct Phone {
    // As written in the card, with at least one digit (a TEL without one is
    // left out) and every Unicode space a plain space; a 4.0 "tel:" URI
    // without its scheme and its parameters (";ext=").
    QString number;
    // The TYPE values in their order, lower case: "cell", "home", "work",
    // "voice", "fax", "pref"…
    QStringList types;

    friend bool operator==(const Phone&, const Phone&) = default;
};

struct Card {
    // FN; without it N in the order people say it (prefix, given, additional,
    // family, suffix); without either ORG, its parts joined by ", " ("Firma,
    // Účtovníctvo"); without that the first number.
    // Composed to Unicode normal form C; escaped line breaks are kept.
    QString name;
    // Never empty: a card without a number is only counted.
    QList<Phone> phones;

    friend bool operator==(const Card&, const Card&) = default;
};

struct Contents {
    // The cards with at least one number, in the file's order.
    QList<Card> cards;
    int cardsWithoutNumber = 0;
    // False when the bytes are no vCard, or end inside a card; cards then
    // holds what could be read: a card cut short gives the numbers of its
    // whole lines (a last line without its line end may be cut and is left
    // out), and is not counted when it has none.
    bool complete = true;
};

// Never throws.
Contents read(QByteArrayView bytes);

} // namespace vcard
