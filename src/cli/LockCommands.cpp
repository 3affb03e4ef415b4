// "lock" and "unlock": the read-only lock kept in the catalogue.

#include "ContainerCommand.h"
#include "model/ReadOnlyLock.h"

namespace pyxa::cli {

namespace {

// One class serves lock and unlock, with FLock set by the factory. Because it reports a catalogue
// change, the base class holds the container exclusively; RefusesLocked is overridden so that both
// commands still run on a locked container.
class LockCommand : public TContainerCommand {
public:
    explicit LockCommand(bool lock) : FLock(lock) {}

    std::string Name() const override { return FLock ? "lock" : "unlock"; }
    std::string Summary() const override
    {
        return FLock ? "lock the container read-only" : "lift the read-only lock of the container";
    }
    std::string Description() const override
    {
        return FLock ? "Locks the container read-only and saves the catalogue: until it is unlocked, pyxa-cli and\n"
                       "the window refuse every change of its catalogue. Reading and extracting stay possible. The\n"
                       "lock guards against mistakes, not against other programs."
                     : "Lifts the read-only lock of the container and saves the catalogue.";
    }

protected:
    std::vector<TUsageWord> Usage() const override { return {Positional("ARCHIVE")}; }
    bool ChangesCatalogue(const TParsedArgs&) const override { return true; }
    bool RefusesLocked(const TParsedArgs&) const override { return false; }

    int Run(TSession& session, const TParsedArgs& args) override
    {
        // If the container is already in the wanted state, a message is printed, nothing is saved
        // and the exit is 0.
        if (session.Container.Locked() == FLock) {
            session.Context.Out << (FLock ? "The container is locked already." : "The container is not locked.")
                                << '\n';
            return ecSuccess;
        }
        ApplyReadOnlyLock(session.Container, FLock);
        // The host's last status line is handed to SaveEdits as the text of this edit.
        return session.SaveEdits(args.Positionals[0], session.Host.LastStatus()) ? ecSuccess : ecItemsFailed;
    }

private:
    bool FLock;
};

}  // namespace

std::unique_ptr<TCommand> MakeLockCommand()
{
    return std::make_unique<LockCommand>(true);
}

std::unique_ptr<TCommand> MakeUnlockCommand()
{
    return std::make_unique<LockCommand>(false);
}

}  // namespace pyxa::cli
