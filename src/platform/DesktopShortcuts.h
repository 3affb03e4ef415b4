#pragma once
// Launchers that start Pyxa: on the desktop, in the applications menu, and in the file managers'
// "Send To" places (Thunar's sendto folder and Nautilus's scripts).

#include "DesktopIntegration.h"

#include <filesystem>

namespace pyxa {

enum class TShortcut : int { Desktop, StartMenu, SendTo };

bool IsShortcutInstalled(TShortcut shortcut, const TUserFolders& folders);
// Writes the shortcut's files anew for program; false when one could not be written.
bool InstallShortcut(TShortcut shortcut, const std::filesystem::path& program, const TUserFolders& folders);
void RemoveShortcut(TShortcut shortcut, const TUserFolders& folders);

}  // namespace pyxa
