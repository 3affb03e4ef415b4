#pragma once
// The association of container files with Pyxa and the file managers' menu entries, written for
// one user below their XDG folders with the same file names the package installs system-wide, so
// that the user's files take the place of the system's instead of doubling them.

#include "IntegrationFiles.h"

#include <filesystem>
#include <string>
#include <vector>

namespace pyxa {

inline constexpr const char* kContainerMimeType = "application/x-pyxa";
inline constexpr const char* kDesktopFileId = "pyxa.desktop";

struct TUserFolders {
    std::filesystem::path DataHome;
    std::filesystem::path ConfigHome;
    std::filesystem::path Desktop;
};

struct TShellIntegration {
    // The desktop entry (applications/pyxa.desktop), the MIME package (mime/packages/pyxa.xml),
    // the icons and the file managers' actions.
    std::vector<TIntegrationFile> DataFiles;
    // Thunar's actions, merged into the user's Thunar/uca.xml.
    std::string ThunarActions;
};

// Writes the files, makes Pyxa the default application of container files and refreshes the MIME
// and desktop databases; false when a file could not be written.
bool InstallShellIntegration(const TShellIntegration& integration, const TUserFolders& folders);
// Removes exactly what the install wrote, and the default only while it still names Pyxa.
bool RemoveShellIntegration(const TShellIntegration& integration, const TUserFolders& folders);
// Whether the user's desktop entry and MIME package are in place.
bool IsContextMenuInstalled(const TUserFolders& folders);

}  // namespace pyxa
