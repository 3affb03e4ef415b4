/*
 * Implements the "sort" command. The item named by PATH, or null for the top level, is made the
 * selected item, and SortCommand then acts on that selection. With --recursive it works through
 * the whole branch below it. SaveEdits writes the catalogue only if the container reports a
 * change, so an already sorted folder causes no save.
 */
#include "ContainerCommand.h"
#include "editing/Sort.h"

namespace pyxa::cli {

namespace {

class SortingCommand : public TContainerCommand {
public:
    std::string Name() const override { return "sort"; }
    std::string Summary() const override { return "sort a folder: folders first, then by name; then save"; }
    std::string Description() const override
    {
        return "Sorts the contents of the folder PATH (of the folder holding the file PATH; of the top level\n"
               "without PATH): folders before files, each by name without regard to case. With --recursive\n"
               "every folder below is sorted too. Only the catalogue is saved.";
    }

protected:
    std::vector<TUsageWord> Usage() const override
    {
        return {Positional("ARCHIVE"), Positional("PATH", wfOptional),
                OptionWord({"recursive", false, "", "sort every folder below as well"})};
    }
    bool TakesPasswords() const override { return true; }
    bool ChangesCatalogue(const TParsedArgs&) const override { return true; }

    int Run(TSession& session, const TParsedArgs& args) override
    {
        TTreeNode* node = nullptr;
        // Two positionals mean PATH was given; without it the selection is null, which stands for
        // the top level.
        if (args.Positionals.size() == 2) {
            node = session.FindItem(args.Positionals[1]);
            if (!node)
                return ecItemsFailed;
        }
        session.Container.SetSelectedItem(node);
        SortCommand(session.Container, args.Has("recursive"));
        return session.SaveEdits(args.Positionals[0]) ? ecSuccess : ecItemsFailed;
    }
};

}  // namespace

std::unique_ptr<TCommand> MakeSortCommand()
{
    return std::make_unique<SortingCommand>();
}

}  // namespace pyxa::cli
