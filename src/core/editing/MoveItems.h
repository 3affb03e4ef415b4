#pragma once
// Moving items inside the catalogue. The nodes move with their records: nothing is copied or
// packed again, so a move changes the index alone.

#include "model/Container.h"

namespace pyxa {

// Places source with its branch as the last child of parent (the top level when null); with
// select, source is selected. The nodes keep their open or closed state, so a restricted folder
// is never opened by a move.
void CopyBranchAsChild(TContainer& container, TTreeNode* parent, TTreeNode& source, bool select);
// Places source with its branch just before target among target's siblings (at the end of the
// top level when target is null), and selects it.
void CopyBranchBefore(TContainer& container, TTreeNode* target, TTreeNode& source);

// Whether source may go among the children of parent (null: the top level): not into its own
// branch, and no other child of the same kind has its name, letter case folded.
bool MayPlaceUnder(const TCatalogue& tree, const TTreeNode& source, const TTreeNode* parent);

// Moves source into folder (null: the top level), logging it; refused with the collision report.
bool MoveWithin(TContainer& container, TTreeNode& source, TTreeNode* folder);
// Moves source just before target, logging it; refused with the collision report when target
// lies in another folder that holds source's name already, or inside source's own branch.
bool MoveAbove(TContainer& container, TTreeNode& source, TTreeNode& target);

// The end of a drag in rearrangement mode: source dropped on target (null: empty space). A folder
// target asks whether to place source within or above it. Afterwards target is selected. Returns
// whether anything moved.
bool DropItem(TContainer& container, TTreeNode& source, TTreeNode* target);

}  // namespace pyxa
