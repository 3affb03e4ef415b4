/*
 * Saves the catalogue to a container file. SaveContainer first settles the target in FileNameTmp,
 * taking the current file or asking through AskTarget, and chooses between a full rewrite and an
 * index-only rewrite. SaveLocked then has LockTarget lock the target exclusively and resolve a
 * file changed by another program, and runs the chosen writer. Report logs the outcome.
 * FileNameTmp holds the target for the whole save and is cleared at the end.
 */
#include "container/SaveContainer.h"

#include "container/SaveSteps.h"
#include "support/FileLock.h"
#include "support/FileStamp.h"
#include "support/FileUtil.h"
#include "support/ProductTexts.h"
#include "support/SizeText.h"

#include <cstring>

namespace pyxa {

namespace fs = std::filesystem;

// The extension is appended, not substituted: "report.txt" keeps ".txt" and gains the container
// extension after it. An empty name stays empty, so "no target" survives.
fs::path WithPyxaExtension(const fs::path& name)
{
    if (name.empty() || name.extension() == kContainerExtension)
        return name;
    return fs::path(name.string() + kContainerExtension);
}

namespace {

// Asks the front end where to save; a lone top-level folder proposes its own name.
fs::path AskTarget(TContainer& container)
{
    TSaveTargetRequest request;
    if (container.Tree.TopLevelCount() == 1 && container.Tree.TopLevel(0)->IsFolder())
        request.ProposedName = WithPyxaExtension(container.Tree.TopLevel(0)->Text()).string();
    const std::string chosen = container.Host.AskSaveTarget(request);
    if (chosen.empty())
        return {};
    // Made absolute and normalised, the same form ReadContainer stores in FileName.
    return fs::absolute(WithPyxaExtension(chosen)).lexically_normal();
}

// The message of a failed save, with the system's reason when a system call failed.
std::string FailureMessage(SaveResult result, int systemError)
{
    std::string message = ResultMessage(result);
    if (systemError != 0)
        message += ": " + std::string(std::strerror(systemError));
    return message;
}

void Report(TContainer& container, SaveResult result, int systemError)
{
    THost& host = container.Host;
    if (result == SaveResult::Ok) {
        const std::string name = NameWithoutFolder(container.FileName());
        host.SetStatusText("File \"" + name +
                           "\" saved. File size: " + SizeText(FileSizeOf(container.FileName()), false));
        host.Display(ResultMessage(result), name, liSuccess, false, false);
        return;
    }
    // NoTarget means the user chose no file, so only the status line reports it.
    if (result != SaveResult::NoTarget)
        host.Display(FailureMessage(result, systemError), "Saving Pyxa file", liError, false, true);
    host.SetStatusText("File not saved.");
}

// Whether another program changed the file this catalogue was read from or last saved to.
bool ChangedByOthers(const TContainer& container)
{
    // A check applies only when saving back to the file that is held open, and it compares that
    // file's current stamp with the one taken when it was opened.
    return container.Source.IsOpen() && container.FileNameTmp == container.FileName() &&
           FileStampOf(container.FileName()) != container.Source.Stamp();
}

// Locks the target against other programs and settles what to do when one of them changed it:
// overwrite it (with a full rewrite, since its blocks may have moved), save elsewhere, or stop.
SaveResult LockTarget(TContainer& container, TFileLock& lock, bool& fullRewrite)
{
    // Each pass handles one target; a "save as" answer sends the loop round with the newly chosen
    // file.
    for (;;) {
        // A target that does not exist yet has nothing to lock and is created by the writer.
        if (!FileExists(container.FileNameTmp))
            return SaveResult::Ok;
        switch (lock.Acquire(container.FileNameTmp, TLockKind::Exclusive, TLockWait::NoWait)) {
        case TLockResult::InUse: return SaveResult::ContainerInUse;
        // An unopenable file is acceptable for a full rewrite, which writes it anew. An index-only
        // rewrite needs the existing file, so it fails here.
        case TLockResult::CannotOpen: return fullRewrite ? SaveResult::Ok : SaveResult::CannotOpenContainer;
        case TLockResult::Ok: break;
        }
        if (!ChangedByOthers(container))
            return SaveResult::Ok;
        switch (container.Host.AskChangedOnDisk(NameWithoutFolder(container.FileNameTmp))) {
        // Overwriting a changed file forces a full rewrite, since its blocks may have moved.
        case TChangedOnDiskAnswer::Overwrite: fullRewrite = true; return SaveResult::Ok;
        case TChangedOnDiskAnswer::SaveAs: break;
        case TChangedOnDiskAnswer::Cancel: return SaveResult::ContainerChanged;
        }
        // The lock on the old target is released before another one is chosen; the next pass locks
        // the new file.
        lock.Release();
        fullRewrite = true;
        container.FileNameTmp = AskTarget(container);
        if (container.FileNameTmp.empty())
            return SaveResult::NoTarget;
    }
}

SaveResult SaveLocked(TContainer& container, bool fullRewrite, const TSaveStepHook& afterStep, int& systemError)
{
    TFileLock lock;
    // The lock object stays in scope across the write below.
    if (const SaveResult locked = LockTarget(container, lock, fullRewrite); locked != SaveResult::Ok)
        return locked;
    container.Host.SetStatusText("Saving file, please wait...");
    container.Host.Display("Saving Pyxa file", NameWithoutFolder(container.FileNameTmp), liInformation, false, false);
    container.Host.SetBusy(true, false);
    const SaveResult result = fullRewrite ? WriteFullContainer(container, afterStep, systemError)
                                          : RewriteIndexOnly(container, afterStep, systemError);
    container.Host.SetBusy(false, false);
    return result;
}

}  // namespace

SaveResult SaveContainer(TContainer& container, bool saveAs, const TSaveStepHook& afterStep)
{
    const bool oldExists = !container.FileName().empty() && FileExists(container.FileName());
    // Only the index is rewritten when the old file exists, the data is unmodified and this is not
    // "save as". Otherwise the whole file is written.
    const bool fullRewrite = !oldExists || container.ModifiedDat || saveAs;
    container.FileNameTmp = saveAs ? fs::path() : container.FileName();
    // "Save as", no file name yet, or a file that has vanished all lead to asking for a target.
    if (container.FileNameTmp.empty() || !FileExists(container.FileNameTmp))
        container.FileNameTmp = AskTarget(container);

    SaveResult result = SaveResult::NoTarget;
    int systemError = 0;
    if (!container.FileNameTmp.empty())
        result = SaveLocked(container, fullRewrite, afterStep, systemError);
    Report(container, result, systemError);
    // Cleared on every path, so the next operation starts without the previous target.
    container.FileNameTmp.clear();
    return result;
}

}  // namespace pyxa
