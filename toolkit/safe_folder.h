#pragma once
// Which folders the program trusts with its files. A folder that another
// user owns, or that a group or everyone may write, can hold a settings file
// or a link planted by someone else: "Choď" would run their program, and a
// save would write through their link. The rule is the one ssh applies to
// the files it reads: the folder is owned by the user or by root, and
// neither its group nor others may write it.

#include <QString>

// Empty when folder passes the rule; else why not, in a few words that
// complete "the folder is ...".
QString whyFolderIsUnsafe(const QString& folder);

inline bool isSafeFolder(const QString& folder)
{
    return whyFolderIsUnsafe(folder).isEmpty();
}

// Whether a save may replace path. A save writes through a link to its
// final target, so a link is followed only to a file of the user's own (or
// to none yet) in a folder that passes the rule; anything else is written
// nowhere. A path that is no link is always allowed.
bool mayWriteThrough(const QString& path);
