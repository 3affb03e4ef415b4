#include "CataloguePath.h"
#include "ContainerCommand.h"
#include "VisibleText.h"
#include "format/Iso8601.h"

#include <nlohmann/json.hpp>

namespace pyxa::cli {

namespace {

nlohmann::ordered_json ItemJson(const TTreeNode& node)
{
    const TItemInfo& item = node.Item();
    return {{"path", CataloguePath(node)},
            {"name", item.Name},
            {"folder", item.IsFolder},
            {"size", item.Size},
            {"added", DateTimeZToIso(item.Added)},
            {"original", DateTimeZToIso(item.Original)},
            {"comments", item.Comments},
            {"color", item.Color},
            {"icon", item.Icon},
            {"encrypted", item.Encrypted},
            {"index", item.Index},
            {"crc", item.Crc}};
}

class ListCommand : public TContainerCommand {
public:
    std::string Name() const override { return "list"; }
    std::string Summary() const override { return "list the catalogue in tree order"; }
    std::string Description() const override
    {
        return "Prints one line per item, each folder before its contents: the catalogue path with \"/\"\n"
               "between names, folders ending in \"/\". Control characters, invisible format characters and\n"
               "bytes that are not UTF-8 are shown as \\xNN, \\uNNNN or \\UNNNNNNNN; --json gives the exact names.";
    }

protected:
    std::vector<TUsageWord> Usage() const override
    {
        return {OptionWord({"json", false, "", "print a JSON array of the items with all their attributes"}),
                Positional("ARCHIVE")};
    }

    int Run(TSession& session, const TParsedArgs& args) override
    {
        const std::vector<TTreeNode*> nodes = session.Container.Tree.Nodes();
        std::ostream& out = session.Context.Out;
        if (args.Has("json")) {
            nlohmann::ordered_json items = nlohmann::ordered_json::array();
            for (const TTreeNode* node : nodes)
                items.push_back(ItemJson(*node));
            // Every character outside ASCII is escaped, so that no name can steer a terminal that shows
            // the output; names are not guaranteed to be valid UTF-8, what is not is replaced.
            out << items.dump(2, ' ', true, nlohmann::ordered_json::error_handler_t::replace) << '\n';
        } else {
            for (const TTreeNode* node : nodes)
                out << VisibleText(CataloguePath(*node)) << '\n';
        }
        return ecSuccess;
    }
};

}  // namespace

std::unique_ptr<TCommand> MakeListCommand()
{
    return std::make_unique<ListCommand>();
}

}  // namespace pyxa::cli
