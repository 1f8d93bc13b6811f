#pragma once
// The folder of the running program file, and the folder that holds the
// settings and the address book. Tests point the program folder at a folder
// of their own.
//
// The files live beside the program when it is a copy that is not installed
// and can write there, as a portable copy does, and the folder is safe (see
// toolkit/safe_folder.h): a folder that others may write, or that another
// user owns, is passed over with a word on stderr, and nothing in it is read.
// The installed program, and a copy in a folder it cannot write, keeps them
// in the user's configuration folder (zelvik/ under XDG_CONFIG_HOME,
// normally ~/.config). A copy in a safe folder it cannot write that holds
// files there hands them over once: when the user's folder has neither
// file, they are copied into it before they are read.

#include <QString>

// Both end in a slash.
QString programFolder();
void setProgramFolder(const QString& folder);

// Chosen on the first call after the program folder was set, then kept, so
// that both files stay in one folder for the whole run. Choosing writes
// nothing.
QString filesFolder();

// The hand-over of a copy that cannot write its own folder, if it is due.
// Only the one run on the files' folder may call it: a copy that would
// merely bring up a run already there must leave that run's folder alone,
// or the run's close would save over what was copied.
void handOverFiles();

// Creates the files' folder when it does not exist yet. The user's folder is
// made by the first save, so a run that saves nothing leaves no trace; the
// run's lock on it (toolkit/folder_lock.h) then moves onto it.
void makeFilesFolder();

// Removes the temporary files that saves killed midway left in folder: the
// save file's names for the two files only, and only regular files of the
// user's own, in a safe folder. Only the one run on the folder, holding its
// lock, may call it: another run's save may be writing one of them.
void removeSaveLeftovers(const QString& folder);

// The rule behind filesFolder(), for a given program folder and user folder.
QString chooseFilesFolder(const QString& programFolder, const QString& userFolder);

// The installed tree holds the metainfo file beside bin/, under share/; a
// build or a copy never has it.
bool isInstalledIn(const QString& programFolder);
