#include "items/ItemOutput.h"

#include "support/FileUtil.h"
#include "support/WorkingFolder.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pyxa {

namespace fs = std::filesystem;

namespace {

enum class TRenameOutcome {
    Done,
    Refused,
    OtherFileSystem,
};

// A rename that fails when dest exists. A file system without such a rename gets a hard link,
// which fails on an existing name as well, and then loses the old name.
TRenameOutcome RenameNoReplace(const fs::path& from, const fs::path& to)
{
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return TRenameOutcome::Done;
    if (errno == EXDEV)
        return TRenameOutcome::OtherFileSystem;
    if (errno != EINVAL && errno != ENOSYS)
        return TRenameOutcome::Refused;
    if (::link(from.c_str(), to.c_str()) != 0)
        return errno == EXDEV ? TRenameOutcome::OtherFileSystem : TRenameOutcome::Refused;
    ::unlink(from.c_str());
    return TRenameOutcome::Done;
}

bool NameTaken(const fs::path& path)
{
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

// Copies a file to a new name with its last-write time and flushes the copy to the medium.
bool CopyWithDate(const fs::path& from, const fs::path& to)
{
    struct stat info {};
    TFileStream in;
    if (::stat(from.c_str(), &info) != 0 || !in.Open(from, TFileMode::Read))
        return false;
    TFileStream out;
    if (!out.Open(to, TFileMode::CreateNew))
        return false;
    const timespec times[2] = {{0, UTIME_OMIT}, info.st_mtim};
    const bool copied = in.CopyTo(out, -1) == info.st_size && out.Sync() && out.Close() &&
                        ::utimensat(AT_FDCWD, to.c_str(), times, 0) == 0;
    if (!copied) {
        out.Close();
        DeleteFileIfExists(to);
    }
    return copied;
}

// A link is replaced itself, never its target; a regular file only when its owner may write it.
bool MayReplace(int folder, const std::string& name)
{
    struct stat info {};
    if (::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT;
    return S_ISLNK(info.st_mode) || (S_ISREG(info.st_mode) && (info.st_mode & S_IWUSR) != 0);
}

// Gives the scratch file the name: at once when the name is free, else over what may be replaced.
bool RenameOver(int folder, const std::string& scratch, const std::string& name)
{
    if (::renameat2(folder, scratch.c_str(), folder, name.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EEXIST && errno != EINVAL && errno != ENOSYS)
        return false;
    return MayReplace(folder, name) && ::renameat(folder, scratch.c_str(), folder, name.c_str()) == 0;
}

}  // namespace

bool MoveIntoPlace(const fs::path& finished, const fs::path& dest)
{
    const TRenameOutcome moved = RenameNoReplace(finished, dest);
    if (moved != TRenameOutcome::OtherFileSystem)
        return moved == TRenameOutcome::Done;
    // Checked first so that a large file is not copied only to be refused; the rename still decides.
    if (NameTaken(dest))
        return false;
    const fs::path scratch = NewTempFileName(dest.parent_path());
    if (!CopyWithDate(finished, scratch))
        return false;
    if (RenameNoReplace(scratch, dest) != TRenameOutcome::Done) {
        DeleteFileIfExists(scratch);
        return false;
    }
    DeleteFileIfExists(finished);
    return true;
}

TOutputPlace OutputPlaceOf(const fs::path& dest)
{
    std::error_code error;
    const fs::path folder = dest.parent_path();
    return {TFolderHandle::Open(folder.empty() ? "." : folder, error), dest.filename().string()};
}

bool WriteIntoPlace(const TMemoryStream& data, const TOutputPlace& place, std::optional<TDateTime> lastWrite)
{
    if (!place.Folder)
        return false;
    const int folder = place.Folder->Handle();
    TFileStream out;
    const std::string scratch = CreateTempFileAt(folder, out);
    if (scratch.empty())
        return false;
    bool written = out.Write(data.Data().data(), data.Size());
    if (written && lastWrite)
        SetOpenFileDate(out.Handle(), *lastWrite);
    written = out.Close() && written;
    if (written && RenameOver(folder, scratch, place.Name))
        return true;
    ::unlinkat(folder, scratch.c_str(), 0);
    return false;
}

}  // namespace pyxa
