#pragma once
// The settings file "zelvik.ini" in the program folder: its only reader and
// writer.

#include <QString>

extern QString SettingsPath;

// Most page rows a load appends, whatever "countwww" says: a count far above
// the pages present must neither hang the start nor exhaust the memory.
inline constexpr int kMaxPages = 10000;

void LoadSettings();
// Writes what the close writes (see TForm1::settingStates). mayAsk false
// answers the page list question No without showing it.
void SaveSettings(bool mayAsk);
