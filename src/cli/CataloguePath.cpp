/*
 * Builds the "/"-joined paths the CLI shows for catalogue nodes, and resolves such paths back to
 * nodes. TCataloguePaths reuses the path of the enclosing folder during a tree-order walk.
 * FindByPath splits a path into names and descends one child per name; every name except the last
 * must be a folder.
 */
#include "CataloguePath.h"

namespace pyxa::cli {

std::string CataloguePath(const TTreeNode& node)
{
    return ItemPath(nullptr, &node, false, '/');
}

const std::string& TCataloguePaths::Next(const TTreeNode& node)
{
    // Folders that the walk has left are popped. Example: after A/ and A/x, the top-level node B
    // pops A, and its path starts empty.
    while (!FFolders.empty() && FFolders.back().Node != node.Parent())
        FFolders.pop_back();
    FPath.resize(FFolders.empty() ? 0 : FFolders.back().Length);
    FPath += node.Text();
    if (node.IsFolder()) {
        FPath += '/';
        // The stored length includes the "/", so a child's path is cut back to exactly "A/".
        FFolders.push_back({&node, FPath.size()});
    }
    return FPath;
}

std::vector<std::string> PathNames(const std::string& path)
{
    std::vector<std::string> names;
    size_t start = 0;
    // "a//b/" gives ["a", "b"]; an empty path gives no names.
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

TTreeNode* ChildNamed(const TCatalogue& tree, const TTreeNode* parent, const std::string& name, bool folderOnly)
{
    for (int i = 0; i < tree.ChildCount(parent); ++i) {
        TTreeNode* child = tree.Child(parent, i);
        if (child->Text() == name && (child->IsFolder() || !folderOnly))
            return child;
    }
    return nullptr;
}

bool FolderOnPath(const std::string& path, size_t index, size_t count)
{
    // For "a/b", index 0 must be a folder and index 1 may be either; for "a/b/", index 1 must be a
    // folder too.
    return index + 1 < count || path.ends_with('/');
}

TTreeNode* FindByPath(const TCatalogue& tree, const std::string& path)
{
    const std::vector<std::string> names = PathNames(path);
    TTreeNode* found = nullptr;
    for (size_t i = 0; i < names.size(); ++i) {
        // found starts null, so the first name is looked up at the top level.
        found = ChildNamed(tree, found, names[i], FolderOnPath(path, i, names.size()));
        if (!found)
            return nullptr;
    }
    return found;
}

}  // namespace pyxa::cli
