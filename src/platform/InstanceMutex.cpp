/*
 * Implements the instance mutex with open-file-description locks on a file in the runtime folder.
 * Create takes a shared read lock and keeps the descriptor open until destruction. ProbeMutex asks
 * whether a write lock would be blocked, which is the case while any read lock is held, even one
 * held by the probing process, because these locks belong to the descriptor.
 */
#include "InstanceMutex.h"

#include "RuntimeFolder.h"

#include <fcntl.h>
#include <unistd.h>

namespace pyxa {

namespace {

int OpenMutexFile(const std::string& name)
{
    const std::filesystem::path folder = UserRuntimeFolder();
    if (folder.empty())
        return -1;
    // O_NOFOLLOW refuses a symbolic link at that name, and mode 0600 applies only when the file is
    // newly created.
    return open((folder / name).c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, S_IRUSR | S_IWUSR);
}

struct flock WholeFile(short type)
{
    // A zero start and zero length cover the whole file, however large it grows.
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    return lock;
}

}  // namespace

TInstanceMutex::~TInstanceMutex()
{
    if (FHandle >= 0)
        close(FHandle);
}

bool TInstanceMutex::Create(const std::string& name)
{
    if (FHandle >= 0)
        return true;
    FHandle = OpenMutexFile(name);
    struct flock lock = WholeFile(F_RDLCK);
    // F_OFD_SETLK does not wait, and read locks never conflict with each other, so every instance
    // can hold one at once.
    if (FHandle >= 0 && fcntl(FHandle, F_OFD_SETLK, &lock) == 0)
        return true;
    if (FHandle >= 0)
        close(FHandle);
    FHandle = -1;
    return false;
}

TMutexProbe ProbeMutex(const std::string& name)
{
    const int handle = OpenMutexFile(name);
    if (handle < 0)
        return TMutexProbe::Failed;
    struct flock lock = WholeFile(F_WRLCK);
    // When nothing would block the write lock, the kernel sets lock.l_type to F_UNLCK.
    const int asked = fcntl(handle, F_OFD_GETLK, &lock);
    close(handle);
    if (asked != 0)
        return TMutexProbe::Failed;
    return lock.l_type != F_UNLCK ? TMutexProbe::Exists : TMutexProbe::Absent;
}

}  // namespace pyxa
