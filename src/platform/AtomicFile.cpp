/*
 * Writes a file by filling a uniquely named temporary file beside it and renaming that over the
 * target, so the target is replaced whole or not at all. WriteAll pushes the bytes through however
 * many write calls it takes. WriteFileAtomically then creates the folder, makes the temporary
 * file, writes, sets the mode, syncs, closes and renames, and unlinks the temporary file on any
 * failure.
 */
#include "AtomicFile.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace pyxa {

namespace fs = std::filesystem;

namespace {

bool WriteAll(int handle, std::string_view bytes)
{
    // A write may take fewer bytes than asked, so the written prefix is dropped and the rest is
    // tried again.
    while (!bytes.empty()) {
        const ssize_t written = ::write(handle, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        // A zero return counts as failure so that the loop cannot spin forever.
        if (written <= 0)
            return false;
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

}  // namespace

bool WriteFileAtomically(const fs::path& file, std::string_view bytes, mode_t mode)
{
    std::error_code error;
    fs::create_directories(file.parent_path(), error);
    if (error)
        return false;
    // mkostemp replaces the six X's in place, so scratch then holds the real name; being in the
    // same folder keeps the rename on one filesystem.
    std::string scratch = file.string() + ".XXXXXX";
    const int handle = ::mkostemp(scratch.data(), O_CLOEXEC);
    if (handle < 0)
        return false;
    // The && chain runs fchmod and fsync only after a full write; syncing before the rename keeps
    // the name from pointing at unflushed data.
    const bool written = WriteAll(handle, bytes) && ::fchmod(handle, mode) == 0 && ::fsync(handle) == 0;
    // The handle is closed even after a failed write, and a failed close also fails the whole
    // write.
    const bool closed = ::close(handle) == 0;
    if (written && closed && ::rename(scratch.c_str(), file.c_str()) == 0)
        return true;
    ::unlink(scratch.c_str());
    return false;
}

}  // namespace pyxa
