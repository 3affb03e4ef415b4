/*
 * Folders are opened as O_PATH handles owned by shared pointers, so several users can share one
 * open folder and the last of them closes it. Opened does the openat for both Open and OpenAt.
 */
#include "support/FolderHandle.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace pyxa {

std::shared_ptr<const TFolderHandle> TFolderHandle::Opened(int folder, const char* name, int flags,
                                                           std::error_code& error)
{
    // A path handle needs no read permission and serves every *at call.
    int handle;
    // openat is retried when a signal interrupts it.
    do {
        handle = ::openat(folder, name, O_PATH | O_DIRECTORY | O_CLOEXEC | flags);
    } while (handle < 0 && errno == EINTR);
    if (handle < 0) {
        error = {errno, std::generic_category()};
        return nullptr;
    }
    error.clear();
    // The constructor is private, so the pointer is made with new here rather than through
    // make_shared.
    return std::shared_ptr<const TFolderHandle>(new TFolderHandle(handle));
}

std::shared_ptr<const TFolderHandle> TFolderHandle::Open(const std::filesystem::path& path, std::error_code& error)
{
    return Opened(AT_FDCWD, path.c_str(), 0, error);
}

std::shared_ptr<const TFolderHandle> TFolderHandle::OpenAt(const TFolderHandle& parent, const std::string& name,
                                                           std::error_code& error)
{
    // With O_NOFOLLOW and O_DIRECTORY, the open fails when name is a link.
    return Opened(parent.FHandle, name.c_str(), O_NOFOLLOW, error);
}

TFolderHandle::~TFolderHandle()
{
    ::close(FHandle);
}

}  // namespace pyxa
