// Feeds arbitrary bytes to both decompressions of a stream held in memory, libdeflate's into a
// buffer of the expected size and zlib's bounded stream, and stops at the first difference in
// result, TooLarge, size, CRC-32 or output: the faster path must end every stream as zlib does.
//   bytes 0-2    the expected size (little-endian, low 20 bits), at most 1 MiB: enough for every
//                block type and for bombs, and cheap to allocate on every run
//   the rest     the zlib stream

#include "codecs/MemoryCompression.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    constexpr size_t kPrefixSize = 3;
    if (size < kPrefixSize)
        return 0;
    const int64_t expected = (data[0] | data[1] << 8 | data[2] << 16) & 0xFFFFF;
    pyxa::TMemoryStream zlibSource;
    zlibSource.Write(data + kPrefixSize, static_cast<int64_t>(size - kPrefixSize));
    pyxa::TMemoryStream memorySource = zlibSource;

    pyxa::TMemoryStream zlibOutput;
    pyxa::TInflated zlib;
    const pyxa::CompressStreamResult zlibResult =
        pyxa::DecompressStreamWithin(&zlibSource, &zlibOutput, expected, zlib);
    pyxa::TMemoryStream memoryOutput;
    pyxa::TInflated memory;
    const pyxa::CompressStreamResult memoryResult =
        pyxa::DecompressMemoryWithin(memorySource, memoryOutput, expected, memory);

    if (memoryResult != zlibResult || memory.TooLarge != zlib.TooLarge || memory.Size != zlib.Size ||
        memory.Crc != zlib.Crc || memoryOutput.Data() != zlibOutput.Data() || memoryOutput.Size() > expected)
        std::abort();
    return 0;
}
