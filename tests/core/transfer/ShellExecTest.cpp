/*
 * Tests CExec, which opens a container item in an outside program by restoring it to a copy under
 * the working folder's shell folder. When the program ends or its copy settles, CExec looks for
 * changes and asks the host whether to take them back into the item. ShellExecTest builds on a
 * pending-catalogue fixture that supplies the container, fake host, temporary folder and item
 * helpers, and it drives CExec through ids returned by OpenItem. Answers to message boxes and
 * password prompts are queued on the fake host before each call. The tests then check status text,
 * shown boxes, log entries and stored content, and most also check that the copy is gone from the
 * shell folder.
 */
#include "transfer/ShellExec.h"

#include "items/ItemPipeline.h"
#include "support/FakeHost.h"
#include "support/NamedCase.h"
#include "support/PendingItems.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>

namespace pyxa {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::PrintTo;

// Durations passed to ProgramEnded: a 10-second run counts as a program the user closed, while a
// 200 ms run counts as one that passed the file on and leaves the entry HandedOff.
constexpr auto kClosedByUser = 10s;
constexpr auto kPassedOn = 200ms;

class ShellExecTest : public ::testing::Test, protected test::TPendingCatalogue {
protected:
    // OpenItem returns no id when the restore fails; value_or(0) still gives the caller an int
    // after the expectation has recorded the failure.
    int Open(TTreeNode* node)
    {
        const std::optional<int> id = Exec.OpenItem(*node);
        EXPECT_TRUE(id.has_value());
        return id.value_or(0);
    }

    fs::path CopyOf(int id) const
    {
        // Find returns null once an entry has been dropped, and then an empty path comes back.
        const TExeInfo* info = Exec.Find(id);
        return info ? info->FilePath : fs::path();
    }

    // What the item holds now, restored through the pipeline.
    std::string Content(TTreeNode* node)
    {
        // ++Sources gives each restore its own output file, so restores in one test never
        // overwrite each other.
        const fs::path out = Dir / ("restored" + std::to_string(++Sources));
        EXPECT_EQ(UnpackItem(Container, node->Item(), out, false), UnpackResult::Ok);
        return test::ReadFile(out);
    }

    bool ShellFolderEmpty() const { return fs::is_empty(Container.WorkingFolder.ShellFolder()); }

    CExec Exec {Container};
};

// Ways a program changes its copy, each leaving the same size: a quick save within the same
// second must count as much as any other.
void SaveInPlace(const fs::path& copy)
{
    test::WriteFile(copy, "ALPHA");
}

void SaveByRename(const fs::path& copy)
{
    const fs::path fresh = copy.parent_path() / ".saving";
    // The new content is written to a sibling file and renamed over the copy, so the copy's file
    // is replaced rather than rewritten.
    test::WriteFile(fresh, "ALPHA");
    fs::rename(fresh, copy);
}

// One way a program's run can end: an edit to the copy, whether the container is locked, and the
// answer to the question, along with the status, item content and box icons that must follow.
struct EndCase {
    const char* Name;
    std::function<void(const fs::path&)> Edit;  // null: the copy stays as restored
    bool Locked = false;
    int Answer = mrNone;           // to "Update this file in Pyxa?"
    std::string Status;            // the last status text
    std::string Content;           // of the item afterwards
    std::vector<int> BoxIcons {};  // of the boxes shown
};

class ShellExecEndTest : public ShellExecTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(ShellExecEndTest, TheProgramsEndDecidesAndTheCopyGoes)
{
    const EndCase& c = GetParam();
    TTreeNode* node = AddFile(nullptr, "a.txt", "alpha");
    const int id = Open(node);
    const fs::path copy = CopyOf(id);
    EXPECT_EQ(test::ReadFile(copy), "alpha");
    EXPECT_EQ(copy.filename(), "a.txt");
    if (c.Edit)
        c.Edit(copy);
    // The modified flags are cleared just before the end, so Modified() afterwards shows only
    // whether the change was taken back.
    Container.SetLocked(c.Locked);
    Container.SetModified(false, false);
    // A locked container shows a warning instead of the question, so that warning gets an OK when
    // no answer is given.
    if (c.Answer != mrNone)
        Host.BoxAnswers.push_back(c.Answer);
    else if (c.Locked)
        Host.BoxAnswers.push_back(mrOK);

    Exec.ProgramEnded(id, kClosedByUser);

    EXPECT_EQ(Host.LastStatus(), c.Status);
    EXPECT_EQ(Content(node), c.Content);
    // Only a Yes stores the copy; No, Cancel and the locked case leave the item as it was.
    const bool updated = c.Answer == mrYes;
    EXPECT_EQ(Container.Modified(), updated);
    std::vector<int> icons;
    for (const test::ShownBox& box : Host.Boxes)
        icons.push_back(box.Icon);
    EXPECT_EQ(icons, c.BoxIcons);
    // Whatever the outcome, the entry is dropped and its copy removed.
    EXPECT_EQ(Exec.Find(id), nullptr);
    EXPECT_TRUE(ShellFolderEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    ShellExec, ShellExecEndTest,
    ::testing::Values(
        EndCase {"Unchanged", nullptr, false, mrNone, "File \"a.txt\" was closed.", "alpha", {}},
        EndCase {"SavedAndTakenBack", SaveInPlace, false, mrYes, "File \"a.txt\" was updated.", "ALPHA", {miQuestion}},
        EndCase {"SavedByRenameAndTakenBack",
                 SaveByRename,
                 false,
                 mrYes,
                 "File \"a.txt\" was updated.",
                 "ALPHA",
                 {miQuestion}},
        EndCase {"SavedAndDeclined", SaveInPlace, false, mrNo, "File \"a.txt\" not updated.", "alpha", {miQuestion}},
        EndCase {
            "SavedAndCancelled", SaveInPlace, false, mrCancel, "File \"a.txt\" not updated.", "alpha", {miQuestion}},
        EndCase {"SavedWhileLocked", SaveInPlace, true, mrNone, "File \"a.txt\" not updated.", "alpha", {miWarning}}),
    [](const auto& testInfo) { return testInfo.param.Name; });

// The first round is declined and the second runs while locked, so both box texts and their button
// sets can be checked.
TEST_F(ShellExecTest, TheQuestionsAndTheLockWarningSayWhatChanged)
{
    TTreeNode* node = AddFile(nullptr, "a.txt", "alpha");
    int id = Open(node);
    SaveInPlace(CopyOf(id));
    Host.BoxAnswers = {mrNo};
    Exec.ProgramEnded(id, kClosedByUser);
    id = Open(node);
    SaveInPlace(CopyOf(id));
    Container.SetLocked(true);
    Host.BoxAnswers = {mrOK};
    Exec.ProgramEnded(id, kClosedByUser);

    ASSERT_EQ(Host.Boxes.size(), 2u);
    EXPECT_EQ(Host.Boxes[0].Instruction, "The file \"a.txt\" has been modified.");
    EXPECT_EQ(Host.Boxes[0].Content, "Update this file in Pyxa?");
    EXPECT_EQ(Host.Boxes[0].Buttons, mbYes | mbNo | mbCancel);
    EXPECT_EQ(Host.Boxes[1].Instruction, "The file \"a.txt\" has been modified but Pyxa file is read-only and the "
                                         "changes can not be stored.");
    EXPECT_EQ(Host.Boxes[1].Buttons, mbOK);
}

TEST_F(ShellExecTest, TakingBackReplacesThePackedDataAndStampsTheItem)
{
    TTreeNode* node = AddFile(nullptr, "a.txt", "alpha");
    // The packed file's path is kept so the test can show that taking back deletes it and writes a
    // new one.
    const fs::path older = node->Item().TmpCmpFile;
    const int id = Open(node);
    test::WriteFile(CopyOf(id), "a longer text");
    Host.BoxAnswers = {mrYes};
    Exec.ProgramEnded(id, kClosedByUser);

    const TItemInfo& item = node->Item();
    // "a longer text" is 1 + 1 + 6 + 1 + 4 = 13 bytes.
    EXPECT_EQ(item.Size, 13);
    EXPECT_FALSE(fs::exists(older));
    EXPECT_TRUE(fs::exists(item.TmpCmpFile));
    EXPECT_TRUE(item.Added.Exists);
    EXPECT_TRUE(item.Original.Exists);
    EXPECT_FALSE(item.Encrypted);
    EXPECT_TRUE(Container.ModifiedInd);
    EXPECT_TRUE(Container.ModifiedDat);
}

TEST_F(ShellExecTest, AnUnencryptedItemTakenBackUnderTheAutomaticPasswordIsEncrypted)
{
    TTreeNode* node = AddFile(nullptr, "a.txt", "alpha");
    const int id = Open(node);
    SaveInPlace(CopyOf(id));
    // The automatic password is set after opening, so it applies only when the change is taken
    // back.
    Container.SetGlobalPassword("auto");
    Host.BoxAnswers = {mrYes};
    Exec.ProgramEnded(id, kClosedByUser);

    EXPECT_TRUE(node->Item().Encrypted);
    EXPECT_EQ(Content(node), "ALPHA");
}

TEST_F(ShellExecTest, AnEncryptedItemAsksItsPasswordAndIsStoredAgainUnderIt)
{
    TTreeNode* node = AddFile(nullptr, "s.txt", "secret", "pw");
    Host.PasswordAnswers = {{true, "pw", false}};
    const int id = Open(node);
    // Opening an encrypted item asks for its password once, with the automatic option unchecked.
    ASSERT_EQ(Host.PasswordRequests.size(), 1u);
    EXPECT_EQ(Host.PasswordRequests[0].Label, "The file \"s.txt\" is encrypted...");
    EXPECT_FALSE(Host.PasswordRequests[0].AutomaticChecked);
    const fs::path folder = CopyOf(id).parent_path();
    test::WriteFile(CopyOf(id), "SECRET");
    // A backup file beside the copy, like an editor might leave, must not stop its folder from
    // being removed.
    test::WriteFile(folder / "s.txt~", "backup of secret");
    Host.BoxAnswers = {mrYes};
    Exec.ProgramEnded(id, kClosedByUser);

    EXPECT_TRUE(node->Item().Encrypted);
    // Clearing the remembered password forces the restore to ask again, so the queued "pw" proves
    // the item was stored under its old password.
    node->Item().TmpPass.clear();
    Host.PasswordAnswers = {{true, "pw", false}};
    EXPECT_EQ(Content(node), "SECRET");
    EXPECT_FALSE(fs::exists(folder));
}

TEST_F(ShellExecTest, AFailedRestoreIsLoggedAndLeavesNothing)
{
    // Pending data is kept in files, so deleting TmpCmpFile makes the restore fail.
    test::KeepPendingDataInFiles(Container);
    TTreeNode* node = AddFile(nullptr, "a.txt", "alpha");
    fs::remove(node->Item().TmpCmpFile);

    EXPECT_FALSE(Exec.OpenItem(*node).has_value());

    ASSERT_EQ(Host.Log.size(), 1u);
    EXPECT_EQ(Host.Log[0].Text, "Temporary file not found");
    EXPECT_EQ(Host.Log[0].FileName, "a.txt");
    EXPECT_EQ(Host.Log[0].Icon, liError);
    EXPECT_TRUE(Host.Log[0].ShowLog);
    // The status is set when the open starts and cleared again after the failure.
    EXPECT_EQ(Host.Status, (std::vector<std::string> {"Executing shell-open...", ""}));
    EXPECT_TRUE(Exec.ExeList().empty());
    EXPECT_TRUE(ShellFolderEmpty());
}

TEST_F(ShellExecTest, AProgramThatCannotBeStartedIsReportedAndItsCopyRemoved)
{
    const int id = Open(AddFile(nullptr, "a.txt", "alpha"));
    Host.BoxAnswers = {mrOK};
    Exec.LaunchFailed(id);

    ASSERT_EQ(Host.Boxes.size(), 1u);
    EXPECT_EQ(Host.Boxes[0].Instruction, "Cannot open/execute file...");
    EXPECT_EQ(Host.Boxes[0].Icon, miError);
    EXPECT_EQ(Host.LastStatus(), "");
    EXPECT_TRUE(ShellFolderEmpty());
}

TEST_F(ShellExecTest, ItemsOfTheSameNameGetCopiesOfTheirOwn)
{
    TTreeNode* first = AddFile(nullptr, "a.txt", "top");
    // Both items are named a.txt but sit in different folders; each needs its own copy, and ending
    // one must leave the other in place.
    TTreeNode* second = AddFile(AddFolder(nullptr, "Sub"), "a.txt", "inner");
    const int one = Open(first);
    const int two = Open(second);

    EXPECT_NE(CopyOf(one), CopyOf(two));
    EXPECT_EQ(test::ReadFile(CopyOf(one)), "top");
    EXPECT_EQ(test::ReadFile(CopyOf(two)), "inner");
    Exec.ProgramEnded(one, kClosedByUser);
    EXPECT_EQ(test::ReadFile(CopyOf(two)), "inner");
}

TEST_F(ShellExecTest, AHandedOffCopyIsAskedForAtEachSettledChange)
{
    TTreeNode* node = AddFile(nullptr, "a.txt", "alpha");
    const int id = Open(node);
    const fs::path copy = CopyOf(id);
    // A short run hands the copy off: the entry stays, marked HandedOff, and no question is asked.
    Exec.ProgramEnded(id, kPassedOn);
    ASSERT_NE(Exec.Find(id), nullptr);
    EXPECT_EQ(Exec.Find(id)->State, TExecState::HandedOff);
    EXPECT_TRUE(Host.Boxes.empty());

    SaveByRename(copy);
    Host.BoxAnswers = {mrYes};
    // Each settled change is asked about; a Yes stores it and leaves the copy with the program.
    Exec.CopySettled(id);
    EXPECT_EQ(Content(node), "ALPHA");
    EXPECT_EQ(test::ReadFile(copy), "ALPHA");  // the program still has it open

    // Settling again without a change asks nothing, so the count stays at one box.
    Exec.CopySettled(id);
    EXPECT_EQ(Host.Boxes.size(), 1u);

    test::WriteFile(copy, "third");
    Host.BoxAnswers = {mrNo};
    Exec.CopySettled(id);
    EXPECT_EQ(Host.Boxes.size(), 2u);
    EXPECT_EQ(Content(node), "ALPHA");

    // Once the copy is gone, a settle drops the entry and clears the shell folder.
    fs::remove(copy);
    Exec.CopySettled(id);
    EXPECT_EQ(Exec.Find(id), nullptr);
    EXPECT_TRUE(ShellFolderEmpty());
}

TEST_F(ShellExecTest, ARunningProgramsChangesWaitForItsEnd)
{
    const int id = Open(AddFile(nullptr, "a.txt", "alpha"));
    SaveInPlace(CopyOf(id));
    // While the program is still running, a settle asks nothing, even though the copy changed.
    Exec.CopySettled(id);
    EXPECT_TRUE(Host.Boxes.empty());

    Host.BoxAnswers = {mrYes};
    // A changed copy at the end is asked about even after a short run, and its entry is dropped
    // instead of handed off.
    Exec.ProgramEnded(id, kPassedOn);
    EXPECT_EQ(Host.Boxes.size(), 1u);
    EXPECT_EQ(Exec.Find(id), nullptr);
}

TEST_F(ShellExecTest, ACopyTheProgramRemovedEndsWithoutAWord)
{
    const int id = Open(AddFile(nullptr, "a.txt", "alpha"));
    fs::remove(CopyOf(id));
    Exec.ProgramEnded(id, kClosedByUser);

    EXPECT_TRUE(Host.Boxes.empty());
    // No box is shown and the status is left at the open's text, with no closed message.
    EXPECT_EQ(Host.LastStatus(), "Executing shell-open...");
    EXPECT_EQ(Exec.Find(id), nullptr);
    EXPECT_TRUE(ShellFolderEmpty());
}

struct GoneCase {
    const char* Name;
    std::function<void(TContainer&, TTreeNode*)> Remove;
};

class ShellExecItemGoneTest : public ShellExecTest, public ::testing::WithParamInterface<GoneCase> {};

TEST_P(ShellExecItemGoneTest, AChangedCopyOfAVanishedItemIsKeptAndLogged)
{
    TTreeNode* folder = AddFolder(nullptr, "Docs");
    const int id = Open(AddFile(folder, "a.txt", "alpha"));
    const fs::path copy = CopyOf(id);
    // The item disappears while its program runs, so the changed copy has nowhere to go: it is
    // kept, logged under its folder path, and the container stays unmodified.
    GetParam().Remove(Container, folder);
    SaveInPlace(copy);

    Exec.ProgramEnded(id, kClosedByUser);

    EXPECT_TRUE(Host.Boxes.empty());
    EXPECT_EQ(test::ReadFile(copy), "ALPHA");
    ASSERT_EQ(Host.Log.size(), 1u);
    EXPECT_EQ(Host.Log[0].FileName, "a.txt");
    EXPECT_NE(Host.Log[0].Text.find(copy.parent_path().string()), std::string::npos);
    EXPECT_EQ(Exec.Find(id), nullptr);
    EXPECT_FALSE(Container.Modified());
}

INSTANTIATE_TEST_SUITE_P(
    ShellExec, ShellExecItemGoneTest,
    ::testing::Values(GoneCase {"ItsFolderDeleted", [](TContainer& c, TTreeNode* folder) { c.Tree.Delete(folder); }},
                      GoneCase {"CatalogueClosed", [](TContainer& c, TTreeNode*) { c.CloseCatalogue(true); }}),
    [](const auto& testInfo) { return testInfo.param.Name; });

TEST_F(ShellExecTest, ClosingAsksForEveryChangedCopyAndStopsOnCancel)
{
    TTreeNode* first = AddFile(nullptr, "a.txt", "alpha");
    TTreeNode* second = AddFile(nullptr, "b.txt", "bravo");
    // The unchanged copy is never asked about, so it takes no answer from the queue.
    const int unchanged = Open(AddFile(nullptr, "c.txt", "charlie"));
    const int one = Open(first);
    const int two = Open(second);
    SaveInPlace(CopyOf(one));
    test::WriteFile(CopyOf(two), "BRAVO");

    // Yes stores the first change, Cancel stops at the second, and AskPendingChanges returns
    // false.
    Host.BoxAnswers = {mrYes, mrCancel};
    EXPECT_FALSE(Exec.AskPendingChanges());
    EXPECT_EQ(Content(first), "ALPHA");
    EXPECT_EQ(Content(second), "bravo");

    // The cancelled change is still pending; the one answered is not asked for again.
    Host.BoxAnswers = {mrNo};
    // Only the cancelled copy is asked about again, which makes a third box; after its No the call
    // returns true.
    EXPECT_TRUE(Exec.AskPendingChanges());
    EXPECT_EQ(Host.Boxes.size(), 3u);
    EXPECT_EQ(Content(second), "bravo");
    // Answered copies stay with their programs until those end.
    EXPECT_NE(Exec.Find(one), nullptr);
    EXPECT_NE(Exec.Find(unchanged), nullptr);
}

}  // namespace
}  // namespace pyxa
