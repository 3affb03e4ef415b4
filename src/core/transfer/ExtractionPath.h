#pragma once
// Where extracted items land. A name read from an index is not trusted as a path: each item
// becomes exactly one plain path component, so a path built from them stays below the
// destination by construction.

#include "model/Catalogue.h"
#include "support/FolderHandle.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

namespace pyxa {

// The name as one safe path component: "/" and control characters (NUL included) become "_";
// "", "." and ".." become "No Name", the name rules' name for a name with nothing usable. Every
// other name is kept unchanged.
std::string SafeItemName(const std::string& name);

// The name with its control characters written as \xNN, for the log.
std::string VisibleName(const std::string& name);

// Whether the entry at path is a symbolic link (a missing entry is not).
bool IsLink(const std::filesystem::path& path);

struct TExtractionPlace {
    std::string Name;  // the safe name, made unique among the siblings when cleaning took another's
    std::filesystem::path Path;
    std::shared_ptr<const TFolderHandle> Folder;  // the folder the node lands in, when it is held open
};

// The places of the nodes of one walk in tree order: each node before its children, a subtree
// possibly left out. A node's path is its folder's path and its own name, so finding it costs the
// length of that path, whatever the depth. A name that cleaning made equal to a sibling's becomes
// "Copy (n) of " + the safe name with the first n no sibling carries, so that it neither replaces
// that sibling nor ends the run on it; names a catalogue itself repeats are kept as they are.
class TExtractionPlaces {
public:
    // firstLevel: the nodes that land directly in destination, in tree order: the root of the
    // extraction alone, or the whole top level of the catalogue. destinationFolder: the destination
    // held open, if it is.
    TExtractionPlaces(std::filesystem::path destination, std::vector<const TTreeNode*> firstLevel,
                      std::shared_ptr<const TFolderHandle> destinationFolder = nullptr);

    // The place of node, the next node of the walk; a folder's place becomes that of its children.
    TExtractionPlace Place(const TTreeNode& node);
    // Holds the folder last placed open, once it is made, for the places of its children. Only
    // the deepest levels are held at a time; a level let go of is opened again, as the parent of
    // the one below it, when the walk comes back to it.
    void HoldFolder(std::shared_ptr<const TFolderHandle> folder);

private:
    struct TFolder {
        const TTreeNode* Node = nullptr;  // null: the first level
        std::filesystem::path Path;
        std::shared_ptr<const TFolderHandle> Handle;
        // The names taken among the folder's children: made when the first cleaned name comes.
        std::optional<std::unordered_set<std::string>> Taken;
    };

    TFolder& FolderOf(const TTreeNode& node);
    // Goes back up one level, opening the folder there again if it was let go of.
    void LeaveFolder();
    std::string UniqueName(TFolder& folder, const TTreeNode& node);

    std::vector<const TTreeNode*> FFirstLevel;
    // The folders from the destination down to the one the walk is in.
    std::vector<TFolder> FFolders;
};

}  // namespace pyxa
