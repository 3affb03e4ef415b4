/*
 * Implements the "move" command. Every PATH is looked up before anything moves, so a missing item
 * ends the run with no move made. The sources then go one by one, in the order given, either to
 * the end of a folder through MoveWithin or just before a target through MoveAbove. The first move
 * that fails stops the loop and skips the save. Only a run in which every move succeeded reaches
 * SaveEdits.
 */
#include "ContainerCommand.h"
#include "VisibleText.h"
#include "editing/MoveItems.h"

namespace pyxa::cli {

namespace {

class MoveCommand : public TContainerCommand {
public:
    std::string Name() const override { return "move"; }
    std::string Summary() const override { return "move items to another folder or place, then save"; }
    std::string Description() const override
    {
        return "Moves each PATH, in the order given, to the end of the folder named by --into (\"/\" is the\n"
               "top level), or just before the item named by --before; exactly one of the two is given.\n"
               "The items keep their data, so only the catalogue is saved. Refused (exit status 1, nothing\n"
               "saved) when the new folder already holds an item of the same kind and name (letter case\n"
               "aside), or when a folder would go into its own branch.";
    }

protected:
    std::vector<TUsageWord> Usage() const override
    {
        return {Positional("ARCHIVE"), Positional("PATH", wfRepeats),
                OptionWord({"into", true, "FOLDER", "move to the end of this folder (\"/\": the top level)"}),
                OptionWord({"before", true, "PATH", "move just before this item"})};
    }
    bool TakesPasswords() const override { return true; }
    bool ChangesCatalogue(const TParsedArgs&) const override { return true; }

    int Run(TSession& session, const TParsedArgs& args) override
    {
        // Equal answers mean both options or neither were given; either way this is a usage error.
        if (args.Has("into") == args.Has("before")) {
            session.Context.Err << "usage: pyxa-cli move " << Synopsis()
                                << "\n(give exactly one of --into and --before)\n";
            return ecUsage;
        }
        std::vector<TTreeNode*> sources;
        // Index 0 is ARCHIVE, so the items to move start at index 1.
        for (size_t i = 1; i < args.Positionals.size(); ++i) {
            TTreeNode* source = session.FindItem(args.Positionals[i]);
            if (!source)
                return ecItemsFailed;
            sources.push_back(source);
        }
        const bool moved = args.Has("into") ? MoveInto(session, sources, args.Value("into"))
                                            : MoveBefore(session, sources, args.Value("before"));
        if (!moved)
            return ecItemsFailed;
        return session.SaveEdits(args.Positionals[0]) ? ecSuccess : ecItemsFailed;
    }

private:
    static bool MoveInto(TSession& session, const std::vector<TTreeNode*>& sources, const std::string& path)
    {
        TTreeNode* folder = nullptr;
        // "/" leaves folder null, which stands for the top level; any other path must name an
        // existing folder.
        if (path != "/") {
            folder = session.FindItem(path);
            if (!folder)
                return false;
            if (!folder->IsFolder()) {
                session.Context.Err << "Not a folder: " << VisibleText(path) << '\n';
                return false;
            }
        }
        // Each source goes to the end in turn, so A then B end up last in that same order.
        for (TTreeNode* source : sources) {
            if (!MoveWithin(session.Container, *source, folder))
                return false;
        }
        return true;
    }

    static bool MoveBefore(TSession& session, const std::vector<TTreeNode*>& sources, const std::string& path)
    {
        TTreeNode* target = session.FindItem(path);
        if (!target)
            return false;
        // Each source lands just before the target, so A then B before T give A, B, T.
        for (TTreeNode* source : sources) {
            // Caught here so the message names the item; FindItem can return the same node for a
            // source and the target.
            if (source == target) {
                session.Context.Err << "Item \"" << VisibleText(source->Text())
                                    << "\" cannot be placed before itself.\n";
                return false;
            }
            if (!MoveAbove(session.Container, *source, *target))
                return false;
        }
        return true;
    }
};

}  // namespace

std::unique_ptr<TCommand> MakeMoveCommand()
{
    return std::make_unique<MoveCommand>();
}

}  // namespace pyxa::cli
