#pragma once
// The new-folder command.

#include "model/Container.h"

namespace pyxa {

// Adds a folder named "New Folder" (made unique among its siblings) to the selected folder, or to
// the top level when nothing is selected, and selects it. A closed restricted folder is asked to
// open first; the folder is created whatever the answer. Returns the new node, or null when the
// read-only lock is on or a file is selected.
TTreeNode* CreateFolderCommand(TContainer& container);

}  // namespace pyxa
