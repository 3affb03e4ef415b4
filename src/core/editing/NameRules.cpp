/*
 * Cleans item names and keeps them unique among siblings. Two comparisons exist: exact byte
 * equality, and equality with only A-Z folded. TNameMatch picks one for the unique-name
 * generators, while NameExistsAmongSiblings picks one by a bool and compares only nodes of the
 * same kind. Also builds new folder records and nodes, and checks whether a node lies in the tree
 * or in a branch.
 */
#include "editing/NameRules.h"

#include <algorithm>

namespace pyxa {

namespace {

bool IsBlankOrControl(unsigned char c)
{
    // Covers the space, the C0 controls and DEL. Bytes from 0x80 up are kept, so UTF-8 characters
    // at the ends of a name survive trimming.
    return c == ' ' || c < 0x20 || c == 0x7F;
}

char FoldAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameText(const std::string& a, const std::string& b, TNameMatch match)
{
    return match == TNameMatch::Exact ? a == b : SameTextIgnoringCase(a, b);
}

// ignored lets a node being renamed skip its own name; files and folders both count here.
bool SiblingTextMatches(const TCatalogue& tree, const TTreeNode* parent, const std::string& candidate,
                        const TTreeNode* ignored, TNameMatch match)
{
    for (int i = 0; i < tree.ChildCount(parent); ++i) {
        const TTreeNode* child = tree.Child(parent, i);
        if (child != ignored && SameText(child->Text(), candidate, match))
            return true;
    }
    return false;
}

}  // namespace

bool SameTextIgnoringCase(const std::string& a, const std::string& b)
{
    // Lengths are compared first. Only A-Z fold, so "É" and "é" differ, as their UTF-8 bytes do.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return FoldAscii(x) == FoldAscii(y); });
}

std::string CleanItemName(const std::string& name)
{
    size_t first = 0;
    size_t last = name.size();
    // Only the ends are trimmed, so a tab inside a name stays, while CR and LF anywhere are
    // removed: "  a/b\r\n" gives "a_b".
    while (first < last && IsBlankOrControl(static_cast<unsigned char>(name[first])))
        ++first;
    while (last > first && IsBlankOrControl(static_cast<unsigned char>(name[last - 1])))
        --last;
    std::string cleaned;
    for (size_t i = first; i < last; ++i) {
        const char c = name[i];
        if (c == '\r' || c == '\n')
            continue;
        // "/" separates paths on this platform, as "\" and ":" do elsewhere; NUL ends names.
        cleaned += c == '\\' || c == ':' || c == '/' || c == '\0' ? '_' : c;
    }
    // Leading and trailing dots are part of names here (".config" is a hidden folder, not
    // "config"); only a name made of nothing but dots is no name at all.
    if (cleaned.find_first_not_of('.') == std::string::npos)
        return "No Name";
    return cleaned;
}

std::string UniqueSiblingName(const TCatalogue& tree, const TTreeNode* parent, const std::string& wanted,
                              const TTreeNode* ignored, TNameMatch match)
{
    std::string candidate = wanted;
    // Each number is applied afresh to wanted: "New Folder", then "New Folder (1)", then "New
    // Folder (2)", never "New Folder (1) (1)".
    for (int n = 1; SiblingTextMatches(tree, parent, candidate, ignored, match); ++n)
        candidate = wanted + " (" + std::to_string(n) + ")";
    return candidate;
}

std::string UniqueCopyName(const TCatalogue& tree, const std::string& wanted, const TTreeNode* parent, TNameMatch match)
{
    // The cleaned name is the base for every numbered copy, so "x" tries "x", then "Copy (1) of
    // x", then "Copy (2) of x".
    const std::string base = CleanItemName(wanted);
    std::string candidate = base;
    for (int n = 1; SiblingTextMatches(tree, parent, candidate, nullptr, match); ++n)
        candidate = NumberedCopyName(base, n);
    return candidate;
}

bool NameExistsAmongSiblings(const TCatalogue& tree, const TTreeNode* parent, const std::string& name, bool ignoreCase,
                             bool isFolder)
{
    for (int i = 0; i < tree.ChildCount(parent); ++i) {
        const TTreeNode* child = tree.Child(parent, i);
        // A file and a folder with the same name do not collide here.
        if (child->IsFolder() == isFolder &&
            SameText(child->Text(), name, ignoreCase ? TNameMatch::IgnoringCase : TNameMatch::Exact))
            return true;
    }
    return false;
}

bool NodeExists(const TCatalogue& tree, const TTreeNode* node, const TTreeNode* root)
{
    if (tree.Empty() || !node)
        return false;
    // Without a root, every node of the tree is scanned.
    if (!root) {
        for (const TTreeNode* current : tree.Nodes()) {
            if (current == node)
                return true;
        }
        return false;
    }
    for (const TTreeNode* current : SubtreeNodes(root)) {
        if (current == node)
            return true;
    }
    return false;
}

std::unique_ptr<TItemInfo> NewFolderItem(const std::string& name)
{
    auto item = std::make_unique<TItemInfo>();
    item->Name = name;
    item->IsFolder = true;
    item->Added = NowDateTimeZ();
    item->Original = NowDateTimeZ();
    return item;
}

TTreeNode* AddFolderNode(TCatalogue& tree, TTreeNode* parent, const std::string& name)
{
    return tree.Add(parent, NewFolderItem(name));
}

std::string NumberedCopyName(const std::string& name, int n)
{
    return "Copy (" + std::to_string(n) + ") of " + name;
}

}  // namespace pyxa
