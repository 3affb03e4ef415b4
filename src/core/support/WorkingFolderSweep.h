#pragma once
// Working folders whose process ended without removing them (a crash, kill -9) are removed by
// the next start.

#include <filesystem>

namespace pyxa {

// Removes the folders in base that have the working folder name form, belong to this user, hold
// a lock file and whose lock no running process holds. Nothing else is touched, and no link is
// followed: a link of that name, or one inside such a folder, goes itself.
void RemoveOrphanedWorkingFolders(const std::filesystem::path& base);

}  // namespace pyxa
