#pragma once
// Sorting the catalogue: folders before files, each group by name in the host's order.

#include "model/Container.h"
#include "support/Host.h"

namespace pyxa {

// Sorts the children of folder (the top level when null); with subfolders, every level below too.
void SortFolder(TCatalogue& tree, TTreeNode* folder, bool subfolders, THost& host);

// The sort commands: the selected folder, the selected file's folder, or the top level when
// nothing is selected (a selected top-level file sorts nothing). Marks the index changed in every
// case; does nothing while the read-only lock is on (returns false then).
bool SortCommand(TContainer& container, bool subfolders);

}  // namespace pyxa
