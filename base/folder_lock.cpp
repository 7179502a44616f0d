/*
 * Takes an exclusive lock on a file inside a folder without waiting, and tells whether it is held
 * here, held elsewhere or could not be had at all. When held, the Handle moves into the returned
 * FolderLock and the lock lasts until that Handle is destroyed. Otherwise the Handle dies as take
 * returns, which closes any file it opened. The lock file itself stays in the folder.
 */
#include "folder_lock.h"

#include <system_error>

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#endif

#ifdef _WIN32
struct FolderLock::Handle {
    HANDLE file{INVALID_HANDLE_VALUE};
    ~Handle() {
        if (file != INVALID_HANDLE_VALUE) {
            OVERLAPPED whole{};
            // Unlocked before closing, because Windows may release a closed handle's lock only
            // some time later.
            UnlockFileEx(file, 0, MAXDWORD, MAXDWORD, &whole);
            CloseHandle(file);
        }
    }
};

FolderLock FolderLock::take(const std::filesystem::path& folder, const char* file) {
    std::error_code error;
    // error is not read: if the folder cannot be made, opening the file fails and the result is
    // unlocked.
    std::filesystem::create_directories(folder, error);
    auto handle = std::make_unique<Handle>();
    // Shared for reading and writing: the lock, not the file's sharing, keeps a second copy out.
    handle->file = CreateFileW((folder / file).wstring().c_str(), GENERIC_READ | GENERIC_WRITE,
                               FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                               FILE_ATTRIBUTE_HIDDEN, nullptr);
    if (handle->file == INVALID_HANDLE_VALUE) {
        return FolderLock(FolderLockState::unlocked);
    }
    OVERLAPPED whole{};
    if (LockFileEx(handle->file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD,
                   MAXDWORD, &whole)) {
        return FolderLock(FolderLockState::held, std::move(handle));
    }
    // Read at once, before another system call can replace it.
    const DWORD why = GetLastError();
    return FolderLock(why == ERROR_LOCK_VIOLATION || why == ERROR_IO_PENDING
                          ? FolderLockState::elsewhere
                          : FolderLockState::unlocked);
}
#else
// The lock belongs to the open file, which O_CLOEXEC keeps from passing to a program started by
// exec; that program would otherwise hold the lock on.
struct FolderLock::Handle {
    int file{-1};
    ~Handle() {
        if (file >= 0) {
            close(file);  // closing lets the lock go
        }
    }
};

FolderLock FolderLock::take(const std::filesystem::path& folder, const char* file) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    auto handle = std::make_unique<Handle>();
    // Only its owner may read or write the lock file, like the records beside it.
    handle->file = open((folder / file).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (handle->file < 0) {
        return FolderLock(FolderLockState::unlocked);
    }
    // LOCK_NB makes flock return at once when another holds the lock; only a call broken off by a
    // signal is tried again.
    while (flock(handle->file, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) {
            continue;
        }
        return FolderLock(errno == EWOULDBLOCK ? FolderLockState::elsewhere
                                               : FolderLockState::unlocked);
    }
    return FolderLock(FolderLockState::held, std::move(handle));
}
#endif

FolderLock::FolderLock(FolderLockState state, std::unique_ptr<Handle> handle)
    : state_(state), handle_(std::move(handle)) {}
// The moves and the destructor are defined here because unique_ptr can delete a Handle only where
// that type is complete.
FolderLock::FolderLock(FolderLock&&) noexcept = default;
FolderLock& FolderLock::operator=(FolderLock&&) noexcept = default;
FolderLock::~FolderLock() = default;
