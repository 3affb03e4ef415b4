/*
 * Moves catalogue nodes into a folder or above a sibling, as at the end of a drag. DropItem asks,
 * for a folder target, whether to go within or above it and then calls MoveWithin or MoveAbove.
 * Both check names through MayPlaceUnder, log the move, relink the node with the CopyBranch
 * helpers and mark only the index changed. A refused move shows the collision report and leaves
 * the tree as it was.
 */
#include "editing/MoveItems.h"

#include "editing/NameRules.h"

namespace pyxa {

namespace {

void ReportCollision(THost& host, const TTreeNode& source)
{
    host.TaskMessageBox("Item \"" + source.Text() + "\" already exists", "The selected item cannot be moved.",
                        miInformation, mbOK);
}

std::string Quoted(const std::string& text)
{
    return "\"" + text + "\"";
}

std::string PlaceName(const TTreeNode* folder)
{
    return folder ? folder->Text() : std::string();
}

int RowOf(const TTreeNode* node)
{
    // -1 stands for no row when node is null.
    return node ? node->IndexInParent() : -1;
}

// Placing source above target puts it among target's siblings, so the name check runs against
// target's parent.
bool PlaceAboveAllowed(const TContainer& container, const TTreeNode& source, const TTreeNode& target)
{
    // Among its own siblings an item never meets its name again.
    if (target.Parent() == source.Parent())
        return true;
    return MayPlaceUnder(container.Tree, source, target.Parent());
}

}  // namespace

void CopyBranchAsChild(TContainer& container, TTreeNode* parent, TTreeNode& source, bool select)
{
    // Inserting at ChildCount puts source after every current child.
    container.Tree.Move(&source, parent, container.Tree.ChildCount(parent));
    if (select)
        container.SetSelectedItem(&source);
}

void CopyBranchBefore(TContainer& container, TTreeNode* target, TTreeNode& source)
{
    if (target)
        container.Tree.Move(&source, target->Parent(), RowOf(target));
    else
        container.Tree.Move(&source, nullptr, container.Tree.TopLevelCount());
    container.SetSelectedItem(&source);
}

bool MayPlaceUnder(const TCatalogue& tree, const TTreeNode& source, const TTreeNode* parent)
{
    // The move is refused when parent lies inside source's own branch, since the branch would then
    // be cut off from the tree.
    if (IsInBranch(parent, &source))
        return false;
    // The folder source lies in already holds source itself: a collision with itself.
    return !NameExistsAmongSiblings(tree, parent, source.Text(), true, source.IsFolder());
}

bool MoveWithin(TContainer& container, TTreeNode& source, TTreeNode* folder)
{
    if (!MayPlaceUnder(container.Tree, source, folder)) {
        ReportCollision(container.Host, source);
        return false;
    }
    container.Host.Display(Quoted(source.Text()) + " placed within " + Quoted(PlaceName(folder)), "", liInformation,
                           false, false);
    CopyBranchAsChild(container, folder, source, true);
    // The records travel with their nodes unchanged, so only the index is marked as changed.
    container.SetModified(true, false);
    return true;
}

bool MoveAbove(TContainer& container, TTreeNode& source, TTreeNode& target)
{
    // Dropping an item above itself is ignored without a report.
    if (&source == &target)
        return false;
    if (!PlaceAboveAllowed(container, source, target)) {
        ReportCollision(container.Host, source);
        return false;
    }
    container.Host.Display(Quoted(source.Text()) + " placed above " + Quoted(target.Text()), "", liInformation, false,
                           false);
    CopyBranchBefore(container, &target, source);
    container.SetModified(true, false);
    return true;
}

bool DropItem(TContainer& container, TTreeNode& source, TTreeNode* target)
{
    // With no target, or with the source itself as target, nothing moves and the selection stays.
    if (!target || target == &source)
        return false;
    bool moved = false;
    if (target->IsFolder()) {
        const std::string name = target->Text();
        const int answer = container.Host.TaskMessageBox(
            "This item can be placed above or within the destination folder, please select your option...",
            "Click <Yes> to move the selected item within the folder \"" + name + "\". " +
                "Or click <No> to place the selected item above the folder \"" + name + "\".",
            miQuestion, mbYes | mbNo | mbCancel);
        // Cancel returns before the selection changes.
        if (answer == mrCancel)
            return false;
        if (answer == mrYes)
            moved = MoveWithin(container, source, target);
        else if (answer == mrNo)
            moved = MoveAbove(container, source, *target);
    } else {
        moved = MoveAbove(container, source, *target);
    }
    // The target is selected even when the move was refused, replacing the selection of source
    // that the move made.
    container.SetSelectedItem(target);
    return moved;
}

}  // namespace pyxa
