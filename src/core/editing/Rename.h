#pragma once
// Renaming an item: the rule applied when an in-place edit of a name ends.

#include "model/Container.h"

#include <string>

namespace pyxa {

enum class TRenameResult {
    Unchanged,  // locked, empty after cleaning, or the same text: nothing happens
    Refused,    // a sibling of the same kind has exactly this name; the user was told
    Renamed,
};

// Cleans the typed name and gives it to the node unless a sibling of the same kind carries
// exactly that name; logs "Renamed" and marks the index changed.
TRenameResult RenameItem(TContainer& container, TTreeNode& node, const std::string& typed);

}  // namespace pyxa
