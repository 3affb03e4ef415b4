#include "support/LockFile.h"

#include <cerrno>
#include <fcntl.h>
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

TLockOutcome TLockFile::Create(const std::filesystem::path& path)
{
    Release();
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
