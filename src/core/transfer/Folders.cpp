#include "transfer/Folders.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

namespace pyxa {

namespace {

std::error_code LastError()
{
    return {errno, std::generic_category()};
}

}  // namespace

std::error_code MakeFolder(const TFolderHandle& parent, const std::string& name)
{
    // mkdir itself never follows a final link; an entry that exists is looked at without following.
    if (::mkdirat(parent.Handle(), name.c_str(), 0777) == 0)
        return {};
    if (errno != EEXIST)
        return LastError();
    struct stat info {};
    if (::fstatat(parent.Handle(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
        return LastError();
    if (S_ISLNK(info.st_mode))
        return std::make_error_code(std::errc::too_many_symbolic_link_levels);
    if (!S_ISDIR(info.st_mode))
        return std::make_error_code(std::errc::not_a_directory);
    return {};
}

}  // namespace pyxa
