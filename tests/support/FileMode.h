#pragma once
// Permission bits of files and folders, and a fixed umask while a test needs one.

#include <filesystem>
#include <sys/stat.h>

namespace pyxa::test {

// The entry's own permission bits (a link's, not its target's); 0 when it does not exist.
inline mode_t PermissionsOf(const std::filesystem::path& path)
{
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// Sets the process umask for the life of the object, so that a mode cannot come from the umask
// the tests happen to run under.
class TUmask {
public:
    explicit TUmask(mode_t mask) : FSaved(::umask(mask)) {}
    ~TUmask() { ::umask(FSaved); }
    TUmask(const TUmask&) = delete;
    TUmask& operator=(const TUmask&) = delete;

private:
    mode_t FSaved;
};

}  // namespace pyxa::test
