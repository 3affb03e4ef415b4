/*
 * Tests the path helpers that extraction relies on. SafeItemName turns any item name into one
 * plain path component, and VisibleName writes control characters as escapes for messages. IsLink
 * tells symbolic links, dangling ones included, from other entries. TExtractionPlaces maps
 * catalogue nodes to destination paths as a walk goes through them in order, and MakeFolder
 * creates one folder below an opened TFolderHandle, reporting errors as error codes.
 */
#include "transfer/ExtractionPath.h"
#include "transfer/Folders.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <ostream>

namespace pyxa {
namespace {

namespace fs = std::filesystem;

// One name and the component SafeItemName must make of it.
struct NameCase {
    std::string Name;
    std::string Safe;
};

// Lets gtest print a case through VisibleName, so names holding NUL or line breaks show as
// escapes.
void PrintTo(const NameCase& c, std::ostream* os)
{
    *os << '"' << VisibleName(c.Name) << '"';
}

class SafeItemNameTest : public ::testing::TestWithParam<NameCase> {};

// Beyond the exact result, joining it under /out must give a direct child that normalising leaves
// unchanged, so no ".", ".." or separator can survive in it.
TEST_P(SafeItemNameTest, GivesOnePlainComponent)
{
    const std::string safe = SafeItemName(GetParam().Name);
    EXPECT_EQ(safe, GetParam().Safe);
    const fs::path joined = fs::path("/out") / safe;
    EXPECT_EQ(joined.parent_path(), fs::path("/out"));
    EXPECT_EQ(joined.lexically_normal(), joined);
}

// "..", "." and "" become "No Name", while "..." and ".hidden" stay. Slashes, NUL, newline and DEL
// each become "_", and backslash, colon and UTF-8 bytes are kept.
INSTANTIATE_TEST_SUITE_P(
    Names, SafeItemNameTest,
    ::testing::Values(NameCase {"report.txt", "report.txt"}, NameCase {"..", "No Name"}, NameCase {".", "No Name"},
                      NameCase {"", "No Name"}, NameCase {"...", "..."}, NameCase {".hidden", ".hidden"},
                      NameCase {"a/../../escape", "a_.._.._escape"}, NameCase {"/abs", "_abs"}, NameCase {"/", "_"},
                      NameCase {std::string("x\0y", 3), "x_y"}, NameCase {std::string("\0", 1), "_"},
                      NameCase {"line\nbreak\x7f", "line_break_"}, NameCase {"back\\slash:colon", "back\\slash:colon"},
                      NameCase {"caf\xC3\xA9", "caf\xC3\xA9"}));

TEST(VisibleNameTest, ShowsControlCharactersAsEscapes)
{
    // Escapes use two upper-case hex digits ("\x0A"); slashes and dots stay as they are.
    EXPECT_EQ(VisibleName(std::string("x\0y\n", 4)), "x\\x00y\\x0A");
    EXPECT_EQ(VisibleName("a/../b"), "a/../b");
}

// A missing path is not a link, but a dangling link is, so IsLink looks at the entry itself rather
// than its target.
TEST(IsLinkTest, TellsLinksFromEverythingElse)
{
    test::TempDir dir;
    const fs::path base = fs::canonical(dir.Path());
    fs::create_directory(base / "folder");
    test::WriteFile(base / "file", "x");
    fs::create_directory_symlink(base / "folder", base / "link");
    fs::create_symlink(base / "missing", base / "dangling");

    EXPECT_FALSE(IsLink(base / "folder"));
    EXPECT_FALSE(IsLink(base / "file"));
    EXPECT_FALSE(IsLink(base / "missing"));
    EXPECT_TRUE(IsLink(base / "link"));
    EXPECT_TRUE(IsLink(base / "dangling"));
}

class ExtractionPlacesTest : public ::testing::Test {
protected:
    // Makes an item with just a name and a folder flag and hangs it under parent, or at the top
    // level for nullptr.
    TTreeNode* Add(TTreeNode* parent, const std::string& name, bool isFolder)
    {
        auto item = std::make_unique<TItemInfo>();
        item->Name = name;
        item->IsFolder = isFolder;
        return Tree.Add(parent, std::move(item));
    }

    // Top-level nodes in catalogue order, the roots TExtractionPlaces is given for a whole
    // extraction.
    std::vector<const TTreeNode*> TopLevel() const
    {
        std::vector<const TTreeNode*> nodes;
        for (int i = 0; i < Tree.TopLevelCount(); ++i)
            nodes.push_back(Tree.TopLevel(i));
        return nodes;
    }

    TCatalogue Tree;
};

// A/B/c.txt, A/d.txt, e.txt: the walk leaves B early and goes on with what follows it.
TEST_F(ExtractionPlacesTest, EachPathIsItsFoldersPathAndItsName)
{
    TTreeNode* a = Add(nullptr, "A", true);
    TTreeNode* b = Add(a, "B", true);
    TTreeNode* c = Add(b, "c.txt", false);
    TTreeNode* d = Add(a, "d.txt", false);
    TTreeNode* e = Add(nullptr, "e.txt", false);
    const fs::path out("/out");

    // Built from every top-level node, each path is the destination, then each folder's name, then
    // the node's name.
    TExtractionPlaces whole(out, TopLevel());
    EXPECT_EQ(whole.Place(*a).Path, out / "A");
    EXPECT_EQ(whole.Place(*b).Path, out / "A" / "B");
    EXPECT_EQ(whole.Place(*c).Path, out / "A" / "B" / "c.txt");
    EXPECT_EQ(whole.Place(*d).Path, out / "A" / "d.txt");
    EXPECT_EQ(whole.Place(*e).Path, out / "e.txt");

    // Given b as the only root, paths start at B itself rather than at A/B.
    TExtractionPlaces fromB(out, {b});
    EXPECT_EQ(fromB.Place(*b).Path, out / "B");
    EXPECT_EQ(fromB.Place(*c).Path, out / "B" / "c.txt");

    // Place is called in walk order; skipping B's subtree must still give d and e the paths they
    // would have had.
    TExtractionPlaces skipping(out, TopLevel());
    skipping.Place(*a);
    skipping.Place(*b);  // its subtree is left out
    EXPECT_EQ(skipping.Place(*d).Path, out / "A" / "d.txt");
    EXPECT_EQ(skipping.Place(*e).Path, out / "e.txt");
}

// The chain of folders never makes a path longer than its own names.
TEST_F(ExtractionPlacesTest, ADeepChainGivesOneComponentPerLevel)
{
    TTreeNode* parent = nullptr;
    for (int level = 0; level < 500; ++level)
        parent = Add(parent, level % 2 ? ".." : "d", true);
    TExtractionPlaces places("/out", TopLevel());
    fs::path last;
    // SubtreeNodes gives the nodes of the chain in walk order, which Place takes them in.
    for (const TTreeNode* node : SubtreeNodes(static_cast<const TTreeNode*>(Tree.TopLevel(0))))
        last = places.Place(*node).Path;
    const fs::path below = last.lexically_relative("/out");
    EXPECT_EQ(std::distance(below.begin(), below.end()), 500);
    EXPECT_EQ(last.filename(), "No Name");
    EXPECT_EQ(last.lexically_normal(), last);
}

// Opens a handle on a folder, records a test failure with the error text if that fails, and
// returns the handle as it came back.
std::shared_ptr<const TFolderHandle> OpenFolder(const fs::path& path)
{
    std::error_code error;
    auto folder = TFolderHandle::Open(path, error);
    EXPECT_TRUE(folder) << path << ": " << error.message();
    return folder;
}

// A false error code means success; an existing folder counts as success and keeps its contents,
// and a handle on a subfolder makes folders below it.
TEST(MakeFolderTest, MakesTheFolderAndKeepsAnExistingOne)
{
    test::TempDir dir;
    const auto base = OpenFolder(dir.Path());
    test::WriteFile(dir.Path() / "a" / "kept.txt", "kept");
    EXPECT_FALSE(MakeFolder(*base, "a"));
    EXPECT_EQ(test::ReadFile(dir.Path() / "a" / "kept.txt"), "kept");
    EXPECT_FALSE(MakeFolder(*OpenFolder(dir.Path() / "a"), "b"));
    EXPECT_TRUE(fs::is_directory(dir.Path() / "a" / "b"));
}

// A file, as the folder or as its parent, gives not_a_directory. A link gives
// too_many_symbolic_link_levels and nothing appears in its target, and a missing parent gives
// no_such_file_or_directory.
TEST(MakeFolderTest, FailsOnAFileALinkOrAMissingParent)
{
    test::TempDir dir;
    const auto base = OpenFolder(dir.Path());
    test::WriteFile(dir.Path() / "file", "x");
    fs::create_directory(dir.Path() / "elsewhere");
    fs::create_directory_symlink(dir.Path() / "elsewhere", dir.Path() / "link");

    EXPECT_EQ(MakeFolder(*base, "file"), std::errc::not_a_directory);
    EXPECT_EQ(MakeFolder(*base, "file/sub"), std::errc::not_a_directory);
    EXPECT_EQ(MakeFolder(*base, "link"), std::errc::too_many_symbolic_link_levels);
    EXPECT_EQ(MakeFolder(*base, "missing/sub"), std::errc::no_such_file_or_directory);
    EXPECT_TRUE(fs::is_empty(dir.Path() / "elsewhere"));
}

}  // namespace
}  // namespace pyxa
