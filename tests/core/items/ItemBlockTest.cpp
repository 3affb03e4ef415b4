/*
 * Tests that copy an item's packed block out of the container, each run once into a file and once
 * into a memory stream. Copy picks the form from the test parameter and returns the result, the
 * bytes copied and, for files, whether the output still exists. A block as these tests build it is
 * the 5 bytes "PYXA\x02", an 8-byte little-endian length at offset 5 and a further 4-byte field,
 * 17 bytes in all, followed by the data. The checks cover CRC checking on request, items that have
 * no block, zero-length blocks, lengths the file cannot hold, and outputs that already exist or
 * are missing.
 */
#include "core/items/ItemPipelineFixture.h"

#include <limits>
#include <ostream>
#include <tuple>

namespace pyxa::test {
namespace {

enum class TForm { File, Stream };

const char* FormName(TForm form)
{
    return form == TForm::File ? "File" : "Stream";
}

void PrintTo(TForm form, std::ostream* out)
{
    *out << FormName(form);
}

struct TCopied {
    UnpackResult Result;
    std::string Bytes;
    bool FileExists = false;
};

class ItemBlock : public ItemPipelineFixture, public ::testing::WithParamInterface<TForm> {
protected:
    fs::path CopyPath() const { return Dir / "copy.dat"; }

    TCopied Copy(const TItemInfo& item, bool checkCrc)
    {
        // The file form reads back whatever was left at CopyPath, and reports whether the file
        // still exists.
        if (GetParam() == TForm::File) {
            const UnpackResult result = CopyItemBlockToFile(Container, item, CopyPath(), checkCrc);
            return {result, ReadFile(CopyPath()), fs::exists(CopyPath())};
        }
        TMemoryStream stream;
        const UnpackResult result = CopyItemBlockToStream(Container, item, &stream, checkCrc);
        // A copy into a stream must leave the stream rewound to position 0, ready to be read.
        EXPECT_EQ(stream.Position(), 0);
        // A stream leaves no file behind, so FileExists stays false.
        return {result, std::string(stream.Data().begin(), stream.Data().end()), false};
    }
};

TEST_P(ItemBlock, TheBlockCrcIsCheckedOnlyWhenAsked)
{
    const std::string packed = ZlibCompress(SampleText(90000));
    std::string block = ItemBlockBytes(packed);
    // Flipping bit 0x40 of the last data byte changes the data but not the header.
    block.back() = static_cast<char>(block.back() ^ 0x40);  // the data no longer matches the block's CRC
    // Skipping the 17-byte header leaves the changed data as it should be copied when no check is
    // made.
    const std::string damaged = block.substr(17);
    struct TCase {
        bool Damaged;
        bool Check;
        UnpackResult Expected;
    };
    // Intact and checked copies fine; damaged and checked is a PackedCrcError; damaged and
    // unchecked copies the damaged bytes as they are.
    for (const TCase& c : {TCase {false, true, UnpackResult::Ok}, TCase {true, true, UnpackResult::PackedCrcError},
                           TCase {true, false, UnpackResult::Ok}}) {
        SCOPED_TRACE(testing::Message() << "damaged " << c.Damaged << " check " << c.Check);
        const TItemInfo item = StoredItemWithBlock("", c.Damaged ? block : ItemBlockBytes(packed), TVariant::InMemory);
        const TCopied copied = Copy(item, c.Check);
        EXPECT_EQ(copied.Result, c.Expected);
        if (c.Expected == UnpackResult::Ok) {
            EXPECT_EQ(copied.Bytes, c.Damaged ? damaged : packed);
        } else if (GetParam() == TForm::File) {
            EXPECT_FALSE(copied.FileExists) << "a failed copy must not stay";
        }
        // The output is removed after each case, since a copy into an existing file fails (see
        // ItemBlockOutput).
        fs::remove(CopyPath());
    }
}

TEST_P(ItemBlock, AnItemWithoutBlockIsNotAddedYet)
{
    TItemInfo item = StoredPlainItem("content", TVariant::InMemory);
    // Index 0 and index -1 both mean the item has no block in the container yet.
    for (const int64_t index : {int64_t {0}, int64_t {-1}}) {
        item.Index = index;
        EXPECT_EQ(Copy(item, true).Result, UnpackResult::NotAddedYet) << index;
    }
}

TEST_P(ItemBlock, ABlockWithoutDataCopiesNothing)
{
    // Length 0 and a zero 4-byte field make a block with no data, which copies to empty output.
    const std::string block = std::string("PYXA\x02", 5) + Le64(0) + Le32(0);
    const TCopied copied = Copy(StoredItemWithBlock("", block, TVariant::InMemory), true);
    EXPECT_EQ(copied.Result, UnpackResult::Ok);
    EXPECT_EQ(copied.Bytes, "");
}

// The length is read from the file: it must never size an allocation or a copy beyond the file.
TEST_P(ItemBlock, ALengthTheContainerCannotHoldIsASignatureError)
{
    const std::string packed = ZlibCompress("content");
    // The lengths are negative, the smallest int64, and large positive values up to the largest;
    // none fits in this small container.
    for (const int64_t length : {int64_t {-1}, std::numeric_limits<int64_t>::min(), int64_t {1} << 40,
                                 int64_t {1} << 62, std::numeric_limits<int64_t>::max()}) {
        SCOPED_TRACE(length);
        std::string block = ItemBlockBytes(packed);
        // Overwrites the 8-byte length field at offset 5.
        block.replace(5, 8, Le64(length));
        // The CRC check is off, so the SignatureError comes from the length alone, and nothing may
        // be copied.
        const TCopied copied = Copy(StoredItemWithBlock("content", block, TVariant::InMemory), false);
        EXPECT_EQ(copied.Result, UnpackResult::SignatureError);
        EXPECT_EQ(copied.Bytes, "");
    }
}

TEST_P(ItemBlock, ALengthOneByteBeyondTheEndIsASignatureError)
{
    const std::string packed = ZlibCompress("content");
    // The block starts at offset 13, right after the header, so its length field is at 13 + 5.
    std::string bytes = HeaderBytes(0) + ItemBlockBytes(packed);  // no index block: the block ends the file
    // One byte more than the data makes the block end one byte past the end of the file.
    bytes.replace(13 + 5, 8, Le64(static_cast<int64_t>(packed.size()) + 1));
    WriteContainer(bytes);
    TItemInfo item;
    item.Index = 13;
    EXPECT_EQ(Copy(item, false).Result, UnpackResult::SignatureError);
    bytes.replace(13 + 5, 8, Le64(static_cast<int64_t>(packed.size())));
    WriteContainer(bytes);
    EXPECT_EQ(Copy(item, true).Result, UnpackResult::Ok) << "the exact length reaches the end";
}

// Each test runs under the names File and Stream.
INSTANTIATE_TEST_SUITE_P(Forms, ItemBlock, ::testing::Values(TForm::File, TForm::Stream),
                         [](const auto& testInfo) { return FormName(testInfo.param); });

class ItemBlockOutput : public ItemPipelineFixture {};

TEST_F(ItemBlockOutput, AnExistingFileIsNeitherFilledNorRemoved)
{
    const TItemInfo item = StoredPlainItem("content", TVariant::ViaFiles);
    WriteFile(Dir / "taken.dat", "not yours");
    // Refusing to write over the file shows up as CannotCreateTemporary, and the existing content
    // stays.
    EXPECT_EQ(CopyItemBlockToFile(Container, item, Dir / "taken.dat", false), UnpackResult::CannotCreateTemporary);
    EXPECT_EQ(ReadFile(Dir / "taken.dat"), "not yours");
}

TEST_F(ItemBlockOutput, AMissingStreamCannotBeFilled)
{
    const TItemInfo item = StoredPlainItem("content", TVariant::InMemory);
    // A null stream fails in the same way as a file that cannot be created.
    EXPECT_EQ(CopyItemBlockToStream(Container, item, nullptr, false), UnpackResult::CannotCreateTemporary);
}

}  // namespace
}  // namespace pyxa::test
