/*
 * Implements the "rename" command. The item is found through the session, which opens restricted
 * folders on the way. RenameItem then renames it, and only a Refused result fails the run. Every
 * other result goes on to SaveEdits, which writes the catalogue only when the container reports a
 * change.
 */
#include "ContainerCommand.h"
#include "editing/Rename.h"

namespace pyxa::cli {

namespace {

class RenameCommand : public TContainerCommand {
public:
    std::string Name() const override { return "rename"; }
    std::string Summary() const override { return "rename a file or a folder, then save"; }
    std::string Description() const override
    {
        return "Gives the item PATH the name NEWNAME and saves the catalogue alone; the item data stays\n"
               "where it is. Blanks and control characters around the name are dropped, \"\\\", \":\" and \"/\"\n"
               "become \"_\". Refused (exit status 1) when a sibling of the same kind already carries\n"
               "exactly that name.";
    }

protected:
    std::vector<TUsageWord> Usage() const override
    {
        return {Positional("ARCHIVE"), Positional("PATH"), Positional("NEWNAME")};
    }
    bool TakesPasswords() const override { return true; }
    bool ChangesCatalogue(const TParsedArgs&) const override { return true; }

    int Run(TSession& session, const TParsedArgs& args) override
    {
        TTreeNode* node = session.FindItem(args.Positionals[1]);
        if (!node)
            return ecItemsFailed;
        if (RenameItem(session.Container, *node, args.Positionals[2]) == TRenameResult::Refused)
            return ecItemsFailed;
        // When the rename changed nothing, SaveEdits returns true without saving or printing a
        // status.
        return session.SaveEdits(args.Positionals[0]) ? ecSuccess : ecItemsFailed;
    }
};

}  // namespace

std::unique_ptr<TCommand> MakeRenameCommand()
{
    return std::make_unique<RenameCommand>();
}

}  // namespace pyxa::cli
