#include "ContainerCommand.h"
#include "VisibleText.h"
#include "container/ContainerInfo.h"

namespace pyxa::cli {

namespace {

// info never saves, so the chosen item may carry its free texts as they will be printed: a line
// break in a name or a comment then cannot end a line of the information.
void MakeTextsVisible(TItemInfo& item)
{
    item.Name = VisibleText(item.Name);
    item.Comments = VisibleText(item.Comments);
}

// The engine joins the lines with CR LF; the terminal wants line feeds.
void PrintLines(std::ostream& out, const std::string& content)
{
    for (size_t start = 0;;) {
        const size_t end = content.find("\r\n", start);
        out << VisibleText(content.substr(start, end - start)) << '\n';
        if (end == std::string::npos)
            return;
        start = end + 2;
    }
}

class InfoCommand : public TContainerCommand {
public:
    std::string Name() const override { return "info"; }
    std::string Summary() const override { return "show information about the container or one item"; }
    std::string Description() const override
    {
        return "Without PATH, shows the container's size, dates, counts, compression ratio and whether it is\n"
               "locked read-only. With PATH (a catalogue path, names joined by \"/\"), shows the file's or\n"
               "the folder's information.";
    }

protected:
    std::vector<TUsageWord> Usage() const override { return {Positional("ARCHIVE"), Positional("PATH", wfOptional)}; }

    int Run(TSession& session, const TParsedArgs& args) override
    {
        if (args.Positionals.size() == 2) {
            TTreeNode* node = session.FindItem(args.Positionals[1]);
            if (!node)
                return ecUsage;
            MakeTextsVisible(node->Item());
            session.Container.SetSelectedItem(node);
        }
        const TInfoText info = SelectedInfoText(session.Container);
        session.Context.Out << info.Instruction << '\n';
        PrintLines(session.Context.Out, info.Content);
        if (args.Positionals.size() == 1)
            session.Context.Out << "Locked read-only: " << (session.Container.Locked() ? "yes" : "no") << '\n';
        return ecSuccess;
    }
};

}  // namespace

std::unique_ptr<TCommand> MakeInfoCommand()
{
    return std::make_unique<InfoCommand>();
}

}  // namespace pyxa::cli
