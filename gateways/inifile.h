#pragma once
// The settings file "zelvik.ini" in the program folder: its only reader and
// writer.

#include <QString>

extern QString SettingsPath;

void LoadSettings();
void SaveSettings();
