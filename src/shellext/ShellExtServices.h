#pragma once
// The system's side of the menu commands: the instance mutex, starting Pyxa and its channel.

#include "ShellExtCommand.h"

namespace pyxa {

// The Pyxa window started when none runs: the one installed beside this program, else the
// desktop's default application for container files.
inline constexpr const char* kWindowProgramName = "pyxa";
inline constexpr const char* kContainerContentType = "application/x-pyxa";

TShellExtServices SystemShellExtServices();

}  // namespace pyxa
