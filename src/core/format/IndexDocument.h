#pragma once
// The catalogue index: an XML document with one element per item, nested as the tree.

#include "model/Catalogue.h"

#include <filesystem>
#include <pugixml.hpp>

namespace pyxa {

// Writes the document for the tree and the read-only lock into a new scratch file, readable by the
// owner alone; false when the file was not written, also when the name exists.
bool WriteIndexDocument(const TCatalogue& tree, bool locked, const std::filesystem::path& file);
// Appends the element of one node after the parent element's children.
pugi::xml_node AddIndexElement(const TTreeNode& node, pugi::xml_node parent);
// Builds the tree from a loaded document (the items below its root element), emptying the
// document of those elements as it goes.
void ReadIndexTree(pugi::xml_document& document, TCatalogue& tree);
// Appends the node of one element as the last child of parent (nullptr: the top level).
TTreeNode* AddItemFromElement(const pugi::xml_node& element, TCatalogue& tree, TTreeNode* parent);

}  // namespace pyxa
