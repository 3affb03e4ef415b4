#include "ContainerCommand.h"
#include "container/ContainerInfo.h"

namespace pyxa::cli {

namespace {

class InfoCommand : public TContainerCommand {
public:
    std::string Name() const override { return "info"; }
    std::string Summary() const override { return "show information about the container or one item"; }
    std::string Description() const override
    {
        return "Without PATH, shows the container's size, dates, counts and compression ratio. With PATH\n"
               "(a catalogue path, names joined by \"/\"), shows the file's or the folder's information.";
    }

protected:
    std::vector<TUsageWord> Usage() const override { return {Positional("ARCHIVE"), Positional("PATH", wfOptional)}; }

    int Run(TSession& session, const TParsedArgs& args) override
    {
        if (args.Positionals.size() == 2) {
            TTreeNode* node = session.FindItem(args.Positionals[1]);
            if (!node)
                return ecUsage;
            session.Container.SetSelectedItem(node);
        }
        const TInfoText info = SelectedInfoText(session.Container);
        std::ostream& out = session.Context.Out;
        out << info.Instruction << '\n';
        // The terminal wants plain line feeds.
        for (char c : info.Content) {
            if (c != '\r')
                out << c;
        }
        out << '\n';
        return ecSuccess;
    }
};

}  // namespace

std::unique_ptr<TCommand> MakeInfoCommand()
{
    return std::make_unique<InfoCommand>();
}

}  // namespace pyxa::cli
