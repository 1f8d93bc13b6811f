#pragma once
// The settings file "zelvik.ini" in the program folder: its only reader and
// writer, moving the settings between the file and a plain value.

#include "gateways/settings.h"

#include <functional>

// Most page rows a load appends, whatever "countwww" says: a count far above
// the pages present must neither hang the start nor exhaust the memory.
inline constexpr int kMaxPages = 10000;

namespace settingsfile {

// Reads the settings in the order of Setting, marking each one read as loaded
// in settings.states. Throws Error at the first failure (a file that cannot
// be read, a number that is none); what was read before it is in settings,
// the rest keeps its value, and a failed conversion is marked.
void load(const QString& path, Settings& settings);

// Writes what settings.states says the close writes; the page list only when
// writePages, which the caller decides when the states say to ask. A file
// that needs no change is not written; beforeWrite runs only when it is.
void save(const QString& path, const Settings& settings, bool writePages,
          const std::function<void()>& beforeWrite = {});

// The phone the last message went through by KDE Connect, kept in a section
// of its own after the settings' sections. Neither the start-up nor the close
// touches it: it is read when the send dialog opens and written as soon as a
// send succeeds, so only a user who sent through a phone gets it. A missing
// or unreadable file or key gives an empty id.
QString loadPhoneDevice(const QString& path);
// Throws Error when the file cannot be written; beforeWrite as for save().
void savePhoneDevice(const QString& path, const QString& deviceId,
                     const std::function<void()>& beforeWrite = {});

// The SMS count switch as "OK" confirms it, written at once to its own
// section, so that a later "Storno" reads back what the user confirmed. Only
// that key is written; throws Error when the file cannot be written.
void saveSmsCount(const QString& path, bool on, const std::function<void()>& beforeWrite = {});
// The spell check switch, likewise, in the section [spelling].
void saveSpellCheck(const QString& path, bool on, const std::function<void()>& beforeWrite = {});
// The history switch, as the user turns it in the history view, in [history].
void saveKeepHistory(const QString& path, bool on, const std::function<void()>& beforeWrite = {});

} // namespace settingsfile
