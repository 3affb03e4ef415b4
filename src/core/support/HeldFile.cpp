/*
 * Owns one read-only descriptor and the stamp taken through it. Open and TakeFrom close the old
 * file first, so no stale handle or stamp is left.
 */
#include "support/HeldFile.h"

#include <fcntl.h>
#include <unistd.h>
#include <utility>

namespace pyxa {

THeldFile::~THeldFile()
{
    Close();
}

bool THeldFile::Open(const std::filesystem::path& path)
{
    Close();
    FHandle = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    // After a failed open the handle is -1, so Restamp leaves the default stamp.
    Restamp();
    return FHandle >= 0;
}

void THeldFile::Close()
{
    if (FHandle >= 0)
        ::close(FHandle);
    FHandle = -1;
    FStamp = {};
}

void THeldFile::TakeFrom(THeldFile& other)
{
    Close();
    FHandle = std::exchange(other.FHandle, -1);
    FStamp = std::exchange(other.FStamp, TFileStamp {});
}

void THeldFile::Restamp()
{
    FStamp = FHandle >= 0 ? FileStampOf(FHandle) : TFileStamp {};
}

}  // namespace pyxa
