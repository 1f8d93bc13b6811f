/*
 * Records what a load got and what changed after it, and derives from those marks whether the
 * close keeps, writes or asks about a setting.
 */
#include "setting_states.h"

void SettingStates::beginLoad()
{
    states_ = {};
    loading_ = true;
}

void SettingStates::setChanged(Setting setting)
{
    if (!loading_)
        state(setting).changed = true;
}

SettingStates::AtClose SettingStates::atClose(Setting setting) const
{
    const State& s = state(setting);
    if (setting == Setting::PageList)
        return s.loaded ? AtClose::Write : s.changed ? AtClose::Ask : AtClose::Keep;
    return s.loaded || s.changed || s.conversionFailed ? AtClose::Write : AtClose::Keep;
}
