#pragma once
// zlib compression (RFC 1950; level 9, window bits 15, memory level 8, default strategy).

#include "support/Results.h"
#include "support/Stream.h"

#include <filesystem>

namespace pyxa {

inline constexpr int kCodecBufferSize = 65536;

// The file operations replace a file named dest (a symbolic link there is replaced, never written
// through); a read-only file, a folder, a special file or the source itself is refused with -3.
// A destination that was not completed is left for the caller to remove. The compressed file is
// a scratch file, readable by the owner alone.
CompressFileResult CompressFile(const std::filesystem::path& source, const std::filesystem::path& dest);
// A destination this call created but did not complete is deleted; a file already there when the
// call fails before creating its own is not touched. The decompressed file becomes the user's, so
// the umask sets its permissions.
CompressFileResult DecompressFile(const std::filesystem::path& source, const std::filesystem::path& dest);
// Compresses the source from its position into dest from its position; dest is then set to 0.
CompressStreamResult CompressStream(TStream* source, TStream* dest);
// Decompresses from the source's first byte, whatever its position; dest is then set to 0.
CompressStreamResult DecompressStream(TStream* source, TStream* dest);

// What a decompression bounded by a limit wrote, counted on the way so that nothing is read back.
struct TInflated {
    bool TooLarge = false;  // stopped because the output would have passed the limit
    int64_t Size = 0;       // bytes written
    uint32_t Crc = 0;       // their CRC-32
};
// DecompressFile and DecompressStream that stop with CodecFailed (and TooLarge set) as soon as
// the output would pass limit bytes, so that a small stream cannot fill a disk or memory.
CompressFileResult DecompressFileWithin(const std::filesystem::path& source, const std::filesystem::path& dest,
                                        int64_t limit, TInflated& inflated);
CompressStreamResult DecompressStreamWithin(TStream* source, TStream* dest, int64_t limit, TInflated& inflated);

}  // namespace pyxa
