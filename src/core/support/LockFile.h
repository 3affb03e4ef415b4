#pragma once
// A lock file whose write lock belongs to one open file description: it is held for as long as
// the object keeps the file open, and the system lets it go when the process ends in any way.

#include <filesystem>

namespace pyxa {

enum class TLockOutcome {
    Locked,
    Held,    // another open file description holds the lock, or made the file first
    Failed,  // no file, or no lock on it; a file created for it is removed again
};

class TLockFile {
public:
    TLockFile() = default;
    ~TLockFile() { Release(); }
    TLockFile(const TLockFile&) = delete;
    TLockFile& operator=(const TLockFile&) = delete;

    // Creates the file new, readable by the owner alone (never through a link), and locks it.
    TLockOutcome Create(const std::filesystem::path& path);
    // Locks an existing regular file without waiting; false for a link or anything else, or when
    // the lock is held elsewhere.
    bool Take(const std::filesystem::path& path);
    // False once the locked file was removed from its folder.
    bool StillLinked() const;
    void Release();

private:
    TLockOutcome CreateNamed(const std::filesystem::path& path);

    int FHandle = -1;
};

}  // namespace pyxa
