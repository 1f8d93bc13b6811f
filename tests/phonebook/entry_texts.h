#pragma once
// Address book entries as a flat list of texts, name and number in turn, so
// that a table states them in one column.

#include "phonebook/address_book_format.h"

#include <QStringList>

inline QStringList flattened(const QList<addressbook::Entry>& entries)
{
    QStringList texts;
    for (const addressbook::Entry& entry : entries)
        texts << entry.name << entry.number;
    return texts;
}

inline QList<addressbook::Entry> entriesOf(const QStringList& texts)
{
    QList<addressbook::Entry> entries;
    for (qsizetype i = 0; i + 1 < texts.size(); i += 2)
        entries.append({texts[i], texts[i + 1]});
    return entries;
}
