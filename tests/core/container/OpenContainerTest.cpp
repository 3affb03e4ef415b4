/*
 * Checks how ReadContainer turns a container file into the in-memory catalogue, and what it
 * reports when the bytes are wrong. Each fixture test writes bytes built by the support helpers to
 * box.pyxa in a temporary folder. It then opens them into a TContainer bound to a fake host, whose
 * status and log entries the tests read back. The layout used throughout is a 13-byte header
 * followed by item blocks and an index block. The header holds the signature, a zero kind byte and
 * an 8-byte little-endian index offset. The index block's 14-byte head holds the signature, kind
 * 1, the compressed length, the CRC of the inflated document and one more byte.
 */
#include "container/OpenContainer.h"
#include "support/ContainerBytes.h"
#include "support/FakeHost.h"
#include "support/IndexDocumentLimit.h"
#include "support/NamedCase.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace pyxa {
namespace {

using test::ContainerBytes;
using test::HeaderBytes;
using test::IndexBlockBytes;
using test::IndexDocumentText;
using test::Le32;
using test::PrintTo;

// The catalogue body used by most tests: a folder holding one file, then a top-level file. Its
// time stamps cover a positive offset, a UTC "Z", a negative half-hour offset and empty values,
// and its Crc attributes sit at the signed 32-bit edges.
const std::string kItems =
    "  <Folder Name=\"Docs\" Added=\"2010-05-04T13:07:09+02:00\" Original=\"\" Color=\"255\" Icon=\"0\" "
    "Encrypted=\"false\">\n"
    "    <File Name=\"a.txt\" Size=\"5\" Added=\"2010-05-04T13:07:09Z\" Original=\"2009-01-02T03:04:05-05:30\" "
    "Color=\"0\" Icon=\"0\" Encrypted=\"false\" Index=\"13\" Crc=\"-1\"/>\n"
    "  </Folder>\n"
    "  <File Name=\"b.bin\" Size=\"0\" Added=\"\" Original=\"\" Color=\"0\" Icon=\"0\" Encrypted=\"true\" "
    "Index=\"40\" Crc=\"2147483647\"/>\n";

class OpenContainerTest : public ::testing::Test {
protected:
    // The working folder must exist before any open, since the scratch-file checks below look for
    // leftovers there.
    void SetUp() override { container.WorkingFolder.Create(dir.Path()); }

    // Overwrites the archive on each call, so one test can open several byte strings in turn
    // through the same container.
    OpenResult Open(const std::string& bytes)
    {
        test::WriteFile(archive, bytes);
        return ReadContainer(container, archive);
    }

    test::TempDir dir;
    std::filesystem::path archive = dir / "box.pyxa";
    test::FakeHost host;
    TContainer container {host};
};

TEST_F(OpenContainerTest, ReadsAContainerBuiltByteByByte)
{
    ASSERT_EQ(Open(ContainerBytes("", IndexDocumentText(kItems))), OpenResult::Ok);

    // Count covers nested nodes too: Docs, a.txt inside it and b.bin make 3.
    ASSERT_EQ(container.Tree.Count(), 3);
    const TTreeNode* docs = container.Tree.TopLevel(0);
    EXPECT_TRUE(docs->IsFolder());
    EXPECT_EQ(docs->Item().Color, 255);
    // TimeZone is held in minutes: "+02:00" becomes 120, and below "Z" becomes 0 and "-05:30"
    // becomes -330.
    EXPECT_EQ(docs->Item().Added.TimeZone, 120);
    // An empty Original attribute leaves the date marked absent rather than set to some zero
    // value.
    EXPECT_FALSE(docs->Item().Original.Exists);
    const TItemInfo& a = docs->Child(0)->Item();
    EXPECT_EQ(a.Name, "a.txt");
    EXPECT_EQ(a.Size, 5);
    EXPECT_EQ(a.Index, 13);
    // Crc="-1" is taken as a 32-bit value, so it wraps to all bits set, while 2147483647 below
    // stays 0x7FFFFFFF.
    EXPECT_EQ(a.Crc, 0xFFFFFFFFu);
    EXPECT_EQ(a.Added.TimeZone, 0);
    EXPECT_EQ(a.Original.TimeZone, -330);
    const TItemInfo& b = container.Tree.TopLevel(1)->Item();
    EXPECT_TRUE(b.Encrypted);
    EXPECT_EQ(b.Crc, 0x7FFFFFFFu);

    EXPECT_EQ(container.FileName(), archive);
    // A freshly opened file counts as unmodified.
    EXPECT_FALSE(container.Modified());
    EXPECT_FALSE(container.Locked());
    // LastSaved is taken from the index's Date attribute; without one it is absent, as a later
    // test shows.
    EXPECT_TRUE(container.LastSaved.Exists);
    EXPECT_EQ(container.LastSaved.TimeZone, 120);
    // rfind starting at position 0 can only match at the start, so this checks the prefix; the
    // next line requires a date after it.
    EXPECT_EQ(host.LastStatus().rfind("Last saved: ", 0), 0u);
    EXPECT_GT(host.LastStatus().size(), std::string("Last saved: ").size());
}

TEST_F(OpenContainerTest, EmptyIndexGivesAnEmptyNamedCatalogue)
{
    const std::string bytes = ContainerBytes("", IndexDocumentText(""));
    // With no item blocks the header's offset field is 13, so the index block follows the header
    // directly.
    ASSERT_EQ(bytes.substr(5, 8), std::string("\x0D\0\0\0\0\0\0\0", 8));
    ASSERT_EQ(Open(bytes), OpenResult::Ok);
    EXPECT_TRUE(container.Tree.Empty());
    EXPECT_EQ(container.FileName(), archive);
}

TEST_F(OpenContainerTest, LockedContainerOpensLockedAndUnmodified)
{
    // The second argument gives the Index element its attributes, here with Locked="true".
    const std::string document =
        IndexDocumentText("", R"(Version="1.0" Date="2010-05-04T13:07:09Z" Locked="true" Encrypted="false")");
    ASSERT_EQ(Open(ContainerBytes("", document)), OpenResult::Ok);
    EXPECT_TRUE(container.Locked());
    // Opening a locked file does not count as a change.
    EXPECT_FALSE(container.Modified());
}

TEST_F(OpenContainerTest, MissingDateLeavesTheLastSavedTextEmpty)
{
    ASSERT_EQ(Open(ContainerBytes("", IndexDocumentText("", R"(Version="1.0" Locked="false")"))), OpenResult::Ok);
    EXPECT_FALSE(container.LastSaved.Exists);
    // Without a Date the status keeps its prefix with nothing after it.
    EXPECT_EQ(host.LastStatus(), "Last saved: ");
}

TEST_F(OpenContainerTest, MissingFileAndFolderAreNotFound)
{
    EXPECT_EQ(ReadContainer(container, dir / "absent.pyxa"), OpenResult::FileNotFound);
    // A folder at the path is reported the same way as a missing file.
    EXPECT_EQ(ReadContainer(container, dir.Path()), OpenResult::FileNotFound);
}

TEST_F(OpenContainerTest, AFailedOpenLeavesANewUnnamedCatalogue)
{
    ASSERT_EQ(Open(ContainerBytes("", IndexDocumentText(kItems))), OpenResult::Ok);
    // Marks the catalogue changed, so the failed open below must clear that flag as well.
    container.SetModified(true, false);
    // A failed open discards the previous catalogue and file name instead of keeping the last good
    // state.
    EXPECT_EQ(Open("not a container at all"), OpenResult::MainSignatureError);
    EXPECT_TRUE(container.Tree.Empty());
    EXPECT_TRUE(container.FileName().empty());
    EXPECT_FALSE(container.Modified());
}

TEST_F(OpenContainerTest, ScratchFilesDoNotOutliveTheOpen)
{
    Open(ContainerBytes("", IndexDocumentText(kItems)));
    Open(ContainerBytes("", "<broken"));
    // Counts regular files left in the working folder after a good and a broken open, ignoring the
    // lock file.
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(container.WorkingFolder.Path()))
        files += entry.is_regular_file() && entry.path().filename() != kLockFileName ? 1 : 0;
    EXPECT_EQ(files, 0u);
}

struct DamagedCase {
    std::string Name;
    std::string Bytes;
    OpenResult Expected;
};

// Takes the string by value, so each case damages its own copy of the good bytes.
std::string WithByte(std::string bytes, size_t at, char value)
{
    bytes[at] = value;
    return bytes;
}

// Most cases start from the good container and change one field or cut it short, so each reaches a
// different check.
std::vector<DamagedCase> DamagedCases()
{
    const std::string document = IndexDocumentText(kItems);
    const std::string good = ContainerBytes("", document);
    const std::string compressed = test::ZlibCompress(document);
    // Rebuilds the container by hand with the stored CRC off in its lowest bit, so only the CRC
    // check can fail.
    const std::string wrongCrc = HeaderBytes(13) + "PYXA" + std::string(1, '\1') +
                                 Le32(static_cast<uint32_t>(compressed.size())) + Le32(test::ZlibCrc(document) ^ 1) +
                                 std::string(1, '\0') + compressed;
    // Claims a compressed length of 0xFFFFFFFF, far past the file's end; this case expects Ok
    // because the stream itself is whole.
    const std::string longLength = HeaderBytes(13) + "PYXA" + std::string(1, '\1') + Le32(0xFFFFFFFFu) +
                                   Le32(test::ZlibCrc(document)) + std::string(1, '\0') + compressed;
    // Offsets are refused past the end, below zero or inside the 13-byte header. A cut at byte 20
    // falls inside the index head, which ends at 27. Byte 13 + 14 + 2 is in the deflate data, past
    // the index head and two stream bytes. Cutting 12 bytes from the end gives CrcError rather
    // than CannotDecompress.
    return {
        {"EmptyFile", "", OpenResult::MainSignatureError},
        {"NotAContainer", "hello, world, this is text", OpenResult::MainSignatureError},
        {"LowerCaseLetters", "pyxa" + good.substr(4), OpenResult::MainSignatureError},
        {"HeaderKindIsNotZero", WithByte(good, 4, '\2'), OpenResult::MainSignatureError},
        {"HeaderWithoutOffset", std::string("PYXA\0\x0D", 6), OpenResult::IndexSignatureError},
        {"HeaderOnly", HeaderBytes(13), OpenResult::IndexSignatureError},
        {"OffsetPastTheEnd", HeaderBytes(1 << 20) + good.substr(13), OpenResult::IndexSignatureError},
        {"NegativeOffset", HeaderBytes(-5) + good.substr(13), OpenResult::IndexSignatureError},
        {"OffsetIntoTheHeader", HeaderBytes(5) + good.substr(13), OpenResult::IndexSignatureError},
        {"IndexKindIsAnItem", WithByte(good, 17, '\2'), OpenResult::IndexSignatureError},
        {"IndexBlockCutInItsHead", good.substr(0, 20), OpenResult::IndexSignatureError},
        {"WrongIndexCrc", wrongCrc, OpenResult::CrcError},
        {"CompressedIndexCutShort", good.substr(0, good.size() - 12), OpenResult::CrcError},
        {"CompressedIndexNotZlib",
         HeaderBytes(13) + "PYXA" + std::string(1, '\1') + Le32(10) + Le32(0) + std::string(1, '\0') + "0123456789",
         OpenResult::CannotDecompress},
        {"AlteredDeflateData", WithByte(good, 13 + 14 + 2, '\xFF'), OpenResult::CannotDecompress},
        {"BrokenXml", ContainerBytes("", "<Index><File Name=\"a\"></Index>"), OpenResult::CannotReadXml},
        {"EmptyDocument", ContainerBytes("", ""), OpenResult::CannotReadXml},
        {"LengthBeyondTheFileButIntactIndex", longLength, OpenResult::Ok},
    };
}

class DamagedContainerTest : public OpenContainerTest, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedContainerTest, GetsItsResultCodeAndAnEmptyCatalogue)
{
    const OpenResult result = Open(GetParam().Bytes);
    // Prints the result's text on failure, so a mismatch is readable.
    EXPECT_EQ(result, GetParam().Expected) << ResultMessage(result);
    // Only failures must leave the catalogue empty and unnamed; the Ok case is checked for its
    // code alone.
    if (result != OpenResult::Ok) {
        EXPECT_TRUE(container.Tree.Empty());
        EXPECT_TRUE(container.FileName().empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Malformed, DamagedContainerTest, ::testing::ValuesIn(DamagedCases()),
                         [](const auto& testInfo) { return testInfo.param.Name; });

// The index document is bounded, so that a few kilobytes that inflate to gigabytes cannot fill the
// disk and the memory; a document right at the bound still opens.
struct IndexLimitCase {
    const char* Name;
    int64_t LimitOverSize;  // the bound less the size of the document
    OpenResult Expected;
};

class IndexDocumentLimitTest : public OpenContainerTest, public ::testing::WithParamInterface<IndexLimitCase> {};

TEST_P(IndexDocumentLimitTest, ADocumentPastTheBoundCannotBeReadAndLeavesNoScratchFile)
{
    const std::string document = IndexDocumentText(kItems);
    // Sets the bound relative to this document's size: 0 puts it exactly at the size, -1 one byte
    // under it, and minus the whole size makes it zero.
    test::IndexDocumentLimit limit(static_cast<int64_t>(document.size()) + GetParam().LimitOverSize);

    const OpenResult result = Open(ContainerBytes("", document));

    EXPECT_EQ(result, GetParam().Expected) << ResultMessage(result);
    // The tree is empty exactly when the open fails.
    EXPECT_EQ(container.Tree.Empty(), result != OpenResult::Ok);
    // Even a refused document must leave no inflated scratch copy behind.
    for (const auto& entry : std::filesystem::directory_iterator(container.WorkingFolder.Path()))
        EXPECT_TRUE(!entry.is_regular_file() || entry.path().filename() == kLockFileName)
            << "left behind: " << entry.path();
}

INSTANTIATE_TEST_SUITE_P(Bounds, IndexDocumentLimitTest,
                         ::testing::Values(IndexLimitCase {"Exact", 0, OpenResult::Ok},
                                           IndexLimitCase {"OneByteShort", -1, OpenResult::CannotReadXml},
                                           IndexLimitCase {"NoRoomAtAll",
                                                           -static_cast<int64_t>(IndexDocumentText(kItems).size()),
                                                           OpenResult::CannotReadXml}),
                         [](const auto& testInfo) { return std::string(testInfo.param.Name); });

TEST_F(OpenContainerTest, DamageWithinTheBoundKeepsItsOwnResult)
{
    const std::string document = IndexDocumentText(kItems);
    // With the bound equal to the document size, the undamaged file would open.
    test::IndexDocumentLimit limit(static_cast<int64_t>(document.size()));
    const std::string good = ContainerBytes("", document);
    std::string damaged = good;
    // Same byte as AlteredDeflateData: past the 13-byte header, the 14-byte index head and two
    // stream bytes.
    damaged[13 + 14 + 2] = '\xFF';

    // Damage inside the bound keeps its own code rather than turning into CannotReadXml.
    EXPECT_EQ(Open(damaged), OpenResult::CannotDecompress);
    EXPECT_EQ(Open(good.substr(0, good.size() - 12)), OpenResult::CrcError);
}

struct MessageCase {
    OpenResult Code;
    const char* Message;
};

TEST(OpenResultMessages, EachCodeHasItsFixedText)
{
    // These are also the texts LoadContainer writes as the last log entry, as its test below
    // checks.
    const MessageCase cases[] = {
        {OpenResult::Ok, "Operation completed"},
        {OpenResult::FileNotFound, "File not found"},
        {OpenResult::CannotOpenFile, "Cannot open file"},
        {OpenResult::CannotCreateTemporary, "Cannot create temporary file"},
        {OpenResult::CannotDecompress, "Cannot decompress file"},
        {OpenResult::CrcError, "CRC error"},
        {OpenResult::CannotReadXml, "Cannot read XML data"},
        {OpenResult::MainSignatureError, "Main signature error"},
        {OpenResult::IndexSignatureError, "Index signature error"},
    };
    for (const MessageCase& c : cases)
        EXPECT_EQ(ResultMessage(c.Code), c.Message);
}

TEST_F(OpenContainerTest, LoadContainerLogsTheOutcome)
{
    test::WriteFile(archive, "garbage!");
    // LoadContainer reads the path from FileNameTmp rather than taking it as an argument.
    container.FileNameTmp = archive;
    EXPECT_EQ(LoadContainer(container), OpenResult::MainSignatureError);
    ASSERT_FALSE(host.Log.empty());
    // The first entry announces the load; the last carries the result text under the file label
    // "Loading index".
    EXPECT_EQ(host.Log.front().Text, "Loading XML index");
    EXPECT_EQ(host.Log.back().Text, "Main signature error");
    EXPECT_EQ(host.Log.back().FileName, "Loading index");
    EXPECT_EQ(host.Log.back().Icon, liError);
    // An error entry asks the host to show the log.
    EXPECT_TRUE(host.Log.back().ShowLog);
    // A failed load leaves the last status empty.
    EXPECT_EQ(host.LastStatus(), "");
    // The load clears FileNameTmp, so it is set again before the second call.
    EXPECT_TRUE(container.FileNameTmp.empty());

    test::WriteFile(archive, ContainerBytes("", IndexDocumentText("")));
    container.FileNameTmp = archive;
    EXPECT_EQ(LoadContainer(container), OpenResult::Ok);
    EXPECT_EQ(host.Log.back().Text, "Operation completed");
    EXPECT_EQ(host.Log.back().Icon, liSuccess);
}

}  // namespace
}  // namespace pyxa
