/*
 * Tests the info texts built for one stored item, for a folder with its subtree and for the saved
 * container, and which of them SelectedInfoText returns for the current selection. Each test
 * builds items or a TCatalogue tree by hand, splits the returned Content on CRLF with Lines and
 * compares the fields line by line.
 */
#include "container/ContainerInfo.h"
#include "format/Iso8601.h"
#include "support/FakeHost.h"
#include "support/FileUtil.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace pyxa {
namespace {

// Splits only on CRLF, so a lone LF stays inside a line; an empty string gives one empty line, and
// text ending in CRLF gives a trailing empty line.
std::vector<std::string> Lines(const std::string& content)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t at = content.find("\r\n"); at != std::string::npos; at = content.find("\r\n", start)) {
        lines.push_back(content.substr(start, at - start));
        start = at + 2;
    }
    lines.push_back(content.substr(start));
    return lines;
}

// Size defaults to 0, which folders keep; the returned item is handed over to TCatalogue::Add.
std::unique_ptr<TItemInfo> Item(const std::string& name, bool folder, int64_t size = 0)
{
    auto item = std::make_unique<TItemInfo>();
    item->Name = name;
    item->IsFolder = folder;
    item->Size = size;
    return item;
}

TEST(ContainerInfo, FileLinesInOrder)
{
    TItemInfo item;
    item.Name = "report.pdf";
    item.Size = 1500;
    item.Crc = 0x0000ABCD;
    item.Encrypted = true;
    item.Comments = "two\r\nlines";
    const TInfoText info = FileInfoText(item);
    EXPECT_EQ(info.Instruction, "File information:");
    // 1500 bytes is 1500 / 1024 = 1.46KB to two decimals; the unset dates leave empty values; the
    // CRC is eight uppercase hex digits with leading zeros; the CRLF inside Comments yields the
    // last two lines.
    EXPECT_EQ(Lines(info.Content), (std::vector<std::string> {"Name: \"report.pdf\"", "File size: 1.46KB (1500Bytes)",
                                                              "Added on date: ", "Original date: ", "Encrypted: yes",
                                                              "CRC32: 0000ABCD", "Comments: two", "lines"}));
}

TEST(ContainerInfo, CommentsAreCutAfter256Characters)
{
    TItemInfo item;
    const std::string lastLine = "Comments: ";
    // Exactly 256 characters are kept whole; one more is cut back to 256 with an ellipsis
    // appended.
    item.Comments = std::string(256, 'x');
    EXPECT_EQ(Lines(FileInfoText(item).Content).back(), lastLine + std::string(256, 'x'));
    item.Comments = std::string(257, 'x');
    EXPECT_EQ(Lines(FileInfoText(item).Content).back(), lastLine + std::string(256, 'x') + "...");
    // Characters, not bytes: a multi-byte character is never split.
    std::string accented;
    // 257 two-byte characters are 514 bytes; the cut keeps 256 characters, which are the first 512
    // bytes.
    for (int i = 0; i < 257; ++i)
        accented += "\xC3\xA9";
    item.Comments = accented;
    EXPECT_EQ(Lines(FileInfoText(item).Content).back(), lastLine + accented.substr(0, 512) + "...");
}

TEST(ContainerInfo, FolderCountsItsWholeSubtreeButNotItself)
{
    TCatalogue tree;
    TTreeNode* top = tree.Add(nullptr, Item("Top", true));
    TTreeNode* sub = tree.Add(top, Item("Sub", true));
    tree.Add(sub, Item("a", false, 600));
    tree.Add(sub, Item("b", false, 400));
    tree.Add(nullptr, Item("outside", false, 5));
    TTreeNode* empty = tree.Add(nullptr, Item("Empty", true));

    // Top's files are a and b inside Sub, and its one subfolder is Sub; neither Top itself nor the
    // root-level "outside" file counts. 600 + 400 = 1000 bytes, and 1000 / 1024 = 0.98KB.
    const auto lines = Lines(FolderInfoText(*top).Content);
    EXPECT_EQ(lines[0], "Name: \"Top\"");
    EXPECT_EQ(lines[1], "Total files: 2");
    EXPECT_EQ(lines[2], "Total subfolders: 1");
    EXPECT_EQ(lines[3], "Total size: 0.98KB");
    EXPECT_EQ(lines[5], "Access restriction: no");

    const auto emptyLines = Lines(FolderInfoText(*empty).Content);
    EXPECT_EQ(emptyLines[1], "Total files: 0");
    EXPECT_EQ(emptyLines[2], "Total subfolders: 0");
    // A zero total is written in bytes.
    EXPECT_EQ(emptyLines[3], "Total size: 0Bytes");
}

TEST(ContainerInfo, ContainerRatioComparesTheFileWithTheStoredSize)
{
    test::FakeHost host;
    test::TempDir dir;
    TContainer container(host);
    container.SetFileName(dir / "box.pyxa");
    test::WriteFile(container.FileName(), std::string(600, 'x'));
    container.Tree.Add(nullptr, Item("a", false, 700));
    TTreeNode* folder = container.Tree.Add(nullptr, Item("F", true));
    container.Tree.Add(folder, Item("b", false, 300));

    // No item is selected here, so SelectedInfoText gives the container text. The archive holds
    // 600 bytes and the items 700 + 300 = 1000 bytes (0.98KB), so the ratio is 1 - 600 / 1000 =
    // 40.0%.
    TInfoText info = SelectedInfoText(container);
    EXPECT_EQ(info.Instruction, "Pyxa file information:");
    auto lines = Lines(info.Content);
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[0], "File name: \"box.pyxa\"");
    EXPECT_EQ(lines[1], "File size: 600Bytes");
    EXPECT_EQ(lines[2], "Last saved: " + DateTimeToLongText(FileDateOf(container.FileName())));
    EXPECT_EQ(lines[3], "Stored files: 2");
    EXPECT_EQ(lines[4], "Stored folders: 1");
    EXPECT_EQ(lines[5], "Stored size: 0.98KB");
    EXPECT_EQ(lines[6], "Compression ratio: 40.0%");
    EXPECT_EQ(lines[7], "Full path: \"" + container.FileName().string() + "\"");

    test::WriteFile(container.FileName(), std::string(1500, 'x'));
    // A 1500-byte archive over the same 1000 stored bytes gives 1 - 1500 / 1000 = -50.0%, and the
    // negative ratio is shown as it is.
    EXPECT_EQ(Lines(ContainerInfoText(container).Content)[6], "Compression ratio: -50.0%");

    container.Tree.Clear();
    // With nothing stored, the stored size is zero and the ratio is shown as 0.0% instead of being
    // divided by zero.
    EXPECT_EQ(Lines(ContainerInfoText(container).Content)[6], "Compression ratio: 0.0%");
}

TEST(ContainerInfo, SelectedNodeChoosesTheText)
{
    test::FakeHost host;
    TContainer container(host);
    TTreeNode* folder = container.Tree.Add(nullptr, Item("F", true));
    TTreeNode* file = container.Tree.Add(folder, Item("f", false, 1));
    container.SetSelectedItem(folder);
    EXPECT_EQ(SelectedInfoText(container).Instruction, "Folder information:");
    container.SetSelectedItem(file);
    EXPECT_EQ(SelectedInfoText(container).Instruction, "File information:");
}

}  // namespace
}  // namespace pyxa
