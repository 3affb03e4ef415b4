/*
 * Prints the long listing as a table: a heading, one row per node, a line of dashes and a row of
 * sums. Each node becomes a TRow of ready-made strings, and RowOf adds its counts to the running
 * totals. The size and packed columns are widened to their longest cell, heading and sums
 * included, and right-aligned; the other columns have fixed widths. Packed sizes come from reading
 * each stored item's block head through one TStoredData built for the whole listing.
 */
#include "LongListing.h"

#include "CataloguePath.h"
#include "VisibleText.h"
#include "format/Iso8601.h"
#include "format/Layout.h"
#include "model/StoredData.h"

#include <algorithm>
#include <cstdio>
#include <iomanip>
#include <optional>

namespace pyxa::cli {

namespace {

struct TRow {
    std::string Flags;
    std::string Size;
    std::string Packed;
    std::string Date;
    std::string Color;
    std::string Path;
};

// E an encrypted file, R a restricted folder, C an item with a comment.
std::string FlagsOf(const TItemInfo& item)
{
    std::string flags = "---";
    // The encrypted mark goes to position 0 as E for a file, or position 1 as R for a folder; an
    // encrypted file with a comment gives "E-C".
    if (item.Encrypted)
        flags[item.IsFolder ? 1 : 0] = item.IsFolder ? 'R' : 'E';
    if (!item.Comments.empty())
        flags[2] = 'C';
    return flags;
}

// The original date of the item, else the date it was added, as "YYYY-MM-DD HH:MM" local time.
std::string DateOf(const TItemInfo& item)
{
    std::string iso = DateTimeZToIso(item.Original.Exists ? item.Original : item.Added);
    // A text shorter than 16 characters gives an empty date cell; otherwise the first 16
    // characters, date through minutes, are kept, and the separator at index 10 becomes a space.
    if (iso.size() < 16)
        return "";
    iso.resize(16);
    iso[10] = ' ';
    return iso;
}

std::string ColorOf(int32_t color)
{
    if (color == 0)
        return "-";
    char text[8];
    // The low byte is printed first, so 0x00332211 gives "#112233"; the buffer of 8 holds "#", six
    // digits and the terminator.
    std::snprintf(text, sizeof text, "#%02X%02X%02X", color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
    return text;
}

// The length of the item's packed data as its block in the container says; nullopt when the
// block cannot be read.
std::optional<int64_t> PackedSizeOf(TStoredData& data, const TItemInfo& item)
{
    TItemBlockHead head;
    // An unstored item, closed data or an unreadable head gives nullopt, shown as "?".
    if (!item.IsStored() || !data.IsOpen() || !ReadItemBlockHead(data.Stream(), item.Index, head))
        return std::nullopt;
    return head.Length;
}

struct TTotals {
    int64_t Files = 0;
    int64_t Folders = 0;
    int64_t Size = 0;
    int64_t Packed = 0;
};

TRow RowOf(TStoredData& data, const TTreeNode& node, const std::string& path, TTotals& totals)
{
    const TItemInfo& item = node.Item();
    TRow row {FlagsOf(item), "", "", DateOf(item), ColorOf(item.Color), VisibleText(path)};
    if (item.IsFolder) {
        ++totals.Folders;
        return row;
    }
    ++totals.Files;
    totals.Size += item.Size;
    row.Size = std::to_string(item.Size);
    const std::optional<int64_t> packed = PackedSizeOf(data, item);
    row.Packed = packed ? std::to_string(*packed) : "?";
    // An unknown packed size adds 0, so the packed total can be smaller than the true one.
    totals.Packed += packed.value_or(0);
    return row;
}

std::string Plural(int64_t count, const std::string& noun)
{
    // Only exactly 1 takes the singular: 0 files, 1 file, 2 files.
    return std::to_string(count) + ' ' + noun + (count == 1 ? "" : "s");
}

}  // namespace

void PrintLongListing(std::ostream& out, const TContainer& container, const std::vector<TTreeNode*>& nodes)
{
    TStoredData data(container);
    TTotals totals;
    TCataloguePaths paths;
    std::vector<TRow> rows;
    rows.reserve(nodes.size());
    for (const TTreeNode* node : nodes)
        rows.push_back(RowOf(data, *node, paths.Next(*node), totals));
    const TRow heading {"Flags", "Size", "Packed", "Date", "Color", "Path"};
    const TRow sums {"",
                     std::to_string(totals.Size),
                     std::to_string(totals.Packed),
                     "",
                     "",
                     Plural(totals.Files, "file") + ", " + Plural(totals.Folders, "folder")};
    // Starting from the heading and sums widths keeps those two rows aligned with the item rows.
    size_t sizeWidth = std::max(heading.Size.size(), sums.Size.size());
    size_t packedWidth = std::max(heading.Packed.size(), sums.Packed.size());
    for (const TRow& row : rows) {
        sizeWidth = std::max(sizeWidth, row.Size.size());
        packedWidth = std::max(packedWidth, row.Packed.size());
    }
    const auto print = [&](const TRow& row) {
        // The left and right manipulators persist on the stream, unlike setw, so the trailing
        // std::right restores right alignment on out.
        out << std::left << std::setw(5) << row.Flags << "  " << std::right << std::setw(static_cast<int>(sizeWidth))
            << row.Size << "  " << std::setw(static_cast<int>(packedWidth)) << row.Packed << "  " << std::left
            << std::setw(16) << row.Date << "  " << std::setw(7) << row.Color << "  " << row.Path << std::right << '\n';
    };
    print(heading);
    for (const TRow& row : rows)
        print(row);
    // The rule's width is the sum of the column widths and the gaps, with 20 for the path; size
    // width 4 and packed width 6 give 5+2+4+2+6+2+16+2+7+2+20 = 68 dashes.
    out << std::string(5 + 2 + sizeWidth + 2 + packedWidth + 2 + 16 + 2 + 7 + 2 + 20, '-') << '\n';
    print(sums);
}

}  // namespace pyxa::cli
