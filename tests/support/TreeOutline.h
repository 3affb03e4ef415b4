#pragma once
// Catalogue trees written as outlines: one path per node in tree order, "/" between names, a
// folder's path ending with "/". Tests build a tree from an outline and compare a tree with one.

#include "model/Catalogue.h"

#include <memory>
#include <string>
#include <vector>

namespace pyxa::test {

using TOutline = std::vector<std::string>;

inline std::string OutlinePath(const TTreeNode& node)
{
    return ItemPath(nullptr, &node, false, '/');
}

// The node an outline path names, or null.
inline TTreeNode* NodeAt(const TCatalogue& tree, const std::string& path)
{
    for (TTreeNode* node : tree.Nodes()) {
        if (OutlinePath(*node) == path)
            return node;
    }
    return nullptr;
}

// Adds the outline's nodes in order; each one's parent must come before it.
inline void BuildTree(TCatalogue& tree, const TOutline& outline)
{
    for (const std::string& path : outline) {
        const bool folder = path.back() == '/';
        const std::string bare = folder ? path.substr(0, path.size() - 1) : path;
        const size_t slash = bare.rfind('/');
        auto item = std::make_unique<TItemInfo>();
        item->Name = slash == std::string::npos ? bare : bare.substr(slash + 1);
        item->IsFolder = folder;
        item->Size = folder ? 0 : 1;
        TTreeNode* parent = slash == std::string::npos ? nullptr : NodeAt(tree, bare.substr(0, slash + 1));
        tree.Add(parent, std::move(item));
    }
}

inline TOutline Outline(const TCatalogue& tree)
{
    TOutline outline;
    for (const TTreeNode* node : tree.Nodes())
        outline.push_back(OutlinePath(*node));
    return outline;
}

}  // namespace pyxa::test
