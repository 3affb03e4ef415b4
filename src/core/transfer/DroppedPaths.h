#pragma once
// Files and folders dropped onto the catalogue from a file manager: added below the folder under
// the mouse, or, for one container file dropped on an empty catalogue, opened instead.

#include "transfer/AddItems.h"

#include <filesystem>
#include <vector>

namespace pyxa {

enum class TDropOutcome {
    Refused,        // locked, or dropped onto a file; the status text says so
    Added,          // the paths were added and the totals reported
    OpenContainer,  // FileNameTmp names the container to open in place of the catalogue
};

// An existing file whose extension is ".pyxa" in any letter case.
bool IsContainerFile(const std::filesystem::path& path);

// The drop of paths onto target (null: the top level). The node added last becomes the selected
// one and an open target folder shows it.
TDropOutcome DropPaths(TContainer& container, TTreeNode* target, const std::vector<std::filesystem::path>& paths,
                       TAddCounters& counters);

// Adds each path that is a file or a folder below target, in order, skipping the others and
// stopping at a cancel. Returns the node added last (null when none).
TTreeNode* AddDroppedPaths(TContainer& container, TTreeNode* target, const std::vector<std::filesystem::path>& paths,
                           TAddCounters& counters);

}  // namespace pyxa
