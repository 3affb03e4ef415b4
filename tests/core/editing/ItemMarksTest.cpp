/*
 * Checks the colour and comment setters. Each changes only the index, not packed data, and
 * comments are stored with CRLF line breaks whatever breaks were typed. Both values survive a save
 * and reopen, and under the lock neither setter changes anything.
 */
#include "EditingFixture.h"
#include "container/OpenContainer.h"
#include "container/SaveContainer.h"
#include "editing/ItemMarks.h"
#include "support/TempDir.h"

namespace pyxa {
namespace {

class ItemMarksTest : public test::EditingTest {};

TEST_F(ItemMarksTest, ColourAndCommentsMarkTheIndexAloneAndSurviveSaving)
{
    test::TempDir dir;
    Container.WorkingFolder.Create(dir.Path());
    // Folders only: they need no packed data to be saved.
    Build({"Docs/", "Docs/Notes/"});
    EXPECT_TRUE(SetItemColor(Container, *At("Docs/"), 0x00336699));
    // LF, CRLF and a lone CR are all stored as CRLF; CommentText gives the text back with LF only.
    EXPECT_TRUE(SetItemComments(Container, *At("Docs/Notes/"), "first\nsecond\r\nthird\rfourth"));
    EXPECT_TRUE(Container.ModifiedInd);
    EXPECT_FALSE(Container.ModifiedDat);
    EXPECT_EQ(At("Docs/Notes/")->Item().Comments, "first\r\nsecond\r\nthird\r\nfourth");
    EXPECT_EQ(CommentText(At("Docs/Notes/")->Item()), "first\nsecond\nthird\nfourth");

    // The fake host supplies this path as the save target.
    Host.SaveTargets.push_back((dir / "box.pyxa").string());
    ASSERT_EQ(SaveContainer(Container, false), SaveResult::Ok);
    test::FakeHost host;
    TContainer reopened(host);
    reopened.WorkingFolder.Create(dir.Path());
    ASSERT_EQ(ReadContainer(reopened, dir / "box.pyxa"), OpenResult::Ok);
    const TTreeNode* docs = reopened.Tree.TopLevel(0);
    EXPECT_EQ(docs->Item().Color, 0x00336699);
    EXPECT_EQ(docs->Child(0)->Item().Comments, "first\r\nsecond\r\nthird\r\nfourth");
    reopened.CloseCatalogue(false);
}

TEST_F(ItemMarksTest, AnEmptyTextRemovesTheComment)
{
    Build({"a"});
    At("a")->Item().Comments = "old";
    EXPECT_TRUE(SetItemComments(Container, *At("a"), ""));
    EXPECT_TRUE(At("a")->Item().Comments.empty());
}

TEST_F(ItemMarksTest, TheLockKeepsBoth)
{
    Build({"a"});
    Container.SetLocked(true);
    // Modified flags are cleared after locking, so the final check shows that the refused setters
    // set none.
    Container.SetModified(false, false);
    EXPECT_FALSE(SetItemColor(Container, *At("a"), 255));
    EXPECT_FALSE(SetItemComments(Container, *At("a"), "note"));
    EXPECT_EQ(At("a")->Item().Color, 0);
    EXPECT_TRUE(At("a")->Item().Comments.empty());
    EXPECT_FALSE(Container.Modified());
}

}  // namespace
}  // namespace pyxa
