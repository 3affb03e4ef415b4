/*
 * Sorts a folder's children, folders first and then by the host's name order, and can repeat that
 * on folders below. The command takes its target from the selection, does nothing while the
 * container is locked, and otherwise marks the index changed even when nothing was sorted.
 */
#include "editing/Sort.h"

namespace pyxa {

namespace {

// The folder the sort commands work on (null: the top level); Any is false for a top-level
// file, which sorts nothing.
struct TSortTarget {
    bool Any = true;
    TTreeNode* Folder = nullptr;
};

TSortTarget SortTargetOf(TTreeNode* selected)
{
    if (!selected)
        return {};
    if (selected->IsFolder())
        return {true, selected};
    TTreeNode* parent = selected->Parent();
    // A top-level file has no parent, so Any is false; no selection gives Any true and a null
    // folder, which means the top level.
    return {parent != nullptr, parent};
}

}  // namespace

void SortFolder(TCatalogue& tree, TTreeNode* folder, bool subfolders, THost& host)
{
    const auto foldersFirstByName = [&host](const TTreeNode& a, const TTreeNode& b) {
        if (a.IsFolder() != b.IsFolder())
            return a.IsFolder();
        return host.CompareNames(a.Text(), b.Text()) < 0;
    };
    tree.SortChildren(folder, foldersFirstByName);
    if (!subfolders)
        return;
    for (int i = 0; i < tree.ChildCount(folder); ++i) {
        for (TTreeNode* node : SubtreeNodes(tree.Child(folder, i))) {
            if (node->IsFolder() && node->ChildCount() > 1)
                tree.SortChildren(node, foldersFirstByName);
        }
    }
}

bool SortCommand(TContainer& container, bool subfolders)
{
    if (container.Locked())
        return false;
    const TSortTarget target = SortTargetOf(container.SelectedItem());
    if (target.Any)
        SortFolder(container.Tree, target.Folder, subfolders, container.Host);
    container.SetModified(true, false);
    return true;
}

}  // namespace pyxa
