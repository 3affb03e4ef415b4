/*
 * Tests TDragFolders and TDragOffer, which serve dragging items out of the catalogue. Each drag
 * gets its own folder under the working folder's drag folder, and the item is extracted there only
 * when a target asks. The fixture joins a test catalogue to a TDragFolders whose clock reads the
 * Now field, so the tests move time by assigning Now. Start makes an offer naming the path a
 * target will receive, Extract writes the item at most once, and Ended records whether the drag
 * was dropped. A drag's folder is removed once no target can still read it, and the tests check
 * this at the next Start.
 */
#include "transfer/DragOut.h"

#include "items/ItemPipeline.h"
#include "support/FakeHost.h"
#include "support/NamedCase.h"
#include "support/PendingItems.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <set>
#include <string>

namespace pyxa {
namespace {

namespace fs = std::filesystem;
using test::FakeHost;
using test::PrintTo;
using namespace std::chrono_literals;

class DragOutTest : public ::testing::Test, protected test::TPendingCatalogue {
protected:
    // Every entry below a folder as a relative path; folders end with "/".
    static std::set<std::string> Entries(const fs::path& folder)
    {
        std::set<std::string> entries;
        for (const auto& entry : fs::recursive_directory_iterator(folder)) {
            // lexically_relative and generic_string give '/'-separated names that compare the same
            // on any platform.
            const std::string name = entry.path().lexically_relative(folder).generic_string();
            entries.insert(entry.is_directory() ? name + "/" : name);
        }
        return entries;
    }

    int Extractions() const
    {
        // Each extraction run logs "Extracting" once, so the count is the number of runs.
        return static_cast<int>(std::count_if(Host.Log.begin(), Host.Log.end(),
                                              [](const test::LoggedEntry& e) { return e.Text == "Extracting"; }));
    }

    TDragClock::time_point Now {};
    // Now is declared before Folders and so is initialised first. The clock lambda reads Now
    // through this, so later assignments move the drag clock.
    TDragFolders Folders {Container.WorkingFolder, [this] { return Now; }};
};

TEST_F(DragOutTest, EachDragOffersItsItemInAFreshFolderAndExtractsNothingYet)
{
    TTreeNode* docs = AddFolder(nullptr, "Docs");
    AddFile(docs, "a.txt", "alpha");

    const std::shared_ptr<TDragOffer> first = Folders.Start("Docs");
    const std::shared_ptr<TDragOffer> second = Folders.Start("Docs");

    ASSERT_TRUE(first && second);
    EXPECT_NE(first->Folder(), second->Folder());
    for (const auto& offer : {first, second}) {
        // The offer folder is a canonical path directly inside the drag folder, and the two drags
        // get different folders.
        EXPECT_EQ(offer->Folder().parent_path(), fs::canonical(Container.WorkingFolder.DragFolder()));
        EXPECT_EQ(offer->Files(), std::vector<fs::path> {offer->Folder() / "Docs"});
        EXPECT_TRUE(Entries(offer->Folder()).empty());
        EXPECT_FALSE(offer->DragExtracted());
        // Nothing exists yet, so a target is given nothing before the extraction.
        EXPECT_TRUE(offer->Delivered().empty());
    }
    EXPECT_EQ(Extractions(), 0);
}

TEST_F(DragOutTest, TheFirstExtractionDeliversTheWholeTreeAndLaterOnesDoNothing)
{
    TTreeNode* docs = AddFolder(nullptr, "Docs");
    AddFile(docs, "a.txt", "alpha");
    AddFile(AddFolder(docs, "Sub"), "b.txt", "beta");
    AddFolder(docs, "Empty");
    const std::shared_ptr<TDragOffer> offer = Folders.Start("Docs");

    offer->Extract(Container, docs);
    test::WriteFile(offer->Folder() / "Docs" / "a.txt", "moved and replaced");
    // The second Extract must neither extract again nor overwrite what a target put in place
    // meanwhile.
    offer->Extract(Container, docs);

    EXPECT_EQ(Extractions(), 1);
    EXPECT_TRUE(offer->DragExtracted());
    EXPECT_EQ(offer->Delivered(), std::vector<fs::path> {offer->Folder() / "Docs"});
    EXPECT_EQ(Entries(offer->Folder()),
              (std::set<std::string> {"Docs/", "Docs/a.txt", "Docs/Sub/", "Docs/Sub/b.txt", "Docs/Empty/"}));
    EXPECT_EQ(test::ReadFile(offer->Folder() / "Docs" / "a.txt"), "moved and replaced");
    // Only a.txt and b.txt count as files; the empty folder adds nothing to the total.
    EXPECT_EQ(Host.LastStatus(), "2 of 2 files successfully extracted.");
}

// What can keep a drag's item from being delivered.
enum class TDragged { Secret, Docs, Gone };

struct UndeliveredCase {
    const char* Name;
    TDragged Dragged;
    std::optional<std::string> Password;  // the answer to the prompt; empty: cancelled; none: not asked
    bool DragFolderEmptied;               // the catalogue was closed and another opened meanwhile
    const char* LastStatus;
};

class DragOutUndelivered : public DragOutTest, public ::testing::WithParamInterface<UndeliveredCase> {};

// Docs holds plain.txt and the encrypted secret.txt; no automatic password is set.
TEST_P(DragOutUndelivered, LeavesTheTargetEmpty)
{
    const UndeliveredCase& c = GetParam();
    TTreeNode* docs = AddFolder(nullptr, "Docs");
    AddFile(docs, "plain.txt", "plain");
    TTreeNode* secret = AddFile(docs, "secret.txt", "hidden", "pw");
    // An empty answer is queued as the fake host's cancelled prompt.
    if (c.Password)
        Host.PasswordAnswers.push_back(c.Password->empty() ? FakeHost::kCancelledPassword
                                                           : TPasswordAnswer {true, *c.Password, false});
    // Gone passes nullptr, as if the item had been deleted before the drop.
    TTreeNode* dragged = c.Dragged == TDragged::Secret ? secret : c.Dragged == TDragged::Docs ? docs : nullptr;
    const std::shared_ptr<TDragOffer> offer = Folders.Start(dragged ? dragged->Text() : "gone.txt");
    if (c.DragFolderEmptied)
        RemoveFolderContents(Container.WorkingFolder.DragFolder(), true);

    offer->Extract(Container, dragged);

    // Every case marks the offer as extracted, so no retry follows, and empties Files and
    // Delivered so the target receives nothing.
    EXPECT_TRUE(offer->DragExtracted());
    EXPECT_TRUE(offer->Files().empty());
    EXPECT_TRUE(offer->Delivered().empty());
    EXPECT_EQ(Host.LastStatus(), c.LastStatus);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DragOutUndelivered,
    ::testing::Values(UndeliveredCase {"PasswordPromptCancelled", TDragged::Secret, "", false, "Operation cancelled."},
                      UndeliveredCase {"WrongPassword", TDragged::Secret, "wrong", false, ""},
                      // What the folder got before the cancel is not handed over half done.
                      UndeliveredCase {"FolderRunCancelledAtItsPassword", TDragged::Docs, "", false,
                                       "Operation cancelled."},
                      UndeliveredCase {"ItemGoneBeforeTheDrop", TDragged::Gone, std::nullopt, false, ""},
                      UndeliveredCase {"DragFolderEmptiedBeforeTheDrop", TDragged::Docs, std::nullopt, true, ""}),
    [](const auto& testInfo) { return testInfo.param.Name; });

// When a drag's folder goes. Times are minutes after the drag began.
struct SweepCase {
    const char* Name;
    bool Extracted;
    bool Dropped;
    bool StillHeld;  // the drag may still be asked for its data
    bool FilesLeft;  // the target took the files away, or left some
    int EndedAt;
    int ExtractedAt;  // when Extracted
    int NextDragAt;
    bool Removed;
};

class DragOutSweep : public DragOutTest, public ::testing::WithParamInterface<SweepCase> {};

TEST_P(DragOutSweep, AFolderGoesOnlyWhenNoTargetCanStillBeReadingIt)
{
    const SweepCase& c = GetParam();
    TTreeNode* file = AddFile(nullptr, "a.txt", "alpha");
    const TDragClock::time_point began = Now;
    std::shared_ptr<TDragOffer> offer = Folders.Start("a.txt");
    const fs::path folder = offer->Folder();
    // Extracting moves the clock to ExtractedAt. When FilesLeft is false, removing a.txt stands in
    // for a target that moved the file away.
    const auto extract = [&] {
        Now = began + std::chrono::minutes(c.ExtractedAt);
        offer->Extract(Container, file);
        if (!c.FilesLeft)
            fs::remove(folder / "a.txt");
    };
    // On X11 a target asks for the data only once the drag is over.
    if (c.Extracted && c.ExtractedAt < c.EndedAt)
        extract();
    Now = began + std::chrono::minutes(c.EndedAt);
    Folders.Ended(offer, c.Dropped);
    if (c.Extracted && c.ExtractedAt >= c.EndedAt)
        extract();
    // Dropping the test's pointer leaves the offer held only by whatever TDragFolders keeps, so
    // the drag can no longer be asked for its data.
    if (!c.StillHeld)
        offer.reset();

    Now = began + std::chrono::minutes(c.NextDragAt);
    // The next Start is where the earlier folder is checked for removal.
    const std::shared_ptr<TDragOffer> next = Folders.Start("a.txt");

    EXPECT_EQ(!fs::exists(folder), c.Removed);
    ASSERT_TRUE(next);
    EXPECT_TRUE(fs::is_directory(next->Folder()));
}

// Worked times: with files left and extraction at minute 1, the folder is kept at minute 10 but
// gone at minute 11. When extraction comes at minute 9, the folder is still kept at minute 18, so
// the wait counts from the extraction, not from the drag's end. A held, unextracted drop is kept
// even at minute 60.
INSTANTIATE_TEST_SUITE_P(Cases, DragOutSweep,
                         ::testing::Values(
                             // Nothing was dropped, so nothing reads the folder, even when a target looked at the data.
                             SweepCase {"CancelledUnextracted", false, false, true, false, 0, 0, 0, true},
                             SweepCase {"CancelledAfterATargetLookedAtTheData", true, false, true, true, 1, 0, 1, true},
                             SweepCase {"DroppedAndStillHeld", false, true, true, false, 1, 0, 60, false},
                             SweepCase {"DroppedAndMovedAway", true, true, false, false, 1, 1, 2, true},
                             SweepCase {"DroppedWithFilesLeft", true, true, false, true, 1, 1, 10, false},
                             SweepCase {"DroppedWithFilesLeftLongAgo", true, true, false, true, 1, 1, 11, true},
                             SweepCase {"ExtractedLongAfterTheDragEnded", true, true, false, true, 1, 9, 18, false}),
                         [](const auto& testInfo) { return testInfo.param.Name; });

TEST_F(DragOutTest, ACancelledDragOffersNothingAfterwards)
{
    TTreeNode* file = AddFile(nullptr, "a.txt", "alpha");
    const std::shared_ptr<TDragOffer> offer = Folders.Start("a.txt");

    // A cancelled drag removes its folder at once, and a later Extract does nothing.
    Folders.Ended(offer, false);
    offer->Extract(Container, file);

    EXPECT_EQ(Extractions(), 0);
    EXPECT_TRUE(offer->Delivered().empty());
    EXPECT_FALSE(fs::exists(offer->Folder()));
}

TEST_F(DragOutTest, WithoutAWorkingFolderNothingIsOffered)
{
    FakeHost host;
    TContainer container(host);
    // This container's working folder was never created, so Start has nowhere to make a drag
    // folder and returns nullptr.
    TDragFolders folders(container.WorkingFolder);

    EXPECT_EQ(folders.Start("a.txt"), nullptr);
}

}  // namespace
}  // namespace pyxa
