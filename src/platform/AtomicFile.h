#pragma once
// Writing a whole file so that readers see either the old or the new text, never a part.

#include <filesystem>
#include <string_view>
#include <sys/types.h>

namespace pyxa {

// Writes `bytes` to a temporary file beside `file`, flushes it to disk, gives it `mode` and
// renames it over `file`; creates the folder when missing. On failure `file` is unchanged and no
// temporary file is left behind. A symbolic link is replaced, not followed: resolve it first.
bool WriteFileAtomically(const std::filesystem::path& file, std::string_view bytes, mode_t mode);

}  // namespace pyxa
