/*
 * Runs the shared steps every container command relies on. The constructor sweeps orphaned working
 * folders from the system temp folder and then creates this run's own; the destructor closes the
 * catalogue and removes that folder. FindItem resolves a catalogue path name by name, passing each
 * folder on the way through EnterFolder, which opens restricted folders with a password. SaveEdits
 * saves only a modified container and then prints the outcome and the save's status.
 */
#include "Session.h"

#include "CataloguePath.h"
#include "VisibleText.h"
#include "container/OpenContainer.h"
#include "container/SaveContainer.h"
#include "protection/FolderRestriction.h"
#include "support/WorkingFolderSweep.h"

namespace pyxa::cli {

// Container is built from Host, so Host must be declared before Container in TSession; members
// initialise in declaration order.
TSession::TSession(TCliContext& context) : Context(context), Host(context.Out, context.Err), Container(Host)
{
    Host.Progress = context.Interactive;
    // The sweep runs before this run's folder is created, so the new folder is never among the
    // ones removed.
    RemoveOrphanedWorkingFolders(SystemTempFolder());
    Container.WorkingFolder.Create(SystemTempFolder());
}

TSession::~TSession()
{
    Container.CloseCatalogue(false);
    Container.WorkingFolder.Remove();
}

void TSession::HoldArchive(const std::filesystem::path& archive, TLockKind kind)
{
    // The first attempt does not wait; only an InUse answer prints the notice and then blocks
    // until the lock is granted.
    if (FArchiveLock.Acquire(archive, kind, TLockWait::NoWait) != TLockResult::InUse)
        return;
    Context.Err << "Waiting for another program to finish with " << archive.string() << "...\n";
    FArchiveLock.Acquire(archive, kind, TLockWait::Wait);
}

bool TSession::Open(const std::filesystem::path& archive)
{
    const OpenResult result = ReadContainer(Container, archive);
    if (result == OpenResult::Ok)
        return true;
    Context.Err << ResultMessage(result) << '\n';
    return false;
}

SaveResult TSession::Save(const std::filesystem::path& archive)
{
    Host.SaveTarget = archive.string();
    // A container that another program created since this run began is not this run's to replace.
    if (Container.FileName().empty() && std::filesystem::exists(archive))
        return SaveResult::ContainerChanged;
    const SaveResult result = SaveContainer(Container, false);
    Host.EndProgress();
    if (result == SaveResult::NoTarget)
        Context.Err << "File not saved.\n";
    return result;
}

bool TSession::SaveEdits(const std::filesystem::path& archive, std::string outcome)
{
    // With no modification nothing is saved and no save status is printed, though a non-empty
    // outcome still is.
    const bool save = Container.Modified();
    if (save && Save(archive) != SaveResult::Ok)
        return false;
    if (!outcome.empty())
        Context.Out << VisibleText(outcome) << '\n';
    if (save)
        PrintStatus();
    return true;
}

TTreeNode* TSession::FindItem(const std::string& path)
{
    const std::vector<std::string> names = PathNames(path);
    TTreeNode* node = nullptr;
    // E.g. "a/b": "a" is looked up at the top level, entered, then "b" is looked up inside it. A
    // failed lookup prints "No such item"; a failed entry returns with only EnterFolder's message.
    for (size_t i = 0; i < names.size(); ++i) {
        if (node && !EnterFolder(*node))
            return nullptr;
        node = ChildNamed(Container.Tree, node, names[i], FolderOnPath(path, i, names.size()));
        if (!node)
            break;
    }
    if (!node)
        Context.Err << "No such item: " << VisibleText(path) << '\n';
    return node;
}

bool TSession::EnterFolder(TTreeNode& folder)
{
    if (OpenRestrictedFolder(Container, folder))
        return true;
    Context.Err << "The folder \"" << VisibleText(folder.Text())
                << "\" is restricted: its password is needed to reach what it holds.\n";
    return false;
}

bool TSession::SetUpPasswords(const TParsedArgs& args)
{
    const TPasswordSetup setup = ReadGivenPassword(args);
    if (!setup.Error.empty()) {
        Context.Err << setup.Error << '\n';
        return false;
    }
    GivenPassword = setup.Given;
    InstallPasswordSource(Host, setup, Context.Interactive);
    return true;
}

void TSession::PrintStatus()
{
    Host.EndProgress();
    if (!Host.LastStatus().empty())
        Context.Out << VisibleText(Host.LastStatus()) << '\n';
}

}  // namespace pyxa::cli
