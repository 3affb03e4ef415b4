#include "support/XdgFolders.h"

#include <cstdlib>

namespace pyxa {

namespace fs = std::filesystem;

namespace {

// Only an absolute setting counts; relative ones are to be ignored.
fs::path BaseFolder(const char* variable, const fs::path& belowHome)
{
    const char* configured = std::getenv(variable);
    if (configured && fs::path(configured).is_absolute())
        return configured;
    const char* home = std::getenv("HOME");
    if (home && fs::path(home).is_absolute())
        return fs::path(home) / belowHome;
    return {};
}

}  // namespace

fs::path XdgConfigHome()
{
    return BaseFolder("XDG_CONFIG_HOME", ".config");
}

fs::path XdgDataHome()
{
    return BaseFolder("XDG_DATA_HOME", fs::path(".local") / "share");
}

}  // namespace pyxa
