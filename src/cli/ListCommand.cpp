/*
 * Lists the catalogue in tree order in one of three forms: plain visible paths, a JSON array of
 * every item's attributes, or the long table from PrintLongListing. ListedNodes first builds the
 * node list and opens restricted folders with the session's password where it can; the chosen form
 * then renders that same list, calling paths.Next once per node in list order. Exit 1 reports any
 * error counted by the host.
 */
#include "CataloguePath.h"
#include "ContainerCommand.h"
#include "LongListing.h"
#include "VisibleText.h"
#include "format/Iso8601.h"
#include "protection/FolderRestriction.h"

#include <nlohmann/json.hpp>

namespace pyxa::cli {

namespace {

nlohmann::ordered_json ItemJson(const TTreeNode& node, const std::string& path)
{
    const TItemInfo& item = node.Item();
    // Names and comments go in unchanged, unlike the plain form; the dump below escapes them.
    // "restricted" is derived: a folder whose Encrypted flag is set.
    return {{"path", path},
            {"name", item.Name},
            {"folder", item.IsFolder},
            {"size", item.Size},
            {"added", DateTimeZToIso(item.Added)},
            {"original", DateTimeZToIso(item.Original)},
            {"comments", item.Comments},
            {"color", item.Color},
            {"icon", item.Icon},
            {"encrypted", item.Encrypted},
            {"restricted", item.IsFolder && item.Encrypted},
            {"index", item.Index},
            {"crc", item.Crc}};
}

// Every node in tree order, a closed restricted folder opened with its password; one that stays
// closed is listed without what it holds, and named on standard error.
std::vector<TTreeNode*> ListedNodes(TSession& session)
{
    TCatalogue& tree = session.Container.Tree;
    std::vector<TTreeNode*> nodes;
    // The catalogue's total count is only capacity; skipped branches leave some of it unused.
    nodes.reserve(static_cast<size_t>(tree.Count()));
    std::vector<TTreeNode*> stack;
    // Top-level items are pushed in reverse so the first is popped first; since children are
    // pushed the same way, the pop order is a pre-order walk, each folder before its contents.
    for (int i = tree.TopLevelCount() - 1; i >= 0; --i)
        stack.push_back(tree.TopLevel(i));
    while (!stack.empty()) {
        TTreeNode* node = stack.back();
        stack.pop_back();
        nodes.push_back(node);
        // A restricted folder that is already expanded is walked without being opened again; a
        // closed one that cannot be opened stays in the list, but its children are skipped.
        if (IsRestrictedFolder(*node) && !node->Expanded && !OpenRestrictedFolder(session.Container, *node)) {
            session.Context.Err << VisibleText(CataloguePath(*node)) << ": access restricted, contents not listed\n";
            continue;
        }
        for (int i = node->ChildCount() - 1; i >= 0; --i)
            stack.push_back(node->Child(i));
    }
    return nodes;
}

class ListCommand : public TContainerCommand {
public:
    std::string Name() const override { return "list"; }
    std::string Summary() const override { return "list the catalogue in tree order"; }
    std::string Description() const override
    {
        return "Prints one line per item, each folder before its contents: the catalogue path with \"/\"\n"
               "between names, folders ending in \"/\". Control characters, invisible format characters and\n"
               "bytes that are not UTF-8 are shown as \\xNN, \\uNNNN or \\UNNNNNNNN; --json gives the exact names.\n"
               "--long adds flags (E encrypted file, R restricted folder, C commented), the size and the\n"
               "packed size in bytes, the original date, the colour, and the totals. A restricted folder is\n"
               "listed without its contents unless its password is given.";
    }

protected:
    std::vector<TUsageWord> Usage() const override
    {
        return {OptionWord({"json", false, "", "print a JSON array of the items with all their attributes"}),
                OptionWord({"long", false, "", "show sizes, dates, colours and flags in columns"}),
                Positional("ARCHIVE")};
    }
    bool TakesPasswords() const override { return true; }

    int Run(TSession& session, const TParsedArgs& args) override
    {
        const std::vector<TTreeNode*> nodes = ListedNodes(session);
        std::ostream& out = session.Context.Out;
        TCataloguePaths paths;
        // If both --long and --json are given, --long is used.
        if (args.Has("long")) {
            PrintLongListing(out, session.Container, nodes);
        } else if (args.Has("json")) {
            nlohmann::ordered_json items = nlohmann::ordered_json::array();
            for (const TTreeNode* node : nodes)
                items.push_back(ItemJson(*node, paths.Next(*node)));
            // Every character outside ASCII is escaped, so that no name can steer a terminal that shows
            // the output; names are not guaranteed to be valid UTF-8, what is not is replaced.
            out << items.dump(2, ' ', true, nlohmann::ordered_json::error_handler_t::replace) << '\n';
        } else {
            for (const TTreeNode* node : nodes)
                out << VisibleText(paths.Next(*node)) << '\n';
        }
        return session.Host.ErrorCount() == 0 ? ecSuccess : ecItemsFailed;
    }
};

}  // namespace

std::unique_ptr<TCommand> MakeListCommand()
{
    return std::make_unique<ListCommand>();
}

}  // namespace pyxa::cli
