#pragma once
// The user's desktop folder.

#include <filesystem>

namespace pyxa {

// The desktop folder the user's session names (xdg-user-dir), else ~/Desktop.
std::filesystem::path UserDesktopFolder();

}  // namespace pyxa
