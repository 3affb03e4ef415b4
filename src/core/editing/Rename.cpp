#include "editing/Rename.h"

#include "editing/NameRules.h"

#include <algorithm>

namespace pyxa {

namespace {

void ReportTakenName(THost& host, const std::string& name)
{
    host.TaskMessageBox("Name \"" + name + "\" already exists", "The new name cannot be assigned.", miInformation,
                        mbOK);
}

// Nothing typed but blanks: the edit is dropped, the old name stays.
bool IsBlank(const std::string& text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) <= ' '; });
}

}  // namespace

TRenameResult RenameItem(TContainer& container, TTreeNode& node, const std::string& typed)
{
    const std::string name = CleanItemName(typed);
    const std::string old = node.Text();
    if (container.Locked() || IsBlank(typed) || name == old)
        return TRenameResult::Unchanged;
    // Only an exact match of the same kind is in the way: names that differ in letter case may
    // stand side by side, as may a file and a folder.
    if (NameExistsAmongSiblings(container.Tree, node.Parent(), name, false, node.IsFolder())) {
        ReportTakenName(container.Host, name);
        return TRenameResult::Refused;
    }
    container.Host.Display("Renamed", "from \"" + old + "\" to \"" + name + "\"", liInformation, false, false);
    node.Item().Name = name;
    container.SetModified(true, false);
    return TRenameResult::Renamed;
}

}  // namespace pyxa
