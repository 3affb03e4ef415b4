#pragma once
// What identifies one state of a file on disk: which file a name leads to, its size and the time
// of its last change. A save by another program changes at least one of them.

#include <cstdint>
#include <filesystem>

namespace pyxa {

struct TFileStamp {
    uint64_t Device = 0;
    uint64_t Inode = 0;
    int64_t Size = -1;  // -1: no such file
    int64_t ModifiedNs = 0;

    bool Exists() const { return Size >= 0; }
    bool operator==(const TFileStamp&) const = default;
};

// The stamp of the file the path leads to (a link's target).
TFileStamp FileStampOf(const std::filesystem::path& path);
TFileStamp FileStampOf(int handle);

}  // namespace pyxa
