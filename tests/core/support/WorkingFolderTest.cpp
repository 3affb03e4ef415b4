/*
 * Tests TWorkingFolder and RemoveOrphanedWorkingFolders. TWorkingFolder is a per-process scratch
 * folder created under a parent with owner-only permissions, a lock file and three sub-folders.
 * RemoveOrphanedWorkingFolders deletes such folders once no process holds their lock. The tests
 * check that Create never reuses an entry already standing under its drawn name. They also check
 * that the sweep deletes left-behind folders without following links, spares a live process's
 * folder until that process exits, and leaves alone entries that do not have the exact shape of a
 * working folder. A race test runs sweeps on a second thread against repeated Create calls.
 */
#include "support/FileMode.h"
#include "support/NamedCase.h"
#include "support/TempDir.h"
#include "support/WorkingFolder.h"
#include "support/WorkingFolderSweep.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace pyxa::test {
namespace {

using test::PrintTo;
namespace fs = std::filesystem;

class WorkingFolderTest : public ::testing::Test {
protected:
    TempDir Dir;
    // A 022 umask would leave a folder made with the default mode open to group and others, so the
    // 0700 checked below cannot come from the umask alone.
    TUmask Mask {022};
};

TEST_F(WorkingFolderTest, OnlyTheOwnerCanEnterTheFolderOrItsSubFolders)
{
    TWorkingFolder folder;
    folder.Create(Dir.Path());

    // Path is the drawn Name joined to the parent. The test, shell and drag sub-folders must exist
    // with the same owner-only mode as the folder itself.
    EXPECT_EQ(folder.Path(), Dir / folder.Name());
    for (const fs::path& path : {folder.Path(), folder.TestFolder(), folder.ShellFolder(), folder.DragFolder()})
        EXPECT_EQ(PermissionsOf(path), 0700u) << path;
}

// What may already stand under the name drawn for the folder.
struct TTakenCase {
    const char* Name;
    void (*Make)(const fs::path& taken, const fs::path& elsewhere);
};

// Each maker plants one kind of entry at the drawn name. The link cases point into elsewhere, so
// the test can check that nothing was written through them.
const TTakenCase kTakenCases[] = {
    {"Folder", [](const fs::path& taken, const fs::path&) { fs::create_directory(taken); }},
    {"LinkToAFolder",
     [](const fs::path& taken, const fs::path& elsewhere) { fs::create_directory_symlink(elsewhere, taken); }},
    {"DanglingLink",
     [](const fs::path& taken, const fs::path& elsewhere) { fs::create_symlink(elsewhere / "no", taken); }},
    {"File", [](const fs::path& taken, const fs::path&) { WriteFile(taken, "someone's"); }},
};

class WorkingFolderNameTaken : public WorkingFolderTest, public ::testing::WithParamInterface<TTakenCase> {};

// Under a shared temporary folder anyone may have made that name first, to read along or to
// redirect the scratch files: the folder is always a new one of our own.
TEST_P(WorkingFolderNameTaken, IsNeverUsedAndStaysAsItWas)
{
    TWorkingFolder folder;
    const fs::path taken = Dir / folder.Name();
    const fs::path elsewhere = Dir / "elsewhere";
    fs::create_directory(elsewhere);
    GetParam().Make(taken, elsewhere);
    // symlink_status records a link as a link, not as its target; the same type must still stand
    // there after Create.
    const fs::file_type before = fs::symlink_status(taken).type();

    folder.Create(Dir.Path());

    // Path differs from taken yet still equals Dir / Name(), so Create must have drawn a new name
    // instead of using the taken one.
    EXPECT_NE(folder.Path(), taken);
    EXPECT_EQ(folder.Path(), Dir / folder.Name());
    EXPECT_TRUE(fs::is_directory(fs::symlink_status(folder.TestFolder())));
    EXPECT_EQ(fs::symlink_status(taken).type(), before);
    EXPECT_TRUE(fs::is_empty(elsewhere));
    if (before == fs::file_type::directory) {
        EXPECT_TRUE(fs::is_empty(taken));
    }
}

INSTANTIATE_TEST_SUITE_P(Entries, WorkingFolderNameTaken, ::testing::ValuesIn(kTakenCases),
                         [](const auto& testInfo) { return std::string(testInfo.param.Name); });

// Every entry below the folder, links not followed.
std::vector<std::string> Listing(const fs::path& folder)
{
    std::vector<std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        entries.push_back(fs::relative(entry.path(), folder).string());
    std::sort(entries.begin(), entries.end());
    return entries;
}

// A folder as a process that ended left it: its lock file is there and nobody holds the lock.
void MakeLeftBehind(const fs::path& folder)
{
    // The folder has a lock file that no process has locked, plus a test sub-folder holding a
    // file, so the sweep has to delete non-empty content.
    fs::create_directory(folder);
    WriteFile(folder / kLockFileName, "");
    WriteFile(folder / kTestFolderName / "copy.dat", "plain text");
}

TEST_F(WorkingFolderTest, TheSweepRemovesAFolderLeftBehindWithoutFollowingItsLinks)
{
    // "~ab12" has the shape the sweep accepts; kForeignCases shows that longer, shorter,
    // capitalised or tilde-less names are left alone.
    MakeLeftBehind(Dir / "~ab12");
    WriteFile(Dir / "outside" / "kept.txt", "kept");
    // The shell-folder name is a link to outside and link.dat links to a kept file. Only outside
    // and kept.txt may remain afterwards, which shows the links were removed rather than followed.
    fs::create_directory_symlink(Dir / "outside", Dir / "~ab12" / kShellFolderName);
    fs::create_symlink(Dir / "outside" / "kept.txt", Dir / "~ab12" / "link.dat");

    RemoveOrphanedWorkingFolders(Dir.Path());

    EXPECT_EQ(Listing(Dir.Path()), (std::vector<std::string> {"outside", "outside/kept.txt"}));
}

TEST_F(WorkingFolderTest, TheSweepRemovesTheEmptyFolderOfAProcessEndedBeforeItsLock)
{
    // An empty folder without a lock file is removed, whereas the NoLockFile case below keeps a
    // lockless folder that has content.
    fs::create_directory(Dir / "~ab12");

    RemoveOrphanedWorkingFolders(Dir.Path());

    EXPECT_TRUE(Listing(Dir.Path()).empty());
}

TEST_F(WorkingFolderTest, ASweepRacingAStartNeverTakesTheFolderOfTheStart)
{
    // Sweeps run while folders are made: a folder that was locked must stay whole while held.
    std::atomic<bool> done {false};
    // The sweeper runs as fast as it can until done is set, so it overlaps every stage of each
    // Create below.
    std::thread sweeper([&] {
        while (!done)
            RemoveOrphanedWorkingFolders(Dir.Path());
    });
    int lost = 0;
    // A round counts as lost when Create throws or when the test sub-folder is missing right after
    // Create. Either would mean a concurrent sweep took part of a folder while it was being
    // started.
    for (int round = 0; round < 500; ++round) {
        TWorkingFolder folder;
        try {
            folder.Create(Dir.Path());
        } catch (const fs::filesystem_error&) {
            ++lost;
            continue;
        }
        std::error_code error;
        lost += fs::is_directory(folder.Path() / kTestFolderName, error) ? 0 : 1;
        folder.Remove();
    }
    done = true;
    sweeper.join();
    EXPECT_EQ(lost, 0);
}

TEST_F(WorkingFolderTest, TheSweepKeepsTheFolderOfALiveProcessUntilItEnded)
{
    int ready[2];
    int release[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(release), 0);
    // The child creates a folder and keeps it. The ready pipe tells the parent the folder exists,
    // and the release pipe holds the child until the parent has swept.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(ready[0]);
        ::close(release[1]);
        // Ends without removing its folder, as a killed process would.
        TWorkingFolder folder;
        try {
            // ::_exit skips the folder's destructor, so the folder is left on disk as if the
            // process had been killed.
            folder.Create(Dir.Path());
        } catch (...) {
            ::_exit(1);
        }
        char byte = 0;
        // read blocks until the parent closes release[1] and then returns end of file, so the
        // child's lock is held for the whole first sweep.
        if (::write(ready[1], &byte, 1) != 1 || ::read(release[0], &byte, 1) < 0)
            ::_exit(1);
        ::_exit(0);
    }
    ::close(ready[1]);
    ::close(release[0]);
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ::close(ready[0]);
    const std::vector<std::string> alive = Listing(Dir.Path());
    ASSERT_EQ(alive.size(), 5u) << "the folder, its lock file and its three sub-folders";

    // While the child lives, the sweep must change nothing, not even the lock file.
    RemoveOrphanedWorkingFolders(Dir.Path());
    EXPECT_EQ(Listing(Dir.Path()), alive);

    ::close(release[1]);
    int status = 0;
    // Once the child has exited its lock is free, so the second sweep removes the whole folder and
    // the parent ends up empty.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    RemoveOrphanedWorkingFolders(Dir.Path());
    EXPECT_TRUE(fs::is_empty(Dir.Path()));
}

// Entries the sweep must leave alone.
struct TForeignCase {
    const char* Name;
    void (*Make)(const fs::path& dir);
};

// Each maker plants an entry that looks like a left-behind folder but differs in one respect, and
// the sweep must leave the listing unchanged.
const TForeignCase kForeignCases[] = {
    {"LongerName", [](const fs::path& dir) { MakeLeftBehind(dir / "~ab123"); }},
    {"ShorterName", [](const fs::path& dir) { MakeLeftBehind(dir / "~ab1"); }},
    {"CapitalLetters", [](const fs::path& dir) { MakeLeftBehind(dir / "~AB12"); }},
    {"NoTilde", [](const fs::path& dir) { MakeLeftBehind(dir / "xab12"); }},
    {"NoLockFile",
     [](const fs::path& dir) { WriteFile(dir / "~ab12" / kTestFolderName / "copy.dat", "from another build"); }},
    {"LockFileIsALink",
     [](const fs::path& dir) {
         // The lock file name here is a link to a file outside the folder, which is not accepted
         // as the folder's own lock file.
         WriteFile(dir / "~ab12" / "data.dat", "x");
         WriteFile(dir / "lock", "");
         fs::create_symlink(dir / "lock", dir / "~ab12" / kLockFileName);
     }},
    {"LockFileIsAFolder",
     [](const fs::path& dir) { fs::create_directories(dir / "~ab12" / kLockFileName / "inside"); }},
    {"LinkToAFolderLeftBehind",
     [](const fs::path& dir) {
         // The real folder "left" has an unheld lock but not the right name. The matching name
         // reaches it only through a link, which must not make it sweepable.
         MakeLeftBehind(dir / "left");
         fs::create_directory_symlink(dir / "left", dir / "~ab12");
     }},
    {"FileOfThatName", [](const fs::path& dir) { WriteFile(dir / "~ab12", ""); }},
};

class WorkingFolderSweepKeeps : public WorkingFolderTest, public ::testing::WithParamInterface<TForeignCase> {};

TEST_P(WorkingFolderSweepKeeps, WhatIsNoWorkingFolderLeftBehind)
{
    GetParam().Make(Dir.Path());
    const std::vector<std::string> before = Listing(Dir.Path());

    RemoveOrphanedWorkingFolders(Dir.Path());

    EXPECT_EQ(Listing(Dir.Path()), before);
}

INSTANTIATE_TEST_SUITE_P(Entries, WorkingFolderSweepKeeps, ::testing::ValuesIn(kForeignCases),
                         [](const auto& testInfo) { return std::string(testInfo.param.Name); });

}  // namespace
}  // namespace pyxa::test
