#pragma once
// Advisory whole-file locks (flock) that this process holds on containers. Holders of the same
// file share one lock, counted, so that a command holding its container while the save inside
// it locks again does not wait for itself.

#include <filesystem>

namespace pyxa {

enum class TLockKind {
    Shared,     // readers: no save may change the file meanwhile
    Exclusive,  // a save
};

enum class TLockWait {
    Wait,    // block until the other holders are done
    NoWait,  // fail at once when another process holds a conflicting lock
};

enum class TLockResult {
    Ok,
    CannotOpen,  // the file is missing or unreadable
    InUse,       // another process holds a conflicting lock (NoWait only)
};

class TFileLock {
public:
    TFileLock() = default;
    ~TFileLock();
    TFileLock(const TFileLock&) = delete;
    TFileLock& operator=(const TFileLock&) = delete;

    // Locks the file that the path names when the lock is granted (a link's target): a file
    // replaced by a rename while this waited is locked afresh.
    TLockResult Acquire(const std::filesystem::path& path, TLockKind kind, TLockWait wait);
    // Locks the file behind a handle this process keeps open, wherever its name now leads.
    TLockResult AcquireOpened(int handle, TLockKind kind, TLockWait wait);
    void Release();
    bool Held() const { return FKey.Inode != 0; }

    // Which file a lock is on.
    struct TKey {
        unsigned long Device = 0;
        unsigned long Inode = 0;
        auto operator<=>(const TKey&) const = default;
    };

private:
    bool JoinHeld(const TKey& key, TLockKind kind, TLockWait wait, TLockResult& result);
    TKey FKey;
    bool FUpgraded = false;  // this holder turned a shared lock of the process into an exclusive one
};

}  // namespace pyxa
