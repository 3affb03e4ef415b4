/*
 * Tests the integrity check of a saved container: TestStructure alone, which walks the header, the
 * item blocks and the index block of the file on disk, and TestPyxaFile, which runs that pass and
 * then unpacks every stored file to check it. ContainerBuilder writes a container's bytes, and the
 * fixture writes them to a temporary archive and opens it. The fake host records each log entry,
 * status, message box, busy call and password prompt for the tests to inspect. Damaged, cancelled,
 * unsaved and long-path cases check how the run reports and that no unpacked copy is left in the
 * test folder.
 */
#include "codecs/AesLib.h"
#include "container/IntegrityTest.h"
#include "container/OpenContainer.h"
#include "items/ItemPipeline.h"
#include "support/ContainerBytes.h"
#include "support/CryptBytes.h"
#include "support/FakeHost.h"
#include "support/NamedCase.h"
#include "support/Stream.h"
#include "support/TempDir.h"
#include "support/Utf16.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <iterator>
#include <limits>
#include <stdexcept>

namespace pyxa {
namespace {

namespace fs = std::filesystem;
using test::ContainerBytes;
using test::Encrypted;
using test::HeaderBytes;
using test::IndexBlockBytes;
using test::IndexDocumentText;
using test::ItemBlockBytes;
using test::Le32;
using test::Le64;
using test::PrintTo;
using test::ZlibCompress;
using test::ZlibCrc;

// An index document that lists no items, used wherever the index content does not matter.
const std::string kEmptyIndex = IndexDocumentText("");

// Forty lines that embed the seed, so contents made from different seeds differ and compress to
// different blocks.
std::string Content(int seed)
{
    std::string text;
    for (int line = 0; line < 40; ++line)
        text += "file " + std::to_string(seed) + " line " + std::to_string(line) + "\n";
    return text;
}

// Item blocks and the index entries that point at them, written from the layout tables.
class ContainerBuilder {
public:
    // A stored file whose block holds packed and whose index entry claims size and crc.
    ContainerBuilder& Stored(const std::string& name, const std::string& packed, uint32_t crc, size_t size,
                             bool encrypted = false)
    {
        // Index is the block's offset in the file: blocks follow the 13-byte header, so the first
        // one sits at 13 and each later one at 13 plus the bytes of the blocks before it. The CRC
        // is written as a signed 32-bit decimal, so values above 0x7FFFFFFF appear negative.
        FItems += "<File Name=\"" + name + "\" Size=\"" + std::to_string(size) +
                  "\" Added=\"\" Original=\"\" Color=\"0\" Icon=\"0\" Encrypted=\"" + (encrypted ? "true" : "false") +
                  "\" Index=\"" + std::to_string(13 + FBlocks.size()) + "\" Crc=\"" +
                  std::to_string(static_cast<int32_t>(crc)) + "\"/>\n";
        // The block is appended only after its offset was taken from FBlocks.size().
        FBlocks += ItemBlockBytes(packed);
        return *this;
    }
    // The index claims the true size and the CRC of the uncompressed content.
    ContainerBuilder& Plain(const std::string& name, const std::string& content)
    {
        return Stored(name, ZlibCompress(content), ZlibCrc(content), content.size());
    }
    // A file whose index entry claims more than the in-memory limit, so that it is tested through a
    // copy in the test folder; its content stays small.
    ContainerBuilder& Large(const std::string& name, const std::string& content)
    {
        // Only the claimed size exceeds kInMemoryLimit; the block holds the real small content,
        // and the CRC still matches it.
        return Stored(name, ZlibCompress(content), ZlibCrc(content), static_cast<size_t>(kInMemoryLimit) + 1);
    }
    ContainerBuilder& Secret(const std::string& name, const std::string& content, const std::string& password)
    {
        // The content is compressed first and then encrypted; the CRC stays that of the plain
        // content.
        return Stored(name, Encrypted(ZlibCompress(content), password), ZlibCrc(content), content.size(), true);
    }
    ContainerBuilder& BeginFolder(const std::string& name)
    {
        // Folders add only index text and no block; nesting follows the order of the BeginFolder
        // and EndFolder calls, which must pair up.
        FItems +=
            "<Folder Name=\"" + name + "\" Added=\"\" Original=\"\" Color=\"0\" Icon=\"0\" Encrypted=\"false\">\n";
        return *this;
    }
    ContainerBuilder& EndFolder()
    {
        FItems += "</Folder>\n";
        return *this;
    }
    // May be called at any point; it wraps the items collected so far in an index document.
    std::string Bytes() const { return ContainerBytes(FBlocks, IndexDocumentText(FItems)); }

private:
    std::string FBlocks;
    std::string FItems;
};

class IntegrityTestTest : public ::testing::Test {
protected:
    // Creates the working folder under the temporary directory, so the test folder the run unpacks
    // into lies inside it and is counted by TestFolderFiles.
    IntegrityTestTest() { Container.WorkingFolder.Create(Dir.Path()); }

    // Runs only the structure pass on the bytes: the file name is set but the container is not
    // read, so bytes that would not open can still be walked.
    TestResult Structure(const std::string& bytes)
    {
        test::WriteFile(Archive, bytes);
        Container.SetFileName(Archive);
        return TestStructure(Container);
    }

    // Writes the bytes and opens them as the saved container.
    void Open(const std::string& bytes)
    {
        test::WriteFile(Archive, bytes);
        ASSERT_EQ(ReadContainer(Container, Archive), OpenResult::Ok);
        // Opening leaves statuses behind; clearing them lets tests see only what the integrity run
        // reported.
        Host.Status.clear();
    }

    size_t TestFolderFiles() const
    {
        const fs::path folder = Container.WorkingFolder.TestFolder();
        // Every entry counts, whether file or folder; zero means no unpacked copy was left behind.
        return static_cast<size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
    }

    std::vector<test::LoggedEntry> LoggedWithIcon(int icon) const
    {
        std::vector<test::LoggedEntry> entries;
        std::copy_if(Host.Log.begin(), Host.Log.end(), std::back_inserter(entries),
                     [icon](const test::LoggedEntry& entry) { return entry.Icon == icon; });
        return entries;
    }

    // The summary after counted errors: a warning entry that opens the log, a matching status and
    // no message box.
    void ExpectErrorsFoundSummary() const
    {
        EXPECT_EQ(Host.LastStatus(), "Errors were found.");
        ASSERT_FALSE(Host.Log.empty());
        EXPECT_EQ(Host.Log.back().Text, "Errors were found");
        EXPECT_EQ(Host.Log.back().Icon, liWarning);
        EXPECT_TRUE(Host.Log.back().ShowLog);
        EXPECT_TRUE(Host.Boxes.empty());
    }

    test::TempDir Dir;
    // Declared after Dir, so Dir is built first; Host comes before Container, which is built with
    // a reference to it.
    fs::path Archive = Dir / "box.pyxa";
    test::FakeHost Host;
    TContainer Container {Host};
};

// ---- structure pass -------------------------------------------------------------------------

struct StructureCase {
    const char* Name;
    std::string Bytes;
    TestResult Expected;
};

// Two well-formed item blocks that no index entry points at, since the index used with them is
// empty.
std::string TwoItemBlocks()
{
    return ItemBlockBytes(ZlibCompress("first")) + ItemBlockBytes(ZlibCompress("second"));
}

// An item block whose length field says length while only the given packed bytes follow.
std::string ItemBlockClaiming(int64_t length, const std::string& packed)
{
    // The block head is the 5-byte signature, an 8-byte length and a 4-byte CRC, 17 bytes in all;
    // the fifth signature byte is 2 here, while index blocks use 1.
    return std::string("PYXA\x02", 5) + Le64(length) + Le32(ZlibCrc(packed)) + packed;
}

std::string WithItemBlockClaiming(int64_t length)
{
    const std::string block = ItemBlockClaiming(length, "abcdef");
    // The header points at the index block right after this single block, so only the bad length
    // stands in the way.
    return HeaderBytes(13 + static_cast<int64_t>(block.size())) + block + IndexBlockBytes(kEmptyIndex);
}

// An index block whose compressed length is off by delta from what follows.
std::string WithIndexLengthOffBy(int64_t delta)
{
    const std::string compressed = ZlibCompress(kEmptyIndex);
    // The index block head is the 5-byte signature, the 4-byte compressed length shifted by delta,
    // the 4-byte CRC of the uncompressed index and one zero byte. A delta of +1 claims a byte past
    // the end, and -1 leaves one byte after the block.
    return HeaderBytes(13) + std::string("PYXA\x01", 5) +
           Le32(static_cast<uint32_t>(static_cast<int64_t>(compressed.size()) + delta)) + Le32(ZlibCrc(kEmptyIndex)) +
           std::string(1, '\0') + compressed;
}

std::vector<StructureCase> StructureCases()
{
    const std::string items = TwoItemBlocks();
    // Offset of the index block after both item blocks, for headers that must point at it.
    const int64_t afterItems = 13 + static_cast<int64_t>(items.size());
    const std::string gap = "zzzzz";
    // In the gap case, five unknown bytes sit between the items and the index, and the header
    // points past them at afterItems + 5. HeaderPointsAtAnItemBlock uses 13, the first item
    // block's offset, and IndexLengthHuge claims 0xFFFFFFFF bytes while only three follow.
    return {
        {"WellFormed", ContainerBytes(items, kEmptyIndex), TestResult::Ok},
        {"NoItems", ContainerBytes("", kEmptyIndex), TestResult::Ok},
        {"UnknownBytesSteppedOverInFives", HeaderBytes(afterItems + 5) + items + gap + IndexBlockBytes(kEmptyIndex),
         TestResult::Ok},
        {"TrailingBytes", ContainerBytes(items, kEmptyIndex) + "x", TestResult::StructureError},
        {"TrailingBlock", ContainerBytes(items, kEmptyIndex) + ItemBlockBytes("late"), TestResult::StructureError},
        {"IndexNotLast", HeaderBytes(13) + IndexBlockBytes(kEmptyIndex) + items, TestResult::StructureError},
        {"HeaderPointsAtAnItemBlock", HeaderBytes(13) + items + IndexBlockBytes(kEmptyIndex),
         TestResult::StructureError},
        {"HeaderPointsPastTheEnd", HeaderBytes(1 << 20) + items + IndexBlockBytes(kEmptyIndex),
         TestResult::StructureError},
        {"HeaderOffsetNegative", HeaderBytes(-1) + items + IndexBlockBytes(kEmptyIndex), TestResult::StructureError},
        {"WrongHeaderSignature", "PYXB" + ContainerBytes(items, kEmptyIndex).substr(4), TestResult::StructureError},
        {"HeaderOfIndexKind", std::string("PYXA\x01", 5) + ContainerBytes(items, kEmptyIndex).substr(5),
         TestResult::StructureError},
        {"EmptyFile", "", TestResult::StructureError},
        {"ShortHeader", HeaderBytes(13).substr(0, 9), TestResult::StructureError},
        {"HeaderOnly", HeaderBytes(13), TestResult::StructureError},
        {"ItemLengthNegative", WithItemBlockClaiming(-1), TestResult::StructureError},
        {"ItemLengthMostNegative", WithItemBlockClaiming(std::numeric_limits<int64_t>::min()),
         TestResult::StructureError},
        {"ItemLengthHuge", WithItemBlockClaiming(std::numeric_limits<int64_t>::max()), TestResult::StructureError},
        // Back to the block's own start: a walk that trusted it would never end.
        {"ItemLengthLoopsBack", WithItemBlockClaiming(-17), TestResult::StructureError},
        {"ItemBlockCutInItsHead", HeaderBytes(13) + std::string("PYXA\x02", 5) + Le64(0).substr(0, 4),
         TestResult::StructureError},
        {"IndexLengthOnePastTheEnd", WithIndexLengthOffBy(1), TestResult::StructureError},
        {"IndexLengthShort", WithIndexLengthOffBy(-1), TestResult::StructureError},
        {"IndexLengthHuge",
         HeaderBytes(13) + std::string("PYXA\x01", 5) + Le32(0xFFFFFFFFu) + Le32(0) + std::string(1, '\0') + "abc",
         TestResult::StructureError},
    };
}

// Reuses the fixture's Structure helper, one case per parameter.
class IntegrityStructure : public IntegrityTestTest, public ::testing::WithParamInterface<StructureCase> {};

TEST_P(IntegrityStructure, WalksTheBlocks)
{
    EXPECT_EQ(Structure(GetParam().Bytes), GetParam().Expected);
}

// The last argument names each instance after its case, so the names must stay unique and valid as
// test names.
INSTANTIATE_TEST_SUITE_P(Integrity, IntegrityStructure, ::testing::ValuesIn(StructureCases()),
                         [](const ::testing::TestParamInfo<StructureCase>& testInfo) { return testInfo.param.Name; });

// A missing path, a directory and an empty path all count as FileNotFound, not as a structure
// error.
TEST_F(IntegrityTestTest, StructureOfAMissingFileOrAFolder)
{
    Container.SetFileName(Dir / "missing.pyxa");
    EXPECT_EQ(TestStructure(Container), TestResult::FileNotFound);
    Container.SetFileName(Dir.Path());
    EXPECT_EQ(TestStructure(Container), TestResult::FileNotFound);
    Container.SetFileName({});
    EXPECT_EQ(TestStructure(Container), TestResult::FileNotFound);
}

// ---- the whole test ---------------------------------------------------------------------------

TEST_F(IntegrityTestTest, WellFormedContainerPassesAndLeavesNoCopies)
{
    // Nodes in walk order are a.txt, Docs, b.txt, the encrypted c.txt and the empty empty.txt,
    // five in all.
    ContainerBuilder builder;
    builder.Plain("a.txt", Content(1)).BeginFolder("Docs").Plain("b.txt", Content(2));
    builder.Secret("c.txt", Content(3), "pw").EndFolder().Plain("empty.txt", "");
    Open(builder.Bytes());
    const std::string before = test::ReadFile(Archive);
    // One prompt answer is enough, because only c.txt is encrypted.
    Host.PasswordAnswers.push_back({true, "pw", false});
    Host.BoxAnswers.push_back(mrOK);  // to "No errors detected."

    const TIntegrityOutcome outcome = TestPyxaFile(Container);

    EXPECT_TRUE(outcome.Passed());
    EXPECT_EQ(outcome.Errors, 0);
    EXPECT_EQ(Host.LastStatus(), "File successfully tested.");
    EXPECT_TRUE(Host.Logged("Testing structure"));
    EXPECT_TRUE(Host.Logged("Testing files"));
    EXPECT_EQ(Host.Log.back().Text, "File successfully tested");
    EXPECT_EQ(Host.Log.back().Icon, liSuccess);
    EXPECT_TRUE(LoggedWithIcon(liError).empty());
    ASSERT_EQ(Host.Boxes.size(), 1u);
    EXPECT_EQ(Host.Boxes[0].Instruction, "No errors detected.");
    EXPECT_EQ(Host.Boxes[0].Content, "");
    EXPECT_EQ(Host.Boxes[0].Icon, miInformation);
    EXPECT_EQ(Host.Boxes[0].Buttons, mbOK);
    // Progress at every fifth node that is a file: node 0 of 5 ("a.txt"); node 5 does not exist.
    EXPECT_EQ(std::count(Host.Status.begin(), Host.Status.end(), "0% Testing \"a.txt\""), 1);
    // BusyCalls holds exactly one call with both flags true, then one with both false.
    EXPECT_EQ(Host.BusyCalls, (std::vector<std::pair<bool, bool>> {{true, true}, {false, false}}));
    // The prompt came with "use for all files" preselected, as during extraction.
    ASSERT_EQ(Host.PasswordRequests.size(), 1u);
    EXPECT_TRUE(Host.PasswordRequests[0].AutomaticChecked);
    // After the run the container is no longer extracting, the test folder is empty, the archive
    // bytes are unchanged and nothing is marked modified.
    EXPECT_FALSE(Container.Extracting);
    EXPECT_EQ(TestFolderFiles(), 0u);
    EXPECT_EQ(test::ReadFile(Archive), before);
    EXPECT_FALSE(Container.Modified());
}

// Items that fit in memory are checked there: a full disk under the working folder does not make
// a sound container fail its test.
TEST_F(IntegrityTestTest, SmallItemsAreCheckedWithoutWritingAnyFile)
{
    ContainerBuilder builder;
    builder.Plain("a.txt", Content(1)).Secret("b.txt", Content(2), "pw");
    Open(builder.Bytes());
    Host.PasswordAnswers.push_back({true, "pw", false});
    Host.BoxAnswers.push_back(mrOK);

    // File writes fail only around the call under test, so neither the opening before it nor the
    // folder count after it is affected.
    FailFileWritesAfter(0);
    const TIntegrityOutcome outcome = TestPyxaFile(Container);
    FailFileWritesAfter(-1);

    EXPECT_TRUE(outcome.Passed());
    EXPECT_TRUE(LoggedWithIcon(liError).empty());
    EXPECT_EQ(TestFolderFiles(), 0u);
}

TEST_F(IntegrityTestTest, ContainerWithoutFilesPasses)
{
    // A lone folder means there is no file to unpack and no password prompt; the run still ends
    // with the success box.
    Open(ContainerBuilder().BeginFolder("Empty").EndFolder().Bytes());
    Host.BoxAnswers.push_back(mrOK);
    EXPECT_TRUE(TestPyxaFile(Container).Passed());
    ASSERT_EQ(Host.Boxes.size(), 1u);
    EXPECT_EQ(Host.Boxes[0].Instruction, "No errors detected.");
}

TEST_F(IntegrityTestTest, ProgressNamesEveryFifthNodeWhenItIsAFile)
{
    ContainerBuilder builder;
    builder.BeginFolder("F");
    for (int i = 1; i <= 10; ++i)
        builder.Plain("f" + std::to_string(i), Content(i));
    Open(builder.EndFolder().Bytes());
    Host.BoxAnswers.push_back(mrOK);  // to "No errors detected."

    TestPyxaFile(Container);

    // The first and last statuses are left out, so only the progress lines between them remain.
    const std::vector<std::string> progress(Host.Status.begin() + 1, Host.Status.end() - 1);
    // Nodes are F (0) and f1 to f10 (1 to 10). Node 0 is a folder, so it gives no line. Node 5
    // gives 5 / 11 = 45.45 and node 10 gives 10 / 11 = 90.9, shown as 45% and 90%, which matches
    // node index over node count with the fraction dropped.
    EXPECT_EQ(progress, (std::vector<std::string> {"45% Testing \"f5\"", "90% Testing \"f10\""}));
}

struct DamageCase {
    const char* Name;
    std::string Message;
    int Icon;
};

class IntegrityDamagedItem : public IntegrityTestTest, public ::testing::WithParamInterface<DamageCase> {
protected:
    // The damaged item between two sound ones.
    std::string WithDamagedItem(const std::string& kind)
    {
        ContainerBuilder builder;
        builder.Plain("before.txt", Content(1));
        const std::string content = Content(2);
        // kind is the case name. NotZlib stores plain text under the right CRC, ContentCrc stores
        // valid compressed data with the lowest CRC bit flipped, and any other kind encrypts with
        // "right" and answers the prompt with "wrong".
        if (kind == "NotZlib") {
            builder.Stored("bad.txt", "this is not a zlib stream", ZlibCrc(content), content.size());
        } else if (kind == "ContentCrc") {
            builder.Stored("bad.txt", ZlibCompress(content), ZlibCrc(content) ^ 1u, content.size());
        } else {
            builder.Secret("bad.txt", content, "right");
            Host.PasswordAnswers.push_back({true, "wrong", false});
        }
        // after.txt follows the damaged item so the test can show that the run goes on past it.
        return builder.Plain("after.txt", Content(3)).Bytes();
    }
};

TEST_P(IntegrityDamagedItem, IsReportedByNameAndTheTestGoesOn)
{
    Open(WithDamagedItem(GetParam().Name));

    const TIntegrityOutcome outcome = TestPyxaFile(Container);

    EXPECT_EQ(outcome.Structure, TestResult::Ok);
    // Exactly one error, and the run was not cancelled, so it did not stop at bad.txt.
    EXPECT_EQ(outcome.Errors, 1);
    EXPECT_FALSE(outcome.Cancelled);
    EXPECT_FALSE(outcome.Passed());
    const auto failures = LoggedWithIcon(GetParam().Icon);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].Text, GetParam().Message);
    EXPECT_EQ(failures[0].FileName, "bad.txt");
    EXPECT_TRUE(failures[0].ShowLog);
    ExpectErrorsFoundSummary();
    EXPECT_EQ(TestFolderFiles(), 0u);
}

// A wrong password is logged with the password icon rather than the error icon.
INSTANTIATE_TEST_SUITE_P(Integrity, IntegrityDamagedItem,
                         ::testing::Values(DamageCase {"NotZlib", "Cannot decompress file", liError},
                                           DamageCase {"ContentCrc", "CRC error", liError},
                                           DamageCase {"WrongPassword", "Invalid password", liPassword}),
                         [](const ::testing::TestParamInfo<DamageCase>& testInfo) { return testInfo.param.Name; });

TEST_F(IntegrityTestTest, StructureFailureStopsBeforeAnyFileIsUnpacked)
{
    // Trailing bytes: the container opens, but is not well formed.
    Open(ContainerBuilder().Secret("a.txt", Content(1), "pw").Bytes() + "trailing");

    const TIntegrityOutcome outcome = TestPyxaFile(Container);

    // Tested is set even though the structure failed; it stays false only for containers refused
    // before any check.
    EXPECT_TRUE(outcome.Tested);
    EXPECT_EQ(outcome.Structure, TestResult::StructureError);
    EXPECT_FALSE(outcome.Passed());
    const auto errors = LoggedWithIcon(liError);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].Text, "File structure error");
    EXPECT_EQ(errors[0].FileName, "Testing Pyxa file");
    EXPECT_TRUE(errors[0].ShowLog);
    ExpectErrorsFoundSummary();
    // No file pass, no password prompt and no busy state show that unpacking never started,
    // although a.txt is encrypted.
    EXPECT_FALSE(Host.Logged("Testing files"));
    EXPECT_TRUE(Host.PasswordRequests.empty());
    EXPECT_TRUE(Host.BusyCalls.empty());
}

TEST_F(IntegrityTestTest, ContainerFileGoneSinceOpening)
{
    Open(ContainerBuilder().Plain("a.txt", Content(1)).Bytes());
    // Removed after a successful open, so only the integrity run finds it gone.
    fs::remove(Archive);

    EXPECT_EQ(TestPyxaFile(Container).Structure, TestResult::FileNotFound);
    EXPECT_EQ(LoggedWithIcon(liError).at(0).Text, "Pyxa file not found");
    ExpectErrorsFoundSummary();
}

struct UnsavedCase {
    const char* Name;
    // Each case leaves the container modified in its index or in its data, or without a file name.
    bool ModifiedInd;
    bool ModifiedDat;
    bool Named;
};

class IntegrityUnsaved : public IntegrityTestTest, public ::testing::WithParamInterface<UnsavedCase> {};

TEST_P(IntegrityUnsaved, IsNotTested)
{
    Open(ContainerBuilder().Plain("a.txt", Content(1)).Bytes());
    Container.SetModified(GetParam().ModifiedInd, GetParam().ModifiedDat);
    if (!GetParam().Named)
        Container.SetFileName({});
    Host.BoxAnswers.push_back(mrOK);

    const TIntegrityOutcome outcome = TestPyxaFile(Container);

    // Refused before any work: only the information box appears, with no log entry, status or busy
    // call.
    EXPECT_FALSE(outcome.Tested);
    EXPECT_FALSE(outcome.Passed());
    ASSERT_EQ(Host.Boxes.size(), 1u);
    EXPECT_EQ(Host.Boxes[0].Instruction, "The current Pyxa file has not been saved yet.");
    EXPECT_EQ(Host.Boxes[0].Content, "Please save it and try this again...");
    EXPECT_EQ(Host.Boxes[0].Icon, miInformation);
    EXPECT_EQ(Host.Boxes[0].Buttons, mbOK);
    EXPECT_TRUE(Host.Log.empty());
    EXPECT_TRUE(Host.Status.empty());
    EXPECT_TRUE(Host.BusyCalls.empty());
}

INSTANTIATE_TEST_SUITE_P(Integrity, IntegrityUnsaved,
                         ::testing::Values(UnsavedCase {"IndexModified", true, false, true},
                                           UnsavedCase {"DataModified", false, true, true},
                                           UnsavedCase {"NeverSaved", false, false, false}),
                         [](const ::testing::TestParamInfo<UnsavedCase>& testInfo) { return testInfo.param.Name; });

class IntegrityCancelled : public IntegrityTestTest {
protected:
    // Shared checks: the first item's failure is the one error, the cancel summary takes the place
    // of the errors-found one, no box is shown, no copy is left and the busy state is switched off
    // last.
    void ExpectCancelledAfterFirstItem(const TIntegrityOutcome& outcome) const
    {
        EXPECT_TRUE(outcome.Cancelled);
        EXPECT_EQ(outcome.Errors, 1);
        EXPECT_FALSE(outcome.Passed());
        EXPECT_EQ(Host.LastStatus(), "Operation cancelled.");
        ASSERT_FALSE(Host.Log.empty());
        EXPECT_EQ(Host.Log.back().Text, "Operation cancelled.");
        EXPECT_EQ(Host.Log.back().Icon, liWarning);
        EXPECT_TRUE(Host.Log.back().ShowLog);
        EXPECT_FALSE(Host.Logged("Errors were found"));
        EXPECT_TRUE(Host.Boxes.empty());
        // The items after the cancel were not tried.
        EXPECT_EQ(LoggedWithIcon(liError).size() + LoggedWithIcon(liPassword).size(), 1u);
        EXPECT_EQ(TestFolderFiles(), 0u);
        EXPECT_FALSE(Container.Extracting);
        EXPECT_EQ(Host.BusyCalls.back(), std::make_pair(false, false));
    }
};

TEST_F(IntegrityCancelled, ByTheWaitPanelAfterAnError)
{
    ContainerBuilder builder;
    // Nine items hold "not zlib" while claiming 8 bytes and CRC 0, so each would fail if it were
    // reached.
    builder.Stored("bad.txt", "not zlib", 0, 8);
    for (int i = 1; i <= 8; ++i)
        builder.Stored("bad" + std::to_string(i) + ".txt", "not zlib", 0, 8);
    Open(builder.Bytes());
    // The click is seen at the progress update of the first item, before the second one starts.
    Host.CancelAfterLoops = 2;

    ExpectCancelledAfterFirstItem(TestPyxaFile(Container));
}

TEST_F(IntegrityCancelled, ByThePasswordPrompt)
{
    Open(ContainerBuilder().Secret("a.txt", Content(1), "pw").Secret("b.txt", Content(2), "pw").Bytes());
    // The first prompt is cancelled, so b.txt is never asked for.
    Host.PasswordAnswers.push_back(test::FakeHost::kCancelledPassword);

    ExpectCancelledAfterFirstItem(TestPyxaFile(Container));
    EXPECT_EQ(Host.PasswordRequests.size(), 1u);
    // Cancelling the prompt logs the first file as undecryptable with the password icon, and that
    // counts as its one error.
    EXPECT_EQ(LoggedWithIcon(liPassword).at(0).Text, "Cannot decrypt file");
}

// Records the most unpacked copies seen in the test folder whenever the message queue runs.
class CopyCountingHost : public test::FakeHost {
public:
    // Samples the test folder each time the run lets messages through; Folder stays empty until it
    // is set after opening, so nothing is counted before the run.
    void ProcessMessages() override
    {
        test::FakeHost::ProcessMessages();
        if (!Folder.empty()) {
            const auto count = std::distance(fs::directory_iterator(Folder), fs::directory_iterator());
            MostCopies = std::max(MostCopies, static_cast<size_t>(count));
        }
    }
    fs::path Folder;
    size_t MostCopies = 0;
};

TEST(IntegrityCopies, AtMostTwentyExistAtATime)
{
    test::TempDir dir;
    CopyCountingHost host;
    TContainer container(host);
    container.WorkingFolder.Create(dir.Path());
    ContainerBuilder builder;
    for (int i = 0; i < 45; ++i)
        builder.Large("f" + std::to_string(i), Content(i));
    test::WriteFile(dir / "box.pyxa", builder.Bytes());
    ASSERT_EQ(ReadContainer(container, dir / "box.pyxa"), OpenResult::Ok);
    host.Folder = container.WorkingFolder.TestFolder();
    host.BoxAnswers.push_back(mrOK);  // to "No errors detected."

    EXPECT_TRUE(TestPyxaFile(container).Passed());

    // Between 15 and 20 copies were seen at once, and none remain afterwards.
    EXPECT_GE(host.MostCopies, 15u);
    EXPECT_LE(host.MostCopies, 20u);
    EXPECT_TRUE(fs::is_empty(host.Folder));
}

struct LongPathCase {
    const char* Name;
    std::string Unit;  // one character of the name
    int Over;          // characters beyond the longest path without a warning
    bool Warned;
};

class IntegrityLongPath : public IntegrityTestTest, public ::testing::WithParamInterface<LongPathCase> {};

TEST_P(IntegrityLongPath, IsWarnedButNotCountedAsAnError)
{
    const std::string folder = "Docs";
    const int testFolderLength = static_cast<int>(Utf8ToUtf16(Container.WorkingFolder.TestFolder().string()).size());
    // Sized so that test folder (in UTF-16 units) + "Docs\" + name comes to 260 - 10 = 250 at Over
    // 0. With a 40-unit test folder the name has 260 - 10 - 40 - 5 = 205 characters, and Over 1
    // makes it 206.
    const int nameLength = 260 - 10 - testFolderLength - static_cast<int>(folder.size() + 1) + GetParam().Over;
    std::string name;
    // The length counts characters: the two-byte unit doubles the bytes but not the count, which
    // the character-based cases check.
    for (int i = 0; i < nameLength; ++i)
        name += GetParam().Unit;
    Open(ContainerBuilder().BeginFolder(folder).Plain(name, Content(1)).EndFolder().Bytes());
    Host.BoxAnswers.push_back(mrOK);  // to "No errors detected."

    const TIntegrityOutcome outcome = TestPyxaFile(Container);

    EXPECT_TRUE(outcome.Passed());
    EXPECT_EQ(Host.LastStatus(), "File successfully tested.");
    const auto warnings = LoggedWithIcon(liWarning);
    if (GetParam().Warned) {
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_EQ(warnings[0].Text, "Filename and path too long. This may cause problems...");
        // The warning shows the path inside the container, joined with a backslash, not the test
        // folder path.
        EXPECT_EQ(warnings[0].FileName, folder + "\\" + name);
        EXPECT_TRUE(warnings[0].ShowLog);
    } else {
        EXPECT_TRUE(warnings.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Integrity, IntegrityLongPath,
                         ::testing::Values(LongPathCase {"AtTheLimit", "a", 0, false},
                                           LongPathCase {"OneOver", "a", 1, true},
                                           LongPathCase {"CountsCharactersNotBytes", "\xC3\xA9", 0, false},
                                           LongPathCase {"OneOverInCharacters", "\xC3\xA9", 1, true}),
                         [](const ::testing::TestParamInfo<LongPathCase>& testInfo) { return testInfo.param.Name; });

}  // namespace
}  // namespace pyxa

namespace pyxa {
namespace {

// The path shown is the file's own, also after the walk came back out of a deeper folder.
TEST_F(IntegrityTestTest, TheLongPathWarningNamesTheFilesOwnFolders)
{
    // longName alone brings test folder + name to exactly 250, so it warns inside any folder but
    // not at the root, where there is no folder prefix.
    const int testFolderLength = static_cast<int>(Utf8ToUtf16(Container.WorkingFolder.TestFolder().string()).size());
    const std::string longName(static_cast<size_t>(260 - 10 - testFolderLength), 'x');
    Open(ContainerBuilder()
             .BeginFolder("Docs")
             .BeginFolder("Sub")
             .Plain("short", Content(1))
             .EndFolder()
             .Plain(longName, Content(2))
             .EndFolder()
             .BeginFolder("Other")
             .Plain(longName, Content(3))
             .EndFolder()
             .Plain(longName, Content(4))
             .Bytes());
    Host.BoxAnswers.push_back(mrOK);  // to "No errors detected."

    EXPECT_TRUE(TestPyxaFile(Container).Passed());

    std::vector<std::string> shown;
    for (const auto& warning : LoggedWithIcon(liWarning))
        shown.push_back(warning.FileName);
    // Docs\longName is reported after the walk leaves Sub, not Docs\Sub\longName, and the root
    // copy gives no warning.
    EXPECT_EQ(shown, (std::vector<std::string> {"Docs\\" + longName, "Other\\" + longName}));
}

}  // namespace
}  // namespace pyxa
