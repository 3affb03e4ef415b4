#pragma once
// The user's private folder for run-time objects shared between their processes: the instance
// mutex and the channel's service entry.

#include <filesystem>

namespace pyxa {

// $XDG_RUNTIME_DIR when it is set to an absolute path; otherwise "pyxa-" + the user id in the
// system temporary folder, created when missing. Either must be a real folder (no link) owned by
// this user and closed to everyone else; empty when it is not, so nothing is shared with a folder
// another user could have prepared.
std::filesystem::path UserRuntimeFolder();

}  // namespace pyxa
