/*
 * Reads and writes the fixed pieces of the container format: five-byte signatures made of PYXA and
 * a kind byte, little-endian integers, the file header, item block heads and index block headers.
 * Put and Get work on byte buffers, Read and Write on streams; the header and item-head readers
 * pull a whole head in one read and then check the offset or length against the stream size.
 */
#include "format/Layout.h"

#include <algorithm>
#include <array>

namespace pyxa {

TSignature BlockSignature(TBlockKind kind)
{
    return {'P', 'Y', 'X', 'A', static_cast<uint8_t>(kind)};
}

void PutInt64(uint8_t* out, int64_t value)
{
    // Lowest byte first, so 258 is stored as 02 01 followed by six zero bytes; the unsigned cast
    // keeps a negative value's bits.
    const auto bits = static_cast<uint64_t>(value);
    for (int i = 0; i < 8; ++i)
        out[i] = static_cast<uint8_t>(bits >> (8 * i));
}

void PutUInt32(uint8_t* out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<uint8_t>(value >> (8 * i));
}

int64_t GetInt64(const uint8_t* in)
{
    uint64_t bits = 0;
    // Starting at the last byte makes each shift move earlier bytes up, which undoes PutInt64.
    for (int i = 7; i >= 0; --i)
        bits = (bits << 8) | in[i];
    return static_cast<int64_t>(bits);
}

uint32_t GetUInt32(const uint8_t* in)
{
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | in[i];
    return value;
}

bool ReadSignature(TStream& stream, TBlockKind kind)
{
    TSignature read {};
    return stream.ReadExact(read.data(), kSignatureSize) && read == BlockSignature(kind);
}

bool ReadInt64(TStream& stream, int64_t& value)
{
    uint8_t bytes[8];
    if (!stream.ReadExact(bytes, 8))
        return false;
    value = GetInt64(bytes);
    return true;
}

bool ReadUInt32(TStream& stream, uint32_t& value)
{
    uint8_t bytes[4];
    if (!stream.ReadExact(bytes, 4))
        return false;
    value = GetUInt32(bytes);
    return true;
}

bool WriteSignature(TStream& stream, TBlockKind kind)
{
    const TSignature signature = BlockSignature(kind);
    return stream.Write(signature.data(), kSignatureSize);
}

bool WriteInt64(TStream& stream, int64_t value)
{
    uint8_t bytes[8];
    PutInt64(bytes, value);
    return stream.Write(bytes, 8);
}

bool WriteUInt32(TStream& stream, uint32_t value)
{
    uint8_t bytes[4];
    PutUInt32(bytes, value);
    return stream.Write(bytes, 4);
}

namespace {

bool HasSignature(const uint8_t* bytes, TBlockKind kind)
{
    const TSignature expected = BlockSignature(kind);
    return std::equal(expected.begin(), expected.end(), bytes);
}

// Reads up to count bytes, fewer only at the end of the stream; gives the number read.
int64_t ReadUpTo(TStream& stream, uint8_t* buffer, int64_t count)
{
    int64_t total = 0;
    while (total < count) {
        const int64_t got = stream.Read(buffer + total, count - total);
        // A zero or negative result ends the loop, so a stream that stops early gives a short
        // count, not an error.
        if (got <= 0)
            break;
        total += got;
    }
    return total;
}

}  // namespace

// Each head is read at once: extracting many small items reads one per item.
THeaderCheck ReadContainerHeader(TStream& stream, int64_t& indexOffset)
{
    std::array<uint8_t, kHeaderSize> bytes {};
    // A failed seek counts as nothing read: a bad signature.
    const int64_t got = stream.Seek(0) ? ReadUpTo(stream, bytes.data(), kHeaderSize) : 0;
    if (got < kSignatureSize || !HasSignature(bytes.data(), TBlockKind::Header))
        return THeaderCheck::BadSignature;
    // A file of 5 to 12 bytes can hold a good signature but no offset.
    if (got < kHeaderSize)
        return THeaderCheck::BadIndexOffset;
    indexOffset = GetInt64(bytes.data() + kSignatureSize);
    // For a 100-byte file, offsets 13 through 99 pass.
    if (indexOffset < kHeaderSize || indexOffset >= stream.Size())
        return THeaderCheck::BadIndexOffset;
    return THeaderCheck::Ok;
}

bool ReadItemBlockHead(TStream& stream, int64_t offset, TItemBlockHead& head)
{
    std::array<uint8_t, kItemBlockHeaderSize> bytes {};
    if (offset < kHeaderSize || !stream.Seek(offset) || !stream.ReadExact(bytes.data(), kItemBlockHeaderSize) ||
        !HasSignature(bytes.data(), TBlockKind::Item))
        return false;
    head.Length = GetInt64(bytes.data() + kSignatureSize);
    head.Crc = GetUInt32(bytes.data() + kSignatureSize + 8);
    // Position is just past the 17-byte head, so at offset 13 in a 100-byte file it is 30 and
    // Length may be at most 70.
    return head.Length >= 0 && head.Length <= stream.Size() - stream.Position();
}

bool WriteItemBlockHead(TStream& stream, const TItemBlockHead& head)
{
    return WriteSignature(stream, TBlockKind::Item) && WriteInt64(stream, head.Length) && WriteUInt32(stream, head.Crc);
}

bool ReadIndexBlockHeader(TStream& stream, TIndexBlockHeader& header)
{
    // This reads only the nine bytes after the signature, while the writer below also writes the
    // signature.
    return ReadUInt32(stream, header.CompressedLength) && ReadUInt32(stream, header.IndexCrc) &&
           stream.ReadExact(&header.Flags, 1);
}

bool WriteIndexBlockHeader(TStream& stream, const TIndexBlockHeader& header)
{
    return WriteSignature(stream, TBlockKind::Index) && WriteUInt32(stream, header.CompressedLength) &&
           WriteUInt32(stream, header.IndexCrc) && stream.Write(&header.Flags, 1);
}

}  // namespace pyxa
