/*
 * Tests UnpackItem against containers and pending items built by the fixture. The round-trip suite
 * covers every mix of size variant, stored or pending origin, and encryption. Other suites cover a
 * table of damaged inputs, each with its expected result code; CRC errors that reach the
 * destination only when the keep flag is set; destinations that are folders, read-only or on a
 * full disk; restoring the item's date; and the rule that only a Size within the in-memory limit
 * may replace an existing file. Each test builds an item, unpacks it to Dir/out/restored.txt, and
 * then checks both the destination folder and the working folder for leftover files.
 */
#include "core/items/ItemPipelineFixture.h"
#include "support/NamedCase.h"

#include "support/DateTime.h"

#include <sys/stat.h>

#include <ostream>
#include <tuple>

namespace pyxa::test {
namespace {

using test::PrintTo;

// Encrypts stored items and serves as their TmpPass; the WrongTmpPass fault swaps in a different
// string to get InvalidPassword.
const std::string kPassword = "right password";

// Suffix for the single-parameter ItemUnpack instances, giving names such as
// Variants/ItemUnpack.X/InMemory.
std::string VariantParamName(const ::testing::TestParamInfo<TVariant>& info)
{
    return VariantName(info.param);
}

// A zlib stream of that many zero bytes, made in slices so the test never holds them all.
std::string ZerosCompressed(int64_t count)
{
    // A zeroed z_stream lets zlib use its default allocators, and level 1 keeps large counts
    // quick. EXPECT_EQ is used because an ASSERT macro cannot appear in a function that returns a
    // value.
    z_stream z {};
    EXPECT_EQ(deflateInit(&z, 1), Z_OK);
    // One 1 MiB block of zeros serves as the input of every slice, so memory use does not grow
    // with count; only the compressed output accumulates.
    const std::string zeros(1 << 20, '\0');
    std::string out;
    std::vector<Bytef> buffer(1 << 16);
    int flush = Z_NO_FLUSH;
    do {
        // Each pass feeds up to 1 MiB. The pass that brings count to zero switches to Z_FINISH,
        // which also ends the outer loop. For count = 2.5 MiB the slices are 1 MiB, 1 MiB and 0.5
        // MiB, and only the third finishes. A count of 0 gives one empty finishing pass.
        const int64_t slice = std::min<int64_t>(count, static_cast<int64_t>(zeros.size()));
        count -= slice;
        flush = count == 0 ? Z_FINISH : Z_NO_FLUSH;
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.data()));
        z.avail_in = static_cast<uInt>(slice);
        // Drains deflate into the 64 KiB buffer until a call leaves room in it. A full buffer
        // means more output may be pending, so the call repeats with the same flush.
        do {
            z.next_out = buffer.data();
            z.avail_out = static_cast<uInt>(buffer.size());
            deflate(&z, flush);
            // Keeps only the bytes this call wrote: the buffer size minus what deflate left
            // unused.
            out.append(reinterpret_cast<const char*>(buffer.data()), buffer.size() - z.avail_out);
        } while (z.avail_out == 0);
    } while (flush != Z_FINISH);
    // Releases the deflate state once the stream is finished.
    deflateEnd(&z);
    return out;
}

// CRC-32 of that many zero bytes.
uint32_t ZerosCrc(int64_t count)
{
    const std::string zeros(1 << 20, '\0');
    // crc32 with a null buffer returns the initial value to start the running checksum.
    uLong crc = crc32(0, nullptr, 0);
    // Slices of at most 1 MiB, as in ZerosCompressed, so both helpers describe the same byte
    // count. For example, 1.5 MiB is checksummed as 1 MiB followed by 0.5 MiB.
    for (; count > 0; count -= static_cast<int64_t>(zeros.size())) {
        const int64_t slice = std::min<int64_t>(count, static_cast<int64_t>(zeros.size()));
        crc = crc32(crc, reinterpret_cast<const Bytef*>(zeros.data()), static_cast<uInt>(slice));
    }
    return static_cast<uint32_t>(crc);
}

// Stored items live in container bytes at offset 13; pending items live in a temporary file packed
// by PackItemInMemory.
enum class TOrigin { Stored, Pending };

std::string OriginName(TOrigin origin)
{
    return origin == TOrigin::Stored ? "Stored" : "Pending";
}

// Lets gtest print the parameter readably in failure messages.
void PrintTo(TOrigin origin, std::ostream* out)
{
    *out << OriginName(origin);
}

// Parameters are size variant, origin and whether the item is encrypted, giving eight instances.
class ItemUnpackRoundTrip : public ItemPipelineFixture,
                            public ::testing::WithParamInterface<std::tuple<TVariant, TOrigin, bool>> {};

TEST_P(ItemUnpackRoundTrip, RestoresTheContentAndLeavesNoScratchFile)
{
    const auto [variant, origin, encrypted] = GetParam();
    const std::string content = SampleText(150000, 3);
    // Plain items get an empty password. The pending item is packed with this password; stored
    // encrypted items always use kPassword. The Pending check comes first, so the encrypted flag
    // reaches PendingItem only through password.
    const std::string password = encrypted ? kPassword : "";
    TItemInfo item = origin == TOrigin::Pending ? PendingItem(content, password, variant)
                     : encrypted                ? StoredEncryptedItem(content, kPassword, variant)
                                                : StoredPlainItem(content, variant);
    // PendingItem cleared TmpPass. Setting it here stands for a session that already knows the
    // password, so the host must never be asked (checked below).
    item.TmpPass = password;

    ASSERT_EQ(UnpackItem(Container, item, Destination(), false), UnpackResult::Ok);

    EXPECT_EQ(ReadFile(Destination()), content);
    EXPECT_TRUE(Host.PasswordRequests.empty()) << "TmpPass opens the item";
    // A successful unpack must leave the caller's TmpPass as it was.
    EXPECT_EQ(item.TmpPass, password);
    // WorkingFiles skips the lock file. A pending item's TmpCmpFile is still its data and must
    // survive, while a stored item must leave the working folder empty.
    const std::vector<fs::path> owned =
        origin == TOrigin::Pending ? std::vector<fs::path> {item.TmpCmpFile} : std::vector<fs::path> {};
    EXPECT_EQ(WorkingFiles(), owned) << "only a pending item's own data may stay";
    // The destination folder holds only the restored file, with no scratch file beside it.
    EXPECT_EQ(Entries(Destination().parent_path()), std::vector<std::string> {"restored.txt"});
}

INSTANTIATE_TEST_SUITE_P(Cases, ItemUnpackRoundTrip,
                         ::testing::Combine(::testing::Values(TVariant::InMemory, TVariant::ViaFiles),
                                            ::testing::Values(TOrigin::Stored, TOrigin::Pending), ::testing::Bool()),
                         [](const auto& testInfo) {
                             // Builds names such as ViaFiles_Pending_Encrypted.
                             return VariantName(std::get<0>(testInfo.param)) + "_" +
                                    OriginName(std::get<1>(testInfo.param)) +
                                    (std::get<2>(testInfo.param) ? "_Encrypted" : "_Plain");
                         });

// Each value selects one branch of FaultyItem, which damages the item or its surroundings before
// unpacking.
enum class TFault {
    TemporaryFileGone,
    ContainerMovedAway,
    HeaderAltered,
    WrongBlockKind,
    IndexPastTheEnd,
    DamagedZlibStream,
    WrongTmpPass,
    DamagedEncryptedData,
    StreamPastItsSize,
    EncryptedStreamPastItsSize,
};

// Name becomes the test-name suffix, and Expected is the exact code UnpackItem must return.
struct TFaultCase {
    const char* Name;
    TFault Fault;
    UnpackResult Expected;
};

// Several faults share a code. Header, block and index damage all give SignatureError, and damaged
// encrypted data gives InvalidPassword just as a wrong TmpPass does.
const TFaultCase kFaultCases[] = {
    {"TemporaryFileGone", TFault::TemporaryFileGone, UnpackResult::TemporaryNotFound},
    {"ContainerMovedAway", TFault::ContainerMovedAway, UnpackResult::ContainerNotFound},
    {"HeaderAltered", TFault::HeaderAltered, UnpackResult::SignatureError},
    {"WrongBlockKind", TFault::WrongBlockKind, UnpackResult::SignatureError},
    {"IndexPastTheEnd", TFault::IndexPastTheEnd, UnpackResult::SignatureError},
    {"DamagedZlibStream", TFault::DamagedZlibStream, UnpackResult::CannotDecompress},
    {"WrongTmpPass", TFault::WrongTmpPass, UnpackResult::InvalidPassword},
    {"DamagedEncryptedData", TFault::DamagedEncryptedData, UnpackResult::InvalidPassword},
    {"StreamPastItsSize", TFault::StreamPastItsSize, UnpackResult::CannotDecompress},
    {"EncryptedStreamPastItsSize", TFault::EncryptedStreamPastItsSize, UnpackResult::CannotDecompress},
};

// Both variants crossed with the ten fault cases give twenty instances.
class ItemUnpackFault : public ItemPipelineFixture,
                        public ::testing::WithParamInterface<std::tuple<TVariant, TFaultCase>> {
protected:
    TItemInfo FaultyItem(TFault fault, TVariant variant)
    {
        // 20000 bytes keeps the content small; for ViaFiles only the item's Size is raised past
        // the limit.
        const std::string content = SampleText(20000, 5);
        switch (fault) {
        case TFault::TemporaryFileGone: {
            // Packs an unencrypted pending item, then deletes its temporary file, so UnpackItem
            // must report TemporaryNotFound.
            TItemInfo item = PendingItem(content, "", variant);
            fs::remove(item.TmpCmpFile);
            return item;
        }
        case TFault::ContainerMovedAway: {
            TItemInfo item = StoredPlainItem(content, variant);
            // The container keeps its old file name after the rename, so opening it fails with
            // ContainerNotFound.
            fs::rename(ContainerPath(), Dir / "moved.pyxa");
            return item;
        }
        case TFault::HeaderAltered: {
            TItemInfo item = StoredPlainItem(content, variant);
            std::string bytes = ReadFile(ContainerPath());
            // Overwrites the start of the header in place; WriteContainer then rewrites the file
            // and points Container at it again.
            bytes.replace(0, 5, "PYXB\x00");
            WriteContainer(bytes);
            return item;
        }
        case TFault::WrongBlockKind: {
            std::string block = ItemBlockBytes(ZlibCompress(content));
            // Changes byte 4 of an otherwise correct item block before it is written at offset 13.
            block[4] = '\x01';
            return StoredItemWithBlock(content, block, variant);
        }
        case TFault::IndexPastTheEnd: {
            TItemInfo item = StoredPlainItem(content, variant);
            // Points the item 100 bytes past the end of the container file.
            item.Index = static_cast<int64_t>(fs::file_size(ContainerPath())) + 100;
            return item;
        }
        // The block frames bytes that zlib cannot inflate, so the result is CannotDecompress.
        case TFault::DamagedZlibStream: return StoredItem(content, "this is not a zlib stream at all", variant);
        case TFault::WrongTmpPass: {
            TItemInfo item = StoredEncryptedItem(content, kPassword, variant);
            // The item is encrypted with kPassword, but TmpPass is different. The test later
            // checks that no password request reaches the host, so this must fail with
            // InvalidPassword rather than prompting.
            item.TmpPass = "stale password";
            return item;
        }
        case TFault::DamagedEncryptedData: {
            std::string packed = Encrypted(ZlibCompress(content), kPassword);
            // Flips the lowest bit of the middle byte, e.g. byte 50 of a 100-byte blob, while
            // TmpPass stays correct. The expected code is still InvalidPassword.
            packed[packed.size() / 2] = static_cast<char>(packed[packed.size() / 2] ^ 1);
            TItemInfo item = StoredItem(content, packed, variant);
            item.Encrypted = true;
            item.TmpPass = kPassword;
            return item;
        }
        case TFault::StreamPastItsSize: return ItemPastItsSize(variant, false);
        case TFault::EncryptedStreamPastItsSize: return ItemPastItsSize(variant, true);
        }
        // Reached only for a TFault value that no case handles; it returns an empty item.
        return {};
    }

    // A stream that inflates 1 MiB past the item's Size. Its Crc is that of everything the stream
    // holds, so only the Size tells that the data went too far.
    TItemInfo ItemPastItsSize(TVariant variant, bool encrypted)
    {
        // 1000 selects the in-memory path and kInMemoryLimit + 1 selects the file path, matching
        // SizeFor.
        const int64_t size = variant == TVariant::InMemory ? 1000 : kInMemoryLimit + 1;
        // For InMemory the stream inflates to 1000 + 1048576 = 1049576 zero bytes.
        const std::string packed = ZerosCompressed(size + (1 << 20));
        // Empty content is only a placeholder, because Size and Crc are overwritten next.
        TItemInfo item = StoredItem("", encrypted ? Encrypted(packed, kPassword) : packed, variant);
        item.Size = size;
        item.Crc = ZerosCrc(size + (1 << 20));
        item.Encrypted = encrypted;
        // A correct TmpPass means decryption succeeds, so the failure must come from overrunning
        // Size (CannotDecompress), not from the password.
        item.TmpPass = encrypted ? kPassword : "";
        return item;
    }
};

TEST_P(ItemUnpackFault, FailsWithItsCodeAndLeavesNothingBehind)
{
    const auto& [variant, fault] = GetParam();
    TItemInfo item = FaultyItem(fault.Fault, variant);

    // keep is true here, so even a path that would keep partial output must leave none for these
    // faults.
    EXPECT_EQ(UnpackItem(Container, item, Destination(), true), fault.Expected);

    // Covers the output file and any scratch file, the working folder (including the pending file
    // removed by TemporaryFileGone), the password prompt and cancellation.
    EXPECT_TRUE(Entries(Destination().parent_path()).empty()) << "no output, no scratch file";
    EXPECT_TRUE(WorkingFiles().empty());
    EXPECT_TRUE(Host.PasswordRequests.empty());
    EXPECT_FALSE(Host.CancelRequested());
}

INSTANTIATE_TEST_SUITE_P(Cases, ItemUnpackFault,
                         ::testing::Combine(::testing::Values(TVariant::InMemory, TVariant::ViaFiles),
                                            ::testing::ValuesIn(kFaultCases)),
                         [](const auto& testInfo) {
                             // Builds names such as InMemory_WrongTmpPass.
                             return VariantName(std::get<0>(testInfo.param)) + "_" + std::get<1>(testInfo.param).Name;
                         });

// Takes only the size variant, for tests that behave the same on both paths.
class ItemUnpack : public ItemPipelineFixture, public ::testing::WithParamInterface<TVariant> {};

TEST_P(ItemUnpack, ACrcMismatchIsDeliveredOnlyWhenKept)
{
    const std::string content = SampleText(30000, 7);
    // Each pass rewrites the container through StoredPlainItem. The remove at the end clears the
    // destination so that the discard pass starts from nothing.
    for (const bool keep : {true, false}) {
        SCOPED_TRACE(keep ? "keep" : "discard");
        TItemInfo item = StoredPlainItem(content, GetParam());
        // Flipping the lowest bit gives a CRC that cannot match the correct content.
        item.Crc ^= 1;
        // With keep the correct bytes still reach the destination, but the result is CrcError, not
        // Ok.
        EXPECT_EQ(UnpackItem(Container, item, Destination(), keep), UnpackResult::CrcError);
        if (keep) {
            EXPECT_EQ(ReadFile(Destination()), content);
        } else {
            EXPECT_FALSE(fs::exists(Destination()));
        }
        EXPECT_TRUE(WorkingFiles().empty());
        fs::remove(Destination());
    }
}

// A stream that ends before the item's Size is reported as a CRC error, never as a success.
TEST_P(ItemUnpack, AStreamEndingEarlyIsACrcErrorDeliveredOnlyWhenKept)
{
    const std::string content = SampleText(30000, 8);
    const std::string packed = ZlibCompress(content);
    // Half of the packed stream inflates to a strict prefix of content, which ends before Size.
    const std::string cut = packed.substr(0, packed.size() / 2);
    for (const bool keep : {true, false}) {
        SCOPED_TRACE(keep ? "keep" : "discard");
        TItemInfo item = StoredItem(content, cut, GetParam());
        EXPECT_EQ(UnpackItem(Container, item, Destination(), keep), UnpackResult::CrcError);
        if (keep) {
            const std::string delivered = ReadFile(Destination());
            EXPECT_LT(delivered.size(), content.size());
            // Whatever is delivered must match content from its first byte.
            EXPECT_EQ(content.compare(0, delivered.size(), delivered), 0);
        } else {
            EXPECT_FALSE(fs::exists(Destination()));
        }
        EXPECT_TRUE(WorkingFiles().empty());
        fs::remove(Destination());
    }
}

TEST_P(ItemUnpack, AFolderAtTheDestinationIsNotReplaced)
{
    TItemInfo item = StoredPlainItem("content", GetParam());
    // A directory already occupies the destination name.
    fs::create_directory(Destination());
    EXPECT_EQ(UnpackItem(Container, item, Destination(), false), UnpackResult::CannotSaveOutput);
    EXPECT_TRUE(fs::is_directory(Destination()));
    EXPECT_TRUE(WorkingFiles().empty());
    // The only entry is the directory itself, so no scratch file was left beside it.
    EXPECT_EQ(Entries(Destination().parent_path()), std::vector<std::string> {"restored.txt"});
}

TEST_P(ItemUnpack, AFullDiskLeavesNothingUnderTheDestinationName)
{
    TItemInfo item = StoredPlainItem(SampleText(300000, 9), GetParam());
    {
        // Writes fail after 1000 bytes only while full is in scope; the destructor lifts the limit
        // before the checks. Any failing code is accepted here, and the 300000-byte content
        // guarantees the limit is reached.
        TDiskFullAfter full(1000);
        EXPECT_NE(UnpackItem(Container, item, Destination(), false), UnpackResult::Ok);
    }
    EXPECT_TRUE(Entries(Destination().parent_path()).empty());
    EXPECT_TRUE(WorkingFiles().empty());
}

// A replaced item was packed again after it was stored: its temporary file is its content now.
TEST_P(ItemUnpack, AReplacedItemRestoresItsNewContentAndKeepsItsTemporaryFile)
{
    // The stored block holds seed 10 text, and the pending repack holds seed 11. Copying the
    // pending item's TmpCmpFile, TmpCrcFile and Crc onto the stored item makes the temporary file
    // the source.
    const std::string newContent = SampleText(40000, 11);
    TItemInfo item = StoredPlainItem(SampleText(40000, 10), GetParam());
    TItemInfo repacked = PendingItem(newContent, "", GetParam());
    item.TmpCmpFile = repacked.TmpCmpFile;
    item.TmpCrcFile = repacked.TmpCrcFile;
    item.Crc = repacked.Crc;

    EXPECT_EQ(UnpackItem(Container, item, Destination(), false), UnpackResult::Ok);
    // The new content, not the block still in the container, reaches the destination.
    EXPECT_EQ(ReadFile(Destination()), newContent);
    EXPECT_TRUE(fs::exists(item.TmpCmpFile));
}

// Restore drives Container.RestoreOriginalDate, and Exists fills the flag in item.Original.
struct TDateCase {
    const char* Name;
    bool Restore;
    bool Exists;
};

TEST_P(ItemUnpack, TheOriginalDateIsGivenOnlyWhenRestoringAndPresent)
{
    TDateTime original = 0;
    // A fixed local date and time, converted to the instant that the file's mtime would show.
    ASSERT_TRUE(TryEncodeDateTime({2010, 5, 4, 13, 7, 9, 0}, original));
    timespec expected {};
    ASSERT_TRUE(MomentOfLocalDateTime(original, expected));
    for (const TDateCase& c : {TDateCase {"restore", true, true}, TDateCase {"setting off", false, true},
                               TDateCase {"no date", true, false}}) {
        SCOPED_TRACE(c.Name);
        TItemInfo item = StoredPlainItem("dated content", GetParam());
        item.Original = {original, 120, c.Exists};
        Container.RestoreOriginalDate = c.Restore;
        ASSERT_EQ(UnpackItem(Container, item, Destination(), false), UnpackResult::Ok);
        struct stat info {};
        ASSERT_EQ(::stat(Destination().c_str(), &info), 0);
        // Only seconds are compared. Without a restore the mtime is the time of writing, which
        // cannot equal the fixed past instant, so the comparison is true only for the restore
        // case.
        EXPECT_EQ(info.st_mtim.tv_sec == expected.tv_sec, c.Restore && c.Exists);
        fs::remove(Destination());
    }
}

INSTANTIATE_TEST_SUITE_P(Variants, ItemUnpack, ::testing::Values(TVariant::InMemory, TVariant::ViaFiles),
                         VariantParamName);

// Size is the value placed on the item; Replaces says whether the existing file gives way.
struct TOverwriteCase {
    const char* Name;
    int64_t Size;
    bool Replaces;
};

class ItemUnpackOverwrite : public ItemPipelineFixture, public ::testing::WithParamInterface<TOverwriteCase> {};

// Within the in-memory limit an existing file is replaced; a larger item never replaces one.
TEST_P(ItemUnpackOverwrite, AnExistingDestinationIsReplacedOnlyWithinTheLimit)
{
    const std::string content = SampleText(20000, 13);
    // The block always holds 20000 bytes, so the unpack succeeds whenever the path chosen by Size
    // is allowed to write.
    TItemInfo item = StoredPlainItem(content, TVariant::InMemory);
    item.Size = GetParam().Size;
    // A file already at the destination; only the in-memory path may replace it.
    WriteFile(Destination(), "older file");

    EXPECT_EQ(UnpackItem(Container, item, Destination(), false),
              GetParam().Replaces ? UnpackResult::Ok : UnpackResult::CannotSaveOutput);
    // On refusal the old file keeps its text, and the directory listing shows nothing added.
    EXPECT_EQ(ReadFile(Destination()), GetParam().Replaces ? content : "older file");
    EXPECT_TRUE(WorkingFiles().empty());
    EXPECT_EQ(Entries(Destination().parent_path()), std::vector<std::string> {"restored.txt"});
}

// Size -1 and sizes up to kInMemoryLimit replace; kInMemoryLimit + 1 and 2^50 do not.
INSTANTIATE_TEST_SUITE_P(Sizes, ItemUnpackOverwrite,
                         ::testing::Values(TOverwriteCase {"Unknown", -1, true},
                                           TOverwriteCase {"ItsOwnSize", 20000, true},
                                           TOverwriteCase {"AtTheLimit", kInMemoryLimit, true},
                                           TOverwriteCase {"OneByteMore", kInMemoryLimit + 1, false},
                                           TOverwriteCase {"Huge", int64_t {1} << 50, false}),
                         [](const auto& testInfo) { return std::string(testInfo.param.Name); });

// Covers cases that only the in-memory path reaches, because only it replaces existing files.
class ItemUnpackInMemory : public ItemPipelineFixture {};

TEST_F(ItemUnpackInMemory, AReadOnlyDestinationIsNotReplaced)
{
    TItemInfo item = StoredPlainItem("content", TVariant::InMemory);
    WriteFile(Destination(), "protected");
    // Mode 0440: the owner can no longer write the file.
    fs::permissions(Destination(), fs::perms::owner_read | fs::perms::group_read);

    EXPECT_EQ(UnpackItem(Container, item, Destination(), false), UnpackResult::CannotSaveOutput);
    EXPECT_EQ(ReadFile(Destination()), "protected");
    EXPECT_EQ(Entries(Destination().parent_path()), std::vector<std::string> {"restored.txt"});
}

TEST_F(ItemUnpackInMemory, AFullDiskKeepsTheFileThatWasToBeReplaced)
{
    TItemInfo item = StoredPlainItem(SampleText(300000, 15), TVariant::InMemory);
    WriteFile(Destination(), "older file");
    {
        TDiskFullAfter full(1000);
        // The in-memory path must report CannotSaveOutput and leave the file it meant to replace
        // untouched.
        EXPECT_EQ(UnpackItem(Container, item, Destination(), false), UnpackResult::CannotSaveOutput);
    }
    EXPECT_EQ(ReadFile(Destination()), "older file");
    EXPECT_EQ(Entries(Destination().parent_path()), std::vector<std::string> {"restored.txt"});
}

// Decompressing into memory stops at a bound instead of following the data's own claims.
TEST_F(ItemUnpackInMemory, ADecompressionBombCannotFillMemory)
{
    // Size claims 1000 bytes, but the stream inflates one byte past kInMemoryOutputLimit. Only the
    // compressed form is held in the test.
    TItemInfo item = StoredItem("", ZerosCompressed(kInMemoryOutputLimit + 1), TVariant::InMemory);
    item.Size = 1000;

    // keep is true, yet nothing may reach the destination once the bound stops inflation.
    EXPECT_EQ(UnpackItem(Container, item, Destination(), true), UnpackResult::CannotDecompress);
    EXPECT_FALSE(fs::exists(Destination()));
}

class ItemUnpackBoundary : public ItemPipelineFixture {
protected:
    // Repetitive, so that the codec is quick on the big file the boundary needs.
    static std::string BigContent(int64_t size)
    {
        // A 4093-byte text repeated and cut to size. For example, 10000 needs three copies (12279
        // bytes), which are truncated to 10000.
        const std::string pattern = SampleText(4093, 17);
        std::string content;
        content.reserve(static_cast<size_t>(size));
        while (static_cast<int64_t>(content.size()) < size)
            content += pattern;
        content.resize(static_cast<size_t>(size));
        return content;
    }

    // Whole-file reads of this size go through the engine's buffered stream.
    static bool HoldsExactly(const fs::path& path, const std::string& content)
    {
        TMemoryStream file;
        // The size check comes first, so std::equal never reads past the loaded data.
        return file.LoadFromFile(path) && file.Size() == static_cast<int64_t>(content.size()) &&
               std::equal(content.begin(), content.end(), reinterpret_cast<const char*>(file.Data().data()));
    }
};

// Packing in memory (libdeflate) and through files (zlib) write different bytes at the limit; zlib
// reads both back to the content.
TEST_F(ItemUnpackBoundary, AFileOfExactlyTheLimitPacksToZlibBothWaysAndUnpacksInMemory)
{
    // Exactly kInMemoryLimit bytes: the largest Size still unpacked in memory.
    const std::string content = BigContent(kInMemoryLimit);
    const fs::path source = SourceFile(content);
    TItemInfo item;
    TItemInfo viaFiles;
    ASSERT_EQ(PackItemInMemory(Container, source, "", &item), PackResult::Ok);
    ASSERT_EQ(PackItemViaFiles(Container, source, "", &viaFiles), PackResult::Ok);
    for (const TItemInfo* packedItem : {&item, &viaFiles}) {
        const std::string packed = ReadFile(packedItem->TmpCmpFile);
        EXPECT_TRUE(Inflated(packed, content.size()) == content);
        // TmpCrcFile holds the CRC of the packed bytes, not of the content.
        EXPECT_EQ(packedItem->TmpCrcFile, ZlibCrc(packed));
    }

    item.Size = kInMemoryLimit;
    WriteFile(Destination(), "older file");
    // Replacing an existing file succeeds only on the in-memory path, so Ok proves that path was
    // taken at the limit.
    ASSERT_EQ(UnpackItem(Container, item, Destination(), false), UnpackResult::Ok) << "replaced: in memory";
    EXPECT_TRUE(HoldsExactly(Destination(), content));
}

// One byte past the limit is packed through files, and its Size sends unpacking through files as
// well.
TEST_F(ItemUnpackBoundary, OneByteMoreUnpacksThroughFiles)
{
    const std::string content = BigContent(kInMemoryLimit + 1);
    TItemInfo item;
    ASSERT_EQ(PackItemViaFiles(Container, SourceFile(content), "", &item), PackResult::Ok);
    item.Size = kInMemoryLimit + 1;
    WriteFile(Destination(), "older file");
    // Refusing to replace the file shows that the file path was taken.
    EXPECT_EQ(UnpackItem(Container, item, Destination(), false), UnpackResult::CannotSaveOutput)
        << "an existing file is kept: through files";
    fs::remove(Destination());

    ASSERT_EQ(UnpackItem(Container, item, Destination(), false), UnpackResult::Ok);
    EXPECT_TRUE(HoldsExactly(Destination(), content));
    // The pending TmpCmpFile is the only file left in the working folder.
    EXPECT_EQ(WorkingFiles(), std::vector<fs::path> {item.TmpCmpFile});
}

}  // namespace
}  // namespace pyxa::test
