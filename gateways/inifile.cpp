#include "inifile.h"

#include "app/Zelvik_u.h"

QString SettingsPath;

void LoadSettings() {}

void SaveSettings() {}

bool TForm1::saveSettingsAtClose()
{
    SaveSettings();
    return true;
}
