/*
 * Checks the sort command. With a folder selected it sorts that folder, with a file selected the
 * folder holding it, and with nothing selected the top level, putting folders first and then names
 * without case; the subfolders flag also sorts every folder below. It reports success and marks
 * the index even when nothing moves, and does nothing under the lock.
 */
#include "EditingFixture.h"
#include "editing/Sort.h"

namespace pyxa {
namespace {

using test::PrintTo;

// Unsorted on every level: files come before folders, and Top/A/ holds y before X.
const test::TOutline kTree {"z.txt", "Top/", "Top/b.txt", "Top/A/", "Top/A/y", "Top/A/X", "Top/a.txt", "Top/C/", "B/"};

struct SortCase {
    std::string Name;
    std::string Selected;
    bool Subfolders = false;
    test::TOutline After;
};

class SortCommandTest : public test::EditingCaseTest<SortCase> {};

TEST_P(SortCommandTest, FoldersFirstThenNamesAndAlwaysMarksTheIndex)
{
    const SortCase& c = GetParam();
    Build(kTree);
    Select(c.Selected);
    EXPECT_TRUE(SortCommand(Container, c.Subfolders));
    EXPECT_EQ(Tree(), c.After);
    EXPECT_TRUE(Container.ModifiedInd);
    EXPECT_FALSE(Container.ModifiedDat);
}

// A file at the top level sorts nothing even with subfolders set, yet the command still succeeds
// and marks the index.
INSTANTIATE_TEST_SUITE_P(
    Sort, SortCommandTest,
    ::testing::Values(
        SortCase {"SelectedFolderOnly",
                  "Top/",
                  false,
                  {"z.txt", "Top/", "Top/A/", "Top/A/y", "Top/A/X", "Top/C/", "Top/a.txt", "Top/b.txt", "B/"}},
        SortCase {"SelectedFolderAndBelow",
                  "Top/",
                  true,
                  {"z.txt", "Top/", "Top/A/", "Top/A/X", "Top/A/y", "Top/C/", "Top/a.txt", "Top/b.txt", "B/"}},
        SortCase {"AFileSortsItsFolder",
                  "Top/b.txt",
                  false,
                  {"z.txt", "Top/", "Top/A/", "Top/A/y", "Top/A/X", "Top/C/", "Top/a.txt", "Top/b.txt", "B/"}},
        SortCase {"NothingSelectedSortsTheTopLevel",
                  "",
                  false,
                  {"B/", "Top/", "Top/b.txt", "Top/A/", "Top/A/y", "Top/A/X", "Top/a.txt", "Top/C/", "z.txt"}},
        SortCase {"NothingSelectedSortsEverything",
                  "",
                  true,
                  {"B/", "Top/", "Top/A/", "Top/A/X", "Top/A/y", "Top/C/", "Top/a.txt", "Top/b.txt", "z.txt"}},
        SortCase {"ATopLevelFileSortsNothing", "z.txt", true, kTree}),
    [](const auto& testInfo) { return testInfo.param.Name; });

TEST_F(SortCommandTest, TheLockSortsNothingAndMarksNothing)
{
    Build(kTree);
    Container.SetLocked(true);
    Container.SetModified(false, false);
    EXPECT_FALSE(SortCommand(Container, true));
    EXPECT_EQ(Tree(), kTree);
    EXPECT_FALSE(Container.Modified());
}

}  // namespace
}  // namespace pyxa
