// Feeds arbitrary bytes to the unpacking of one stored item: the block head, the block's CRC, the
// decryption and the decompression bounded by the item's Size.
//   byte 0       flags: 1 the item is encrypted, 2 its Size takes the file path, 4 the rest is the
//                packed data itself, which is encrypted here when the item is and given a correct
//                block head, so that mutations reach the decompression behind the authentication
//   bytes 1-4    Size (little-endian), added to the in-memory limit on the file path
//   bytes 5-8    the item's Crc
//   the rest     the block after its signature (length, CRC, data), or the packed data (flag 4)

#include "FuzzContainer.h"
#include "codecs/AesLib.h"
#include "codecs/Crc32.h"
#include "items/ItemPipeline.h"
#include "support/FileUtil.h"
#include "support/Stream.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace {

const std::string kPassword = "fuzzing password";
constexpr size_t kPrefixSize = 9;

uint32_t Le32(const uint8_t* in)
{
    return static_cast<uint32_t>(in[0]) | static_cast<uint32_t>(in[1]) << 8 | static_cast<uint32_t>(in[2]) << 16 |
           static_cast<uint32_t>(in[3]) << 24;
}

void PutLe(std::string& out, uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// The packed data, encrypted when the item is, behind a block head that fits it.
std::string SealedBlock(const uint8_t* data, size_t size, bool encrypted)
{
    pyxa::TMemoryStream packed;
    packed.Write(data, static_cast<int64_t>(size));
    packed.Seek(0);
    if (encrypted) {
        pyxa::TMemoryStream sealed;
        pyxa::EncryptStreamWithPassword(&packed, &sealed, kPassword);
        packed = std::move(sealed);
    }
    const std::string bytes(packed.Data().begin(), packed.Data().end());
    std::string block;
    PutLe(block, bytes.size(), 8);
    PutLe(block, ~pyxa::Crc32Update(bytes.data(), bytes.size(), 0xFFFFFFFFu), 4);
    return block + bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static pyxa::fuzz::TFuzzContainer state("item");
    if (size < kPrefixSize)
        return 0;
    const uint8_t flags = data[0];
    pyxa::TItemInfo item;
    item.Name = "fuzzed.bin";
    item.Encrypted = (flags & 1) != 0;
    item.Size = static_cast<int64_t>(Le32(data + 1)) + ((flags & 2) != 0 ? pyxa::kInMemoryLimit + 1 : 0);
    item.Crc = Le32(data + 5);
    item.Index = 13;
    item.TmpPass = item.Encrypted ? kPassword : "";
    const uint8_t* rest = data + kPrefixSize;
    const size_t restSize = size - kPrefixSize;
    {
        std::string bytes("PYXA\0", 5);
        PutLe(bytes, 13, 8);
        bytes += std::string("PYXA\2", 5);
        bytes += (flags & 4) != 0 ? SealedBlock(rest, restSize, item.Encrypted)
                                  : std::string(reinterpret_cast<const char*>(rest), restSize);
        pyxa::TFileStream file(state.Container.FileName(), pyxa::TFileMode::Create);
        file.Write(bytes.data(), static_cast<int64_t>(bytes.size()));
    }
    const std::filesystem::path output = state.Folder / "output.bin";
    pyxa::UnpackItem(state.Container, item, output, true);
    pyxa::DeleteFileIfExists(output);
    return 0;
}
