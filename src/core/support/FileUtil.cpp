/*
 * Wraps stat, utimensat, futimens and chmod, treating an empty path as absent. stat follows links,
 * so its answers describe a link's target.
 */
#include "support/FileUtil.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace pyxa {

bool FileExists(const std::filesystem::path& path)
{
    struct stat info {};
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

int64_t FileSizeOf(const std::filesystem::path& path)
{
    struct stat info {};
    // Only folders are refused, so a device or another non-regular file still reports its st_size.
    if (path.empty() || ::stat(path.c_str(), &info) != 0 || S_ISDIR(info.st_mode))
        return -1;
    return info.st_size;
}

TDateTime FileDateOf(const std::filesystem::path& path)
{
    struct stat info {};
    if (path.empty() || ::stat(path.c_str(), &info) != 0)
        return -1;
    // The nanoseconds are dropped, so the date is to the whole second.
    return LocalDateTimeOf(timespec {info.st_mtim.tv_sec, 0});
}

std::optional<TFileFacts> RegularFileFacts(const std::filesystem::path& path)
{
    struct stat info {};
    if (path.empty() || ::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    return TFileFacts {info.st_size, LocalDateTimeOf(timespec {info.st_mtim.tv_sec, 0})};
}

namespace {

// The last-write time of a local date-time; the access time stays as it is.
bool LastWriteTimes(TDateTime date, timespec (&times)[2])
{
    timespec moment {};
    if (!MomentOfLocalDateTime(date, moment))
        return false;
    // UTIME_OMIT makes the system leave the access time as it is; only times[1], the modification
    // time, is set.
    times[0] = {0, UTIME_OMIT};
    times[1] = moment;
    return true;
}

}  // namespace

bool SetFileDate(const std::filesystem::path& path, TDateTime date)
{
    timespec times[2] {};
    // Flags 0 make utimensat follow a link and set the time of its target.
    return !path.empty() && LastWriteTimes(date, times) && ::utimensat(AT_FDCWD, path.c_str(), times, 0) == 0;
}

bool SetOpenFileDate(int handle, TDateTime date)
{
    timespec times[2] {};
    return LastWriteTimes(date, times) && ::futimens(handle, times) == 0;
}

void ClearReadOnly(const std::filesystem::path& path)
{
    struct stat info {};
    // Masking with 07777 keeps the permission, setuid, setgid and sticky bits and drops the
    // file-type bits: mode 0444 becomes 0644.
    if (::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && (info.st_mode & S_IWUSR) == 0)
        ::chmod(path.c_str(), (info.st_mode & 07777) | S_IWUSR);
}

void DeleteFileIfExists(const std::filesystem::path& path)
{
    if (path.empty())
        return;
    // The error_code overload keeps remove from throwing, and a missing file is no error for it.
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}

std::string NameWithoutFolder(const std::filesystem::path& path)
{
    return path.filename().string();
}

}  // namespace pyxa
