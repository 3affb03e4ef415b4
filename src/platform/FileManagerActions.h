#pragma once
// The files that put "Add to Pyxa file...", "Add to Pyxa (within Folder)..." and "Open Pyxa
// file..." into the context menus of Dolphin, Nautilus, Nemo and Thunar, each running
// pyxa-shellext with the selected paths. The package installs them under /usr/share, the
// per-user integration writes the same files under $XDG_DATA_HOME.

#include "IntegrationFiles.h"

#include <filesystem>
#include <string>
#include <vector>

namespace pyxa {

// Dolphin's service menus (executable: Dolphin runs a service menu of the user's only then),
// Nautilus's extension and Nemo's actions, with `shellext` (the full
// path of pyxa-shellext) written into each as that file manager reads it: quoted when it holds
// blanks or quotes, '%' doubled where field codes are expanded. Nemo has no escape for '%': a
// path holding one cannot work there.
std::vector<TIntegrationFile> FileManagerActionFiles(const std::filesystem::path& shellext);

// Thunar's actions as an <actions> document, for MergeThunarActions.
std::string ThunarActionsText(const std::filesystem::path& shellext);

}  // namespace pyxa
