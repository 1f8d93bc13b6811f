#pragma once
// The program's settings as one plain value, apart from the file they are
// kept in and from the controls that show them: the values, and per setting
// what the last load got and what the user changed since.

#include "gateways/setting_states.h"

#include <QList>
#include <QString>

// A row of the page list: the address and its message length, as text; a
// length that is no number is kept as it is until something converts it.
struct Page {
    QString address;
    QString length;
};

// Each value starts as the file's default for a missing key.
struct Settings {
    bool stayOnTop = false;
    bool defaultBrowser = true;
    int limit = 0;
    QString pageAddress;
    QString browserCommand;
    QList<Page> pages;
    // The SMS line and the marking of what forces Unicode.
    bool smsCount = false;
    // Underlining misspelt words.
    bool spellCheck = false;
    // The region of numbers written without their country code, as the file
    // gives it (set by hand; nothing writes it); empty when absent.
    QString numberRegion;
    // Whether rounds sent through a phone are kept; on unless the user
    // turned it off.
    bool keepHistory = true;
    SettingStates states;
};
