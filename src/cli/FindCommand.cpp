/*
 * Searches the catalogue by name and prints the catalogue path of each match to standard output,
 * with the summary on standard error, so standard output holds only paths. --in narrows the search
 * to one folder, and without it FindItems gets a null root for the whole catalogue. An unusable
 * mask comes back as nullopt and becomes exit 2.
 */
#include "CataloguePath.h"
#include "ContainerCommand.h"
#include "VisibleText.h"
#include "editing/Find.h"

namespace pyxa::cli {

namespace {

class FindCommand : public TContainerCommand {
public:
    std::string Name() const override { return "find"; }
    std::string Summary() const override { return "find files and folders by name"; }
    std::string Description() const override
    {
        return "Prints the catalogue path of every item whose whole name matches KEY, in tree order, folders\n"
               "ending in \"/\", then the count on standard error. KEY is a mask without regard to case: \"*\"\n"
               "any run of characters, \"?\" one character, \"[abc]\" or \"[a-z]\" one of a set, \"[!abc]\" one\n"
               "not in it. With --exact the name must equal KEY, letter case aside, and nothing is a\n"
               "wildcard. --in searches the folder PATH (with the folder itself) instead of everything. A\n"
               "restricted folder is searched only when its password is given.\n"
               "Exit status: 0 something found, 1 nothing found, 2 KEY is not a valid mask.";
    }

protected:
    std::vector<TUsageWord> Usage() const override
    {
        return {Positional("ARCHIVE"), Positional("KEY"),
                OptionWord({"exact", false, "", "match whole names exactly, no wildcards"}),
                OptionWord({"in", true, "PATH", "search this folder only"})};
    }
    bool TakesPasswords() const override { return true; }

    int Run(TSession& session, const TParsedArgs& args) override
    {
        TTreeNode* root = nullptr;
        if (args.Has("in")) {
            root = session.FindItem(args.Value("in"));
            if (!root)
                return ecItemsFailed;
            // A file named by --in is replaced by its parent, so the search covers the folder that
            // holds it.
            if (!root->IsFolder())
                root = root->Parent();
        }
        const std::string& key = args.Positionals[1];
        const std::optional<TFindResult> result = FindItems(session.Container, root, key, args.Has("exact"));
        // With an invalid mask, nothing goes to standard output.
        if (!result) {
            session.Context.Err << VisibleText(InvalidMaskText(key)) << '\n';
            return ecUsage;
        }
        for (const TTreeNode* node : result->Found)
            session.Context.Out << VisibleText(CataloguePath(*node)) << '\n';
        session.Context.Err << FindResultText(*result) << '\n';
        // A cancelled search gives exit 1 even when some matches were printed.
        return result->Found.empty() || result->Cancelled ? ecItemsFailed : ecSuccess;
    }
};

}  // namespace

std::unique_ptr<TCommand> MakeFindCommand()
{
    return std::make_unique<FindCommand>();
}

}  // namespace pyxa::cli
