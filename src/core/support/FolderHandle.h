#pragma once
// A folder held open. Names are looked up in it instead of along its whole path again, and it
// stays the folder that was opened even when its path comes to lead elsewhere (a folder renamed,
// a link put in its place), so that what is written into it lands in it and nowhere else.

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

namespace pyxa {

class TFolderHandle {
public:
    // The folder at path, links along the path followed; null on failure, with its cause in error.
    static std::shared_ptr<const TFolderHandle> Open(const std::filesystem::path& path, std::error_code& error);
    // The folder name in parent, which must be a folder itself and not a link to one.
    static std::shared_ptr<const TFolderHandle> OpenAt(const TFolderHandle& parent, const std::string& name,
                                                       std::error_code& error);
    ~TFolderHandle();
    TFolderHandle(const TFolderHandle&) = delete;
    TFolderHandle& operator=(const TFolderHandle&) = delete;

    // For the *at calls.
    int Handle() const { return FHandle; }

private:
    explicit TFolderHandle(int handle) : FHandle(handle) {}
    static std::shared_ptr<const TFolderHandle> Opened(int folder, const char* name, int flags, std::error_code& error);

    int FHandle;
};

}  // namespace pyxa
