/*
 * Opens catalogue items with outside programs. Each item is unpacked into a private folder of its
 * own below the shell folder, and the copy is tracked in FExeList under a rising id. The host
 * reports each launch by id through LaunchFailed, HandedOff, ProgramEnded and CopySettled.
 * ReviewCopy compares the copy's file stamp with the stamp recorded at unpacking and, when it
 * changed, asks whether to pack the copy back into its item. As a tree observer, CExec clears the
 * item pointer of any removed or cleared node, so a later change is kept on disk rather than taken
 * back. Removing a record deletes its folder, wiping the files first when encryption is involved.
 */
#include "ShellExec.h"

#include "codecs/Wipe.h"
#include "items/ItemPipeline.h"
#include "support/FileUtil.h"
#include "transfer/ExtractionPath.h"

#include <algorithm>
#include <system_error>

namespace fs = std::filesystem;

namespace pyxa {

namespace {

// A new folder for one copy, open to the owner alone; empty when none could be made.
fs::path NewCopyFolder(const fs::path& shellFolder)
{
    std::error_code error;
    // A failure here is reported by NewPrivateFolder returning an empty path.
    fs::create_directories(shellFolder, error);
    return NewPrivateFolder(shellFolder);
}

// Everything the program left in the copy's folder goes with it; an encrypted item's plaintext,
// backup and swap files included, is overwritten first.
void RemoveCopyFolder(const fs::path& folder, bool wipe)
{
    std::error_code error;
    if (wipe) {
        // Iteration stops at the first error. Symbolic links are not wiped, so wiping never
        // follows a link out of the folder; remove_all then removes everything whether or not
        // wiping ran.
        for (auto it = fs::recursive_directory_iterator(folder, error); !error && it != fs::end(it);
             it.increment(error)) {
            if (it->is_regular_file(error) && !it->is_symlink(error))
                WipeFile(it->path());
        }
    }
    fs::remove_all(folder, error);
}

std::string Quoted(const std::string& name)
{
    return "\"" + name + "\"";
}

}  // namespace

CExec::CExec(TContainer& container) : FContainer(container)
{
    FContainer.Tree.AddObserver(this);
}

CExec::~CExec()
{
    // Every copy is removed, handed-off ones included; records whose item left the catalogue are
    // removed too.
    FContainer.Tree.RemoveObserver(this);
    // Every change has been asked for by now; what an encrypted item left is not left readable.
    for (const auto& info : FExeList)
        RemoveCopy(*info);
}

std::optional<int> CExec::OpenItem(TTreeNode& node)
{
    THost& host = FContainer.Host;
    TItemInfo& item = node.Item();
    host.SetStatusText("Executing shell-open...");
    host.ProcessMessages();
    const fs::path folder = NewCopyFolder(FContainer.WorkingFolder.ShellFolder());
    // SafeItemName keeps the copy as a single component inside the new folder.
    const fs::path copy = folder / SafeItemName(item.Name);
    const UnpackResult result =
        folder.empty() ? UnpackResult::CannotSaveOutput : UnpackItem(FContainer, item, copy, false);
    if (result != UnpackResult::Ok) {
        host.Display(ResultMessage(result), item.Name, ResultIcon(result), false, true);
        host.SetStatusText("");
        if (!folder.empty())
            RemoveCopyFolder(folder, item.Encrypted);
        return std::nullopt;
    }
    auto info = std::make_unique<TExeInfo>();
    // Ids start at 1 and rise for the life of this CExec, so an id is never reused.
    info->Id = ++FLastId;
    info->FilePath = copy;
    info->Name = item.Name;
    // This stamp, taken right after unpacking, is the baseline for detecting a change made by the
    // program.
    info->FileStamp = FileStampOf(copy);
    info->UserPtr = &node;
    info->Encrypted = item.Encrypted;
    FExeList.push_back(std::move(info));
    return FLastId;
}

const TExeInfo* CExec::Find(int id) const
{
    const auto it = std::find_if(FExeList.begin(), FExeList.end(), [id](const auto& info) { return info->Id == id; });
    return it == FExeList.end() ? nullptr : it->get();
}

TExeInfo* CExec::Record(int id)
{
    // Record reuses Find's search for callers that modify the record.
    return const_cast<TExeInfo*>(Find(id));
}

void CExec::LaunchFailed(int id)
{
    if (!Record(id))
        return;
    THost& host = FContainer.Host;
    host.SetStatusText("");
    host.TaskMessageBox("Cannot open/execute file...", "", miError, mbOK);
    Ended(id);
}

void CExec::HandedOff(int id)
{
    if (TExeInfo* info = Record(id))
        info->State = TExecState::HandedOff;
}

void CExec::ProgramEnded(int id, std::chrono::milliseconds ranFor)
{
    TExeInfo* info = Record(id);
    if (!info || info->State != TExecState::Running)
        return;
    switch (ReviewCopy(*info)) {
    case TReview::Unchanged:
        // A program that ends quickly with the copy unchanged is treated as having passed the file
        // on elsewhere. The record then stays as handed off and keeps its copy.
        if (ranFor < kHandOffTime) {
            info->State = TExecState::HandedOff;
            return;
        }
        FContainer.Host.SetStatusText("File " + Quoted(info->Name) + " was closed.");
        Ended(id);
        return;
    // A changed copy whose item is gone is forgotten without deleting its folder, so the file
    // stays where the message said.
    case TReview::Kept: Forget(id); return;
    case TReview::Gone:
    case TReview::Answered: Ended(id); return;
    }
}

void CExec::CopySettled(int id)
{
    TExeInfo* info = Record(id);
    if (!info || info->State != TExecState::HandedOff)
        return;
    // Only a vanished copy ends a handed-off record. A change is asked about, but the record stays
    // watched.
    switch (ReviewCopy(*info)) {
    case TReview::Gone: Ended(id); return;
    case TReview::Unchanged:
    case TReview::Kept:
    case TReview::Answered: return;
    }
}

bool CExec::AskPendingChanges()
{
    for (size_t i = 0; i < FExeList.size(); ++i) {
        TExeInfo& info = *FExeList[i];
        // Records whose item left the catalogue are not asked about.
        if (!info.UserPtr)
            continue;
        // FCancelled was reset just before this question, so true means this answer was Cancel.
        // The loop stops and false is returned.
        if (ReviewCopy(info) == TReview::Answered && FCancelled)
            return false;
    }
    return true;
}

CExec::TReview CExec::ReviewCopy(TExeInfo& info)
{
    const TFileStamp now = FileStampOf(info.FilePath);
    // A copy that no longer exists is Gone, whatever else changed.
    if (!now.Exists())
        return TReview::Gone;
    if (now == info.FileStamp)
        return TReview::Unchanged;
    if (!info.UserPtr) {
        FContainer.Host.Display("Changed copy kept in " + Quoted(info.FilePath.parent_path().string()) +
                                    ": its item is no longer in the catalogue",
                                info.Name, liWarning, false, true);
        info.FileStamp = now;
        return TReview::Kept;
    }
    // FCancelled is reset so that it reflects only the question asked here.
    FCancelled = false;
    if (AskToTakeBack(info))
        TakeBack(info);
    // A cancelled question leaves the change pending, to be asked for again.
    if (!FCancelled)
        info.FileStamp = now;
    return TReview::Answered;
}

bool CExec::AskToTakeBack(TExeInfo& info)
{
    THost& host = FContainer.Host;
    const std::string name = Quoted(info.UserPtr->Item().Name);
    // A locked container returns false without setting FCancelled, so the stamp moves on and the
    // change is not asked about again.
    if (FContainer.Locked()) {
        host.SetStatusText("File " + name + " not updated.");
        host.TaskMessageBox("The file " + name +
                                " has been modified but Pyxa file is read-only and the changes can not be stored.",
                            "", miWarning, mbOK);
        return false;
    }
    const int answer = host.TaskMessageBox("The file " + name + " has been modified.", "Update this file in Pyxa?",
                                           miQuestion, mbYes | mbNo | mbCancel);
    if (answer == mrYes)
        return true;
    // Only Cancel sets FCancelled. After No, the stamp moves on and the same change is not asked
    // about again.
    FCancelled = answer == mrCancel;
    if (answer == mrNo || answer == mrCancel)
        host.SetStatusText("File " + name + " not updated.");
    return false;
}

void CExec::TakeBack(TExeInfo& info)
{
    TItemInfo& item = info.UserPtr->Item();
    const fs::path older = item.TmpCmpFile;
    // The copy is repacked into the same item, which may leave it with a new TmpCmpFile.
    const PackResult result = PackItemViaFiles(FContainer, info.FilePath, item.TmpPass, &item);
    if (result != PackResult::Ok) {
        FContainer.Host.Display(ResultMessage(result), item.Name, ResultIcon(result), false, true);
        return;
    }
    // The older packed data is dropped only now, so a failed packing leaves the item whole.
    if (!older.empty() && older != item.TmpCmpFile)
        DeleteFileIfExists(older);
    item.Added = NowDateTimeZ();
    item.Original = TDateTimeZ {FileDateOf(info.FilePath), LocalUtcOffset(), true};
    item.Index = -1;
    // Once encrypted, the record stays marked, so its folder is wiped when it is removed.
    info.Encrypted = info.Encrypted || item.Encrypted;
    FContainer.Host.SetStatusText("File " + Quoted(item.Name) + " was updated.");
    FContainer.SetModified(true, true);
}

void CExec::Ended(int id)
{
    if (const TExeInfo* info = Find(id))
        RemoveCopy(*info);
    Forget(id);
}

void CExec::RemoveCopy(const TExeInfo& info)
{
    // Wiping happens when either the record or the live item is encrypted.
    const bool wipe = info.Encrypted || (info.UserPtr && info.UserPtr->Item().Encrypted);
    RemoveCopyFolder(info.FilePath.parent_path(), wipe);
}

void CExec::Forget(int id)
{
    // Only the record is dropped; nothing on disk is touched.
    std::erase_if(FExeList, [id](const auto& info) { return info->Id == id; });
}

void CExec::BeforeRemove(const TTreeNode* node)
{
    for (auto& info : FExeList) {
        // Records whose item is in the removed branch lose their pointer, so a later change is
        // kept and reported instead of taken back.
        if (info->UserPtr && IsInBranch(info->UserPtr, node))
            info->UserPtr = nullptr;
    }
}

void CExec::BeforeClear()
{
    for (auto& info : FExeList)
        info->UserPtr = nullptr;
}

// The remaining tree notifications need no action.
void CExec::BeforeInsert(const TTreeNode*, int) {}
void CExec::AfterInsert() {}
void CExec::AfterRemove() {}
void CExec::BeforeMove(const TTreeNode*, const TTreeNode*, int) {}
void CExec::AfterMove() {}
void CExec::BeforeReorder(const TTreeNode*) {}
void CExec::AfterReorder() {}
void CExec::AfterClear() {}

}  // namespace pyxa
