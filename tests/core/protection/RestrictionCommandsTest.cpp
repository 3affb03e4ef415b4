/*
 * Tests RestrictFolderCommand and RemoveRestrictionCommand on a container built by the editing
 * fixture, where the folder Docs holds a and b sits beside it. Restricting sets Encrypted and
 * TmpPass on the selected folder, collapses it and marks only the index as modified. Removing
 * needs the folder's own password, taken from the automatic password when it matches and from a
 * prompt otherwise. The checks cover prompts, status text, log entries, and refusals when the
 * prompt is cancelled, a file is selected or the container is locked.
 */
#include "protection/RestrictionCommands.h"

#include "../editing/EditingFixture.h"
#include "protection/FolderRestriction.h"

namespace pyxa {
namespace {

using test::PrintTo;

class RestrictionCommandsTest : public test::EditingTest {
protected:
    // Docs is selected and expanded before each test, so tests can see a command collapse it or
    // leave it open.
    void SetUp() override
    {
        Build({"Docs/", "Docs/a", "b"});
        Select("Docs/");
        At("Docs/")->Expanded = true;
    }
    const TItemInfo& Docs() { return At("Docs/")->Item(); }
};

TEST_F(RestrictionCommandsTest, RestrictingAsksANewPasswordAndClosesTheFolder)
{
    Host.PasswordAnswers.push_back({true, "Secret", false});
    EXPECT_TRUE(RestrictFolderCommand(Container));
    ASSERT_EQ(Host.PasswordRequests.size(), 1u);
    // Mode 1 is the new-password prompt, unlike mode 2 used when opening a restricted folder.
    EXPECT_EQ(Host.PasswordRequests[0].Mode, 1);
    EXPECT_EQ(Host.PasswordRequests[0].Label, "The access to the folder \"Docs\" will be restricted using password "
                                              "(NOTE: The files will not be encrypted)...");
    EXPECT_TRUE(Docs().Encrypted);
    EXPECT_EQ(Docs().TmpPass, "Secret");
    EXPECT_FALSE(At("Docs/")->Expanded);
    // Only index data changes: ModifiedInd is set while ModifiedDat stays false, in line with the
    // prompt's note that the files are not encrypted.
    EXPECT_TRUE(Container.ModifiedInd);
    EXPECT_FALSE(Container.ModifiedDat);
    EXPECT_EQ(Host.LastStatus(), "The restriction was set.");
    ASSERT_EQ(Host.Log.size(), 1u);
    EXPECT_EQ(Host.Log[0].Text, "Opening restriction was set");
    EXPECT_EQ(Host.Log[0].FileName, "Docs");
}

// With an automatic password in force, it becomes the folder password and no prompt is shown.
TEST_F(RestrictionCommandsTest, RestrictingTakesTheAutomaticPasswordWithoutAsking)
{
    Container.SetGlobalPassword("auto");
    EXPECT_TRUE(RestrictFolderCommand(Container));
    EXPECT_TRUE(Host.PasswordRequests.empty());
    EXPECT_EQ(Docs().TmpPass, "auto");
}

// Three refused attempts in turn: a cancelled prompt, file b selected, and a locked container.
// Encrypted staying false covers all three; the flags are cleared just before the locked attempt,
// so Modified() checks that attempt alone.
TEST_F(RestrictionCommandsTest, CancelOrAFileOrTheLockChangeNothing)
{
    Host.PasswordAnswers.push_back(test::FakeHost::kCancelledPassword);
    EXPECT_FALSE(RestrictFolderCommand(Container));
    Select("b");
    EXPECT_FALSE(RestrictFolderCommand(Container));
    Select("Docs/");
    Container.SetLocked(true);
    Container.SetModified(false, false);
    EXPECT_FALSE(RestrictFolderCommand(Container));
    EXPECT_FALSE(Docs().Encrypted);
    EXPECT_FALSE(Container.Modified());
}

struct RemovalCase {
    std::string Name;
    std::string Automatic;
    std::optional<std::string> Answer;  // none: no prompt expected, or a cancelled one with Asks
    bool Asks = false;
    bool Removed = false;
};

class RemoveRestrictionTest : public RestrictionCommandsTest, public ::testing::WithParamInterface<RemovalCase> {};

TEST_P(RemoveRestrictionTest, NeedsTheFoldersOwnPassword)
{
    const RemovalCase& c = GetParam();
    // Restrict sets Docs up with the password "Secret"; collapsing it lets the Expanded check show
    // that a removal opens the folder.
    Restrict("Docs/", "Secret");
    At("Docs/")->Expanded = false;
    Container.SetGlobalPassword(c.Automatic);
    // Only a typed answer other than "Secret" counts as wrong; e.g. "secret" in WrongPassword,
    // since the match is case-sensitive. No answer is never wrong.
    const bool wrong = c.Answer && *c.Answer != "Secret";
    // When a prompt is expected but no answer is given, a cancelled prompt is queued.
    if (c.Asks)
        Host.PasswordAnswers.push_back(c.Answer ? TPasswordAnswer {true, *c.Answer, false}
                                                : test::FakeHost::kCancelledPassword);
    if (wrong)
        Host.BoxAnswers.push_back(mrOK);
    EXPECT_EQ(RemoveRestrictionCommand(Container), c.Removed);
    EXPECT_EQ(Host.PasswordRequests.size(), c.Asks ? 1u : 0u);
    // After a removal Encrypted is false, TmpPass is empty, the folder is expanded and ModifiedInd
    // is set; otherwise all four are left as Restrict set them.
    EXPECT_EQ(Docs().Encrypted, !c.Removed);
    EXPECT_EQ(Docs().TmpPass, c.Removed ? "" : "Secret");
    EXPECT_EQ(At("Docs/")->Expanded, c.Removed);
    EXPECT_EQ(Container.ModifiedInd, c.Removed);
    if (c.Removed) {
        EXPECT_EQ(Host.LastStatus(), "The restriction was removed.");
        EXPECT_TRUE(Host.Logged("Opening restriction was removed"));
    }
    if (wrong) {
        EXPECT_TRUE(Host.Logged("Invalid password opening folder"));
        ASSERT_EQ(Host.Boxes.size(), 1u);
        EXPECT_EQ(Host.Boxes[0].Instruction, "Invalid password");
    }
}

// AutomaticPasswordEqual removes without a prompt because the automatic password equals the
// folder's. In the two AutomaticPasswordDifferent cases the mismatch falls back to a prompt, where
// only "Secret" succeeds.
INSTANTIATE_TEST_SUITE_P(
    Restriction, RemoveRestrictionTest,
    ::testing::Values(RemovalCase {"RightPassword", "", "Secret", true, true},
                      RemovalCase {"WrongPassword", "", "secret", true, false},
                      RemovalCase {"Cancelled", "", std::nullopt, true, false},
                      RemovalCase {"AutomaticPasswordEqual", "Secret", std::nullopt, false, true},
                      RemovalCase {"AutomaticPasswordDifferentAsks", "other", "Secret", true, true},
                      RemovalCase {"AutomaticPasswordDifferentWrongAnswer", "other", "other", true, false}),
    [](const auto& testInfo) { return testInfo.param.Name; });

// A restricted folder with an empty password is freed without any prompt.
TEST_F(RestrictionCommandsTest, AFolderWithoutPasswordIsFreedWithoutAsking)
{
    Restrict("Docs/", "");
    EXPECT_TRUE(RemoveRestrictionCommand(Container));
    EXPECT_TRUE(Host.PasswordRequests.empty());
    EXPECT_FALSE(Docs().Encrypted);
}

}  // namespace
}  // namespace pyxa
