#include "support/WorkingFolderSweep.h"

#include "support/LockFile.h"
#include "support/WorkingFolder.h"

#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace pyxa {

namespace fs = std::filesystem;

namespace {

// A folder itself, not a link to one, that belongs to this user.
bool OwnFolder(const fs::path& path)
{
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid();
}

std::vector<fs::path> Candidates(const fs::path& base)
{
    std::vector<fs::path> folders;
    std::error_code error;
    for (fs::directory_iterator it(base, error), end; !error && it != end; it.increment(error)) {
        if (IsWorkingFolderName(it->path().filename().string()) && OwnFolder(it->path()))
            folders.push_back(it->path());
    }
    return folders;
}

// A process that ended between making its folder and locking it left the folder empty. Whoever
// creates the lock file first owns the folder: a process still starting then draws another name.
bool TakeEmptyFolder(const fs::path& folder, TLockFile& lock)
{
    std::error_code error;
    return fs::is_empty(folder, error) && !error && lock.Create(folder / kLockFileName) == TLockOutcome::Locked;
}

}  // namespace

void RemoveOrphanedWorkingFolders(const fs::path& base)
{
    for (const fs::path& folder : Candidates(base)) {
        // Taken, not only tested, and held while the folder goes: a process that made this
        // folder just now and locks it only now finds the lock taken and draws another name.
        TLockFile lock;
        if (lock.Take(folder / kLockFileName) || TakeEmptyFolder(folder, lock))
            RemoveWorkingFolder(folder);
    }
}

}  // namespace pyxa
