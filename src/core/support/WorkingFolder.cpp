#include "support/WorkingFolder.h"

#include "support/ProductTexts.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <random>
#include <sys/stat.h>
#include <vector>

namespace pyxa {

namespace fs = std::filesystem;

namespace {

constexpr int kNameLength = 4;
// Only a folder crowded with names of that form runs out of them.
constexpr int kNameAttempts = 100;

std::mt19937& Generator()
{
    thread_local std::mt19937 generator {std::random_device {}()};
    return generator;
}

std::string NewWorkingFolderName()
{
    return "~" + RandomText(kNameLength);
}

// mkdir never takes a name that exists and never follows a link standing under it. 0 or errno.
int MakePrivateFolder(const fs::path& path)
{
    return ::mkdir(path.c_str(), 0700) == 0 ? 0 : errno;
}

[[noreturn]] void ThrowCannotCreate(const fs::path& path, int error)
{
    throw fs::filesystem_error("cannot create the working folder", path,
                               std::error_code(error, std::generic_category()));
}

}  // namespace

std::string RandomText(int count)
{
    const size_t alphabetSize = std::strlen(kRandomTextAlphabet);
    std::uniform_int_distribution<size_t> pick(0, alphabetSize - 1);
    std::string text;
    for (int i = 0; i < count; ++i)
        text += kRandomTextAlphabet[pick(Generator())];
    return text;
}

namespace {

// The name of a scratch file, without its folder.
std::string TempFileLeaf()
{
    return RandomText(8) + ".dat";
}

}  // namespace

fs::path NewTempFileName(const fs::path& folder)
{
    for (;;) {
        fs::path candidate = folder / TempFileLeaf();
        std::error_code error;
        if (!fs::exists(fs::symlink_status(candidate, error)))
            return candidate;
    }
}

std::string CreateTempFileAt(int folder, TFileStream& out)
{
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        std::string name = TempFileLeaf();
        if (out.OpenAt(folder, name.c_str(), TFileMode::CreateNew))
            return name;
        if (errno != EEXIST)
            break;
    }
    return {};
}

fs::path NewPrivateFolder(const fs::path& parent)
{
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        fs::path folder = parent / RandomText(8);
        const int error = MakePrivateFolder(folder);
        if (error == 0)
            return folder;
        if (error != EEXIST)
            break;
    }
    return {};
}

void RemoveFolderContents(const fs::path& folder, bool keepFolder)
{
    std::error_code error;
    if (folder.empty() || folder == folder.root_path() || !fs::is_directory(fs::symlink_status(folder, error)))
        return;
    // Breadth-first: the folder, then its sub-folders in the order found; links are removed, not followed.
    std::vector<fs::path> folders {folder};
    for (size_t i = 0; i < folders.size(); ++i) {
        for (fs::directory_iterator it(folders[i], error), end; !error && it != end; it.increment(error)) {
            if (it->is_directory(error) && !it->is_symlink(error))
                folders.push_back(it->path());
            else
                fs::remove(it->path(), error);
        }
        error.clear();
    }
    for (auto it = folders.rbegin(); it != folders.rend(); ++it) {
        if (keepFolder && *it == folder)
            continue;
        fs::remove(*it, error);
    }
}

bool IsWorkingFolderName(const std::string& name)
{
    return name.size() == 1 + kNameLength && name[0] == '~' &&
           name.find_first_not_of(kRandomTextAlphabet, 1) == std::string::npos;
}

TWorkingFolder::TWorkingFolder() : FName(NewWorkingFolderName()) {}

void TWorkingFolder::Create(const fs::path& base)
{
    // Anyone may have made the name first in a shared temporary folder, to read along or to
    // redirect the scratch files: only a folder made here is used.
    for (int attempt = 1;; ++attempt) {
        FPath = base / FName;
        const int error = MakePrivateFolder(FPath);
        if (error == 0 && LockNewFolder())
            break;
        if (error != 0 && error != EEXIST)
            ThrowCannotCreate(FPath, error);
        if (attempt == kNameAttempts)
            ThrowCannotCreate(FPath, EEXIST);
        FName = NewWorkingFolderName();
    }
    FRemoval.emplace(FPath);
    for (const char* sub : {kTestFolderName, kShellFolderName, kDragFolderName}) {
        if (const int error = MakePrivateFolder(FPath / sub); error != 0)
            ThrowCannotCreate(FPath / sub, error);
    }
}

// False when the sweep of another start took the new folder for one left behind, between its
// creation and its lock: that sweep removes it, or has removed it already.
bool TWorkingFolder::LockNewFolder()
{
    switch (FLock.Create(FPath / kLockFileName)) {
    case TLockOutcome::Locked: return FLock.StillLinked();
    case TLockOutcome::Held: return false;
    case TLockOutcome::Failed: break;
    }
    // The folder went already: a sweep took it while it was empty.
    std::error_code error;
    if (!fs::is_directory(fs::symlink_status(FPath, error)))
        return false;
    // Without a lock file the folder is never taken for one left behind; it only stays after a crash.
    return true;
}

void RemoveWorkingFolder(const fs::path& folder)
{
    // The lock file goes last: a removal stopped half way leaves the folder with its lock file,
    // or empty, and the sweep of a later start recognises both.
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (it->path().filename() == kLockFileName)
            continue;
        if (it->is_directory(error) && !it->is_symlink(error))
            RemoveFolderContents(it->path(), false);
        else
            fs::remove(it->path(), error);
    }
    fs::remove(folder / kLockFileName, error);
    fs::remove(folder, error);
}

void TWorkingFolder::Remove()
{
    if (!FPath.empty())
        RemoveWorkingFolder(FPath);
    FRemoval.reset();
    FLock.Release();
}

fs::path SystemTempFolder()
{
    const char* tmp = std::getenv("TMPDIR");
    if (tmp && *tmp)
        return tmp;
    return "/tmp";
}

}  // namespace pyxa
