#pragma once
// Deleting a branch of the catalogue, or all of it.

#include "model/Container.h"

#include <string>

namespace pyxa {

struct TDeleteCounts {
    int Files = 0;
    int Folders = 0;  // a folder counts itself and every folder below it
    int Total() const { return Files + Folders; }
};

// Removes node with its branch (every node when null) without asking, with the pending temporary
// files of its items; afterwards the next sibling, else the previous one, else the parent is
// selected (nothing when there is none).
TDeleteCounts DeleteBranch(TContainer& container, TTreeNode* node);

// "No items deleted.", "3 files deleted.", "1 file deleted.", "2 folders deleted." or "1 folder
// deleted.": files are counted before folders.
std::string DeletedText(const TDeleteCounts& counts);

// The log comment of a deletion: "File deleted" for a file, "Folder deleted" for a folder or
// the whole catalogue (null).
std::string DeletionComment(const TTreeNode* node);

// Shows the counts, logs comment with the item's name and marks what changed: the index when
// anything went, the data too when files went.
void RecordDeletion(TContainer& container, const TDeleteCounts& counts, const std::string& comment,
                    const std::string& name);

// The delete command on the selected item, or on the whole catalogue when nothing is selected:
// asks first, and does nothing while the read-only lock is on.
TDeleteCounts DeleteCommand(TContainer& container);

}  // namespace pyxa
