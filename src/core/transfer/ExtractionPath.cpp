#include "transfer/ExtractionPath.h"

#include "editing/NameRules.h"

#include <cstdio>
#include <sys/stat.h>

namespace pyxa {

namespace fs = std::filesystem;

namespace {

constexpr char kNoName[] = "No Name";
// Folders held open at once while the walk goes down.
constexpr size_t kHeldFolders = 32;

bool IsControl(char c)
{
    const auto code = static_cast<unsigned char>(c);
    return code < 0x20 || code == 0x7F;
}

}  // namespace

std::string SafeItemName(const std::string& name)
{
    if (name.empty() || name == "." || name == "..")
        return kNoName;
    std::string safe = name;
    for (char& c : safe) {
        if (c == '/' || IsControl(c))
            c = '_';
    }
    return safe;
}

std::string VisibleName(const std::string& name)
{
    std::string visible;
    for (const char c : name) {
        if (IsControl(c)) {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned char>(c));
            visible += escaped;
        } else {
            visible += c;
        }
    }
    return visible;
}

bool IsLink(const fs::path& path)
{
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

TExtractionPlaces::TExtractionPlaces(fs::path destination, std::vector<const TTreeNode*> firstLevel,
                                     std::shared_ptr<const TFolderHandle> destinationFolder)
    : FFirstLevel(std::move(firstLevel))
{
    FFolders.push_back({nullptr, std::move(destination), std::move(destinationFolder), std::nullopt});
}

TExtractionPlaces::TFolder& TExtractionPlaces::FolderOf(const TTreeNode& node)
{
    // The walk has left every folder below the node's own; the first level is never left.
    while (FFolders.size() > 1 && FFolders.back().Node != node.Parent())
        LeaveFolder();
    return FFolders.back();
}

void TExtractionPlaces::LeaveFolder()
{
    const std::shared_ptr<const TFolderHandle> left = std::move(FFolders.back().Handle);
    FFolders.pop_back();
    TFolder& back = FFolders.back();
    if (!back.Handle && left) {
        // It was let go of for depth; it is the parent of the folder just left.
        std::error_code error;
        back.Handle = TFolderHandle::OpenAt(*left, "..", error);
    }
}

std::string TExtractionPlaces::UniqueName(TFolder& folder, const TTreeNode& node)
{
    const std::string safe = SafeItemName(node.Text());
    if (safe == node.Text())
        return safe;
    if (!folder.Taken) {
        // Names kept as they are come first: a cleaned name never takes one of them.
        folder.Taken.emplace();
        if (folder.Node) {
            for (int i = 0; i < folder.Node->ChildCount(); ++i)
                folder.Taken->insert(folder.Node->Child(i)->Text());
        } else {
            for (const TTreeNode* sibling : FFirstLevel)
                folder.Taken->insert(sibling->Text());
        }
    }
    std::string name = safe;
    for (int n = 1; folder.Taken->contains(name); ++n)
        name = NumberedCopyName(safe, n);
    folder.Taken->insert(name);
    return name;
}

TExtractionPlace TExtractionPlaces::Place(const TTreeNode& node)
{
    TFolder& folder = FolderOf(node);
    TExtractionPlace place {UniqueName(folder, node), {}, folder.Handle};
    place.Path = folder.Path / place.Name;
    if (node.IsFolder())
        FFolders.push_back({&node, place.Path, nullptr, std::nullopt});
    return place;
}

void TExtractionPlaces::HoldFolder(std::shared_ptr<const TFolderHandle> folder)
{
    FFolders.back().Handle = std::move(folder);
    // Only the deepest folders stay open, so that no depth runs out of file handles.
    if (FFolders.size() > kHeldFolders)
        FFolders[FFolders.size() - 1 - kHeldFolders].Handle.reset();
}

}  // namespace pyxa
