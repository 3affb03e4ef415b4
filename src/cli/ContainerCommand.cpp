/*
 * Runs the shared flow of every container command: Execute checks the arguments against Usage,
 * Prepare sets verbosity and passwords only for commands that take them, OpenArchive holds and
 * opens the file as ArchiveUse requires, the lock check follows, and only then is Run called.
 * Synopsis and Options are both derived from the same Usage list.
 */
#include "ContainerCommand.h"

#include "Password.h"

namespace pyxa::cli {

namespace fs = std::filesystem;

std::string TContainerCommand::Synopsis() const
{
    return SynopsisOf(Usage());
}

std::vector<TOptionDef> TContainerCommand::Options() const
{
    const std::vector<TOptionDef> own = OptionsOf(Usage());
    // Password-taking commands get --verbose and the password options added to their own.
    return TakesPasswords() ? WithVerboseAndPasswordOptions(own) : own;
}

int TContainerCommand::Execute(const TParsedArgs& args, TCliContext& context)
{
    if (!FitsUsage(args, Usage())) {
        context.Err << "usage: pyxa-cli " << Name() << ' ' << Synopsis() << '\n';
        return ecUsage;
    }
    TSession session(context);
    // A failed password setup or a failed open gives exit 2, like a usage error.
    if (!Prepare(session, args))
        return ecUsage;
    if (RefusesLocked(args) && session.Container.Locked()) {
        session.Context.Err << "Pyxa is locked, cannot continue.\n";
        return ecItemsFailed;
    }
    // What refuses an edit (a name taken, a wrong password) is no result: it goes with the errors.
    session.Host.InformationToOut = !ChangesCatalogue(args);
    return Run(session, args);
}

bool TContainerCommand::Prepare(TSession& session, const TParsedArgs& args) const
{
    if (TakesPasswords()) {
        session.Host.Verbose = args.Has("verbose");
        if (!session.SetUpPasswords(args))
            return false;
    }
    return OpenArchive(session, args);
}

bool TContainerCommand::OpenArchive(TSession& session, const TParsedArgs& args) const
{
    const fs::path archive = args.Positionals[0];
    std::error_code error;
    const bool exists = fs::exists(archive, error);
    // The file is held before it is opened: exclusively when this run edits the catalogue, shared
    // otherwise; a missing file is not held.
    if (exists)
        session.HoldArchive(archive, ChangesCatalogue(args) ? TLockKind::Exclusive : TLockKind::Shared);
    switch (ArchiveUse()) {
    case TArchiveUse::Existing: return session.Open(archive);
    // A missing file succeeds with nothing opened; an existing one must open.
    case TArchiveUse::ExistingOrNew: return !exists || session.Open(archive);
    case TArchiveUse::New:
        if (exists)
            session.Context.Err << "File exists: " << archive.string() << '\n';
        return !exists;
    }
    // Reached only for a value outside the three enumerators.
    return false;
}

}  // namespace pyxa::cli
