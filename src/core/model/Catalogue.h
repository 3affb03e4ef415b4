#pragma once
// The catalogue tree: ordered children, parent links, one item record per node.
// Tree order is each node followed by its whole subtree, siblings in order.

#include "model/ItemInfo.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace pyxa {

class TCatalogue;
class TTreeNode;

// Told of every change of the tree's shape, before and after it, so that a view can follow the
// tree step by step instead of forgetting everything it shows.
class TCatalogueObserver {
public:
    virtual ~TCatalogueObserver() = default;
    // A node is about to be inserted at position among the children of parent (null: top level).
    virtual void BeforeInsert(const TTreeNode* parent, int position) = 0;
    virtual void AfterInsert() = 0;
    // The node and its subtree are about to go.
    virtual void BeforeRemove(const TTreeNode* node) = 0;
    virtual void AfterRemove() = 0;
    // The children of parent (null: top level) are about to change their order.
    // The node with its subtree is about to move to position among the children of parent (null:
    // top level); position counts the children as they are before the move.
    virtual void BeforeMove(const TTreeNode* node, const TTreeNode* parent, int position) = 0;
    virtual void AfterMove() = 0;
    virtual void BeforeReorder(const TTreeNode* parent) = 0;
    virtual void AfterReorder() = 0;
    virtual void BeforeClear() = 0;
    virtual void AfterClear() = 0;
};

class TTreeNode {
public:
    ~TTreeNode();
    TTreeNode(const TTreeNode&) = delete;
    TTreeNode& operator=(const TTreeNode&) = delete;

    TItemInfo& Item() { return *FItem; }
    const TItemInfo& Item() const { return *FItem; }
    const std::string& Text() const { return FItem->Name; }
    bool IsFolder() const { return FItem->IsFolder; }

    // nullptr for a top-level node.
    TTreeNode* Parent() const;
    int ChildCount() const { return static_cast<int>(FChildren.size()); }
    TTreeNode* Child(int index) const { return FChildren[static_cast<size_t>(index)].get(); }
    bool HasChildren() const { return !FChildren.empty(); }
    // Position among its siblings.
    int IndexInParent() const;

    // Image and selected-image index are the same value; nodes built from the index start with 0.
    int ImageIndex = 0;
    int StateIndex = -1;
    // Open in the view. The front end sets and clears it as it expands and collapses the node; a
    // restricted folder becomes expanded only through OpenRestrictedFolder. The state dies with the
    // node, so a deleted folder can never pass its opening on to a new one.
    bool Expanded = false;

private:
    friend class TCatalogue;
    explicit TTreeNode(std::unique_ptr<TItemInfo> item) : FItem(std::move(item)) {}

    TTreeNode* FParent = nullptr;
    bool FIsRoot = false;
    std::unique_ptr<TItemInfo> FItem;
    std::vector<std::unique_ptr<TTreeNode>> FChildren;
};

class TCatalogue {
public:
    TCatalogue();
    ~TCatalogue();
    TCatalogue(const TCatalogue&) = delete;
    TCatalogue& operator=(const TCatalogue&) = delete;

    // Appends a node as the last child of parent (nullptr: the top level).
    TTreeNode* Add(TTreeNode* parent, std::unique_ptr<TItemInfo> item);
    // Inserts a node at position among the children of parent.
    TTreeNode* Insert(TTreeNode* parent, int position, std::unique_ptr<TItemInfo> item);
    // Reorders the children of parent (the top level when null), keeping equal ones in order.
    void SortChildren(TTreeNode* parent, const std::function<bool(const TTreeNode&, const TTreeNode&)>& less);
    // Moves a node with its subtree, records and all, to position among the children of parent
    // (the top level when null), counted as the children are before the move; past the end
    // appends. Refused (false) when parent lies in the node's own branch.
    bool Move(TTreeNode* node, TTreeNode* parent, int position);
    // Removes a node with its subtree; pending items' temporary files are deleted.
    void Delete(TTreeNode* node);
    // Empties the catalogue; pending items' temporary files are deleted.
    void Clear();

    int Count() const { return FCount; }
    bool Empty() const { return FCount == 0; }
    int TopLevelCount() const { return FRoot->ChildCount(); }
    TTreeNode* TopLevel(int index) const { return FRoot->Child(index); }
    // Children of parent, or the top level for nullptr.
    int ChildCount(const TTreeNode* parent) const;
    TTreeNode* Child(const TTreeNode* parent, int index) const;

    // Every node in tree order.
    std::vector<TTreeNode*> Nodes() const;

    // Observers are told in the order they were added; one must be removed before it goes away.
    void AddObserver(TCatalogueObserver* observer);
    void RemoveObserver(TCatalogueObserver* observer);

private:
    TTreeNode* Attach(TTreeNode* parent, size_t position, std::unique_ptr<TItemInfo> item);
    static void Destroy(std::unique_ptr<TTreeNode> node);
    template <typename Tell>
    void Notify(const Tell& tell) const;

    std::unique_ptr<TTreeNode> FRoot;
    int FCount = 0;
    std::vector<TCatalogueObserver*> FObservers;
};

// The node followed by its whole subtree, in tree order.
std::vector<TTreeNode*> SubtreeNodes(TTreeNode* node);
std::vector<const TTreeNode*> SubtreeNodes(const TTreeNode* node);
// Whether node is ancestor or lies below it.
bool IsInBranch(const TTreeNode* node, const TTreeNode* ancestor);
// Number of nodes in the subtree of node, node included.
int SubtreeCount(const TTreeNode* node);
// The sizes of the file items among nodes, added up.
int64_t FileBytes(const std::vector<TTreeNode*>& nodes);

// Path of node relative to stop: each folder contributes its text and a separator in front of the
// path built so far, a file its text. With excludeStop the walk ends before stop, otherwise after it.
// A null stop (or one that is not an ancestor) gives the full catalogue path.
std::string ItemPath(const TTreeNode* stop, const TTreeNode* node, bool excludeStop, char separator = '\\');

}  // namespace pyxa
