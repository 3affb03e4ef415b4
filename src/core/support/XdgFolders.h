#pragma once
// The user's base folders of the XDG base directory rules.

#include <filesystem>

namespace pyxa {

// $XDG_CONFIG_HOME, else ~/.config; empty when neither is an absolute path.
std::filesystem::path XdgConfigHome();
// $XDG_DATA_HOME, else ~/.local/share; empty when neither is an absolute path.
std::filesystem::path XdgDataHome();

}  // namespace pyxa
