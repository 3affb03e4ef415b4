/*
 * Checks the zlib-based codecs on memory streams and on files. It covers round trips at sizes
 * around 65536 bytes, byte identity with zlib's compress2 at level 9, and how decoding treats
 * trailing bytes, truncation, damage and preset dictionaries. It also covers decompression under
 * an output limit, stream positions, injected I/O failures, and what the file functions leave on
 * disk. The helpers below build inputs and wrap CompressStream and DecompressStream over memory
 * streams. TFullStream and TBrokenStream inject write and read failures. The parameterized suites
 * run the same checks over sizes, limits and both file codecs, each test with its own temporary
 * directory.
 */
#include "codecs/Compression.h"
#include "support/ContainerBytes.h"
#include "support/NamedCase.h"
#include "support/StreamBytes.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <random>
#include <string>
#include <sys/stat.h>

namespace pyxa {
namespace {

namespace fs = std::filesystem;
using test::ContentOf;
using test::MemoryOf;
using test::PrintTo;
using test::RandomBytes;

// Builds compressible text by appending numbered lines until there are at least size bytes, then
// trims to exactly size; size 0 skips the loop and gives an empty string.
std::string TextBytes(size_t size)
{
    std::string bytes;
    for (int line = 0; bytes.size() < size; ++line)
        bytes += "line " + std::to_string(line) + ": packed files keep their bytes\n";
    // The last appended line usually overshoots the requested size, so the result is cut back
    // here.
    bytes.resize(size);
    return bytes;
}

// Uses EXPECT rather than ASSERT because gtest's fatal assertions only work in functions returning
// void; on failure the caller still gets whatever reached the destination.
std::string Compressed(const std::string& bytes)
{
    TMemoryStream source = MemoryOf(bytes);
    TMemoryStream dest;
    EXPECT_EQ(CompressStream(&source, &dest), CompressStreamResult::Ok);
    return ContentOf(dest);
}

struct TDecompressed {
    CompressStreamResult Result;
    std::string Bytes;
};

// Returns the result code together with the output, so tests can inspect partial output left by a
// failed or truncated decode.
TDecompressed Decompressed(const std::string& packed)
{
    TMemoryStream source = MemoryOf(packed);
    TMemoryStream dest;
    const CompressStreamResult result = DecompressStream(&source, &dest);
    return {result, ContentOf(dest)};
}

// 0x78 is deflate with a 32 KB window, and 0xDA sets the level field to its maximum; 0x78DA is
// 30938 = 31 × 998, meeting the zlib rule that the header is a multiple of 31. The size check
// keeps empty output from being indexed.
bool StartsWithZlibLevel9Header(const std::string& packed)
{
    return packed.size() >= 2 && static_cast<uint8_t>(packed[0]) == 0x78 && static_cast<uint8_t>(packed[1]) == 0xDA;
}

// Accepts writes until its budget is spent, then fails like a full disk.
class TFullStream : public TMemoryStream {
public:
    explicit TFullStream(int64_t budget) : FBudget(budget) {}
    bool Write(const void* buffer, int64_t count) override
    {
        // A write larger than the remaining budget fails whole and stores nothing. With budget
        // 70000, a 65536-byte write succeeds and leaves 4464, so any later write over 4464 bytes
        // fails; budget 0 fails every non-empty write.
        if (count > FBudget)
            return false;
        FBudget -= count;
        return TMemoryStream::Write(buffer, count);
    }

private:
    int64_t FBudget;
};

// Reads normally up to a point, then reports an error like a failing medium.
class TBrokenStream : public TMemoryStream {
public:
    explicit TBrokenStream(int64_t failAt) : FFailAt(failAt) {}
    int64_t Read(void* buffer, int64_t count) override
    {
        // Once the position reaches FFailAt, every read reports -1.
        if (Position() >= FFailAt)
            return -1;
        // Clips the read so it never crosses FFailAt, so all data before the fault point arrives.
        // With FFailAt 100000 at position 98000, a request for 65536 bytes returns 2000, and the
        // next call returns -1.
        return TMemoryStream::Read(buffer, std::min(count, FFailAt - Position()));
    }

private:
    int64_t FFailAt;
};

// ---- Round trips ----

struct TRoundTripCase {
    const char* Name;
    size_t Size;
    // Chooses line text that compresses well, or random bytes that do not.
    bool Compressible;
};

class CompressionRoundTrip : public ::testing::TestWithParam<TRoundTripCase> {
protected:
    std::string Original() const
    {
        const TRoundTripCase& c = GetParam();
        // Passes the size again as RandomBytes' second argument, so each size case draws different
        // bytes.
        return c.Compressible ? TextBytes(c.Size) : RandomBytes(c.Size, static_cast<uint32_t>(c.Size));
    }
    test::TempDir FDir;
};

TEST_P(CompressionRoundTrip, FilesGiveBackTheOriginal)
{
    const std::string original = Original();
    test::WriteFile(FDir / "source", original);

    ASSERT_EQ(CompressFile(FDir / "source", FDir / "packed"), CompressFileResult::Ok);
    const std::string packed = test::ReadFile(FDir / "packed");
    EXPECT_TRUE(StartsWithZlibLevel9Header(packed));
    // Only ThreeMegabytesOfText passes this check, since BufferPlusOne is under 100000 bytes and
    // the other cases are random bytes, which do not shrink.
    if (GetParam().Compressible && original.size() > 100000) {
        EXPECT_LT(packed.size(), original.size() / 10);
    }

    ASSERT_EQ(DecompressFile(FDir / "packed", FDir / "unpacked"), CompressFileResult::Ok);
    // EXPECT_TRUE with == instead of EXPECT_EQ keeps gtest from printing megabytes of differing
    // strings on failure.
    EXPECT_TRUE(test::ReadFile(FDir / "unpacked") == original);
    // Files and streams are one format: the same bytes either way.
    EXPECT_TRUE(Compressed(original) == packed);
}

TEST_P(CompressionRoundTrip, StreamsGiveBackTheOriginalAndRewindTheDestination)
{
    const std::string original = Original();
    TMemoryStream source = MemoryOf(original);
    TMemoryStream packed;
    ASSERT_EQ(CompressStream(&source, &packed), CompressStreamResult::Ok);
    // A successful compression leaves the destination rewound to 0, so its result can be read at
    // once.
    EXPECT_EQ(packed.Position(), 0);
    EXPECT_TRUE(StartsWithZlibLevel9Header(ContentOf(packed)));

    TMemoryStream unpacked;
    ASSERT_EQ(DecompressStream(&packed, &unpacked), CompressStreamResult::Ok);
    EXPECT_EQ(unpacked.Position(), 0);
    EXPECT_TRUE(ContentOf(unpacked) == original);
}

// 3 << 20 is 3145728 bytes and 2 << 20 is 2097152; the name generator gives each case a readable
// name made only of letters.
INSTANTIATE_TEST_SUITE_P(Sizes, CompressionRoundTrip,
                         ::testing::Values(TRoundTripCase {"Empty", 0, false}, TRoundTripCase {"OneByte", 1, false},
                                           TRoundTripCase {"BufferLessOne", 65535, false},
                                           TRoundTripCase {"OneBuffer", 65536, false},
                                           TRoundTripCase {"BufferPlusOne", 65537, true},
                                           TRoundTripCase {"ThreeMegabytesOfText", 3 << 20, true},
                                           TRoundTripCase {"TwoMegabytesOfNoise", 2 << 20, false}),
                         [](const ::testing::TestParamInfo<TRoundTripCase>& testInfo) { return testInfo.param.Name; });

TEST(Compression, OutputIsPlainZlibAtLevelNineAndForeignZlibStreamsAreRead)
{
    // 300000 text bytes followed by 100000 random bytes, so both matching and literal-heavy
    // deflate paths appear in one stream.
    const std::string original = TextBytes(300000) + RandomBytes(100000, 5);
    // compressBound gives the worst-case output size; compress2 then lowers referenceSize to the
    // bytes it actually wrote.
    std::string reference(compressBound(original.size()), '\0');
    uLongf referenceSize = reference.size();
    ASSERT_EQ(compress2(reinterpret_cast<Bytef*>(reference.data()), &referenceSize,
                        reinterpret_cast<const Bytef*>(original.data()), original.size(), 9),
              Z_OK);
    reference.resize(referenceSize);
    // Byte identity with compress2 at level 9 pins the codec to zlib's standard stream format for
    // this input.
    EXPECT_TRUE(Compressed(original) == reference);

    // Level 1 output has a different header and block choices, so this checks that streams from
    // other zlib writers decode too.
    std::string fast(compressBound(original.size()), '\0');
    uLongf fastSize = fast.size();
    ASSERT_EQ(compress2(reinterpret_cast<Bytef*>(fast.data()), &fastSize,
                        reinterpret_cast<const Bytef*>(original.data()), original.size(), 1),
              Z_OK);
    fast.resize(fastSize);
    const TDecompressed result = Decompressed(fast);
    EXPECT_EQ(result.Result, CompressStreamResult::Ok);
    EXPECT_TRUE(result.Bytes == original);
}

// ---- Where the compressed data ends ----

class CompressionStreamEnd : public ::testing::Test {
protected:
    // Members are initialized in declaration order, so FOriginal must stay above FPacked, which is
    // built from it. Random data keeps the packed size close to 300000, leaving many bytes to cut.
    const std::string FOriginal = RandomBytes(300000, 21);
    const std::string FPacked = Compressed(FOriginal);
    test::TempDir FDir;
};

TEST_F(CompressionStreamEnd, TrailingBytesAfterTheStreamAreIgnored)
{
    // Decoding stops at the end of the zlib stream, so the appended text is never treated as data.
    const std::string withTail = FPacked + "trailing bytes that are not compressed data";
    const TDecompressed result = Decompressed(withTail);
    EXPECT_EQ(result.Result, CompressStreamResult::Ok);
    EXPECT_TRUE(result.Bytes == FOriginal);

    test::WriteFile(FDir / "packed", withTail);
    EXPECT_EQ(DecompressFile(FDir / "packed", FDir / "out"), CompressFileResult::Ok);
    EXPECT_TRUE(test::ReadFile(FDir / "out") == FOriginal);
}

TEST_F(CompressionStreamEnd, SourceCutShortGivesAShorterResultWithoutError)
{
    // Cut inside the data (before the 4-byte checksum that closes the stream), and in the header.
    for (const size_t keep : {FPacked.size() / 2, FPacked.size() - 5, size_t {1}}) {
        // Cuts at half, at size - 5 (the checksum plus the last data byte), and at 1, inside the
        // two-byte header.
        SCOPED_TRACE(keep);
        const std::string cut = FPacked.substr(0, keep);
        const TDecompressed result = Decompressed(cut);
        EXPECT_EQ(result.Result, CompressStreamResult::Ok);
        EXPECT_LT(result.Bytes.size(), FOriginal.size());
        // The shorter output must be an exact prefix of the original.
        EXPECT_TRUE(FOriginal.compare(0, result.Bytes.size(), result.Bytes) == 0);

        test::WriteFile(FDir / "cut", cut);
        EXPECT_EQ(DecompressFile(FDir / "cut", FDir / "out"), CompressFileResult::Ok);
        EXPECT_TRUE(test::ReadFile(FDir / "out") == result.Bytes);
    }
    // Random data packs about 1:1, so half the packed stream should yield roughly half the
    // original. This shows output decoded before the cut is kept, not dropped.
    EXPECT_GT(Decompressed(FPacked.substr(0, FPacked.size() / 2)).Bytes.size(), FOriginal.size() / 4);
}

TEST_F(CompressionStreamEnd, DamagedDataIsAnErrorAndNoPartialFileIsLeft)
{
    std::string damaged = FPacked;
    damaged[damaged.size() - 100] ^= 0x55;  // late, so output was written before the fault shows
    // Flipping bits with 0x55 near the end must surface as CodecFailed, whether inflate itself
    // rejects the data or the checksum fails to match.
    EXPECT_EQ(Decompressed(damaged).Result, CompressStreamResult::CodecFailed);
    EXPECT_EQ(Decompressed("not compressed data at all").Result, CompressStreamResult::CodecFailed);

    for (const std::string& bytes : {damaged, std::string("not compressed data at all")}) {
        test::WriteFile(FDir / "bad", bytes);
        EXPECT_EQ(DecompressFile(FDir / "bad", FDir / "out"), CompressFileResult::CodecFailed);
        // Even though output was written before the fault appeared, the destination file must not
        // exist afterwards.
        EXPECT_FALSE(fs::exists(FDir / "out"));
    }
}

TEST_F(CompressionStreamEnd, StreamNeedingAPresetDictionaryFailsInsteadOfWaiting)
{
    // inflate stops with Z_NEED_DICT on such a stream; the codec must report CodecFailed rather
    // than wait for input that never comes.
    EXPECT_EQ(Decompressed(test::ZlibCompressWithDictionary(FOriginal, "packed files keep their bytes")).Result,
              CompressStreamResult::CodecFailed);
}

// ---- Decompression within a limit ----

struct TLimitCase {
    const char* Name;
    // With the 200000-byte original, the cases give limits of 1200000, 200000, 199999, 1000 and 0.
    int64_t LimitOverSize;  // the limit less the size of the original
    bool Fits;
};

class CompressionWithin : public ::testing::TestWithParam<TLimitCase> {
protected:
    // For example, OneByteShort gives 200000 + (-1) = 199999.
    int64_t Limit() const { return static_cast<int64_t>(FOriginal.size()) + GetParam().LimitOverSize; }

    const std::string FOriginal = TextBytes(200000);  // several codec buffers of output
    // Declared after FOriginal, which it compresses; declaration order decides initialization
    // order.
    const std::string FPacked = Compressed(FOriginal);
    test::TempDir FDir;
};

TEST_P(CompressionWithin, FilesStopAtTheLimitAndLeaveNoPartialOutput)
{
    test::WriteFile(FDir / "packed", FPacked);
    TInflated inflated;
    const CompressFileResult result = DecompressFileWithin(FDir / "packed", FDir / "out", Limit(), inflated);

    // TooLarge is set exactly when the limit is below the original size. A limit equal to the size
    // still fits.
    EXPECT_EQ(inflated.TooLarge, !GetParam().Fits);
    if (GetParam().Fits) {
        EXPECT_EQ(result, CompressFileResult::Ok);
        EXPECT_TRUE(test::ReadFile(FDir / "out") == FOriginal);
        EXPECT_EQ(inflated.Size, static_cast<int64_t>(FOriginal.size()));
        // Crc must equal zlib's crc32 of the whole output, started from 0.
        EXPECT_EQ(inflated.Crc, crc32(0, reinterpret_cast<const Bytef*>(FOriginal.data()), FOriginal.size()));
    } else {
        EXPECT_EQ(result, CompressFileResult::CodecFailed);
        EXPECT_FALSE(fs::exists(FDir / "out"));
        // Even when stopping, the reported size never passes the limit.
        EXPECT_LE(inflated.Size, Limit());
    }
}

TEST_P(CompressionWithin, StreamsStopAtTheLimit)
{
    TMemoryStream packed = MemoryOf(FPacked);
    TMemoryStream unpacked;
    TInflated inflated;
    const CompressStreamResult result = DecompressStreamWithin(&packed, &unpacked, Limit(), inflated);

    EXPECT_EQ(inflated.TooLarge, !GetParam().Fits);
    // The stream destination may keep partial output when the limit is hit, but never more bytes
    // than the limit.
    EXPECT_LE(unpacked.Size(), Limit());
    if (GetParam().Fits) {
        EXPECT_EQ(result, CompressStreamResult::Ok);
        EXPECT_TRUE(ContentOf(unpacked) == FOriginal);
        EXPECT_EQ(inflated.Crc, crc32(0, reinterpret_cast<const Bytef*>(FOriginal.data()), FOriginal.size()));
    } else {
        EXPECT_EQ(result, CompressStreamResult::CodecFailed);
    }
}

INSTANTIATE_TEST_SUITE_P(Limits, CompressionWithin,
                         ::testing::Values(TLimitCase {"Roomy", 1000000, true}, TLimitCase {"Exact", 0, true},
                                           TLimitCase {"OneByteShort", -1, false},
                                           TLimitCase {"WithinTheFirstBuffer", -199000, false},
                                           TLimitCase {"Nothing", -200000, false}),
                         [](const auto& testInfo) { return std::string(testInfo.param.Name); });

TEST(CompressionWithinLimit, DamageAndAStreamCutShortAreNotTakenForTooLarge)
{
    const std::string original = TextBytes(100000);
    std::string damaged = Compressed(original);
    // The cut is taken before the damage is applied, so it is a clean prefix of the valid stream.
    const std::string cut = damaged.substr(0, damaged.size() / 2);
    damaged[damaged.size() - 50] ^= 0x55;
    TInflated inflated;

    TMemoryStream damagedSource = MemoryOf(damaged);
    TMemoryStream out;
    // A limit of 1 << 20 (1048576) is far above 100000, so the failure can only come from the
    // damage.
    EXPECT_EQ(DecompressStreamWithin(&damagedSource, &out, 1 << 20, inflated), CompressStreamResult::CodecFailed);
    EXPECT_FALSE(inflated.TooLarge);

    TMemoryStream cutSource = MemoryOf(cut);
    TMemoryStream shorter;
    // The limit equals the full original size, and a truncated stream yields less, so it must
    // finish Ok without TooLarge.
    EXPECT_EQ(DecompressStreamWithin(&cutSource, &shorter, static_cast<int64_t>(original.size()), inflated),
              CompressStreamResult::Ok);
    EXPECT_FALSE(inflated.TooLarge);
    // The same inflated record is reused from the damaged run, so these values must come from this
    // second call.
    EXPECT_EQ(inflated.Size, shorter.Size());
    EXPECT_LT(inflated.Size, static_cast<int64_t>(original.size()));
}

// ---- Stream positions and faults ----

TEST(CompressionStreams, MissingStreamIsMinusOne)
{
    TMemoryStream a;
    TMemoryStream b;
    // Both functions share one signature, so their addresses form a single initializer list of
    // function pointers.
    for (auto* codec : {&CompressStream, &DecompressStream}) {
        EXPECT_EQ(codec(nullptr, &b), CompressStreamResult::MissingStream);
        EXPECT_EQ(codec(&a, nullptr), CompressStreamResult::MissingStream);
        EXPECT_EQ(codec(nullptr, nullptr), CompressStreamResult::MissingStream);
    }
    // Failed calls with a null source leave the given destination empty.
    EXPECT_EQ(b.Size(), 0);
}

TEST(CompressionStreams, DecompressionStartsAtTheSourceFirstByteWhateverItsPosition)
{
    const std::string original = TextBytes(100000);
    TMemoryStream packed = MemoryOf(Compressed(original));
    // Positions 1, the middle and the end all decode in full, so decompression reads the source
    // from its first byte on its own.
    for (const int64_t position : {int64_t {1}, packed.Size() / 2, packed.Size()}) {
        SCOPED_TRACE(position);
        packed.Seek(position);
        TMemoryStream unpacked;
        ASSERT_EQ(DecompressStream(&packed, &unpacked), CompressStreamResult::Ok);
        EXPECT_TRUE(ContentOf(unpacked) == original);
    }
}

TEST(CompressionStreams, CompressionReadsFromTheSourcePositionAndWritesAtTheDestinationPosition)
{
    const std::string original = TextBytes(50000);
    TMemoryStream source = MemoryOf(original);
    // Compression reads from the current source position, so only bytes from 1000 onward are
    // packed.
    source.Seek(1000);
    TMemoryStream dest = MemoryOf("kept");
    dest.Seek(4);
    ASSERT_EQ(CompressStream(&source, &dest), CompressStreamResult::Ok);
    EXPECT_EQ(dest.Position(), 0);
    const std::string written = ContentOf(dest);
    // Writing starts at the destination position 4, so "kept" survives, and the destination is
    // rewound to 0 afterwards.
    EXPECT_EQ(written.substr(0, 4), "kept");
    EXPECT_TRUE(written.substr(4) == Compressed(original.substr(1000)));

    TMemoryStream unpacked = MemoryOf("head");
    // Decompression also writes at the destination position, keeping "head" in front of the
    // output.
    unpacked.Seek(4);
    TMemoryStream packed = MemoryOf(written.substr(4));
    ASSERT_EQ(DecompressStream(&packed, &unpacked), CompressStreamResult::Ok);
    EXPECT_TRUE(ContentOf(unpacked) == "head" + original.substr(1000));
}

TEST(CompressionStreams, WriteOrReadFailureWhileDataFlowsIsMinusTwo)
{
    const std::string original = RandomBytes(200000, 9);
    const std::string packed = Compressed(original);
    // Budget 0 fails the first write; 70000 lets early writes through, so the failure comes in the
    // middle of a transfer. The output is larger than 70000 both ways.
    for (const int64_t budget : {int64_t {0}, int64_t {70000}}) {
        SCOPED_TRACE(budget);
        TMemoryStream source = MemoryOf(original);
        TFullStream full(budget);
        EXPECT_EQ(CompressStream(&source, &full), CompressStreamResult::CodecFailed);
        TMemoryStream packedSource = MemoryOf(packed);
        TFullStream fullOut(budget);
        EXPECT_EQ(DecompressStream(&packedSource, &fullOut), CompressStreamResult::CodecFailed);
    }

    TBrokenStream brokenPlain(100000);
    brokenPlain.Write(original.data(), static_cast<int64_t>(original.size()));
    // Write left the position at the end, and compression reads from the current position, so it
    // is rewound here.
    brokenPlain.Seek(0);
    TMemoryStream sink;
    EXPECT_EQ(CompressStream(&brokenPlain, &sink), CompressStreamResult::CodecFailed);

    TBrokenStream brokenPacked(100000);
    // No Seek is needed here because decompression starts at the first byte whatever the position.
    brokenPacked.Write(packed.data(), static_cast<int64_t>(packed.size()));
    TMemoryStream unpacked;
    EXPECT_EQ(DecompressStream(&brokenPacked, &unpacked), CompressStreamResult::CodecFailed);
}

// ---- File results and what they leave on disk ----

using TFileCodec = CompressFileResult (*)(const fs::path&, const fs::path&);

struct TFileCodecCase {
    const char* Name;
    TFileCodec Codec;
    // When set, the codec under test is decompression, so the plain text is packed first.
    bool SourceIsPacked;
};

class CompressionFiles : public ::testing::TestWithParam<TFileCodecCase> {
protected:
    // A valid input for the codec under test.
    fs::path Source()
    {
        // 70000 bytes, more than 65536, so a valid input spans more than one such block.
        const std::string plain = TextBytes(70000);
        test::WriteFile(FDir / "source", GetParam().SourceIsPacked ? Compressed(plain) : plain);
        return FDir / "source";
    }
    CompressFileResult Run(const fs::path& source, const fs::path& dest) const
    {
        return GetParam().Codec(source, dest);
    }
    test::TempDir FDir;
};

TEST_P(CompressionFiles, MissingSourceIsMinusOneAndTouchesNoDestination)
{
    std::filesystem::create_directory(FDir / "folder");
    // A directory as source is reported the same as a missing file.
    EXPECT_EQ(Run(FDir / "missing", FDir / "new"), CompressFileResult::SourceNotFound);
    EXPECT_EQ(Run(FDir / "folder", FDir / "new"), CompressFileResult::SourceNotFound);
    EXPECT_FALSE(fs::exists(FDir / "new"));

    test::WriteFile(FDir / "existing", "someone else's file");
    EXPECT_EQ(Run(FDir / "missing", FDir / "existing"), CompressFileResult::SourceNotFound);
    // A failed run must not truncate or replace an existing destination.
    EXPECT_EQ(test::ReadFile(FDir / "existing"), "someone else's file");
}

TEST_P(CompressionFiles, DestinationThatCannotBeCreatedIsMinusThreeAndLeftAlone)
{
    const fs::path source = Source();
    const std::string sourceBytes = test::ReadFile(source);
    fs::create_directories(FDir / "folder" / "inside");
    test::WriteFile(FDir / "readonly", "protected");
    // Removes every write bit so the existing file cannot be opened for writing.
    fs::permissions(FDir / "readonly", fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);

    EXPECT_EQ(Run(source, FDir / "no-such-folder" / "out"), CompressFileResult::CannotCreateDestination);
    // The directory and its contents must survive the refused run.
    EXPECT_EQ(Run(source, FDir / "folder"), CompressFileResult::CannotCreateDestination);
    EXPECT_TRUE(fs::is_directory(FDir / "folder" / "inside"));
    EXPECT_EQ(Run(source, FDir / "readonly"), CompressFileResult::CannotCreateDestination);
    EXPECT_EQ(test::ReadFile(FDir / "readonly"), "protected");
    // Writing over the source, by path or through a hard link, is refused so the source is never
    // clobbered while being read.
    EXPECT_EQ(Run(source, source), CompressFileResult::CannotCreateDestination);
    fs::create_hard_link(source, FDir / "hardlink");
    EXPECT_EQ(Run(source, FDir / "hardlink"), CompressFileResult::CannotCreateDestination);
    // After every refused destination, the source bytes must be unchanged.
    EXPECT_TRUE(test::ReadFile(source) == sourceBytes);
}

TEST_P(CompressionFiles, ExistingFileIsReplacedAndALinkIsNotWrittenThrough)
{
    const fs::path source = Source();
    test::WriteFile(FDir / "victim", "must stay");
    fs::create_symlink(FDir / "victim", FDir / "link");
    fs::create_symlink(FDir / "nowhere", FDir / "dangling");
    test::WriteFile(FDir / "old", std::string(500000, 'x'));

    // Covers a link to an existing file, a link to a missing target, and a larger old file whose
    // stale tail must not remain.
    for (const char* dest : {"link", "dangling", "old"}) {
        SCOPED_TRACE(dest);
        ASSERT_EQ(Run(source, FDir / dest), CompressFileResult::Ok);
        // symlink_status does not follow links, so this proves the link itself was replaced by a
        // regular file.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(FDir / dest)));
        ASSERT_EQ(Run(source, FDir / "reference"), CompressFileResult::Ok);
        // Each destination must match a fresh run, byte for byte, so no leftover bytes from the
        // 500000-byte file survive.
        EXPECT_TRUE(test::ReadFile(FDir / dest) == test::ReadFile(FDir / "reference"));
    }
    EXPECT_EQ(test::ReadFile(FDir / "victim"), "must stay");
    // The dangling link's target was never created, so the codec did not write through the link.
    EXPECT_FALSE(fs::exists(FDir / "nowhere"));
}

// Runs every file check once for compression and once for decompression.
INSTANTIATE_TEST_SUITE_P(BothWays, CompressionFiles,
                         ::testing::Values(TFileCodecCase {"Compress", &CompressFile, false},
                                           TFileCodecCase {"Decompress", &DecompressFile, true}),
                         [](const ::testing::TestParamInfo<TFileCodecCase>& testInfo) { return testInfo.param.Name; });

}  // namespace
}  // namespace pyxa
