/*
 * Builds the heading and body texts shown for a file item, a folder with its subtree, or the whole
 * container, and SelectedInfoText chooses between them from the current selection. Folder and
 * container totals come from walking the tree nodes with TTotals. TTotals counts folders
 * separately and adds sizes for files only. Comments are cut to 256 code points, and the body
 * lines are joined with CR LF.
 */
#include "container/ContainerInfo.h"

#include "format/Iso8601.h"
#include "support/FileUtil.h"
#include "support/SizeText.h"

#include <cstdio>
#include <initializer_list>

namespace pyxa {

namespace {

// A count of code points, not bytes.
constexpr size_t kCommentsShown = 256;

// The separator goes only between lines: {"a", "b"} gives "a\r\nb", and a single line gets no
// separator.
std::string JoinLines(std::initializer_list<std::string> lines)
{
    std::string text;
    for (const std::string& line : lines) {
        if (!text.empty())
            text += "\r\n";
        text += line;
    }
    return text;
}

std::string YesNo(bool value)
{
    return value ? "yes" : "no";
}

// The first 256 characters (code points, never a split character) and "..." when longer.
std::string ShortenedComments(const std::string& comments)
{
    size_t characters = 0;
    for (size_t i = 0; i < comments.size(); ++i) {
        // UTF-8 continuation bytes (10xxxxxx) are skipped, so only lead bytes are counted. The cut
        // therefore falls just before the lead byte of the 257th character.
        if ((static_cast<unsigned char>(comments[i]) & 0xC0) == 0x80)
            continue;
        // For 300 ASCII characters this gives the first 256 plus "..."; exactly 256 characters
        // come back unchanged, with no "...".
        if (characters == kCommentsShown)
            return comments.substr(0, i) + "...";
        ++characters;
    }
    return comments;
}

std::string HexCrc(uint32_t crc)
{
    char text[16];
    // Zero-padded, upper-case hex: 0x1A2B becomes "00001A2B". The 16-byte buffer holds the 8
    // digits and the NUL.
    std::snprintf(text, sizeof text, "%08X", crc);
    return text;
}

struct TTotals {
    int64_t Files = 0;
    int64_t Folders = 0;
    int64_t Size = 0;

    void Count(const TItemInfo& item)
    {
        if (item.IsFolder) {
            ++Folders;
        } else {
            ++Files;
            // The size of a folder item itself is never added to Size.
            Size += item.Size;
        }
    }
};

// Example: a container of 30 bytes holding files of 100 bytes gives (1 - 0.3) * 100 = "70.0". A
// container larger than its contents gives a negative ratio.
std::string RatioText(int64_t containerSize, int64_t storedSize)
{
    // Nothing stored: no ratio to speak of.
    const double ratio =
        storedSize > 0 ? (1.0 - static_cast<double>(containerSize) / static_cast<double>(storedSize)) * 100.0 : 0.0;
    char text[64];
    std::snprintf(text, sizeof text, "%1.1f", ratio);
    return text;
}

}  // namespace

TInfoText FileInfoText(const TItemInfo& item)
{
    return {"File information:",
            JoinLines({"Name: \"" + item.Name + "\"", "File size: " + SizeText(item.Size, true),
                       "Added on date: " + DateTimeZToText(item.Added),
                       "Original date: " + DateTimeZToText(item.Original), "Encrypted: " + YesNo(item.Encrypted),
                       "CRC32: " + HexCrc(item.Crc), "Comments: " + ShortenedComments(item.Comments)})};
}

TInfoText FolderInfoText(const TTreeNode& folder)
{
    TTotals totals;
    // The walk counts folder itself, so the subfolder line below subtracts one to keep it out of
    // its own count.
    for (const TTreeNode* node : SubtreeNodes(&folder))
        totals.Count(node->Item());
    const TItemInfo& item = folder.Item();
    // "Access restriction" shows the item's Encrypted flag.
    return {"Folder information:",
            JoinLines({"Name: \"" + item.Name + "\"", "Total files: " + std::to_string(totals.Files),
                       "Total subfolders: " + std::to_string(totals.Folders - 1),
                       "Total size: " + SizeText(totals.Size, false), "Added on date: " + DateTimeZToText(item.Added),
                       "Access restriction: " + YesNo(item.Encrypted),
                       "Comments: " + ShortenedComments(item.Comments)})};
}

TInfoText ContainerInfoText(const TContainer& container)
{
    TTotals totals;
    for (TTreeNode* node : container.Tree.Nodes())
        totals.Count(node->Item());
    // The size and date come from the file on disk, not from the catalogue, so unsaved changes are
    // not reflected.
    const int64_t fileSize = FileSizeOf(container.FileName());
    const TDateTime fileDate = FileDateOf(container.FileName());
    // A negative date from FileDateOf leaves the "Last saved" value empty.
    return {"Pyxa file information:",
            JoinLines({"File name: \"" + NameWithoutFolder(container.FileName()) + "\"",
                       "File size: " + SizeText(fileSize, false),
                       "Last saved: " + (fileDate < 0 ? std::string() : DateTimeToLongText(fileDate)),
                       "Stored files: " + std::to_string(totals.Files),
                       "Stored folders: " + std::to_string(totals.Folders),
                       "Stored size: " + SizeText(totals.Size, false),
                       "Compression ratio: " + RatioText(fileSize, totals.Size) + "%",
                       "Full path: \"" + container.FileName().string() + "\""})};
}

TInfoText SelectedInfoText(const TContainer& container)
{
    const TTreeNode* selected = container.SelectedItem();
    if (!selected)
        return ContainerInfoText(container);
    return selected->IsFolder() ? FolderInfoText(*selected) : FileInfoText(selected->Item());
}

}  // namespace pyxa
