#pragma once
// Catalogue paths on the command line: names joined by "/", a folder's path may end with "/".

#include "model/Catalogue.h"

#include <string>
#include <vector>

namespace pyxa::cli {

// The path pyxa-cli shows for a node: folders end with "/".
std::string CataloguePath(const TTreeNode& node);
// The names of a path from the top, empty ones (doubled or trailing "/") left out.
std::vector<std::string> PathNames(const std::string& path);
// The first child of parent (null: the top level) carrying exactly name, or nullptr.
TTreeNode* ChildNamed(const TCatalogue& tree, const TTreeNode* parent, const std::string& name);
// The node a path names, or nullptr.
TTreeNode* FindByPath(const TCatalogue& tree, const std::string& path);

}  // namespace pyxa::cli
