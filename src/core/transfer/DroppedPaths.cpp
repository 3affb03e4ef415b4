/*
 * Handles paths dropped onto the catalogue. DropPaths refuses the drop when the container is
 * locked or the target is a file. A single container file dropped on an empty catalogue becomes a
 * request to open it. Otherwise DropPaths marks the container modified, makes the host busy and
 * adds the paths through AddDroppedPaths, then opens the target, selects the last node and reports
 * the totals. AddDroppedPaths adds up files found, files added and bytes in the caller's counters,
 * and folds each folder's own counters into them.
 */
#include "transfer/DroppedPaths.h"

#include "protection/FolderRestriction.h"

#include <algorithm>
#include <cctype>

namespace pyxa {

namespace fs = std::filesystem;

namespace {

bool SameLetters(const std::string& a, const std::string& b)
{
    // The four-iterator std::equal returns false for strings of different lengths, so only a full
    // case-insensitive match counts.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

void RefuseLocked(TContainer& container)
{
    container.FileNameTmp.clear();
    container.Host.SetStatusText("Pyxa is locked, cannot continue.");
    container.Host.Display("Pyxa is locked, cannot continue.", "", liWarning, false, true);
}

// The folder that took the items opens to show them, unless opening it needs its password.
void ShowAdded(TContainer& container, TTreeNode* target, TTreeNode* last)
{
    // Expanding a closed restricted folder would ask for its password, so such a folder stays
    // closed. An ordinary folder with children, or one already open, is expanded.
    if (target && target->HasChildren() && !(IsRestrictedFolder(*target) && !target->Expanded))
        target->Expanded = true;
    container.CanSelect = true;
    if (last)
        container.SetSelectedItem(last);
}

}  // namespace

bool IsContainerFile(const fs::path& path)
{
    std::error_code error;
    // The error_code overload returns false instead of throwing when the status can't be read. For
    // example, "notes.PYXA" matches, but "notes.pyxa.bak" does not, because only the last
    // extension counts.
    return fs::is_regular_file(path, error) && SameLetters(path.extension().string(), ".pyxa");
}

TDropOutcome DropPaths(TContainer& container, TTreeNode* target, const std::vector<fs::path>& paths,
                       TAddCounters& counters)
{
    // The counters are reset first, so they read zero after a refusal or an open-container
    // outcome.
    counters = TAddCounters {};
    if (container.Locked()) {
        RefuseLocked(container);
        return TDropOutcome::Refused;
    }
    // Only exactly one container file on an empty tree is opened. Two files, or one file dropped
    // on a filled tree, are added as items.
    if (container.Tree.Empty() && paths.size() == 1 && IsContainerFile(paths.front())) {
        container.FileNameTmp = paths.front();
        return TDropOutcome::OpenContainer;
    }
    // A null target means the top level and is accepted.
    if (target && !target->IsFolder()) {
        container.Host.SetStatusText("No files added.");
        return TDropOutcome::Refused;
    }
    THost& host = container.Host;
    container.SetModified(true, true);
    host.Display("Adding file/s", "", liInformation, false, false);
    host.SetBusy(true, true);
    TTreeNode* last = AddDroppedPaths(container, target, paths, counters);
    ShowAdded(container, target, last);
    ReportAddTotals(host, counters);
    host.SetBusy(false, false);
    return TDropOutcome::Added;
}

TTreeNode* AddDroppedPaths(TContainer& container, TTreeNode* target, const std::vector<fs::path>& paths,
                           TAddCounters& counters)
{
    TTreeNode* last = nullptr;
    for (const fs::path& path : paths) {
        std::error_code error;
        // A path that is neither a regular file nor a folder, or whose status can't be read, is
        // skipped and not counted.
        if (fs::is_regular_file(path, error)) {
            last = AddFileItem(container, target, path);
            ++counters.FilesFound;
            // FilesFound counts every file tried, but FilesAdded and TotalSize count only files
            // for which AddFileItem returned a node.
            if (last) {
                ++counters.FilesAdded;
                counters.TotalSize += last->Item().Size;
            }
        } else if (fs::is_directory(path, error)) {
            TAddCounters folder;
            last = AddFolderItems(container, target, path, folder);
            counters.FilesFound += folder.FilesFound;
            counters.FilesAdded += folder.FilesAdded;
            counters.TotalSize += folder.TotalSize;
        }
        // The cancel is checked here only between paths.
        if (container.Host.CancelRequested())
            break;
    }
    return last;
}

}  // namespace pyxa
