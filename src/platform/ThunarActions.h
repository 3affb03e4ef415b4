#pragma once
// Pyxa's custom actions in Thunar's uca.xml ($XDG_CONFIG_HOME/Thunar/uca.xml). Thunar reads that
// one file only, so Pyxa's actions are merged into it, each known by its <unique-id>. Every other
// action and the file's layout (comments, spacing, a document type) stay as they are; a file that
// does not parse as Thunar's actions is never rewritten. Writes are atomic (a temporary file
// renamed into place), keep the file's permissions and go through a symbolic link to its target.

#include <filesystem>
#include <string>

namespace pyxa {

// Puts the <action>s of `actionsText` (an <actions> document, ThunarActionsText) into `ucaFile`:
// an action with the same unique-id is replaced where it stands (and repeats of it removed), a new
// one is appended. When `ucaFile` does not exist yet it starts from the first Thunar/uca.xml of
// $XDG_CONFIG_DIRS (default /etc/xdg), as Thunar itself does, so the system's actions stay in the
// menu. False, with `ucaFile` untouched, when either text does not parse or cannot be written.
bool MergeThunarActions(const std::filesystem::path& ucaFile, const std::string& actionsText);

// Removes from `ucaFile` exactly the actions whose unique-ids `actionsText` holds. True when none
// is left (also when the file does not exist); false, untouched, when it does not parse.
bool RemoveThunarActions(const std::filesystem::path& ucaFile, const std::string& actionsText);

// True when `ucaFile` holds every action of `actionsText`, by unique-id.
bool HasThunarActions(const std::filesystem::path& ucaFile, const std::string& actionsText);

}  // namespace pyxa
