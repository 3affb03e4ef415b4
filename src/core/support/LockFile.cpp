#include "support/LockFile.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace pyxa {

namespace {

// Write-locks the whole file for the open file description; the handle is closed unless locked.
TLockOutcome LockHandle(int handle)
{
    struct flock whole {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    if (::fcntl(handle, F_OFD_SETLK, &whole) == 0)
        return TLockOutcome::Locked;
    const int error = errno;
    ::close(handle);
    return error == EAGAIN || error == EACCES ? TLockOutcome::Held : TLockOutcome::Failed;
}

}  // namespace

// The file is made nameless and locked before it gets its name, so that nobody who finds the
// name can take the lock first: a sweep that did would remove a folder its maker goes on using.
TLockOutcome TLockFile::Create(const std::filesystem::path& path)
{
    Release();
    const int handle = ::open(path.parent_path().c_str(), O_RDWR | O_TMPFILE | O_CLOEXEC, 0600);
    if (handle < 0)
        return CreateNamed(path);
    const TLockOutcome outcome = LockHandle(handle);
    if (outcome != TLockOutcome::Locked)
        return outcome;
    const std::string self = "/proc/self/fd/" + std::to_string(handle);
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) != 0) {
        const int error = errno;
        ::close(handle);
        return error == EEXIST ? TLockOutcome::Held : TLockOutcome::Failed;
    }
    FHandle = handle;
    return TLockOutcome::Locked;
}

// Where the file system has no nameless files: made under its name, then locked.
TLockOutcome TLockFile::CreateNamed(const std::filesystem::path& path)
{
    const int handle = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (handle < 0)
        return errno == EEXIST ? TLockOutcome::Held : TLockOutcome::Failed;
    const TLockOutcome outcome = LockHandle(handle);
    if (outcome == TLockOutcome::Locked)
        FHandle = handle;
    else if (outcome == TLockOutcome::Failed)
        ::unlink(path.c_str());
    return outcome;
}

bool TLockFile::Take(const std::filesystem::path& path)
{
    Release();
    // Without waiting even when a FIFO stands under the name.
    const int handle = ::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (handle < 0)
        return false;
    struct stat info {};
    if (::fstat(handle, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(handle);
        return false;
    }
    if (LockHandle(handle) != TLockOutcome::Locked)
        return false;
    FHandle = handle;
    return true;
}

bool TLockFile::StillLinked() const
{
    struct stat info {};
    return FHandle >= 0 && ::fstat(FHandle, &info) == 0 && info.st_nlink > 0;
}

void TLockFile::Release()
{
    if (FHandle >= 0)
        ::close(FHandle);
    FHandle = -1;
}

}  // namespace pyxa
