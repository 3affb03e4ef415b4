#include "CataloguePath.h"

namespace pyxa::cli {

std::string CataloguePath(const TTreeNode& node)
{
    return ItemPath(nullptr, &node, false, '/');
}

std::vector<std::string> PathNames(const std::string& path)
{
    std::vector<std::string> names;
    size_t start = 0;
    while (start < path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        if (end > start)
            names.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return names;
}

TTreeNode* ChildNamed(const TCatalogue& tree, const TTreeNode* parent, const std::string& name)
{
    for (int i = 0; i < tree.ChildCount(parent); ++i) {
        TTreeNode* child = tree.Child(parent, i);
        if (child->Text() == name)
            return child;
    }
    return nullptr;
}

TTreeNode* FindByPath(const TCatalogue& tree, const std::string& path)
{
    TTreeNode* found = nullptr;
    for (const std::string& name : PathNames(path)) {
        if (found && !found->IsFolder())
            return nullptr;
        found = ChildNamed(tree, found, name);
        if (!found)
            return nullptr;
    }
    return found;
}

}  // namespace pyxa::cli
