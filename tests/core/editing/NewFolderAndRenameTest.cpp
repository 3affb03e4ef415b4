/*
 * Checks the new-folder and rename commands. CreateFolderCommand adds a folder under the selected
 * folder, or at the top level when nothing is selected, names it with the first free number,
 * selects it and marks only the index; it does nothing with a file selected or under the lock.
 * RenameItem cleans the typed name, refuses only a sibling of the same kind with exactly the same
 * text, and logs the change.
 */
#include "EditingFixture.h"
#include "editing/NewFolder.h"
#include "editing/Rename.h"

namespace pyxa {
namespace {

using test::PrintTo;

class NewFolderTest : public test::EditingTest {};

TEST_F(NewFolderTest, TakesTheFirstFreeNumberAndIsSelected)
{
    // At the top level a folder and a file of that name, in any case, take the plain name and
    // number 1, so the new folder is "New Folder (2)". Inside Docs/ the file "New Folder" alone
    // makes it "(1)".
    Build({"New Folder/", "new folder (1)", "Docs/", "Docs/New Folder"});
    TTreeNode* top = CreateFolderCommand(Container);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(test::OutlinePath(*top), "New Folder (2)/");
    EXPECT_EQ(Selected(), "New Folder (2)/");
    EXPECT_TRUE(Container.ModifiedInd);
    EXPECT_FALSE(Container.ModifiedDat);

    Select("Docs/");
    TTreeNode* inner = CreateFolderCommand(Container);
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(test::OutlinePath(*inner), "Docs/New Folder (1)/");
    EXPECT_TRUE(inner->IsFolder());
    // Index is -1, as the reader also gives every folder.
    EXPECT_EQ(inner->Item().Index, -1);
    EXPECT_TRUE(Container.CanSelect);
}

TEST_F(NewFolderTest, NothingHappensOnAFileOrUnderTheLock)
{
    Build({"a.txt"});
    Select("a.txt");
    EXPECT_EQ(CreateFolderCommand(Container), nullptr);
    Select("");
    Container.SetLocked(true);
    Container.SetModified(false, false);
    EXPECT_EQ(CreateFolderCommand(Container), nullptr);
    EXPECT_EQ(Tree(), test::TOutline({"a.txt"}));
    EXPECT_FALSE(Container.Modified());
}

TEST_F(NewFolderTest, AClosedRestrictedFolderIsAskedToOpenAndGetsTheFolderWhateverTheAnswer)
{
    for (const bool rightPassword : {true, false}) {
        SCOPED_TRACE(rightPassword);
        // Each round starts from an empty catalogue with no recorded boxes.
        Container.CloseCatalogue(false);
        Host.Boxes.clear();
        Build({"Safe/"});
        Restrict("Safe/", "pw");
        Select("Safe/");
        Host.PasswordAnswers.push_back({true, rightPassword ? "pw" : "PW", false});
        if (!rightPassword)
            Host.BoxAnswers.push_back(mrOK);
        // The folder is added even when a wrong password leaves Safe/ closed; only the right
        // password expands it.
        ASSERT_NE(CreateFolderCommand(Container), nullptr);
        EXPECT_EQ(Tree(), test::TOutline({"Safe/", "Safe/New Folder/"}));
        EXPECT_EQ(At("Safe/")->Expanded, rightPassword);
        EXPECT_EQ(Host.Boxes.size(), rightPassword ? 0u : 1u);
    }
}

struct RenameCase {
    std::string Name;
    std::string Node;
    std::string Typed;
    TRenameResult Result;
    std::string NewPath;  // the node's path afterwards
};

class RenameTest : public test::EditingCaseTest<RenameCase> {};

TEST_P(RenameTest, CleansTheNameAndRefusesOnlyAnExactSiblingOfTheSameKind)
{
    const RenameCase& c = GetParam();
    Build({"Docs/", "docs/", "Docs/x", "readme", "Notes/"});
    TTreeNode* node = At(c.Node);
    const std::string old = node->Text();
    // A refusal shows one box, which is answered OK here.
    if (c.Result == TRenameResult::Refused)
        Host.BoxAnswers.push_back(mrOK);
    EXPECT_EQ(RenameItem(Container, *node, c.Typed), c.Result);
    EXPECT_EQ(test::OutlinePath(*node), c.NewPath);
    EXPECT_EQ(Container.ModifiedInd, c.Result == TRenameResult::Renamed);
    EXPECT_FALSE(Container.ModifiedDat);
    switch (c.Result) {
    case TRenameResult::Renamed:
        ASSERT_EQ(Host.Log.size(), 1u);
        EXPECT_EQ(Host.Log[0].Text, "Renamed");
        EXPECT_EQ(Host.Log[0].FileName, "from \"" + old + "\" to \"" + node->Text() + "\"");
        break;
    case TRenameResult::Refused:
        ASSERT_EQ(Host.Boxes.size(), 1u);
        EXPECT_EQ(Host.Boxes[0].Instruction, "Name \"" + c.Typed + "\" already exists");
        EXPECT_EQ(Host.Boxes[0].Content, "The new name cannot be assigned.");
        EXPECT_TRUE(Host.Log.empty());
        break;
    case TRenameResult::Unchanged: EXPECT_TRUE(Host.Log.empty()); break;
    }
}

// "docs" is refused beside the folder "docs/", while "DOCS" and a file named like the folder
// "Notes/" are allowed. A blank name keeps the old one, but dots alone become "No Name".
INSTANTIATE_TEST_SUITE_P(
    Rename, RenameTest,
    ::testing::Values(RenameCase {"ToAnExactSiblingFolder", "Docs/", "docs", TRenameResult::Refused, "Docs/"},
                      RenameCase {"ToAnotherLetterCase", "Docs/", "DOCS", TRenameResult::Renamed, "DOCS/"},
                      RenameCase {"FileToASiblingFolderName", "readme", "Notes", TRenameResult::Renamed, "Notes"},
                      RenameCase {"CleanedOfBlanksAndSeparators", "readme", "  a:b\\c  ", TRenameResult::Renamed,
                                  "a_b_c"},
                      RenameCase {"OnlyDots", "readme", "...", TRenameResult::Renamed, "No Name"},
                      RenameCase {"SameText", "readme", "readme", TRenameResult::Unchanged, "readme"},
                      RenameCase {"SameTextAfterCleaning", "readme", " readme\n", TRenameResult::Unchanged, "readme"},
                      RenameCase {"BlankKeepsTheOldName", "readme", " \t ", TRenameResult::Unchanged, "readme"}),
    [](const auto& testInfo) { return testInfo.param.Name; });

TEST_F(RenameTest, NothingChangesUnderTheLock)
{
    Build({"a"});
    Container.SetLocked(true);
    Container.SetModified(false, false);
    EXPECT_EQ(RenameItem(Container, *At("a"), "b"), TRenameResult::Unchanged);
    EXPECT_EQ(Tree(), test::TOutline({"a"}));
    EXPECT_FALSE(Container.Modified());
}

}  // namespace
}  // namespace pyxa
