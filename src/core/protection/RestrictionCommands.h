#pragma once
// Setting and lifting the access restriction of the selected folder.

#include "model/Container.h"

namespace pyxa {

// Restricts the selected folder with the automatic password, or with one asked for; the folder is
// closed. Returns whether the restriction was set.
bool RestrictFolderCommand(TContainer& container);

// Lifts the restriction of the selected folder once its own password is given (the automatic
// password counts when it equals it); a wrong one is logged and shown and changes nothing. The
// folder is opened. Returns whether the restriction was removed.
bool RemoveRestrictionCommand(TContainer& container);

}  // namespace pyxa
