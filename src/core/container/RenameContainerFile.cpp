/*
 * Renames the container file within its own folder. The typed name is checked first, and the old
 * extension is kept when none is typed. FileName then follows the new name.
 */
#include "container/RenameContainerFile.h"

#include "items/ItemOutput.h"

namespace pyxa {

namespace fs = std::filesystem;

namespace {

constexpr const char* kRenamedText = "Pyxa file successfully renamed.";

// A name that stays in the folder: no separator, no NUL, not empty and not "." or "..".
bool IsPlainFileName(const std::string& name)
{
    // Only '/' is treated as a separator; a backslash passes.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

std::string WithOldExtension(const std::string& newName, const fs::path& oldName)
{
    // Example: "notes.pyxa" renamed to "draft" becomes "draft.pyxa", while "draft.txt" is used as
    // typed.
    if (oldName.has_extension() && !fs::path(newName).has_extension())
        return newName + oldName.extension().string();
    return newName;
}

}  // namespace

TRenameFileResult RenameContainerFile(TContainer& container, const std::string& newName)
{
    const fs::path oldPath = container.FileName();
    const std::string oldName = oldPath.filename().string();
    if (oldPath.empty() || newName == oldName)
        return TRenameFileResult::Unchanged;
    if (!IsPlainFileName(newName))
        return TRenameFileResult::Failed;
    // "name" for "name.pyxa" means the same file: nothing to move.
    const std::string finalName = WithOldExtension(newName, oldPath.filename());
    // This catches the case that the check against oldName above misses, because the extension is
    // added only here.
    if (finalName == oldName)
        return TRenameFileResult::Unchanged;
    const fs::path newPath = oldPath.parent_path() / finalName;
    // On failure FileName is left as it was.
    if (!MoveIntoPlace(oldPath, newPath))
        return TRenameFileResult::Failed;
    container.SetFileName(newPath);
    container.Host.Display(kRenamedText, "from \"" + oldName + "\" to \"" + finalName + "\"", liSuccess, false, false);
    container.Host.SetStatusText(kRenamedText);
    return TRenameFileResult::Renamed;
}

}  // namespace pyxa
