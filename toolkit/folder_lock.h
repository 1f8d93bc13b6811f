#pragma once
// One run per files' folder, held by the system itself: a lock on the folder
// (flock on the folder opened read-only). The socket that hands files over
// is named after the folder's path in the user's runtime folder, so a start
// through a bind mount, or with another runtime folder, never finds it; the
// folder is the same all the same. Saves replace the files by renaming, so a
// lock on a file would not hold, and locking the folder adds no file to it.
// The system lets go of the lock when the process ends, however it ends.

#include <QString>

#include <vector>

class FolderLock {
public:
    enum class State {
        Held,
        // Another process holds it: another run uses the folder.
        InUse,
        // The folder cannot be opened, or its file system refuses locks:
        // better a run than none.
        Unavailable,
    };

    // A folder that does not exist yet (the user's, before the first save)
    // is locked through the nearest folder above it that exists, until
    // madeFolder() locks the folder itself.
    explicit FolderLock(const QString& folder);
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    ~FolderLock();

    State state() const { return state_; }

    // The run's lock, once the folder it was asked for exists: a later start
    // finds that folder, not the one above it, and must find it locked.
    // Nothing when no lock of this process is held.
    static void madeFolder(const QString& folder);

private:
    QString folder_;
    std::vector<int> descriptors_;
    State state_ = State::Unavailable;
    bool holdsFolder_ = false;
};
