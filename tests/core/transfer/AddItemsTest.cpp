/*
 * Tests AddFiles, AddFolder and AddFileItem, which pack files from disk into a TContainer's item
 * tree and report progress and totals through the host. The fixture creates the container's
 * working folder in SetUp, flattens the tree into '/'-separated paths with Paths, and reads an
 * item back to a file with Unpacked. The tests cover naming clashes, the pending state of new
 * items, status texts, cancellation, automatic encryption, the order of folder contents, names
 * that differ only in case, links and special files, and refusal when the container is locked or
 * the target is a file.
 */
#include "editing/NameRules.h"
#include "items/ItemPipeline.h"
#include "support/FakeHost.h"
#include "support/TempDir.h"
#include "transfer/AddItems.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace pyxa {
namespace {

namespace fs = std::filesystem;

class AddItemsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each test starts with the container's working folder created under dir/work.
        fs::create_directories(dir / "work");
        container.WorkingFolder.Create(dir / "work");
    }

    std::vector<std::string> Paths()
    {
        std::vector<std::string> paths;
        for (TTreeNode* node : container.Tree.Nodes())
            paths.push_back(ItemPath(nullptr, node, false, '/'));
        return paths;
    }

    std::string Unpacked(TTreeNode* node)
    {
        const fs::path out = dir / "out.bin";
        // The output is removed first so a failed unpack cannot hand back the content left by an
        // earlier call.
        fs::remove(out);
        EXPECT_EQ(UnpackItem(container, node->Item(), out, false), UnpackResult::Ok);
        return test::ReadFile(out);
    }

    test::TempDir dir;
    test::FakeHost host;
    TContainer container {host};
};

TEST_F(AddItemsTest, FilesArePackedPendingAndNamedUniquely)
{
    test::WriteFile(dir / "src/a.txt", "alpha");
    test::WriteFile(dir / "src/other/A.TXT", "second alpha");
    test::WriteFile(dir / "src/other/a.txt", "third");
    TAddCounters counters;
    AddFiles(container, nullptr,
             {dir / "src/a.txt", dir / "src/other/A.TXT", dir / "src/missing", dir / "src/other/a.txt"}, counters);

    // A.TXT keeps its name because it differs in case. The second a.txt clashes exactly and
    // becomes "Copy (1) of a.txt".
    EXPECT_EQ(Paths(), (std::vector<std::string> {"a.txt", "A.TXT", "Copy (1) of a.txt"}))
        << "the disk tells names apart by case, so only the same name counts up";
    const TItemInfo& item = container.Tree.TopLevel(0)->Item();
    // Index -1, packed bytes held in TmpCmpData and no TmpCmpFile mark a freshly added item that
    // is still pending.
    EXPECT_EQ(item.Index, -1);
    EXPECT_TRUE(item.TmpCmpData) << "small packed data waits in memory";
    EXPECT_TRUE(item.TmpCmpFile.empty());
    EXPECT_EQ(item.Size, 5);
    EXPECT_TRUE(item.Added.Exists);
    EXPECT_TRUE(item.Original.Exists);
    EXPECT_FALSE(item.Encrypted);
    EXPECT_EQ(Unpacked(container.Tree.TopLevel(1)), "second alpha");
    EXPECT_EQ(Unpacked(container.Tree.TopLevel(2)), "third");
    EXPECT_EQ(counters.FilesAdded, 3);
    // The 22 bytes are 5 + 12 + 5, from "alpha", "second alpha" and "third".
    EXPECT_EQ(host.LastStatus(), "3 of 4 files successfully added. Total size: 22Bytes");
    EXPECT_TRUE(host.Logged("Adding files"));
    EXPECT_TRUE(host.Logged("Operation completed"));
    EXPECT_TRUE(container.ModifiedInd && container.ModifiedDat);
}

TEST_F(AddItemsTest, TotalsTextsForOneNoneAndCancel)
{
    test::WriteFile(dir / "one.txt", "12345");
    TAddCounters counters;
    AddFiles(container, nullptr, {dir / "missing1", dir / "one.txt"}, counters);
    // With exactly one file the singular wording is used, with "File size" in place of "Total
    // size".
    EXPECT_EQ(host.LastStatus(), "1 file added. File size: 5Bytes");

    AddFiles(container, nullptr, {dir / "missing"}, counters);
    EXPECT_EQ(host.LastStatus(), "No files added.");
    EXPECT_TRUE(container.Modified()) << "marked before the first file is packed";

    // The fake host reports a cancel one message loop after this point, so the cancel lands
    // partway through the call below.
    host.CancelAfterLoops = host.MessageLoops + 1;
    AddFiles(container, nullptr, {dir / "one.txt", dir / "one.txt"}, counters);
    EXPECT_EQ(host.LastStatus(), "Operation cancelled.");
    EXPECT_EQ(counters.FilesAdded, 1) << "the file added before the cancel stays";
}

TEST_F(AddItemsTest, AutomaticPasswordEncryptsEveryAddedFile)
{
    test::WriteFile(dir / "secret.txt", "classified");
    container.SetGlobalPassword("pw");
    TAddCounters counters;
    TTreeNode* node = AddFiles(container, nullptr, {dir / "secret.txt"}, counters);
    ASSERT_NE(node, nullptr);
    EXPECT_TRUE(node->Item().Encrypted);
    // Clearing TmpPass and the global password forces Unpacked through a password prompt. The
    // queued answer "pw" can only succeed if the file was encrypted with the automatic password.
    node->Item().TmpPass.clear();
    container.SetGlobalPassword({});
    host.PasswordAnswers.push_back({true, "pw", false});
    EXPECT_EQ(Unpacked(node), "classified");
}

TEST_F(AddItemsTest, FolderTreeComesInWithFilesBeforeSubfoldersAndSorted)
{
    test::WriteFile(dir / "Photos/b.jpg", "b");
    test::WriteFile(dir / "Photos/A.jpg", "a");
    test::WriteFile(dir / "Photos/Trips/2020/x.jpg", "x");
    test::WriteFile(dir / "Photos/.hidden", "h");
    fs::create_directories(dir / "Photos/Empty");
    // An existing top-level item named "Photos" forces the added folder to "Photos (1)". Folders
    // get a numbered suffix, while files get a "Copy (1) of" prefix.
    auto clash = std::make_unique<TItemInfo>();
    clash->Name = "Photos";
    container.Tree.Add(nullptr, std::move(clash));

    TAddCounters counters;
    // The trailing slash on the path does not change the folder's name.
    TTreeNode* top = AddFolder(container, nullptr, dir / "Photos/", counters);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->Text(), "Photos (1)");
    // In each folder, sub-folders come before files and each group is sorted. The hidden file and
    // the empty folder are included.
    EXPECT_EQ(Paths(), (std::vector<std::string> {"Photos", "Photos (1)/", "Photos (1)/Empty/", "Photos (1)/Trips/",
                                                  "Photos (1)/Trips/2020/", "Photos (1)/Trips/2020/x.jpg",
                                                  "Photos (1)/.hidden", "Photos (1)/A.jpg", "Photos (1)/b.jpg"}));
    // The four files are one byte each, hence a total size of 4 bytes.
    EXPECT_EQ(counters.FilesFound, 4);
    EXPECT_EQ(counters.FilesAdded, 4);
    EXPECT_EQ(host.LastStatus(), "4 of 4 files added. Total size: 4Bytes");
}

struct CaseTwinCase {
    const char* Name;
    std::vector<std::string> DiskFiles;  // below dir, under the folder "Tree"
    std::vector<std::string> Existing;   // top-level folders already in the catalogue
    std::vector<std::string> Paths;      // the catalogue after adding "Tree"
};

TEST_F(AddItemsTest, NamesThatDifferOnlyInCaseKeepTheirDiskNames)
{
    // Disk names differing only in case are both kept, at every level. A top folder clashes only
    // with an existing name of identical case, and then gets " (1)".
    const CaseTwinCase cases[] = {
        {"files in one folder",
         {"xt_CONNMARK.h", "xt_connmark.h"},
         {},
         {"Tree/", "Tree/xt_CONNMARK.h", "Tree/xt_connmark.h"}},
        {"folders in one folder",
         {"Inc/a.h", "inc/a.h"},
         {},
         {"Tree/", "Tree/Inc/", "Tree/Inc/a.h", "Tree/inc/", "Tree/inc/a.h"}},
        {"top folder beside its case twin", {"x"}, {"tree"}, {"tree/", "Tree/", "Tree/x"}},
        {"top folder beside the same name", {"x"}, {"Tree"}, {"Tree/", "Tree (1)/", "Tree (1)/x"}},
    };
    for (const CaseTwinCase& c : cases) {
        const test::TempDir disk;
        for (const std::string& file : c.DiskFiles)
            test::WriteFile(disk / "Tree" / file, file);
        // The container is shared by every case in the loop, so its tree is cleared before each
        // one.
        container.Tree.Clear();
        for (const std::string& name : c.Existing)
            AddFolderNode(container.Tree, nullptr, name);

        TAddCounters counters;
        AddFolder(container, nullptr, disk / "Tree", counters);
        EXPECT_EQ(Paths(), c.Paths) << c.Name;
        EXPECT_EQ(counters.FilesAdded, static_cast<int>(c.DiskFiles.size())) << c.Name;
    }
}

TEST_F(AddItemsTest, OnlyEmptyFoldersAddNoFiles)
{
    fs::create_directories(dir / "Tree/a/b");
    TAddCounters counters;
    AddFolder(container, nullptr, dir / "Tree", counters);
    // Folders are added, yet with no files the status reads "No files added." and no completion is
    // logged.
    EXPECT_EQ(Paths(), (std::vector<std::string> {"Tree/", "Tree/a/", "Tree/a/b/"}));
    EXPECT_EQ(host.LastStatus(), "No files added.");
    EXPECT_FALSE(host.Logged("Operation completed"));
}

TEST_F(AddItemsTest, LinksToFilesAreStoredLinksToFoldersAreNotFollowed)
{
    test::WriteFile(dir / "Outside/secret.txt", "outside");
    test::WriteFile(dir / "Tree/real.txt", "real");
    fs::create_symlink(dir / "Tree/real.txt", dir / "Tree/link.txt");
    fs::create_directory_symlink(dir / "Tree", dir / "Tree/loop");
    fs::create_directory_symlink(dir / "Outside", dir / "Tree/out");
    fs::create_symlink(dir / "nowhere", dir / "Tree/dangling");
    // The FIFO checks that special files are skipped rather than read, since a read would block.
    ASSERT_EQ(mkfifo((dir / "Tree/pipe").c_str(), 0600), 0);

    TAddCounters counters;
    AddFolder(container, nullptr, dir / "Tree", counters);
    // The file link is stored and unpacks to its target's content. The loop link, the link out of
    // the tree, the dangling link and the pipe are all dropped.
    EXPECT_EQ(Paths(), (std::vector<std::string> {"Tree/", "Tree/link.txt", "Tree/real.txt"}));
    EXPECT_EQ(Unpacked(container.Tree.TopLevel(0)->Child(0)), "real");
}

TEST_F(AddItemsTest, MissingFolderAddsNothing)
{
    TAddCounters counters;
    EXPECT_EQ(AddFolder(container, nullptr, dir / "nope", counters), nullptr);
    EXPECT_EQ(host.LastStatus(), "No files added.");
    EXPECT_TRUE(container.Tree.Empty());
}

TEST_F(AddItemsTest, RefusedUnderTheLockAndBelowAFile)
{
    test::WriteFile(dir / "src/a.txt", "alpha");
    AddFileItem(container, nullptr, dir / "src/a.txt");
    TTreeNode* file = container.Tree.TopLevel(0);
    struct Case {
        const char* Name;
        bool Locked;
        TTreeNode* Target;
    };
    // Both cases must leave everything untouched: no new node, no modified flag and no log entry.
    // SetModified(false, false) resets the flag first so that check means something.
    for (const Case& c : {Case {"locked", true, nullptr}, Case {"below a file", false, file}}) {
        container.SetLocked(c.Locked);
        container.SetModified(false, false);
        host.Log.clear();
        TAddCounters counters;
        EXPECT_EQ(AddFiles(container, c.Target, {dir / "src/a.txt"}, counters), nullptr) << c.Name;
        EXPECT_EQ(AddFolder(container, c.Target, dir / "src", counters), nullptr) << c.Name;
        EXPECT_EQ(container.Tree.Count(), 1) << c.Name;
        EXPECT_FALSE(container.Modified()) << c.Name;
        EXPECT_TRUE(host.Log.empty()) << c.Name;
    }
}

}  // namespace
}  // namespace pyxa
