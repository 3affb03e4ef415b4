#include "transfer/Extraction.h"

#include "codecs/ParallelDeflate.h"
#include "items/ItemPipeline.h"
#include "protection/FolderRestriction.h"
#include "support/ByteProgress.h"
#include "transfer/ExtractionPath.h"
#include "transfer/Folders.h"
#include "transfer/UnpackQueue.h"

#include <cstdint>
#include <optional>

namespace pyxa {

namespace fs = std::filesystem;

namespace {

constexpr char kOutsideText[] = "Not extracted: the path leaves the destination folder";

// The busy state and the extracting flag last exactly as long as a run, however it ends.
class TExtractionRun {
public:
    explicit TExtractionRun(TContainer& container) : FContainer(container)
    {
        FContainer.Host.SetBusy(true, true);
        FContainer.Extracting = true;
    }
    ~TExtractionRun()
    {
        FContainer.Extracting = false;
        FContainer.Host.SetBusy(false, false);
    }
    TExtractionRun(const TExtractionRun&) = delete;
    TExtractionRun& operator=(const TExtractionRun&) = delete;

private:
    TContainer& FContainer;
};

struct TWalk {
    TContainer& Container;
    TExtractionPlaces Places;  // below the canonical destination
    TExtractionResult Result;
    TByteProgress Progress;
    // Files within the in-memory limit are decompressed and written here while the walk goes on;
    // their results are reported in catalogue order.
    TUnpackQueue Queue {CompressionThreads()};
};

enum class TStep { Next, SkipSubtree, Stop };

// Extraction words a CRC mismatch as its own warning: the file is kept and counted.
std::string ExtractionMessage(UnpackResult result)
{
    return result == UnpackResult::CrcError ? "CRC error on file" : ResultMessage(result);
}

int ExtractionIcon(UnpackResult result)
{
    return result == UnpackResult::CrcError ? liWarning : ResultIcon(result);
}

bool Delivered(UnpackResult result)
{
    return result == UnpackResult::Ok || result == UnpackResult::CrcError;
}

int CountFiles(const std::vector<TTreeNode*>& range)
{
    int files = 0;
    for (const TTreeNode* node : range)
        files += node->IsFolder() ? 0 : 1;
    return files;
}

void ReportFile(TWalk& walk, const TTreeNode& node, const fs::path& path, UnpackResult result)
{
    if (Delivered(result))
        ++walk.Result.Extracted;
    else
        walk.Result.Failed.push_back(path);
    walk.Progress.Add(node.Item().Size);
    if (result != UnpackResult::Ok)
        walk.Container.Host.Display(ExtractionMessage(result), node.Text(), ExtractionIcon(result),
                                    result == UnpackResult::CrcError, true);
}

void ReportDone(TWalk& walk, const TUnpackDone& done)
{
    ReportFile(walk, *done.Node, done.Destination, done.Result);
}

void ReportFinished(TWalk& walk)
{
    while (const std::optional<TUnpackDone> done = walk.Queue.TakeFinished())
        ReportDone(walk, *done);
}

// Everything given to the queue is reported before anything that follows it happens.
void ReportAll(TWalk& walk)
{
    while (!walk.Queue.Empty())
        ReportDone(walk, walk.Queue.TakeOldest());
}

// A closed restricted folder is opened with its password or left out with its subtree.
bool Opened(TWalk& walk, TTreeNode& node)
{
    if (!IsRestrictedFolder(node) || node.Expanded)
        return true;
    ReportAll(walk);
    const bool opened = OpenRestrictedFolder(walk.Container, node);
    walk.Container.Host.ProcessMessages();
    if (!opened)
        walk.Container.Host.Display("This folder has not been extracted", node.Text(), liWarning, true, true);
    return opened;
}

// The folder is made (or found as a real folder) in its parent, which the walk made and holds, and
// held itself for what lands in it.
bool MadeFolder(TWalk& walk, const TExtractionPlace& place)
{
    // A parent that could not be opened again after the walk let go of it is no place to make one.
    std::error_code error =
        place.Folder ? MakeFolder(*place.Folder, place.Name) : std::make_error_code(std::errc::bad_file_descriptor);
    std::shared_ptr<const TFolderHandle> folder;
    if (!error)
        folder = TFolderHandle::OpenAt(*place.Folder, place.Name, error);
    if (folder) {
        walk.Places.HoldFolder(std::move(folder));
        return true;
    }
    ReportAll(walk);
    walk.Result.Error = "Cannot create folder \"" + place.Path.string() + "\": " + error.message();
    walk.Container.Host.Display("Cannot create folder", place.Path.string(), liError, true, true);
    walk.Container.Host.SetStatusText(walk.Result.Error);
    return false;
}

void ReportChangedName(TWalk& walk, const TTreeNode& node, const std::string& name)
{
    if (name == node.Text())
        return;
    ReportAll(walk);
    walk.Container.Host.Display("Name changed to \"" + name + "\" for extraction", VisibleName(node.Text()), liWarning,
                                false, true);
}

// A file within the in-memory limit is read and decrypted here and finished by the queue.
void GiveToQueue(TWalk& walk, TTreeNode& node, const TExtractionPlace& place)
{
    const fs::path& path = place.Path;
    TContainer& container = walk.Container;
    // Questions and the files that follow them come after what went before; so does a second
    // file for the same destination, which replaces the first.
    if (AsksForPassword(container, node.Item()) || walk.Queue.Writes(path))
        ReportAll(walk);
    TPreparedUnpack prepared = PrepareInMemoryUnpack(container, node.Item());
    if (prepared.Result != UnpackResult::Ok) {
        ReportAll(walk);
        ReportFile(walk, node, path, prepared.Result);
        return;
    }
    while (walk.Queue.Full())
        ReportDone(walk, walk.Queue.TakeOldest());
    walk.Queue.Give(&node, std::move(prepared), {place.Folder, place.Name}, path, true, node.Item().Size);
    ReportFinished(walk);
}

// Files on their way count as extracted: most of them will be.
int PercentDone(const TWalk& walk)
{
    const int64_t done = walk.Result.Extracted + static_cast<int64_t>(walk.Queue.Count());
    return static_cast<int>(done * 100 / walk.Result.Total);
}

void ExtractFile(TWalk& walk, TTreeNode& node, const TExtractionPlace& place)
{
    THost& host = walk.Container.Host;
    host.SetStatusText(std::to_string(PercentDone(walk)) + "% Extracting file \"" + node.Text() + "\"");
    host.ProcessMessages();
    if (WithinInMemoryLimit(node.Item().Size)) {
        GiveToQueue(walk, node, place);
        return;
    }
    ReportAll(walk);
    ReportFile(walk, node, place.Path, UnpackItem(walk.Container, node.Item(), place.Path, true));
}

// A folder that is a link would lead what lands in it elsewhere: it is left out with its subtree.
TStep RefuseLink(TWalk& walk, const TTreeNode& node, const fs::path& path)
{
    ReportAll(walk);
    walk.Container.Host.Display(kOutsideText, VisibleName(node.Text()), liError, false, true);
    walk.Result.Failed.push_back(path);
    return TStep::SkipSubtree;
}

TStep ExtractNode(TWalk& walk, TTreeNode& node)
{
    if (!Opened(walk, node))
        return TStep::SkipSubtree;
    const TExtractionPlace place = walk.Places.Place(node);
    ReportChangedName(walk, node, place.Name);
    if (!node.IsFolder()) {
        ExtractFile(walk, node, place);
        return TStep::Next;
    }
    if (IsLink(place.Path))
        return RefuseLink(walk, node, place.Path);
    // A file of the same name on its way is written first, as one after the other would.
    if (walk.Queue.Writes(place.Path))
        ReportAll(walk);
    return MadeFolder(walk, place) ? TStep::Next : TStep::Stop;
}

// Each node before its children; false when the run ended on an error.
bool WalkRange(TWalk& walk, const std::vector<TTreeNode*>& range)
{
    for (size_t i = 0; i < range.size(); ++i) {
        if (walk.Container.Host.CancelRequested())
            return true;
        switch (ExtractNode(walk, *range[i])) {
        case TStep::Next: break;
        case TStep::SkipSubtree: i += static_cast<size_t>(SubtreeCount(range[i]) - 1); break;
        case TStep::Stop: return false;
        }
    }
    return true;
}

// The nodes that land directly in the destination.
std::vector<const TTreeNode*> FirstLevel(const TCatalogue& tree, const TTreeNode* root)
{
    if (root)
        return {root};
    std::vector<const TTreeNode*> nodes;
    for (int i = 0; i < tree.TopLevelCount(); ++i)
        nodes.push_back(tree.TopLevel(i));
    return nodes;
}

void ReportEnd(THost& host, const TExtractionResult& result)
{
    if (result.Cancelled) {
        host.SetStatusText("Operation cancelled.");
        host.Display("Operation cancelled.", "", liWarning, false, true);
        return;
    }
    if (result.Total == 1)
        host.SetStatusText(result.Extracted == 1 ? "File extracted." : "");
    else
        host.SetStatusText(std::to_string(result.Extracted) + " of " + std::to_string(result.Total) +
                           " files successfully extracted.");
    if (result.Extracted > 0)
        host.Display("Operation completed", "", liSuccess, false, false);
}

}  // namespace

TExtractionResult ExtractItems(TContainer& container, TTreeNode* root, const fs::path& destination)
{
    std::error_code error;
    if (container.Tree.Empty() || !fs::is_directory(destination, error))
        return {};
    const fs::path canonical = fs::canonical(destination, error);
    if (error)
        return {};
    std::shared_ptr<const TFolderHandle> destinationFolder = TFolderHandle::Open(canonical, error);
    if (error)
        return {};
    container.Host.Display("Extracting", root ? root->Text() : "All files", liInformation, false, false);
    const TExtractionRun run(container);
    const std::vector<TTreeNode*> range = root ? SubtreeNodes(root) : container.Tree.Nodes();
    TWalk walk {container,
                TExtractionPlaces(canonical, FirstLevel(container.Tree, root), std::move(destinationFolder)),
                {},
                TByteProgress(container.Host, TProgressPhase::Extracting, FileBytes(range))};
    walk.Result.Total = CountFiles(range);
    const bool walked = WalkRange(walk, range);
    ReportAll(walk);
    if (walked) {
        walk.Result.Cancelled = container.Host.CancelRequested();
        ReportEnd(container.Host, walk.Result);
    }
    return walk.Result;
}

}  // namespace pyxa
