/*
 * Checks the naming helpers on bare catalogues. CleanItemName trims blanks, drops line breaks,
 * turns colons, slashes, backslashes and NUL into underscores, and turns empty, blank or dot-only
 * names into "No Name". The unique-name helpers count up past clashing names, without case unless
 * TNameMatch::Exact is given, and can ignore one node. NameExistsAmongSiblings and NodeExists
 * answer membership questions, and SortFolder orders folders before files by name.
 */
#include "editing/NameRules.h"
#include "editing/Sort.h"
#include "support/FakeHost.h"

#include <gtest/gtest.h>

namespace pyxa {
namespace {

// Builds a bare record of the given name and kind, for the tree to own.
std::unique_ptr<TItemInfo> Item(const std::string& name, bool folder)
{
    auto item = std::make_unique<TItemInfo>();
    item->Name = name;
    item->IsFolder = folder;
    return item;
}

TEST(CleanItemName, TrimsReplacesAndDropsDots)
{
    // Other characters such as * ? < > | and quotes are kept, and a dot is kept unless the name is
    // only dots.
    const std::pair<std::string, std::string> cases[] = {
        {"  a:b\\c.  ", "a_b_c."},
        {"...", "No Name"},
        {"", "No Name"},
        {" \t ", "No Name"},
        {".hidden", ".hidden"},
        {"name.", "name."},
        {"a.b.c", "a.b.c"},
        {"two\r\nlines", "twolines"},
        {"dir/file", "dir_file"},
        {"..", "No Name"},
        {"../../etc/passwd", ".._.._etc_passwd"},
        {std::string("nul\0byte", 8), "nul_byte"},
        {"keep *?<>|\" these", "keep *?<>|\" these"},
        {"\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9"},
    };
    for (const auto& [raw, cleaned] : cases)
        EXPECT_EQ(CleanItemName(raw), cleaned) << raw;
}

TEST(UniqueNames, CountUpPastCaseInsensitiveClashes)
{
    TCatalogue tree;
    TTreeNode* folder = tree.Add(nullptr, Item("F", true));
    tree.Add(folder, Item("a.txt", false));
    tree.Add(folder, Item("copy (1) of A.TXT", false));
    // "a.txt" and "copy (1) of A.TXT" both clash without case, so the count starts at 2. The free
    // "b.txt" comes back unchanged, and " .x: " is cleaned first.
    EXPECT_EQ(UniqueCopyName(tree, "A.txt", folder), "Copy (2) of A.txt");
    EXPECT_EQ(UniqueCopyName(tree, "b.txt", folder), "b.txt");
    EXPECT_EQ(UniqueCopyName(tree, " .x: ", folder), ".x_");

    tree.Add(nullptr, Item("New Folder", true));
    tree.Add(nullptr, Item("new folder (1)", false));
    // The file "new folder (1)" blocks number 1 just as a folder would; ignoring that node frees
    // the number again.
    EXPECT_EQ(UniqueSiblingName(tree, nullptr, "New Folder", nullptr), "New Folder (2)");
    TTreeNode* self = tree.TopLevel(2);
    ASSERT_EQ(self->Text(), "new folder (1)");
    EXPECT_EQ(UniqueSiblingName(tree, nullptr, "New Folder", self), "New Folder (1)") << "ignored node";
    // Only A-Z fold: other letters must match exactly.
    tree.Add(nullptr, Item("\xC3\x89t\xC3\xA9", false));
    EXPECT_EQ(UniqueSiblingName(tree, nullptr, "\xC3\xA9t\xC3\xA9", nullptr), "\xC3\xA9t\xC3\xA9");
}

struct MatchCase {
    const char* Name;
    TNameMatch Match;
    std::string Wanted;
    std::string Copy;     // from UniqueCopyName
    std::string Sibling;  // from UniqueSiblingName
};

// With Exact, only identical names clash: "Copy (1) of a.txt" blocks 1, but "copy (2) of a.txt"
// does not block 2. Folded, both block, giving 3. "docs" clashes with "Docs" and "docs (1)" only
// when folded, so the sibling name becomes "docs (2)".
TEST(UniqueNames, ExactMatchCountsUpOnlyPastIdenticalNames)
{
    TCatalogue tree;
    for (const char* name : {"a.txt", "Copy (1) of a.txt", "copy (2) of a.txt", "Docs", "docs (1)"})
        tree.Add(nullptr, Item(name, false));
    const MatchCase cases[] = {
        {"same name, exact", TNameMatch::Exact, "a.txt", "Copy (2) of a.txt", "a.txt (1)"},
        {"same name, folded", TNameMatch::IgnoringCase, "a.txt", "Copy (3) of a.txt", "a.txt (1)"},
        {"other case, exact", TNameMatch::Exact, "A.TXT", "A.TXT", "A.TXT"},
        {"other case, folded", TNameMatch::IgnoringCase, "A.TXT", "Copy (3) of A.TXT", "A.TXT (1)"},
        {"folder, exact", TNameMatch::Exact, "docs", "docs", "docs"},
        {"folder, folded", TNameMatch::IgnoringCase, "docs", "Copy (1) of docs", "docs (2)"},
        {"numbered twin, exact", TNameMatch::Exact, "Docs", "Copy (1) of Docs", "Docs (1)"},
    };
    for (const MatchCase& c : cases) {
        EXPECT_EQ(UniqueCopyName(tree, c.Wanted, nullptr, c.Match), c.Copy) << c.Name;
        EXPECT_EQ(UniqueSiblingName(tree, nullptr, c.Wanted, nullptr, c.Match), c.Sibling) << c.Name;
    }
}

TEST(UniqueNames, SiblingTestsKindAndCase)
{
    TCatalogue tree;
    tree.Add(nullptr, Item("docs", true));
    tree.Add(nullptr, Item("notes", false));
    // The fourth argument turns on case folding and the fifth gives the kind sought, so a file
    // named like a folder is no clash.
    EXPECT_TRUE(NameExistsAmongSiblings(tree, nullptr, "docs", false, true));
    EXPECT_FALSE(NameExistsAmongSiblings(tree, nullptr, "DOCS", false, true));
    EXPECT_TRUE(NameExistsAmongSiblings(tree, nullptr, "DOCS", true, true));
    EXPECT_FALSE(NameExistsAmongSiblings(tree, nullptr, "docs", false, false)) << "a file may share a folder's name";
}

TEST(NodeExists, FindsOnlyNodesInTheBranch)
{
    TCatalogue tree;
    // NodeExists tells whether the node lies in the branch, the branch head included; a null
    // branch means the whole tree, and a null node is not found.
    EXPECT_FALSE(NodeExists(tree, nullptr, nullptr));
    TTreeNode* a = tree.Add(nullptr, Item("a", true));
    TTreeNode* inner = tree.Add(a, Item("x", false));
    TTreeNode* b = tree.Add(nullptr, Item("b", true));
    EXPECT_TRUE(NodeExists(tree, a, a));
    EXPECT_TRUE(NodeExists(tree, inner, a));
    EXPECT_FALSE(NodeExists(tree, b, a));
    EXPECT_TRUE(NodeExists(tree, b, nullptr));
    EXPECT_FALSE(NodeExists(tree, nullptr, a));
}

TEST(SortFolder, FoldersFirstThenNamesWithoutCaseOnEveryLevel)
{
    test::FakeHost host;
    TCatalogue tree;
    TTreeNode* top = tree.Add(nullptr, Item("top", true));
    tree.Add(top, Item("b.txt", false));
    tree.Add(top, Item("Zed", true));
    tree.Add(top, Item("A.txt", false));
    TTreeNode* alpha = tree.Add(top, Item("alpha", true));
    tree.Add(alpha, Item("y", false));
    tree.Add(alpha, Item("X", false));
    // With the recursive flag the folder alpha is sorted too; X comes before y because case is
    // ignored.
    SortFolder(tree, top, true, host);
    std::vector<std::string> names;
    for (TTreeNode* node : tree.Nodes())
        names.push_back(node->Text());
    EXPECT_EQ(names, (std::vector<std::string> {"top", "alpha", "X", "y", "Zed", "A.txt", "b.txt"}));
}

}  // namespace
}  // namespace pyxa
