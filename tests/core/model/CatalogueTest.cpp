/*
 * Tests the catalogue tree and the container state built on it. Covered are pre-order listing and
 * parent links, path building with a stop node, removal of pending temporary files along with
 * their nodes, very deep chains, observed moves, and the container's modified flags, selection and
 * full reset. Folder and File build item records that the tree takes ownership of through Add or
 * Insert. Names turns a node list into texts, so orders compare as plain vectors.
 */
#include "model/Catalogue.h"
#include "model/Container.h"
#include "support/FakeHost.h"
#include "support/NamedCase.h"
#include "support/TempDir.h"
#include "support/TreeOutline.h"

#include <gtest/gtest.h>

namespace pyxa {
namespace {

std::unique_ptr<TItemInfo> Folder(const std::string& name)
{
    auto item = std::make_unique<TItemInfo>();
    item->Name = name;
    item->IsFolder = true;
    return item;
}

// An empty tmp path means the record has no pending temporary file.
std::unique_ptr<TItemInfo> File(const std::string& name, const std::filesystem::path& tmp = {})
{
    auto item = std::make_unique<TItemInfo>();
    item->Name = name;
    item->TmpCmpFile = tmp;
    return item;
}

std::vector<std::string> Names(const std::vector<TTreeNode*>& nodes)
{
    std::vector<std::string> names;
    for (const TTreeNode* node : nodes)
        names.push_back(node->Text());
    return names;
}

TEST(Catalogue, TreeOrderVisitsEachNodeBeforeItsSubtreeAndSiblingsInOrder)
{
    TCatalogue tree;
    TTreeNode* docs = tree.Add(nullptr, Folder("Docs"));
    tree.Add(nullptr, File("top.txt"));
    TTreeNode* old = tree.Add(docs, Folder("Old"));
    tree.Add(old, File("a.txt"));
    tree.Add(docs, File("b.txt"));
    // Inserting at position 0 puts first.txt before Old in Docs, which is why Old's IndexInParent
    // is 1.
    tree.Insert(docs, 0, File("first.txt"));

    // Pre-order: Docs, then its whole subtree in child order, then the next top-level node.
    EXPECT_EQ(Names(tree.Nodes()),
              (std::vector<std::string> {"Docs", "first.txt", "Old", "a.txt", "b.txt", "top.txt"}));
    EXPECT_EQ(tree.Count(), 6);
    EXPECT_EQ(old->Parent(), docs);
    EXPECT_EQ(docs->Parent(), nullptr);
    EXPECT_EQ(old->IndexInParent(), 1);
}

TEST(Catalogue, ItemPathJoinsFoldersAndHonoursTheStopNode)
{
    TCatalogue tree;
    TTreeNode* docs = tree.Add(nullptr, Folder("Docs"));
    TTreeNode* old = tree.Add(docs, Folder("Old"));
    TTreeNode* file = tree.Add(old, File("a.txt"));

    // The default separator is a backslash, and a folder's path ends with one.
    EXPECT_EQ(ItemPath(nullptr, file, false), "Docs\\Old\\a.txt");
    EXPECT_EQ(ItemPath(nullptr, old, false), "Docs\\Old\\");
    // With a stop node, true drops the stop node's own name; false keeps it.
    EXPECT_EQ(ItemPath(docs, file, true), "Old\\a.txt");
    EXPECT_EQ(ItemPath(docs, file, false), "Docs\\Old\\a.txt");
    EXPECT_EQ(ItemPath(old, file, false, '/'), "Old/a.txt");
    // A stop node that is not an ancestor gives the full path.
    TTreeNode* other = tree.Add(nullptr, Folder("Other"));
    EXPECT_EQ(ItemPath(other, file, true, '/'), "Docs/Old/a.txt");
}

// Deleting a node removes its TmpCmpFile and those of its descendants; Clear removes every
// remaining one.
TEST(Catalogue, PendingTemporaryFilesGoWithTheirNodes)
{
    test::TempDir dir;
    const auto keptTmp = dir / "kept.dat";
    const auto deletedTmp = dir / "deleted.dat";
    const auto clearedTmp = dir / "cleared.dat";
    for (const auto& path : {keptTmp, deletedTmp, clearedTmp})
        test::WriteFile(path, "packed");

    TCatalogue tree;
    TTreeNode* folder = tree.Add(nullptr, Folder("F"));
    tree.Add(folder, File("deleted", deletedTmp));
    tree.Add(nullptr, File("kept", keptTmp));
    // A path that was never created must not disturb Delete or Clear; this node remains, so the
    // count after Delete is 2.
    tree.Add(nullptr, File("missing", dir / "never-made.dat"));

    tree.Delete(folder);
    EXPECT_FALSE(std::filesystem::exists(deletedTmp));
    EXPECT_TRUE(std::filesystem::exists(keptTmp));
    EXPECT_EQ(tree.Count(), 2);

    tree.Add(nullptr, File("cleared", clearedTmp));
    tree.Clear();
    EXPECT_FALSE(std::filesystem::exists(keptTmp));
    EXPECT_FALSE(std::filesystem::exists(clearedTmp));
    EXPECT_TRUE(tree.Empty());
}

TEST(Catalogue, DeeplyNestedTreesAreWalkedAndFreedWithoutRecursion)
{
    TCatalogue tree;
    TTreeNode* parent = nullptr;
    // 200000 nested folders form a single chain; listing, counting and clearing must all finish on
    // it.
    for (int depth = 0; depth < 200000; ++depth)
        parent = tree.Add(parent, Folder("d"));
    EXPECT_EQ(tree.Nodes().size(), 200000u);
    EXPECT_EQ(SubtreeCount(tree.TopLevel(0)), 200000);
    tree.Clear();
    EXPECT_EQ(tree.Count(), 0);
}

// Ind and Dat are passed to SetModified; ExpectInd and ExpectDat are the flags afterwards.
struct ModifiedStep {
    bool Ind;
    bool Dat;
    bool ExpectInd;
    bool ExpectDat;
};

// Records the moves the tree reports, as a view would see them.
class MoveRecorder : public TCatalogueObserver {
public:
    void BeforeInsert(const TTreeNode*, int) override { Events.push_back("insert"); }
    void AfterInsert() override {}
    void BeforeRemove(const TTreeNode*) override { Events.push_back("remove"); }
    void AfterRemove() override {}
    void BeforeMove(const TTreeNode* node, const TTreeNode* parent, int position) override
    {
        // The move has not happened yet, so IndexInParent gives the position the node moves from.
        Events.push_back("move " + node->Text() + " to " + (parent ? parent->Text() : "top") + " at " +
                         std::to_string(position) + " from " + std::to_string(node->IndexInParent()));
    }
    void AfterMove() override { Events.push_back("moved"); }
    void BeforeReorder(const TTreeNode*) override { Events.push_back("reorder"); }
    void AfterReorder() override {}
    void BeforeClear() override { Events.push_back("clear"); }
    void AfterClear() override {}
    std::vector<std::string> Events;
};

// Node and Parent are TreeOutline paths, After is the whole outline after the call, and Events is
// the exact log.
struct MoveCase {
    std::string Name;
    std::string Node;
    std::string Parent;  // empty: the top level
    int Position = 0;
    bool Accepted = true;
    test::TOutline After;
    std::vector<std::string> Events;  // what an observer is told
};

using test::PrintTo;

class CatalogueMoveTest : public ::testing::TestWithParam<MoveCase> {};

TEST_P(CatalogueMoveTest, MovesTheBranchWithItsRecordsAndTellsTheObserver)
{
    const MoveCase& c = GetParam();
    TCatalogue tree;
    // Six nodes: a, D holding x and E, E holding y, and b.
    test::BuildTree(tree, {"a", "D/", "D/x", "D/E/", "D/E/y", "b"});
    TTreeNode* node = test::NodeAt(tree, c.Node);
    const TItemInfo* record = &node->Item();
    MoveRecorder recorder;
    tree.AddObserver(&recorder);
    EXPECT_EQ(tree.Move(node, c.Parent.empty() ? nullptr : test::NodeAt(tree, c.Parent), c.Position), c.Accepted);
    tree.RemoveObserver(&recorder);
    EXPECT_EQ(test::Outline(tree), c.After);
    EXPECT_EQ(recorder.Events, c.Events);
    // The node keeps the same record object, so a move relinks it without rebuilding its item.
    EXPECT_EQ(&node->Item(), record);
    EXPECT_EQ(tree.Count(), 6);
}

// Position is counted among the target's current children, including the moved node, and a
// position past the end is clamped. Moving E to top at 9 is reported as position 3, the top-level
// count. Moves that change nothing and refused moves send no events at all.
INSTANTIATE_TEST_SUITE_P(
    Catalogue, CatalogueMoveTest,
    ::testing::Values(
        MoveCase {"ForwardAmongSiblings",
                  "a",
                  "",
                  2,
                  true,
                  {"D/", "D/x", "D/E/", "D/E/y", "a", "b"},
                  {"move a to top at 2 from 0", "moved"}},
        MoveCase {"ToTheEnd",
                  "a",
                  "",
                  3,
                  true,
                  {"D/", "D/x", "D/E/", "D/E/y", "b", "a"},
                  {"move a to top at 3 from 0", "moved"}},
        MoveCase {"BackwardAmongSiblings",
                  "b",
                  "",
                  0,
                  true,
                  {"b", "a", "D/", "D/x", "D/E/", "D/E/y"},
                  {"move b to top at 0 from 2", "moved"}},
        MoveCase {"BeforeItselfChangesNothing", "D/", "", 1, true, {"a", "D/", "D/x", "D/E/", "D/E/y", "b"}, {}},
        MoveCase {
            "BeforeItsNextSiblingChangesNothing", "D/", "", 2, true, {"a", "D/", "D/x", "D/E/", "D/E/y", "b"}, {}},
        MoveCase {"BranchIntoAnotherFolder",
                  "D/E/",
                  "",
                  9,
                  true,
                  {"a", "D/", "D/x", "b", "E/", "E/y"},
                  {"move E to top at 3 from 1", "moved"}},
        MoveCase {"FileIntoADeepFolder",
                  "a",
                  "D/E/",
                  0,
                  true,
                  {"D/", "D/x", "D/E/", "D/E/a", "D/E/y", "b"},
                  {"move a to E at 0 from 0", "moved"}},
        MoveCase {"FolderIntoItselfIsRefused", "D/", "D/", 0, false, {"a", "D/", "D/x", "D/E/", "D/E/y", "b"}, {}},
        MoveCase {
            "FolderIntoItsOwnBranchIsRefused", "D/", "D/E/", 0, false, {"a", "D/", "D/x", "D/E/", "D/E/y", "b"}, {}}),
    [](const auto& testInfo) { return testInfo.param.Name; });

TEST(Container, SetModifiedSetsFlagsOneWayAndClearsBothTogether)
{
    struct CountingHost : test::FakeHost {
        int Changes = 0;
        void ModifiedChanged() override { ++Changes; }
    } counting;
    TContainer container(counting);
    // A true argument sets its flag without clearing the other; only false for both clears both.
    const ModifiedStep steps[] = {
        {false, true, false, true}, {true, false, true, true},     // a set flag stays set
        {false, true, true, true},  {false, false, false, false},  // both cleared together
        {true, false, true, false},
    };
    for (const ModifiedStep& step : steps) {
        container.SetModified(step.Ind, step.Dat);
        EXPECT_EQ(container.ModifiedInd, step.ExpectInd);
        EXPECT_EQ(container.ModifiedDat, step.ExpectDat);
    }
    // Five calls give five notifications, including the third call, which changes no flag.
    EXPECT_EQ(counting.Changes, 5);
}

TEST(Container, SelectingTheSameNodeAgainNotifiesNothing)
{
    struct CountingHost : test::FakeHost {
        int Changes = 0;
        void SelectedItemChanged() override { ++Changes; }
    } host;
    TContainer container(host);
    TTreeNode* node = container.Tree.Add(nullptr, Folder("F"));
    container.SetSelectedItem(node);
    // Selecting the already selected node sends no notification; setting nullptr afterwards is a
    // change.
    container.SetSelectedItem(node);
    EXPECT_EQ(host.Changes, 1);
    EXPECT_EQ(container.SelectedItem(), node);
    container.SetSelectedItem(nullptr);
    EXPECT_EQ(host.Changes, 2);
}

TEST(Container, CloseCatalogueWithFullResetReturnsToANewContainer)
{
    test::FakeHost host;
    test::TempDir dir;
    TContainer container(host);
    container.WorkingFolder.Create(dir.Path());
    test::WriteFile(container.WorkingFolder.ShellFolder() / "opened.txt", "x");
    container.Tree.Add(nullptr, Folder("F"));
    container.SetFileName(dir / "a.pyxa");
    container.SetGlobalPassword("secret");
    container.SetLocked(true);
    container.SetModified(true, true);
    container.SetSelectedItem(container.Tree.TopLevel(0));

    // true asks for a full reset of the tree, file name, password, lock, modified flags and
    // selection.
    container.CloseCatalogue(true);

    EXPECT_TRUE(container.Tree.Empty());
    EXPECT_TRUE(container.FileName().empty());
    EXPECT_TRUE(container.GlobalPassword().empty());
    EXPECT_FALSE(container.Locked());
    EXPECT_FALSE(container.Modified());
    EXPECT_EQ(container.SelectedItem(), nullptr);
    // A program may still have its copy open.
    EXPECT_TRUE(std::filesystem::exists(container.WorkingFolder.ShellFolder() / "opened.txt"));
    // The reset leaves the working folder's subfolders and their files on disk.
    EXPECT_TRUE(std::filesystem::exists(container.WorkingFolder.TestFolder()));
}

}  // namespace
}  // namespace pyxa
