// One writer per records folder: a lock held for as long as a program writes there, so a second
// copy of the game started on the same folder (a double click too many) can tell and stay out.
// The system releases it when the holder ends, however it ends (a kill, a power cut), so it never
// goes stale. flock on POSIX systems, LockFileEx on Windows; the browser has its own (Web Locks).
#pragma once

#include <filesystem>
#include <memory>

// The lock file inside a records folder.
inline constexpr const char* FOLDER_LOCK_FILE = ".tavlo.lock";
// The staff computer's fetch from its centre holds a lock of its own in the records folder, so
// the scheduled fetch runs beside an open game (which holds the folder's) but never beside
// another fetch.
inline constexpr const char* FETCH_LOCK_FILE = ".tavlo-fetch.lock";

enum class FolderLockState {
    held,       // this process holds the folder
    elsewhere,  // another process holds it
    unlocked,   // the folder's file system cannot lock (or the file cannot be made): nobody can
};

class FolderLock {
public:
    // Tries once, without waiting, to hold folder (made when missing) with its lock file named
    // file. Only a held lock keeps anything open.
    static FolderLock take(const std::filesystem::path& folder,
                           const char* file = FOLDER_LOCK_FILE);

    FolderLock(FolderLock&&) noexcept;
    FolderLock& operator=(FolderLock&&) noexcept;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    ~FolderLock();

    FolderLockState state() const { return state_; }

private:
    struct Handle;
    explicit FolderLock(FolderLockState state, std::unique_ptr<Handle> handle = {});

    FolderLockState state_;
    std::unique_ptr<Handle> handle_;
};
