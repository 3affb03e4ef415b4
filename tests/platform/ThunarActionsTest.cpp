/*
 * Tests MergeThunarActions, RemoveThunarActions and HasThunarActions on a uca.xml inside a
 * temporary folder. A merge must put each Pyxa action in exactly once, replace older ones where
 * they stand, and keep the user's actions, doctype and comments. A remove after a merge must give
 * the original file back byte for byte. Damaged files must be refused and left untouched. Writes
 * must leave no extra file, keep permissions and follow symbolic links. The fixture points
 * XDG_CONFIG_DIRS at its own system folder, so a new user file can start from a system uca.xml.
 */
#include "ThunarActions.h"

#include "support/FileMode.h"
#include "support/NamedCase.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace pyxa {
namespace {

namespace fs = std::filesystem;
using test::PrintTo;
using TIds = std::vector<std::string>;

// Pyxa's actions in two versions: the older one must be replaced, never kept beside the new.
std::string PyxaActions(const std::string& command)
{
    // Three actions whose command is the given text followed by %F, each with a name equal to its
    // unique-id.
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<actions>\n";
    for (const char* id : {"pyxa-add", "pyxa-add-within", "pyxa-open"}) {
        text += std::string("<action>\n\t<name>") + id + "</name>\n\t<unique-id>" + id + "</unique-id>\n\t<command>" +
                command + " %F</command>\n</action>\n";
    }
    return text + "</actions>\n";
}

const std::string kNewActions = PyxaActions("/usr/bin/pyxa-shellext new");
const std::string kOldCommand = "/usr/local/bin/pyxa-shellext old";

std::string Action(const std::string& id, const std::string& command)
{
    // Carries every field a written file has, so Pyxa ids and the user's action can be arranged in
    // any order around each other.
    return "<action>\n\t<icon>x</icon>\n\t<name>" + id + "</name>\n\t<unique-id>" + id + "</unique-id>\n\t<command>" +
           command + "</command>\n\t<patterns>*</patterns>\n\t<directories/>\n</action>\n";
}

// As Thunar writes it.
std::string UcaFile(const std::vector<std::string>& actions)
{
    std::string text = "<?xml encoding=\"UTF-8\" version=\"1.0\"?>\n<actions>\n";
    for (const std::string& action : actions)
        text += action;
    return text + "</actions>\n";
}

// A user's action with a fixed unique-id; the %f in its command belongs to that action and must
// come through unchanged.
const std::string kUserAction = Action("1671863021510925-2", "echo -n %f | xclip");

// The unique-ids of the file in order, and whether any older Pyxa command is left.
TIds IdsIn(const std::string& text)
{
    TIds ids;
    const std::string open = "<unique-id>";
    // Takes the raw text from each <unique-id> up to the next '<', without parsing the XML; for
    // example "<unique-id>pyxa-add</unique-id>" gives "pyxa-add".
    for (size_t at = text.find(open); at != std::string::npos; at = text.find(open, at + 1)) {
        const size_t start = at + open.size();
        ids.push_back(text.substr(start, text.find('<', start) - start));
    }
    return ids;
}

// Thunar's own files and the folders it looks in; $XDG_CONFIG_DIRS points at an empty system
// folder unless a case puts a system uca.xml there.
class ThunarActionsTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Keeps the previous value, or its absence, so TearDown can restore it, unsetting the
        // variable when it had none.
        const char* saved = std::getenv("XDG_CONFIG_DIRS");
        FSavedConfigDirs = saved != nullptr ? std::optional<std::string>(saved) : std::nullopt;
        // The system folder exists but starts empty, so only a case that writes SystemUcaPath
        // gives the merge a system file.
        fs::create_directories(FDir / "system");
        setenv("XDG_CONFIG_DIRS", (FDir / "system").c_str(), 1);
    }
    void TearDown() override
    {
        if (FSavedConfigDirs)
            setenv("XDG_CONFIG_DIRS", FSavedConfigDirs->c_str(), 1);
        else
            unsetenv("XDG_CONFIG_DIRS");
    }

    // SetUp does not create config/Thunar; it comes from WriteFile or from the merge itself, and
    // FolderEntries needs it to exist.
    fs::path UcaPath() const { return FDir / "config" / "Thunar" / "uca.xml"; }
    fs::path SystemUcaPath() const { return FDir / "system" / "Thunar" / "uca.xml"; }
    std::string Read() const { return test::ReadFile(UcaPath()); }
    // Everything in the Thunar folder: no temporary file may be left.
    std::vector<std::string> FolderEntries() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(UcaPath().parent_path()))
            names.push_back(entry.path().filename().string());
        return names;
    }

    test::TempDir FDir;
    std::optional<std::string> FSavedConfigDirs;
};

struct TMergeCase {
    const char* Name;
    std::optional<std::string> Before;  // nullopt: the user has no uca.xml yet
    // The expected unique-ids in file order after the merge.
    TIds After;
};

// In the replaced-in-place case, pyxa-open and pyxa-add keep their places around the user's
// action, and the missing pyxa-add-within is added at the end; in the repeated case the second old
// pyxa-add is dropped.
const std::vector<TMergeCase> kMergeCases = {
    {"NoFileYet", std::nullopt, {"pyxa-add", "pyxa-add-within", "pyxa-open"}},
    {"EmptyActions", "<actions/>", {"pyxa-add", "pyxa-add-within", "pyxa-open"}},
    {"UsersOwnActionKeptFirst",
     UcaFile({kUserAction}),
     {"1671863021510925-2", "pyxa-add", "pyxa-add-within", "pyxa-open"}},
    {"OlderPyxaActionsReplacedWhereTheyStand",
     UcaFile({Action("pyxa-open", kOldCommand), kUserAction, Action("pyxa-add", kOldCommand)}),
     {"pyxa-open", "1671863021510925-2", "pyxa-add", "pyxa-add-within"}},
    {"RepeatedPyxaActionLeftOnce",
     UcaFile({Action("pyxa-add", kOldCommand), Action("pyxa-add", kOldCommand), kUserAction}),
     {"pyxa-add", "1671863021510925-2", "pyxa-add-within", "pyxa-open"}},
    {"DocumentTypeAndCommentsKept",
     "<?xml version=\"1.0\"?>\n<!DOCTYPE actions [\n  <!ELEMENT actions (action)+>\n]>\n<!-- mine -->\n<actions>\n" +
         kUserAction + "</actions>\n",
     {"1671863021510925-2", "pyxa-add", "pyxa-add-within", "pyxa-open"}},
};

class ThunarMerge : public ThunarActionsTest, public testing::WithParamInterface<TMergeCase> {};

TEST_P(ThunarMerge, PutsPyxasActionsInOnceAndKeepsTheRest)
{
    if (GetParam().Before)
        test::WriteFile(UcaPath(), *GetParam().Before);
    ASSERT_TRUE(MergeThunarActions(UcaPath(), kNewActions));
    const std::string after = Read();
    EXPECT_EQ(IdsIn(after), GetParam().After) << after;
    // No copy of the old command may survive, the repeated one included.
    EXPECT_EQ(after.find(kOldCommand), std::string::npos) << after;
    EXPECT_NE(after.find("/usr/bin/pyxa-shellext new %F"), std::string::npos) << after;
    // Only the case with the "mine" comment also has a doctype, so both checks hang on that
    // comment.
    if (GetParam().Before && GetParam().Before->find("<!-- mine -->") != std::string::npos) {
        EXPECT_NE(after.find("<!DOCTYPE actions [\n  <!ELEMENT actions (action)+>\n]>"), std::string::npos) << after;
        EXPECT_NE(after.find("<!-- mine -->"), std::string::npos) << after;
    }
    EXPECT_TRUE(HasThunarActions(UcaPath(), kNewActions));
    // Only uca.xml may be left in the folder: no temporary or backup file.
    EXPECT_EQ(FolderEntries(), std::vector<std::string> {"uca.xml"});
}

INSTANTIATE_TEST_SUITE_P(Files, ThunarMerge, testing::ValuesIn(kMergeCases),
                         [](const auto& testInfo) { return testInfo.param.Name; });

TEST_F(ThunarActionsTest, MergeThenRemoveGivesBackTheUsersFileByteForByte)
{
    // The indentation and a second foreign action make the byte-for-byte comparison after removal
    // meaningful.
    const std::string before = "<?xml encoding=\"UTF-8\" version=\"1.0\"?>\n<actions>\n  " + kUserAction + "  " +
                               Action("other", "gimp %F") + "</actions>\n";
    test::WriteFile(UcaPath(), before);
    ASSERT_TRUE(MergeThunarActions(UcaPath(), kNewActions));
    // Makes sure the merge changed something, so equality after removal is not trivially true.
    ASSERT_NE(Read(), before);
    ASSERT_TRUE(RemoveThunarActions(UcaPath(), kNewActions));
    EXPECT_EQ(Read(), before);
    EXPECT_FALSE(HasThunarActions(UcaPath(), kNewActions));
}

TEST_F(ThunarActionsTest, RemoveTakesExactlyPyxasActions)
{
    // Both Pyxa entries carry the old command, and they are removed anyway.
    test::WriteFile(UcaPath(), UcaFile({Action("pyxa-add", kOldCommand), kUserAction, Action("pyxa-other", "x"),
                                        Action("pyxa-open", kOldCommand)}));
    ASSERT_TRUE(RemoveThunarActions(UcaPath(), kNewActions));
    // pyxa-other shares the prefix but is not one of the ids in kNewActions, so it stays.
    EXPECT_EQ(IdsIn(Read()), (TIds {"1671863021510925-2", "pyxa-other"}));
}

TEST_F(ThunarActionsTest, RemoveWithoutAFileCreatesNone)
{
    // Nothing to remove counts as success.
    EXPECT_TRUE(RemoveThunarActions(UcaPath(), kNewActions));
    EXPECT_FALSE(fs::exists(UcaPath()));
    EXPECT_FALSE(HasThunarActions(UcaPath(), kNewActions));
}

TEST_F(ThunarActionsTest, DamagedOrForeignFileIsRefusedAndLeftAsItIs)
{
    // A cut-off document, a foreign root element, an empty file and a file starting with two stray
    // bytes; each one is written fresh, then checked again after all three calls.
    for (const std::string& damaged : {std::string("<actions>\n<action>\n\t<name>cut off"), std::string("<html/>"),
                                       std::string(""), std::string("\xff\xfe<actions/>")}) {
        test::WriteFile(UcaPath(), damaged);
        EXPECT_FALSE(MergeThunarActions(UcaPath(), kNewActions)) << damaged;
        EXPECT_FALSE(RemoveThunarActions(UcaPath(), kNewActions)) << damaged;
        EXPECT_FALSE(HasThunarActions(UcaPath(), kNewActions)) << damaged;
        EXPECT_EQ(Read(), damaged);
        EXPECT_EQ(FolderEntries(), std::vector<std::string> {"uca.xml"});
    }
}

TEST_F(ThunarActionsTest, DamagedActionsTextChangesNothing)
{
    test::WriteFile(UcaPath(), UcaFile({kUserAction}));
    // A damaged actions text is refused before the user's file is changed.
    EXPECT_FALSE(MergeThunarActions(UcaPath(), "<actions><action>"));
    EXPECT_FALSE(RemoveThunarActions(UcaPath(), "<actions><action>"));
    EXPECT_EQ(Read(), UcaFile({kUserAction}));
}

TEST_F(ThunarActionsTest, PartlyRemovedActionsAreNotInstalled)
{
    test::WriteFile(UcaPath(), UcaFile({Action("pyxa-add", "x"), Action("pyxa-open", "x")}));
    // All three actions must be present; two of the three does not count as installed.
    EXPECT_FALSE(HasThunarActions(UcaPath(), kNewActions));
}

// Thunar shows the system's actions while the user has no file; creating one must not hide them.
TEST_F(ThunarActionsTest, NewFileStartsFromTheSystemsActions)
{
    test::WriteFile(SystemUcaPath(), UcaFile({Action("open-terminal-here", "exo-open %f")}));
    // The system file's action becomes the start of the new user file, and the system file itself
    // is left unchanged.
    ASSERT_TRUE(MergeThunarActions(UcaPath(), kNewActions));
    EXPECT_EQ(IdsIn(Read()), (TIds {"open-terminal-here", "pyxa-add", "pyxa-add-within", "pyxa-open"}));
    EXPECT_EQ(test::ReadFile(SystemUcaPath()), UcaFile({Action("open-terminal-here", "exo-open %f")}));
}

TEST_F(ThunarActionsTest, DamagedSystemFileIsPassedOver)
{
    // An unparsable system file is skipped rather than failing the merge.
    test::WriteFile(SystemUcaPath(), "<actions><action>");
    ASSERT_TRUE(MergeThunarActions(UcaPath(), kNewActions));
    EXPECT_EQ(IdsIn(Read()), (TIds {"pyxa-add", "pyxa-add-within", "pyxa-open"}));
}

TEST_F(ThunarActionsTest, WritesKeepTheFilesPermissions)
{
    test::WriteFile(UcaPath(), UcaFile({kUserAction}));
    // Mode 0600 is set before merging, and both writes must keep exactly these bits.
    fs::permissions(UcaPath(), fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_TRUE(MergeThunarActions(UcaPath(), kNewActions));
    EXPECT_EQ(test::PermissionsOf(UcaPath()), 0600u);
    ASSERT_TRUE(RemoveThunarActions(UcaPath(), kNewActions));
    EXPECT_EQ(test::PermissionsOf(UcaPath()), 0600u);
}

// Kept in a dotfiles folder and linked: the link stays and its target gets the actions.
TEST_F(ThunarActionsTest, SymbolicLinkIsWrittenThrough)
{
    const fs::path target = FDir / "dotfiles" / "uca.xml";
    test::WriteFile(target, UcaFile({kUserAction}));
    fs::create_directories(UcaPath().parent_path());
    fs::create_symlink(target, UcaPath());
    ASSERT_TRUE(MergeThunarActions(UcaPath(), kNewActions));
    // The path must still be a link afterwards, with the merged content in its target.
    EXPECT_TRUE(fs::is_symlink(UcaPath()));
    EXPECT_EQ(IdsIn(test::ReadFile(target)), (TIds {"1671863021510925-2", "pyxa-add", "pyxa-add-within", "pyxa-open"}));
}

}  // namespace
}  // namespace pyxa
