/*
 * Keeps the catalogue as a tree under a hidden root node whose children form the top level, so a
 * null parent means the top level throughout. Every change of shape goes through Attach, Move,
 * SortChildren, Delete or Clear, which tell each observer before and after the change and keep
 * FCount equal to the number of nodes below the root. Removed nodes are first unlinked and the
 * observers told, and only then freed iteratively; each node's destructor deletes its item's
 * temporary file. The free helpers walk subtrees with explicit stacks in tree order, or walk
 * upward through Parent, which stops below the root.
 */
#include "model/Catalogue.h"

#include "support/FileUtil.h"

#include <algorithm>

namespace pyxa {

TTreeNode::~TTreeNode()
{
    // A pending item owns its temporary file.
    if (FItem && !FItem->TmpCmpFile.empty())
        DeleteFileIfExists(FItem->TmpCmpFile);
}

TTreeNode* TTreeNode::Parent() const
{
    // The hidden root is never reported as a parent, so a top-level node gives nullptr and upward
    // walks end below the root.
    return FParent && !FParent->FIsRoot ? FParent : nullptr;
}

int TTreeNode::IndexInParent() const
{
    // Only the hidden root has no parent link; it gives -1.
    if (!FParent)
        return -1;
    const auto& siblings = FParent->FChildren;
    for (size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() == this)
            return static_cast<int>(i);
    }
    return -1;
}

TCatalogue::TCatalogue() : FRoot(new TTreeNode(nullptr))
{
    // The root carries no item record; the mark lets Parent hide it.
    FRoot->FIsRoot = true;
}

TCatalogue::~TCatalogue()
{
    // Nobody observes a tree that goes away.
    FObservers.clear();
    // Clear still sends its notices, but to an empty list, then frees every node and its temporary
    // file.
    Clear();
}

template <typename Tell>
void TCatalogue::Notify(const Tell& tell) const
{
    for (TCatalogueObserver* observer : FObservers)
        tell(*observer);
}

TTreeNode* TCatalogue::Attach(TTreeNode* parent, size_t position, std::unique_ptr<TItemInfo> item)
{
    // The root stands in for a null parent, but observers are still given the null parent rather
    // than the root.
    TTreeNode* owner = parent ? parent : FRoot.get();
    std::unique_ptr<TTreeNode> node(new TTreeNode(std::move(item)));
    node->FParent = owner;
    TTreeNode* raw = node.get();
    // Past-the-end positions become an append: position 9 among 3 children becomes 3.
    position = std::min(position, owner->FChildren.size());
    // Observers learn the final position before the vector changes.
    Notify([&](TCatalogueObserver& observer) { observer.BeforeInsert(parent, static_cast<int>(position)); });
    owner->FChildren.insert(owner->FChildren.begin() + static_cast<std::ptrdiff_t>(position), std::move(node));
    // Attach only ever adds one childless node, so the count grows by exactly one.
    ++FCount;
    Notify([&](TCatalogueObserver& observer) { observer.AfterInsert(); });
    return raw;
}

TTreeNode* TCatalogue::Add(TTreeNode* parent, std::unique_ptr<TItemInfo> item)
{
    // size_t(-1) is clamped in Attach to the child count, so Add always appends.
    return Attach(parent, static_cast<size_t>(-1), std::move(item));
}

TTreeNode* TCatalogue::Insert(TTreeNode* parent, int position, std::unique_ptr<TItemInfo> item)
{
    // Negative positions become 0 (insert first); too-large ones are clamped in Attach.
    return Attach(parent, static_cast<size_t>(std::max(position, 0)), std::move(item));
}

void TCatalogue::SortChildren(TTreeNode* parent, const std::function<bool(const TTreeNode&, const TTreeNode&)>& less)
{
    // Only the direct children are reordered; parent links and FCount stay as they are.
    auto& children = (parent ? parent : FRoot.get())->FChildren;
    Notify([&](TCatalogueObserver& observer) { observer.BeforeReorder(parent); });
    // The comparator sees the nodes, not their owning pointers; stable_sort keeps equal siblings
    // in their current order.
    std::stable_sort(children.begin(), children.end(), [&less](const auto& a, const auto& b) { return less(*a, *b); });
    Notify([&](TCatalogueObserver& observer) { observer.AfterReorder(); });
}

bool TCatalogue::Move(TTreeNode* node, TTreeNode* parent, int position)
{
    // A parent inside node's own branch (the node itself or a descendant) would cut the subtree
    // off from the tree. A null parent lies in no branch, so moving to the top level is allowed.
    if (!node || node == FRoot.get() || IsInBranch(parent, node))
        return false;
    TTreeNode* owner = parent ? parent : FRoot.get();
    auto& from = node->FParent->FChildren;
    const size_t oldRow = static_cast<size_t>(node->IndexInParent());
    // The position counts the children before the move: with 5 children, -2 becomes 0 and 7
    // becomes 5.
    size_t row = std::min(static_cast<size_t>(std::max(position, 0)), owner->FChildren.size());
    // In place already: before itself or before its next sibling.
    if (owner == node->FParent && (row == oldRow || row == oldRow + 1))
        return true;
    Notify([&](TCatalogueObserver& observer) { observer.BeforeMove(node, parent, static_cast<int>(row)); });
    std::unique_ptr<TTreeNode> owned = std::move(from[oldRow]);
    from.erase(from.begin() + static_cast<std::ptrdiff_t>(oldRow));
    // Taking the node out shifted later siblings down one. Among a,b,c,d,e, moving b to position 4
    // gives row 3, so the result is a,c,d,b,e, with b still in front of e.
    if (owner == node->FParent && row > oldRow)
        --row;
    // The subtree keeps its children and records, so FCount does not change.
    node->FParent = owner;
    owner->FChildren.insert(owner->FChildren.begin() + static_cast<std::ptrdiff_t>(row), std::move(owned));
    Notify([&](TCatalogueObserver& observer) { observer.AfterMove(); });
    return true;
}

void TCatalogue::AddObserver(TCatalogueObserver* observer)
{
    // Duplicates are not checked, so an observer added twice is told twice.
    FObservers.push_back(observer);
}

void TCatalogue::RemoveObserver(TCatalogueObserver* observer)
{
    // Removes every occurrence of the pointer; a pointer that is not listed is ignored.
    std::erase(FObservers, observer);
}

void TCatalogue::Destroy(std::unique_ptr<TTreeNode> node)
{
    // Iterative, so that deeply nested catalogues cannot exhaust the stack.
    std::vector<std::unique_ptr<TTreeNode>> pending;
    pending.push_back(std::move(node));
    while (!pending.empty()) {
        std::unique_ptr<TTreeNode> current = std::move(pending.back());
        pending.pop_back();
        // Each node's children are taken over before the node itself is freed, so no destructor
        // recurses; each node's own destructor still runs and deletes its temporary file.
        for (auto& child : current->FChildren)
            pending.push_back(std::move(child));
        current->FChildren.clear();
    }
}

void TCatalogue::Delete(TTreeNode* node)
{
    if (!node || node == FRoot.get())
        return;
    // Counted while the subtree is still whole, so FCount drops by the node and all its
    // descendants.
    const int removed = SubtreeCount(node);
    auto& siblings = node->FParent->FChildren;
    auto it = std::find_if(siblings.begin(), siblings.end(), [node](const auto& p) { return p.get() == node; });
    // A node that is not found among its parent's children is left alone, and no notice is sent.
    if (it == siblings.end())
        return;
    Notify([&](TCatalogueObserver& observer) { observer.BeforeRemove(node); });
    std::unique_ptr<TTreeNode> owned = std::move(*it);
    siblings.erase(it);
    FCount -= removed;
    Notify([&](TCatalogueObserver& observer) { observer.AfterRemove(); });
    // The subtree is freed only after the notices, so it is still whole while observers are told.
    Destroy(std::move(owned));
}

void TCatalogue::Clear()
{
    Notify([&](TCatalogueObserver& observer) { observer.BeforeClear(); });
    // The top level is taken out first so that the tree is already empty when AfterClear goes out;
    // those nodes are freed afterwards.
    std::vector<std::unique_ptr<TTreeNode>> top = std::move(FRoot->FChildren);
    // A moved-from vector is only valid but unspecified; clearing makes sure the root's list is
    // empty.
    FRoot->FChildren.clear();
    FCount = 0;
    Notify([&](TCatalogueObserver& observer) { observer.AfterClear(); });
    for (auto& node : top)
        Destroy(std::move(node));
}

int TCatalogue::ChildCount(const TTreeNode* parent) const
{
    return parent ? parent->ChildCount() : FRoot->ChildCount();
}

TTreeNode* TCatalogue::Child(const TTreeNode* parent, int index) const
{
    return parent ? parent->Child(index) : FRoot->Child(index);
}

std::vector<TTreeNode*> TCatalogue::Nodes() const
{
    std::vector<TTreeNode*> result;
    result.reserve(static_cast<size_t>(FCount));
    // The top-level subtrees are joined in order, giving tree order without the root.
    for (int i = 0; i < FRoot->ChildCount(); ++i) {
        std::vector<TTreeNode*> subtree = SubtreeNodes(FRoot->Child(i));
        result.insert(result.end(), subtree.begin(), subtree.end());
    }
    return result;
}

namespace {

template <typename Node>
std::vector<Node*> SubtreeOf(Node* node)
{
    std::vector<Node*> result;
    // A null node gives an empty list.
    if (!node)
        return result;
    std::vector<Node*> stack {node};
    while (!stack.empty()) {
        Node* current = stack.back();
        stack.pop_back();
        result.push_back(current);
        // Children are pushed last-first so the first child is popped next: for A with children B
        // and C, and D under B, the result is A, B, D, C.
        for (int i = current->ChildCount() - 1; i >= 0; --i)
            stack.push_back(current->Child(i));
    }
    return result;
}

}  // namespace

std::vector<TTreeNode*> SubtreeNodes(TTreeNode* node)
{
    return SubtreeOf(node);
}

std::vector<const TTreeNode*> SubtreeNodes(const TTreeNode* node)
{
    return SubtreeOf(node);
}

bool IsInBranch(const TTreeNode* node, const TTreeNode* ancestor)
{
    // A null node gives false, and since Parent stops below the root, a null ancestor is never
    // matched.
    for (const TTreeNode* current = node; current; current = current->Parent()) {
        if (current == ancestor)
            return true;
    }
    return false;
}

int SubtreeCount(const TTreeNode* node)
{
    // node must not be null. Children are visited in any order, since only the total matters.
    int count = 0;
    std::vector<const TTreeNode*> stack {node};
    while (!stack.empty()) {
        const TTreeNode* current = stack.back();
        stack.pop_back();
        ++count;
        for (int i = 0; i < current->ChildCount(); ++i)
            stack.push_back(current->Child(i));
    }
    return count;
}

int64_t FileBytes(const std::vector<TTreeNode*>& nodes)
{
    int64_t bytes = 0;
    for (const TTreeNode* node : nodes) {
        // Folders are skipped; each file counts its Size as added, not its packed length.
        if (!node->IsFolder())
            bytes += node->Item().Size;
    }
    return bytes;
}

std::string ItemPath(const TTreeNode* stop, const TTreeNode* node, bool excludeStop, char separator)
{
    std::string path;
    for (const TTreeNode* current = node; current; current = current->Parent()) {
        if (excludeStop && current == stop)
            break;
        // Names are prepended while walking up, and folders get a trailing separator. For f.txt in
        // B in top-level A with a null stop this gives A\B\f.txt; a folder node itself ends with a
        // separator.
        path = current->IsFolder() ? current->Text() + separator + path : current->Text() + path;
        // Without excludeStop, stop's own name goes into the path before the walk ends.
        if (current == stop)
            break;
    }
    return path;
}

}  // namespace pyxa
