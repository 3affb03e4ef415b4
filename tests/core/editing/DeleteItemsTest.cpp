/*
 * Tests the delete command on a catalogue tree built from an outline in which names ending in a
 * slash are folders. Each case selects a node, or none, answers the confirmation, and checks the
 * box text, the status count, the single log entry, the node selected afterwards and the modified
 * flags. Further tests cover declined answers, an empty catalogue, the lock, restricted folders,
 * the pending temporary files of a deleted branch, and how DeletedText words a pair of file and
 * folder counts.
 */
#include "EditingFixture.h"
#include "editing/DeleteItems.h"
#include "support/TempDir.h"

#include <fstream>

namespace pyxa {
namespace {

using test::PrintTo;

// Docs holds three files at any depth (a, Old/b, c) and three folders including itself; Empty has
// no children and Lone holds only a subfolder, which lets the cases tell file counts from
// folder-only counts.
const test::TOutline kTree {"Docs/",  "Docs/a", "Docs/Old/", "Docs/Old/b", "Docs/Old/Deep/",
                            "Docs/c", "Empty/", "Lone/",     "Lone/Sub/",  "top.txt"};

struct DeleteCase {
    std::string Name;
    std::string Node;  // empty: nothing selected, the whole catalogue
    std::string Instruction;
    std::string Content;
    std::string Status;
    std::string LogComment;
    std::string SelectedAfter;
    bool ModifiedDat = false;
};

class DeleteCommandTest : public test::EditingCaseTest<DeleteCase> {};

TEST_P(DeleteCommandTest, AsksThenCountsLogsAndSelectsTheNeighbour)
{
    const DeleteCase& c = GetParam();
    Build(kTree);
    Select(c.Node);
    // The name is taken before the command runs because the node no longer exists afterwards.
    const std::string name = c.Node.empty() ? "" : At(c.Node)->Text();
    Host.BoxAnswers.push_back(mrYes);
    DeleteCommand(Container);
    ASSERT_EQ(Host.Boxes.size(), 1u);
    EXPECT_EQ(Host.Boxes[0].Instruction, c.Instruction);
    EXPECT_EQ(Host.Boxes[0].Content, c.Content);
    EXPECT_EQ(Host.Boxes[0].Buttons, mbYes | mbNo | mbCancel);
    EXPECT_EQ(Host.LastStatus(), c.Status);
    ASSERT_EQ(Host.Log.size(), 1u);
    EXPECT_EQ(Host.Log[0].Text, c.LogComment);
    EXPECT_EQ(Host.Log[0].FileName, name);
    EXPECT_EQ(Selected(), c.SelectedAfter);
    EXPECT_TRUE(Container.ModifiedInd);
    EXPECT_EQ(Container.ModifiedDat, c.ModifiedDat);
    EXPECT_TRUE(Container.CanSelect);
    if (!c.Node.empty()) {
        EXPECT_EQ(At(c.Node), nullptr);
    }
}

// Neighbour rules traced on kTree: deleting Docs selects the next sibling Empty, deleting top.txt,
// the last child, falls back to the previous sibling Lone, and deleting Sub, the only child of
// Lone, selects Lone. ModifiedDat is set only when at least one file goes. With nothing selected
// the four files a, b, c and top.txt are counted, and nothing is selected afterwards.
INSTANTIATE_TEST_SUITE_P(
    Delete, DeleteCommandTest,
    ::testing::Values(DeleteCase {"FolderWithFilesAndSubfolders", "Docs/", "Folder \"Docs\" will be deleted",
                                  "Are you sure you want to delete it and all its content?", "3 files deleted.",
                                  "Folder deleted", "Empty/", true},
                      DeleteCase {"EmptyFolder", "Empty/", "Folder \"Empty\" will be deleted",
                                  "Are you sure you want to delete it and all its content?", "1 folder deleted.",
                                  "Folder deleted", "Lone/", false},
                      DeleteCase {"FoldersOnly", "Lone/", "Folder \"Lone\" will be deleted",
                                  "Are you sure you want to delete it and all its content?", "2 folders deleted.",
                                  "Folder deleted", "top.txt", false},
                      DeleteCase {"OneFileSelectsThePreviousSiblingWhenLast", "top.txt",
                                  "File \"top.txt\" will be deleted", "Are you sure you want to delete it?",
                                  "1 file deleted.", "File deleted", "Lone/", true},
                      DeleteCase {"OnlyChildSelectsTheParent", "Lone/Sub/", "Folder \"Sub\" will be deleted",
                                  "Are you sure you want to delete it and all its content?", "1 folder deleted.",
                                  "Folder deleted", "Lone/", false},
                      DeleteCase {"NothingSelectedDeletesAll", "", "All files and folders will be deleted",
                                  "Are you sure you want to continue?", "4 files deleted.", "Folder deleted", "",
                                  true}),
    [](const auto& testInfo) { return testInfo.param.Name; });

TEST_F(DeleteCommandTest, NoOrCancelOrAClosedBoxChangesNothing)
{
    Build(kTree);
    Select("Docs/");
    // Each round queues a single answer and runs the command again, so all three answers not equal
    // to Yes are tried against the same tree.
    for (const int answer : {int(mrNo), int(mrCancel), int(mrNone)}) {
        Host.BoxAnswers.push_back(answer);
        const TDeleteCounts counts = DeleteCommand(Container);
        EXPECT_EQ(counts.Total(), 0);
    }
    EXPECT_EQ(Tree(), kTree);
    EXPECT_FALSE(Container.Modified());
    EXPECT_TRUE(Host.Log.empty());
    EXPECT_TRUE(Container.CanSelect);
}

TEST_F(DeleteCommandTest, AnEmptyCatalogueIsAskedAboutAndDeletesNothing)
{
    Host.BoxAnswers.push_back(mrYes);
    DeleteCommand(Container);
    ASSERT_EQ(Host.Boxes.size(), 1u);
    EXPECT_EQ(Host.LastStatus(), "No items deleted.");
    EXPECT_FALSE(Container.Modified());
}

TEST_F(DeleteCommandTest, TheLockAsksNothingAndDeletesNothing)
{
    Build(kTree);
    Container.SetLocked(true);
    // The flags are cleared first so that the final check reflects only what DeleteCommand did
    // under the lock.
    Container.SetModified(false, false);
    DeleteCommand(Container);
    EXPECT_TRUE(Host.Boxes.empty());
    EXPECT_EQ(Tree(), kTree);
    EXPECT_FALSE(Container.Modified());
}

TEST_F(DeleteCommandTest, ARestrictedFolderGoesWithoutItsPassword)
{
    Build(kTree);
    Restrict("Docs/", "secret");
    Select("Docs/");
    Host.BoxAnswers.push_back(mrYes);
    DeleteCommand(Container);
    EXPECT_TRUE(Host.PasswordRequests.empty());
    EXPECT_EQ(At("Docs/"), nullptr);
}

// DeleteBranch is called directly with no box: it removes the temporary file of each node inside
// the branch and leaves other nodes' files. Its counts include the folder itself, one folder and
// one file here.
TEST_F(DeleteCommandTest, PendingTemporaryFilesOfTheBranchAreDeleted)
{
    test::TempDir dir;
    Build({"Docs/", "Docs/new", "kept"});
    const auto pending = dir.Path() / "pending.tmp";
    const auto other = dir.Path() / "other.tmp";
    std::ofstream(pending) << "packed";
    std::ofstream(other) << "packed";
    At("Docs/new")->Item().TmpCmpFile = pending;
    At("kept")->Item().TmpCmpFile = other;
    const TDeleteCounts counts = DeleteBranch(Container, At("Docs/"));
    EXPECT_EQ(counts.Files, 1);
    EXPECT_EQ(counts.Folders, 1);
    EXPECT_FALSE(std::filesystem::exists(pending));
    EXPECT_TRUE(std::filesystem::exists(other));
}

struct CountsCase {
    std::string Name;
    TDeleteCounts Counts;
    std::string Text;
};

class DeletedTextTest : public ::testing::TestWithParam<CountsCase> {};

// When the file count is above zero it alone is reported: {3, 2} gives "3 files deleted." and {1,
// 5} gives "1 file deleted."; folders are named only when there are no files, and {0, 0} gives the
// no-items text.
TEST_P(DeletedTextTest, FilesAreCountedBeforeFolders)
{
    EXPECT_EQ(DeletedText(GetParam().Counts), GetParam().Text);
}

INSTANTIATE_TEST_SUITE_P(Delete, DeletedTextTest,
                         ::testing::Values(CountsCase {"Nothing", {0, 0}, "No items deleted."},
                                           CountsCase {"FilesHideFolders", {3, 2}, "3 files deleted."},
                                           CountsCase {"OneFile", {1, 5}, "1 file deleted."},
                                           CountsCase {"Folders", {0, 2}, "2 folders deleted."},
                                           CountsCase {"OneFolder", {0, 1}, "1 folder deleted."}),
                         [](const auto& testInfo) { return testInfo.param.Name; });

}  // namespace
}  // namespace pyxa
