// "restrict" and "unrestrict": the access restriction of one folder.

#include "ContainerCommand.h"
#include "VisibleText.h"
#include "protection/FolderRestriction.h"
#include "protection/RestrictionCommands.h"

namespace pyxa::cli {

namespace {

class RestrictCommand : public TContainerCommand {
public:
    // The flag selects which of the two commands the object is; MakeRestrictCommand and
    // MakeUnrestrictCommand build one each.
    explicit RestrictCommand(bool restrict) : FRestrict(restrict) {}

    std::string Name() const override { return FRestrict ? "restrict" : "unrestrict"; }
    std::string Summary() const override
    {
        return FRestrict ? "protect a folder's contents with a password" : "lift a folder's password protection";
    }
    std::string Description() const override
    {
        return FRestrict
                   ? "Restricts access to the folder PATH with a password, then saves the catalogue: its contents\n"
                     "are listed, found and extracted only with that password. The files themselves are not\n"
                     "encrypted. The password comes from --password-env, --password-file or a prompt on the\n"
                     "terminal (asked twice)."
                   : "Lifts the access restriction of the folder PATH, then saves the catalogue. The folder's\n"
                     "own password is needed: from --password-env, --password-file or a prompt on the\n"
                     "terminal. A wrong password changes nothing (exit status 1).";
    }

protected:
    std::vector<TUsageWord> Usage() const override { return {Positional("ARCHIVE"), Positional("PATH")}; }
    bool TakesPasswords() const override { return true; }
    bool ChangesCatalogue(const TParsedArgs&) const override { return true; }

    int Run(TSession& session, const TParsedArgs& args) override
    {
        TTreeNode* folder = session.FindItem(args.Positionals[1]);
        if (!folder)
            return ecItemsFailed;
        // Only folders carry a restriction; a file path is refused before anything changes.
        if (!folder->IsFolder()) {
            session.Context.Err << "Not a folder: " << VisibleText(args.Positionals[1]) << '\n';
            return ecItemsFailed;
        }
        // A new restriction over an old one would change a password nobody gave.
        if (IsRestrictedFolder(*folder) == FRestrict) {
            session.Context.Err << "The folder \"" << VisibleText(folder->Text()) << "\" is "
                                << (FRestrict ? "restricted already" : "not restricted") << ".\n";
            return ecItemsFailed;
        }
        // The restriction commands take the container alone and act on its selected item, so the
        // folder is selected first.
        session.Container.SetSelectedItem(folder);
        const bool done =
            FRestrict ? RestrictFolderCommand(session.Container) : RemoveRestrictionCommand(session.Container);
        if (!done) {
            // A failure that counted no host error is taken to mean no password was given;
            // otherwise the error was already counted.
            if (session.Host.ErrorCount() == 0)
                session.Context.Err << "No password given: nothing changed.\n";
            return ecItemsFailed;
        }
        // The host's status is passed as the outcome, copied before the save can replace it, so
        // the user sees what the restriction step did.
        return session.SaveEdits(args.Positionals[0], session.Host.LastStatus()) ? ecSuccess : ecItemsFailed;
    }

private:
    // True for "restrict", false for "unrestrict"; it picks the names, texts and the command that
    // Run calls.
    bool FRestrict;
};

}  // namespace

std::unique_ptr<TCommand> MakeRestrictCommand()
{
    return std::make_unique<RestrictCommand>(true);
}

std::unique_ptr<TCommand> MakeUnrestrictCommand()
{
    return std::make_unique<RestrictCommand>(false);
}

}  // namespace pyxa::cli
