/*
 * Tests RemoveRegisteredPaths, which removes whatever is registered when it runs: the folder made
 * by TWorkingFolder::Create and the paths of live TRemoveOnSignal objects.
 */
#include "support/RemoveOnSignal.h"

#include "support/TempDir.h"
#include "support/WorkingFolder.h"

#include <gtest/gtest.h>

namespace pyxa::test {
namespace {

namespace fs = std::filesystem;

TEST(RemoveOnSignalTest, RemovesTheWorkingFolderAndWhatIsRegisteredNowAndNoLinkTarget)
{
    TempDir dir;
    TWorkingFolder folder;
    folder.Create(dir.Path());
    WriteFile(folder.TestFolder() / "copy.dat", "decrypted words");
    WriteFile(dir / "partial", "half a container");
    WriteFile(dir / "finished", "a whole container");
    fs::create_symlink(dir / "finished", dir / "link");
    TRemoveOnSignal partial(dir / "partial");
    TRemoveOnSignal link(dir / "link");
    {
        // Its destructor runs at the end of this block, so finished is no longer registered and
        // must survive.
        TRemoveOnSignal ended(dir / "finished");
    }

    RemoveRegisteredPaths();

    EXPECT_FALSE(fs::exists(folder.Path()));
    EXPECT_FALSE(fs::exists(dir / "partial"));
    // symlink_status looks at the link itself; it must be gone while its target keeps its
    // contents.
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir / "link")));
    EXPECT_EQ(ReadFile(dir / "finished"), "a whole container");
}

TEST(RemoveOnSignalTest, ARemovedWorkingFolderIsNoLongerRegistered)
{
    TempDir dir;
    TWorkingFolder folder;
    folder.Create(dir.Path());
    // Remove unregisters the folder, so a new folder later made at the same path stays untouched.
    folder.Remove();
    // Someone else's folder may have that name now.
    fs::create_directory(folder.Path());

    RemoveRegisteredPaths();

    EXPECT_TRUE(fs::exists(folder.Path()));
}

}  // namespace
}  // namespace pyxa::test
