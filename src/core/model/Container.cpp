/*
 * Holds the open container's state and tells the host of each change. The password, selection and
 * lock setters stay silent when the value is unchanged, while the file-name and modified setters
 * always notify. CloseCatalogue resets these in a fixed order, then tells the host that the
 * catalogue closed.
 */
#include "model/Container.h"

namespace pyxa {

TContainer::TContainer(THost& host) : Host(host) {}

void TContainer::SetModified(bool statusInd, bool statusDat)
{
    // Only (false, false) clears. Any other pair only adds flags, so (true, false) after (false,
    // true) leaves both set.
    if (!statusInd && !statusDat) {
        ModifiedInd = false;
        ModifiedDat = false;
    } else {
        ModifiedInd = ModifiedInd || statusInd;
        ModifiedDat = ModifiedDat || statusDat;
    }
    Host.ModifiedChanged();
}

void TContainer::SetFileName(const std::filesystem::path& fileName)
{
    FFileName = fileName;
    Host.FileNameChanged();
}

void TContainer::SetGlobalPassword(const std::string& password)
{
    if (password == FGlobalPassword)
        return;
    FGlobalPassword = password;
    Host.GlobalPasswordChanged();
}

void TContainer::SetSelectedItem(TTreeNode* node)
{
    if (node == FSelectedItem)
        return;
    FSelectedItem = node;
    Host.SelectedItemChanged();
}

void TContainer::SetLocked(bool locked)
{
    if (locked == FLocked)
        return;
    FLocked = locked;
    Host.LockChanged();
}

void TContainer::CloseCatalogue(bool fullReset)
{
    // Dropped before the tree is cleared, so no pointer to a freed node remains; the host hears of
    // it at the SelectedItemChanged call below.
    FSelectedItem = nullptr;
    Tree.Clear();
    // "~Shell" is left to the copies' own records: a program may still have its copy open.
    if (!WorkingFolder.Path().empty())
        RemoveFolderContents(WorkingFolder.DragFolder(), true);
    if (fullReset) {
        SetLocked(false);
        SetModified(false, false);
    }
    Source.Close();
    SetFileName({});
    Host.SelectedItemChanged();
    CanSelect = true;
    SetGlobalPassword({});
    Host.CatalogueClosed(fullReset);
}

std::filesystem::path TContainer::NewTempFileName() const
{
    return pyxa::NewTempFileName(WorkingFolder.Path());
}

}  // namespace pyxa
