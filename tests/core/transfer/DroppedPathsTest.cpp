/*
 * Checks DropPaths, which takes paths dropped from disk and either adds them to the container's
 * catalogue, refuses them, or leaves a single container file to be opened. Each DropCase sets the
 * catalogue (Box/ and note.txt, or nothing), the lock, a target node and a cancel point. The one
 * parameterised test then compares the outcome, the host's last status, the catalogue listing, the
 * pending file name, the modified flag, the "Adding file/s" log entry, the selection and whether
 * the target opened. A separate test checks how a refusal for the lock is logged.
 */
#include "editing/NameRules.h"
#include "support/FakeHost.h"
#include "support/NamedCase.h"
#include "support/TempDir.h"
#include "transfer/DroppedPaths.h"

#include <gtest/gtest.h>

namespace pyxa {
namespace {

namespace fs = std::filesystem;

using test::PrintTo;

struct DropCase {
    const char* Name;
    std::vector<std::string> Paths;  // below the disk folder
    std::string Target;              // catalogue path; empty: the top level
    // When true, the catalogue stays empty; in the cases, one existing container file gives
    // OpenContainer only then, and the same file dropped onto a filled catalogue is added.
    bool EmptyCatalogue = false;
    bool Locked = false;
    // Sets host.CancelAfterLoops to 1; in the case that uses it, only the first dropped path
    // reaches the catalogue.
    bool CancelAfterFirst = false;
    // Refused and OpenContainer both leave the catalogue as it was and the container unmodified,
    // as the test's checks require.
    TDropOutcome Outcome = TDropOutcome::Added;
    std::string Status;                  // empty: none set
    std::vector<std::string> Catalogue;  // afterwards
    std::string Selected;                // empty: as before
};

// On disk: a.txt (5 bytes), b.txt (6), Tree/ with 3 files (6 bytes in all), one.pyxa, TWO.PYXA.
// The catalogue, unless empty: Box/ and note.txt.
class DroppedPathsTest : public ::testing::TestWithParam<DropCase> {
protected:
    // Builds the disk side: the working folder the container is given and the source files whose
    // sizes the cases add up (a 5, b 6, Tree 2+3+1, each container 9).
    void SetUp() override
    {
        fs::create_directories(dir / "work");
        container.WorkingFolder.Create(dir / "work");
        test::WriteFile(dir / "src/a.txt", "alpha");
        test::WriteFile(dir / "src/b.txt", "bravo!");
        test::WriteFile(dir / "src/Tree/x.txt", "xx");
        test::WriteFile(dir / "src/Tree/Sub/y.txt", "yyy");
        test::WriteFile(dir / "src/Tree/z.txt", "z");
        test::WriteFile(dir / "src/one.pyxa", "container");
        test::WriteFile(dir / "src/TWO.PYXA", "container");
    }

    // Box/ goes in first and note.txt second, so an untouched catalogue lists as "Box/",
    // "note.txt".
    void FillCatalogue()
    {
        AddFolderNode(container.Tree, nullptr, "Box");
        auto note = std::make_unique<TItemInfo>();
        note->Name = "note.txt";
        container.Tree.Add(nullptr, std::move(note));
    }

    // Lists every node's '/'-separated path in the order the tree yields them; the expected lists
    // show a folder's contents directly after the folder, with folders ending in "/".
    std::vector<std::string> Catalogue()
    {
        std::vector<std::string> paths;
        for (TTreeNode* node : container.Tree.Nodes())
            paths.push_back(ItemPath(nullptr, node, false, '/'));
        return paths;
    }

    // Finds a node by the same path form Catalogue() gives, so a folder target must be written
    // with its trailing "/" ("Box/"); nullptr when nothing matches.
    TTreeNode* Node(const std::string& path)
    {
        for (TTreeNode* node : container.Tree.Nodes()) {
            if (ItemPath(nullptr, node, false, '/') == path)
                return node;
        }
        return nullptr;
    }

    test::TempDir dir;
    test::FakeHost host;
    // The container takes the fake host, through which the tests read status, log and cancel
    // requests.
    TContainer container {host};
};

TEST_P(DroppedPathsTest, Drop)
{
    const DropCase& c = GetParam();
    if (!c.EmptyCatalogue)
        FillCatalogue();
    container.SetLocked(c.Locked);
    // An empty Target means the top level, passed as nullptr.
    TTreeNode* target = c.Target.empty() ? nullptr : Node(c.Target);
    std::vector<fs::path> paths;
    for (const std::string& path : c.Paths)
        paths.push_back(dir / "src" / path);
    if (c.CancelAfterFirst)
        host.CancelAfterLoops = 1;

    TAddCounters counters;
    EXPECT_EQ(DropPaths(container, target, paths, counters), c.Outcome);

    EXPECT_EQ(host.LastStatus(), c.Status);
    EXPECT_EQ(Catalogue(), c.Catalogue);
    // Only an OpenContainer outcome leaves the first dropped path in FileNameTmp; every other
    // outcome must leave it empty.
    EXPECT_EQ(container.FileNameTmp, c.Outcome == TDropOutcome::OpenContainer ? paths.front() : fs::path());
    // Holds for every Added case, including those that add nothing ("NothingThatExists"), so the
    // container is marked modified before any path is tried.
    EXPECT_EQ(container.Modified(), c.Outcome == TDropOutcome::Added) << "marked before the first path is added";
    EXPECT_EQ(host.Logged("Adding file/s"), c.Outcome == TDropOutcome::Added);
    // Selection is checked only when a case names the node that should end up selected.
    if (!c.Selected.empty()) {
        EXPECT_EQ(container.SelectedItem(), Node(c.Selected));
    }
    if (target && c.Outcome == TDropOutcome::Added) {
        EXPECT_TRUE(target->Expanded) << "the folder opens to show what it took";
    }
}

// First case: "missing" is skipped, so 5 files are counted (a.txt, the 3 in Tree, b.txt) and 5+6+6
// = 17 bytes; the last file added, Box/b.txt, becomes selected. Two containers give 9+9 = 18
// bytes. A file as target is refused with "No files added.", and the lock is checked before a lone
// container is opened.
const DropCase kDropCases[] = {
    {"FilesFolderAndMissingIntoAFolder",
     {"a.txt", "missing", "Tree", "b.txt"},
     "Box/",
     false,
     false,
     false,
     TDropOutcome::Added,
     "5 of 5 files added. Total size: 17Bytes",
     {"Box/", "Box/a.txt", "Box/Tree/", "Box/Tree/Sub/", "Box/Tree/Sub/y.txt", "Box/Tree/x.txt", "Box/Tree/z.txt",
      "Box/b.txt", "note.txt"},
     "Box/b.txt"},
    {"OneFileAtTheTopLevel",
     {"a.txt"},
     "",
     false,
     false,
     false,
     TDropOutcome::Added,
     "1 file added. File size: 5Bytes",
     {"Box/", "note.txt", "a.txt"},
     "a.txt"},
    {"NothingThatExists",
     {"missing", "gone/"},
     "",
     false,
     false,
     false,
     TDropOutcome::Added,
     "No files added.",
     {"Box/", "note.txt"},
     ""},
    {"CancelAfterTheFirstPath",
     {"a.txt", "b.txt", "Tree"},
     "",
     false,
     false,
     true,
     TDropOutcome::Added,
     "Operation cancelled.",
     {"Box/", "note.txt", "a.txt"},
     "a.txt"},
    {"Locked",
     {"a.txt"},
     "Box/",
     false,
     true,
     false,
     TDropOutcome::Refused,
     "Pyxa is locked, cannot continue.",
     {"Box/", "note.txt"},
     ""},
    {"OntoAFile",
     {"a.txt"},
     "note.txt",
     false,
     false,
     false,
     TDropOutcome::Refused,
     "No files added.",
     {"Box/", "note.txt"},
     ""},
    {"OneContainerOnAnEmptyCatalogue", {"one.pyxa"}, "", true, false, false, TDropOutcome::OpenContainer, "", {}, ""},
    {"UpperCaseExtensionOpensToo", {"TWO.PYXA"}, "", true, false, false, TDropOutcome::OpenContainer, "", {}, ""},
    {"ContainerOntoAShownCatalogueIsAdded",
     {"one.pyxa"},
     "",
     false,
     false,
     false,
     TDropOutcome::Added,
     "1 file added. File size: 9Bytes",
     {"Box/", "note.txt", "one.pyxa"},
     "one.pyxa"},
    {"TwoContainersAreAdded",
     {"one.pyxa", "TWO.PYXA"},
     "",
     true,
     false,
     false,
     TDropOutcome::Added,
     "2 of 2 files added. Total size: 18Bytes",
     {"one.pyxa", "TWO.PYXA"},
     "TWO.PYXA"},
    {"MissingContainerOpensNothing",
     {"gone.pyxa"},
     "",
     true,
     false,
     false,
     TDropOutcome::Added,
     "No files added.",
     {},
     ""},
    {"LockedBeforeOpening",
     {"one.pyxa"},
     "",
     true,
     true,
     false,
     TDropOutcome::Refused,
     "Pyxa is locked, cannot continue.",
     {},
     ""},
};

// Each case is named after its Name field, so failures show which drop went wrong.
INSTANTIATE_TEST_SUITE_P(Cases, DroppedPathsTest, ::testing::ValuesIn(kDropCases),
                         [](const auto& testInfo) { return std::string(testInfo.param.Name); });

// The lock is checked before the path is used: "/any" leaves exactly one log entry, a warning with
// no file name that shows the log without a popup, and a leftover FileNameTmp is cleared.
TEST(DroppedPathsLockTest, RefusalIsLoggedAndShowsTheLog)
{
    test::FakeHost host;
    TContainer container {host};
    container.SetLocked(true);
    container.FileNameTmp = "/left/over.pyxa";
    TAddCounters counters;
    DropPaths(container, nullptr, {"/any"}, counters);
    ASSERT_EQ(host.Log.size(), 1U);
    EXPECT_EQ(host.Log[0].Text, "Pyxa is locked, cannot continue.");
    EXPECT_EQ(host.Log[0].FileName, "");
    EXPECT_EQ(host.Log[0].Icon, liWarning);
    EXPECT_TRUE(host.Log[0].ShowLog);
    EXPECT_FALSE(host.Log[0].Popup);
    EXPECT_TRUE(container.FileNameTmp.empty());
}

}  // namespace
}  // namespace pyxa
