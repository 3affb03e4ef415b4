/*
 * Adds disk files and folder trees to the catalogue. A folder is first planned as a flat list of
 * steps in which each step's parent comes earlier. The file paths of that list go to a TPackQueue,
 * and each file step then takes one queue.Next() result, in list order, and files it under its
 * parent's node. AddFiles and AddFolder wrap this with the modified mark, the busy state, log
 * lines and the totals. TByteProgress gets each file's starting size once that file's turn ends.
 */
#include "transfer/AddItems.h"

#include "codecs/ParallelDeflate.h"
#include "editing/NameRules.h"
#include "editing/Sort.h"
#include "items/ItemPipeline.h"
#include "support/ByteProgress.h"
#include "support/FileUtil.h"
#include "support/SizeText.h"
#include "transfer/PackQueue.h"

#include <algorithm>
#include <numeric>

namespace pyxa {

namespace fs = std::filesystem;

namespace {

// One step of adding a disk folder, in the order the catalogue is built: a folder to create
// (step 0 is the top folder) or a file to add, under the folder of step Parent.
struct TAddStep {
    // An index into the same step list, smaller than this step's own index, so the parent's node
    // already exists when the step is carried out; -1 only for step 0.
    bool IsFolder = false;
    int Parent = -1;
    fs::path Path;
};

void AddFileSteps(std::vector<TAddStep>& steps, int folderStep)
{
    // ListFolder reads the path and returns its list before any push_back, so growing steps cannot
    // invalidate that reference.
    for (fs::path& file : ListFolder(steps[static_cast<size_t>(folderStep)].Path, false))
        steps.push_back({false, folderStep, std::move(file)});
}

// The whole disk tree in the order it enters the catalogue: a folder's files right after the
// folder, the folders of a node's level created when that node is visited, nodes visited in
// tree order. Links to folders are not followed, so the walk cannot loop.
std::vector<TAddStep> PlanFolder(const fs::path& folder)
{
    // With top folder X holding a.txt and subfolders B and C, and B holding D, the steps come out
    // as X, a.txt, B, B's files, C, C's files, D, D's files.
    std::vector<TAddStep> steps {{true, -1, folder}};
    AddFileSteps(steps, 0);
    std::vector<int> pending {0};
    while (!pending.empty()) {
        const int visited = pending.back();
        pending.pop_back();
        std::vector<int> made;
        for (fs::path& subfolder : ListFolder(steps[static_cast<size_t>(visited)].Path, true)) {
            const int step = static_cast<int>(steps.size());
            steps.push_back({true, visited, std::move(subfolder)});
            AddFileSteps(steps, step);
            made.push_back(step);
        }
        // Pushed in reverse so the first listed subfolder is popped next, which gives a
        // depth-first walk in listing order.
        pending.insert(pending.end(), made.rbegin(), made.rend());
    }
    return steps;
}

// Keeps step order, which AddFolderItems relies on: the n-th file step is files[n-1] and
// sizes[n-1].
std::vector<fs::path> FilesOf(const std::vector<TAddStep>& steps)
{
    std::vector<fs::path> files;
    for (const TAddStep& step : steps) {
        if (!step.IsFolder)
            files.push_back(step.Path);
    }
    return files;
}

// The files' sizes as the run starts, in list order; each file counts with this size when its
// turn ends, so that a run that handles every file ends with all of its bytes done.
std::vector<int64_t> DiskSizes(const std::vector<fs::path>& files)
{
    std::vector<int64_t> sizes;
    sizes.reserve(files.size());
    // Clamped at 0 so a negative value from FileSizeOf cannot lower the total.
    for (const fs::path& file : files)
        sizes.push_back(std::max<int64_t>(FileSizeOf(file), 0));
    return sizes;
}

int64_t Sum(const std::vector<int64_t>& sizes)
{
    return std::accumulate(sizes.begin(), sizes.end(), int64_t {0});
}

// Puts a packed file into the catalogue under target, or logs why it could not be packed.
TTreeNode* AddPackedFile(TContainer& container, TTreeNode* target, TPackedFile packed)
{
    // A result that was not a file is dropped with no status text and no log entry.
    if (!packed.WasFile)
        return nullptr;
    THost& host = container.Host;
    TItemInfo& item = *packed.Item;
    host.SetStatusText("Adding \"" + item.Name + "\", please wait...");
    host.ProcessMessages();
    // Made unique among target's children before the failure check, so a failure is logged under
    // the name the item would have had.
    item.Name = UniqueCopyName(container.Tree, item.Name, target, TNameMatch::Exact);
    item.Added = NowDateTimeZ();
    if (packed.Result != PackResult::Ok) {
        host.Display(ResultMessage(packed.Result), item.Name, ResultIcon(packed.Result), false, true);
        return nullptr;
    }
    item.Index = -1;
    return container.Tree.Add(target, std::move(packed.Item));
}

void Count(TAddCounters& counters, const TTreeNode* added)
{
    if (added) {
        ++counters.FilesAdded;
        counters.TotalSize += added->Item().Size;
    }
}

void ReportCancelled(THost& host)
{
    host.SetStatusText("Operation cancelled.");
    host.Display("Operation cancelled.", "", liWarning, false, true);
}

std::string OneFileAddedText(const TAddCounters& counters)
{
    return "1 file added. File size: " + SizeText(counters.TotalSize, false);
}

}  // namespace

std::vector<fs::path> ListFolder(const fs::path& folder, bool wantSubfolders)
{
    std::vector<fs::path> entries;
    std::error_code error;
    // The entry's own type comes with the listing on most file systems; only links are looked up.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::error_code statusError;
        // The link test comes first so a link to a folder is never listed as a folder;
        // is_regular_file follows links, so links to files are listed. An entry whose type cannot
        // be read is skipped, and an iterator error ends the listing with what was read so far.
        const bool link = it->is_symlink(statusError);
        if (wantSubfolders) {
            if (!link && it->is_directory(statusError))
                entries.push_back(it->path());
        } else if (it->is_regular_file(statusError)) {
            entries.push_back(it->path());
        }
    }
    return entries;
}

TTreeNode* AddFileItem(TContainer& container, TTreeNode* target, const fs::path& file)
{
    return AddPackedFile(container, target, PackDiskFile(container, file));
}

TTreeNode* AddFolderItems(TContainer& container, TTreeNode* target, const fs::path& source, TAddCounters& counters)
{
    // Reset first, so a source that is not a folder reports nothing found.
    counters = TAddCounters {};
    std::error_code error;
    if (!fs::is_directory(source, error))
        return nullptr;
    // A source ending in a separator has no filename: "/data/pics/" becomes "/data/pics", so the
    // top folder is named pics.
    const fs::path folder = source.has_filename() ? source : source.parent_path();
    const std::vector<TAddStep> steps = PlanFolder(folder);
    std::vector<fs::path> files = FilesOf(steps);
    const std::vector<int64_t> sizes = DiskSizes(files);
    TByteProgress progress(container.Host, TProgressPhase::Adding, Sum(sizes));
    TPackQueue queue(container, std::move(files), CompressionThreads());

    // Only folder steps are ever parents, so the null entries of file steps are never looked up.
    std::vector<TTreeNode*> nodes(steps.size(), nullptr);
    nodes[0] = AddFolderNode(container.Tree, target, CleanItemName(folder.filename().string()));
    for (size_t i = 1; i < steps.size(); ++i) {
        const TAddStep& step = steps[i];
        TTreeNode* parent = nodes[static_cast<size_t>(step.Parent)];
        if (step.IsFolder) {
            // The files of one folder go in without a cancel check between them.
            if (container.Host.CancelRequested())
                break;
            nodes[i] = AddFolderNode(container.Tree, parent, CleanItemName(step.Path.filename().string()));
        } else {
            // FilesFound counts the file steps reached so far, so it is also this file's 1-based
            // position in files and sizes.
            ++counters.FilesFound;
            Count(counters, AddPackedFile(container, parent, queue.Next()));
            progress.Add(sizes[static_cast<size_t>(counters.FilesFound) - 1]);
        }
    }
    TTreeNode* top = nodes[0];
    // A path with no name part, such as the root "/", gets "New Folder".
    if (folder.filename().empty())
        top->Item().Name = "New Folder";
    // The top name is made unique only after the whole tree is built.
    top->Item().Name = UniqueSiblingName(container.Tree, target, top->Item().Name, top, TNameMatch::Exact);
    SortFolder(container.Tree, top, true, container.Host);
    return top;
}

bool MayAddTo(const TContainer& container, const TTreeNode* target)
{
    return !container.Locked() && (!target || target->IsFolder());
}

TTreeNode* AddFiles(TContainer& container, TTreeNode* target, const std::vector<fs::path>& files,
                    TAddCounters& counters)
{
    counters = TAddCounters {};
    if (!MayAddTo(container, target))
        return nullptr;
    THost& host = container.Host;
    // Unlike the folder path, FilesFound is the whole list from the start, so it includes files
    // that a cancel skipped.
    counters.FilesFound = static_cast<int>(files.size());
    container.SetModified(true, true);
    host.Display(files.size() == 1 ? "Adding file" : "Adding files", "", liInformation, false, false);
    host.SetBusy(true, true);
    TTreeNode* last = nullptr;
    const std::vector<int64_t> sizes = DiskSizes(files);
    TByteProgress progress(host, TProgressPhase::Adding, Sum(sizes));
    TPackQueue queue(container, files, CompressionThreads());
    for (size_t i = 0; i < files.size(); ++i) {
        last = AddPackedFile(container, target, queue.Next());
        Count(counters, last);
        progress.Add(sizes[i]);
        // Checked after each file, so the first file is added even when a cancel is already
        // pending.
        if (host.CancelRequested())
            break;
    }
    // Asked again, so a cancel requested after the last file still reports the run as cancelled.
    if (host.CancelRequested()) {
        ReportCancelled(host);
    } else if (counters.FilesAdded >= 1) {
        // Any run with exactly one added file uses the single-file text, even when 1 of 3 was
        // added.
        host.SetStatusText(counters.FilesAdded == 1
                               ? OneFileAddedText(counters)
                               : std::to_string(counters.FilesAdded) + " of " + std::to_string(files.size()) +
                                     " files successfully added. Total size: " + SizeText(counters.TotalSize, false));
        host.Display("Operation completed", "", liSuccess, false, false);
    } else {
        host.SetStatusText("No files added.");
    }
    host.SetBusy(false, false);
    return last;
}

TTreeNode* AddFolder(TContainer& container, TTreeNode* target, const fs::path& folder, TAddCounters& counters)
{
    if (!MayAddTo(container, target))
        return nullptr;
    THost& host = container.Host;
    container.SetModified(true, true);
    host.Display("Adding folders/s", "", liInformation, false, false);
    host.SetBusy(true, true);
    TTreeNode* top = AddFolderItems(container, target, folder, counters);
    ReportAddTotals(host, counters);
    host.SetBusy(false, false);
    return top;
}

void ReportAddTotals(THost& host, const TAddCounters& counters)
{
    if (host.CancelRequested()) {
        ReportCancelled(host);
        return;
    }
    // With none found, or one found but not added, the text is "No files added."; with one found
    // and added, the single-file text; with 3 found and 0 added, "0 of 3 files added..."
    if (counters.FilesFound == 0 || (counters.FilesFound == 1 && counters.FilesAdded != 1)) {
        host.SetStatusText("No files added.");
    } else {
        host.SetStatusText(counters.FilesFound == 1
                               ? OneFileAddedText(counters)
                               : std::to_string(counters.FilesAdded) + " of " + std::to_string(counters.FilesFound) +
                                     " files added. Total size: " + SizeText(counters.TotalSize, false));
    }
    // Logged whenever files were found, even if none could be added.
    if (counters.FilesFound >= 1)
        host.Display("Operation completed", "", liSuccess, false, false);
}

}  // namespace pyxa
