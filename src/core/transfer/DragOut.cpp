#include "transfer/DragOut.h"

#include "transfer/Extraction.h"
#include "transfer/ExtractionPath.h"

#include <algorithm>

namespace pyxa {

namespace fs = std::filesystem;

namespace {

// A new folder of our own below parent; empty when none could be made.
fs::path MakeFreshFolder(const fs::path& parent)
{
    const fs::path folder = NewPrivateFolder(parent);
    if (folder.empty())
        return {};
    // Extraction reports the paths it failed on below the canonical destination.
    std::error_code error;
    fs::path canonical = fs::canonical(folder, error);
    return error ? folder : canonical;
}

bool Exists(const fs::path& path)
{
    std::error_code error;
    return fs::exists(fs::symlink_status(path, error));
}

// Whether a file of any kind other than a folder is left anywhere below folder.
bool HoldsFiles(const fs::path& folder)
{
    std::error_code error;
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (!it->is_directory(error) || it->is_symlink(error))
            return true;
    }
    return false;
}

}  // namespace

TDragOffer::TDragOffer(fs::path folder, const std::string& name, std::function<TDragClock::time_point()> clock)
    : FFolder(std::move(folder)), FFiles {FFolder / SafeItemName(name)}, FClock(std::move(clock)), FLastUse(FClock())
{
}

std::vector<fs::path> TDragOffer::Delivered() const
{
    return FDone ? FFiles : std::vector<fs::path> {};
}

void TDragOffer::Extract(TContainer& container, TTreeNode* node)
{
    if (FDragExtracted)
        return;
    FDragExtracted = true;
    if (!node) {
        Withdraw();
        return;
    }
    const TExtractionResult result = ExtractItems(container, node, FFolder);
    // A cancelled run leaves a folder half filled: the user wanted none of it.
    if (result.Cancelled || !result.Error.empty())
        FFiles.clear();
    std::erase_if(FFiles, [&](const fs::path& path) {
        return std::find(result.Failed.begin(), result.Failed.end(), path) != result.Failed.end() || !Exists(path);
    });
    FDone = true;
    Touch();
}

void TDragOffer::Withdraw()
{
    FFiles.clear();
    FDragExtracted = true;
    FDone = true;
}

TDragFolders::TDragFolders(const TWorkingFolder& working, std::function<TDragClock::time_point()> clock)
    : FWorking(working), FClock(std::move(clock))
{
}

std::shared_ptr<TDragOffer> TDragFolders::Start(const std::string& name)
{
    Sweep();
    if (FWorking.Path().empty())
        return nullptr;
    fs::path folder = MakeFreshFolder(FWorking.DragFolder());
    if (folder.empty())
        return nullptr;
    FOffers.push_back(std::make_shared<TDragOffer>(std::move(folder), name, FClock));
    return FOffers.back();
}

void TDragFolders::Ended(const std::shared_ptr<TDragOffer>& offer, bool dropped)
{
    if (dropped) {
        offer->Touch();
        return;
    }
    offer->Withdraw();
    Remove(*offer);
    std::erase(FOffers, offer);
}

void TDragFolders::Sweep()
{
    std::erase_if(FOffers, [this](const std::shared_ptr<TDragOffer>& offer) {
        if (!Removable(*offer, offer.use_count()))
            return false;
        Remove(*offer);
        return true;
    });
}

// holders counts the list's own reference: more means the drag may still be asked for its data.
bool TDragFolders::Removable(const TDragOffer& offer, long holders) const
{
    if (holders > 1)
        return false;
    return !HoldsFiles(offer.Folder()) || FClock() - offer.LastUse() >= kDragLeftoverAge;
}

void TDragFolders::Remove(const TDragOffer& offer)
{
    RemoveFolderContents(offer.Folder(), false);
}

}  // namespace pyxa
