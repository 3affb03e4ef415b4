/*
 * Builds and reads the container byte layout by hand: little-endian integers, zlib CRC-32 and
 * compression, and blocks that start with "PYXA" and a kind byte (0 header, 1 index, 2 item).
 * ContainerBytes chains a 13-byte header, the caller's item blocks and an index block, with the
 * header's offset pointing at the index block. ReadItemBlock and the GetLe readers take item
 * blocks back apart, so tests can check the engine's output against these builders.
 */
#include "support/ContainerBytes.h"

#include <stdexcept>
#include <vector>
#include <zlib.h>

namespace pyxa::test {

// Least significant byte first: 0x01020304 gives the bytes 04 03 02 01.
std::string Le32(uint32_t value)
{
    std::string bytes;
    for (int i = 0; i < 4; ++i)
        bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
    return bytes;
}

// The value goes through uint64_t so shifting a negative number is well defined: -1 gives eight
// 0xFF bytes.
std::string Le64(int64_t value)
{
    std::string bytes;
    const auto bits = static_cast<uint64_t>(value);
    for (int i = 0; i < 8; ++i)
        bytes += static_cast<char>((bits >> (8 * i)) & 0xFF);
    return bytes;
}

// crc32 started from 0 over the whole string is the plain CRC-32; an empty string gives 0.
uint32_t ZlibCrc(const std::string& bytes)
{
    return static_cast<uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
}

std::string ZlibCompress(const std::string& bytes)
{
    // compressBound is the largest output zlib can produce for this input; compress2 then lowers
    // size to the bytes actually written, at level 9.
    uLongf size = compressBound(static_cast<uLong>(bytes.size()));
    std::vector<Bytef> out(size);
    if (compress2(out.data(), &size, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uLong>(bytes.size()),
                  9) != Z_OK)
        throw std::runtime_error("zlib failed");
    return std::string(reinterpret_cast<const char*>(out.data()), size);
}

std::string ZlibCompressWithDictionary(const std::string& bytes, const std::string& dictionary)
{
    // Value-initialisation leaves the allocator fields null, so zlib uses its own allocator.
    z_stream z {};
    if (deflateInit(&z, 9) != Z_OK)
        throw std::runtime_error("zlib failed");
    // Set after deflateInit and before any deflate, so the stream header asks for this dictionary;
    // ZlibDecompress passes none, gets Z_NEED_DICT and throws.
    deflateSetDictionary(&z, reinterpret_cast<const Bytef*>(dictionary.data()), static_cast<uInt>(dictionary.size()));
    // deflateBound sizes the output so that one Z_FINISH call can finish the stream; any other
    // outcome throws below.
    std::string out(deflateBound(&z, bytes.size()), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    z.avail_in = static_cast<uInt>(bytes.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    const int status = deflate(&z, Z_FINISH);
    // total_out is the count actually written, so the unused tail of the buffer is cut off.
    out.resize(z.total_out);
    deflateEnd(&z);
    if (status != Z_STREAM_END)
        throw std::runtime_error("zlib failed");
    return out;
}

std::string ZlibDecompress(const std::string& bytes)
{
    z_stream stream {};
    if (inflateInit(&stream) != Z_OK)
        throw std::runtime_error("zlib failed");
    std::string out;
    std::vector<char> buffer(65536);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    int status = Z_OK;
    // Each pass drains up to 64 KiB, appended before the status is checked; Z_STREAM_END ends the
    // loop normally, while truncated input (Z_BUF_ERROR) or corrupt data also ends it and throws.
    while (status == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(buffer.data());
        stream.avail_out = static_cast<uInt>(buffer.size());
        status = inflate(&stream, Z_NO_FLUSH);
        out.append(buffer.data(), buffer.size() - stream.avail_out);
    }
    inflateEnd(&stream);
    if (status != Z_STREAM_END)
        throw std::runtime_error("not a complete zlib stream");
    return out;
}

// Bytes are taken from last to first, each shifted in from the right, so the byte at at ends
// lowest; at() throws std::out_of_range when fewer than 8 bytes remain.
int64_t GetLe64(const std::string& bytes, size_t at)
{
    uint64_t value = 0;
    for (int i = 7; i >= 0; --i)
        value = (value << 8) | static_cast<uint8_t>(bytes.at(at + static_cast<size_t>(i)));
    return static_cast<int64_t>(value);
}

uint32_t GetLe32(const std::string& bytes, size_t at)
{
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<uint8_t>(bytes.at(at + static_cast<size_t>(i)));
    return value;
}

ParsedItemBlock ReadItemBlock(const std::string& container, int64_t offset)
{
    ParsedItemBlock block;
    const auto at = static_cast<size_t>(offset);
    // 17 is 4 magic bytes, 1 kind byte, 8 length bytes and 4 CRC bytes; a negative offset, too few
    // bytes or a missing "PYXA" leave the default block.
    if (offset < 0 || at + 17 > container.size() || container.compare(at, 4, "PYXA") != 0)
        return block;
    block.Kind = static_cast<uint8_t>(container[at + 4]);
    block.Length = GetLe64(container, at + 5);
    block.Crc = GetLe32(container, at + 13);
    // A negative Length or one running past the end leaves Packed empty while Kind, Length and Crc
    // stay filled in.
    if (block.Length >= 0 && at + 17 + static_cast<size_t>(block.Length) <= container.size())
        block.Packed = container.substr(at + 17, static_cast<size_t>(block.Length));
    return block;
}

std::string HeaderBytes(int64_t indexOffset)
{
    return std::string("PYXA\x00", 5) + Le64(indexOffset);
}

std::string ItemBlockBytes(const std::string& packed)
{
    return std::string("PYXA\x02", 5) + Le64(static_cast<int64_t>(packed.size())) + Le32(ZlibCrc(packed)) + packed;
}

std::string IndexBlockBytes(const std::string& document)
{
    const std::string compressed = ZlibCompress(document);
    // The length counts the compressed bytes, but the CRC is taken over the uncompressed document.
    return std::string("PYXA\x01", 5) + Le32(static_cast<uint32_t>(compressed.size())) + Le32(ZlibCrc(document)) +
           std::string(1, '\0') + compressed;
}

std::string ContainerBytes(const std::string& itemBlocks, const std::string& document)
{
    // The header is 13 bytes, so the index starts right after the item blocks: one item block of
    // 20 packed bytes takes 37 bytes, putting the index at 50.
    return HeaderBytes(13 + static_cast<int64_t>(itemBlocks.size())) + itemBlocks + IndexBlockBytes(document);
}

std::string IndexDocumentText(const std::string& items, const std::string& rootAttributes)
{
    // rootAttributes goes into the root tag as given, with no escaping.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Index " + rootAttributes + ">\n" + items + "</Index>\n";
}

}  // namespace pyxa::test
