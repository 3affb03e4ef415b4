/*
 * Byte streams built on the abstract TStream. ReadExact and CopyTo are written only against the
 * virtual Read and Write, so they work on any subclass. TMemoryStream holds a growable vector with
 * its own position. TFileStream wraps a POSIX descriptor and retries calls interrupted by signals.
 * TFileReader reads a descriptor owned elsewhere with pread and a position of its own. One
 * process-wide atomic write budget lets tests make TFileStream writes fail as on a full disk;
 * memory writes ignore it.
 */
#include "support/Stream.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pyxa {

namespace {
// CopyTo moves data in chunks of 64 KiB.
constexpr int64_t kCopyBufferSize = 65536;
// -1 means unlimited. The budget is atomic because file writes can come from several threads.
std::atomic<int64_t> gWriteBudget {-1};

// Takes count bytes from the test budget; false when the "disk" is full.
bool TakeWriteBudget(int64_t count)
{
    // The loop ends either when the budget is off (negative) or when the compare-exchange
    // succeeds; a failed exchange reloads budget and the check repeats. Example: budget 100, a
    // write of 60 leaves 40; a following write of 60 fails.
    int64_t budget = gWriteBudget.load();
    while (budget >= 0) {
        if (budget < count) {
            // The budget drops to 0 instead of keeping the remainder, so after one failure any
            // later write of 1 or more bytes also fails, as on a disk that stays full.
            gWriteBudget = 0;
            errno = ENOSPC;
            return false;
        }
        if (gWriteBudget.compare_exchange_weak(budget, budget - count))
            return true;
    }
    return true;
}
}  // namespace

void FailFileWritesAfter(int64_t bytes)
{
    gWriteBudget = bytes;
}

bool TStream::ReadExact(void* buffer, int64_t count)
{
    auto* out = static_cast<uint8_t*>(buffer);
    // Read may return fewer bytes than asked for, so the loop repeats. An end of data (0) and an
    // error (-1) both give false, and a count of 0 or less returns true at once.
    while (count > 0) {
        const int64_t got = Read(out, count);
        if (got <= 0)
            return false;
        out += got;
        count -= got;
    }
    return true;
}

int64_t TStream::CopyTo(TStream& dest, int64_t count)
{
    std::vector<uint8_t> buffer(kCopyBufferSize);
    int64_t copied = 0;
    while (count < 0 || copied < count) {
        // Example: count 100000 reads 65536 bytes, then 34464.
        const int64_t want = count < 0 ? kCopyBufferSize : std::min(kCopyBufferSize, count - copied);
        const int64_t got = Read(buffer.data(), want);
        if (got < 0)
            return -1;
        // An early end is not an error: the smaller copied count is returned, and the caller must
        // compare it. Bytes already written to dest stay there after any failure.
        if (got == 0)
            break;
        if (!dest.Write(buffer.data(), got))
            return -1;
        copied += got;
    }
    return copied;
}

int64_t TMemoryStream::Read(void* buffer, int64_t count)
{
    // The position may lie past the end after Seek; reading there gives 0.
    if (count <= 0 || FPosition >= Size())
        return 0;
    const int64_t n = std::min(count, Size() - FPosition);
    std::memcpy(buffer, FData.data() + FPosition, static_cast<size_t>(n));
    FPosition += n;
    return n;
}

bool TMemoryStream::Write(const void* buffer, int64_t count)
{
    if (count <= 0)
        return count == 0;
    const int64_t end = FPosition + count;
    // resize fills any gap with zero bytes: after Seek(10) on an empty stream, writing 4 bytes
    // gives size 14 with bytes 0 to 9 zero.
    if (end > Size())
        FData.resize(static_cast<size_t>(end));
    std::memcpy(FData.data() + FPosition, buffer, static_cast<size_t>(count));
    FPosition = end;
    return true;
}

bool TMemoryStream::Seek(int64_t position)
{
    // Positions past the end are accepted; a later Write fills the gap.
    if (position < 0)
        return false;
    FPosition = position;
    return true;
}

std::vector<uint8_t> TMemoryStream::TakeData()
{
    std::vector<uint8_t> data = std::move(FData);
    // The moved-from vector is only valid, not known to be empty, so Clear makes it empty and
    // resets the position.
    Clear();
    return data;
}

void TMemoryStream::Clear()
{
    FData.clear();
    FData.shrink_to_fit();
    FPosition = 0;
}

bool TMemoryStream::LoadFromFile(const std::filesystem::path& path)
{
    // The file is opened before Clear, so a failed open leaves the old contents in place; a copy
    // that fails midway leaves the bytes read so far.
    TFileStream file;
    if (!file.Open(path, TFileMode::Read))
        return false;
    Clear();
    // Seek(0) lets the loaded data be read from its start.
    return file.CopyTo(*this, -1) >= 0 && Seek(0);
}

bool TMemoryStream::SaveToFile(const std::filesystem::path& path, TFileMode mode) const
{
    TFileStream file;
    // The result of Close counts toward success because close can report a failed write; the
    // destructor would close the file but lose that result.
    return file.Open(path, mode) && file.Write(FData.data(), Size()) && file.Close();
}

TFileStream::TFileStream(const std::filesystem::path& path, TFileMode mode)
{
    // Open's result is dropped here; callers check IsOpen.
    Open(path, mode);
}

TFileStream::~TFileStream()
{
    Close();
}

bool TFileStream::Open(const std::filesystem::path& path, TFileMode mode)
{
    return OpenAt(AT_FDCWD, path.c_str(), mode);
}

bool TFileStream::OpenAt(int folder, const char* name, TFileMode mode)
{
    // Any handle already open is closed first. O_CLOEXEC keeps the descriptor out of programs this
    // process runs.
    Close();
    int flags = O_CLOEXEC;
    mode_t permissions = 0666;
    bool createsNew = false;
    switch (mode) {
    case TFileMode::Read: flags |= O_RDONLY; break;
    case TFileMode::ReadWrite: flags |= O_RDWR; break;
    case TFileMode::Create: flags |= O_RDWR | O_CREAT | O_TRUNC; break;
    case TFileMode::CreateNew:
        flags |= O_RDWR | O_CREAT | O_EXCL;
        createsNew = true;
        break;
    case TFileMode::CreatePrivate:
        // O_NOFOLLOW makes a link at the name fail as well, and 0600 keeps the file to its owner;
        // 0666 elsewhere is still reduced by the umask.
        flags |= O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW;
        permissions = 0600;
        createsNew = true;
        break;
    }
    do {
        FHandle = ::openat(folder, name, flags, permissions);
    } while (FHandle < 0 && errno == EINTR);
    // With O_EXCL the file was just made by this call, so the regular-file check is skipped.
    if (FHandle < 0 || createsNew)
        return FHandle >= 0;
    struct stat info {};
    if (::fstat(FHandle, &info) != 0 || !S_ISREG(info.st_mode)) {
        // Folders and devices are not files to pack into or read from; a file just created is neither.
        ::close(FHandle);
        FHandle = -1;
        return false;
    }
    return true;
}

bool TFileStream::Close()
{
    if (FHandle < 0)
        return true;
    const int rc = ::close(FHandle);
    // The handle is cleared even when close fails, so a later Close or the destructor does not
    // close the number again.
    FHandle = -1;
    return rc == 0;
}

int64_t TFileStream::Read(void* buffer, int64_t count)
{
    if (FHandle < 0)
        return -1;
    ssize_t got;
    do {
        got = ::read(FHandle, buffer, static_cast<size_t>(count));
    } while (got < 0 && errno == EINTR);
    return got;
}

bool TFileStream::Write(const void* buffer, int64_t count)
{
    // The budget is charged for the whole count before any byte is written, so a budget failure
    // writes nothing. The loop handles short writes.
    if (FHandle < 0 || !TakeWriteBudget(count))
        return false;
    const auto* in = static_cast<const uint8_t*>(buffer);
    while (count > 0) {
        const ssize_t done = ::write(FHandle, in, static_cast<size_t>(count));
        if (done < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        in += done;
        count -= done;
    }
    return true;
}

bool TFileStream::Seek(int64_t position)
{
    // lseek returns the new offset, so comparing it with position confirms the move.
    return FHandle >= 0 && position >= 0 && ::lseek(FHandle, position, SEEK_SET) == position;
}

int64_t TFileStream::Position() const
{
    return FHandle >= 0 ? ::lseek(FHandle, 0, SEEK_CUR) : -1;
}

int64_t TFileStream::Size() const
{
    struct stat info {};
    if (FHandle < 0 || ::fstat(FHandle, &info) != 0)
        return -1;
    return info.st_size;
}

bool TFileStream::Truncate(int64_t size)
{
    return FHandle >= 0 && ::ftruncate(FHandle, size) == 0;
}

bool TFileStream::Sync()
{
    return FHandle >= 0 && ::fsync(FHandle) == 0;
}

// An flock lock belongs to the open descriptor and goes away when it is closed.
bool TFileStream::TryLockExclusive()
{
    return FHandle >= 0 && ::flock(FHandle, LOCK_EX | LOCK_NB) == 0;
}

bool TFileStream::OpenUnnamed(const std::filesystem::path& folder)
{
    Close();
    do {
        // O_TMPFILE is a Linux flag; file systems without support for it make open fail.
        FHandle = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    } while (FHandle < 0 && errno == EINTR);
    return FHandle >= 0;
}

bool TFileStream::LinkAs(const std::filesystem::path& path)
{
    const std::string self = "/proc/self/fd/" + std::to_string(FHandle);
    // Linking /proc/self/fd/N with AT_SYMLINK_FOLLOW is the Linux way to give an O_TMPFILE file a
    // name; an existing path makes linkat fail. The FHandle test comes before linkat, so a closed
    // stream gives false.
    return FHandle >= 0 && ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0;
}

int64_t TFileReader::Read(void* buffer, int64_t count)
{
    ssize_t got;
    do {
        // pread leaves the descriptor's shared offset alone, so readers on one handle do not move
        // each other; only bytes actually read advance FPosition.
        got = ::pread(FHandle, buffer, static_cast<size_t>(count), FPosition);
    } while (got < 0 && errno == EINTR);
    if (got > 0)
        FPosition += got;
    return got;
}

bool TFileReader::Seek(int64_t position)
{
    if (position < 0)
        return false;
    FPosition = position;
    return true;
}

// The size is read from the shared handle each time, so it reflects writes made through it
// elsewhere.
int64_t TFileReader::Size() const
{
    struct stat info {};
    return ::fstat(FHandle, &info) == 0 ? info.st_size : -1;
}

}  // namespace pyxa
