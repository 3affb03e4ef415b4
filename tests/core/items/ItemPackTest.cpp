/*
 * Tests the two packing functions, which turn a source file into packed data waiting in the
 * working folder. PackItemInMemory and PackItemViaFiles are run under the same checks through
 * TPackVariant. The checks are that the item gets its size, CRCs and password, and that the packed
 * data inflates back to the source. They also cover who may read the packed file, that both
 * variants write level-9 zlib streams, and that a failed pack leaves the item and its earlier data
 * unchanged and leaves no scratch files.
 */
#include "core/items/ItemPipelineFixture.h"
#include "support/FileMode.h"
#include "support/NamedCase.h"

#include <random>
#include <tuple>

namespace pyxa::test {
namespace {

using test::PrintTo;

using TPackFunction = PackResult (*)(TContainer&, const fs::path&, const std::string&, TItemInfo*);

// Pairs a name for the test output with a packing function that has the shared signature.
struct TPackVariant {
    const char* Name;
    TPackFunction Pack;
};

const TPackVariant kPackVariants[] = {
    {"InMemory", PackItemInMemory},
    {"ViaFiles", PackItemViaFiles},
};

struct TPasswordCase {
    const char* Name;
    std::string Given;
    std::string Automatic;
    std::string Expected;  // the password the packed data opens with; empty: not encrypted
};

// A password given for the item wins over the automatic one, and either one alone is used.
const TPasswordCase kPasswordCases[] = {
    {"NoPassword", "", "", ""},
    {"GivenPassword", "open sesame", "", "open sesame"},
    {"AutomaticPassword", "", "for all files", "for all files"},
    {"GivenPasswordBeatsAutomatic", "open sesame", "for all files", "open sesame"},
};

std::string RandomBytes(size_t size)
{
    // The fixed seed 7 gives the same bytes on every run; each byte is the low 8 bits of one draw.
    std::mt19937 generator(7);
    std::string bytes(size, '\0');
    for (char& c : bytes)
        c = static_cast<char>(generator() & 0xFF);
    return bytes;
}

class ItemPack : public ItemPipelineFixture,
                 public ::testing::WithParamInterface<std::tuple<TPackVariant, TPasswordCase>> {};

TEST_P(ItemPack, FillsTheItemWithPackedDataThatOpensWithThePasswordInForce)
{
    const auto& [variant, passwords] = GetParam();
    const std::string content = SampleText(150000);  // more than one codec buffer
    Container.SetGlobalPassword(passwords.Automatic);
    TItemInfo item;
    // An odd Index that the pack must not touch.
    item.Index = 4711;
    item.Size = 3;  // as the caller saw the file before it grew; unpacking stops at Size

    ASSERT_EQ(variant.Pack(Container, SourceFile(content), passwords.Given, &item), PackResult::Ok);

    // Size is taken from the source as read, 150000 bytes of text, and not kept at 3.
    EXPECT_EQ(item.Size, static_cast<int64_t>(content.size()));
    EXPECT_EQ(item.Crc, ZlibCrc(content));
    EXPECT_EQ(item.Index, 4711) << "Index is the caller's";
    EXPECT_EQ(item.Encrypted, !passwords.Expected.empty());
    EXPECT_EQ(item.TmpPass, passwords.Expected);
    EXPECT_EQ(item.TmpCmpFile.parent_path(), Container.WorkingFolder.Path());
    const std::string packed = ReadFile(item.TmpCmpFile);
    // TmpCrcFile is the CRC of the packed file's bytes, and Crc is the CRC of the content.
    EXPECT_EQ(item.TmpCrcFile, ZlibCrc(packed));
    // Only encrypted data is decrypted before it is inflated.
    const std::string compressed = item.Encrypted ? Decrypted(packed, passwords.Expected) : packed;
    EXPECT_EQ(Inflated(compressed, content.size()), content);
    // The packed file is the only file left in the working folder.
    EXPECT_EQ(WorkingFiles(), std::vector<fs::path> {item.TmpCmpFile}) << "scratch files were left behind";
}

// Packed data waits in the working folder, where only the owner may read it.
TEST_P(ItemPack, KeepsThePackedDataInAFileOnlyTheOwnerCanRead)
{
    const auto& [variant, passwords] = GetParam();
    // Under umask 022 a new file would get 0644, so the 0600 checked below shows that the mode is
    // set to owner-only on purpose.
    TUmask mask(022);
    Container.SetGlobalPassword(passwords.Automatic);
    TItemInfo item;

    ASSERT_EQ(variant.Pack(Container, SourceFile(SampleText(1000)), passwords.Given, &item), PackResult::Ok);

    EXPECT_EQ(PermissionsOf(item.TmpCmpFile), 0600u);
}

// Two variants times four password cases give eight runs, named like InMemory_NoPassword.
INSTANTIATE_TEST_SUITE_P(VariantsAndPasswords, ItemPack,
                         ::testing::Combine(::testing::ValuesIn(kPackVariants), ::testing::ValuesIn(kPasswordCases)),
                         [](const auto& testInfo) {
                             return std::string(std::get<0>(testInfo.param).Name) + "_" +
                                    std::get<1>(testInfo.param).Name;
                         });

struct TLayoutCase {
    const char* Name;
    std::string Content;
};

class ItemPackLayout : public ItemPipelineFixture, public ::testing::WithParamInterface<TLayoutCase> {};

// The in-memory variant compresses with libdeflate and the file variant streams through zlib, so
// their bytes differ; both are zlib streams with the level-9 header that zlib itself reads back
// to the content, whole and with nothing after them.
TEST_P(ItemPackLayout, BothVariantsWriteLevelNineZlibStreamsOfTheContent)
{
    const fs::path source = SourceFile(GetParam().Content);
    TItemInfo inMemory;
    TItemInfo viaFiles;
    ASSERT_EQ(PackItemInMemory(Container, source, "", &inMemory), PackResult::Ok);
    ASSERT_EQ(PackItemViaFiles(Container, source, "", &viaFiles), PackResult::Ok);

    // The two packs share a working folder but each writes its own file.
    EXPECT_NE(inMemory.TmpCmpFile, viaFiles.TmpCmpFile);
    for (const TItemInfo* item : {&inMemory, &viaFiles}) {
        const std::string packed = ReadFile(item->TmpCmpFile);
        EXPECT_EQ(packed.substr(0, 2), "\x78\xDA");
        EXPECT_EQ(Inflated(packed, GetParam().Content.size()), GetParam().Content);
        EXPECT_EQ(item->TmpCrcFile, ZlibCrc(packed));
    }
    // Both variants take the CRC of the same content.
    EXPECT_EQ(inMemory.Crc, viaFiles.Crc);
    EXPECT_EQ(inMemory.Crc, ZlibCrc(GetParam().Content));
}

// Covers empty, tiny, large compressible and incompressible content.
INSTANTIATE_TEST_SUITE_P(Contents, ItemPackLayout,
                         ::testing::Values(TLayoutCase {"Empty", ""}, TLayoutCase {"Short", "hello"},
                                           TLayoutCase {"Text", SampleText(200000)},
                                           TLayoutCase {"Incompressible", RandomBytes(100000)}),
                         [](const auto& testInfo) { return std::string(testInfo.param.Name); });

class ItemPackFailure : public ItemPipelineFixture, public ::testing::WithParamInterface<TPackVariant> {
protected:
    // An item that already holds packed data: a failed pack must leave all of it as it is.
    TItemInfo PackedBefore()
    {
        TItemInfo item;
        // These values are chosen to differ from anything a pack would produce, so a change to any
        // field shows up.
        item.Size = 19;
        item.Crc = 0x1234;
        item.Encrypted = true;
        item.TmpPass = "old password";
        item.TmpCmpFile = Dir / "earlier.dat";
        item.TmpCrcFile = 0x5678;
        WriteFile(item.TmpCmpFile, "earlier packed data");
        return item;
    }

    static void ExpectUnchanged(const TItemInfo& item)
    {
        EXPECT_EQ(item.Size, 19);
        EXPECT_EQ(item.Crc, 0x1234u);
        EXPECT_TRUE(item.Encrypted);
        EXPECT_EQ(item.TmpPass, "old password");
        EXPECT_EQ(item.TmpCmpFile.filename(), "earlier.dat");
        EXPECT_EQ(item.TmpCrcFile, 0x5678u);
        EXPECT_EQ(ReadFile(item.TmpCmpFile), "earlier packed data");
    }
};

TEST_P(ItemPackFailure, AMissingSourceIsInputNotFound)
{
    TItemInfo item = PackedBefore();
    EXPECT_EQ(GetParam().Pack(Container, Dir / "nowhere.txt", "", &item), PackResult::InputNotFound);
    // A folder given as the source is also InputNotFound.
    EXPECT_EQ(GetParam().Pack(Container, Dir.Path(), "", &item), PackResult::InputNotFound) << "a folder";
    ExpectUnchanged(item);
}

TEST_P(ItemPackFailure, NoItemIsInvalidItem)
{
    EXPECT_EQ(GetParam().Pack(Container, SourceFile("data"), "", nullptr), PackResult::InvalidItem);
    // A null item is refused before any working file is created.
    EXPECT_TRUE(WorkingFiles().empty());
}

TEST_P(ItemPackFailure, ATemporaryFileThatCannotBeCreatedLeavesTheItemAsItWas)
{
    TItemInfo item = PackedBefore();
    const fs::path source = SourceFile(SampleText(5000));
    // With the working folder gone, no temporary file can be created.
    fs::remove_all(Container.WorkingFolder.Path());

    EXPECT_EQ(GetParam().Pack(Container, source, "secret", &item), PackResult::CannotCreateTemporary);
    ExpectUnchanged(item);
}

TEST_P(ItemPackFailure, AFullDiskLeavesNoScratchFileAndTheItemAsItWas)
{
    TItemInfo item = PackedBefore();
    const fs::path source = SourceFile(SampleText(300000));
    {
        TDiskFullAfter full(1000);
        const PackResult result = GetParam().Pack(Container, source, "", &item);
        // Which error comes back depends on where the disk fills, so both are accepted.
        EXPECT_TRUE(result == PackResult::CannotCreateTemporary || result == PackResult::CannotCompress)
            << static_cast<int>(result);
    }
    // The half-written file must be removed, and the item must keep its earlier data.
    EXPECT_TRUE(WorkingFiles().empty());
    ExpectUnchanged(item);
}

INSTANTIATE_TEST_SUITE_P(Variants, ItemPackFailure, ::testing::ValuesIn(kPackVariants),
                         [](const auto& testInfo) { return std::string(testInfo.param.Name); });

}  // namespace
}  // namespace pyxa::test
