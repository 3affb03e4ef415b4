/*
 * Checks SaveContainer: the bytes it writes, how it names the target, and what the file looks like
 * when a save fails or stops partway. The fixture builds catalogues in memory, saves them, and
 * reads the result back through ReadContainer or by parsing raw blocks. Pending items in those
 * catalogues keep their packed data in temporary files, as the pack pipeline leaves them. A change
 * flagged only on the index rewrites the index behind the unchanged item blocks, while flagged
 * item data rewrites the whole file in tree order. The fake host supplies queued save targets and
 * answers and records status and log text. A step hook and FailFileWritesAfter let tests end a
 * save after any step or make writes fail as on a full disk.
 */
#include "container/IntegrityTest.h"
#include "container/OpenContainer.h"
#include "container/SaveContainer.h"
#include "items/ItemPipeline.h"
#include "support/ContainerBytes.h"
#include "support/FakeHost.h"
#include "support/FileUtil.h"
#include "support/Stream.h"
#include "support/StreamBytes.h"
#include "support/TempDir.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdexcept>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pyxa {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;

// Thrown from the step hook to end a save at that point, as a crash would; its own type lets
// EXPECT_THROW tell it apart from other errors.
struct StopHere : std::runtime_error {
    StopHere() : std::runtime_error("stopped") {}
};

class SaveTest : public ::testing::Test {
protected:
    void SetUp() override { container.WorkingFolder.Create(dir.Path()); }
    // Lifts any write limit even when a test fails before lifting it, so the next test starts with
    // working writes.
    void TearDown() override { FailFileWritesAfter(-1); }

    // Folders carry no data; both dates are set to now.
    TTreeNode* AddFolder(TTreeNode* parent, const std::string& name)
    {
        auto item = std::make_unique<TItemInfo>();
        item->Name = name;
        item->IsFolder = true;
        item->Added = item->Original = NowDateTimeZ();
        return container.Tree.Add(parent, std::move(item));
    }

    // A pending item as the pack pipeline leaves it: packed data in a temporary file.
    TTreeNode* AddPending(TTreeNode* parent, const std::string& name, const std::string& content)
    {
        const std::string packed = test::ZlibCompress(content);
        auto item = std::make_unique<TItemInfo>();
        item->Name = name;
        item->Size = static_cast<int64_t>(content.size());
        item->Added = item->Original = NowDateTimeZ();
        // Crc covers the plain content, while TmpCrcFile below covers the packed bytes in the
        // temporary file.
        item->Crc = test::ZlibCrc(content);
        item->TmpCmpFile = container.NewTempFileName();
        item->TmpCrcFile = test::ZlibCrc(packed);
        test::WriteFile(item->TmpCmpFile, packed);
        // The second argument flags item data as changed, which the tests pair with a full
        // rewrite.
        container.SetModified(true, true);
        return container.Tree.Add(parent, std::move(item));
    }

    // Saves and stops right after the given step, as a crash there would.
    void SaveStoppedAfterStep(size_t stop)
    {
        // Counts hook calls from zero, so stop 0 ends the save after its first reported step.
        size_t step = 0;
        EXPECT_THROW(SaveContainer(container, false,
                                   [&](const char*) {
                                       if (step++ == stop)
                                           throw StopHere();
                                   }),
                     StopHere);
    }

    // Queues the target for the fake host's save dialog and saves with the save-as flag, so even a
    // named container is written to the target.
    SaveResult SaveAsNew(const fs::path& target, const TSaveStepHook& hook = {})
    {
        host.SaveTargets.push_back(target.string());
        return SaveContainer(container, true, hook);
    }

    // The content of a stored item, read straight from the container's bytes.
    std::string StoredContent(const fs::path& file, const TItemInfo& item)
    {
        // Item blocks have kind 2 and a CRC over their packed bytes, unlike the index block, whose
        // CRC covers the inflated document.
        const test::ParsedItemBlock block = test::ReadItemBlock(ReadFile(file), item.Index);
        EXPECT_EQ(block.Kind, 2) << item.Name;
        EXPECT_EQ(block.Crc, test::ZlibCrc(block.Packed)) << item.Name;
        // A wrong kind yields empty text, so the caller's comparison fails too instead of
        // inflating other bytes.
        return block.Kind == 2 ? test::ZlibDecompress(block.Packed) : std::string();
    }

    // A container with Docs/a.txt, Docs/b.txt and c.txt, saved and reopened.
    void MakeStoredContainer()
    {
        // Closes any previous catalogue first, so tests that call this in a loop start from a
        // fresh tree each time.
        container.CloseCatalogue(true);
        TTreeNode* docs = AddFolder(nullptr, "Docs");
        AddPending(docs, "a.txt", "alpha alpha alpha");
        // b.txt is the content later tests read back to show that stored blocks survive a save.
        AddPending(docs, "b.txt", std::string(100000, 'b'));
        AddPending(nullptr, "c.txt", "gamma");
        // A new catalogue has no name, so its first save needs the target SaveAsNew queues.
        ASSERT_EQ(SaveAsNew(archive), SaveResult::Ok);
        // Reopening turns the items into stored ones with block offsets instead of pending
        // temporary files.
        ASSERT_EQ(ReadContainer(container, archive), OpenResult::Ok);
    }

    std::vector<std::string> OpenedNames(const fs::path& file)
    {
        // A second container and host, so checking a file never disturbs the catalogue under test.
        test::FakeHost otherHost;
        TContainer other(otherHost);
        other.WorkingFolder.Create(dir.Path());
        std::vector<std::string> names;
        if (ReadContainer(other, file) != OpenResult::Ok)
            return {"<unreadable>"};
        for (TTreeNode* node : other.Tree.Nodes())
            names.push_back(node->Text());
        other.WorkingFolder.Remove();
        return names;
    }

    test::TempDir dir;
    fs::path archive = dir / "box.pyxa";
    test::FakeHost host;
    TContainer container {host};
};

TEST_F(SaveTest, EmptyCatalogueSavesAsHeaderAndIndexBlock)
{
    ASSERT_EQ(SaveAsNew(archive), SaveResult::Ok);
    const std::string bytes = ReadFile(archive);
    // The 13-byte header holds the signature, kind 0 and the index offset, which is 13 because no
    // item block precedes the index.
    EXPECT_EQ(bytes.substr(0, 5), std::string("PYXA\0", 5));
    EXPECT_EQ(bytes.substr(5, 8), std::string("\x0D\0\0\0\0\0\0\0", 8));
    EXPECT_EQ(bytes.substr(13, 5), std::string("PYXA\1", 5));
    // The index head holds the compressed length at 13 + 5 = 18 and the CRC at 13 + 9 = 22; the
    // stream starts at 13 + 14 = 27.
    const uint32_t compressedLength = test::GetLe32(bytes, 18);
    // Nothing follows the compressed index.
    EXPECT_EQ(bytes.size(), 13u + 14u + compressedLength);
    EXPECT_EQ(bytes.substr(27, 2), "\x78\xDA");
    const std::string document = test::ZlibDecompress(bytes.substr(27));
    EXPECT_EQ(test::GetLe32(bytes, 22), test::ZlibCrc(document));
    EXPECT_NE(document.find("<Index Version=\"1.0\" Date=\""), std::string::npos);

    EXPECT_EQ(container.FileName(), archive);
    EXPECT_FALSE(container.Modified());
    EXPECT_TRUE(host.Logged("File saved."));
    // The status names the file and its size.
    EXPECT_EQ(host.LastStatus().rfind("File \"box.pyxa\" saved. File size: ", 0), 0u) << host.LastStatus();
}

TEST_F(SaveTest, FullRewriteStoresBlocksInTreeOrderAndReopensTheSameTree)
{
    TTreeNode* docs = AddFolder(nullptr, "Docs");
    TTreeNode* a = AddPending(docs, "a.txt", "alpha");
    TTreeNode* b = AddPending(docs, "b.txt", std::string(70000, 'b'));
    TTreeNode* c = AddPending(nullptr, "c.txt", "");
    // Keeps the temporary path, since the save clears TmpCmpFile and the file itself must be gone
    // afterwards.
    const fs::path tmpA = a->Item().TmpCmpFile;

    ASSERT_EQ(SaveAsNew(archive), SaveResult::Ok);

    EXPECT_FALSE(fs::exists(tmpA));
    // The first block starts right after the 13-byte header.
    EXPECT_EQ(a->Item().Index, 13);
    EXPECT_LT(a->Item().Index, b->Item().Index);
    EXPECT_LT(b->Item().Index, c->Item().Index);
    for (TTreeNode* node : {a, b, c})
        EXPECT_TRUE(node->Item().TmpCmpFile.empty());
    EXPECT_EQ(StoredContent(archive, a->Item()), "alpha");
    EXPECT_EQ(StoredContent(archive, b->Item()), std::string(70000, 'b'));
    // An empty item still gets a block with a stream that inflates to nothing.
    EXPECT_EQ(StoredContent(archive, c->Item()), "");
    // Reopening in a second container shows the same tree.
    EXPECT_EQ(OpenedNames(archive), (std::vector<std::string> {"Docs", "a.txt", "b.txt", "c.txt"}));
}

// Items packed in memory and the index are compressed by libdeflate: a plain zlib reader working
// from the layout alone finds every stream whole and every CRC right.
TEST_F(SaveTest, ItemsPackedInMemoryAndTheIndexAreReadByAPlainZlibReader)
{
    // Bytes derived from each position, unlike the repetitive text and the single-letter run among
    // the other contents.
    std::string noise(70000, '\0');
    for (size_t i = 0; i < noise.size(); ++i)
        noise[i] = static_cast<char>((i * 2654435761u) >> 13);
    std::string text;
    for (int line = 0; text.size() < 300000; ++line)
        text += "line " + std::to_string(line) + " of a file packed in memory\n";
    const std::string contents[] = {"", "x", text, noise, std::string(1 << 20, 'r')};
    std::vector<TTreeNode*> nodes;
    for (const std::string& content : contents) {
        const std::string name = "file" + std::to_string(nodes.size());
        test::WriteFile(dir / name, content);
        auto item = std::make_unique<TItemInfo>();
        item->Name = name;
        item->Added = item->Original = NowDateTimeZ();
        // Packs each file from disk straight into its item, with no temporary file.
        ASSERT_EQ(PackItemInMemory(container, dir / name, "", item.get()), PackResult::Ok);
        nodes.push_back(container.Tree.Add(nullptr, std::move(item)));
    }
    // Flagged data makes this a full rewrite.
    container.SetModified(true, true);

    ASSERT_EQ(SaveAsNew(archive), SaveResult::Ok);

    const std::string bytes = ReadFile(archive);
    for (size_t i = 0; i < nodes.size(); ++i) {
        const test::ParsedItemBlock block = test::ReadItemBlock(bytes, nodes[i]->Item().Index);
        // Each item stream begins with the same two bytes as the index stream checked below.
        EXPECT_EQ(block.Packed.substr(0, 2), "\x78\xDA");
        EXPECT_TRUE(StoredContent(archive, nodes[i]->Item()) == contents[i]) << nodes[i]->Text();
    }
    // The index offset is read from the header, since it depends on the packed sizes.
    const int64_t indexAt = test::GetLe64(bytes, 5);
    ASSERT_EQ(bytes.substr(static_cast<size_t>(indexAt), 5), std::string("PYXA\1", 5));
    const uint32_t length = test::GetLe32(bytes, static_cast<size_t>(indexAt) + 5);
    // The index block is the last thing in the file.
    ASSERT_EQ(bytes.size(), static_cast<size_t>(indexAt) + 14u + length);
    const std::string packedIndex = bytes.substr(static_cast<size_t>(indexAt) + 14);
    EXPECT_EQ(packedIndex.substr(0, 2), "\x78\xDA");
    const std::string document = test::ZlibDecompress(packedIndex);
    // The index CRC covers the inflated document, not the packed bytes.
    EXPECT_EQ(test::GetLe32(bytes, static_cast<size_t>(indexAt) + 9), test::ZlibCrc(document));
    EXPECT_NE(document.find("file4"), std::string::npos);
}

TEST_F(SaveTest, NewContainerAsksForANameAndCancelKeepsItModified)
{
    AddFolder(nullptr, "Photos");
    container.SetModified(true, false);
    // An empty target is how the fake host answers a cancelled dialog.
    host.SaveTargets.push_back("");  // the user cancels the save dialog
    EXPECT_EQ(SaveContainer(container, false), SaveResult::NoTarget);
    ASSERT_EQ(host.SaveRequests.size(), 1u);
    // The proposed name is the only top-level item's name plus ".pyxa".
    EXPECT_EQ(host.SaveRequests[0].ProposedName, "Photos.pyxa");
    EXPECT_EQ(host.LastStatus(), "File not saved.");
    EXPECT_TRUE(container.ModifiedInd);
    // A cancelled save writes no log entry.
    EXPECT_TRUE(host.Log.empty());
}

TEST_F(SaveTest, ChosenNamesGetTheExtensionUnlessItIsExactlyPyxa)
{
    // ".pyxa" is added unless the name already ends in it in exactly that letter case, so
    // "CAPS.PYXA" and "other.zip" both gain it.
    const std::pair<const char*, const char*> cases[] = {
        {"plain", "plain.pyxa"},
        {"kept.pyxa", "kept.pyxa"},
        {"CAPS.PYXA", "CAPS.PYXA.pyxa"},
        {"other.zip", "other.zip.pyxa"},
    };
    // Each pass saves the same catalogue under another name, and that file becomes the
    // container's.
    for (const auto& [chosen, expected] : cases) {
        ASSERT_EQ(SaveAsNew(dir / chosen), SaveResult::Ok) << chosen;
        EXPECT_EQ(container.FileName(), dir / expected);
        EXPECT_TRUE(fs::exists(dir / expected));
    }
}

TEST_F(SaveTest, RenameRewritesOnlyTheIndexAndKeepsTheBlocksInPlace)
{
    MakeStoredContainer();
    const std::string before = ReadFile(archive);
    // Header bytes 5 to 12 hold the index offset, which an index-only rewrite keeps.
    const int64_t indexOffset = test::GetLe64(before, 5);
    std::vector<int64_t> offsets;
    for (TTreeNode* node : container.Tree.Nodes())
        offsets.push_back(node->Item().Index);

    container.Tree.TopLevel(1)->Item().Name = "renamed.txt";
    container.SetModified(true, false);
    // Only the index is flagged, so this is an in-place index rewrite.
    ASSERT_EQ(SaveContainer(container, false), SaveResult::Ok);

    const std::string after = ReadFile(archive);
    // Everything before the index, header included, is unchanged byte for byte.
    EXPECT_EQ(after.substr(0, static_cast<size_t>(indexOffset)), before.substr(0, static_cast<size_t>(indexOffset)));
    EXPECT_EQ(after.substr(static_cast<size_t>(indexOffset), 5), std::string("PYXA\1", 5));
    // The new index ends the file, so no bytes of the old one trail it.
    EXPECT_EQ(after.size(), static_cast<size_t>(indexOffset) + 14 + test::GetLe32(after, indexOffset + 5));
    // The named container saves without asking for a target.
    EXPECT_TRUE(host.SaveRequests.size() == 1);  // only the first save asked
    EXPECT_EQ(OpenedNames(archive), (std::vector<std::string> {"Docs", "a.txt", "b.txt", "renamed.txt"}));
    std::vector<int64_t> offsetsAfter;
    for (TTreeNode* node : container.Tree.Nodes())
        offsetsAfter.push_back(node->Item().Index);
    // No block moved, so each item's offset is the same.
    EXPECT_EQ(offsetsAfter, offsets);
}

TEST_F(SaveTest, AddingToAStoredContainerRewritesEverythingInTreeOrder)
{
    MakeStoredContainer();
    // Adding data forces a full rewrite even though the other items are already stored.
    AddPending(container.Tree.TopLevel(0), "new.txt", "fresh");
    ASSERT_EQ(SaveContainer(container, false), SaveResult::Ok);

    // Zero is below any block offset, since the first block sits at 13.
    int64_t previous = 0;
    for (TTreeNode* node : container.Tree.Nodes()) {
        // Folders have no block, so their Index is not compared.
        if (node->IsFolder())
            continue;
        EXPECT_GT(node->Item().Index, previous) << node->Text();
        previous = node->Item().Index;
        EXPECT_TRUE(node->Item().TmpCmpFile.empty());
    }
    // The stored item is copied from the old file and the new one comes from its temporary file.
    EXPECT_EQ(StoredContent(archive, container.Tree.TopLevel(0)->Child(0)->Item()), "alpha alpha alpha");
    EXPECT_EQ(StoredContent(archive, container.Tree.TopLevel(0)->Child(2)->Item()), "fresh");
    EXPECT_EQ(OpenedNames(archive), (std::vector<std::string> {"Docs", "a.txt", "b.txt", "new.txt", "c.txt"}));
}

TEST_F(SaveTest, SaveAsLeavesTheOldFileAndMakesTheNewOneCurrent)
{
    MakeStoredContainer();
    const std::string before = ReadFile(archive);
    container.Tree.TopLevel(1)->Item().Name = "changed";
    container.SetModified(true, false);
    const fs::path copy = dir / "copy.pyxa";
    ASSERT_EQ(SaveAsNew(copy), SaveResult::Ok);
    // The file opened before stays byte-identical; save-as writes only the new one.
    EXPECT_EQ(ReadFile(archive), before);
    EXPECT_EQ(container.FileName(), copy);
    // b.txt's stored block is copied into the new file.
    EXPECT_EQ(StoredContent(copy, container.Tree.TopLevel(0)->Child(1)->Item()), std::string(100000, 'b'));
}

TEST_F(SaveTest, ReadOnlyTargetCanBeReplacedButNotRewrittenInPlace)
{
    MakeStoredContainer();
    // Clears every write bit, so the file can no longer be opened for writing.
    fs::permissions(archive, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    const fs::perms readOnly = fs::status(archive).permissions();
    container.Tree.TopLevel(1)->Item().Name = "x";
    container.SetModified(true, false);
    // An index-only save has to write into the existing file, which the permissions refuse; the
    // system's reason appears in the log.
    EXPECT_EQ(SaveContainer(container, false), SaveResult::CannotOpenContainer);
    EXPECT_TRUE(host.Logged("Cannot open Pyxa file: Permission denied"));
    EXPECT_EQ(host.LastStatus(), "File not saved.");
    EXPECT_TRUE(container.ModifiedInd);

    // Flagging data turns the next save into a full rewrite, which replaces the file instead of
    // writing into it.
    container.SetModified(true, true);
    EXPECT_EQ(SaveContainer(container, false), SaveResult::Ok);
    EXPECT_EQ(OpenedNames(archive), (std::vector<std::string> {"Docs", "a.txt", "b.txt", "x"}));
    // The replacement keeps the read-only permissions of the file it replaced.
    EXPECT_EQ(fs::status(archive).permissions(), readOnly);  // replaced, but still read-only
}

TEST_F(SaveTest, SavingThroughALinkReplacesItsTargetAndKeepsTheLink)
{
    MakeStoredContainer();
    // A distinctive mode, owner read and write and group read only, so the check below shows it is
    // carried over.
    fs::permissions(archive, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    const fs::path link = dir / "link.pyxa";
    fs::create_symlink(archive, link);
    // Opening through the link makes the link the container's file name.
    ASSERT_EQ(ReadContainer(container, link), OpenResult::Ok);
    // false runs an index-only save and true a full rewrite.
    for (const bool data : {false, true}) {
        container.Tree.TopLevel(1)->Item().Name = data ? "full" : "indexOnly";
        container.SetModified(true, data);
        ASSERT_EQ(SaveContainer(container, false), SaveResult::Ok) << data;
        // Both kinds write through to the link's target and leave the link itself in place.
        EXPECT_TRUE(fs::is_symlink(link)) << data;
        EXPECT_EQ(OpenedNames(archive).back(), data ? "full" : "indexOnly");
        EXPECT_EQ(fs::status(archive).permissions(),
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    }
}

TEST_F(SaveTest, FailedSavesNameTheSystemsReason)
{
    MakeStoredContainer();
    // More than the save buffers, so that the disk fills while the items are written.
    AddPending(nullptr, "d.txt", test::RandomBytes(3 << 20, 7));
    // Lets 100 bytes through and fails every later write as a full disk would.
    FailFileWritesAfter(100);
    EXPECT_EQ(SaveContainer(container, false), SaveResult::CannotWriteContainer);
    FailFileWritesAfter(-1);
    // The log carries the system's text for that error.
    EXPECT_TRUE(host.Logged("Cannot write Pyxa file: No space left on device"));
}

TEST_F(SaveTest, StoredItemsWhoseContainerVanishedFailTheSaveAndKeepTheCatalogue)
{
    MakeStoredContainer();
    // Moves the file away, so the stored items' blocks are no longer where the catalogue expects
    // them.
    fs::rename(archive, dir / "moved.pyxa");
    AddPending(nullptr, "d.txt", "delta");
    const fs::path pendingTmp = container.Tree.TopLevel(2)->Item().TmpCmpFile;
    // A target is queued for the fake host's save dialog; the checks below require that nothing is
    // written to it.
    host.SaveTargets.push_back(archive.string());
    EXPECT_EQ(SaveContainer(container, false), SaveResult::ContainerMissing);
    EXPECT_TRUE(host.Logged("Pyxa file not found"));
    // The catalogue survives whole: five nodes, stored offsets unchanged, the pending temporary
    // file kept and item data still flagged.
    EXPECT_EQ(container.Tree.Count(), 5);
    EXPECT_EQ(container.Tree.TopLevel(0)->Child(0)->Item().Index, 13);
    EXPECT_TRUE(fs::exists(pendingTmp));
    EXPECT_FALSE(fs::exists(archive));
    EXPECT_TRUE(container.ModifiedDat);
}

TEST_F(SaveTest, PendingItemWhoseDataVanishedFailsTheSaveByName)
{
    AddPending(nullptr, "lost.txt", "data");
    // Deletes the packed data of the only item before it is ever saved.
    fs::remove(container.Tree.TopLevel(0)->Item().TmpCmpFile);
    EXPECT_EQ(SaveAsNew(archive), SaveResult::CannotOpenItemTemporary);
    // At least two entries are logged, one of them naming the temporary file problem.
    ASSERT_GE(host.Log.size(), 2u);
    EXPECT_TRUE(host.Logged("Cannot open temporary file"));
    EXPECT_FALSE(fs::exists(archive));
    // No ".dat" file may remain in the test folder after the failed save.
    size_t leftovers = 0;
    for (const auto& entry : fs::directory_iterator(dir.Path()))
        leftovers += entry.path().extension() == ".dat" ? 1 : 0;
    EXPECT_EQ(leftovers, 0u);
}

TEST_F(SaveTest, DamagedStoredBlockIsReportedAndCopiedAsItIs)
{
    MakeStoredContainer();
    std::string bytes = ReadFile(archive);
    const int64_t aIndex = container.Tree.TopLevel(0)->Child(0)->Item().Index;
    // Flips bits inside a.txt's stored block, a fixed distance past its start, and writes the file
    // back.
    bytes[static_cast<size_t>(aIndex) + 17 + 3] ^= 0x55;
    test::WriteFile(archive, bytes);
    ASSERT_EQ(ReadContainer(container, archive), OpenResult::Ok);
    AddPending(nullptr, "d.txt", "delta");
    // d.txt forces a full rewrite, which copies a.txt's damaged block; the save still succeeds.
    ASSERT_EQ(SaveContainer(container, false), SaveResult::Ok);
    // The damage is reported as a CRC error, after the opening "Saving Pyxa file" entry.
    ASSERT_TRUE(host.Logged("CRC error (in temporary file)"));
    EXPECT_EQ(host.Log[0].Text, "Saving Pyxa file");
}

// Every stop of an index-only save leaves a file that opens with the old or the new catalogue and
// passes the structure test once opened; the next save leaves the file as a clean save would.
TEST_F(SaveTest, IndexOnlyRewriteStoppedAfterAnyStepLeavesAWholeContainer)
{
    // Two edits: the new index grows past its previous size or shrinks below it.
    struct Edit {
        const char* Name;
        size_t CommentLength;  // a longer comment makes the new index larger than the old one
    };
    for (const Edit edit : {Edit {"grown", 5000}, Edit {"shrunk", 0}}) {
        MakeStoredContainer();
        // A 3000-character comment first makes the baseline index large, so dropping it shrinks
        // the next one.
        container.Tree.TopLevel(1)->Item().Comments = std::string(3000, 'y');
        container.SetModified(true, false);
        ASSERT_EQ(SaveContainer(container, false), SaveResult::Ok);
        const std::string original = ReadFile(archive);
        // Item blocks end where the index begins; every outcome must keep the bytes up to this
        // offset.
        const auto dataEnd = static_cast<size_t>(test::GetLe64(original, 5));
        const std::vector<std::string> before = OpenedNames(archive);
        auto makeEdit = [&] {
            container.Tree.TopLevel(1)->Item().Name = "renamed";
            container.Tree.TopLevel(1)->Item().Comments = std::string(edit.CommentLength, 'z');
            container.SetModified(true, false);
        };
        std::vector<std::string> steps;
        ASSERT_EQ(ReadContainer(container, archive), OpenResult::Ok);
        makeEdit();
        // A full run records the step names, five of them, which gives the number of stop points.
        ASSERT_EQ(SaveContainer(container, false, [&](const char* step) { steps.push_back(step); }), SaveResult::Ok);
        const std::vector<std::string> after = OpenedNames(archive);
        ASSERT_EQ(steps.size(), 5u);

        for (size_t stop = 0; stop < steps.size(); ++stop) {
            const std::string where = std::string(edit.Name) + ", stopped after " + steps[stop];
            // Each stop starts again from the same original bytes.
            test::WriteFile(archive, original);
            ASSERT_EQ(ReadContainer(container, archive), OpenResult::Ok);
            makeEdit();
            SaveStoppedAfterStep(stop);
            const std::vector<std::string> names = OpenedNames(archive);
            // A stopped save must leave either the old or the new catalogue, never a mix or an
            // unreadable file.
            EXPECT_TRUE(names == before || names == after) << where;
            ASSERT_EQ(ReadContainer(container, archive), OpenResult::Ok) << where;
            EXPECT_EQ(TestStructure(container), TestResult::Ok) << where;
            // Skips the 13-byte header, whose offset may differ, and requires the item blocks
            // themselves untouched.
            EXPECT_EQ(ReadFile(archive).substr(0, dataEnd).substr(13), original.substr(13, dataEnd - 13)) << where;

            makeEdit();
            ASSERT_EQ(SaveContainer(container, false), SaveResult::Ok) << where;
            const std::string saved = ReadFile(archive);
            // After a clean save the index sits again right at the data end and ends the file,
            // whatever the stopped save left.
            EXPECT_EQ(test::GetLe64(saved, 5), static_cast<int64_t>(dataEnd)) << where;
            EXPECT_EQ(saved.size(), dataEnd + 14 + test::GetLe32(saved, static_cast<int64_t>(dataEnd) + 5)) << where;
            EXPECT_EQ(TestStructure(container), TestResult::Ok) << where;
            EXPECT_EQ(StoredContent(archive, container.Tree.TopLevel(0)->Child(1)->Item()), std::string(100000, 'b'));
        }
    }
}

// A save stopped while it appended its copy of the index leaves all or the start of that copy
// after the index; opening cuts it away again, and nothing else.
TEST_F(SaveTest, OpeningCutsTheCopyOfAStoppedSaveWhateverItsLength)
{
    MakeStoredContainer();
    const std::string original = ReadFile(archive);
    const std::string block = original.substr(static_cast<size_t>(test::GetLe64(original, 5)));
    // Pads so the copy starts a multiple of 5 bytes after the block's start: a 103-byte block gets
    // 2 zero bytes, a 100-byte block none, thanks to the outer % 5.
    const std::string gap((5 - block.size() % 5) % 5, '\0');  // the copy starts whole walk steps later
    // 5 bytes hold the block signature and kind, 9 add the length, and 14 cover the whole head;
    // then half and all of the block.
    for (const size_t copied : {size_t {5}, size_t {9}, size_t {14}, block.size() / 2, block.size()}) {
        test::WriteFile(archive, original + gap + block.substr(0, copied));
        ASSERT_EQ(ReadContainer(container, archive), OpenResult::Ok) << copied;
        // Opening cuts the file back to exactly the original bytes.
        EXPECT_EQ(ReadFile(archive), original) << copied;
        EXPECT_EQ(TestStructure(container), TestResult::Ok) << copied;
    }
    // Text that is not a copy of the index is left in place.
    test::WriteFile(archive, original + "trailing text");
    ASSERT_EQ(ReadContainer(container, archive), OpenResult::Ok);
    EXPECT_EQ(ReadFile(archive), original + "trailing text");
}

TEST_F(SaveTest, FullRewriteStoppedAfterAnyStepLosesNoItem)
{
    MakeStoredContainer();
    const std::string before = ReadFile(archive);
    // Stops after the first step, then after the second.
    for (size_t stop = 0; stop < 2; ++stop) {
        ASSERT_EQ(ReadContainer(container, archive), OpenResult::Ok);
        AddPending(nullptr, "d.txt", "delta");
        // Keeps the pending item's temporary path; it must survive either way.
        const fs::path pendingTmp = container.Tree.TopLevel(2)->Item().TmpCmpFile;
        SaveStoppedAfterStep(stop);
        // Either the old file or the whole new one; the catalogue still reaches every item.
        const std::vector<std::string> names = OpenedNames(archive);
        EXPECT_TRUE(names == (std::vector<std::string> {"Docs", "a.txt", "b.txt", "c.txt"}) ||
                    names == (std::vector<std::string> {"Docs", "a.txt", "b.txt", "c.txt", "d.txt"}))
            << stop;
        EXPECT_TRUE(fs::exists(pendingTmp));
        // Only the archive and folders, such as the working folder, may remain; no half-written
        // copy.
        for (const auto& entry : fs::directory_iterator(dir.Path()))
            EXPECT_TRUE(entry.is_directory() || entry.path() == archive) << "left behind: " << entry.path();
        // When the old file survived, its stored blocks are still readable at the reopened
        // offsets.
        if (ReadFile(archive) == before) {
            EXPECT_EQ(StoredContent(archive, container.Tree.TopLevel(0)->Child(0)->Item()), "alpha alpha alpha");
        }
        // Restores the original bytes for the next stop.
        test::WriteFile(archive, before);
    }
}

TEST_F(SaveTest, FullDiskDuringAnySaveLeavesOldContainerAndItemsIntact)
{
    MakeStoredContainer();
    const std::string before = ReadFile(archive);
    const auto size = static_cast<int64_t>(before.size());
    // Every budget runs out before the new container is complete.
    for (int64_t budget : {int64_t {0}, int64_t {10}, int64_t {20}, size / 4, size / 2, size - 10}) {
        ASSERT_EQ(ReadContainer(container, archive), OpenResult::Ok);
        AddPending(nullptr, "d.txt", std::string(3000, 'd'));
        const fs::path pendingTmp = container.Tree.TopLevel(2)->Item().TmpCmpFile;
        // Zero fails the very first write; the other budgets let part of the new file through.
        FailFileWritesAfter(budget);
        const SaveResult result = SaveContainer(container, false);
        FailFileWritesAfter(-1);
        EXPECT_NE(result, SaveResult::Ok) << budget;
        // The old file is unchanged byte for byte.
        EXPECT_EQ(ReadFile(archive), before) << budget;
        EXPECT_TRUE(fs::exists(pendingTmp));
        EXPECT_TRUE(container.ModifiedDat);
        EXPECT_EQ(host.LastStatus(), "File not saved.");
        // With writes working again, the same catalogue saves and d.txt reads back whole, so
        // nothing was lost.
        ASSERT_EQ(SaveContainer(container, false), SaveResult::Ok) << budget;
        EXPECT_EQ(StoredContent(archive, container.Tree.TopLevel(2)->Item()), std::string(3000, 'd'));
        // Restores the original bytes for the next budget.
        test::WriteFile(archive, before);
    }
}

TEST_F(SaveTest, FullDiskDuringAnIndexOnlyRewriteKeepsTheOldIndex)
{
    MakeStoredContainer();
    const std::vector<std::string> before = OpenedNames(archive);
    container.Tree.TopLevel(1)->Item().Name = "renamed";
    container.SetModified(true, false);
    // Thirty bytes do not fit the new index, yet the file must still open with the old names.
    FailFileWritesAfter(30);
    EXPECT_NE(SaveContainer(container, false), SaveResult::Ok);
    FailFileWritesAfter(-1);
    EXPECT_EQ(OpenedNames(archive), before);
}

// Two programs with one container: whoever saves second is told, and chooses.
class TwoWritersTest : public SaveTest {
protected:
    // Another program opens the container, adds an item and saves it.
    void OtherProgramAdds(const std::string& name)
    {
        test::FakeHost otherHost;
        TContainer other(otherHost);
        other.WorkingFolder.Create(dir.Path());
        ASSERT_EQ(ReadContainer(other, archive), OpenResult::Ok);
        const std::string packed = test::ZlibCompress(name);
        auto item = std::make_unique<TItemInfo>();
        item->Name = name;
        item->Size = static_cast<int64_t>(name.size());
        item->Crc = test::ZlibCrc(name);
        item->TmpCmpFile = other.NewTempFileName();
        item->TmpCrcFile = test::ZlibCrc(packed);
        test::WriteFile(item->TmpCmpFile, packed);
        // Inserts at position 0, so "theirs" heads the other program's tree and its save moves
        // every block.
        other.Tree.Insert(nullptr, 0, std::move(item));
        // Flagging data makes the other program's save a full rewrite, changing the file after
        // this test's container opened it.
        other.SetModified(true, true);
        ASSERT_EQ(SaveContainer(other, false), SaveResult::Ok);
        other.WorkingFolder.Remove();
    }
};

TEST_F(TwoWritersTest, ASaveNeverOverwritesAnotherProgramsSaveUnasked)
{
    struct Case {
        const char* Name;
        TChangedOnDiskAnswer Answer;
        SaveResult Result;
        std::vector<std::string> InArchive;
    };
    // Cancel keeps the other program's file and leaves the catalogue modified. Overwrite replaces
    // it with this catalogue and drops "theirs". SaveAs writes mine.pyxa and leaves the archive as
    // the other program saved it.
    const Case cases[] = {
        {"cancel",
         TChangedOnDiskAnswer::Cancel,
         SaveResult::ContainerChanged,
         {"theirs", "Docs", "a.txt", "b.txt", "c.txt"}},
        {"overwrite", TChangedOnDiskAnswer::Overwrite, SaveResult::Ok, {"Docs", "a.txt", "b.txt", "c.txt", "mine"}},
        {"save as", TChangedOnDiskAnswer::SaveAs, SaveResult::Ok, {"theirs", "Docs", "a.txt", "b.txt", "c.txt"}},
    };
    for (const Case& c : cases) {
        // true flags only the index by adding a folder, and false adds data through a pending
        // item.
        for (const bool indexOnly : {true, false}) {
            MakeStoredContainer();
            OtherProgramAdds("theirs");
            if (indexOnly) {
                AddFolder(nullptr, "mine");
                container.SetModified(true, false);
            } else {
                AddPending(nullptr, "mine", "my data");
            }
            // The host answers the changed-on-disk question with the case's choice.
            host.ChangedOnDiskAnswers.push_back(c.Answer);
            if (c.Answer == TChangedOnDiskAnswer::SaveAs)
                host.SaveTargets.push_back((dir / "mine.pyxa").string());
            EXPECT_EQ(SaveContainer(container, false), c.Result) << c.Name;
            EXPECT_EQ(OpenedNames(archive), c.InArchive) << c.Name << indexOnly;
            if (c.Result == SaveResult::Ok) {
                // Stored items come from the file as it was opened, not from the other program's.
                EXPECT_EQ(StoredContent(container.FileName(), container.Tree.TopLevel(0)->Child(1)->Item()),
                          std::string(100000, 'b'))
                    << c.Name;
                EXPECT_FALSE(container.Modified());
            } else {
                EXPECT_TRUE(host.Logged("The Pyxa file was changed by another program since it was opened"));
                EXPECT_TRUE(container.Modified());
            }
            // Removes the save-as target so the next pass starts without it.
            fs::remove(dir / "mine.pyxa");
        }
    }
}

TEST_F(TwoWritersTest, ASaveWaitsForNoOneAndSaysTheFileIsInUse)
{
    MakeStoredContainer();
    const std::string before = ReadFile(archive);
    // Another descriptor holds a shared flock on the file; O_CLOEXEC keeps it out of any child
    // process.
    const int otherProgram = ::open(archive.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(otherProgram, LOCK_SH), 0);
    for (const bool data : {false, true}) {
        container.Tree.TopLevel(1)->Item().Name = "renamed";
        container.SetModified(true, data);
        // Both save kinds refuse at once instead of waiting for the lock, and leave the file
        // unchanged.
        EXPECT_EQ(SaveContainer(container, false), SaveResult::ContainerInUse) << data;
        EXPECT_TRUE(host.Logged("The Pyxa file is in use by another program"));
        EXPECT_EQ(ReadFile(archive), before);
    }
    ::close(otherProgram);
    EXPECT_EQ(SaveContainer(container, false), SaveResult::Ok);
}

TEST_F(TwoWritersTest, ItemsStayReadableWhenAnotherProgramReplacesTheFile)
{
    MakeStoredContainer();
    // b refers into the catalogue opened before the other program saved.
    const TItemInfo& b = container.Tree.TopLevel(0)->Child(1)->Item();
    OtherProgramAdds(std::string(500, 'x'));  // every block of the new file lies elsewhere
    TMemoryStream packed;
    // b's block is read from the file as this container opened it, not from the replacement now at
    // the same path.
    ASSERT_EQ(CopyItemBlockToStream(container, b, &packed, true), UnpackResult::Ok);
    EXPECT_EQ(test::ZlibDecompress(std::string(packed.Data().begin(), packed.Data().end())), std::string(100000, 'b'));
}

}  // namespace
}  // namespace pyxa
