/*
 * Checks dragging one node onto another. DropItem on a folder asks, through a scripted message
 * box, whether to place the node within or above it; on a file it places the node above without
 * asking, and on nothing or on itself it does nothing. A move keeps the node's own item record,
 * marks only the index, logs one entry and selects the target. A move that would meet a sibling of
 * the same name and kind, compared without case, or put a folder into its own branch is refused
 * with an "already exists" box.
 */
#include "EditingFixture.h"
#include "editing/MoveItems.h"

namespace pyxa {
namespace {

using test::PrintTo;

const test::TOutline kTree {"A/", "A/x.txt", "A/Sub/", "A/Sub/deep.txt", "B/", "B/sub/", "B/y.txt", "x.txt", "z.txt"};

// Marks rows where no within-or-above question is expected, so no answer is scripted.
constexpr int kNoQuestion = -1;

const char* const kWithinOrAbove =
    "This item can be placed above or within the destination folder, please select your option...";

struct DropCase {
    std::string Name;
    std::string Source;
    std::string Target;        // empty: dropped on empty space
    int Answer = kNoQuestion;  // to the within/above question
    bool Moved = false;
    test::TOutline After;
    std::string Log;  // the log entry of a move
    bool Collision = false;
};

class DropItemTest : public test::EditingCaseTest<DropCase> {};

TEST_P(DropItemTest, PlacesWithinOrAboveAndRefusesCollisions)
{
    const DropCase& c = GetParam();
    Build(kTree);
    TTreeNode* source = At(c.Source);
    // Kept to prove that the node still owns the same record after the move.
    const TItemInfo* record = &source->Item();
    Select(c.Source);
    // Answers are consumed in order: the question's answer first, then OK for a collision box.
    if (c.Answer != kNoQuestion)
        Host.BoxAnswers.push_back(c.Answer);
    if (c.Collision)
        Host.BoxAnswers.push_back(mrOK);
    EXPECT_EQ(DropItem(Container, *source, c.Target.empty() ? nullptr : At(c.Target)), c.Moved);
    EXPECT_EQ(Tree(), c.After);
    EXPECT_EQ(&source->Item(), record);
    EXPECT_EQ(Container.ModifiedInd, c.Moved);
    EXPECT_FALSE(Container.ModifiedDat);
    std::vector<std::string> instructions;
    for (const auto& box : Host.Boxes)
        instructions.push_back(box.Instruction);
    std::vector<std::string> expected;
    if (c.Answer != kNoQuestion)
        expected.push_back(kWithinOrAbove);
    if (c.Collision)
        expected.push_back("Item \"" + source->Text() + "\" already exists");
    EXPECT_EQ(instructions, expected);
    if (c.Moved) {
        ASSERT_EQ(Host.Log.size(), 1u);
        EXPECT_EQ(Host.Log[0].Text, c.Log);
        // After a move the selection is the drop target.
        EXPECT_EQ(Selected(), c.Target);
    } else {
        EXPECT_TRUE(Host.Log.empty());
    }
}

// mrYes places within and mrNo above; mrCancel and mrNone leave the tree as it was. A node dropped
// on a file lands beside that file, as Sub/ does next to x.txt at the top level. A node placed
// within its own folder clashes with itself, and x.txt placed above A/Sub/ would join A/x.txt.
INSTANTIATE_TEST_SUITE_P(
    Move, DropItemTest,
    ::testing::Values(
        DropCase {"FileWithinAFolder",
                  "z.txt",
                  "A/",
                  mrYes,
                  true,
                  {"A/", "A/x.txt", "A/Sub/", "A/Sub/deep.txt", "A/z.txt", "B/", "B/sub/", "B/y.txt", "x.txt"},
                  "\"z.txt\" placed within \"A\""},
        DropCase {"FileAboveAFolder",
                  "z.txt",
                  "B/",
                  mrNo,
                  true,
                  {"A/", "A/x.txt", "A/Sub/", "A/Sub/deep.txt", "z.txt", "B/", "B/sub/", "B/y.txt", "x.txt"},
                  "\"z.txt\" placed above \"B\""},
        DropCase {"BranchAboveAFileElsewhere",
                  "A/Sub/",
                  "x.txt",
                  kNoQuestion,
                  true,
                  {"A/", "A/x.txt", "B/", "B/sub/", "B/y.txt", "Sub/", "Sub/deep.txt", "x.txt", "z.txt"},
                  "\"Sub\" placed above \"x.txt\""},
        DropCase {"CancelChangesNothing", "z.txt", "A/", mrCancel, false, kTree, "", false},
        DropCase {"ClosedQuestionChangesNothing", "z.txt", "A/", mrNone, false, kTree, "", false},
        DropCase {"OnEmptySpace", "z.txt", "", kNoQuestion, false, kTree, "", false},
        DropCase {"OnItself", "A/", "A/", kNoQuestion, false, kTree, "", false},
        DropCase {"FolderOfTheSameNameInOtherCase", "A/Sub/", "B/", mrYes, false, kTree, "", true},
        DropCase {"AboveAFileBesideASameNamedFile", "x.txt", "A/Sub/", mrNo, false, kTree, "", true},
        DropCase {"WithinTheFolderItIsIn", "A/x.txt", "A/", mrYes, false, kTree, "", true},
        DropCase {"FolderIntoItsOwnSubfolder", "A/", "A/Sub/", mrYes, false, kTree, "", true},
        DropCase {"FolderAboveANodeOfItsOwnBranch", "A/", "A/Sub/deep.txt", kNoQuestion, false, kTree, "", true},
        DropCase {"FileFromAnotherFolderWithin",
                  "B/y.txt",
                  "A/",
                  mrYes,
                  true,
                  {"A/", "A/x.txt", "A/Sub/", "A/Sub/deep.txt", "A/y.txt", "B/", "B/sub/", "x.txt", "z.txt"},
                  "\"y.txt\" placed within \"A\""}),
    [](const auto& testInfo) { return testInfo.param.Name; });

// A file and a folder may share a name, so this move is allowed.
TEST_F(DropItemTest, AFileMovesIntoAFolderHoldingAFolderOfItsName)
{
    Build({"Docs/", "Docs/notes/", "notes"});
    EXPECT_TRUE(MoveWithin(Container, *At("notes"), At("Docs/")));
    EXPECT_EQ(Tree(), test::TOutline({"Docs/", "Docs/notes/", "Docs/notes"}));
}

// The moved restricted folder stays collapsed, and no password is asked for.
TEST_F(DropItemTest, AMovedRestrictedFolderStaysClosed)
{
    Build({"Safe/", "Safe/secret", "Dest/", "Dest/other"});
    Restrict("Safe/", "pw");
    ASSERT_TRUE(MoveWithin(Container, *At("Safe/"), At("Dest/")));
    EXPECT_FALSE(At("Dest/Safe/")->Expanded);
    EXPECT_TRUE(Host.PasswordRequests.empty());
}

TEST_F(DropItemTest, WithinTheTopLevel)
{
    Build({"A/", "A/x", "b"});
    // A null target means the top level, where the node goes last; moving b, which is already
    // there, clashes with itself and shows one box.
    EXPECT_TRUE(MoveWithin(Container, *At("A/x"), nullptr));
    EXPECT_EQ(Tree(), test::TOutline({"A/", "b", "x"}));
    Host.BoxAnswers.push_back(mrOK);
    EXPECT_FALSE(MoveWithin(Container, *At("b"), nullptr));
}

}  // namespace
}  // namespace pyxa
