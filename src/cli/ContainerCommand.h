#pragma once
// The base of the commands that work on a container: it checks the command line against the usage
// line, sets up the session and the run's password, opens the container and refuses a locked one
// to the commands that change the catalogue, then hands the ready session to the command.

#include "Command.h"
#include "Session.h"
#include "Usage.h"

namespace pyxa::cli {

enum class TArchiveUse {
    Existing,       // the container must exist
    ExistingOrNew,  // opened when it exists, else started empty
    New,            // must not exist yet
};

class TContainerCommand : public TCommand {
public:
    std::string Synopsis() const final;
    std::vector<TOptionDef> Options() const final;
    int Execute(const TParsedArgs& args, TCliContext& context) final;

protected:
    // The usage line; its first positional is required and names the container.
    virtual std::vector<TUsageWord> Usage() const = 0;
    virtual TArchiveUse ArchiveUse() const { return TArchiveUse::Existing; }
    // Adds --verbose and the password options and takes the run's password from them.
    virtual bool TakesPasswords() const { return false; }
    // Such a run holds the container for itself alone and, unless it is the lock's own command,
    // refuses a locked container.
    virtual bool ChangesCatalogue(const TParsedArgs& args) const
    {
        (void)args;
        return false;
    }
    virtual bool RefusesLocked(const TParsedArgs& args) const { return ChangesCatalogue(args); }
    // The command's own work; the container is args.Positionals[0].
    virtual int Run(TSession& session, const TParsedArgs& args) = 0;

private:
    bool Prepare(TSession& session, const TParsedArgs& args) const;
    bool OpenArchive(TSession& session, const TParsedArgs& args) const;
};

}  // namespace pyxa::cli
