/*
 * Keeps a registry of paths keyed by increasing ids. Each TRemoveOnSignal adds its path when
 * constructed and takes it out when destroyed. RemoveRegisteredPaths removes whatever is
 * registered at that moment.
 */
#include "support/RemoveOnSignal.h"

#include "support/WorkingFolder.h"

#include <map>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace pyxa {

namespace fs = std::filesystem;

namespace {

struct TRegistry {
    std::mutex Mutex;
    // Entries are keyed by id rather than by path, so two objects registering the same path keep
    // separate entries, and destroying one leaves the other's.
    std::map<uint64_t, fs::path> Paths;
    uint64_t NextId = 0;
};

// Never destroyed: a signal may come while static objects are being destroyed at exit.
TRegistry& Registry()
{
    static TRegistry* registry = new TRegistry;
    return *registry;
}

void RemovePath(const fs::path& path)
{
    struct stat info {};
    // lstat does not follow links, so a link is unlinked itself and its target is left alone.
    if (::lstat(path.c_str(), &info) != 0)
        return;
    if (S_ISDIR(info.st_mode))
        RemoveFolderContents(path, false);
    else
        ::unlink(path.c_str());
}

}  // namespace

TRemoveOnSignal::TRemoveOnSignal(fs::path path)
{
    TRegistry& registry = Registry();
    const std::lock_guard lock(registry.Mutex);
    FId = registry.NextId++;
    registry.Paths.emplace(FId, std::move(path));
}

TRemoveOnSignal::~TRemoveOnSignal()
{
    TRegistry& registry = Registry();
    const std::lock_guard lock(registry.Mutex);
    registry.Paths.erase(FId);
}

void RemoveRegisteredPaths()
{
    TRegistry& registry = Registry();
    const std::lock_guard lock(registry.Mutex);
    for (const auto& [id, path] : registry.Paths)
        RemovePath(path);
}

}  // namespace pyxa
