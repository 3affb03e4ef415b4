/*
 * Creates a uniquely named folder under the selected folder, or at the top level, and selects it.
 * It is refused while the container is locked or when a file is selected.
 */
#include "editing/NewFolder.h"

#include "editing/NameRules.h"
#include "protection/FolderRestriction.h"

namespace pyxa {

TTreeNode* CreateFolderCommand(TContainer& container)
{
    if (container.Locked())
        return nullptr;
    TTreeNode* parent = container.SelectedItem();
    if (parent && !parent->IsFolder())
        return nullptr;
    // The answer does not matter: the folder is created either way.
    if (parent && IsRestrictedFolder(*parent) && !parent->Expanded)
        OpenRestrictedFolder(container, *parent);
    // The selection is held off while the node is added; the new node is then selected explicitly
    // and the index marked as changed.
    container.CanSelect = false;
    TTreeNode* node =
        AddFolderNode(container.Tree, parent, UniqueSiblingName(container.Tree, parent, "New Folder", nullptr));
    container.CanSelect = true;
    container.SetSelectedItem(node);
    container.SetModified(true, false);
    return node;
}

}  // namespace pyxa
