/*
 * Deletes the selected branch, or the whole catalogue, after a yes/no/cancel question and reports
 * the result. DeleteCommand takes the question from QuestionFor and captures the item's name and
 * log comment while the node still exists. It then calls DeleteBranch and passes the counts to
 * RecordDeletion. DeleteBranch counts the nodes and moves the selection before anything is
 * removed, so neither step reads freed nodes.
 */
#include "editing/DeleteItems.h"

namespace pyxa {

namespace {

struct TDeleteQuestion {
    std::string Instruction;
    std::string Content;
};

// A null node stands for the whole catalogue, so its question names no item.
TDeleteQuestion QuestionFor(const TTreeNode* node)
{
    if (!node)
        return {"All files and folders will be deleted", "Are you sure you want to continue?"};
    if (node->IsFolder())
        return {"Folder \"" + node->Text() + "\" will be deleted",
                "Are you sure you want to delete it and all its content?"};
    return {"File \"" + node->Text() + "\" will be deleted", "Are you sure you want to delete it?"};
}

// Chosen before anything goes: the next sibling, else the previous one, else the parent.
TTreeNode* NeighbourOf(const TCatalogue& tree, const TTreeNode& node)
{
    TTreeNode* parent = node.Parent();
    const int row = node.IndexInParent();
    if (row + 1 < tree.ChildCount(parent))
        return tree.Child(parent, row + 1);
    if (row > 0)
        return tree.Child(parent, row - 1);
    // An only child falls back to its parent. For the only top-level node that parent is null, and
    // DeleteBranch then clears the tree, which holds exactly that branch.
    return parent;
}

TDeleteCounts CountBranch(const std::vector<TTreeNode*>& nodes)
{
    TDeleteCounts counts;
    for (const TTreeNode* node : nodes)
        ++(node->IsFolder() ? counts.Folders : counts.Files);
    return counts;
}

}  // namespace

TDeleteCounts DeleteBranch(TContainer& container, TTreeNode* node)
{
    TCatalogue& tree = container.Tree;
    if (tree.Empty())
        return {};
    // The counting happens before the deletion, while the branch's nodes still exist.
    const TDeleteCounts counts = CountBranch(node ? SubtreeNodes(node) : tree.Nodes());
    TTreeNode* neighbour = node ? NeighbourOf(tree, *node) : nullptr;
    if (!neighbour) {
        // The selection is cleared before Clear so that it never refers to a freed node.
        container.SetSelectedItem(nullptr);
        tree.Clear();
        return counts;
    }
    // The selection must never point into the branch that goes.
    container.SetSelectedItem(neighbour);
    tree.Delete(node);
    return counts;
}

std::string DeletionComment(const TTreeNode* node)
{
    return node && !node->IsFolder() ? "File deleted" : "Folder deleted";
}

std::string DeletedText(const TDeleteCounts& counts)
{
    // Files outrank folders: Files 2 with Folders 1 gives "2 files deleted.", and folders are
    // named only when no file went.
    if (counts.Total() < 1)
        return "No items deleted.";
    if (counts.Files >= 2)
        return std::to_string(counts.Files) + " files deleted.";
    if (counts.Files == 1)
        return "1 file deleted.";
    if (counts.Folders >= 2)
        return std::to_string(counts.Folders) + " folders deleted.";
    return "1 folder deleted.";
}

void RecordDeletion(TContainer& container, const TDeleteCounts& counts, const std::string& comment,
                    const std::string& name)
{
    container.Host.SetStatusText(DeletedText(counts));
    container.Host.Display(comment, name, liInformation, false, false);
    // When nothing went, the modified flags stay as they were. The second argument is true only
    // when files went, so removing empty folders marks the index alone.
    if (counts.Total() > 0)
        container.SetModified(true, counts.Files > 0);
}

TDeleteCounts DeleteCommand(TContainer& container)
{
    if (container.Locked())
        return {};
    TTreeNode* node = container.SelectedItem();
    const TDeleteQuestion question = QuestionFor(node);
    // The selection is held off while the question is open, and pending messages are handled
    // before it shows.
    container.CanSelect = false;
    container.Host.ProcessMessages();
    TDeleteCounts counts;
    // Only Yes deletes; No and Cancel leave the catalogue as it was and return zero counts.
    if (container.Host.TaskMessageBox(question.Instruction, question.Content, miQuestion, mbYes | mbNo | mbCancel) ==
        mrYes) {
        // The name and comment are taken now because DeleteBranch frees the node.
        const std::string name = node ? node->Text() : std::string();
        const std::string comment = DeletionComment(node);
        counts = DeleteBranch(container, node);
        RecordDeletion(container, counts, comment, name);
    }
    container.CanSelect = true;
    return counts;
}

}  // namespace pyxa
