#include "container/IntegrityTest.h"

#include "items/ItemPipeline.h"
#include "support/ByteProgress.h"
#include "support/FileUtil.h"
#include "support/Utf16.h"

#include <string>
#include <vector>

namespace pyxa {

namespace fs = std::filesystem;

namespace {

constexpr size_t kMaxUnpackedCopies = 20;
// The classic path limit, counted in UTF-16 units, with room for a name in the test folder: an
// item beyond it may not be extractable on systems that keep that limit.
constexpr size_t kPathLengthLimit = 260;
constexpr size_t kPathReserve = 10;

// The unpacked copies not deleted yet. Whatever is left is deleted when the pass ends, however it
// ends, so no copy outlives the test.
class TUnpackedCopies {
public:
    explicit TUnpackedCopies(THost& host) : FHost(host) {}
    ~TUnpackedCopies()
    {
        for (const fs::path& path : FPaths)
            DeleteFileIfExists(path);
    }
    TUnpackedCopies(const TUnpackedCopies&) = delete;
    TUnpackedCopies& operator=(const TUnpackedCopies&) = delete;

    void Add(fs::path path) { FPaths.push_back(std::move(path)); }
    bool Full() const { return FPaths.size() >= kMaxUnpackedCopies; }

    // The message queue runs after each deletion, so that a cancel click is seen.
    void DeleteAll()
    {
        for (const fs::path& path : FPaths) {
            if (FileExists(path)) {
                DeleteFileIfExists(path);
                FHost.ProcessMessages();
            }
        }
        FPaths.clear();
    }

private:
    THost& FHost;
    std::vector<fs::path> FPaths;
};

void ShowNotSaved(THost& host)
{
    host.TaskMessageBox("The current Pyxa file has not been saved yet.", "Please save it and try this again...",
                        miInformation, mbOK);
}

void ReportErrorsFound(THost& host)
{
    host.SetStatusText("Errors were found.");
    host.Display("Errors were found", "", liWarning, false, true);
}

// The catalogue paths of the nodes of a walk in tree order, each measured from its folder's, so
// that a node costs its own name whatever its depth; the text is made only when it is shown.
class TItemPaths {
public:
    // The length in UTF-16 units of the path of node, the next node of the walk.
    size_t Measure(const TTreeNode& node)
    {
        while (!FFolders.empty() && FFolders.back().Node != node.Parent())
            FFolders.pop_back();
        const size_t length = (FFolders.empty() ? 0 : FFolders.back().Length) + Utf8ToUtf16(node.Text()).size();
        if (!node.IsFolder())
            return length;
        FFolders.push_back({&node, length + 1});
        return length + 1;
    }

    // The path of the file last measured, as ItemPath gives it.
    std::string Path(const TTreeNode& file) const
    {
        std::string path;
        for (const TFolder& folder : FFolders)
            path += folder.Node->Text() + '\\';
        return path + file.Text();
    }

private:
    struct TFolder {
        const TTreeNode* Node;
        size_t Length;  // with the separator after the name
    };
    std::vector<TFolder> FFolders;  // the folders above the last node, outermost first
};

void ShowProgress(THost& host, size_t index, size_t count, const std::string& name)
{
    const size_t percent = index * 100 / count;
    host.SetStatusText(std::to_string(percent) + "% Testing \"" + name + "\"");
    host.ProcessMessages();
}

// Unpacks one file item as extraction would. What fits in memory is checked there; only larger
// items are written to the test folder, so that testing many small items costs no file each.
UnpackResult UnpackForTest(TContainer& container, TItemInfo& item, TUnpackedCopies& copies)
{
    if (WithinInMemoryLimit(item.Size))
        return CheckItemInMemory(container, item);
    const fs::path copy = NewTempFileName(container.WorkingFolder.TestFolder());
    copies.Add(copy);
    return UnpackItem(container, item, copy, false);
}

// Tests one file item and logs what is wrong with it; true when it came out whole.
bool TestItem(TContainer& container, TTreeNode& node, TUnpackedCopies& copies, const TItemPaths& paths,
              size_t pathLength)
{
    const fs::path testFolder = container.WorkingFolder.TestFolder();
    TItemInfo& item = node.Item();
    const UnpackResult result = UnpackForTest(container, item, copies);
    if (result != UnpackResult::Ok)
        container.Host.Display(ResultMessage(result), item.Name, ResultIcon(result), false, true);
    if (pathLength + Utf8ToUtf16(testFolder.string()).size() + kPathReserve > kPathLengthLimit)
        container.Host.Display("Filename and path too long. This may cause problems...", paths.Path(node), liWarning,
                               false, true);
    return result == UnpackResult::Ok;
}

// Unpacks every file item in tree order until the user cancels; returns the number that failed.
int TestFiles(TContainer& container)
{
    THost& host = container.Host;
    const std::vector<TTreeNode*> nodes = container.Tree.Nodes();
    TUnpackedCopies copies(host);
    // The password prompt offers "use for all files" checked, as during extraction.
    container.Extracting = true;
    int errors = 0;
    TItemPaths paths;
    TByteProgress progress(host, TProgressPhase::Testing, FileBytes(nodes));
    for (size_t i = 0; i < nodes.size() && !host.CancelRequested(); ++i) {
        TTreeNode& node = *nodes[i];
        const size_t pathLength = paths.Measure(node);
        if (!node.IsFolder()) {
            if (i % 5 == 0)
                ShowProgress(host, i, nodes.size(), node.Item().Name);
            if (!TestItem(container, node, copies, paths, pathLength))
                ++errors;
            progress.Add(node.Item().Size);
        }
        if (copies.Full())
            copies.DeleteAll();
    }
    container.Extracting = false;
    copies.DeleteAll();
    return errors;
}

void ReportSummary(THost& host, const TIntegrityOutcome& outcome)
{
    if (outcome.Cancelled) {
        host.SetStatusText("Operation cancelled.");
        host.Display("Operation cancelled.", "", liWarning, false, true);
    } else if (outcome.Errors > 0) {
        ReportErrorsFound(host);
    } else {
        host.SetStatusText("File successfully tested.");
        host.Display("File successfully tested", "", liSuccess, false, false);
        host.TaskMessageBox("No errors detected.", "", miInformation, mbOK);
    }
}

}  // namespace

TIntegrityOutcome TestPyxaFile(TContainer& container)
{
    THost& host = container.Host;
    TIntegrityOutcome outcome;
    if (container.Modified() || container.FileName().empty()) {
        ShowNotSaved(host);
        return outcome;
    }
    outcome.Tested = true;

    host.SetStatusText("Testing structure");
    host.Display("Testing structure", "", liInformation, false, false);
    host.ProcessMessages();
    outcome.Structure = TestStructure(container);
    if (outcome.Structure != TestResult::Ok) {
        host.Display(ResultMessage(outcome.Structure), "Testing Pyxa file", liError, false, true);
        ReportErrorsFound(host);
        return outcome;
    }

    host.Display("Testing files", "", liInformation, false, false);
    host.SetBusy(true, true);
    outcome.Errors = TestFiles(container);
    outcome.Cancelled = host.CancelRequested();
    ReportSummary(host, outcome);
    host.SetBusy(false, false);
    return outcome;
}

}  // namespace pyxa
