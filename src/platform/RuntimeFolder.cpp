/*
 * Picks the user's folder for run-time objects: $XDG_RUNTIME_DIR when it is absolute, otherwise a
 * per-user folder under TMPDIR or /tmp, and returns it only when PrivateFolder accepts it.
 */
#include "RuntimeFolder.h"

#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace pyxa {

namespace {

bool PrivateFolder(const std::filesystem::path& folder)
{
    struct stat info {};
    // lstat does not follow links, so a symbolic link fails S_ISDIR; any group or other permission
    // bit rejects the folder.
    return lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == geteuid() &&
           (info.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

std::filesystem::path FallbackFolder()
{
    const char* temp = std::getenv("TMPDIR");
    const std::filesystem::path base = temp && *temp == '/' ? temp : "/tmp";
    const std::filesystem::path folder = base / ("pyxa-" + std::to_string(geteuid()));
    // mkdir's result is not checked here; PrivateFolder later decides whether whatever stands at
    // this path is usable.
    mkdir(folder.c_str(), S_IRWXU);
    return folder;
}

}  // namespace

std::filesystem::path UserRuntimeFolder()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const std::filesystem::path folder = runtime && *runtime == '/' ? std::filesystem::path(runtime) : FallbackFolder();
    return PrivateFolder(folder) ? folder : std::filesystem::path();
}

}  // namespace pyxa
