/*
 * Builds a stamp from stat or fstat results. A failed call gives the default stamp, whose Size of
 * -1 makes Exists false.
 */
#include "support/FileStamp.h"

#include <sys/stat.h>

namespace pyxa {

namespace {

TFileStamp StampOf(const struct stat& info)
{
    // Nanoseconds since the epoch: tv_sec 2 and tv_nsec 500 give 2000000500.
    return TFileStamp {static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino),
                       static_cast<int64_t>(info.st_size),
                       static_cast<int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec};
}

}  // namespace

TFileStamp FileStampOf(const std::filesystem::path& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? StampOf(info) : TFileStamp {};
}

TFileStamp FileStampOf(int handle)
{
    struct stat info {};
    return ::fstat(handle, &info) == 0 ? StampOf(info) : TFileStamp {};
}

}  // namespace pyxa
