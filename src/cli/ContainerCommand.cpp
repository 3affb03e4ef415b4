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
    return TakesPasswords() ? WithVerboseAndPasswordOptions(own) : own;
}

int TContainerCommand::Execute(const TParsedArgs& args, TCliContext& context)
{
    if (!FitsUsage(args, Usage())) {
        context.Err << "usage: pyxa-cli " << Name() << ' ' << Synopsis() << '\n';
        return ecUsage;
    }
    TSession session(context);
    if (!Prepare(session, args))
        return ecUsage;
    return Run(session, args);
}

bool TContainerCommand::Prepare(TSession& session, const TParsedArgs& args) const
{
    if (TakesPasswords()) {
        session.Host.Verbose = args.Has("verbose");
        if (!session.SetUpPasswords(args))
            return false;
    }
    if (!OpenArchive(session, args.Positionals[0]))
        return false;
    if (ChangesCatalogue() && session.Container.Locked()) {
        session.Context.Err << "The container is locked read-only.\n";
        return false;
    }
    return true;
}

bool TContainerCommand::OpenArchive(TSession& session, const fs::path& archive) const
{
    std::error_code error;
    const bool exists = fs::exists(archive, error);
    if (exists)
        session.HoldArchive(archive, ChangesCatalogue() ? TLockKind::Exclusive : TLockKind::Shared);
    switch (ArchiveUse()) {
    case TArchiveUse::Existing: return session.Open(archive);
    case TArchiveUse::ExistingOrNew: return !exists || session.Open(archive);
    case TArchiveUse::New:
        if (exists)
            session.Context.Err << "File exists: " << archive.string() << '\n';
        return !exists;
    }
    return false;
}

}  // namespace pyxa::cli
