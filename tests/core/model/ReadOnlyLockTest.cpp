/*
 * Checks the read-only lock through a fake host that records status and log text. Toggling the
 * lock marks only the index part as modified and reports the new state. A container saved while
 * locked reads back locked and unmodified, and closing the catalogue clears the lock.
 */
#include "container/OpenContainer.h"
#include "container/SaveContainer.h"
#include "model/ReadOnlyLock.h"
#include "support/FakeHost.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace pyxa {
namespace {

TEST(ReadOnlyLock, TogglingMarksTheIndexAndReports)
{
    test::FakeHost host;
    TContainer container(host);
    ApplyReadOnlyLock(container, true);
    EXPECT_TRUE(container.Locked());
    // The lock lives in the index, so the data part must stay unmodified after either toggle.
    EXPECT_TRUE(container.ModifiedInd);
    EXPECT_FALSE(container.ModifiedDat);
    EXPECT_EQ(host.LastStatus(), "Pyxa file is LOCKED.");
    ApplyReadOnlyLock(container, false);
    EXPECT_FALSE(container.Locked());
    EXPECT_TRUE(container.ModifiedInd) << "toggling twice still leaves a change to save";
    EXPECT_TRUE(host.Logged("Pyxa file is unlocked."));
}

TEST(ReadOnlyLock, SavedLockedOpensLockedAndUnmodified)
{
    test::FakeHost host;
    test::TempDir dir;
    TContainer container(host);
    container.WorkingFolder.Create(dir.Path());
    auto folder = std::make_unique<TItemInfo>();
    folder->Name = "Docs";
    folder->IsFolder = true;
    container.Tree.Add(nullptr, std::move(folder));
    ApplyReadOnlyLock(container, true);
    host.SaveTargets.push_back((dir / "locked.pyxa").string());
    ASSERT_EQ(SaveContainer(container, false), SaveResult::Ok);

    // Reading into the same container takes the lock from the saved file, and the test expects
    // opening it not to count as a change.
    ASSERT_EQ(ReadContainer(container, dir / "locked.pyxa"), OpenResult::Ok);
    EXPECT_TRUE(container.Locked());
    EXPECT_FALSE(container.Modified());
    container.CloseCatalogue(true);
    EXPECT_FALSE(container.Locked());
}

}  // namespace
}  // namespace pyxa
