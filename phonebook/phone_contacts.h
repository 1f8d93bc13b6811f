#pragma once
// The contacts KDE Connect's contacts plugin copies from each paired phone:
// one vCard file per contact in kpeoplevcard/kdeconnect-<device id>/ under
// the user's data folder ($XDG_DATA_HOME, else ~/.local/share). Only read,
// never written.

#include "phonebook/vcard.h"

#include <QString>
#include <QStringList>

namespace phonecontacts {

// The folder that holds every phone's folder.
QString contactsRoot();

// The ids of the phones with at least one copied card, sorted.
QStringList deviceIds();

// The card files copied from that phone, in name order.
QStringList cardPaths(const QString& deviceId);

// Adds one card file's cards to all; all is incomplete when the file was no
// vCard or could not be read.
void readCardFile(const QString& path, vcard::Contents& all);

// Every card copied from that phone, the files in name order; complete is
// false when any file was no vCard or ended inside a card.
vcard::Contents read(const QString& deviceId);

} // namespace phonecontacts
