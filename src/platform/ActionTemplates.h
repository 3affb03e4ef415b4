#pragma once
// The file-manager action templates of data/actions, built into the program (the source is
// generated from the files there). Each holds the placeholder kShellextPlaceholder where the
// full path of pyxa-shellext goes.

#include <span>
#include <string_view>

namespace pyxa {

inline constexpr std::string_view kShellextPlaceholder = "@PYXA_SHELLEXT@";

struct TActionTemplate {
    std::string_view RelativePath;  // under the data home, e.g. "nemo/actions/pyxa-open.nemo_action"
    std::string_view Text;
};

// Dolphin's, Nautilus's and Nemo's files, in the order of their paths.
std::span<const TActionTemplate> DataHomeActionTemplates();
// The Thunar actions: an <actions> document with one <action> per entry.
std::string_view ThunarActionsTemplate();

}  // namespace pyxa
