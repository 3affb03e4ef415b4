/*
 * Tests the in-memory zlib codec against zlib itself. Each content case is compressed with
 * CompressMemory and inflated by zlib's uncompress2, and both that output and zlib's level-9
 * output are read back by DecompressMemoryWithin. A second table of whole, cut, padded, damaged
 * and oversized streams runs through DecompressStreamWithin, the zlib-based path taken as the
 * reference, and through DecompressMemoryWithin. The two must give the same result code, TInflated
 * fields and output bytes, and the output may never be longer than the size limit.
 */
#include "codecs/MemoryCompression.h"
#include "support/ContainerBytes.h"
#include "support/NamedCase.h"
#include "support/StreamBytes.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <functional>
#include <random>
#include <string>

namespace pyxa {
namespace {

using test::ContentOf;
using test::MemoryOf;
using test::PrintTo;
using test::RandomBytes;

std::string TextBytes(size_t size)
{
    std::string bytes;
    // Each line's number is line * 7919 % 100003, so the lines differ; the text is then cut to
    // exactly size bytes, mid-line if need be.
    for (int line = 0; bytes.size() < size; ++line)
        bytes += "line " + std::to_string(line * 7919 % 100003) + ": packed files keep their bytes\n";
    bytes.resize(size);
    return bytes;
}

std::string MemoryCompressed(const std::string& bytes)
{
    TMemoryStream source = MemoryOf(bytes);
    TMemoryStream dest;
    EXPECT_EQ(CompressMemory(source, dest), CompressStreamResult::Ok);
    return ContentOf(dest);
}

std::string ZlibCompressed(const std::string& bytes, int level)
{
    // compressBound gives the most compress2 can need; size comes back as the bytes actually
    // written, and the string is shrunk to that.
    uLongf size = compressBound(bytes.size());
    std::string out(size, '\0');
    EXPECT_EQ(compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(bytes.data()),
                        bytes.size(), level),
              Z_OK);
    out.resize(size);
    return out;
}

uint32_t ZlibCrc(const std::string& bytes)
{
    // zlib's crc32 seeded with 0 is the standard CRC-32, the value TInflated.Crc is compared with.
    return static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), bytes.size()));
}

// ---- Streams made in memory are plain zlib ----

struct TContentCase {
    const char* Name;
    std::function<std::string()> Content;
};

const TContentCase kContents[] = {
    {"Empty", [] { return std::string(); }},
    {"OneByte", [] { return std::string("x"); }},
    {"Text", [] { return TextBytes(300000); }},
    {"Random", [] { return RandomBytes(200000, 3); }},
    {"HighlyRepetitive", [] { return std::string(3 << 20, 'a'); }},
    {"TextThenNoise", [] { return TextBytes(70000) + RandomBytes(70000, 4) + TextBytes(5000); }},
};

class MemoryCompressionRoundTrip : public ::testing::TestWithParam<TContentCase> {};

TEST_P(MemoryCompressionRoundTrip, ZlibInflatesTheStreamToTheInputWithNothingLeftOver)
{
    const std::string original = GetParam().Content();
    TMemoryStream source = MemoryOf(original);
    source.Seek(source.Size());  // the whole source is compressed, wherever its position
    // The destination starts with other bytes; the checks below show they are replaced rather than
    // appended to, and that the position is rewound to 0.
    TMemoryStream dest = MemoryOf("replaced");
    ASSERT_EQ(CompressMemory(source, dest), CompressStreamResult::Ok);
    EXPECT_EQ(dest.Position(), 0);
    const std::string packed = ContentOf(dest);

    ASSERT_GE(packed.size(), 2u);
    EXPECT_EQ(static_cast<uint8_t>(packed[0]), 0x78);
    EXPECT_EQ(static_cast<uint8_t>(packed[1]), 0xDA);
    // zlib's own one-shot inflate: it insists on a complete stream with the right Adler-32 and
    // reports how much of the input it used.
    std::string unpacked(original.size() + 1, '\0');
    // The buffer is one byte longer than the original, so Z_OK with unpackedSize equal to
    // original.size() shows that inflating stopped at the original length.
    uLongf unpackedSize = unpacked.size();
    uLong packedSize = packed.size();
    ASSERT_EQ(uncompress2(reinterpret_cast<Bytef*>(unpacked.data()), &unpackedSize,
                          reinterpret_cast<const Bytef*>(packed.data()), &packedSize),
              Z_OK);
    unpacked.resize(unpackedSize);
    EXPECT_TRUE(unpacked == original);
    // uncompress2 sets packedSize to the input it consumed; equality means the stream ends at its
    // last byte, with nothing trailing.
    EXPECT_EQ(packedSize, packed.size());
}

TEST_P(MemoryCompressionRoundTrip, ReadsBackStreamsOfBothCodecsIntoExactlyTheirSize)
{
    const std::string original = GetParam().Content();
    // Both inputs must decode to the same bytes, so the memory decoder reads streams from zlib's
    // own compressor as well as from CompressMemory.
    for (const std::string& packed : {MemoryCompressed(original), ZlibCompressed(original, 9)}) {
        TMemoryStream source = MemoryOf(packed);
        TMemoryStream dest = MemoryOf("replaced");
        TInflated inflated;
        // The limit equals the original size, so output exactly at the limit must be Ok and not
        // TooLarge.
        ASSERT_EQ(DecompressMemoryWithin(source, dest, static_cast<int64_t>(original.size()), inflated),
                  CompressStreamResult::Ok);
        EXPECT_EQ(dest.Position(), 0);
        EXPECT_TRUE(ContentOf(dest) == original);
        EXPECT_FALSE(inflated.TooLarge);
        EXPECT_EQ(inflated.Size, static_cast<int64_t>(original.size()));
        EXPECT_EQ(inflated.Crc, ZlibCrc(original));
    }
}

INSTANTIATE_TEST_SUITE_P(Contents, MemoryCompressionRoundTrip, ::testing::ValuesIn(kContents),
                         [](const auto& testInfo) { return std::string(testInfo.param.Name); });

// ---- Streams libdeflate does not read whole end as zlib ends them ----

std::string Flipped(std::string bytes, size_t fromEnd)
{
    // XOR with 0x55 changes the byte fromEnd places from the end: 1 hits the last byte, inside the
    // four-byte Adler-32 trailer, while 100 hits the compressed data.
    bytes[bytes.size() - fromEnd] ^= 0x55;
    return bytes;
}

// kOriginal, kPacked and kSize are defined in this order in one file, so each is initialized
// before the next one uses it, and all of them before kStreams.
const std::string kOriginal = TextBytes(150000) + RandomBytes(30000, 8);
const std::string kPacked = MemoryCompressed(kOriginal);
const int64_t kSize = static_cast<int64_t>(kOriginal.size());

struct TStreamCase {
    const char* Name;
    std::string Packed;
    int64_t Size;  // the size the caller expects, which is also the limit
};

// Size is the limit: kSize - 1 leaves the stream one byte over it, kSize + 1 one byte under, and
// the 4 MiB of zeros meet a limit of only 1000.
const TStreamCase kStreams[] = {
    {"Whole", kPacked, kSize},
    {"TrailingGarbage", kPacked + "bytes after the end of the stream", kSize},
    {"CutInTheHeader", kPacked.substr(0, 1), kSize},
    {"CutInTheMiddle", kPacked.substr(0, kPacked.size() / 2), kSize},
    {"CutInTheChecksum", kPacked.substr(0, kPacked.size() - 2), kSize},
    {"DamagedLate", Flipped(kPacked, 100), kSize},
    {"WrongChecksum", Flipped(kPacked, 1), kSize},
    {"PresetDictionary", test::ZlibCompressWithDictionary(kOriginal, "packed files keep their bytes"), kSize},
    {"NotZlibAtAll", "not compressed data at all", kSize},
    {"NoBytes", "", kSize},
    {"OneByteMoreThanTheSize", kPacked, kSize - 1},
    {"FarMoreThanTheSize", kPacked, 1000},
    {"SizeZero", kPacked, 0},
    {"SmallerThanTheSize", kPacked, kSize + 1},
    {"BombOfZeros", ZlibCompressed(std::string(4 << 20, '\0'), 9), 1000},
    {"ZlibStreamAtLevelOne", ZlibCompressed(kOriginal, 1), kSize},
};

struct TOutcome {
    CompressStreamResult Result;
    TInflated Inflated;
    std::string Output;
};

class MemoryDecompressionMatchesZlib : public ::testing::TestWithParam<TStreamCase> {};

TEST_P(MemoryDecompressionMatchesZlib, SameResultSameOutputAndNeverPastTheSize)
{
    const TStreamCase& c = GetParam();
    TOutcome zlib {};
    {
        TMemoryStream source = MemoryOf(c.Packed);
        TMemoryStream dest;
        // The zlib-based stream path is the reference whose outcome the memory path must match
        // field by field.
        zlib.Result = DecompressStreamWithin(&source, &dest, c.Size, zlib.Inflated);
        zlib.Output = ContentOf(dest);
    }
    TOutcome memory {};
    {
        TMemoryStream source = MemoryOf(c.Packed);
        source.Seek(3);  // read from the first byte whatever the position, as the zlib path does
        TMemoryStream dest;
        memory.Result = DecompressMemoryWithin(source, dest, c.Size, memory.Inflated);
        memory.Output = ContentOf(dest);
    }

    EXPECT_EQ(memory.Result, zlib.Result);
    EXPECT_EQ(memory.Inflated.TooLarge, zlib.Inflated.TooLarge);
    EXPECT_EQ(memory.Inflated.Size, zlib.Inflated.Size);
    EXPECT_EQ(memory.Inflated.Crc, zlib.Inflated.Crc);
    EXPECT_TRUE(memory.Output == zlib.Output) << memory.Output.size() << " bytes against " << zlib.Output.size();
    // Even for streams that inflate past the limit, the output is cut at the limit instead of
    // being written in full.
    EXPECT_LE(static_cast<int64_t>(memory.Output.size()), c.Size);
}

INSTANTIATE_TEST_SUITE_P(Streams, MemoryDecompressionMatchesZlib, ::testing::ValuesIn(kStreams),
                         [](const auto& testInfo) { return std::string(testInfo.param.Name); });

}  // namespace
}  // namespace pyxa
