#pragma once
// Text from a container or the disk as pyxa-cli prints it. Names are data: written raw, an escape
// sequence in one would retitle or recolour the terminal, and a line break would forge lines.

#include <string>
#include <string_view>

namespace pyxa::cli {

// The text with every character that is not shown as itself written as an escape: C0 controls,
// DEL and bytes that are not valid UTF-8 as \xNN; C1 controls, line and paragraph separators and
// the invisible format characters (direction overrides among them) as \uNNNN or \UNNNNNNNN.
// Everything else, backslashes included, stays as it is.
std::string VisibleText(std::string_view text);

}  // namespace pyxa::cli
