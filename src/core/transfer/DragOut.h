#pragma once
// Dragging items out of the catalogue into other programs. A drag offers the path its item will
// have in a fresh folder of its own below the drag folder, and the item is extracted there only
// when a drop target first asks for the data: a drag that is cancelled or refused extracts nothing.
//
// A target may read the files long after the drag has ended: on X11 it asks for the data only
// once the drag is over, and a move to another file system copies everything before it deletes
// the originals. So a drag's folder is never removed while the drag may still be asked for its
// data, nor while files remain in it that a target may be copying; leftovers go once they have
// been left alone for kDragLeftoverAge, and all of them with the catalogue or the working folder.

#include "model/Container.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace pyxa {

using TDragClock = std::chrono::steady_clock;
// Longer than a file manager takes to copy what one drag offers, and than X11 keeps a drop open.
inline constexpr std::chrono::minutes kDragLeftoverAge {10};

// One drag: the path offered for its item and the extraction behind it.
class TDragOffer {
public:
    TDragOffer(std::filesystem::path folder, const std::string& name, std::function<TDragClock::time_point()> clock);

    // The drag's own folder.
    const std::filesystem::path& Folder() const { return FFolder; }
    // The drop source file list: the path offered for the item, less what could not be delivered.
    const std::vector<std::filesystem::path>& Files() const { return FFiles; }
    // Set once the extraction has begun: a drag extracts only once.
    bool DragExtracted() const { return FDragExtracted; }
    // What a drop target gets: nothing until the extraction has ended, then the files it left.
    std::vector<std::filesystem::path> Delivered() const;
    // The first call extracts node (null: the item is gone) into the folder with the progress,
    // questions and report of an extraction, and withdraws every path that was not delivered whole.
    // Later calls, nested ones included, do nothing.
    void Extract(TContainer& container, TTreeNode* node);
    // Nothing is offered any more and nothing will be extracted.
    void Withdraw();
    // When the folder was made, its extraction ended or its drag ended, whichever came last.
    TDragClock::time_point LastUse() const { return FLastUse; }
    void Touch() { FLastUse = FClock(); }

private:
    std::filesystem::path FFolder;
    std::vector<std::filesystem::path> FFiles;
    std::function<TDragClock::time_point()> FClock;
    TDragClock::time_point FLastUse;
    bool FDragExtracted = false;
    bool FDone = false;
};

// The folders of the drags of one window, below the working folder's drag folder.
class TDragFolders {
public:
    explicit TDragFolders(
        const TWorkingFolder& working,
        std::function<TDragClock::time_point()> clock = [] { return TDragClock::now(); });

    // A drag of an item called name begins: the folders no target can still be reading go, then a
    // fresh folder is made for this drag. Null when there is no drag folder or none can be made.
    std::shared_ptr<TDragOffer> Start(const std::string& name);
    // The drag loop ended. Without a drop nothing will read the drag's folder: it goes at once.
    void Ended(const std::shared_ptr<TDragOffer>& offer, bool dropped);
    // Removes the folders of drags that nobody holds any more and that hold no files, or whose
    // files have been left alone for kDragLeftoverAge.
    void Sweep();

private:
    bool Removable(const TDragOffer& offer, long holders) const;
    void Remove(const TDragOffer& offer);

    const TWorkingFolder& FWorking;
    std::function<TDragClock::time_point()> FClock;
    std::vector<std::shared_ptr<TDragOffer>> FOffers;
};

}  // namespace pyxa
