/*
 * A process-wide map, guarded by gLocksMutex, ties each file's device and inode to one flock
 * handle with its kind and holder count. Acquire and AcquireOpened first try to join an existing
 * entry through JoinHeld. Otherwise they open or duplicate a handle, lock it and add an entry with
 * one holder. Release lowers the count: at zero it unlocks and closes the handle, and otherwise it
 * turns an upgraded lock back to shared. Each TFileLock records only its key.
 */
#include "support/FileLock.h"

#include <cerrno>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pyxa {

namespace {

struct THeldLock {
    int Handle = -1;
    TLockKind Kind = TLockKind::Shared;
    // The number of TFileLock objects sharing this handle; the entry is erased when it reaches
    // zero.
    int Holders = 0;
};

std::mutex gLocksMutex;

std::map<TFileLock::TKey, THeldLock>& HeldLocks()
{
    static std::map<TFileLock::TKey, THeldLock> locks;
    return locks;
}

bool LockHandle(int handle, TLockKind kind, TLockWait wait)
{
    const int operation =
        (kind == TLockKind::Exclusive ? LOCK_EX : LOCK_SH) | (wait == TLockWait::NoWait ? LOCK_NB : 0);
    int rc;
    // flock may be interrupted by a signal while it blocks, so the call is repeated and a waiting
    // lock does not fail for that reason.
    do {
        rc = ::flock(handle, operation);
    } while (rc != 0 && errno == EINTR);
    return rc == 0;
}

bool SameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

TFileLock::TKey KeyOf(const struct stat& info)
{
    return {static_cast<unsigned long>(info.st_dev), static_cast<unsigned long>(info.st_ino)};
}

}  // namespace

TFileLock::~TFileLock()
{
    Release();
}

// Shares a lock this process already holds on the file, turning a shared one into an exclusive
// one when asked; false when the process holds none.
bool TFileLock::JoinHeld(const TKey& key, TLockKind kind, TLockWait wait, TLockResult& result)
{
    auto held = HeldLocks().find(key);
    if (held == HeldLocks().end())
        return false;
    result = TLockResult::InUse;
    // Any other join only adds a holder: a shared join on an exclusive lock, or a join of the same
    // kind. When the change to exclusive fails, the result stays InUse and the entry is left
    // untouched.
    if (kind == TLockKind::Exclusive && held->second.Kind == TLockKind::Shared) {
        if (!LockHandle(held->second.Handle, kind, wait))
            return true;
        held->second.Kind = kind;
        FUpgraded = true;
    }
    ++held->second.Holders;
    FKey = key;
    result = TLockResult::Ok;
    return true;
}

TLockResult TFileLock::Acquire(const std::filesystem::path& path, TLockKind kind, TLockWait wait)
{
    Release();
    std::lock_guard guard(gLocksMutex);
    // Repeats until the locked handle is the file that the name leads to after the lock was
    // granted. A name that no longer resolves ends with CannotOpen.
    for (;;) {
        struct stat named {};
        if (::stat(path.c_str(), &named) != 0)
            return TLockResult::CannotOpen;
        // Joining comes before opening because flock treats a second open file in this process as
        // a separate lock, which would conflict with the one already held.
        if (TLockResult joined; JoinHeld(KeyOf(named), kind, wait, joined))
            return joined;
        const int handle = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (handle < 0)
            return TLockResult::CannotOpen;
        if (!LockHandle(handle, kind, wait)) {
            ::close(handle);
            return TLockResult::InUse;
        }
        struct stat locked {};
        struct stat now {};
        // Another process may have renamed a new file over the name while this one waited.
        if (::fstat(handle, &locked) == 0 && ::stat(path.c_str(), &now) == 0 && SameFile(locked, now)) {
            FKey = KeyOf(locked);
            HeldLocks()[FKey] = THeldLock {handle, kind, 1};
            return TLockResult::Ok;
        }
        ::close(handle);
    }
}

TLockResult TFileLock::AcquireOpened(int handle, TLockKind kind, TLockWait wait)
{
    Release();
    std::lock_guard guard(gLocksMutex);
    struct stat info {};
    if (::fstat(handle, &info) != 0)
        return TLockResult::CannotOpen;
    if (TLockResult joined; JoinHeld(KeyOf(info), kind, wait, joined))
        return joined;
    // A duplicate shares the handle's open file, so the lock must be dropped explicitly.
    const int duplicate = ::fcntl(handle, F_DUPFD_CLOEXEC, 0);
    if (duplicate < 0)
        return TLockResult::CannotOpen;
    if (!LockHandle(duplicate, kind, wait)) {
        ::close(duplicate);
        return TLockResult::InUse;
    }
    FKey = KeyOf(info);
    HeldLocks()[FKey] = THeldLock {duplicate, kind, 1};
    return TLockResult::Ok;
}

void TFileLock::Release()
{
    if (!Held())
        return;
    std::lock_guard guard(gLocksMutex);
    auto& locks = HeldLocks();
    if (auto held = locks.find(FKey); held != locks.end()) {
        if (--held->second.Holders == 0) {
            ::flock(held->second.Handle, LOCK_UN);
            ::close(held->second.Handle);
            locks.erase(held);
        } else if (FUpgraded) {
            LockHandle(held->second.Handle, TLockKind::Shared, TLockWait::Wait);
            held->second.Kind = TLockKind::Shared;
        }
    }
    // A zero key makes Held false, so a second Release or the destructor does nothing.
    FKey = {};
    FUpgraded = false;
}

}  // namespace pyxa
