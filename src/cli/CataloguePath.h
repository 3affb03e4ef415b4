#pragma once
// Catalogue paths on the command line: names joined by "/", a folder's path may end with "/".

#include "model/Catalogue.h"

#include <string>
#include <vector>

namespace pyxa::cli {

// The path pyxa-cli shows for a node: folders end with "/".
std::string CataloguePath(const TTreeNode& node);

// The paths of the nodes of a walk in tree order, each built on its folder's, so that a node
// costs its own name whatever its depth; the same text as CataloguePath.
class TCataloguePaths {
public:
    // The path of node, the next node of the walk; valid until the next call.
    const std::string& Next(const TTreeNode& node);

private:
    struct TFolder {
        const TTreeNode* Node;
        size_t Length;  // of its path, with the "/" after the name
    };
    std::vector<TFolder> FFolders;  // the folders above the last node, outermost first
    std::string FPath;
};
// The names of a path from the top, empty ones (doubled or trailing "/") left out.
std::vector<std::string> PathNames(const std::string& path);
// The first child of parent (null: the top level) carrying exactly name, or nullptr; with
// folderOnly the first folder carrying it, as a file and a folder may share a name.
TTreeNode* ChildNamed(const TCatalogue& tree, const TTreeNode* parent, const std::string& name,
                      bool folderOnly = false);
// Whether the name at index among a path's count names must be a folder: more of the path
// follows it, or the path ends with "/".
bool FolderOnPath(const std::string& path, size_t index, size_t count);
// The node a path names, or nullptr. A path ending with "/" names a folder.
TTreeNode* FindByPath(const TCatalogue& tree, const std::string& path);

}  // namespace pyxa::cli
