#pragma once
// The per-run working folder and the names of scratch files.

#include "support/LockFile.h"
#include "support/RemoveOnSignal.h"
#include "support/Stream.h"

#include <filesystem>
#include <optional>
#include <string>

namespace pyxa {

inline constexpr const char* kTestFolderName = "~Test";
inline constexpr const char* kShellFolderName = "~Shell";
inline constexpr const char* kDragFolderName = "~Drag";
// Locked by the folder's process for its whole life; an unlocked one marks a folder left behind.
inline constexpr const char* kLockFileName = "~Lock";

// count characters drawn uniformly from the product's random-name alphabet.
std::string RandomText(int count);
// A fresh, not yet existing name of 8 random characters + ".dat" in the folder. Not created.
std::filesystem::path NewTempFileName(const std::filesystem::path& folder);
// Creates a file of such a name in the folder of the handle, open in out, and gives its name;
// empty when none could be made. Creating it is what proves the name free, so it takes one call.
std::string CreateTempFileAt(int folder, TFileStream& out);
// A new folder of 8 random characters below parent, open to the owner alone; empty when none
// could be made. An existing name is never taken, so nothing someone else put there is used.
std::filesystem::path NewPrivateFolder(const std::filesystem::path& parent);
// Deletes everything below the folder, and the folder itself unless keepFolder; failures are ignored.
// A filesystem root is refused.
void RemoveFolderContents(const std::filesystem::path& folder, bool keepFolder);
// Removes a working folder with everything in it, its lock file last.
void RemoveWorkingFolder(const std::filesystem::path& folder);
// True for the form of working folder names: "~" and 4 characters of the random-name alphabet.
bool IsWorkingFolderName(const std::string& name);

class TWorkingFolder {
public:
    // "~" followed by 4 random characters, drawn once.
    TWorkingFolder();
    TWorkingFolder(const TWorkingFolder&) = delete;
    TWorkingFolder& operator=(const TWorkingFolder&) = delete;

    const std::string& Name() const { return FName; }
    const std::filesystem::path& Path() const { return FPath; }
    std::filesystem::path TestFolder() const { return FPath / kTestFolderName; }
    std::filesystem::path ShellFolder() const { return FPath / kShellFolderName; }
    std::filesystem::path DragFolder() const { return FPath / kDragFolderName; }
    // Creates base/Name with its three sub-folders, all new and open to the owner alone; when
    // anything already has that name, a new name is drawn. Locks the folder for the life of this
    // object and has it removed on an interrupt or termination signal. Throws
    // std::filesystem::filesystem_error on failure.
    void Create(const std::filesystem::path& base);
    // Removes the folder and everything in it.
    void Remove();

private:
    bool LockNewFolder();

    std::string FName;
    std::filesystem::path FPath;
    TLockFile FLock;
    std::optional<TRemoveOnSignal> FRemoval;
};

// The system temporary folder: $TMPDIR, else /tmp.
std::filesystem::path SystemTempFolder();

}  // namespace pyxa
