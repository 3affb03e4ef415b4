/*
 * Tests the wipe and delete commands for chosen files and for the open container, using a fake
 * host that replays scripted box answers and records every message box, status line and busy call.
 * Each test writes the container file with known bytes, scripts the answers in the order the boxes
 * appear, runs one command and checks the files on disk against what the host recorded. Locks are
 * taken with flock on a descriptor the fixture keeps open until it is destroyed, so the file stays
 * in use for the whole test.
 */
#include "container/WipeCommands.h"
#include "support/FakeHost.h"
#include "support/NamedCase.h"
#include "support/TempDir.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <ostream>
#include <tuple>

namespace pyxa {
namespace {

namespace fs = std::filesystem;
using test::PrintTo;
using test::ReadFile;
using test::WriteFile;

constexpr int kYesNoCancel = mbYes | mbNo | mbCancel;

// The constructor writes the container file and points the container at it, so every test starts
// with an open container whose bytes can be checked later for being untouched.
class WipeCommandsTest : public ::testing::Test {
protected:
    WipeCommandsTest()
    {
        WriteFile(Archive, "container bytes");
        Container.SetFileName(Archive);
    }
    ~WipeCommandsTest() override
    {
        // The descriptor opened by HoldLock is closed only here, so the lock lasts until the test
        // ends.
        if (FHeld >= 0)
            ::close(FHeld);
    }

    fs::path MakeFile(const std::string& name, const std::string& content = "some content")
    {
        WriteFile(Dir / name, content);
        return Dir / name;
    }

    // Another holder takes the file's lock for the rest of the test.
    void HoldLock(const fs::path& path)
    {
        FHeld = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        // The lock is exclusive and non-blocking, so the assertion fails at once if something else
        // already holds the file instead of hanging the test.
        ASSERT_EQ(::flock(FHeld, LOCK_EX | LOCK_NB), 0);
    }

    bool StatusShown(const std::string& text) const
    {
        return std::find(Host.Status.begin(), Host.Status.end(), text) != Host.Status.end();
    }

    // Checks box number index in the order the host recorded it; the icon is expected to be a
    // warning for every box these commands show.
    void ExpectBox(size_t index, const std::string& instruction, const std::string& content, int buttons) const
    {
        ASSERT_LT(index, Host.Boxes.size());
        EXPECT_EQ(Host.Boxes[index].Instruction, instruction);
        EXPECT_EQ(Host.Boxes[index].Content, content);
        EXPECT_EQ(Host.Boxes[index].Icon, miWarning);
        EXPECT_EQ(Host.Boxes[index].Buttons, buttons);
    }

    // Every attempt to wipe the open container through the chosen-files command is expected to
    // show this box with a single OK button.
    void ExpectRefusalBox(size_t index) const
    {
        ExpectBox(index, "You cannot wipe the current Pyxa file using this option.",
                  "Please use the option provided for that task.", mbOK);
    }

    test::TempDir Dir;
    fs::path Archive = Dir / "box.pyxa";
    test::FakeHost Host;
    TContainer Container {Host};

private:
    int FHeld = -1;
};

// Four paths go in, but only the confirmation box and one refusal box appear, so the script needs
// just Yes then OK; the missing file is skipped without a box. The status counts 2 of 4, and the
// failures keep the input order: the container first, then the missing file.
TEST_F(WipeCommandsTest, ChosenFilesSkipTheMissingAndTheCurrentContainer)
{
    const fs::path a = MakeFile("a.txt");
    const fs::path b = MakeFile("b.txt");
    Host.BoxAnswers = {mrYes, mrOK};

    const TWipeRun run = WipeChosenFiles(Host, {a, Archive, Dir / "gone.txt", b}, Container.FileName());

    EXPECT_FALSE(run.Cancelled);
    EXPECT_EQ(run.Wiped, 2);
    EXPECT_FALSE(fs::exists(a));
    EXPECT_FALSE(fs::exists(b));
    EXPECT_EQ(ReadFile(Archive), "container bytes");
    ASSERT_EQ(Host.Boxes.size(), 2u);
    ExpectBox(0, "Selected file/s will be securely deleted...", "Are you sure you want to continue?", kYesNoCancel);
    ExpectRefusalBox(1);
    EXPECT_EQ(Host.Status, (std::vector<std::string> {"Wiping file \"a.txt\"...", "Wiping file \"b.txt\"...",
                                                      "2 of 4 file/s securely deleted."}));
    ASSERT_EQ(run.Failed.size(), 2u);
    EXPECT_EQ(run.Failed[0].Path, Archive);
    EXPECT_EQ(run.Failed[0].Reason, "The open container is wiped with its own command");
    EXPECT_EQ(run.Failed[1].Path, Dir / "gone.txt");
    EXPECT_EQ(run.Failed[1].Reason, "File not found");
}

// Four ways of naming the same container file; the test expects each of them to be refused.
enum class Alias { SamePath, OtherSpelling, ThroughFolderLink, HardLink };

const char* AliasName(Alias alias)
{
    switch (alias) {
    case Alias::SamePath: return "SamePath";
    case Alias::OtherSpelling: return "OtherSpelling";
    case Alias::ThroughFolderLink: return "ThroughFolderLink";
    case Alias::HardLink: return "HardLink";
    }
    return "Unknown";
}

void PrintTo(Alias alias, std::ostream* out)
{
    *out << AliasName(alias);
}

class WipeCurrentContainerChosen : public WipeCommandsTest, public ::testing::WithParamInterface<Alias> {
protected:
    // OtherSpelling creates sub first because a path through sub/.. only resolves if sub exists.
    // HardLink gives a second directory entry for the same file, so its path differs in every part
    // from the archive's path.
    fs::path Chosen()
    {
        switch (GetParam()) {
        case Alias::SamePath: return Archive;
        case Alias::OtherSpelling: fs::create_directory(Dir / "sub"); return Dir / "sub" / ".." / "." / "box.pyxa";
        case Alias::ThroughFolderLink:
            fs::create_directory_symlink(Dir.Path(), Dir / "alias");
            return Dir / "alias" / "box.pyxa";
        case Alias::HardLink: fs::create_hard_link(Archive, Dir / "twin.pyxa"); return Dir / "twin.pyxa";
        }
        return {};
    }
};

// Whatever name is used, the confirmation is answered Yes and the refusal OK, and the file, along
// with the alias itself, must survive with its original bytes.
TEST_P(WipeCurrentContainerChosen, IsRefusedUnderAnyName)
{
    const fs::path chosen = Chosen();
    Host.BoxAnswers = {mrYes, mrOK};

    EXPECT_EQ(WipeChosenFiles(Host, {chosen}, Container.FileName()).Wiped, 0);

    EXPECT_EQ(ReadFile(Archive), "container bytes");
    EXPECT_TRUE(fs::exists(chosen));
    ASSERT_EQ(Host.Boxes.size(), 2u);
    ExpectRefusalBox(1);
    EXPECT_EQ(Host.LastStatus(), "0 of 1 file/s securely deleted.");
}

// Cases are named after the enum value, for example
// Wipe/WipeCurrentContainerChosen.IsRefusedUnderAnyName/HardLink.
INSTANTIATE_TEST_SUITE_P(Wipe, WipeCurrentContainerChosen,
                         ::testing::Values(Alias::SamePath, Alias::OtherSpelling, Alias::ThroughFolderLink,
                                           Alias::HardLink),
                         [](const ::testing::TestParamInfo<Alias>& testInfo) { return AliasName(testInfo.param); });

// An empty container name stands for no open container, so the archive is wiped like any other
// file and only the confirmation box is shown.
TEST_F(WipeCommandsTest, WithNoContainerOpenEveryChosenFileIsWiped)
{
    const fs::path a = MakeFile("a.txt");
    Host.BoxAnswers = {mrYes};
    EXPECT_EQ(WipeChosenFiles(Host, {a, Archive}, {}).Wiped, 2);
    EXPECT_EQ(Host.Boxes.size(), 1u);
    EXPECT_FALSE(fs::exists(Archive));
}

// The lock from HoldLock makes the wipe fail, and the file is counted as not deleted instead of
// being partly overwritten.
TEST_F(WipeCommandsTest, FileInUseCountsAsNotDeleted)
{
    const fs::path a = MakeFile("a.txt", "keep me");
    HoldLock(a);
    Host.BoxAnswers = {mrYes};

    EXPECT_EQ(WipeChosenFiles(Host, {a}, Container.FileName()).Wiped, 0);

    EXPECT_EQ(ReadFile(a), "keep me");
    EXPECT_EQ(Host.LastStatus(), "0 of 1 file/s securely deleted.");
}

// An empty list stands for a cancelled file dialog: nothing is asked, and the only status is the
// cancellation text.
TEST_F(WipeCommandsTest, CancelledFileDialog)
{
    EXPECT_TRUE(WipeChosenFiles(Host, {}, Container.FileName()).Cancelled);
    EXPECT_TRUE(Host.Boxes.empty());
    EXPECT_EQ(Host.Status, std::vector<std::string> {"Operation cancelled."});
}

// Each command asks first; only Yes goes ahead. Run returns whether the command went ahead.
struct CommandCase {
    const char* Name;
    const char* Instruction;
    bool (*Run)(TContainer& container, const fs::path& other);
};

const CommandCase kCommands[] = {
    {"WipeChosenFiles", "Selected file/s will be securely deleted...",
     [](TContainer& container, const fs::path& other) {
         return !WipeChosenFiles(container.Host, {other}, container.FileName()).Cancelled;
     }},
    {"WipeCurrentPyxaFile", "This Pyxa file will be securely deleted and all files will be lost...",
     [](TContainer& container, const fs::path&) { return WipeCurrentPyxaFile(container); }},
    {"DeleteCurrentPyxaFile", "This Pyxa file will be deleted and all files will be lost...",
     [](TContainer& container, const fs::path&) { return DeleteCurrentPyxaFile(container); }},
};

// Combines the three commands with three answers that are not Yes, which gives nine cases.
class WipeNotConfirmed : public WipeCommandsTest, public ::testing::WithParamInterface<std::tuple<CommandCase, int>> {};

TEST_P(WipeNotConfirmed, ChangesNothing)
{
    const auto& [command, answer] = GetParam();
    const fs::path other = MakeFile("other.txt", "other");
    Host.BoxAnswers = {answer};

    EXPECT_FALSE(command.Run(Container, other));

    ASSERT_EQ(Host.Boxes.size(), 1u);
    ExpectBox(0, command.Instruction, "Are you sure you want to continue?", kYesNoCancel);
    EXPECT_EQ(Host.Status, std::vector<std::string> {"Operation cancelled."});
    EXPECT_EQ(ReadFile(Archive), "container bytes");
    EXPECT_EQ(ReadFile(other), "other");
    EXPECT_TRUE(Host.BusyCalls.empty());
}

INSTANTIATE_TEST_SUITE_P(Wipe, WipeNotConfirmed,
                         ::testing::Combine(::testing::ValuesIn(kCommands), ::testing::Values(mrNo, mrCancel, mrNone)),
                         [](const ::testing::TestParamInfo<std::tuple<CommandCase, int>>& testInfo) {
                             // Names join the command name with the answer's numeric value, since
                             // the answer is held only as an int.
                             return std::string(std::get<0>(testInfo.param).Name) + "Answer" +
                                    std::to_string(std::get<1>(testInfo.param));
                         });

TEST_F(WipeCommandsTest, WipingTheCurrentContainerClosesTheWindow)
{
    Host.BoxAnswers = {mrYes};
    EXPECT_TRUE(WipeCurrentPyxaFile(Container));
    EXPECT_FALSE(fs::exists(Archive));
    // The busy state is entered before the wipe and left afterwards, so exactly two calls are
    // recorded.
    EXPECT_EQ(Host.BusyCalls, (std::vector<std::pair<bool, bool>> {{true, false}, {false, false}}));
}

// With the container locked, the wipe fails, reports 0 of 1 in the same text as the chosen-files
// command, returns false so the window stays, and still leaves the busy state.
TEST_F(WipeCommandsTest, CurrentContainerInUseIsNotWipedAndTheWindowStays)
{
    HoldLock(Archive);
    Host.BoxAnswers = {mrYes};

    EXPECT_FALSE(WipeCurrentPyxaFile(Container));

    EXPECT_EQ(ReadFile(Archive), "container bytes");
    EXPECT_EQ(Host.LastStatus(), "0 of 1 file/s securely deleted.");
    EXPECT_EQ(Host.BusyCalls.back(), std::make_pair(false, false));
}

TEST_F(WipeCommandsTest, DeletingTheCurrentContainerClosesTheWindow)
{
    Host.BoxAnswers = {mrYes};
    EXPECT_TRUE(DeleteCurrentPyxaFile(Container));
    EXPECT_FALSE(fs::exists(Archive));
}

// The container is opened through a symlink; deleting it must remove the link and leave the
// target's bytes intact.
TEST_F(WipeCommandsTest, DeletingALinkedContainerRemovesOnlyTheLink)
{
    const fs::path link = Dir / "link.pyxa";
    fs::create_symlink(Archive, link);
    Container.SetFileName(link);
    Host.BoxAnswers = {mrYes};

    EXPECT_TRUE(DeleteCurrentPyxaFile(Container));

    // symlink_status is used because plain exists would follow the link to the archive, which
    // still exists.
    EXPECT_FALSE(fs::exists(fs::symlink_status(link)));
    EXPECT_EQ(ReadFile(Archive), "container bytes");
}

// With the file already gone, both commands are still confirmed, one Yes each, and report success.
TEST_F(WipeCommandsTest, CurrentContainerGoneStillClosesTheWindow)
{
    fs::remove(Archive);
    Host.BoxAnswers = {mrYes, mrYes};
    EXPECT_TRUE(WipeCurrentPyxaFile(Container));
    EXPECT_TRUE(DeleteCurrentPyxaFile(Container));
}

}  // namespace
}  // namespace pyxa
