#pragma once
// Making the folders of a path.

#include "support/FolderHandle.h"

#include <string>
#include <system_error>

namespace pyxa {

// Makes the folder name in parent; a folder that exists is kept. An existing entry must be a real
// folder: a symbolic link is refused, not followed, so that a link planted in a tree being filled
// cannot lead the folders made below it elsewhere. Making a tree one folder at a time, each in
// its parent held open, costs one step per folder, whatever the depth. Returns the error; empty
// on success.
std::error_code MakeFolder(const TFolderHandle& parent, const std::string& name);

}  // namespace pyxa
