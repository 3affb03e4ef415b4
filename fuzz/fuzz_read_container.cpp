// Feeds arbitrary bytes to the container reader: as a whole .pyxa file, or (first byte odd) as an
// index document wrapped in a well-formed container, so that the reader gets past the checksums.

#include "container/OpenContainer.h"
#include "support/FakeHost.h"
#include "support/Stream.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>
#include <zlib.h>

namespace {

// Per-process state, built once through the static in LLVMFuzzerTestOneInput and reused by every
// run: a folder named with the process id, so fuzzing processes running side by side do not share
// files, set as the container's working folder.
struct FuzzState {
    FuzzState()
    {
        folder = std::filesystem::temp_directory_path() / ("pyxa-fuzz-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        container.WorkingFolder.Create(folder);
    }
    std::filesystem::path folder;
    pyxa::test::FakeHost host;
    pyxa::TContainer container {host};
};

void PutLe(std::string& out, uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// Builds a container around the document: the "PYXA\0" head with the 8-byte value 13, then a
// "PYXA\1" block head, the 4-byte compressed length, the 4-byte CRC-32 of the uncompressed
// document and a zero byte, then the zlib data at level 9.
std::string WrapDocument(const uint8_t* data, size_t size)
{
    // compressBound gives a buffer large enough for any input, and compress2 lowers compressedSize
    // to the bytes actually written, so the length field and the append both use the real size.
    uLongf compressedSize = compressBound(static_cast<uLong>(size));
    std::vector<Bytef> compressed(compressedSize);
    compress2(compressed.data(), &compressedSize, data, static_cast<uLong>(size), 9);
    std::string bytes("PYXA\0", 5);
    PutLe(bytes, 13, 8);
    bytes += std::string("PYXA\1", 5);
    PutLe(bytes, compressedSize, 4);
    PutLe(bytes, crc32(0, data, static_cast<uInt>(size)), 4);
    bytes += '\0';
    bytes.append(reinterpret_cast<const char*>(compressed.data()), compressedSize);
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static FuzzState state;
    const std::filesystem::path archive = state.folder / "input.pyxa";
    {
        pyxa::TFileStream file(archive, pyxa::TFileMode::Create);
        // The size check keeps an empty input from reading data[0]; empty input goes out as an
        // empty file.
        if (size > 0 && (data[0] & 1) != 0) {
            const std::string wrapped = WrapDocument(data + 1, size - 1);
            file.Write(wrapped.data(), static_cast<int64_t>(wrapped.size()));
        } else {
            file.Write(data, static_cast<int64_t>(size));
        }
    }
    pyxa::ReadContainer(state.container, archive);
    // The fake host's log and status are cleared each run so that they do not grow across a whole
    // fuzzing session.
    state.host.Log.clear();
    state.host.Status.clear();
    return 0;
}
