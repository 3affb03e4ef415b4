#include "commands/CommandState.h"

#include "protection/FolderRestriction.h"
#include "support/FileUtil.h"
#include "transfer/AddItems.h"

namespace pyxa {

namespace {

using C = TCommandId;

// The right-hand column, and the context-menu items that follow its buttons. A long operation
// disables the commands that would change or read the catalogue under it.
void SetColumnCommands(TCommandSet& enabled, const TContainer& container, bool busy)
{
    const bool locked = container.Locked();
    const bool hasNodes = !container.Tree.Empty();
    const TTreeNode* node = container.SelectedItem();
    const bool mayAdd = !busy && MayAddTo(container, node);
    for (const C command : {C::CreateFolder, C::AddFiles, C::AddFolders})
        enabled.Put(command, mayAdd);
    enabled.Put(C::Extract, !busy && hasNodes);
    enabled.Put(C::Delete, !busy && hasNodes && !locked);
    // Comments stay readable under the lock.
    enabled.Put(C::Comments, !busy && node && (!locked || !node->Item().Comments.empty()));
    enabled.Put(C::Colour, !busy && node && !locked);
    enabled.Put(C::Rename, !busy && node && !locked);
    enabled.Put(C::AllowRearrange, !locked);
    enabled.Put(C::Save, container.Modified());
}

void SetCatalogueCommands(TCommandSet& enabled, const TContainer& container)
{
    const bool hasNodes = !container.Tree.Empty();
    const bool named = !container.FileName().empty();
    enabled.Put(C::SortFolder, hasNodes && !container.Locked());
    enabled.Put(C::SortBranch, hasNodes && !container.Locked());
    enabled.Put(C::CollapseBranch, hasNodes);
    enabled.Put(C::Find, hasNodes);
    enabled.Put(C::ShowInfo, container.SelectedItem() || (named && FileExists(container.FileName())));
    enabled.Put(C::TestPyxa, named && !container.Modified());
    enabled.Put(C::SaveAs, container.Modified() || named);
    for (const C command : {C::RenamePyxa, C::DeletePyxa, C::WipePyxa})
        enabled.Put(command, named);
    for (const C command : {C::WipeFile, C::OpenNewPyxa, C::OpenLog, C::InstallContextMenu, C::InstallDesktop,
                            C::InstallStartMenu, C::InstallSendTo})
        enabled.Put(command, true);
}

// The encryption menu. The automatic password commands follow the password alone; the lock needs
// a node; the item, folder and restriction commands need the lock off and follow the selection.
void SetEncryptionCommands(TCommandSet& enabled, const TContainer& container)
{
    const bool automatic = !container.GlobalPassword().empty();
    enabled.Put(C::SetGlobalPassword, !automatic);
    enabled.Put(C::ClearGlobalPassword, automatic);
    enabled.Put(C::LockPyxa, !container.Tree.Empty());
    if (container.Locked())
        return;
    const TTreeNode* node = container.SelectedItem();
    const bool folderCommands = node ? node->IsFolder() : !container.Tree.Empty();
    enabled.Put(C::EncryptFolder, folderCommands);
    enabled.Put(C::DecryptFolder, folderCommands);
    if (node && node->IsFolder()) {
        enabled.Put(C::RestrictFolder, !IsRestrictedFolder(*node));
        enabled.Put(C::RemoveRestriction, IsRestrictedFolder(*node));
    } else if (node) {
        enabled.Put(C::EncryptItem, !node->Item().Encrypted);
        enabled.Put(C::DecryptItem, node->Item().Encrypted);
    }
}

// Menu items show when enabled, or greyed in show-all mode. The encryption menu shows exactly its
// enabled items; show-all mode adds the lock, the folder commands and one item of each pair.
TCommandSet VisibleItems(const TCommandSet& enabled, bool showAll)
{
    TCommandSet visible = enabled;
    if (showAll)
        visible.set();
    for (const C command : {C::OpenLog, C::WipeFile, C::OpenNewPyxa})
        visible.Put(command, true);
    for (const C command : {C::SetGlobalPassword, C::ClearGlobalPassword, C::EncryptFolder, C::DecryptFolder,
                            C::EncryptItem, C::DecryptItem, C::RestrictFolder, C::RemoveRestriction, C::LockPyxa})
        visible.Put(command, enabled.Has(command));
    if (!showAll)
        return visible;
    for (const C command : {C::LockPyxa, C::EncryptFolder, C::DecryptFolder})
        visible.Put(command, true);
    if (!visible.Has(C::RestrictFolder) && !visible.Has(C::RemoveRestriction))
        visible.Put(C::RestrictFolder, true);
    if (!visible.Has(C::EncryptItem) && !visible.Has(C::DecryptItem))
        visible.Put(C::EncryptItem, true);
    return visible;
}

}  // namespace

TCommandState CommandState(const TContainer& container, const TSurfaceState& surface)
{
    TCommandSet enabled;
    SetColumnCommands(enabled, container, surface.Busy);
    SetCatalogueCommands(enabled, container);
    SetEncryptionCommands(enabled, container);
    enabled &= surface.Available;
    bool optionsMenuVisible = surface.ShowAll;
    for (const C command : kOptionsMenuCommands)
        optionsMenuVisible = optionsMenuVisible || enabled.Has(command);
    return TCommandState(enabled, VisibleItems(enabled, surface.ShowAll), optionsMenuVisible);
}

}  // namespace pyxa
