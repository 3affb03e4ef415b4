/*
 * Securely deletes one regular file. WipeFile uses lstat to check that the path itself is a
 * regular file, then calls ClearReadOnly. Overwrite then opens the file, takes an exclusive lock
 * and runs kWipePasses passes, each writing a fresh random pattern over the file's size and
 * syncing it. Finally the file is removed. Any failing step returns its WipeResult and skips the
 * steps after it, and ResultMessage turns each result into text.
 */
#include "codecs/Wipe.h"

#include "support/FileUtil.h"
#include "support/Stream.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <random>
#include <sys/stat.h>

namespace pyxa {

namespace fs = std::filesystem;

namespace {

using TPattern = std::array<uint8_t, kWipePieceSize>;

// One random 4096-byte piece per pass, repeated over the whole file in that pass.
void FillPattern(TPattern& pattern, std::mt19937& generator)
{
    std::uniform_int_distribution<int> byte(0, 255);
    for (uint8_t& value : pattern)
        value = static_cast<uint8_t>(byte(generator));
}

// The path itself must be a regular file: a link would lead the passes to its target.
WipeResult CheckRegularFileItself(const fs::path& path)
{
    struct stat info {};
    if (path.empty())
        return WipeResult::NotFound;
    // lstat reports a symbolic link as a link rather than as its target, so a link ends in
    // NotRegularFile; any error other than a missing entry counts as CannotOpen.
    if (::lstat(path.c_str(), &info) != 0)
        return errno == ENOENT ? WipeResult::NotFound : WipeResult::CannotOpen;
    return S_ISREG(info.st_mode) ? WipeResult::Ok : WipeResult::NotRegularFile;
}

// One pass over the size the file has at its start: the pattern repeated in pieces, so the file
// never grows.
bool OverwritePass(TFileStream& file, const TPattern& pattern, int pass, const TWipeProgress& progress)
{
    // The size is read once before writing, so a 10000-byte file gets pieces of 4096, 4096 and
    // 1808 and no write goes past the old end; a negative size fails the pass.
    int64_t remaining = file.Size();
    if (remaining < 0 || !file.Seek(0))
        return false;
    while (remaining > 0) {
        const int64_t piece = std::min(remaining, kWipePieceSize);
        if (!file.Write(pattern.data(), piece))
            return false;
        if (progress)
            progress(pass, piece);
        remaining -= piece;
    }
    // Each pass reaches the medium before the next one starts.
    return file.Sync();
}

WipeResult Overwrite(const fs::path& path, const TWipeProgress& progress)
{
    TFileStream file;
    if (!file.Open(path, TFileMode::ReadWrite))
        return WipeResult::CannotOpen;
    // A lock held elsewhere stops the wipe before any byte is written, so the content stays whole.
    if (!file.TryLockExclusive())
        return WipeResult::InUse;
    // Seeded once; every pass draws its pattern from the same generator, so the passes differ.
    std::mt19937 generator {std::random_device {}()};
    TPattern pattern {};
    for (int pass = 1; pass <= kWipePasses; ++pass) {
        FillPattern(pattern, generator);
        if (!OverwritePass(file, pattern, pass, progress))
            return WipeResult::CannotOverwrite;
    }
    return file.Close() ? WipeResult::Ok : WipeResult::CannotOverwrite;
}

}  // namespace

WipeResult WipeFile(const fs::path& path, const TWipeProgress& progress)
{
    if (const WipeResult kind = CheckRegularFileItself(path); kind != WipeResult::Ok)
        return kind;
    ClearReadOnly(path);
    if (const WipeResult overwritten = Overwrite(path, progress); overwritten != WipeResult::Ok)
        return overwritten;
    std::error_code error;
    // remove returns false both on an error and when nothing was removed; either gives
    // CannotDelete.
    return fs::remove(path, error) ? WipeResult::Ok : WipeResult::CannotDelete;
}

std::string ResultMessage(WipeResult code)
{
    switch (code) {
    case WipeResult::Ok: return "";
    case WipeResult::NotFound: return "File not found";
    case WipeResult::NotRegularFile: return "Not a regular file (links, folders and devices are left alone)";
    case WipeResult::CannotOpen: return "Cannot open the file for writing";
    case WipeResult::InUse: return "The file is in use by another program";
    case WipeResult::CannotOverwrite: return "A write failed; the file is left partly overwritten";
    case WipeResult::CannotDelete: return "Overwritten, but the file cannot be deleted";
    }
    // Reached only for a value outside the listed enumerators.
    return "";
}

}  // namespace pyxa
